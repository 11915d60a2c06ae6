#pragma once
// Settings: string values under the program's key. Every read and write goes
// through the installed SettingsStore; a missing value reads as empty and a
// failed write is lost.

#include <QString>

namespace quib {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString Read(const QString& name) = 0;
    virtual void Write(const QString& name, const QString& value) = 0;
};

// Installs the store (not owned); returns the one installed before.
SettingsStore* InstallSettingsStore(SettingsStore* store);

QString ReadSetting(const QString& name);
void WriteSetting(const QString& name, const QString& value);

} // namespace quib
