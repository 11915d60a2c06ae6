/*
 * Tests the timetable page with its lesson picker, and the painter that draws the grid's cells.
 * The page tests open the page over a copied project, send keys and mouse events, and compare plan
 * cells, widgets and messages with what the edit should leave; questions are answered by scripts
 * queued before the action that asks them. The painting tests need no page: they give paint
 * decisions to the painter and look at pixels, many against a reference drawn in a plainer way, so
 * that kept pictures, fits and widths cannot change the result. Plan rows count from 0, while grid
 * rows stand one higher because grid row 0 is the header.
 */
#include "timetable/ui/TimetablePage.h"

#include "platform/ui/StringGrid.h"
#include "timetable/ui/Ttip.h"
#include "timetable/ui/PlanPageParts.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/PlanViewAt.h"
#include "timetable/TwelveWeeks.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/InkColumns.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quib {
namespace {

// Passed for the teacher and the room of a lesson that has neither.
constexpr int None = test::NoIndex;
// Positions in the order School() adds the subjects. A plan cell stores the position plus one, so
// Maths is 2 there and 0 means no lesson.
constexpr int FormPeriod = 0, Maths = 1, Polish = 2, Computing = 3;
// Columns: 0 1a, 1 1b, 2 2a, 3 the elective group "inf" of cohort 1.
constexpr int C1a = 0, C1b = 1, C2a = 2, CInf = 3;

// Returned unbuilt so that tests can add lessons, rooms and teachers before Build. Several numbers
// are relied on below: 1a lists two subjects, so its picker has two rows; 2a has two hours of
// Maths, so two placed lessons leave nothing to choose; classes a hold 20 pupils, which makes a
// room of 10 too small. New teachers and rooms go after these, as the third teacher and the fourth
// room.
test::SchoolFixture School()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Język polski")
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {Maths, Computing})
        .NormalHours("08:00", "15:00")
        .Teacher("Jan", "Kowalski", {Polish}, 5)
        .NormalHours("08:00", "15:00")
        .Room("101")
        .Room("102")
        .Room("sg", 60, false)
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 4)
        .Curriculum(Polish, 2)
        .Tutor(1)
        .Class("b", 20)
        .Curriculum(Maths, 2)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 2)
        .StandardHours(6)
        .ShapePlan();
    return f;
}

class TimetablePageTest : public ::testing::Test {
protected:
    // The page works on the fixture's copy, so tests may change d afterwards and see the page
    // react. A test that opens twice destroys the old page first, since assigning d would
    // otherwise replace the data under a page still attached to it. The short event loop at the
    // end lets layout and first painting happen before cell positions are asked for.
    void Open(const ProjectData& data)
    {
        d = data;
        page = std::make_unique<TimetablePage>(d, state);
        page->resize(1000, 700);
        page->show();
        page->PageShown();
        test::ProcessEventsFor(20);
    }
    StringGrid* Grid() const { return page->StringGrid2; }
    // Owned by the page, so the pointer is good only until the page is replaced.
    Ttip* Tip() const { return page->Tip(); }
    // In viewport coordinates, which is where the mouse events are sent. The cell has to be in
    // view, so the tests that click stay near the top or scroll first.
    QPoint CellCentre(int column, int gridRow) const { return Grid()->CellRect(column, gridRow).center(); }

    // Sends the full sequence a real double click gives: press, release, double click, release. Qt
    // makes no double click out of two presses sent directly to a widget, so that event is built
    // by hand, and the last release leaves no button held down for the picker that has opened
    // meanwhile.
    void DoubleClick(int column, int gridRow)
    {
        QWidget* viewport = Grid()->viewport();
        const QPoint pos = CellCentre(column, gridRow);
        test::SendMousePress(viewport, pos);
        test::SendMouseRelease(viewport, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(viewport->mapToGlobal(pos)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dbl);
        test::SendMouseRelease(viewport, pos);
    }

    // The stores come before the objects that install them and the page comes last, so it is
    // destroyed while its data, state and message service still exist.
    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d;
    PlanEditState state;
    std::unique_ptr<TimetablePage> page;
};

// A plan row; the grid row of the same lesson is R + 1. The last argument is the six lesson hours
// a day that School() sets, and it must change with them.
const int R = test::PlanRowOf(1, 1, 6); // Monday, lesson 1

// ---------------------------------------------------------------------------
// the picker, driven by its controls

TEST_F(TimetablePageTest, InsertsALessonThroughThePicker)
{
    Open(School().Build());
    DoubleClick(C1a, R + 1);
    ASSERT_TRUE(Tip()->isVisible());
    EXPECT_EQ(Tip()->Label3->text(), QStringLiteral("Wychowawca dr Jan Kowalski"));
    // Matematyka and Język polski, the two subjects of 1a's curriculum.
    ASSERT_EQ(Tip()->StringGrid1->RowCount(), 2);
    EXPECT_FALSE(Tip()->SpeedButton2->isEnabled()) << "nothing to delete yet";

    // Język polski, room 2 typed, Kowalski by the keys, every two weeks.
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Down);
    EXPECT_EQ(Tip()->SubjectRow, 1);
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_2);
    // The row is waited for instead of being read at once, because a typed number need not be
    // taken up within the key event.
    ASSERT_TRUE(test::WaitUntil([&] { return Tip()->StringGrid2->Row() == 2; }, 3000)) << "typed room 2";
    // The keys go to the subject list although they move the teacher list. Row 0 there stands for
    // no teacher, so two presses lead past Nowak in row 1 to Kowalski in row 2.
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Z);
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Z);
    EXPECT_EQ(Tip()->StringGrid3->Row(), 2);
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_W);
    EXPECT_TRUE(Tip()->RadioButton2->isChecked());
    Tip()->SpeedButton1->click();

    EXPECT_FALSE(Tip()->isVisible());
    const Tkomorka& cell = d.Plan[R][C1a];
    // The values are room, subject, teacher and the elective mark. The numbers start from one:
    // room 2 is 102, subject 3 is Język polski and teacher 2 is Kowalski; 0 says that the lesson
    // is not an elective one.
    EXPECT_EQ(cell.Weeks[1], (Tlekcja{{}, 2, Polish + 1, 2, 0}));
    EXPECT_EQ(cell.Rotation, 2);
    EXPECT_EQ(page->Label26->text(), QStringLiteral("Język polski"));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TimetablePageTest, PickerWritesTheCellItWasOpenedForWhereverTheSelectionWent)
{
    Open(School().Build());
    Grid()->SetSelection(C1b, R + 1);
    // Opens the picker for the selected cell, 1b at lesson 1. The picker has to remember that cell
    // itself, because the selection moves before the lesson is confirmed.
    page->SpeedButton25Click();
    ASSERT_TRUE(Tip()->isVisible());
    Grid()->SetSelection(C2a, R + 3); // the user clicked elsewhere meanwhile
    Tip()->SpeedButton1->click();
    EXPECT_EQ(d.Plan[R][C1b].Weeks[1].Subject, Maths + 1);
    // Grid row R + 3 is plan row R + 2: the cell selected meanwhile must stay empty.
    EXPECT_EQ(d.Plan[R + 2][C2a].Weeks[1].Subject, 0);
}

TEST_F(TimetablePageTest, ElectiveColumnWritesAnElectiveLesson)
{
    Open(School().Build());
    Grid()->SetSelection(CInf, R + 1);
    page->SpeedButton25Click();
    ASSERT_TRUE(Tip()->isVisible());
    // In an elective column the box is set and locked. A lesson written there without the elective
    // mark would not match its column, so the key that toggles the box must respect the lock as
    // well.
    EXPECT_TRUE(Tip()->CheckBox1->isChecked());
    EXPECT_FALSE(Tip()->CheckBox1->isEnabled());
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_F); // disabled: no change
    EXPECT_TRUE(Tip()->CheckBox1->isChecked());
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(d.Plan[R][CInf].Weeks[1].Subject, Computing + 1);
    EXPECT_EQ(d.Plan[R][CInf].Weeks[1].IsElective, 1);
}

TEST_F(TimetablePageTest, RotationChangeThroughThePickerAsksBothWays)
{
    test::SchoolFixture f = School();
    // The last argument is the week. Three filled weeks give the cell a rotation of 3, which the
    // picker offers again as its third radio button.
    f.Lesson(R, C1a, Maths, 0, 0, 1).Lesson(R, C1a, Polish, 1, 1, 2).Lesson(R, C1a, Maths, 0, 0, 3);
    Open(f.Build());
    // The refusal comes first because it leaves the cell as it was; the second round then starts
    // from the same three lessons without opening the page again.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Grid()->SetSelection(C1a, R + 1);
        page->SpeedButton25Click();
        ASSERT_TRUE(Tip()->isVisible());
        EXPECT_TRUE(Tip()->RadioButton3->isChecked()) << "the cell's rotation";
        EXPECT_TRUE(Tip()->SpeedButton2->isEnabled());
        Tip()->RadioButton2->click();
        // The answer is queued before the click, since the question is asked and answered while
        // the click is being handled.
        if (yes)
            messages.AnswerYes(QStringLiteral("Został zmieniony podział na tygodnie"));
        else
            messages.AnswerNo(QStringLiteral("Został zmieniony podział na tygodnie"));
        Tip()->SpeedButton1->click();
        EXPECT_FALSE(Tip()->isVisible());
        if (!yes) {
            EXPECT_EQ(d.Plan[R][C1a].Rotation, 3) << "declined: the cell keeps its lessons";
            EXPECT_EQ(d.Plan[R][C1a].Weeks[2].Subject, Polish + 1);
        }
    }
    // After the consent the cell has two weeks and only the lesson just confirmed in week 1. The
    // Polish lesson of week 2 is cleared as well as week 3, although week 2 still exists in the
    // new rotation.
    EXPECT_EQ(d.Plan[R][C1a].Rotation, 2);
    EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1);
    EXPECT_EQ(d.Plan[R][C1a].Weeks[2].Subject, 0);
    EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Subject, 0);
}

TEST_F(TimetablePageTest, PickerInAlternateWeeksAndTheReadOnlyLayout)
{
    test::SchoolFixture f = School();
    f.Lesson(R, C1a, Maths, 0, 0, 1).Lesson(R, C1a, Maths, 0, 0, 2);
    f.Lesson(R + 1, C1b, Maths, 0, 0, 1);
    Open(f.Build());
    // Set on the open project: the picker reads the cell when it opens, so the page needs no
    // rebuild. This state alone turns the picker for 1b into its read-only layout further down.
    d.Plan[R + 1][C1b].SplitState = 1;
    page->SetShownWeek(2);
    Grid()->SetSelection(C1a, R + 1);
    page->SpeedButton25Click();
    ASSERT_TRUE(Tip()->isVisible());
    // The every-week choice is locked while week 2 is shown, and the cell's two lessons preselect
    // the two-week rotation. The key for the every-week choice must not get round the disabled
    // button.
    EXPECT_FALSE(Tip()->RadioButton1->isEnabled());
    EXPECT_TRUE(Tip()->RadioButton2->isChecked());
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_R); // radios disabled: no change
    EXPECT_TRUE(Tip()->RadioButton2->isChecked());
    test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Escape);
    EXPECT_FALSE(Tip()->isVisible());

    page->SetShownWeek(1);
    Grid()->SetSelection(C1b, R + 2);
    page->SpeedButton25Click();
    ASSERT_TRUE(Tip()->isVisible());
    // In the read-only layout the lists and the confirming button are disabled and the rotation
    // choices hidden, but deleting stays possible.
    EXPECT_EQ(Tip()->ReadOnly, 1);
    EXPECT_FALSE(Tip()->SpeedButton1->isEnabled());
    EXPECT_FALSE(Tip()->StringGrid1->isEnabled());
    EXPECT_FALSE(Tip()->StringGrid2->isEnabled());
    EXPECT_TRUE(Tip()->SpeedButton3->isVisibleTo(Tip()));
    EXPECT_FALSE(Tip()->RadioButton1->isVisibleTo(Tip()));
    EXPECT_TRUE(Tip()->SpeedButton2->isEnabled());
    // "&Usuń" goes through the grid's Delete key.
    Tip()->SpeedButton2->click();
    EXPECT_FALSE(Tip()->isVisible());
    EXPECT_EQ(d.Plan[R + 1][C1b].Weeks[1].Subject, 0);
}

