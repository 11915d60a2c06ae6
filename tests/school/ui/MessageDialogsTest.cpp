// The real message dialogs, driven through their controls.
#include "school/ui/MessageDialogs.h"
#include "support/core/QtPrinters.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace quib {
namespace {

// Runs `act` on the modal dialog as soon as it is shown; `act` must close it.
void OnModal(std::function<void(QDialog*)> act, int triesLeft = 300)
{
    // The service calls block until their dialog closes, so this must be called before them; the
    // timer then fires inside the dialog's own event loop. The first look comes at once and up to
    // 300 more follow at 10 ms each, so the wait gives up after about 3 seconds.
    QTimer::singleShot(triesLeft == 300 ? 0 : 10, [act, triesLeft] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft > 0)
                OnModal(act, triesLeft - 1);
            else
                ADD_FAILURE() << "no modal dialog was shown";
            return;
        }
        act(dialog);
        // A dialog left open would keep the service call from returning and hang the whole run, so
        // the failure is recorded and the dialog is closed by force.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->done(QDialog::Rejected);
        }
    });
}

// Sends press and release straight to the widget and synchronously, so the effect is there when
// the call returns. The text stays empty for keys such as Return that are known by their code.
void Key(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The widget that has the keyboard, as a user's keys reach it.
QWidget* KeyTarget(QDialog* d) { return d->focusWidget() ? d->focusWidget() : d; }

// The key code is 0 because the edit inserts the event's text, not its code; this lets Polish
// letters be typed without a key for them. One event pair goes out for each UTF-16 unit.
void TypeText(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        Key(target, 0, QString(c));
}

// Gives nullptr when the dialog has no such button; Inspect relies on that for dialogs with a
// single button.
QPushButton* Button(QDialog* d, const char* name) { return d->findChild<QPushButton*>(QString::fromLatin1(name)); }

// First and second mean the buttons named "OK" and "Cancel", whatever captions they show.
enum class Way { ClickFirst, ClickSecond, Enter, Escape, Close };

// ClickSecond needs a dialog that has a "Cancel" button, as the lookup is not checked here. Enter
// and Escape go to the focused widget first and reach the dialog only if that widget lets them
// pass.
void Answer(QDialog* d, Way way)
{
    switch (way) {
    case Way::ClickFirst: Button(d, "OK")->click(); break;
    case Way::ClickSecond: Button(d, "Cancel")->click(); break;
    case Way::Enter: Key(KeyTarget(d), Qt::Key_Return); break;
    case Way::Escape: Key(KeyTarget(d), Qt::Key_Escape); break;
    case Way::Close: d->close(); break;
    }
}

const char* WayName(Way way)
{
    switch (way) {
    case Way::ClickFirst: return "first button";
    case Way::ClickSecond: return "second button";
    case Way::Enter: return "Enter";
    case Way::Escape: return "Esc";
    case Way::Close: return "closing";
    }
    return "?";
}

// Plain copies taken while the dialog is up, so the tests can check them after the service call
// has returned, when the dialog may be gone.
struct Seen {
    QString caption;
    QString message;
    QStringList buttons; // texts in object-name order OK, Cancel
    bool okIsDefault = false;
    bool iconMatches = false;
};

// A missing label or button leaves its field at the default instead of crashing, so the fault
// shows up as a failed comparison in the calling test.
Seen Inspect(QDialog* d, QStyle::StandardPixmap icon)
{
    Seen s;
    s.caption = d->windowTitle();
    if (auto* m = d->findChild<QLabel*>(QStringLiteral("Message")))
        s.message = m->text();
    // Absent buttons are skipped, so the list's length also tells how many of the two exist: one
    // for ShowMessageOk, two for a question.
    for (const char* name : {"OK", "Cancel"})
        if (QPushButton* b = Button(d, name))
            s.buttons << b->text();
    s.okIsDefault = Button(d, "OK") && Button(d, "OK")->isDefault();
    // Icons carry no identity to compare, so the pixels are compared with the same standard icon
    // drawn by the dialog's own style at 32 by 32.
    if (auto* image = d->findChild<QLabel*>(QStringLiteral("Image")))
        s.iconMatches
            = image->pixmap().toImage() == d->style()->standardIcon(icon, nullptr, d).pixmap(32, 32).toImage();
    return s;
}

class MessageDialogsTest : public ::testing::Test {
protected:
    DialogMessageService service;
};

TEST_F(MessageDialogsTest, ShowMessageOkHasOneOkButtonAndAlwaysAnswersOne)
{
    // ClickSecond is left out because this dialog has no second button. Esc and closing have
    // nothing to refuse, so they answer 1 as well.
    for (const Way way : {Way::ClickFirst, Way::Enter, Way::Escape, Way::Close}) {
        // Made anew in each round, so values from the round before cannot satisfy the checks.
        Seen seen;
        OnModal([&](QDialog* d) {
            seen = Inspect(d, QStyle::SP_MessageBoxInformation);
            Answer(d, way);
        });
        EXPECT_EQ(service.ShowMessageOk(QStringLiteral("Plik został zapisany.")), 1) << WayName(way);
        EXPECT_EQ(seen.caption, QStringLiteral("Informacja"));
        EXPECT_EQ(seen.message, QStringLiteral("Plik został zapisany."));
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("&Ok")});
        EXPECT_TRUE(seen.okIsDefault);
        EXPECT_TRUE(seen.iconMatches) << "information icon";
    }
}

