#pragma once
// The names the installer and the installed system share.

#include <QString>
#include <QStringList>

namespace installer {

inline const QString ProgramFileName = QStringLiteral("Quib");
// One spelling everywhere: the self-copy, the cabinet entry, the uninstall
// string and the shortcut.
inline const QString UninstallerFileName = QStringLiteral("odinstaluj");
inline const QString ProductName = QStringLiteral("Quib - Dorvanta");
inline const QString CabinetFileName = QStringLiteral("tg.cab");
// Every temporary file the installer writes into the install folder starts
// so; what a killed run left of them is removed by the next run.
inline const QString TemporaryPrefix = QStringLiteral(".instaluj-");
inline const QString IconFileName = QStringLiteral("fpl.ico");
inline const QString AgreementFileName = QStringLiteral("Licencja.txt");
// The folders the main program keeps the user's work in.
inline const QStringList DataFolderNames = {QStringLiteral("Dokumenty"), QStringLiteral("Mapy"), QStringLiteral("wzory")};

inline const QString ProductRegistryKey = QStringLiteral("SOFTWARE\\Tavro Solne\\Quib");
inline const QString UninstallKeySuffix = QStringLiteral("1.1");
inline const QString UninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QUIB") + UninstallKeySuffix;
// Which of the data folders the installation made; kept across reinstalls so
// the uninstaller never offers to delete a folder the user had before.
inline const QString CreatedDataFoldersValue = QStringLiteral("CreatedDataFolders");
// Which paths outside the install folder the installation made (folders and
// mimeapps.list), one a line; they go again when the uninstallation leaves
// them empty or holding only what the installation put there.
inline const QString CreatedPathsValue = QStringLiteral("CreatedPaths");

// The folders the installation made on the way to its install folder, one
// a line, parents first; they go with it when they are left empty.
inline const QString CreatedFoldersValue = QStringLiteral("CreatedFolders");
// Runs that prepared a folder and have not finished: one line per folder,
// the folder and then what of its path the run made, separated by tabs
// (a folder name holds no control character). Written before the folder
// page makes anything, so that a run killed at any moment leaves nothing
// that the folder's uninstaller or the next installation does not know.
inline const QString UnfinishedValue = QStringLiteral("Unfinished");
// The folders the extraction makes for the data folders are named so until
// their marker is in them.
inline const QString TemporaryFolderInfix = QStringLiteral("-folder-");

enum class InstallerMode { Install, Uninstall };

// The mode from the running program's own file name: the uninstaller's name
// in any letter case, with or without ".exe", removes; anything else installs.
InstallerMode ModeFromProgramName(const QString& fileName);

} // namespace installer
