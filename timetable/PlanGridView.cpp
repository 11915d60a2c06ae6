#include "timetable/PlanGridView.h"

#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace quib {
namespace {

constexpr int WeekSlots = 4;

const Tkomorka* CellAt(const ProjectData& d, int planRow, int column)
{
    if (planRow < 0 || planRow >= d.Plan.size())
        return nullptr;
    const PlanRow& row = d.Plan[planRow];
    if (column < 0 || column >= row.size())
        return nullptr;
    return &row[column];
}

const Tklasa* ClassAt(const ProjectData& d, int cohort, int classIndex)
{
    if (cohort < 1 || cohort > d.Cohorts.size())
        return nullptr;
    const auto& entries = d.Cohorts[cohort - 1];
    if (classIndex < 1 || classIndex > entries.size())
        return nullptr;
    return &entries[classIndex - 1];
}

const Tklasa* ColumnClass(const ProjectData& d, int column)
{
    if (column < 0 || column >= d.PlanColumns.size())
        return nullptr;
    const Tkolumna& c = d.PlanColumns[column];
    return ClassAt(d, c.Cohort, c.ClassIndex);
}

bool IsElectiveColumn(const ProjectData& d, int column)
{
    const int limit = int(std::clamp<qsizetype>(d.ClassColumnCount, 0, d.PlanColumns.size()));
    return column >= limit && column < d.PlanColumns.size();
}

const Tprzedmiot* SubjectOf(const ProjectData& d, qint32 subject)
{
    return subject >= 1 && subject <= d.Subjects.size() ? &d.Subjects[subject - 1] : nullptr;
}

const Tsala* RoomOf(const ProjectData& d, qint32 room)
{
    return room >= 1 && room <= d.Rooms.size() ? &d.Rooms[room - 1] : nullptr;
}

int ShownSlot(const ProjectData& d) { return d.ShownWeek >= 1 && d.ShownWeek <= WeekSlots ? d.ShownWeek : 1; }

QColor FromWindowsColour(qint32 colour)
{
    const quint32 c = quint32(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

// A font whose lines are `height` pixels high (ascent and descent), as the
// cell sizes were measured; Tahoma, else a font of the same build.
QFont CellFont(int height, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, height * 85 / 100));
    font.setBold(bold);
    return font;
}

} // namespace

QString DayName(int day)
{
    static const char* const names[PlanDayCount] = {"Poniedziałek", "Wtorek",  "Środa",    "Czwartek",
                                                    "Piątek",       "Sobota", "Niedziela"};
    return day >= 0 && day < PlanDayCount ? QString::fromUtf8(names[day]) : QString();
}

QString CohortOrdinal(int cohort)
{
    static const char* const ordinals[10] = {"pierwszych", "drugich",  "trzecich",  "czwartych",  "piątych",
                                             "szóstych",   "siódmych", "ósmych",    "dziewiątych", "dziesiątych"};
    if (cohort >= 1 && cohort <= 10)
        return QString::fromUtf8(ordinals[cohort - 1]);
    return QString::number(cohort) + QStringLiteral("-stych");
}

QString TeacherDisplayName(const ProjectData& d, qint32 teacher)
{
    if (teacher < 1 || teacher > d.Teachers.size())
        return {};
    const Tnauczyciel& t = d.Teachers[teacher - 1];
    const QString title = t.Title < TeacherTitles.size() ? QString::fromUtf8(TeacherTitles[t.Title]) : QString();
    return title + t.FirstName.str() + QLatin1Char(' ') + t.Surname.str();
}

// --- zoom ---

int ClampPlanZoom(int tenths) { return std::clamp(tenths, MinPlanZoomTenths, MaxPlanZoomTenths); }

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
    l.LeftPanelWidth = l.LeftDayWidth + l.LeftLessonWidth;
    l.RowHeight = ZoomedSize(21, z);
    l.ColumnWidth = ZoomedSize(baseColumnWidth, z);
    l.CellButtonHeight = l.RowHeight - 4;
    l.CellButtonWidth = l.RowHeight - 2;
    l.TeacherColumnWidth = l.ColumnWidth + 40;
    return l;
}

// --- the paint decision ---

