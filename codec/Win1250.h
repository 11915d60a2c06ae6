#pragma once
// Windows-1250, the code page of every text the program stores and of the
// texts the installer reads. The five codes that the code page leaves
// undefined map to the C1 control characters of the same value, so any byte
// string decodes and encodes back to itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace codec {

// The character of one byte.
QChar Win1250ToUnicode(quint8 byte);

// The byte of one character, or -1 when the code page has none.
int UnicodeToWin1250(QChar c);

// Bytes to text, every byte to one character.
QString DecodeWin1250(QByteArrayView bytes);
// The same into bytes.size() characters at out.
void DecodeWin1250Into(char16_t* out, QByteArrayView bytes);

// Text to bytes; a character with no code becomes "?".
QByteArray EncodeWin1250(const QString& text);
// The same into text.size() bytes at out.
void EncodeWin1250Into(char* out, QStringView text);

} // namespace codec
