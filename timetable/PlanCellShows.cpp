// What a cell of the timetable grid shows: the zoom's sizes and the paint
// decision of a cell and of the left panel, made from the data alone.
#include "timetable/PlanGridPaint.h"

#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"
#include "timetable/PlanView.h"

#include <QStringBuilder>

#include <algorithm>

namespace quib {
namespace {

using plan::CellAt;
using plan::ClassAt;
using plan::ColumnClass;
using plan::IsElectiveColumn;
using plan::RoomOf;
using plan::ShownSlot;
using plan::SubjectOf;

// Slots are numbered from 1, so loops over them run from 1 to WeekSlots inclusive.
constexpr int WeekSlots = 4;

// A Windows colour keeps red in its lowest byte and blue in the third: 0x00FF8000 becomes red 0,
// green 128, blue 255.
QColor FromWindowsColour(qint32 colour)
{
    const quint32 c = quint32(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Both ends count and may come in either order, as a block dragged upwards has its first row below
// its last.
bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

} // namespace

// --- zoom ---

int ClampPlanZoom(int tenths) { return std::clamp(tenths, MinPlanZoomTenths, MaxPlanZoomTenths); }

// Scales by tenths and rounds halves to the even number: 21 at 15 tenths is 31.5 and gives 32,
// while 21 at 25 tenths is 52.5 and gives 52. Division cuts towards zero, so the correction takes
// the sign of the product.
int ZoomedSize(int base, int tenths)
{
    const long long n = static_cast<long long>(base) * tenths;
    long long q = n / 10;
    const long long r = std::llabs(n % 10);
    const int sign = n < 0 ? -1 : 1;
    if (r > 5 || (r == 5 && (std::llabs(q) % 2) == 1))
        q += sign;
    return int(q);
}

PlanZoomLayout ComputePlanZoom(int tenths, int baseColumnWidth)
{
    const int z = ClampPlanZoom(tenths);
    PlanZoomLayout l;
    l.LeftDayWidth = ZoomedSize(76, z);
    l.LeftLessonWidth = ZoomedSize(82, z);
    // The panel is the sum of its rounded columns, not a rounded sum, so the two fill it exactly:
    // at 13 tenths they are 99 and 107, together 206, where scaling 158 would give 205.
    l.LeftPanelWidth = l.LeftDayWidth + l.LeftLessonWidth;
    l.RowHeight = ZoomedSize(21, z);
    l.ColumnWidth = ZoomedSize(baseColumnWidth, z);
    l.CellButtonHeight = l.RowHeight - 4;
    l.CellButtonWidth = l.RowHeight - 2;
    // The extra 40 pixels are added after zooming and stay the same at every zoom.
    l.TeacherColumnWidth = l.ColumnWidth + 40;
    return l;
}

// --- the paint decision ---

CellPaint BuildCellPaint(const ProjectData& d, const PlanEditState& state, const PlanView& view,
                         const PlanGridDrawOptions& options, int column, int gridRow, bool selected, int rowHeight)
{
    // Fills are decided in order and a later one replaces an earlier: block source, drag lines,
    // split row, highlight, then header or lesson. Moving one of these steps changes which state
    // shows when several hold.
    CellPaint paint;
    const int zoom = ClampPlanZoom(view.ZoomTenths());
    paint.Ellipsis = options.BaseColumnWidth >= DetailColumnWidth ? QStringLiteral("...") : QString();
    // Both font heights follow the row: at 10 tenths a row of 21 gives 21 - 8 - 2 = 11 here and 13
    // for lessons. The floor of 1 keeps them positive in very low rows.
    paint.SilverFontHeight = std::max(1, rowHeight - ZoomedSize(8, zoom) - 2);
    paint.LessonFontHeight = std::max(1, rowHeight - ZoomedSize(6, zoom) - 2);
    const int planRow = gridRow - 1;

    // Highlight, block and drag fills.
    bool highlighted = selected && state.BlockState == BlockNone;
    if (gridRow >= 1 && column == state.BlockColumn) {
        if (state.BlockState == BlockSelecting || state.BlockState == BlockSelected) {
            if (Between(planRow, state.BlockFirstRow, state.BlockLastRow))
                highlighted = true;
        } else if (state.BlockState == BlockMoving) {
            // A moving block shows twice. With rows 3 to 5 and target 7 the length is 3, so rows 3
            // to 5 turn green and rows 7 to 9 are highlighted as the landing place; where the two
            // overlap, the highlight wins.
            const int first = std::min(state.BlockFirstRow, state.BlockLastRow);
            const int length = std::abs(state.BlockLastRow - state.BlockFirstRow) + 1;
            if (planRow >= first && planRow < first + length)
                paint.Fill = plancolour::PaleGreen;
            const int target = state.BlockTargetRow;
            if (planRow >= target && planRow < target + length) {
                highlighted = true;
                paint.BlockSides = true;
                paint.BlockTop = planRow == target;
                paint.BlockBottom = planRow == target + length - 1;
            }
        }
    }
    // A pressed lesson counts as dragged once it has moved; until then no line turns green.
    const bool dragMoved = state.DraggingLesson == 1 && state.DragMoved != 0;
    const bool inSourceLine = column == state.DragSourceColumn || gridRow == state.DragSourceRow;
    if (dragMoved && inSourceLine)
        paint.Fill = plancolour::PaleGreen;
    if (state.SplitDialogRow >= 0 && planRow == state.SplitDialogRow)
        paint.Fill = plancolour::PaleGreen;
    bool pink = false;
    if (highlighted) {
        // Pink marks a highlighted cell in neither the dragged lesson's column nor its row.
        pink = dragMoved && !inSourceLine;
        paint.Fill = pink ? plancolour::Pink : plancolour::Highlight;
        paint.Frame = CellFrame::Grey;
    }

    // Column header.
    if (gridRow == 0) {
        paint.Header = true;
        if (IsElectiveColumn(d, column))
            paint.Fill = plancolour::HeaderElective;
        paint.HeaderText = PlanColumnHeader(d, column);
        qint32 unassigned = 0;
        qint32 mismatch = 0;
        // A header sums the errors of its whole column, walking every plan row each time it is
        // built. The options hide the triangles but leave ColumnErrorCount as counted.
        for (int r = 0; r < d.Plan.size(); ++r) {
            const CellErrorCounts e = CountCellErrors(d, r + 1, column);
            unassigned += e.UnassignedCount;
            mismatch += e.MismatchCount;
        }
        paint.ColumnErrorCount = unassigned + mismatch;
        paint.BlueTriangle = unassigned > 0 && options.ShowUnassigned;
        paint.RedTriangle = mismatch > 0 && options.ShowMismatch;
        paint.SilverTopLine = true;
        return paint;
    }
    if (gridRow < 1)
        return paint;

    // The cell can be null when the plan has no such place; each later use checks for that,
    // directly or through hasLesson.
    const Tkomorka* cell = CellAt(d, planRow, column);
    const int shown = ShownSlot(d);
    const bool hasLesson = cell && cell->Weeks[shown].HasLesson();

    // The silver texts of an empty cell; a lesson would cover them.
    if (cell && !hasLesson) {
        if (IsElectiveColumn(d, column)) {
            QString message;
            // This check takes the grid row, counted from 1, while the clash check below takes the
            // plan row, counted from 0.
            const MembersBusy busy = CheckElectiveMembersBusy(d, column, gridRow, message);
            if (busy.Busy && busy.BusyCohort >= 1) {
                const Tklasa* k = ClassAt(d, busy.BusyCohort, busy.BusyClassIndex);
                paint.MemberText = QString::number(busy.BusyCohort) + (k ? k->Symbol.str() : QString());
            }
        }
        const ElectiveClash clash = CheckElectiveClash(d, column, planRow, false);
        if (!clash.Clear) {
            if (IsElectiveColumn(d, column)) {
                paint.SilverText = QStringLiteral("Inna klasa");
            } else {
                // In an ordinary class's column the text names the profile of the elective group
                // that clashes, or says it has none.
                const Tklasa* group = ColumnClass(d, clash.ClashColumn);
                const Tprzedmiot* subject = group ? SubjectOf(d, group->Profiles[0]) : nullptr;
                paint.SilverText = subject ? subject->ShortName.str() : QStringLiteral("bez profilu");
            }
        }
    }

    if (hasLesson) {
        const Tlekcja& slot = cell->Weeks[shown];
        const bool ownDragCell = state.DraggingLesson == 1 && column == state.DragSourceColumn
            && gridRow == state.DragSourceRow;
        paint.HasLesson = true;
        // A highlighted lesson keeps the highlight or pink instead of its own colour, so the
        // selection stays visible with coloured cells on.
        if (highlighted) {
            if (!pink)
                paint.Fill = plancolour::Highlight;
            paint.Frame = ownDragCell ? CellFrame::DottedGrey : CellFrame::Silver;
        } else {
            // For a lesson not highlighted the last match wins: plain lesson colour, subject
            // colour, elective colour, then the cell the drag began in.
            paint.Fill = plancolour::Lesson;
            const Tprzedmiot* subject = SubjectOf(d, slot.Subject);
            if (options.ColouredCells && subject)
                paint.Fill = FromWindowsColour(subject->Colour);
            if (slot.IsElective == 1)
                paint.Fill = plancolour::ElectiveLesson;
            if (dragMoved && !inSourceLine)
                paint.Hatch = CellHatch::DragForward;
            if (ownDragCell) {
                paint.Fill = plancolour::Highlight;
                paint.Frame = CellFrame::DottedGrey;
            }
        }
        paint.LessonEdges = true;
        if (state.DraggingLesson == 1) {
            // While dragging, each lesson of the dragged subject in the shown week gets blue text,
            // the dragged one included. The source row is a grid row, hence the minus one.
            const Tkomorka* source = CellAt(d, state.DragSourceRow - 1, state.DragSourceColumn);
            if (source && source->Weeks[shown].Subject == slot.Subject)
                paint.TextColour = Qt::blue;
        }
        if (const Tprzedmiot* subject = SubjectOf(d, slot.Subject))
            paint.SubjectText = subject->ShortName.str();
        const Tsala* room = RoomOf(d, slot.Room);
        // The leading blank separates room from subject, and the fitting of lesson texts counts on
        // it. Narrow columns leave the room out.
        if (view.RoomNumbersShown() && room && options.BaseColumnWidth >= DetailColumnWidth)
            paint.RoomText = QLatin1Char(' ') % room->Symbol.str(); // one allocation, not two
    }

    // Errors are counted for empty cells too, so a triangle can stand in a cell without a lesson.
    const CellErrorCounts errors = CountCellErrors(d, gridRow, column);
    paint.BlueTriangle = errors.UnassignedCount > 0 && options.ShowUnassigned;
    paint.RedTriangle = errors.MismatchCount > 0 && options.ShowMismatch;
    paint.WhiteTriangleOutline = options.ColouredCells;

    // Alternate weeks: the shown slot is empty while another holds a lesson.
    if (cell && shown > 1 && !hasLesson) {
        bool other = false;
        for (int w = 1; w <= WeekSlots; ++w)
            other = other || (w != shown && cell->Weeks[w].HasLesson());
        // The hatch tells whether the shown week belongs to the cell's rotation: with rotation 2,
        // week 2 gets WeekForward and week 3 gets WeekCross.
        if (other)
            paint.Hatch = shown <= cell->Rotation ? CellHatch::WeekForward : CellHatch::WeekCross;
    }

    // The clash mark shows while a block or lesson is on the move; a mark left in the state
    // afterwards is not drawn.
    const bool marking = (state.BlockMouseDown == 1 && state.BlockState == BlockMoving) || dragMoved;
    if (marking && state.ClashMarkKind != ClashMarkNone && column == state.ClashMarkColumn
        && gridRow == state.ClashMarkRow)
        paint.ClashFrame = state.ClashMarkKind;
    return paint;
}

// --- the left panel ---

LeftPanelPaintSpec BuildLeftPanelSpec(const ProjectData& d, const PlanEditState& state, int column, int gridRow,
                                      const QString& dayText, const QString& lessonText, int rowHeight,
                                      int zoomTenths)
{
    LeftPanelPaintSpec paint;
    const int perDay = d.HoursPerDay > 0 ? d.HoursPerDay : 12;
    // Every second day is grey: with 12 hours a day, grid rows 1 to 12 keep the default fill and
    // rows 13 to 24 turn grey.
    if (gridRow >= 1 && ((gridRow - 1) / perDay) % 2 == 1)
        paint.Fill = plancolour::LeftPanelGrey;
    // The split dialog's row is tested after the day's shade, so its green replaces the grey.
    if (gridRow >= 1 && state.SplitDialogRow >= 0 && gridRow - 1 == state.SplitDialogRow) {
        paint.Fill = plancolour::PaleGreen;
        paint.Bold = true;
    }
    paint.FontHeight = std::max(1, rowHeight - ZoomedSize(6, ClampPlanZoom(zoomTenths)) - 2);
    if (gridRow >= 1) {
        if (column == 1) {
            paint.Text = lessonText;
        } else if (column == 0) {
            bool ok = false;
            // The day arrives as a number in text form; text that is no number leaves the cell
            // blank, not named after day 0.
            const int day = dayText.toInt(&ok);
            paint.Text = ok ? DayName(day) : QString();
            // Days count from 0, so the last one, PlanDayCount - 1, is the Sunday drawn in red.
            if (ok && day == PlanDayCount - 1)
                paint.TextColour = plancolour::SundayRed;
        }
    }
    paint.SilverTopLine = gridRow == 0;
    paint.SilverLeftLine = column == 0;
    return paint;
}

} // namespace quib
