#pragma once
// "Skala ocen": the grade scales with their grades. Every command acts at
// once on the project; closing undoes nothing.

#include "school/ProjectData.h"
#include "school/ui/FramedDialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quib {

class StringGrid;

class Tskalaocen : public FramedDialog {
    Q_OBJECT
public:
    Tskalaocen(ProjectData& data, QWidget* parent = nullptr);

    void FormShow();
    void UpdateGradeScaleControls();
    void UpdateGradeGrid();
    void ComboBox1Change(int index);
    void BitBtn6Click();  // "Nowa skala ocen"
    void BitBtn10Click(); // "Zmień nazwę"
    void BitBtn7Click();  // "Usuń skale ocen"
    void BitBtn8Click();  // "Usuń wszystko" (scales)
    void BitBtn9Click();  // "Przywróć standardową skale ocen"
    void BitBtn3Click();  // "Dodaj ocenę"
    void BitBtn4Click();  // "Usuń ocenę"
    void BitBtn5Click();  // "Usuń wszystko" (grades)

    QComboBox* ComboBox1 = nullptr;
    QLabel* Label5 = nullptr; // "Brak " beside the hidden list
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QWidget* Panel3 = nullptr;
    StringGrid* StringGrid1 = nullptr;
    QLabel* Label4 = nullptr; // under the hidden grid
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    int SelectedScale() const; // index from 0, or -1

    ProjectData& d_;
    QString editStart_;
};

} // namespace quib
