/*
 * Checks what is decided for painting one cell of the split grid; the result is a plain value
 * compared as a whole, so nothing is drawn. School() builds a small data set and Open() loads a
 * working copy from it. A case may then change either of them before BuildSplitCellPaint gets the
 * copy, the view, the cell, its width and a function that measures text. The expected paints are
 * put together from Slot, Lesson, With and Select. Measuring with a fixed width for each character
 * keeps the shortened texts independent of installed fonts.
 */
#include "timetable/SplitCellPaint.h"

#include "timetable/PlanGridPaint.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quib {

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below; otherwise a failure would not print the paint in this form. Optional parts are
// written only when their kind, flag or text is set, which keeps the messages short.
void PrintTo(const SplitCellPaint& p, std::ostream* out)
{
    *out << "{ground " << int(p.Ground) << (p.Selected ? ", selected " : "")
         << (p.Selected ? p.SelectedFill.name().toStdString() : "") << ", kind " << int(p.Kind);
    if (p.Kind == SplitCellKind::Header)
        *out << ", header " << p.HeaderKind.toStdString() << "/" << p.HeaderName.toStdString()
             << (p.ElectiveHeader ? " elective" : "");
    if (p.Kind == SplitCellKind::Rotation)
        *out << ", rotation \"" << p.RotationText.toStdString() << "\"" << (p.Blocked ? " blocked" : "");
    if (!p.TakenText.isEmpty())
        *out << ", taken \"" << p.TakenText.toStdString() << "\"";
    // A span of 0 is left out: it means that the centred text has no narrower span of its own.
    if (p.HasLesson)
        *out << ", lesson " << p.LessonFill.name().toStdString() << (p.DragHatch ? " hatched" : "")
             << (p.SourceFrame ? " source" : "") << " \"" << p.CentredText.toStdString() << "\" | \""
             << p.RightText.toStdString() << "\"" << (p.CentredSpan ? " span " + std::to_string(p.CentredSpan) : "");
    *out << ", clash " << p.ClashFrame << "}";
}

