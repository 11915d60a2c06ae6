// The message routines' forwarding and the scripted service every other test
// relies on: it must fail a test on a question nobody scripted.
#include "school/Messages.h"
#include "school/Settings.h"
#include "support/core/MemorySettings.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace quib {
namespace {

using test::MessageKind;
using test::ScopedMessageService;
using test::ScriptedMessageService;

TEST(Messages, WithNoServiceEveryRoutineAnswersAsDismissed)
{
    // The installed service is shared by the whole process, so the previous one is kept and put
    // back at the end for later tests.
    MessageService* previous = InstallMessageService(nullptr);
    EXPECT_EQ(ShowMessageOk(QStringLiteral("a")), AnswerFirst);
    EXPECT_EQ(AskYesNo(QStringLiteral("a")), AnswerSecond);
    EXPECT_EQ(AskTwoButtons(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y")), AnswerSecond);
    // The default "5" is not what comes back. The answer is 2^31 - 2, one below the largest int,
    // so callers can still convert it with toInt.
    EXPECT_EQ(AskNumber(QStringLiteral("a"), QStringLiteral("5")), QStringLiteral("2147483646"));
    QString text = QStringLiteral("bez zmian");
    EXPECT_FALSE(InputQueryDialog(QStringLiteral("c"), QStringLiteral("p"), text));
    EXPECT_EQ(text, QStringLiteral("bez zmian"));
    InstallMessageService(previous);
}

TEST(Messages, RoutinesForwardEveryTextAndAnswerInOrder)
{
    // The script lives outside the inner block, so its record can be read after the service has
    // been uninstalled.
    ScriptedMessageService messages;
    {
        ScopedMessageService install(messages);
        // Answers are used up in the order of the questions. The optional text is a piece that the
        // question must contain: "usunąć" occurs in "Czy usunąć klasę?". ShowMessageOk takes no
        // answer from the queue, so four answers serve five calls.
        messages.AnswerYes(QStringLiteral("usunąć"))
            .AnswerButton(2)
            .AnswerNumber(QStringLiteral("12"), QStringLiteral("liczbę"))
            .AnswerInput(QStringLiteral("Żółć"));

        EXPECT_EQ(ShowMessageOk(QStringLiteral("Zapisano")), 1);
        EXPECT_EQ(AskYesNo(QStringLiteral("Czy usunąć klasę?")), 1);
        EXPECT_EQ(AskTwoButtons(QStringLiteral("Co dalej?"), QStringLiteral("Dalej"), QStringLiteral("Wróć")), 2);
        EXPECT_EQ(AskNumber(QStringLiteral("Podaj liczbę"), QStringLiteral("30")), QStringLiteral("12"));
        QString text;
        EXPECT_TRUE(InputQueryDefault(QStringLiteral("Nazwa"), QStringLiteral("Wpisz nazwę"), QStringLiteral("stara"), text));
        EXPECT_EQ(text, QStringLiteral("Żółć"));
    }
    EXPECT_EQ(CurrentMessageService(), nullptr) << "the installer restores the previous service";

    ASSERT_EQ(messages.Calls().size(), 5);
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("Zapisano"), QStringLiteral("Czy usunąć klasę?"),
                                             QStringLiteral("Co dalej?"), QStringLiteral("Podaj liczbę"),
                                             QStringLiteral("Wpisz nazwę")}));
    // Texts lists what was shown by every routine, Messages only what went through ShowMessageOk.
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Zapisano")});
    EXPECT_EQ(messages.Calls()[2].kind, MessageKind::AskTwoButtons);
    EXPECT_EQ(messages.Calls()[2].second, QStringLiteral("Wróć"));
    EXPECT_EQ(messages.Calls()[3].defaultText, QStringLiteral("30"));
    EXPECT_EQ(messages.Calls()[4].caption, QStringLiteral("Nazwa"));
    EXPECT_EQ(messages.Calls()[4].defaultText, QStringLiteral("stara")) << "InputQueryDefault passes its default in";
    EXPECT_EQ(messages.PendingAnswers(), 0);
}

TEST(Messages, CancelledAnswersGiveTheCancelValues)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages.CancelNumber().CancelInput();
    EXPECT_EQ(AskNumber(QStringLiteral("Liczba"), QString()).toInt(), AskNumberCancelled);
    QString text;
    EXPECT_FALSE(InputQueryDefault(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("domyślny"), text));
    // InputQueryDefault leaves its default in `text` even when cancelled, so a caller has to look
    // at the returned bool and not at the text.
    EXPECT_EQ(text, QStringLiteral("domyślny"));
}

// Each case: a scripted service misused in one way must fail the test with
// the question's text in the failure.
TEST(Messages, ScriptedServiceFailsTheTestOnAnUnscriptedOrMismatchedQuestion)
{
    // The macro demands exactly one non-fatal failure that contains the given text. The unscripted
    // question must therefore still answer AnswerSecond, or the inner EXPECT_EQ would add a second
    // failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService m;
            ScopedMessageService install(m);
            EXPECT_EQ(AskYesNo(QStringLiteral("Czy zapisać zmiany?")), AnswerSecond);
        },
        "Czy zapisać zmiany?");
    // An answer is waiting, but of the wrong kind: a yes cannot serve a question for a number. The
    // mismatch must be reported once, not again as a leftover answer.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService m;
            ScopedMessageService install(m);
            m.AnswerYes();
            AskNumber(QStringLiteral("Ile godzin?"), QString());
        },
        "Ile godzin?");
    // The kind fits and the text does not; here the failure has to name the piece that was
    // expected.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService m;
            ScopedMessageService install(m);
            m.AnswerYes(QStringLiteral("usunąć"));
            AskYesNo(QStringLiteral("Czy zapisać?"));
        },
        "usunąć");
    // Nothing is asked, so the failure comes from the answer still left over when `m` goes away.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService m;
            m.AnswerNo(QStringLiteral("nigdy nie zadane"));
        },
        "nigdy nie zadane");
}

TEST(Messages, ShowMessageOkNeedsNoScript)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    ShowMessageOk(QStringLiteral("Brak danych"));
    // The message is recorded although no answer was scripted, and Saw finds it by a part of its
    // text.
    EXPECT_TRUE(messages.Saw(QStringLiteral("Brak")));
}

TEST(MemorySettings, DroppedWritesLeaveTheStoredValueAndInstallerRestores)
{
    test::MemorySettings settings{{QStringLiteral("A"), QStringLiteral("1")}};
    {
        test::ScopedSettingsStore install(settings);
        WriteSetting(QStringLiteral("B"), QStringLiteral("2"));
        // From here on writes are counted but not kept, so A stays at "1". The count of 2 below is
        // the stored write of B plus the dropped write of A.
        settings.SetDropWrites(true);
        WriteSetting(QStringLiteral("A"), QStringLiteral("9"));
        EXPECT_EQ(ReadSetting(QStringLiteral("A")), QStringLiteral("1"));
        EXPECT_EQ(ReadSetting(QStringLiteral("B")), QStringLiteral("2"));
        // A name that was never written reads as an empty string, not as an error.
        EXPECT_EQ(ReadSetting(QStringLiteral("C")), QString());
        EXPECT_EQ(settings.WriteCount(), 2);
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("A")), QString()) << "the installer restores the previous (no) store";
}

} // namespace
} // namespace quib