// ---------------------------------------------------------------------------
// the insert command's questions, Delete

TEST_F(TimetablePageTest, InsertInWeekTwoWithAnEmptyMainWeekSwitchesToWeekOne)
{
    Open(School().Build());
    page->SetShownWeek(2);
    EXPECT_EQ(page->Label32->text(), QStringLiteral("Dwutygodniowy rozkład zajęć - Plan zamienny"));
    Grid()->SetSelection(C1a, R + 1);
    // The text is matched against the question, so the test also fails when a different question
    // comes up. In week 2 a lesson needs one in week 1 before it; consent only changes the week,
    // and the user has to start the insertion again.
    messages.AnswerYes(QStringLiteral("Czy chcesz przełączyć się na główny plan lekcji?"));
    test::SendKeyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(d.ShownWeek, 1);
    EXPECT_EQ(page->ComboBox4->currentIndex(), 0);
    EXPECT_EQ(page->Label32->text(), QStringLiteral("Tygodniowy rozkład zajęć - Plan Główny"));
    EXPECT_FALSE(Tip()->isVisible()) << "it only switches";
}

TEST_F(TimetablePageTest, InsertInWeekThreeBeyondRotationTwoOpensThePickerForWeekOne)
{
    Open(School().Lesson(R, C1a, Maths, 0, 0, 1).Lesson(R, C1a, Maths, 0, 0, 2).Build());
    page->SetShownWeek(3);
    Grid()->SetSelection(C1a, R + 1);
    // The cell is split into two weeks while week 3 is shown, so there is no week of its own to
    // edit. Unlike the case of an empty main week, consent both switches to week 1 and opens the
    // picker at once.
    messages.AnswerYes(QStringLiteral("podział dwu-tygodniowy"));
    page->SpeedButton25Click();
    EXPECT_EQ(d.ShownWeek, 1);
    EXPECT_TRUE(Tip()->isVisible());
    EXPECT_TRUE(Tip()->RadioButton1->isEnabled());
    Tip()->SpeedButton15->click();
}

TEST_F(TimetablePageTest, DeleteKeyByWeek)
{
    Open(School().Lesson(R, C1a, Maths, 0, 0, 1).Lesson(R, C1a, Polish, 1, 1, 2).Build());
    Grid()->SetSelection(C1a, R + 1);
    // In week 1 a cell that holds lessons of more than one week asks before it is cleared. On a
    // refusal the first lesson must still be there.
    messages.AnswerNo(QStringLiteral("więcej niż jeden przedmiot"));
    test::SendKeyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1);

    page->SetShownWeek(2);
    Grid()->SetSelection(C1a, R + 1);
    // No answer is queued: in week 2 only that week's lesson goes, without a question.
    test::SendKeyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(d.Plan[R][C1a].Weeks[2].Subject, 0);
    // Deleting clears the subject but leaves the room number. Whether a week holds a lesson is
    // therefore to be read from the subject, not from the room.
    EXPECT_EQ(d.Plan[R][C1a].Weeks[2].Room, 2);
    EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1);
}

// 1a's lesson of week 2 of two kept in week 1 (folded), Kowalski in room
// 102, beside 1b's week-1 lesson with Kowalski. In week 2, chosen in the week
// selector, 1a's cell shows no lesson: Delete leaves it as it is. A lesson
// written there through the picker makes the kept one week 1's: asked
// about, and on "Tak" kept without Kowalski; with "Przenoś" down, without
// the question.
TEST_F(TimetablePageTest, TheMarkedWeekOfAFoldedCellThroughTheKeysAndThePicker)
{
    for (const bool moveWithoutAsking : {false, true}) {
        SCOPED_TRACE(moveWithoutAsking ? "Przenoś down" : "Przenoś up");
        test::SchoolFixture f = School();
        f.Lesson(R, C1a, Maths, 1, 1, 1).Lesson(R, C1b, Maths, 1, 0, 1);
        // The folded state is made by hand: a rotation of 2 and a negative subject in week 2 as
        // its mark. Kowalski then stands in week 1 of both cells without being booked twice, which
        // the assertion confirms before anything is edited.
        ProjectData folded = f.Build();
        folded.Plan[R][C1a].Rotation = 2;
        folded.Plan[R][C1a].Weeks[2].Subject = -2;
        folded.Plan[R][C1b].Rotation = 2;
        ASSERT_EQ(test::SavedDoubleBookings(folded), QStringList{});
        Open(folded);
        if (moveWithoutAsking)
            page->checkbox5->click();

        // The week is chosen with a key in the selector, so the path from the widget to the shown
        // week is tested too, not only the setter.
        page->ComboBox4->setFocus();
        test::SendKeyClick(page->ComboBox4, Qt::Key_Down);
        ASSERT_EQ(d.ShownWeek, 2) << "the week selector";
        Grid()->SelectCell(C1a, R + 1);
        test::SendKeyClick(Grid(), Qt::Key_Delete);
        // The whole cell is compared, mark included. Clearing the kept lesson from a week in which
        // it is not shown would delete something the user cannot see.
        EXPECT_EQ(d.Plan[R][C1a], folded.Plan[R][C1a]) << "Delete where the week shows no lesson";
        EXPECT_TRUE(messages.Calls().isEmpty());

        test::SendKeyClick(Grid(), Qt::Key_Return);
        ASSERT_TRUE(Tip()->isVisible());
        EXPECT_FALSE(Tip()->RadioButton1->isEnabled());
        test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Z); // Nowak: Kowalski teaches 1b then
        ASSERT_EQ(Tip()->StringGrid3->Row(), 1);
        if (!moveWithoutAsking)
            messages.AnswerYes(QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela."));
        Tip()->SpeedButton1->click();
        EXPECT_FALSE(Tip()->isVisible());
        const Tkomorka& cell = d.Plan[R][C1a];
        // The new lesson has no room, subject 2 and teacher 1, Nowak.
        EXPECT_EQ(cell.Weeks[2], (Tlekcja{{}, 0, Maths + 1, 1, 0}));
        // The kept lesson has now become week 1's, where Kowalski already teaches 1b. It keeps
        // room 2 and its subject, and loses only the teacher, so that no one is booked twice.
        EXPECT_EQ(cell.Weeks[1], (Tlekcja{{}, 2, Maths + 1, 0, 0})) << "week 1's, without Kowalski";
        EXPECT_EQ(test::SavedDoubleBookings(d), QStringList{});
        EXPECT_EQ(messages.Texts().size(), moveWithoutAsking ? 0 : 1);
        // The count of questions must start from nothing in the second round, and the old page
        // must be gone before Open replaces its data.
        messages.ClearCalls();
        page.reset();
    }
}

// ---------------------------------------------------------------------------
// zoom, switches, hooks

// Painted, the header cells add up their columns' errors, and the page keeps
// each sum for the header's hint.
TEST_F(TimetablePageTest, PaintingTheGridKeepsTheColumnsErrorSums)
{
    Open(School().Lesson(R, C1a, Maths).Lesson(R + 1, C1a, Maths).Lesson(R, C2a, Maths).Build());
    // Fills the sums with -1, which differs from what 1a, 1b and 2a must end with, so a sum left
    // over from opening the page cannot pass for one written by this painting.
    for (Tkolumna& column : d.PlanColumns)
        column.ErrorCount = -1;
    QImage image(Grid()->viewport()->size(), QImage::Format_RGB32);
    // Rendering into an image paints at once, without waiting for the window system.
    Grid()->viewport()->render(&image);
    const PlanGridDrawOptions options;
    const test::PlanViewAt shown;
    const int height = Grid()->CellRect(C1a, 0).height();
    for (const int column : {C1a, C1b, C2a, CInf}) {
        // The expected sum comes from the same decision the header cell is painted from, for grid
        // row 0 and the cell height in use.
        EXPECT_EQ(d.PlanColumns[column].ErrorCount,
                  BuildCellPaint(d, state, shown.view, options, column, 0, false, height).ColumnErrorCount)
            << column;
    }
    EXPECT_GT(d.PlanColumns[C1a].ErrorCount, d.PlanColumns[C2a].ErrorCount);
    EXPECT_GT(d.PlanColumns[C2a].ErrorCount, 0);
    EXPECT_EQ(d.PlanColumns[C1b].ErrorCount, 0);
}

TEST_F(TimetablePageTest, ZoomButtonsAndCellSizes)
{
    Open(School().Build());
    // Enough clicks to reach the upper end: rows go from 21 to 42 pixels and columns from 70 to
    // 140, twice the normal size.
    for (int i = 0; i < 11; ++i)
        page->SpeedButton26->click();
    EXPECT_EQ(Grid()->DefaultRowHeight(), 42);
    EXPECT_EQ(Grid()->DefaultColWidth(), 140);
    EXPECT_EQ(page->StringGrid3->width(), 316);
    // Twenty clicks lead from the largest zoom to the smallest, where a row is 8 pixels high. The
    // left panel must take the same height, or its hours would not stand beside their lessons.
    for (int i = 0; i < 20; ++i)
        page->SpeedButton27->click();
    EXPECT_EQ(Grid()->DefaultRowHeight(), 8);
    EXPECT_EQ(page->StringGrid3->DefaultRowHeight(), 8);
    page->SpeedButton28->click();
    EXPECT_EQ(Grid()->DefaultRowHeight(), 21);
    EXPECT_EQ(Grid()->DefaultColWidth(), 70);

    Grid()->SelectCell(C1a, R + 1);
    EXPECT_TRUE(page->Panel25->isVisible());
    // Small cells of 25 pixels hide the panel that was shown for the selected lesson. Selecting
    // another cell must not bring it back, which is why the selection is moved once more.
    CellSettings mini;
    mini.CellSizeIndex = 1;
    mini.BaseColumnWidth = 25;
    page->SetCellSettings(mini);
    EXPECT_EQ(Grid()->DefaultColWidth(), 25);
    EXPECT_FALSE(page->Panel25->isVisible());
    Grid()->SelectCell(C1b, R + 1);
    EXPECT_FALSE(page->Panel25->isVisible());

    page->checkbox1->click();
    EXPECT_FALSE(page->StringGrid3->isVisible());
    EXPECT_FALSE(Grid()->SelectCell(C1a, 0)) << "the header row is never selected";
}

