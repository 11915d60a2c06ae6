#include "installer/TargetFolder.h"

#include "installer/InstallerNames.h"

#include <QDir>
#include <QFileInfo>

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

QString ResolvePath(const QString& absolutePath)
{
    // resolved: the real folder reached so far; missing: the components below
    // it that do not exist yet. A ".." first takes back a missing component,
    // so that a path that returns to existing folders is resolved again from
    // there, links included.
    QString resolved = QStringLiteral("/");
    QStringList missing;
    for (const QString& part : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!missing.isEmpty())
                missing.removeLast();
            else
                resolved = QFileInfo(resolved).path();
            continue;
        }
        if (missing.isEmpty()) {
            const QString candidate =
                resolved == QLatin1String("/") ? resolved + part : resolved + QLatin1Char('/') + part;
            const QFileInfo info(candidate);
            if (info.isSymLink() || info.exists()) {
                const QString canonical = info.canonicalFilePath();
                if (canonical.isEmpty())
                    return {};
                resolved = canonical;
                continue;
            }
        }
        missing.append(part);
    }
    if (missing.isEmpty())
        return resolved;
    return (resolved == QLatin1String("/") ? resolved : resolved + QLatin1Char('/')) + missing.join(QLatin1Char('/'));
}

QString CheckTargetFolder(const QString& text, const InstallerEnvironment& env)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return {};
    QString folder = text;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/')))
        return {};
    const QString resolved = ResolvePath(folder);
    if (resolved.isEmpty() || resolved == QLatin1String("/"))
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
