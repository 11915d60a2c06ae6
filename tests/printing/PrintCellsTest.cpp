#include "printing/Printouts.h"

#include "support/core/FixedMetrics.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quib {
namespace {

using test::FixedMetrics;
using test::PlanRowOf;
using test::SchoolFixture;
using test::TextsOf;

// Stands for the room of a lesson that has none; its room text is then printed as an empty string.
constexpr int None = test::NoIndex;

// One class 1a, subjects Matematyka (1) and Fizyka (2), room "101", 4 hours.
SchoolFixture OneClass()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1, 2});
    f.Cohort().Class(QStringLiteral("a"));
    f.Room(QStringLiteral("101"));
    f.StandardHours(4).ShapePlan();
    return f;
}

// Draws one cell of the general timetable's grid on a fresh page.
struct CellDrawing {
    // The metrics are declared before the document because the document is built on them.
    explicit CellDrawing(ProjectData data) : d(std::move(data)), document(metrics)
    {
        document.Canvas().SetFont(o.Font);
    }
    QList<DrawOp> ClassCell(int planRow, int column, double w = 32, double h = 5)
    {
        document.ClearPages();
        // Drawing may shrink the canvas font, and some tests draw several times with one object,
        // so each cell starts again from the font in the options.
        document.Canvas().SetFont(o.Font);
        const PrintContext ctx = Context();
        // Plan rows and columns count from 0. The grid being drawn has its first plan row at 2 and
        // its first plan column at 3, hence the offsets. The cell's corner is fixed at (10, 20),
        // which the expected positions build on.
        DrawClassPlanCell(ctx, planRow + 2, column + 3, 10, 20, w, h);
        return document.Page(1).Ops;
    }
    QList<DrawOp> TeacherCell(int planRow, int teacher, double w = 32, double h = 5)
    {
        document.ClearPages();
        document.Canvas().SetFont(o.Font);
        const PrintContext ctx = Context();
        DrawTeacherPlanCell(ctx, planRow + 2, teacher + 3, 10, 20, w, h);
        return document.Page(1).Ops;
    }
    // Made anew for each drawing, so a change to the options between two drawings takes effect.
    // The room prefix, for one, is worked out here from the option.
    PrintContext Context()
    {
        return PrintContext{d, o, document, teacherPlan, PrintCellSizes{}, 5,
                            o.RoomPrefix ? QStringLiteral("s.") : QString()};
    }

    ProjectData d;
    PrintOptions o;
    TeacherPlanTable teacherPlan;
    FixedMetrics metrics;
    PageDocument document;
};

