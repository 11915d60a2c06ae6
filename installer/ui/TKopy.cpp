/*
 * Shows copying progress in a small fixed-size window while the installation runs on the same
 * thread. Label changes and steps also process pending events, which lets a click be noticed
 * midway. The button and the window's close both only emit interruptRequested; the window stays
 * until its owner hides it.
 */
#include "installer/ui/TKopy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace installer {

TKopy::TKopy()
{
    setWindowTitle(QStringLiteral("Kopiuje pliki"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    icon->setGeometry(10, 10, 32, 32);
    // Room for two lines, so that no text is cut at a wide font.
    Label1 = new QLabel(QStringLiteral("Przygotowanie do kopiowania"), this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    const int labelHeight = 2 * Label1->fontMetrics().lineSpacing() + 2;
    Label1->setGeometry(52, 6, 237, labelHeight);
    const int barTop = 6 + labelHeight + 4;
    // Grows with the font: line spacing 13 puts the bar at 38 and gives 98, spacing 16 gives 44
    // and 104.
    setFixedSize(297, std::max(98, barTop + 17 + 8 + 25 + 10));
    G = new QProgressBar(this);
    G->setGeometry(52, barTop, 237, 17);
    G->setTextVisible(true);
    G->setStyleSheet(QStringLiteral("QProgressBar { background: black; color: white; font-weight: bold; border: none; "
                                    "text-align: center; } QProgressBar::chunk { background: rgb(130, 209, 253); }"));
    G->setRange(0, 1);
    G->setValue(0);
    BitBtn1 = new QPushButton(QStringLiteral("Przerwij"), this);
    BitBtn1->setGeometry(103, barTop + 17 + 8, 90, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &TKopy::interruptRequested);
}

void TKopy::letMessagesThrough()
{
    // Slots run inside this call, so the backdrop may have been closed when it returns.
    QApplication::processEvents();
}

void TKopy::setLabel(const QString& text)
{
    Label1->setText(text);
    Label1->repaint();
    letMessagesThrough();
}

void TKopy::setMaximum(int maximum)
{
    G->setMaximum(maximum);
}

void TKopy::setPosition(int position)
{
    // QProgressBar ignores a value outside its range, so 12 of 10 is shown as 10 instead of
    // leaving the bar unchanged.
    G->setValue(std::min(position, G->maximum()));
}

void TKopy::step()
{
    setPosition(G->value() + 1);
    letMessagesThrough();
}

void TKopy::closeEvent(QCloseEvent* event)
{
    // The routine runs to its end; closing only ends the program after it.
    event->ignore();
    Q_EMIT interruptRequested();
}

} // namespace installer