// The left panel shows each of its cells as that cell painted alone under a
// clip of its own shows it, over the window's colour, at every zoom, the
// first time and again from the pictures kept: the days, the lesson hours
// and the header, scrolled down to the second day too.
TEST_F(TimetablePageTest, TheLeftPanelShowsEachCellAsPaintedAlone)
{
    Open(School().Build());
    StringGrid* panel = page->StringGrid3;
    // Gives day and lesson for a row, worked out once and used for the expected pictures of both
    // scroll positions.
    const QList<PlanRowLabel> labels = PlanRowLabels(d);
    for (int z = MinPlanZoomTenths; z <= MaxPlanZoomTenths; ++z) {
        // The zoom is changed through the buttons, so the panel goes through the same updates as
        // for a user; only one of the two loops runs for a given zoom.
        while (page->ZoomTenths() > z)
            page->SpeedButton27->click();
        while (page->ZoomTenths() < z)
            page->SpeedButton26->click();
        ASSERT_EQ(page->ZoomTenths(), z);
        for (const int top : {1, 9}) {
            Grid()->SetTopRow(top);
            // The left panel must have taken over the new top row before its cell positions are
            // read for the expected picture.
            test::ProcessEventsFor(5);
            ASSERT_EQ(panel->TopRow(), Grid()->TopRow());
            QImage expected(panel->viewport()->size(), QImage::Format_RGB32);
            // The background the panel shows between and beyond its cells.
            expected.fill(panel->palette().color(QPalette::Window));
            QPainter p(&expected);
            for (int row = 0; row < panel->RowCount(); ++row) {
                for (int column = 0; column < 2; ++column) {
                    const QRect rect = panel->CellRect(column, row);
                    // Cells scrolled out of view have no rectangle.
                    if (rect.isEmpty())
                        continue;
                    const PlanRowLabel label = RowLabelOf(labels, row);
                    p.save();
                    // The clip confines each cell to its own rectangle, so a text too long for it
                    // cannot reach into a neighbour in the expected picture. A panel that lets one
                    // spill over then shows a difference.
                    p.setClipRect(rect);
                    PaintLeftPanelCell(p, rect,
                                       BuildLeftPanelSpec(d, state, column, row, label.Day, label.Lesson,
                                                          rect.height(), z));
                    p.restore();
                }
            }
            p.end();
            for (const char* pass : {"first", "again"}) {
                QImage image(panel->viewport()->size(), QImage::Format_RGB32);
                // Black, unlike the expected picture's background: any pixel the panel fails to
                // paint shows up as a difference. The second pass must give the same pixels from
                // the kept pictures.
                image.fill(Qt::black);
                panel->viewport()->render(&image);
                EXPECT_EQ(image, expected) << "zoom " << z << " top " << top << ' ' << pass;
            }
        }
    }
}

TEST_F(TimetablePageTest, CommandsOfOthersAreDisabledUntilOffered)
{
    Open(School().Build());
    EXPECT_FALSE(page->SpeedButton36->isEnabled());
    EXPECT_FALSE(page->SpeedButton34->isEnabled());
    EXPECT_FALSE(page->Sprawdzkolumn1->isEnabled());
    EXPECT_FALSE(page->Podzielnatygodnie1->isEnabled());

    QList<std::pair<int, int>> checked;
    // Connecting a receiver is not what enables a command. The button stays disabled until the
    // matching Offer call, which the checks after these connections establish.
    QObject::connect(page.get(), &TimetablePage::PlanCheckWanted, [] {});
    QObject::connect(page.get(), &TimetablePage::ColumnsCheckWanted,
                     [&](int first, int last) { checked.append({first, last}); });
    int splitRow = -1, splitColumn = -1;
    QString splitTitle;
    QObject::connect(page.get(), &TimetablePage::SplitDialogWanted, [&](int row, int column, const QString& title) {
        splitRow = row;
        splitColumn = column;
        splitTitle = title;
        // Checked inside the receiver: the page marks the row before it emits and takes the mark
        // away afterwards, so this holds only while the connected code runs. The last line of the
        // test sees it back at -1.
        EXPECT_EQ(state.SplitDialogRow, row) << "the row is marked while the dialog runs";
    });
    int wizards = 0;
    QObject::connect(page.get(), &TimetablePage::WizardWanted, [&wizards] { ++wizards; });
    EXPECT_FALSE(page->SpeedButton36->isEnabled()) << "connected is not yet offered";
    EXPECT_FALSE(page->Podzielnatygodnie1->isEnabled());
    // A key that runs a command not offered does nothing either.
    page->StringGrid3->SetSelection(0, 1);
    page->StringGrid3DblClick();
    EXPECT_EQ(splitRow, -1);

    page->OfferPlanCheck();
    page->OfferColumnsCheck();
    page->OfferSplitDialog();
    EXPECT_TRUE(page->SpeedButton36->isEnabled());
    EXPECT_TRUE(page->Sprawdcao1->isEnabled());
    EXPECT_TRUE(page->Sprawdzkolumn1->isEnabled());
    EXPECT_TRUE(page->Podzielnatygodnie1->isEnabled());
    EXPECT_FALSE(page->SpeedButton34->isEnabled()) << "each command on its own";
    page->OfferWizard();
    ASSERT_TRUE(page->SpeedButton34->isEnabled());
    page->SpeedButton34->click();
    EXPECT_EQ(wizards, 1);

    Grid()->SetSelection(C2a, R + 1);
    page->Sprawdzkolumn1->trigger();
    // The columns are sent counting from one. A check of the single column 2a, position 2, goes
    // out as the range 3 to 3.
    EXPECT_EQ(checked, (QList<std::pair<int, int>>{{C2a + 1, C2a + 1}}));

    // The left panel's double click on Tuesday, lesson 2.
    const int tuesday2 = test::PlanRowOf(2, 2, 6) + 1;
    QWidget* left = page->StringGrid3->viewport();
    const QPoint pos = page->StringGrid3->CellRect(1, tuesday2).center();
    test::SendMousePress(left, pos);
    // Sent to the left panel's viewport after a press, since the double click works on the row
    // that the press selected.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(left->mapToGlobal(pos)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(left, &dbl);
    EXPECT_EQ(splitRow, tuesday2 - 1);
    EXPECT_EQ(splitColumn, 0);
    EXPECT_EQ(splitTitle, QStringLiteral("Wtorek  lekcja 2. 08:55-09:40"));
    EXPECT_EQ(state.SplitDialogRow, -1);
}

TEST_F(TimetablePageTest, ShowPlanCellSelectsAndScrolls)
{
    Open(School().Build());
    // The number of plan rows is also the grid row of the last lesson, because the header takes
    // row 0.
    const int last = int(d.Plan.size());
    // The row argument is one above the grid row, so last + 1 selects row last: Sunday, lesson 6.
    page->ShowPlanCell(C2a, last + 1);
    EXPECT_EQ(Grid()->Col(), C2a);
    EXPECT_EQ(Grid()->Row(), last);
    EXPECT_FALSE(Grid()->CellRect(C2a, last).isEmpty()) << "in view";
    EXPECT_EQ(page->StringGrid3->TopRow(), Grid()->TopRow()) << "the left panel follows";
    EXPECT_EQ(page->Label30->text(), QStringLiteral("Niedziela  lekcja 6. 12:35-13:20"));
}

// ---------------------------------------------------------------------------
// painting

