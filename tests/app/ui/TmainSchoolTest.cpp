/*
 * Drives the main window through its school-information and new-year dialogs and checks what
 * reaches the project in memory, the files on disk and the "Projekt" setting. SetUp saves a small
 * school and opens it, so that each test starts from the same data. The menu commands open modal
 * dialogs and come back only when these close, so a test first queues its answers and its dialog
 * steps, then triggers the command, then looks at the outcome. The project file is loaded again,
 * or compared byte for byte, where the disk matters and not only the window.
 */
#include "app/ui/Tmain.h"

#include "editors/ui/Tnowyrok.h"
#include "editors/ui/Tszkola.h"
#include "project/ProjectFile.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::SchoolFixture;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

// Runs `drive` on the dialog of type T once it is up (modal), then lets the
// command that opened it go on.
template <typename T>
void WhenDialogShows(std::function<void(T&)> drive) {
    // Must be called before the command is triggered: the zero timer fires only when events run,
    // which here is inside the dialog's own modal loop. `drive` is copied into the lambda because
    // this function has long returned by then.
    QTimer::singleShot(0, [drive] {
        T* dialog = nullptr;
        // A modal widget of another type gives null from qobject_cast, so the wait goes on past it
        // until a T is the active one or the time is up.
        test::WaitUntil([&] {
            dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        ASSERT_NE(dialog, nullptr);
        drive(*dialog);
    });
}

class TmainSchoolTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // One teacher, one cohort with classes a and b, six hours and a single lesson. That lesson
        // is the one the new-year test reads back as Subject 1 in Plan[0][0].Weeks[1].
        ProjectData d = SchoolFixture()
                            .FormPeriod()
                            .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {})
                            .Cohort()
                            .Class(QStringLiteral("a"), 28)
                            .Class(QStringLiteral("b"), 26)
                            .StandardHours(6)
                            .ShapePlan()
                            .Lesson(0, 0, 0, 0)
                            .Build();
        // A value other than 0, so that "raised by the new year" (6) and "left alone" (5) can both
        // be told from a reset.
        d.Teachers[0].Seniority = 5;
        d.SchoolInfo.IsComplex = 1;
        d.SchoolInfo.SchoolCount = 1;
        d.SchoolInfo.Schools[0] = QStringLiteral("Gimnazjum");
        // With one school, stored in Schools[0], both classes carry School 1. The tests later
        // check that adding or deleting a school in the dialog leaves this number as it is.
        for (Tklasa& c : d.Cohorts[0]) c.School = 1;
        // The years in the name matter: the new-year dialog proposes the next pair, so 2025-2026
        // leads to "Plan 2026-2027.fpl".
        projectPath = QDir(folder.path()).filePath(QStringLiteral("Dokumenty/Plan 2025-2026.fpl"));
        ASSERT_TRUE(SaveProject(d, projectPath));
        window = std::make_unique<Tmain>(folder.path());
        // The path and the calendar year are set before show(), because the project is loaded
        // while the window is being shown.
        window->StartupProjectPath = projectPath;
        window->Session().FixedCalendarYear = 2026;
        window->show();
    }

    QString projectPath;
    std::unique_ptr<Tmain> window;
};

TEST_F(TmainSchoolTest, SchoolInformationIsEditedThroughItsControlsAndStoredOnOk) {
    // Queued before the dialog opens, since the question comes up in the middle of the dialog's
    // steps, when BitBtn3 is clicked.
    messages.AnswerInput(QStringLiteral("Technikum Łączności"), QStringLiteral("Wprowadz nazwę szkoły"));
    WhenDialogShows<Tszkola>([](Tszkola& dialog) {
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.BitBtn4->isEnabled());
        dialog.Edit1->setText(QStringLiteral("Zespół Szkół nr 1"));
        dialog.Edit2->setText(QStringLiteral("Mikołaj Kopernik"));
        dialog.Memo1->setPlainText(QStringLiteral("ul. Długa 5\nGdańsk"));
        // The scripted answer is given inside this click, so the list has already grown from one
        // school to two on the next line.
        dialog.BitBtn3->click();
        EXPECT_EQ(dialog.ListBox1->count(), 2);
        dialog.BitBtn1->click();
    });
    window->Informacjeoszkole1->trigger();
    const SchoolInfoBlock& info = window->Data().SchoolInfo;
    EXPECT_EQ(info.Name.str(), QStringLiteral("Zespół Szkół nr 1"));
    EXPECT_EQ(info.Patron.str(), QStringLiteral("Mikołaj Kopernik"));
    EXPECT_EQ(info.Address.str(), QStringLiteral("ul. Długa 5\r\nGdańsk")); // with the system's line break
    EXPECT_EQ(info.SchoolCount, 2);
    EXPECT_EQ(info.Schools[1].str(), QStringLiteral("Technikum Łączności"));
    // The new school takes the second place, so the class still belongs to the first and its
    // number does not move.
    EXPECT_EQ(window->Data().Cohorts[0][0].School, 1);
}

