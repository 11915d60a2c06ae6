// The project's name in the main window's top bar: a long file name is
// shortened on screen, so the teachers page keeps its layout on a 1280-pixel
// screen with "Dodatkowe informacje" and its buttons in sight; its hint, like
// every long hint of the program, shows whole.
#include "app/ui/Tmain.h"

#include "editors/ui/TeachersPage.h"
#include "platform/ui/HintWindow.h"
#include "project/ProjectFile.h"
#include "records/ui/Tskalaocen.h"
#include "school/TextHelpers.h"
#include "support/core/ProgramSeams.h"
#include "support/core/FixedScreen.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

class TmainProjectNameTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    test::FixedScreen screen{1280};
};

TEST_F(TmainProjectNameTest, ALongProjectNameIsShortenedAndThePageKeepsItsPanel)
{
    for (int length : {20, 235, 250}) {
        SCOPED_TRACE(length);
        const QString name = QString(length, QLatin1Char('n')).replace(0, 5, QStringLiteral("Plan_"));
        const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/") + name
                                                                        + QStringLiteral(".fpl")));
        ProjectData d = test::SchoolFixture()
                            .FormPeriod()
                            .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {})
                            .Build();
        ASSERT_TRUE(SaveProject(d, path));
        auto window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = path;
        window->resize(1280, 960);
        window->show();
        EXPECT_LE(window->minimumSizeHint().width(), 1280);
        EXPECT_EQ(window->width(), 1280);

        // The name is all there, shown shortened where it does not fit.
        EXPECT_EQ(window->Label2->text(), name);
        EXPECT_EQ(window->Label2->toolTip(), name);
        const QRect label(window->Label2->mapTo(window.get(), QPoint(0, 0)), window->Label2->size());
        EXPECT_LE(label.right(), window->width());

        TeachersPage* page = window->TeachersPage1;
        ASSERT_FALSE(page->Panel28->isHidden());
        for (QWidget* w : {static_cast<QWidget*>(page->Panel28), static_cast<QWidget*>(page->SpeedButton54),
                           static_cast<QWidget*>(page->SpeedButton42), static_cast<QWidget*>(page->SpeedButton43)}) {
            SCOPED_TRACE(w->objectName().toStdString());
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(window->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_GE(w->width(), w->sizeHint().width());
        }
    }
}

// The hints of every control of a window that has one.
QStringList HintsOf(const QWidget& window)
{
    QStringList hints;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (!w->toolTip().isEmpty())
            hints << w->toolTip();
    return hints;
}

// The program's long hints at this system's fonts, the project's name over
// the title bar among them: every one shows whole in the hint window, laid
// out there exactly as its size was measured.
TEST_F(TmainProjectNameTest, EveryLongHintOfTheProgramShowsWhole)
{
    // A project whose name is a long hint of its own over the title bar.
    const QString name = QStringLiteral("Plan lekcji Zespołu Szkół numer dwa w Dolnym Mieście na rok szkolny dwa "
                                        "tysiące dwadzieścia sześć");
    const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/") + name
                                                                    + QStringLiteral(".fpl")));
    ProjectData d = test::SchoolFixture().FormPeriod().Build();
    ASSERT_TRUE(SaveProject(d, path));
    Tmain window(folder.path());
    window.StartupProjectPath = path;
    window.show();
    QStringList hints = HintsOf(window);
    ASSERT_TRUE(hints.contains(name));
    Tskalaocen scales(window.Data(), &window);
    hints << HintsOf(scales);

    HintWindow hint;
    const QFontMetrics metrics = hint.fontMetrics();
    int longHints = 0;
    for (const QString& text : hints) {
        // A hint of one short line cannot be cut by its wrapping.
        if (metrics.horizontalAdvance(ShownText(text)) < HintMaxTextWidth / 2)
            continue;
        ++longHints;
        SCOPED_TRACE(text.toStdString());
        hint.ShowHint(text, QPoint(40, 40), nullptr);
        const QImage shown = hint.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The text as its size was measured, on a canvas with room to spare.
        const QSize measured = HintWindow::CalcHintRect(metrics, text, HintMaxTextWidth) - QSize(26, 3);
        ASSERT_EQ(hint.size(), measured + QSize(26, 3));
        QImage reference(HintMaxTextWidth + 60, measured.height() + 20, QImage::Format_RGB32);
        reference.fill(hint.palette().color(QPalette::Window));
        {
            QPainter painter(&reference);
            painter.setFont(hint.font());
            painter.setPen(hint.palette().color(QPalette::WindowText));
            painter.drawText(QRect(0, 0, HintMaxTextWidth, reference.height()),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, ShownText(text));
        }
        // Every pixel of the text, from 22 pixels in and 2 down, inside the
        // frame, the lowest row of the descenders too.
        int differing = 0;
        for (int y = 0; y + 2 < shown.height() - 1; ++y)
            for (int x = 0; x + 22 < shown.width() - 1; ++x)
                differing += shown.pixel(x + 22, y + 2) != reference.pixel(x, y);
        // Nothing of the text lies beyond what the window shows.
        int beyond = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = shown.width() - 1 - 22; x < reference.width(); ++x)
                beyond += reference.pixel(x, y) != reference.pixel(reference.width() - 1, 0);
        for (int y = shown.height() - 1 - 2; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                beyond += reference.pixel(x, y) != reference.pixel(reference.width() - 1, 0);
        EXPECT_EQ(differing, 0) << "the shown text is not the text as measured";
        EXPECT_EQ(beyond, 0) << "text past the window's edge";
    }
    EXPECT_GE(longHints, 3) << "the project name and the grade-scale hints at least";
}

} // namespace
} // namespace quib
