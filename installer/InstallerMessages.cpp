#include "installer/InstallerMessages.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace installer {

namespace texts {

QString Megabytes(qint64 bytes, bool roundUp)
{
    const double tenths = double(bytes) / (1024.0 * 1024.0) * 10.0;
    const double rounded = (roundUp ? std::ceil(tenths - 1e-9) : std::floor(tenths + 1e-9)) / 10.0;
    return QLocale(QLocale::Polish).toString(rounded, 'f', 1) + QStringLiteral(" MB");
}

QString DataFolderQuestion(const QStringList& folders)
{
    QStringList quoted;
    for (const QString& f : folders)
        quoted.append(QStringLiteral("„") + f + QStringLiteral("”"));
    return QStringLiteral("Czy usunąć również foldery z danymi, razem ze wszystkim, co w nich zapisano: ")
        + quoted.join(QStringLiteral(", ")) + QLatin1Char('?');
}

QString NotEnoughSpace(const QString& folder, qint64 needed, qint64 free)
{
    // The need rounded up, the room down: a need above the room always
    // reads as more.
    return QStringLiteral("Na dysku, na którym leży folder „") + folder
        + QStringLiteral("”, jest za mało wolnego miejsca: instalacja potrzebuje ") + Megabytes(needed, true)
        + QStringLiteral(", a wolne jest tylko ") + Megabytes(std::max<qint64>(free, 0), false)
        + QStringLiteral(". Zwolnij miejsce na dysku albo wybierz inny folder.");
}

} // namespace texts

namespace {

const QChar OpenQuote(0x201E);
const QChar CloseQuote(0x201D);
const QString Ellipsis = QStringLiteral("…");

// A word of one letter ("z", "w", "i") is not left at a line's end.
bool IsOneLetterWord(const QString& word)
{
    return word.size() == 1 && word[0].isLetter();
}

// The text shortened in its middle, with "…", to maxWidth.
QString ElideMiddle(const QString& text, const TextWidth& width, int maxWidth)
{
    if (width(text) <= maxWidth)
        return text;
    qsizetype keep = text.size();
    QString out;
    do {
        --keep;
        out = text.left((keep + 1) / 2) + Ellipsis + text.right(keep / 2);
    } while (keep > 0 && width(out) > maxWidth);
    return out;
}

// Words of a message, a quoted path (with what sticks to its quotes) one
// of them.
QStringList MessageTokens(const QString& text)
{
    QStringList tokens;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool open = !tokens.isEmpty() && tokens.last().count(OpenQuote) > tokens.last().count(CloseQuote);
        if (open)
            tokens.last() += QLatin1Char(' ') + word;
        else
            tokens.append(word);
    }
    return tokens;
}

// A token holding a quoted path wider than maxWidth, as lines: the path
// broken by BreakPath, what stands before and after its quotes kept on its
// first and last line. Empty for any other token.
QStringList WrappedPath(const QString& token, const TextWidth& width, int maxWidth);

} // namespace

QStringList BreakPath(const QString& path, const TextWidth& width, int maxWidth, int maxLines)
{
    // Pieces end at a separator: "/home/", "ania/", "Quib - Dorvanta".
    QStringList pieces;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (!pieces.isEmpty())
            pieces.last() += QLatin1Char('/');
        pieces.append(part);
    }
    if (pieces.size() > 1 && pieces.first() == QLatin1String("/")) {
        pieces[1].prepend(QLatin1Char('/'));
        pieces.removeFirst();
    }
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    for (QString& piece : pieces)
        piece = ElideMiddle(piece, width, maxWidth);
    QStringList lines;
    for (const QString& piece : pieces) {
        if (!lines.isEmpty() && width(lines.last() + piece) <= maxWidth)
            lines.last() += piece;
        else
            lines.append(piece);
    }
    if (lines.size() <= maxLines || maxLines < 2)
        return lines;
    // The start on the first line, then the last folders backwards over the
    // other lines, "…" in front of them.
    qsizetype inHead = 0;
    for (qsizetype used = 0; inHead < pieces.size() && used + pieces[inHead].size() <= lines.first().size(); ++inHead)
        used += pieces[inHead].size();
    const int ellipsis = width(Ellipsis);
    QStringList tail;
    qsizetype i = pieces.size() - 1;
    for (; i >= inHead; --i) {
        const int budget = tail.size() == maxLines - 1 ? maxWidth - ellipsis : maxWidth;
        if (!tail.isEmpty() && width(pieces[i] + tail.first()) <= budget)
            tail.first().prepend(pieces[i]);
        else if (tail.size() < maxLines - 1)
            tail.prepend(tail.size() == maxLines - 2 ? ElideMiddle(pieces[i], width, maxWidth - ellipsis) : pieces[i]);
        else
            break;
    }
    if (i >= inHead)
        tail.first().prepend(Ellipsis);
    return QStringList{lines.first()} + tail;
}

