#pragma once
// Reading typed numbers and capitalising typed names.

#include <QString>

namespace quib {

// The value of a text made only of the digits 0 to 9 (leading zeros allowed);
// NotANumber (2147483647) for the empty text or any other character, and for
// a value beyond 2147483647.
qint32 ParseNonNegativeInt(const QString& text);

// Upper-cases the first character and every character after a space or a
// hyphen, as the Windows-1250 locale does; all others stay as typed.
QString CapitalizeWords(const QString& text);

} // namespace quib
