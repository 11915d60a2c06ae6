#pragma once
// The project file (.fpl): one file for all data of a school year.

#include "school/ProjectData.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace quib {

inline const QByteArray ProjectFileHeader = QByteArrayLiteral("Tavro Solne Quib - Plan lekcji - plik projektu .fpl");
inline constexpr double ProjectFileVersion = 1.3;

// Screen refresh steps of the file routines. The windows connect them; the
// file routines only call them after the data set has been replaced.
struct ProjectFileHooks {
    std::function<void(ProjectData&)> AfterReset;  // after ResetProject
    std::function<void(ProjectData&)> AfterLoad;   // after a successful LoadProject
    std::function<void(ProjectData&)> BeforeSave;  // e.g. clearing the designer's selection
};

bool IsKnownProjectVersion(double version);

// Writes the whole data set. A failure shows "Nie można zapisać pliku.",
// leaves any previous file as it was and gives false.
bool SaveProject(ProjectData& d, const QString& path, const ProjectFileHooks& hooks = {});

// False when the file is refused (wrong header, unknown version, damaged
// body); the data set is then unchanged. True otherwise.
// programFolder holds defprofil.txt for the fresh project a 1.0 file starts from.
bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder,
                 const ProjectFileHooks& hooks = {});

// A new empty project: the form period, the subjects of defprofil.txt in
// programFolder, 30 undefined hours, the standard grade scales, a new template.
void ResetProject(ProjectData& d, const QString& programFolder, const ProjectFileHooks& hooks = {});

// The bytes SaveProject writes (throws DamagedData when a list does not fit
// its 16-bit count) and the parser LoadProject uses.
QByteArray EncodeProject(const ProjectData& d);

} // namespace quib
