/*
 * Drives the teachers' timetable page, whose grid has a column per teacher, over a two-class
 * school and checks its size, hints, popup menu, scrolling and the view it shares with the
 * timetable page. Each test hands a project to Open, which copies it into the fixture and builds
 * both pages over that copy, so a later change to the copy reaches the page at its next build. The
 * tests then send mouse events or call slots by hand and read back the widgets, the editing state
 * and the recorded messages. Plan rows count from 0 and grid rows stand one higher, since grid row
 * 0 holds the names.
 */
#include "timetable/ui/TeacherPlanPage.h"

#include "platform/ui/StringGrid.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/PlanCellHint.h"
#include "timetable/ui/TimetablePage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

// Positions in the order School() adds things; the form period takes subject 0. Plan cells hold
// the position plus one, so Maths is written there as 2 and 0 is left to mean no subject.
constexpr int Maths = 1, Polish = 2;
constexpr int Nowak = 0, Kowalski = 1;
constexpr int C1a = 0, C1b = 1;

// Returned unbuilt, so that a test can add lessons to the shaped plan before it calls Build. The
// order of the calls fixes the constants above: a subject put before Matematyka would shift what
// Maths means.
test::SchoolFixture School()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject(QStringLiteral("Język polski"))
        .Teacher("Anna", "Nowak", {Maths})
        .Teacher("Jan", "Kowalski", {Polish}, 5)
        .Room("101")
        .Cohort()
        .Class("a", 20)
        .Class("b", 20)
        .StandardHours(6)
        .ShapePlan();
    return f;
}

class TeacherPlanPageTest : public ::testing::Test {
protected:
    // The pages work on the fixture's own copy, not on the argument, which may be a temporary. The
    // timetable page is made first because the teachers' page takes it by reference.
    void Open(const ProjectData& data)
    {
        d = data;
        timetable = std::make_unique<TimetablePage>(d, state);
        page = std::make_unique<TeacherPlanPage>(d, state, *timetable);
        QObject::connect(page.get(), &TeacherPlanPage::PlanCellWanted,
                         [this](int column, int gridRow) { shownOnPlan = {column, gridRow}; });
        page->resize(1000, 700);
        page->show();
        // The timetable page is not shown here, so its grid is built by hand; the teachers' grid
        // takes its column width from that grid's.
        timetable->BuildPlanGrid();
        page->PageShown();
        test::ProcessEventsFor(20);
    }
    StringGrid* Grid() const { return page->StringGrid4; }

    // The order of the members matters: the stores stand before the objects that install them, and
    // the pages come after the data and state they work on. Destruction runs backwards, so the
    // teachers' page goes before the timetable page and both before the project.
    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d;
    PlanEditState state;
    std::unique_ptr<TimetablePage> timetable;
    std::unique_ptr<TeacherPlanPage> page;
    // Stays at -1, -1 until the page asks for a cell of the timetable.
    std::pair<int, int> shownOnPlan{-1, -1};
};

TEST_F(TeacherPlanPageTest, CellHintsOffLeaveNoHintOverAnotherCell)
{
    Open(School().Lesson(0, C1b, Polish, Kowalski, 0).Build());
    page->SetHintsEnabled(true);
    QWidget* viewport = Grid()->viewport();
    // The lesson is in plan row 0, hence grid row 1.
    test::SendMouseMove(viewport, Grid()->CellRect(Kowalski, 1).center());
    EXPECT_EQ(viewport->toolTip(), QStringLiteral("Klasa 1b\rJęzyk polski\rsala 101"));

    // "Podpowiedz dla komórki" unticked, then the mouse over an empty cell.
    page->SetHintsEnabled(false);
    // The remembered cell is cleared too, so the empty hint below does not rest on a position kept
    // from the first move.
    state.HintColumn = -1;
    state.HintRow = -1;
    test::SendMouseMove(viewport, Grid()->CellRect(Nowak, 3).center());
    EXPECT_EQ(viewport->toolTip(), QString()) << "no hint while hints are off";
}

TEST_F(TeacherPlanPageTest, TheGridHasAColumnPerTeacherAndARowPerPlanRow)
{
    Open(School().Lesson(0, C1b, Polish, Kowalski, 0).Build());
    EXPECT_EQ(Grid()->ColCount(), 2);
    EXPECT_EQ(Grid()->RowCount(), d.Plan.size() + 1);
    EXPECT_EQ(page->StringGrid5->RowCount(), d.Plan.size() + 1);
    EXPECT_EQ(Grid()->Col(), 0);
    EXPECT_EQ(Grid()->Row(), 1);
    // Indexed by plan row, then teacher. The entry names the class by its column plus one, so 1b
    // gives 2.
    EXPECT_EQ(page->TeacherPlan()[0][Kowalski].Weeks[1].Column, C1b + 1);
    EXPECT_EQ(Grid()->DefaultColWidth(), timetable->StringGrid2->DefaultColWidth() + 40);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TeacherPlanPageTest, LessonsWithoutTeacherAreReportedOnlyWhileThePrintPageIsCurrent)
{
    Open(School().Lesson(0, C1a, Maths).Build());
    EXPECT_TRUE(messages.Calls().isEmpty());
    // The lesson is counted even while nothing is reported; only the message depends on the print
    // page being current.
    EXPECT_EQ(page->LessonsWithoutTeacherCount, 1);
    page->SetPrintPageCurrent(true);
    page->BuildTeacherPlan();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].contains(QStringLiteral("nie przydzielono wszystkich nauczycieli: 1a\r")));
}

