#pragma once
// The install wizard: agreement, user form, target folder, start and
// finished page; in uninstall mode the single removal page.

#include "installer/InstallRoutine.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace installer {

class Tmain;

// The folder browser: a chosen folder, or nothing when cancelled.
using FolderPicker = std::function<std::optional<QString>(QWidget* owner, const QString& title)>;
// Opening a file through the desktop.
using ShellOpen = std::function<void(const QString& path)>;

struct WizardSeams {
    InstallerEnvironment env;
    InstallerMessages* messages = nullptr;
    ProductRecord* product = nullptr;
    TargetPreparation* preparation = nullptr;
    Registry* registry = nullptr; // where the folder page records its run
    QString selfPath;
    std::optional<QByteArray> payload; // for the room the installation needs
    FolderPicker pickFolder;
    ShellOpen shellOpen;
};

class Twizard : public QDialog {
    Q_OBJECT
public:
    Twizard(Tmain& backdrop, WizardSeams seams);

    // The program block picks the first page.
    void showUninstallPage();
    // After the install routine: the start page as the finished page.
    void showFinishedPage(bool success);

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* BitBtn14 = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "&Koniec"
    QPushButton* BitBtn13 = nullptr; // "&Zakończ"

    // Closes the wizard without asking (the backdrop closed).
    void closeNow();

    // The page shown now.
    QWidget* currentPage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void showPage(QWidget* page);
    void FormShow();
    void BitBtn7Click();
    void BitBtn3Click();
    void BitBtn13Click();
    void SpeedButton1Click();

    Tmain& m_backdrop;
    WizardSeams m_seams;
};

} // namespace installer
