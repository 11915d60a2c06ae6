/*
 * Checks the editing of one class's curriculum through a draft that has one row per school
 * subject. The draft is opened from the project and the class, changed row by row, and handed to
 * AcceptCurriculum, which either stores it and adjusts plan and students or returns false. Some
 * steps write to the project before that: ticking a row updates the class's subject list, and
 * adding, renaming or deleting a subject changes the project at once. Questions, messages and name
 * inputs go to a scripted service, installed before the calls that need it.
 */
#include "editors/Curriculum.h"

#include "editors/ProfileEditor.h"
#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quib;
using quib::test::NoIndex;
using quib::test::ScopedMessageService;
using quib::test::ScriptedMessageService;
using quib::test::SchoolFixture;

namespace {

const QString SurplusQuestion
    = QStringLiteral("Zmiana programu nauczania dla klasy związane jest z usunięciem z planu lekcji");

// Subjects: 0 form period, 1 Matematyka, 2 Polski, 3 Fizyka. Classes 1a
// (Matematyka 3, Polski 2) and 1b; 6 hours a day, columns 0 1a and 1 1b.
SchoolFixture Fixture()
{
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Polski"))
        .Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
    f.Room(QStringLiteral("101"));
    f.Cohort().Class(QStringLiteral("a")).Curriculum(1, 3).Curriculum(2, 2).Class(QStringLiteral("b")).Curriculum(1, 1);
    f.StandardHours(6).ShapePlan();
    return f;
}

QList<bool> Ticks(const CurriculumDraft& draft) { return draft.Ticked; }

} // namespace

TEST(Curriculum, TicksAndHoursOfTheRows)
{
    ProjectData d = Fixture().Build();
    // A reference into the project, so the checks below see what the row functions write to the
    // class.
    Tklasa& k = d.Cohorts[0][0];
    CurriculumDraft draft = OpenCurriculumDraft(d, k);
    // Rows are indexed by subject, with the form period as row 0; the class's own list is packed
    // and holds the taught subjects only.
    EXPECT_EQ(Ticks(draft), (QList<bool>{false, true, true, false}));
    EXPECT_EQ(draft.CurriculumHoursDraft, (QList<qint32>{0, 3, 2, 0}));
    EXPECT_EQ(CurriculumTotalText(draft), QStringLiteral("5 godz."));

    // Ticking a row without lessons gives it one; the class's subject list
    // follows at once, its hours only on Ok.
    TickCurriculumRow(d, k, draft, 3, true);
    EXPECT_EQ(draft.CurriculumHoursDraft[3], 1);
    ASSERT_EQ(k.CurriculumCount, 3);
    EXPECT_EQ(k.Curriculum[2], 3);
    EXPECT_EQ(k.Hours[2], 0);
    TickCurriculumRow(d, k, draft, 1, false);
    // Unticking here zeroes the hours, whereas DropCurriculumRow below leaves the value in place.
    EXPECT_EQ(draft.CurriculumHoursDraft[1], 0);
    EXPECT_EQ(k.CurriculumCount, 2);

    // The spin edit: 0 unticks; "bez tego przedmiotu" unticks and keeps the value.
    SetCurriculumRowValue(draft, 2, 4);
    EXPECT_TRUE(draft.Ticked[2]);
    SetCurriculumRowValue(draft, 2, 0);
    EXPECT_FALSE(draft.Ticked[2]);
    SetCurriculumRowValue(draft, 2, 4);
    DropCurriculumRow(draft, 2);
    EXPECT_FALSE(draft.Ticked[2]);
    EXPECT_EQ(draft.CurriculumHoursDraft[2], 4);

    // Every two weeks counts as -1 in the total, as stored.
    ChooseCurriculumValue(draft, 2, -1);
    EXPECT_TRUE(draft.Ticked[2]);
    EXPECT_EQ(CurriculumTotal(draft), 0); // Fizyka 1 + Polski -1

    // Unticked by "bez tego przedmiotu" the row keeps -1; ticked again, it
    // takes the 1 that the spin edit (which cannot show -1) gives.
    DropCurriculumRow(draft, 2);
    EXPECT_FALSE(draft.Ticked[2]);
    EXPECT_EQ(draft.CurriculumHoursDraft[2], -1);
    TickCurriculumRow(d, k, draft, 2, true);
    EXPECT_TRUE(draft.Ticked[2]);
    EXPECT_EQ(draft.CurriculumHoursDraft[2], 1);
    // Only the first CurriculumCount entries belong to the list, so the search stops there.
    EXPECT_TRUE(std::find(k.Curriculum.begin(), k.Curriculum.begin() + k.CurriculumCount, 2)
                != k.Curriculum.begin() + k.CurriculumCount);
}

