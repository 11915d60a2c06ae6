/*
 * Draws two frameless windows: a small waiting note centred on the primary screen, and a backdrop
 * that covers that screen with a banner above a colour fade. BackdropLineColour supplies the
 * colour of each fade line to paintEvent, and closeEvent records the close before it tells the
 * listeners.
 */
#include "installer/ui/Tmain.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace installer {

TStart::TStart()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setFixedSize(353, 65);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 353, 65);
    auto* layout = new QVBoxLayout(panel);
    auto* text = new QLabel(QStringLiteral("Proszę czekać...\nInicjacja programu instalacyjnego."), panel);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QColor BackdropLineColour(int c, int n)
{
    // c = 0 would give this target itself and c = n + 1 white. With n = 256 and c = 128, red is
    // int(128 * 210 / 257 + 45) = 149.
    const QColor target(45, 250, 22);
    auto channel = [&](int t) { return int(c * ((255.0 - t) / (n + 1)) + t); };
    return QColor(channel(target.red()), channel(target.green()), channel(target.blue()));
}

Tmain::Tmain()
    : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Instalator"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

void Tmain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int h = height();
    const int w = width();
    const int n = h / 3;
    // Takes every second row, so the white background shows between the lines. For h = 768 the
    // rows run from 265 to 775, and those for c below 5 fall under the bottom edge.
    for (int c = n; c >= 1; --c)
        painter.fillRect(0, h - 2 * c + 9, w, 1, BackdropLineColour(c, n));
    // The banner: the package's name on a strip below an empty one, then the
    // grey line whose top is at y = 130.
    painter.fillRect(0, 65, w, 65, QColor(30, 79, 156));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Tahoma"), 24, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRect(24, 65, w - 48, 65), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Quib - Dorvanta"));
    painter.fillRect(0, 130, w, 2, QColor(128, 128, 128));
}

void Tmain::closeEvent(QCloseEvent* event)
{
    // Set before the signal, so that a slot asking closedByUser() gets true.
    m_closed = true;
    event->accept();
    Q_EMIT backdropClosed();
}

} // namespace installer
