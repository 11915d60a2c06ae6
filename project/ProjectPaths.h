#pragma once
// Path decisions of the project commands: which project the program opens at
// start, the name a typed file name becomes, where the backup goes and what
// the title bar shows. Plain functions, so they are checked without windows.

#include <QString>

namespace quib {

// The setting that holds the path of the open project.
inline constexpr char ProjectSetting[] = "Projekt";

// The project used when neither the command line nor "Projekt" names one.
QString DefaultProjectPath(const QString& programFolder);

// The project to open at start: the command-line argument when there is one,
// else the "Projekt" setting, else the default project beside the program.
// A relative argument is taken relative to the working folder and stored as
// an absolute path, so the next start finds the same file.
QString ChooseStartupProject(const QString& argument, const QString& setting, const QString& programFolder);

// A chosen file name with ".fpl" appended unless the upper-cased name already
// contains ".FPL" somewhere.
QString WithFplExtension(const QString& name);

// The backup beside the project: the same folder, "~" + the file name.
QString BackupPathFor(const QString& projectPath);

// The project's name as the main window shows it: the file name without its
// last four characters (normally ".fpl"), a byte that is no UTF-8 shown as a
// replacement mark.
QString ProjectNameFor(const QString& projectPath);

} // namespace quib
