/*
 * Shows the start picture of the program, a frameless window that is painted in code and stays on
 * top. The constructor prepares a single 800 ms timer but does not start it; when the timer runs
 * out the window closes and, by its close attribute, deletes itself. Until then it watches the
 * application's events and hides as soon as a modal window appears. Hiding does not end it: the
 * object lives on until it is closed.
 */
#include "app/ui/Tstart.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace quib {

Tstart::Tstart()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("start"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(420, 260);
    // Without a screen the position is left to the system. On a screen of 1920 by 1080 the centres
    // (959, 539) and (209, 129) put the corner at (750, 410).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Timer1.setInterval(800);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Tstart::Timer1Timer);
    // Installed on the application, the filter sees the events of other windows too. Qt drops it
    // when the splash is destroyed.
    qApp->installEventFilter(this);
}

void Tstart::Timer1Timer()
{
    close();
}

bool Tstart::eventFilter(QObject* watched, QEvent* event)
{
    // The splash stays above every window; a message or question shown while
    // the program starts (a refused project file, an old version) would sit
    // under it, out of reach. The splash steps aside for it.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        // The cast relies on the isWidgetType check above. Child widgets also send Show events, so
        // only real windows count.
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal())
            hide();
    }
    // The event is passed on, as the splash only watches.
    return QWidget::eventFilter(watched, event);
}

void Tstart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    sky.setColorAt(1, QColor(0x9C, 0xC3, 0xE6));
    painter.fillRect(rect(), sky);

    // A sheet of a timetable: a grid of coloured lessons.
    const QRect sheet(250, 40, 140, 150);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    const QColor lessons[] = {QColor(0xFF, 0xD8, 0x80), QColor(0xB8, 0xE6, 0xB8), QColor(0xF4, 0xB6, 0xB6),
                              QColor(0xB6, 0xCF, 0xF4)};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            // Steps of 32 and 23 leave gaps of 4 between cells of 28 by 19. The last cell ends at
            // 132 of 140 across and 144 of 150 down, so the grid stays inside the sheet.
            const QRect cell(sheet.left() + 8 + col * 32, sheet.top() + 10 + row * 23, 28, 19);
            // Going right moves three colours on and going down one, so neighbours differ: row 0
            // takes 0, 3, 2, 1 and row 1 takes 1, 0, 3, 2.
            painter.fillRect(cell, lessons[(row + col * 3) % 4]);
        }

    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Tahoma"), 28, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(24, 40, 220, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quib"));
    QFont subtitle(QStringLiteral("Tahoma"), 13, QFont::Bold);
    painter.setFont(subtitle);
    painter.drawText(QRect(24, 92, 220, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Plan lekcji 2002"));

    QFont small(QStringLiteral("Tahoma"), 9);
    painter.setFont(small);
    painter.drawText(QRect(24, 124, 220, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Wersja 1.3+"));
    painter.setPen(QColor(0x10, 0x20, 0x30));
    painter.drawText(QRect(24, height() - 40, width() - 48, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Trwa inicjacja programu ..."));

    painter.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 2));
    // The sheet's white brush is still set and would fill the frame over the finished picture.
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide runs half outside its outline, so the inset of 1 keeps the whole border
    // visible.
    painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
}

} // namespace quib
