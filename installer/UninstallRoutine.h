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

// Empty, or what to tell a user whose uninstaller lies in a folder of
// another account (root's installation in /opt): that one may not remove
// it. The uninstaller then asks nothing and deletes nothing.
QString ForeignInstallationMessage(const InstallerEnvironment& env, const QString& runningFolder);

struct UninstallOutcome {
    bool everythingRemoved = false;
    QString message; // the closing message, already shown
};

// runningFolder: the folder of the running uninstaller. seam: called at
// "checked", once the install folder is known and checked.
UninstallOutcome UninstallProgram(const InstallerEnvironment& env, const QString& runningFolder, Registry& registry,
                                  InstallerMessages& messages, const RaceSeam& seam = {});

} // namespace installer
