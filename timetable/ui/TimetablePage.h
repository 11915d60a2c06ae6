#pragma once
// The timetable page of the main window: the toolbar, the title strip, the
// left panel with days and lesson hours (StringGrid3), the timetable grid
// (StringGrid2) with its "..." cell button and popup menu, and the cell-info
// bar. It paints Plan through the grid view's paint decision and runs the
// cell commands; the lesson picker Ttip is owned here.
//
// The commands that belong to other windows (the plan check, the wizard,
// the split dialog, the automatic pick, the rooms and lesson-hours dialogs)
// are signals the main window connects and then offers (OfferWizard ...); a
// button or menu item whose command was not offered is disabled.

#include "school/ProjectData.h"
#include "school/StandardSettings.h"
#include "school/ui/StatusLine.h"
#include "timetable/PlanCellHint.h"
#include "timetable/PlanDrag.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanView.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace quib {

class ProjectEvents;
class StringGrid;
struct GridCellPlace;
class Ttip;

class TimetablePage : public QWidget {
    Q_OBJECT
public:
    // A page with a view of its own.
    TimetablePage(ProjectData& data, PlanEditState& state, QWidget* parent = nullptr);
    // The page of the open project: its grid follows the plan's shape, and
    // its week, zoom and switches are the shared view's.
    TimetablePage(ProjectEvents& session, PlanEditState& state, PlanView& view, QWidget* parent = nullptr);
    ~TimetablePage() override;

    // --- what the main window gives the page ---
    StatusLine Status; // the main window's status line and its warning icon
    // "Podpowiedz dla komórki" is checked: the grid's hints follow the mouse.
    void SetHintsEnabled(bool enabled);
    bool HintsEnabled() const { return hintsEnabled_; }
    // The commands of other windows, offered by the owner once it has
    // connected their signals; until then their buttons and menu items are
    // grey and the keys and clicks that run them do nothing.
    void OfferLessonHours();   // LessonHoursWanted
    void OfferRooms();         // RoomsWanted
    void OfferPlanCheck();     // PlanCheckWanted
    void OfferColumnsCheck();  // ColumnsCheckWanted
    void OfferWizard();        // WizardWanted
    void OfferSplitDialog();   // SplitDialogWanted
    void OfferLessonPick();    // LessonPickWanted

    // --- showing ---
    // The page is shown (the main window's page 3): left panel, grid, first
    // cell selected, focus.
    void PageShown();
    // Reshapes the plan and sizes both grids to it.
    void BuildPlanGrid();
    void ApplyPlanZoom();
    // New display settings ("Kolorowe komórki", "Rozmiar komórki").
    void SetCellSettings(const CellSettings& settings);
    void RepaintGrid();
    // Selects cell (column, n - 1) of the grid and scrolls it near the bottom
    // right of the visible area.
    void ShowPlanCell(int column, int n);
    // The check report's "Pokaż ...": shows week `week` and selects (column,
    // gridRow) as ShowPlanCell does, without the cell button over it.
    void ShowCheckedCell(int column, int gridRow, int week);
    // The week selector to week 1..4, as if the user had chosen it.
    void SetShownWeek(int week);
    void UpdateRotationTitle();
    // Both error markers down (the check report shows an error).
    void ShowErrorMarkers();

    // --- what the other pages use, in place of the page's controls ---
    // "Godziny lekcyjne" and "Wykaz sal", as their buttons run them; nothing
    // while a button is disabled.
    void RunLessonHoursCommand();
    void RunRoomsCommand();
    bool LessonHoursCommandEnabled() const;
    bool RoomsCommandEnabled() const;
    // The cell button over the selected cell goes.
    void HideCellButton();
    // The back-quote key, as on the grid: asks for "Kolorowe komórki" toggled.
    void ToggleColouredCells() { Q_EMIT ColouredCellsToggleWanted(); }

