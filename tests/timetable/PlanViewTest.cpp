/*
 * Checks the settings of the shared plan view: the week, the zoom and the switches for room
 * numbers and the left panel. Each test builds a data set and a view on it, then calls the setters
 * and reads the values back. Where signals matter, a counter is attached first and hears only what
 * comes after it. The week is also written back to the data set, so its tests look at both copies.
 */
#include "timetable/PlanView.h"

#include "school/ProjectData.h"
#include "timetable/PlanGridPaint.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

// How often each of the view's signals came.
struct Heard {
    // Plain counters, so a test can set one back to 0 before its next phase.
    int Week = 0, Zoom = 0, Rooms = 0, LeftPanel = 0;
    // The lambdas hold this without a context object, so a Heard must stay where it was built and
    // outlive the last signal of its view.
    explicit Heard(PlanView& v)
    {
        QObject::connect(&v, &PlanView::WeekChanged, [this] { ++Week; });
        QObject::connect(&v, &PlanView::ZoomChanged, [this] { ++Zoom; });
        QObject::connect(&v, &PlanView::RoomNumbersShownChanged, [this] { ++Rooms; });
        QObject::connect(&v, &PlanView::LeftPanelShownChanged, [this] { ++LeftPanel; });
    }
    // Comparing this with a single counter shows that no other signal came.
    int Total() const { return Week + Zoom + Rooms + LeftPanel; }
};

TEST(PlanView, StartsAtTheNormalZoomWithBothSwitchesOnAndTheDataSetsWeek)
{
    ProjectData d;
    // Set before the view is built, which takes its first week from here.
    d.ShownWeek = 3;
    PlanView v(d);
    EXPECT_EQ(v.Week(), 3);
    EXPECT_EQ(v.ZoomTenths(), NormalPlanZoomTenths);
    EXPECT_TRUE(v.RoomNumbersShown());
    EXPECT_TRUE(v.LeftPanelShown());
}

TEST(PlanView, TheZoomStaysWithinItsLimitsAndSignalsOnlyAChange)
{
    struct Case {
        int from, to, expected;
        bool signalled;
    };
    // Whether a signal is due depends on the zoom after limiting: from the minimum, one step below
    // it is limited back to the minimum, so nothing has changed.
    const Case cases[] = {
        {10, MinPlanZoomTenths, MinPlanZoomTenths, true},
        {10, MaxPlanZoomTenths, MaxPlanZoomTenths, true},
        {10, MinPlanZoomTenths - 1, MinPlanZoomTenths, true},
        {10, MaxPlanZoomTenths + 1, MaxPlanZoomTenths, true},
        {10, -1000, MinPlanZoomTenths, true},
        {10, 1000, MaxPlanZoomTenths, true},
        {10, 10, 10, false},
        {MinPlanZoomTenths, MinPlanZoomTenths - 1, MinPlanZoomTenths, false},
        {MaxPlanZoomTenths, MaxPlanZoomTenths + 1, MaxPlanZoomTenths, false},
        {MinPlanZoomTenths, MinPlanZoomTenths + 1, MinPlanZoomTenths + 1, true},
        {MaxPlanZoomTenths, MaxPlanZoomTenths - 1, MaxPlanZoomTenths - 1, true},
    };
    for (const Case& c : cases) {
        ProjectData d;
        PlanView v(d);
        // The starting zoom is set before the counter is attached, so this call is not counted.
        v.SetZoomTenths(c.from);
        Heard heard(v);
        v.SetZoomTenths(c.to);
        EXPECT_EQ(v.ZoomTenths(), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(heard.Zoom, c.signalled ? 1 : 0) << c.from << " -> " << c.to;
        EXPECT_EQ(heard.Total(), heard.Zoom) << "only the zoom's signal";
    }
}

TEST(PlanView, TheZoomStepsStopAtTheLimitsWithoutASignal)
{
    ProjectData d;
    PlanView v(d);
    Heard heard(v);
    // One step is one tenth, so this loop ends exactly at the maximum with one signal for each
    // step.
    for (int z = NormalPlanZoomTenths; z < MaxPlanZoomTenths; ++z)
        v.ZoomIn();
    EXPECT_EQ(v.ZoomTenths(), MaxPlanZoomTenths);
    EXPECT_EQ(heard.Zoom, MaxPlanZoomTenths - NormalPlanZoomTenths);
    v.ZoomIn();
    EXPECT_EQ(v.ZoomTenths(), MaxPlanZoomTenths);
    EXPECT_EQ(heard.Zoom, MaxPlanZoomTenths - NormalPlanZoomTenths);

    v.SetZoomTenths(MinPlanZoomTenths + 1);
    // Forgets the steps up and the jump down, so that the two calls of ZoomOut are counted alone:
    // the first signals, the second is at the limit.
    heard.Zoom = 0;
    v.ZoomOut();
    EXPECT_EQ(v.ZoomTenths(), MinPlanZoomTenths);
    v.ZoomOut();
    EXPECT_EQ(v.ZoomTenths(), MinPlanZoomTenths);
    EXPECT_EQ(heard.Zoom, 1);

    // The way back to the normal zoom is the second signal since the reset; repeating it adds
    // none.
    v.ZoomNormal();
    EXPECT_EQ(v.ZoomTenths(), NormalPlanZoomTenths);
    v.ZoomNormal();
    EXPECT_EQ(heard.Zoom, 2);
}

TEST(PlanView, EveryZoomRoundTrips)
{
    ProjectData d;
    PlanView v(d);
    for (int z = MinPlanZoomTenths; z <= MaxPlanZoomTenths; ++z) {
        v.SetZoomTenths(z);
        EXPECT_EQ(v.ZoomTenths(), z);
    }
}

TEST(PlanView, EveryWeekRoundTripsIntoTheDataSet)
{
    ProjectData d;
    PlanView v(d);
    Heard heard(v);
    // Each week differs from the one before it, so each call has to signal; a repeated week would
    // break the count of 4.
    for (int w : {2, 3, 4, 1}) {
        v.SetWeek(w);
        EXPECT_EQ(v.Week(), w);
        EXPECT_EQ(d.ShownWeek, w);
    }
    EXPECT_EQ(heard.Week, 4);
    EXPECT_EQ(heard.Total(), 4);
}

TEST(PlanView, AWeekOutsideTheFourIsTheNearestOne)
{
    struct Case {
        int asked, shown;
    };
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{5, 4}, Case{100, 4}}) {
        ProjectData d;
        // Week 2 is neither of the expected results, so the limiting has to change both copies.
        d.ShownWeek = 2;
        PlanView v(d);
        v.SetWeek(c.asked);
        EXPECT_EQ(v.Week(), c.shown) << c.asked;
        EXPECT_EQ(d.ShownWeek, c.shown) << c.asked;
    }
}

