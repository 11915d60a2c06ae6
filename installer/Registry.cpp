#include "installer/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <vector>

namespace installer {
namespace {

QString ValueName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Default") : name;
}

#ifdef Q_OS_WIN
QString HiveRoot(Hive hive)
{
    switch (hive) {
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case Hive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    }
    return {};
}
#endif

QString HiveFileName(Hive hive)
{
    switch (hive) {
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE.ini");
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT.ini");
    case Hive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER.ini");
    }
    return {};
}

#ifndef Q_OS_WIN
// The hive files are read and written as plain text in Qt's INI form: Qt's
// own reader turns a line "@Variant(...)" into whatever its bytes describe (a
// list of two thousand million texts asks for tens of gigabytes), and it
// reads every line of a section for any one value and of the whole file
// before it writes one. The installer keeps only texts; a value in another
// form reads as no value, and a write changes one line and leaves the others
// as they stand.

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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

// "%XX" and "%UXXXX" for characters, "\" for "/".
QString UnescapeKey(QByteArrayView raw)
{
    QString key;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            key += QLatin1Char('/');
            continue;
        }
        const bool wide = c == '%' && i + 1 < raw.size() && raw[i + 1] == 'U';
        const qsizetype from = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
        int value = 0;
        bool escape = c == '%' && from + digits <= raw.size();
        for (qsizetype k = 0; escape && k < digits; ++k) {
            const int d = HexDigit(raw[from + k]);
            escape = d >= 0;
            value = value * 16 + d;
        }
        if (escape) {
            key += QChar(char16_t(value));
            i = from + digits - 1;
        } else {
            key += QLatin1Char(c);
        }
    }
    return key;
}

// Quotes, backslash escapes and UTF-8, unquoted blanks at the ends dropped;
// nothing for a list (unquoted commas) or a value of another type ("@Name(...)").
std::optional<QString> UnescapeValue(QByteArrayView raw)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QByteArray out;
    bool quoted = false;
    qsizetype keep = 0;
    qsizetype i = 0;
    while (i < raw.size() && IsBlank(raw[i]))
        ++i;
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            keep = out.size();
        } else if (c == ',' && !quoted) {
            return std::nullopt;
        } else if (c != '\\') {
            out += c;
            if (quoted || !IsBlank(c))
                keep = out.size();
        } else if (++i < raw.size()) {
            const char e = raw[i];
            const auto code = std::find_if(std::begin(codes), std::end(codes), [e](const char* k) { return k[0] == e; });
            if (code != std::end(codes)) {
                out += (*code)[1];
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                int value = hex ? 0 : e - '0';
                for (int d; i + 1 < raw.size()
                            && (d = hex ? HexDigit(raw[i + 1]) : (raw[i + 1] >= '0' && raw[i + 1] <= '7' ? raw[i + 1] - '0' : -1)) >= 0;
                     ++i)
                    value = (value * (hex ? 16 : 8) + d) & 0xFFFF;
                out += QString(QChar(char16_t(value))).toUtf8();
            }
            keep = out.size();
        }
    }
    if (!quoted)
        out.truncate(keep);
    const QString text = QString::fromUtf8(out);
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (text.startsWith(QLatin1Char('@')) && text.indexOf(QLatin1Char('(')) > 1 && text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    return text;
}