CellPaintSpec BuildCellPaintSpec(const ProjectData& d, const PlanEditState& state, const PlanViewOptions& options,
                                 int column, int gridRow, bool selected, int rowHeight)
{
    CellPaintSpec spec;
    const int zoom = ClampPlanZoom(options.ZoomTenths);
    spec.Ellipsis = options.BaseColumnWidth >= DetailColumnWidth ? QStringLiteral("...") : QString();
    spec.SilverFontHeight = std::max(1, rowHeight - ZoomedSize(8, zoom) - 2);
    spec.LessonFontHeight = std::max(1, rowHeight - ZoomedSize(6, zoom) - 2);
    const int planRow = gridRow - 1;

    // Highlight, block and drag fills.
    bool highlighted = selected && state.BlockState == 0;
    if (gridRow >= 1 && column == state.BlockColumn) {
        if (state.BlockState == 1 || state.BlockState == 2) {
            if (Between(planRow, state.BlockFirstRow, state.BlockLastRow))
                highlighted = true;
        } else if (state.BlockState == 3) {
            const int first = std::min(state.BlockFirstRow, state.BlockLastRow);
            const int length = std::abs(state.BlockLastRow - state.BlockFirstRow) + 1;
            if (planRow >= first && planRow < first + length)
                spec.Fill = plancolour::PaleGreen;
            const int target = state.BlockTargetRow;
            if (planRow >= target && planRow < target + length) {
                highlighted = true;
                spec.BlockSides = true;
                spec.BlockTop = planRow == target;
                spec.BlockBottom = planRow == target + length - 1;
            }
        }
    }
    const bool dragMoved = state.DraggingLesson == 1 && state.DragMoved != 0;
    const bool inSourceLine = column == state.DragSourceColumn || gridRow == state.DragSourceRow;
    if (dragMoved && inSourceLine)
        spec.Fill = plancolour::PaleGreen;
    if (state.SplitDialogRow >= 0 && planRow == state.SplitDialogRow)
        spec.Fill = plancolour::PaleGreen;
    bool pink = false;
    if (highlighted) {
        pink = dragMoved && !inSourceLine;
        spec.Fill = pink ? plancolour::Pink : plancolour::Highlight;
        spec.Frame = CellFrame::Grey;
    }

    // Column header.
    if (gridRow == 0) {
        spec.Header = true;
        if (IsElectiveColumn(d, column))
            spec.Fill = plancolour::HeaderElective;
        spec.HeaderText = PlanColumnHeader(d, column);
        qint32 unassigned = 0;
        qint32 mismatch = 0;
        for (int r = 0; r < d.Plan.size(); ++r) {
            const CellErrors e = CollectCellErrors(d, r + 1, column);
            unassigned += e.UnassignedCount;
            mismatch += e.MismatchCount;
        }
        spec.ColumnErrorCount = unassigned + mismatch;
        spec.BlueTriangle = unassigned > 0 && options.ShowUnassigned;
        spec.RedTriangle = mismatch > 0 && options.ShowMismatch;
        spec.SilverTopLine = true;
        return spec;
    }
    if (gridRow < 1)
        return spec;

    const Tkomorka* cell = CellAt(d, planRow, column);
    const int shown = ShownSlot(d);
    const bool hasLesson = cell && cell->Weeks[shown].HasLesson();

    // The silver texts of an empty cell; a lesson would cover them.
    if (cell && !hasLesson) {
        if (IsElectiveColumn(d, column)) {
            QString message;
            const MembersBusy busy = CheckElectiveMembersBusy(d, column, gridRow, message);
            if (busy.Busy && busy.BusyCohort >= 1) {
                const Tklasa* k = ClassAt(d, busy.BusyCohort, busy.BusyClassIndex);
                spec.MemberText = QString::number(busy.BusyCohort) + (k ? k->Symbol.str() : QString());
            }
        }
        const ElectiveClash clash = CheckElectiveClash(d, column, planRow, false);
        if (!clash.Clear) {
            if (IsElectiveColumn(d, column)) {
                spec.SilverText = QStringLiteral("Inna klasa");
            } else {
                const Tklasa* group = ColumnClass(d, clash.ClashColumn);
                const Tprzedmiot* subject = group ? SubjectOf(d, group->Profiles[0]) : nullptr;
                spec.SilverText = subject ? subject->ShortName.str() : QStringLiteral("bez profilu");
            }
        }
    }

    if (hasLesson) {
        const Tlekcja& slot = cell->Weeks[shown];
        const bool ownDragCell = state.DraggingLesson == 1 && column == state.DragSourceColumn
            && gridRow == state.DragSourceRow;
        spec.HasLesson = true;
        if (highlighted) {
            if (!pink)
                spec.Fill = plancolour::Highlight;
            spec.Frame = ownDragCell ? CellFrame::DottedGrey : CellFrame::Silver;
        } else {
            spec.Fill = plancolour::Lesson;
            const Tprzedmiot* subject = SubjectOf(d, slot.Subject);
            if (options.ColouredCells && subject)
                spec.Fill = FromWindowsColour(subject->Colour);
            if (slot.IsElective == 1)
                spec.Fill = plancolour::ElectiveLesson;
            if (dragMoved && !inSourceLine)
                spec.Hatch = CellHatch::DragForward;
            if (ownDragCell) {
                spec.Fill = plancolour::Highlight;
                spec.Frame = CellFrame::DottedGrey;
            }
        }
        spec.LessonEdges = true;
        if (state.DraggingLesson == 1) {
            const Tkomorka* source = CellAt(d, state.DragSourceRow - 1, state.DragSourceColumn);
            if (source && source->Weeks[shown].Subject == slot.Subject)
                spec.TextColour = Qt::blue;
        }
        if (const Tprzedmiot* subject = SubjectOf(d, slot.Subject))
            spec.SubjectText = subject->ShortName.str();
        const Tsala* room = RoomOf(d, slot.Room);
        if (options.ShowRooms && room && options.BaseColumnWidth >= DetailColumnWidth)
            spec.RoomText = QLatin1Char(' ') + room->Symbol.str();
    }

    const CellErrors errors = CollectCellErrors(d, gridRow, column);
    spec.BlueTriangle = errors.UnassignedCount > 0 && options.ShowUnassigned;
    spec.RedTriangle = errors.MismatchCount > 0 && options.ShowMismatch;
    spec.WhiteTriangleOutline = options.ColouredCells;

    // Alternate weeks: the shown slot is empty while another holds a lesson.
    if (cell && shown > 1 && !hasLesson) {
        bool other = false;
        for (int w = 1; w <= WeekSlots; ++w)
            other = other || (w != shown && cell->Weeks[w].HasLesson());
        if (other)
            spec.Hatch = shown <= cell->Rotation ? CellHatch::WeekForward : CellHatch::WeekCross;
    }

    const bool marking = (state.BlockMouseDown == 1 && state.BlockState == 3) || dragMoved;
    if (marking && state.ClashMarkKind != ClashMarkNone && column == state.ClashMarkColumn
        && gridRow == state.ClashMarkRow)
        spec.ClashFrame = state.ClashMarkKind;
    return spec;
}