TEST(PlanView, TheSameWeekSignalsNothingYetASwitchMadeInTheDataSetIsHeard)
{
    ProjectData d;
    d.ShownWeek = 3;
    PlanView v(d);
    Heard heard(v);
    v.SetWeek(3);
    EXPECT_EQ(heard.Week, 0);

    // The insert command moves the data set's week to 1 itself; its caller
    // then tells the view, whose pages still show week 3.
    d.ShownWeek = 1;
    v.SetWeek(d.ShownWeek);
    EXPECT_EQ(heard.Week, 1);
    EXPECT_EQ(v.Week(), 1);

    // The data set's copy is put right even when the view shows the week.
    d.ShownWeek = 4;
    v.SetWeek(1);
    EXPECT_EQ(d.ShownWeek, 1);
    EXPECT_EQ(heard.Week, 1);
}

TEST(PlanView, TheSwitchesRoundTripAndSignalOnlyAChange)
{
    ProjectData d;
    PlanView v(d);
    Heard heard(v);
    // Both switches start on, so these calls change nothing.
    v.SetRoomNumbersShown(true);
    v.SetLeftPanelShown(true);
    EXPECT_EQ(heard.Total(), 0);

    v.SetRoomNumbersShown(false);
    EXPECT_FALSE(v.RoomNumbersShown());
    EXPECT_TRUE(v.LeftPanelShown());
    // Repeating the value must not signal again, and the other switch must stay as it was.
    v.SetRoomNumbersShown(false);
    EXPECT_EQ(heard.Rooms, 1);
    EXPECT_EQ(heard.LeftPanel, 0);

    v.SetLeftPanelShown(false);
    EXPECT_FALSE(v.LeftPanelShown());
    EXPECT_FALSE(v.RoomNumbersShown());
    v.SetLeftPanelShown(false);
    EXPECT_EQ(heard.LeftPanel, 1);

    v.SetRoomNumbersShown(true);
    v.SetLeftPanelShown(true);
    EXPECT_TRUE(v.RoomNumbersShown());
    EXPECT_TRUE(v.LeftPanelShown());
    EXPECT_EQ(heard.Rooms, 2);
    EXPECT_EQ(heard.LeftPanel, 2);
    EXPECT_EQ(heard.Total(), 4);
}

} // namespace
} // namespace quib
