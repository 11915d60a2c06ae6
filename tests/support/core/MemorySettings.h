#pragma once
// An in-memory SettingsStore for tests, with a switch that drops every write
// (an unwritable store), and an installer that restores the previous store.
//
//   MemorySettings settings{{QStringLiteral("PojemnoscKlas"), QStringLiteral("25")}};
//   ScopedSettingsStore install(settings);

#include "school/Settings.h"
#include "support/core/QtPrinters.h"

#include <QMap>
#include <QString>

#include <initializer_list>
#include <utility>

namespace quib::test {

class MemorySettings : public SettingsStore {
public:
    MemorySettings() = default;
    MemorySettings(std::initializer_list<std::pair<QString, QString>> values);

    QString Read(const QString& name) override;
    void Write(const QString& name, const QString& value) override;

    // While on, writes are lost (and still counted).
    void SetDropWrites(bool drop) { dropWrites_ = drop; }
    // Sets a value directly, whatever SetDropWrites says.
    void Set(const QString& name, const QString& value) { values_[name] = value; }
    bool Contains(const QString& name) const { return values_.contains(name); }
    QString Value(const QString& name) const { return values_.value(name); }
    const QMap<QString, QString>& Values() const { return values_; }
    // Calls of Write, dropped ones included.
    int WriteCount() const { return writeCount_; }

private:
    QMap<QString, QString> values_;
    bool dropWrites_ = false;
    int writeCount_ = 0;
};

// Installs a settings store for the life of the object and restores the one
// installed before.
class ScopedSettingsStore {
public:
    explicit ScopedSettingsStore(SettingsStore& store);
    ~ScopedSettingsStore();
    ScopedSettingsStore(const ScopedSettingsStore&) = delete;
    ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

private:
    SettingsStore* previous_;
};

} // namespace quib::test
