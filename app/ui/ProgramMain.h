#pragma once
// The program's start: one running copy, the splash, the application's hint
// and title settings, the main window with the project named on the command
// line, and the event loop.

namespace quib {

inline constexpr char ApplicationTitle[] = "Quib - Plan lekcji 2002";

int ProgramMain(int argc, char** argv);

} // namespace quib
