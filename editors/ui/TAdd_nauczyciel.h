#pragma once
// The add-teacher dialog: a small tool window with a system caption, always
// on top and centred on the screen. "&Dodaj" closes it accepted only when both
// names are typed.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quib {

class TAdd_nauczyciel : public QDialog {
    Q_OBJECT
public:
    explicit TAdd_nauczyciel(QWidget* parent = nullptr);

    int ChosenTitle() const;
    QString FirstName() const;
    QString Surname() const;

    void DodajClick();

    QLabel* Label1 = nullptr;     // "Wprowadź imię i nazwisko nauczyciela"
    QComboBox* ComboBox1 = nullptr; // title
    QLineEdit* Edit1 = nullptr;   // "Imie"
    QLineEdit* Edit2 = nullptr;   // "Nazwisko"
    QPushButton* Dodaj = nullptr;
    QPushButton* Anuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace quib
