#include "installer/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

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
// The hive files are read as plain text in Qt's INI form: Qt's own reader
// turns a line "@Variant(...)" into whatever its bytes describe (a list of
// two thousand million texts asks for tens of gigabytes), and it reads every
// line of a section for any one value. The installer keeps only texts; a
// value in another form reads as no value.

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

// The value of a full key ("section/key", top-level keys in [General]); the
// last of equal keys counts, as in Qt. Lines are split as Qt splits them: a
// quoted text runs over line ends, a backslash takes the next character
// along, ";" begins a comment.
std::optional<QString> ReadIniValue(const QString& path, const QString& wanted)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const qsizetype n = data.size();
    QString section;
    std::optional<QByteArrayView> found;
    qsizetype pos = 0;
    for (;;) {
        while (pos < n && (IsBlank(data[pos]) || data[pos] == '\n' || data[pos] == '\r'))
            ++pos;
        if (pos >= n)
            break;
        const qsizetype start = pos;
        qsizetype equals = -1;
        bool quoted = false;
        for (; pos < n && data[start] != ';'; ++pos) {
            const char c = data[pos];
            if (!quoted && (c == '\n' || c == '\r' || c == ';'))
                break;
            if (c == '=' && !quoted && equals < 0)
                equals = pos;
            else if (c == '"')
                quoted = !quoted;
            else if (c == '\\' && pos + 1 < n)
                ++pos;
        }
        const QByteArrayView line = QByteArrayView(data).sliced(start, pos - start);
        while (pos < n && data[pos] != '\n' && data[pos] != '\r')
            ++pos; // a comment, or the rest of the line after one
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            section = UnescapeKey(line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed());
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        if (equals < 0)
            continue;
        const QString key = UnescapeKey(line.first(equals - start).trimmed());
        if ((section.isEmpty() ? key : section + QLatin1Char('/') + key) == wanted)
            found = line.sliced(equals - start + 1);
    }
    if (!found)
        return std::nullopt;
    return UnescapeValue(*found);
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
#else
#define INSTALUJ_OPEN(hive) QSettings settings(fileOf(hive), QSettings::IniFormat)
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
    INSTALUJ_OPEN(hive);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    settings.setValue(FoldKey(key) + QLatin1Char('/') + ValueName(name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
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
    INSTALUJ_OPEN(hive);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.remove(FoldKey(key));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void SettingsRegistry::removeEmptyStore()
{
#ifndef Q_OS_WIN
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const QFileInfo info(fileOf(hive));
        if (!info.isFile() || info.isSymLink() || !damagedFile(hive).isEmpty())
            continue;
        bool empty = false;
        {
            INSTALUJ_OPEN(hive);
            empty = settings.status() == QSettings::NoError && settings.allKeys().isEmpty();
        }
        if (empty)
            QFile::remove(info.filePath());
    }
    QDir().rmdir(m_folder);
#endif
}

QMap<QString, QString> SettingsRegistry::dump() const
{
    QMap<QString, QString> out;
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        INSTALUJ_OPEN(hive);
        const QString prefix = HiveFileName(hive).chopped(4) + QLatin1Char('/');
        for (const QString& key : settings.allKeys())
            out.insert(prefix + key, settings.value(key).toString());
    }
    return out;
}

#undef INSTALUJ_OPEN

} // namespace installer
