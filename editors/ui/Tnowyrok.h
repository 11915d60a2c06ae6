#pragma once
// "Rozpocznij nowy rok szkolny": proposes the new year's project file, saves
// the current year under its own name on "Nowy rok", and then shows the
// second page, from which the student list can be opened to move the
// students on. The caller starts the new year after "&Zamknij".

#include "school/ui/FramedDialog.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quib {

class Tnowyrok : public FramedDialog {
    Q_OBJECT
public:
    // projectPath: the "Projekt" path; year: the current calendar year.
    // saveCurrent saves the open project to its own path and tells whether
    // it was saved.
    Tnowyrok(const QString& projectPath, int year, std::function<bool()> saveCurrent, QWidget* parent = nullptr);

    QString NewYearFilePath;

    // "Lista uczniów" on the second page; disabled until offered.
    void OfferStudentList();

    void BitBtn1Click();
    void BitBtn3Click();
    void ShowPathLabel();

    // The choices of the second page, read once the dialog is accepted.
    bool AddSeniorityChosen() const;
    bool ClearPlanChosen() const;

    QLabel* Label4 = nullptr;
    QCheckBox* CheckBox3 = nullptr; // "Zwiększ starz pracy nauczycieli"
    QCheckBox* CheckBox4 = nullptr; // "Wyczyść stary plan lekcji"
    QPushButton* BitBtn1 = nullptr; // "Nowy rok"
    QPushButton* BitBtn2 = nullptr; // "Anuluj"
    QPushButton* BitBtn3 = nullptr; // "Zmień na inny plik"
    QWidget* Page1 = nullptr;
    QWidget* Panel1 = nullptr;      // the second page
    QPushButton* BitBtn5 = nullptr; // "Lista uczniów"
    QPushButton* BitBtn4 = nullptr; // "&Zamknij"

    // Esc and closing the window: a cancel on the first page; on the second
    // the old year is already saved and the page says the new one has
    // begun, so they act as "&Zamknij".
    void reject() override;

Q_SIGNALS:
    // "Lista uczniów" on the second page was clicked.
    void StudentListRequested();

private:
    std::function<bool()> saveCurrent_;
};

} // namespace quib
