/*
 * Forwards settings to one process-wide store; with none installed, reads give an empty text and
 * writes do nothing.
 */
#include "school/Settings.h"

namespace quib {
namespace {
SettingsStore* g_store = nullptr;
}

SettingsStore* InstallSettingsStore(SettingsStore* store)
{
    SettingsStore* old = g_store;
    g_store = store;
    return old;
}

QString ReadSetting(const QString& name) { return g_store ? g_store->Read(name) : QString(); }

void WriteSetting(const QString& name, const QString& value)
{
    if (g_store)
        g_store->Write(name, value);
}

} // namespace quib
