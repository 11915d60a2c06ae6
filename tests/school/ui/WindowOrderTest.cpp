#include "school/ui/WindowOrder.h"

#include "school/ui/FramedDialog.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quib {
namespace {

// A dialog shown while a tool window that stays above the others is up
// stays above them too, so it opens over the tool window; with no such tool
// window shown it is shown as it was made.
TEST(WindowOrderTest, ADialogShownWhileAToolWindowIsUpStandsAboveIt)
{
    struct Case {
        const char* what;
        bool toolShown;
        bool toolAbove;
        std::function<std::unique_ptr<QDialog>()> make;
        bool above;
    };
    auto framed = [] { return std::make_unique<FramedDialog>(); };
    auto plain = [] { return std::make_unique<QDialog>(); };
    const Case cases[] = {
        {"framed dialog over the tool window", true, true, framed, true},
        {"plain dialog over the tool window", true, true, plain, true},
        {"framed dialog, the tool window hidden", false, true, framed, false},
        {"plain dialog, a tool window that does not stay above", true, false, plain, false},
    };
    InstallWindowOrder();
    for (const Case& c : cases) {
        QWidget tool(nullptr, Qt::Tool | Qt::FramelessWindowHint
                                  | (c.toolAbove ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));
        tool.resize(200, 200);
        if (c.toolShown)
            tool.show();
        std::unique_ptr<QDialog> dialog = c.make();
        bool flagged = false, native = false;
        QTimer::singleShot(0, dialog.get(), [&] {
            flagged = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            native = dialog->windowHandle() && dialog->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            dialog->reject();
        });
        dialog->exec();
        EXPECT_EQ(flagged, c.above) << c.what;
        EXPECT_EQ(native, c.above) << c.what << ": the native window";
    }
}

} // namespace
} // namespace quib
