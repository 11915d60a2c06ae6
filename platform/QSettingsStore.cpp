#include "platform/QSettingsStore.h"

#include "platform/PathBytes.h"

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

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The next logical line from pos, or nothing at the end; comment lines
// (";" first) and empty lines are passed over.
std::optional<IniLine> NextLine(const QByteArray& data, qsizetype& pos)
{
    const qsizetype n = data.size();
    for (;;) {
        while (pos < n && (IsSpace(data[pos]) || data[pos] == '\n' || data[pos] == '\r'))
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

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A key as Qt writes it: "%XX" and "%UXXXX" for characters, "\" for "/".
QString UnescapeKey(QByteArrayView raw)
{
    QString key;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            key += QLatin1Char('/');
        } else if (c == '%') {
            const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype from = i + (wide ? 2 : 1);
            int value = 0;
            bool ok = from + digits <= raw.size();
            for (qsizetype k = 0; ok && k < digits; ++k) {
                const int d = HexDigit(raw[from + k]);
                ok = d >= 0;
                value = value * 16 + d;
            }
            if (ok) {
                key += QChar(char16_t(value));
                i = from + digits - 1;
            } else {
                key += QLatin1Char('%');
            }
        } else {
            key += QLatin1Char(c);
        }
    }
    return key;
}

QByteArray EscapeKey(const QString& key)
{
    QByteArray out;
    for (const QChar ch : key) {
        const char16_t u = ch.unicode();
        if (u == '/')
            out += '\\';
        else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
                 || u == '.')
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// A value as Qt writes it: quotes, backslash escapes, UTF-8; unquoted blanks
// at its ends dropped. Unquoted commas make a list: nullopt, as for a value
// of another type.
std::optional<QString> UnescapeValue(QByteArrayView raw)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QByteArray out;     // UTF-8
    bool quoted = false;
    bool anyQuote = false;
    qsizetype keep = 0; // the length that trailing blanks may not cut into
    qsizetype i = 0;
    while (i < raw.size() && IsSpace(raw[i]))
        ++i;
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            anyQuote = true;
            keep = out.size();
            continue;
        }
        if (c == ',' && !quoted)
            return std::nullopt;
        if (c != '\\') {
            out += c;
            if (quoted || !IsSpace(c))
                keep = out.size();
            continue;
        }
        if (++i >= raw.size())
            break;
        const char e = raw[i];
        const auto code = std::find_if(std::begin(codes), std::end(codes), [e](const char* k) { return k[0] == e; });
        if (code != std::end(codes)) {
            out += (*code)[1];
        } else if (e == 'x' || (e >= '0' && e <= '7')) {
            const bool hex = e == 'x';
            int value = hex ? 0 : e - '0';
            while (i + 1 < raw.size()) {
                const char next = raw[i + 1];
                const int d = hex ? HexDigit(next) : (next >= '0' && next <= '7' ? next - '0' : -1);
                if (d < 0)
                    break;
                value = (value * (hex ? 16 : 8) + d) & 0xFFFF;
                ++i;
            }
            // A byte of a file name that is no UTF-8 (see PathBytes) is that byte.
            if (value >= 0xDC80 && value <= 0xDCFF)
                out += char(value & 0xFF);
            else
                out += QString(QChar(char16_t(value))).toUtf8();
        } else if (e == '\r' || e == '\n') {
            if (i + 1 < raw.size() && (raw[i + 1] == '\r' || raw[i + 1] == '\n') && raw[i + 1] != e)
                ++i; // a line continued
        }
        // any other escaped character is dropped, as Qt drops it
        keep = out.size();
    }
    if (!quoted && (!anyQuote || keep < out.size()))
        out.truncate(keep);
    return PathFromBytes(out);
}

// What Qt makes of a text: "@@" in front stands for one "@"; "@Name(...)"
// describes a value of another type, which is never decoded here.
std::optional<QString> PlainText(const QString& value)
{
    if (!value.startsWith(QLatin1Char('@')))
        return value;
    if (value.startsWith(QLatin1String("@@")))
        return value.mid(1);
    const qsizetype open = value.indexOf(QLatin1Char('('));
    if (open > 1 && value.endsWith(QLatin1Char(')')))
        return std::nullopt;
    return value;
}

QByteArray EscapeValue(const QString& text)
{
    const QString value = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray out;
    bool quotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        const char16_t u = ch.unicode();
        if (u == ';' || u == ',' || u == '=')
            quotes = true;
        if (escapeNextIfDigit && u < 0x80 && HexDigit(char(u)) >= 0) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (u) {
        case '\0': out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(u);
            break;
        default:
            if (u <= 0x1F) {
                out += "\\x" + QByteArray::number(u, 16);
                escapeNextIfDigit = true;
            } else if (u >= 0xDC80 && u <= 0xDCFF) {
                out += "\\x" + QByteArray::number(u, 16); // a byte of a name that is no UTF-8
                escapeNextIfDigit = true;
            } else if (ch.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
                // A character outside the BMP is one UTF-8 sequence, never two halves.
                out += value.mid(i, 2).toUtf8();
                ++i;
            } else {
                out += QString(ch).toUtf8();
            }
        }
    }
    if (quotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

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
            const QString section = UnescapeKey(text.sliced(1, (close < 0 ? text.size() : close) - 1).trimmed());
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
        const QString key = UnescapeKey(QByteArrayView(data).sliced(line->Start, line->Equals - line->Start).trimmed());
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
    const std::optional<QString> value =
        UnescapeValue(QByteArrayView(data).sliced(line.Equals + 1, line.End - line.Equals - 1));
    if (!value)
        return {};
    return PlainText(*value);
}

void WriteIni(const QString& path, QByteArray data, const QString& name, const QString& value)
{
    const QByteArray entry = EscapeKey(name) + '=' + EscapeValue(value);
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
