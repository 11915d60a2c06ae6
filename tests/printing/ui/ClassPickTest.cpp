// The class pick says what the windows around it show, in the order they
// must follow it: the page before its title, the lock before the map is
// drawn, the map mode left before anyone reacts to the end.
#include "printing/ui/ClassPick.h"

#include "printing/ui/PrintPage.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::SchoolFixture;

// Every signal of the pick as one line, with the map mode it saw.
void Record(ClassPick& pick, const ProjectData& d, QStringList& log)
{
    // Reads the map mode when a signal arrives, not when it is connected, so each logged line
    // shows whether the mode had already changed by then.
    auto mode = [&d] { return QStringLiteral(" mode %1").arg(d.ClassMapMode); };
    // Connected without a receiver object, the lambdas run directly inside the emit, so the log
    // keeps the order of emission.
    QObject::connect(&pick, &ClassPick::Started, [&log, mode](int purpose, bool cohort) {
        log << QStringLiteral("Started %1 %2").arg(purpose).arg(cohort) + mode();
    });
    QObject::connect(&pick, &ClassPick::TitleWanted, [&log](const QString& t) { log << QStringLiteral("Title ") + t; });
    QObject::connect(&pick, &ClassPick::Locked, [&log, mode](bool on) { log << QStringLiteral("Locked %1").arg(on) + mode(); });
    QObject::connect(&pick, &ClassPick::MapRedrawWanted, [&log] { log << QStringLiteral("Map"); });
    QObject::connect(&pick, &ClassPick::ScopeEnded, [&log, mode] { log << QStringLiteral("ScopeEnded") + mode(); });
    QObject::connect(&pick, &ClassPick::ScopePicked, [&log] { log << QStringLiteral("ScopePicked"); });
    QObject::connect(&pick, &ClassPick::MemberPicked, [&log, mode](int c, int k) {
        log << QStringLiteral("MemberPicked %1 %2").arg(c).arg(k) + mode();
    });
}

// Members are built from top to bottom and destroyed in reverse: the message service stands before
// its installer, and the project and label before the pick that works on them.
class ClassPickTest : public ::testing::Test {
protected:
    test::ScriptedMessageService messages;
    test::ScopedMessageService install{messages};
    ProjectData d = SchoolFixture().Cohort().Class(QStringLiteral("a")).Class(QStringLiteral("b")).Build();
    QLabel status;
    ClassPick pick{d};
    QStringList log;

    void SetUp() override
    {
        // Status line and recorder are attached before any Begin, so the first signal is already
        // in the log.
        pick.SetStatusLine(StatusLine(&status, nullptr));
        Record(pick, d, log);
    }
};

TEST_F(ClassPickTest, APrintScopePickShowsTheMapLockedThenReturnsAndBuilds)
{
    d.PrintKind = PrintClassTimetable;
    // The second argument chooses the title's wording, the third arrives as the flag in Started:
    // true, false gives "Started 0 0" here.
    pick.Begin(PickPrintScope, true, false);
    EXPECT_EQ(status.text(), ClassPickHint());
    EXPECT_EQ(log, (QStringList{QStringLiteral("Started 0 0 mode 1"),
                                QStringLiteral("Title ") + ClassPickTitle(PickPrintScope, true),
                                QStringLiteral("Locked 1 mode 1"), QStringLiteral("Map")}));

    log.clear();
    // Stands in for a press on the map: the pick works on this same project, so End sees what is
    // set here.
    d.CurrentCohort = 1;
    d.CurrentClass = 2;
    pick.End();
    EXPECT_TRUE(status.text().isEmpty());
    // The lock is lifted while the mode is still 1; it is 0 by ScopeEnded. The title then comes
    // from the PrintKind set above.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Locked 0 mode 1"), QStringLiteral("ScopeEnded mode 0"),
                                QStringLiteral("Title ") + PrintKindCaption(PrintClassTimetable),
                                QStringLiteral("ScopePicked")}));
}

TEST_F(ClassPickTest, AMemberPickTellsTheClassPressedAfterTheTitle)
{
    pick.Begin(PickMember, false, true);
    // value() gives an empty string for a missing entry, so a short log fails the comparison
    // without reading out of range.
    ASSERT_EQ(log.value(0), QStringLiteral("Started 1 1 mode 1"));
    EXPECT_EQ(log.value(1), QStringLiteral("Title ") + ClassPickTitle(PickMember, false));

    log.clear();
    d.CurrentCohort = 1;
    d.CurrentClass = 2;
    pick.End();
    // A member pick ends without ScopeEnded or ScopePicked; the cohort and class set above, 1 and
    // 2, travel in the signal itself.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Locked 0 mode 1"), QStringLiteral("Title Lista klas"),
                                QStringLiteral("MemberPicked 1 2 mode 0")}));
}

TEST_F(ClassPickTest, NoPickStartsWithoutClasses)
{
    d.Cohorts.clear();
    pick.Begin(PickPrintScope, false, false);
    // The refusal comes before any change: no signal, map mode still 0, no hint, just one message.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(d.ClassMapMode, 0);
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(status.text().isEmpty());
}

} // namespace
} // namespace quib
