// The frame of every printout and the four timetable printouts.
#include "printing/Printouts.h"

#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace quib {

const std::array<const char*, 7> ShortDayNames = {"Pn", "Wt", "Śr", "Cz", "Pi", "So", "N"};

// Packs sizes greedily into 1-based, inclusive ranges. With sizes 30, 40, 50 and a limit of 80,
// the first two make 70; the third would make 120, so {1, 2} is closed and {3, 3} follows. An
// empty list gives no ranges.
QList<QPair<int, int>> TileRanges(const QList<double>& sizes, double limit)
{
    QList<QPair<int, int>> ranges;
    const int n = int(sizes.size());
    double s = 0;
    int first = 1;
    int k = 1;
    while (k <= n) {
        // The first size of a page column always goes in, so one larger
        // than the limit stands alone and the packing ends.
        if (k == first || s + sizes[k - 1] <= limit) {
            s += sizes[k - 1];
            ++k;
        } else {
            // k stays where it is: the size that did not fit is tried again as the first of the
            // next range, where it is always taken, so the loop moves on.
            ranges.append({first, k - 1});
            s = 0;
            first = k;
        }
    }
    // The loop closes a range only when a size overflows it, so the last open one is added here.
    // With n = 0, first is still 1 and nothing is added.
    if (first <= n)
        ranges.append({first, n});
    return ranges;
}

