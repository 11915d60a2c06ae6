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

enum class InstallerMode { Install, Uninstall };

// The mode from the running program's own file name: the uninstaller's name
// in any letter case, with or without ".exe", removes; anything else installs.
InstallerMode ModeFromProgramName(const QString& fileName);

} // namespace installer
