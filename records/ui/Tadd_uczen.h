#pragma once
// The student dialog: a new student, a change of personal data, or the
// search criteria.

#include "records/StudentList.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quib {

class Tadd_uczen : public QDialog {
    Q_OBJECT
public:
    enum Mode { NewMode, ChangeMode, SearchMode };
    Tadd_uczen(Mode mode, QWidget* parent = nullptr);

    void SetStudent(const Tuczen& student);
    NewStudentInput Input() const;
    SearchCriteria Criteria() const;
    // The search: "Przeszukuj tylko bieżącą listę" offered only when a list
    // is shown.
    void SetCurrentListSearchEnabled(bool enabled);
    void BitBtn1Click();

    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QCheckBox* CheckBox2 = nullptr; // "Przeszukuj tylko bieżącą listę"
    QCheckBox* CheckBox1 = nullptr; // "Dodaj wynik poszukiwań do listy."
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Mode mode_;
};

} // namespace quib