TEST(PrintedClassCell, CellsWithoutAPrintableLayoutDrawNothing)
{
    const int row = PlanRowOf(1, 1, 4);
    struct Case {
        const char* name;
        std::function<void(Tkomorka&)> shape;
    };
    const Case cases[] = {
        {"empty week 1 with a week-2 lesson",
         [](Tkomorka& k) {
             // The lesson is taken out of slot 1 and put into slot 2 alone, and nothing is printed
             // although the cell holds a lesson.
             k.Weeks[1] = {};
             k.Weeks[2].Subject = 2;
             k.Rotation = 2;
         }},
        {"rotation 0", [](Tkomorka& k) { k.Rotation = 0; }},
        {"rotation 2 with three slots",
         [](Tkomorka& k) {
             k.Rotation = 2;
             // Three lessons do not fit a two-week rotation, so neither the one-line nor the
             // two-line layout applies.
             k.Weeks[2].Subject = 2;
             k.Weeks[3].Subject = 3;
         }},
        {"folded-week marker only", [](Tkomorka& k) { k.Weeks[1].Subject = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an ordinary lesson in slot 1 and spoils it, so the empty page
        // comes from the change alone.
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Build());
        c.shape(draw.d.Plan[row][0]);
        EXPECT_TRUE(draw.ClassCell(row, 0).isEmpty());
    }
}

TEST(PrintedClassCell, OneLessonEveryWeekWithFillRoomAndPrefix)
{
    const int row = PlanRowOf(1, 2, 4);
    CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Build());
    draw.d.Plan[row][0].Rotation = 1;
    draw.o.RoomPrefix = true;

    const QList<DrawOp> ops = draw.ClassCell(row, 0);
    // One rectangle and two texts; the fill comes first, so that the texts stand on top of it.
    ASSERT_EQ(ops.size(), 3);
    EXPECT_EQ(ops[0].Type, DrawOp::Rect) << "the fill";
    EXPECT_EQ(ops[0].Brush.Colour, DefaultSubjectColour);
    EXPECT_FALSE(ops[0].Brush.Clear);
    EXPECT_EQ(TextsOf(ops), (QStringList{QStringLiteral("Matematyka"), QStringLiteral("s.101")}));
    // 9 pt: 1.8 mm a character, 3.6 mm a line. Cell (10, 20, 32, 5).
    EXPECT_DOUBLE_EQ(ops[1].X1, 12);
    // Centred in height: the middle of the 5 mm cell less half a 3.6 mm line, which gives 20.7 mm.
    EXPECT_DOUBLE_EQ(ops[1].Y1, 20 + 2.5 - 1.8);
    // The room text ends 2 mm before the right edge; "s.101" is 5 x 1.8 = 9 mm wide and so starts
    // at 31 mm.
    EXPECT_DOUBLE_EQ(ops[2].X1, 10 + 32 - 2 - 5 * 1.8);

    // Without room numbers the subject is centred; without fill there is no rectangle.
    draw.o.GeneralRooms = false;
    draw.o.GeneralFill = false;
    const QList<DrawOp> plain = draw.ClassCell(row, 0);
    ASSERT_EQ(plain.size(), 1);
    // "Matematyka" is 10 x 1.8 = 18 mm wide, so it starts 9 mm left of the cell's middle, at 17
    // mm.
    EXPECT_DOUBLE_EQ(plain[0].X1, 10 + 16 - 9);

    // An elective lesson fills with the elective colour.
    draw.o.GeneralFill = true;
    draw.d.Plan[row][0].Weeks[1].IsElective = 1;
    EXPECT_EQ(draw.ClassCell(row, 0)[0].Brush.Colour, DefaultElectiveColour);
}

TEST(PrintedClassCell, OneLessonOfACycleGetsItsNoteTwoPointsSmaller)
{
    const int row = PlanRowOf(2, 1, 4);
    struct Case {
        // Rotation 5 has no note, yet the subject is still printed and stays in the same place.
        int rotation;
        const char* note; // nullptr: none
    };
    const Case cases[] = {{2, "Raz na dwa tygodnie"}, {3, "Raz na trzy tygodnie"}, {4, "Raz na cztery tygodnie"},
                          {5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Build());
        draw.d.Plan[row][0].Rotation = c.rotation;
        // With the rooms off, the subject and the note are the only texts to compare.
        draw.o.GeneralRooms = false;
        // A 9 mm row keeps the 9 pt font (limit 6 mm, line 3.6 mm).
        const QList<DrawOp> ops = draw.ClassCell(row, 0, 32, 9);
        QStringList expected{QStringLiteral("Matematyka")};
        if (c.note)
            expected.append(QString::fromUtf8(c.note));
        EXPECT_EQ(TextsOf(ops), expected);
        const DrawOp* subject = test::FindText(ops, QStringLiteral("Matematyka"));
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(subject->Font.Size, 9);
        EXPECT_DOUBLE_EQ(subject->Y1, 20.5);
        if (c.note) {
            const DrawOp* note = test::FindText(ops, QString::fromUtf8(c.note));
            EXPECT_EQ(note->Font.Size, 7);
            // The offset is a line of the note's own 7 pt, 2.8 mm, and not the subject's 3.6 mm:
            // 20 + 0.4 + 2.8 = 23.2 mm.
            EXPECT_DOUBLE_EQ(note->Y1, 20 + 0.4 + 7 * 0.4) << "under the subject, height at the smaller size";
        }
    }
}

