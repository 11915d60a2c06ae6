// The shared fixture is what many tests stand on: a fault in it would make
// them pass or fail for the wrong reason.

#include "support/core/SchoolFixture.h"

#include "school/SchoolData.h"

#include <gtest/gtest.h>

#include <set>

using namespace quib;
using namespace quib::test;

TEST(SchoolFixture, TimeTexts)
{
    // A time is stored as a fraction of a day, so noon is 0.5 and 08:45 is 525 / 1440.
    EXPECT_DOUBLE_EQ(TimeText(QStringLiteral("12:00")), 0.5);
    EXPECT_DOUBLE_EQ(TimeText(QStringLiteral("08:45")), TimeOfDayValue(8, 45));
    EXPECT_DOUBLE_EQ(TimeText(QStringLiteral("23:59:59")), TimeOfDayValue(23, 59, 59));
    // Compared exactly, because any value other than zero would count as a defined lesson hour.
    EXPECT_EQ(TimeText(QString()), 0.0);
}

TEST(SchoolFixture, TeacherHoursAsTheDialogStoresThem)
{
    const ProjectData d = SchoolFixture()
                              .FormPeriod().Subject(QStringLiteral("M")).Subject(QStringLiteral("F"))
                              .Teacher(QStringLiteral("A"), QStringLiteral("B"), {2, 1})
                              .NormalHours(QStringLiteral("07:30"), QStringLiteral("14:00"))
                              .Teacher(QStringLiteral("C"), QStringLiteral("D"))
                              .DayHours(2, QStringLiteral("09:00"), QStringLiteral("12:00"))
                              .Build();
    const Tnauczyciel& a = d.Teachers[0];
    // Two ids are given, yet three are stored: subject 0 is added and the entries are kept
    // ascending, whatever the order in the call.
    EXPECT_EQ(a.QualificationCount, 3);
    EXPECT_EQ(a.Qualifications[0], 0);
    EXPECT_EQ(a.Qualifications[1], 1);
    EXPECT_EQ(a.Qualifications[2], 2);
    EXPECT_EQ(a.NormalHours, 1);
    // Index 1 of the day arrays holds the normal range, and the weekdays follow from Monday at 2.
    // NormalHours copies the range to the working days, up to Friday at 6.
    EXPECT_EQ(a.StartTime[1], TimeOfDayValue(7, 30));
    EXPECT_EQ(a.StartTime[6], TimeOfDayValue(7, 30)); // Friday
    EXPECT_EQ(a.WorksOnDay[6], 1);
    EXPECT_EQ(a.WorksOnDay[7], 0);                    // Saturday
    EXPECT_EQ(a.EndTime[7], 0.0);

    const Tnauczyciel& c = d.Teachers[1];
    EXPECT_EQ(c.NormalHours, 0);
    // DayHours counts Monday as 1, so its day 2 lands at index 3.
    EXPECT_EQ(c.WorksOnDay[3], 1); // Tuesday
    EXPECT_EQ(c.StartTime[3], TimeOfDayValue(9, 0));
    EXPECT_EQ(c.WorksOnDay[2], 0);
    EXPECT_EQ(c.StartTime[2], 0.0);
    EXPECT_EQ(c.StartTime[1], TimeOfDayValue(8, 0)); // the range of a new teacher stays
}

