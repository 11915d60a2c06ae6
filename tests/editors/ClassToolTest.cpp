/*
 * Tests the functions behind the class tool: ticking and naming profiles, editing a group's
 * symbol, kind and members, setting the school of a range, and fitting stored values to the
 * controls. A test builds a project, installs a scripted message service, queues answers in the
 * order the questions will come, then calls the function and checks the result, the project and
 * the messages shown. Calls take cohort and class numbers from 1, while Cohorts is indexed from 0.
 * In plan cells and group kinds a subject is stored as its index plus one, with 0 for none.
 */
#include "editors/ClassTool.h"

#include "editors/SubjectDeletion.h"
#include "support/core/ProjectEventsStub.h"
#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace quib;
using quib::test::Member;
using quib::test::NoIndex;
using quib::test::ScopedMessageService;
using quib::test::ScriptedMessageService;
using quib::test::SchoolFixture;

namespace {

// Subjects: 0 form period, 1 Angielski, 2 Niemiecki, 3 Fizyka.
// Cohort 1: 1a (30 students), 1b (28), group "Ang" (subject 1; 10 from 1b),
// group "Niem" (subject 2; 5 from 1a). Columns: 0 1a, 1 1b, 2 Ang, 3 Niem;
// 6 hours a day. Ang is placed on Monday hour 3, Niem too.
ProjectData School()
{
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Angielski"))
        .Subject(QStringLiteral("Niemiecki"))
        .Subject(QStringLiteral("Fizyka"));
    f.Cohort().Class(QStringLiteral("a"), 30).Class(QStringLiteral("b"), 28);
    // A group comes after the classes of its cohort, so Ang is entry 3 and Niem entry 4 in calls,
    // but they are Cohorts[0][2] and Cohorts[0][3].
    f.Elective(QStringLiteral("Ang"), 1, {Member{1, 2, 10}});
    f.Elective(QStringLiteral("Niem"), 2, {Member{1, 1, 5}});
    f.StandardHours(6).ShapePlan();
    return f.Build();
}

// Rows run day after day with six lessons each: Monday's third lesson is row 2 and Tuesday's first
// is row 6.
constexpr int MondayThird = 2; // plan row of Monday, lesson 3

void Select(ProjectData& d, int cohort, int classIndex)
{
    d.CurrentCohort = cohort;
    d.CurrentClass = classIndex;
}

} // namespace

TEST(ClassToolProfiles, FormPeriodIsLockedAnd33TicksStoreTheFirst32)
{
    SchoolFixture f;
    f.FormPeriod();
    for (int i = 1; i <= 40; ++i)
        f.Subject(QStringLiteral("P") + QString::number(i));
    // The class starts with one stored profile, subject 3, against which the refused tick is
    // checked.
    f.Class(QStringLiteral("a"), 25, {3});
    ProjectData d = f.Build();
    Select(d, 1, 1);
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    QList<bool> ticked(41, false);
    // Row 0 is the form period, which cannot be a profile. The whole set is turned down, although
    // the tick at 3 is acceptable.
    ticked[0] = true;
    ticked[3] = true;
    EXPECT_EQ(StoreClassProfiles(d, 0, ticked), ProfileTickResult::Reserved);
    EXPECT_EQ(messages.Messages(), QStringList{ReservedProfileMessage()});
    EXPECT_EQ(d.Cohorts[0][0].ProfileCount, 1) << "a refused tick stores nothing";

    messages.ClearCalls();
    // Ticks 2 to 34 are 33, one more than fits. Unlike the reserved tick, this still stores
    // something: the first 32 in list order, so 34 is the one left out.
    QList<bool> many(41, false);
    for (int i = 2; i <= 34; ++i)
        many[i] = true; // 33 ticks
    EXPECT_EQ(StoreClassProfiles(d, 34, many), ProfileTickResult::TooMany);
    EXPECT_EQ(messages.Messages(), QStringList{TooManyProfilesMessage()});
    const Tklasa& k = d.Cohorts[0][0];
    ASSERT_EQ(k.ProfileCount, 32);
    // A class stores the subject index itself, without the plus one used for a group's kind: tick
    // 2 is stored as 2 and tick 33 as 33.
    EXPECT_EQ(k.Profiles[0], 2);
    EXPECT_EQ(k.Profiles[31], 33);
}

