// The project's name in the main window's top bar: a long file name is
// shortened on screen, so the teachers page keeps its layout on a 1280-pixel
// screen with "Dodatkowe informacje" and its buttons in sight.
#include "app/ui/Tmain.h"

#include "editors/ui/TeachersPage.h"
#include "project/ProjectFile.h"
#include "support/core/FixedScreen.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

class TmainProjectNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    test::ProgramFolder folder;
    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    test::ScriptedFileDialogs dialogs;
    test::ScopedFileDialogs installDialogs{dialogs};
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

} // namespace
} // namespace quib
