#pragma once
// "Kreator planu lekcji": the criteria of a wizard run, read from the
// settings when the dialog is shown and stored by "Rozpocznij".

#include "school/ui/FramedDialog.h"
#include "timetable/Wizard.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quib {

class TWizard : public FramedDialog {
    Q_OBJECT
public:
    // "Pomoc" is disabled until the help is offered.
    explicit TWizard(QWidget* parent = nullptr);
    // The owner has connected HelpWanted: "Pomoc" comes alive.
    void OfferHelp();

    // The criteria as the controls show them.
    WizardOptions Options() const;
    void SetOptions(const WizardOptions& options);

    void FormShow();
    void SaveOptions();
    void BitBtn1Click();

    // --- controls ---
    QSpinBox* SpinEdit1 = nullptr; // O6
    QSpinBox* SpinEdit2 = nullptr; // O7
    QSpinBox* SpinEdit3 = nullptr; // O8
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    std::array<QCheckBox*, 7> DayBoxes{}; // CheckBox6..CheckBox12, Monday..Sunday
    QPushButton* BitBtn1 = nullptr; // "Rozpocznij"
    QPushButton* BitBtn2 = nullptr; // "Anuluj"
    QPushButton* BitBtn3 = nullptr; // "Pomoc"

Q_SIGNALS:
    // "Pomoc" is clicked: the help on the wizard is asked for.
    void HelpWanted();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace quib
