#pragma once
// Where the installer reads and writes on this account: the stand-ins for the
// registry hives, the Start-menu programs folder, the association's folders.
// Root installs for everybody, so its shortcuts and association go to the
// system's shared folders, never into a home.

#include "installer/OpenFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace installer {

struct InstallerEnvironment {
    bool isRoot = false;
    unsigned uid = 0;           // the account the program runs under
    QString home;               // written out, never "~"
    QString userName;
    QString registryFolder;     // one INI file per hive
    QString applicationsFolder; // the Start-menu programs folder and the association's entry
    QString mimeFolder;         // the shared-MIME-info database the association joins
    QString mimeAppsList;       // the file that names the default program of a type
    QStringList userFolders;    // the user's XDG folders: never an install folder
    QString tempFolder;
    QString updateMimeDatabase; // the program that rebuilds the MIME database; empty: none
    // The bytes free in an open folder; empty: what its file system says.
    std::function<qint64(const OpenFolder&)> freeBytes;
};

// The environment of a user (or of root) with the given folders. The user's
// XDG folders are read from "<configHome>/user-dirs.dirs".
InstallerEnvironment EnvironmentFor(bool isRoot, const QString& home, const QString& dataHome,
                                    const QString& configHome);

// The environment of the account the program runs under. Root's folders
// come from the account database, never from HOME or the XDG variables,
// which "sudo -E" keeps from the user who started it.
InstallerEnvironment CurrentEnvironment();

// Every path outside the install folder that an installation makes when it
// is missing: the registry folder, the applications folder, the MIME
// packages folder and the folder of mimeapps.list with all their parents,
// and mimeapps.list itself. Parents come before their children.
QStringList OutsidePaths(const InstallerEnvironment& env);
// Those of them that do not exist now: taken at the start of a run, they
// tell what the installation made, so that an uninstallation takes exactly
// that back and leaves what was there before.
QStringList MissingOutsidePaths(const InstallerEnvironment& env);

// The XDG user folders named in a user-dirs.dirs text, "$HOME" written out.
QStringList ParseUserDirs(const QString& text, const QString& home);

} // namespace installer
