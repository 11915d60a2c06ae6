#include "installer/TargetFolder.h"

#include "installer/InstallerNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace installer {

QStringList DefaultTargetFolders(const InstallerEnvironment& env)
{
    const QString shared = QStringLiteral("/opt/") + ProductName;
    const QString own = env.home + QLatin1Char('/') + ProductName;
    return env.isRoot ? QStringList{shared, own} : QStringList{own, shared};
}

QString NextTargetFolder(const QString& current, const QStringList& defaults)
{
    return current != defaults.value(0) ? defaults.value(0) : defaults.value(1);
}

namespace {

// The folder above a resolved path, in bytes.
QByteArray ParentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray Join(const QByteArray& folder, const QByteArray& name)
{
    return folder == "/" ? folder + name : folder + '/' + name;
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

} // namespace

QString ResolvePath(const QString& absolutePath)
{
    // resolved: the real folder reached so far, in the bytes of the file
    // system; missing: the components below it that do not exist yet. A ".."
    // first takes back a missing component, so that a path that returns to
    // existing folders is resolved again from there, links included.
    QByteArray resolved("/");
    QList<QByteArray> missing;
    for (const QString& part : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!missing.isEmpty())
                missing.removeLast();
            else
                resolved = ParentOf(resolved);
            continue;
        }
        const QByteArray name = QFile::encodeName(part);
        if (missing.isEmpty()) {
            const QByteArray candidate = Join(resolved, name);
            struct stat st {};
            if (::lstat(candidate.constData(), &st) == 0) {
                char* real = ::realpath(candidate.constData(), nullptr);
                if (!real)
                    return {};
                resolved = QByteArray(real);
                std::free(real);
                continue;
            }
        }
        missing.append(name);
    }
    QByteArray bytes = resolved;
    for (const QByteArray& name : missing)
        bytes = Join(bytes, name);
    // A name that the file-name encoding cannot hold as it is (bytes that
    // are not UTF-8) would be written back as another name: none.
    const QString out = QFile::decodeName(bytes);
    if (QFile::encodeName(out) != bytes)
        return {};
    return out;
}

QString CheckTargetFolder(const QString& text, const InstallerEnvironment& env)
{
    if (HasControlCharacter(text))
        return {};
    QString folder = text;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/')))
        return {};
    // The rules hold for the folder the path leads to, which is what the
    // records name and the uninstaller checks again.
    const QString resolved = ResolvePath(folder);
    if (resolved.isEmpty() || resolved == QLatin1String("/") || HasControlCharacter(resolved))
        return {};
    const QString home = ResolvePath(env.home);
    if (resolved == home || home.startsWith(resolved + QLatin1Char('/')))
        return {};
    for (const QString& user : env.userFolders)
        if (resolved == ResolvePath(user))
            return {};
    return resolved;
}

} // namespace installer
