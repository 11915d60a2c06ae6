#pragma once
// The installer's word-wrapping message box, and the widget side of its
// message routines.

#include "installer/InstallerMessages.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace installer {

class TMy : public QDialog {
    Q_OBJECT
public:
    TMy();
    int MyMsg(const QString& text, int style, int defaultResult = ResultNone);

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QList<QPushButton*> buttons; // of the last box, left to right
};

class WidgetMessages : public InstallerMessages {
public:
    explicit WidgetMessages(TMy& my);
    int showInstallerMessage(const QString& title, const QString& message) override;
    void showPlainMessage(const QString& message) override;
    int myMsg(const QString& text, int style, int defaultResult) override;

private:
    TMy& m_my;
};

} // namespace installer