TEST(PlanCellPainting, PaintsEveryKindOfCellIntoAnImage)
{
    test::SchoolFixture f = School();
    // 1a's lesson fills two weeks and week 3 is shown, which lies beyond its rotation and gives
    // the cross. The elective lesson has neither teacher nor room.
    f.Lesson(R, C1a, Maths, 0, 0).Lesson(R, C1a, Maths, 0, 0, 2).Lesson(R, CInf, Computing, None, None);
    ProjectData d = f.Build();
    d.ShownWeek = 3;
    // Four columns of 70 pixels and three rows of 21: the header row and the first two plan rows.
    QImage image(70 * 4, 21 * 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            PaintPlanCell(painter, QRect(column * 70, row * 21, 70, 21),
                          BuildCellPaint(d, {}, test::PlanViewAt().view, {}, column, row == 0 ? 0 : R + row,
                                         false, 21));
    painter.end();
    // The cross of week 3 beyond rotation 2 shows light red inside 1a's cell.
    bool red = false;
    // Runs along the middle of 1a's first lesson, pixel row 31, and leaves out two pixels at
    // either side for the frame. The lines of the cross have to meet this row somewhere, but the
    // place depends on how they are drawn, so one pixel of the colour is enough.
    for (int x = 2; x < 68; ++x)
        red = red || image.pixelColor(x, 21 + 10) == plancolour::WeekCross;
    EXPECT_TRUE(red);
    EXPECT_EQ(image.pixelColor(1, 0), plancolour::Silver) << "the header's silver top line";
    // A point near the lower left corner of the elective column's header, at x 213 and y 18, where
    // its fill shows.
    EXPECT_EQ(image.pixelColor(3 * 70 + 3, 18), plancolour::HeaderElective);
}

// Where subject and room fit apart, the room stands 6 pixels from the right
// edge. A subject that centred over the cell would run into the room is
// centred in the space left of the room instead, so the blank between them
// shows ("Fizyka 115", never "Fizyka115"); one that would not stays centred
// over the cell. The cell's ink is read column by column: the widest gap
// inside it parts the subject from the room.
TEST(PlanCellPainting, ASubjectKeepsClearOfItsRoom)
{
    struct Case {
        const char* subject;
        const char* room;
        bool reaches; // centred over the cell, the subject would reach the room
    };
    const Case cases[] = {
        {"Fizyka", " 115", true}, {"Z.P.T", " 111", true}, {"P. O.", " 112", true},
        {"W.F. ch", " 93", true}, {"Fizyka", " 104", false}, {"WF", " 7", false},
    };
    constexpr int Height = 21, FontHeight = 13;
    // Used only to measure; the cell itself is painted through the free function.
    PlanCellPainter cells;
    for (const Case& c : cases) {
        const QString subject = QString::fromUtf8(c.subject);
        const QString room = QString::fromUtf8(c.room);
        const int subjectWidth = cells.Measure(subject, FontHeight);
        const int roomWidth = cells.Measure(room, FontHeight);
        // The narrowest cell that keeps the room apart reaches it; one where
        // the centred subject ends 4 pixels short of the room does not.
        const int width = c.reaches ? cells.Measure(subject + QLatin1Char(' ') + room, FontHeight) + 15
                                    : subjectWidth + 2 * roomWidth + 12 + 8;
        // Makes sure the chosen width really gives the case it is meant for. A centred subject
        // ends at half of width plus subject width, and the room starts 6 pixels plus its own
        // width from the right edge. With a subject of 40 and a room of 20 the roomy cell is 100
        // wide: the subject ends at 70 and the room starts at 74, so it does not reach it.
        ASSERT_EQ((width + subjectWidth) / 2 > width - 6 - roomWidth, c.reaches) << c.subject;

        CellPaint paint;
        paint.HasLesson = true;
        paint.Fill = plancolour::Lesson;
        paint.SubjectText = subject;
        paint.RoomText = room;
        paint.Ellipsis = QStringLiteral("...");
        paint.LessonFontHeight = FontHeight;
        QImage image(width, Height, QImage::Format_RGB32);
        QPainter p(&image);
        PaintPlanCell(p, QRect(0, 0, width, Height), paint);
        p.end();

        // A column counts as inked when one of its pixels differs from the lesson fill. The outer
        // two pixels are left out on every side, as the frame would otherwise count as text.
        std::vector<bool> ink(width, false);
        for (int x = 2; x < width - 2; ++x)
            for (int y = 2; y < Height - 2; ++y)
                ink[x] = ink[x] || image.pixelColor(x, y) != plancolour::Lesson;
        const test::InkColumns columns = test::ReadInkColumns(ink);
        const int first = columns.First, last = columns.Last, gapStart = columns.GapStart;
        const int gapLength = columns.GapLength;
        // No gap means that subject and room touch. The measurements below would then have no
        // meaning, so the case is reported and skipped while the others still run.
        if (gapStart < 0) {
            ADD_FAILURE() << c.subject << ": subject and room run together";
            continue;
        }
        const int subjectLeft = first, subjectRight = gapStart; // ink in [left, right)
        const int roomRight = last + 1;
        // The room text begins with a blank, so its ink starts later than this edge. That blank is
        // what guarantees the gap even when the subject comes right up to it.
        const int roomStart = width - 6 - roomWidth; // the room text's left edge, its blank included
        EXPECT_GE(gapLength, cells.Measure(QStringLiteral(" "), FontHeight)) << c.subject << ": a blank apart";
        EXPECT_NEAR(roomRight, width - 6, 2) << c.subject << ": the room 6 pixels from the edge";
        // The free space right of the subject ends at the room or at the cell's edge, depending on
        // the case. Centring means that it equals the space on the left, give or take two pixels
        // for rounding and the blank margins of the letters.
        const int rightOfSubject = c.reaches ? roomStart - subjectRight : width - subjectRight;
        EXPECT_NEAR(subjectLeft, rightOfSubject, 2)
            << c.subject << (c.reaches ? ": centred left of the room" : ": centred over the cell");
        EXPECT_LE(subjectRight, roomStart + 1) << c.subject;
    }
}

// A fitted text is kept for its cell size and font: painted first in a wider
// cell or a smaller font, the same lesson still fits a narrow cell afterwards.
// Narrow cells have no ellipsis: the fitted text is narrower than the cell
// less 14 pixels, so a strip at either side stays white.
TEST(PlanCellPainting, AFitKeptForOneCellSizeIsNotReusedForAnother)
{
    struct Case {
        const char* name;
        int firstWidth;
        int firstFontHeight;
    };
    const Case cases[] = {
        {"wider cell first", 95, 13},
        {"smaller font first", 30, 5},
    };
    constexpr int Width = 30, Height = 21, FontHeight = 13;
    // Counted up to make a new subject text for each case; it has no other use.
    int subject = 0;
    for (const Case& c : cases) {
        CellPaint paint;
        paint.HasLesson = true;
        // A subject of its own per case, so no earlier case has fitted it.
        paint.SubjectText = QStringLiteral("Matematyka stosowana %1").arg(++subject);
        // The first painting, in another width or font, only serves to leave a fit behind. Its
        // picture is thrown away.
        paint.LessonFontHeight = c.firstFontHeight;
        QImage scratch(100, Height, QImage::Format_RGB32);
        QPainter first(&scratch);
        PaintPlanCell(first, QRect(0, 0, c.firstWidth, Height), paint);
        first.end();

        // Subject and decision stay the same and only the font height and the rectangle change, so
        // a fit kept under the text alone would be found here and be too wide.
        paint.LessonFontHeight = FontHeight;
        QImage image(Width, Height, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintPlanCell(painter, QRect(0, 0, Width, Height), paint);
        painter.end();
        bool inked = false;
        // In a cell of 30 pixels the fitted text is narrower than 16, so when centred it leaves
        // about 7 pixels free on both sides. The columns tested, 2 to 5 and 24 to 27, lie within
        // these strips and inside the frame.
        for (int y = 2; y < Height - 2; ++y)
            for (int x : {2, 3, 4, 5, Width - 6, Width - 5, Width - 4, Width - 3})
                inked = inked || image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_FALSE(inked) << c.name;
    }
}

// A cell painted once is copied while its decision and size stay; any change
// of either paints it anew.
TEST(PlanCellPainting, AKeptCellPictureFollowsTheDecisionAndTheSize)
{
    CellPaint base;
    base.HasLesson = true;
    base.Fill = plancolour::Lesson;
    base.SubjectText = QStringLiteral("Fizyka");
    base.RoomText = QStringLiteral(" 101");
    base.Ellipsis = QStringLiteral("...");
    base.LessonFontHeight = 13;
    const QRect cell(0, 0, 70, 21);
    // The image is larger than the cell and black around it, so painting outside the rectangle
    // would be noticed as well.
    auto paintAt = [](const CellPaint& paint, const QRect& rect) {
        QImage image(80, 30, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        PaintPlanCell(painter, rect, paint);
        painter.end();
        return image;
    };
    // The reference for the rest of the test. It is painted first, so the second painting of the
    // same decision may already come from a kept picture.
    const QImage before = paintAt(base, cell);
    EXPECT_EQ(paintAt(base, cell), before) << "the same decision paints the same";
    // A pixmap is painted in place: the copied picture shows the very pixels.
    for (const QRect& place : {cell, cell.translated(5, 4)}) {
        // The pixmap gives the picture without copying, the image the one with copying. The second
        // place, moved by 5 and 4 pixels, shows that a kept picture does not depend on where the
        // cell stood when it was made.
        QPixmap direct(80, 30);
        direct.fill(Qt::black);
        QPainter onPixmap(&direct);
        PaintPlanCell(onPixmap, place, base);
        onPixmap.end();
        const QImage inPlace = direct.toImage();
        // Takes the pixmap's format, because images of different formats do not compare equal even
        // when they look the same.
        QImage copied(80, 30, inPlace.format());
        copied.fill(Qt::black);
        QPainter onImage(&copied);
        PaintPlanCell(onImage, place, base);
        onImage.end();
        EXPECT_EQ(copied, inPlace) << place.x();
    }

    // One change to the decision at a time. A field added to CellPaint that alters the picture
    // belongs here too: if the key of the kept pictures left it out, the cell would go on showing
    // its old state.
    struct Change {
        const char* name;
        std::function<void(CellPaint&)> apply;
    };
    const Change changes[] = {
        {"fill", [](CellPaint& p) { p.Fill = plancolour::ElectiveLesson; }},
        {"subject", [](CellPaint& p) { p.SubjectText = QStringLiteral("Chemia"); }},
        {"room", [](CellPaint& p) { p.RoomText = QStringLiteral(" 102"); }},
        {"text colour", [](CellPaint& p) { p.TextColour = Qt::blue; }},
        {"blue triangle", [](CellPaint& p) { p.BlueTriangle = true; }},
        {"red triangle", [](CellPaint& p) { p.RedTriangle = true; }},
        {"clash frame", [](CellPaint& p) { p.ClashFrame = ClashMarkElective; }},
        {"block frame", [](CellPaint& p) { p.BlockSides = true; }},
        {"frame", [](CellPaint& p) { p.Frame = CellFrame::Silver; }},
    };
    for (const Change& c : changes) {
        CellPaint changed = base;
        c.apply(changed);
        EXPECT_NE(paintAt(changed, cell), before) << c.name;
    }
    // The decision is the same and only the width differs, 50 instead of 70. Both pictures are cut
    // to the wider cell, so the part no longer painted is compared too.
    EXPECT_NE(paintAt(base, QRect(0, 0, 50, 21)).copy(cell), before.copy(cell)) << "a narrower cell";
}

// Texts with blanks are measured from their words: the widths are those Qt
// gives the whole texts, at every font height of the zooms and beyond.
TEST(PlanCellPainting, TextsMeasureAsQtMeasuresThemWhole)
{
    // Chosen for what can make a sum of word widths differ from the width of the whole: pairs of
    // letters that are moved together, ligatures, accented letters, two blanks in a row, a blank
    // at either end, blanks alone and the empty text.
    const QStringList texts = {
        QStringLiteral("Matematyka 101"), QStringLiteral("Mate... 101"), QStringLiteral("Język polski  sg"),
        QStringLiteral("Wychowanie fizyczne 12b"), QStringLiteral("Inna klasa"), QStringLiteral("bez profilu "),
        QStringLiteral(" 101"), QStringLiteral("AV T. Ty W,"), QStringLiteral("LT  Yo  \"A\" 'V'"),
        QStringLiteral("Źródła świętości żółć"), QStringLiteral("f fi ffl"), QStringLiteral("  "),
        QStringLiteral("P... 301"), QStringLiteral("Przedmiot 12  301"), QStringLiteral("x"), QString()};
    PlanCellPainter cells;
    // One painter serves all heights, so a width kept for one font height and given out for
    // another would fail here.
    for (int height = 1; height <= 40; ++height) {
        const QFontMetrics metrics(cells.Font(height));
        for (const QString& text : texts)
            EXPECT_EQ(cells.Measure(text, height), metrics.horizontalAdvance(text))
                << height << ' ' << text.toStdString();
    }
}

// The grid's own measure against Qt's alone, over the texts the grid fits
// at the cell fonts and widths of every zoom and both cell sizes: lessons of
// subjects and rooms named as schools name them, and silver texts. Every
// text a fit compares (the subject, the room, both apart, each start with
// the ellipsis and the room) measures as QFontMetrics measures it whole, and
// each fit, kept by the room's width, is the one Qt's widths give.
TEST(PlanCellPainting, TheGridsMeasureGivesQtsWidthsForTheGridsTexts)
{
    // Mixed on purpose: short and long names, names with blanks and dots, ligatures and accented
    // capitals. The rooms start with a blank, as in the texts the grid joins to a subject, and the
    // empty one stands for a lesson without a room.
    const QStringList subjects = {
        QStringLiteral("Matematyka"), QStringLiteral("Język polski"), QStringLiteral("Fizyka"),
        QStringLiteral("WOS"), QStringLiteral("Wychowanie fizyczne"), QStringLiteral("Godz. wych."),
        QStringLiteral("Język angielski r"), QStringLiteral("EDB"), QStringLiteral("Filozofia"),
        QStringLiteral("Technika"), QStringLiteral("AV Tyflo"), QStringLiteral("Źródła i świat"),
        QStringLiteral("Afisze"), QStringLiteral("Inna klasa")};
    const QStringList rooms = {QStringLiteral(" 101"), QStringLiteral(" sg12"), QStringLiteral(" A3"),
                               QStringLiteral(" Aula7"), QStringLiteral(" W-14"), QStringLiteral(" Ż1"),
                               QStringLiteral(" s.9"), QStringLiteral(" lab22"), QString()};
    PlanCellPainter ours;
    // This painter asks Qt for the widths but keeps its own way of laying out, so a difference
    // between the two fits below can only come from the measuring.
    PlanCellPainter qts(CellTextShaping{true, false});
    for (const int baseWidth : {70, 40})
        for (int zoom = MinPlanZoomTenths; zoom <= MaxPlanZoomTenths; ++zoom) {
            const PlanZoomLayout l = ComputePlanZoom(zoom, baseWidth);
            // Only its font heights and ellipsis are used. They are taken from a real decision at
            // this zoom, so the test follows the sizes the grid uses and needs no list of its own.
            CellPaint fonts;
            {
                test::SchoolFixture f = School();
                const ProjectData d = f.Build();
                PlanGridDrawOptions options;
                options.BaseColumnWidth = baseWidth;
                fonts = BuildCellPaint(d, {}, test::PlanViewAt(zoom).view, options, C1a, R, false, l.RowHeight);
            }
            const int height = fonts.LessonFontHeight;
            const QString& ellipsis = fonts.Ellipsis;
            const QFontMetrics whole(ours.Font(height));
            const QString at = QStringLiteral(" zoom %1, base %2").arg(zoom).arg(baseWidth);
            for (const QString& subject : subjects)
                for (const QString& room : rooms) {
                    // The texts a fit may compare: subject and room alone, joined with and without
                    // an extra blank, and then every start of the subject with ellipsis and room.
                    // Matematyka has 10 letters and gives 11 starts, from none to the whole name.
                    QStringList measured = {subject, room, subject + QLatin1Char(' ') + room, subject + room};
                    for (qsizetype k = 0; k <= subject.size(); ++k)
                        measured << subject.left(k) + ellipsis + room;
                    for (const QString& text : measured)
                        ASSERT_EQ(ours.Measure(text, height), whole.horizontalAdvance(text))
                            << '"' << text.toStdString() << '"' << at.toStdString();
                    const LessonTextLayout fit = ours.FitLessonText(subject, room, ellipsis, l.ColumnWidth, height);
                    const LessonTextLayout qtFit = qts.FitLessonText(subject, room, ellipsis, l.ColumnWidth, height);
                    const std::string where = (subject + QLatin1Char('|') + room + at).toStdString();
                    EXPECT_EQ(fit.Centred, qtFit.Centred) << where;
                    EXPECT_EQ(fit.RightAlign, qtFit.RightAlign) << where;
                    EXPECT_EQ(fit.CentredSpan, qtFit.CentredSpan) << where;
                }
            // The same fitting is run with Qt's widths and with the painter's. The silver texts
            // get 8 pixels less than the column, 4 on either side when centred.
            const TextMeasure qtMeasure = [&ours](const QString& text, int h) {
                return QFontMetrics(ours.Font(h)).horizontalAdvance(text);
            };
            const TextMeasure ourMeasure = [&ours](const QString& text, int h) { return ours.Measure(text, h); };
            for (const QString& text : subjects)
                EXPECT_EQ(FitCellText(text, ellipsis, QStringLiteral(" "), l.ColumnWidth - 8, fonts.SilverFontHeight,
                                      ourMeasure),
                          FitCellText(text, ellipsis, QStringLiteral(" "), l.ColumnWidth - 8, fonts.SilverFontHeight,
                                      qtMeasure))
                    << text.toStdString() << at.toStdString();
        }
}

// A cell's fills, frames, lines and triangles as the pen and the path draw
// them, to compare the painter's rectangles and copied triangles with.
void PaintCellShapesWithThePen(QPainter& p, const QRect& rect, const CellPaint& paint)
{
    // This reference sets the clip, pens and brush itself and restores them at the end, so it can
    // be called on a painter in any state. Intersecting with the rectangle keeps a clip the caller
    // may have set.
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel pen draws a rectangle's right and bottom lines one pixel beyond its size. Taking
    // one off both keeps the outline inside the cell.
    const QRect inner = rect.adjusted(0, 0, -1, -1);
    p.fillRect(rect, Qt::white);
    p.setPen(plancolour::Outline);
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.fillRect(rect.adjusted(1, 1, -1, -1), paint.Fill);
    // The grey frame is drawn before the lesson's part, whose fill leaves the outer pixel alone;
    // so a lesson with a grey frame keeps it.
    if (paint.Frame == CellFrame::Grey) {
        p.setPen(plancolour::Grey);
        p.drawRect(inner);
    }
    if (paint.HasLesson) {
        // The fill goes on a second time. With an opaque colour this changes nothing, but a
        // translucent one becomes denser, and the painter has to match that.
        p.fillRect(rect.adjusted(1, 1, -1, -1), paint.Fill);
        if (paint.Frame == CellFrame::Silver) {
            p.setPen(plancolour::Silver);
            p.drawRect(inner);
        } else if (paint.Frame == CellFrame::DottedGrey) {
            p.setPen(QPen(plancolour::Grey, 1, Qt::DotLine));
            p.drawRect(inner);
        }
        // The two grey edges stand one pixel inside the frame, along the top and the left side.
        if (paint.LessonEdges) {
            p.setPen(plancolour::Grey);
            p.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
            p.drawLine(rect.left() + 1, rect.top() + 1, rect.left() + 1, rect.bottom() - 1);
        }
    }
    // The sign of the leg gives the direction: a positive one extends right and down from the
    // corner, a negative one left and up. One function thus draws the triangle at the top left and
    // the one at the bottom right.
    auto triangle = [&p](const QPointF& corner, qreal leg, const QColor& fill, const QColor& outline) {
        QPainterPath path;
        path.moveTo(corner);
        path.lineTo(corner.x() + leg, corner.y());
        path.lineTo(corner.x(), corner.y() + leg);
        path.closeSubpath();
        p.setPen(QPen(outline, 1));
        p.setBrush(fill);
        p.drawPath(path);
    };
    // Whole-number division: a row of 21 pixels gives legs of 7, a row of 8 gives 2, and below 3
    // pixels the triangle shrinks to a point.
    const int leg = rect.height() / 3;
    if (paint.BlueTriangle)
        triangle(QPointF(rect.right() - 4, rect.bottom() - 4), -leg, Qt::blue,
                 paint.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::blue));
    if (paint.RedTriangle)
        triangle(QPointF(rect.left() + 2, rect.top() + 2), leg, Qt::red,
                 paint.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::red));
    // Drawn last, so that it replaces the top line of the outline.
    if (paint.SilverTopLine) {
        p.setPen(plancolour::Silver);
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    }
    p.restore();
}

// The painter fills frames and lines as rectangles and copies its triangles:
// every kind of cell without texts shows the pixels the pen gives, at the
// row heights of every zoom and at widths from one pixel up, wherever it
// stands.
TEST(PlanCellPainting, FramesLinesAndTrianglesPaintAsThePenDrawsThem)
{
    struct Case {
        const char* name;
        std::function<void(CellPaint&)> apply;
    };
    // The settings shared by the lesson cases. The cases call it first and then change the single
    // thing they are about.
    auto lesson = [](CellPaint& p) {
        p.HasLesson = true;
        p.LessonEdges = true;
        p.Fill = plancolour::Lesson;
    };
    const Case cases[] = {
        {"empty", [](CellPaint&) {}},
        {"highlighted", [](CellPaint& p) { p.Fill = plancolour::Highlight, p.Frame = CellFrame::Grey; }},
        {"lesson", lesson},
        {"selected lesson", [&](CellPaint& p) { lesson(p), p.Frame = CellFrame::Silver; }},
        {"dragged lesson", [&](CellPaint& p) { lesson(p), p.Frame = CellFrame::DottedGrey; }},
        {"grey frame and lesson", [&](CellPaint& p) { lesson(p), p.Frame = CellFrame::Grey; }},
        {"blue triangle", [&](CellPaint& p) { lesson(p), p.BlueTriangle = true; }},
        {"red triangle", [](CellPaint& p) { p.RedTriangle = true; }},
        {"both, white outlines",
         [&](CellPaint& p) {
             lesson(p), p.Fill = QColor(40, 160, 90);
             p.BlueTriangle = p.RedTriangle = p.WhiteTriangleOutline = true;
         }},
        {"header", [](CellPaint& p) { p.Header = p.SilverTopLine = p.BlueTriangle = p.RedTriangle = true; }},
        // A fill that lets through what lies under it is laid twice, as
        // the pen draws it: the lesson's fill over the empty cell's.
        {"translucent lesson", [&](CellPaint& p) { lesson(p), p.Fill = QColor(40, 160, 90, 128); }},
    };
    std::vector<int> heights;
    for (int z = MinPlanZoomTenths; z <= MaxPlanZoomTenths; ++z)
        heights.push_back(ComputePlanZoom(z, 70).RowHeight);
    // Heights below those of the zooms, where frames meet, the inside disappears and the
    // triangles' legs become 0 or 1 pixel.
    heights.insert(heights.end(), {1, 2, 3, 5});
    for (const Case& c : cases) {
        CellPaint paint;
        c.apply(paint);
        for (const int height : heights)
            for (const int width : {1, 2, 3, 4, 7, 12, 16, 20, 28, 40, 70, 140})
                for (const QPoint at : {QPoint(0, 0), QPoint(3, 5)}) {
                    const QRect rect(at, QSize(width, height));
                    auto frame = [&](bool pen) {
                        // Large enough for the widest and highest cell at the second place: 140
                        // and 3 pixels across, 42 and 5 down. The black around it shows anything
                        // painted outside the cell.
                        QImage image(150, 52, QImage::Format_RGB32);
                        image.fill(Qt::black);
                        QPainter p(&image);
                        if (pen)
                            PaintCellShapesWithThePen(p, rect, paint);
                        else
                            PaintPlanCell(p, rect, paint);
                        return image;
                    };
                    EXPECT_EQ(frame(false), frame(true)) << c.name << ' ' << width << 'x' << height << " at " << at.x();
                }
    }
}

// A lesson's fit is kept for the room's width, not for the room: the kept
// fits give what fitting each subject and room afresh gives, for rooms of one
// width and of others, fitted in either order, at the zooms' font heights
// and cell widths.
TEST(PlanCellPainting, KeptLessonFitsAreThoseOfEachRoom)
{
    // One subject already ends in dots, one ends in a blank and one is empty; these are the texts
    // for which adding up the widths of parts is most likely to go wrong.
    const QStringList subjects = {QStringLiteral("Matematyka"),   QStringLiteral("Język polski"),
                                  QStringLiteral("WF"),           QStringLiteral("Wychowanie fizyczne"),
                                  QStringLiteral("Ab..."),        QStringLiteral("Źródła "),
                                  QStringLiteral("AV Tyflo"),     QStringLiteral("Graf"),
                                  QStringLiteral("Afisze"),       QString()};
    // " 101", " 102" and " 113" are one width in most fonts; "101", "fi" and
    // "fl" join the subject's last word ("Graffi") and are fitted as they are;
    // "Afisze" and " ffi 2" hold ligatures, so their widths are not sums.
    const QStringList rooms = {QStringLiteral(" 101"), QStringLiteral(" Aula"), QStringLiteral(" 102"),
                               QStringLiteral(" sg"),  QString(),               QStringLiteral(" 113"),
                               QStringLiteral(" "),    QStringLiteral(" A 1"),  QStringLiteral("101"),
                               QStringLiteral("fi"),   QStringLiteral("fl"),    QStringLiteral("ffi"),
                               QStringLiteral(" ffi 2")};
    // A new painter for each order. Rooms of one width share a fit, so the first of them decides
    // what the others get; turning the order round lets another room be the first.
    for (const bool reversed : {false, true}) {
        PlanCellPainter cells;
        const TextMeasure measure = [&cells](const QString& text, int height) { return cells.Measure(text, height); };
        for (int height : {1, 3, 4, 7, 9, 13, 17, 19, 27})
            for (int width : {16, 20, 28, 40, 49, 56, 70, 91, 140})
                for (const QString& ellipsis : {QStringLiteral("..."), QString()})
                    for (const QString& subject : subjects)
                        for (qsizetype i = 0; i < rooms.size(); ++i) {
                            // Reads the list from its end in the second round: with 13 rooms, i =
                            // 0 takes the one at 12.
                            const QString& room = rooms[reversed ? rooms.size() - 1 - i : i];
                            // The fit that may come from an earlier room of the same width; the
                            // one below is worked out for exactly this room with the same measure.
                            // A difference therefore points to the keeping and not to the widths.
                            const LessonTextLayout kept = cells.FitLessonText(subject, room, ellipsis, width, height);
                            const LessonTextLayout fresh
                                = LayoutLessonText(subject, room, ellipsis, width, height, measure);
                            EXPECT_EQ(kept.Centred, fresh.Centred)
                                << subject.toStdString() << '|' << room.toStdString() << ' ' << width << ' ' << height;
                            EXPECT_EQ(kept.RightAlign, fresh.RightAlign)
                                << subject.toStdString() << '|' << room.toStdString() << ' ' << width << ' ' << height;
                            EXPECT_EQ(kept.CentredSpan, fresh.CentredSpan)
                                << subject.toStdString() << '|' << room.toStdString() << ' ' << width << ' ' << height;
                        }
    }
}

// A kept, once shaped text draws the very pixels drawText draws, centred or
// right-aligned, fitting its rectangle or cut by it, drawn once or again.
TEST(PlanCellPainting, KeptTextsDrawAsDrawTextDraws)
{
    struct Case {
        QRect rect;
        int flags;
        int height;
    };
    // The flags are the two the grid uses, centred for the subject and right-aligned for the room.
    // Several rectangles are too small for the longer texts, so cut texts are compared as well as
    // fitting ones.
    const Case cases[] = {
        {{3, 2, 70, 21}, Qt::AlignCenter, 13},
        {{3, 2, 64, 21}, Qt::AlignRight | Qt::AlignVCenter, 13},
        {{1, 1, 28, 8}, Qt::AlignCenter, 4},
        {{1, 1, 22, 8}, Qt::AlignRight | Qt::AlignVCenter, 4},
        {{1, 1, 28, 8}, Qt::AlignCenter, 10},
        {{0, 0, 39, 15}, Qt::AlignCenter, 9},
        {{2, 3, 91, 27}, Qt::AlignCenter, 19},
        {{0, 0, 91, 27}, Qt::AlignCenter, 17},
        {{0, 0, 85, 27}, Qt::AlignRight | Qt::AlignVCenter, 17},
    };
    const QStringList texts = {QStringLiteral("Mate... 101"), QStringLiteral(" 101"),
                               QStringLiteral("Wychowanie fizyczne"), QStringLiteral("Źródła żółć"),
                               QStringLiteral("1a"), QStringLiteral("AV W."), QStringLiteral("Fizyka"),
                               QStringLiteral("Godz... Aula"), QStringLiteral("M... sg12"),
                               QStringLiteral("Ję... Ż7"), QStringLiteral("W-1 lab22"), QStringLiteral("Godz. wych."),
                               QStringLiteral("Tyfl... s.5"), QStringLiteral("ffi fl VA")};
    PlanCellPainter cells;
    // The painter is kept across both directions. A text shaped for one direction must not be used
    // for the other where that would alter the picture.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto})
        for (const Case& c : cases)
            for (const QString& text : texts)
                for (int pass = 0; pass < 2; ++pass) {
                    auto paint = [&](bool kept) {
                        // A coloured background, because smoothed letter edges are blended with
                        // what lies under them and the comparison should include that blending.
                        QImage image(100, 32, QImage::Format_RGB32);
                        image.fill(QColor(0xC0, 0xE0, 0xFF));
                        QPainter p(&image);
                        p.setLayoutDirection(direction);
                        // Slightly wider than the text's rectangle, by one pixel on the left, two
                        // on the right and one below, so letters that hang over the edge are
                        // compared too and not simply cut off.
                        p.setClipRect(c.rect.adjusted(-1, 0, 2, 1));
                        p.setPen(plancolour::Silver);
                        if (kept) {
                            // In the first pass the text is shaped, in the second it is taken from
                            // what was kept; both must match plain drawing.
                            cells.DrawText(p, c.rect, c.flags, text, c.height);
                        } else {
                            p.setFont(cells.Font(c.height));
                            p.drawText(c.rect, c.flags, text);
                        }
                        return image;
                    };
                    EXPECT_EQ(paint(true), paint(false)) << text.toStdString() << ' ' << c.rect.width() << ' '
                                                         << c.height << ' ' << int(direction) << ' ' << pass;
                }
}

// A first frame, nothing kept, paints what painting each cell's texts with
// drawText, measured whole by QFontMetrics, paints: lessons of many subjects
// and rooms and silver texts, at the zooms of the grid, with and without
// rooms and ellipses.
TEST(PlanCellPainting, AColdFramePaintsAsDrawingEveryTextWholeDoes)
{
    // A school of a few names, and one named as schools name things: many
    // subjects and rooms of many widths, so that at a small zoom most cells
    // show a text of their own ("M... sg12", "F... A3").
    struct Names {
        // Every school runs through its own list of zooms: the varied one is large and gets only
        // two.
        QStringList Subjects, Rooms;
        std::vector<std::pair<int, int>> Zooms; // zoom, base width
    };
    Names varied;
    for (const char* s : {"Matematyka", "Język polski", "Fizyka", "Chemia", "Biologia", "Geografia", "Historia", "WOS",
                          "Informatyka", "Wychowanie fizyczne", "Religia", "Plastyka", "Muzyka", "Technika",
                          "Język angielski", "Język niemiecki", "EDB", "Godz. wych.", "Przyroda", "Filozofia"})
        varied.Subjects << QString::fromUtf8(s) << QString::fromUtf8(s) + QStringLiteral(" r");
    const char* const roomNames[] = {"sg", "A", "Aula", "B2", "lab", "s.", "W-1", "Ż"};
    // Every third room is a bare number and the others are a name and a number: 3 gives "3", 1
    // gives "A1" and 8 gives "sg8". The names repeat every 8 rooms and the numbers every 37, so
    // texts of many widths arise.
    for (int r = 0; r < 60; ++r)
        varied.Rooms << (r % 3 == 0 ? QString::number(r)
                                    : QString::fromUtf8(roomNames[r % 8]) + QString::number(r % 37));
    varied.Zooms = {{10, 70}, {4, 70}};
    const Names names[] = {
        {{QStringLiteral("Wychowanie fizyczne"), QStringLiteral("Fizyka"), QStringLiteral("Źródła i świat"),
          QStringLiteral("AV Tyflo"), QStringLiteral("WOS"), QStringLiteral("Przedmiot 12")},
         {QStringLiteral("101"), QStringLiteral("sg"), QStringLiteral("A.1"), QStringLiteral("Aula"),
          QStringLiteral("T7")},
         {{10, 70}, {4, 70}, {7, 70}, {13, 70}, {10, 40}, {4, 40}}},
        varied,
    };
    for (const Names& school : names) {
        // The new subjects and rooms are added behind the school's own, so both sorts appear in
        // the frame.
        test::SchoolFixture f = School();
        ProjectData d = f.Build();
        const QStringList& subjects = school.Subjects;
        const QStringList& rooms = school.Rooms;
        for (const QString& s : subjects) {
            Tprzedmiot subject;
            subject.ShortName = s;
            d.Subjects.append(subject);
        }
        for (const QString& r : rooms) {
            Tsala room;
            room.Symbol = r;
            d.Rooms.append(room);
        }
        const int rows = int(d.Plan.size());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < C2a + 1; ++c) {
                // Leaves about one cell in seven empty, so that silver texts are painted between
                // the lessons.
                if ((r + c) % 7 == 3)
                    continue;
                Tkomorka& cell = d.Plan[r][c];
                cell.Rotation = 1;
                // Spreads the subjects so that neighbours differ: one further per column, three
                // further per row, starting again at the end of the list. The added one turns the
                // position into the number that cells store.
                cell.Weeks[1].Subject = 1 + (r * 3 + c) % int(d.Subjects.size());
                cell.Weeks[1].Room = 1 + (r + 2 * c) % int(d.Rooms.size());
            }
        // Makes a new painter for each measurement. Slow, but no width kept from an earlier text
        // can slip into the reference.
        auto wholeWidth = [](const QString& text, int height) {
            PlanCellPainter fonts;
            return QFontMetrics(fonts.Font(height)).horizontalAdvance(text);
        };
        struct Case {
            int zoom;
            int baseWidth;
        };
        for (const auto& [zoom, baseWidth] : school.Zooms) {
            const Case c{zoom, baseWidth};
            const test::PlanViewAt shown(c.zoom);
            PlanGridDrawOptions options;
            options.BaseColumnWidth = c.baseWidth;
            // No triangles: drawn over the texts, they would hide where they differ.
            options.ShowUnassigned = false;
            options.ShowMismatch = false;
            const PlanZoomLayout l = ComputePlanZoom(c.zoom, c.baseWidth);
            const int columns = int(d.PlanColumns.size());
            const QSize size(columns * l.ColumnWidth, rows * l.RowHeight);
            // Every call makes its own painter, so each frame starts with nothing kept. The
            // reference and the tested frame differ only in how the texts are drawn.
            auto frame = [&](bool reference, CellTextShaping shaping = {}) {
                PlanCellPainter cells(shaping);
                QImage image(size, QImage::Format_RGB32);
                image.fill(Qt::black);
                QPainter p(&image);
                for (int r = 0; r < rows; ++r)
                    for (int col = 0; col < columns; ++col) {
                        const QRect rect(col * l.ColumnWidth, r * l.RowHeight, l.ColumnWidth, l.RowHeight);
                        // Plan row r is grid row r + 1; the header row is left out of this frame.
                        CellPaint paint = BuildCellPaint(d, {}, shown.view, options, col, r + 1, false, l.RowHeight);
                        p.save();
                        p.setClipRect(rect);
                        if (!reference) {
                            cells.Paint(p, rect, paint);
                            p.restore();
                            continue;
                        }
                        // For the reference the texts are set aside and cleared from the decision.
                        // The painter then draws only the fill and the frame, and the texts follow
                        // through drawText in the same clip.
                        const CellPaint texts = paint;
                        paint.MemberText.clear();
                        paint.SilverText.clear();
                        paint.SubjectText.clear();
                        paint.RoomText.clear();
                        cells.Paint(p, rect, paint);
                        if (!texts.MemberText.isEmpty()) {
                            p.setPen(plancolour::Silver);
                            p.setFont(cells.Font(10));
                            p.drawText(rect, Qt::AlignCenter, texts.MemberText);
                        }
                        if (!texts.SilverText.isEmpty()) {
                            p.setPen(plancolour::Silver);
                            p.setFont(cells.Font(texts.SilverFontHeight));
                            p.drawText(rect, Qt::AlignCenter,
                                       FitCellText(texts.SilverText, texts.Ellipsis, QStringLiteral(" "),
                                                   rect.width() - 8, texts.SilverFontHeight, wholeWidth));
                        }
                        if (texts.HasLesson) {
                            // The lesson goes on last, subject first and the room after it. This
                            // must stay the painter's own order, because smoothed letters that
                            // touch blend differently when the order changes.
                            p.setPen(texts.TextColour);
                            p.setFont(cells.Font(texts.LessonFontHeight));
                            const LessonTextLayout layout
                                = LayoutLessonText(texts.SubjectText, texts.RoomText, texts.Ellipsis, rect.width(),
                                                   texts.LessonFontHeight, wholeWidth);
                            // A span above 0 means that the subject is centred in the part of the
                            // cell left of the room; otherwise it is centred over the whole cell.
                            p.drawText(layout.CentredSpan > 0
                                           ? QRect(rect.topLeft(), QSize(layout.CentredSpan, rect.height()))
                                           : rect,
                                       Qt::AlignCenter, layout.Centred);
                            if (!layout.RightAlign.isEmpty())
                                p.drawText(rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter,
                                           layout.RightAlign);
                        }
                        p.restore();
                    }
                p.end();
                return image;
            };
            // Drawn once and compared with four painters: the grid's own way, Qt measuring, Qt
            // laying out, and Qt doing both. If only some of them fail, the message tells which
            // half is at fault.
            const QImage expected = frame(true);
            // The grid's own measure, and each part of it left to Qt, as the
            // benchmark weighs them.
            for (const CellTextShaping shaping :
                 {CellTextShaping{}, CellTextShaping{true, false}, CellTextShaping{false, true},
                  CellTextShaping{true, true}})
                EXPECT_EQ(frame(false, shaping), expected)
                    << "zoom " << c.zoom << ", base width " << c.baseWidth << ", " << school.Subjects.size()
                    << " subjects, Qt measures " << shaping.QtMeasures << ", Qt lays out " << shaping.QtLaysOut;
        }
    }
}

