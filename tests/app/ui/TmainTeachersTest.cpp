// The main window's part of the teachers page: what a load and a reset leave
// on it, "Nowy nauczyciel", and the class tool's boxes.
#include "app/ui/Tmain.h"

#include "editors/Teachers.h"
#include "editors/ui/TAdd_nauczyciel.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "platform/ui/StringGrid.h"
#include "project/ProjectFile.h"
#include "support/core/ProgramSeams.h"
#include "support/core/FixedScreen.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::ModalScript;
using test::SchoolFixture;

// Gives each test a program folder and the means to write a project and start the window on it.
// SetUp starts no window, because every test brings its own data and the project file has to exist
// before the start.
class TmainTeachersTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    QString Docs(const QString& name) const
    {
        return QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/") + name));
    }

    QString WriteProject(const QString& name, ProjectData d)
    {
        const QString path = Docs(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that gives back a path.
        EXPECT_TRUE(SaveProject(d, path));
        return path;
    }

    std::unique_ptr<Tmain> Start(const QString& argument)
    {
        auto window = std::make_unique<Tmain>(folder.path());
        // Has to be set before show(), which is when the project is loaded.
        window->StartupProjectPath = argument;
        window->show();
        return window;
    }

    // A member, so it is in place before the test body creates a window and stays until the
    // windows local to the test are gone.
    test::FixedScreen screen{1280};
};

// Stored Pan, ks., mgr: by title ks. first, Pan last.
ProjectData ThreeTeachers()
{
    return SchoolFixture()
        .FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Teacher(QStringLiteral("Adam"), QStringLiteral("Pan"), {}, 0)
        .Teacher(QStringLiteral("Bogdan"), QStringLiteral("Ksiądz"), {1}, 8)
        .Teacher(QStringLiteral("Celina"), QStringLiteral("Magister"), {}, 2)
        .Cohort()
        .Class(QStringLiteral("a"))
        .Tutor(2)
        .Build();
}

TEST_F(TmainTeachersTest, LoadSortsByTitleAndShowsTheFirstRow)
{
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), ThreeTeachers()));
    TeachersPage* page = window->TeachersPage1;
    ASSERT_NE(page, nullptr);
    // The list holds storage indices in row order. Titles 0, 8 and 2 at the indices 0, 1 and 2
    // give 1, 2, 0, so row 0 shows teacher 1, "Ksiądz".
    EXPECT_EQ(window->Data().TeacherOrder, (QList<qint32>{1, 2, 0}));
    EXPECT_EQ(page->ComboBox3->currentText(), QStringLiteral("Tytułu"));
    EXPECT_EQ(page->StringGrid1->RowCount(), 3);
    EXPECT_EQ(page->SelectedRow(), 0);
    EXPECT_EQ(page->Edit3->text(), QStringLiteral("Ksiądz"));
    // The form period and "Matematyka", the two subjects of this project.
    EXPECT_EQ(page->CheckListBox1->count(), 2);
    EXPECT_TRUE(page->Panel15->isHidden());
    EXPECT_TRUE(page->SpeedButton5->isEnabled());
    EXPECT_TRUE(page->Edit2->isEnabled());

    // The tutored class reaches the card once the page is shown (the links are rebuilt then).
    ASSERT_TRUE(page->StringGrid1->SelectCell(0, 1));
    // Row 1 is teacher 2 by the order above, the one whom Tutor(2) made the tutor of class a.
    EXPECT_EQ(page->ListBox1->count(), 1);
    EXPECT_FALSE(page->Panel28->isHidden());

    // A new project empties the page again.
    dialogs.AnswerSave(Docs(QStringLiteral("nowy.fpl")));
    // "Nie" to the offer to save the open project first; the name for the new one comes from the
    // file dialog's answer above.
    messages.AnswerNo();
    window->Nowyplan1->trigger();
    EXPECT_TRUE(window->Data().Teachers.isEmpty());
    EXPECT_FALSE(page->Panel15->isHidden());
    EXPECT_FALSE(page->SpeedButton5->isEnabled());
    EXPECT_FALSE(page->Edit2->isEnabled());
    EXPECT_TRUE(page->Edit3->text().isEmpty());
    // The grid keeps one row even with no teachers, so its row count alone does not tell whether
    // the list is empty.
    EXPECT_EQ(page->StringGrid1->RowCount(), 1);
    EXPECT_EQ(page->CheckListBox1->count(), window->Data().Subjects.size());
}