TEST(Curriculum, NoMoreThan128SubjectsAreStored)
{
    SchoolFixture f;
    f.FormPeriod();
    // With the form period at index 0, subject number i also has index i.
    for (int i = 1; i <= 130; ++i)
        f.Subject(QStringLiteral("S") + QString::number(i));
    f.Class(QStringLiteral("a"));
    f.StandardHours(1).ShapePlan();
    ProjectData d = f.Build();
    Tklasa& k = d.Cohorts[0][0];
    CurriculumDraft draft = OpenCurriculumDraft(d, k);
    // Ticks 129 rows, one more than a class can hold.
    for (int i = 1; i <= 129; ++i)
        ChooseCurriculumValue(draft, i, 1);
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    StoreTickedSubjects(d, k, draft);
    EXPECT_EQ(k.CurriculumCount, 128);
    EXPECT_TRUE(AcceptCurriculum(d, 1, 1, draft));
    // One message from StoreTickedSubjects and one from AcceptCurriculum; the surplus does not
    // make the accept fail.
    EXPECT_EQ(messages.Messages(), QStringList(2, TooManySubjectsMessage()));
    ASSERT_EQ(k.CurriculumCount, 128);
    // Subjects fill the list from index 1 upwards, so the last place holds subject 128 and subject
    // 129 is left out.
    EXPECT_EQ(k.Curriculum[127], 128);
    EXPECT_EQ(k.Hours[127], 1);
}

TEST(Curriculum, SurplusLessonsGoAfterTakAndStayAfterNie)
{
    // Matematyka 3x placed three times in 1a, once in 1b; Polski twice in 1a.
    SchoolFixture f = Fixture();
    // The first three arguments are row, column and subject. The plan stores subject, room and
    // teacher one higher than the fixture's index, since 0 there means none: Matematyka, index 1,
    // is read back as 2.
    f.Lesson(0, 0, 1, 0, 0).Lesson(1, 0, 1, 0, 0).Lesson(7, 0, 1, 0, 0).Lesson(2, 0, 2).Lesson(8, 0, 2);
    f.Lesson(0, 1, 1, 0, 0);
    ProjectData d = f.Build();
    CurriculumDraft draft = OpenCurriculumDraft(d, d.Cohorts[0][0]);
    // Three lessons are placed and two remain allowed, so one is surplus.
    SetCurriculumRowValue(draft, 1, 2); // Matematyka 3 -> 2
    // The row keeps its 2 hours but is unticked, and the tick decides: both Polski lessons become
    // surplus.
    DropCurriculumRow(draft, 2);        // Polski no more
    // A copy by value, needed to compare the plan after the refusal and after the consent.
    const PlanTable before = d.Plan;

    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages.AnswerNo(SurplusQuestion);
    // The class is given by one-based numbers: 1, 1 is d.Cohorts[0][0].
    EXPECT_FALSE(AcceptCurriculum(d, 1, 1, draft));
    EXPECT_EQ(d.Plan, before);

    messages.AnswerYes(SurplusQuestion);
    // The same draft is accepted again; the refusal has not used it up.
    EXPECT_TRUE(AcceptCurriculum(d, 1, 1, draft));
    EXPECT_EQ(d.Plan[0][0].Weeks[1].Subject, 2);
    EXPECT_EQ(d.Plan[1][0].Weeks[1].Subject, 2);
    // The last Matematyka lesson in row order loses its subject, not its room and teacher.
    EXPECT_EQ(d.Plan[7][0].Weeks[1].Subject, 0);
    EXPECT_EQ(d.Plan[7][0].Weeks[1].Room, 1);
    EXPECT_EQ(d.Plan[7][0].Weeks[1].Teacher, 1);
    EXPECT_EQ(d.Plan[2][0].Weeks[1].Subject, 0);
    EXPECT_EQ(d.Plan[8][0].Weeks[1].Subject, 0);
    EXPECT_EQ(d.Plan[0][1], before[0][1]) << "other columns are never touched";
    const Tklasa& k = d.Cohorts[0][0];
    ASSERT_EQ(k.CurriculumCount, 1);
    EXPECT_EQ(k.Hours[0], 2);
    // One question per accept, although lessons of two subjects were surplus the second time.
    EXPECT_EQ(messages.Calls().size(), 2);
}

