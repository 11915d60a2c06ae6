#pragma once
// "Informacje o szkole": the school's name, patron and address, and for a
// complex of schools the names of its further schools. Works on a draft;
// the caller writes it back on Ok.

#include "editors/SchoolInfo.h"
#include "school/ui/FramedDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quib {

class Tszkola : public FramedDialog {
    Q_OBJECT
public:
    explicit Tszkola(const SchoolInfoBlock& info, QWidget* parent = nullptr);

    // The draft with the edits of the controls; read after Ok.
    SchoolInfoDraft Draft() const;
    // "Plan szkoły"; the button is disabled until offered.
    void OfferSchoolMaps();

    void FillSchoolList();
    void UpdateSchoolButtons();
    void CheckBox1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

    QLineEdit* Edit1 = nullptr;      // name
    QLineEdit* Edit2 = nullptr;      // patron
    QPlainTextEdit* Memo1 = nullptr; // address
    QCheckBox* CheckBox1 = nullptr;  // "Zespół szkół"
    QWidget* Panel1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn3 = nullptr; // "&Dodaj szkołę"
    QPushButton* BitBtn4 = nullptr; // "&Zmień nazwę"
    QPushButton* BitBtn5 = nullptr; // "&Usuń szkołę"
    QPushButton* BitBtn6 = nullptr; // "Plan szkoły"
    QPushButton* BitBtn1 = nullptr; // "Ok"
    QPushButton* BitBtn2 = nullptr; // "Anuluj"

Q_SIGNALS:
    // "Plan szkoły" was clicked.
    void SchoolMapsRequested();

private:
    SchoolInfoDraft draft_;
};

} // namespace quib
