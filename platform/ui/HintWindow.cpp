/*
 * Replaces Qt's tooltips with a window of its own. An event filter on the application catches each
 * widget's tooltip request and hands text and position to ShowHint, which measures, places and
 * shows the window and starts its timer; paintEvent then draws the stored text. The hint goes away
 * when the timer runs out or when the widget it was shown for is left, hidden, pressed, typed into
 * or scrolled. installedHint links the filter, InstallHintWindow and the destructor, and reads
 * null whenever there is no window.
 */
#include "platform/ui/HintWindow.h"

#include "school/TextHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QToolTip>

namespace quib {

namespace {

constexpr int TextLeft = 22;
constexpr int TextTop = 2;

// Hints wake up after HintPauseMs instead of the style's default.
class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return HintPauseMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPointer<HintWindow> installedHint;

// Turns every tooltip request into the hint window and hides it again when
// the mouse leaves or presses.
class HintFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        HintWindow* hint = installedHint.data();
        // The filter sits on the application, so objects that are not widgets come by too; they
        // must be turned away before the cast below.
        if (!hint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::ToolTip: {
            const QString text = widget->toolTip();
            if (text.isEmpty())
                return false;
            hint->ShowHint(text, static_cast<QHelpEvent*>(event)->globalPos(), widget);
            // Consuming the request keeps Qt from showing its own tooltip as well.
            return true;
        }
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // Other widgets' events leave the hint alone, and the event is passed on either way.
            if (hint->isVisible() && hint->Source() == widget)
                hint->HideHint();
            return false;
        default:
            return false;
        }
    }
};

} // namespace

HintWindow::HintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = QToolTip::palette();
    // The automatic background fill uses the Window role, so the tooltip colours are moved to the
    // roles this widget paints with.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    setPalette(palette);
    setFont(QToolTip::font());
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(HintHidePauseMs);
    connect(&hideTimer_, &QTimer::timeout, this, &HintWindow::HideHint);
}

HintWindow::~HintWindow()
{
    // The widget's own destruction still sends events through the hint
    // filter; by then this is no longer a hint window to hand out.
    if (installedHint == this)
        installedHint = nullptr;
}

// Converts the text itself, so callers pass it raw. A text that wraps to 100 x 30 pixels needs a
// window of 126 x 33.
QSize HintWindow::CalcHintRect(const QFontMetrics& metrics, const QString& text, int maxWidth)
{
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap | Qt::AlignLeft, ShownText(text));
    return {bounds.width() + 26, bounds.height() + 3};
}

void HintWindow::ShowHint(const QString& text, const QPoint& globalPos, QWidget* source)
{
    text_ = ShownText(text);
    source_ = source;
    const QSize size = CalcHintRect(fontMetrics(), text, HintMaxTextWidth);
    QPoint pos = globalPos + QPoint(2, 18);
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        // The left edge wins if the hint is wider than the screen. On a screen from 0 to 1919 a
        // 326 pixel hint starts at 1593 at most.
        pos.setX(qMax(area.left(), qMin(pos.x(), area.right() - size.width())));
        // Too low, the hint goes above the pointer: at y 1000, 33 high and with the area's bottom
        // at 1039, 1018 + 33 is past it, so it moves to 965.
        if (pos.y() + size.height() > area.bottom())
            pos.setY(globalPos.y() - size.height() - 2);
    }
    setGeometry(QRect(pos, size));
    show();
    raise();
    // A visible hint given a new text of the same size would not repaint by itself.
    update();
    hideTimer_.start();
}

void HintWindow::HideHint()
{
    hideTimer_.stop();
    hide();
}

void HintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Laid out at the width it was measured at, so it breaks into the same
    // lines the window was sized for: no line runs past the right edge.
    const QRect textRect(TextLeft, TextTop, HintMaxTextWidth, height() - TextTop);
    painter.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
    painter.drawPixmap(2, 0, HintIcon());
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPixmap HintIcon()
{
    QPixmap icon(16, 18);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A small light bulb: glass, base and a highlight.
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    painter.setBrush(QColor(0xFF, 0xE0, 0x40));
    painter.drawEllipse(QRectF(3.5, 2.5, 9, 9));
    painter.setBrush(QColor(0x90, 0x90, 0x90));
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    painter.drawRect(QRectF(5.5, 11.5, 5, 4));
    painter.setPen(QPen(Qt::white, 1.2));
    // Angles are in sixteenths of a degree: from the top, a quarter turn anticlockwise.
    painter.drawArc(QRectF(5, 4, 4, 4), 90 * 16, 90 * 16);
    return icon;
}

void InstallHintWindow(QApplication& app)
{
    app.setStyle(new HintTimingStyle(app.style()->name()));

    // The tooltip palette is set before the window is made, because its constructor copies the
    // colours from there.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(HintColour));
    tips.setColor(QPalette::Inactive, QPalette::ToolTipBase, QColor(HintColour));
    QToolTip::setPalette(tips);
    QPalette appPalette = QApplication::palette();
    appPalette.setColor(QPalette::ToolTipBase, QColor(HintColour));
    QApplication::setPalette(appPalette);

    if (!installedHint) {
        installedHint = new HintWindow;
        QObject::connect(&app, &QCoreApplication::aboutToQuit, installedHint.data(), &QObject::deleteLater);
        app.installEventFilter(new HintFilter(&app));
    }
}

HintWindow* CurrentHintWindow()
{
    return installedHint.data();
}

} // namespace quib