TEST(Curriculum, RotatedAndNegativeCodesCountTheirLessons)
{
    // Each case puts lessons into week slots of a single plan row and lists those beyond what the
    // hours code allows. A positive code allows that many lessons, every filled week slot counting
    // as one; -1, -2 and -3 allow one; 0 allows none.
    struct Case {
        const char* name;
        qint32 hours;
        QList<int> weeks; // week slots of row 0 holding Matematyka
        // Pairs of plan row and week slot. Slots are counted in ascending order, so the later ones
        // are surplus: with 1 hour and slots 1 and 2, the result is {0, 2}.
        QList<PlanSlot> surplus;
    };
    const Case cases[] = {
        {"rotation 2 in both weeks counts two", 2, {1, 2}, {}},
        {"two weeks against one a week", 1, {1, 2}, {{0, 2}}},
        {"every two weeks allows one lesson", -1, {1}, {}},
        {"every three weeks allows one lesson", -2, {1, 2}, {{0, 2}}},
        {"every four weeks allows one lesson", -3, {1}, {}},
        {"not taught", 0, {1}, {{0, 1}}},
        {"the last week slot counts too", 3, {1, 2, 3, 4}, {{0, 4}}},
        {"a lesson in the last week slot alone", 1, {4}, {}},
        {"the last week slot beyond the hours", 0, {4}, {{0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolFixture f;
        f.FormPeriod().Subject(QStringLiteral("Matematyka"));
        f.Class(QStringLiteral("a")).Curriculum(1, c.hours);
        f.StandardHours(2).ShapePlan();
        // Only the week slot varies. Where other tests leave this argument out, the lesson is read
        // back from slot 1.
        for (int w : c.weeks)
            f.Lesson(0, 0, 1, NoIndex, NoIndex, w);
        const ProjectData d = f.Build();
        EXPECT_EQ(SurplusLessons(d, d.Cohorts[0][0], 0), c.surplus);
    }
}

TEST(Curriculum, ClassWithoutAPlanColumnKeepsTheDialogOpen)
{
    SchoolFixture f = Fixture();
    f.Student(QStringLiteral("Jan"), QStringLiteral("Kowalski"), 1, 1)
        .Grade(1, QStringLiteral("5"))
        .Grade(2, QStringLiteral("4"));
    ProjectData d = f.Build();
    // Without plan columns the class has no place in the plan, which is what the accept must
    // refuse.
    d.PlanColumns.clear();
    const ProjectData before = d;
    CurriculumDraft draft = OpenCurriculumDraft(d, d.Cohorts[0][0]);
    // Would take Polski from Jan if accepted, so the unchanged students below show that the
    // refusal comes before any remapping.
    DropCurriculumRow(draft, 2);
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    EXPECT_FALSE(AcceptCurriculum(d, 1, 1, draft));
    EXPECT_EQ(
        messages.Messages(),
        QStringList{QStringLiteral("Nie można zmienić programu nauczania, ponieważ plan nie został przygotowany!")});
    EXPECT_EQ(d.Plan, before.Plan);
    EXPECT_EQ(d.Students, before.Students);
}

TEST(Curriculum, OkRemapsTheStudentsOfTheClass)
{
    SchoolFixture f = Fixture();
    f.Student(QStringLiteral("Jan"), QStringLiteral("Kowalski"), 1, 1)
        .Grade(1, QStringLiteral("5"))
        .Grade(2, QStringLiteral("4"));
    f.Student(QStringLiteral("Ewa"), QStringLiteral("Nowak"), 1, 2).Grade(1, QStringLiteral("3"));
    ProjectData d = f.Build();
    CurriculumDraft draft = OpenCurriculumDraft(d, d.Cohorts[0][0]);
    // Jan has grades in subjects 1 and 2. Dropping 2 and adding 3 must leave him with 1 and 3, the
    // grade in 1 still at position 0.
    DropCurriculumRow(draft, 2);
    ChooseCurriculumValue(draft, 3, 1);
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    EXPECT_TRUE(AcceptCurriculum(d, 1, 1, draft));
    // No lessons are placed in this plan, so the question about surplus lessons does not come up
    // either.
    EXPECT_TRUE(messages.Calls().isEmpty()) << "no question about the grades";
    const Tuczen& jan = d.Students[0];
    // Student subject ids are plain subject indices, without the offset of one used in the plan.
    EXPECT_EQ(jan.SubjectIds, (QList<quint16>{1, 3}));
    EXPECT_TRUE(jan.Grades[0].startsWith(QLatin1Char('5')));
    EXPECT_EQ(d.Students[1].SubjectIds, (QList<quint16>{1})) << "another class's student stays";
}

TEST(Curriculum, NewRenameAndDeleteOfASubject)
{
    ProjectData d = Fixture().Build();
    CurriculumDraft draft = OpenCurriculumDraft(d, d.Cohorts[0][0]);
    const QString duplicate = QStringLiteral("Wpisana nazwa przedmiotu już istnieje. Wprowadź inną nazwę.");
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // Inputs are used up in the order given: two for the new subject, then three for the renames,
    // the last of them a cancel. Inserting a call that asks for a name shifts all later answers.
    messages.AnswerInput(QStringLiteral("POLSKI"), QStringLiteral("Wprowadź nazwę nowego przedmiotu"))
        .AnswerInput(QStringLiteral("Chemia"))
        .AnswerInput(QStringLiteral("Fizyka"), QStringLiteral("Wprowadź nazwę dla wybranego przedmiotu"))
        .AnswerInput(QStringLiteral("POLSKI"))
        .CancelInput();

    // The comparison ignores case: "POLSKI" clashes with Polski, and -1 says that nothing was
    // added.
    EXPECT_EQ(AddCurriculumSubject(d, draft), -1);
    // The return value is the new subject's index; the draft grows by an unticked row to stay in
    // step with the subjects.
    EXPECT_EQ(AddCurriculumSubject(d, draft), 4);
    EXPECT_EQ(draft.CurriculumHoursDraft.size(), 5);
    EXPECT_FALSE(draft.Ticked[4]);

    // This dialog's rename takes a name that another subject has too.
    EXPECT_TRUE(RenameCurriculumSubject(d, 2)) << "another subject's name";
    EXPECT_EQ(d.Subjects[2].ShortName.str(), QStringLiteral("Fizyka"));
    EXPECT_EQ(d.Subjects[2].FullName.str(), QStringLiteral("Polski")) << "the full name stays";
    EXPECT_TRUE(RenameCurriculumSubject(d, 2)) << "a name in another case";
    EXPECT_EQ(d.Subjects[2].ShortName.str(), QStringLiteral("POLSKI"));
    EXPECT_FALSE(RenameCurriculumSubject(d, 2)) << "a cancel keeps the name";
    EXPECT_EQ(d.Subjects[2].ShortName.str(), QStringLiteral("POLSKI"));
    EXPECT_FALSE(RenameCurriculumSubject(d, 0)) << "nothing for the form period";
    EXPECT_EQ(messages.Messages(), QStringList{duplicate}) << "only the new subject's name is refused";

    // Forgets the duplicate-name message, so that the next comparison sees only what deleting
    // reports.
    messages.ClearCalls();
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć przedmiot z powyższej listy?"));
    EXPECT_FALSE(DeleteCurriculumSubject(d, draft, 0));
    EXPECT_EQ(messages.Messages(), QStringList{FormPeriodDeleteMessage()});
    EXPECT_TRUE(DeleteCurriculumSubject(d, draft, 1));
    EXPECT_EQ(d.Subjects.size(), 4);
    // The draft was {0, 3, 2, 0, 0}; removing row 1 moves the later rows up, so the 2 hours of
    // Polski now stand in row 1.
    EXPECT_EQ(draft.CurriculumHoursDraft, (QList<qint32>{0, 2, 0, 0}));
    const Tklasa& k = d.Cohorts[0][0];
    // The class's list is renumbered by the deletion itself, without an accept: {1, 2} loses 1,
    // and 2 becomes 1.
    ASSERT_EQ(k.CurriculumCount, 1);
    EXPECT_EQ(k.Curriculum[0], 1) << "Polski moved down";
}
