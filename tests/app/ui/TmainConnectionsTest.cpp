// The pages, the class tool and the dialogs speak to the main window through
// signals it connects. One table works every such control the way a user
// does and checks what the window opens or sets in answer, so a connection
// left out or given the wrong receiver shows here.
#include "app/ui/Tmain.h"

#include "editors/ClassMap.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tgodz_lekcyjne.h"
#include "editors/ui/Tktool.h"
#include "platform/ui/StringGrid.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "project/ProjectFile.h"
#include "school/Messages.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ProjectFileTexts.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/Wizard.h"
#include "timetable/ui/TSprawdz.h"
#include "timetable/ui/TWizard.h"
#include "timetable/ui/TimetablePage.h"
#include "timetable/ui/Ttip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

// While `act` runs, every modal window that comes up is noted by its class
// and handed to `inside` (which may work it and returns true when it did),
// else closed as cancelled.
QStringList ModalsOpenedBy(const std::function<void()>& act,
                           const std::function<bool(QDialog*)>& inside = {})
{
    // `opened` is the answer, one class name per window in the order they came up. `worked` holds
    // the windows themselves, so that a later tick knows one it has already handed over.
    QStringList opened;
    QList<QDialog*> worked;
    QTimer watch;
    // The timer has to be running before `act` starts: a modal window blocks `act` in an event
    // loop of its own, and these ticks are what reaches the window from within that loop.
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A tick between windows, or before a window is on the screen, does nothing; a later tick
        // looks again.
        if (!dialog || !dialog->isVisible())
            return;
        // Still up at a later tick, so the work inside did not close it, or a window opened from
        // it has closed again. It is rejected, since `act` can't return while it runs, and it is
        // not noted twice.
        if (worked.contains(dialog)) {
            dialog->reject();
            return;
        }
        // Qt gives the class name with its namespace: "quib::Tfsale" is noted as "Tfsale", the
        // form the table uses.
        opened.append(QString::fromLatin1(dialog->metaObject()->className()).remove(QStringLiteral("quib::")));
        worked.append(dialog);
        // With no `inside`, or when it returns false for this window, the window is cancelled at
        // once.
        if (!(inside && inside(dialog)))
            dialog->reject();
    });
    watch.start();
    act();
    // The watch keeps ticking a little after `act` returns, so a window opened from a queued event
    // is noted too.
    test::ProcessEventsFor(10);
    watch.stop();
    return opened;
}

// Calls `paint` at each paint of `widget`.
class PaintWatch : public QObject {
public:
    // The watch has no parent and is not owned by the widget. Qt drops the filter when the watch
    // is destroyed, so whatever `paint` refers to has to live as long as the watch does.
    PaintWatch(QWidget* widget, std::function<void()> paint) : paint_(std::move(paint))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter sees the event before the widget does, so `paint` reads the state that is about
        // to be drawn. Returning false lets the widget go on and paint.
        if (event->type() == QEvent::Paint)
            paint_();
        return false;
    }

private:
    std::function<void()> paint_;
};

// The scripted answers, each question run as a modal window runs: what
// waits to be painted is painted while it is asked.
class ModalLikeMessages : public MessageService {
public:
    explicit ModalLikeMessages(MessageService& answers) : answers_(answers) {}
    // Processes the waiting events, then asks for the answer. The return type follows the call, so
    // the same helper serves the int, bool and QString questions.
    template <class Answer>
    auto Asked(Answer answer)
    {
        QCoreApplication::processEvents();
        return answer();
    }
    int ShowMessageOk(const QString& text) override { return Asked([&] { return answers_.ShowMessageOk(text); }); }
    int AskYesNo(const QString& text) override { return Asked([&] { return answers_.AskYesNo(text); }); }
    int AskTwoButtons(const QString& text, const QString& first, const QString& second) override
    {
        return Asked([&] { return answers_.AskTwoButtons(text, first, second); });
    }
    int AskTwoButtonsExplicit(const QString& text, const QString& first, const QString& second) override
    {
        return Asked([&] { return answers_.AskTwoButtonsExplicit(text, first, second); });
    }
    QString AskNumber(const QString& text, const QString& defaultText) override
    {
        return Asked([&] { return answers_.AskNumber(text, defaultText); });
    }
    // `text` is captured by reference, so what the scripted answer writes into it reaches the
    // caller.
    bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text) override
    {
        return Asked([&] { return answers_.InputQueryDialog(caption, prompt, text); });
    }

