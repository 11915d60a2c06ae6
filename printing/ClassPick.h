#pragma once
// The class pick of the main window: its refusal without a class structure,
// the status hint and the page title while it waits.

#include "school/ProjectData.h"

#include <QString>

namespace quib {

inline constexpr int PickPrintScope = 0; // the scope of a class printout
inline constexpr int PickMember = 1;     // a member class of an elective group

// False with the message when there is no class structure to pick from.
bool ClassPickPossible(const ProjectData& d);
QString ClassPickHint();
// The page title of a running pick; chosenClass: the print scope is "Wybraną klasę".
QString ClassPickTitle(int purpose, bool chosenClass);

} // namespace quib
