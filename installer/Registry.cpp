#include "installer/Registry.h"

#include "installer/OpenFolder.h"

#include "codec/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <sys/stat.h>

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

using codec::EscapeIniKey;
using codec::IsIniBlank;
using codec::UnescapeIniKey;

// A value as the installer keeps it: a text; nothing for a list or a value
// of another type.
std::optional<QString> UnescapeValue(QByteArrayView raw)
{
    const std::optional<QByteArray> bytes = codec::UnescapeIniValue(raw, codec::IniLoneBytes::AsCharacters);
    return bytes ? codec::IniPlainText(QString::fromUtf8(*bytes)) : std::nullopt;
}

QByteArray EscapeValue(const QString& text)
{
    return codec::EscapeIniValue(text, codec::IniLoneBytes::AsCharacters);
}

QString UnescapeSection(QByteArrayView raw)
{
    // "[General]" holds the top-level keys; a key "general" is written
    // "[%general]" apart from them.
    if (raw.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (raw.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(raw.sliced(1));
    return UnescapeIniKey(raw);
}

QByteArray EscapeSection(const QString& section)
{
    const QByteArray escaped = EscapeIniKey(section);
    if (escaped.isEmpty())
        return "[General]";
    if (escaped.compare("general", Qt::CaseInsensitive) == 0)
        return "[%" + escaped + ']';
    return '[' + escaped + ']';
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
        while (pos < n && (IsIniBlank(data[pos]) || data[pos] == '\n' || data[pos] == '\r'))
            ++pos;
        if (pos >= n)
            break;
        IniLine line;
        line.Start = pos;
        line.Begin = pos;
        while (line.Begin > 0 && IsIniBlank(data[line.Begin - 1]))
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
            const QString key = UnescapeIniKey(text.first(equals - line.Start).trimmed());
            line.Name = section.isEmpty() ? key : section + QLatin1Char('/') + key;
            line.ValueStart = equals + 1;
            lines.push_back(std::move(line));
        }
    }
    return lines;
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

// One change of a change set, with its key in the file's form.
struct IniChange {
    QString key;                  // a value's full key, or the key that goes
    std::optional<QString> value; // nothing: the key goes
};

bool Covers(const QString& key, const QString& name)
{
    return key.isEmpty() || name == key || name.startsWith(key + QLatin1Char('/'));
}

// The file with a whole change set applied in one pass over its lines. A
// write changes the value's own line, or adds one at the end of its
// section, or the section at the end of the file; a key goes with every
// value under it and the headers of sections this leaves without a value.
// Every other line stands as it was.
QByteArray ApplyChanges(const QByteArray& data, const std::vector<IniLine>& lines, const QList<IniChange>& changes)
{
    // What the set leaves written, in the order first written; a later
    // deletion takes back an earlier write.
    QMap<QString, QString> writes;
    QStringList order;
    QStringList deletions;
    for (const IniChange& change : changes) {
        if (change.value) {
            if (!writes.contains(change.key))
                order.append(change.key);
            writes.insert(change.key, *change.value);
            continue;
        }
        deletions.append(change.key);
        for (auto it = writes.begin(); it != writes.end();)
            it = Covers(change.key, it.key()) ? writes.erase(it) : std::next(it);
    }
    order.erase(std::remove_if(order.begin(), order.end(), [&](const QString& k) { return !writes.contains(k); }),
                order.end());

    struct Edit {
        qsizetype pos;
        qsizetype length;
        QByteArray text;
        int rank; // at one place: replacements and removals before insertions
    };
    std::vector<Edit> edits;
    const std::size_t n = lines.size();
    std::vector<bool> drop(n, false);
    QMap<QString, std::size_t> lastLine; // of each key written
    for (std::size_t i = 0; i < n; ++i) {
        const IniLine& line = lines[i];
        if (line.ValueStart < 0)
            continue;
        drop[i] = std::any_of(deletions.cbegin(), deletions.cend(), [&](const QString& k) { return Covers(k, line.Name); });
        if (!drop[i] && writes.contains(line.Name))
            lastLine.insert(line.Name, i);
    }
    // The new lines by section, for keys the file does not hold.
    QMap<QString, QByteArray> inserts;
    QStringList newSections;
    for (const QString& key : order) {
        if (lastLine.contains(key)) {
            const IniLine& line = lines[lastLine.value(key)];
            edits.push_back({line.ValueStart, line.End - line.ValueStart, EscapeValue(writes.value(key)), 0});
            continue;
        }
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        if (!inserts.contains(section))
            newSections.append(section);
        inserts[section] += '\n' + EscapeIniKey(key.mid(slash + 1)) + '=' + EscapeValue(writes.value(key));
    }
    // Sections as they run in the file: a header (none for the top-level
    // keys before the first one) and its values. New lines go after the last
    // kept line of the last run of their section.
    struct Run {
        std::ptrdiff_t header; // -1: the top-level run
        QString name;
        std::size_t first, last; // value lines [first, last)
    };
    std::vector<Run> runs;
    runs.push_back({-1, QString(), 0, 0});
    for (std::size_t i = 0; i < n; ++i) {
        if (lines[i].ValueStart < 0)
            runs.push_back({std::ptrdiff_t(i), lines[i].Name, i + 1, i + 1});
        else
            runs.back().last = i + 1;
    }
    QMap<QString, std::size_t> target; // section → its last run
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (runs[r].header >= 0 || runs[r].last > runs[r].first)
            target.insert(runs[r].name, r);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        Run& run = runs[r];
        const bool receives = inserts.contains(run.name) && target.value(run.name) == r;
        bool emptied = false, left = false;
        for (std::size_t i = run.first; i < run.last; ++i)
            (drop[i] ? emptied : left) = true;
        if (run.header >= 0 && emptied && !left && !receives)
            drop[std::size_t(run.header)] = true;
        if (!receives)
            continue;
        std::ptrdiff_t anchor = run.header;
        for (std::size_t i = run.first; i < run.last; ++i)
            if (!drop[i])
                anchor = std::ptrdiff_t(i);
        if (anchor < 0)
            continue; // a top-level run with nothing left: appended below
        edits.push_back({lines[std::size_t(anchor)].LineEnd, 0, inserts.value(run.name), 1});
        inserts.remove(run.name);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!drop[i])
            continue;
        qsizetype end = lines[i].LineEnd;
        if (end < data.size())
            end += end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1;
        edits.push_back({lines[i].Begin, end - lines[i].Begin, QByteArray(), 0});
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.pos != b.pos ? a.pos < b.pos : a.rank < b.rank; });
    QByteArray out;
    out.reserve(data.size() + 256);
    qsizetype cursor = 0;
    for (const Edit& edit : edits) {
        out.append(QByteArrayView(data).sliced(cursor, edit.pos - cursor));
        out.append(edit.text);
        cursor = edit.pos + edit.length;
    }
    out.append(QByteArrayView(data).sliced(cursor));
    for (const QString& section : newSections) {
        if (!inserts.contains(section))
            continue;
        if (!out.isEmpty())
            out += out.endsWith('\n') ? "\n" : "\n\n";
        out += EscapeSection(section) + inserts.value(section) + '\n';
    }
    if (out.trimmed().isEmpty())
        out.clear();
    return out;
}
#endif

} // namespace

