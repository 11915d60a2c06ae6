/*
 * Writes and removes the desktop files that make the program known to the desktop: a group of menu
 * shortcuts, and the association of *.fpl files through a MIME package, a hidden desktop entry and
 * a line in the default applications list. The text functions only build or edit strings;
 * WriteGroup, WriteAssociation and their Remove counterparts carry the results to disk through
 * held folders. Writing makes missing folders, removing does not. The MIME database is derived
 * from the package files, so it is rebuilt after they change.
 */
#include "installer/DesktopEntries.h"

#include "installer/InstallerNames.h"
#include "installer/OpenFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace installer {
namespace {

const QString DefaultGroup = QStringLiteral("[Default Applications]");

// A folder of the environment, held: made where missing (0755) with make.
// As root it must be root's alone, and so must every folder above it.
OpenFolder OpenEnvironmentFolder(const InstallerEnvironment& env, const QString& path, bool make)
{
    // openChain is told whether root runs the installer, and gets a cleaned path, without doubled
    // or trailing slashes.
    return OpenFolder::openChain(QDir::cleanPath(path), env.isRoot, make);
}

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A text file of a held folder. A user's link is read as the user has it;
// root reads no link (it is replaced by the write that follows).
QString ReadText(const InstallerEnvironment& env, const OpenFolder& folder, const QString& name)
{
    QByteArray data;
    folder.readFile(name, data, !env.isRoot);
    return QString::fromUtf8(data);
}

void RebuildMimeDatabase(const InstallerEnvironment& env)
{
    // An empty command means there is no tool to run. Without the packages folder the tool has no
    // sources to build from, so it is not started.
    if (env.updateMimeDatabase.isEmpty() || !OpenEnvironmentFolder(env, env.mimeFolder + QStringLiteral("/packages"), false).isOpen())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The database it writes is read by every account: never writable by
    // another, whatever umask the installer was started with.
    process.setChildProcessModifier([] { ::umask(022); });
    process.start(env.updateMimeDatabase, {env.mimeFolder});
    // Waits a minute at most. The outcome is not passed on, so WriteAssociation can succeed
    // although the database was not rebuilt.
    process.waitForFinished(60000);
}

} // namespace

// The escaping of string values in a desktop entry: a line break in a name would otherwise end the
// value and start a new key. For an Exec value it comes after QuoteExecArgument, because a reader
// undoes the two in the opposite order.
QString EscapeDesktopString(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    // Blanks after the "=" are skipped by a reader, so a leading one has to be written as "\s".
    // Only the first needs it: two spaces become "\s" and a space.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

// Quotes one argument of an Exec line. Inside the quotes four characters take a backslash, and "%"
// is doubled because it starts a field code: /a$b/5% becomes "/a\$b/5%%".
QString QuoteExecArgument(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return out + QLatin1Char('"');
}

// The one table behind both WriteGroup and RemoveGroup. A fileName changed here is no longer found
// by RemoveGroup in a group written under the former name. The last field, document, selects
// xdg-open instead of running the target.
const QList<Shortcut>& GroupShortcuts()
{
    static const QList<Shortcut> shortcuts = {
        {QStringLiteral("Quib - Dorvanta.desktop"), QStringLiteral("Quib - Dorvanta"),
         QStringLiteral("Quib - Dorvanta 1.2"), ProgramFileName, false},
        {QStringLiteral("Pomoc.desktop"), QStringLiteral("Pomoc"), QStringLiteral("Pomoc dla programu Quib - Dorvanta"),
         QStringLiteral("pomoc/index.html"), true},
        {QStringLiteral("Instrukcja.desktop"), QStringLiteral("Instrukcja"), QStringLiteral("Pomoc - instrukcja"),
         QStringLiteral("instrukcja.doc"), true},
        {QStringLiteral("Odinstaluj.desktop"), QStringLiteral("Odinstaluj"), QStringLiteral("Odinstaluj program"),
         UninstallerFileName, false},
    };
    return shortcuts;
}

// The relative form works only in an entry whose Path is the same folder, so both callers write
// that key. For /opt/a%b the result is env "./name", for /opt/ab it is "/opt/ab/name".
QString ProgramExec(const QString& folder, const QString& fileName)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    // GLib looks the program up before it expands "%%", so it cannot find a
    // program whose path holds a "%"; started from its own folder (the
    // entry's Path) it needs no path at all.
    if (path.contains(QLatin1Char('%')))
        return QStringLiteral("env ") + QuoteExecArgument(QStringLiteral("./") + fileName);
    return QuoteExecArgument(path);
}

