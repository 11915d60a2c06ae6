/*
 * Settles paths as text, apart from asking for the working folder, and opens no file. Paths taken
 * apart are first turned to forward slashes, which QFileInfo and QDir expect, and the paths built
 * here go out with native separators.
 */
#include "project/ProjectPaths.h"

#include "platform/PathBytes.h"

#include <QDir>
#include <QFileInfo>

namespace quib {

QString DefaultProjectPath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Dokumenty/Projekt podstawowy.fpl")));
}

QString ChooseStartupProject(const QString& argument, const QString& setting, const QString& programFolder)
{
    // Made absolute as text: Qt's own way would lose a byte of the name that
    // is no UTF-8.
    if (!argument.isEmpty())
        return QDir::toNativeSeparators(
            QDir::cleanPath(QDir::isAbsolutePath(argument) ? argument : QDir::currentPath() + QLatin1Char('/') + argument));
    if (!setting.isEmpty())
        return setting;
    return DefaultProjectPath(programFolder);
}

QString WithFplExtension(const QString& name)
{
    if (name.toUpper().contains(QStringLiteral(".FPL")))
        return name;
    return name + QStringLiteral(".fpl");
}

QString BackupPathFor(const QString& projectPath)
{
    const QFileInfo info(QDir::fromNativeSeparators(projectPath));
    // Each pass adds one more mark: "plan.fpl" gives "~plan.fpl", which gives "~~plan.fpl".
    return QDir::toNativeSeparators(info.dir().filePath(QLatin1Char('~') + info.fileName()));
}

QString ProjectNameFor(const QString& projectPath)
{
    const QString file = ShownPath(QFileInfo(QDir::fromNativeSeparators(projectPath)).fileName());
    // Without the clamp a name under four characters would pass a negative length, which left()
    // takes as the whole string.
    return file.left(qMax(0, file.size() - 4));
}

} // namespace quib