TEST_F(MessageDialogsTest, AskYesNoAnswersOneOnlyForTak)
{
    // Enter counts as the first button because that one is the default; Esc and closing count as
    // the second. A caller therefore cannot tell a clicked "&Nie" from a dismissed dialog.
    const struct {
        Way way;
        int result;
    } cases[] = {
        {Way::ClickFirst, 1}, {Way::Enter, 1}, {Way::ClickSecond, 2}, {Way::Escape, 2}, {Way::Close, 2},
    };
    for (const auto& c : cases) {
        Seen seen;
        OnModal([&](QDialog* d) {
            seen = Inspect(d, QStyle::SP_MessageBoxInformation);
            Answer(d, c.way);
        });
        EXPECT_EQ(service.AskYesNo(QStringLiteral("Czy usunąć nauczyciela?")), c.result) << WayName(c.way);
        EXPECT_EQ(seen.caption, QStringLiteral("Informacja"));
        EXPECT_EQ(seen.message, QStringLiteral("Czy usunąć nauczyciela?"));
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("&Tak"), QStringLiteral("&Nie")}));
        EXPECT_TRUE(seen.okIsDefault);
        EXPECT_TRUE(seen.iconMatches);
    }
}

TEST_F(MessageDialogsTest, AskTwoButtonsShowsTheCallersCaptions)
{
    // The answers follow the position of the buttons, not their captions: Esc gives 2 here too,
    // although "Dołącz" is no refusal.
    const struct {
        Way way;
        int result;
    } cases[] = {{Way::ClickFirst, 1}, {Way::ClickSecond, 2}, {Way::Escape, 2}, {Way::Close, 2}};
    for (const auto& c : cases) {
        Seen seen;
        OnModal([&](QDialog* d) {
            seen = Inspect(d, QStyle::SP_MessageBoxInformation);
            Answer(d, c.way);
        });
        EXPECT_EQ(service.AskTwoButtons(QStringLiteral("Co zrobić?"), QStringLiteral("Zastąp"),
                                        QStringLiteral("Dołącz")),
                  c.result)
            << WayName(c.way);
        EXPECT_EQ(seen.caption, QStringLiteral("Informacja"));
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Zastąp"), QStringLiteral("Dołącz")}));
    }
}

TEST_F(MessageDialogsTest, AnExplicitQuestionTellsEscAndClosingFromTheSecondButton)
{
    // Where AskTwoButtons answers 2 for Esc and closing, this call gives AnswerNone, so a caller
    // whose second button does something of its own can leave everything as it was.
    const struct {
        Way way;
        int result;
    } cases[] = {{Way::ClickFirst, AnswerFirst}, {Way::ClickSecond, AnswerSecond}, {Way::Escape, AnswerNone},
                 {Way::Close, AnswerNone}};
    for (const auto& c : cases) {
        Seen seen;
        OnModal([&](QDialog* d) {
            seen = Inspect(d, QStyle::SP_MessageBoxInformation);
            Answer(d, c.way);
        });
        EXPECT_EQ(service.AskTwoButtonsExplicit(QStringLiteral("Co z uczniami?"), QStringLiteral("&Zachowaj"),
                                                QStringLiteral("&Usuń")),
                  c.result)
            << WayName(c.way);
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("&Zachowaj"), QStringLiteral("&Usuń")}));
    }
}

