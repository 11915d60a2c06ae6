/*
 * Builds modal dialogs on the stack, runs them to the end and turns their results into answer
 * numbers or text. Sizes come from the font: the average letter size gives dialog units, and these
 * give margins, buttons and spacing in pixels. The message dialogs share one class that places its
 * controls by hand in the constructor, may then be extended with an edit, and is centred and
 * executed last, when its size is final. The line-input dialog is built separately but uses the
 * same units and centring.
 */
#include "school/ui/MessageDialogs.h"

#include "school/TextHelpers.h"
#include "school/ui/KeyGate.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace quib {
namespace {

// Dialog units of a font: x = average character width / 4, y = height / 8,
// rounded to the nearest pixel.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
        : ave_(GetAveCharSize(font))
    {
    }
    // Adding half the divisor before the integer division rounds to nearest: with an average width
    // of 6, 50 units give (300 + 2) / 4 = 75 pixels.
    int X(int n) const { return (ave_.width() * n + 2) / 4; }
    int Y(int n) const { return (ave_.height() * n + 4) / 8; }

private:
    QSize ave_;
};

// Null when no window of the program is active; the dialog then has no parent and is centred on
// the primary screen.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Uses the dialog's current width and height, so it must run after the last setFixedSize.
void CentreOnScreen(QWidget* dialog)
{
    QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

enum class Icon { Information, Question };

// A message dialog laid out like the platform's standard one: the icon at the
// top left, the word-wrapped text beside it, the buttons centred below.
// "OK" accepts (result 1) and is the default button; "Cancel", when present,
// rejects (result 2), as do Esc and closing the window.
class MessageDialog : public QDialog {
public:
    MessageDialog(const QString& caption, Icon icon, const QString& text, const QString& okText,
                  bool withCancel = false, const QString& cancelText = {})
        : QDialog(DialogParent())
    {
        // A question is answered only by a key pressed while it is shown.
        InstallKeyGate();
        setObjectName(QStringLiteral("MessageDialog"));
        setWindowTitle(caption);
        const DialogUnits du(font());
        const int hMargin = du.X(8), vMargin = du.Y(8), hSpacing = du.X(10), vSpacing = du.Y(10);
        const int buttonWidth = du.X(50), buttonHeight = du.Y(14), buttonGap = du.X(4);

        image_ = new QLabel(this);
        image_->setObjectName(QStringLiteral("Image"));
        const QStyle::StandardPixmap pixmap =
            icon == Icon::Question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation;
        const int iconSize = 32;
        image_->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(iconSize, iconSize));
        image_->setGeometry(hMargin, vMargin, iconSize, iconSize);

        const QString shown = ShownText(text);
        message_ = new QLabel(shown, this);
        message_->setObjectName(QStringLiteral("Message"));
        // Plain text keeps a message that contains markup characters from being rendered as rich
        // text.
        message_->setTextFormat(Qt::PlainText);
        message_->setWordWrap(true);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int maxTextWidth = screen ? screen->availableGeometry().width() / 2 : 640;
        // The rectangle's zero height sets no limit: the text wraps at maxTextWidth and the result
        // is as tall as its lines need. The same string goes to the label, so the measured size
        // fits what is shown.
        const QRect textRect = QFontMetrics(message_->font())
                                   .boundingRect(QRect(0, 0, maxTextWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, shown);
        const int textLeft = hMargin + iconSize + hSpacing;
        message_->setGeometry(textLeft, vMargin, textRect.width() + 1, textRect.height());

        ok_ = new QPushButton(okText, this);
        ok_->setObjectName(QStringLiteral("OK"));
        ok_->setDefault(true);
        connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
        QList<QPushButton*> buttons{ok_};
        if (withCancel) {
            cancel_ = new QPushButton(cancelText, this);
            cancel_->setObjectName(QStringLiteral("Cancel"));
            connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
            buttons << cancel_;
        }

        // With buttons of 75 and a gap of 6, two buttons take 2 * 75 + 6 = 156; a margin of 12 on
        // each side makes the window at least 180 wide, however short the text.
        const int buttonsWidth = int(buttons.size()) * buttonWidth + int(buttons.size() - 1) * buttonGap;
        const int width = qMax(textLeft + message_->width() + hMargin, buttonsWidth + 2 * hMargin);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. An icon at 13 that
        // is 32 high has its bottom at 44, so with a spacing of 16 the buttons start at 61.
        const int buttonsTop = qMax(image_->geometry().bottom(), message_->geometry().bottom()) + 1 + vSpacing;
        int left = (width - buttonsWidth) / 2;
        for (QPushButton* b : buttons) {
            b->setGeometry(left, buttonsTop, buttonWidth, buttonHeight);
            left += buttonWidth + buttonGap;
        }
        setFixedSize(width, buttonsTop + buttonHeight + vMargin);
        ok_->setFocus();
    }

    // AskNumber's edit: 40 pixels wide under the text, the buttons under it.
    QLineEdit* AddNumberEdit(const QString& defaultText)
    {
        auto* edit = new QLineEdit(defaultText, this);
        edit->setObjectName(QStringLiteral("aib12"));
        const int editTop = message_->geometry().bottom() + 1 + 5;
        // The edit's centre lies 3 pixels left of the window's: in a window 180 wide it starts at
        // 90 - 23 = 67.
        edit->setGeometry(width() / 2 - 20 - 3, editTop, 40, edit->sizeHint().height());
        const int buttonsTop = edit->geometry().bottom() + 1 + 10;
        for (QPushButton* b : {ok_, cancel_})
            if (b)
                b->move(b->x(), buttonsTop);
        setFixedSize(width(), buttonsTop + ok_->height() + 10);
        edit->selectAll();
        // Takes the focus the constructor gave to "OK", which remains the default button, so Enter
        // in the edit still accepts.
        edit->setFocus();
        return edit;
    }

    // 1 when "OK" was pressed, 2 otherwise.
    int Run()
    {
        CentreOnScreen(this);
        return exec() == QDialog::Accepted ? AnswerFirst : AnswerSecond;
    }

    // 1 for "OK", 2 for "Cancel" itself, 0 for Esc or closing the window.
    int RunExplicit()
    {
        // Esc and closing the window end in reject(), whose result is 0. The button's click is
        // rewired to a result of its own so that it can be told from them; with the old connection
        // left in place, one click would end the dialog twice.
        if (cancel_) {
            disconnect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
            connect(cancel_, &QPushButton::clicked, this, [this] { done(ExplicitSecond); });
        }
        CentreOnScreen(this);
        const int result = exec();
        return result == QDialog::Accepted ? AnswerFirst : (result == ExplicitSecond ? AnswerSecond : AnswerNone);
    }

private:
    // Must differ from QDialog::Rejected (0) and QDialog::Accepted (1), or RunExplicit could not
    // tell the three endings apart.
    static constexpr int ExplicitSecond = 2;
    QLabel* image_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

QString Information() { return QStringLiteral("Informacja"); }

} // namespace

QSize GetAveCharSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The division drops the fraction: letters 337 pixels wide in total give 337 / 52 = 6.
    const int total = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {total / 52, metrics.height()};
}

