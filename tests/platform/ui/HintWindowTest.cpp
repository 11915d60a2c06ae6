/*
 * Checks the hint window from outside, through the tool-tip and leave events Qt delivers to
 * widgets and through the window's text, size and pixels. The suite installs the window once on
 * the application object, and the first two tests reach that shared window through
 * CurrentHintWindow. The layout tests build a window of their own and call ShowHint directly.
 * Expected sizes come from the window's own font metrics, so they follow whatever font the
 * platform supplies.
 */
#include "platform/ui/HintWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>

#include <gtest/gtest.h>

namespace quib {
namespace {

class HintWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; qApp is dereferenced here, so the application
    // object has to exist by then.
    static void SetUpTestSuite() { InstallHintWindow(*qApp); }
};

void AskForHint(QWidget* widget)
{
    // The event carries the point in widget and in screen coordinates. sendEvent delivers it
    // before returning, so a test can look at the hint right after the call, without waiting for
    // the wake-up delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &help);
}

TEST_F(HintWindowTest, ApplicationHintsWakeFastOnThePaleGreen)
{
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), HintPauseMs);
    EXPECT_EQ(CurrentHintWindow()->palette().color(QPalette::Window), QColor(0xF3, 0xFF, 0xEA));
}

TEST_F(HintWindowTest, WidgetHintShowsInTheHintWindowAndLeavingHidesIt)
{
    QLabel withHint(QStringLiteral("Plan lekcji"));
    withHint.setToolTip(QStringLiteral("Plan lekcji dla wszystkich klas"));
    withHint.show();
    QLabel withoutHint(QStringLiteral("Lista klas"));
    withoutHint.show();
    HintWindow* hint = CurrentHintWindow();
    ASSERT_NE(hint, nullptr);

    AskForHint(&withoutHint);
    EXPECT_FALSE(hint->isVisible());

    AskForHint(&withHint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Text(), QStringLiteral("Plan lekcji dla wszystkich klas"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&withHint, &leave);
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(HintWindowTest, TextIsIndentedPastTheIconAndLongTextWraps)
{
    HintWindow window;
    const QString shortText = QStringLiteral("Lista wszystkich klas");
    window.ShowHint(shortText, QPoint(100, 100), nullptr);
    const QSize size = window.size();
    EXPECT_GE(size.width(), window.fontMetrics().horizontalAdvance(shortText) + 26);
    EXPECT_EQ(size.height(), HintWindow::CalcHintRect(window.fontMetrics(), shortText, 300).height());

    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = QColor(0xF3, 0xFF, 0xEA).rgb();
    // Tells whether any column from left up to, but not including, right holds a pixel off the
    // background. The top and bottom pixel rows are left out, so a line along those edges does not
    // count as ink.
    auto inkIn = [&](int left, int right) {
        for (int x = left; x < right; ++x)
            for (int y = 1; y < picture.height() - 1; ++y)
                if (picture.pixel(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(2, 18)) << "the icon at the left";
    EXPECT_FALSE(inkIn(19, 22)) << "a gap between the icon and the text";
    EXPECT_TRUE(inkIn(22, picture.width() - 1)) << "the text from 22 pixels on";

    // Every ten x become nine x and a space, so the 200 characters make 20 words with places to
    // wrap.
    const QString longText = QString(200, QLatin1Char('x')).replace(QRegularExpression(QStringLiteral("(x{9})x")),
                                                                   QStringLiteral("\\1 "));
    window.ShowHint(longText, QPoint(100, 100), nullptr);
    EXPECT_LE(window.width(), 300 + 26);
    EXPECT_GT(window.height(), 2 * size.height() - 4) << "word-wrapped onto more lines";
    window.HideHint();
}

// The cell-error hints break their lines with CR, as the program's texts do.
TEST_F(HintWindowTest, EveryKindOfLineBreakStartsANewLine)
{
    HintWindow window;
    const QFontMetrics metrics = window.fontMetrics();
    const QSize oneLine = HintWindow::CalcHintRect(metrics, QStringLiteral("Sala zajęta"), 300);
    for (const char* text :
         {"Sala zajęta\rnazwa prowadzonego przedmiotu", "Sala zajęta\r\nnazwa prowadzonego przedmiotu",
          "Sala zajęta\nnazwa prowadzonego przedmiotu"}) {
        SCOPED_TRACE(text);
        window.ShowHint(QString::fromUtf8(text), QPoint(100, 100), nullptr);
        EXPECT_EQ(window.Text(), QStringLiteral("Sala zajęta\nnazwa prowadzonego przedmiotu"));
        EXPECT_EQ(window.height(), oneLine.height() + metrics.lineSpacing()) << "two lines, not one run-on line";
        // A run-on line would need the whole text's advance plus 26 pixels; broken, the window
        // needs only its longer part.
        EXPECT_LT(window.width(),
                  metrics.horizontalAdvance(QStringLiteral("Sala zajęta nazwa prowadzonego przedmiotu")) + 26);
    }
    window.HideHint();
}

} // namespace
} // namespace quib