TEST_F(MessageDialogsTest, ButtonsOfAQuestionAreSideBySideBelowTheText)
{
    OnModal([&](QDialog* d) {
        const QRect text = d->findChild<QLabel*>(QStringLiteral("Message"))->geometry();
        const QRect ok = Button(d, "OK")->geometry();
        const QRect cancel = Button(d, "Cancel")->geometry();
        // QRect::bottom() is the last row inside the rectangle, so a button that starts on the
        // very next row already passes.
        EXPECT_GT(ok.top(), text.bottom());
        EXPECT_EQ(ok.top(), cancel.top());
        EXPECT_LT(ok.right(), cancel.left());
        // Cancel is the rightmost and shares its top with OK, so it is the one that a dialog made
        // too narrow would cut off.
        EXPECT_TRUE(d->rect().contains(cancel));
        Answer(d, Way::Escape);
    });
    service.AskYesNo(QStringLiteral("Pytanie?"));
}

TEST_F(MessageDialogsTest, LongMessageIsWrappedAndShownWhole)
{
    QString text;
    // 60 times 18 characters make 1080, far more than fits on one line of half a screen.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Zażółć gęślą jaźń ");
    OnModal([&](QDialog* d) {
        const auto* label = d->findChild<QLabel*>(QStringLiteral("Message"));
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Text wraps at half the usable screen width; the 1 allows for a pixel of rounding.
        EXPECT_LE(label->width(), screen->availableGeometry().width() / 2 + 1);
        // heightForWidth() gives the height the wrapped text needs at the width the label really
        // got, so a lower label would hide its last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "no line is cut off";
        EXPECT_TRUE(d->rect().contains(label->geometry()));
        EXPECT_GT(Button(d, "OK")->y(), label->geometry().bottom());
        Answer(d, Way::ClickFirst);
    });
    service.ShowMessageOk(text);
}

