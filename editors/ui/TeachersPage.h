#pragma once
// Page 1 of the main window: the teacher list on the left (sorted four ways,
// owner-drawn, with a hint panel over an empty list) and the card of the
// selected teacher on the right. Every edit on the card goes straight into
// the teacher record; filling the card never writes to it.

#include "school/ProjectData.h"

#include <QString>
#include <QWidget>


class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace quib {

class ProjectEvents;

class StringGrid;
struct GridDrawState;

class TeachersPage : public QWidget {
    Q_OBJECT
public:
    explicit TeachersPage(ProjectData& data, QWidget* parent = nullptr);
    // The page of the open project: it follows a replaced project and the
    // subjects' changes.
    explicit TeachersPage(ProjectEvents& session, QWidget* parent = nullptr);

    // What a load or a reset of the project asks of the page: the
    // qualification list from the subjects, the sort box to "Tytułu", the
    // title order, the enabled states from the teacher count and row 0 shown.
    void AfterProjectChanged();
    // What showing page 1 asks: the selected teacher shown, or the
    // additional-information panel hidden when there is none.
    void ShowPageContents();
    // One item per subject, in order, with the subjects' short names.
    void RefillQualificationList();
    // The qualification list refilled, and the shown teacher's ticks with it.
    void SubjectsChanged();
    // The start text: the section "Jak rozpocząć pracę z programem?" of
    // "pomoc.rtf" in the program folder. A missing file leaves the box
    // empty; an unreadable one gives the busy message.
    void LoadStartText(const QString& programFolder);

    void SortTeachers(int mode);
    void ShowTeacher(int row);
    // Tag 1 is the card and the sort box. Disabling clears the card first.
    // Last, the hint panel covers the list exactly when there is no teacher.
    void EnableTeacherControls(int tag, bool enable);
    void ShowTutorLessonInfo(int teacher);
    void ShowTeacherWorkHours(int teacher);

    // The selected row and its teacher (-1 when there is none).
    int SelectedRow() const;
    int SelectedTeacher() const;
    // The qualification item selected (-1 when none is), and the tutored
    // class row the list is at (-1 when none).
    int SelectedQualification() const;
    int TutoredRow() const;
    // "Usuń p&rofil" is enabled while the qualification list is and one of
    // its items is selected.
    void UpdateDeleteProfileButton();

    // --- handlers ---
    bool StringGrid1SelectCell(int col, int row);
    void StringGrid1DrawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    void SpeedButton4Click();
    void Panel15DblClick();
    void SpeedButton5Click();
    void ComboBox3Change();
    void SpeedButton35Click();
    // The card's edit fields, one handler for all: the edited value goes
    // into the shown teacher.
    enum class CardField { Title, FirstName, Surname, Seniority };
    void CardFieldEdited(CardField field);
    void CheckListBox1ClickCheck(int item);
    void CheckListBox1DblClick();
    void SpeedButton12Click();

    // Set while code fills the card; every change handler of the card does
    // nothing while it is set.
    bool FillingControls = false;
    // What the name edit held when it got the focus.
    QString NameEditBackup;

Q_SIGNALS:
    // The buttons whose work lies beyond the page: the main window carries
    // them out.
    void NewProfileRequested();        // "Nowy &profil"
    void DeleteProfileRequested();     // "Usuń p&rofil"
    void TeacherPlanRequested();       // "Plan zajęć"
    void TeacherPlanPrintRequested();  // "Drukuj plan zajęć"
    // "Lista uczniów", or a double click on a tutored class.
    void TutoredStudentListRequested();
    void QualificationSelectionChanged();
    // The teachers were listed afresh, or one was added or deleted: the
    // lists that name the teachers follow.
    void TeacherListChanged();
    // A teacher's title, first name or surname was edited on the card: the
    // lists that name the teachers follow.
    void TeacherRenamed();
    // A qualification got a new name here: the lists that show that
    // subject's short name follow.
    void SubjectRenamed(int subject);
    // The qualification list got or lost the focus, was pressed or got a
    // key (each after the list has handled it), or the card was enabled or
    // disabled: the class tool's profile buttons follow, and through them
    // "Usuń p&rofil".
    void ProfileButtonsStale();

public:
    // --- controls ---
    StringGrid* StringGrid1 = nullptr;
    QComboBox* ComboBox3 = nullptr;     // sort mode
    QToolButton* SpeedButton35 = nullptr; // down: surname first
    QPushButton* SpeedButton4 = nullptr; // "&Dodaj nauczyciela"
    QPushButton* SpeedButton5 = nullptr; // "&Usuń nauczyciela"
    QFrame* Panel15 = nullptr;           // hint over the empty list
    QLabel* Label20 = nullptr;
    QFrame* Card = nullptr;
    QComboBox* ComboBox1 = nullptr;  // title
    QLineEdit* Edit2 = nullptr;      // first name
    QLineEdit* Edit3 = nullptr;      // surname
    QListWidget* CheckListBox1 = nullptr; // qualifications
    QPushButton* SpeedButton13 = nullptr; // "Nowy &profil"
    QPushButton* SpeedButton14 = nullptr; // "Usuń p&rofil"
    QSpinBox* SpinEdit2 = nullptr;   // seniority
    QListWidget* ListBox1 = nullptr; // tutored classes
    QLabel* Label19 = nullptr;       // working-hours summary
    QPushButton* SpeedButton12 = nullptr; // "&Zdefiniuj"
    QFrame* Panel28 = nullptr;       // "Dodatkowe informacje"
    QLabel* Label38 = nullptr;
    QTextEdit* RichEdit1 = nullptr; // the start text
    QPushButton* SpeedButton54 = nullptr; // "Plan zajęć"
    QPushButton* SpeedButton42 = nullptr; // "Drukuj plan zajęć"
    QPushButton* SpeedButton43 = nullptr; // "Lista uczniów"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildList();
    void BuildCard();
    void BuildInfoPanel();
    void SetTeacherRowCount();
    void SelectRow(int row);
    void RepaintList();
    void NameEditEnter(QLineEdit* edit);
    void NameEditRestore(QLineEdit* edit);
    Tnauczyciel* CardTeacher();

    ProjectData& d_;
};

} // namespace quib
