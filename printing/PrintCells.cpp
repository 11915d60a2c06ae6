// The contents of one printed timetable cell, the plan copy around every
// build and the elective merge.
#include "printing/Printouts.h"

#include "timetable/PlanAccess.h"

#include <algorithm>
#include <vector>

namespace quib {

void SavePlanCopy(ProjectData& d)
{
    d.PlanBackup = d.Plan;
}

void RestorePlanCopy(ProjectData& d)
{
    // A build never changes the plan's shape, so the copy is the plan
    // again as a whole; cell by cell only for a plan of another shape.
    bool sameShape = d.Plan.size() == d.PlanBackup.size();
    for (qsizetype r = 0; sameShape && r < d.Plan.size(); ++r)
        sameShape = d.Plan[r].size() == d.PlanBackup[r].size();
    if (sameShape) {
        d.Plan = d.PlanBackup;
    } else {
        for (qsizetype r = 0; r < d.Plan.size() && r < d.PlanBackup.size(); ++r)
            for (qsizetype k = 0; k < d.Plan[r].size() && k < d.PlanBackup[r].size(); ++k)
                d.Plan[r][k] = d.PlanBackup[r][k];
    }
    d.PlanBackup.clear();
}

namespace {

// A folded cell (week 1 holding the lesson of week j, slot j marked) gets
// the lesson back into slot j, the fold read as the rules read it.
void Unfold(Tkomorka& k)
{
    const int j = FoldedWeek(k);
    if (j == 0 || !k.Weeks[1].HasLesson())
        return;
    k.Weeks[j] = k.Weeks[1];
    k.Weeks[1].Subject = 0;
}

// The class cell k with the elective cell's lessons, both unfolded: every
// week slot of the elective that holds a lesson replaces k's.
void MergeElectiveLessons(Tkomorka& k, Tkomorka elective)
{
    Unfold(k);
    Unfold(elective);
    for (int w = 1; w <= 4; ++w)
        if (elective.Weeks[w].Subject > 0)
            k.Weeks[w] = elective.Weeks[w];
}

using plan::ColumnClass;

// The elective columns (from 1, in order) whose groups list column c's
// class among their members.
std::vector<int> GroupsListing(const ProjectData& d, int c)
{
    const qint32 code = MemberCode(d.PlanColumns[c - 1].Cohort, d.PlanColumns[c - 1].ClassIndex);
    std::vector<int> groups;
    for (int e = d.ClassColumnCount + 1; e <= d.PlanColumns.size(); ++e) {
        const Tklasa* group = ColumnClass(d, e - 1);
        if (!group)
            continue;
        for (int i = 0; i < std::min<int>(group->CurriculumCount, MaxCurriculum); ++i)
            if (group->Curriculum[size_t(i)] == code) {
                groups.push_back(e);
                break;
            }
    }
    return groups;
}

} // namespace

QList<Tkomorka> MergedColumnCells(const ProjectData& d, int c)
{
    QList<Tkomorka> cells;
    if (c < 1 || c > d.PlanColumns.size())
        return cells;
    cells.reserve(d.Plan.size());
    for (const PlanRow& row : d.Plan)
        cells.append(c - 1 < row.size() ? row[c - 1] : Tkomorka{});
    for (const int e : GroupsListing(d, c)) {
        for (qsizetype p = 0; p < d.Plan.size(); ++p) {
            const PlanRow& row = d.Plan[p];
            if (e - 1 >= row.size() || row[e - 1].Weeks[1].Subject <= 0)
                continue;
            MergeElectiveLessons(cells[p], row[e - 1]);
        }
    }
    return cells;
}

void MergeElectivesIntoClassColumn(ProjectData& d, int c)
{
    if (c < 1 || c > d.PlanColumns.size())
        return;
    const ProjectData& read = d;
    // Only the rows where a group listing the class has a lesson can
    // change: the column is merged there alone, in place, group by group
    // as the merged cells are.
    const std::vector<int> groups = GroupsListing(read, c);
    if (std::find(groups.begin(), groups.end(), c) != groups.end()) {
        // A group listing its own column reads the cells it writes: merged
        // whole, from the column as it was.
        const QList<Tkomorka> cells = MergedColumnCells(read, c);
        for (qsizetype p = 0; p < cells.size(); ++p)
            if (c - 1 < read.Plan[p].size() && !(read.Plan[p][c - 1] == cells[p]))
                d.Plan[p][c - 1] = cells[p];
        return;
    }
    for (const int e : groups) {
        for (qsizetype p = 0; p < read.Plan.size(); ++p) {
            const PlanRow& row = read.Plan[p];
            if (e - 1 >= row.size() || row[e - 1].Weeks[1].Subject <= 0 || c - 1 >= row.size())
                continue;
            Tkomorka k = row[c - 1];
            MergeElectiveLessons(k, row[e - 1]);
            // Only the rows that change are written, so the others stay
            // shared with the plan copy.
            if (!(row[c - 1] == k))
                d.Plan[p][c - 1] = k;
        }
    }
}

void SetPrintFontAngle(PageCanvas& canvas, int angle)
{
    PrintFont font = canvas.Font();
    font.Angle = angle;
    canvas.SetFont(font);
}

QString FitWithEllipsis(const PageCanvas& canvas, const QString& x, const QString& y, double w, double startSlack,
                        double cutSlack)
{
    if (x.isEmpty())
        return x;
    const double room = w - canvas.TextWidth(y);
    if (canvas.TextWidth(x) < room - startSlack)
        return x;
    // The longest start of x that fits with "...", none when even "..."
    // does not fit.
    const QString dots = QStringLiteral("...");
    return x.left(canvas.Measurer().LongestStartBefore(canvas.Font(), x, dots, room - cutSlack)) + dots;
}

QString FitBesideRoom(const PageCanvas& canvas, const QString& x, const QString& y, double w, double indents)
{
    // The plain fit leaves x up to 2 mm over the room text.
    const double slack = indents + 0.5;
    const QString fitted = FitWithEllipsis(canvas, x, y, w, slack, slack);
    if (fitted != x && canvas.TextWidth(fitted) >= w - canvas.TextWidth(y) - slack)
        return {};
    return fitted;
}

void ShrinkFontToHeight(PageCanvas& canvas, double limit)
{
    const QString sample = QStringLiteral("AZazjóg");
    while (canvas.TextHeight(sample) > limit && canvas.Font().Size > 1)
        canvas.SetFontSize(canvas.Font().Size - 1);
}

namespace {

// What one cell drawer hands the shared layout.
struct CellTexts {
    std::array<QString, 5> Main; // [1..4]
    std::array<QString, 5> Room;
    int Used = 0;                // slots 1..4 holding a lesson
    int Rotation = 0;
    bool Elective = false;       // the fill's elective mark (week 1)
    bool Fill = false;
    bool Rooms = false;
    QString Note;                // the one-lesson note, empty for none
    QString InfoLine2;
    double InfoLine2Offset = 0.2;
};

void FillLesson(PageCanvas& c, const PrintContext& ctx, const CellTexts& t, double l, double top, double w, double h)
{
    c.Brush().Clear = false;
    c.Brush().Colour = t.Elective ? ctx.o.ElectiveColour : ctx.o.SubjectColour;
    if (t.Fill)
        c.Rectangle(l, top, l + w, top + h);
    c.Brush().Colour = ColourWhite;
    c.Brush().Clear = true;
    c.Pen().Colour = ColourBlack;
}

// A lesson's main text: beside the room text (2 mm in from either edge) it
// keeps clear of it; centred alone it takes the plain fit.
QString FitMain(const PageCanvas& c, const CellTexts& t, const QString& x, const QString& room, double w)
{
    return t.Rooms ? FitBesideRoom(c, x, room, w, 4) : FitWithEllipsis(c, x, room, w);
}

// The ways a lesson cell is laid out, by its rotation and how many of its
// slots hold a lesson; a cell of no way draws nothing.
enum class CellShape { None, OneWeek, OneOfMany, Both, Info };

CellShape ShapeOf(const CellTexts& t)
{
    const int r = t.Rotation;
    const int n = t.Used;
    if (r == 1)
        return CellShape::OneWeek;
    if (r > 1 && n == 1)
        return CellShape::OneOfMany;
    if (r == 2 && n == 2)
        return CellShape::Both;
    if (r > 2 && n > 1)
        return CellShape::Info;
    return CellShape::None;
}

// What a lesson cell sets on the canvas before its texts, which set nothing
// that outlasts them: the font shrunk to the cell and the fill.
void StartCell(const PrintContext& ctx, const CellTexts& t, CellShape shape, double l, double top, double w, double h)
{
    PageCanvas& c = ctx.canvas();
    if (shape == CellShape::OneOfMany)
        ShrinkFontToHeight(c, h * 2 / 3);
    else if (shape == CellShape::Both || shape == CellShape::Info)
        ShrinkFontToHeight(c, h * 3 / 4 - 1);
    FillLesson(c, ctx, t, l, top, w, h);
}

void DrawCellLayout(const PrintContext& ctx, const CellTexts& t, double l, double top, double w, double h)
{
    PageCanvas& c = ctx.canvas();
    const CellShape shape = ShapeOf(t);
    if (shape == CellShape::None)
        return;
    StartCell(ctx, t, shape, l, top, w, h);
    switch (shape) {
    case CellShape::None:
        break;
    case CellShape::OneWeek: {
        const QString m = t.Room[1];
        const QString s = FitMain(c, t, t.Main[1], m, w);
        if (t.Rooms) {
            c.TextOut(l + 2, top + h / 2 - c.TextHeight(s) / 2, s);
            c.TextOut(l + w - 2 - c.TextWidth(m), top + h / 2 - c.TextHeight(m) / 2, m);
        } else {
            c.TextOut(l + w / 2 - c.TextWidth(s) / 2, top + h / 2 - c.TextHeight(s) / 2, s);
        }
        break;
    }
    case CellShape::OneOfMany: {
        const QString m = t.Room[1];
        const QString s = FitMain(c, t, t.Main[1], m, w);
        const int size = c.Font().Size;
        if (t.Rooms) {
            c.TextOut(l + 2, top + 0.2, s);
            c.SetFontSize(size - 2);
            if (!t.Note.isEmpty())
                c.TextOut(l + 2, top + 0.4 + c.TextHeight(s), t.Note);
            c.SetFontSize(size);
            c.TextOut(l + w - 2 - c.TextWidth(m), top + 0.2, m);
        } else {
            c.TextOut(l + w / 2 - c.TextWidth(s) / 2, top + 0.5, s);
            c.SetFontSize(size - 2);
            if (!t.Note.isEmpty())
                c.TextOut(l + w / 2 - c.TextWidth(t.Note) / 2, top + 0.4 + c.TextHeight(s), t.Note);
            c.SetFontSize(size);
        }
        break;
    }
    case CellShape::Both: {
        const QString s1 = FitMain(c, t, t.Main[1], t.Room[1], w);
        const QString s2 = FitMain(c, t, t.Main[2], t.Room[2], w);
        const double second = top + c.TextHeight(s1) - 0.2;
        if (t.Rooms) {
            c.TextOut(l + 2, top, s1);
            c.TextOut(l + w - 2 - c.TextWidth(t.Room[1]), top, t.Room[1]);
            c.TextOut(l + 2, second, s2);
            c.TextOut(l + w - 2 - c.TextWidth(t.Room[2]), second, t.Room[2]);
        } else {
            c.TextOut(l + w / 2 - c.TextWidth(s1) / 2, top, s1);
            c.TextOut(l + w / 2 - c.TextWidth(s2) / 2, second, s2);
        }
        break;
    }
    case CellShape::Info: {
        const QString line1 = FitWithEllipsis(c, QStringLiteral("Informacje"), {}, w);
        const QString line2 = FitWithEllipsis(c, t.InfoLine2, {}, w);
        c.TextOut(l + w / 2 - c.TextWidth(line1) / 2, top, line1);
        c.TextOut(l + w / 2 - c.TextWidth(line2) / 2, top + c.TextHeight(line1) - t.InfoLine2Offset, line2);
        break;
    }
    }
}

// A cell run only for the state it leaves: what it sets before its texts.
void PassCellLayout(const PrintContext& ctx, const CellTexts& t, double l, double top, double w, double h)
{
    const CellShape shape = ShapeOf(t);
    if (shape != CellShape::None)
        StartCell(ctx, t, shape, l, top, w, h);
}

QString SubjectText(const ProjectData& d, qint32 subject)
{
    return (subject > 0 && subject <= d.Subjects.size()) ? d.Subjects[subject - 1].ShortName.str() : QString();
}

QString RoomText(const PrintContext& ctx, qint32 room, bool shown)
{
    if (!shown || room <= 0 || room > ctx.d.Rooms.size())
        return {};
    return ctx.roomPrefix + std::as_const(ctx.d.Rooms)[room - 1].Symbol.str();
}

QString OneLessonNote(int rotation, bool longNote)
{
    static const char* const longNotes[] = {"Raz na dwa tygodnie", "Raz na trzy tygodnie", "Raz na cztery tygodnie"};
    static const char* const shortNotes[] = {"Co dwa tyg.", "Co trzy tyg.", "Co cztery tyg."};
    // A damaged file may hold a larger rotation: such a cell gets no note.
    if (rotation < 2 || rotation > 4)
        return {};
    return QString::fromUtf8(longNote ? longNotes[rotation - 2] : shortNotes[rotation - 2]);
}

} // namespace

QString ColumnClassLabel(const ProjectData& d, qint32 column)
{
    const Tklasa* k = ColumnClass(d, column - 1);
    if (!k)
        return {};
    return QString::number(d.PlanColumns[column - 1].Cohort) + k->Symbol.str();
}

void DrawClassPlanCell(const PrintContext& ctx, int gridRow, int gridColumn, double l, double t, double w, double h,
                       CellRun run)
{
    // Read only: cells may be drawn by several threads at once.
    const QList<PlanRow>& plan = ctx.d.Plan;
    const int row = gridRow - 2;
    const int column = gridColumn - 3;
    if (row < 0 || row >= plan.size() || column < 0 || column >= plan[row].size())
        return;
    const Tkomorka& cell = plan[row][column];
    if (cell.Weeks[1].Subject <= 0)
        return;
    CellTexts texts;
    texts.Rotation = cell.Rotation;
    texts.Elective = cell.Weeks[1].IsElective != 0;
    texts.Fill = ctx.o.GeneralFill;
    texts.Rooms = ctx.o.GeneralRooms;
    for (int s = 1; s <= 4; ++s) {
        const Tlekcja& slot = cell.Weeks[s];
        if (slot.Subject > 0) {
            ++texts.Used;
            if (run == CellRun::Draw) {
                texts.Main[s] = SubjectText(ctx.d, slot.Subject);
                texts.Room[s] = RoomText(ctx, slot.Room, texts.Rooms);
            }
        }
    }
    if (run == CellRun::StateOnly) {
        PassCellLayout(ctx, texts, l, t, w, h);
        return;
    }
    texts.Note = OneLessonNote(cell.Rotation, true);
    texts.InfoLine2 = QStringLiteral("Plan lekcji dla klasy");
    texts.InfoLine2Offset = 0.2;
    DrawCellLayout(ctx, texts, l, t, w, h);
}

void DrawTeacherPlanCell(const PrintContext& ctx, int gridRow, int gridColumn, double l, double t, double w,
                         double h, CellRun run)
{
    const int row = gridRow - 2;
    const int teacher = gridColumn - 3;
    if (row < 0 || row >= ctx.teacherPlan.size() || teacher < 0 || teacher >= ctx.teacherPlan[row].size())
        return;
    const Tkomorkanauczyciela& cell = ctx.teacherPlan[row][teacher];
    if (cell.Weeks[1].Subject <= 0)
        return;
    const bool subjects = ctx.o.TeachersSubjects;
    CellTexts texts;
    texts.Rotation = cell.Rotation;
    texts.Elective = cell.Weeks[1].IsElective != 0;
    texts.Fill = ctx.o.TeachersFill;
    texts.Rooms = ctx.o.TeachersRooms;
    for (int s = 1; s <= 4; ++s) {
        const Tlekcjanauczyciela& slot = cell.Weeks[s];
        if (slot.Subject > 0) {
            ++texts.Used;
            if (run == CellRun::StateOnly)
                continue;
            QString text = ColumnClassLabel(ctx.d, slot.Column);
            if (subjects)
                text += QStringLiteral("  ") + SubjectText(ctx.d, slot.Subject);
            texts.Main[s] = text;
            texts.Room[s] = RoomText(ctx, slot.Room, texts.Rooms);
        }
    }
    if (run == CellRun::StateOnly) {
        PassCellLayout(ctx, texts, l, t, w, h);
        return;
    }
    texts.Note = OneLessonNote(cell.Rotation, subjects);
    texts.InfoLine2 = subjects ? QStringLiteral("Plan zajęć dla nauczyciela") : QStringLiteral("Plan zajęć");
    texts.InfoLine2Offset = 0.4;
    DrawCellLayout(ctx, texts, l, t, w, h);
}

} // namespace quib
