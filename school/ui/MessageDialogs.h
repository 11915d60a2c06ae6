#pragma once
// The dialog MessageService: the program's modal message, question and prompt
// windows. The controls carry object names so that tests can drive them:
//   message dialogs ("MessageDialog"): label "Image" (the icon), label
//     "Message", buttons "OK" (result 1) and, for questions, "Cancel"
//     (result 2); AskNumber adds the edit "aib12";
//   the line-input dialog ("InputQueryDialog"): label "Prompt", edit "Edit",
//     buttons "OK" and "Cancel".

#include "school/Messages.h"

#include <QSize>

QT_BEGIN_NAMESPACE
class QFont;
QT_END_NAMESPACE

namespace quib {

// The average size of a character of the font: the width of the 52 letters
// A..Z a..z divided by 52, and the text height. Dialog units are derived from it.
QSize GetAveCharSize(const QFont& font);

class DialogMessageService : public MessageService {
public:
    int ShowMessageOk(const QString& text) override;
    int AskYesNo(const QString& text) override;
    int AskTwoButtons(const QString& text, const QString& first, const QString& second) override;
    int AskTwoButtonsExplicit(const QString& text, const QString& first, const QString& second) override;
    QString AskNumber(const QString& text, const QString& defaultText) override;
    bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text) override;
};

} // namespace quib
