#pragma once
// The Linux stand-ins for the Start-menu group, its shortcuts and the .fpl
// association: desktop entries, a shared-MIME-info package and one line of
// mimeapps.list.

#include "installer/InstallerEnvironment.h"

#include <QString>
#include <QStringList>

namespace installer {

// A desktop-entry string value: "\", line breaks and tabs escaped.
QString EscapeDesktopString(const QString& text);
// One argument of an Exec line: quoted, with '"', '`', '$' and '\' escaped
// and "%" doubled, as the desktop-entry rules ask.
QString QuoteExecArgument(const QString& argument);

// The Exec line's program part for a program in folder.
QString ProgramExec(const QString& folder, const QString& fileName);

struct Shortcut {
    QString fileName;    // inside the group folder
    QString name;
    QString description;
    QString target;      // relative to the install folder
    bool document;       // opened through xdg-open rather than run
};
// The four shortcuts of the group.
const QList<Shortcut>& GroupShortcuts();
inline const QString GroupFolderName = QStringLiteral("Quib - Dorvanta");

// The text of a shortcut's desktop entry for the install folder t.
QString ShortcutEntryText(const Shortcut& shortcut, const QString& t);

// The group folder in the applications folder.
QString GroupFolder(const InstallerEnvironment& env);
// Makes the group folder in the applications folder with the four entries;
// false on any failure. Every folder and file is made in a held folder and
// replaced rather than written through a link.
bool WriteGroup(const InstallerEnvironment& env, const QString& t);
// Removes the four entries and then the folder when it is empty; a file of
// the user's keeps it.
void RemoveGroup(const InstallerEnvironment& env);

inline const QString FplMimeType = QStringLiteral("application/x-quib-project");
inline const QString AssociationEntryName = QStringLiteral("quib-fpl.desktop");
inline const QString MimePackageName = QStringLiteral("quib-fpl.xml");

QString AssociationEntryText(const QString& t);
QString MimePackageText();

// mimeapps.list with our default line added (or put in place of an older
// default for the type), every other line kept.
QString MimeAppsWithDefault(const QString& text);
// mimeapps.list without our entry: the type's default line loses our entry
// only while it still names it; every other line is kept.
QString MimeAppsWithoutDefault(const QString& text);

// The association for the install folder t; false on any failure.
bool WriteAssociation(const InstallerEnvironment& env, const QString& t);
// created: the paths outside the install folder that the installation made.
// A mimeapps.list it made goes when nothing but group headers is left; a
// MIME database it made goes when no package but its own was in it.
// recordLost: the record of what was made is gone, and whatever of these
// holds nothing any more goes.
void RemoveAssociation(const InstallerEnvironment& env, const QStringList& created, bool recordLost = false);

// Removes the temporary files a killed write left in the folders of the
// group, the association and mimeapps.list (see SetReplaceSeam).
void RemoveTemporaryFiles(const InstallerEnvironment& env);

// True when a mimeapps.list text holds nothing but group headers.
bool MimeAppsIsEmpty(const QString& text);

} // namespace installer