    // --- handlers, as the controls call them ---
    void SpeedButton25Click(); // the insert command
    void SpeedButton26Click(); // zoom in
    void SpeedButton27Click(); // zoom out
    void SpeedButton28Click(); // normal zoom
    void SpeedButton37Click(); // "Plan główny"
    void ComboBox4Change();
    void checkbox1Click();
    void checkbox2Click();
    void StringGrid2KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void StringGrid2DblClick(Qt::KeyboardModifiers modifiers);
    void StringGrid3DblClick();
    void OpenSplitDialog();
    void UpdatePlanStatusBar(int column, int gridRow);
    // The cell bar and the status line say again what the selected cell
    // holds: the plan changed under them (the wizard).
    void ShowSelectedCellStatus();
    // Fills the cell-info bar and the status line; the split dialog writes
    // its slots' texts here too.
    void ShowStatusTexts(const PlanStatusTexts& texts);
    // The grid's mouse handlers: the drag and the block move extend these.
    void StringGrid2MouseDown(int column, int gridRow, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                              QPoint pos);
    void StringGrid2MouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void StringGrid2MouseUp(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    bool StringGrid2SelectCell(int column, int gridRow);

Q_SIGNALS:
    // "Godziny lekcyjne" is clicked.
    void LessonHoursWanted();
    // "Wykaz sal" is clicked.
    void RoomsWanted();
    // "Sprawdz" or "Sprawdź całość" is chosen.
    void PlanCheckWanted();
    // "Sprawdź kolumnę" is chosen: the first and last column, from 1.
    void ColumnsCheckWanted(int first, int last);
    // "Kreator" is clicked.
    void WizardWanted();
    // The split dialog for one plan row is asked for, with the selected
    // column and its title ("Środa  lekcja 3. 09:50-10:35"); it runs modally
    // and writes Plan itself before the emit returns.
    void SplitDialogWanted(int planRow, int column, const QString& title);
    // Shift + double click on a cell whose week 1 is empty: the automatic
    // pick; it writes the lesson it finds into week slot 1 whatever week is
    // shown, since a lesson in a later week over an empty week 1 is lost.
    void LessonPickWanted(int planRow, int column);
    // The back-quote key on the grid: "Kolorowe komórki" toggled as the menu
    // item does.
    void ColouredCellsToggleWanted();

public:
    // The grid's drawing options beside the shared view's.
    PlanGridDrawOptions DrawOptions() const;
    int ZoomTenths() const;
    PlanView& View() const { return *view_; }
    Ttip* Tip() const { return tip_; }
    const CellSettings& CellDisplay() const { return cells_; }

    // --- controls ---
    QToolButton* SpeedButton24 = nullptr; // "Godziny lekcyjne"
    QToolButton* SpeedButton31 = nullptr; // "Wykaz sal"
    QToolButton* SpeedButton27 = nullptr; // zoom out
    QToolButton* SpeedButton26 = nullptr; // zoom in
    QToolButton* SpeedButton28 = nullptr; // normal view
    QToolButton* checkbox2 = nullptr;     // room numbers
    QToolButton* checkbox1 = nullptr;     // left panel
    QComboBox* ComboBox4 = nullptr;       // week selector
    QToolButton* SpeedButton37 = nullptr; // "Plan główny"
    QToolButton* checkbox3 = nullptr;     // blue markers
    QToolButton* checkbox4 = nullptr;     // red markers
    QToolButton* checkbox5 = nullptr;     // move without rooms or teachers
    QToolButton* SpeedButton36 = nullptr; // "Sprawdz"
    QToolButton* SpeedButton34 = nullptr; // "Kreator"
    QToolButton* SpeedButton30 = nullptr; // "Wyczyść", hidden
    QLabel* Label32 = nullptr;            // title
    StringGrid* StringGrid3 = nullptr;    // left panel
    StringGrid* StringGrid2 = nullptr;    // the timetable
    QFrame* Panel25 = nullptr;            // the cell button's panel
    QToolButton* SpeedButton25 = nullptr; // "..."
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label30 = nullptr;
    QFrame* Bevel23 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Wstawprzedmiot1 = nullptr;
    QAction* Podzielnatygodnie1 = nullptr;
    QAction* Sprawdzkolumn1 = nullptr;
    QAction* Sprawdcao1 = nullptr;
    QAction* Anuluj1 = nullptr;
    QFrame* Panel22 = nullptr; // the blinking warning over the grid
    QLabel* Image6 = nullptr;
    QTimer myhint;             // blinks Image6

    qint32 LeftPanelRow = -1;
    int LastPlanClickX = 0;
    int LastPlanClickY = 0;
    Qt::KeyboardModifiers LastPlanClickShift = Qt::NoModifier;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TimetablePage(ProjectData& data, PlanEditState& state, PlanView* view, QWidget* parent);
    void BuildControls();
    void FollowView();
    // The week chosen on this page; shown again even when it is the week
    // already shown, as a choice in the selector always was.
    void ChooseWeek(int week);
    void ShowWeek();
    void ShowLeftPanel();
    void DrawPlanCells(QPainter& painter, const std::vector<GridCellPlace>& places);
    void DrawLeftPanelCells(QPainter& painter, const std::vector<GridCellPlace>& places);
    void PlaceCellButton(int column, int gridRow);
    void SyncLeftPanel();
    void ShowPlanPopup(QPoint globalPos);
    void UpdateHookButtons();
    void OpenPlanTip(int planRow, int column);
    void HearTip();
    // The picker's cell selected again, where the grid still has it.
    void SelectTipCell(int column, int gridRow);
    void ApplyDragFeedback(const DragFeedback& feedback);
    void myhintTimer();

    ProjectData& d_;
    PlanEditState& state_;
    Ttip* tip_ = nullptr;
    // The view the page was given, or its own one.
    std::unique_ptr<PlanView> ownView_;
    PlanView* view_ = nullptr;
    CellSettings cells_;
    QList<PlanRowLabel> rowLabels_;
    PlanCellPainter cellPainter_;
    PlanDragController drag_;
    // The left button went down on the grid: the selection follows the
    // mouse until it comes up.
    bool followMouse_ = false;
    bool hintsEnabled_ = false;
    // What the owner offered.
    struct OfferedCommands {
        bool LessonHours = false;
        bool Rooms = false;
        bool PlanCheck = false;
        bool ColumnsCheck = false;
        bool Wizard = false;
        bool SplitDialog = false;
        bool LessonPick = false;
    } offered_;
};

} // namespace quib