TEST(ClassToolProfiles, SymbolIsCutToTenAndABlankOneIsRestored)
{
    ProjectData d = School();
    Select(d, 1, 1);
    // Works on the selected entry, which is why the selection is set first. Twelve characters go
    // in and ten are kept.
    StoreEntrySymbol(d, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(d.Cohorts[0][0].Symbol.str(), QStringLiteral("abcdefghij"));
    EXPECT_TRUE(SymbolNeedsRestore(QString()));
    EXPECT_TRUE(SymbolNeedsRestore(QStringLiteral("   ")));
    EXPECT_FALSE(SymbolNeedsRestore(QStringLiteral(" a ")));
}

TEST(ClassToolProfiles, NewRenameAndDeleteOfAProfile)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // Four answers serve four calls. A taken name ends the call and the question is not repeated,
    // so Biologia is left for the second AddClassProfile, and BIOLOGIA for the rename of subject
    // 3.
    messages.AnswerInput(QStringLiteral("fizyka"), QStringLiteral("Wprowadź nazwę nowego profilu"))
        .AnswerInput(QStringLiteral("Biologia"))
        .AnswerInput(QStringLiteral("angielski"), QStringLiteral("Wprowadź nową nazwę dla zaznaczonego profilu"))
        .AnswerInput(QStringLiteral("BIOLOGIA"));

    EXPECT_EQ(AddClassProfile(d), -1) << "a name in another case is taken";
    EXPECT_EQ(messages.Messages().last(), DuplicateProfileOrQualificationMessage());
    // The new subject is appended, so its index equals the former count of 4 and no existing index
    // changes.
    EXPECT_EQ(AddClassProfile(d), 4);
    EXPECT_EQ(d.Subjects[4].ShortName.str(), QStringLiteral("Biologia"));
    EXPECT_EQ(d.Subjects[4].FullName.str(), QStringLiteral("Biologia"));
    EXPECT_EQ(d.Subjects[4].GradeScale, 1);

    // The subject being renamed is left out of the comparison; otherwise changing only the case of
    // its name would be refused.
    EXPECT_TRUE(RenameClassProfile(d, 1)) << "its own name in another case";
    EXPECT_EQ(d.Subjects[1].ShortName.str(), QStringLiteral("angielski"));
    EXPECT_FALSE(RenameClassProfile(d, 3)) << "another subject's name";
    EXPECT_EQ(d.Subjects[3].ShortName.str(), QStringLiteral("Fizyka"));
    EXPECT_EQ(d.Subjects[3].FullName.str(), QStringLiteral("Fizyka"));
    EXPECT_EQ(messages.Messages().last(), QStringLiteral("Wpisana nazwa profilu już istnieje. Wprowadź inną nazwę."));
    EXPECT_FALSE(RenameClassProfile(d, 0)) << "nothing for the form period";

    messages.ClearCalls();
    // The single Yes is meant for subject 3. Subject 0 is refused with a message before any
    // question, so the answer is still waiting.
    messages.AnswerYes(QStringLiteral("usunąć profil/kwalifikacje"));
    EXPECT_FALSE(DeleteProfileOrQualification(d, 0));
    EXPECT_TRUE(messages.Saw(QStringLiteral("Nie można usunąć tej pozycji")));
    EXPECT_TRUE(DeleteProfileOrQualification(d, 3));
    EXPECT_EQ(d.Subjects.size(), 4);
}

TEST(ClassToolProfiles, CancelledCurriculumComesBackRenumberedAfterADeletion)
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("A")).Subject(QStringLiteral("B")).Subject(QStringLiteral("C"));
    f.Class(QStringLiteral("a")).Curriculum(1, 2).Curriculum(2, 3).Curriculum(3, 4);
    ProjectData d = f.Build();
    // The copy lives outside the project, so a deletion cannot renumber it by itself; it has to be
    // told, as done below.
    CurriculumCopy copy = CopyCurriculum(d.Cohorts[0][0]);
    // The dialog changes the list, and a subject goes meanwhile.
    d.Cohorts[0][0].CurriculumCount = 1;
    d.Cohorts[0][0].Curriculum[0] = 3;
    test::ProjectEventsStub events;
    // Has to be connected before the deletion, since the signal is sent while DeleteSubject runs.
    // The lambda holds copy by reference, which works because copy is declared before events and
    // so outlives the connection.
    QObject::connect(&events, &ProjectEvents::SubjectDeleted,
                     [&copy](int index) { RemoveSubjectFromClipboard(copy, index); });
    // Of the copied subjects 1, 2 and 3 with hours 2, 3 and 4, number 2 drops out together with
    // its hours and 3 becomes 2. Put back unchanged, the copy would name subject 3, while only 0
    // to 2 are left.
    DeleteSubject(d, 2, &events);
    RestoreCurriculum(d.Cohorts[0][0], copy);

    const Tklasa& k = d.Cohorts[0][0];
    ASSERT_EQ(k.CurriculumCount, 2);
    EXPECT_EQ(k.Curriculum[0], 1);
    EXPECT_EQ(k.Hours[0], 2);
    EXPECT_EQ(k.Curriculum[1], 2) << "C moved down to 2";
    EXPECT_EQ(k.Hours[1], 4);
}

