/*
 * Drives the student list window, the dialog it uses for adding, changing and searching, and the
 * grade scale dialog, then checks both the widgets and the project data behind them. The windows
 * edit the fixture's record in place, so a test can read a result from it right after a click. A
 * modal dialog holds up the click that opens it; its driver is therefore queued with WhenModal
 * before that click and has to get the dialog closed. Answers to questions are likewise handed to
 * the scripted message service in advance. Layout and focus checks first let pending events run.
 */
#include "records/ui/Tunczniowie.h"

#include "app/ui/Tmain.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/StringGrid.h"
#include "editors/ui/TeachersPage.h"
#include "records/StudentList.h"
#include "records/StudentOps.h"
#include "school/SchoolData.h"
#include "records/ui/Tadd_uczen.h"
#include "records/ui/Tskalaocen.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedMessageService;

// Subjects 1 Polski, 2 Matematyka (scale 1), 3 Zachowanie (scale 2);
// 1a: Polski, Matematyka, Zachowanie; 1b: Polski.
ProjectData School()
{
    // Student 0 is Anna and student 1 is Jan, both in 1a, and student 2 is Ewa in 1b. Jan takes
    // Polski alone although his class has three subjects, which the grade test needs for a cell
    // without a subject behind it.
    return SchoolFixture()
        .FormPeriod()
        .Subject(QStringLiteral("Polski"))
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Zachowanie"), {}, {}, 2)
        .StandardGradeScales()
        .Cohort()
        .Class(QStringLiteral("a")).Curriculum(1, 4).Curriculum(2, 4).Curriculum(3, 1)
        .Class(QStringLiteral("b")).Curriculum(1, 4)
        .Student(QStringLiteral("Anna"), QStringLiteral("Lis"), 1, 1, SexFemale)
        .Grade(1, QStringLiteral("x")).Grade(2, QStringLiteral("x")).Grade(3, QStringLiteral("x"))
        .Student(QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1, SexMale).Grade(1, QStringLiteral("x"))
        .Student(QStringLiteral("Ewa"), QStringLiteral("Sowa"), 1, 2, SexFemale).Grade(1, QStringLiteral("4"))
        .Build();
}

// Runs `drive` on the next modal window of type T once it is shown.
template <class T>
void WhenModal(QObject* context, std::function<void(T*)> drive, bool* ran)
{
    // The zero timer fires in the event loop that the modal window starts, so this must be called
    // before the click that opens it. The caller's `ran` has to live until then. The driver must
    // lead to the window closing, or the click never returns.
    QTimer::singleShot(0, context, [drive, ran] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        // A failure here leaves the lambda, not the test. `ran` is then not set, which is why
        // callers assert it after the click.
        ASSERT_NE(window, nullptr);
        *ran = true;
        drive(window);
    });
}

// Members are built in the order written and destroyed in reverse, so each scoped installer goes
// before the store or service it was given. Every test gets a fresh set.
class TunczniowieTest : public ::testing::Test {
protected:
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    // Windows keep working on this record while they are open. They are locals of the test body,
    // so they are gone before it is.
    ProjectData d = School();
};

TEST_F(TunczniowieTest, OpensOnTheGivenClassWithItsCountsAndTutorPanel)
{
    // The pair is cohort 1, class 2, which is 1b.
    Tunczniowie window(d, 1, 2);
    window.show();
    EXPECT_EQ(window.Nodes()[window.ChosenNode()].Text, QStringLiteral("1b"));
    EXPECT_EQ(window.ListBox1->count(), 1);
    // Two different counts: Label15 has the students of the chosen class, here Ewa alone, and
    // Label14 those of the whole register.
    EXPECT_EQ(window.Label15->text(), QStringLiteral("1"));
    EXPECT_EQ(window.Label14->text(), QStringLiteral("3"));
    EXPECT_TRUE(window.Panel3->isVisible());
    EXPECT_FALSE(window.Panel1->isVisible()); // nobody selected
    EXPECT_FALSE(window.BitBtn4->isEnabled());

    Tunczniowie none(d, 5, 5); // no such class: "Wszystkie klasy"
    EXPECT_EQ(none.Nodes()[none.ChosenNode()].Kind, NodeAllClasses);
    EXPECT_EQ(none.ListBox1->count(), 3);
}

