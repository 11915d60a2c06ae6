#include "app/ui/Tmain.h"

#include "app/ui/TPomoc.h"
#include "app/ui/Tkrok.h"
#include "platform/ShellOpen.h"
#include "platform/ui/HelpViewer.h"
#include "support/core/MemorySettings.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

class TmainHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir dir(folder.path());
        ASSERT_TRUE(QFile::copy(test::ProgramDir() + QStringLiteral("/defprofil.txt"),
                                dir.filePath(QStringLiteral("defprofil.txt"))));
        ASSERT_TRUE(dir.mkdir(QStringLiteral("Dokumenty")));
        ASSERT_TRUE(dir.mkdir(QStringLiteral("pomoc")));
        const QDir pages(test::ProgramDir() + QStringLiteral("/pomoc"));
        for (const QString& page : pages.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(pages.filePath(page), dir.filePath(QStringLiteral("pomoc/") + page)));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = dir.filePath(QStringLiteral("Dokumenty/plan.fpl"));
        window->show();
    }

    void CopyHelpDocument() {
        ASSERT_TRUE(QFile::copy(test::ProgramDir() + QStringLiteral("/pomoc.rtf"),
                                QDir(folder.path()).filePath(QStringLiteral("pomoc.rtf"))));
    }

    Tkrok* OpenTutorial() {
        window->SpeedButton29->click();
        // A tutorial opened before is closed and waits for its deletion.
        const QList<Tkrok*> open = window->findChildren<Tkrok*>();
        EXPECT_FALSE(open.isEmpty());
        return open.isEmpty() ? nullptr : open.last();
    }

    QTemporaryDir folder;
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs installDialogs{dialogs};
    std::unique_ptr<Tmain> window;
};

TEST_F(TmainHelpTest, TheHelpWindowShowsTheWholeDocumentOrSaysItIsMissing) {
    {
        TPomoc help(window.get());
        help.LoadHelpDocument(folder.path());
        EXPECT_EQ(messages.Messages(), QStringList{MissingHelpText()});
        EXPECT_EQ(help.RichEdit1->toPlainText(), MissingHelpText());
    }
    messages.ClearCalls();
    CopyHelpDocument();
    TPomoc help(window.get());
    help.LoadHelpDocument(folder.path());
    EXPECT_TRUE(messages.Calls().isEmpty());
    const QString text = help.RichEdit1->toPlainText();
    for (const char* heading : {"Jak rozpocząć pracę z programem?", "Wstęp", "Krok pierwszy", "Krok drugi",
                                "Krok trzeci", "Krok czwarty", "Krok piąty", "Krok szósty", "Wydruki"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
}

TEST_F(TmainHelpTest, TheHelpMenuOpensTheHelpPagesAndTheWebPage) {
    struct Case {
        QAction* item;
        const char* page;
    };
    const Case cases[] = {
        {window->Krokpokroku1, "index.html"},
        {window->Jakkorzystazpomocy1, "jak-korzystac.html"},
        {window->Jakstworzyplanlekcji1, "25.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(c.item->isEnabled());
        c.item->trigger();
        EXPECT_EQ(ApplicationHelpViewer().ShownPage(), QLatin1String(c.page));
        EXPECT_TRUE(ApplicationHelpViewer().isVisible());
    }
    ApplicationHelpViewer().hide();
    // Every context a help button of the program opens has its page.
    for (int context : {HelpClasses, HelpLessonHours, HelpSplit, HelpWizard})
        EXPECT_TRUE(QFile::exists(HelpPagePath(folder.path(), context))) << context;

    QList<QUrl> opened;
    UrlOpener previous = InstallUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    window->StronaWWWprogramu1->trigger();
    InstallUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
}

TEST_F(TmainHelpTest, TheTutorialSlidesInAndStopsBesideItsButton) {
    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->RichEdit1->toPlainText().split(QLatin1Char('\n')).size(), 17);
    EXPECT_TRUE(tutorial->RichEdit1->toPlainText().startsWith(QStringLiteral("Witaj...")));
    const int stop = window->SpeedButton29->mapToGlobal(QPoint(window->SpeedButton29->width(), 0)).x() + 7;
    EXPECT_TRUE(test::WaitUntil([&] { return !tutorial->Timer1.isActive(); }));
    EXPECT_EQ(tutorial->x(), stop);
    EXPECT_EQ(tutorial->y(), window->SpeedButton1->mapToGlobal(QPoint(0, 0)).y() + 1);
}

TEST_F(TmainHelpTest, InformationNodesShowTheirStepsSectionAndKeepTheTutorialOpen) {
    CopyHelpDocument();
    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    QTreeWidgetItem* step = tutorial->FindNode(QStringLiteral("Krok drugi"));
    ASSERT_NE(step, nullptr);
    QTreeWidgetItem* information = nullptr;
    for (int i = 0; i < step->childCount(); ++i)
        if (step->child(i)->text(0) == QStringLiteral("Informacje")) information = step->child(i);
    ASSERT_NE(information, nullptr);
    tutorial->TreeView1MouseUp(information);
    QString text = tutorial->RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Krok drugi\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Krok trzeci")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n")));
    EXPECT_TRUE(tutorial->isVisible());

    tutorial->TreeView1MouseUp(tutorial->FindNode(QStringLiteral("Krok trzeci")));
    text = tutorial->RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Krok trzeci\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Krok czwarty")));
    EXPECT_TRUE(tutorial->isVisible());
}

TEST_F(TmainHelpTest, CommandNodesHideTheTutorialAndRunTheirCommand) {
    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    tutorial->TreeView1MouseUp(tutorial->FindNode(QStringLiteral("Lista klas")));
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_EQ(window->CurrentPage, 2);

    // A printout step opens the print page with the printout of its kind.
    tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    QTreeWidgetItem* classList = tutorial->FindNode(QString::fromUtf8("Drukuj Listę klas"));
    ASSERT_NE(classList, nullptr);
    ASSERT_TRUE(classList->flags() & Qt::ItemIsEnabled);
    tutorial->TreeView1MouseUp(classList);
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_EQ(window->CurrentPage, 4);
    EXPECT_EQ(window->Data().PrintKind, 4);
}

} // namespace
} // namespace quib
