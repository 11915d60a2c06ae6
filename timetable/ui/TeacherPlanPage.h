#pragma once
// The teachers' timetables page of the main window ("Dyżury", page 5): the
// toolbar as the timetable page's, the title strip, the left
// panel with days and lesson hours (StringGrid5) and the teacher grid
// (StringGrid4), one column per teacher, showing TeacherPlan for the shown
// week slot, with its hints and pop-up menu. The week, zoom and switches
// are the view it shares with the timetable page.

#include "school/ProjectData.h"
#include "school/StandardSettings.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanView.h"
#include "timetable/TeacherPlan.h"

#include <QList>
#include <QWidget>


class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace quib {

class StringGrid;
class TimetablePage;

class TeacherPlanPage : public QWidget {
    Q_OBJECT
public:
    // The page on the timetable page's view.
    TeacherPlanPage(ProjectData& data, PlanEditState& state, TimetablePage& timetable, QWidget* parent = nullptr);
    // The lesson-hours and rooms commands stay the timetable page's.
    TeacherPlanPage(ProjectData& data, PlanEditState& state, PlanView& view, TimetablePage& timetable,
                    QWidget* parent = nullptr);
    ~TeacherPlanPage() override;

    // --- what the main window gives the page ---
    // The print page is the current page: the warning on lessons without
    // teacher shows only then.
    void SetPrintPageCurrent(bool current) { printPageCurrent_ = current; }
    // "Podpowiedz dla komórki" is checked: the grid's hints follow the mouse.
    void SetHintsEnabled(bool enabled) { hintsEnabled_ = enabled; }
    bool HintsEnabled() const { return hintsEnabled_; }

    // The page is shown: the teacher plan rebuilt, the first lesson cell
    // selected, focus on the grid.
    void PageShown();
    // Rebuilds TeacherPlan from Plan and sizes the grids to it; a build
    // stopped on a teacher with too many lessons keeps the old size.
    void BuildTeacherPlan();
    // After a change of the plan's shape (lesson hours, classes): rebuilds
    // when the table no longer has the plan's rows and the teachers.
    void FollowPlanShape();
    void RepaintGrid();
    // "Rozmiar komórki": the column width the zoom starts from.
    void SetCellSettings(const CellSettings& settings);
    // Selects cell (column, row - 1) of the teacher grid and scrolls to it.
    void ShowTeacherPlanCell(int column, int row);

    const TeacherPlanTable& TeacherPlan() const { return teacherPlan_; }
    qint32 LessonsWithoutTeacherCount = 0;
    // The teacher's name as the header of column `column` shows it.
    QString HeaderShown(int column);

    // --- handlers ---
    void ComboBox5Change();
    void SpeedButton45Click();
    void SpeedButton46Click();
    bool StringGrid4SelectCell(int column, int row);
    void StringGrid4MouseDown(int column, int row, Qt::MouseButton button, QPoint pos);
    void StringGrid4MouseMove(QPoint pos);
    void PopupMenu5Popup();
    void Pokanaplaniezaj1Click();
    void Informacjeoklasie1Click();

    // --- controls ---
    QFrame* Panel29 = nullptr;
    QToolButton* SpeedButton49 = nullptr; // "Godziny lekcyjne"
    QToolButton* SpeedButton53 = nullptr; // "Wykaz sal"
    QToolButton* SpeedButton51 = nullptr; // zoom out
    QToolButton* SpeedButton50 = nullptr; // zoom in
    QToolButton* SpeedButton52 = nullptr; // normal view
    QToolButton* SpeedButton45 = nullptr; // room numbers
    QToolButton* SpeedButton46 = nullptr; // left panel
    QComboBox* ComboBox5 = nullptr;       // week selector
    QToolButton* SpeedButton56 = nullptr; // "Plan główny"
    QToolButton* SpeedButton48 = nullptr; // "Ustal dyżur", never shown
    QToolButton* SpeedButton47 = nullptr; // "Ustal godziny pracy", never shown
    QFrame* Panel31 = nullptr;
    QLabel* Label36 = nullptr;
    StringGrid* StringGrid5 = nullptr; // left panel
    StringGrid* StringGrid4 = nullptr; // the teachers
    QMenu* PopupMenu5 = nullptr;
    QAction* Pokanaplaniezaj1 = nullptr;
    QAction* Informacjeoklasie1 = nullptr;
    // The pop-up menu belongs to the selected cell (none for row 0).
    bool PopupMenuSet = false;

Q_SIGNALS:
    // "Pokaż na planie zajęć": the timetable page with cell (plan column,
    // grid row) is asked for.
    void PlanCellWanted(int column, int gridRow);
    // "Informacje o klasie": the students of a class (cohort and class from 1)
    // are asked for.
    void ClassStudentsWanted(int cohort, int classIndex);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void FollowView();
    void ApplyZoom();
    // Each teacher's column as wide as the others, or as its name needs to
    // show whole in the header.
    void FitNameColumns();
    // The pixel height of the cells' texts at the zoom shown.
    int TextHeight() const;
    void SyncLeftPanel();
    void DrawTeacherCell(QPainter& painter, int column, int row, const QRect& rect, bool selected);
    void DrawLeftPanelCell(QPainter& painter, int column, int row, const QRect& rect);
    const Tlekcjanauczyciela* SelectedLesson() const;

    ProjectData& d_;
    PlanEditState& state_;
    PlanView& view_;
    TimetablePage& timetable_;
    CellSettings cells_;
    TeacherPlanTable teacherPlan_;
    QList<PlanRowLabel> rowLabels_;
    PlanCellPainter painter_;
    bool printPageCurrent_ = false;
    bool hintsEnabled_ = false;
};

} // namespace quib