TEST(ClassToolElective, SymbolMustBeNewInAnyCase)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // The first answer matches the group Niem in another case and is asked again; the second is
    // free and is cut to ten characters.
    messages.AnswerInput(QStringLiteral("NIEM")).AnswerInput(QStringLiteral("Francuski123"));
    EXPECT_EQ(AskElectiveSymbol(d, QStringLiteral("Ang")), std::optional<QString>(QStringLiteral("Francuski1")));
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Fakultet o nazwie NIEM już istniej wprowadź inną nazwę.")});

    // The group's own symbol in another case is taken too; the same symbol
    // or a cancel stops.
    messages.ClearCalls();
    messages.AnswerInput(QStringLiteral("ANG")).AnswerInput(QStringLiteral("Ang"));
    // Keeping the own symbol counts as no change and gives the same empty result as a cancel, so
    // the caller has nothing to store.
    EXPECT_EQ(AskElectiveSymbol(d, QStringLiteral("Ang")), std::nullopt);
    EXPECT_EQ(messages.Messages().size(), 1);
    messages.CancelInput();
    EXPECT_EQ(AskElectiveSymbol(d, QStringLiteral("Ang")), std::nullopt);
}

TEST(ClassToolElective, KindChangeRewritesEveryLessonAfterTheQuestion)
{
    ProjectData d = School();
    // Ang placed twice: Monday hour 3 and Tuesday hour 1 (week 2 too).
    d.Plan[MondayThird][2].Weeks[1].Subject = 2;
    d.Plan[MondayThird][2].Weeks[1].Teacher = 1;
    d.Plan[6][2].Weeks[1].Subject = 2;
    d.Plan[6][2].Weeks[2].Subject = 2;
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    // Kind 4 is subject 3. Changing from one subject to another rewrites the lessons in both rows
    // and both weeks without asking, since no lesson is lost.
    EXPECT_TRUE(ChangeElectiveKind(d, 1, 3, 4)); // Fizyka
    EXPECT_EQ(d.Cohorts[0][2].Profiles[0], 4);
    EXPECT_EQ(d.Plan[MondayThird][2].Weeks[1].Subject, 4);
    EXPECT_EQ(d.Plan[6][2].Weeks[1].Subject, 4);
    EXPECT_EQ(d.Plan[6][2].Weeks[2].Subject, 4);
    EXPECT_TRUE(messages.Calls().isEmpty());

    // Kind 0 takes the subject out of the plan, so this change asks first. After a No, both the
    // plan and the group must equal this copy.
    const ProjectData before = d;
    messages.AnswerNo(QStringLiteral("Zmiana profilu spowoduje usunięcie z planu lekcji"));
    EXPECT_FALSE(ChangeElectiveKind(d, 1, 3, 0));
    EXPECT_EQ(d.Plan, before.Plan);
    EXPECT_EQ(d.Cohorts, before.Cohorts);

    messages.AnswerYes(QStringLiteral("Zmiana profilu spowoduje usunięcie z planu lekcji"));
    EXPECT_TRUE(ChangeElectiveKind(d, 1, 3, 0));
    EXPECT_EQ(d.Cohorts[0][2].Profiles[0], 0);
    EXPECT_EQ(d.Plan[MondayThird][2].Weeks[1].Subject, 0);
    EXPECT_EQ(d.Plan[MondayThird][2].Weeks[1].Teacher, 1) << "only the subject goes";
    EXPECT_EQ(d.Plan[6][2].Weeks[2].Subject, 0);

    // Takes away the columns of Niem and then Ang. Without its column the group's lessons cannot
    // be rewritten, so the kind must not change either, or group and plan would disagree.
    d.PlanColumns.removeLast();
    d.PlanColumns.removeLast();
    messages.ClearCalls();
    EXPECT_FALSE(ChangeElectiveKind(d, 1, 3, 1));
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Plan nie został przygotowany do zmiany profilu.")});
    EXPECT_EQ(d.Cohorts[0][2].Profiles[0], 0);
}

