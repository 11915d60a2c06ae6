/*
 * Plays the user for widget tests: types, presses keys, clicks, waits on the event loop and
 * reports labels that don't fit. Some helpers send an event straight to the given widget; others
 * send it to the native window above it, where Qt picks the receiver itself, by focus for keys and
 * by position for the mouse. The window route needs a window that already has its native handle;
 * without one the helper fails the test and sends nothing.
 */
#include "support/ui/WidgetDriving.h"

#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace quib::test {

void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // setText emits textChanged but not textEdited, which Qt keeps for edits by the user, so it is
    // emitted by hand for the slots that listen to it.
    Q_EMIT edit->textEdited(text);
}

void TypeIntoCell(StringGrid* grid, int column, int row, const QString& text)
{
    // A failed ASSERT leaves this function only; the calling test runs on unless it checks for the
    // failure.
    ASSERT_TRUE(grid->SelectCell(column, row));
    grid->ShowEditor();
    ASSERT_TRUE(grid->IsEditorOpen());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, text);
    grid->HideEditor();
}

bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The limit is tested between passes, so a slow event handler can carry the wait past it.
        // The condition gets one last look before the wait gives up.
        if (clock.elapsed() > limitMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void ProcessEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // With 0 ms the loop body doesn't run and no events are processed.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

namespace {

QString KeyText(Qt::Key key)
{
    if (key == Qt::Key_Escape)
        return QString(QChar(27));
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("\r");
    return {};
}

// Here button is the one that changed and buttons are those held after the event: a left press
// passes left and left, a move passes no button and the held ones, a release passes left and none.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void SendKeyPress(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, KeyText(key));
    QApplication::sendEvent(widget, &event);
}

void SendKeyRelease(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers, KeyText(key));
    QApplication::sendEvent(widget, &event);
}

void SendKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    SendKeyPress(widget, key, modifiers);
    SendKeyRelease(widget, key, modifiers);
}

void SendSystemKey(QWidget* widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                   quint64 timestamp, bool autoRepeat)
{
    // X keycodes of a PC keyboard; any fixed, non-zero code per key will do.
    quint32 scanCode = 0;
    QString text;
    switch (key) {
    case Qt::Key_Return: scanCode = 36; text = QStringLiteral("\r"); break;
    case Qt::Key_Escape: scanCode = 9; text = QString(QChar(27)); break;
    case Qt::Key_Space: scanCode = 65; text = QStringLiteral(" "); break;
    case Qt::Key_T: scanCode = 28; text = QStringLiteral("t"); break;
    case Qt::Key_N: scanCode = 57; text = QStringLiteral("n"); break;
    // Keeps the low six bits of the key, giving codes from 200 to 263: Key_A is 0x41, so it gets
    // 201. Keys that share those bits share a code, and the text stays empty.
    default: scanCode = 200 + quint32(key & 0x3F); break;
    }
    QWindow* window = widget->window()->windowHandle();
    if (!window) {
        ADD_FAILURE() << "SendSystemKey: the window is not shown";
        return;
    }
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, text, autoRepeat);
    // Events built by hand carry no time of their own, so the caller's value is what code
    // measuring the gap between keys will see.
    event.setTimestamp(timestamp);
    QApplication::sendEvent(window, &event);
}

void SendWindowKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWindow* window = widget->window()->windowHandle();
    if (!window) {
        ADD_FAILURE() << "SendWindowKeyClick: the window is not shown";
        return;
    }
    QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
}

void SendWindowMouseClick(QWidget* widget, QPoint pos)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window) {
        ADD_FAILURE() << "SendWindowMouseClick: the window is not shown";
        return;
    }
    // The mouse calls below take window coordinates, so the point is moved from the widget's own
    // system to that of its top-level window.
    const QPoint at = widget->mapTo(top, pos);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

quint64 FreshKeyTime()
{
    // Shared by the whole test process, so times keep rising from one test to the next: the first
    // call returns 1100000, the second 1200000.
    static quint64 next = 1000000;
    next += 100000;
    return next;
}

void SendMousePress(QWidget* widget, QPoint pos, Qt::MouseButton button)
{
    SendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
}

void SendMouseMove(QWidget* widget, QPoint pos, Qt::MouseButtons buttons)
{
    SendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

void SendMouseRelease(QWidget* widget, QPoint pos, Qt::MouseButton button)
{
    SendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

QStringList CutLabels(QWidget* window)
{
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // findChildren also goes into child windows such as dialogs; the window check leaves their
        // labels out.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->window() != window)
            continue;
        const QSize hint = label->sizeHint();
        // A wrapping label may be narrower than its hint as long as it is tall enough for its
        // width; any other must reach the hint both ways, so one 80 wide with a hint of 100 is
        // cut.
        bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                      : label->width() >= hint.width() && label->height() >= hint.height();
        // The label's own rectangle shown whole inside every parent.
        for (QWidget* w = label; fits && w != window; w = w->parentWidget()) {
            // Each pass maps the whole label into the next parent up, so a label that fits its
            // text but sticks out of a smaller container is still reported.
            const QRect inParent(label->mapTo(w->parentWidget(), QPoint(0, 0)), label->size());
            fits = w->parentWidget()->rect().contains(inParent);
        }
        if (!fits)
            cut.append(label->text());
    }
    return cut;
}

} // namespace quib::test
