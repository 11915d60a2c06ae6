#pragma once
// "Wykaz przedmiotów nauczania ": the curriculum of one class. One ticked
// row per subject taught with its weekly lessons; the subject list itself
// can be added to, renamed, coloured and shortened from here, at once.
// The ticks rewrite the class's subject list as they change; Ok stores the
// hours and takes surplus lessons out of the timetable. After any other end
// the caller puts the class's curriculum back.

#include "editors/Curriculum.h"
#include "school/ui/FramedDialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quib {

class ProjectEvents;

class TPrzedmioty : public FramedDialog {
    Q_OBJECT
public:
    // A subject added, renamed or deleted here is told to the session at
    // once, so the other lists of subjects follow.
    TPrzedmioty(ProjectEvents& session, int cohort, int classIndex, QWidget* parent = nullptr);
    ~TPrzedmioty() override;

    const CurriculumDraft& Draft() const { return draft_; }
    int SelectedRow() const;
    void SelectRow(int row);

    void UpdateSubjectControls();
    void UpdateSubjectHoursTotal();

    // Handlers.
    void BitBtn1Click(); // "Ok"
    void BitBtn3Click(); // "Nowy przedmiot"
    void BitBtn4Click(); // "Usuń przedmiot"
    void BitBtn5Click(); // "Zmień nazwę", the double click
    void BitBtn6Click(); // "Zmień kolor"
    void CheckListBox1ClickCheck(int row);
    void CheckListBox1MouseDown(); // also the release and the keys: the row's value shown
    void SpinEdit1Change(int value);
    void RadioButton1Click(); // "dodaj"
    void RadioWeeksClick(qint32 value); // the hidden every-2/3/4-weeks choices
    void RadioButton5Click(); // "bez tego przedmiotu"

    QListWidget* CheckListBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "dodaj"
    QSpinBox* SpinEdit1 = nullptr;
    QRadioButton* RadioButton5 = nullptr; // "bez tego przedmiotu"
    QRadioButton* RadioButton2 = nullptr; // "raz na dwa tygodnie" (never shown)
    QRadioButton* RadioButton3 = nullptr; // "raz na trzy tygodnie" (never shown)
    QRadioButton* RadioButton4 = nullptr; // "raz na cztery tygodnie" (never shown)
    QLabel* Label3 = nullptr;             // "Razem " and the total
    QPushButton* BitBtn1 = nullptr;       // "Ok"
    QPushButton* BitBtn2 = nullptr;       // "Anuluj"
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows from the subjects and the draft; `row` selected afterwards.
    void RefillRows(int row);
    void SetChoice(QRadioButton* choice);
    Tklasa* Entry();

    ProjectEvents& session_;
    ProjectData& d_;
    int cohort_ = 0;
    int classIndex_ = 0;
    CurriculumDraft draft_;
    bool guard_ = false;
};

} // namespace quib
