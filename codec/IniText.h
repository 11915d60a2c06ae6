#pragma once
// Keys and values as Qt's INI form writes them, for the files that the
// program and the installer read and write as plain text (Qt's own reader
// would decode a "@Variant(...)" value of any size). Both keep only texts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace codec {

// What the escapes of U+DC80..U+DCFF in a value stand for: those characters
// (as Qt writes them), or the bytes 0x80..0xFF of a file name that is no
// UTF-8 (the program's paths, see platform/PathBytes).
enum class IniLoneBytes { AsCharacters, AsNameBytes };

bool IsIniBlank(char c);
// The value of a hexadecimal digit, -1 for none.
int IniHexDigit(char c);

// A key: "%XX" and "%UXXXX" for characters, "\" for "/".
QString UnescapeIniKey(QByteArrayView raw);
QByteArray EscapeIniKey(const QString& key);

// A value's bytes after the "=": quotes, backslash escapes, a line continued
// by a backslash, unquoted blanks at the ends dropped; the UTF-8 it stands
// for (with AsNameBytes, a name's lone bytes as themselves). Nothing for a
// list (unquoted commas).
std::optional<QByteArray> UnescapeIniValue(QByteArrayView raw, IniLoneBytes lone);

// The text a value stands for: "@@" in front is one "@"; "@Name(...)" is a
// value of another type, which is never decoded: nothing.
std::optional<QString> IniPlainText(const QString& value);

// A text as Qt writes it: "@" in front doubled, control characters escaped,
// quotes around it when it holds ";", "," or "=" or begins or ends with a
// blank; the rest in UTF-8.
QByteArray EscapeIniValue(const QString& text, IniLoneBytes lone);

} // namespace codec