QString FitCellText(const QString& text, const QString& ellipsis, const QString& suffix, int maxWidth,
                    int fontHeight, const TextMeasure& measure)
{
    if (measure(text + suffix, fontHeight) < maxWidth)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && measure(cut + ellipsis + suffix, fontHeight) >= maxWidth)
        cut.chop(1);
    return cut + ellipsis;
}

LessonTextLayout LayoutLessonText(const QString& subject, const QString& room, const QString& ellipsis,
                                  int columnWidth, int fontHeight, const TextMeasure& measure)
{
    LessonTextLayout layout;
    const int room14 = columnWidth - 14;
    if (!room.isEmpty() && measure(subject + QLatin1Char(' ') + room, fontHeight) < room14) {
        layout.Centred = subject;
        layout.RightAlign = room;
        return layout;
    }
    if (room.isEmpty() && measure(subject, fontHeight) < room14) {
        layout.Centred = subject;
        return layout;
    }
    layout.Centred = FitCellText(subject, ellipsis, room, room14, fontHeight, measure) + room;
    return layout;
}

namespace {

void DrawTriangle(QPainter& p, const QPointF& corner, qreal dx, qreal dy, const QColor& fill, const QColor& outline)
{
    QPainterPath path;
    path.moveTo(corner);
    path.lineTo(corner.x() + dx, corner.y());
    path.lineTo(corner.x(), corner.y() + dy);
    path.closeSubpath();
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPath(path);
}

} // namespace

