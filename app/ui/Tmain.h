#pragma once
// The main window: the page buttons on the left, the title bar, the five
// pages, the status line and the main menu. It owns the project data set and
// the project session, which holds the data set and the project commands'
// rules; the window asks for the file names and shows the pages.

#include "project/ProjectSession.h"
#include "school/StandardSettings.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <utility>

class QAction;
class QKeyEvent;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace quib {

class ClassesPage;
class Tktool;
class TimetablePage;
class Tkrok;
class TeachersPage;
class TeacherPlanPage;
class PrintPage;

class Tmain : public QMainWindow {
    Q_OBJECT
public:
    // programFolder holds defprofil.txt and Dokumenty/; the program passes
    // the folder of its executable.
    explicit Tmain(const QString& programFolder, QWidget* parent = nullptr);
    ~Tmain() override;

    ProjectSession& Session() { return session_; }
    ProjectData& Data() { return session_.Data(); }
    const ProjectData& Data() const { return session_.Data(); }
    PlanEditState& EditState() { return session_.EditState(); }
    const QString& ProgramFolder() const { return programFolder_; }

    // The first command-line argument; read by the first show.
    QString StartupProjectPath;
    // The page shown: 1 teachers, 2 classes, 3 timetable, 4 print preview,
    // 5 teachers' timetables; 0 before the first page is shown.
    qint32 CurrentPage = 0;
    // WizardCancelRequested (the key code of Esc) after Esc, or a close while
    // the timetable wizard runs; the wizard watches it and stops.
    static constexpr qint32 WizardCancelRequested = 27;
    qint32 WizardCancel = 0;

    StandardSizes Sizes;
    CellSettings Cells;
    void ShowPage(int page);
    void ShowProjectName();
    void ArrangePages();

    // Handlers, as the menu and buttons call them.
    void Timer1Timer();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Nowyplan1Click();
    void Otwrzplan1Click();
    void Zapisz1Click();
    void Zapiszplanjako1Click();
    void Koniec1Click();
    void Wywietl1Click();
    void Wywietl2Click();
    void Wywietl3Click();
    void Standartowaliczbauczniw1Click();
    void Ustalstandardowpojemnosal1Click();
    void Wyczycayplanlekcji1Click();
    void Kolorowekomrki1Click();
    void Podpowiedzdlakomrki1Click();
    void CellSizeClick(int index);
    void Nowynauczyciel1Click();
    void Informacjeoszkole1Click();
    void Pomoc2Click();        // the help window
    void SpeedButton29Click(); // the tutorial
    // Opens a help page (contents, help on help or a context number).
    bool ShowHelp(int context);
    bool TutorialStepAvailable(int state) const;
    void RunTutorialStep(int state);
    void Rozpocznijnowyrokszkolny1Click();
    void Listaprzedmiotwprofili1Click(); // the subject-list editor
    void SpeedButton31Click(); // the rooms dialog
    void SpeedButton24Click(); // the lesson-hours command
    void SpeedButton16Click(); // "Wydruk", "Drukuj"
    // --- students (TmainStudents.cpp) ---
    void Listaklas1Click(); // "Lista uczniów"
    void OpenStudentList(int cohort, int classIndex);
    void ConnectStudentListOpeners();
    void PrintStudentClassList(int kind, int cohort, int classIndex);
    // "Wydruk świadectw" of the student list: the serial documents of its selection.
    void PrintStudentDocuments();
    void Skalaocen1Click(); // "Skala ocen"

    // --- the teachers' timetables, page 5 (TmainTeacherPlan.cpp) ---
    // "Plan i dyżury nauczycieli": false when the page cannot open yet.
    bool SpeedButton44Click();
    void Dyury1Click();        // "Dyżury", F4
    void SpeedButton54Click(); // "Plan zajęć" on the teachers page: the page at the teacher's column
    TeacherPlanPage* TeacherPlans = nullptr;

    // --- the class tool (TmainClassTool.cpp) ---
    // The class tool shows the selected entry, and is visible exactly while
    // one is selected on the classes page and no pick runs.
    void ShowClassInTool();
    void UpdateClassToolVisibility();
    void Listauczniw1Click(); // "Lista uczniów dla tej klasy"
    void SpeedButton13Click(); // "Nowy &profil" on the teachers page
    void SpeedButton14Click(); // "Usuń p&rofil" on the teachers page
    Tktool* ClassTool = nullptr;

    // The print page (page 4).
    PrintPage* PrintPageWidget() const { return printPage_; }

    // --- plan check and wizard (TmainWizard.cpp) ---
    // "Kreator", "Kreator planu lekcji": the wizard's dialog, the run with
    // the window locked, then the check report of every column.
    void SpeedButton34Click();
    // "Sprawdz", "Sprawdź całość": the check report of every column.
    void SpeedButton36Click();
    // The check report of plan columns first..last (numbers from 1); a
    // "Pokaż ..." switches the week and shows the cell (CheckedCellWanted).
    void ShowPlanCheck(int firstColumn, int lastColumn);
    // Locks every control and menu item (saving each one's state) but the
    // status line; unlocking gives each its saved state back.
    void LockMainControls(bool lock);
    bool WizardRunning = false;