TEST_F(TmainTeachersTest, NowyNauczycielShowsTheTeachersPageAndAddsATeacher)
{
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), ThreeTeachers()));
    // Reads the box afresh on each call, so the same lambda serves before and after the teacher is
    // added.
    const auto tutorBox = [&window] {
        QStringList tutors;
        for (int i = 0; i < window->ClassTool->ComboBox1->count(); ++i)
            tutors.append(window->ClassTool->ComboBox1->itemText(i));
        return tutors;
    };
    // The project opened at the start fills the class tool's tutor box.
    EXPECT_EQ(tutorBox(), TutorComboItems(window->Data()));
    // One entry more than there are teachers: teacher i stands at i + 1. The teacher added below
    // has index 3 and is therefore looked for at entry 4.
    EXPECT_EQ(tutorBox().size(), 4);
    // Goes to another page first, so that being on page 1 afterwards is the command's own doing.
    window->SpeedButton2Click();
    ASSERT_EQ(window->CurrentPage, 2);

    ModalScript modals;
    // Queued before the trigger, which does not return until the dialog is closed.
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TAdd_nauczyciel*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit1->setText(QStringLiteral("dorota"));
        dialog->Edit2->setText(QStringLiteral("nowak"));
        dialog->Dodaj->click();
    });
    ASSERT_TRUE(window->Nowynauczyciel1->isEnabled());
    window->Nowynauczyciel1->trigger();

    EXPECT_EQ(window->CurrentPage, 1);
    EXPECT_EQ(window->Pages->currentWidget(), window->p1);
    ASSERT_EQ(window->Data().Teachers.size(), 4);
    // Typed as "nowak" and stored as "Nowak": the dialog's input gets its capital letter on the
    // way into the project.
    EXPECT_EQ(window->Data().Teachers[3].Surname.str(), QStringLiteral("Nowak"));
    EXPECT_EQ(window->TeachersPage1->Edit2->text(), QStringLiteral("Dorota"));
    // The class tool's tutor box gains the teacher, in storage order.
    const QStringList tutors = tutorBox();
    EXPECT_EQ(tutors.size(), 5);
    EXPECT_EQ(tutors.value(4), QStringLiteral("Pan Dorota Nowak "));
    EXPECT_EQ(modals.Unexpected(), 0);
}

// Alt with a letter no control claims types nothing: not on the teacher card,
// which stores each change at once, nor in "Dodaj nauczyciela", whose Alt+D
// still adds the teacher.
TEST_F(TmainTeachersTest, AltWithALetterNoControlClaimsTypesNothing)
{
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), ThreeTeachers()));
    TeachersPage* page = window->TeachersPage1;
    window->activateWindow();
    page->Edit2->setFocus();
    // The focus may arrive only after some events have run, and a key sent earlier could miss the
    // field.
    ASSERT_TRUE(test::WaitUntil([&] { return page->Edit2->hasFocus(); }));
    ASSERT_EQ(page->Edit2->text(), QStringLiteral("Bogdan"));
    // The event carries the text "x", so a field that ignored the Alt key would take the letter.
    // Both the field and teacher 1 in the project are checked, as the card writes through to the
    // data.
    test::SendWindowKeyClick(page->Edit2, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    EXPECT_EQ(page->Edit2->text(), QStringLiteral("Bogdan"));
    EXPECT_EQ(window->Data().Teachers[1].FirstName.str(), QStringLiteral("Bogdan"));

    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TAdd_nauczyciel*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit1->setFocus();
        ASSERT_TRUE(test::WaitUntil([&] { return dialog->Edit1->hasFocus(); }));
        // Ordinary typing works in the same field, which shows that the two Alt letters after it
        // are refused for the Alt and not for lack of focus.
        QTest::keyClicks(dialog->Edit1, QStringLiteral("Jan"));
        test::SendWindowKeyClick(dialog, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
        test::SendWindowKeyClick(dialog, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
        EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("Jan"));
        dialog->Edit2->setText(QStringLiteral("Kos"));
        test::SendWindowKeyClick(dialog, Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
        EXPECT_TRUE(test::WaitUntil([dialog] { return !dialog->isVisible(); }, 1000)) << "Alt+D adds";
    });
    page->SpeedButton4->click();
    ASSERT_EQ(window->Data().Teachers.size(), 4);
    // The new teacher is appended in storage, so index 3 holds it whatever row the sorted list
    // gives it.
    EXPECT_EQ(window->Data().Teachers[3].FirstName.str(), QStringLiteral("Jan"));
    EXPECT_EQ(modals.Unexpected(), 0);
}

} // namespace
} // namespace quib
