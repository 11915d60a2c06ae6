/*
 * Drives framed dialogs with simulated keys and mouse events and checks how they close, paint,
 * open and move. The Esc tests go through RunModal, which lets a callback act inside the dialog's
 * modal loop and afterwards ends a run that is still open with result 99. In those tests 99
 * therefore means that no key closed the dialog. The painting and placement tests need no modal
 * loop and look at pixels or positions directly. Several tests run the same steps with an option
 * that turns the feature off.
 */
#include "school/ui/FramedDialog.h"

#include "school/Messages.h"
#include "school/ui/MessageDialogs.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::SendKeyPress;
using test::SendKeyRelease;
using test::SendMouseMove;
using test::SendMousePress;
using test::SendMouseRelease;

// Runs the dialog modally; `during` acts on it once it is up.
int RunModal(FramedDialog& dialog, const std::function<void()>& during)
{
    // Guards against a run that ends before the callback had its turn, which could otherwise pass
    // with a plausible result.
    bool ran = false;
    // The timer has to be set before exec(), which blocks; it fires once the modal loop handles
    // events.
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        during();
        // Whatever `during` did, the run must end for the test to go on.
        QTimer::singleShot(200, &dialog, [&] {
            // A dialog that closed by itself keeps its own result. 99 differs from both
            // QDialog::Rejected (0) and QDialog::Accepted (1), so it cannot be mistaken for
            // either. The 200 ms start only after the callback returns, so a question it asks is
            // not cut short.
            if (dialog.isVisible())
                dialog.done(99);
        });
    });
    const int result = dialog.exec();
    EXPECT_TRUE(ran);
    return result;
}

