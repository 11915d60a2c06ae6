#pragma once
// A control that goes grey while it has the focus hands it on as Qt does:
// to the next control of the tab chain, which may be one that deletes. The
// windows name the harmless control that takes it instead.

class QWidget;

namespace quib {

// Enables or disables `control`; when it is disabled while it is its
// window's focus widget, the focus goes to `fallback`.
void SetEnabledKeepingFocus(QWidget* control, bool enabled, QWidget* fallback);

} // namespace quib
