#include "school/Messages.h"

namespace quib {
namespace {
MessageService* g_service = nullptr;
} // namespace

MessageService* InstallMessageService(MessageService* service)
{
    MessageService* old = g_service;
    g_service = service;
    return old;
}

MessageService* CurrentMessageService() { return g_service; }

// With no service installed (a programming error: the program installs the
// dialog service at start), every routine answers as if the user had
// dismissed it, so nothing is done on a question nobody saw.
int ShowMessageOk(const QString& text) { return g_service ? g_service->ShowMessageOk(text) : AnswerFirst; }

int AskYesNo(const QString& text) { return g_service ? g_service->AskYesNo(text) : AnswerSecond; }

int AskTwoButtons(const QString& text, const QString& first, const QString& second)
{
    return g_service ? g_service->AskTwoButtons(text, first, second) : AnswerSecond;
}

int AskTwoButtonsExplicit(const QString& text, const QString& first, const QString& second)
{
    return g_service ? g_service->AskTwoButtonsExplicit(text, first, second) : AnswerNone;
}

QString AskNumber(const QString& text, const QString& defaultText)
{
    return g_service ? g_service->AskNumber(text, defaultText) : QString::number(AskNumberCancelled);
}

bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text)
{
    return g_service ? g_service->InputQueryDialog(caption, prompt, text) : false;
}

bool InputQueryDefault(const QString& caption, const QString& prompt, const QString& defaultText, QString& text)
{
    text = defaultText;
    return InputQueryDialog(caption, prompt, text);
}

} // namespace quib
