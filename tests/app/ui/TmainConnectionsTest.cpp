// The pages, the class tool and the dialogs speak to the main window through
// signals it connects. One table works every such control the way a user
// does and checks what the window opens or sets in answer, so a connection
// left out or given the wrong receiver shows here.
#include "app/ui/Tmain.h"

#include "editors/ClassMap.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "platform/ui/StringGrid.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "project/ProjectFile.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ProjectFileTexts.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/ui/TimetablePage.h"
#include "timetable/ui/Ttip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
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
    QStringList opened;
    QList<QDialog*> worked;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (worked.contains(dialog)) {
            dialog->reject();
            return;
        }
        opened.append(QString::fromLatin1(dialog->metaObject()->className()).remove(QStringLiteral("quib::")));
        worked.append(dialog);
        if (!(inside && inside(dialog)))
            dialog->reject();
    });
    watch.start();
    act();
    test::ProcessEventsFor(10);
    watch.stop();
    return opened;
}

class TmainConnectionsTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // SmallSchool's 1a and 1b, Matematyka in 1b's curriculum and a room
        // for it: the automatic pick has a lesson to place.
        ProjectData school = test::SchoolFixture()
                                 .FormPeriod()
                                 .Subject(QStringLiteral("Matematyka"))
                                 .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1})
                                 .Cohort()
                                 .Class(QStringLiteral("a"), 28)
                                 .Tutor(0)
                                 .Class(QStringLiteral("b"), 26)
                                 .Curriculum(1, 4)
                                 .Room(QStringLiteral("12"), 30)
                                 .StandardHours(6)
                                 .ShapePlan()
                                 .Lesson(0, 0, 1, 0)
                                 .Build();
        const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/plan.fpl")));
        ASSERT_TRUE(SaveProject(school, path));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = path;
        window->resize(1200, 900);
        window->show();
    }

    std::unique_ptr<Tmain> window;
};