QString ShortcutEntryText(const Shortcut& shortcut, const QString& t)
{
    const QString target = t + QLatin1Char('/') + shortcut.target;
    const QString exec = shortcut.document ? QStringLiteral("xdg-open ") + QuoteExecArgument(target)
                                           : ProgramExec(t, shortcut.target);
    // exec is quoted already and is escaped here on top of that, so a backslash in the folder's
    // name ends up as four in the file.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + EscapeDesktopString(shortcut.name)
        + QStringLiteral("\nComment=") + EscapeDesktopString(shortcut.description) + QStringLiteral("\nExec=")
        + EscapeDesktopString(exec) + QStringLiteral("\nPath=") + EscapeDesktopString(t)
        + QStringLiteral("\nTerminal=false\n");
}

bool WriteGroup(const InstallerEnvironment& env, const QString& t)
{
    // The group folder is the installation's own: a link or a file in its
    // place is replaced by a real folder, never followed.
    const OpenFolder programs = OpenEnvironmentFolder(env, env.applicationsFolder, true);
    const OpenFolder::Kind kind = programs.kindOf(GroupFolderName);
    // Only a link or a file is cleared away. A real folder stays with whatever else it holds, and
    // its shortcuts are replaced one by one.
    if (kind == OpenFolder::Kind::Link || kind == OpenFolder::Kind::File)
        programs.removeFile(GroupFolderName);
    if (programs.kindOf(GroupFolderName) == OpenFolder::Kind::Missing)
        programs.makeFolder(GroupFolderName);
    const OpenFolder group = programs.openChild(GroupFolderName);
    if (!group.isOpen())
        return false;
    bool ok = true;
    // The call stands before "&& ok", so one failed shortcut does not keep the others from being
    // written.
    for (const Shortcut& s : GroupShortcuts())
        ok = group.replaceFile(s.fileName, ShortcutEntryText(s, t).toUtf8(), 0644) && ok;
    return ok;
}

QString GroupFolder(const InstallerEnvironment& env)
{
    return env.applicationsFolder + QLatin1Char('/') + GroupFolderName;
}

void RemoveGroup(const InstallerEnvironment& env)
{
    const OpenFolder programs = OpenEnvironmentFolder(env, env.applicationsFolder, false);
    const OpenFolder group = programs.openChild(GroupFolderName);
    if (!group.isOpen())
        return;
    // Only names from the table are removed, and a folder that bears one of them is left alone.
    for (const Shortcut& s : GroupShortcuts())
        if (group.kindOf(s.fileName) == OpenFolder::Kind::File || group.kindOf(s.fileName) == OpenFolder::Kind::Link)
            group.removeFile(s.fileName);
    // The name must still stand for the folder held in group, and only an empty folder goes:
    // entries added by the user keep it.
    if (programs.holdsAs(GroupFolderName, group))
        programs.removeEmptyFolder(GroupFolderName);
}

