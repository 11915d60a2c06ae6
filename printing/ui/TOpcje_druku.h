#pragma once
// "Opcje wydruku": the stay-on-top tool window beside the print page with
// the options of the chosen printout. Every user change asks the page to
// rebuild the preview; the page reads the options back through Options().

#include "printing/Printouts.h"
#include "printing/ui/ClassPick.h"
#include "school/ui/FramedDialog.h"

#include <QList>
#include <QPointer>

#include <QLabel>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace quib {

// A label that reports a click (the template name opens the rename).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The commands of the serial-document panel, which the print page carries
// out.
enum class SerialCommand {
    NewTemplate,    // "Nowy wzór"
    OpenTemplate,   // "Otwórz"
    SaveTemplate,   // "Zapisz"
    RenameTemplate, // "Zmień nazwę wzoru", or a click on the name
    DocumentFont,   // "Czcionka dla całości"
    NewField,       // "Nowe pole"
    ModifyField,    // "Modyfikuj"
    DeleteField,    // "Usuń pole"
    FieldSeries,    // "Seria pól"
    DataRange,      // "Zakres danych"
    FirstRecord,
    PreviousRecord,
    NextRecord,
    LastRecord,
};

class TOpcje_druku : public FramedDialog {
    Q_OBJECT
public:
    explicit TOpcje_druku(ProjectData& data, QWidget* parent = nullptr);

    // The controls' state as the printouts read it.
    PrintOptions Options() const;
    // The class scope of the printout (ScopeAllClasses, ScopeCohort or
    // ScopeClass), as its three choices show it.
    qint32 Scope() const;
    void SetScope(qint32 scope);
    // Shows the panels of a printout kind and hides the others.
    void ShowPanelsFor(int kind);
    // Refills the class labels, the teacher list and the weekday range
    // (each time the print page shows the window).
    void FormShow();
    // The class labels "Rocznik: n", line break, "Symbol klasy: s".
    void ShowSelectedClass();
    void SetColours(ColourRef subject, ColourRef elective);
    // The teacher list of the teachers' printouts: its length and the choice
    // (choosing asks for no rebuild; the caller builds).
    int TeacherCount() const;
    void ChooseTeacher(int index);
    // Hands the focus to the panel's hidden box, so that no visible control
    // keeps a focus frame after a choice (teachers' panel, serial panel).
    void TakeFocusFromTeacherList();
    void TakeFocusFromSerialPanel();
    void SetPrintFont(const PrintFont& font) { font_ = font; }

    // The class pick, as the scope of a printout (purpose 0) or as a member
    // of an elective group (purpose 1), with this window's scope; its end
    // shows the class picked here.
    ClassPick& Pick() { return pick_; }
    void BeginClassPick(int purpose);
    void EndClassPick();
    void SpeedButton1Click(); // "..."
    void SpeedButton2Click(); // "Wybierz klasę"

    // --- the serial-document panel, as the print page shows its state ---
    // The template: its page count ("Ilość stron" item 0..2, -1 leaves the
    // choice as it is) and its name.
    void ShowTemplate(int pagesItem, const QString& title);
    void ShowTemplateTitle(const QString& title);
    // "Modyfikuj" and "Usuń pole" follow the selected field.
    void SetFieldCommandsEnabled(bool enabled);
    // The record navigation: first/previous, next/last and "2 z 7".
    void ShowRecordNavigation(bool backEnabled, bool forwardEnabled, const QString& label, bool labelVisible);

    // --- controls ---
    QFrame* Panel1 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QFrame* Panel2 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QToolButton* SpeedButton2 = nullptr; // "Wybierz klasę"
    QLabel* Label5 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // "Drukuj wszystkie klasy"
    QFrame* Panel3 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QFrame* Panel4 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "..."
    QLabel* Label3 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QFrame* Panel5 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QFrame* Panel6 = nullptr;
    QCheckBox* CheckBox16 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox17 = nullptr;
    QComboBox* ComboBox1 = nullptr;      // teachers
    QToolButton* SpeedButton8 = nullptr; // "Drukuj dla wszystkich"
    QFrame* Panel8 = nullptr;
    QToolButton* SpeedButton3 = nullptr; // "Kolor przedmiotu"
    QFrame* Shape6 = nullptr;
    QToolButton* SpeedButton5 = nullptr; // "Kolor fakultetu"
    QFrame* Shape7 = nullptr;
    QCheckBox* CheckBox18 = nullptr;     // "Dodaj skrót sali "
    QToolButton* SpeedButton15 = nullptr; // "Czcionka"
    QToolButton* SpeedButton13 = nullptr; // "Rozmiar komórek"
    QFrame* panel9 = nullptr;
    QComboBox* ComboBox2 = nullptr;      // "Zakres druku"
    QFrame* Panel11 = nullptr;
    QToolButton* SpeedButton6 = nullptr;  // "Nowy wzór"
    QToolButton* SpeedButton7 = nullptr;  // "Otwórz"
    QToolButton* SpeedButton9 = nullptr;  // "Zapisz"
    ClickLabel* Label7 = nullptr;         // the template's name
    QToolButton* SpeedButton12 = nullptr; // "Zmień nazwę wzoru"
    QComboBox* ComboBox3 = nullptr;       // "Ilość stron"
    QToolButton* SpeedButton16 = nullptr; // "Czcionka dla całości"
    QToolButton* SpeedButton10 = nullptr; // "Nowe pole"
    QToolButton* SpeedButton14 = nullptr; // "Modyfikuj"
    QToolButton* SpeedButton20 = nullptr; // "Usuń pole"
    QToolButton* SpeedButton23 = nullptr; // "Seria pól"
    QToolButton* SpeedButton19 = nullptr; // "Zakres danych"
    QToolButton* SpeedButton21 = nullptr; // first student
    QToolButton* SpeedButton17 = nullptr; // previous
    QLabel* Label11 = nullptr;            // "2 z 7"
    QToolButton* SpeedButton18 = nullptr; // next
    QToolButton* SpeedButton22 = nullptr; // last
    QCheckBox* hidechbox = nullptr;
    QCheckBox* hide_ch = nullptr;

Q_SIGNALS:
    // A user change of an option: the preview is to be rebuilt.
    void RebuildRequested();
    void PrintAllClassesRequested();
    void PrintAllTeachersRequested();
    void SerialCommandRequested(SerialCommand command);
    // "Ilość stron": item 0..2 chosen by the user.
    void PageCountChosen(int item);

private:
    void CheckBox2Click();
    void CheckBox4Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton15Click();
    void SpeedButton13Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void RadioClick();
    void PaintSwatch(QFrame* swatch, ColourRef colour);

    ProjectData& d_;
    ColourRef subjectColour_ = DefaultSubjectColour;
    ColourRef electiveColour_ = DefaultElectiveColour;
    PrintFont font_;
    QList<QFrame*> panels_;
    ClassPick pick_{d_};
};

// "Rozmiar komórek": the five printed cell sizes. Ok writes them.
class TRozmiarKomorek : public FramedDialog {
    Q_OBJECT
public:
    explicit TRozmiarKomorek(QWidget* parent = nullptr);
    QList<QSpinBox*> SpinEdits; // SpinEdit1..5
    void Accept();
};

} // namespace quib
