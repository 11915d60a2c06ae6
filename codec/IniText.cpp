/*
 * Converts INI keys and values between their escaped form and plain text, with no state kept
 * between calls. A value is read in two steps: UnescapeIniValue resolves quotes and escapes into
 * bytes, then IniPlainText settles what a leading "@" means once those bytes are a QString.
 * EscapeIniValue does both steps in reverse at once. The reader and the writer must be given the
 * same IniLoneBytes choice, or the characters U+DC80..U+DCFF do not come back as they were.
 */
#include "codec/IniText.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <iterator>

namespace codec {
namespace {

// Low surrogates whose low byte is the file name's byte: U+DC80 carries 0x80 and U+DCFF carries
// 0xFF, so masking with 0xFF gets the byte back.
bool IsLoneByte(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

} // namespace

bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }

// The callers use -1 as a stop signal: it makes UnescapeIniKey reject a "%" escape and ends the
// digits of a "\x" escape in UnescapeIniValue.
int IniHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString UnescapeIniKey(QByteArrayView raw)
{
    // Most keys hold no escape: taken whole, as a file of millions of lines
    // is parsed in one go.
    if (!raw.contains('%')) {
        QString key = QString::fromLatin1(raw);
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return key;
    }
    QString key;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            key += QLatin1Char('/');
            continue;
        }
        // Only a capital "U" makes the four-digit form. For "%U0142" at i = 0, from is 2 and
        // digits is 4, and the result is U+0142.
        const bool wide = c == '%' && i + 1 < raw.size() && raw[i + 1] == 'U';
        const qsizetype from = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
        int value = 0;
        // An escape cut short by the end of the key, or one with a wrong digit, is no error: the
        // "%" stays as a plain character and the characters after it are read as usual.
        bool escape = c == '%' && from + digits <= raw.size();
        for (qsizetype k = 0; escape && k < digits; ++k) {
            const int d = IniHexDigit(raw[from + k]);
            escape = d >= 0;
            value = value * 16 + d;
        }
        if (escape) {
            key += QChar(char16_t(value));
            // Stops on the last digit, as the loop's own ++i then steps past it.
            i = from + digits - 1;
        } else {
            key += QLatin1Char(c);
        }
    }
    return key;
}

// Works on UTF-16 units, so a character beyond U+FFFF becomes two "%U" escapes, which
// UnescapeIniKey joins again by appending unit after unit. As "/" takes over the backslash, a real
// backslash falls through to "%5C". The key "a b/ż" becomes "a%20b\%U017C".
QByteArray EscapeIniKey(const QString& key)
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

std::optional<QByteArray> UnescapeIniValue(QByteArrayView raw, IniLoneBytes lone)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QByteArray out;     // UTF-8
    bool quoted = false;
    qsizetype keep = 0; // the length that trailing blanks may not cut into
    qsizetype i = 0;
    while (i < raw.size() && IsIniBlank(raw[i]))
        ++i;
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            // Blanks before an opening quote or inside a quoted part are text, so the trim at the
            // end may not reach them; only blanks after the last quote, escape or other character
            // go.
            keep = out.size();
            continue;
        }
        // Commas inside quotes are text; one outside makes the whole value a list, and what was
        // collected so far is given up.
        if (c == ',' && !quoted)
            return std::nullopt;
        if (c != '\\') {
            out += c;
            if (quoted || !IsIniBlank(c))
                keep = out.size();
            continue;
        }
        // A lone backslash at the very end has nothing to escape and adds nothing.
        if (++i >= raw.size())
            break;
        const char e = raw[i];
        const auto code = std::find_if(std::begin(codes), std::end(codes), [e](const char* k) { return k[0] == e; });
        if (code != std::end(codes)) {
            out += (*code)[1];
        } else if (e == 'x' || (e >= '0' && e <= '7')) {
            const bool hex = e == 'x';
            int value = hex ? 0 : e - '0';
            // Takes as many digits as follow, with no limit, which is why EscapeIniValue must
            // guard the character after such an escape. Only the low 16 bits are kept: "\x12345"
            // gives 0x2345.
            while (i + 1 < raw.size()) {
                const char next = raw[i + 1];
                const int d = hex ? IniHexDigit(next) : (next >= '0' && next <= '7' ? next - '0' : -1);
                if (d < 0)
                    break;
                value = (value * (hex ? 16 : 8) + d) & 0xFFFF;
                ++i;
            }
            if (lone == IniLoneBytes::AsNameBytes && IsLoneByte(char16_t(value)))
                out += char(value & 0xFF);
            else
                out += QString(QChar(char16_t(value))).toUtf8();
        } else if (e == '\r' || e == '\n') {
            // Two different line-end characters, as in "\r\n", count as one line end; of two equal
            // ones only the first is consumed.
            if (i + 1 < raw.size() && (raw[i + 1] == '\r' || raw[i + 1] == '\n') && raw[i + 1] != e)
                ++i; // a line continued
        }
        // any other escaped character is dropped, as Qt drops it
        keep = out.size();
    }
    if (!quoted)
        out.truncate(keep);
    return out;
}

std::optional<QString> IniPlainText(const QString& value)
{
    if (!value.startsWith(QLatin1Char('@')))
        return value;
    if (value.startsWith(QLatin1String("@@")))
        return value.mid(1);
    // At least one character must stand between "@" and "(": "@(x)" has open = 1 and stays text,
    // while "@A(x)" has open = 2 and gives nothing.
    const qsizetype open = value.indexOf(QLatin1Char('('));
    if (open > 1 && value.endsWith(QLatin1Char(')')))
        return std::nullopt;
    return value;
}

QByteArray EscapeIniValue(const QString& text, IniLoneBytes lone)
{
    static const char codes[][2] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'},
                                    {'\t', 't'}, {'\v', 'v'}, {'"', '"'},  {'\\', '\\'}};
    // Without the second "@", a text such as "@Size(1 2)" would be taken by IniPlainText for a
    // value of another type.
    const QString value = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray out;
    bool quotes = false;
    bool escapeNextIfDigit = false; // "\x1" followed by "7" would read as one escape
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u == ';' || u == ',' || u == '=')
            quotes = true;
        // The flag stays set after this branch, since the escape written here would swallow a
        // following digit too: U+0001 and then "12" give "\x1\x31\x32". The test u < 0x80 comes
        // before the cast, which would otherwise turn U+0141 into "A".
        if (escapeNextIfDigit && u < 0x80 && IniHexDigit(char(u)) >= 0) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfDigit = false;
        const auto code = std::find_if(std::begin(codes), std::end(codes), [u](const char* k) { return k[0] == u; });
        if (u == 0) {
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (code != std::end(codes)) {
            out += '\\';
            out += (*code)[1];
        } else if (u <= 0x1F || (lone == IniLoneBytes::AsNameBytes && IsLoneByte(u))) {
            out += "\\x" + QByteArray::number(u, 16);
            escapeNextIfDigit = true;
        } else {
            // a surrogate pair is one character in UTF-8
            const qsizetype length = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate() ? 2 : 1;
            out += QStringView(value).sliced(i, length).toUtf8();
            i += length - 1;
        }
    }
    // Looking for spaces is enough, as a tab has already become "\t" by now.
    if (quotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

} // namespace codec
