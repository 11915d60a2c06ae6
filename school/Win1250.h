#pragma once
// Windows-1250 as the program uses it: the code page itself (codec/, shared
// with the installer) and the program's own rules on top of it.

#include "codec/Win1250.h"

#include <QString>

namespace quib {

using codec::DecodeWin1250;
using codec::DecodeWin1250Into;
using codec::EncodeWin1250;
using codec::EncodeWin1250Into;
using codec::UnicodeToWin1250;
using codec::Win1250ToUnicode;

// The text as the code page can hold it: every character with no code is "?".
QString ToWin1250Representable(const QString& text);

// Upper-casing as the Windows code page's locale does it: only letters that
// have an upper-case partner inside Windows-1250 change.
QChar UpperWin1250(QChar c);
QString UpperWin1250(const QString& text);

} // namespace quib