// The dialog's result is ignored: dismissing the message with Esc counts as "OK".
int DialogMessageService::ShowMessageOk(const QString& text)
{
    MessageDialog dialog(Information(), Icon::Information, text, QStringLiteral("&Ok"));
    dialog.Run();
    return AnswerFirst;
}

int DialogMessageService::AskYesNo(const QString& text)
{
    return AskTwoButtons(text, QStringLiteral("&Tak"), QStringLiteral("&Nie"));
}

// Esc and closing the window give the same answer as the second button; callers that must tell
// them apart use AskTwoButtonsExplicit.
int DialogMessageService::AskTwoButtons(const QString& text, const QString& first, const QString& second)
{
    MessageDialog dialog(Information(), Icon::Information, text, first, true, second);
    return dialog.Run();
}

int DialogMessageService::AskTwoButtonsExplicit(const QString& text, const QString& first, const QString& second)
{
    MessageDialog dialog(Information(), Icon::Information, text, first, true, second);
    return dialog.RunExplicit();
}

// Returns the edit's text as typed, without checking that it is a number; it may be empty. Any
// ending but "OK" returns AskNumberCancelled written as text.
QString DialogMessageService::AskNumber(const QString& text, const QString& defaultText)
{
    MessageDialog dialog(QStringLiteral("Pytanie"), Icon::Question, text, QStringLiteral("&Ok"), true,
                         QStringLiteral("&Anuluj"));
    QLineEdit* edit = dialog.AddNumberEdit(defaultText);
    if (dialog.Run() != AnswerFirst)
        return QString::number(AskNumberCancelled);
    return edit->text();
}

// `text` is both the initial value and the result; it is written only when the dialog is accepted,
// so a cancelled one leaves it unchanged.
bool DialogMessageService::InputQueryDialog(const QString& caption, const QString& prompt, QString& text)
{
    QWidget* parent = DialogParent();
    InstallKeyGate();
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputQueryDialog"));
    // A dialog is a window and does not take its parent's font by itself; it is set before the
    // units are derived from it.
    dialog.setFont(parent ? parent->font() : QApplication::font());
    dialog.setWindowTitle(caption);
    const DialogUnits du(dialog.font());

    auto* label = new QLabel(ShownText(prompt), &dialog);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setTextFormat(Qt::PlainText);
    label->move(du.X(8), du.Y(8));
    label->adjustSize();

    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    // Set before the text, so an initial value longer than 255 characters is cut too.
    edit->setMaxLength(255);
    edit->setText(text);
    edit->setGeometry(du.X(8), du.Y(19), du.X(184), edit->sizeHint().height());
    edit->selectAll();

    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setGeometry(du.X(44), du.Y(41), du.X(50), du.Y(14));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), &dialog);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(du.X(98), du.Y(41), du.X(50), du.Y(14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    // Closes the layout with margins of 8 units: the edit ends at 8 + 184 = 192 of 200, the
    // buttons at 41 + 14 = 55 of 63.
    dialog.setFixedSize(du.X(200), du.Y(63));
    edit->setFocus();
    CentreOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = edit->text();
    return true;
}

} // namespace quib
