#pragma once
// The progress window of the installation, with "Przerwij".

#include "installer/InstallRoutine.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace installer {

class TKopy : public QDialog, public InstallProgress {
    Q_OBJECT
public:
    TKopy();

    void setLabel(const QString& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void step() override;

    QLabel* Label1 = nullptr;
    QProgressBar* G = nullptr;
    QPushButton* BitBtn1 = nullptr;

Q_SIGNALS:
    // "Przerwij" or the close button: the backdrop is to close.
    void interruptRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void letMessagesThrough();
};

} // namespace installer