TEST_F(TunczniowieTest, ANewStudentThroughTheDialog)
{
    Tunczniowie window(d, 1, 2);
    window.show();
    bool ran = false;
    WhenModal<Tadd_uczen>(&window, [this](Tadd_uczen* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nowy uczeń"));
        EXPECT_EQ(dialog->BitBtn1->text(), QStringLiteral("Dodaj"));
        EXPECT_FALSE(dialog->Panel1->isVisible());
        // Typed in small letters on purpose: the stored name must begin with a capital, also for a
        // Polish letter and after the hyphen, as in "Nowak-Żak".
        test::TypeInto(dialog->Edit1, QStringLiteral("łucja"));
        test::TypeInto(dialog->Edit2, QStringLiteral("nowak-żak"));
        dialog->BitBtn1->click(); // no sex chosen: stays open
        EXPECT_TRUE(dialog->isVisible());
        dialog->ComboBox1->setCurrentIndex(2);
        // The editor separates lines with \n, while the record is expected to hold \r\n.
        dialog->Memo1->setPlainText(QStringLiteral("ul. Polna 1\n00-950 Warszawa"));
        dialog->BitBtn1->click();
    }, &ran);
    window.BitBtn3->click();
    ASSERT_TRUE(ran);
    // One message in all: the first press was refused for the missing sex, and the second went
    // through silently.
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Wprowadź imię i nazwisko ucznia oraz jego płeć.")});
    ASSERT_EQ(d.Students.size(), 4);
    const Tuczen& s = d.Students.last();
    EXPECT_EQ(QString(s.FirstName), QStringLiteral("Łucja"));
    EXPECT_EQ(QString(s.Surname), QStringLiteral("Nowak-Żak"));
    EXPECT_EQ(s.Address, QStringLiteral("ul. Polna 1\r\n00-950 Warszawa"));
    EXPECT_EQ(s.Sex, SexFemale);
    EXPECT_EQ(s.Cohort, 1);
    EXPECT_EQ(s.Class, 2);
    // Subject 1 is the whole curriculum of 1b, and the new student takes it over without the
    // dialog asking.
    EXPECT_EQ(s.SubjectIds, QList<quint16>{1});
    // The list is refilled at once, from one student to two, and the register count rises from
    // three to four.
    EXPECT_EQ(window.ListBox1->count(), 2);
    EXPECT_EQ(window.Label14->text(), QStringLiteral("4"));
}

// Tab moves on from the two multi-line fields as from any other: it writes
// no tab into the address, and "Dodatkowe informacje" is reached with it.
TEST_F(TunczniowieTest, TabMovesOnFromTheAddressAndTheExtraInformation)
{
    Tunczniowie window(d, 1, 2);
    window.show();
    bool ran = false;
    WhenModal<Tadd_uczen>(&window, [](Tadd_uczen* dialog) {
        // A widget gets keyboard focus only in the active window, and activation may arrive later
        // from the window system, hence the waits before any key is sent.
        dialog->activateWindow();
        ASSERT_TRUE(test::WaitUntil([&] { return dialog->isActiveWindow(); }));
        dialog->Memo1->setFocus();
        ASSERT_TRUE(test::WaitUntil([&] { return dialog->Memo1->hasFocus(); }));
        QTest::keyClicks(dialog->Memo1, QStringLiteral("ul. Polna 1"));
        QTest::keyClick(dialog->Memo1, Qt::Key_Tab);
        EXPECT_EQ(dialog->Memo1->toPlainText(), QStringLiteral("ul. Polna 1"));
        EXPECT_TRUE(dialog->Memo2->hasFocus()) << "Tab did not reach the extra information";
        QTest::keyClick(dialog->Memo2, Qt::Key_Tab);
        EXPECT_TRUE(dialog->Memo2->toPlainText().isEmpty());
        EXPECT_FALSE(dialog->Memo2->hasFocus());
        // Sent to whichever widget Tab led to, so the test does not depend on which control
        // follows the extra information.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(dialog->Memo2->hasFocus()) << "Shift+Tab goes back";
        // Ends the modal loop without adding anyone; otherwise the click on the button would not
        // return.
        dialog->reject();
    }, &ran);
    window.BitBtn3->click();
    ASSERT_TRUE(ran);
}