TEST(ClassToolElective, MemberListButtonsAndCounts)
{
    ProjectData d = School();
    Tklasa& niem = d.Cohorts[0][3];
    // A code that names no class (cohort 3 does not exist) and the fiftieth
    // class of cohort 1, which does not exist either.
    niem.Curriculum[1] = MemberCode(3, 1);
    niem.Hours[1] = 7;
    niem.Curriculum[2] = MemberCode(1, 50);
    niem.Hours[2] = 4;
    niem.CurriculumCount = 3;
    // Members without a class are left out: the sum is 5, not 5 + 7 + 4 = 16. The call also writes
    // the result into StudentCount.
    EXPECT_EQ(SumElectiveMembers(d, niem), 5);
    EXPECT_EQ(niem.StudentCount, 5);
    const MemberRow first = ElectiveMemberRow(d, niem, 0);
    EXPECT_TRUE(first.Valid);
    EXPECT_EQ(first.ClassText, QStringLiteral("1a"));
    EXPECT_EQ(first.Count, 5);
    // The row stays in the list but is marked invalid, so a member without a class can still be
    // seen and removed.
    EXPECT_FALSE(ElectiveMemberRow(d, niem, 1).Valid);
    EXPECT_FALSE(ElectiveMemberRow(d, niem, 2).Valid);
    EXPECT_EQ(MemberCountText(12), QStringLiteral("Liczba uczniów:12"));

    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    EXPECT_FALSE(EditMemberStudentCount(d, niem, 1)) << "no class, no question";
    // The No makes the first call leave the list alone, and the Yes serves the second.
    messages.AnswerNo().AnswerYes(QStringLiteral("usunąć z listy zaznaczoną pozycję"));
    EXPECT_FALSE(RemoveElectiveMember(niem, 0));
    EXPECT_TRUE(RemoveElectiveMember(niem, 0));
    ASSERT_EQ(niem.CurriculumCount, 2);
    // The later members move up by one, and their counts in Hours must move with them, or 7 would
    // end up beside the wrong code.
    EXPECT_EQ(niem.Curriculum[0], MemberCode(3, 1));
    EXPECT_EQ(niem.Hours[0], 7);
    messages.AnswerYes(QStringLiteral("wyczyścić całą listę"));
    EXPECT_TRUE(ClearElectiveMembers(niem));
    EXPECT_EQ(niem.CurriculumCount, 0);

    // Only the count matters to the check, so the slots themselves need no filling. At 128 the
    // list is full, and one more is refused with a message.
    niem.CurriculumCount = MaxMembers;
    EXPECT_FALSE(CanAddMember(niem));
    EXPECT_EQ(messages.Messages().last(),
              QStringLiteral("Nie można przypisać więcej niż 128 klas do jednego fakultetu."));
}

TEST(ClassToolElective, MemberCountAboveTheClassSizeIsAskedAgain)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages
        .AnswerNumber(QStringLiteral("31"),
                      QStringLiteral("Wpisz ile uczniów z tej klasy ma zostać przypisanych do fakultetu:"))
        .AnswerNumber(QStringLiteral("0"))
        .AnswerNumber(QStringLiteral("x"))
        .AnswerNumber(QStringLiteral("30"));
    // The argument is the size of the class. 31 is too many and is reported, 0 and x are asked
    // again without a message, and 30 is accepted because the limit is inclusive.
    EXPECT_EQ(AskMemberStudentCount(30), std::optional<qint32>(30));
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral(
                  "Nie można przypisać tylu uczniów ponieważ w wybranej klasie znajduję się ich tylko 30")});
    // Four number questions and the one message make five calls.
    ASSERT_EQ(messages.Calls().size(), 5);
    EXPECT_EQ(messages.Calls()[0].defaultText, QStringLiteral("1"));
    messages.CancelNumber();
    EXPECT_EQ(AskMemberStudentCount(30), std::nullopt);
}

