#pragma once
// Small helpers for widget tests: waiting for what timers do, and sending
// the key and mouse events a user would.

#include <QEvent>
#include <QPoint>
#include <QStringList>
#include <Qt>

#include <functional>

class QLineEdit;
class QWidget;

namespace quib {
class StringGrid;
}

namespace quib::test {

// Processes events until `done` holds or `limitMs` has passed; gives `done`'s
// last value. The limit only keeps a broken test from hanging.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 5000);

// Processes events for about `ms` milliseconds.
void ProcessEventsFor(int ms);

void SendKeyPress(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendKeyRelease(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Press and release.
void SendKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A key as the window system delivers it: to the top-level window of
// `widget` (which passes it to the focused control), with the key's scan
// code and the given timestamp in milliseconds. The X server repeats a held
// key as a release and a press with one timestamp, not always flagged.
void SendSystemKey(QWidget* widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                   quint64 timestamp, bool autoRepeat = false);
// A key pressed and released as the window system gives it, `text` being
// what the key types: to the top-level window of `widget`, the shortcuts
// (the buttons' Alt+letter, the menus') tried first.
void SendWindowKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
// A timestamp later than any given before, with room for a few seconds of
// key events after it.
quint64 FreshKeyTime();

// Mouse events at a point of `widget` (its own coordinates); the global
// position follows the widget's place on the screen.
void SendMousePress(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void SendMouseMove(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton);
void SendMouseRelease(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);

// The mouse moved to a point of `widget` and clicked there with the left
// button, as the window system gives it: to the top-level window (a menu's
// own), which finds the control under the point, with its grabs and popups.
void SendWindowMouseClick(QWidget* widget, QPoint pos);

// Types into a line edit as a user does: the text and its user signal.
void TypeInto(QLineEdit* edit, const QString& text);
// Types into a cell of the grid through its editor: the cell selected, the
// editor opened, the text typed, the editor closed.
void TypeIntoCell(StringGrid* grid, int column, int row, const QString& text);

// The texts of the shown labels of `window` that do not show whole at the
// fonts of this system: narrower or lower than their text needs (wrapped
// labels by the height their width needs), or reaching past a parent's edge.
QStringList CutLabels(QWidget* window);

} // namespace quib::test