// The program's texts break their lines with CR; a label breaks only on LF.
TEST_F(MessageDialogsTest, ALoneCrBreaksTheMessageLine)
{
    const QString first = QStringLiteral("Liczba godzin jest inna niż przedtem.");
    const QString second = QStringLiteral("Czy chcesz kontynuować?");
    // All three breaks must end as a single LF in the label. CR LF is the case to watch: turning
    // each CR into LF by itself would give two breaks and an empty line between them.
    for (const QString& lineBreak : {QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        SCOPED_TRACE(lineBreak.size() == 2 ? "CR LF" : lineBreak == QStringLiteral("\r") ? "CR" : "LF");
        OnModal([&](QDialog* d) {
            const auto* label = d->findChild<QLabel*>(QStringLiteral("Message"));
            const QFontMetrics metrics(label->font());
            EXPECT_EQ(label->text(), first + QLatin1Char('\n') + second);
            // Height and width are checked together. Between two and three line spacings rules out
            // both a lost break and a doubled one; the widths rule out a joined line and a first
            // line that was wrapped.
            EXPECT_GE(label->height(), 2 * metrics.lineSpacing() - 1) << "two lines";
            EXPECT_LT(label->height(), 3 * metrics.lineSpacing()) << "and no more";
            EXPECT_LT(label->width(), metrics.horizontalAdvance(first + QLatin1Char(' ') + second))
                << "not one run-on line";
            EXPECT_GE(label->width(), metrics.horizontalAdvance(first)) << "the longer line shown whole";
            Answer(d, Way::ClickFirst);
        });
        service.AskYesNo(first + lineBreak + second);
    }
}

TEST_F(MessageDialogsTest, AskNumberReturnsTheTypedTextOrTheCancelValue)
{
    // The typed text comes back unchecked on OK, so "abc" and an empty text are valid results and
    // the caller must parse them. Refusing gives one fixed text, whatever was typed before.
    const struct {
        Way way;
        const char* typed; // nullptr: leave the default
        const char* result;
    } cases[] = {
        {Way::ClickFirst, nullptr, "30"},
        {Way::ClickFirst, "25", "25"},
        {Way::ClickFirst, "", ""},
        {Way::ClickFirst, "abc", "abc"},
        {Way::Enter, "12", "12"},
        {Way::ClickSecond, "25", "2147483646"},
        {Way::Escape, "25", "2147483646"},
        {Way::Close, nullptr, "2147483646"},
    };
    for (const auto& c : cases) {
        QString caption, editText, message;
        QStringList buttons;
        bool question = false;
        OnModal([&](QDialog* d) {
            const Seen seen = Inspect(d, QStyle::SP_MessageBoxQuestion);
            caption = seen.caption;
            message = seen.message;
            buttons = seen.buttons;
            question = seen.iconMatches;
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("aib12"));
            // ASSERT_NE returns from this lambda only, not from the test. The dialog is then still
            // open, and OnModal closes it so that AskNumber can return.
            ASSERT_NE(edit, nullptr);
            editText = edit->text();
            // An empty text differs from nullptr here: "" clears the default and types nothing,
            // while nullptr leaves the 30 in place.
            if (c.typed) {
                edit->selectAll();
                Key(edit, Qt::Key_Backspace);
                TypeText(edit, QString::fromUtf8(c.typed));
            }
            Answer(d, c.way);
        });
        EXPECT_EQ(service.AskNumber(QStringLiteral("Wprowadz standartową liczbę uczniów"), QStringLiteral("30")),
                  QString::fromUtf8(c.result))
            << WayName(c.way) << " " << (c.typed ? c.typed : "(default)");
        EXPECT_EQ(caption, QStringLiteral("Pytanie"));
        EXPECT_EQ(message, QStringLiteral("Wprowadz standartową liczbę uczniów"));
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Ok"), QStringLiteral("&Anuluj")}));
        EXPECT_TRUE(question) << "question icon";
        EXPECT_EQ(editText, QStringLiteral("30"));
    }
}

TEST_F(MessageDialogsTest, AskNumberEditSitsBetweenTheTextAndTheButtons)
{
    // A one-line text (the icon is taller than the label) and a wrapped one:
    // the edit follows the label, never the icon.
    QString longText;
    // Long enough to wrap, which makes the label taller than the icon.
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("Wprowadz standartową liczbę uczniów ");
    for (const QString& message : {QStringLiteral("Ile?"), longText}) {
        OnModal([&](QDialog* d) {
            const QRect text = d->findChild<QLabel*>(QStringLiteral("Message"))->geometry();
            const QRect edit = d->findChild<QLineEdit*>(QStringLiteral("aib12"))->geometry();
            const QRect ok = Button(d, "OK")->geometry();
            const QRect cancel = Button(d, "Cancel")->geometry();
            // Offsets between edges: a top is the bottom above plus the gap.
            EXPECT_EQ(edit.width(), 40);
            // Half of the 40-pixel width is 20, and the edit stands 3 pixels further left than
            // centred. With integer division, a dialog 301 wide puts it at 150 - 20 - 3 = 127.
            EXPECT_EQ(edit.left(), d->width() / 2 - 20 - 3);
            // Top plus height is the first row below the label. A label at 10 that is 16 high
            // covers rows 10 to 25, so the edit starts at 31 with five empty rows between.
            EXPECT_EQ(edit.top(), text.top() + text.height() + 5);
            EXPECT_EQ(ok.top(), edit.top() + edit.height() + 10);
            EXPECT_EQ(cancel.top(), ok.top());
            // The dialog ends 10 pixels below the buttons, so its height follows from the stack
            // above: a taller label pushes everything down and no space is left over.
            EXPECT_EQ(d->height(), ok.top() + ok.height() + 10);
            EXPECT_LT(ok.right(), cancel.left());
            EXPECT_TRUE(d->rect().contains(ok) && d->rect().contains(cancel));
            EXPECT_EQ(d->focusWidget(), d->findChild<QLineEdit*>(QStringLiteral("aib12")))
                << "typing goes into the edit";
            Answer(d, Way::Escape);
        });
        service.AskNumber(message, QString());
    }
}