// The address keeps the system's line breaks through the dialog: Ok without
// an edit leaves it as it was, and a line typed in is stored with CR LF, so
// the saved file and the reloaded project hold the same text.
TEST_F(TmainSchoolTest, TheAddressKeepsItsLineBreaksThroughTheDialog) {
    // Stored with CR LF, while QPlainTextEdit hands its text out with a bare line feed. That is
    // why the dialog is expected to show "\n" where the project holds "\r\n".
    const QString stored = QStringLiteral("ul. Szkolna 1\r\n00-001 Miasto");
    struct Case {
        const char* name;
        QString typed; // appended in the edit; empty: Ok without editing
        QString expected;
    };
    const Case cases[] = {
        {"unchanged", QString(), stored},
        {"a line typed", QStringLiteral("\nPolska"), stored + QStringLiteral("\r\nPolska")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use one window, so the address is put back each time; otherwise the second
        // case would start from what the first one left.
        window->Data().SchoolInfo.Address = stored;
        WhenDialogShows<Tszkola>([&](Tszkola& dialog) {
            EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("ul. Szkolna 1\n00-001 Miasto"));
            if (!c.typed.isEmpty()) {
                // Text is inserted at the cursor, so it has to be moved to the end first.
                // "\nPolska" typed there makes the address three lines long, with CR LF before
                // "Polska" once it is stored.
                dialog.Memo1->moveCursor(QTextCursor::End);
                dialog.Memo1->insertPlainText(c.typed);
            }
            dialog.BitBtn1->click();
        });
        window->Informacjeoszkole1->trigger();
        EXPECT_EQ(window->Data().SchoolInfo.Address.str(), c.expected);
        ASSERT_TRUE(SaveProject(window->Data(), projectPath));
        ProjectData reread;
        // Read into a separate project, so the comparison shows what the file holds and not what
        // the window still has in memory.
        ASSERT_TRUE(LoadProject(reread, projectPath, folder.path()));
        EXPECT_EQ(reread.SchoolInfo.Address.str(), c.expected);
    }
}

TEST_F(TmainSchoolTest, DeletingASchoolThenAnulujChangesNothing) {
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć szkołę?"));
    // A copy, not a reference: it has to keep the state from before the dialog for the comparison
    // of the whole block afterwards.
    const SchoolInfoBlock before = window->Data().SchoolInfo;
    WhenDialogShows<Tszkola>([](Tszkola& dialog) {
        dialog.ListBox1->setCurrentRow(0);
        ASSERT_TRUE(dialog.BitBtn5->isEnabled());
        dialog.BitBtn5->click();
        EXPECT_EQ(dialog.ListBox1->count(), 0);
        // By now the dialog's list is empty although the project still has its school. The
        // deletion lives in the dialog alone, and leaving by BitBtn2 drops it.
        dialog.BitBtn2->click();
    });
    window->Informacjeoszkole1->trigger();
    EXPECT_EQ(window->Data().SchoolInfo, before);
    EXPECT_EQ(window->Data().Cohorts[0][1].School, 1);
}

