#pragma once
// The classes page: the structure command buttons above the class map, the
// map's paint box with its scroll bars and its popup menu.

#include "editors/ClassMap.h"
#include "editors/ClassStructure.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QScrollBar;
class QToolButton;

namespace quib {

class ProjectEvents;

class ClassesPage;

// The paint box: shows the cached bitmap and hands the pointer to the page.
class ClassMapBox : public QWidget {
    Q_OBJECT
public:
    explicit ClassMapBox(ClassesPage& page, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ClassesPage& page_;
};

class ClassesPage : public QWidget {
    Q_OBJECT
public:
    ClassesPage(ProjectData& d, QWidget* parent = nullptr);
    // The page of the open project: a replaced project is shown afresh, and
    // the curriculum clipboard follows a deleted subject.
    ClassesPage(ProjectEvents& session, QWidget* parent = nullptr);
    ~ClassesPage() override;

    // The students of a new cohort's classes ("PojemnoscKlas"), as it is
    // set; 30 until then.
    void SetStandardClassSize(qint32 size) { standardClassSize_ = size; }
    qint32 StandardClassSize() const { return standardClassSize_; }
    // The print options' scope is "Wybrany rocznik" during the class pick
    // that starts: the map marks the whole cohort.
    void SetChosenCohortScope(bool chosen) { chosenCohortScope_ = chosen; }
    // The owner has connected CurriculumRequested or StudentListRequested:
    // "Ustal przedmioty" and the double click on a class, or "Lista uczniów
    // dla tej klasy", work from now on.
    void OfferCurriculum();
    void OfferStudentList();

    ClassMapState Map;
    CurriculumClipboardData CurriculumClipboard;
    QImage ClassMapBitmap;

    // The main menu's twins of "Kopiuj przedmioty" and "Wklej przedmioty".
    void SetMainMenuTwins(QAction* copy, QAction* paste);

    // A page of the main window was shown: the clipboard empties, the class
    // menu follows the page, and the map is refreshed on page 2.
    void PageShown(int page);
    // A project was loaded or reset: offsets, flags and selection start anew.
    void ProjectReplaced();
    // A subject was deleted: the clipboard follows.
    void SubjectDeleted(int index);

    void DrawClassMap();
    void UpdateClassMapScrollBars();
    void UpdateClassMenu(int page);
    void UpdateStructureButtons();

    // Handlers.
    void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
    void PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBox1MouseUp();
    // True when the double click opened a window.
    bool PaintBox1DblClick();
    void ScrollBar1Change(int position);
    void ScrollBar2Change(int position);
    void SpeedButton6Click();  // "Dodaj &rocznik"
    void SpeedButton7Click();  // "Dodaj &klase"
    void SpeedButton38Click(); // "Dodaj fakultet"
    void SpeedButton8Click();  // "&Powiel rocznik"
    void SpeedButton9Click();  // "Usuń rocznik"
    void SpeedButton11Click(); // "Usuń klasę/fakultet", popup "Usuń"
    void SpeedButton10Click(); // "Usuń wszystko"
    void SpeedButton41Click(); // "Podział"
    // "Podział" pressed: the map frames the schools of a complex. Showing
    // them presses it without drawing; the caller draws.
    bool SchoolFramesShown() const;
    void ShowSchoolFrames();
    // The class map, kept usable while a class is picked elsewhere.
    QWidget* MapArea() const;
    void Kopiuj1Click();
    void Wklej1Click();

    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton38 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton41 = nullptr;
    QToolButton* HelpButton = nullptr;    // "Pomoc": the help page of the classes
    ClassMapBox* PaintBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Listauczniw1 = nullptr;
    QAction* Kopiujprzedmioty1 = nullptr;
    QAction* Wklejprzedmioty1 = nullptr;
    QAction* Usu1 = nullptr;
    QAction* Ustalprzedmioty1 = nullptr;

Q_SIGNALS:
    // A structure command changed the cohorts or classes: the timetable's
    // columns follow.
    void StructureChanged();
    // The selection, or what the selected entry shows, changed (a press, a
    // structure command, a paste, "Podział"): the class tool shows it.
    void SelectedEntryChanged();
    // A range of classes began to be dragged: the class tool turns to it.
    void RangeStarted();
    // A class was pressed during a class pick, or the pick was cancelled.
    void PickEnded();
    // "Podział" was pressed down or released.
    void SchoolFramesShownChanged(bool shown);
    // "Ustal przedmioty" or the double click on a class: its curriculum is
    // to be edited. The item and the double click work once offered.
    void CurriculumRequested();
    // "Lista uczniów dla tej klasy"; the item works once offered.
    void StudentListRequested();

private:
    friend class ClassMapBox;
    ClassMapDrawOptions DrawOptions() const;
    // Every structure command: the range, pan and drag go first; a change
    // ends with the map, the bars, the timetable and the menu refreshed.
    void RunStructureCommand(const std::function<bool()>& command, bool adding);
    void AfterSelectionChange(bool changed);

    ProjectData& data_;
    int shownPage_ = 0;
    QAction* mainCopy_ = nullptr;
    QAction* mainPaste_ = nullptr;
    qint32 standardClassSize_ = 30;
    bool chosenCohortScope_ = false;
    // The page the class menu was last set for: an offer sets it again.
    int menuPage_ = 0;
    bool curriculumOffered_ = false;
    bool studentListOffered_ = false;
};

} // namespace quib