private:
    // Not owned: the answers have to outlive this wrapper. Calls and queued answers stay with
    // them, so a test scripts and inspects the wrapped object as usual.
    MessageService& answers_;
};

// Saves a small school as a project in the test's own folder and opens a main window on it. The
// folder and the scripted messages come from ProgramSeams.
class TmainConnectionsTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // SmallSchool's 1a and 1b, Matematyka in 1b's curriculum and a room
        // for it (the automatic pick has a lesson to place), an elective
        // group with ten of 1b, and a complex of schools.
        ProjectData school = test::SchoolFixture()
                                 .FormPeriod()
                                 .Subject(QStringLiteral("Matematyka"))
                                 .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1})
                                 .Cohort()
                                 .Class(QStringLiteral("a"), 28)
                                 .Tutor(0)
                                 .Class(QStringLiteral("b"), 26)
                                 .Curriculum(1, 4)
                                 .Elective(QStringLiteral("Mat"), 1, {test::Member{1, 2, 10}})
                                 .ComplexSchools({QStringLiteral("Liceum"), QStringLiteral("Technikum")})
                                 .Room(QStringLiteral("12"), 30)
                                 .StandardHours(6)
                                 .ShapePlan()
                                 .Lesson(0, 0, 1, 0)
                                 .Build();
        // The project is written before the window exists, and its path is handed over between
        // construction and show(), so the window has a project to open by the time it is shown.
        const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/plan.fpl")));
        ASSERT_TRUE(SaveProject(school, path));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = path;
        window->resize(1200, 900);
        window->show();
    }

    // Destroyed before the ProgramSeams base, so the folder and the scripted messages are still
    // there while the window goes down.
    std::unique_ptr<Tmain> window;
};