TEST_F(TmainSchoolTest, TheNewYearKeepsTheOldFileAndContinuesInTheProposedOne) {
    const QString newPath = QDir(folder.path()).filePath(QStringLiteral("Dokumenty/Plan 2026-2027.fpl"));
    // The answers stand in the order of the questions. The first belongs to the new year itself;
    // the second comes only because CheckBox4 is ticked below, which asks for the plan to be
    // cleared.
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz rozpocząć nowy rok szkolny?"))
        .AnswerYes(QStringLiteral("Czy na pewno wyczyścić bezpowrotnie cały plan lekcji?"));
    WhenDialogShows<Tnowyrok>([&](Tnowyrok& dialog) {
        EXPECT_EQ(QDir::fromNativeSeparators(dialog.NewYearFilePath), newPath);
        EXPECT_TRUE(dialog.CheckBox3->isChecked());
        EXPECT_FALSE(dialog.CheckBox4->isChecked());
        dialog.CheckBox4->setChecked(true);
        // A change made before the new year belongs to the old year's file.
        window->Data().Teachers[0].FirstName = QStringLiteral("Maria");
        // This click saves the old year and turns to the second page, where Panel1 replaces the
        // button. The move to the new file is completed by BitBtn4.
        dialog.BitBtn1->click();
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.BitBtn1->isVisible());
        dialog.BitBtn4->click();
    });
    window->Rozpocznijnowyrokszkolny1->trigger();

    EXPECT_EQ(QDir::fromNativeSeparators(settings.Value(QStringLiteral("Projekt"))), newPath);
    EXPECT_EQ(window->CurrentPage, 1);
    ProjectData old;
    // The old file has the late change ("Maria") but neither the raised seniority nor the cleared
    // plan: 5 and Subject 1 here, against 6 and Subject 0 in the new file.
    ASSERT_TRUE(LoadProject(old, projectPath, folder.path()));
    EXPECT_EQ(old.Teachers[0].FirstName.str(), QStringLiteral("Maria"));
    EXPECT_EQ(old.Teachers[0].Seniority, 5);
    EXPECT_EQ(old.Plan[0][0].Weeks[1].Subject, 1);
    ProjectData next;
    ASSERT_TRUE(LoadProject(next, newPath, folder.path()));
    EXPECT_EQ(next.Teachers[0].Seniority, 6);
    EXPECT_EQ(next.Plan[0][0].Weeks[1].Subject, 0);
}

// The old year's file must hold the year as it was: when it cannot be
// written, the new year does not start and nothing moves to a new file.
TEST_F(TmainSchoolTest, TheNewYearDoesNotStartWhenTheOldYearCannotBeSaved) {
    const QString newPath = QDir(folder.path()).filePath(QStringLiteral("Dokumenty/Plan 2026-2027.fpl"));
    // A folder where the file should be: no file can be written there.
    ASSERT_TRUE(QFile::remove(projectPath));
    // The file had to be removed first, as a folder cannot be made under a name that a file
    // already has.
    ASSERT_TRUE(QDir().mkpath(projectPath));
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz rozpocząć nowy rok szkolny?"));
    // Starts as false, so the test also fails if the dialog never comes up.
    bool stayedOnFirstPage = false;
    WhenDialogShows<Tnowyrok>([&](Tnowyrok& dialog) {
        dialog.BitBtn1->click();
        // Read before the dialog is closed, because afterwards neither widget is visible and the
        // pages could not be told apart.
        stayedOnFirstPage = dialog.BitBtn1->isVisible() && !dialog.Panel1->isVisible();
        dialog.BitBtn2->click();
    });
    window->Rozpocznijnowyrokszkolny1->trigger();
    EXPECT_TRUE(stayedOnFirstPage);
    EXPECT_TRUE(messages.Messages().contains(QStringLiteral("Nie można zapisać pliku.")));
    EXPECT_EQ(QDir::fromNativeSeparators(settings.Value(QStringLiteral("Projekt"))), projectPath);
    EXPECT_FALSE(QFile::exists(newPath));
    EXPECT_EQ(window->Data().Teachers[0].Seniority, 5);
}

