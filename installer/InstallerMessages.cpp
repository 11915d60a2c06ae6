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
        for (const QString& word : sentence.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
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

    // At most 200 words; the rest of a longer message joins the last one so
    // that nothing of it is lost.
    QStringList words = message.split(QLatin1Char(' '));
    if (words.size() > MyMsgMaxWords) {
        const QString tail = words.mid(MyMsgMaxWords - 1).join(QLatin1Char(' '));
        words = words.mid(0, MyMsgMaxWords - 1);
        words.append(tail);
    }
    // A quoted path is one word: its line never breaks inside it.
    QStringList joined;
    for (const QString& word : words) {
        const bool open = !joined.isEmpty() && joined.last().count(QChar(0x201E)) > joined.last().count(QChar(0x201D));
        if (open)
            joined.last() += QLatin1Char(' ') + word;
        else
            joined.append(word);
    }
    words = joined;
    QString line;
    for (const QString& word : words) {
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