TEST(PrintedClassCell, TwoLessonsOfTwoWeeksAndTheInformationCell)
{
    const int row = PlanRowOf(1, 3, 4);
    {
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 2, 0, None, 2).Build());
        const QList<DrawOp> ops = draw.ClassCell(row, 0, 32, 10);
        // The second lesson has no room, but its empty text is still put on the page, so the list
        // has four entries.
        EXPECT_EQ(TextsOf(ops), (QStringList{QStringLiteral("Matematyka"), QStringLiteral("101"),
                                              QStringLiteral("Fizyka"), QString()}));
    }
    {
        // After a merge a two-week cell may hold slots 1 and 3: the second line is empty.
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 2, 0, None, 3).Build());
        draw.d.Plan[row][0].Rotation = 2;
        draw.o.GeneralRooms = false;
        EXPECT_EQ(TextsOf(draw.ClassCell(row, 0, 32, 10)), (QStringList{QStringLiteral("Matematyka"), QString()}));
    }
    {
        // Lessons in slots 1 and 4 do not fit two lines, so the cell refers the reader to the
        // class's own timetable.
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 2, 0, None, 4).Build());
        EXPECT_EQ(TextsOf(draw.ClassCell(row, 0, 60, 10)),
                  (QStringList{QStringLiteral("Informacje"), QStringLiteral("Plan lekcji dla klasy")}));
        // At 9 pt the 16 characters of "Plan lekcji d..." take 28.8 mm, under the 30 mm that 2 mm
        // of slack leave. One character more would take 30.6 mm.
        EXPECT_EQ(TextsOf(draw.ClassCell(row, 0, 32, 10)),
                  (QStringList{QStringLiteral("Informacje"), QStringLiteral("Plan lekcji d...")}))
            << "the second line fitted to the cell";
    }
}

TEST(PrintedTeacherCell, ClassTextsNotesAndTheInformationCell)
{
    const int row = PlanRowOf(1, 1, 4);
    CellDrawing draw(OneClass().Build());
    // As many rows as the class plan and a single teacher column, since both plans are addressed
    // by the same row number.
    draw.teacherPlan = TeacherPlanTable(draw.d.Plan.size(), QList<Tkomorkanauczyciela>(1));
    Tkomorkanauczyciela& cell = draw.teacherPlan[row][0];
    cell.Weeks[1] = {1, 1, 2, 0};
    cell.Rotation = 1;
    EXPECT_EQ(TextsOf(draw.TeacherCell(row, 0, 40)),
              (QStringList{QStringLiteral("1a  Matematyka"), QStringLiteral("101")}));

    cell.Rotation = 3;
    // With subjects and rooms off, the class and the cycle note are the only texts left.
    draw.o.TeachersSubjects = false;
    draw.o.TeachersRooms = false;
    EXPECT_EQ(TextsOf(draw.TeacherCell(row, 0, 32, 9)),
              (QStringList{QStringLiteral("1a"), QStringLiteral("Co trzy tyg.")}));

    // A second lesson in a cycle of four weeks turns the cell into the information cell.
    cell.Weeks[2] = {1, 0, 3, 0};
    cell.Rotation = 4;
    EXPECT_EQ(TextsOf(draw.TeacherCell(row, 0, 32, 10)),
              (QStringList{QStringLiteral("Informacje"), QStringLiteral("Plan zajęć")}));
    // With subjects printed the second line names the teacher; without them it was the short "Plan
    // zajęć", which fits the narrower cell uncut.
    draw.o.TeachersSubjects = true;
    const QList<DrawOp> ops = draw.TeacherCell(row, 0, 60, 10);
    ASSERT_EQ(TextsOf(ops).size(), 2);
    EXPECT_EQ(TextsOf(ops)[1], QStringLiteral("Plan zajęć dla nauczyciela"));
    const QList<DrawOp> texts = test::OpsOfKind(ops, DrawOp::Text);
    EXPECT_DOUBLE_EQ(texts[1].Y1, 20 + texts[0].Font.Size * 0.4 - 0.4);

    // A column the plan no longer holds gives an empty class text, not a crash.
    cell = {};
    cell.Weeks[1] = {99, 7, 40, 0};
    cell.Rotation = 1;
    draw.o.TeachersRooms = true;
    // The two spaces are what normally stands between class and subject; both are empty here, and
    // so is the room.
    EXPECT_EQ(TextsOf(draw.TeacherCell(row, 0)), (QStringList{QStringLiteral("  "), QString()}));
}

