// The timetable page built on the session builds its grid again when the
// session says the plan's shape changed; nobody calls it by hand.
#include "timetable/ui/TimetablePage.h"

#include "platform/ui/StringGrid.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProjectEventsStub.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

ProjectData School(int classes, int hours)
{
    test::SchoolFixture school;
    school.FormPeriod().Subject(QStringLiteral("Matematyka")).Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
    school.Cohort();
    for (int i = 0; i < classes; ++i)
        school.Class(QString(QChar(u'a' + i)), 25);
    return school.StandardHours(hours).ShapePlan().Build();
}

TEST(TimetablePageOnTheSession, TheGridFollowsThePlansShapeWhenTheSessionSaysSo)
{
    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    test::ProjectEventsStub session{School(2, 5)};
    PlanEditState state;
    TimetablePage page(session, state);
    page.resize(1000, 700);
    page.show();
    page.PageShown();
    test::ProcessEventsFor(20);
    const int columns = page.StringGrid2->ColCount();
    const int rows = page.StringGrid2->RowCount();

    // A class and a lesson hour more, as the structure and lesson-hours
    // commands leave the data before they tell the session.
    const ProjectData bigger = School(3, 6);
    session.Data().Cohorts = bigger.Cohorts;
    session.Data().LessonHours = bigger.LessonHours;
    session.Data().LessonHourCount = bigger.LessonHourCount;
    session.NotifyPlanShapeChanged();

    EXPECT_EQ(page.StringGrid2->ColCount(), columns + 1);
    EXPECT_GT(page.StringGrid2->RowCount(), rows);
}

} // namespace
} // namespace quib
