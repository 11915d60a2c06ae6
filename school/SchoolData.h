#pragma once
// Small routines that query or maintain the school data. They show no
// message; callers refresh the screens.

#include "school/ProjectData.h"

#include <QSet>
#include <QString>

#include <functional>

namespace quib {

// Sort order of names.
extern const QString CollationAlphabet;
int CollationRank(QChar c);
bool CollateNotLess(const QString& a, const QString& b);

// The 49 colours tried in order for a new subject.
extern const std::array<qint32, 49> SubjectPalette;

// Source of the random dark colours once the palette is used up: returns a
// value in 0..62. The default seeds from the clock.
using ColourRandom = std::function<int()>;

bool TeacherHasQualification(const ProjectData& d, int teacher, int subject);
void RebuildTutorLinks(ProjectData& d);
int FindSubjectByName(const ProjectData& d, const QString& name);
int FindSubjectDraftByName(const ProjectData& d, const QString& name);
bool IsSubjectColourUsed(const ProjectData& d, qint32 colour);
qint32 PickSubjectColour(const ProjectData& d, const ColourRandom& random = {});

// PickSubjectColour for many subjects in a row (reading an old project file
// or a long defprofil.txt): the used colours are gathered once, and each
// pick is marked used for the next. When the draws keep meeting used
// colours, the next free dark colours in order are taken from then on; with
// every colour used, a used one.
class SubjectColourPicker {
public:
    explicit SubjectColourPicker(const ProjectData& d, ColourRandom random = {});
    qint32 Pick();

private:
    QSet<qint32> used_;
    ColourRandom random_;
    int nextPalette_ = 0; // the palette entries before it are used
    int nextDark_ = 0;    // where the search in order goes on
    bool inOrder_ = false; // the draws found no free colour once
};
bool ElectiveNameExists(const ProjectData& d, const QString& name);

// The number of the last defined lesson hour (1..30), 0 when none.
int CountDefinedLessonHours(const ProjectData& d);

} // namespace quib
