#pragma once
// Removing an installation: the registry entries, the association, the
// Start-menu group and, when the uninstaller runs from the recorded install
// folder, exactly the files the installation wrote.

#include "installer/InstallerEnvironment.h"
#include "installer/InstallerMessages.h"
#include "installer/OpenFolder.h"
#include "installer/Registry.h"

#include <QString>

namespace installer {

// The install folder recorded in an uninstall string: the path without its
// outer pair of quotation marks, then its folder; empty when it names none.
QString InstallFolderFromUninstallString(const QString& uninstallString);

// Removes a file, a symbolic link (never what it points to) or a folder tree
// whose links are removed as links. False when something stayed.
bool RemoveTreeNoFollow(const QString& path);

struct UninstallOutcome {
    bool everythingRemoved = false;
    QString message; // the closing message, already shown
};

// runningFolder: the folder of the running uninstaller. seam: called at
// "checked", once the install folder is known and checked.
UninstallOutcome UninstallProgram(const InstallerEnvironment& env, const QString& runningFolder, Registry& registry,
                                  InstallerMessages& messages, const RaceSeam& seam = {});

} // namespace installer
