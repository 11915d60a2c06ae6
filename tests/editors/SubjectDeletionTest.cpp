/*
 * Deletes a subject from a project that refers to subjects in many places, then checks that
 * references to it are dropped and higher ones fall by one. Two conventions meet here:
 * qualifications, class profiles, curricula and students' subjects hold the list index, while
 * elective groups, rooms, lessons and template fields hold the index plus one, with 0 for none. A
 * reference to subject 3 is therefore 3 in the first kind and 4 in the second.
 */
#include "editors/SubjectDeletion.h"

#include "support/core/ProjectEventsStub.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::Member;
using test::NoIndex;
using test::SchoolFixture;

// Six subjects (0 the form period, 1..5), and a reference to subjects 3, 4
// and 5 of every kind.
ProjectData SixSubjects()
{
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Subject("Polski").Subject("Fizyka").Subject("Chemia").Subject("Biologia");
    f.Teacher("Anna", "Nowak", {1, 3, 4, 5});
    f.Cohort().Class("a", 25, {2, 3, 4}).Curriculum(1, 4).Curriculum(3, 2).Curriculum(4, -2).Curriculum(5, 1);
    f.Elective("fiz", 3, {{1, 1, 10}}).Elective("chem", 4, {{1, 1, 5}}).Elective("mat", 1, {{1, 1, 3}});
    f.Room("101", 30, true, 3).Room("102", 30, true, 4).Room("103", 30, true, NoIndex).Room("104", 30, true, 1);
    f.StandardHours(2);
    f.Lesson(0, 0, 3).Lesson(0, 1, 4).Lesson(1, 0, 5).Lesson(1, 1, 1, NoIndex, NoIndex, 2);
    f.Student("Jan", "Kos", 1, 1).Grade(1, "5").Grade(3, "4").Grade(4, "3").Grade(5, "2");
    f.Template("Świadectwo").Field(1, 0, 0, 10, 10, 50, 20).Field(1, 0, 0, 10, 30, 50, 40).Field(1, 0, 0, 10, 50, 50, 60);
    ProjectData d = f.Build();
    // These are written straight into the built project, so they are stored values: 4 is subject 3
    // and 6 is subject 5. The -2 is below zero and must not be taken for a reference.
    d.Plan[1][2].Weeks[2].Subject = -2; // a folded-week marker
    d.Plan[0][1].Weeks[4].Subject = 6;  // Biologia in the last week slot
    d.Plan[1][2].Weeks[4].Subject = 4;  // Fizyka there too
    d.DocTemplate.Fields[0].GradeSubjectMet = 4;    // Fizyka
    d.DocTemplate.Fields[0].GradeSubjectNotMet = 5; // Chemia
    d.DocTemplate.Fields[1].GradeSubjectMet = 0;    // automatic
    d.DocTemplate.Fields[1].GradeSubjectNotMet = 3; // Polski
    d.DocTemplate.Fields[2].GradeSubjectMet = 6;    // Biologia
    return d;
}

template <std::size_t N>
QList<qint32> Used(const std::array<qint32, N>& list, qint32 count)
{
    // The arrays have a fixed length and only the first count entries are in use; count must lie
    // between 0 and N.
    return QList<qint32>(list.begin(), list.begin() + count);
}