QString UnescapeSection(QByteArrayView raw)
{
    // "[General]" holds the top-level keys; a key "general" is written
    // "[%general]" apart from them.
    if (raw.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (raw.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(raw.sliced(1));
    return UnescapeKey(raw);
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

QByteArray EscapeSection(const QString& section)
{
    const QByteArray escaped = EscapeKey(section);
    if (escaped.isEmpty())
        return "[General]";
    if (escaped.compare("general", Qt::CaseInsensitive) == 0)
        return "[%" + escaped + ']';
    return '[' + escaped + ']';
}

// A text as Qt writes it: "@" in front doubled, control characters escaped,
// quotes around it when it holds ";", "," or "=" or begins or ends with a
// blank; the rest in UTF-8.
QByteArray EscapeValue(const QString& text)
{
    const QString value = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray out;
    bool quotes = false;
    bool escapeNextIfDigit = false; // "\x1" followed by "7" would read as one escape
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u == ';' || u == ',' || u == '=')
            quotes = true;
        if (escapeNextIfDigit && u < 0x80 && HexDigit(char(u)) >= 0) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfDigit = false;
        static const char codes[][2] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'},
                                        {'\t', 't'}, {'\v', 'v'}, {'"', '"'},  {'\\', '\\'}};
        const auto code = std::find_if(std::begin(codes), std::end(codes), [u](const char* k) { return k[0] == u; });
        if (u == 0) {
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (code != std::end(codes)) {
            out += '\\';
            out += (*code)[1];
        } else if (u <= 0x1F) {
            out += "\\x" + QByteArray::number(u, 16);
            escapeNextIfDigit = true;
        } else {
            // a surrogate pair is one character in UTF-8
            const qsizetype length = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate() ? 2 : 1;
            out += QStringView(value).sliced(i, length).toUtf8();
            i += length - 1;
        }
    }
    if (quotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// Qt's form of a key: no empty parts.
QString NormalKey(const QString& key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// One line of a hive file that counts: a section header or a "key=value".
// Lines are split as Qt splits them: a quoted text runs over line ends, a
// backslash takes the next character along, ";" begins a comment.
struct IniLine {
    qsizetype Begin = 0;      // where its physical line begins
    qsizetype Start = 0;      // its first character
    qsizetype End = 0;        // after its text, before a comment
    qsizetype LineEnd = 0;    // at the line end after it (or the file's end)
    qsizetype ValueStart = -1; // after the "="; -1 for a section header
    QString Name;             // the section, or the full key "section/key"
};

std::vector<IniLine> ParseIni(const QByteArray& data)
{
    std::vector<IniLine> lines;
    const qsizetype n = data.size();
    QString section;
    qsizetype pos = 0;
    for (;;) {
        while (pos < n && (IsBlank(data[pos]) || data[pos] == '\n' || data[pos] == '\r'))
            ++pos;
        if (pos >= n)
            break;
        IniLine line;
        line.Start = pos;
        line.Begin = pos;
        while (line.Begin > 0 && IsBlank(data[line.Begin - 1]))
            --line.Begin;
        qsizetype equals = -1;
        bool quoted = false;
        for (; pos < n && data[line.Start] != ';'; ++pos) {
            const char c = data[pos];
            if (!quoted && (c == '\n' || c == '\r' || c == ';'))
                break;
            if (c == '=' && !quoted && equals < 0) {
                equals = pos;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && pos + 1 < n) {
                ++pos;
                if (pos + 1 < n && (data[pos] == '\n' || data[pos] == '\r')
                    && (data[pos + 1] == '\n' || data[pos + 1] == '\r') && data[pos + 1] != data[pos])
                    ++pos; // a line continued
            }
        }
        line.End = pos;
        while (pos < n && data[pos] != '\n' && data[pos] != '\r')
            ++pos; // a comment, or the rest of the line after one
        line.LineEnd = pos;
        const QByteArrayView text = QByteArrayView(data).sliced(line.Start, line.End - line.Start);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            section = UnescapeSection(text.sliced(1, (close < 0 ? text.size() : close) - 1).trimmed());
            line.Name = section;
            lines.push_back(std::move(line));
        } else if (equals >= 0) {
            const QString key = UnescapeKey(text.first(equals - line.Start).trimmed());
            line.Name = section.isEmpty() ? key : section + QLatin1Char('/') + key;
            line.ValueStart = equals + 1;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The whole file; empty for a missing one. False when it cannot be read.
bool ReadHive(const QString& path, QByteArray& data)
{
    QFile file(path);
    if (!file.exists()) {
        data.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool WriteHive(const QString& path, const QByteArray& data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> ValueOf(const QByteArray& data, const IniLine& line)
{
    return UnescapeValue(QByteArrayView(data).sliced(line.ValueStart, line.End - line.ValueStart));
}

// The last of equal keys counts, as in Qt.
const IniLine* FindValue(const std::vector<IniLine>& lines, const QString& key)
{
    const auto found =
        std::find_if(lines.rbegin(), lines.rend(), [&](const IniLine& l) { return l.ValueStart >= 0 && l.Name == key; });
    return found == lines.rend() ? nullptr : &*found;
}

std::optional<QString> ReadIniValue(const QString& path, const QString& key)
{
    QByteArray data;
    if (!ReadHive(path, data))
        return std::nullopt;
    const std::vector<IniLine> lines = ParseIni(data);
    const IniLine* line = FindValue(lines, NormalKey(key));
    return line ? ValueOf(data, *line) : std::nullopt;
}

// A write changes the value's own line, or adds one at the end of its
// section, or the section at the end of the file; every other line stands.
bool WriteIniValue(const QString& path, const QString& fullKey, const QString& value)
{
    QByteArray data;
    if (!ReadHive(path, data))
        return false;
    const QString key = NormalKey(fullKey);
    const std::vector<IniLine> lines = ParseIni(data);
    if (const IniLine* line = FindValue(lines, key)) {
        data.replace(line->ValueStart, line->End - line->ValueStart, EscapeValue(value));
        return WriteHive(path, data);
    }
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QString() : key.left(slash);
    const QByteArray entry = EscapeKey(key.mid(slash + 1)) + '=' + EscapeValue(value);
    qsizetype after = -1; // the end of the section's last line
    bool inSection = section.isEmpty();
    for (const IniLine& line : lines) {
        if (line.ValueStart < 0)
            inSection = line.Name == section;
        if (inSection)
            after = line.LineEnd;
    }
    if (after >= 0) {
        data.insert(after, '\n' + entry);
    } else {
        if (!data.isEmpty())
            data += data.endsWith('\n') ? "\n" : "\n\n";
        data += EscapeSection(section) + '\n' + entry + '\n';
    }
    return WriteHive(path, data);
}

// The key's values and those of every key under it go, and the headers of
// sections this leaves without a value.
bool DeleteIniKey(const QString& path, const QString& fullKey)
{
    QByteArray data;
    if (!ReadHive(path, data))
        return false;
    const QString key = NormalKey(fullKey);
    const std::vector<IniLine> lines = ParseIni(data);
    std::vector<bool> drop(lines.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        drop[i] = line.ValueStart >= 0
                  && (key.isEmpty() || line.Name == key || line.Name.startsWith(key + QLatin1Char('/')));
        any = any || drop[i];
    }
    if (!any)
        return true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].ValueStart >= 0)
            continue;
        bool emptied = false, left = false;
        for (std::size_t k = i + 1; k < lines.size() && lines[k].ValueStart >= 0; ++k)
            (drop[k] ? emptied : left) = true;
        drop[i] = emptied && !left;
    }
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!drop[i])
            continue;
        qsizetype end = lines[i].LineEnd;
        if (end < data.size())
            end += end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1;
        data.remove(lines[i].Begin, end - lines[i].Begin);
    }
    if (data.trimmed().isEmpty())
        data.clear();
    return WriteHive(path, data);
}

// Every value that reads as a text, by its full key.
QMap<QString, QString> IniValues(const QString& path)
{
    QMap<QString, QString> out;
    QByteArray data;
    if (!ReadHive(path, data))
        return out;
    for (const IniLine& line : ParseIni(data))
        if (line.ValueStart >= 0)
            if (const std::optional<QString> value = ValueOf(data, line))
                out.insert(line.Name, *value);
    return out;
}
#endif

} // namespace

SettingsRegistry::SettingsRegistry(QString folder)
    : m_folder(std::move(folder))
{
}

QString SettingsRegistry::FoldKey(const QString& key)
{
    QString folded = key.toLower();
    folded.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folded;
}

QString SettingsRegistry::fileOf(Hive hive) const
{
    return m_folder + QLatin1Char('/') + HiveFileName(hive);
}

#ifdef Q_OS_WIN
#define INSTALUJ_OPEN(hive) QSettings settings(HiveRoot(hive), QSettings::NativeFormat)
#endif

bool SettingsRegistry::LooksWhole(const QByteArray& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(text);
    if (decoder.hasError())
        return false;
    for (const QString& raw : decoded.split(QLatin1Char('\n'))) {
        for (const QChar c : raw)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
                return false;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) ? !line.endsWith(QLatin1Char(']')) : line.indexOf(QLatin1Char('=')) <= 0)
            return false;
    }
    return true;
}

QString SettingsRegistry::damagedFile(Hive hive)
{
#ifdef Q_OS_WIN
    Q_UNUSED(hive);
    return {};
#else
    QFile file(fileOf(hive));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {}; // missing, or a matter of rights
    return LooksWhole(file.readAll()) ? QString() : file.fileName();
#endif
}

bool SettingsRegistry::writeValue(Hive hive, const QString& key, const QString& name, const QString& value)
{
    if (!damagedFile(hive).isEmpty())
        return false;
#ifndef Q_OS_WIN
    return WriteIniValue(fileOf(hive), FoldKey(key) + QLatin1Char('/') + ValueName(name), value);
#else
    INSTALUJ_OPEN(hive);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    settings.setValue(FoldKey(key) + QLatin1Char('/') + ValueName(name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
#endif
}

std::optional<QString> SettingsRegistry::readValue(Hive hive, const QString& key, const QString& name)
{
    if (!damagedFile(hive).isEmpty())
        return std::nullopt;
#ifndef Q_OS_WIN
    return ReadIniValue(fileOf(hive), FoldKey(key) + QLatin1Char('/') + ValueName(name));
#else
    INSTALUJ_OPEN(hive);
    const QVariant value = settings.value(FoldKey(key) + QLatin1Char('/') + ValueName(name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
#endif
}

bool SettingsRegistry::deleteKey(Hive hive, const QString& key)
{
    if (!damagedFile(hive).isEmpty())
        return false;
#ifndef Q_OS_WIN
    return DeleteIniKey(fileOf(hive), FoldKey(key));
#else
    INSTALUJ_OPEN(hive);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.remove(FoldKey(key));
    settings.sync();
    return settings.status() == QSettings::NoError;
#endif
}

void SettingsRegistry::removeEmptyStore()
{
#ifndef Q_OS_WIN
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const QFileInfo info(fileOf(hive));
        if (!info.isFile() || info.isSymLink() || !damagedFile(hive).isEmpty())
            continue;
        QByteArray data;
        if (!ReadHive(info.filePath(), data))
            continue;
        const std::vector<IniLine> lines = ParseIni(data);
        if (std::none_of(lines.begin(), lines.end(), [](const IniLine& line) { return line.ValueStart >= 0; }))
            QFile::remove(info.filePath());
    }
    QDir().rmdir(m_folder);
#endif
}

QMap<QString, QString> SettingsRegistry::dump() const
{
    QMap<QString, QString> out;
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const QString prefix = HiveFileName(hive).chopped(4) + QLatin1Char('/');
#ifndef Q_OS_WIN
        const QMap<QString, QString> values = IniValues(fileOf(hive));
        for (auto it = values.begin(); it != values.end(); ++it)
            out.insert(prefix + it.key(), it.value());
#else
        INSTALUJ_OPEN(hive);
        for (const QString& key : settings.allKeys())
            out.insert(prefix + key, settings.value(key).toString());
#endif
    }
    return out;
}

#undef INSTALUJ_OPEN

} // namespace installer
