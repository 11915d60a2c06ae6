#include "installer/InstallerMessages.h"

#include <QLocale>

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
