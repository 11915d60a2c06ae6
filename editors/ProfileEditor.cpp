/*
 * Edits subject entries through a draft list that runs parallel to the project's subjects: row n
 * of SubjectDrafts belongs to subject n. OpenSubjectDrafts must come first, since the row-based
 * edits check the row against the drafts and refuse when there are none. Renames, scale and flag
 * changes touch a draft only, while adding and deleting must change both lists at the same index
 * to keep the pairing. Row 0 is tied to the form period, so it can be renamed after a warning but
 * not deleted.
 */
#include "editors/ProfileEditor.h"

#include "editors/SubjectDeletion.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/StudentRecords.h"

namespace quib {

namespace {

bool ValidRow(const ProjectData& d, int row)
{
    return row >= 0 && row < d.SubjectDrafts.size();
}

} // namespace

// The whole list is copied, so drafts left from an earlier session are overwritten.
void OpenSubjectDrafts(ProjectData& d)
{
    d.SubjectDrafts = d.Subjects;
}

void AcceptSubjectDrafts(ProjectData& d)
{
    // Adding and deleting keep both lists alike, so they have one length here;
    // a mismatch would mean a lost subject, so only the common part is copied.
    const qsizetype n = std::min(d.Subjects.size(), d.SubjectDrafts.size());
    for (qsizetype i = 0; i < n; ++i)
        d.Subjects[i] = d.SubjectDrafts[i];
    d.SubjectDrafts.clear();
}

void DiscardSubjectDrafts(ProjectData& d)
{
    d.SubjectDrafts.clear();
}

QString FormPeriodRenameWarning()
{
    return QStringLiteral("Uwaga ta pozycja jest na stałe skojarzona z Godziną wychowawczą, jeśli chcesz zmienić "
                          "nazwę tego profilu należy nową nazwę dobrać w taki sposób, aby kojarzyła się z godziną "
                          "wychowawczą lub innymi podobnymi zajęciami prowadzonymi przez wychowawcę klasy.");
}

QString DuplicateProfileMessage()
{
    return QStringLiteral("Wpisana nazwa przedmiotu/profilu już istnieje. Wprowadź inną nazwę.");
}

QString FormPeriodDeleteMessage()
{
    return QStringLiteral("Nie można usunąć tej pozycji ponieważ, każdy z nauczycieli powinien mieć możliwość "
                          "prowadzenia Godziny Wychowawczej z klasą, którą prowadzi.");
}

// The name is checked against the drafts, not the subjects, so a short name changed in this
// session already counts as taken.
int AddProfileEntry(ProjectData& d)
{
    QString name;
    InputQueryDefault(QStringLiteral("Nowy przedmiot/profil"), QStringLiteral("Wprowadź nazwę"), QString(), name);
    if (name.isEmpty())
        return -1;
    if (FindSubjectDraftByName(d, name) >= 0) {
        ShowMessageOk(DuplicateProfileMessage());
        return -1;
    }
    Tprzedmiot s;
    s.ShortName = name.left(MaxSubjectShortName);
    s.FullName = name;
    // Scale number 1 is the first entry of GradeScales; ProfileScaleName shows "Bez skali ocen" if
    // the project has no scales.
    s.GradeScale = 1;
    s.Colour = PickSubjectColour(d);
    d.SubjectDrafts.append(s);
    d.Subjects.append(s);
    // The index fits both lists, as each has just grown by one.
    return int(d.Subjects.size()) - 1;
}

bool DeleteProfileEntry(ProjectData& d, int row, ProjectEvents* events)
{
    if (!ValidRow(d, row))
        return false;
    if (row == 0) {
        ShowMessageOk(FormPeriodDeleteMessage());
        return false;
    }
    // The question comes after both refusals, so the user is never asked about a row that cannot
    // go.
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć przedmiot/profil z powyższej listy?")) != AnswerFirst)
        return false;
    // The same row is removed from subjects and drafts; taking it from one list alone would make
    // AcceptSubjectDrafts write later drafts over the wrong subjects.
    DeleteSubject(d, row, events);
    d.SubjectDrafts.removeAt(row);
    return true;
}

bool RenameProfileShortName(ProjectData& d, int row)
{
    if (!ValidRow(d, row))
        return false;
    // The warning does not stop the rename; the question follows it.
    if (row == 0)
        ShowMessageOk(FormPeriodRenameWarning());
    Tprzedmiot& s = d.SubjectDrafts[row];
    // The old name is copied because it is both the suggested answer and the value to put back
    // after a clash.
    const QString old = s.ShortName.str();
    QString name;
    InputQueryDefault(QStringLiteral("Zmień krótką nazwę przedmiotu/profilu"), QStringLiteral("Wprowadź nową nazwę"),
                      old, name);
    if (name.isEmpty())
        return false;
    // The draft's own name is no clash.
    s.ShortName = QString();
    if (FindSubjectDraftByName(d, name) >= 0) {
        s.ShortName = old;
        ShowMessageOk(DuplicateProfileMessage());
        return false;
    }
    s.ShortName = name.left(MaxSubjectShortName);
    return true;
}

// Unlike the short name, the full name is not compared with the other drafts; it is only cut to
// 254 characters.
bool RenameProfileFullName(ProjectData& d, int row)
{
    if (!ValidRow(d, row))
        return false;
    if (row == 0)
        ShowMessageOk(FormPeriodRenameWarning());
    Tprzedmiot& s = d.SubjectDrafts[row];
    QString name;
    InputQueryDefault(QStringLiteral("Zmień pełną nazwę przedmiotu/profilu"), QStringLiteral("Wprowadź nową nazwę"),
                      s.FullName.str(), name);
    if (name.isEmpty())
        return false;
    s.FullName = name.left(MaxSubjectFullNameEdit);
    return true;
}

// GradeScale holds two things in one number: the scale number, plus ObligatorySubjectFlag when the
// subject is obligatory. Scale 3 is stored as 3 or as the flag plus 3. Scale numbers therefore
// have to stay below the flag.
bool DraftObligatory(const Tprzedmiot& s)
{
    return s.GradeScale >= ObligatorySubjectFlag;
}

int DraftScaleNumber(const Tprzedmiot& s)
{
    return DraftObligatory(s) ? s.GradeScale - ObligatorySubjectFlag : s.GradeScale;
}

void SetDraftObligatory(ProjectData& d, int row, bool obligatory)
{
    if (!ValidRow(d, row))
        return;
    Tprzedmiot& s = d.SubjectDrafts[row];
    // The flag is added or taken off only when the state really changes; adding it twice would
    // leave a false scale number behind.
    if (obligatory && !DraftObligatory(s))
        s.GradeScale += ObligatorySubjectFlag;
    else if (!obligatory && DraftObligatory(s))
        s.GradeScale -= ObligatorySubjectFlag;
}

void SetDraftScale(ProjectData& d, int row, int scale)
{
    if (!ValidRow(d, row) || scale < 0)
        return;
    Tprzedmiot& s = d.SubjectDrafts[row];
    // The flag is read from the old value before the new one is stored, so changing the scale
    // keeps the subject obligatory.
    s.GradeScale = (DraftObligatory(s) ? ObligatorySubjectFlag : 0) + scale;
}

// An item's index is its scale number: 0 stands for no scale and item n for GradeScales[n - 1], so
// the order must not change.
QStringList ProfileScaleComboItems(const ProjectData& d)
{
    QStringList items{QStringLiteral("Bez skali ocen")};
    for (const Tskala& scale : d.GradeScales)
        items.append(scale.Name.str());
    return items;
}

QString ProfileScaleName(const ProjectData& d, const Tprzedmiot& s)
{
    const int scale = DraftScaleNumber(s);
    if (scale <= 0 || scale > d.GradeScales.size())
        return QStringLiteral("Bez skali ocen");
    return d.GradeScales[scale - 1].Name.str();
}

// The wider limit is tested first, since an x of 300 passes both tests. An x of 246 gives the
// short name, and 64 or less the colour.
ProfileClickAction ProfileDoubleClickAction(int x)
{
    if (x >= 247)
        return ProfileClickAction::FullName;
    if (x >= 65)
        return ProfileClickAction::ShortName;
    return ProfileClickAction::Colour;
}

} // namespace quib
