#pragma once
// The installer's registry: string values in keys of three hives. On Windows
// it is the real registry; elsewhere one INI file per hive in the installer's
// own folder, never the main program's settings file, read and written as
// plain text in Qt's INI form (QSettings reads it as ever).

#include <QMap>
#include <QString>

#include <QList>

#include <memory>
#include <optional>

namespace installer {

class OpenFolder;

enum class Hive { LocalMachine, ClassesRoot, CurrentUser };

// One change of a change set.
struct RegistryChange {
    QString key;
    QString name;                 // the value; empty: the key's default value
    std::optional<QString> value; // nothing: the key goes, with its values and subkeys
};

class Registry {
public:
    virtual ~Registry() = default;
    // A set of changes to one hive, stored together (one write of its file);
    // false when they could not be stored, and then none is.
    virtual bool apply(Hive hive, const QList<RegistryChange>& changes) = 0;
    virtual std::optional<QString> readValue(Hive hive, const QString& key, const QString& name) = 0;
    // An empty name is the key's default value. False when the value could
    // not be stored.
    bool writeValue(Hive hive, const QString& key, const QString& name, const QString& value)
    {
        return apply(hive, {{key, name, value}});
    }
    // The key with its values and subkeys; false when it could not be removed.
    bool deleteKey(Hive hive, const QString& key) { return apply(hive, {{key, QString(), std::nullopt}}); }
    // After an uninstallation: a store that holds no value any more goes
    // (files of hives without values, then their folder when empty).
    virtual void removeEmptyStore() {}
    // The file of a hive that exists but cannot be read as one (cut short,
    // overwritten); empty when the hive is sound. Such a file is never
    // written: every read of it finds nothing and every write fails.
    virtual QString damagedFile(Hive) { return {}; }
    // The folder a write makes when it is missing; empty: none.
    virtual QString storeFolder() const { return {}; }
    // The folder on the way to the store that another account may change,
    // when root's store is refused for it; empty otherwise.
    virtual QString unsafeFolder() { return {}; }
    // Removes the temporary files a killed write left in the store.
    virtual void removeTemporaryFiles() {}
};

struct HiveCache;

// Each hive's file is read once per run (again only when another program
// changed it meanwhile) and written once per change set, so a large file
// costs its size, not its size times the values changed.
class SettingsRegistry : public Registry {
public:
    // folder: where the INI files live (ignored on Windows). forRoot: the
    // folder and every one above it must be root's alone, and no link on
    // the way is followed unless it lies in such a folder.
    explicit SettingsRegistry(QString folder, bool forRoot = false);
    ~SettingsRegistry() override;
    bool apply(Hive hive, const QList<RegistryChange>& changes) override;
    std::optional<QString> readValue(Hive hive, const QString& key, const QString& name) override;
    void removeEmptyStore() override;
    QString damagedFile(Hive hive) override;
    QString storeFolder() const override { return m_folder; }
    QString unsafeFolder() override;
    void removeTemporaryFiles() override;

    // The INI file of a hive.
    QString fileOf(Hive hive) const;
    // Every value as "hive/key/name" → data, for checks.
    QMap<QString, QString> dump() const;
    // How often a hive's file was read and written by this object.
    int fileReads(Hive hive) const { return m_reads[int(hive)]; }
    int fileWrites(Hive hive) const { return m_writes[int(hive)]; }

    // A key path as stored: case-folded, "\" as "/".
    static QString FoldKey(const QString& key);
    // True when text reads as a whole INI file: UTF-8, no control
    // characters, every line a group header, a comment or "key=value".
    static bool LooksWhole(const QByteArray& text);

private:
    // The hive as its file holds it now.
    HiveCache& load(Hive hive) const;
    // The store's folder, held; made where missing with make.
    OpenFolder openStore(bool make) const;

    QString m_folder;
    bool m_forRoot = false;
    mutable QString m_unsafe; // the folder that refused root's store
    mutable std::unique_ptr<HiveCache> m_caches[3];
    mutable int m_reads[3] = {};
    mutable int m_writes[3] = {};
};

} // namespace installer