// A question may be answered only by a key pressed while it is shown: not by
// the release of a key that went down elsewhere (the Enter that closed the
// message before), nor by the auto-repeat of a held key, flagged or not.
TEST_F(MessageDialogsTest, OnlyAKeyPressedWhileTheQuestionIsShownAnswersIt)
{
    enum Where { Below, Question };
    struct Step {
        Where where;
        QEvent::Type type;
        Qt::Key key;
        // Becomes the event's timestamp, which is what tells a repeat from a new press when the
        // repeat flag is missing.
        int ms; // after the case's start
        bool flaggedRepeat = false;
    };
    const QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        QList<Step> steps;
        int result; // 1 answered "&Tak" by the keys; 2 still open, then "&Nie" clicked
    };
    // In the unflagged repeats, release and press bear the same time, 660, as a held key produces
    // them, and must not answer. In the last case the key is let go at 700 and pressed at 1500;
    // that gap makes it a new press, so the question is answered with 1.
    const Case cases[] = {
        {"Enter pressed on the question", Qt::NoModifier, {{Question, P, Qt::Key_Return, 0}}, 1},
        {"Alt+T pressed on the question", Qt::AltModifier, {{Question, P, Qt::Key_T, 0}}, 1},
        {"the release of an Enter pressed below", Qt::NoModifier,
         {{Below, P, Qt::Key_Return, 0}, {Question, R, Qt::Key_Return, 90}}, 2},
        {"a flagged repeat of an Enter pressed below", Qt::NoModifier,
         {{Below, P, Qt::Key_Return, 0}, {Question, P, Qt::Key_Return, 660, true}}, 2},
        {"an unflagged repeat (release and press at one time)", Qt::NoModifier,
         {{Below, P, Qt::Key_Return, 0}, {Question, R, Qt::Key_Return, 660}, {Question, P, Qt::Key_Return, 660}},
         2},
        {"an unflagged repeat of Alt+T", Qt::AltModifier,
         {{Below, P, Qt::Key_T, 0}, {Question, R, Qt::Key_T, 660}, {Question, P, Qt::Key_T, 660}}, 2},
        {"a held Enter let go, then pressed again", Qt::NoModifier,
         {{Below, P, Qt::Key_Return, 0},
          {Question, R, Qt::Key_Return, 660},
          {Question, P, Qt::Key_Return, 660},
          {Question, R, Qt::Key_Return, 700},
          {Question, P, Qt::Key_Return, 1500}},
         1},
    };
    // Stands in for the window that had the keyboard before the question came up; it takes the
    // presses that happen "below".
    QWidget below;
    below.setWindowTitle(QStringLiteral("below"));
    below.resize(200, 100);
    below.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken once for each case, so that all of its steps are stamped relative to the same
        // moment.
        const quint64 start = test::FreshKeyTime();
        bool openAfterKeys = false;
        OnModal([&](QDialog* d) {
            // The question has the keyboard, as it has on the screen.
            d->activateWindow();
            EXPECT_TRUE(test::WaitUntil([d] { return d->isActiveWindow(); }, 2000));
            for (const Step& s : c.steps) {
                QWidget* target = s.where == Question ? static_cast<QWidget*>(d) : &below;
                // Times are handed over as stamps and this loop does not wait between steps, so
                // the order and the stamps carry the meaning.
                test::SendSystemKey(target, s.type, s.key, c.modifiers, start + s.ms, s.flaggedRepeat);
            }
            // A button's shortcut clicks after a short show of the press.
            test::ProcessEventsFor(250);
            // Has to be read before the click below, which closes the dialog. Result 2 alone would
            // not show whether the keys or that click gave the answer.
            openAfterKeys = d->isVisible();
            if (openAfterKeys)
                Button(d, "Cancel")->click();
        });
        EXPECT_EQ(service.AskYesNo(QStringLiteral("Czy chcesz opuścić program?")), c.result);
        // Result 1 must come with a dialog already closed by the keys, result 2 with one that
        // outlived them.
        EXPECT_EQ(openAfterKeys, c.result == 2);
    }
}

