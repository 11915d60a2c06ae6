#include "platform/QSettingsStore.h"

#include "platform/PathBytes.h"

#include "codec/IniText.h"

#include "school/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <optional>
#include <time.h>
#include <utility>

namespace quib {
namespace {

bool IsRegistry(const QString& location) { return location.startsWith(QLatin1StringView("HKEY_")); }

// --- the INI file, read and written as plain text ---
//
// Qt's INI reader turns a line of the form "@Variant(...)" into whatever the
// bytes describe, also a list of two thousand million texts, and it reads
// every line of a section (and of the file, before it writes one). The
// program keeps only texts, so the file is read here in Qt's INI form as
// text: such a line is a value of another type (empty), and a write
// replaces one line and leaves the others as they stand.

constexpr QLatin1StringView TopSection("General");

// One logical line: where it starts and ends in the file, and where its "="
// is (-1 for none). A quoted text may run over line ends; a backslash takes
// the character after it along, a line end too.
struct IniLine {
    qsizetype Start = 0;
    qsizetype End = 0;
    qsizetype Equals = -1;
};

// The next logical line from pos, or nothing at the end; comment lines
// (";" first) and empty lines are passed over.
std::optional<IniLine> NextLine(const QByteArray& data, qsizetype& pos)
{
    const qsizetype n = data.size();
    for (;;) {
        while (pos < n && (codec::IsIniBlank(data[pos]) || data[pos] == '\n' || data[pos] == '\r'))
            ++pos;
        if (pos >= n)
            return std::nullopt;
        if (data[pos] != ';')
            break;
        while (pos < n && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    }
    IniLine line;
    line.Start = pos;
    bool quoted = false;
    qsizetype i = pos;
    while (i < n) {
        const char c = data[i];
        if ((c == '\n' || c == '\r') && !quoted)
            break;
        if (c == ';' && !quoted)
            break; // the rest of the line is a comment
        if (c == '=' && !quoted && line.Equals < 0)
            line.Equals = i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == '\\' && i + 1 < n)
            ++i;
        ++i;
    }
    line.End = i;
    // The comment after a value belongs to no line.
    while (i < n && data[i] != '\n' && data[i] != '\r')
        ++i;
    pos = i;
    return line;
}

using codec::EscapeIniKey;
using codec::UnescapeIniKey;

// The value's line in the top section, with the end of that section.
struct Found {
    std::optional<IniLine> Line;
    qsizetype SectionEnd = -1; // after the top section's last line; -1 without the section
};

Found FindValue(const QByteArray& data, const QString& name)
{
    Found found;
    bool top = true; // lines before any section are top-level keys
    qsizetype pos = 0;
    while (const std::optional<IniLine> line = NextLine(data, pos)) {
        const QByteArrayView text = QByteArrayView(data).sliced(line->Start, line->End - line->Start);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            const QString section = UnescapeIniKey(text.sliced(1, (close < 0 ? text.size() : close) - 1).trimmed());
            top = section.compare(TopSection, Qt::CaseInsensitive) == 0;
            if (top)
                found.SectionEnd = line->End;
            continue;
        }
        if (!top)
            continue;
        found.SectionEnd = line->End;
        if (line->Equals < 0)
            continue;
        const QString key = UnescapeIniKey(QByteArrayView(data).sliced(line->Start, line->Equals - line->Start).trimmed());
        if (key == name)
            found.Line = line; // the last of equal keys counts, as in Qt
    }
    return found;
}

std::optional<QString> ReadIni(const QByteArray& data, const QString& name)
{
    const Found found = FindValue(data, name);
    if (!found.Line)
        return {};
    const IniLine& line = *found.Line;
    // A value's bytes are a path's (see PathBytes): a name that is no UTF-8
    // keeps its bytes.
    const std::optional<QByteArray> value = codec::UnescapeIniValue(
        QByteArrayView(data).sliced(line.Equals + 1, line.End - line.Equals - 1), codec::IniLoneBytes::AsNameBytes);
    if (!value)
        return {};
    return codec::IniPlainText(PathFromBytes(*value));
}

void WriteIni(const QString& path, QByteArray data, const QString& name, const QString& value)
{
    const QByteArray entry = EscapeIniKey(name) + '=' + codec::EscapeIniValue(value, codec::IniLoneBytes::AsNameBytes);
    const Found found = FindValue(data, name);
    if (found.Line) {
        data.replace(found.Line->Start, found.Line->End - found.Line->Start, entry);
    } else if (found.SectionEnd >= 0) {
        data.insert(found.SectionEnd, '\n' + entry);
    } else {
        const QByteArray section = "[" + QByteArray(TopSection.data(), TopSection.size()) + "]\n" + entry + "\n";
        data = section + (data.isEmpty() ? QByteArray() : "\n" + data);
    }
    if (!data.endsWith('\n'))
        data += '\n';
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

qint64 NowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A file changed this close to its reading may change again within the
// clock's tick and keep its stamp: its bytes are read again.
constexpr qint64 kSettledNs = qint64(2) * 1000000000;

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

bool QSettingsStore::LoadIni(QByteArray& data)
{
    data.clear();
    RegularFile file;
    const FileOpen opened = file.Open(location_);
    if (opened == FileOpen::Missing) {
        cachedStamp_ = {};
        cached_.clear();
        return true;
    }
    if (opened == FileOpen::Opened && file.size() <= MaxSettingsFileBytes) {
        const FileStamp& stamp = file.Stamp();
        if (stamp == cachedStamp_ && cachedAtNs_ - stamp.ModifiedNs > kSettledNs) {
            data = cached_;
            return true;
        }
        const qint64 readAt = NowNs();
        ++fileReads_;
        if (file.ReadAll(data)) {
            cached_ = data;
            cachedStamp_ = stamp;
            cachedAtNs_ = readAt;
            return true;
        }
    }
    cachedStamp_ = {};
    cached_.clear();
    data.clear();
    if (!std::exchange(refusalShown_, true)) {
        ShowMessageOk(QStringLiteral("Nie można odczytać ustawień programu z pliku:") + QLatin1Char('\n')
                      + QDir::toNativeSeparators(location_) + QLatin1Char('\n')
                      + QStringLiteral("To nie jest zwykły plik, jest za duży albo nie daje się odczytać. Program "
                                       "działa z pustymi ustawieniami i nie zapisuje ich w tym pliku."));
    }
    return false;
}

QString QSettingsStore::Read(const QString& name)
{
    if (!IsRegistry(location_)) {
        QByteArray data;
        if (!LoadIni(data))
            return {};
        return ReadIni(data, name).value_or(QString());
    }
    QSettings settings(location_, QSettings::NativeFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    const QVariant value = settings.value(name);
    // Only a plain string counts, as for a registry value of another type.
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

void QSettingsStore::Write(const QString& name, const QString& value)
{
    if (!IsRegistry(location_)) {
        // A file that cannot be read is not written over: its bytes may be
        // the user's.
        QByteArray data;
        if (LoadIni(data))
            WriteIni(location_, std::move(data), name, value);
        return;
    }
    QSettings settings(location_, QSettings::NativeFormat);
    settings.setValue(name, value);
    settings.sync();
}

} // namespace quib