namespace {

void CentredText(PageCanvas& c, double x, double y, double w, double h, const QString& text)
{
    c.TextOut(x + w / 2 - c.TextWidth(text) / 2, y + h / 2 - c.TextHeight(text) / 2, text);
}

// Plan rows run day after day, HoursPerDay rows to each. With 8 hours a day, row 17 gives 17 / 8 =
// 2, the third day; zero hours give day 0 instead of a division by zero.
int DayOfRow(const ProjectData& d, int planRow)
{
    return d.HoursPerDay > 0 ? planRow / d.HoursPerDay : 0;
}

QString LessonTextOfRow(const QList<PlanRowLabel>& labels, int planRow)
{
    return planRow >= 0 && planRow < labels.size() ? labels[planRow].Lesson : QString();
}

// The closing space matters to VerticalWordWrap, which tests a word against the limit only on
// reaching a space: without it the last word would be joined to the line unmeasured.
QString TeacherHeaderName(const Tnauczyciel& t)
{
    return TeacherTitleText(t.Title) + t.Surname.str() + QLatin1Char(' ') + t.FirstName.str() + QLatin1Char(' ');
}

// Lines of a name not wider than `limit`, written upwards side by side.
void VerticalWordWrap(PageCanvas& c, const QString& name, double x, double y, double hh, double limit)
{
    QString line;
    QString word;
    int k = 0;
    // Each further line is set one text height to the right of the one before, and all of them
    // start at the cell's bottom edge.
    const double step = c.TextHeight(name);
    for (const QChar ch : name) {
        if (ch != QLatin1Char(' ')) {
            word += ch;
            continue;
        }
        if (c.TextWidth(line + word + QLatin1Char(' ')) <= limit) {
            line += word + QLatin1Char(' ');
        } else {
            // The full line is written out and the word that did not fit opens the next one, so a
            // word is never split.
            c.TextOut(x + 1 + k * step, y + hh - 1, line);
            ++k;
            line = word + QLatin1Char(' ');
        }
        word.clear();
    }
    c.TextOut(x + 1 + k * step, y + hh - 1, line + QLatin1Char(' ') + word);
}

// What every page of the general timetables (kinds 1 and 5) is cut from:
// the grid's column widths and row heights, tiled over the pages.
struct GeneralGrid {
    bool teachers = false;
    bool names = false;       // kind 5: the subjects' names, so wider cells
    // Distance of the grid from the page margins, the same on every page; BuildGeneralTimetable
    // sets 1.0 for teachers and 0.5 for classes.
    double inset = 0.5;
    QList<double> widths;     // the day, the hour, then the data columns
    QList<double> heights;    // the header, then the plan rows
    // Ranges from TileRanges, 1-based and inclusive, into widths and heights. Entry 1 of heights
    // is the header, so only the first row of pages carries it.
    QList<QPair<int, int>> columnRanges;
    QList<QPair<int, int>> rowRanges;
    QList<PlanRowLabel> labels;
    PageSetup setup;
    int PageCount() const { return int(columnRanges.size() * rowRanges.size()); }
};

// Page `page` (1-based, row by row) of the grid on the context's canvas;
// run only for the state it leaves, it sets what its drawing sets and
// draws nothing (frames, texts and lines change no state).
void DrawGeneralPage(const PrintContext& ctx, const GeneralGrid& g, int page, CellRun run = CellRun::Draw)
{
    const ProjectData& d = ctx.d;
    const PrintCellSizes& z = ctx.sizes;
    const PrintFont& font = ctx.o.Font;
    const bool teachers = g.teachers;
    const int C = int(g.columnRanges.size());
    // Pages are numbered from 1, row by row. With C = 3, page 5 gives 4 / 3 = 1 and 4 % 3 = 1: the
    // second row range and the second column range.
    const QPair<int, int> rows = g.rowRanges[(page - 1) / C];
    const QPair<int, int> columns = g.columnRanges[(page - 1) % C];
    PageCanvas& canvas = ctx.canvas();
    const bool draw = run == CellRun::Draw;
    double y = g.setup.MarginTop + g.inset;
    for (int i = rows.first; i <= rows.second; ++i) {
        const double h = g.heights[i - 1];
        double x = g.setup.MarginLeft + g.inset;
        for (int j = columns.first; j <= columns.second; ++j) {
            const double cw = g.widths[j - 1];
            if (i == 1 && j == 1) {
                // The corner cell covers the day and the hour columns together, so x moves on by
                // both widths here and the j == 2 step of the header row adds nothing.
                const double both = z.DayWidth + z.HourWidth;
                if (draw) {
                    canvas.Rectangle(x, y, x + both, y + h);
                    CentredText(canvas, x, y, both, h,
                                teachers ? QStringLiteral("Plan zajęć dla nauczycieli")
                                         : QStringLiteral("Plan Lekcji"));
                }
                x += both;
                continue;
            }
            if (i == 1 && j == 2)
                continue;
            // Grid row 1 is the header, so grid row 2 is plan row 0. In the same way data columns
            // start at j = 3, which is why the headers below use j - 3.
            const int planRow = i - 2;
            // Day, hour and class header cells leave no state behind, so a state-only run passes
            // over them. Teacher headers and lesson cells still have to run, as they set the font
            // size, the pen or the font angle.
            if (!draw && (j <= 2 || (i == 1 && !teachers))) {
                // Frames and texts alone.
            } else if (j == 1) {
                // The clamp keeps the index inside the seven short names even if the plan holds
                // more rows than a week has.
                const int day = DayOfRow(d, planRow);
                canvas.TextBox(x, y, x + cw, y + h, QString::fromUtf8(ShortDayNames[size_t(std::clamp(day, 0, 6))]),
                               TextBoxKind::Centred);
            } else if (j == 2) {
                canvas.Rectangle(x, y, x + cw, y + h);
                CentredText(canvas, x, y, cw, h, LessonTextOfRow(g.labels, planRow));
            } else if (i == 1 && !teachers) {
                canvas.Rectangle(x, y, x + cw, y + h);
                CentredText(canvas, x, y, cw, h, PlanColumnHeader(d, j - 3));
            } else if (i == 1) {
                const Tnauczyciel& t = d.Teachers[j - 3];
                const QString name = draw ? TeacherHeaderName(t) : QString();
                canvas.SetFontSize(font.Size);
                if (draw)
                    canvas.Rectangle(x, y, x + cw, y + h);
                // The frame is already drawn, so the pen is cleared while the name is written and
                // put back after it; otherwise the frames of the following cells would be missing.
                canvas.Pen().Clear = true;
                if (!draw) {
                    // The upward names leave the font's angle at 0.
                    if (!g.names)
                        SetPrintFontAngle(canvas, 0);
                } else if (g.names) {
                    canvas.TextBox(x + 1, y + 1, x + cw - 1, y + h - 1, name,
                                   canvas.TextWidth(name) < cw - 2 ? TextBoxKind::Centred : TextBoxKind::Wrapped);
                } else {
                    // The name runs upwards from the bottom of the cell, so its width is measured
                    // against the cell's height. The angle goes back to 0 afterwards, or the
                    // lessons below would be turned as well.
                    SetPrintFontAngle(canvas, 900);
                    const double limit = h - 1;
                    if (canvas.TextWidth(name) <= limit)
                        canvas.TextOut(x + 1, y + h - 1, name);
                    else
                        VerticalWordWrap(canvas, name, x, y, h, limit);
                    SetPrintFontAngle(canvas, 0);
                }
                canvas.Pen().Clear = false;
            } else {
                if (draw)
                    canvas.Rectangle(x, y, x + cw, y + h);
                if (teachers)
                    DrawTeacherPlanCell(ctx, i, j, x, y, cw, h, run);
                else
                    DrawClassPlanCell(ctx, i, j, x, y, cw, h, run);
                // The next cell starts from the printout's font size, whatever size the cell
                // drawing left.
                canvas.SetFontSize(font.Size);
            }
            x += cw;
        }
        y += h;
    }
}

// The pages of a general timetable, drawn from a copy of what the build
// read (the project may change before a page is first shown), with the
// elective groups' lessons merged into every class column.
class GeneralPages : public PageSource {
public:
    // The merge works on d_, this object's own copy, so the project's plan is untouched. It is
    // done once here, before any page is drawn, and only for classes; column numbers passed to it
    // count from 1.
    GeneralPages(const PrintContext& ctx, GeneralGrid grid)
        : d_(ctx.d), o_(ctx.o), teacherPlan_(ctx.teacherPlan), sizes_(ctx.sizes), days_(ctx.days),
          roomPrefix_(ctx.roomPrefix), grid_(std::move(grid)), unused_(ctx.surface.Canvas().Measurer())
    {
        if (!grid_.teachers)
            for (int c = 1; c <= d_.PlanColumns.size(); ++c)
                MergeElectivesIntoClassColumn(d_, c);
    }

