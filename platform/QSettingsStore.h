#pragma once
// The program's settings store: string values in one location, opened, read
// or written and closed again on every call, so a value written by another
// running copy is seen at once. An INI file is read and written as plain
// text in Qt's INI form (Qt's own reader would decode a "@Variant(...)" line
// of any size); the registry goes through QSettings. A missing value, one of
// another type or one that cannot be read gives the empty text; a failed
// write is lost. The INI file is read only when it is a regular file of at
// most MaxSettingsFileBytes, and only once for each change of it: every call
// opens it and reads it again only when it is another file or has changed.
// A file that cannot be taken leaves empty settings, is never written over,
// and the user is told once.

#include "platform/RegularFile.h"
#include "school/Settings.h"

#include <QByteArray>

#include <QString>

namespace quib {

// Far more than every setting of the program takes.
inline constexpr qint64 MaxSettingsFileBytes = qint64(1) << 20;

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
    // How often the INI file's bytes have been read.
    int FileReads() const { return fileReads_; }

private:
    // The INI file's bytes into data (empty for a missing file); false when
    // the file cannot be taken.
    bool LoadIni(QByteArray& data);

    QString location_;
    // The INI file's bytes as last read, which file they came from, and
    // when they were read.
    QByteArray cached_;
    FileStamp cachedStamp_;
    qint64 cachedAtNs_ = 0;
    bool refusalShown_ = false;
    int fileReads_ = 0;
};

} // namespace quib
