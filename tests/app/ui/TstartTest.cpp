#include "app/ui/Tstart.h"

#include "school/ui/MessageDialogs.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::SendKeyPress;
using test::WaitUntil;

TEST(TstartTest, StepsAsideForAMessageAtStartAndIsRemovedByItsTimer)
{
    QPointer<Tstart> splash = new Tstart;
    splash->show();
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);

    // The main window coming up leaves the splash where it is.
    QWidget main;
    main.show();
    EXPECT_TRUE(splash->isVisible());

    // A message shown meanwhile (a refused project file) is not covered by it.
    DialogMessageService messages;
    bool splashHiddenDuringMessage = false;
    QTimer::singleShot(0, &main, [&] {
        splashHiddenDuringMessage = splash && !splash->isVisible();
        if (QWidget* message = QApplication::activeModalWidget())
            SendKeyPress(message, Qt::Key_Escape);
    });
    messages.ShowMessageOk(QStringLiteral("Nie można otworzyć pliku."));
    EXPECT_TRUE(splashHiddenDuringMessage);

    // Its timer still removes it, once.
    int timeouts = 0;
    QObject::connect(&splash->Timer1, &QTimer::timeout, &main, [&] { ++timeouts; });
    EXPECT_EQ(splash->Timer1.interval(), 800);
    splash->Timer1.start();
    EXPECT_TRUE(WaitUntil([&] { return splash.isNull(); }));
    EXPECT_EQ(timeouts, 1);
}

} // namespace
} // namespace quib
