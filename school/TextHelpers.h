#pragma once
// Reading typed numbers, capitalising typed names, and the line breaks of
// shown texts.

#include <QString>

namespace quib {

// The value of a text made only of the digits 0 to 9 (leading zeros allowed);
// NotANumber (2147483647) for the empty text or any other character, and for
// a value beyond 2147483647.
qint32 ParseNonNegativeInt(const QString& text);

// Upper-cases the first character and every character after a space or a
// hyphen, as the Windows-1250 locale does; all others stay as typed.
QString CapitalizeWords(const QString& text);

// The text as a label, hint or message shows it: the program's texts break
// their lines with CR, the files' with CR LF, Qt's labels only on LF. Each of
// CR LF, CR and LF becomes one LF. Every place that shows text uses this.
QString ShownText(const QString& text);

// A multi-line edit's text as the project keeps it: with the system's line
// breaks, CR LF, as the files carry them. ShownText turns it back.
QString StoredLines(const QString& edited);

} // namespace quib
