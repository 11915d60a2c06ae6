#include "platform/QSettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <memory>

namespace quib {
namespace {

std::unique_ptr<QSettings> Open(const QString& location)
{
    const bool registry = location.startsWith(QLatin1StringView("HKEY_"));
    return std::make_unique<QSettings>(location, registry ? QSettings::NativeFormat : QSettings::IniFormat);
}

} // namespace

QSettingsStore::QSettingsStore(const QString& location)
    : location_(location)
{
}

QString QSettingsStore::ProgramLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_USERS\\.DEFAULT\\SOFTWARE\\Tavro Solne\\Quib\\1.0");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tavro Solne/Quib/1.0.ini");
#endif
}

QString QSettingsStore::Read(const QString& name)
{
    const auto settings = Open(location_);
    if (settings->status() != QSettings::NoError)
        return {};
    const QVariant value = settings->value(name);
    // Only a plain string counts: an INI line that reads as a list or a
    // variant of another type is treated like a registry value of another type.
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

void QSettingsStore::Write(const QString& name, const QString& value)
{
    const auto settings = Open(location_);
    settings->setValue(name, value);
    settings->sync();
}

} // namespace quib