// A whole frame handed to the painter at once paints what painting its cells
// one after another, each under its own clip as the grid did, paints, and
// gives the header decisions' error sums: lessons of many names, hatched
// weeks, triangles too small to copy, selected and header cells, at both
// zooms, the first frame and again, on targets that keep pictures and on
// those that do not.
TEST(PlanCellPainting, AFramePaintsAsItsCellsPaintedOneByOneDo)
{
    test::SchoolFixture f = School();
    ProjectData d = f.Build();
    const char* const subjects[] = {"Wychowanie fizyczne", "Fizyka", "Źródła i świat", "WOS", "Godz. wych.",
                                    "Język angielski", "Przedmiot 12", "Matematyka r"};
    for (const char* s : subjects) {
        Tprzedmiot subject;
        subject.ShortName = QString::fromUtf8(s);
        d.Subjects.append(subject);
    }
    for (const char* r : {"Aula", "A.1", "T7", "lab22", "Ż"}) {
        Tsala room;
        room.Symbol = QString::fromUtf8(r);
        d.Rooms.append(room);
    }
    // The counts come from the shaped plan, so the frame grows with the school.
    const int rows = int(d.Plan.size());
    const int columns = int(d.PlanColumns.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < C2a + 1; ++c) {
            if ((r + c) % 7 == 3)
                continue;
            Tkomorka& cell = d.Plan[r][c];
            // Every fifth a lesson of weeks 1 and 2 held in week 1 only: week
            // 2 shows it hatched. Some without a teacher or a room: triangles.
            cell.Rotation = (r + c) % 5 == 0 ? 2 : 1;
            cell.Weeks[1].Subject = 1 + (r * 3 + c) % int(d.Subjects.size());
            // The remainders overlap so that all mixtures occur: a sum of row and column of 12 has
            // neither room nor teacher, 4 lacks only the room and 9 only the teacher. Missing ones
            // are what the triangles report.
            cell.Weeks[1].Room = (r + c) % 4 == 0 ? 0 : 1 + (r + 2 * c) % int(d.Rooms.size());
            cell.Weeks[1].Teacher = (r + c) % 3 == 0 ? 0 : 1;
            if (cell.Rotation == 1)
                cell.Weeks[2] = cell.Weeks[1];
        }
    // A selected block in column 1b over many rows, so that the frame on the sides of a block and
    // its ends are painted too.
    PlanEditState selecting;
    selecting.BlockState = BlockSelected;
    selecting.BlockColumn = C1b;
    selecting.BlockFirstRow = 4;
    selecting.BlockLastRow = 40;

    struct Case {
        const char* name;
        int zoom;
        int week;
        QImage::Format format;
        qreal scale; // a scaled painter keeps no pictures
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {"zoom 1.0", 10, 1, QImage::Format_RGB32, 1, Qt::LeftToRight},
        {"zoom 0.4", 4, 1, QImage::Format_RGB32, 1, Qt::LeftToRight},
        {"zoom 0.4, week 2 hatched", 4, 2, QImage::Format_RGB32, 1, Qt::LeftToRight},
        {"zoom 1.0, week 2, translucent target", 10, 2, QImage::Format_ARGB32_Premultiplied, 1, Qt::LeftToRight},
        {"zoom 1.0, right to left", 10, 1, QImage::Format_RGB32, 1, Qt::RightToLeft},
        {"zoom 0.4, a scaled painter", 4, 1, QImage::Format_RGB32, 1.5, Qt::LeftToRight},
    };
    // The cases are chosen for the ways a frame can be painted: with kept pictures, with hatching,
    // onto a target with transparency, from right to left, and scaled, where no pictures can be
    // kept.
    for (const Case& c : cases) {
        d.ShownWeek = c.week;
        const test::PlanViewAt shown(c.zoom);
        const PlanGridDrawOptions options;
        const PlanZoomLayout l = ComputePlanZoom(c.zoom, options.BaseColumnWidth);
        // The header row and every plan row, one pixel between the cells as
        // the grid leaves it; every third cell of column 1b selected.
        std::vector<PlanFrameCell> frame;
        std::vector<std::pair<int, qint32>> expectedSums;
        for (int r = 0; r <= rows; ++r)
            for (int col = 0; col < columns; ++col) {
                // The gap of one pixel belongs to no cell. It has to keep the background colour in
                // both pictures, so painting a whole frame must not fill it.
                frame.push_back({QRect(col * (l.ColumnWidth + 1), r * (l.RowHeight + 1), l.ColumnWidth, l.RowHeight),
                                 col, r, col == C1b && r % 3 == 0});
                // Only header cells have a sum. They are expected in the order of the frame, by
                // column, and from the same decision the single-cell path uses.
                if (r == 0)
                    expectedSums.emplace_back(
                        col, BuildCellPaint(d, selecting, shown.view, options, col, 0, false, l.RowHeight).ColumnErrorCount);
            }
        // Without at least one positive sum the comparison below would also pass for a painter
        // that returns nothing but zeros.
        ASSERT_TRUE(std::any_of(expectedSums.begin(), expectedSums.end(), [](auto s) { return s.second > 0; }));
        // Twice the size of the frame, so that the painter scaled by 1.5 still has room for all of
        // it.
        const QSize size(columns * (l.ColumnWidth + 1) * 2, (rows + 1) * (l.RowHeight + 1) * 2);
        auto paint = [&](bool whole, PlanCellPainter& cells, std::vector<std::pair<int, qint32>>* sums) {
            QImage image(size, c.format);
            // A colour of its own, so that untouched pixels can be told from painted ones.
            image.fill(QColor(200, 120, 40));
            QPainter p(&image);
            p.scale(c.scale, c.scale);
            p.setLayoutDirection(c.direction);
            if (whole) {
                *sums = cells.PaintFrame(p, d, selecting, shown.view, options, frame);
            } else {
                // The slow way: a decision, a clip and a painting for one cell after another. The
                // selected mark is handed on from the frame's cell, so both ways start from the
                // same input.
                for (const PlanFrameCell& cell : frame) {
                    p.save();
                    p.setClipRect(cell.Rect);
                    cells.Paint(p, cell.Rect,
                                BuildCellPaint(d, selecting, shown.view, options, cell.Column, cell.GridRow,
                                               cell.Selected, cell.Rect.height()));
                    p.restore();
                }
            }
            p.end();
            return image;
        };
        PlanCellPainter byCell;
        const QImage expected = paint(false, byCell, nullptr);
        // One painter for both passes. In the second it can use the pictures and texts kept from
        // the first, and the result and the sums must not change.
        PlanCellPainter whole;
        for (const char* pass : {"first frame", "again"}) {
            std::vector<std::pair<int, qint32>> sums;
            EXPECT_TRUE(paint(true, whole, &sums) == expected) << c.name << ", " << pass;
            EXPECT_EQ(sums, expectedSums) << c.name << ", " << pass;
        }
    }
}

