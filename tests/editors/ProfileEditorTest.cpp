/*
 * Checks editing of the subject list through a working copy, SubjectDrafts, which is opened with
 * the project and ended by AcceptSubjectDrafts or DiscardSubjectDrafts. Renames wait in the drafts
 * until they are accepted, while deleting and adding change Subjects at once and outlast a
 * discard. Questions and prompts are answered by a scripted message service, so answers have to be
 * queued before the call that asks, in the order of asking.
 */
#include "editors/ProfileEditor.h"

#include "editors/SubjectDeletion.h"
#include "school/StudentRecords.h"
#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace quib;
using quib::test::ScopedMessageService;
using quib::test::ScriptedMessageService;
using quib::test::SchoolFixture;

namespace {

// Form period, "Polski", "Fizyka", "Chemia"; a teacher qualified for
// Fizyka and Chemia; a class learning Fizyka and Chemia.
ProjectData School()
{
    SchoolFixture f;
    f.FormPeriod();
    f.Subject(QStringLiteral("Polski")).Subject(QStringLiteral("Fizyka")).Subject(QStringLiteral("Chemia"));
    // 2 and 3 are positions in Subjects counted from 0, where the form period is 0 and Polski 1.
    // In the class below, Curriculum(3, 2) is Chemia with 2 hours.
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {2, 3});
    f.Class(QStringLiteral("a")).Curriculum(2, 3).Curriculum(3, 2);
    ProjectData d = f.Build();
    // The tests index SubjectDrafts directly, so the drafts must be filled before the project is
    // handed out.
    OpenSubjectDrafts(d);
    return d;
}

QStringList ShortNames(const QList<Tprzedmiot>& list)
{
    QStringList names;
    for (const Tprzedmiot& s : list)
        names.append(s.ShortName.str());
    return names;
}

} // namespace

TEST(ProfileEditor, DeleteActsAtOnceAndSurvivesCancel)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    // Declared after messages so that it is destroyed first; the service then outlives its
    // installation.
    ScopedMessageService install(messages);
    messages.AnswerYes(QStringLiteral("usunąć przedmiot/profil"));

    EXPECT_TRUE(DeleteProfileEntry(d, 2));
    // The entry leaves both lists, so a position still means the same subject in the drafts and in
    // Subjects.
    EXPECT_EQ(ShortNames(d.SubjectDrafts), ShortNames(d.Subjects));
    DiscardSubjectDrafts(d);

    EXPECT_EQ(ShortNames(d.Subjects),
              (QStringList{QStringLiteral("Godz. wych."), QStringLiteral("Polski"), QStringLiteral("Chemia")}));
    // Chemia moved down one place in every reference.
    const Tnauczyciel& t = d.Teachers[0];
    ASSERT_EQ(t.QualificationCount, 2);
    EXPECT_EQ(t.Qualifications[1], 2);
    const Tklasa& c = d.Cohorts[0][0];
    // Fizyka's entry with 3 hours is gone. Chemia's moved into slot 0, its number fell from 3 to
    // 2, and its 2 hours moved along with it.
    ASSERT_EQ(c.CurriculumCount, 1);
    EXPECT_EQ(c.Curriculum[0], 2);
    EXPECT_EQ(c.Hours[0], 2);
}

TEST(ProfileEditor, DeleteRefusedOrDeclinedChangesNothing)
{
    ProjectData d = School();
    const ProjectData before = d;
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages.AnswerNo();

    // The form period is refused with a message, while Polski is asked about and declined.
    // Messages() holds only the refusal, so a yes or no question does not count there.
    EXPECT_FALSE(DeleteProfileEntry(d, 0));
    EXPECT_FALSE(DeleteProfileEntry(d, 1));
    EXPECT_EQ(messages.Messages(), QStringList{FormPeriodDeleteMessage()});
    EXPECT_EQ(d.Subjects, before.Subjects);
    EXPECT_EQ(d.SubjectDrafts, before.SubjectDrafts);
}

TEST(ProfileEditor, RenamesLiveInTheDraftsUntilOk)
{
    // Each ending starts from a fresh project, since both empty the drafts.
    for (const bool ok : {false, true}) {
        ProjectData d = School();
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        // The first answer goes to the short name and the second to the full name, matching the
        // calls below.
        messages.AnswerInput(QStringLiteral("Fizyka R"), QStringLiteral("Wprowadź nową nazwę"))
            .AnswerInput(QStringLiteral("Fizyka rozszerzona"));
        EXPECT_TRUE(RenameProfileShortName(d, 2));
        EXPECT_TRUE(RenameProfileFullName(d, 2));
        EXPECT_EQ(d.Subjects[2].ShortName.str(), QStringLiteral("Fizyka")) << "before Ok";
        if (ok)
            AcceptSubjectDrafts(d);
        else
            DiscardSubjectDrafts(d);
        EXPECT_TRUE(d.SubjectDrafts.isEmpty());
        EXPECT_EQ(d.Subjects[2].ShortName.str(), ok ? QStringLiteral("Fizyka R") : QStringLiteral("Fizyka"));
        EXPECT_EQ(d.Subjects[2].FullName.str(), ok ? QStringLiteral("Fizyka rozszerzona") : QStringLiteral("Fizyka"));
    }
}

