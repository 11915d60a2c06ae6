// The program's application object, in a test program of its own: only one
// application object can exist in a process.
#include "platform/FatalError.h"
#include "platform/ui/QuibApplication.h"
#include "school/Messages.h"
#include "support/core/StderrMessages.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace quib {
namespace {

using test::StderrMessages;

// Receives the events of the tests: a User event throws from the handler, while the next type is
// counted and answered with false.
class Thrower : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::logic_error("a handler failed");
        if (event->type() == QEvent::User + 1) {
            ++quietEvents;
            return false;
        }
        return QObject::event(event);
    }
    int quietEvents = 0;
};

// Matched as a regular expression against what the child process writes to stderr, hence the
// escaped brackets and dots.
const char* const ExpectedMessage =
    "MESSAGE\\[Program wygenerował błąd, w związku z tym zostanie on zamknięty\\. "
    "Jeśli błąd będzie występował proszę się skontaktować na adres pomoc@tavrosolne\\.pl\\]";

class QuibApplicationDeathTest : public ::testing::Test {
protected:
    QuibApplicationDeathTest()
    {
        // This style starts the test program afresh for each death test, so main builds a new
        // application object there instead of the child being forked from a process that may have
        // threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Static because the installed pointer must stay valid after the fixture object is gone.
        static StderrMessages messages;
        InstallMessageService(&messages);
    }
};

TEST_F(QuibApplicationDeathTest, ExceptionFromAnEventHandlerShowsTheMessageAndEnds)
{
    EXPECT_EXIT(
        {
            Thrower thrower;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
            std::fprintf(stderr, "STILL RUNNING\n");
        },
        ::testing::ExitedWithCode(UnexpectedErrorExitCode), ExpectedMessage);
}

TEST_F(QuibApplicationDeathTest, ExceptionFromATimerInTheEventLoopShowsTheMessageAndEnds)
{
    // The thrown int is no std::exception, so a handler for that type alone would miss it. The
    // second timer ends the loop after two seconds if the first did not end the program, and the
    // test then fails instead of hanging.
    EXPECT_EXIT(
        {
            QTimer::singleShot(0, [] { throw 1; });
            QTimer::singleShot(2000, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
            std::fprintf(stderr, "STILL RUNNING\n");
        },
        ::testing::ExitedWithCode(UnexpectedErrorExitCode), ExpectedMessage);
}

TEST(QuibApplicationTest, EventsWithoutErrorsAreDeliveredAsUsual)
{
    Thrower thrower;
    QEvent other(QEvent::Type(QEvent::User + 1));
    // The handler's own answer comes back through the guard.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &other));
    EXPECT_EQ(thrower.quietEvents, 1);
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace quib

// The home and configuration folders are redirected before the application object is built, so
// whatever it reads or writes there stays in the temporary folder. That folder is declared first
// and so outlives the application.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    quib::QuibApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
