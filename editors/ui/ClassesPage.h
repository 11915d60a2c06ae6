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
    // The page of the open project: a replaced project is shown afresh.
    ClassesPage(ProjectEvents& session, QWidget* parent = nullptr);
    ~ClassesPage() override;

    // What the page needs from the windows around it; each may be empty.
    std::function<qint32()> StandardClassSize;
    std::function<void()> StructureChanged; // rebuild the timetable grid
    std::function<void()> ShowClassInTool;  // the class tool shows the selection
    std::function<void()> ShowRangeInTool;  // the class tool turns to the range
    std::function<void()> EndClassPick;
    std::function<bool()> ChosenCohortScope; // the print options' "Wybrany rocznik"
    // Set by the main window; an item whose command is empty is disabled.
    std::function<void()> OpenCurriculum;   // "Ustal przedmioty", the double click
    std::function<void()> OpenStudentList;  // "Lista uczniów dla tej klasy"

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
};

} // namespace quib
