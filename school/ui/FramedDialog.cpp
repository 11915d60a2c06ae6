#include "school/ui/FramedDialog.h"

#include "school/ui/KeyGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace quib {

QColor ApplicationColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

FramedDialog::FramedDialog(QWidget* parent, Options options)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , options_(options)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ApplicationColour());
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // A key that went down in another window does nothing here.
    InstallKeyGate();
    qApp->installEventFilter(this);
}

bool FramedDialog::InDragArea(const QPoint& pos) const
{
    return !(options_ & NoDragStrip) && pos.y() < DragStripHeight;
}

void FramedDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);

    if (!(options_ & NoTitleStrip)) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(StripColour));
        painter.drawRoundedRect(QRectF(3, 3, width() - 6, 19), 4, 4);
        painter.setRenderHint(QPainter::Antialiasing, false);

        QFont titleFont(QStringLiteral("Tahoma"), 8);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.setPen(Qt::white);
        painter.drawText(QRect(10, 5, qMax(0, width() - 20), 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         windowTitle());
    }

    // The pen straddles the rectangle's edge: inset by half its width so
    // both pixels fall inside the window.
    QPen pen{QColor(FrameColour)};
    pen.setWidth(FramePenWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
}

void FramedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not over the owner, unless the window was placed.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
        if (const QScreen* onScreen = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(onScreen->availableGeometry().center());
            move(frame.topLeft());
            setAttribute(Qt::WA_Moved, false); // not a placement of the owner's
        }
    }
}

void FramedDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc closes on release, not on press as QDialog would.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FramedDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees its controls' keys first: some controls keep the
    // release of Esc to themselves.
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && !(options_ & NoEscape) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this && isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            // Only the release of a press made here closes the window: Esc
            // that answered a question asked over it ends on its press there,
            // and its release must not cancel this window too.
            if (type == QEvent::KeyPress) {
                escapePressed_ = true;
            } else if (escapePressed_) {
                escapePressed_ = false;
                reject();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FramedDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && InDragArea(event->position().toPoint())) {
        event->accept();
        // The window manager moves the window when it can; otherwise follow
        // the mouse ourselves.
        if (!(options_ & DragWithoutWindowManager))
            if (QWindow* window = windowHandle(); window && window->startSystemMove())
                return;
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        return;
    }
    QDialog::mousePressEvent(event);
}

void FramedDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void FramedDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void FramedDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange)
        update();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        escapePressed_ = false;
    QDialog::changeEvent(event);
}

} // namespace quib
