#pragma once
// The main window's status line and the warning icon beside it, as the
// pages and their dialogs write to it: they hold this, never the main
// window's labels. Either label may be missing (a page on its own in a
// test); the line then keeps nothing.

#include <QPointer>
#include <QString>

class QLabel;

namespace quib {

class StatusLine {
public:
    StatusLine() = default;
    StatusLine(QLabel* text, QLabel* icon);

    QString Text() const;
    void SetText(const QString& text);
    void Clear() { SetText(QString()); }
    void SetWarningShown(bool shown);

private:
    QPointer<QLabel> text_;
    QPointer<QLabel> icon_;
};

} // namespace quib