// A frame of large cells, each showing a lesson of its own colour, fills the
// pictures' store more than once: the cells painted before the store
// started afresh still show their own pictures, on every band. The cells
// overlap, each leaving a strip of its own in view.
TEST(PlanCellPainting, CellsKeepTheirPicturesWhenTheStoreStartsAfreshDuringAFrame)
{
    test::SchoolFixture f = School();
    ProjectData d = f.Build();
    constexpr int Cells = 24;
    // One plan row is needed per cell, so a school with fewer rows would make the loop below write
    // outside the plan.
    ASSERT_GE(d.Plan.size(), Cells);
    const int first = int(d.Subjects.size());
    for (int s = 0; s < Cells; ++s) {
        Tprzedmiot subject;
        subject.ShortName = QStringLiteral("Przedmiot %1").arg(s);
        // A different colour for each subject: if a cell showed the picture of another one, its
        // strip would have the wrong colour.
        subject.Colour = qint32(0x102030 + s * 0x0a0b07);
        d.Subjects.append(subject);
    }
    for (int r = 0; r < Cells; ++r) {
        Tkomorka& cell = d.Plan[r][C1a];
        cell.Rotation = 1;
        // The number of the new subject: the first one stands at position first and is stored as
        // first + 1.
        cell.Weeks[1].Subject = first + 1 + r;
        cell.Weeks[1].Room = 1 + r % 3;
    }
    const test::PlanViewAt shown(10);
    PlanGridDrawOptions options;
    // Lessons take the colour of their subject; without this the cells would share one fill and a
    // mix-up would hardly show.
    options.ColouredCells = true;
    // The largest cells kept as pictures, four megabytes each: more than the
    // store holds before two dozen of them are painted.
    constexpr int Side = 1000, Step = 12;
    // Each cell lies 12 pixels right of and below the one before and covers most of it, so a strip
    // 12 pixels wide along its top and left edge stays in view. 24 cells of 1000 by 1000 pixels at
    // four bytes come to about 96 million bytes, far more than the picture in the end shows.
    std::vector<PlanFrameCell> frame;
    for (int r = 0; r < Cells; ++r)
        frame.push_back({QRect(r * Step, r * Step, Side, Side), C1a, r + 1, false});
    // The last cell starts at 276 and ends at 1276, within the 1288 pixels of the image.
    const QSize size(Side + Cells * Step, Side + Cells * Step);
    auto paint = [&](PlanCellPainter& cells, bool whole) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        if (whole) {
            cells.PaintFrame(p, d, {}, shown.view, options, frame);
        } else {
            // Painted in the same order as the frame. As the cells overlap, the later one has to
            // cover the earlier one in both ways.
            for (const PlanFrameCell& cell : frame) {
                p.save();
                p.setClipRect(cell.Rect);
                cells.Paint(p, cell.Rect,
                            BuildCellPaint(d, {}, shown.view, options, cell.Column, cell.GridRow, false, Side));
                p.restore();
            }
        }
        p.end();
        return image;
    };
    PlanCellPainter byCell;
    const QImage expected = paint(byCell, false);
    // Kept for both passes: the second frame meets a store that is already partly filled and
    // starts afresh at other cells than the first did.
    PlanCellPainter whole;
    for (const char* pass : {"first frame", "again"})
        EXPECT_TRUE(paint(whole, true) == expected) << pass;
}

