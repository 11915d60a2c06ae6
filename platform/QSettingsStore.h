#pragma once
// The program's settings store: string values in one location, opened, read
// or written and closed again on every call, so a value written by another
// running copy is seen at once. An INI file is read and written as plain
// text in Qt's INI form (Qt's own reader would decode a "@Variant(...)" line
// of any size); the registry goes through QSettings. A missing value, one of
// another type or one that cannot be read gives the empty text; a failed
// write is lost.

#include "school/Settings.h"

#include <QString>

namespace quib {

class QSettingsStore : public SettingsStore {
public:
    // A location beginning with "HKEY_" is a registry key (Windows); any
    // other is the path of an INI file.
    explicit QSettingsStore(const QString& location);

    // The program's own location: the INI file
    // <generic config folder>/Tavro Solne/Quib/1.0.ini, or on Windows the
    // registry key HKEY_USERS\.DEFAULT\SOFTWARE\Tavro Solne\Quib\1.0.
    static QString ProgramLocation();

    QString Read(const QString& name) override;
    void Write(const QString& name, const QString& value) override;

    const QString& Location() const { return location_; }

private:
    QString location_;
};

} // namespace quib