// The rows run in order on one window and one project, and what a row changes stays changed unless
// it is put back: after the cleared hour the plan has 5 hours, after the added class the cohort
// has 4 entries. Moving or adding a row can therefore alter what later rows find. A row that
// leaves a picker, a mode or a toggle on undoes it in its check.
TEST_F(TmainConnectionsTest, EveryConnectedPageControlReachesWhatItOpensOrSets)
{
    Tmain* w = window.get();
    auto showTimetable = [w] { w->Wywietl3->trigger(); };
    auto showTeacherPlans = [w] {
        w->Dyury1->trigger();
        w->TeacherPlans->StringGrid4->SetSelection(0, 1); // Nowak's lesson in 1a
    };
    // Opens the classes page and makes 1a the current class in both the project and the class
    // tool.
    auto selectClass = [w] {
        w->SpeedButton2->click();
        // These two count from 1, unlike the Cohorts lists and the map helpers below: 1 and 1 mean
        // Cohorts[0][0], the class whose symbol a later row edits.
        w->Data().CurrentCohort = 1;
        w->Data().CurrentClass = 1;
        w->ShowClassInTool();
    };
    // "Godziny lekcyjne" of a plan page, its question answered "Tak".
    auto lessonHours = [&](QToolButton* button) {
        // `button` is copied because the parameter is gone when the row runs; `messages` is a
        // member and needs a named capture of its own.
        return [&messages = messages, button] {
            // The answer is queued when the row runs, not when the table is built, so it is there
            // just before the click that asks for it.
            messages.AnswerYes(QStringLiteral("Czy chcesz kontynuować?"));
            button->click();
        };
    };
    auto selectLesson = [w] {
        w->Wywietl3->trigger();
        w->Timetable->StringGrid2->SetSelection(0, 1); // Nowak's lesson in 1a
    };
    // Leaves the first cell as the later rows expect it: the picker closed if it is still up, and
    // the split state the row had set by hand back at 0.
    auto closePicker = [w] {
        if (w->Timetable->Tip()->isVisible())
            w->Timetable->Tip()->SpeedButton15->click(); // "Anuluj"
        w->Data().Plan[0][0].SplitState = 0;
    };
    // A press on the grid and a double click there, Shift held down.
    auto shiftDoubleClick = [w](int column, int gridRow) {
        // The grid's mouse events go to its viewport, and the cell's rectangle is used in the
        // viewport's coordinates.
        QWidget* viewport = w->Timetable->StringGrid2->viewport();
        const QPointF at = QPointF(w->Timetable->StringGrid2->CellRect(column, gridRow).center());
        const QPointF global = viewport->mapToGlobal(at);
        // The order Qt delivers for a real double click: the second press arrives as a
        // double-click event, and each press has its release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // The button state after the event: a release leaves nothing held, while the button
            // that caused the event is the left one throughout. Shift travels in the event itself,
            // so no key has to be pressed.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::ShiftModifier);
            QCoreApplication::sendEvent(viewport, &event);
        }
    };
    // The texts drawn on all pages of the current printout, in drawing order; operations without
    // text are left out.
    auto documentTexts = [w] {
        QStringList texts;
        const PageDocument& document = w->PrintPageWidget()->Document();
        // Pages are numbered from 1, so the last one is PageCount() itself.
        for (int p = 1; p <= document.PageCount(); ++p)
            for (const DrawOp& op : document.Page(p).Ops)
                if (!op.String.isEmpty())
                    texts.append(op.String);
        return texts;
    };
    // Selects an entry on the class map with a plain click. Both numbers count from 0, so (0, 1)
    // is 1b; the point lies 20 to the right of the box's origin and 15 below it.
    auto pressBox = [w](int cohort, int entry) {
        const QPoint at = ClassBoxOrigin(w->Classes->Map, cohort, entry) + QPoint(20, 15);
        test::SendMousePress(w->Classes->PaintBox1, at);
        test::SendMouseRelease(w->Classes->PaintBox1, at);
    };
    auto doubleClickBox = [w](int cohort, int entry) {
        QWidget* map = w->Classes->PaintBox1;
        const QPoint at = ClassBoxOrigin(w->Classes->Map, cohort, entry) + QPoint(20, 15);
        test::SendMousePress(map, at);
        test::SendMouseRelease(map, at);
        QTest::mouseDClick(map, Qt::LeftButton, {}, at);
    };
    // Filled by a row's `show` and compared in its `check`. They stand outside the table because
    // the row's functions share them by reference.
    QImage mapBefore;
    int rowsBefore = 0;
    // The lessons the plan held at each paint of the timetable grid while
    // the wizard ran.
    QList<int> lessonsPainted;
    // Installed for the whole table, but a count is noted only while the wizard runs. The list is
    // declared before the watch and so outlives it.
    PaintWatch paints(w->Timetable->StringGrid2->viewport(), [&] {
        if (w->WizardRunning)
            lessonsPainted.append(test::PlacedLessons(w->Data()));
    });
    // Wraps the same scripted answers; the one row that needs painting during a question installs
    // it for its own press.
    ModalLikeMessages modalMessages(messages);
    // Makes an `inside` function that presses the button with the given object name. A window
    // without such a button yields false, and the watch then cancels it.
    auto clickIn = [](const char* button) {
        return [button](QDialog* dialog) {
            auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
            if (!b)
                return false;
            // After the watch's turn: a window the button opens runs its own loop.
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        };
    };

    // `check` and `inside` default to empty so that a row can end after `opens`; the loop and the
    // watch test them before calling. An empty `opens` is an expectation as well: no modal window
    // may come up.
    struct Row {
        const char* control;
        std::function<void()> show;             // the page or state the control is worked on
        std::function<void()> work;             // the user's press
        QStringList opens;                      // the modal windows, in order
        std::function<void()> check = {};       // what else the window set
        std::function<bool(QDialog*)> inside = {}; // work inside an opened window
    };
    // Button pointers passed as arguments, such as those given to lessonHours, are read while the
    // table is built, so the pages have to exist by then. What stands inside a lambda is read when
    // its row runs.
    const Row rows[] = {
        {"timetable: Godziny lekcyjne", showTimetable, lessonHours(w->Timetable->SpeedButton24),
         {QStringLiteral("Tgodz_lekcyjne")}},
        {"timetable: Wykaz sal", showTimetable, [w] { w->Timetable->SpeedButton31->click(); },
         {QStringLiteral("Tfsale")}},
        {"timetable: Sprawdz", showTimetable, [w] { w->Timetable->SpeedButton36->click(); },
         {QStringLiteral("TSprawdz")}},
        {"timetable: Sprawdź całość", showTimetable, [w] { w->Timetable->Sprawdcao1->trigger(); },
         {QStringLiteral("TSprawdz")}},
        {"timetable: Sprawdź kolumnę", showTimetable, [w] { w->Timetable->Sprawdzkolumn1->trigger(); },
         {QStringLiteral("TSprawdz")}},
        {"timetable: Kreator", showTimetable, [w] { w->Timetable->SpeedButton34->click(); },
         {QStringLiteral("TWizard")}},
        {"timetable: Space", selectLesson, [w] { test::SendKeyClick(w->Timetable->StringGrid2, Qt::Key_Space); },
         {QStringLiteral("TDopasuj")}},
        {"timetable: the cell menu's Podział na grupy/tygodnie", selectLesson,
         [w] { w->Timetable->Podzielnatygodnie1->trigger(); }, {QStringLiteral("TDopasuj")}},
        {"timetable: the picker's Podział na tygodnie",
         [&] {
             selectLesson();
             w->Data().Plan[0][0].SplitState = 1; // a split cell: the picker only shows it
         },
         [w] {
             w->Timetable->SpeedButton25->click();
             // A failed ASSERT leaves only this lambda. The row still goes on to compare the
             // windows opened, and so do the rows after it.
             ASSERT_TRUE(w->Timetable->Tip()->SpeedButton3->isVisible());
             w->Timetable->Tip()->SpeedButton3->click();
         },
         {QStringLiteral("TDopasuj")}, closePicker},
        {"timetable: Shift and a double click on an empty cell", showTimetable,
         [&] { shiftDoubleClick(1, 2); }, {},
         [w] {
             // Grid row 1 shows index 0, as the lesson in 1a at (0, 1) is Plan[0][0]. The double
             // click at column 1, row 2 therefore belongs to Plan[1][1].
             const Tkomorka& cell = w->Data().Plan[1][1]; // Monday, lesson 2, 1b
             EXPECT_TRUE(cell.Weeks[1].HasLesson());
             // Subjects count from 1 here: the school was given the form period first and
             // Matematyka second.
             EXPECT_EQ(cell.Weeks[1].Subject, 2) << "Matematyka";
         }},
        {"timetable: Kreator, the plan cleared first", showTimetable,
         [&] {
             messages.AnswerYes(QString::fromUtf8(WizardClearQuestion));
             // Only for this press do questions let waiting paints through. Without it the clear
             // question would be answered without the event loop turning, and the grid would have
             // no chance to paint there.
             ScopedMessageService asking(modalMessages);
             w->Timetable->SpeedButton34->click();
         },
         {QStringLiteral("TWizard"), QStringLiteral("TSprawdz")},
         [&] {
             // A zero among the counts, together with lessons placed at the end, shows that the
             // empty plan was painted in between and was not the final result.
             EXPECT_TRUE(lessonsPainted.contains(0)) << "the cleared plan shown while the wizard works";
             EXPECT_GT(test::PlacedLessons(w->Data()), 0);
         },
         [](QDialog* dialog) {
             // Called for the TSprawdz window that follows as well; there the cast gives null, and
             // the watch closes that window.
             auto* wizard = qobject_cast<TWizard*>(dialog);
             if (!wizard)
                 return false;
             wizard->CheckBox5->setChecked(true); // the plan cleared first
             // Pressed only after the watch's turn is over: the run opens another modal window,
             // and the watch has to be free to tick for it.
             QTimer::singleShot(0, wizard, [wizard] { wizard->BitBtn1->click(); });
             return true;
         }},
        {"timetable: Sprawdz, Pokaż",
         [w] {
             w->Wywietl3->trigger();
             // Both boxes start unchecked, so finding them checked afterwards can only come from
             // the work in the row.
             w->Timetable->checkbox3->setChecked(false);
             w->Timetable->checkbox4->setChecked(false);
         },
         [w] { w->Timetable->SpeedButton36->click(); }, {QStringLiteral("TSprawdz")},
         [w] {
             EXPECT_TRUE(w->Timetable->checkbox3->isChecked()) << "the error markers shown";
             EXPECT_TRUE(w->Timetable->checkbox4->isChecked());
         },
         [](QDialog* dialog) {
             auto* check = qobject_cast<TSprawdz*>(dialog);
             if (!check)
                 return false;
             // The array may hold empty places and hidden buttons. The first visible one is
             // pressed, and without one the row fails, since there would be nothing to follow.
             for (QPushButton* show : check->Show) {
                 if (show && show->isVisible()) {
                     QTimer::singleShot(0, show, [show] { show->click(); });
                     return true;
                 }
             }
             ADD_FAILURE() << "no error to show";
             return false;
         }},
        {"timetable: back-quote key", showTimetable,
         [w] { test::SendKeyClick(w->Timetable->StringGrid2, Qt::Key_QuoteLeft); }, {},
         [w] { EXPECT_TRUE(w->Kolorowekomrki1->isChecked()); }},
        {"menu: Podpowiedz dla komórki", showTimetable, [w] { w->Podpowiedzdlakomrki1->trigger(); }, {},
         [w] {
             // Compared with the menu item's own state, not with true: the item toggles, and what
             // counts is that both pages follow it, whichever way it went.
             EXPECT_EQ(w->Timetable->HintsEnabled(), w->Podpowiedzdlakomrki1->isChecked());
             EXPECT_EQ(w->TeacherPlans->HintsEnabled(), w->Podpowiedzdlakomrki1->isChecked());
         }},
        {"teachers' timetables: Pokaż na planie zajęć", showTeacherPlans,
         [w] { w->TeacherPlans->Pokanaplaniezaj1->trigger(); }, {},
         [w] {
             EXPECT_EQ(w->CurrentPage, 3);
             // Row 1 is the first lesson of the grid, the one selected on the teachers' page
             // before the command.
             EXPECT_EQ(w->Timetable->StringGrid2->Row(), 1);
         }},
        {"teachers' timetables: Godziny lekcyjne", showTeacherPlans, lessonHours(w->TeacherPlans->SpeedButton49),
         {QStringLiteral("Tgodz_lekcyjne")}},
        {"teachers' timetables: Wykaz sal", showTeacherPlans, [w] { w->TeacherPlans->SpeedButton53->click(); },
         {QStringLiteral("Tfsale")}},
        {"teachers' timetables: Godziny lekcyjne, the last hour cleared",
         [&] {
             showTeacherPlans();
             // Read before the dialog, since the check can only tell that the grid was reshaped by
             // comparing with the old count.
             rowsBefore = w->TeacherPlans->StringGrid4->RowCount();
         },
         lessonHours(w->TeacherPlans->SpeedButton49), {QStringLiteral("Tgodz_lekcyjne")},
         [&] {
             // The school starts with 6 standard hours, and the dialog removes the last one.
             EXPECT_EQ(w->Data().LessonHourCount, 5);
             EXPECT_NE(w->TeacherPlans->StringGrid4->RowCount(), rowsBefore) << "the grid follows the new shape";
         },
         [](QDialog* dialog) {
             auto* hours = qobject_cast<Tgodz_lekcyjne*>(dialog);
             if (!hours)
                 return false;
             QTimer::singleShot(0, hours, [hours] {
                 // Rows count from 0, so 5 is the sixth hour.
                 hours->SelectRow(5);
                 hours->SpeedButton15->click(); // "Wyczyść pole": the sixth hour goes
                 // The dialog has to be accepted within this call: if it were still up at the
                 // watch's next tick, it would be rejected.
                 hours->BitBtn1->click(); // "&Ok"
             });
             return true;
         }},
        {"teachers' timetables: Informacje o klasie", showTeacherPlans,
         [w] { w->TeacherPlans->Informacjeoklasie1->trigger(); }, {QStringLiteral("Tunczniowie")}},
        {"teachers page: Plan zajęć", [w] { w->SpeedButton1->click(); },
         [w] { w->TeachersPage1->SpeedButton54->click(); }, {}, [w] { EXPECT_EQ(w->CurrentPage, 5); }},
        {"teachers page: Drukuj plan zajęć", [w] { w->SpeedButton1->click(); },
         [w] { w->TeachersPage1->SpeedButton42->click(); }, {},
         [w] {
             EXPECT_EQ(w->CurrentPage, 4);
             EXPECT_EQ(w->Data().PrintKind, PrintTeacherTimetable);
             EXPECT_EQ(w->Label1->text(), PrintKindCaption(PrintTeacherTimetable)) << "the page's title";
         }},
        {"teachers page: Lista uczniów", [w] { w->SpeedButton1->click(); },
         [w] { w->TeachersPage1->SpeedButton43->click(); }, {QStringLiteral("Tunczniowie")}},
        {"teachers page: a surname typed", [w] { w->SpeedButton1->click(); },
         [w] {
             w->TeachersPage1->Edit3->setText(QStringLiteral("Kowalczyk"));
             // QLineEdit sends textEdited only for a user's typing, not for setText, so the signal
             // the page listens to is sent by hand.
             Q_EMIT w->TeachersPage1->Edit3->textEdited(w->TeachersPage1->Edit3->text());
         },
         {}, [w] { EXPECT_TRUE(w->ClassTool->ComboBox1->itemText(1).contains(QStringLiteral("Kowalczyk"))); }},
        {"teachers page: a qualification renamed", [w] { w->SpeedButton1->click(); },
         [&] {
             // The new name has to be waiting before the double click, because the input question
             // is asked during it.
             messages.AnswerInput(QStringLiteral("Matma"));
             QListWidget* list = w->TeachersPage1->CheckListBox1;
             // Item 1 is the second entry, Matematyka; the check looks at the same place in the
             // class tool's list.
             const QPoint at = list->visualItemRect(list->item(1)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         {}, [w] { EXPECT_EQ(w->ClassTool->CheckListBox1->item(1)->text(), QStringLiteral("Matma")); }},
        {"classes page: Lista uczniów dla tej klasy", selectClass,
         [w] { w->Classes->Listauczniw1->trigger(); }, {QStringLiteral("Tunczniowie")}},
        {"classes page: a double click on the class", selectClass, [&] { doubleClickBox(0, 0); },
         {QStringLiteral("TPrzedmioty")}},
        {"classes page: Szkoły", selectClass, [w] { w->Classes->SpeedButton41->click(); }, {},
         [w] {
             EXPECT_NE(w->ClassTool->Label16->palette().color(QPalette::WindowText), QColor(Qt::black))
                 << "the tool names the school in its colour";
             // Pressed again to switch the school colours off; the row that picks a school for a
             // range requires the button to be unchecked.
             w->Classes->SpeedButton41->click();
         }},
        {"classes page: a class added, then Wydruk",
         [&] {
             w->SpeedButton2->click();
             pressBox(0, 1);
         },
         [w] {
             w->Classes->SpeedButton7->click(); // a class after 1b
             w->SpeedButton16->click();
             // Print kinds count from 1 and the menu items from 0, hence the minus one.
             w->PrintPageWidget()->KindItems[PrintGeneralTimetable - 1]->trigger();
         },
         {},
         [&] {
             // Also guards the next line, which reads the entry at index 2.
             ASSERT_EQ(w->Data().Cohorts[0].size(), 4) << "1a, 1b, the new class and the group";
             // The program picks the new class's symbol, so the expected heading is built from the
             // data. Should that symbol be b as well, the heading "1b" belongs to two columns and
             // is counted twice.
             const QString added = QStringLiteral("1") + w->Data().Cohorts[0][2].Symbol.str();
             EXPECT_EQ(documentTexts().count(added), added == QStringLiteral("1b") ? 2 : 1)
                 << "the new class's column: " << documentTexts().join(QLatin1Char('|')).left(80).toStdString();
         }},
        {"class tool: Przypisz klasę",
         [&] {
             w->SpeedButton2->click();
             pressBox(0, 2); // the elective group
             // Taken after the press, so the drawing done for the selection is already in it and
             // only the change made by the pick can differ. QImage compares by content.
             mapBefore = w->Classes->ClassMapBitmap;
         },
         [w] { w->ClassTool->SpeedButton3->click(); }, {},
         [&] {
             EXPECT_EQ(w->Data().ClassMapMode, 1);
             EXPECT_NE(w->Classes->ClassMapBitmap, mapBefore) << "the map drawn for the pick";
             // Esc ends the pick, which is checked here and also keeps the mode from reaching the
             // next rows.
             test::SendKeyClick(w, Qt::Key_Escape);
             EXPECT_EQ(w->Data().ClassMapMode, 0);
         }},
        {"class tool: a school chosen for a range of classes",
         [w] {
             w->SpeedButton2->click();
             QWidget* map = w->Classes->PaintBox1;
             // A press on 1a, a move to 1b and the release there select both classes as a range.
             test::SendMousePress(map, ClassBoxOrigin(w->Classes->Map, 0, 0) + QPoint(20, 15));
             test::SendMouseMove(map, ClassBoxOrigin(w->Classes->Map, 0, 1) + QPoint(20, 15));
             test::SendMouseRelease(map, ClassBoxOrigin(w->Classes->Map, 0, 1) + QPoint(20, 15));
             ASSERT_TRUE(w->ClassTool->Panel7->isVisible());
             // The schools have to be hidden at the start, or the checked button at the end would
             // prove nothing.
             ASSERT_FALSE(w->Classes->SpeedButton41->isChecked());
         },
         [&] {
             messages.AnswerYes(QStringLiteral("Czy na pewno chcesz zmienić dla zaznaczonych klas szkołę"));
             QComboBox* schools = w->ClassTool->ComboBox3;
             schools->setCurrentIndex(schools->count() - 1);
             // setCurrentIndex does not send activated, which QComboBox keeps for a user's choice,
             // so it is sent here. The last entry is Technikum, the second school, hence the 2 in
             // the check.
             Q_EMIT schools->activated(schools->count() - 1);
         },
         {},
         [w] {
             EXPECT_EQ(w->Data().Cohorts[0][0].School, 2);
             EXPECT_TRUE(w->Classes->SpeedButton41->isChecked()) << "the map shows the schools";
             w->Classes->SpeedButton41->click();
         }},
        {"class tool: Edytuj szkoły", selectClass, [w] { w->ClassTool->SpeedButton10->click(); },
         {QStringLiteral("Tszkola")}},
        {"class tool: a class symbol typed",
         [&] {
             selectClass();
             mapBefore = w->Classes->ClassMapBitmap;
         },
         [w] {
             w->ClassTool->Edit1->setText(QStringLiteral("c"));
             // As with the surname, setText alone would not reach the tool's handler.
             Q_EMIT w->ClassTool->Edit1->textEdited(QStringLiteral("c"));
         },
         {},
         [&] {
             EXPECT_EQ(w->Data().Cohorts[0][0].Symbol.str(), QStringLiteral("c"));
             EXPECT_NE(w->Classes->ClassMapBitmap, mapBefore) << "the map drawn afresh";
         }},
        {"print options: a class picked on the class list",
         [w] {
             w->SpeedButton16->click();
             w->PrintPageWidget()->KindItems[PrintClassTimetable - 1]->trigger();
         },
         [w] {
             // The button leads to the classes page, where the next click on a class is taken as
             // the answer and brings the print page back.
             w->PrintPageWidget()->Options->SpeedButton2->click(); // "Wybierz klasę"
             ASSERT_EQ(w->CurrentPage, 2);
             const QPoint at = ClassBoxOrigin(w->Classes->Map, 0, 1) + QPoint(20, 15);
             test::SendMousePress(w->Classes->PaintBox1, at);
             test::SendMouseRelease(w->Classes->PaintBox1, at);
         },
         {},
         [&] {
             EXPECT_EQ(w->CurrentPage, 4);
             // The class may stand inside a longer text, so a text containing "1b" is enough;
             // equality is not asked for.
             const QStringList texts = documentTexts();
             EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                     [](const QString& t) { return t.contains(QStringLiteral("1b")); }))
                 << "the printout of the class picked";
         }},
        {"print page: Jaki wydruk?", [w] { w->SpeedButton16->click(); }, [w] { w->SpeedButton19->click(); }, {},
         [w] {
             // A menu is not a QDialog, so the watch does not note it and `opens` stays empty. It
             // is hidden again so that it does not catch the next row's input.
             EXPECT_TRUE(w->PrintPageWidget()->PopupMenu1->isVisible());
             w->PrintPageWidget()->PopupMenu1->hide();
         }},
        {"print page: a kind chosen", [w] { w->SpeedButton16->click(); },
         [w] { w->PrintPageWidget()->KindItems[PrintClassList - 1]->trigger(); }, {},
         [w] { EXPECT_EQ(w->Label1->text(), PrintKindCaption(PrintClassList)); }},
        {"students window: Wydruk listy klas", [w] { w->SpeedButton1->click(); }, [w] { w->Listaklas1->trigger(); },
         {QStringLiteral("Tunczniowie")},
         [w] {
             // The students window is modal, so its button is pressed from inside it. The print
             // page, the stored kind and the title are then checked separately, since each could
             // be left behind on its own.
             EXPECT_EQ(w->CurrentPage, 4);
             EXPECT_EQ(w->Data().PrintKind, PrintClassList);
             EXPECT_EQ(w->Label1->text(), PrintKindCaption(PrintClassList));
         },
         clickIn("BitBtn8")},
        {"menu: Standartowa liczba uczniów", [w] { w->SpeedButton2->click(); },
         [&] {
             messages.AnswerNumber(QStringLiteral("31"));
             w->Standartowaliczbauczniw1->trigger();
         },
         {}, [w] { EXPECT_EQ(w->Classes->StandardClassSize(), 31); }},
        {"new year: Lista uczniów", [w] { w->SpeedButton1->click(); },
         [w] { w->Rozpocznijnowyrokszkolny1->trigger(); },
         {QStringLiteral("Tnowyrok"), QStringLiteral("Tunczniowie")}, {}, clickIn("BitBtn5")},
        {"school information: the school maps", [w] { w->SpeedButton1->click(); },
         [w] { w->Informacjeoszkole1->trigger(); }, {QStringLiteral("Tszkola"), QStringLiteral("Tmapaszkoly")}, {},
         clickIn("BitBtn6")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        row.show();
        // Gives the page shown a moment to lay itself out and paint, because the work step takes
        // its positions from the widgets.
        test::ProcessEventsFor(5);
        const QStringList opened = ModalsOpenedBy(row.work, row.inside);
        // The order counts as well as the names. A mismatch does not stop the loop, so one run
        // reports every row that fails, each under its own trace.
        EXPECT_EQ(opened, row.opens);
        if (row.check)
            row.check();
        // Calls recorded in this row are dropped, so the next one starts with an empty record.
        messages.ClearCalls();
    }
}

} // namespace
} // namespace quib