TEST(SubjectDeletionTest, DeletingSubject3RenumbersEveryReference)
{
    ProjectData d = SixSubjects();
    const ProjectData before = d;
    test::ProjectEventsStub events;
    QList<int> removing;
    int subjectsWhenRemoving = -1;
    // Both handlers look at d while the deletion is running, so the order of steps is part of the
    // test: 6 subjects at the first signal, 5 at the second.
    QObject::connect(&events, &ProjectEvents::SubjectAboutToBeDeleted, [&](int i) {
        removing.append(i);
        subjectsWhenRemoving = int(d.Subjects.size());
    });
    int removed = 0;
    QObject::connect(&events, &ProjectEvents::SubjectDeleted, [&](int i) {
        EXPECT_EQ(i, 3);
        EXPECT_EQ(d.Subjects.size(), 5);
        ++removed;
    });

    DeleteSubject(d, 3, &events);

    EXPECT_EQ(removing, QList<int>{3});
    EXPECT_EQ(subjectsWhenRemoving, 6) << "the lists hear of it before the subject goes";
    EXPECT_EQ(removed, 1);

    ASSERT_EQ(d.Subjects.size(), 5);
    EXPECT_EQ(d.Subjects[3].ShortName.str(), QStringLiteral("Chemia"));

    const Tnauczyciel& t = d.Teachers[0];
    // Stored were 0, 1, 3, 4, 5, the leading 0 being the form period: 3 drops out, and 4 and 5
    // become 3 and 4.
    EXPECT_EQ(Used(t.Qualifications, t.QualificationCount), (QList<qint32>{0, 1, 3, 4}));

    const Tklasa& a = d.Cohorts[0][0];
    EXPECT_EQ(Used(a.Profiles, a.ProfileCount), (QList<qint32>{2, 3}));
    EXPECT_EQ(Used(a.Curriculum, a.CurriculumCount), (QList<qint32>{1, 3, 4}));
    // Hours run parallel to Curriculum: 4, 2, -2, 1 for subjects 1, 3, 4, 5 loses the 2. Shifting
    // one array without the other would give subjects the wrong hours.
    EXPECT_EQ(Used(a.Hours, a.CurriculumCount), (QList<qint32>{4, -2, 1})) << "the weekly hours go with their subject";
    EXPECT_EQ(a.Curriculum[3], 0);

    // Elective groups: the group of the deleted subject has none; member
    // codes and counts stay.
    EXPECT_EQ(d.Cohorts[0][1].Profiles[0], 0);
    EXPECT_EQ(d.Cohorts[0][2].Profiles[0], 4);
    EXPECT_EQ(d.Cohorts[0][3].Profiles[0], 2);
    // Groups keep their members in the arrays that hold subjects and hours in a class, so
    // renumbering them the same way would damage the membership.
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(d.Cohorts[0][g].Curriculum, before.Cohorts[0][g].Curriculum);
        EXPECT_EQ(d.Cohorts[0][g].Hours, before.Cohorts[0][g].Hours);
        EXPECT_EQ(d.Cohorts[0][g].CurriculumCount, before.Cohorts[0][g].CurriculumCount);
    }

    QList<qint32> kinds;
    for (const Tsala& r : d.Rooms)
        kinds.append(r.PreparedFor);
    EXPECT_EQ(kinds, (QList<qint32>{0, 4, 0, 2}));

    EXPECT_EQ(d.Plan[0][0].Weeks[1].Subject, 0) << "lessons of the deleted subject lose it";
    EXPECT_EQ(d.Plan[0][1].Weeks[1].Subject, 4);
    EXPECT_EQ(d.Plan[1][0].Weeks[1].Subject, 5);
    EXPECT_EQ(d.Plan[1][1].Weeks[2].Subject, 2);
    EXPECT_EQ(d.Plan[1][2].Weeks[2].Subject, -2) << "folded-week markers stay";
    EXPECT_EQ(d.Plan[0][1].Weeks[4].Subject, 5) << "week slot 4 is renumbered";
    EXPECT_EQ(d.Plan[1][2].Weeks[4].Subject, 0) << "and loses the deleted subject";

    const Tuczen& s = d.Students[0];
    EXPECT_EQ(s.SubjectIds, (QList<quint16>{1, 3, 4}));
    // Grades pair with SubjectIds by position, so the grade 4 of subject 3 must leave together
    // with its id.
    EXPECT_EQ(s.Grades, (QStringList{"5", "3", "2"}));

    EXPECT_EQ(d.DocTemplate.Fields[0].GradeSubjectMet, 0) << "the deleted subject's grade field becomes automatic";
    EXPECT_EQ(d.DocTemplate.Fields[0].GradeSubjectNotMet, 4);
    EXPECT_EQ(d.DocTemplate.Fields[1].GradeSubjectMet, 0);
    EXPECT_EQ(d.DocTemplate.Fields[1].GradeSubjectNotMet, 3);
    EXPECT_EQ(d.DocTemplate.Fields[2].GradeSubjectMet, 5);
}

TEST(SubjectDeletionTest, TheLastSubjectAndReferencesToNoneOfIt)
{
    ProjectData d = SixSubjects();
    // Nothing lies above subject 5, so only the removal shows: its references vanish or become 0
    // and the lower ones keep their values. The events argument is left out, so the deletion has
    // to work without a listener.
    DeleteSubject(d, 5);
    const Tklasa& a = d.Cohorts[0][0];
    EXPECT_EQ(Used(a.Profiles, a.ProfileCount), (QList<qint32>{2, 3, 4}));
    EXPECT_EQ(Used(a.Curriculum, a.CurriculumCount), (QList<qint32>{1, 3, 4}));
    EXPECT_EQ(d.Plan[1][0].Weeks[1].Subject, 0);
    EXPECT_EQ(d.DocTemplate.Fields[2].GradeSubjectMet, 0);
    EXPECT_EQ(d.Students[0].SubjectIds, (QList<quint16>{1, 3, 4}));

    // The form period is never deleted here.
    const ProjectData kept = d;
    DeleteSubject(d, 0);
    EXPECT_EQ(d.Subjects, kept.Subjects);
    EXPECT_EQ(d.Teachers, kept.Teachers);
}

} // namespace
} // namespace quib