// ---------------------------------------------------------------------------
// dragging with the mouse

TEST_F(TimetablePageTest, ThePickersTeacherListKeepsTheSurnamesWithinItsWidth)
{
    test::SchoolFixture f = School();
    // A third teacher, whose row is the last of four, as row 0 stands for no teacher.
    f.Teacher(QStringLiteral("Imię0"), QStringLiteral("Nauczycielski"));
    Open(f.Build());
    DoubleClick(C1a, R + 1);
    ASSERT_TRUE(Tip()->isVisible());
    const int visible = Tip()->StringGrid3->viewport()->width();
    ASSERT_EQ(Tip()->StringGrid3->RowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const QString text = Tip()->TeacherRowText(row);
        // The 3 pixels are the margin left of the text. Without them a text could measure as
        // fitting and still be cut at the edge.
        EXPECT_LE(QFontMetrics(Tip()->TeacherRowFont(row)).horizontalAdvance(text) + 3, visible)
            << text.toStdString();
        EXPECT_TRUE(text == Tip()->Teachers().Rows[row] || text.contains(QStringLiteral("...")))
            << "whole, or cut with \"...\": " << text.toStdString();
    }
    // An ordinary name stands whole; a longer one keeps its surname (below).
    EXPECT_EQ(Tip()->TeacherRowText(3), QString::fromUtf8("mgr Imię0 Nauczycielski"));
    EXPECT_TRUE(Tip()->TeacherRowText(1).endsWith(QStringLiteral("Nowak")));
    EXPECT_TRUE(Tip()->TeacherRowText(2).endsWith(QStringLiteral("Kowalski")));
}

