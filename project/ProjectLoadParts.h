#pragma once
// How a load decodes the largest sections of a project file: the teachers,
// the classes and the timetable's cells are cut into parts, and the students
// with every section after them are one part; the parts are decoded side by
// side (RunSideBySide) once the loading thread has read the sections
// between them. LoadProject and
// LoadProjectFromBytes choose for the machine; these forms let a caller
// choose, e.g. to compare a load in parts with one that reads every section
// whole.

#include "project/ProjectFile.h"

#include <chrono>
#include <limits>

namespace quib {

struct ProjectLoadParts {
    // False: the parts are decoded one after another by the loading thread.
    bool SideBySide = true;
    // A section of fewer bytes is decoded whole where it is read.
    qsizetype MinSplitBytes = qsizetype(256) * 1024;
};

// Every section decoded whole where it is read, on the loading thread alone.
inline constexpr ProjectLoadParts WholeSections{false, std::numeric_limits<qsizetype>::max()};

bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, const ProjectLoadParts& parts);
bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, const ProjectLoadParts& parts,
                 ProjectReader& reader);
bool LoadProjectFromBytes(ProjectData& d, QByteArrayView bytes, const QString& programFolder,
                          const ProjectLoadParts& parts);

// A project file read from disk last changed longer ago than this is read
// at once; one changed since is looked at twice first (a rewrite by another
// program may have paused half-way). Tests that write a file and load it at
// once shorten it.
void SetProjectSettleTime(std::chrono::milliseconds settle);
std::chrono::milliseconds ProjectSettleTime();
// The time between the two looks at a file that changed lately.
inline constexpr std::chrono::milliseconds ProjectLookGap{100};

} // namespace quib