    // --- controls ---
    QFrame* PanelMenu = nullptr; // the left panel "Menu"
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton44 = nullptr;
    QToolButton* SpeedButton16 = nullptr;
    QToolButton* SpeedButton29 = nullptr;
    QLabel* Image8 = nullptr; // marker beside the page's button
    QLabel* Label1 = nullptr; // page title
    QLabel* Label2 = nullptr; // project name
    QLabel* Label3 = nullptr; // status line
    QLabel* Image7 = nullptr; // the drag warning's icon beside it
    QToolButton* SpeedButton19 = nullptr; // "Jaki wydruk?"
    QStackedWidget* Pages = nullptr;
    QFrame* p1 = nullptr;
    QFrame* p2 = nullptr;
    QFrame* p3 = nullptr;
    QFrame* p4 = nullptr;
    QFrame* p5 = nullptr;
    ClassesPage* Classes = nullptr; // page 2: the class map and the structure commands
    TimetablePage* Timetable = nullptr; // the page inside p3
    TeachersPage* TeachersPage1 = nullptr; // the contents of p1

    QTimer Timer1; // title blink

    // --- main menu ---
    QAction* Nowyplan1 = nullptr;
    QAction* Otwrzplan1 = nullptr;
    QAction* Zapisz1 = nullptr;
    QAction* Zapiszplanjako1 = nullptr;
    QAction* Drukuj1 = nullptr;
    QAction* Koniec1 = nullptr;
    QAction* Wywietl1 = nullptr;
    QAction* Dyury1 = nullptr;
    QAction* Nowynauczyciel1 = nullptr;
    QAction* Wywietl2 = nullptr;
    QAction* Kopiuj1 = nullptr;
    QAction* Wklej1 = nullptr;
    QAction* Listaklas1 = nullptr;
    QAction* Standartowaliczbauczniw1 = nullptr;
    QAction* Wywietl3 = nullptr;
    QAction* Zdefiniujgodzinylekcyjne1 = nullptr;
    QAction* Ustalilosal1 = nullptr;
    QAction* Podpowiedzdlakomrki1 = nullptr;
    QAction* Ustalstandardowpojemnosal1 = nullptr;
    QAction* Wyczycayplanlekcji1 = nullptr;
    QAction* Kreatorplanulekcji1 = nullptr;
    QAction* Kolorowekomrki1 = nullptr;
    QMenu* Rozmiarkomrki1 = nullptr;
    QList<QAction*> CellSizeItems; // Normalne1, Miniatury1, ... Najwiksze1
    QAction* Informacjeoszkole1 = nullptr;
    QAction* Planszkoyorazrozmieszczeniesal1 = nullptr;
    QAction* Skalaocen1 = nullptr;
    QAction* Edycjalistyprzedmiotwkwalifikacjiiprofilii1 = nullptr;
    QAction* Rozpocznijnowyrokszkolny1 = nullptr;
    QAction* Krokpokroku1 = nullptr;
    QAction* Samouczek1 = nullptr;
    QAction* Jakkorzystazpomocy1 = nullptr;
    QAction* Pomoc2 = nullptr;
    QAction* Jakstworzyplanlekcji1 = nullptr;
    QAction* StronaWWWprogramu1 = nullptr;

Q_SIGNALS:
    // The first show has opened a project and shown page 1.
    void FirstShown();
    // Esc during a class pick: the print options end it.
    void EndClassPickWanted();
    // The wizard and the check report ask the timetable grid to repaint,
    // to press down both error markers, and to show the week in
    // Data().ShownWeek with a cell (plan column, grid row) selected.
    void PlanRepaintWanted();
    void PlanErrorMarkersWanted();
    void CheckedCellWanted(int column, int gridRow);
    // After the wizard: the cell bar and the status line are to name what
    // the selected cell now holds.
    void PlanStatusWanted();

public:
    // The first show opens the project once the window is on the screen,
    // so a wait for its file shows the window.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void ConnectHelpCommands();
    void FormShow();
    void FormKeyPress(int key);
    // F10, or Alt pressed and released alone, opens the menu bar's first
    // menu, as the keyboard reached the menus on the original platform (the
    // captions carry no accelerator letters). True when the key was used.
    bool MenuBarKey(const QKeyEvent& key);
    void CloseMainMenus();
    void BuildLeftPanel();
    void BuildPages();
    void BuildMenu();
    void BuildClassesPage();
    void ConnectClassMenu();
    void BuildTeachersPage();
    void BuildPrintPage();
    void BuildTeacherPlanPage();
    void BuildClassTool();
    void ApplyCellSettingsToMenu();
    // The class pick of the print options and of the elective panel locks
    // the window but the class map and the page labels.
    void LockForClassPick(bool picking);
    // The display settings ("Kolorowe komórki", "Rozmiar komórki") to the pages that draw the plan.
    void ApplyCellSettingsToPages();
    void SetCellMenuEnabled(bool enabled);
    QToolButton* PageButton(int page) const;
    QString DocumentsFolder() const;
    QString AskProjectSaveName(const QString& title) const;

    QString programFolder_;
    QPointer<Tkrok> tutorial_;
    // How the session's loads wait: the window painting, the busy cursor.
    std::unique_ptr<ProjectReader> loadPause_;
    ProjectSession session_;
    // The session's, named as the window's handlers have always named them.
    ProjectData& data_;
    PlanEditState& editState_;
    bool shownOnce_ = false;
    bool altAlone_ = false; // Alt is down and nothing else happened since
    int blinkCount_ = 0;
    QActionGroup* cellSizeGroup_ = nullptr;
    // The wizard's run: the states saved by the lock, a close asked for
    // meanwhile.
    QList<std::pair<QPointer<QWidget>, bool>> lockedWidgets_;
    // The class pick's lock: every control with its own enabled flag.
    QList<std::pair<QPointer<QWidget>, bool>> pickLocked_;
    QList<std::pair<QPointer<QAction>, bool>> lockedActions_;
    bool closeAfterWizard_ = false;
    PrintPage* printPage_ = nullptr;
    bool classToolPlaced_ = false;
};

} // namespace quib
