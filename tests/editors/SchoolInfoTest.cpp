/*
 * Exercises the school data editor without a dialog: edits go into a draft, and a separate apply
 * call writes the draft to the project. The draft tests script the answers to the prompts, call
 * one editing function after another, and then look at the draft, the recorded calls or the
 * project. The other tests cover the step to a new school year: file name, shortened label, save
 * path and the teachers' seniority.
 */
#include "editors/SchoolInfo.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::ScopedMessageService;
using test::ScriptedMessageService;
using test::SchoolFixture;

SchoolInfoDraft DraftWith(int schools) {
    SchoolInfoDraft draft;
    draft.IsComplex = true;
    for (int k = 1; k <= schools; ++k) draft.SchoolNameDrafts << QStringLiteral("Szkoła %1").arg(k);
    return draft;
}

TEST(SchoolInfoDraftTest, TheSixteenthSchoolIsRefusedWithoutAPrompt) {
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    SchoolInfoDraft draft = DraftWith(15);
    // With 15 names in the draft, the limit is checked before any input is asked for: the only
    // recorded message is the refusal, and the list keeps its size.
    EXPECT_FALSE(AddSchoolDraft(draft));
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Nie można wprowadzić więcej niż 16 szkół.")});
    EXPECT_EQ(draft.SchoolNameDrafts.size(), 15);
}

TEST(SchoolInfoDraftTest, AddAndRenameTakeOnlyANonEmptyAnswer) {
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // The answers are used up in call order: empty, cancelled and a real name for the three
    // additions, then empty and a real name for the two renames. A call added or dropped below
    // would shift the later answers.
    messages.AnswerInput(QString(), QStringLiteral("Wprowadz nazwę szkoły"))
        .CancelInput()
        .AnswerInput(QStringLiteral("Liceum Ogólnokształcące"))
        .AnswerInput(QString(), QStringLiteral("Wprowadz nową nazwę szkoły"))
        .AnswerInput(QStringLiteral("Technikum"));
    SchoolInfoDraft draft = DraftWith(0);
    EXPECT_FALSE(AddSchoolDraft(draft));
    EXPECT_FALSE(AddSchoolDraft(draft));
    EXPECT_TRUE(AddSchoolDraft(draft));
    EXPECT_FALSE(RenameSchoolDraft(draft, 0));
    EXPECT_TRUE(RenameSchoolDraft(draft, 0));
    EXPECT_EQ(draft.SchoolNameDrafts, QStringList{QStringLiteral("Technikum")});
    ASSERT_EQ(messages.Calls().size(), 5);
    EXPECT_EQ(messages.Calls()[0].caption, QStringLiteral("Nowa szkoła"));
    EXPECT_EQ(messages.Calls()[4].caption, QStringLiteral("Zmiana nazwy dla szkoły"));
    // Call 4 is the second rename. Its default text is the current name, which also shows that the
    // empty answer before it changed nothing.
    EXPECT_EQ(messages.Calls()[4].defaultText, QStringLiteral("Liceum Ogólnokształcące"));
}

