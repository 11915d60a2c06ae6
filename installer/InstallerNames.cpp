/*
 * Chooses between installing and uninstalling by comparing the program's file name with the
 * uninstaller's, both in upper case.
 */
#include "installer/InstallerNames.h"

namespace installer {

InstallerMode ModeFromProgramName(const QString& fileName)
{
    QString name = fileName.toUpper();
    if (name.endsWith(QStringLiteral(".EXE")))
        name.chop(4);
    return name == UninstallerFileName.toUpper() ? InstallerMode::Uninstall : InstallerMode::Install;
}

} // namespace installer
