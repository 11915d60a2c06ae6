/*
 * Carries out the map window's commands on the project's list of plans and keeps CurrentMapIndex
 * in step with it. Each command first checks its precondition, then asks its questions, and
 * touches the data only after the last answer, so backing out leaves the project as it was.
 * Commands that delete or import plans also move the chosen index, where -1 stands for no plan.
 * The window's size mode is separate and lives in the settings.
 */
#include "editors/MapCommands.h"

#include "school/Messages.h"
#include "school/Records.h"
#include "school/Settings.h"
#include "school/ShortString.h"
#include "school/Win1250.h"

namespace quib {

namespace {

QString NameTakenMessage()
{
    return QStringLiteral("Budynek o takiej nazwie już istnieje, wpisz inną nazwę dla budynku.");
}

const QString MapWindowSetting = QStringLiteral("MapaPE");

// The index is checked against the list on each use, because it can be -1 or the list can be
// empty; the commands that need a plan rely on this before indexing.
bool HasChosenMap(const ProjectData& d)
{
    return d.CurrentMapIndex >= 0 && d.CurrentMapIndex < d.SchoolMaps.size();
}

} // namespace

bool MapNameExists(const ProjectData& d, const QString& name)
{
    // Compared as it would be stored, so a longer near-duplicate is caught.
    const QString wanted = UpperWin1250(ShortString<100>(name).str());
    for (const Tmapa& m : d.SchoolMaps)
        if (UpperWin1250(m.Name.str()) == wanted)
            return true;
    return false;
}

void DeleteMap(ProjectData& d, qsizetype index)
{
    // An index outside the list is ignored. CurrentMapIndex is not adjusted here; that is left to
    // the caller.
    if (index >= 0 && index < d.SchoolMaps.size())
        d.SchoolMaps.removeAt(index);
}

Tmapa* ChosenMap(ProjectData& d)
{
    return HasChosenMap(d) ? &d.SchoolMaps[d.CurrentMapIndex] : nullptr;
}

const Tmapa* ChosenMap(const ProjectData& d)
{
    return HasChosenMap(d) ? &d.SchoolMaps[d.CurrentMapIndex] : nullptr;
}

bool AddMapCommand(ProjectData& d)
{
    // The limit is tested before the name is asked for, so a full list costs the user no typing.
    if (d.SchoolMaps.size() >= MaxSchoolMaps) {
        ShowMessageOk(QStringLiteral("Maksymalna liczba planów (map budynków) nie może być większa od 64."));
        return false;
    }
    QString name;
    if (!InputQueryDefault(QStringLiteral("Nowy budynek"), QStringLiteral("Wprowadź nazwę budynku"), QString(), name)
        || name.isEmpty())
        return false;
    if (MapNameExists(d, name)) {
        ShowMessageOk(NameTakenMessage());
        return false;
    }
    Tmapa m;
    m.Name = name;
    // The new plan goes to the end and CurrentMapIndex stays, so adding does not select it.
    d.SchoolMaps.append(std::move(m));
    return true;
}

bool RenameMapCommand(ProjectData& d)
{
    Tmapa* m = ChosenMap(d);
    if (!m)
        return false;
    const QString current = m->Name.str();
    QString name;
    InputQueryDefault(QStringLiteral("Zmień nazwę"), QStringLiteral("Wprowadź nową nazwę"), current, name);
    // An empty or unchanged name ends the command quietly. This has to come before the duplicate
    // test, which would find the plan's own name and report it as taken.
    if (name.isEmpty() || name == current)
        return false;
    // The plan itself takes part: a change of letter case alone is refused.
    if (MapNameExists(d, name)) {
        ShowMessageOk(NameTakenMessage());
        return false;
    }
    m->Name = name;
    return true;
}

bool DeleteMapCommand(ProjectData& d)
{
    if (!HasChosenMap(d))
        return false;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć zaznaczony plan budynku?")) != AnswerFirst)
        return false;
    // The index is read before the removal because it is needed again afterwards: deleting plan 3
    // selects plan 2, and deleting plan 0 gives -1, no chosen plan.
    const qint32 index = d.CurrentMapIndex;
    DeleteMap(d, index);
    // The highlighted entry now stands for the plan before the deleted one.
    d.CurrentMapIndex = index - 1;
    return true;
}

bool DeleteAllMapsCommand(ProjectData& d)
{
    // No chosen plan is needed here, but both questions must be confirmed before the list is
    // emptied.
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wsystkie plany(mapy) budynków?")) != AnswerFirst)
        return false;
    if (AskYesNo(QStringLiteral("Wszystkie plany (mapy) zostaną bezpowrotnie usunięte. Czy chcesz kontynuować?"))
        != AnswerFirst)
        return false;
    d.SchoolMaps.clear();
    d.CurrentMapIndex = -1;
    return true;
}

bool ClearMapCommand(ProjectData& d)
{
    if (!HasChosenMap(d))
        return false;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz wyczyścić bieżący plan(mapę)?")) != AnswerFirst)
        return false;
    // The plan keeps its place and name; only its contents go, and the lock is released with them.
    Tmapa& m = d.SchoolMaps[d.CurrentMapIndex];
    m.Elements.clear();
    m.ReservedElements.clear();
    m.Areas.clear();
    m.Locked = 0;
    return true;
}

bool ToggleMapLockCommand(ProjectData& d)
{
    Tmapa* m = ChosenMap(d);
    if (!m)
        return false;
    // Any non-zero value counts as locked and becomes 0, so the field is normalised to 0 or 1.
    m->Locked = m->Locked ? 0 : 1;
    return true;
}

void ExportChosenMapCommand(const ProjectData& d, const QString& programFolder)
{
    if (!HasChosenMap(d))
        return;
    const QString name = AskMapFileName(false, programFolder);
    // The two numbers are the first plan and how many to write: here just the chosen one, in the
    // export of all plans 0 and the list's size.
    if (!name.isEmpty())
        ExportSchoolMaps(d, d.CurrentMapIndex, 1, name);
}

void ExportAllMapsCommand(const ProjectData& d, const QString& programFolder)
{
    const QString name = AskMapFileName(false, programFolder);
    if (!name.isEmpty())
        ExportSchoolMaps(d, 0, d.SchoolMaps.size(), name);
}

bool ImportReplaceChosenCommand(ProjectData& d, const QString& programFolder)
{
    if (!HasChosenMap(d))
        return false;
    if (AskYesNo(QStringLiteral("Importowanie planu dla tej pozycji spowoduje zastąpienie istniejącej mapy (planu). "
                      "Czy chcesz kontynuować?"))
        != AnswerFirst)
        return false;
    const QString name = AskMapFileName(true, programFolder);
    if (name.isEmpty())
        return false;
    // The mode tells the shared import routine what to do with the list; the index matters here
    // because it names the plan being replaced.
    ImportSchoolMaps(d, d.CurrentMapIndex, name, ReplaceSelected);
    return true;
}

bool ImportAppendCommand(ProjectData& d, const QString& programFolder)
{
    const QString name = AskMapFileName(true, programFolder);
    if (name.isEmpty())
        return false;
    ImportSchoolMaps(d, d.CurrentMapIndex, name, AppendAll);
    // Computed after the import, when the list has its final size; if the list is still empty this
    // gives -1.
    d.CurrentMapIndex = qint32(d.SchoolMaps.size()) - 1;
    return true;
}

bool ImportReplaceAllCommand(ProjectData& d, const QString& programFolder)
{
    if (AskYesNo(QStringLiteral("Importowanie całego planu spowoduje zastąpienie istniejących map (planów). "
                      "Czy chcesz kontynuować?"))
        != AnswerFirst)
        return false;
    const QString name = AskMapFileName(true, programFolder);
    if (name.isEmpty())
        return false;
    ImportSchoolMaps(d, d.CurrentMapIndex, name, ReplaceAll);
    // The old index may point past the end of the replaced list, so the selection restarts at the
    // first plan, or at -1 when there is none.
    d.CurrentMapIndex = d.SchoolMaps.isEmpty() ? -1 : 0;
    return true;
}

MapWindowMode ReadMapWindowMode()
{
    MapWindowMode mode;
    // A setting that was never written also counts as maximised, since only "1" means a normal
    // window.
    mode.Maximised = ReadSetting(MapWindowSetting) != QLatin1String("1");
    mode.SizeCaption = mode.Maximised ? QStringLiteral("&Okno") : QStringLiteral("&Pełny ekren");
    return mode;
}

void ToggleMapWindowModeSetting()
{
    // Uses the same test as ReadMapWindowMode, so the two agree on any stored value: whatever is
    // not "1" is taken as maximised and turns into "1".
    const bool normal = ReadSetting(MapWindowSetting) == QLatin1String("1");
    WriteSetting(MapWindowSetting, normal ? QString() : QStringLiteral("1"));
}

QString MapListAreaLine(const Tmapa& m)
{
    if (m.Areas.isEmpty())
        return QStringLiteral("Brak pomieszczeń");
    return QStringLiteral("Liczba pomieszczeń ") + QString::number(m.Areas.size());
}

} // namespace quib
