#pragma once
// The school information block and the start of a new school year: the
// working copy the school dialog edits, its commands, and the proposed file
// name of the new year's project.

#include "school/ProjectData.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// A complex holds the main school and at most 15 further schools.
inline constexpr int MaxFurtherSchools = MaxComplexSchools - 1;
inline constexpr int SchoolNameLength = 254;

// What the school dialog edits while it is open.
struct SchoolInfoDraft {
    QString Name;
    QString Patron;
    QString Address;
    bool IsComplex = false;
    QStringList SchoolNameDrafts; // the further schools, in order
    bool SchoolDeleted = false;   // a school was deleted during this run
};

SchoolInfoDraft LoadSchoolInfoDraft(const SchoolInfoBlock& info);

// "&Dodaj szkołę": asks for the name; refuses a 16th school. True when a
// school was added.
bool AddSchoolDraft(SchoolInfoDraft& draft);
// "&Zmień nazwę" of the school at index (0-based). True when renamed.
bool RenameSchoolDraft(SchoolInfoDraft& draft, int index);
// "&Usuń szkołę" of the school at index, after the question. True when deleted.
bool DeleteSchoolDraft(SchoolInfoDraft& draft, int index);

// Ok: writes the draft into the data set. A deleted school moves every
// class and elective group to the main school, since their school numbers
// no longer name the schools they did.
void ApplySchoolInfoDraft(ProjectData& d, const SchoolInfoDraft& draft);

// The new year's project file beside the current one: the current name
// without digits, "-" and "_" (and trailing spaces), then " Y-(Y+1)", and
// "_n" before ".fpl" while such a file exists.
QString ProposeNewYearFileName(const QString& projectPath, int year,
                               const std::function<bool(const QString&)>& fileExists);

// The path as the dialog's label shows it: while wider than maxWidth it
// loses its first characters and shows "..." in front.
QString ShortenPathFromLeft(const QString& path, int maxWidth, const std::function<int(const QString&)>& width);

// The path the new year is saved to: ".fpl" appended when the upper-cased
// path holds ".FPL" nowhere.
QString NewYearSavePath(const QString& chosen);

// The changes of the new year on the data set itself: a year of seniority
// for every teacher when asked.
void AddSeniorityYear(ProjectData& d);

} // namespace quib