TEST_F(TeacherPlanPageTest, AStoppedBuildKeepsTheGridAndPaintsNothingBeyondTheTable)
{
    Open(School().Build());
    const int rows = Grid()->RowCount();
    // Five lessons of Nowak at Monday 1 (four weeks of 1a and week 1 of 1b)
    // and a new teacher.
    for (int w = 1; w <= 4; ++w) {
        d.Plan[0][C1a].Weeks[w].Subject = Maths + 1;
        d.Plan[0][C1a].Weeks[w].Teacher = Nowak + 1;
    }
    d.Plan[0][C1b].Weeks[1].Subject = Maths + 1;
    d.Plan[0][C1b].Weeks[1].Teacher = Nowak + 1;
    // With three teachers in the data, a completed build would give three columns, so the two
    // found below show that the old size was kept.
    d.Teachers.append(d.Teachers[0]);
    page->BuildTeacherPlan();
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Plan został źle przygotowany.")});
    EXPECT_EQ(Grid()->ColCount(), 2) << "the size of the last complete build";
    EXPECT_EQ(Grid()->RowCount(), rows);
    Grid()->repaint(); // paints every visible cell without reading outside the table
}

TEST_F(TeacherPlanPageTest, TheWeekSelectorsAndTheRoomSwitchFollowEachOther)
{
    Open(School().Build());
    // The index is set in code and the handler is then called by hand, standing in for a user's
    // choice. Index 1 is week 2: the shown week is the index plus one throughout.
    page->ComboBox5->setCurrentIndex(1);
    page->ComboBox5Change();
    EXPECT_EQ(timetable->ComboBox4->currentIndex(), 1);
    EXPECT_EQ(d.ShownWeek, 2);
    EXPECT_EQ(page->Label36->text(), QStringLiteral("Dwutygodniowy rozkład zajęć - Plan zamienny"));

    timetable->SetShownWeek(4);
    EXPECT_EQ(page->ComboBox5->currentIndex(), 3);
    page->SpeedButton56->click();
    EXPECT_EQ(page->ComboBox5->currentIndex(), 0);
    EXPECT_EQ(d.ShownWeek, 1);

    // The switch is tried from both sides: a click on this page clears the timetable's box, then a
    // click on that box sets this page's button again.
    page->SpeedButton45->click();
    EXPECT_FALSE(timetable->checkbox2->isChecked());
    timetable->checkbox2->click();
    EXPECT_TRUE(page->SpeedButton45->isChecked());

    page->SpeedButton46->click();
    EXPECT_FALSE(timetable->checkbox1->isChecked());
    EXPECT_FALSE(page->StringGrid5->isVisible());
    // Asked relative to its page, because the timetable page itself is not shown and isVisible
    // would be false whatever the switch did.
    EXPECT_FALSE(timetable->StringGrid3->isVisibleTo(timetable.get()));

    const int width = Grid()->DefaultColWidth();
    page->SpeedButton50->click();
    EXPECT_GT(Grid()->DefaultColWidth(), width) << "zoom in reaches both grids";
}