TEST_F(MessageDialogsTest, InputQueryOkGivesTheEditedText)
{
    QString caption, prompt, selected;
    QStringList buttons;
    int maxLength = 0;
    bool okDefault = false;
    OnModal([&](QDialog* d) {
        caption = d->windowTitle();
        prompt = d->findChild<QLabel*>(QStringLiteral("Prompt"))->text();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"));
        // Read before any typing, since the first typed letter replaces the selection. It shows
        // that a user can overwrite the old name without deleting it first.
        selected = edit->selectedText();
        maxLength = edit->maxLength();
        buttons = {Button(d, "OK")->text(), Button(d, "Cancel")->text()};
        okDefault = Button(d, "OK")->isDefault();
        // Typing replaces the selected text.
        TypeText(edit, QStringLiteral("Łęczycka-Żak"));
        Answer(d, Way::Enter);
    });
    // Goes in as the text to edit and comes back as the result, through the same variable.
    QString text = QStringLiteral("Kowalska");
    EXPECT_TRUE(service.InputQueryDialog(QStringLiteral("Nauczyciel"), QStringLiteral("Podaj nazwisko:"), text));
    EXPECT_EQ(text, QStringLiteral("Łęczycka-Żak"));
    EXPECT_EQ(caption, QStringLiteral("Nauczyciel"));
    EXPECT_EQ(prompt, QStringLiteral("Podaj nazwisko:"));
    EXPECT_EQ(selected, QStringLiteral("Kowalska")) << "the incoming text is all selected";
    EXPECT_EQ(maxLength, 255);
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Ok"), QStringLiteral("Anuluj")}));
    EXPECT_TRUE(okDefault);
}

TEST_F(MessageDialogsTest, InputQueryCancelLeavesTheTextUnchanged)
{
    for (const Way way : {Way::ClickSecond, Way::Escape, Way::Close}) {
        OnModal([&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"));
            // Changes the edit before refusing, so the check proves that the caller's text is
            // written on OK only and does not follow the edit.
            edit->setText(QStringLiteral("zmienione"));
            Answer(d, way);
        });
        // Set again for each way, so one that did change the text could not spoil the next.
        QString text = QStringLiteral("Kowalska");
        EXPECT_FALSE(service.InputQueryDialog(QStringLiteral("c"), QStringLiteral("p"), text)) << WayName(way);
        EXPECT_EQ(text, QStringLiteral("Kowalska"));
    }
}

TEST_F(MessageDialogsTest, InputQueryTypedTextIsCutAt255Characters)
{
    OnModal([&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"));
        // Typed key by key, as the limit has to hold for a user's typing; of 300 letters the last
        // 45 find no room.
        TypeText(edit, QString(300, u'x'));
        Answer(d, Way::ClickFirst);
    });
    QString text;
    EXPECT_TRUE(service.InputQueryDialog(QStringLiteral("c"), QStringLiteral("p"), text));
    EXPECT_EQ(text.size(), 255);
}