namespace {

QStringList WrappedPath(const QString& token, const TextWidth& width, int maxWidth)
{
    const qsizetype open = token.indexOf(OpenQuote);
    const qsizetype close = token.lastIndexOf(CloseQuote);
    if (open < 0 || close < open || width(token) <= maxWidth)
        return {};
    const QString before = token.left(open + 1);
    const QString after = token.mid(close);
    QStringList lines = BreakPath(token.mid(open + 1, close - open - 1), width, maxWidth - width(before) - width(after));
    lines.first().prepend(before);
    lines.last().append(after);
    return lines;
}

} // namespace

QStringList WrapMessage(const QString& text, const TextWidth& width, int maxWidth)
{
    QStringList lines;
    QString line;
    auto add = [&](const QString& piece) {
        const QString longer = line.isEmpty() ? piece : line + QLatin1Char(' ') + piece;
        if (line.isEmpty() || width(longer) <= maxWidth) {
            line = longer;
        } else {
            lines.append(line);
            line = piece;
        }
    };
    const QStringList tokens = MessageTokens(text);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QString token = tokens[i];
        if (const QStringList pathLines = WrappedPath(token, width, maxWidth); !pathLines.isEmpty()) {
            // The path wraps at its separators, starting on a line of its own.
            if (!line.isEmpty())
                lines.append(line);
            lines += pathLines.mid(0, pathLines.size() - 1);
            line = pathLines.last();
            continue;
        }
        // A one-letter word goes with the word after it.
        while (IsOneLetterWord(tokens[i].section(QLatin1Char(' '), -1)) && i + 1 < tokens.size()
               && !tokens[i + 1].contains(OpenQuote))
            token += QLatin1Char(' ') + tokens[++i];
        add(token);
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString FitFixedLines(const QStringList& lines, const std::function<int(const QString&)>& width, int available)
{
    // Sentences: runs of lines up to one that ends a sentence.
    QList<QStringList> sentences(1);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        sentences.last().append(line);
        if (line.endsWith(QLatin1Char('.')) || line.endsWith(QLatin1Char('?')) || line.endsWith(QLatin1Char('!')))
            sentences.append(QStringList());
    }
    QStringList out;
    for (const QStringList& sentence : sentences) {
        if (sentence.isEmpty())
            continue;
        const bool fits = std::all_of(sentence.cbegin(), sentence.cend(),
                                      [&](const QString& line) { return width(line) <= available; });
        if (fits) {
            out.append(sentence.join(QLatin1Char('\n')));
            continue;
        }
        // The sentence flows: filled line by line, then a last line of one
        // word takes the word before it along where that fits.
        QList<QStringList> flowed(1);
        // A one-letter word is taken along with the word after it.
        QStringList words;
        for (const QString& word : sentence.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!words.isEmpty() && IsOneLetterWord(words.last().section(QLatin1Char(' '), -1)))
                words.last() += QLatin1Char(' ') + word;
            else
                words.append(word);
        }
        for (const QString& word : words) {
            QStringList longer = flowed.last();
            longer.append(word);
            if (!flowed.last().isEmpty() && width(longer.join(QLatin1Char(' '))) > available)
                flowed.append(QStringList{word});
            else
                flowed.last() = longer;
        }
        if (flowed.size() > 1 && flowed.last().size() == 1 && flowed[flowed.size() - 2].size() > 2) {
            QStringList last = flowed.last();
            last.prepend(flowed[flowed.size() - 2].last());
            if (width(last.join(QLatin1Char(' '))) <= available) {
                flowed[flowed.size() - 2].removeLast();
                flowed.last() = last;
            }
        }
        for (const QStringList& line : flowed)
            out.append(line.join(QLatin1Char(' ')));
    }
    return out.join(QLatin1Char('\n'));
}