// The picker's lists show each text whole or cut with "...", never cut by
// the list's edge: the subject list's note (whole, over its rows), room symbols wider than the
// number column, and a long name whose surname alone is all that fits.
TEST_F(TimetablePageTest, ThePickersListsShowTheirTextsWholeOrWithAnEllipsis)
{
    test::SchoolFixture f = School();
    // The first room has a symbol wider than a number and the second has only 10 places, too few
    // for 1a's 20 pupils, which the list marks with an exclamation mark.
    f.Room(QStringLiteral("Sala gim."), 30, true, Maths).Room(QStringLiteral("J.ang"), 10);
    f.Teacher(QStringLiteral("Żaneta"), QStringLiteral("Ćwierć-Łęcka"));
    // 2a's two lessons of Maths are placed: its list holds the note.
    f.Lesson(R, C2a, Maths).Lesson(R + 1, C2a, Maths);
    ProjectData school = f.Build();
    school.Teachers.last().Title = 5; // "dr "
    Open(school);
    auto within = [](const QString& text, const QFont& font, int width) {
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    };

    // Grid row R + 3 is still free for 2a. Its two hours of Maths stand in the two rows above, so
    // no subject is left to offer.
    DoubleClick(C2a, R + 3);
    ASSERT_TRUE(Tip()->isVisible());
    ASSERT_EQ(Tip()->Subjects().Rows, QStringList{QStringLiteral("Przedmioty zostały ustalone.")});
    // The note is a sentence, not a name: it breaks at its blanks over as
    // many rows as it needs and shows whole.
    QStringList noteLines;
    for (int row = 0; row < Tip()->StringGrid1->RowCount(); ++row) {
        const QString line = Tip()->SubjectRowText(row);
        EXPECT_TRUE(within(line, Tip()->font(), Tip()->StringGrid1->viewport()->width() - 3)) << line.toStdString();
        noteLines.append(line);
    }
    // Joined with blanks the lines must give the sentence again: nothing lost, shortened or broken
    // inside a word.
    EXPECT_EQ(noteLines.join(QLatin1Char(' ')), Tip()->Subjects().Rows[0]);
    Tip()->SpeedButton15->click();

    DoubleClick(C1a, R + 3);
    ASSERT_TRUE(Tip()->isVisible());
    StringGrid* rooms = Tip()->StringGrid2;
    // The wider symbol column may take space from the other one, but not push it out of view.
    EXPECT_LE(rooms->ColWidth(0) + rooms->ColWidth(1), rooms->viewport()->width()) << "both columns in view";
    QStringList symbols;
    for (int row = 0; row < Tip()->Rooms().Rows.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const QString text = Tip()->RoomRowText(row, column);
            EXPECT_TRUE(within(text, Tip()->RoomRowFont(row), rooms->ColWidth(column) - 3))
                << row << ' ' << column << ' ' << text.toStdString();
        }
        symbols << Tip()->RoomRowText(row, 0);
    }
    EXPECT_TRUE(symbols.contains(QStringLiteral("Sala gim."))) << symbols.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(symbols.contains(QStringLiteral("J.ang!"))) << "too small for 1a's 20: "
                                                          << symbols.join(QLatin1Char('|')).toStdString();

    const int teachers = Tip()->StringGrid3->RowCount();
    ASSERT_EQ(teachers, 4);
    const QString name = Tip()->TeacherRowText(teachers - 1);
    EXPECT_EQ(name, QStringLiteral("dr Żaneta Ćwierć-Łęcka")) << "an ordinary name stands whole";
    EXPECT_TRUE(within(name, Tip()->TeacherRowFont(teachers - 1), Tip()->StringGrid3->viewport()->width() - 3))
        << name.toStdString();
}

// The picker is as wide as its font needs for the names it lists: title,
// first name and surname of ordinary names stand whole, in bold (a
// qualified teacher) as in regular; a name still too long keeps its surname
// whole and shortens the rest with "...". The buttons keep to the right edge.
TEST_F(TimetablePageTest, ThePickerIsWideEnoughForOrdinaryTeacherNames)
{
    struct Name {
        const char* first;
        const char* surname;
        int title;
        bool whole;
    } const names[] = {
        {"Żaneta", "Ćwierć-Łęcka", 5, true},
        {"Katarzyna", "Źrebiec", 1, true},
        {"Małgorzata", "Szczepańska", 4, true},
        {"Imię12", "Nauczyciel 12", 0, true},
        {"Maria Konstancja Bożena", "Brzęczyszczykiewicz", 6, false},
    };
    test::SchoolFixture f = School();
    // All of them can teach Maths, the subject selected first for 1a, so their rows are in bold,
    // which is the wider case to test.
    for (const Name& n : names)
        f.Teacher(QString::fromUtf8(n.first), QString::fromUtf8(n.surname), {Maths}, n.title);
    Open(f.Build());
    DoubleClick(C1a, R + 1);
    ASSERT_TRUE(Tip()->isVisible());
    // The picker has grown beyond its basic width for these names. The right edges of a button and
    // of the teacher list are checked because they have to move along with it and still stay
    // inside.
    EXPECT_GT(Tip()->width(), Ttip::ClientWidth);
    EXPECT_LE(Tip()->SpeedButton2->geometry().right(), Tip()->width() - 1);
    EXPECT_LE(Tip()->StringGrid3->geometry().right(), Tip()->width() - 1);
    const int visible = Tip()->StringGrid3->viewport()->width();
    const TipTeacherList& list = Tip()->Teachers();
    int checked = 0;
    for (int row = 1; row < list.Rows.size(); ++row) {
        const qint32 teacher = list.RowTeachers[row];
        // The school's own two teachers are numbers 1 and 2, so the added ones start at 3 and
        // number 3 belongs to names[0]. The list need not keep that order, which is why the name
        // is looked up by number and not by row.
        if (teacher <= 2)
            continue;
        const Name& n = names[teacher - 3];
        SCOPED_TRACE(n.surname);
        const QString text = Tip()->TeacherRowText(row);
        const QFont font = Tip()->TeacherRowFont(row);
        EXPECT_TRUE(font.bold()) << "qualified for Matematyka";
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(text) + 3, visible) << text.toStdString();
        if (n.whole) {
            EXPECT_EQ(text, list.Rows[row]);
        } else {
            // The surname stands whole behind the dots; only the title and the first names give
            // way.
            EXPECT_TRUE(text.endsWith(QStringLiteral("... ") + QString::fromUtf8(n.surname))) << text.toStdString();
        }
        ++checked;
    }
    // The loop passes over rows, so without this count a list that lacked the new teachers would
    // pass unchecked.
    EXPECT_EQ(checked, 5);
}

TEST_F(TimetablePageTest, EscInThePickerGivesTheKeyboardBackToTheGrid)
{
    Open(School().Build());
    // The grid must hold the focus before the picker opens, or there would be nothing to give
    // back.
    Grid()->setFocus();
    for (const bool esc : {true, false}) {
        DoubleClick(C1a, R + 1);
        ASSERT_TRUE(Tip()->isVisible());
        // The focus moves after the picker is shown, so it is waited for; a key sent earlier would
        // not test the way back from the list.
        ASSERT_TRUE(test::WaitUntil([&] { return Tip()->StringGrid1->hasFocus(); }, 2000));
        if (esc)
            test::SendKeyClick(Tip()->StringGrid1, Qt::Key_Escape);
        else
            Tip()->SpeedButton15->click();
        EXPECT_FALSE(Tip()->isVisible());
        EXPECT_TRUE(test::WaitUntil([&] { return Grid()->hasFocus(); }, 2000)) << (esc ? "Esc" : "A&nuluj");
        EXPECT_EQ(QApplication::focusWidget(), Grid());
    }
}

TEST_F(TimetablePageTest, CellHintsOffLeaveNoHintOverAnotherCell)
{
    Open(School().Lesson(R, C1a, Maths, 0, 0).Build());
    page->SetHintsEnabled(true);
    QWidget* viewport = Grid()->viewport();
    test::SendMouseMove(viewport, CellCentre(C1a, R + 1));
    EXPECT_TRUE(viewport->toolTip().startsWith(QStringLiteral("Matematyka"))) << "the lesson's hint";

    // "Podpowiedz dla komórki" unticked, then the mouse over an empty cell.
    page->SetHintsEnabled(false);
    // The remembered cell is cleared as well, so the missing hint is due to the switch and not to
    // a position kept from the first move.
    state.HintColumn = -1;
    state.HintRow = -1;
    test::SendMouseMove(viewport, CellCentre(C1b, R + 3));
    EXPECT_EQ(viewport->toolTip(), QString()) << "no hint while hints are off";

    page->SetHintsEnabled(true);
    // Back over the first cell: switching the hints on again must be enough for the lesson's hint
    // to return.
    test::SendMouseMove(viewport, CellCentre(C1a, R + 1));
    EXPECT_TRUE(viewport->toolTip().startsWith(QStringLiteral("Matematyka"))) << "back on";
}

TEST_F(TimetablePageTest, DraggingALessonWithTheMouseSwapsTheTwoHours)
{
    // 1a: Matematyka (Nowak, 101) at lesson 1, Język polski (Kowalski) at lesson 3.
    Open(School().Lesson(R, C1a, Maths, 0, 0).Lesson(R + 2, C1a, Polish, 1).Build());
    // Copies, because the drop changes the cells themselves. They are compared whole afterwards,
    // so teacher and room must have moved with the subject.
    const Tkomorka first = d.Plan[R][C1a];
    const Tkomorka third = d.Plan[R + 2][C1a];
    QLabel status;
    page->Status = StatusLine(&status, nullptr);

    QWidget* viewport = Grid()->viewport();
    test::SendMousePress(viewport, CellCentre(C1a, R + 1));
    EXPECT_EQ(state.DraggingLesson, 1);
    EXPECT_TRUE(status.text().startsWith(QStringLiteral("Przenieś Matematyka dla klasy 1a")));
    // The mouse goes through the cell in between, as a real drag does. That hour is empty and must
    // come out of the drag unchanged.
    test::SendMouseMove(viewport, CellCentre(C1a, R + 2));
    test::SendMouseMove(viewport, CellCentre(C1a, R + 3));
    EXPECT_EQ(Grid()->Row(), R + 3) << "the selection follows the mouse";
    EXPECT_EQ(state.DragMoved, 1);
    EXPECT_FALSE(page->Panel22->isVisible()) << "nothing in the way";
    test::SendMouseRelease(viewport, CellCentre(C1a, R + 3));

    // The two hours have changed places: the lesson under the drop is not overwritten but moved to
    // where the drag began.
    EXPECT_EQ(d.Plan[R][C1a], third);
    EXPECT_EQ(d.Plan[R + 2][C1a], first);
    EXPECT_EQ(state.DraggingLesson, 0);
    EXPECT_TRUE(status.text().isEmpty());
    EXPECT_EQ(page->Label26->text(), QStringLiteral("Matematyka")) << "the bar shows the moved lesson";
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TimetablePageTest, TheDragWarningBlinksOverAClashAndAsksOnTheDrop)
{
    // 1b uses room 101 at lesson 2.
    Open(School().Lesson(R, C1a, Maths, 0, 0).Lesson(R + 1, C1b, Polish, 1, 0).Build());
    QLabel status;
    QLabel icon;
    page->Status = StatusLine(&status, &icon);

    QWidget* viewport = Grid()->viewport();
    test::SendMousePress(viewport, CellCentre(C1a, R + 1));
    test::SendMouseMove(viewport, CellCentre(C1a, R + 2));
    // 1a's lesson uses room 101, which 1b has at lesson 2. The warning appears while the mouse is
    // still held, in the panel, the status text and the icon, and nothing has been changed yet.
    EXPECT_TRUE(page->Panel22->isVisible());
    EXPECT_TRUE(page->myhint.isActive());
    EXPECT_FALSE(icon.isHidden());
    EXPECT_EQ(status.text(), QStringLiteral("Przeniesienie bez zapamiętania sali nr.101"));
    // The picture may be shown or hidden at this moment, so the test notes which and waits for the
    // opposite.
    const bool shown = page->Image6->isVisible();
    ASSERT_TRUE(test::WaitUntil([&] { return page->Image6->isVisible() != shown; }, 2000)) << "it blinks";

    messages.AnswerNo(QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela."));
    // Taken while the drag is still going on. The refusal must leave every cell of the plan as it
    // was, not only the two that were involved.
    const ProjectData before = d;
    test::SendMouseRelease(viewport, CellCentre(C1a, R + 2));
    EXPECT_EQ(d.Plan, before.Plan);
    // The refused drop also has to end the warning: panel and icon hidden and the timer stopped,
    // or it would go on blinking without a drag.
    EXPECT_FALSE(page->Panel22->isVisible());
    EXPECT_FALSE(page->myhint.isActive());
    EXPECT_TRUE(icon.isHidden());
}

} // namespace
} // namespace quib
