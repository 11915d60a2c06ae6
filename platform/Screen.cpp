/*
 * Answers how wide the screen is, from a replaceable source held in one process-wide pointer or
 * else from Qt.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace quib {

namespace {
ScreenInfo* installed = nullptr;
constexpr int FallbackWidth = 1024;
} // namespace

ScreenInfo* InstallScreenInfo(ScreenInfo* screen)
{
    ScreenInfo* previous = installed;
    installed = screen;
    return previous;
}

ScreenInfo* CurrentScreenInfo()
{
    return installed;
}

int ScreenWidth()
{
    if (installed)
        return installed->ScreenWidth();
    // The cast fails for a console application or none at all, where no screen can be asked for.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->geometry().width();
    }
    return FallbackWidth;
}

} // namespace quib
