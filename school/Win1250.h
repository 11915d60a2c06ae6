#pragma once
// Windows-1250, the code page of every text the program stores.
// The five codes that the code page leaves undefined map to the C1 control
// characters of the same value, so any byte string decodes and encodes back
// to itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quib {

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

// The text as the code page can hold it: every character with no code is "?".
QString ToWin1250Representable(const QString& text);

// Upper-casing as the Windows code page's locale does it: only letters that
// have an upper-case partner inside Windows-1250 change.
QChar UpperWin1250(QChar c);
QString UpperWin1250(const QString& text);

} // namespace quib