    void DrawPage(int page, PageCanvas& canvas) const override
    {
        // Each call builds its context over the stored copies. unused_ only fills the surface's
        // place, and is mutable because this const method has to pass it as a non-const reference.
        PrintContext ctx{d_, o_, unused_, teacherPlan_, sizes_, days_, roomPrefix_};
        ctx.pageCanvas = &canvas;
        DrawGeneralPage(ctx, grid_, page);
    }
    // The pages before one asked for are run for their state alone, so
    // their cells' texts are neither made nor fitted.
    void PassPage(int page, PageCanvas& canvas) const override
    {
        // Uses the same walk over the cells as DrawPage, so the canvas ends in the state a real
        // drawing of this page would leave for the next one.
        PrintContext ctx{d_, o_, unused_, teacherPlan_, sizes_, days_, roomPrefix_};
        ctx.pageCanvas = &canvas;
        DrawGeneralPage(ctx, grid_, page, CellRun::StateOnly);
    }

private:
    ProjectData d_;
    PrintOptions o_;
    TeacherPlanTable teacherPlan_;
    PrintCellSizes sizes_;
    int days_;
    QString roomPrefix_;
    GeneralGrid grid_;
    // The context's surface, which a page never touches: it draws on the
    // canvas it is given.
    mutable NullSurface unused_;
};

// Kinds 1 and 5: the grid tiled over as many pages as the printable area
// needs. The pages are counted here; the surface draws them.
void BuildGeneralTimetable(const PrintContext& ctx, const ProjectData& d, bool teachers)
{
    PrintSurface& surface = ctx.surface;
    const PrintCellSizes& z = ctx.sizes;
    GeneralGrid g;
    g.teachers = teachers;
    g.names = ctx.o.TeachersSubjects;
    const double w = teachers ? (g.names ? z.CellWidth : z.NarrowWidth) : z.CellWidth;
    const double rh = z.RowHeight;
    // Teacher names written upwards need a tall header of six rows; names that wrap across the
    // wider cells of kind 5 need two, and class names one.
    const double hh = teachers ? (g.names ? 2 * rh : 6 * rh) : rh;
    const int dataColumns = teachers ? int(d.Teachers.size()) : int(d.PlanColumns.size());
    // The printed rows are bounded by the plan as well as by the days chosen: 8 hours over 5 days
    // ask for 40 rows, but a plan of 32 gives 32, so no cell is drawn beyond its end.
    const int planRows = std::min<int>(d.HoursPerDay * ctx.days, int(d.Plan.size()));
    g.inset = teachers ? 1.0 : 0.5;

    surface.SetTitle(teachers ? QStringLiteral("Quib - Ogólny plan zajęć dla nauczycieli")
                              : QStringLiteral("Quib - Ogólny plan lekcji"));

    // The order has to match DrawGeneralPage, which takes column 1 as the day, column 2 as the
    // hour and the rest as data.
    g.widths = {double(z.DayWidth), double(z.HourWidth)};
    for (int j = 0; j < dataColumns; ++j)
        g.widths.append(w);
    g.heights = {hh};
    for (int i = 0; i < planRows; ++i)
        g.heights.append(rh);

    g.setup = surface.Setup();
    g.columnRanges = TileRanges(g.widths, g.setup.PrintableWidth());
    g.rowRanges = TileRanges(g.heights, g.setup.PrintableHeight());
    // One row of the page grid holds as many pages as there are column ranges, matching the row by
    // row numbering of DrawGeneralPage.
    surface.SetGridWidth(int(g.columnRanges.size()));
    surface.ClearPages();
    // Counting up from what the surface reports makes the result independent of how many pages
    // ClearPages leaves. widths has at least two entries and heights one, so there is always a
    // page to draw.
    while (surface.PageCount() < g.PageCount())
        surface.AddPage();

    PageCanvas& c = surface.Canvas();
    c.SetFont(ctx.o.Font);
    c.Pen().Colour = ColourBlack;
    c.Pen().Width = 1;
    g.labels = PlanRowLabels(d);
    // g is moved away here and must not be read afterwards; its labels therefore have to be filled
    // in before this line. The page source owns copies of everything else it needs.
    surface.DrawPagesOf(std::make_shared<const GeneralPages>(ctx, std::move(g)));
}

// One slot of a sheet cell, whatever its source.
struct SheetSlot {
    bool Lesson = false;
    QString Text;
    // 1-based number of the room in Rooms; 0 or a number past the list prints no room.
    qint32 Room = 0;
    bool Elective = false;
};

struct SheetCell {
    // Slot 0 stays unused so that the indices match Weeks, which is also read from 1 to 4.
    std::array<SheetSlot, 5> Slots; // [1..4]
    // 2, 3 or 4 adds a note under a cell's only lesson; other values add nothing.
    int Rotation = 0;
};

// Kinds 2 and 6: days against lesson hours on one page.
void DrawWeeklySheet(const PrintContext& ctx, const QString& heading, int headingExtra, const QString& hourHeader,
                     bool longDayNames, double cw, bool rooms, bool fill,
                     const std::function<SheetCell(int planRow)>& cellAt)
{
    const ProjectData& d = ctx.d;
    PageCanvas& c = ctx.canvas();
    const PrintFont& font = ctx.o.Font;
    const double hw = ctx.sizes.HourWidth;
    const double rh = ctx.sizes.RowHeight;
    const int days = ctx.days;

    PrintFont headingFont = font;
    headingFont.Size = font.Size + headingExtra;
    c.SetFont(headingFont);
    c.TextOut(10, 10, heading);
    c.SetFontSize(font.Size);
    const double y0 = 10 + c.TextHeight(heading) + 4;
    c.Brush().Clear = true;

    CentredText(c, 10, y0, hw, rh, hourHeader);
    for (int day = 1; day <= days; ++day)
        CentredText(c, 10 + hw + (day - 1) * cw, y0, cw, rh,
                    longDayNames ? DayName(day - 1) : QString::fromUtf8(ShortDayNames[size_t(day - 1)]));

    const QList<PlanRowLabel> labels = PlanRowLabels(d);
    double p = y0 + rh;
    for (int a = 1; a <= d.HoursPerDay; ++a) {
        // S is the top line of this hour, p the line being written and U the lowest line reached
        // on any day. If Monday has one lesson and Tuesday three, U ends two row heights below S
        // and the hour takes three lines on every day.
        const double S = p;
        double U = 0;
        for (int day = 1; day <= days; ++day) {
            const double x = 10 + hw + (day - 1) * cw;
            // The plan keeps whole days one after another. With 8 hours a day, hour 2 of day 3 is
            // row 2 * 8 + 1 = 17.
            const int planRow = (day - 1) * d.HoursPerDay + a - 1;
            const SheetCell K = cellAt(planRow);
            // The number of lessons in the cell decides whether the rotation note below has a
            // place: it is written only beside a single lesson.
            int n = 0;
            for (int s = 1; s <= 4; ++s)
                n += K.Slots[s].Lesson ? 1 : 0;
            p = S;
            for (int s = 1; s <= 4; ++s) {
                QString T;
                QString M;
                bool set = false;
                // Reads p by reference, so it must be called after p has moved to the line being
                // filled. It leaves a clear brush and a black pen, which the texts and the grid
                // rely on, and it does so even when nothing is filled.
                auto fillRect = [&](bool elective) {
                    const ColourRef colour = elective ? ctx.o.ElectiveColour : ctx.o.SubjectColour;
                    c.Brush().Clear = false;
                    c.Brush().Colour = colour;
                    c.Pen().Colour = colour;
                    if (fill)
                        c.Rectangle(x + 0.5, p + 0.5, x + cw - 0.5, p + rh - 0.5);
                    c.Brush().Colour = ColourWhite;
                    c.Brush().Clear = true;
                    c.Pen().Colour = ColourBlack;
                };
                const SheetSlot& slot = K.Slots[s];
                if (slot.Lesson) {
                    // Only filled slots move the line down, so lessons in slots 1 and 3 stand on
                    // the first and second line with no gap between them.
                    if (s > 1)
                        p += rh;
                    T = slot.Text;
                    if (rooms && slot.Room > 0 && slot.Room <= d.Rooms.size())
                        M = ctx.roomPrefix + d.Rooms[slot.Room - 1].Symbol.str();
                    fillRect(slot.Elective);
                    set = true;
                } else if (s == 2 && n == 1 && K.Rotation >= 2 && K.Rotation <= 4) {
                    static const char* const notes[] = {"Co dwa tygodnie", "Co trzy tygodnie", "Co cztery tygodnie"};
                    // The note takes a line of its own under the lesson, in a font two sizes
                    // smaller; the size is put back once the text is written.
                    p += rh;
                    c.SetFontSize(font.Size - 2);
                    T = QString::fromUtf8(notes[K.Rotation - 2]);
                    // The note's line gets the same colour as the lesson it belongs to. As n is 1
                    // here, the loop finds exactly one lesson.
                    bool elective = false;
                    for (int q = 1; q <= 4; ++q)
                        if (K.Slots[q].Lesson)
                            elective = K.Slots[q].Elective;
                    fillRect(elective);
                    set = true;
                }
                if (set) {
                    // Beside the room text (1 mm and 2 mm in) it keeps clear of it.
                    T = rooms ? FitBesideRoom(c, T, M, cw, 3) : FitWithEllipsis(c, T, M, cw, 2, 2);
                    if (rooms) {
                        // The lesson starts 1 from the left edge and the room ends 2 from the
                        // right, each centred in height on its own. A rotation note has an empty
                        // M, so nothing appears on its right.
                        c.TextOut(x + 1, p + rh / 2 - c.TextHeight(T) / 2, T);
                        c.TextOut(x + cw - 2 - c.TextWidth(M), p + rh / 2 - c.TextHeight(M) / 2, M);
                    } else {
                        c.TextOut(x - 1 + cw / 2 - c.TextWidth(T) / 2, p + rh / 2 - c.TextHeight(T) / 2, T);
                    }
                    c.SetFontSize(font.Size);
                }
                U = std::max(U, p);
            }
        }
        // The next hour starts below the fullest day, not below the last one written. The hour's
        // label goes on the first line S only.
        p = U;
        CentredText(c, 10, S, hw, rh, LessonTextOfRow(labels, a - 1));
        p += rh;
    }

    const double E = p;
    // Every line is rh high, so the division gives a whole number apart from rounding errors,
    // which lround removes. Eight hours, two of them with two lines, give P = 10.
    const int P = int(std::lround((E - (y0 + rh)) / rh));
    // The frames come after the fills and texts, so the brush has to be clear or they would cover
    // what is already written.
    c.Brush().Clear = true;
    for (int q = 0; q < P; ++q) {
        const double top = y0 + rh + q * rh;
        c.Rectangle(10, top, 10 + hw, top + rh);
        for (int day = 1; day <= days; ++day)
            c.Rectangle(10 + hw + (day - 1) * cw, top, 10 + hw + day * cw, top + rh);
    }
    c.Brush().Clear = false;
    // The thick outline runs from the header row's top at y0 down to E and closes on its starting
    // point; the width then goes back to 1 for whatever is drawn next.
    c.Pen().Width = 7;
    const double right = 10 + hw + days * cw;
    c.MoveTo(10, y0);
    c.LineTo(right, y0);
    c.LineTo(right, E);
    c.LineTo(10, E);
    c.LineTo(10, y0);
    c.Pen().Width = 1;
}

void BuildClassSheet(const PrintContext& ctx)
{
    const ProjectData& d = ctx.d;
    ctx.surface.SetTitle(QStringLiteral("Quib - Plan lekcji dla klasy"));
    if (d.Cohorts.isEmpty())
        return;
    int cohort = d.CurrentCohort;
    int classIndex = d.CurrentClass;
    // With no class chosen yet the sheet shows the first class.
    if (cohort < 1 || classIndex < 1) {
        cohort = 1;
        classIndex = 1;
    }
    // The column counts from 0, negative meaning none, while MergedColumnCells below takes it from
    // 1, hence the + 1 there.
    const int column = plan::ColumnOfClass(d, cohort, classIndex);
    // The order of the tests matters: the cohort is checked before it is used to index Cohorts. On
    // a failure the sheet stays empty with its title already set.
    if (column < 0 || cohort > d.Cohorts.size() || classIndex > d.Cohorts[cohort - 1].size())
        return;
    const Tklasa& k = d.Cohorts[cohort - 1][classIndex - 1];
    QString tutor = QStringLiteral("  brak wychowawcy");
    // FormTutor counts from 1; 0 or a number past the list keeps the text for a missing tutor.
    if (k.FormTutor > 0 && k.FormTutor <= d.Teachers.size()) {
        const Tnauczyciel& t = d.Teachers[k.FormTutor - 1];
        tutor = QStringLiteral("  Wychowawca klasy: ") + TeacherTitleText(t.Title) + t.FirstName.str()
            + QLatin1Char(' ') + t.Surname.str();
    }
    const QString classText = QString::number(cohort) + k.Symbol.str();
    // The class's column with its groups' lessons, read aside so the plan
    // itself stays as it is.
    const QList<Tkomorka> cells = MergedColumnCells(d, column + 1);
    DrawWeeklySheet(ctx, QStringLiteral("Plan lekcji dla klasy ") + classText + tutor, 0,
                    QStringLiteral("Klasa ") + classText, true, ctx.sizes.CellWidth, ctx.o.ClassRooms,
                    ctx.o.ClassFill, [&](int planRow) {
                        SheetCell cell;
                        // A row outside the plan gives an empty cell, so the sheet keeps its full
                        // number of hours even when the plan is shorter.
                        if (planRow < 0 || planRow >= cells.size())
                            return cell;
                        const Tkomorka& src = cells[planRow];
                        cell.Rotation = src.Rotation;
                        for (int s = 1; s <= 4; ++s) {
                            const Tlekcja& l = src.Weeks[s];
                            if (l.Subject <= 0)
                                continue;
                            // A subject number past the list still counts as a lesson: its line is
                            // kept and coloured, only the text is empty.
                            cell.Slots[s].Lesson = true;
                            cell.Slots[s].Text = l.Subject <= d.Subjects.size()
                                ? d.Subjects[l.Subject - 1].ShortName.str() : QString();
                            cell.Slots[s].Room = l.Room;
                            cell.Slots[s].Elective = l.IsElective != 0;
                        }
                        return cell;
                    });
}

bool BuildTeacherSheet(const PrintContext& ctx)
{
    const ProjectData& d = ctx.d;
    ctx.surface.SetTitle(QStringLiteral("Quib - Plan zajęć dla nauczyciela"));
    const int teacher = ctx.o.Teacher;
    // The teacher counts from 0 here, unlike the 1-based cohort and class. False reaches the
    // caller as ShowThumbnails.
    if (teacher < 0 || teacher >= d.Teachers.size())
        return false;
    const Tnauczyciel& t = d.Teachers[teacher];
    // This one option chooses long day names, the wider cells and the subject's name after the
    // class label, because the longer text needs the room.
    const bool subjects = ctx.o.TeacherSubject;
    DrawWeeklySheet(ctx, TeacherTitleText(t.Title) + t.Surname.str() + QLatin1Char(' ') + t.FirstName.str(), 2,
                    QStringLiteral("Plan zajęć"), subjects,
                    subjects ? ctx.sizes.CellWidth : ctx.sizes.NarrowWidth, ctx.o.TeacherRooms, ctx.o.TeacherFill,
                    [&](int planRow) {
                        SheetCell cell;
                        // The table is checked in both directions, as its rows may be fewer than
                        // the sheet asks for or shorter than the teacher list.
                        if (planRow < 0 || planRow >= ctx.teacherPlan.size()
                            || teacher >= ctx.teacherPlan[planRow].size())
                            return cell;
                        const Tkomorkanauczyciela& src = ctx.teacherPlan[planRow][teacher];
                        cell.Rotation = src.Rotation;
                        for (int s = 1; s <= 4; ++s) {
                            const Tlekcjanauczyciela& l = src.Weeks[s];
                            if (l.Subject <= 0)
                                continue;
                            QString text = ColumnClassLabel(d, l.Column);
                            // A class label 1a and a short name mat give "1a mat "; without
                            // subjects the label stands alone.
                            if (subjects) {
                                const QString subject = l.Subject <= d.Subjects.size()
                                    ? d.Subjects[l.Subject - 1].ShortName.str() : QString();
                                text += QLatin1Char(' ') + subject + QLatin1Char(' ');
                            }
                            cell.Slots[s].Lesson = true;
                            cell.Slots[s].Text = text;
                            cell.Slots[s].Room = l.Room;
                            cell.Slots[s].Elective = l.IsElective != 0;
                        }
                        return cell;
                    });
    return true;
}

// Puts Plan back whatever way the build ends.
class PlanCopyScope {
public:
    explicit PlanCopyScope(ProjectData& d) : d_(d) { SavePlanCopy(d_); }
    ~PlanCopyScope() { RestorePlanCopy(d_); }
    // A copied scope would restore Plan a second time when it is destroyed, so copying is ruled
    // out.
    PlanCopyScope(const PlanCopyScope&) = delete;
    PlanCopyScope& operator=(const PlanCopyScope&) = delete;

private:
    ProjectData& d_;
};

} // namespace