QString AssociationEntryText(const QString& t)
{
    // "%f", which stands for the opened file, is added after the quoting, since QuoteExecArgument
    // would turn it into a literal "%%f". NoDisplay keeps this entry out of the menus, where the
    // group's shortcut already stands.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + EscapeDesktopString(ProductName)
        + QStringLiteral("\nExec=") + EscapeDesktopString(ProgramExec(t, ProgramFileName))
        + QStringLiteral(" %f\nPath=") + EscapeDesktopString(t) + QStringLiteral("\nIcon=") + EscapeDesktopString(t + QLatin1Char('/') + IconFileName)
        + QStringLiteral("\nMimeType=") + FplMimeType + QStringLiteral(";\nNoDisplay=true\nTerminal=false\n");
}

// Ties *.fpl to FplMimeType. The association entry and the default list use the same constant, and
// the three must agree for a file to find the program.
QString MimePackageText()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"")
        + FplMimeType
        + QStringLiteral("\">\n"
                         "    <comment>Projekt planu lekcji Quib</comment>\n"
                         "    <glob pattern=\"*.fpl\"/>\n"
                         "  </mime-type>\n"
                         "</mime-info>\n");
}

// Returns the list with this program as the default for FplMimeType. An existing line for the type
// is replaced whole, with any other programs it named; otherwise the line is put right under the
// group's header, or header and line are added at the end. An empty text gives just those two
// lines.
QString MimeAppsWithDefault(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The empty piece after the final line break is dropped, because the returns add a break
    // again; otherwise each run would add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString line = FplMimeType + QLatin1Char('=') + AssociationEntryName + QLatin1Char(';');
    bool inGroup = false;
    qsizetype groupAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        // A header ends the previous group, so the same key under another header, such as added
        // associations, is not touched.
        if (trimmed.startsWith(QLatin1Char('['))) {
            inGroup = trimmed == DefaultGroup;
            if (inGroup)
                groupAt = i;
            continue;
        }
        if (inGroup && trimmed.section(QLatin1Char('='), 0, 0).trimmed() == FplMimeType) {
            lines[i] = line;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
    }
    if (groupAt < 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(DefaultGroup);
        lines.append(line);
    } else {
        lines.insert(groupAt + 1, line);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Takes only this program's entry out of the default line: "type=ours;other;" becomes
// "type=other;". A text without it comes back unchanged, since split and join are exact opposites
// here, and RemoveAssociation relies on that to see whether to write.
QString MimeAppsWithoutDefault(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    bool inGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inGroup = trimmed == DefaultGroup;
            continue;
        }
        if (!inGroup || trimmed.section(QLatin1Char('='), 0, 0).trimmed() != FplMimeType)
            continue;
        QStringList ids = trimmed.section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!ids.removeAll(AssociationEntryName))
            continue;
        // With no program left the line goes whole. The next line moves to index i, so i steps
        // back to meet it.
        if (ids.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = FplMimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    return lines.join(QLatin1Char('\n'));
}

bool WriteAssociation(const InstallerEnvironment& env, const QString& t)
{
    const OpenFolder packages = OpenEnvironmentFolder(env, env.mimeFolder + QStringLiteral("/packages"), true);
    bool ok = packages.replaceFile(MimePackageName, MimePackageText().toUtf8(), 0644);
    const OpenFolder applications = OpenEnvironmentFolder(env, env.applicationsFolder, true);
    // As in WriteGroup, the write runs whatever came before, and ok only remembers a failure.
    ok = applications.replaceFile(AssociationEntryName, AssociationEntryText(t).toUtf8(), 0644) && ok;
    const OpenFolder listFolder = OpenEnvironmentFolder(env, QFileInfo(env.mimeAppsList).path(), true);
    const QString list = FileName(env.mimeAppsList);
    ok = listFolder.replaceFile(list, MimeAppsWithDefault(ReadText(env, listFolder, list)).toUtf8(), 0644) && ok;
    // Comes after the package was written, because the database is built from it.
    RebuildMimeDatabase(env);
    return ok;
}

// Clears what interrupted replaceFile calls left in the four folders that WriteGroup and
// WriteAssociation write to. Nothing is made here when a folder is missing.
void RemoveTemporaryFiles(const InstallerEnvironment& env)
{
    const OpenFolder applications = OpenEnvironmentFolder(env, env.applicationsFolder, false);
    applications.removeReplaceLeftovers(env.isRoot);
    applications.openChild(GroupFolderName).removeReplaceLeftovers(env.isRoot);
    OpenEnvironmentFolder(env, env.mimeFolder + QStringLiteral("/packages"), false).removeReplaceLeftovers(env.isRoot);
    OpenEnvironmentFolder(env, QFileInfo(env.mimeAppsList).path(), false).removeReplaceLeftovers(env.isRoot);
}

// True for blank lines and group headers alone, which is what MimeAppsWithoutDefault leaves of a
// list that held only this program's line. A comment line counts as content.
bool MimeAppsIsEmpty(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !(trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))))
            return false;
    }
    return true;
}