// Adding a class to a group already in the plan meets two checks: whether the class has a lesson
// at that hour, and whether another group with that class is taught then. The cases combine both
// with either answer, to fix which messages come and what is left in the plan.
TEST(ClassToolElective, AddingAMemberChecksItsHour)
{
    struct Case {
        const char* name;
        bool classBusy;       // 1b has a lesson at Ang's hour
        bool otherGroupThere; // Niem (with 1b as member) is placed at that hour too
        int answer;           // to the busy question: 1 yes, 2 no, 0 none asked
        MemberPickResult result;
        QStringList messages;
        bool angStillPlaced;
    };
    const QString removed = QStringLiteral("Fakultet został usunięty z planu lekcji.");
    const QString other
        = QStringLiteral("Nie można przypisać klasy do tego fakultetu, ponieważ jest ona przypisana do innego "
                         "fakultetu o nazwie: Niem kl.1 ,który jest prowadzony o tej samej godzinie.");
    const QString notAdded = QStringLiteral("Wybrana klasa nie została dodana do fakultetu.");
    // The second check also runs after a No to the first. The last case therefore reports only the
    // other group and leaves out the text that the class was not added.
    const Case cases[] = {
        {"free hour", false, false, 0, MemberPickResult::Added, {}, true},
        {"busy, yes", true, false, 1, MemberPickResult::Added, {removed}, false},
        {"busy, no", true, false, 2, MemberPickResult::Refused, {notAdded}, true},
        {"other group", false, true, 0, MemberPickResult::Refused, {other}, true},
        // The removal made on the yes stays, as the user was told.
        {"busy, yes, other group", true, true, 1, MemberPickResult::Refused, {removed, other}, false},
        {"busy, no, other group", true, true, 2, MemberPickResult::Refused, {other}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = School();
        // 1b leaves Ang so that it can be added again; Niem takes 1b instead of 1a.
        d.Cohorts[0][2].CurriculumCount = 0;
        // With 1b in Niem as well, a lesson of Niem at the same hour would need the students of 1b
        // in two places.
        d.Cohorts[0][3].Curriculum[0] = MemberCode(1, 2);
        d.Plan[MondayThird][2].Weeks[1].Subject = 2;
        // Column 1 is 1b and a stored 4 is Fizyka, so the class has a lesson of its own in that
        // row.
        if (c.classBusy)
            d.Plan[MondayThird][1].Weeks[1].Subject = 4;
        if (c.otherGroupThere)
            d.Plan[MondayThird][3].Weeks[1].Subject = 3;
        // A copy, not a reference, as the comparison after a refusal needs the plan from before
        // the call.
        const PlanTable before = d.Plan;
        // Stands for the class chosen in the picker. The call has to put the selection back to
        // entry 3, the group, whatever the outcome.
        Select(d, 1, 2);
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerNumber(QStringLiteral("12"));
        // With 0 no answer is queued, as no question about the hour is expected.
        if (c.answer != 0)
            messages.AnswerButton(c.answer,
                                  QStringLiteral("Wybrana klasa ma zajęcia o tej samej godzinie co fakultet."));

        EXPECT_EQ(AddPickedMember(d, 1, 3, 1, 2), c.result);
        EXPECT_EQ(messages.Messages(), c.messages);
        EXPECT_EQ(d.CurrentCohort, 1);
        EXPECT_EQ(d.CurrentClass, 3) << "the selection goes back to the group";
        const Tklasa& ang = d.Cohorts[0][2];
        if (c.result == MemberPickResult::Added) {
            ASSERT_EQ(ang.CurriculumCount, 1);
            EXPECT_EQ(ang.Curriculum[0], MemberCode(1, 2));
            EXPECT_EQ(ang.Hours[0], 12);
            // The group's total is worked out again on adding: 12 students from its single member.
            EXPECT_EQ(ang.StudentCount, 12);
        } else {
            EXPECT_EQ(ang.CurriculumCount, 0);
            // Only the group's subject may go, and only where the user agreed. Comparing the whole
            // plan also catches changes in other columns, such as the lesson of 1b.
            PlanTable expected = before;
            if (!c.angStillPlaced)
                expected[MondayThird][2].Weeks[1].Subject = 0;
            EXPECT_EQ(d.Plan, expected) << "a refusal changes nothing but the removal agreed to";
        }
        EXPECT_EQ(d.Plan[MondayThird][2].Weeks[1].Subject, c.angStillPlaced ? 2 : 0);
    }
}

// A group placed in two rows is looked at in the last of them only: a class
// busy at the group's earlier row is added without a question, one busy at
// the last row is asked about.
TEST(ClassToolElective, AGroupPlacedInTwoRowsIsCheckedAtItsLastRow)
{
    for (const bool busyAtLastRow : {false, true}) {
        SCOPED_TRACE(busyAtLastRow ? "busy at the last row" : "busy at the earlier row");
        ProjectData d = School();
        d.Cohorts[0][2].CurriculumCount = 0;
        d.Plan[0][2].Weeks[1].Subject = 2; // Ang on Monday, lesson 1
        d.Plan[MondayThird][2].Weeks[1].Subject = 2; // and lesson 3, its last row
        // Column 1 is 1b. Only its row changes between the two runs; Ang stands in both rows each
        // time.
        d.Plan[busyAtLastRow ? MondayThird : 0][1].Weeks[1].Subject = 4;
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerNumber(QStringLiteral("12"));
        // The question is expected in this run alone. In the other, the class is added although it
        // has a lesson in row 0.
        if (busyAtLastRow)
            messages.AnswerNo(QStringLiteral("Wybrana klasa ma zajęcia o tej samej godzinie co fakultet."));
        const MemberPickResult result = AddPickedMember(d, 1, 3, 1, 2);
        EXPECT_EQ(result, busyAtLastRow ? MemberPickResult::Refused : MemberPickResult::Added);
        EXPECT_EQ(d.Plan[0][2].Weeks[1].Subject, 2) << "the earlier row is never touched";
        EXPECT_EQ(d.Plan[MondayThird][2].Weeks[1].Subject, 2);
    }
}

TEST(ClassToolElective, MemberPickEndsThatAddNothing)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    // Entry 3 is the group itself, which cannot be its own member; the call ends as if nothing had
    // been picked.
    EXPECT_EQ(AddPickedMember(d, 1, 3, 1, 3), MemberPickResult::Cancelled);
    // Class 1b is in the group from the start. A second entry for it would count its students
    // twice.
    EXPECT_EQ(AddPickedMember(d, 1, 3, 1, 2), MemberPickResult::AlreadyMember);
    EXPECT_EQ(messages.Messages().last(), QStringLiteral("Wybrana klasa jest już przypisana do tego fakultetu."));

    messages.CancelNumber();
    EXPECT_EQ(AddPickedMember(d, 1, 3, 1, 1), MemberPickResult::CountCancelled);

    // Without a plan column the group's hour cannot be looked up. The class is then not added,
    // even though its number of students was given.
    d.PlanColumns.clear();
    messages.AnswerNumber(QStringLiteral("3"));
    EXPECT_EQ(AddPickedMember(d, 1, 3, 1, 1), MemberPickResult::NoPlanColumn);
    EXPECT_EQ(messages.Messages().last(), QStringLiteral("Plan nie został przygotowany do dodania klasy."));
    EXPECT_EQ(d.Cohorts[0][2].CurriculumCount, 1);
}