TEST_F(TunczniowieTest, ANewStudentOnACohortNodeIsRefusedWithoutTheDialog)
{
    // Class 0 with a valid cohort selects the cohort's own node, so there is no single class to
    // put a new student in.
    Tunczniowie window(d, 1, 0);
    window.show();
    window.BitBtn3->click(); // a dialog would block here: no modal driver is set
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Jeśli chcesz dodać nowego ucznia, wybierz najpierw klasę, do której "
                                         "ma zostać przypisany.")});
    EXPECT_EQ(d.Students.size(), 3);
}

// The subject column's hint follows the pointer in the one hint window: a
// small move onto the next subject leaves no second window standing.
TEST_F(TunczniowieTest, TheSubjectColumnShowsOneHintAtATime)
{
    // The hint window belongs to the application, not to this test, so one that is already
    // installed is used again.
    if (!CurrentHintWindow())
        InstallHintWindow(*qApp);
    HintWindow* hint = CurrentHintWindow();
    ASSERT_NE(hint, nullptr);
    Tunczniowie window(d, 1, 1);
    window.show();
    window.ListBox1->item(0)->setSelected(true);
    ASSERT_TRUE(window.Panel1->isVisible());
    StringGrid* subjects = window.StringGrid2;
    ASSERT_GE(subjects->RowCount(), 3);
    // Row 0 is the heading, so rows 1 and 2 are the first two subjects, and row r belongs to
    // GradeGridSubjects[r - 1].
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const QPoint at = subjects->CellRect(0, row).center();
        // The signal is emitted by hand, so the real pointer plays no part. The second, slightly
        // shifted move stays inside the same cell and must not bring up another hint.
        Q_EMIT subjects->MouseMoved(at, Qt::NoButton, Qt::NoModifier);
        Q_EMIT subjects->MouseMoved(at + QPoint(2, 1), Qt::NoButton, Qt::NoModifier);
        test::ProcessEventsFor(30);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->Text(), SubjectScaleHint(d, window.GradeGridSubjects[row - 1]));
        EXPECT_FALSE(QToolTip::isVisible()) << "a second hint window";
    }
    // Over the heading there is no subject to describe. The hint has to be gone as soon as the
    // signal returns, since no events are processed before the check.
    Q_EMIT subjects->MouseMoved(subjects->CellRect(0, 0).center(), Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(TunczniowieTest, GradesTypedForTwoSelectedStudentsLandInTheRightStudentAndSubject)
{
    Tunczniowie window(d, 1, 1);
    window.show();
    // Selecting both students of 1a gives the grid one column each, in list order: Anna is column
    // 0 and Jan column 1.
    window.ListBox1->item(0)->setSelected(true);
    window.ListBox1->item(1)->setSelected(true);
    ASSERT_TRUE(window.Panel1->isVisible());
    StringGrid* grid = window.StringGrid1;
    ASSERT_EQ(grid->ColCount(), 2);
    ASSERT_EQ(grid->RowCount(), 4); // names, Polski, Matematyka, Zachowanie
    EXPECT_EQ(grid->Cell(1, 0), QStringLiteral("Jan Kos"));
    EXPECT_EQ(window.StringGrid2->Cell(0, 2), QStringLiteral("Matematyka"));
    EXPECT_FALSE(grid->SelectCell(0, 0)); // the names cannot be chosen

    auto typeInto = [grid](int col, int row, const QString& text) { test::TypeIntoCell(grid, col, row, text); };
    typeInto(1, 1, QStringLiteral("5"));  // Jan, Polski
    typeInto(0, 2, QStringLiteral("bz")); // Anna, Matematyka
    typeInto(0, 3, QStringLiteral("6"));  // Anna, Zachowanie: not on its scale
    typeInto(1, 2, QStringLiteral("4"));  // Jan lacks Matematyka: nothing stored

    // A grade can be typed by its abbreviation but is stored by its symbol, so "bz" becomes "b".
    // The "6" is refused because Zachowanie uses the second scale, which runs from 2 to 5, and
    // Anna's old entry stays. Her Polski entry shows that Jan's grade did not reach the other
    // column's student.
    EXPECT_EQ(StudentGradeText(d.Students[1], 1), QStringLiteral("5"));
    EXPECT_EQ(StudentGradeText(d.Students[0], 1), QStringLiteral("x"));
    EXPECT_EQ(StudentGradeText(d.Students[0], 2), QStringLiteral("b"));
    EXPECT_EQ(StudentGradeText(d.Students[0], 3), QStringLiteral("x"));
    // Typing a grade for a subject the student does not take must not enrol them in it.
    EXPECT_EQ(d.Students[1].SubjectIds, QList<quint16>{1});
    // The grid shows what was stored, not what was typed, so a converted or refused entry is
    // visible at once.
    EXPECT_EQ(grid->Cell(1, 1), QStringLiteral("5"));
    EXPECT_EQ(grid->Cell(0, 2), QStringLiteral("b"));
    EXPECT_EQ(grid->Cell(1, 2), QStringLiteral("x"));

    // Changing the node refills the list: the grades panel goes with the selection.
    window.ChooseNode(window.ChosenNode() + 1);
    EXPECT_FALSE(window.Panel1->isVisible());
    EXPECT_EQ(window.GradeGridStudents.size(), 0);
}

// The grades panel comes with a selection and goes with it: the window
// and every command button stay where they are, so a second click lands
// on the button the first one was aimed at.
TEST_F(TunczniowieTest, ButtonsStayPutWhileTheGradesPanelComesAndGoes)
{
    Tunczniowie window(d, 1, 1);
    window.show();
    // A panel that is shown or hidden changes the layout through posted events; positions read
    // before these have run could be the old ones.
    auto settle = [] { test::ProcessEventsFor(20); };
    settle();
    const QList<QPushButton*> buttons = {window.BitBtn3, window.BitBtn6, window.BitBtn4, window.BitBtn2,
                                         window.BitBtn5, window.BitBtn7, window.BitBtn8, window.BitBtn1};
    // Button and list positions are taken relative to the window, which catches a control moving
    // inside it. The window's own geometry catches a resize or a jump.
    auto places = [&] {
        QList<QRect> rects{window.geometry(), QRect(window.ListBox1->mapTo(&window, QPoint()), window.ListBox1->size())};
        for (QPushButton* b : buttons)
            rects.append(QRect(b->mapTo(&window, QPoint()), b->size()));
        return rects;
    };
    // Taken with nobody selected, so every later step is measured against the window without the
    // grades panel.
    const QList<QRect> before = places();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool panel;
    };
    // The steps build on one another: the second adds to the selection the first left, the third
    // clears it, and the last selects again with a real mouse click instead of a call.
    const Step steps[] = {
        {"one student", [&] { window.ListBox1->item(0)->setSelected(true); }, true},
        {"two students", [&] { window.ListBox1->item(1)->setSelected(true); }, true},
        {"none", [&] { window.ListBox1->clearSelection(); }, false},
        {"a click on a student", [&] {
             const QRect r = window.ListBox1->visualItemRect(window.ListBox1->item(1));
             QTest::mouseClick(window.ListBox1->viewport(), Qt::LeftButton, {}, r.center());
         }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        settle();
        ASSERT_EQ(window.Panel1->isVisible(), step.panel);
        EXPECT_EQ(places(), before);
        EXPECT_TRUE(test::CutLabels(&window).isEmpty()) << test::CutLabels(&window).join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(TunczniowieTest, ASearchThroughItsDialogShowsTheResultNode)
{
    Tunczniowie window(d, 1, 1);
    window.show();
    bool ran = false;
    // Adding and searching share one dialog class; the title and the visible Panel1 tell the two
    // uses apart.
    WhenModal<Tadd_uczen>(&window, [](Tadd_uczen* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Szukaj ucznia"));
        EXPECT_TRUE(dialog->Panel1->isVisible());
        EXPECT_TRUE(dialog->CheckBox2->isEnabled());
        // Capitals and an incomplete surname: "SOW" still has to find Sowa.
        test::TypeInto(dialog->Edit2, QStringLiteral("SOW"));
        test::TypeInto(dialog->Edit4, QStringLiteral("5, 6"));
        dialog->BitBtn1->click();
    }, &ran);
    window.BitBtn5->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(window.Nodes()[window.ChosenNode()].Text, QStringLiteral("Wynik szukania"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Wynik szukania"));
    ASSERT_EQ(window.ListBox1->count(), 1);
    EXPECT_TRUE(window.ListBox1->item(0)->text().startsWith(QStringLiteral("Ewa Sowa")));

    // Nothing found: the message, and the list stays.
    WhenModal<Tadd_uczen>(&window, [](Tadd_uczen* dialog) {
        test::TypeInto(dialog->Edit1, QStringLiteral("Zenon"));
        dialog->BitBtn1->click();
    }, &ran);
    window.BitBtn5->click();
    // The first search left no message behind, as this list holds just the one from the second.
    EXPECT_EQ(messages.Messages(), QStringList{QString::fromUtf8(NothingFoundMessage)});
}

TEST_F(TunczniowieTest, SearchingAnEmptyRegisterSaysSo)
{
    // Cleared before the window is built, so it starts with an empty list.
    d.Students.clear();
    Tunczniowie window(d, 1, 1);
    window.show();
    // No driver is queued: the search must stop at the message without opening its dialog.
    window.BitBtn5->click();
    EXPECT_EQ(messages.Messages(), QStringList{QString::fromUtf8(EmptyRegisterMessage)});
}

TEST_F(TunczniowieTest, DeletingTheSelectedRowsAndChoosingATutor)
{
    // The teacher is added before the window is built, so that the tutor box can list her.
    d.Teachers.append(Tnauczyciel{});
    d.Teachers[0].FirstName = QStringLiteral("Olga");
    d.Teachers[0].Surname = QStringLiteral("Wrona");
    Tunczniowie window(d, 0, 0); // all classes
    window.show();
    // Rows 0 and 2 are not neighbours. Once one student is deleted the later ones move down, so
    // wrong bookkeeping would remove Jan in place of Ewa.
    window.ListBox1->item(0)->setSelected(true);
    window.ListBox1->item(2)->setSelected(true);
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć ucznia z listy?"));
    window.BitBtn4->click();
    ASSERT_EQ(d.Students.size(), 1);
    EXPECT_EQ(QString(d.Students[0].FirstName), QStringLiteral("Jan"));
    EXPECT_EQ(window.ListBox1->count(), 1);

    window.ChooseNode(2); // 1a
    ASSERT_TRUE(window.Panel3->isVisible());
    // One teacher gives two entries, because entry 0 stands for no tutor.
    EXPECT_EQ(window.ComboBox3->count(), 2);
    window.ComboBox3->setCurrentIndex(1);
    // QComboBox emits activated when the user picks an entry, not when the index is set from code,
    // so the test emits it itself.
    Q_EMIT window.ComboBox3->activated(1);
    // Tutors are numbered from 1, with 0 left for none, so teacher position 0 is stored as 1. The
    // indexes of Cohorts count from 0 and lead to 1a.
    EXPECT_EQ(d.Cohorts[0][0].FormTutor, 1);
}

// A button that its own press disables ("&Zmień dane" and "&Usuń pozycję"
// take the selection away) hands the focus to the student list, never to
// the next button, "Usuń wszystkich uczniów", where a stray Space would
// ask to delete every student.
TEST_F(TunczniowieTest, AButtonThatDisablesItselfLeavesTheFocusOnTheList)
{
    // One row for each button under test. The control is looked up in the window of the current
    // round, since every round builds a new one.
    struct Press {
        const char* button;
        std::function<QPushButton*(Tunczniowie&)> control;
        // Answers the question or works the dialog the press brings; `ran` is set when it ran.
        std::function<void(Tunczniowie&, bool& ran)> answer;
    };
    const Press presses[] = {
        {"&Zmień dane", [](Tunczniowie& w) { return w.BitBtn6; },
         [](Tunczniowie& w, bool& ran) {
             WhenModal<Tadd_uczen>(&w, [](Tadd_uczen* dialog) {
                 test::TypeInto(dialog->Edit1, QStringLiteral("Anita"));
                 dialog->BitBtn1->click(); // "Zmień"
             }, &ran);
         }},
        {"&Usuń pozycję", [](Tunczniowie& w) { return w.BitBtn4; },
         [this](Tunczniowie&, bool& ran) {
             // The question goes to the scripted service and not to a modal window, so there is no
             // driver to report back and `ran` is set here.
             messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć ucznia z listy?"));
             ran = true;
         }},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.button);
        // Each press alters the record, so every round starts from a fresh school. This has to
        // come before the window is built on it.
        d = School();
        Tunczniowie window(d, 1, 1);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(test::WaitUntil([&] { return window.isActiveWindow(); }));
        window.ListBox1->setCurrentRow(0);
        window.ListBox1->item(0)->setSelected(true);
        QPushButton* button = press.control(window);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        bool ran = false;
        press.answer(window, ran);
        // Space goes to the focused button itself, so it is disabled while it holds the focus.
        // This is the moment when Qt would pass the focus on to the next control.
        test::SendKeyClick(button, Qt::Key_Space);
        test::ProcessEventsFor(5);
        ASSERT_TRUE(ran);
        ASSERT_FALSE(button->isEnabled()) << "the press took the selection away";
        // A dialog the press opened has gone: the window is active again.
        window.activateWindow();
        // While no window is active, QApplication::focusWidget() is null, and the comparison below
        // would fail for the wrong reason.
        ASSERT_TRUE(test::WaitUntil([&] { return window.isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), window.ListBox1)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_FALSE(window.BitBtn2->hasFocus());
        // The second round begins with an empty message record.
        messages.ClearCalls();
    }
}

TEST_F(TunczniowieTest, TheMenuOpensTheStudentListAndTheGradeScales)
{
    test::ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    Tmain main(folder.path());
    main.StartupProjectPath = folder.filePath(QStringLiteral("Dokumenty/nowy.fpl"));
    main.show();
    ASSERT_TRUE(main.Listaklas1->isEnabled());
    ASSERT_TRUE(main.Skalaocen1->isEnabled());

    // Without cohorts the menu entry stays enabled but answers with a message. No driver is
    // queued, so an opened window would block here.
    main.Data().Cohorts.clear();
    main.Listaklas1->trigger();
    EXPECT_TRUE(messages.Saw(QStringLiteral("Lista uczniów nie jest dostępna, ponieważ nie ustalono liczby klas.")));

    // Replaces the contents of the main window's record in place; the next trigger then finds
    // classes and opens the list on the first one, 1a.
    main.Data() = School();
    bool ran = false;
    WhenModal<Tunczniowie>(&main, [](Tunczniowie* window) {
        EXPECT_EQ(window->Nodes()[window->ChosenNode()].Text, QStringLiteral("1a"));
        window->ListBox1->item(0)->setSelected(true);
        window->BitBtn8->click(); // "Wydruk listy klas" closes the window and prints
    }, &ran);
    // Returns once the list window has closed. Its print button has by then left the chosen class,
    // cohort 1 and class 1, in the record.
    main.Listaklas1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(main.Data().PrintKind, 4);
    EXPECT_EQ(main.Data().CurrentCohort, 1);
    EXPECT_EQ(main.Data().CurrentClass, 1);
    EXPECT_EQ(main.Data().DocDataRange, QList<qint32>{0});

    // The teachers page opens the class its teacher tutors, and shows the
    // tutor chosen in the window on closing.
    main.Data().Teachers.append(Tnauczyciel{});
    main.Data().Teachers[0].FirstName = QStringLiteral("Olga");
    main.Data().Teachers[0].Surname = QStringLiteral("Wrona");
    main.Data().Cohorts[0][1].FormTutor = 1;
    // The tutor was written straight into the class, so the links from teachers back to their
    // classes must be rebuilt before the page reads them. AfterProjectChanged then refreshes the
    // page.
    RebuildTutorLinks(main.Data());
    main.TeachersPage1->AfterProjectChanged();
    main.ShowPage(1);
    ASSERT_TRUE(main.TeachersPage1->SpeedButton43->isEnabled());
    // The list has one row for 1b now and two once 1a is added, although there is still one
    // teacher.
    ASSERT_EQ(main.TeachersPage1->ListBox1->count(), 1);
    main.TeachersPage1->ListBox1->setCurrentRow(0);
    // Reset, or the true left by the previous window would hide a driver that did not run.
    ran = false;
    WhenModal<Tunczniowie>(&main, [](Tunczniowie* window) {
        EXPECT_EQ(window->Nodes()[window->ChosenNode()].Text, QStringLiteral("1b"));
        // Olga already tutors 1b, so choosing her for 1a as well must raise her count to 2 and not
        // move her.
        window->ChooseNode(2); // 1a
        window->ComboBox3->setCurrentIndex(1);
        Q_EMIT window->ComboBox3->activated(1);
        window->BitBtn1->click();
    }, &ran);
    main.TeachersPage1->SpeedButton43->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(main.Data().Teachers[0].TutoredCount, 2);
    EXPECT_EQ(main.TeachersPage1->ListBox1->count(), 2);

    ran = false;
    WhenModal<Tskalaocen>(&main, [this](Tskalaocen* dialog) {
        EXPECT_EQ(dialog->ComboBox1->count(), 2);
        // The name is supplied before the click, because the button asks for it while the click is
        // being handled.
        messages.AnswerInput(QStringLiteral("Punkty"), QStringLiteral("Wprowadź nazwę"));
        dialog->BitBtn6->click();
        EXPECT_EQ(dialog->ComboBox1->currentText(), QStringLiteral("Punkty"));
        EXPECT_FALSE(dialog->StringGrid1->isVisible()); // no grades yet
        EXPECT_FALSE(dialog->BitBtn4->isEnabled());
        dialog->BitBtn1->click();
    }, &ran);
    main.Skalaocen1->trigger();
    ASSERT_TRUE(ran);
    ASSERT_EQ(main.Data().GradeScales.size(), 3);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own on the same school
// and scripted services.
class TskalaocenTest : public TunczniowieTest {};

TEST_F(TskalaocenTest, TypedCellsAreStoredLowerCaseAndOnlyWhenChanged)
{
    Tskalaocen dialog(d);
    dialog.show();
    StringGrid* grid = dialog.StringGrid1;
    ASSERT_TRUE(grid->isVisible());
    // The 13 grades of the first scale, with no heading row: grid row i is grade i, and the
    // columns are symbol, abbreviation and full name.
    ASSERT_EQ(grid->RowCount(), 13);
    auto typeInto = [grid](int col, int row, const QString& text) { test::TypeIntoCell(grid, col, row, text); };
    // A typed symbol is made lower case and cut to its first character, so "Bz" is stored as "b".
    // The full name is made lower case but keeps its length.
    typeInto(0, 2, QStringLiteral("Bz"));
    typeInto(2, 2, QStringLiteral("DOSTATECZNY PLUS"));
    EXPECT_EQ(QString(d.GradeScaleGrades[0][2].Symbol), QStringLiteral("b"));
    EXPECT_EQ(QString(d.GradeScaleGrades[0][2].FullName), QStringLiteral("dostateczny plus"));
    EXPECT_EQ(grid->Cell(0, 2), QStringLiteral("b"));
    // Typing and going back to the opening text keeps the two-character symbol.
    typeInto(0, 6, QStringLiteral("1!"));
    EXPECT_EQ(QString(d.GradeScaleGrades[0][6].Symbol), QStringLiteral("1!"));

    // The last grade of a scale: the grid hides and the delete buttons go off.
    dialog.ComboBox1->setCurrentIndex(1);
    Q_EMIT dialog.ComboBox1->activated(1);
    ASSERT_EQ(grid->RowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Always deletes the first row, so the loop does not depend on which row the dialog
        // selects after a deletion.
        grid->SetSelection(0, 0);
        dialog.BitBtn4->click();
    }
    EXPECT_TRUE(d.GradeScaleGrades[1].isEmpty());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(dialog.BitBtn4->isEnabled());
    EXPECT_FALSE(dialog.BitBtn5->isEnabled());

    // Deleting every scale hides the panel; only new and restore act.
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć wszystkie skale ocen?"));
    dialog.BitBtn8->click();
    EXPECT_FALSE(dialog.Panel3->isVisible());
    EXPECT_FALSE(dialog.BitBtn7->isEnabled());
    EXPECT_FALSE(dialog.BitBtn10->isEnabled());
    // Zachowanie was linked to scale 2. Deleting all scales resets the link to 0, unlike a
    // restore, which leaves subject links alone.
    EXPECT_EQ(d.Subjects[3].GradeScale, 0);
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz przywrócić standardową skalę ocen?"));
    // Restoring must work from the state with no scales at all and bring back both the two entries
    // and the hidden panel.
    dialog.BitBtn9->click();
    EXPECT_EQ(dialog.ComboBox1->count(), 2);
    EXPECT_TRUE(dialog.Panel3->isVisible());
}

// The headings and a new grade's texts show whole in their columns at this
// system's font: "Symbol" does not run into "Skrót", nor "[skrót]" into
// "[wpisz nazwę]".
TEST_F(TskalaocenTest, HeadingsAndANewGradeFitTheirColumns)
{
    Tskalaocen dialog(d);
    dialog.show();
    // The new grade is appended with placeholder texts, which are what has to fit. They are read
    // from the record, so the test follows them if they change.
    dialog.BitBtn3->click();
    StringGrid* grid = dialog.StringGrid1;
    const Tocena added = d.GradeScaleGrades[0].last();
    const QString texts[] = {added.Symbol.str(), added.Abbreviation.str(), added.FullName.str()};
    const QFontMetrics metrics(grid->font());
    QList<QLabel*> headings;
    // The headings are found by their text. The outer loop runs in column order, so headings[i]
    // belongs to column i, provided each title occurs exactly once, which the size check makes
    // sure of.
    for (const char* title : {"Symbol", "Skrót", "Pełna nazwa"}) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(title))
                headings.append(label);
        }
    }
    ASSERT_EQ(headings.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Asks for six pixels beyond the measured text, since a cell needs some room around it.
        EXPECT_GE(grid->ColWidth(i), metrics.horizontalAdvance(texts[i]) + 6) << texts[i].toStdString();
        EXPECT_GE(headings[i]->width(), headings[i]->sizeHint().width());
        // Neighbouring headings may touch but not overlap: the right edge of one must not pass the
        // left edge of the next.
        if (i > 0) {
            EXPECT_LE(headings[i - 1]->geometry().right(), headings[i]->geometry().left());
        }
    }
}

TEST_F(TskalaocenTest, TheSixtyFifthGradeIsRefusedWithTheMessage)
{
    Tskalaocen dialog(d);
    dialog.show();
    // Filling the scale directly saves 50 clicks from 13 grades to 63. The dialog does not see
    // this change by itself, so the grid is refreshed before the button is used.
    d.GradeScaleGrades[0].resize(63);
    dialog.UpdateGradeGrid();
    dialog.BitBtn3->click();
    // The 64th grade is still accepted and is selected as row 63. The next press leaves the list
    // at 64, and the one recorded message comes from that press.
    EXPECT_EQ(d.GradeScaleGrades[0].size(), 64);
    EXPECT_EQ(dialog.StringGrid1->Row(), 63);
    dialog.BitBtn3->click();
    EXPECT_EQ(d.GradeScaleGrades[0].size(), 64);
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Nie można wprowadzić więcej niż 64 pozycji.")});
}

} // namespace
} // namespace quib
