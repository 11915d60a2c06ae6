#pragma once
// "Klasa": the small stay-on-top tool window beside the classes page. It
// edits the entry selected on the class map straight in the data: a class
// (symbol, students, profiles, curriculum, form tutor), an elective group
// (symbol, kind, member classes with their counts) or the school of a range
// of classes. Every edit redraws the map; nothing waits for an Ok.

#include "editors/ClassMap.h"
#include "school/ProjectData.h"
#include "school/ui/FramedDialog.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolButton;

namespace quib {

class ProjectEvents;

class Tktool : public FramedDialog {
    Q_OBJECT
public:
    // The class tool of the open project: it follows a replaced project and
    // the subjects' changes, and tells the session of the subjects it adds,
    // renames or deletes. `map` is the class map's state (the range of the
    // range panel, the pan).
    Tktool(ProjectEvents& session, ClassMapState& map, QWidget* parent = nullptr);
    ~Tktool() override;

    // "Podział" on the classes page, as it is pressed or released: the
    // school name is shown in its school's colour while it is down.
    void SetSchoolFramesShown(bool shown) { schoolFramesShown_ = shown; }

    // The elective group whose member pick runs.
    qint32 PickReturnCohort = 0;
    qint32 PickReturnClass = 0;
    // The symbol the edit held when it got the focus.
    QString SymbolOnEnter;

    void ShowClassInTool();
    // The range panel in place of both others.
    void ShowRangeInTool();
    bool ShowsRange() const;
    // The school choice of the range panel from the school information,
    // "Wybierz szkołę" chosen.
    void FillSchoolChoice();
    // The height the shown panel needs at the window's width.
    void FitHeight();
    // The width the tutor box needs to show its longest teacher whole, at
    // least the window's own 170 pixels.
    void FitWidth();
    void FillClassSubjectList();
    void FillElectiveMemberList();
    void UpdateElectiveListButtons();
    void UpdateProfileButtons();
    // The tutor box and the kind box from these items.
    void FillCombos(const QStringList& tutors, const QStringList& subjects);
    // FillCombos with the teachers and the elective subjects of the project.
    void FillTutorAndSubjectCombos();
    // Every list that names subjects, refilled.
    void SubjectsChanged();
    // The profile list from the subjects (unticked; the class's ticks follow
    // when it is shown).
    void RefillProfileList();
    void SubjectRenamed(int subject);
    // The end of a member pick with the class pressed (cohort, class).
    void EndMemberPick(int pickedCohort, int pickedClass);

    // Handlers.
    void Edit1Change();
    void Edit1Enter();
    void Edit1Exit();
    void SpinEdit1Change();
    void CheckListBox1ClickCheck(int item);
    void SpeedButton1Click();  // "Nowy profil"
    void SpeedButton15Click(); // "Nazwa"
    void SpeedButton5Click();  // the profile "Usuń"
    void SpeedButton2Click();  // "Ustal przedmioty"
    // The curriculum of the class shown, as "Ustal przedmioty" opens it.
    void OpenCurriculum() { SpeedButton2Click(); }
    void ComboBox1Change(int item);
    void Edit2Change();
    void SpeedButton9Click();  // "Zmień"
    void ComboBox2Change(int item);
    void SpeedButton3Click();  // "Przypisz klasę"
    void SpeedButton6Click();  // "Usuń z listy"
    void SpeedButton7Click();  // "Wyczyść listę"
    void SpeedButton8Click();  // "Ilość uczniów"
    void ComboBox3Change(int item);
    void SpeedButton10Click(); // "Edytuj szkoły"

    // --- controls ---
    QLabel* Label7 = nullptr;  // title
    QLabel* Label13 = nullptr; // subtitle
    QFrame* Panel3 = nullptr;  // the class
    QLineEdit* Edit1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QToolButton* bitbtn2 = nullptr; // the profile "Usuń"
    QListWidget* ListBox1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label16 = nullptr;
    QFrame* Panel4 = nullptr; // the elective group
    QLineEdit* Edit2 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QLabel* Label17 = nullptr;
    QFrame* Panel7 = nullptr; // the range
    QComboBox* ComboBox3 = nullptr;
    QToolButton* SpeedButton10 = nullptr;

Q_SIGNALS:
    // An edit changed what the class map shows: the map is drawn again.
    void MapRedrawWanted();
    // "Przypisz klasę": the pick of a member class is to begin.
    void MemberPickWanted();
    // "Edytuj szkoły": the school information is to be edited.
    void EditSchoolsRequested();
    // A range was given a school: "Podział" is to be pressed down (the map
    // is drawn after it).
    void SchoolFramesWanted();
    // The profile buttons followed this window's list: the teachers page's
    // "Usuń p&rofil" follows its own list's selection too.
    void ProfileButtonsUpdated();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildClassPanel();
    void BuildElectivePanel();
    void BuildRangePanel();
    void ShowSchoolName(const Tklasa& entry);
    void Redraw();
    Tklasa* Entry();
    int SelectedItem(const QListWidget* list) const;

    ProjectEvents& session_;
    ProjectData& d_;
    ClassMapState& map_;
    bool schoolFramesShown_ = false;
    bool filling_ = false;
};

} // namespace quib