struct PlanCellPainter::Fonts {
    struct Entry {
        QFont Font;
        QFontMetrics Metrics;
    };
    std::map<int, Entry> ByKey;
};

PlanCellPainter::PlanCellPainter()
    : fonts_(std::make_unique<Fonts>())
{
}

PlanCellPainter::~PlanCellPainter() = default;

const QFont& PlanCellPainter::Font(int height, bool bold)
{
    const int key = std::max(1, height) * 2 + (bold ? 1 : 0);
    auto it = fonts_->ByKey.find(key);
    if (it == fonts_->ByKey.end()) {
        const QFont font = CellFont(height, bold);
        it = fonts_->ByKey.emplace(key, Fonts::Entry{font, QFontMetrics(font)}).first;
    }
    return it->second.Font;
}

int PlanCellPainter::Measure(const QString& text, int height)
{
    Font(height);
    return fonts_->ByKey.at(std::max(1, height) * 2).Metrics.horizontalAdvance(text);
}

void PaintPlanCell(QPainter& painter, const QRect& rect, const CellPaintSpec& spec)
{
    PlanCellPainter cells;
    cells.Paint(painter, rect, spec);
}

void PaintLeftPanelCell(QPainter& painter, const QRect& rect, const LeftPanelPaintSpec& spec)
{
    PlanCellPainter cells;
    cells.PaintLeftPanel(painter, rect, spec);
}

void PlanCellPainter::Paint(QPainter& p, const QRect& rect, const CellPaintSpec& spec)
{
    const TextMeasure measure = [this](const QString& text, int height) { return Measure(text, height); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect inner = rect.adjusted(0, 0, -1, -1);
    p.fillRect(rect, Qt::white);
    p.setPen(plancolour::Outline);
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);

    p.fillRect(rect.adjusted(1, 1, -1, -1), spec.Fill);
    if (spec.Frame == CellFrame::Grey) {
        p.setPen(plancolour::Grey);
        p.drawRect(inner);
    }

    const int height = rect.height();
    if (spec.Header) {
        p.setPen(Qt::black);
        p.setFont(Font(spec.LessonFontHeight));
        p.drawText(rect, Qt::AlignCenter, spec.HeaderText);
    }
    if (!spec.MemberText.isEmpty()) {
        p.setPen(plancolour::Silver);
        // Size 7: seven points at the screen's 96 dots an inch.
        p.setFont(Font(10));
        p.drawText(rect, Qt::AlignCenter, spec.MemberText);
    }
    if (!spec.SilverText.isEmpty()) {
        p.setPen(plancolour::Silver);
        p.setFont(Font(spec.SilverFontHeight));
        const QString text = FitCellText(spec.SilverText, spec.Ellipsis, QStringLiteral(" "), rect.width() - 8,
                                         spec.SilverFontHeight, measure);
        p.drawText(rect, Qt::AlignCenter, text);
    }

    if (spec.HasLesson) {
        p.fillRect(rect.adjusted(1, 1, -1, -1), spec.Fill);
        if (spec.Hatch == CellHatch::DragForward)
            p.fillRect(rect.adjusted(1, 1, -1, -1), QBrush(plancolour::Grey, Qt::FDiagPattern));
        if (spec.Frame == CellFrame::Silver) {
            p.setPen(plancolour::Silver);
            p.drawRect(inner);
        } else if (spec.Frame == CellFrame::DottedGrey) {
            p.setPen(QPen(plancolour::Grey, 1, Qt::DotLine));
            p.drawRect(inner);
        }
        if (spec.LessonEdges) {
            p.setPen(plancolour::Grey);
            p.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
            p.drawLine(rect.left() + 1, rect.top() + 1, rect.left() + 1, rect.bottom() - 1);
        }
        p.setPen(spec.TextColour);
        p.setFont(Font(spec.LessonFontHeight));
        const LessonTextLayout layout = LayoutLessonText(spec.SubjectText, spec.RoomText, spec.Ellipsis,
                                                         rect.width(), spec.LessonFontHeight, measure);
        p.drawText(rect, Qt::AlignCenter, layout.Centred);
        if (!layout.RightAlign.isEmpty())
            p.drawText(rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, layout.RightAlign);
    }

    const int leg = height / 3;
    if (spec.BlueTriangle) {
        const QColor outline = spec.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::blue);
        DrawTriangle(p, QPointF(rect.right() - 4, rect.bottom() - 4), -leg, -leg, Qt::blue, outline);
    }
    if (spec.RedTriangle) {
        const QColor outline = spec.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::red);
        DrawTriangle(p, QPointF(rect.left() + 2, rect.top() + 2), leg, leg, Qt::red, outline);
    }
    if (spec.SilverTopLine) {
        p.setPen(plancolour::Silver);
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    }

    if (spec.Hatch == CellHatch::WeekForward)
        p.fillRect(rect.adjusted(1, 1, -1, -1), QBrush(plancolour::Lesson, Qt::FDiagPattern));
    else if (spec.Hatch == CellHatch::WeekCross)
        p.fillRect(rect.adjusted(1, 1, -1, -1), QBrush(plancolour::WeekCross, Qt::DiagCrossPattern));

    if (spec.ClashFrame != ClashMarkNone) {
        const QColor colour = spec.ClashFrame == ClashMarkElective ? QColor(Qt::red) : QColor(Qt::blue);
        p.setPen(QPen(colour, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }

    if (spec.BlockSides || spec.BlockTop || spec.BlockBottom) {
        const QColor black(Qt::black);
        if (spec.BlockSides) {
            p.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), black);
            p.fillRect(QRect(rect.right() - 2, rect.top(), 3, rect.height()), black);
        }
        if (spec.BlockTop)
            p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 3), black);
        if (spec.BlockBottom)
            p.fillRect(QRect(rect.left(), rect.bottom() - 2, rect.width(), 3), black);
    }
    p.restore();
}

