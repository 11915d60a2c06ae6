#pragma once
// "Edycja nazw przedmiotów, kwalifikacji oraz profili": the subject list with
// short and full names, colour, obligatory flag and grade scale, edited on
// d.SubjectDrafts. Adding and deleting change d.Subjects at once; Ok copies
// the drafts back; either way the drafts are emptied when the dialog closes.

#include "school/ProjectData.h"
#include "school/ui/FramedDialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quib {

class Tedycjaprofili : public FramedDialog {
    Q_OBJECT
public:
    explicit Tedycjaprofili(ProjectData& d, QWidget* parent = nullptr);
    ~Tedycjaprofili() override;

    int SelectedRow() const;
    void SelectRow(int row);

    void UpdateProfileControls();
    void FillProfileScaleCombo();
    void BitBtn1Click(); // "&Ok"
    void BitBtn3Click(); // "Nowy przedmiot/profil"
    void BitBtn4Click(); // "Usuń przedmiot/profil"
    void BitBtn5Click(); // "Zmień krótką nazwę"
    void BitBtn6Click(); // "Zmień pełną nazwę"
    void BitBtn7Click(); // "Zmień kolor "
    void RadioButton1Click();
    void RadioButton2Click();
    void ComboBox1Change(int index);
    void ListBox1DblClick(int x);

    QListWidget* ListBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Przedmiot nieobowiązkowy"
    QRadioButton* RadioButton2 = nullptr; // "Przedmiot obowiązkowy"
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // "&Anuluj"
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QList<QLabel*> WeightLabels; // " Waga przedmiotu " and the explanations

Q_SIGNALS:
    // A subject was added or deleted, or Ok stored the edits: the lists
    // elsewhere that name the subjects follow.
    void SubjectsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The rows follow the drafts; `row` is selected afterwards (-1: none).
    void RefillRows(int row);
    // The flag and scale controls from the selected draft, changing nothing.
    void ShowSelectedDraft();
    void Repaint();

    ProjectData& d_;
    bool guard_ = false;
    int lastPressX_ = 0;
};

} // namespace quib
