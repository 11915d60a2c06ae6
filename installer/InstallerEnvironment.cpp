/*
 * Works out where an installation for the current account reads and writes, and which of those
 * places do not exist yet. CurrentEnvironment settles the account, its home and its base folders,
 * hands them to EnvironmentFor to fill the struct, and then adds what Qt knows of the user's
 * folders. EnvironmentFor gets the protected user folders through ParseUserDirs. OutsidePaths
 * turns the finished struct into a list of paths, which MissingOutsidePaths checks against the
 * disk; nothing here creates or changes a file.
 */
#include "installer/InstallerEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace installer {

// Lines that do not match, such as comments, are passed over. With home "/home/ania", the line
// XDG_MUSIC_DIR="$HOME/Muzyka" gives "/home/ania/Muzyka": mid(5) drops the five characters of
// "$HOME".
QStringList ParseUserDirs(const QString& text, const QString& home)
{
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_[A-Z]+_DIR\\s*=\\s*\"(.*)\"\\s*$"));
    QStringList folders;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const auto m = line.match(raw);
        if (!m.hasMatch())
            continue;
        QString path = m.captured(1);
        path.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        if (path.startsWith(QStringLiteral("$HOME")))
            path = home + path.mid(5);
        // A path that is still relative here would depend on the working directory, so it is
        // dropped.
        if (QDir::isAbsolutePath(path))
            folders.append(QDir::cleanPath(path));
    }
    return folders;
}

InstallerEnvironment EnvironmentFor(bool isRoot, const QString& home, const QString& dataHome,
                                    const QString& configHome)
{
    InstallerEnvironment env;
    env.isRoot = isRoot;
#ifndef Q_OS_WIN
    env.uid = isRoot ? 0 : ::geteuid();
#endif
    env.home = QDir::cleanPath(home);
    env.registryFolder = dataHome + QStringLiteral("/Tavro Solne/Instaluj");
    if (isRoot) {
        env.applicationsFolder = QStringLiteral("/usr/local/share/applications");
        env.mimeFolder = QStringLiteral("/usr/local/share/mime");
        env.mimeAppsList = QStringLiteral("/etc/xdg/mimeapps.list");
    } else {
        env.applicationsFolder = dataHome + QStringLiteral("/applications");
        env.mimeFolder = dataHome + QStringLiteral("/mime");
        env.mimeAppsList = configHome + QStringLiteral("/mimeapps.list");
    }
    // A missing or unreadable file is no error: the list then starts with the desktop folder
    // below.
    QFile dirs(configHome + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::ReadOnly | QIODevice::Text))
        env.userFolders = ParseUserDirs(QString::fromUtf8(dirs.readAll()), env.home);
    // The desktop stays protected even where no user-dirs.dirs names it.
    env.userFolders.append(env.home + QStringLiteral("/Desktop"));
    env.tempFolder = QDir::tempPath();
    env.updateMimeDatabase = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    return env;
}

InstallerEnvironment CurrentEnvironment()
{
    QString home = QDir::homePath();
    // An unset, empty or relative variable yields the fallback, so both base folders stay absolute
    // as long as home is.
    auto fromEnv = [&](const char* name, const QString& fallback) {
        const QString value = qEnvironmentVariable(name);
        return QDir::isAbsolutePath(value) ? value : fallback;
    };
    bool isRoot = false;
    unsigned uid = 0;
    QString userName;
#ifndef Q_OS_WIN
    uid = ::geteuid();
    isRoot = uid == 0;
    // Replaces the HOME-based value first, so root without a usable account entry still gets a
    // fixed home.
    if (isRoot)
        home = QStringLiteral("/root");
    if (const passwd* pw = ::getpwuid(uid)) {
        userName = QString::fromLocal8Bit(pw->pw_name);
        if (isRoot && pw->pw_dir && pw->pw_dir[0] == '/')
            home = QDir::cleanPath(QFile::decodeName(pw->pw_dir));
    }
#else
    userName = qEnvironmentVariable("USERNAME");
#endif
    const QString dataHome = isRoot ? home + QStringLiteral("/.local/share")
                                    : fromEnv("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    const QString configHome = isRoot ? home + QStringLiteral("/.config")
                                      : fromEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    InstallerEnvironment env = EnvironmentFor(isRoot, home, dataHome, configHome);
    env.userName = userName;
    env.uid = uid;
    // QStandardPaths consults HOME and the XDG variables, so root must return before the loop
    // below.
    if (isRoot)
        return env;
    for (auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                          QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                          QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation,
                          QStandardPaths::TemplatesLocation, QStandardPaths::PublicShareLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && !env.userFolders.contains(folder))
            env.userFolders.append(folder);
    }
    return env;
}

QStringList OutsidePaths(const InstallerEnvironment& env)
{
    QStringList paths;
    const QStringList folders{env.registryFolder, env.applicationsFolder, env.mimeFolder + QStringLiteral("/packages"),
                              QFileInfo(env.mimeAppsList).path()};
    for (const QString& folder : folders) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        QStringList chain;
        // Climbs until a path is its own parent, which is "/", and leaves that out: "/etc/xdg"
        // gives "/etc", "/etc/xdg".
        for (QString p = QDir::cleanPath(folder); p != QFileInfo(p).path(); p = QFileInfo(p).path())
            chain.prepend(p);
        // Chains share their upper folders; skipping those already listed keeps each path once and
        // still after its parents.
        for (const QString& p : chain)
            if (!paths.contains(p))
                paths.append(p);
    }
    if (QDir::isAbsolutePath(env.mimeAppsList))
        paths.append(QDir::cleanPath(env.mimeAppsList));
    return paths;
}

QStringList MissingOutsidePaths(const InstallerEnvironment& env)
{
    QStringList missing;
    for (const QString& path : OutsidePaths(env)) {
        const QFileInfo info(path);
        // exists() follows links and is false for a dangling one; isSymLink() keeps such a link
        // from being counted as missing.
        if (!info.exists() && !info.isSymLink())
            missing.append(path);
    }
    return missing;
}

} // namespace installer