// Undoes WriteAssociation. created holds the clean paths the installation made itself; recordLost
// says that this list is not known, and then what is left without content counts as the
// installation's own.
void RemoveAssociation(const InstallerEnvironment& env, const QStringList& created, bool recordLost)
{
    const QString mime = QDir::cleanPath(env.mimeFolder);
    const QString packagesPath = mime + QStringLiteral("/packages");
    const OpenFolder packages = OpenEnvironmentFolder(env, packagesPath, false);
    if (packages.kindOf(MimePackageName) != OpenFolder::Kind::Folder)
        packages.removeFile(MimePackageName);
    const OpenFolder applications = OpenEnvironmentFolder(env, env.applicationsFolder, false);
    if (applications.kindOf(AssociationEntryName) != OpenFolder::Kind::Folder)
        applications.removeFile(AssociationEntryName);
    // Only a file of its own name is changed: a link in its place stays.
    const OpenFolder listFolder = OpenEnvironmentFolder(env, QFileInfo(env.mimeAppsList).path(), false);
    const QString list = FileName(env.mimeAppsList);
    if (listFolder.kindOf(list) == OpenFolder::Kind::File) {
        const QString before = ReadText(env, listFolder, list);
        const QString after = MimeAppsWithoutDefault(before);
        // With the record lost nobody knows who made a file of headers
        // alone; it says nothing, so it goes too.
        if ((recordLost || created.contains(QDir::cleanPath(env.mimeAppsList))) && MimeAppsIsEmpty(after))
            listFolder.removeFile(list);
        else if (after != before)
            listFolder.replaceFile(list, after.toUtf8(), 0644);
    }
    // A database the installation made for its package alone is all derived
    // from that package: it goes whole. Anywhere else it is rebuilt. With
    // the record lost, a database left without any package is derived from
    // nothing and goes as well.
    const bool noPackage = packages.isOpen() && packages.entries().isEmpty();
    const bool packagesOurs = recordLost || created.contains(packagesPath);
    const bool mimeOurs = recordLost || created.contains(mime);
    const OpenFolder mimeFolder = OpenEnvironmentFolder(env, mime, false);
    // The whole tree goes only if both folders are the installation's own. The return skips the
    // rebuild, which would have nothing to work from.
    if (noPackage && packagesOurs && mimeOurs) {
        const OpenFolder above = OpenEnvironmentFolder(env, QFileInfo(mime).path(), false);
        // The name is compared with the held folder before the tree is removed, so that another
        // folder put in its place is not deleted.
        if (above.holdsAs(QFileInfo(mime).fileName(), mimeFolder))
            above.removeTree(QFileInfo(mime).fileName());
        return;
    }
    if (noPackage && packagesOurs && mimeFolder.holdsAs(QStringLiteral("packages"), packages))
        mimeFolder.removeEmptyFolder(QStringLiteral("packages"));
    // Where packages of other programs remain, the rebuild takes the removed type out of the
    // database.
    RebuildMimeDatabase(env);
}

} // namespace installer