TEST(ClassToolRange, SchoolOfEveryEntryInTheRange)
{
    SchoolFixture f;
    f.FormPeriod();
    f.Cohort().Class(QStringLiteral("a")).Class(QStringLiteral("b")).Class(QStringLiteral("c"));
    f.Cohort().Class(QStringLiteral("a"));
    f.Cohort().Class(QStringLiteral("a")).Class(QStringLiteral("b"));
    ProjectData d = f.Build();
    ClassMapState s;
    // The range is a rectangle of cohorts 1 to 2 by classes 2 to 3, both ends included, and not a
    // run of classes from 1b onward.
    s.ClassRangeMinCohort = 1;
    s.ClassRangeMaxCohort = 2;
    s.ClassRangeMinClass = 2;
    s.ClassRangeMaxClass = 3;
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // Choice 0 changes nothing and asks nothing; no answer has been queued at this point.
    EXPECT_FALSE(ChangeRangeSchool(d, s, 0));
    messages.AnswerNo().AnswerYes(QStringLiteral("zmienić dla zaznaczonych klas szkołę"));
    EXPECT_FALSE(ChangeRangeSchool(d, s, 2));
    EXPECT_TRUE(ChangeRangeSchool(d, s, 2));
    EXPECT_EQ(d.Cohorts[0][0].School, 0);
    // The stored number is one below the choice: choice 2 is stored as 1.
    EXPECT_EQ(d.Cohorts[0][1].School, 1);
    EXPECT_EQ(d.Cohorts[0][2].School, 1);
    // Class 2a lies between 1c and the end of the range in list order, yet its class number 1 is
    // below the minimum, so it keeps its school. Class 2 and 3 do not exist in cohort 2 and are
    // passed over.
    EXPECT_EQ(d.Cohorts[1][0].School, 0);
    // Here the class number fits, but cohort 3 is outside the range.
    EXPECT_EQ(d.Cohorts[2][1].School, 0);
}