QString KeepPathsWhole(const QString& text)
{
    // Inside the quotes every space is a no-break space and a word joiner
    // stands between any two characters, so no rule of line breaking finds
    // a place there (not after "/" or "-" either); both are invisible.
    const QChar joiner(0x2060);
    QString out;
    bool inside = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar(0x201D))
            inside = false;
        if (inside && !c.isLowSurrogate() && !out.endsWith(QChar(0x201E)))
            out += joiner;
        out += inside && c == QLatin1Char(' ') ? QChar(0x00A0) : c;
        if (c == QChar(0x201E))
            inside = true;
    }
    return out;
}

MyMsgLayout LayoutMyMsg(const QString& text, int style, const std::function<int(const QString&)>& width)
{
    MyMsgLayout layout;
    QString title;
    QString message = text;
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        title = text.left(bar);
        message = text.mid(bar + 1);
    }
    while (message.contains(QStringLiteral("  ")))
        message.replace(QStringLiteral("  "), QStringLiteral(" "));

    // A quoted path is one word: its line never breaks inside it.
    QStringList words;
    for (const QString& word : message.split(QLatin1Char(' '))) {
        const bool open = !words.isEmpty() && words.last().count(OpenQuote) > words.last().count(CloseQuote);
        if (open)
            words.last() += QLatin1Char(' ') + word;
        else
            words.append(word);
    }
    // At most 200 words; the rest of a longer message joins the last one so
    // that nothing of it is lost. A quoted path never joins: each one is
    // still laid out, and shortened, on its own.
    if (words.size() > MyMsgMaxWords) {
        QStringList kept = words.mid(0, MyMsgMaxWords - 1);
        QString tail;
        for (const QString& word : words.mid(MyMsgMaxWords - 1)) {
            if (!word.contains(OpenQuote)) {
                tail += (tail.isEmpty() ? QString() : QStringLiteral(" ")) + word;
                continue;
            }
            if (!tail.isEmpty())
                kept.append(tail);
            tail.clear();
            kept.append(word);
        }
        if (!tail.isEmpty())
            kept.append(tail);
        words = kept;
    }
    QString line;
    for (const QString& word : words) {
        if (const QStringList pathLines = WrappedPath(word, width, MyMsgPathWidth); !pathLines.isEmpty()) {
            // A path too wide for the box wraps at its separators on lines of
            // its own.
            if (!line.isEmpty()) {
                line.chop(1);
                layout.lines.append(line);
            }
            layout.lines += pathLines.mid(0, pathLines.size() - 1);
            line = pathLines.last() + QLatin1Char(' ');
            continue;
        }
        if (!line.isEmpty() && width(line) >= MyMsgLineWidth) {
            line.chop(1);
            layout.lines.append(line);
            line.clear();
        }
        line += word + QLatin1Char(' ');
    }
    line.chop(1);
    layout.lines.append(line);

    int value = style;
    if (style <= 50) {
        layout.caption = QStringLiteral("Informacja");
        layout.showIcon = true;
    } else if (style <= 100) {
        layout.caption = title;
        layout.showEdit = true;
    }
    if (value > 50)
        value -= 50;
    switch (value) {
    case 0: layout.buttons = {{QStringLiteral("&Ok"), ResultOk}, {QStringLiteral("&Anuluj"), ResultCancel}}; break;
    case 1: layout.buttons = {{QStringLiteral("&Tak"), ResultYes}, {QStringLiteral("&Nie"), ResultNo}}; break;
    case 2: layout.buttons = {{QStringLiteral("&Ok"), ResultOk}}; break;
    case 3:
        layout.buttons = {{QStringLiteral("&Tak"), ResultYes}, {QStringLiteral("&Nie"), ResultNo},
                          {QStringLiteral("&Anuluj"), ResultCancel}};
        break;
    case 5:
        layout.buttons = {{QStringLiteral("&Ponów"), ResultRetry}, {QStringLiteral("P&omiń plik"), ResultIgnore},
                          {QStringLiteral("Prz&erwij"), ResultAbort}};
        break;
    default: break;
    }
    if (value == 5) {
        layout.labelCentreY = 44;
        layout.clientHeight = 123;
        layout.buttonStripTop = 92;
    }
    return layout;
}

} // namespace installer