TEST(PrintedCellFitting, EllipsisAndShrinkingHaveTheirLimits)
{
    FixedMetrics metrics;
    PageDocument document(metrics);
    PageCanvas& c = document.Canvas();
    c.SetFont(PrintFont{});

    // 32 mm less the room text "101" (5.4 mm): the fit must leave 2 mm.
    const QString fitted = FitWithEllipsis(c, QStringLiteral("Wychowanie fizyczne"), QStringLiteral("101"), 32);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("...")));
    EXPECT_LT(c.TextWidth(fitted), 32 - 5.4 - 2);
    // The limit is 32 - 5.4 - 2 = 24.6 mm. These 13 characters take 23.4 mm; with the space after
    // the word kept as well it would be 25.2 mm.
    EXPECT_EQ(fitted, QStringLiteral("Wychowanie..."));
    EXPECT_EQ(FitWithEllipsis(c, QStringLiteral("Fizyka"), QStringLiteral("101"), 32), QStringLiteral("Fizyka"));
    // When even "..." does not fit, "..." is drawn as it is, and the loop ends.
    EXPECT_EQ(FitWithEllipsis(c, QStringLiteral("Matematyka"), {}, 3), QStringLiteral("..."));

    c.SetFontSize(12);
    ShrinkFontToHeight(c, 3.0); // 0.4 mm a point: 7 pt is the first to fit
    EXPECT_EQ(c.Font().Size, 7);
    // Even 1 point makes a 0.4 mm line, so here the lower limit ends the shrinking, not the fit.
    ShrinkFontToHeight(c, 0.01);
    EXPECT_EQ(c.Font().Size, 1) << "never below 1 point";
}

// The cut main text ends more than 0.5 mm before the room text beside it, in
// every layout that prints room texts; a cell too narrow for even "..."
// prints the room alone.
TEST(PrintedCellFitting, ACutTextKeepsClearOfTheRoomText)
{
    const int row = PlanRowOf(1, 1, 4);
    struct Case {
        const char* name;
        bool teacher;
        int rotation;
        int lessons; // week slots 1..lessons hold a lesson
        double width, height;
    };
    const Case cases[] = {
        {"weekly class cell", false, 1, 1, 24, 5},
        {"weekly class cell, narrow", false, 1, 1, 17, 5},
        {"one lesson of a cycle", false, 3, 1, 24, 9},
        {"two weeks, two lines", false, 2, 2, 24, 10},
        {"weekly teacher cell", true, 1, 1, 28, 5},
        {"weekly teacher cell, narrow", true, 1, 1, 18, 5},
    };
    for (const Case& c : cases) {
        for (int extra = 0; extra <= 8; ++extra) { // widths from the case's, 0.5 mm at a time
            // Nine widths up to 4 mm above the case's own, so the cut falls at different places in
            // the text, and the gap to the room has to hold for each.
            const double w = c.width + extra * 0.5;
            SchoolFixture f = OneClass();
            // 22 characters take 39.6 mm at 9 pt, more than the widest cell of 32 mm, so the text
            // has to be cut in every case.
            f.data().Subjects[1].ShortName = QStringLiteral("Matematyka rozszerzona");
            for (int s = 1; s <= c.lessons; ++s)
                f.Lesson(row, 0, 1, 0, 0, s);
            CellDrawing draw(f.Build());
            draw.d.Plan[row][0].Rotation = c.rotation;
            // The prefix makes the room text "s.101", which the loop below looks for.
            draw.o.RoomPrefix = true;
            QList<DrawOp> ops;
            if (c.teacher) {
                // Teacher cells are drawn from this table and not from the class plan, so the
                // lesson is entered here as well.
                draw.teacherPlan = TeacherPlanTable(draw.d.Plan.size(), QList<Tkomorkanauczyciela>(1));
                Tkomorkanauczyciela& cell = draw.teacherPlan[row][0];
                cell.Weeks[1] = {1, 1, 2, 0};
                cell.Rotation = 1;
                ops = draw.TeacherCell(row, 0, w, c.height);
            } else {
                ops = draw.ClassCell(row, 0, w, c.height);
            }
            const QList<DrawOp> texts = test::OpsOfKind(ops, DrawOp::Text);
            const std::string name = std::string(c.name) + " " + std::to_string(w);
            bool rooms = false;
            for (const DrawOp& room : texts) {
                if (room.String != QStringLiteral("s.101"))
                    continue;
                rooms = true;
                // The room's right end, its start plus 0.2 mm a point for each character, stays 2
                // mm inside the cell at every width.
                EXPECT_DOUBLE_EQ(room.X1 + room.String.size() * room.Font.Size * 0.2, 10 + w - 2) << name;
                for (const DrawOp& main : texts) {
                    // Only a main text on the same line can run into the room. The other room text
                    // is skipped, and so is an empty main text, as a cell too narrow for the
                    // ellipsis leaves one.
                    if (main.Y1 != room.Y1 || main.String == room.String || main.String.isEmpty())
                        continue;
                    const double right = main.X1 + main.String.size() * main.Font.Size * 0.2;
                    EXPECT_LT(right + 0.5, room.X1) << name << ": " << main.String.toStdString();
                    EXPECT_TRUE(main.String.endsWith(QStringLiteral("..."))) << name;
                }
            }
            // Without this the loop would pass when no room was printed at all.
            EXPECT_TRUE(rooms) << name;
        }
    }
}