TEST_F(TeacherPlanPageTest, ThePageFollowsTheViewTheTimetablePageChanges)
{
    Open(School().Build());
    const int normalWidth = Grid()->DefaultColWidth();
    timetable->SpeedButton26->click();
    EXPECT_GT(Grid()->DefaultColWidth(), normalWidth);
    EXPECT_EQ(Grid()->DefaultColWidth(), timetable->StringGrid2->DefaultColWidth() + 40);
    // Below the smallest zoom both grids keep the smallest zoom's size.
    for (int z = NormalPlanZoomTenths + 1; z >= MinPlanZoomTenths - 1; --z)
        timetable->SpeedButton27->click();
    // The loop clicks two times more than the steps from one above normal down to the smallest
    // zoom, so the last clicks have to be ignored by both pages.
    const PlanZoomLayout smallest = ComputePlanZoom(MinPlanZoomTenths, timetable->CellDisplay().BaseColumnWidth);
    EXPECT_EQ(Grid()->DefaultRowHeight(), smallest.RowHeight);
    EXPECT_EQ(Grid()->DefaultColWidth(), timetable->StringGrid2->DefaultColWidth() + 40);
    timetable->SpeedButton28->click();
    EXPECT_EQ(Grid()->DefaultColWidth(), normalWidth);

    // Runs downwards because the selector starts at index 0: this way each choice is a real
    // change.
    for (int item : {3, 2, 1, 0}) {
        timetable->ComboBox4->setCurrentIndex(item);
        timetable->ComboBox4Change();
        EXPECT_EQ(page->ComboBox5->currentIndex(), item);
        EXPECT_EQ(page->Label36->text(), RotationTitle(item));
    }
    timetable->SetShownWeek(3);
    timetable->SpeedButton37->click();
    EXPECT_EQ(page->ComboBox5->currentIndex(), 0);

    timetable->checkbox2->click();
    EXPECT_FALSE(page->SpeedButton45->isChecked());
    timetable->checkbox1->click();
    EXPECT_FALSE(page->SpeedButton46->isChecked());
    EXPECT_FALSE(page->StringGrid5->isVisible());
    timetable->checkbox1->click();
    EXPECT_TRUE(page->StringGrid5->isVisible());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TeacherPlanPageTest, ThePopupMenuBelongsToLessonCellsOfRowsBelowTheNames)
{
    Open(School().Lesson(2, C1b, Polish, Kowalski, 0).Build());
    QWidget* viewport = Grid()->viewport();

    // A right click on a name selects row 1 of the column and opens nothing.
    test::SendMousePress(viewport, Grid()->CellRect(Kowalski, 0).center(), Qt::RightButton);
    test::SendMouseRelease(viewport, Grid()->CellRect(Kowalski, 0).center(), Qt::RightButton);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Grid()->Col(), Kowalski);
    EXPECT_FALSE(page->PopupMenuSet);
    EXPECT_FALSE(page->PopupMenu5->isVisible());

    // On an empty cell both items are disabled.
    page->StringGrid4SelectCell(Kowalski, 1);
    page->PopupMenu5Popup();
    EXPECT_TRUE(page->PopupMenuSet);
    EXPECT_FALSE(page->Pokanaplaniezaj1->isEnabled());
    EXPECT_FALSE(page->Informacjeoklasie1->isEnabled());

    // On Kowalski's lesson at lesson 3 the jump goes to 1b's cell.
    const QPoint lesson = Grid()->CellRect(Kowalski, 3).center();
    test::SendMousePress(viewport, lesson, Qt::RightButton);
    // The menu is waited for, as it need not be open when the sent press returns.
    ASSERT_TRUE(test::WaitUntil([&] { return page->PopupMenu5->isVisible(); }, 2000));
    EXPECT_TRUE(page->Pokanaplaniezaj1->isEnabled());
    EXPECT_TRUE(page->Informacjeoklasie1->isEnabled());
    page->PopupMenu5->hide();
    page->Pokanaplaniezaj1->trigger();
    // The signal carries the class column and the grid row: plan row 2 of the fixture's lesson
    // arrives as 3.
    EXPECT_EQ(shownOnPlan, std::make_pair(C1b, 3));
}

TEST_F(TeacherPlanPageTest, ShowTeacherPlanCellSelectsTheNameCell)
{
    Open(School().Build());
    // The row argument is one higher than the grid row, so 1 means the row of names, where the
    // menu is not available.
    page->ShowTeacherPlanCell(Kowalski, 1);
    EXPECT_EQ(Grid()->Col(), Kowalski);
    EXPECT_EQ(Grid()->Row(), 0);
    EXPECT_FALSE(page->PopupMenuSet);
}

TEST_F(TeacherPlanPageTest, ShowTeacherPlanCellScrollsAndTheLeftPanelFollows)
{
    Open(School().Build());
    // A low window, so that the rows do not all fit and showing the last one has to scroll.
    page->resize(1000, 250);
    test::ProcessEventsFor(20);
    const int last = int(d.Plan.size());
    page->ShowTeacherPlanCell(Nowak, last + 1);
    EXPECT_EQ(Grid()->Col(), Nowak);
    EXPECT_EQ(Grid()->Row(), last);
    EXPECT_GT(Grid()->TopRow(), 0) << "the last lesson is out of view at the start";
    EXPECT_FALSE(Grid()->CellRect(Nowak, last).isEmpty()) << "in view";
    EXPECT_EQ(page->StringGrid5->TopRow(), Grid()->TopRow()) << "the left panel follows";
    // With equal heights the two grids show the same rows at the same top row; otherwise the
    // labels would drift from their lessons at the bottom.
    EXPECT_EQ(page->StringGrid5->height(), Grid()->viewport()->height());
    EXPECT_TRUE(page->PopupMenuSet);
}

} // namespace
} // namespace quib