TEST(SchoolFixture, RichProjectIsConsistent)
{
    const ProjectData d = RichProject();

    EXPECT_EQ(d.LessonHourCount, 6);
    EXPECT_EQ(CountDefinedLessonHours(d), 6);
    EXPECT_EQ(d.LessonHours[1].Start, TimeOfDayValue(8, 55));
    EXPECT_EQ(d.HoursPerDay, 6);
    // The plan has one row for each hour of each day and, in each row, one cell per column; the
    // five cells match the columns listed below.
    ASSERT_EQ(d.Plan.size(), PlanDayCount * 6);
    for (const PlanRow& row : d.Plan)
        ASSERT_EQ(row.size(), 5);
    // The classes of both cohorts come first and the elective group, class 3 of cohort 1, stands
    // last. ClassColumnCount therefore stops at 4 while the rows have 5 cells.
    const QList<Tkolumna> columns = {{1, 1, 0, 0}, {1, 2, 0, 0}, {2, 1, 0, 0}, {2, 2, 0, 0}, {1, 3, 0, 1}};
    EXPECT_EQ(d.PlanColumns, columns);
    EXPECT_EQ(d.ClassColumnCount, 4);

    // Every reference names something that exists.
    for (const PlanRow& row : d.Plan) {
        for (const Tkomorka& cell : row) {
            for (int w = 1; w <= 4; ++w) {
                const Tlekcja& l = cell.Weeks[w];
                // Lessons store their references counted from one, with 0 for none, so a value
                // equal to the list's size is still valid. The subject ids of students below count
                // from zero and must stay under it.
                EXPECT_LE(l.Subject, d.Subjects.size());
                EXPECT_LE(l.Teacher, d.Teachers.size());
                EXPECT_LE(l.Room, d.Rooms.size());
                // The rotation must reach the last week that holds a lesson: one in week 3 needs a
                // rotation of at least 3.
                EXPECT_GE(cell.Rotation, l.HasLesson() ? w : 0);
            }
        }
    }
    for (const Tuczen& s : d.Students) {
        EXPECT_EQ(s.Grades.size(), s.SubjectIds.size());
        for (quint16 id : s.SubjectIds)
            EXPECT_LT(id, d.Subjects.size());
        // Cohort 0 marks a student without a class; subtracting one from it would index before the
        // list.
        if (s.Cohort != 0) {
            ASSERT_LE(s.Cohort, d.Cohorts.size());
            EXPECT_LE(s.Class, d.Cohorts[s.Cohort - 1].size());
        }
    }
    // A set drops repeats, so equal sizes mean that no two subjects share a colour.
    std::set<qint32> colours;
    for (const Tprzedmiot& s : d.Subjects)
        colours.insert(s.Colour);
    EXPECT_EQ(colours.size(), size_t(d.Subjects.size()));

    const Tklasa& group = d.Cohorts[0][2];
    EXPECT_EQ(group.IsElectiveGroup, 1);
    EXPECT_EQ(group.StudentCount, 18);
    EXPECT_EQ(group.CurriculumCount, 2);
    // For an elective group the curriculum holds the codes of the classes it draws from, here 51
    // and 52.
    EXPECT_EQ(group.Curriculum[0], MemberCode(1, 1));
    EXPECT_EQ(group.Curriculum[1], MemberCode(1, 2));

    // Curriculum kept ascending.
    const Tklasa& a1 = d.Cohorts[0][0];
    // Strictly less, so a repeated entry fails as well.
    for (int i = 1; i < a1.CurriculumCount; ++i)
        EXPECT_LT(a1.Curriculum[i - 1], a1.Curriculum[i]);

    EXPECT_EQ(d.Teachers[0].TutoredCount, 1);
    EXPECT_EQ(d.Teachers[2].TutoredClasses[0], (TutoredClass{0, 1}));

    EXPECT_EQ(d.GradeScales.size(), 3);
    EXPECT_EQ(d.GradeScaleGrades.size(), 3);
    EXPECT_EQ(d.DocTemplate.Fields.size(), 2);
    EXPECT_EQ(d.SchoolMaps.size(), 2);
    EXPECT_EQ(d.SchoolMaps[0].Areas.size(), 1);
    EXPECT_EQ(d.SchoolInfo.SchoolCount, 2);
    EXPECT_EQ(d.SchoolInfo.IsComplex, 1);
}

TEST(SchoolFixture, LessonsKeepTheirCellWhenColumnsAreAdded)
{
    SchoolFixture f;
    f.FormPeriod().Cohort().Class(QStringLiteral("a")).StandardHours(2);
    // The plan has only one column at this point. The second hour of the second day, at two hours
    // a day, is row (2 - 1) * 2 + (2 - 1) = 3.
    f.Lesson(PlanRowOf(2, 2, 2), 0, 0);
    // The second class widens each row, and the lesson must stay in column 0 while the new cell
    // starts empty.
    f.Cohort().Class(QStringLiteral("a")).ShapePlan();
    const ProjectData& d = f.data();
    ASSERT_EQ(d.Plan.size(), 14);
    // Subject 0 was asked for and is stored as 1, since lessons count from one.
    EXPECT_EQ(d.Plan[3][0].Weeks[1].Subject, 1);
    EXPECT_EQ(d.Plan[3][0].Rotation, 1);
    EXPECT_EQ(d.Plan[3][1], Tkomorka{});
}