TEST(PrintedCellFitting, TheEllipsisStartsAt3mmAndCutsAt2mmOfSlack)
{
    FixedMetrics metrics;
    PageDocument document(metrics);
    PageCanvas& c = document.Canvas();
    c.SetFont(PrintFont{}); // 9 pt: 1.8 mm a character
    // Beside "101" (5.4 mm) a 13-character text (23.4 mm) is kept while
    // it is narrower than w - 5.4 - 3; cut, it keeps the start whose "..."
    // form is narrower than w - 5.4 - 2.
    const QString text = QStringLiteral("Informatyka r");
    // The two limits lie 1 mm apart, so a text that just misses the first need not lose much: at
    // 31.7 mm three characters give way to the dots.
    const struct {
        double w;
        const char* fitted;
    } cases[] = {
        {31.9, "Informatyka r"}, // 23.4 < 23.5
        {31.7, "Informatyk..."}, // 23.4 >= 23.3: cut; (10 + 3) x 1.8 = 23.4 < 24.3
        {30.4, "Informaty..."},  // cut below 23.0: (9 + 3) x 1.8 = 21.6
    };
    for (const auto& k : cases)
        EXPECT_EQ(FitWithEllipsis(c, text, QStringLiteral("101"), k.w), QString::fromUtf8(k.fitted)) << k.w;
}

TEST(PrintedClassCell, OneLessonOfACycleShrinksToTwoThirdsOfTheRow)
{
    const int row = PlanRowOf(2, 2, 4);
    // 0.4 mm a point: the 9 pt font (3.6 mm) stays up to a limit of 3.6 mm.
    const struct {
        // The limit is two thirds of the height: 5.5 gives 3.67 mm, enough for 9 pt; 5.0 gives
        // 3.33 mm, so 8 pt (3.2 mm); 4.5 gives 3.0 mm, so 7 pt (2.8 mm).
        double height;
        int size;
    } cases[] = {{5.5, 9}, {5.0, 8}, {4.5, 7}, {9, 9}};
    for (const auto& k : cases) {
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Build());
        draw.d.Plan[row][0].Rotation = 2;
        const DrawOp* subject = nullptr;
        // Kept in a variable of its own because subject points into it.
        const QList<DrawOp> ops = draw.ClassCell(row, 0, 40, k.height);
        for (const DrawOp& op : ops)
            if (op.Type == DrawOp::Text && op.String == QStringLiteral("Matematyka"))
                subject = &op;
        ASSERT_NE(subject, nullptr) << k.height;
        EXPECT_EQ(subject->Font.Size, k.size) << "limit " << k.height * 2 / 3 << " mm";
    }
}

TEST(PrintedClassCell, TheSecondLineStandsOneLineLess0Point2mmDown)
{
    const int row = PlanRowOf(1, 3, 4);
    {
        // Two weeks, two lessons, with room texts: both lines and rooms.
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 2, 0, 0, 2).Build());
        const QList<DrawOp> texts = test::OpsOfKind(draw.ClassCell(row, 0, 32, 10), DrawOp::Text);
        ASSERT_EQ(texts.size(), 4);
        // Taken from the size actually printed, so the check holds also when the font was shrunk
        // to fit.
        const double line = texts[0].Font.Size * FixedMetrics::LinePerPoint;
        EXPECT_DOUBLE_EQ(texts[0].Y1, 20);
        EXPECT_DOUBLE_EQ(texts[1].Y1, 20) << "room 1 beside lesson 1";
        EXPECT_DOUBLE_EQ(texts[2].Y1, 20 + line - 0.2);
        EXPECT_DOUBLE_EQ(texts[3].Y1, 20 + line - 0.2) << "room 2 beside lesson 2";
    }
    {
        // The information cell of a class: 0.2 mm (a teacher's: 0.4 mm).
        CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 2, 0, None, 4).Build());
        const QList<DrawOp> texts = test::OpsOfKind(draw.ClassCell(row, 0, 60, 10), DrawOp::Text);
        // The information cell prints no room texts, although the first lesson has a room.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_DOUBLE_EQ(texts[1].Y1, 20 + texts[0].Font.Size * FixedMetrics::LinePerPoint - 0.2);
    }
}

