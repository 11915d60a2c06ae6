// The editors' pages built on the session follow its signals by themselves:
// nobody calls them after a load or a change of the subjects.
#include "editors/Teachers.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "platform/ui/StringGrid.h"
#include "support/core/ProjectEventsStub.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::ProjectEventsStub;
using test::SchoolFixture;

// The number of teachers tells one project from another after a replacement. Each teacher gets
// qualification 1, Matematyka, as the form period is subject 0.
ProjectData School(int teachers)
{
    SchoolFixture school;
    school.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    for (int i = 0; i < teachers; ++i)
        school.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak%1").arg(i), {1});
    return school.Cohort().Class(QStringLiteral("a"), 28).Class(QStringLiteral("b"), 26).Build();
}

void AddSubject(ProjectData& d, const QString& name)
{
    // Starts from a copy of the last subject, so the fields other than the names keep usable
    // values. The list must not be empty, since last() needs an element.
    Tprzedmiot subject = d.Subjects.last();
    subject.ShortName = name;
    subject.FullName = name;
    d.Subjects.append(subject);
}

class PagesOnTheSessionTest : public ::testing::Test {
protected:
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    // One teacher to begin with, so a page that missed the change to School(3) or School(2) would
    // still show old data.
    ProjectEventsStub session{School(1)};
};

TEST_F(PagesOnTheSessionTest, TheTeachersPageShowsAReplacedProjectAndNewSubjects)
{
    // The page is built before the replacement and gets no direct call afterwards, so the row
    // count can change only through the session's signals.
    TeachersPage page(session);
    page.resize(1000, 600);

    session.Replace(School(3));
    EXPECT_EQ(page.StringGrid1->RowCount(), 3);
    EXPECT_EQ(page.CheckListBox1->count(), session.Data().Subjects.size());

    // The subject goes straight into the session's project; the page hears of it from the next
    // call.
    AddSubject(session.Data(), QStringLiteral("Chemia"));
    session.NotifySubjectsChanged();
    ASSERT_EQ(page.CheckListBox1->count(), session.Data().Subjects.size());
    EXPECT_EQ(page.CheckListBox1->item(page.CheckListBox1->count() - 1)->text(), QStringLiteral("Chemia"));
}

TEST_F(PagesOnTheSessionTest, TheClassToolRefillsItsListsAndBoxesFromTheSession)
{
    ClassMapState map;
    Tktool tool(session, map);

    session.Replace(School(3));
    const QStringList tutors = TutorComboItems(session.Data());
    ASSERT_EQ(tool.ComboBox1->count(), tutors.size());
    EXPECT_EQ(tool.ComboBox1->itemText(tool.ComboBox1->count() - 1), tutors.last());
    // Kept as a starting number, so that one new subject can be seen to add exactly one row.
    const int profiles = tool.CheckListBox1->count();
    EXPECT_GT(profiles, 0);

    AddSubject(session.Data(), QStringLiteral("Chemia"));
    session.NotifySubjectsChanged();
    EXPECT_EQ(tool.CheckListBox1->count(), profiles + 1);
    EXPECT_EQ(tool.ComboBox2->count(), ElectiveSubjectComboItems(session.Data()).size());
}

TEST_F(PagesOnTheSessionTest, TheClassesPageStartsWithNoSelectionInAReplacedProject)
{
    ClassesPage page(session);
    // The incoming project carries a selection of its own, 1b. The page has to reset it to 0,
    // which stands for no selection.
    ProjectData next = School(2);
    next.CurrentCohort = 1;
    next.CurrentClass = 2;

    session.Replace(next);

    EXPECT_EQ(session.Data().CurrentCohort, 0);
    EXPECT_EQ(session.Data().CurrentClass, 0);
}

} // namespace
} // namespace quib