// The second page tells the user the year has begun and has no "Anuluj":
// Esc and closing the window there start the new year as "&Zamknij" does, so
// the work done in the student list never goes into the old year's file.
// On the first page Esc stays a cancel.
TEST_F(TmainSchoolTest, EscOnTheNewYearDialogCancelsOnlyOnTheFirstPage) {
    const QString newPath = QDir(folder.path()).filePath(QStringLiteral("Dokumenty/Plan 2026-2027.fpl"));
    // The raw bytes are kept, so that a cancelled dialog which rewrote the file with the slightest
    // difference would be noticed.
    const QByteArray oldBytes = [&] {
        QFile f(projectPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    enum class Leave { EscOnFirstPage, EscOnSecondPage, CloseOnSecondPage };
    for (const Leave leave : {Leave::EscOnFirstPage, Leave::EscOnSecondPage, Leave::CloseOnSecondPage}) {
        SCOPED_TRACE(int(leave));
        // The three cases share one window and one folder. A case that reaches the second page
        // leaves the setting on the new file, that file on disk and the seniority at 6, so all
        // three are put back; a start from 6 would end at 7.
        settings.Set(QStringLiteral("Projekt"), projectPath);
        QFile::remove(newPath);
        window->Data().Teachers[0].Seniority = 5;
        const bool secondPage = leave != Leave::EscOnFirstPage;
        // The question belongs to the step from the first page to the second, so no answer is
        // queued for the case that leaves before it.
        if (secondPage)
            messages.AnswerYes(QStringLiteral("Czy na pewno chcesz rozpocząć nowy rok szkolny?"));
        WhenDialogShows<Tnowyrok>([&](Tnowyrok& dialog) {
            if (secondPage) {
                dialog.BitBtn1->click();
                ASSERT_TRUE(dialog.Panel1->isVisible());
                // The students move on in the list, after the old year was saved.
                window->Data().Teachers[0].FirstName = QStringLiteral("Ewa");
            }
            if (leave == Leave::CloseOnSecondPage) {
                dialog.close();
            } else {
                // The key goes to the focused control, as a real one would, or to the dialog
                // itself when nothing has the focus. The focus is asked again for the release, as
                // the press may have changed it.
                test::SendKeyPress(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
                test::SendKeyRelease(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
            }
        });
        window->Rozpocznijnowyrokszkolny1->trigger();
        QFile old(projectPath);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        if (!secondPage) {
            EXPECT_EQ(QDir::fromNativeSeparators(settings.Value(QStringLiteral("Projekt"))), projectPath);
            EXPECT_EQ(old.readAll(), oldBytes);
            EXPECT_FALSE(QFile::exists(newPath));
            EXPECT_EQ(window->Data().Teachers[0].Seniority, 5);
            continue;
        }
        EXPECT_EQ(QDir::fromNativeSeparators(settings.Value(QStringLiteral("Projekt"))), newPath);
        ASSERT_TRUE(QFile::exists(newPath));
        ProjectData next;
        ASSERT_TRUE(LoadProject(next, newPath, folder.path()));
        // "Ewa" was entered on the second page, after the old year had been saved, so it belongs
        // in the new file only and the old one keeps "Anna".
        EXPECT_EQ(next.Teachers[0].FirstName.str(), QStringLiteral("Ewa"));
        EXPECT_EQ(next.Teachers[0].Seniority, 6);
        ProjectData kept;
        ASSERT_TRUE(LoadProject(kept, projectPath, folder.path()));
        EXPECT_EQ(kept.Teachers[0].FirstName.str(), QStringLiteral("Anna"));
        EXPECT_EQ(kept.Teachers[0].Seniority, 5);
        // Back to the old year's file for the next case.
        ASSERT_TRUE(SaveProject(kept, projectPath));
        // The name in memory goes back too: the next case saves the old year from this window, and
        // "Ewa" would then land in the old file.
        window->Data().Teachers[0].FirstName = QStringLiteral("Anna");
    }
}

TEST_F(TmainSchoolTest, AnulujOnTheNewYearDialogChangesNothing) {
    const QByteArray before = [&] {
        QFile f(projectPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Leaves from the first page without any question, so no answer is queued. The setting, the
    // file's bytes and the seniority must all be as before.
    WhenDialogShows<Tnowyrok>([](Tnowyrok& dialog) { dialog.BitBtn2->click(); });
    window->Rozpocznijnowyrokszkolny1->trigger();
    EXPECT_EQ(QDir::fromNativeSeparators(settings.Value(QStringLiteral("Projekt"))), projectPath);
    QFile f(projectPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(window->Data().Teachers[0].Seniority, 5);
}

} // namespace
} // namespace quib