TEST(ClassToolTexts, SubtitleAndSchoolName)
{
    EXPECT_EQ(ElectiveSubtitle(1), QStringLiteral("dla klas pierwszych"));
    // Cohorts up to 10 are written as words; from 11 on the number is followed by an ending.
    EXPECT_EQ(ElectiveSubtitle(10), QStringLiteral("dla klas dziesiątych"));
    EXPECT_EQ(ElectiveSubtitle(11), QStringLiteral("dla klas 11-stych"));

    SchoolFixture f;
    f.FormPeriod().Class(QStringLiteral("a")).School(2);
    ProjectData d = f.Build();
    const Tklasa& k = d.Cohorts[0][0];
    EXPECT_EQ(ToolSchoolText(d, k), QStringLiteral("Szkoła bez nazwy"))
        << "outside a complex the school number is ignored";
    d.SchoolInfo.Name = QStringLiteral("Zespół");
    d.SchoolInfo.IsComplex = 1;
    d.SchoolInfo.SchoolCount = 2;
    // School numbers count from 1 and the list from 0, so the name of school 2 is at index 1.
    d.SchoolInfo.Schools[1] = QStringLiteral("Technikum");
    EXPECT_EQ(ToolSchoolNumber(d, k), 2);
    EXPECT_EQ(ToolSchoolText(d, k), QStringLiteral("Technikum"));
}

// A damaged file can hold a student count or an elective kind the tool's
// controls cannot show; the entry is fitted before it is shown, at the
// edges exactly.
TEST(ClassToolShowing, AnEntryIsFittedToWhatTheToolCanShow)
{
    // The two fields are fitted differently. A student count moves to the nearest limit, while a
    // kind outside the list becomes 0, no kind: 5 turns into 0 and not into 4, because the nearest
    // subject would be an arbitrary choice.
    struct Case {
        const char* name;
        bool elective;
        qint32 stored;
        qint32 fitted;
    };
    // School(): four subjects, so the kind list has items 0..4.
    const Case cases[] = {
        {"no students", false, 0, MinClassStudents},
        {"below zero", false, -5, MinClassStudents},
        {"the fewest", false, MinClassStudents, MinClassStudents},
        {"the most", false, MaxClassStudents, MaxClassStudents},
        {"one too many", false, MaxClassStudents + 1, MaxClassStudents},
        {"kind below the list", true, -1, 0},
        {"no kind", true, 0, 0},
        {"the last subject", true, 4, 4},
        {"one past the last subject", true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = School();
        Tklasa& entry = d.Cohorts[0][c.elective ? 2 : 0];
        // Kept as a copy, because the entry itself is changed by the call.
        const Tklasa before = entry;
        (c.elective ? entry.Profiles[0] : entry.StudentCount) = c.stored;
        // The result tells whether anything was altered, so values already at a limit must give
        // false.
        EXPECT_EQ(FitEntryToTool(d, entry), c.stored != c.fitted);
        EXPECT_EQ(c.elective ? entry.Profiles[0] : entry.StudentCount, c.fitted);
        // Nothing else of the entry moves.
        EXPECT_EQ(entry.Symbol.str(), before.Symbol.str());
        // Looks at the field that was not under test: the student count of a group, the first
        // profile of a class.
        EXPECT_EQ(c.elective ? entry.StudentCount : entry.Profiles[0],
                  c.elective ? before.StudentCount : before.Profiles[0]);
    }
}
