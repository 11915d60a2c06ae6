/*
 * Turns one grid position of the split dialog into a finished paint decision, changing neither the
 * working copy nor the view. Ground and selection are settled first for every position; the
 * header, rotation and week rows then each fill their own part. Only a week row goes on to the
 * taken text, the lesson and the clash marker. Text is cut and laid out by the widths the caller's
 * measure function reports.
 */
#include "timetable/SplitCellPaint.h"

#include "timetable/PlanAccess.h"
#include "timetable/PlanGridPaint.h"

namespace quib {
namespace {

constexpr int WeekSlots = 4;
constexpr int RotationRow = WeekSlots + 1; // below the weeks

QColor FromWindowsColour(qint32 colour)
{
    // The low byte is red and the third byte blue: 0x00FF8000 gives red 0, green 128, blue 255.
    const quint32 v = quint32(colour);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

const QString Ellipsis = QStringLiteral("...");

// A taken slot's text stays whole while it fits with a blank after it, else
// it loses characters from its end until it fits with the ellipsis.
QString CutTakenText(QString text, int limit, const SplitTextMeasure& measure)
{
    if (measure(text + QLatin1Char(' '), SplitTextFont::Taken) <= limit)
        return text;
    // Stops at an empty text, so a cell too narrow even for the ellipsis still gets the ellipsis
    // alone.
    while (!text.isEmpty() && measure(text + Ellipsis, SplitTextFont::Taken) > limit)
        text.chop(1);
    return text + Ellipsis;
}

} // namespace

SplitCellPaint BuildSplitCellPaint(const SplitWorkingCopy& copy, const SplitGridView& view, int column, int row,
                                   int cellWidth, const SplitTextMeasure& measure)
{
    SplitCellPaint paint;
    const bool moving = copy.DragMoving();
    const bool weekRow = row >= 1 && row <= WeekSlots;
    const bool selected = weekRow && column == view.SelectedColumn && row == view.SelectedRow;
    const bool inSourceLine = moving && (column == copy.SplitDragColumn || row == copy.SplitDragWeek);
    const Tkomorka* cell = column >= 0 && column < copy.Columns.size() ? &copy.Columns[column] : nullptr;
    const QColor selectedColour = moving && !inSourceLine ? plancolour::Pink : plancolour::Highlight;

    // The source tint wins over the cross hatching, and the hatching over the selection: with
    // rotation 2, week rows 3 and 4 are hatched even when selected.
    if (inSourceLine)
        paint.Ground = SplitGround::SourceTint;
    else if (cell && weekRow && row > cell->Rotation)
        paint.Ground = SplitGround::RotationCross;
    else
        paint.Ground = selected ? SplitGround::None : SplitGround::White;
    paint.Selected = selected;
    if (selected)
        paint.SelectedFill = selectedColour;
    if (!cell || row < 0 || row > RotationRow)
        return paint;

    if (row == 0) {
        paint.Kind = SplitCellKind::Header;
        paint.ElectiveHeader = copy.IsElectiveColumn(column);
        paint.HeaderKind = copy.HeaderKind(column);
        paint.HeaderName = copy.HeaderName(column);
        return paint;
    }
    if (row == RotationRow) {
        paint.Kind = SplitCellKind::Rotation;
        paint.RotationText = SplitWorkingCopy::RotationText(cell->Rotation);
        paint.Blocked = cell->SplitState < 0;
        return paint;
    }

    paint.Kind = SplitCellKind::Week;
    // The header, the rotation row and rows outside the grid have returned by now, so the row is
    // 1..4 and indexes Weeks directly.
    const int week = row;
    const QString taken = copy.ElectiveClashText(column, week);
    if (!taken.isEmpty())
        paint.TakenText = CutTakenText(taken, cellWidth - 8, measure);

    const ProjectData& d = copy.Data();
    const Tlekcja& slot = cell->Weeks[week];
    if (slot.HasLesson()) {
        const Tprzedmiot* subject = plan::SubjectOf(d, slot.Subject);
        paint.HasLesson = true;
        paint.LessonFill = plancolour::Lesson;
        // Selection beats the elective colour, which beats the subject's own; without a subject
        // the plain lesson colour stays.
        if (selected)
            paint.LessonFill = selectedColour;
        else if (slot.IsElective == 1)
            paint.LessonFill = plancolour::ElectiveLesson;
        else if (view.ColouredCells && subject)
            paint.LessonFill = FromWindowsColour(subject->Colour);
        paint.DragHatch = moving && !inSourceLine;
        paint.SourceFrame = copy.SplitDragArmed == 1 && column == copy.SplitDragColumn && week == copy.SplitDragWeek;

        // Laid out as the timetable grid lays out its cells, with the
        // dialog's margins: a blank between subject and room, the room 4
        // pixels from the right edge, apart while narrower than the cell
        // less 10.
        const QString name = subject ? subject->ShortName.str() : QString();
        const Tsala* room = plan::RoomOf(d, slot.Room);
        // The leading blank is measured with the room, so the gap counts towards the fit; it is
        // trimmed off after the layout.
        const QString roomText = room ? QLatin1Char(' ') + room->Symbol.str() : QString();
        const LessonTextLayout layout = LayoutLessonText(
            name, roomText, Ellipsis, cellWidth, 0,
            [&measure](const QString& text, int) { return measure(text, SplitTextFont::Lesson); },
            SplitLessonMargins);
        paint.CentredText = layout.Centred;
        paint.RightText = layout.RightAlign.trimmed();
        paint.CentredSpan = layout.CentredSpan;
    }

    // Tied to the running drag, so a mark still held in the working copy is not painted once the
    // drag has ended.
    if (moving && copy.SplitClashMarkKind != ClashMarkNone && column == copy.SplitClashMarkColumn
        && week == copy.SplitClashMarkWeek)
        paint.ClashFrame = copy.SplitClashMarkKind;
    return paint;
}

} // namespace quib
