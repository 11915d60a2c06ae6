#pragma once
// What the timetable page and the teachers' timetables page share: the
// toolbar button, the left panel of days and lesson hours beside the grid it
// follows, and the scroll that brings a cell into view. Each page keeps its
// own controls and what it draws.

#include "timetable/PlanGridPaint.h"
#include "timetable/PlanModel.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace quib {

class StringGrid;

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        bool checkable = false, bool down = false);

// The left panel: two columns (day, lesson hour), no scroll bars and no focus
// of its own; it scrolls with the grid beside it.
StringGrid* NewLeftPanelGrid(QWidget* parent, const char* name);
// The page's grid: one column and `rows` rows until the plan sizes it.
StringGrid* NewPageGrid(QWidget* parent, const char* name, int rows);
// The left panel at its width on the left, the grid taking the rest.
QHBoxLayout* GridsSideBySide(StringGrid* leftPanel, StringGrid* grid);

// The left panel's columns and row height at the zoom in force.
void SizeLeftPanel(StringGrid& leftPanel, const PlanZoomLayout& layout);
// The left panel is exactly as high as the grid's cells, so both scroll
// through the same rows.
void SyncLeftPanel(StringGrid& leftPanel, const StringGrid& grid);
// Selects (column, gridRow) and scrolls it near the bottom right of the
// visible area.
void SelectAndScrollTo(StringGrid& grid, int column, int gridRow);

// The day and lesson hour of a grid row (row 0 is the header).
PlanRowLabel RowLabelOf(const QList<PlanRowLabel>& labels, int gridRow);

} // namespace quib