TEST(PrintedCellFitting, ATinyCellStillDrawsAtOnePoint)
{
    const int row = PlanRowOf(1, 1, 4);
    CellDrawing draw(OneClass().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 2, 0, 0, 2).Build());
    // Two lines at 1 point need 0.8 mm and the cell is 0.5 mm high. The text is drawn all the
    // same, since the font stops at 1 point.
    const QList<DrawOp> ops = draw.ClassCell(row, 0, 2, 0.5);
    ASSERT_FALSE(test::OpsOfKind(ops, DrawOp::Text).isEmpty());
    EXPECT_EQ(test::OpsOfKind(ops, DrawOp::Text)[0].Font.Size, 1);
}

TEST(PrintFontAngle, TurnsTheFontAndKeepsEverythingElse)
{
    FixedMetrics metrics;
    PageDocument document(metrics);
    PageCanvas& c = document.Canvas();
    const PrintFont font{QStringLiteral("Arial"), 14, 0x00FF00, FontBold | FontItalic};
    c.SetFont(font);
    SetPrintFontAngle(c, 900);
    // Whole fonts are compared, so a change to the name, size, colour or style would be noticed
    // along with the angle.
    PrintFont turned = font;
    turned.Angle = 900;
    EXPECT_EQ(c.Font(), turned);
    // Turning back to 0 must give the first font again, which was made without an angle.
    SetPrintFontAngle(c, 0);
    EXPECT_EQ(c.Font(), font);
}

TEST(ElectiveMerge, EveryMemberClassGetsTheLessonAndTheGroupKeepsIt)
{
    const int monday = PlanRowOf(1, 1, 4);
    const int tuesday = PlanRowOf(2, 2, 4);
    SchoolFixture f = OneClass();
    f.Class(QStringLiteral("b")).Class(QStringLiteral("c"));
    // The group's members are the first two classes of cohort 1, that is 1a and 1b; 1c is left out
    // on purpose.
    f.Elective(QStringLiteral("inf"), 2, {{1, 1, 5}, {1, 2, 5}});
    ProjectData d = f.Lesson(monday, 0, 1, 0).Build(); // 1a's own lesson is replaced in week 1
    // The group was added last and has the last plan column, after those of 1a, 1b and 1c.
    const int group = int(d.PlanColumns.size()) - 1;
    ASSERT_EQ(group, 3);
    // The group's Tuesday lesson is folded: week 2's lesson stored in slot 1.
    d.Plan[monday][group].Weeks[1] = Tlekcja{{}, 1, 3, 1, 1};
    d.Plan[monday][group].Rotation = 1;
    d.Plan[tuesday][group].Weeks[1] = Tlekcja{{}, 0, 3, 1, 1};
    // A negative subject -j in slot j says that the lesson of week j is kept in slot 1. The merge
    // has to follow this marker, or the lesson would land in week 1.
    d.Plan[tuesday][group].Weeks[2].Subject = -2;
    d.Plan[tuesday][group].Rotation = 2;
    // And Wednesday's, of a four-week cycle, holds week 4's lesson alone.
    const int wednesday = PlanRowOf(3, 4, 4);
    d.Plan[wednesday][group].Weeks[1] = Tlekcja{{}, 0, 3, 1, 1};
    d.Plan[wednesday][group].Weeks[4].Subject = -4;
    d.Plan[wednesday][group].Rotation = 4;
    // A copy from before the merge, to show which columns must stay as they were.
    const ProjectData before = d;

    // The merge counts columns from 1 and the plan from 0. The group's own column is passed as
    // well, which must leave it unchanged.
    for (int column = 1; column <= d.PlanColumns.size(); ++column)
        MergeElectivesIntoClassColumn(d, column);

    for (int member : {0, 1}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(d.Plan[monday][member].Weeks[1].Subject, 3);
        EXPECT_EQ(d.Plan[monday][member].Weeks[1].IsElective, 1);
        EXPECT_EQ(d.Plan[tuesday][member].Weeks[2].Subject, 3) << "the folded lesson unfolded into week 2";
        // Slot 1 of the member stays empty: the lesson belongs to week 2 alone, though the group
        // stores it in slot 1.
        EXPECT_EQ(d.Plan[tuesday][member].Weeks[1].Subject, 0);
        EXPECT_EQ(d.Plan[tuesday][member].Rotation, 0) << "rotation and split state stay";
        EXPECT_EQ(d.Plan[wednesday][member].Weeks[4].Subject, 3) << "week 4's lesson unfolded into slot 4";
        EXPECT_EQ(d.Plan[wednesday][member].Weeks[1].Subject, 0);
        for (int w : {2, 3})
            EXPECT_EQ(d.Plan[wednesday][member].Weeks[w].Subject, 0) << w;
    }
    // 1c's whole cell is compared, so a change to its rotation would show as well as a lesson.
    EXPECT_EQ(d.Plan[monday][2], before.Plan[monday][2]) << "1c is no member";
    EXPECT_EQ(d.Plan[tuesday][group], before.Plan[tuesday][group]) << "the group's column keeps its folded lesson";
    EXPECT_EQ(d.Plan[wednesday][group], before.Plan[wednesday][group]);
}