// The classes' schools change only when a deletion was confirmed and the
// dialog closed with Ok.
TEST(SchoolInfoDraftTest, ADeletedSchoolMovesEveryClassToTheMainSchoolOnlyOnOk) {
    struct Case {
        const char* name;
        bool answerYes;
        bool ok;
        int expectedSchool;
    };
    const Case cases[] = {
        {"confirmed and Ok", true, true, 0},
        {"confirmed then Anuluj", true, false, 2},
        {"declined and Ok", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = SchoolFixture().Cohort().Class("a", 20).Class("b", 20).Build();
        // Both classes point at index 2 while index 0 gets deleted, so the expected 0 comes from
        // resetting every class and not from renumbering, which would give 1.
        for (Tklasa& k : d.Cohorts[0]) k.School = 2;
        d.SchoolInfo.IsComplex = 1;
        d.SchoolInfo.SchoolCount = 3;
        d.SchoolInfo.Schools[0] = QStringLiteral("A");
        d.SchoolInfo.Schools[1] = QStringLiteral("B");
        d.SchoolInfo.Schools[2] = QStringLiteral("C");
        const ProjectData before = d;
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        if (c.answerYes) messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć szkołę?"));
        else messages.AnswerNo(QStringLiteral("Czy na pewno chcesz usunąć szkołę?"));
        SchoolInfoDraft draft = LoadSchoolInfoDraft(d.SchoolInfo);
        // A confirmed deletion shortens only the draft; without the apply step below, the project
        // still equals its earlier state.
        EXPECT_EQ(DeleteSchoolDraft(draft, 0), c.answerYes);
        if (c.ok) ApplySchoolInfoDraft(d, draft);
        for (const Tklasa& k : d.Cohorts[0]) EXPECT_EQ(k.School, c.expectedSchool);
        if (!c.ok) {
            EXPECT_EQ(d.SchoolInfo, before.SchoolInfo);
        } else if (c.answerYes) {
            EXPECT_EQ(d.SchoolInfo.SchoolCount, 2);
            EXPECT_EQ(d.SchoolInfo.Schools[0].str(), QStringLiteral("B"));
            EXPECT_EQ(d.SchoolInfo.Schools[1].str(), QStringLiteral("C"));
            // B and C move down to slots 0 and 1. The slot past the new count must be emptied, or
            // C would be stored twice.
            EXPECT_TRUE(d.SchoolInfo.Schools[2].isEmpty());
        }
    }
}

TEST(SchoolInfoDraftTest, OkCutsTheNameTo254AndPatronAndAddressTo255) {
    ProjectData d;
    SchoolInfoDraft draft;
    draft.Name = QString(300, QLatin1Char('n'));
    draft.Patron = QString(300, QLatin1Char('p'));
    draft.Address = QString(300, QLatin1Char('a'));
    ApplySchoolInfoDraft(d, draft);
    EXPECT_EQ(d.SchoolInfo.Name.size(), 254);
    EXPECT_EQ(d.SchoolInfo.Patron.size(), 255);
    EXPECT_EQ(d.SchoolInfo.Address.size(), 255);
    EXPECT_EQ(d.SchoolInfo.IsComplex, 0);
}

TEST(NewYearFileNameTest, TheProposalDropsDigitsHyphensAndUnderscores) {
    struct Case {
        const char* project;
        QSet<QString> existing;
        const char* expected;
    };
    const Case cases[] = {
        {"/szkoła/Projekt podstawowy.fpl", {}, "/szkoła/Projekt podstawowy 2003-2004.fpl"},
        {"/szkoła/Plan 2002-2003.fpl", {}, "/szkoła/Plan 2003-2004.fpl"},
        {"/szkoła/Plan_2002-2003.fpl", {}, "/szkoła/Plan 2003-2004.fpl"},
        {"/szkoła/Plan 2002-2003.fpl",
         {QStringLiteral("/szkoła/Plan 2003-2004.fpl")},
         "/szkoła/Plan 2003-2004_1.fpl"},
        {"/szkoła/Plan 2002-2003.fpl",
         {QStringLiteral("/szkoła/Plan 2003-2004.fpl"), QStringLiteral("/szkoła/Plan 2003-2004_1.fpl")},
         "/szkoła/Plan 2003-2004_2.fpl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        // Year 2003 gives the label 2003-2004. Plan_2002-2003 is stripped to Plan before the label
        // is added; if the callback reports that path as existing, _1 is tried and then _2.
        const QString proposed = ProposeNewYearFileName(QString::fromUtf8(c.project), 2003,
                                                        [&](const QString& p) { return c.existing.contains(p); });
        EXPECT_EQ(QDir::fromNativeSeparators(proposed), QString::fromUtf8(c.expected));
    }
}

TEST(NewYearFileNameTest, TheLabelLosesLeadingCharactersBehindDots) {
    // Ten units a character make 500 units 50 characters: the 8-character path (80) comes back
    // whole, while 64 characters (640) must lose at least 17 to make room for the three dots.
    const auto width = [](const QString& s) { return int(s.size()) * 10; };
    EXPECT_EQ(ShortenPathFromLeft(QStringLiteral("/a/b.fpl"), 500, width), QStringLiteral("/a/b.fpl"));
    const QString shown = ShortenPathFromLeft(QString(60, QLatin1Char('x')) + QStringLiteral(".fpl"), 500, width);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("...")));
    EXPECT_LE(width(shown), 500);
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".fpl")));
}

// The suffix test ignores case, so .FPL counts as present and keeps its spelling.
TEST(NewYearFileNameTest, SavePathGetsTheSuffixOnlyWhenItHasNone) {
    EXPECT_EQ(NewYearSavePath(QStringLiteral("/x/Plan")), QStringLiteral("/x/Plan.fpl"));
    EXPECT_EQ(NewYearSavePath(QStringLiteral("/x/Plan.FPL")), QStringLiteral("/x/Plan.FPL"));
}

TEST(NewYearTest, SeniorityGrowsByOneYear) {
    ProjectData d = SchoolFixture().Teacher("Anna", "Nowak", {}).Build();
    d.Teachers[0].Seniority = 5;
    AddSeniorityYear(d);
    EXPECT_EQ(d.Teachers[0].Seniority, 6);
}

} // namespace
} // namespace quib
