#include "installer/DesktopEntries.h"

#include "installer/InstallerNames.h"
#include "installer/UninstallRoutine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace installer {
namespace {

bool WriteTextFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const QString DefaultGroup = QStringLiteral("[Default Applications]");

void RebuildMimeDatabase(const InstallerEnvironment& env)
{
    if (env.updateMimeDatabase.isEmpty() || !QFileInfo(env.mimeFolder + QStringLiteral("/packages")).isDir())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(env.updateMimeDatabase, {env.mimeFolder});
    process.waitForFinished(60000);
}

} // namespace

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
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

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
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + EscapeDesktopString(shortcut.name)
        + QStringLiteral("\nComment=") + EscapeDesktopString(shortcut.description) + QStringLiteral("\nExec=")
        + EscapeDesktopString(exec) + QStringLiteral("\nPath=") + EscapeDesktopString(t)
        + QStringLiteral("\nTerminal=false\n");
}

bool WriteGroup(const QString& programsFolder, const QString& t)
{
    const QString group = programsFolder + QLatin1Char('/') + GroupFolderName;
    if (!QDir().mkpath(group))
        return false;
    bool ok = true;
    for (const Shortcut& s : GroupShortcuts())
        ok = WriteTextFile(group + QLatin1Char('/') + s.fileName, ShortcutEntryText(s, t)) && ok;
    return ok;
}

void RemoveGroup(const QString& programsFolder)
{
    const QString group = programsFolder + QLatin1Char('/') + GroupFolderName;
    const QFileInfo info(group);
    if (info.isSymLink() || !info.isDir())
        return;
    for (const Shortcut& s : GroupShortcuts())
        QFile::remove(group + QLatin1Char('/') + s.fileName);
    QDir().rmdir(group);
}

QString AssociationEntryText(const QString& t)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + EscapeDesktopString(ProductName)
        + QStringLiteral("\nExec=") + EscapeDesktopString(ProgramExec(t, ProgramFileName))
        + QStringLiteral(" %f\nPath=") + EscapeDesktopString(t) + QStringLiteral("\nIcon=") + EscapeDesktopString(t + QLatin1Char('/') + IconFileName)
        + QStringLiteral("\nMimeType=") + FplMimeType + QStringLiteral(";\nNoDisplay=true\nTerminal=false\n");
}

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

QString MimeAppsWithDefault(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString line = FplMimeType + QLatin1Char('=') + AssociationEntryName + QLatin1Char(';');
    bool inGroup = false;
    qsizetype groupAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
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
        if (ids.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = FplMimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    return lines.join(QLatin1Char('\n'));
}

bool WriteAssociation(const InstallerEnvironment& env, const QString& t)
{
    const QString packages = env.mimeFolder + QStringLiteral("/packages");
    bool ok = QDir().mkpath(packages) && WriteTextFile(packages + QLatin1Char('/') + MimePackageName, MimePackageText());
    ok = QDir().mkpath(env.applicationsFolder)
        && WriteTextFile(env.applicationsFolder + QLatin1Char('/') + AssociationEntryName, AssociationEntryText(t))
        && ok;
    ok = QDir().mkpath(QFileInfo(env.mimeAppsList).path())
        && WriteTextFile(env.mimeAppsList, MimeAppsWithDefault(ReadTextFile(env.mimeAppsList))) && ok;
    RebuildMimeDatabase(env);
    return ok;
}

bool MimeAppsIsEmpty(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !(trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))))
            return false;
    }
    return true;
}

void RemoveAssociation(const InstallerEnvironment& env, const QStringList& created)
{
    const QString packages = env.mimeFolder + QStringLiteral("/packages");
    QFile::remove(packages + QLatin1Char('/') + MimePackageName);
    QFile::remove(env.applicationsFolder + QLatin1Char('/') + AssociationEntryName);
    const QFileInfo list(env.mimeAppsList);
    if (list.isFile() && !list.isSymLink()) {
        const QString before = ReadTextFile(env.mimeAppsList);
        const QString after = MimeAppsWithoutDefault(before);
        if (created.contains(env.mimeAppsList) && MimeAppsIsEmpty(after))
            QFile::remove(env.mimeAppsList);
        else if (after != before)
            WriteTextFile(env.mimeAppsList, after);
    }
    // A database the installation made for its package alone is all derived
    // from that package: it goes whole. Anywhere else it is rebuilt.
    const QFileInfo packagesInfo(packages);
    const bool onlyOurs = created.contains(packages) && packagesInfo.isDir() && !packagesInfo.isSymLink()
        && QDir(packages).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (onlyOurs && created.contains(env.mimeFolder) && !QFileInfo(env.mimeFolder).isSymLink()) {
        RemoveTreeNoFollow(env.mimeFolder);
        return;
    }
    if (onlyOurs)
        QDir().rmdir(packages);
    RebuildMimeDatabase(env);
}

} // namespace installer
