#include "school/Messages.h"

#include <QtGlobal>

namespace quib {
namespace {
MessageService* g_service = nullptr;

MessageService& Service()
{
    // A message with no service installed is a programming error: the program
    // installs the dialog service at start and every test installs its own.
    Q_ASSERT(g_service != nullptr);
    return *g_service;
}
} // namespace

MessageService* InstallMessageService(MessageService* service)
{
    MessageService* old = g_service;
    g_service = service;
    return old;
}

MessageService* CurrentMessageService() { return g_service; }

int ShowMessageOk(const QString& text) { return Service().ShowMessageOk(text); }
int AskYesNo(const QString& text) { return Service().AskYesNo(text); }
int AskTwoButtons(const QString& text, const QString& first, const QString& second)
{
    return Service().AskTwoButtons(text, first, second);
}
QString AskNumber(const QString& text, const QString& defaultText) { return Service().AskNumber(text, defaultText); }
bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text)
{
    return Service().InputQueryDialog(caption, prompt, text);
}
bool InputQueryDefault(const QString& caption, const QString& prompt, const QString& defaultText, QString& text)
{
    text = defaultText;
    return InputQueryDialog(caption, prompt, text);
}

} // namespace quib