TEST(ProfileEditor, FormPeriodRenameWarnsThenStores)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages.AnswerInput(QStringLiteral("Wych.")).AnswerInput(QStringLiteral("Zajęcia z wychowawcą"));

    EXPECT_TRUE(RenameProfileShortName(d, 0));
    EXPECT_TRUE(RenameProfileFullName(d, 0));
    // The warning comes once for each rename, and it does not stop the new name from being stored.
    EXPECT_EQ(messages.Messages(), (QStringList{FormPeriodRenameWarning(), FormPeriodRenameWarning()}));
    AcceptSubjectDrafts(d);
    EXPECT_EQ(d.Subjects[0].ShortName.str(), QStringLiteral("Wych."));
    EXPECT_EQ(d.Subjects[0].FullName.str(), QStringLiteral("Zajęcia z wychowawcą"));
}

TEST(ProfileEditor, ShortNameClashKeepsTheOldName)
{
    struct Case {
        const char* typed;
        bool stored;
    };
    const Case cases[] = {
        {"chemia", false},  // another draft's name, other letter case
        {"FIZYKA", true},   // its own name in other letters is no clash
        {"", false},        // empty: nothing changes
    };
    for (const Case& c : cases) {
        ProjectData d = School();
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerInput(QString::fromUtf8(c.typed));
        // The comparison ignores letter case but skips the entry being renamed, so FIZYKA is
        // accepted for Fizyka while chemia meets Chemia.
        EXPECT_EQ(RenameProfileShortName(d, 2), c.stored) << c.typed;
        EXPECT_EQ(d.SubjectDrafts[2].ShortName.str(), c.stored ? QString::fromUtf8(c.typed) : QStringLiteral("Fizyka"))
            << c.typed;
        // Only the clash raises a message; an empty name is dropped silently.
        EXPECT_EQ(messages.Saw(DuplicateProfileMessage()),
                  QString(QString::fromUtf8(c.typed)) == QStringLiteral("chemia"));
    }
}

TEST(ProfileEditor, CancelledPromptStoresTheCurrentNameAgain)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // Cancelling is not a refusal: both renames return true and the draft still equals its
    // subject, whereas an empty answer returns false.
    messages.CancelInput().CancelInput();
    EXPECT_TRUE(RenameProfileShortName(d, 1));
    EXPECT_TRUE(RenameProfileFullName(d, 1));
    EXPECT_EQ(d.SubjectDrafts[1], d.Subjects[1]);
}

TEST(ProfileEditor, NewEntryGoesToSubjectsAtOnceAndSurvivesCancel)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages.AnswerInput(QStringLiteral("polski")).AnswerInput(QString()).AnswerInput(QStringLiteral("Biologia"));

    // The first answer, polski, clashes with Polski and gives the one message; the second is empty
    // and gives none. Both return -1.
    EXPECT_EQ(AddProfileEntry(d), -1);
    EXPECT_EQ(AddProfileEntry(d), -1);
    EXPECT_EQ(messages.Messages(), QStringList{DuplicateProfileMessage()});
    // Positions 0 to 3 are taken, so the new subject gets 4. The single name typed fills both of
    // its names, and its scale starts at 1.
    EXPECT_EQ(AddProfileEntry(d), 4);
    DiscardSubjectDrafts(d);
    ASSERT_EQ(d.Subjects.size(), 5);
    const Tprzedmiot& s = d.Subjects[4];
    EXPECT_EQ(s.ShortName.str(), QStringLiteral("Biologia"));
    EXPECT_EQ(s.FullName.str(), QStringLiteral("Biologia"));
    EXPECT_EQ(s.GradeScale, 1);
}

TEST(ProfileEditor, ObligatoryFlagAndScaleCombine)
{
    ProjectData d = School();
    // Scale numbers count from 1, so Opisowa at index 1 is scale 2.
    d.GradeScales.resize(2);
    d.GradeScales[1].Name = QStringLiteral("Opisowa");

    // GradeScale holds the scale number with the flag added on top. Setting the flag twice must
    // not add it twice, or the number underneath would be spoilt.
    SetDraftObligatory(d, 1, true);
    SetDraftObligatory(d, 1, true); // a second click adds nothing
    EXPECT_EQ(d.SubjectDrafts[1].GradeScale, ObligatorySubjectFlag + 1);
    // Changing the scale keeps the flag, and the name lookup has to take the flag off before it
    // uses the number.
    SetDraftScale(d, 1, 2);
    EXPECT_EQ(d.SubjectDrafts[1].GradeScale, ObligatorySubjectFlag + 2);
    EXPECT_EQ(ProfileScaleName(d, d.SubjectDrafts[1]), QStringLiteral("Opisowa"));
    SetDraftObligatory(d, 1, false);
    EXPECT_EQ(d.SubjectDrafts[1].GradeScale, 2);

    // With two scales, number 3 points past the list and reads as no scale instead of failing.
    Tprzedmiot pastTheScales;
    pastTheScales.GradeScale = 3;
    EXPECT_EQ(ProfileScaleName(d, pastTheScales), QStringLiteral("Bez skali ocen"));
    EXPECT_EQ(ProfileScaleComboItems(d).size(), 3);
}

TEST(ProfileEditor, DoubleClickByColumn)
{
    // Each border is tested from both sides: 64 is still the colour, 65 to 246 give the short
    // name, and 247 is already the full name.
    EXPECT_EQ(ProfileDoubleClickAction(64), ProfileClickAction::Colour);
    EXPECT_EQ(ProfileDoubleClickAction(65), ProfileClickAction::ShortName);
    EXPECT_EQ(ProfileDoubleClickAction(246), ProfileClickAction::ShortName);
    EXPECT_EQ(ProfileDoubleClickAction(247), ProfileClickAction::FullName);
}
