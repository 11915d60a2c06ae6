/*
 * Builds the widgets that the timetable pages share and keeps two string grids in step, a narrow
 * panel of days and hours and the plan grid beside it. The builders set only properties that hold
 * at every zoom; SizeLeftPanel adds the sizes of the zoom in force, and SyncLeftPanel copies the
 * grid's height and top row. No signal is connected here, so a page has to call the sync itself
 * after a scroll or a resize.
 */
#include "timetable/ui/PlanPageParts.h"

#include "platform/ui/StringGrid.h"
#include "timetable/CellCommands.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace quib {

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint, bool checkable,
                        bool down)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    if (checkable) {
        b->setCheckable(true);
        b->setChecked(down);
    }
    return b;
}

StringGrid* NewLeftPanelGrid(QWidget* parent, const char* name)
{
    auto* grid = new StringGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetColCount(2);
    grid->SetRowCount(1);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetGridLineWidth(0);
    grid->DrawFocusFrame = false;
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setFrameShape(QFrame::NoFrame);
    return grid;
}

StringGrid* NewPageGrid(QWidget* parent, const char* name, int rows)
{
    auto* grid = new StringGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->SetColCount(1);
    grid->SetRowCount(rows);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetGridLineWidth(0);
    grid->DrawFocusFrame = false;
    grid->setFrameShape(QFrame::NoFrame);
    return grid;
}

// Only the grid has a stretch factor, so extra width goes to it alone. The panel sits at the top
// because its fixed height follows the grid's viewport, which is lower than the grid when a
// horizontal scroll bar shows.
QHBoxLayout* GridsSideBySide(StringGrid* leftPanel, StringGrid* grid)
{
    auto* grids = new QHBoxLayout;
    grids->setContentsMargins(0, 0, 0, 0);
    grids->setSpacing(0);
    grids->addWidget(leftPanel, 0, Qt::AlignTop);
    grids->addWidget(grid, 1);
    return grids;
}

void SizeLeftPanel(StringGrid& leftPanel, const PlanZoomLayout& layout)
{
    leftPanel.SetDefaultRowHeight(layout.RowHeight);
    leftPanel.SetColWidth(0, layout.LeftDayWidth);
    leftPanel.SetColWidth(1, layout.LeftLessonWidth);
    leftPanel.setFixedWidth(layout.LeftPanelWidth);
}

void SyncLeftPanel(StringGrid& leftPanel, const StringGrid& grid)
{
    // At least 1, so that a viewport without height does not give the panel a height of 0.
    leftPanel.setFixedHeight(std::max(1, grid.viewport()->height()));
    leftPanel.SetTopRow(grid.TopRow());
}

void SelectAndScrollTo(StringGrid& grid, int column, int gridRow)
{
    grid.SetSelection(column, gridRow);
    const QSize area = grid.viewport()->size();
    const GridScroll s = ShowPlanCellScroll(column, gridRow, area.width(), area.height(), grid.DefaultColWidth(),
                                            grid.DefaultRowHeight());
    grid.SetTopRow(s.TopRow);
    grid.SetLeftCol(s.LeftCol);
    // Columns wider than the others before it: on until it shows whole.
    while (grid.LeftCol() < column && column >= grid.LeftCol() + grid.VisibleColCount()) {
        // A grid that will not scroll further leaves LeftCol unchanged; without this check the
        // loop would then never end.
        const int left = grid.LeftCol();
        grid.SetLeftCol(left + 1);
        if (grid.LeftCol() == left)
            break;
    }
}

PlanRowLabel RowLabelOf(const QList<PlanRowLabel>& labels, int gridRow)
{
    // Labels start at grid row 1, so row 3 reads labels[2]. The header and a row past the list
    // give an empty label.
    return gridRow >= 1 && gridRow - 1 < labels.size() ? labels[gridRow - 1] : PlanRowLabel{};
}

} // namespace quib
