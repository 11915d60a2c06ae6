/*
 * Forwards to two labels held by QPointer: with a label missing or already destroyed, reading
 * gives an empty string and writing does nothing.
 */
#include "school/ui/StatusLine.h"

#include <QLabel>

namespace quib {

StatusLine::StatusLine(QLabel* text, QLabel* icon) : text_(text), icon_(icon) {}

QString StatusLine::Text() const
{
    return text_ ? text_->text() : QString();
}

void StatusLine::SetText(const QString& text)
{
    if (text_)
        text_->setText(text);
}

void StatusLine::SetWarningShown(bool shown)
{
    if (icon_)
        icon_->setVisible(shown);
}

} // namespace quib