PrintoutResult BuildPrintout(ProjectData& d, const PrintOptions& options, PrintSurface& surface,
                             const TeacherPlanTable& teacherPlan)
{
    PrintContext ctx{d, options, surface, teacherPlan, ReadPrintCellSizes(), PrintedDayCount(options.WeekdayRange),
                     options.RoomPrefix ? QStringLiteral("s.") : QString()};
    PrintoutResult result;
    // Lives until the function returns, so whatever a builder below does to Plan is undone on
    // every path out of the switch.
    PlanCopyScope copy(d);
    // Every build starts from the same canvas, so a printout comes out the
    // same whatever was built before it.
    surface.Canvas().SetState(CanvasState{});
    surface.Canvas().Brush().Colour = ColourWhite;
    // A starting value for all kinds; the general timetables replace it with their own number of
    // page columns.
    surface.SetGridWidth(4);
    switch (d.PrintKind) {
    case PrintGeneralTimetable:
        BuildGeneralTimetable(ctx, d, false);
        break;
    case PrintTeachersTimetable:
        BuildGeneralTimetable(ctx, d, true);
        break;
    case PrintClassTimetable:
        // The two sheet kinds get their pages cleared and the font set here, while
        // BuildGeneralTimetable does both itself.
        surface.ClearPages();
        surface.Canvas().SetFont(options.Font);
        BuildClassSheet(ctx);
        break;
    case PrintTeacherTimetable:
        surface.ClearPages();
        surface.Canvas().SetFont(options.Font);
        result.ShowThumbnails = BuildTeacherSheet(ctx);
        break;
    case PrintTeacherList:
        BuildTeacherList(ctx);
        break;
    case PrintClassList:
        BuildClassList(ctx);
        break;
    // An unknown kind leaves the pages as they were, though the canvas state and the grid width
    // have already been reset.
    default:
        break;
    }
    return result;
}

} // namespace quib
