#pragma once
// How a load spreads the largest sections of a project file, the timetable's
// cells and the students, over threads: each such section is cut into parts
// that helper threads and the loading thread decode side by side, while the
// loading thread reads the sections between them. LoadProject and
// LoadProjectFromBytes choose for the machine; these forms let a caller
// choose, e.g. to compare a load in parts with one that reads every section
// whole.

#include "project/ProjectFile.h"

#include <limits>

namespace quib {

struct ProjectLoadParts {
    // Threads beside the loading one; -1: what the machine has to spare, up
    // to 3. With none the parts are decoded one after another by the loading
    // thread, once the sections between them are read.
    int Helpers = -1;
    // A section of fewer bytes is decoded whole where it is read.
    qsizetype MinSplitBytes = qsizetype(256) * 1024;
};

// Every section decoded whole where it is read, on the loading thread alone.
inline constexpr ProjectLoadParts WholeSections{0, std::numeric_limits<qsizetype>::max()};

bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, const ProjectLoadParts& parts);
bool LoadProjectFromBytes(ProjectData& d, QByteArrayView bytes, const QString& programFolder,
                          const ProjectLoadParts& parts);

} // namespace quib
