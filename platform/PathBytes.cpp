/*
 * Carries file paths between the bytes the system uses and QString without losing bytes that are
 * not UTF-8. PathFromBytes turns each such byte into one lone low surrogate, and outside Windows
 * PathToBytes turns it back, so the path survives the round trip. ShownPath replaces these units
 * for display, so its result may no longer name the file. The two stat queries encode the path
 * through PathToBytes first.
 */
#include "platform/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quib {

namespace {

constexpr char16_t kKeptByte = 0xDC00;

// Bytes below 0x80 are UTF-8 on their own and are never kept, so the range starts at 0x80.
bool IsKeptByte(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

// The length of the UTF-8 sequence at bytes[i] and its code point, or 0 when
// the bytes there are no UTF-8 (an overlong form, a surrogate, past U+10FFFF,
// a sequence cut short).
int Utf8Sequence(QByteArrayView bytes, qsizetype i, char32_t& code)
{
    const auto at = [&](qsizetype k) { return quint8(bytes[k]); };
    const quint8 lead = at(i);
    int n;
    char32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > bytes.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (at(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 gives 0, below 0x800. Surrogates must fail too:
    // ED B3 A9 would give U+DCE9, the unit that stands for the kept byte E9.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString PathFromBytes(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int n = Utf8Sequence(bytes, i, code);
        // Only one byte is passed over, so what follows is still decoded: C3 41 gives U+DCC3 and
        // then "A".
        if (n == 0) {
            text += QChar(char16_t(kKeptByte + quint8(bytes[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        i += n;
    }
    return text;
}

QByteArray PathToBytes(const QString& path)
{
#ifdef Q_OS_WIN
    return QFile::encodeName(path);
#else
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype from = 0; // the start of the text not yet encoded
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        // The low half of a real pair can look like a kept byte: U+10080 is D800 DC80.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            ++i; // a pair, whatever its low half
            continue;
        }
        if (!IsKeptByte(u))
            continue;
        bytes += QStringView(path).sliced(from, i - from).toUtf8();
        bytes += char(u - kKeptByte);
        from = i + 1;
    }
    bytes += QStringView(path).sliced(from).toUtf8();
    return bytes;
#endif
}

QString ShownPath(const QString& path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t u = shown[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i;
        else if (IsKeptByte(u))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

bool PathExists(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link whose target is gone does not exist here.
    return !path.isEmpty() && ::stat(PathToBytes(path).constData(), &st) == 0;
}

QString FolderOfPath(const QString& path)
{
    const QString absolute = QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath();
    // Keeping at least one character leaves the root for "/a", where the last slash is at 0.
    return absolute.left(qMax<qsizetype>(1, absolute.lastIndexOf(QLatin1Char('/'))));
}

PathKind KindOfPath(const QString& path)
{
    struct stat st {};
    // Every stat failure counts as missing, a folder that may not be searched included.
    if (path.isEmpty() || ::stat(PathToBytes(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

} // namespace quib
