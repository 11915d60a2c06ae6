/*
 * Sets off unexpected errors and checks that the user gets the message and the process ends with
 * the agreed exit code. The death tests do so in a child process, which installs its own message
 * service and then fails, while the parent matches the child's exit code and stderr. What the
 * child installs therefore never reaches the parent.
 */
#include "platform/FatalError.h"

#include "school/Messages.h"
#include "support/core/StderrMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace quib {
namespace {

using test::StderrMessages;

void InstallStderrMessages()
{
    // Static because the service is handed over by address and has to outlive this function.
    static StderrMessages messages;
    InstallMessageService(&messages);
}

// Matched as a regular expression, hence the escapes: a bare [ would open a character class.
const char* const ExpectedMessage =
    "MESSAGE\\[Program wygenerował błąd, w związku z tym zostanie on zamknięty\\. "
    "Jeśli błąd będzie występował proszę się skontaktować na adres pomoc@tavrosolne\\.pl\\]";

class FatalErrorDeathTest : public ::testing::Test {
protected:
    // The threadsafe style starts the test binary anew, so lines ahead of an EXPECT_EXIT run in
    // the child too.
    FatalErrorDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST(FatalErrorTest, MessageNamesTheSupportAddressOnce)
{
    const QString text = UnexpectedErrorText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Program wygenerował błąd, w związku z tym zostanie on zamknięty.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("na adres pomoc@tavrosolne.pl")));
    EXPECT_EQ(text.count(QLatin1String(SupportAddress)), 1);
}

TEST(FatalErrorTest, GuardPassesResultsThroughWhenNothingIsThrown)
{
    EXPECT_EQ(DeliverGuarded([] { return 42; }), 42);
    EXPECT_FALSE(DeliverGuarded([] { return false; }));
}

TEST_F(FatalErrorDeathTest, AnyExceptionShowsTheMessageAndEndsAtOnce)
{
    // If the guard returned, the child would reach the end of the statement, and that fails the
    // death test.
    EXPECT_EXIT(
        {
            InstallStderrMessages();
            DeliverGuarded([]() -> bool { throw std::runtime_error("boom"); });
            std::fprintf(stderr, "STILL RUNNING\n");
        },
        ::testing::ExitedWithCode(UnexpectedErrorExitCode), ExpectedMessage);
    // An int has no std::exception base, so catching only that type would miss it.
    EXPECT_EXIT(
        {
            InstallStderrMessages();
            DeliverGuarded([]() -> bool { throw 7; });
        },
        ::testing::ExitedWithCode(UnexpectedErrorExitCode), ExpectedMessage);
}

TEST_F(FatalErrorDeathTest, WhileTheMessageIsUpTheErrorCountsAsReported)
{
    // The backup asks this before it writes: a broken program's data must
    // not overwrite the last good backup while the user reads the message.
    struct Probe : StderrMessages {
        int ShowMessageOk(const QString&) override
        {
            // Asked during the call, so the flag has to be set before the message is shown.
            std::fprintf(stderr, "REPORTED[%d]\n", UnexpectedErrorReported() ? 1 : 0);
            return AnswerFirst;
        }
    };
    EXPECT_FALSE(UnexpectedErrorReported());
    EXPECT_EXIT(
        {
            static Probe probe;
            InstallMessageService(&probe);
            DeliverGuarded([]() -> bool { throw std::runtime_error("boom"); });
        },
        ::testing::ExitedWithCode(UnexpectedErrorExitCode), "REPORTED\\[1\\]");
}

TEST_F(FatalErrorDeathTest, TerminateShowsTheMessageAndEnds)
{
    EXPECT_EXIT(
        {
            InstallStderrMessages();
            InstallTerminateHandler();
            std::terminate();
        },
        ::testing::ExitedWithCode(UnexpectedErrorExitCode), ExpectedMessage);
}

} // namespace
} // namespace quib
