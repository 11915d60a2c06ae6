#pragma once
// The plan-level commands of the school map window: add, rename, delete,
// delete all, clear, lock, the import/export menu and the window's size
// mode. Each asks its questions through the message routines and acts on
// SchoolMaps; a command that needs a chosen plan does nothing without one.

#include "editors/MapFile.h"
#include "school/ProjectData.h"

#include <QString>

namespace quib {

// True when a plan's name equals `name` once both are upper-cased, the name
// taken as it would be stored (100 characters, Windows-1250).
bool MapNameExists(const ProjectData& d, const QString& name);

// Removes plan `index`; the later plans move down one place whole.
void DeleteMap(ProjectData& d, qsizetype index);

// The plan chosen in the window, or null.
Tmapa* ChosenMap(ProjectData& d);
const Tmapa* ChosenMap(const ProjectData& d);

// Each gives true when it changed SchoolMaps or the chosen plan.
bool AddMapCommand(ProjectData& d);          // "Dodaj plan"
bool RenameMapCommand(ProjectData& d);       // "Zmień nazwę"
bool DeleteMapCommand(ProjectData& d);       // "Usuń plan"
bool DeleteAllMapsCommand(ProjectData& d);   // "Usuń wszystko"
bool ClearMapCommand(ProjectData& d);        // "Wyczyść"
bool ToggleMapLockCommand(ProjectData& d);   // the lock button

// The import/export menu. The imports give true when the file dialog was
// answered (the window then refills its list and redraws).
void ExportChosenMapCommand(const ProjectData& d, const QString& programFolder);
void ExportAllMapsCommand(const ProjectData& d, const QString& programFolder);
bool ImportReplaceChosenCommand(ProjectData& d, const QString& programFolder);
bool ImportAppendCommand(ProjectData& d, const QString& programFolder);     // selects the last plan
bool ImportReplaceAllCommand(ProjectData& d, const QString& programFolder); // selects the first plan

// The window's size mode from the setting "MapaPE": "1" a normal window,
// anything else maximised; the size button shows the other mode.
struct MapWindowMode {
    bool Maximised = true;
    QString SizeCaption;
};
inline constexpr int MapWindowNormalWidth = 798;
MapWindowMode ReadMapWindowMode();
// The size button: flips "MapaPE" between "1" and empty.
void ToggleMapWindowModeSetting();

// The second line of a plan's list entry.
QString MapListAreaLine(const Tmapa& m);

} // namespace quib
