#pragma once
// The install folder the user names: its defaults, their alternation after a
// refusal, and the check that keeps an installation (and an uninstallation,
// which deletes from it) away from the system and the user's own folders.

#include "installer/InstallerEnvironment.h"

#include <QString>
#include <QStringList>

namespace installer {

// The two defaults in the order they are offered: root gets the shared
// folder first, a user the folder in the home.
QStringList DefaultTargetFolders(const InstallerEnvironment& env);

// The folder offered after a refusal: the first default, or the second when
// the first was the one refused.
QString NextTargetFolder(const QString& current, const QStringList& defaults);

// The path with symbolic links, "." and ".." resolved as the file system does;
// the parts that do not exist yet are appended as written. Empty when a
// component is a dangling link.
QString ResolvePath(const QString& absolutePath);

// The folder to install into, resolved, or empty when the text names none
// that may be used: empty, relative, with a control character, "/", the home
// folder, an ancestor of it, or one of the user's XDG folders. Trailing
// separators are dropped.
QString CheckTargetFolder(const QString& text, const InstallerEnvironment& env);

} // namespace installer
