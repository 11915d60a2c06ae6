#include "installer/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

namespace installer {
namespace {

QString ValueName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Default") : name;
}

#ifdef Q_OS_WIN
QString HiveRoot(Hive hive)
{
    switch (hive) {
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case Hive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    }
    return {};
}
#endif

QString HiveFileName(Hive hive)
{
    switch (hive) {
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE.ini");
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT.ini");
    case Hive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER.ini");
    }
    return {};
}

} // namespace

SettingsRegistry::SettingsRegistry(QString folder)
    : m_folder(std::move(folder))
{
}

QString SettingsRegistry::FoldKey(const QString& key)
{
    QString folded = key.toLower();
    folded.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folded;
}

QString SettingsRegistry::fileOf(Hive hive) const
{
    return m_folder + QLatin1Char('/') + HiveFileName(hive);
}

#ifdef Q_OS_WIN
#define INSTALUJ_OPEN(hive) QSettings settings(HiveRoot(hive), QSettings::NativeFormat)
#else
#define INSTALUJ_OPEN(hive) QSettings settings(fileOf(hive), QSettings::IniFormat)
#endif

bool SettingsRegistry::LooksWhole(const QByteArray& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(text);
    if (decoder.hasError())
        return false;
    for (const QString& raw : decoded.split(QLatin1Char('\n'))) {
        for (const QChar c : raw)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
                return false;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) ? !line.endsWith(QLatin1Char(']')) : line.indexOf(QLatin1Char('=')) <= 0)
            return false;
    }
    return true;
}

QString SettingsRegistry::damagedFile(Hive hive)
{
#ifdef Q_OS_WIN
    Q_UNUSED(hive);
    return {};
#else
    QFile file(fileOf(hive));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {}; // missing, or a matter of rights
    return LooksWhole(file.readAll()) ? QString() : file.fileName();
#endif
}

bool SettingsRegistry::writeValue(Hive hive, const QString& key, const QString& name, const QString& value)
{
    if (!damagedFile(hive).isEmpty())
        return false;
    INSTALUJ_OPEN(hive);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    settings.setValue(FoldKey(key) + QLatin1Char('/') + ValueName(name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<QString> SettingsRegistry::readValue(Hive hive, const QString& key, const QString& name)
{
    if (!damagedFile(hive).isEmpty())
        return std::nullopt;
    INSTALUJ_OPEN(hive);
    const QVariant value = settings.value(FoldKey(key) + QLatin1Char('/') + ValueName(name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool SettingsRegistry::deleteKey(Hive hive, const QString& key)
{
    if (!damagedFile(hive).isEmpty())
        return false;
    INSTALUJ_OPEN(hive);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.remove(FoldKey(key));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void SettingsRegistry::removeEmptyStore()
{
#ifndef Q_OS_WIN
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const QFileInfo info(fileOf(hive));
        if (!info.isFile() || info.isSymLink() || !damagedFile(hive).isEmpty())
            continue;
        bool empty = false;
        {
            INSTALUJ_OPEN(hive);
            empty = settings.status() == QSettings::NoError && settings.allKeys().isEmpty();
        }
        if (empty)
            QFile::remove(info.filePath());
    }
    QDir().rmdir(m_folder);
#endif
}

QMap<QString, QString> SettingsRegistry::dump() const
{
    QMap<QString, QString> out;
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        INSTALUJ_OPEN(hive);
        const QString prefix = HiveFileName(hive).chopped(4) + QLatin1Char('/');
        for (const QString& key : settings.allKeys())
            out.insert(prefix + key, settings.value(key).toString());
    }
    return out;
}

#undef INSTALUJ_OPEN

} // namespace installer
