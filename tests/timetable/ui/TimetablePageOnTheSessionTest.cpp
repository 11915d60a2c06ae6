// The timetable page built on the session builds its grid again when the
// session says the plan's shape changed, and shows the view the pages share
// whichever page changed it; nobody calls it by hand.
#include "timetable/ui/TimetablePage.h"

#include "platform/ui/StringGrid.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProjectEventsStub.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/PlanCellHint.h"
#include "timetable/ui/TeacherPlanPage.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quib {
namespace {

// Builds a whole project whose classes are named a, b, c and so on from the count, so two calls
// with different counts give data that differ only in classes and hours. The letters limit the
// count to 26.
ProjectData School(int classes, int hours)
{
    test::SchoolFixture school;
    school.FormPeriod().Subject(QStringLiteral("Matematyka")).Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
    school.Cohort();
    for (int i = 0; i < classes; ++i)
        school.Class(QString(QChar(u'a' + i)), 25);
    return school.StandardHours(hours).ShapePlan().Build();
}

// A school of two classes and five hours a day behind the session's
// events, with the editing state and the view the pages share.
class TimetablePageOnTheSession : public ::testing::Test {
protected:
    // The view is made from the session's data and so must follow the session. Pages are locals of
    // the tests and are destroyed before the state and the view they refer to.
    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    test::ProjectEventsStub session{School(2, 5)};
    PlanEditState state;
    PlanView view{session.Data()};
};

TEST_F(TimetablePageOnTheSession, TheGridFollowsThePlansShapeWhenTheSessionSaysSo)
{
    TimetablePage page(session, state, view);
    page.resize(1000, 700);
    page.show();
    page.PageShown();
    test::ProcessEventsFor(20);
    const int columns = page.StringGrid2->ColCount();
    const int rows = page.StringGrid2->RowCount();

    // A class and a lesson hour more, as the structure and lesson-hours
    // commands leave the data before they tell the session.
    const ProjectData bigger = School(3, 6);
    // Only the classes and the hours are taken over; the session's plan keeps its old shape. The
    // new grid size therefore has to come from what the page does on the notification, not from a
    // plan already enlarged here.
    session.Data().Cohorts = bigger.Cohorts;
    session.Data().LessonHours = bigger.LessonHours;
    session.Data().LessonHourCount = bigger.LessonHourCount;
    session.NotifyPlanShapeChanged();

    // Two classes became three, hence exactly one column more. The rows are only asked to grow.
    EXPECT_EQ(page.StringGrid2->ColCount(), columns + 1);
    EXPECT_GT(page.StringGrid2->RowCount(), rows);
}

TEST_F(TimetablePageOnTheSession, ThePageFollowsTheViewTheTeachersTimetableChanges)
{
    TimetablePage page(session, state, view);
    // Takes the timetable page by reference, so it is declared after it and destroyed before it.
    // It is never shown: its buttons can be clicked while hidden.
    TeacherPlanPage teachers(session.Data(), state, view, page);
    page.resize(1000, 700);
    teachers.resize(1000, 700);
    page.show();
    page.PageShown();
    test::ProcessEventsFor(20);
    const int normalWidth = page.StringGrid2->DefaultColWidth();

    teachers.SpeedButton50->click();
    EXPECT_GT(page.StringGrid2->DefaultColWidth(), normalWidth);
    // Past the largest zoom the grid keeps the largest zoom's width.
    for (int z = NormalPlanZoomTenths + 1; z <= MaxPlanZoomTenths; ++z)
        teachers.SpeedButton50->click();
    // The first click went one step above normal and the loop clicks once for each step from
    // normal to the largest zoom, so one click in total is too many and must change nothing.
    const int widest = ComputePlanZoom(MaxPlanZoomTenths, page.CellDisplay().BaseColumnWidth).ColumnWidth;
    EXPECT_EQ(page.StringGrid2->DefaultColWidth(), widest);
    EXPECT_EQ(page.ZoomTenths(), MaxPlanZoomTenths);
    teachers.SpeedButton52->click();
    EXPECT_EQ(page.StringGrid2->DefaultColWidth(), normalWidth);

    // Counts down from 3 so that the first choice differs from index 0, where the selector starts.
    for (int item = 3; item >= 0; --item) {
        teachers.ComboBox5->setCurrentIndex(item);
        teachers.ComboBox5Change();
        EXPECT_EQ(page.ComboBox4->currentIndex(), item);
        EXPECT_EQ(page.Label32->text(), RotationTitle(item));
        EXPECT_EQ(session.Data().ShownWeek, item + 1);
    }
    // Leaves week 1 first; otherwise the button that returns to it would have nothing to undo.
    teachers.ComboBox5->setCurrentIndex(2);
    teachers.ComboBox5Change();
    teachers.SpeedButton56->click();
    EXPECT_EQ(page.ComboBox4->currentIndex(), 0);

    teachers.SpeedButton45->click();
    EXPECT_FALSE(page.checkbox2->isChecked());
    EXPECT_FALSE(page.View().RoomNumbersShown());
    teachers.SpeedButton46->click();
    EXPECT_FALSE(page.checkbox1->isChecked());
    // Here the page is on the screen, so plain visibility tells whether the panel is shown.
    EXPECT_FALSE(page.StringGrid3->isVisible());
    teachers.SpeedButton46->click();
    EXPECT_TRUE(page.StringGrid3->isVisible());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TimetablePageOnTheSession, PagesBuiltOnAChangedViewShowIt)
{
    // The view is changed before either page exists, so no change notice can reach them: what they
    // show below must have been read from the view while they were built or shown. Week 4 appears
    // as index 3.
    view.SetWeek(4);
    view.SetZoomTenths(MinPlanZoomTenths);
    view.SetRoomNumbersShown(false);
    view.SetLeftPanelShown(false);
    TimetablePage page(session, state, view);
    TeacherPlanPage teachers(session.Data(), state, view, page);
    page.resize(1000, 700);
    page.show();
    page.PageShown();
    test::ProcessEventsFor(20);

    EXPECT_EQ(page.ComboBox4->currentIndex(), 3);
    EXPECT_EQ(page.Label32->text(), RotationTitle(3));
    EXPECT_EQ(teachers.ComboBox5->currentIndex(), 3);
    EXPECT_EQ(teachers.Label36->text(), RotationTitle(3));
    const PlanZoomLayout smallest = ComputePlanZoom(MinPlanZoomTenths, page.CellDisplay().BaseColumnWidth);
    EXPECT_EQ(page.StringGrid2->DefaultColWidth(), smallest.ColumnWidth);
    EXPECT_EQ(page.StringGrid2->DefaultRowHeight(), smallest.RowHeight);
    EXPECT_FALSE(page.checkbox2->isChecked());
    EXPECT_FALSE(teachers.SpeedButton45->isChecked());
    EXPECT_FALSE(page.checkbox1->isChecked());
    EXPECT_FALSE(page.StringGrid3->isVisible());
    EXPECT_FALSE(teachers.SpeedButton46->isChecked());
}

} // namespace
} // namespace quib
