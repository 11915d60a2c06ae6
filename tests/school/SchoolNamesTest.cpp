/*
 * Checks the Polish texts shown for days, cohorts, teachers and classes, above all at the edges of
 * each range. A number that names nothing gives an empty or shortened text instead of an error.
 * Days and titles count from zero, while cohorts, classes and teachers count from one.
 */
#include "school/SchoolNames.h"

#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(SchoolNames, DaysFromMondayToSundayAndNothingOutside)
{
    const struct {
        int day;
        const char* name;
    } cases[] = {{-1, ""}, {0, "Poniedziałek"}, {2, "Środa"}, {4, "Piątek"}, {6, "Niedziela"}, {7, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(DayName(c.day), QString::fromUtf8(c.name)) << c.day;
}

TEST(SchoolNames, CohortOrdinalsInWordsUpToTen)
{
    // Words exist for 1 to 10 only; other numbers, 0 included, get digits and a common ending.
    const struct {
        int cohort;
        const char* text;
    } cases[] = {{0, "0-stych"}, {1, "pierwszych"}, {5, "piątych"}, {10, "dziesiątych"}, {11, "11-stych"}};
    for (const auto& c : cases)
        EXPECT_EQ(CohortOrdinal(c.cohort), QString::fromUtf8(c.text)) << c.cohort;
}

TEST(SchoolNames, TeacherTitlesAndNames)
{
    EXPECT_EQ(TeacherTitleText(0), QStringLiteral("Pan "));
    EXPECT_EQ(TeacherTitleText(8), QStringLiteral("ks.")) << "the last title";
    EXPECT_EQ(TeacherTitleText(9), QString());
    EXPECT_EQ(TeacherTitleText(-1), QString());

    ProjectData d = test::SchoolFixture().Teacher("Anna", "Nowak").Teacher("Jan", "Kowalski").Build();
    // The title text brings its own trailing space, so it is put directly before the name. An
    // unknown title adds nothing, not even a space.
    d.Teachers[0].Title = 5;  // "dr "
    d.Teachers[1].Title = 40; // names no title
    EXPECT_EQ(TeacherDisplayName(d, 1), QStringLiteral("dr Anna Nowak"));
    EXPECT_EQ(TeacherDisplayName(d, 2), QStringLiteral("Jan Kowalski")) << "the last teacher";
    EXPECT_EQ(TeacherDisplayName(d, 0), QString());
    EXPECT_EQ(TeacherDisplayName(d, 3), QString());
}

TEST(SchoolNames, ClassNamesAreTheCohortAndTheSymbol)
{
    // The cohort number is written even when the cohort does not exist; only the symbol needs a
    // real class.
    const ProjectData d = test::SchoolFixture().Cohort().Class("a").Class("b").Cohort().Class("c").Build();
    EXPECT_EQ(ClassName(d, 1, 1), QStringLiteral("1a"));
    EXPECT_EQ(ClassName(d, 1, 2), QStringLiteral("1b")) << "the last class of a cohort";
    EXPECT_EQ(ClassName(d, 2, 1), QStringLiteral("2c")) << "the last cohort";
    EXPECT_EQ(ClassName(d, 1, 3), QStringLiteral("1")) << "no such class: the number alone";
    EXPECT_EQ(ClassName(d, 3, 1), QStringLiteral("3"));
    EXPECT_EQ(ClassName(d, 0, 1), QStringLiteral("0"));
}