// The merge as it was, kept to compare with: the whole column's merged
// cells made from the plan as it was, the rows that change written.
void MergeWholeColumn(ProjectData& d, int c)
{
    // All cells are worked out before the first one is written, so no row is computed from a plan
    // already half merged.
    const QList<Tkomorka> cells = MergedColumnCells(std::as_const(d), c);
    for (qsizetype p = 0; p < cells.size(); ++p)
        if (c - 1 < d.Plan[p].size() && !(std::as_const(d.Plan)[p][c - 1] == cells[p]))
            d.Plan[p][c - 1] = cells[p];
}

// Two cohorts of four classes and three groups each: groups of one, two
// and three classes (1b and 1c in two), lessons over one to four weeks,
// some folded (week j's lesson kept in slot 1, slot j holding -j), in
// class and group columns alike, scattered by a fixed rule.
SchoolFixture MergeSchool()
{
    // Cohort 1 already has 1a from OneClass, so b, c and d make it four classes.
    SchoolFixture f = OneClass();
    f.Subject(QStringLiteral("Informatyka")).Subject(QStringLiteral("Chemia"));
    f.Class(QStringLiteral("b")).Class(QStringLiteral("c")).Class(QStringLiteral("d"));
    f.Elective(QStringLiteral("inf"), 2, {{1, 1, 5}, {1, 2, 5}});
    f.Elective(QStringLiteral("chem"), 3, {{1, 2, 5}, {1, 3, 5}, {1, 4, 5}});
    f.Elective(QStringLiteral("ang"), 1, {{1, 3, 5}});
    f.Cohort();
    for (const char* symbol : {"a", "b", "c", "d"})
        f.Class(QLatin1String(symbol));
    f.Elective(QStringLiteral("inf"), 2, {{2, 1, 5}, {2, 4, 5}});
    f.Elective(QStringLiteral("chem"), 3, {{2, 2, 5}});
    f.Elective(QStringLiteral("ang"), 1, {{2, 1, 5}, {2, 2, 5}, {2, 3, 5}});
    // OneClass shaped the plan for a single class; the classes and groups added since need their
    // columns too.
    f.ShapePlan();
    return f;
}

// Fills the plan with lessons from a simple number generator that starts at the same seed, so each
// call gives the same plan and a failure can be repeated. The order of the calls to next is part
// of the data: one call more or less changes every cell after it.
ProjectData Scattered(SchoolFixture f)
{
    ProjectData& d = f.data();
    unsigned seed = 11;
    auto next = [&seed](unsigned n) {
        // Unsigned arithmetic wraps round without undefined behaviour. The upper bits are used
        // because the low bits of such a generator repeat after a short cycle.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (PlanRow& row : d.Plan) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            Tkomorka& k = row[column];
            if (next(2) == 0)
                continue;
            const int weeks = 1 + int(next(4));
            k.Rotation = qint32(weeks);
            for (int w = 1; w <= weeks; ++w)
                if (w == 1 || next(2) == 0)
                    k.Weeks[w] = Tlekcja{{}, 0, 1 + qint32(next(4)), 0, column >= d.ClassColumnCount ? 1 : 0};
            if (weeks > 1 && next(3) == 0) {
                // Picks a week from 2 to the cell's last: with two weeks next(1) is 0 and week 2
                // is taken. The marker then replaces whatever subject that slot had.
                const int folded = 2 + int(next(unsigned(weeks - 1)));
                k.Weeks[folded].Subject = -folded;
            }
        }
    }
    return d;
}

