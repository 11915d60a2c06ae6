#include "school/ui/WindowOrder.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quib {
namespace {

bool IsShownToolAbove(const QWidget* w)
{
    return w->isWindow() && w->isVisible() && w->windowType() == Qt::Tool
        && (w->windowFlags() & Qt::WindowStaysOnTopHint);
}

class WindowOrder : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || (window->windowFlags() & Qt::WindowStaysOnTopHint)
            || !(window->windowType() == Qt::Dialog || window->isModal()))
            return false;
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.begin(), windows.end(),
                         [window](const QWidget* w) { return w != window && IsShownToolAbove(w); }))
            return false;
        // The show event comes before the window is mapped: the flag is set
        // on the native window as it stands, without the recreation that
        // setWindowFlags would make of a window being shown.
        const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
        window->overrideWindowFlags(flags);
        if (QWindow* handle = window->windowHandle())
            handle->setFlags(flags);
        return false;
    }
};

QPointer<WindowOrder> installedOrder;

} // namespace

void InstallWindowOrder()
{
    if (installedOrder || !QCoreApplication::instance())
        return;
    installedOrder = new WindowOrder(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installedOrder.data());
}

} // namespace quib
