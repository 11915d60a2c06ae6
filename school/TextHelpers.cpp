/*
 * Parses typed digits and adjusts the capitals and line breaks of texts. The arguments are never
 * changed; results are new values.
 */
#include "school/TextHelpers.h"

#include "school/Messages.h"
#include "school/Win1250.h"

namespace quib {

qint32 ParseNonNegativeInt(const QString& text)
{
    if (text.isEmpty())
        return NotANumber;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return NotANumber;
        value = value * 10 + (c.unicode() - u'0');
        // Stop before the accumulator can overflow; the rest must still be digits.
        if (value > NotANumber)
            value = qint64(NotANumber) + 1;
    }
    // A value held at the limit plus one ends here as NotANumber. 2147483647 itself gives the same
    // result, so it cannot be told from bad input.
    return value > NotANumber ? NotANumber : static_cast<qint32>(value);
}

QString CapitalizeWords(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // "anna nowak-lis" becomes "Anna Nowak-Lis".
        if (i == 0 || out[i - 1] == u' ' || out[i - 1] == u'-')
            out[i] = UpperWin1250(out[i]);
    }
    return out;
}

QString ShownText(const QString& text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') {
            out += text[i];
            continue;
        }
        out += u'\n';
        // Skips the LF of a CR LF pair, which would otherwise show as two breaks.
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return out;
}

QString StoredLines(const QString& edited)
{
    // Breaks are reduced to LF first; otherwise an existing CR LF would become CR CR LF.
    QString out = ShownText(edited);
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

} // namespace quib
