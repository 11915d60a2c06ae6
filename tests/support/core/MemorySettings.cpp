/*
 * Holds test settings in a map and swaps that store in for a scope.
 */
#include "support/core/MemorySettings.h"

namespace quib::test {

MemorySettings::MemorySettings(std::initializer_list<std::pair<QString, QString>> values)
{
    // A name listed twice keeps its last value.
    for (const auto& [name, value] : values)
        values_[name] = value;
}

QString MemorySettings::Read(const QString& name) { return values_.value(name); }

void MemorySettings::Write(const QString& name, const QString& value)
{
    ++writeCount_;
    if (!dropWrites_)
        values_[name] = value;
}

ScopedSettingsStore::ScopedSettingsStore(SettingsStore& store)
    : previous_(InstallSettingsStore(&store))
{
}

// Nested installs must end in reverse order, or the wrong store is left installed.
ScopedSettingsStore::~ScopedSettingsStore() { InstallSettingsStore(previous_); }

} // namespace quib::test