TEST(ElectiveMerge, MergingTheGroupsRowsInPlaceMergesAsTheWholeColumnDid)
{
    struct Case {
        const char* name;
        std::function<void(ProjectData&)> change;
    };
    auto group = [](ProjectData& d, int column) -> Tklasa& {
        // The column is an index into the plan's columns from 0, while the cohort and class
        // numbers it holds count from 1.
        const Tkolumna& c = d.PlanColumns[column];
        return d.Cohorts[c.Cohort - 1][c.ClassIndex - 1];
    };
    const Case cases[] = {
        {"groups of one to three classes", [](ProjectData&) {}},
        {"a group lists a group, merged before the classes of both",
         [&](ProjectData& d) {
             Tklasa& g = group(d, d.ClassColumnCount);
             // Appends to the first group's members, at the first free entry, the code of the
             // third group. The first group's column is merged before the third's, so the order of
             // the merges matters here.
             g.Curriculum[size_t(g.CurriculumCount++)] = MemberCode(d.PlanColumns[d.ClassColumnCount + 2].Cohort,
                                                                    d.PlanColumns[d.ClassColumnCount + 2].ClassIndex);
         }},
        {"a group lists its own column, and a group before it lists it too",
         [&](ProjectData& d) {
             const int column = d.ClassColumnCount + 1;
             const qint32 code = MemberCode(d.PlanColumns[column].Cohort, d.PlanColumns[column].ClassIndex);
             // Both listings get the same code: the group's own and that of the group just before
             // it.
             for (const int listing : {column, column - 1}) {
                 Tklasa& g = group(d, listing);
                 g.Curriculum[size_t(g.CurriculumCount++)] = code;
             }
         }},
        {"a class listed at the last curriculum entry only",
         [&](ProjectData& d) {
             Tklasa& g = group(d, d.ClassColumnCount + 2);
             // Moves the first member to the last possible entry and clears its old place, so the
             // class is found only if the search passes over a zero and goes on to the very end.
             g.Curriculum[MaxCurriculum - 1] = g.Curriculum[0];
             g.Curriculum[0] = 0;
             g.CurriculumCount = MaxCurriculum;
         }},
        {"a curriculum count above the limit",
         [&](ProjectData& d) { group(d, d.ClassColumnCount + 1).CurriculumCount = MaxCurriculum + 7; }},
        {"a group's lesson in slot 4 alone over a folded class lesson",
         [](ProjectData& d) {
             // The group's cell holds week 4's lesson, folded into slot 1. Column 0 is 1a, a
             // member of this group, whose own cell has three weeks with week 3 folded. The merged
             // lesson therefore lands in a slot beyond the class's rotation.
             Tkomorka& g = d.Plan[3][d.ClassColumnCount];
             g = Tkomorka{};
             g.Rotation = 4;
             g.Weeks[1] = Tlekcja{{}, 0, 2, 0, 1};
             g.Weeks[4].Subject = -4;
             Tkomorka& k = d.Plan[3][0];
             k = Tkomorka{};
             k.Rotation = 3;
             k.Weeks[1] = Tlekcja{{}, 0, 1, 0, 0};
             k.Weeks[3].Subject = -3;
         }},
        {"rows shorter than the columns",
         [](ProjectData& d) {
             // Row 2 keeps only the first two classes, and row 5 the classes and the first group.
             // A merge of any further column has no cell there and must pass the row by.
             d.Plan[2].resize(2);
             d.Plan[5].resize(d.ClassColumnCount + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData merged = Scattered(MergeSchool());
        c.change(merged);
        // Both merges start from the same changed plan.
        ProjectData whole = merged;
        for (int column = 1; column <= merged.PlanColumns.size(); ++column) {
            MergeElectivesIntoClassColumn(merged, column);
            MergeWholeColumn(whole, column);
            // Compared after each column because a merge may read cells that an earlier one wrote.
            // Stopping at the first difference names the column where the two part.
            ASSERT_EQ(merged.Plan, whole.Plan) << "after column " << column;
        }
        // Scattered gives the starting plan again. In the first case, which changes nothing
        // beforehand, this shows that the merge really wrote something, so the plans were not
        // equal just because both stayed untouched.
        EXPECT_NE(merged.Plan, Scattered(MergeSchool()).Plan) << "the merge changed nothing";
    }
}

} // namespace
} // namespace quib