namespace {

constexpr int None = test::NoIndex;
// The numbers follow the order in which School() adds the entries: subjects count from 1, teachers
// and rooms from 0. Adding an entry in the middle there shifts the ones after it.
constexpr int Maths = 1, Polish = 2, Computing = 3, Sport = 4;
constexpr int Anna = 0, Jan = 1, Ewa = 2;
constexpr int R101 = 0, R102 = 1;
// Plan columns 1a, 1b and the elective "inf" of 1a; opened on 1a, they are
// working columns 0, 1 and 2.
constexpr int C1a = 0, C1b = 1, CInf = 2;
constexpr int Inf = 2; // the last working column

// The one plan row that School() fills. Open() has to load the same row to find these lessons.
const int Row = test::PlanRowOf(1, 2, 6);

// Every character is 6 pixels wide in both fonts.
int Measure(const QString& text, SplitTextFont) { return int(text.size()) * 6; }

// 1a: maths in 101, every two weeks; 1b: WF in 102 every week; inf:
// computing in week 2 (its week 1 lesson, which loads it, is deleted in the
// working copy), so it takes 1a's week 2.
ProjectData School()
{
    // The lessons name subjects, teachers, rooms and columns by number, so the order of the calls
    // above them matters. The last number of the two inf lessons is their week.
    ProjectData d = test::SchoolFixture()
                        .FormPeriod()
                        .Subject("Matematyka", {}, 0xFF8000)
                        .Subject("Język polski")
                        .Subject("Informatyka")
                        .Subject("WF", {}, 0x00FF00)
                        .Teacher("Anna", "Nowak", {Maths})
                        .Teacher("Jan", "Kowalski", {Polish, Sport})
                        .Teacher("Ewa", "Lis", {Computing})
                        .Room("101")
                        .Room("102")
                        .Cohort()
                        .Class("a", 20)
                        .Class("b", 20)
                        .Elective("inf", Computing, {{1, 1, 10}})
                        .StandardHours(6)
                        .ShapePlan()
                        .Lesson(Row, C1a, Maths, Anna, R101)
                        .Lesson(Row, C1b, Sport, Jan, R102)
                        .Lesson(Row, CInf, Computing, Ewa, None, 1, true)
                        .Lesson(Row, CInf, Computing, Ewa, None, 2, true)
                        .Build();
    // With two weeks for 1a and one for 1b, weeks 3 and 4 of 1a and weeks 2 to 4 of 1b lie beyond
    // the rotation and are crossed.
    d.Plan[Row][C1a].Rotation = 2;
    d.Plan[Row][C1b].Rotation = 1;
    return d;
}

SplitWorkingCopy Open(ProjectData& d)
{
    // The copy goes on reading the data set: one case changes a cohort after this point and
    // expects the paint to follow. The data set therefore has to outlive the copy.
    SplitWorkingCopy copy(d);
    // The row and the column say which hour to load, so they are set before LoadHourColumns.
    copy.PlanRow = Row;
    copy.PlanColumn = C1a;
    copy.LoadHourColumns();
    // Subject 0 makes the week empty. The lesson was needed only for loading the column, and the
    // cases rely on week 1 of inf being free.
    copy.Columns[Inf].Weeks[1].Subject = 0;
    return copy;
}

const QColor White(Qt::white);
// The colour number given in School(), 0xFF8000, has red in its lowest byte: 00 is red 0, 80 is
// green 128 and FF is blue 255.
const QColor MathsColour(0, 128, 255);

// The paint of a week slot with nothing in it.
SplitCellPaint Slot(SplitGround ground = SplitGround::White)
{
    // The remaining fields keep their defaults, so a case must name each flag or text it expects
    // beyond an empty slot.
    SplitCellPaint p;
    p.Ground = ground;
    p.Kind = SplitCellKind::Week;
    return p;
}

SplitCellPaint Lesson(const QColor& fill, const QString& centred, const QString& right = {},
                      SplitGround ground = SplitGround::White)
{
    // With no right text the centred one stands alone. A shortened subject carries its room in the
    // centred text, as in "Mate... 101", while a pair that fits is split into "WF" and "102".
    SplitCellPaint p = Slot(ground);
    p.HasLesson = true;
    p.LessonFill = fill;
    p.CentredText = centred;
    p.RightText = right;
    return p;
}

template <typename F>
SplitCellPaint With(SplitCellPaint p, F change)
{
    // The paint is passed by value, so a case can start from a shared one such as classHeader
    // without changing it for the others.
    change(p);
    return p;
}

void Select(SplitCellPaint& p, const QColor& fill)
{
    // Only a white ground gives way to the selection. A crossed or tinted one is kept, so a
    // selected week beyond the rotation still expects RotationCross.
    p.Selected = true;
    p.SelectedFill = fill;
    if (p.Ground == SplitGround::White)
        p.Ground = SplitGround::None;
}

// The lesson of 1b's week 1 dragged to week 2 and moved there.
void DragFrom1bWeek1(ProjectData&, SplitWorkingCopy& c)
{
    // Armed and moved together stand for a drag under way; a case that needs it only armed sets
    // the second back to 0. The unused data set parameter lets this function serve directly as a
    // case's setup.
    c.SplitDragArmed = 1;
    c.SplitDragMoved = 1;
    c.SplitDragColumn = 1;
    c.SplitDragWeek = 1;
}

TEST(SplitCellPaint, DecisionForEachKindOfCell)
{
    // The fields are filled by position, so the optional ones stay last and a case writes {} for
    // those it skips. A new field in the middle would shift the values of the cases.
    struct Case {
        const char* name;
        int column;
        // Row 0 is the header, rows 1 to 4 are the weeks and row 5 is the rotation; row 6 is
        // already below the grid's content.
        int row;
        SplitCellPaint expected;
        std::function<void(ProjectData&, SplitWorkingCopy&)> setup = {};
        // Holds the selected column and row, then the switch for coloured cells. A case passes -1,
        // -1 to set the switch without selecting a cell.
        SplitGridView view = {};
        // At 6 pixels a character, "Informatyka" takes 66: as a taken text it stays whole in a
        // cell of 80 and is cut at 79. "WF" and "102" take 12 + 18 = 30: they stay apart at width
        // 47 and are joined and cut at 46.
        int width = 80;
    };
    // The header of column 0, which the elective's header and the tinted header of 1b also start
    // from.
    SplitCellPaint classHeader;
    classHeader.Kind = SplitCellKind::Header;
    classHeader.HeaderKind = QStringLiteral("klasa");
    classHeader.HeaderName = QStringLiteral("1a");
    // The text belongs to the rotation of 2 that School() gives 1a.
    SplitCellPaint rotation;
    rotation.Kind = SplitCellKind::Rotation;
    rotation.RotationText = QStringLiteral("dwa tygodnie");

    // Each case gives the complete paint, so a flag that appears unasked fails it as surely as one
    // that is missing.
    const Case cases[] = {
        // --- lessons and their texts ---
        {"a lesson: subject shortened before its room", 0, 1, Lesson(plancolour::Lesson, "Mate... 101")},
        {"subject and room fit: the room right-aligned", 1, 1, Lesson(plancolour::Lesson, "WF", "102")},
        // Centred over the cell the subject would end at 29, past the room's
        // start at 47 - 4 - 24: it is centred in the 19 pixels left of the room.
        {"subject and room one pixel under the limit", 1, 1,
         With(Lesson(plancolour::Lesson, "WF", "102"), [](SplitCellPaint& p) { p.CentredSpan = 19; }), {}, {}, 47},
        {"subject and room exactly at the limit: all of the subject goes", 1, 1,
         Lesson(plancolour::Lesson, "... 102"), {}, {}, 46},
        {"an elective lesson, also with coloured cells", Inf, 2, Lesson(plancolour::ElectiveLesson, "Informatyka"), {},
         {-1, -1, true}},
        {"coloured cells: the subject's colour", 0, 1, Lesson(MathsColour, "Mate... 101"), {}, {-1, -1, true}},
        {"a subject the list does not hold: no text", 0, 1, Lesson(plancolour::Lesson, "", "101"),
         [](ProjectData&, SplitWorkingCopy& c) { c.Columns[0].Weeks[1].Subject = 99; }, {-1, -1, true}},
        {"a room the list does not hold: the subject alone", 0, 1, Lesson(plancolour::Lesson, "Matematyka"),
         [](ProjectData&, SplitWorkingCopy& c) { c.Columns[0].Weeks[1].Room = 7; }},

        // --- empty slots, rotations, taken slots ---
        {"an empty slot within the rotation", Inf, 1, Slot()},
        {"a week beyond the rotation is crossed", 1, 2, Slot(SplitGround::RotationCross)},
        {"the last week of a four-week rotation is not", 0, 4, Slot(),
         [](ProjectData&, SplitWorkingCopy& c) { c.Columns[0].Rotation = 4; }},
        {"a lesson in slot 4 alone", 0, 4, Lesson(plancolour::Lesson, "Mate... 101"),
         [](ProjectData&, SplitWorkingCopy& c) {
             // The rotation has to grow with the move: under the loaded two weeks, slot 4 would be
             // crossed. The swap also leaves the empty week 4 in slot 1.
             c.Columns[0].Rotation = 4;
             std::swap(c.Columns[0].Weeks[1], c.Columns[0].Weeks[4]);
         }},
        {"slot 1 empty beside slot 4 alone", 0, 1, Slot(),
         [](ProjectData&, SplitWorkingCopy& c) {
             // The same change seen from week 1: the slot is empty but within the rotation, so its
             // ground stays white.
             c.Columns[0].Rotation = 4;
             std::swap(c.Columns[0].Weeks[1], c.Columns[0].Weeks[4]);
         }},
        {"a slot inf takes: its subject exactly at the limit stays whole", 0, 2,
         With(Slot(), [](SplitCellPaint& p) { p.TakenText = QStringLiteral("Informatyka"); })},
        {"one pixel narrower it is shortened", 0, 2,
         With(Slot(), [](SplitCellPaint& p) { p.TakenText = QStringLiteral("Informat..."); }), {}, {}, 79},
        {"a taken slot under a lesson keeps its text", 0, 1,
         With(Lesson(plancolour::Lesson, "Mate... 101"),
              [](SplitCellPaint& p) { p.TakenText = QStringLiteral("Informatyka"); }),
         [](ProjectData&, SplitWorkingCopy& c) { c.Columns[Inf].Weeks[1].Subject = Computing + 1; }},
        {"an elective without a subject takes the slot as \"bez profilu\"", 0, 2,
         With(Slot(), [](SplitCellPaint& p) { p.TakenText = QStringLiteral("bez profilu"); }),
         [](ProjectData& d, SplitWorkingCopy&) { d.Cohorts[0][2].Profiles[0] = 0; }},

        // --- the selection ---
        {"the selected lesson", 0, 1,
         With(Lesson(plancolour::Highlight, "Mate... 101"), [](SplitCellPaint& p) { Select(p, plancolour::Highlight); }),
         {}, {0, 1}},
        {"the selected elective lesson is green as well", Inf, 2,
         With(Lesson(plancolour::Highlight, "Informatyka"), [](SplitCellPaint& p) { Select(p, plancolour::Highlight); }),
         {}, {Inf, 2, true}},
        {"a selected week beyond the rotation stays crossed", 1, 3,
         With(Slot(SplitGround::RotationCross), [](SplitCellPaint& p) { Select(p, plancolour::Highlight); }), {},
         {1, 3}},
        {"the selection in another cell", 0, 1, Lesson(plancolour::Lesson, "Mate... 101"), {}, {0, 2}},
        {"the header is never selected", 0, 0, classHeader, {}, {0, 0}},

        // --- header and rotation rows ---
        {"a class header", 0, 0, classHeader},
        {"an elective's header", Inf, 0, With(classHeader, [](SplitCellPaint& p) {
             // The base is the header of 1a, so both of its texts have to be replaced along with
             // setting the flag.
             p.ElectiveHeader = true;
             p.HeaderKind = QStringLiteral("fakultet");
             p.HeaderName = QStringLiteral("inf kl.1");
         })},
        {"the rotation row", 0, 5, rotation},
        {"the rotation row of a column with a block code", 0, 5,
         With(rotation, [](SplitCellPaint& p) { p.Blocked = true; }),
         [](ProjectData&, SplitWorkingCopy& c) { c.Columns[0].SplitState = -SplitBlockWeekly; }},
        {"a tie without a block code is black", 0, 5, rotation,
         [](ProjectData&, SplitWorkingCopy& c) { c.Columns[0].SplitState = 1; }},

        // --- the drag ---
        {"armed on the selected lesson: the source box", 1, 1,
         With(Lesson(plancolour::Highlight, "WF", "102"),
              [](SplitCellPaint& p) {
                  // An armed drag that has not moved leaves the selection its usual colour and
                  // brings neither tint nor hatching; the box round the source is the only sign of
                  // it.
                  Select(p, plancolour::Highlight);
                  p.SourceFrame = true;
              }),
         [](ProjectData& d, SplitWorkingCopy& c) {
             // Sets up the whole drag, then takes the movement back, which leaves it armed on the
             // source.
             DragFrom1bWeek1(d, c);
             c.SplitDragMoved = 0;
         },
         {1, 1}},
        {"moved: the source lesson keeps its box in its tinted line", 1, 1,
         With(Lesson(plancolour::Lesson, "WF", "102", SplitGround::SourceTint),
              [](SplitCellPaint& p) { p.SourceFrame = true; }),
         DragFrom1bWeek1, {1, 2}},
        {"moved: the source's column is tinted, its header too", 1, 0,
         With(classHeader,
              [](SplitCellPaint& p) {
                  // Once moved, the tint covers the source's column in its header and weeks, and
                  // the source's week across the columns. Here column 1 matches although row 0 is
                  // no week.
                  p.Ground = SplitGround::SourceTint;
                  p.HeaderName = QStringLiteral("1b");
              }),
         DragFrom1bWeek1},
        {"moved: the selection in the source's column stays green", 1, 2,
         With(Slot(SplitGround::SourceTint), [](SplitCellPaint& p) { Select(p, plancolour::Highlight); }),
         DragFrom1bWeek1, {1, 2}},
        {"moved: a lesson in the source's week is tinted, not hatched", 0, 1,
         Lesson(plancolour::Lesson, "Mate... 101", {}, SplitGround::SourceTint), DragFrom1bWeek1},
        {"moved: a lesson outside the source's line is hatched", Inf, 2,
         With(Lesson(plancolour::ElectiveLesson, "Informatyka"), [](SplitCellPaint& p) { p.DragHatch = true; }),
         DragFrom1bWeek1},
        {"moved: the selection outside the source's line is pink", 0, 3,
         With(Slot(SplitGround::RotationCross), [](SplitCellPaint& p) { Select(p, plancolour::Pink); }),
         DragFrom1bWeek1, {0, 3}},
        {"moved: a selected lesson outside the line is pink and hatched", Inf, 2,
         With(Lesson(plancolour::Pink, "Informatyka"),
              [](SplitCellPaint& p) {
                  // Column 2 and week 2 both miss the source's column 1 and week 1, so the cell is
                  // outside its line: the selection turns pink and the lesson is hatched as well.
                  Select(p, plancolour::Pink);
                  p.DragHatch = true;
              }),
         DragFrom1bWeek1, {Inf, 2}},
        {"the clash marker on this slot", Inf, 2,
         With(Lesson(plancolour::ElectiveLesson, "Informatyka"),
              [](SplitCellPaint& p) {
                  // The marker's frame comes on top of the hatching and does not replace it.
                  p.DragHatch = true;
                  p.ClashFrame = ClashMarkElective;
              }),
         [](ProjectData& d, SplitWorkingCopy& c) {
             // The frame needs a moved drag and a marker whose column and week both match the
             // cell. The cases after this one take away one condition at a time or leave out the
             // lesson.
             DragFrom1bWeek1(d, c);
             c.SplitClashMarkKind = ClashMarkElective;
             c.SplitClashMarkColumn = Inf;
             c.SplitClashMarkWeek = 2;
         }},
        {"the blue marker on an empty slot", 0, 3,
         With(Slot(SplitGround::RotationCross), [](SplitCellPaint& p) { p.ClashFrame = ClashMarkRoomTeacher; }),
         [](ProjectData& d, SplitWorkingCopy& c) {
             // No lesson is needed for a frame. Week 3 is beyond 1a's two weeks, so the slot is
             // crossed and framed at once.
             DragFrom1bWeek1(d, c);
             c.SplitClashMarkKind = ClashMarkRoomTeacher;
             c.SplitClashMarkColumn = 0;
             c.SplitClashMarkWeek = 3;
         }},
        {"the marker on another week of the slot's column", Inf, 2,
         With(Lesson(plancolour::ElectiveLesson, "Informatyka"), [](SplitCellPaint& p) { p.DragHatch = true; }),
         [](ProjectData& d, SplitWorkingCopy& c) {
             // The column matches but the marker's week is 3 and the cell's is 2, so there is no
             // frame; the hatching stays because the drag is moving.
             DragFrom1bWeek1(d, c);
             c.SplitClashMarkKind = ClashMarkElective;
             c.SplitClashMarkColumn = Inf;
             c.SplitClashMarkWeek = 3;
         }},
        {"a marker left from a drag no longer moving", Inf, 2, Lesson(plancolour::ElectiveLesson, "Informatyka"),
         [](ProjectData&, SplitWorkingCopy& c) {
             // The marker fits this cell exactly, but no drag is set up, so neither frame nor
             // hatching is expected.
             c.SplitClashMarkKind = ClashMarkElective;
             c.SplitClashMarkColumn = Inf;
             c.SplitClashMarkWeek = 2;
         }},

        // --- outside the working columns ---
        {"the last working column", Inf, 4, Slot(SplitGround::RotationCross)},
        {"past the last working column: ground and outline only", Inf + 1, 1, SplitCellPaint{}},
        {"past the last working column, selected", Inf + 1, 1,
         With(SplitCellPaint{}, [](SplitCellPaint& p) { Select(p, plancolour::Highlight); }), {}, {Inf + 1, 1}},
        {"moved: past the last column in the source's week", Inf + 1, 1,
         With(SplitCellPaint{}, [](SplitCellPaint& p) { p.Ground = SplitGround::SourceTint; }), DragFrom1bWeek1},
        {"a row below the rotation row", 0, 6, SplitCellPaint{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since a setup may write to the data set and to the copy; a
        // shared one would carry changes into the next case.
        ProjectData d = School();
        SplitWorkingCopy copy = Open(d);
        // The setups index columns 0 to 2, so a wrong count has to end the test before one of them
        // runs.
        ASSERT_EQ(copy.Columns.size(), 3);
        // Calling an empty std::function throws, and many cases have no setup.
        if (c.setup)
            c.setup(d, copy);
        EXPECT_EQ(BuildSplitCellPaint(copy, c.view, c.column, c.row, c.width, Measure), c.expected);
    }
}

TEST(SplitCellPaint, TextsAreMeasuredInTheirOwnFonts)
{
    // Needs no setup: the slot of 1a that inf takes and the lesson of 1b are both in the loaded
    // hour.
    ProjectData d = School();
    const SplitWorkingCopy copy = Open(d);
    // The taken font is narrow, the lesson font wide: only the lesson is cut.
    auto measure = [](const QString& text, SplitTextFont font) {
        // In a cell of 80 the taken "Informatyka" measures 11 and stays whole, while "WF" and
        // "102" need 40 + 60 = 100 and are cut. With the fonts mixed up, the taken text would
        // measure 220 and be shortened, and the lesson would fit with 5.
        return int(text.size()) * (font == SplitTextFont::Taken ? 1 : 20);
    };
    EXPECT_EQ(BuildSplitCellPaint(copy, {}, 0, 2, 80, measure).TakenText, QStringLiteral("Informatyka"));
    EXPECT_EQ(BuildSplitCellPaint(copy, {}, 1, 1, 80, measure).CentredText, QStringLiteral("... 102"));
}

} // namespace
} // namespace quib
