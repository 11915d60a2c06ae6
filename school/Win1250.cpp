/*
 * Fits text to Windows-1250 one character at a time; a negative UnicodeToWin1250 result marks a
 * character without a code.
 */
#include "school/Win1250.h"

namespace quib {

QString ToWin1250Representable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is one character: one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(UnicodeToWin1250(c) < 0 ? QLatin1Char('?') : c);
    }
    return out;
}

QChar UpperWin1250(QChar c)
{
    const QChar up = c.toUpper();
    // The micro sign stays as typed, because its capital is a Greek letter that the code page
    // lacks.
    if (up == c || UnicodeToWin1250(up) < 0)
        return c;
    return up;
}

QString UpperWin1250(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = UpperWin1250(out[i]);
    return out;
}

} // namespace quib
