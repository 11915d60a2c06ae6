#pragma once
// The installer's registry: string values in keys of three hives. On Windows
// it is the real registry; elsewhere one INI file per hive in the installer's
// own folder, never the main program's settings file, read and written as
// plain text in Qt's INI form (QSettings reads it as ever).

#include <QMap>
#include <QString>

#include <optional>

namespace installer {

enum class Hive { LocalMachine, ClassesRoot, CurrentUser };

class Registry {
public:
    virtual ~Registry() = default;
    // An empty name is the key's default value. False when the value could
    // not be stored.
    virtual bool writeValue(Hive hive, const QString& key, const QString& name, const QString& value) = 0;
    virtual std::optional<QString> readValue(Hive hive, const QString& key, const QString& name) = 0;
    // The key with its values and subkeys; false when it could not be removed.
    virtual bool deleteKey(Hive hive, const QString& key) = 0;
    // After an uninstallation: a store that holds no value any more goes
    // (files of hives without values, then their folder when empty).
    virtual void removeEmptyStore() {}
    // The file of a hive that exists but cannot be read as one (cut short,
    // overwritten); empty when the hive is sound. Such a file is never
    // written: every read of it finds nothing and every write fails.
    virtual QString damagedFile(Hive) { return {}; }
};

class SettingsRegistry : public Registry {
public:
    // folder: where the INI files live (ignored on Windows).
    explicit SettingsRegistry(QString folder);
    bool writeValue(Hive hive, const QString& key, const QString& name, const QString& value) override;
    std::optional<QString> readValue(Hive hive, const QString& key, const QString& name) override;
    bool deleteKey(Hive hive, const QString& key) override;
    void removeEmptyStore() override;
    QString damagedFile(Hive hive) override;

    // The INI file of a hive.
    QString fileOf(Hive hive) const;
    // Every value as "hive/key/name" → data, for checks.
    QMap<QString, QString> dump() const;

    // A key path as stored: case-folded, "\" as "/".
    static QString FoldKey(const QString& key);
    // True when text reads as a whole INI file: UTF-8, no control
    // characters, every line a group header, a comment or "key=value".
    static bool LooksWhole(const QByteArray& text);

private:
    QString m_folder;
};

} // namespace installer