QImage Picture(FramedDialog& dialog)
{
    // With a fixed RGB32 format the pixels compare directly with qRgb() values, whatever format
    // the grab had. The dialog need not be shown for this.
    return dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(FramedDialogTest, EscReleaseClosesAsCancelledUnlessTheWindowOptsOut)
{
    // With viaChild the key goes to the line edit instead of the dialog, so the dialog must also
    // react to an Esc sent to a control inside it.
    struct Case {
        const char* what;
        FramedDialog::Options options;
        bool viaChild;
        int expected;
    };
    const Case cases[] = {
        {"Esc on the dialog", FramedDialog::NoOptions, false, QDialog::Rejected},
        {"Esc in a child control", FramedDialog::NoOptions, true, QDialog::Rejected},
        {"a window without the Esc key", FramedDialog::NoEscape, false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramedDialog dialog(nullptr, c.options);
        auto* edit = new QLineEdit(&dialog);
        edit->setGeometry(20, 40, 100, 20);
        bool closedOnPress = false;
        const int result = RunModal(dialog, [&] {
            QWidget* target = c.viaChild ? static_cast<QWidget*>(edit) : &dialog;
            SendKeyPress(target, Qt::Key_Escape);
            // Has to be read between press and release: a dialog that closed on the press would
            // also return Rejected, and the result alone would not tell the two apart.
            closedOnPress = !dialog.isVisible();
            SendKeyRelease(target, Qt::Key_Escape);
        });
        EXPECT_FALSE(closedOnPress) << "the dialog closes on the key's release, not its press";
        EXPECT_EQ(result, c.expected);
    }
}

TEST(FramedDialogTest, EscThatAnswersAQuestionAskedOverTheDialogLeavesItOpen)
{
    DialogMessageService messages;
    FramedDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    edit->setGeometry(20, 40, 100, 20);
    int answer = 0;
    bool openAfterAnswer = false;
    const int result = RunModal(dialog, [&] {
        // Esc on the question ends it on the key's press...
        QTimer::singleShot(0, &dialog, [&] {
            // Runs inside the question's own loop, since AskYesNo blocks the callback that set the
            // timer. The active modal widget is then the question and no longer the dialog.
            QWidget* question = QApplication::activeModalWidget();
            ASSERT_NE(question, nullptr);
            ASSERT_NE(question, &dialog);
            SendKeyPress(question, Qt::Key_Escape);
        });
        // Returns only after the timer above has sent Esc to the question.
        answer = messages.AskYesNo(QStringLiteral("Czy na pewno usunąć salę?"));
        // ...and its release then reaches the dialog under it.
        SendKeyRelease(edit, Qt::Key_Escape);
        openAfterAnswer = dialog.isVisible();
    });
    // Esc on a yes/no question counts as the second answer.
    EXPECT_EQ(answer, AnswerSecond);
    EXPECT_TRUE(openAfterAnswer) << "the dialog under the question stays open";
    EXPECT_EQ(result, 99);
}

// Esc held down on a question asked over the dialog: the press answers the
// question; the key's repeats then reach the dialog, and must not close it,
// flagged as repeats or not. A fresh Esc still does.
TEST(FramedDialogTest, AHeldEscThatAnsweredAQuestionDoesNotCloseTheDialogBelow)
{
    // A held key may arrive as presses marked as repeats, or as unmarked pairs of release and
    // press; flagged picks between the two. pressAgain adds a fresh Esc after the key was let go,
    // which must still close the dialog.
    struct Case {
        const char* what;
        bool flagged;
        bool pressAgain;
        int expected;
    };
    const Case cases[] = {
        {"repeats flagged as such", true, false, 99},
        {"repeats the platform did not flag", false, false, 99},
        {"let go, then pressed again on the dialog", false, true, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogMessageService messages;
        FramedDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        edit->setGeometry(20, 40, 100, 20);
        // All events take their times from this one start, so they form one key history: press at
        // t, repeats from t + 660 to t + 740, release at t + 760.
        const quint64 t = test::FreshKeyTime();
        int answer = 0;
        const int result = RunModal(dialog, [&] {
            QTimer::singleShot(0, &dialog, [&] {
                QWidget* question = QApplication::activeModalWidget();
                ASSERT_NE(question, &dialog);
                test::SendSystemKey(question, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, t);
            });
            answer = messages.AskYesNo(QStringLiteral("Czy na pewno usunąć salę?"));
            for (const quint64 at : {t + 660, t + 700, t + 740}) {
                // The unmarked release carries the same time as the press that follows it, which
                // is what sets such a pair apart from a key really let go and pressed again.
                if (!c.flagged)
                    test::SendSystemKey(&dialog, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, at);
                test::SendSystemKey(&dialog, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, at, c.flagged);
            }
            // The real end of the hold. The dialog has seen presses of this key by now, yet this
            // release must not close it either.
            test::SendSystemKey(&dialog, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, t + 760);
            if (c.pressAgain) {
                // Comes 740 ms after the release, so it is a new press and not part of the hold.
                test::SendSystemKey(&dialog, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, t + 1500);
                test::SendSystemKey(&dialog, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, t + 1580);
            }
        });
        EXPECT_EQ(answer, AnswerSecond);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(FramedDialogTest, FramelessWithTheApplicationColour)
{
    FramedDialog dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::Dialog);
    // The dialog's Window role takes the application's Button colour, not its Window colour.
    EXPECT_EQ(dialog.palette().color(QPalette::Window), ApplicationColour());
    EXPECT_EQ(ApplicationColour(), QApplication::palette().color(QPalette::Button));
}

TEST(FramedDialogTest, PaintsTheFrameAndTheTitleStrip)
{
    struct Case {
        const char* what;
        FramedDialog::Options options;
        bool strip;
    };
    const Case cases[] = {
        {"with the title strip", FramedDialog::NoOptions, true},
        {"without it", FramedDialog::NoTitleStrip, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramedDialog dialog(nullptr, c.options);
        dialog.setWindowTitle(QStringLiteral("Sale lekcyjne"));
        // The sample points below depend on this size: the last column is 299 and the last row
        // 199.
        dialog.resize(300, 200);
        const QImage picture = Picture(dialog);
        const QRgb frame = qRgb(0x3A, 0x3A, 0x3A);
        const QRgb strip = qRgb(0x80, 0x80, 0x80);
        const QRgb background = ApplicationColour().rgb();

        // Two pixels of frame on every side.
        for (const QPoint p : {QPoint(0, 100), QPoint(1, 100), QPoint(299, 100), QPoint(298, 100), QPoint(150, 0),
                               QPoint(150, 1), QPoint(150, 199), QPoint(150, 198)})
            EXPECT_EQ(picture.pixel(p), frame) << p.x() << "," << p.y();
        // The first column inside the frame, so a frame three pixels wide would fail here.
        EXPECT_EQ(picture.pixel(2, 100), background);
        EXPECT_EQ(picture.pixel(150, 100), background);

        // The strip runs from x 3 to 3 pixels short of the right edge, 19 high.
        const QRgb inStrip = picture.pixel(250, 12);
        // Sampled far to the right, away from the title text, whose pixels would not have the
        // plain strip colour.
        EXPECT_EQ(inStrip, c.strip ? strip : background);
        EXPECT_EQ(picture.pixel(250, 24), background) << "below the strip";
        // The strip's last column is 296 in a width of 300, so 297 is the first one past it.
        EXPECT_EQ(picture.pixel(297, 12), background) << "right of the strip";

        // The title is white text on the strip's left part.
        bool white = false;
        // Where the glyphs fall depends on the font, so one pure white pixel anywhere in the area
        // is enough.
        for (int x = 10; x < 120 && !white; ++x)
            for (int y = 5; y < 20 && !white; ++y)
                white = picture.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_EQ(white, c.strip);
    }
}

TEST(FramedDialogTest, OpensCentredOnTheScreenUnlessItsOwnerPlacesIt)
{
    QWidget owner;
    // Keeps the owner small and in the corner, so that centring over it would land far from the
    // screen's centre.
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    const QPoint screenCentre = owner.screen()->availableGeometry().center();

    FramedDialog centred(&owner);
    centred.resize(300, 200);
    centred.show();
    // One pixel is allowed because the centre of an even size is rounded to a whole pixel.
    EXPECT_LE((centred.frameGeometry().center() - screenCentre).manhattanLength(), 1)
        << "not over the owner at the screen's corner";

    FramedDialog placed(&owner);
    // The position is set before show(), which must then leave it alone instead of centring.
    placed.setGeometry(20, 30, 300, 200);
    placed.show();
    EXPECT_EQ(placed.pos(), QPoint(20, 30));
}

TEST(FramedDialogTest, PressInTheTopThirtyPixelsDragsTheWindow)
{
    struct Case {
        const char* what;
        FramedDialog::Options options;
        QPoint press;
        bool moves;
    };
    // The drag area covers y 0 to 29, so 29 and 30 test both sides of its edge.
    const Case cases[] = {
        {"on the title strip", FramedDialog::NoOptions, {100, 10}, true},
        {"just above the limit", FramedDialog::NoOptions, {100, 29}, true},
        {"below the drag area", FramedDialog::NoOptions, {100, 30}, false},
        {"a window without the drag strip", FramedDialog::NoDragStrip, {100, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramedDialog dialog(nullptr, c.options);
        dialog.setGeometry(100, 100, 300, 200);
        dialog.show();
        const QPoint before = dialog.pos();

        // Positions are relative to the dialog, and the move must come between press and release
        // to count as a drag.
        SendMousePress(&dialog, c.press);
        SendMouseMove(&dialog, c.press + QPoint(40, 25));
        SendMouseRelease(&dialog, c.press + QPoint(40, 25));

        // The window follows the pointer one to one: from (100, 100) a drag by (40, 25) ends at
        // (140, 125).
        EXPECT_EQ(dialog.pos(), c.moves ? before + QPoint(40, 25) : before);
        dialog.hide();
    }
}

} // namespace
} // namespace quib
