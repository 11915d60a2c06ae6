#include "school/ui/FocusKeeping.h"

#include <QWidget>

namespace quib {

void SetEnabledKeepingFocus(QWidget* control, bool enabled, QWidget* fallback)
{
    // The window's focus widget, not the application's: a button pressed
    // through a dialog it opened is its window's focus widget again once the
    // dialog has gone, before the window is active.
    if (!enabled && fallback && fallback->isEnabled() && control->window()->focusWidget() == control)
        fallback->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
}

} // namespace quib
