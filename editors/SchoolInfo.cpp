/*
 * Keeps the school dialog's edits in a draft until they are applied, and works out the file name
 * and label text for a new year's project. The commands for adding, renaming and deleting change
 * only the draft's list of further schools. A confirmed deletion also sets a flag that stays set,
 * and ApplySchoolInfoDraft reads it to reset the classes' school numbers. The file check and the
 * text measuring come in as callbacks.
 */
#include "editors/SchoolInfo.h"

#include "school/Messages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quib {

SchoolInfoDraft LoadSchoolInfoDraft(const SchoolInfoBlock& info) {
    SchoolInfoDraft draft;
    draft.Name = info.Name;
    draft.Patron = info.Patron;
    draft.Address = info.Address;
    draft.IsComplex = info.IsComplex != 0;
    // The stored count is clamped, so a negative or too large one cannot lead to a read outside
    // Schools.
    const int count = std::clamp<int>(info.SchoolCount, 0, MaxFurtherSchools);
    for (int k = 0; k < count; ++k) draft.SchoolNameDrafts << info.Schools[k].str();
    return draft;
}

bool AddSchoolDraft(SchoolInfoDraft& draft) {
    if (draft.SchoolNameDrafts.size() >= MaxFurtherSchools) {
        // The 16 in the message counts the main school, which is not in this list.
        ShowMessageOk(QStringLiteral("Nie można wprowadzić więcej niż 16 szkół."));
        return false;
    }
    QString name;
    if (!InputQueryDefault(QStringLiteral("Nowa szkoła"), QStringLiteral("Wprowadz nazwę szkoły"), QString(),
                           name) ||
        name.isEmpty()) {
        return false;
    }
    draft.SchoolNameDrafts << name.left(255);
    return true;
}

bool RenameSchoolDraft(SchoolInfoDraft& draft, int index) {
    if (index < 0 || index >= draft.SchoolNameDrafts.size()) return false;
    QString name;
    if (!InputQueryDefault(QStringLiteral("Zmiana nazwy dla szkoły"), QStringLiteral("Wprowadz nową nazwę szkoły"),
                           draft.SchoolNameDrafts[index], name) ||
        name.isEmpty()) {
        return false;
    }
    draft.SchoolNameDrafts[index] = name.left(255);
    return true;
}

bool DeleteSchoolDraft(SchoolInfoDraft& draft, int index) {
    if (index < 0 || index >= draft.SchoolNameDrafts.size()) return false;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć szkołę?")) != AnswerFirst) return false;
    draft.SchoolNameDrafts.removeAt(index);
    draft.SchoolDeleted = true;
    return true;
}

void ApplySchoolInfoDraft(ProjectData& d, const SchoolInfoDraft& draft) {
    SchoolInfoBlock& info = d.SchoolInfo;
    info.Name = draft.Name.left(SchoolNameLength);
    info.Patron = draft.Patron.left(255);
    info.Address = draft.Address.left(255);
    info.IsComplex = draft.IsComplex ? 1 : 0;
    const int count = std::min<int>(draft.SchoolNameDrafts.size(), MaxFurtherSchools);
    info.SchoolCount = count;
    // Slots past the count are emptied too, so no name of a removed school stays behind in the
    // block.
    for (int k = 0; k < MaxComplexSchools; ++k) info.Schools[k] = k < count ? draft.SchoolNameDrafts[k] : QString();
    if (draft.SchoolDeleted) {
        for (QList<Tklasa>& cohort : d.Cohorts) {
            for (Tklasa& c : cohort) c.School = 0;
        }
    }
}

// With year 5, Plan_A 3-4.fpl becomes PlanA 5-6.fpl in the same folder; if that exists, PlanA
// 5-6_1.fpl is tried next. The search ends only when fileExists answers false.
QString ProposeNewYearFileName(const QString& projectPath, int year,
                               const std::function<bool(const QString&)>& fileExists) {
    const QFileInfo project(QDir::fromNativeSeparators(projectPath));
    QString name = project.fileName();
    if (name.endsWith(QLatin1String(".fpl"), Qt::CaseInsensitive)) name.chop(4);
    QString cleaned;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('-') || ch == QLatin1Char('_') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            continue;
        cleaned += ch;
    }
    while (cleaned.endsWith(QLatin1Char(' '))) cleaned.chop(1);
    const QString stem = project.dir().filePath(cleaned + QStringLiteral(" %1-%2").arg(year).arg(year + 1));
    QString candidate = stem + QStringLiteral(".fpl");
    for (int n = 1; fileExists(candidate); ++n) candidate = stem + QStringLiteral("_%1.fpl").arg(n);
    return QDir::toNativeSeparators(candidate);
}

QString ShortenPathFromLeft(const QString& path, int maxWidth, const std::function<int(const QString&)>& width) {
    QString rest = path;
    QString shown = rest;
    // The dots count towards the width. With one unit per character and maxWidth 7, abcdefgh ends
    // as ...efgh. When nothing is left of the path, the bare dots are returned even if they are
    // too wide.
    while (!rest.isEmpty() && width(shown) > maxWidth) {
        rest.remove(0, 1);
        shown = QStringLiteral("...") + rest;
    }
    return shown;
}

QString NewYearSavePath(const QString& chosen) {
    if (!chosen.toUpper().contains(QLatin1String(".FPL"))) return chosen + QStringLiteral(".fpl");
    return chosen;
}

// Adds one on each call, so it has to run just once per new year.
void AddSeniorityYear(ProjectData& d) {
    for (Tnauczyciel& t : d.Teachers) ++t.Seniority;
}

} // namespace quib