TEST_F(MessageDialogsTest, InputQuerySizesFollowTheFontsDialogUnits)
{
    // Positions are given in dialog units: a quarter of the average character width across and an
    // eighth of its height down. With an average of 6 by 13, the 200 by 63 units give 300 by
    // 102.375 pixels, so a height of 102 or 103 passes.
    OnModal([&](QDialog* d) {
        const QSize ave = GetAveCharSize(d->font());
        // One pixel either way, so the test does not depend on how fractions are rounded.
        const auto near = [](int actual, double expected) { return std::abs(actual - expected) <= 1.0; };
        EXPECT_TRUE(near(d->width(), ave.width() * 200 / 4.0)) << d->width();
        EXPECT_TRUE(near(d->height(), ave.height() * 63 / 8.0)) << d->height();
        const QRect prompt = d->findChild<QLabel*>(QStringLiteral("Prompt"))->geometry();
        EXPECT_TRUE(near(prompt.left(), ave.width() * 8 / 4.0)) << prompt.left();
        EXPECT_TRUE(near(prompt.top(), ave.height() * 8 / 8.0)) << prompt.top();
        const QRect edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"))->geometry();
        EXPECT_TRUE(near(edit.left(), ave.width() * 8 / 4.0));
        EXPECT_TRUE(near(edit.top(), ave.height() * 19 / 8.0)) << edit.top();
        // 8 units on the left and 184 of width end at 192, which leaves the same 8 on the right of
        // a dialog 200 wide.
        EXPECT_TRUE(near(edit.width(), ave.width() * 184 / 4.0));
        const QRect ok = Button(d, "OK")->geometry();
        const QRect cancel = Button(d, "Cancel")->geometry();
        // OK spans 44 to 94 units and Cancel starts at 98, so 4 units lie between them.
        EXPECT_TRUE(near(ok.left(), ave.width() * 44 / 4.0));
        EXPECT_TRUE(near(cancel.left(), ave.width() * 98 / 4.0));
        // Both share one row: a top of 41 and a height of 14 end at 55, 8 units above the bottom
        // edge at 63.
        for (const QRect& b : {ok, cancel}) {
            EXPECT_TRUE(near(b.top(), ave.height() * 41 / 8.0)) << b.top();
            EXPECT_TRUE(near(b.width(), ave.width() * 50 / 4.0)) << b.width();
            EXPECT_TRUE(near(b.height(), ave.height() * 14 / 8.0)) << b.height();
        }
        EXPECT_GT(ok.top(), edit.bottom());
        EXPECT_TRUE(d->rect().contains(cancel));
        // Centred on the screen.
        const QPoint centre = d->screen()->availableGeometry().center();
        // The Manhattan length adds both offsets, so one pixel off in each direction still passes.
        // The frame's rectangle is used, so the title bar counts in the centring.
        EXPECT_LE((d->frameGeometry().center() - centre).manhattanLength(), 2)
            << d->frameGeometry().center().x() << "," << d->frameGeometry().center().y();
        Answer(d, Way::Escape);
    });
    QString text;
    service.InputQueryDialog(QStringLiteral("c"), QStringLiteral("p"), text);
}

TEST(GetAveCharSize, IsTheMeanWidthOfTheLettersAndTheTextHeight)
{
    QFont font = QApplication::font();
    font.setPointSize(20);
    const QSize big = GetAveCharSize(font);
    font.setPointSize(8);
    const QSize small = GetAveCharSize(font);
    const QFontMetrics m(font);
    EXPECT_EQ(small.height(), m.height());
    // The narrow "a" and the wide "W" give only a rough mean, hence the wide tolerance. With
    // widths 6 and 10 the mean is 8; a measured 7 may differ by 7 / 2 + 1 = 4.
    EXPECT_NEAR(small.width(), (m.horizontalAdvance(u'a') + m.horizontalAdvance(u'W')) / 2, small.width() / 2 + 1);
    EXPECT_GT(big.width(), small.width());
    EXPECT_GT(big.height(), small.height());
}

TEST_F(MessageDialogsTest, InstalledServiceServesTheSharedRoutines)
{
    // From here on the free functions, which take no service argument, are answered by this
    // fixture's service. The one before is kept for the end of the test.
    MessageService* previous = InstallMessageService(&service);
    OnModal([&](QDialog* d) { Answer(d, Way::Escape); });
    QString text;
    // Esc gives false and still fills the text with the default, unlike InputQueryDialog, which
    // leaves the caller's text alone.
    EXPECT_FALSE(InputQueryDefault(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("domyślny"), text));
    EXPECT_EQ(text, QStringLiteral("domyślny"));
    // One OnModal serves one dialog, so the second call needs its own.
    OnModal([&](QDialog* d) { Answer(d, Way::ClickFirst); });
    EXPECT_EQ(AskYesNo(QStringLiteral("?")), 1);
    // The fixture's service is destroyed after the test, so the earlier one has to be put back
    // before a later call could reach a dead object.
    InstallMessageService(previous);
}

} // namespace
} // namespace quib