// --- the left panel ---

LeftPanelPaintSpec BuildLeftPanelSpec(const ProjectData& d, const PlanEditState& state, int column, int gridRow,
                                      const QString& dayText, const QString& lessonText, int rowHeight,
                                      int zoomTenths)
{
    LeftPanelPaintSpec spec;
    const int perDay = d.HoursPerDay > 0 ? d.HoursPerDay : 12;
    if (gridRow >= 1 && ((gridRow - 1) / perDay) % 2 == 1)
        spec.Fill = plancolour::LeftPanelGrey;
    if (gridRow >= 1 && state.SplitDialogRow >= 0 && gridRow - 1 == state.SplitDialogRow) {
        spec.Fill = plancolour::PaleGreen;
        spec.Bold = true;
    }
    spec.FontHeight = std::max(1, rowHeight - ZoomedSize(6, ClampPlanZoom(zoomTenths)) - 2);
    if (gridRow >= 1) {
        if (column == 1) {
            spec.Text = lessonText;
        } else if (column == 0) {
            bool ok = false;
            const int day = dayText.toInt(&ok);
            spec.Text = ok ? DayName(day) : QString();
            if (ok && day == PlanDayCount - 1)
                spec.TextColour = plancolour::SundayRed;
        }
    }
    spec.SilverTopLine = gridRow == 0;
    spec.SilverLeftLine = column == 0;
    return spec;
}

void PlanCellPainter::PaintLeftPanel(QPainter& p, const QRect& rect, const LeftPanelPaintSpec& spec)
{
    p.save();
    p.fillRect(rect, spec.Fill);
    p.setPen(plancolour::Silver);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (!spec.Text.isEmpty()) {
        p.setPen(spec.TextColour);
        p.setFont(Font(spec.FontHeight, spec.Bold));
        p.drawText(rect, Qt::AlignCenter, spec.Text);
    }
    p.setPen(plancolour::Silver);
    if (spec.SilverTopLine)
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    if (spec.SilverLeftLine)
        p.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    p.restore();
}

} // namespace quib
