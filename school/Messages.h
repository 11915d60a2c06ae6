#pragma once
// The program's shared message routines. Every message, question and prompt
// goes through the installed MessageService: the program installs the dialog
// one, tests install a scripted one.

#include <QString>

namespace quib {

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int ShowMessageOk(const QString& text) = 0;
    virtual int AskYesNo(const QString& text) = 0;
    virtual int AskTwoButtons(const QString& text, const QString& first, const QString& second) = 0;
    // AskTwoButtons for a question whose second button destroys data: Esc
    // and closing the window choose neither button and answer AnswerNone.
    virtual int AskTwoButtonsExplicit(const QString& text, const QString& first, const QString& second)
    {
        return AskTwoButtons(text, first, second);
    }
    // The typed text, or "2147483646" when cancelled.
    virtual QString AskNumber(const QString& text, const QString& defaultText) = 0;
    // True on Ok with the edited text; false with the text unchanged otherwise.
    virtual bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text) = 0;
};

// Installs the service (not owned); returns the one installed before.
MessageService* InstallMessageService(MessageService* service);
MessageService* CurrentMessageService();

inline constexpr int AnswerFirst = 1;  // "&Tak", "&Ok" or the first caption
inline constexpr int AnswerSecond = 2; // "&Nie", Esc, closing, or the second caption
inline constexpr int AnswerNone = 0;   // AskTwoButtonsExplicit: Esc or closing
inline constexpr qint32 AskNumberCancelled = 2147483646;
inline constexpr qint32 NotANumber = 2147483647;

int ShowMessageOk(const QString& text);
int AskYesNo(const QString& text);
int AskTwoButtons(const QString& text, const QString& first, const QString& second);
int AskTwoButtonsExplicit(const QString& text, const QString& first, const QString& second);
QString AskNumber(const QString& text, const QString& defaultText);
bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text);
// Sets text to the default, then runs InputQueryDialog.
bool InputQueryDefault(const QString& caption, const QString& prompt, const QString& defaultText, QString& text);

} // namespace quib