// What a hive's file held when it was last read or written, and how to tell
// that another program has changed it since.
struct HiveCache {
    bool loaded = false;
    bool exists = false;
    bool readable = true; // false: it could not be read (a matter of rights)
    bool damaged = false;
    QByteArray data;
#ifndef Q_OS_WIN
    std::vector<IniLine> lines;
#endif
    struct stat identity {};
};

namespace {

bool SameIdentity(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

SettingsRegistry::SettingsRegistry(QString folder, bool forRoot)
    : m_folder(std::move(folder))
    , m_forRoot(forRoot)
{
}

OpenFolder SettingsRegistry::openStore(bool make) const
{
#ifndef Q_OS_WIN
    QString unsafe;
    OpenFolder folder = OpenFolder::openChain(m_folder, m_forRoot, make, nullptr, &unsafe);
    if (!unsafe.isEmpty())
        m_unsafe = unsafe;
    return folder;
#else
    Q_UNUSED(make);
    return {};
#endif
}

QString SettingsRegistry::unsafeFolder()
{
    // A walk that stops at a folder another account may change says so.
    openStore(false);
    return m_unsafe;
}

void SettingsRegistry::removeTemporaryFiles()
{
#ifndef Q_OS_WIN
    const OpenFolder folder = openStore(false);
    if (m_unsafe.isEmpty())
        folder.removeReplaceLeftovers(m_forRoot);
#endif
}

SettingsRegistry::~SettingsRegistry() = default;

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

bool SettingsRegistry::LooksWhole(const QByteArray& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(text);
    if (decoder.hasError())
        return false;
    // Line by line without splitting: a file of millions of lines is read
    // once, not copied into millions of texts.
    const qsizetype n = decoded.size();
    for (qsizetype begin = 0; begin <= n;) {
        qsizetype end = decoded.indexOf(QLatin1Char('\n'), begin);
        if (end < 0)
            end = n;
        const QStringView raw = QStringView(decoded).sliced(begin, end - begin);
        for (const QChar c : raw)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
                return false;
        const QStringView line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')) && !line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(QLatin1Char('[')) ? !line.endsWith(QLatin1Char(']')) : line.indexOf(QLatin1Char('=')) <= 0)
                return false;
        }
        begin = end + 1;
    }
    return true;
}

HiveCache& SettingsRegistry::load(Hive hive) const
{
    std::unique_ptr<HiveCache>& slot = m_caches[int(hive)];
    if (!slot)
        slot = std::make_unique<HiveCache>();
    HiveCache& cache = *slot;
#ifndef Q_OS_WIN
    // The file is read through the held folder and never through a link:
    // a link in its place reads as no file, and the first write replaces it.
    const OpenFolder folder = openStore(false);
    const QString name = fileOf(hive).section(QLatin1Char('/'), -1);
    struct stat st {};
    bool exists = folder.statusOf(name, st) && S_ISREG(st.st_mode);
    // A run killed at the rename that makes the file leaves its whole text
    // under the temporary name, what it made outside recorded in it: the
    // rename is finished, so that the record and the folders it made are
    // known again.
    if (!exists && m_unsafe.isEmpty() && folder.kindOf(name) == OpenFolder::Kind::Missing) {
        for (const QString& entry : folder.entries()) {
            QByteArray text;
            if (entry.startsWith(ReplaceTemporaryPrefix + name + QLatin1Char('-')) && folder.readFile(entry, text)
                && !text.isEmpty() && LooksWhole(text) && folder.renameNoReplace(entry, name)) {
                exists = folder.statusOf(name, st) && S_ISREG(st.st_mode);
                break;
            }
        }
    }
    if (!exists)
        st = {};
    if (cache.loaded && cache.exists == exists && (!exists || SameIdentity(cache.identity, st)))
        return cache;
    cache = HiveCache();
    cache.loaded = true;
    cache.exists = exists;
    cache.identity = st;
    if (!m_unsafe.isEmpty()) {
        cache.readable = false;
        return cache;
    }
    if (!exists)
        return cache;
    ++m_reads[int(hive)];
    if (!folder.readFile(name, cache.data)) {
        cache.readable = false;
        cache.data.clear();
        return cache;
    }
    cache.damaged = !LooksWhole(cache.data);
    if (!cache.damaged)
        cache.lines = ParseIni(cache.data);
#else
    cache.loaded = true;
#endif
    return cache;
}

QString SettingsRegistry::damagedFile(Hive hive)
{
#ifdef Q_OS_WIN
    Q_UNUSED(hive);
    return {};
#else
    return load(hive).damaged ? fileOf(hive) : QString();
#endif
}

bool SettingsRegistry::apply(Hive hive, const QList<RegistryChange>& changes)
{
#ifndef Q_OS_WIN
    HiveCache& cache = load(hive);
    if (cache.damaged || !cache.readable)
        return false;
    QList<IniChange> folded;
    bool onlyDeletions = true;
    for (const RegistryChange& change : changes) {
        const QString key = NormalKey(FoldKey(change.key));
        onlyDeletions = onlyDeletions && !change.value;
        folded.append({change.value ? NormalKey(key + QLatin1Char('/') + ValueName(change.name)) : key, change.value});
    }
    QByteArray data = ApplyChanges(cache.data, cache.lines, folded);
    // Deleting what is not there writes nothing; a write always reaches the
    // file, so that a missing right shows at the first one.
    if (onlyDeletions && data == cache.data)
        return true;
    ++m_writes[int(hive)];
    // Made and replaced in the held folder, whatever the umask: root's
    // record readable by all, a user's by the user alone.
    const OpenFolder folder = openStore(true);
    const QString name = fileOf(hive).section(QLatin1Char('/'), -1);
    if (!m_unsafe.isEmpty() || !folder.replaceFile(name, data, m_forRoot ? 0644 : 0600))
        return false;
    cache.lines = ParseIni(data);
    cache.data = std::move(data);
    cache.exists = folder.statusOf(name, cache.identity);
    return true;
#else
    QSettings settings(HiveRoot(hive), QSettings::NativeFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    for (const RegistryChange& change : changes) {
        if (change.value)
            settings.setValue(FoldKey(change.key) + QLatin1Char('/') + ValueName(change.name), *change.value);
        else
            settings.remove(FoldKey(change.key));
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
#endif
}

std::optional<QString> SettingsRegistry::readValue(Hive hive, const QString& key, const QString& name)
{
#ifndef Q_OS_WIN
    const HiveCache& cache = load(hive);
    if (cache.damaged || !cache.readable)
        return std::nullopt;
    const IniLine* line = FindValue(cache.lines, NormalKey(FoldKey(key) + QLatin1Char('/') + ValueName(name)));
    return line ? ValueOf(cache.data, *line) : std::nullopt;
#else
    QSettings settings(HiveRoot(hive), QSettings::NativeFormat);
    const QVariant value = settings.value(FoldKey(key) + QLatin1Char('/') + ValueName(name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
#endif
}

void SettingsRegistry::removeEmptyStore()
{
#ifndef Q_OS_WIN
    const OpenFolder folder = openStore(false);
    if (!folder.isOpen() || !m_unsafe.isEmpty())
        return;
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const QString name = fileOf(hive).section(QLatin1Char('/'), -1);
        if (folder.kindOf(name) != OpenFolder::Kind::File)
            continue;
        const HiveCache& cache = load(hive);
        if (cache.damaged || !cache.readable)
            continue;
        if (std::none_of(cache.lines.begin(), cache.lines.end(), [](const IniLine& line) { return line.ValueStart >= 0; }))
            folder.removeFile(name);
    }
    // The folder itself, when emptied, only while its name still leads to it.
    const QString parentPath = m_folder.section(QLatin1Char('/'), 0, -2);
    const OpenFolder parent = OpenFolder::openChain(parentPath.isEmpty() ? QStringLiteral("/") : parentPath, m_forRoot, false);
    const QString leaf = m_folder.section(QLatin1Char('/'), -1);
    if (parent.holdsAs(leaf, folder))
        parent.removeEmptyFolder(leaf);
#endif
}

QMap<QString, QString> SettingsRegistry::dump() const
{
    QMap<QString, QString> out;
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const QString prefix = HiveFileName(hive).chopped(4) + QLatin1Char('/');
#ifndef Q_OS_WIN
        const HiveCache& cache = load(hive);
        for (const IniLine& line : cache.lines)
            if (line.ValueStart >= 0)
                if (const std::optional<QString> value = ValueOf(cache.data, line))
                    out.insert(prefix + line.Name, *value);
#else
        QSettings settings(HiveRoot(hive), QSettings::NativeFormat);
        for (const QString& key : settings.allKeys())
            out.insert(prefix + key, settings.value(key).toString());
#endif
    }
    return out;
}

} // namespace installer