TEST_F(TmainConnectionsTest, EveryConnectedPageControlReachesWhatItOpensOrSets)
{
    Tmain* w = window.get();
    auto showTimetable = [w] { w->Wywietl3->trigger(); };
    auto showTeacherPlans = [w] {
        w->Dyury1->trigger();
        w->TeacherPlans->StringGrid4->SetSelection(0, 1); // Nowak's lesson in 1a
    };
    auto selectClass = [w] {
        w->SpeedButton2->click();
        w->Data().CurrentCohort = 1;
        w->Data().CurrentClass = 1;
        w->ShowClassInTool();
    };
    auto selectLesson = [w] {
        w->Wywietl3->trigger();
        w->Timetable->StringGrid2->SetSelection(0, 1); // Nowak's lesson in 1a
    };
    auto closePicker = [w] {
        if (w->Timetable->Tip()->isVisible())
            w->Timetable->Tip()->SpeedButton15->click(); // "Anuluj"
        w->Data().Plan[0][0].SplitState = 0;
    };
    // A press on the grid and a double click there, Shift held down.
    auto shiftDoubleClick = [w](int column, int gridRow) {
        QWidget* viewport = w->Timetable->StringGrid2->viewport();
        const QPointF at = QPointF(w->Timetable->StringGrid2->CellRect(column, gridRow).center());
        const QPointF global = viewport->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::ShiftModifier);
            QCoreApplication::sendEvent(viewport, &event);
        }
    };
    auto documentSays = [w](const QString& part) {
        const PageDocument& document = w->PrintPageWidget()->Document();
        for (int p = 1; p <= document.PageCount(); ++p)
            for (const DrawOp& op : document.Page(p).Ops)
                if (op.String.contains(part))
                    return true;
        return false;
    };
    QImage mapBefore;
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

    struct Row {
        const char* control;
        std::function<void()> show;             // the page or state the control is worked on
        std::function<void()> work;             // the user's press
        QStringList opens;                      // the modal windows, in order
        std::function<void()> check = {};       // what else the window set
        std::function<bool(QDialog*)> inside = {}; // work inside an opened window
    };
    const Row rows[] = {
        {"timetable: Godziny lekcyjne", showTimetable,
         [&] {
             messages.AnswerYes(QStringLiteral("Czy chcesz kontynuować?"));
             w->Timetable->SpeedButton24->click();
         },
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
             ASSERT_TRUE(w->Timetable->Tip()->SpeedButton3->isVisible());
             w->Timetable->Tip()->SpeedButton3->click();
         },
         {QStringLiteral("TDopasuj")}, closePicker},
        {"timetable: Shift and a double click on an empty cell", showTimetable,
         [&] { shiftDoubleClick(1, 2); }, {},
         [w] {
             const Tkomorka& cell = w->Data().Plan[1][1]; // Monday, lesson 2, 1b
             EXPECT_TRUE(cell.Weeks[1].HasLesson());
             EXPECT_EQ(cell.Weeks[1].Subject, 2) << "Matematyka";
         }},
        {"timetable: back-quote key", showTimetable,
         [w] { test::SendKeyClick(w->Timetable->StringGrid2, Qt::Key_QuoteLeft); }, {},
         [w] { EXPECT_TRUE(w->Kolorowekomrki1->isChecked()); }},
        {"menu: Podpowiedz dla komórki", showTimetable, [w] { w->Podpowiedzdlakomrki1->trigger(); }, {},
         [w] {
             EXPECT_EQ(w->Timetable->HintsEnabled(), w->Podpowiedzdlakomrki1->isChecked());
             EXPECT_EQ(w->TeacherPlans->HintsEnabled(), w->Podpowiedzdlakomrki1->isChecked());
         }},
        {"teachers' timetables: Pokaż na planie zajęć", showTeacherPlans,
         [w] { w->TeacherPlans->Pokanaplaniezaj1->trigger(); }, {},
         [w] {
             EXPECT_EQ(w->CurrentPage, 3);
             EXPECT_EQ(w->Timetable->StringGrid2->Row(), 1);
         }},
        {"teachers' timetables: Godziny lekcyjne", showTeacherPlans,
         [&] {
             messages.AnswerYes(QStringLiteral("Czy chcesz kontynuować?"));
             w->TeacherPlans->SpeedButton49->click();
         },
         {QStringLiteral("Tgodz_lekcyjne")}},
        {"teachers' timetables: Wykaz sal", showTeacherPlans, [w] { w->TeacherPlans->SpeedButton53->click(); },
         {QStringLiteral("Tfsale")}},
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
             Q_EMIT w->TeachersPage1->Edit3->textEdited(w->TeachersPage1->Edit3->text());
         },
         {}, [w] { EXPECT_TRUE(w->ClassTool->ComboBox1->itemText(1).contains(QStringLiteral("Kowalczyk"))); }},
        {"teachers page: a qualification renamed", [w] { w->SpeedButton1->click(); },
         [&] {
             messages.AnswerInput(QStringLiteral("Matma"));
             QListWidget* list = w->TeachersPage1->CheckListBox1;
             const QPoint at = list->visualItemRect(list->item(1)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         {}, [w] { EXPECT_EQ(w->ClassTool->CheckListBox1->item(1)->text(), QStringLiteral("Matma")); }},
        {"classes page: Lista uczniów dla tej klasy", selectClass,
         [w] { w->Classes->Listauczniw1->trigger(); }, {QStringLiteral("Tunczniowie")}},
        {"class tool: Edytuj szkoły", selectClass, [w] { w->ClassTool->SpeedButton10->click(); },
         {QStringLiteral("Tszkola")}},
        {"class tool: a class symbol typed",
         [&] {
             selectClass();
             mapBefore = w->Classes->ClassMapBitmap;
         },
         [w] {
             w->ClassTool->Edit1->setText(QStringLiteral("c"));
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
             w->PrintPageWidget()->Options->SpeedButton2->click(); // "Wybierz klasę"
             ASSERT_EQ(w->CurrentPage, 2);
             const QPoint at = ClassBoxOrigin(w->Classes->Map, 0, 1) + QPoint(20, 15);
             test::SendMousePress(w->Classes->PaintBox1, at);
             test::SendMouseRelease(w->Classes->PaintBox1, at);
         },
         {},
         [&] {
             EXPECT_EQ(w->CurrentPage, 4);
             EXPECT_TRUE(documentSays(QStringLiteral("1b"))) << "the printout of the class picked";
         }},
        {"print page: Jaki wydruk?", [w] { w->SpeedButton16->click(); }, [w] { w->SpeedButton19->click(); }, {},
         [w] {
             EXPECT_TRUE(w->PrintPageWidget()->PopupMenu1->isVisible());
             w->PrintPageWidget()->PopupMenu1->hide();
         }},
        {"print page: a kind chosen", [w] { w->SpeedButton16->click(); },
         [w] { w->PrintPageWidget()->KindItems[PrintClassList - 1]->trigger(); }, {},
         [w] { EXPECT_EQ(w->Label1->text(), PrintKindCaption(PrintClassList)); }},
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
        test::ProcessEventsFor(5);
        const QStringList opened = ModalsOpenedBy(row.work, row.inside);
        EXPECT_EQ(opened, row.opens);
        if (row.check)
            row.check();
        messages.ClearCalls();
    }
}

} // namespace
} // namespace quib
