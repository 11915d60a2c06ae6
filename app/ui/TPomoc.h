#pragma once
// The help window: the whole help document "pomoc.rtf" in a read-only box,
// with "Drukuj" and "Zamknij".

#include "school/ui/FramedDialog.h"

class QPushButton;
class QTextEdit;

namespace quib {

class TPomoc : public FramedDialog {
    Q_OBJECT
public:
    explicit TPomoc(QWidget* parent = nullptr);

    // Loads "pomoc.rtf" from the program folder: a missing file shows and
    // holds the missing-help text, an unreadable one the busy message and an
    // empty box.
    void LoadHelpDocument(const QString& programFolder);
    void BitBtn2Click();

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // "Drukuj"
    QPushButton* BitBtn1 = nullptr; // "Zamknij"
};

// The whole text of a missing help document, as the help window shows it.
QString MissingHelpText();

} // namespace quib
