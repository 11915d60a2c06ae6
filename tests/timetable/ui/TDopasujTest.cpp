#include "timetable/ui/TDopasuj.h"

#include "platform/ui/StringGrid.h"
#include "school/ByteStream.h"
#include "school/RecordCodec.h"
#include "timetable/ui/TimetablePage.h"
#include "timetable/ui/Ttip.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/InkColumns.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

constexpr int None = test::NoIndex;
constexpr int Maths = 1, Polish = 2;
constexpr int Anna = 0, Jan = 1;
constexpr int R101 = 0, R102 = 1;
constexpr int C1a = 0, C1b = 1;

const int R = test::PlanRowOf(1, 2, 6); // Monday, lesson 2

ProjectData School()
{
    return test::SchoolFixture()
        .FormPeriod()
        .Subject("Matematyka")
        .Subject("Język polski")
        .Teacher("Anna", "Nowak", {Maths})
        .Teacher("Jan", "Kowalski", {Polish})
        .Room("101")
        .Room("102")
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 4)
        .Curriculum(Polish, 2)
        .Class("b", 20)
        .Curriculum(Polish, 2)
        .StandardHours(6)
        .ShapePlan()
        .Lesson(R, C1a, Maths, Anna, R101)
        .Lesson(R, C1b, Polish, Jan, R102)
        .Build();
}

QByteArray PlanBytes(const ProjectData& d)
{
    ByteWriter w;
    for (const PlanRow& row : d.Plan)
        for (const Tkomorka& cell : row)
            Encode(w, cell);
    return w.bytes();
}

// Anna teaches 1a in week 1 and 1b in week 2 of a two-week rotation: the two
// columns are tied.
ProjectData TiedColumnsSchool()
{
    ProjectData data = School();
    data.Plan[R][C1a].Rotation = 2;
    data.Plan[R][C1b].Rotation = 2;
    data.Plan[R][C1b].Weeks[2] = {PlanPoint{}, 0, Polish + 1, Anna + 1, 0};
    return data;
}

class TDopasujTest : public ::testing::Test {
protected:
    void Open(const ProjectData& data)
    {
        d = data;
        page = std::make_unique<TimetablePage>(d, state);
        QObject::connect(page.get(), &TimetablePage::SplitDialogWanted,
                         [this](int planRow, int column, const QString& title) {
                             RunSplitDialog(d, state, *page, planRow, column, title, page.get());
                         });
        page->OfferSplitDialog();
        page->resize(1000, 700);
        page->show();
        page->PageShown();
        test::ProcessEventsFor(20);
    }

    // Space on the selected cell of the timetable grid opens the dialog;
    // `step` runs on it inside its modal run.
    void SpaceOn(int column, int gridRow, std::function<void(TDopasuj*)> step)
    {
        page->StringGrid2->SetSelection(column, gridRow);
        test::ModalScript modals;
        modals.Then([step](QWidget* w) {
            auto* dialog = qobject_cast<TDopasuj*>(w);
            ASSERT_NE(dialog, nullptr);
            step(dialog);
            if (dialog->isVisible()) // a failed step must not leave the run hanging
                dialog->reject();
        });
        test::SendKeyClick(page->StringGrid2, Qt::Key_Space);
        EXPECT_EQ(modals.Shown(), 1);
        EXPECT_EQ(modals.Unexpected(), 0);
    }

    static QPoint Centre(TDopasuj* dialog, int column, int row)
    {
        return dialog->StringGrid1->CellRect(column, row).center();
    }

    static void Drag(TDopasuj* dialog, int column, int fromRow, int toRow)
    {
        QWidget* viewport = dialog->StringGrid1->viewport();
        test::SendMousePress(viewport, Centre(dialog, column, fromRow));
        for (int row = fromRow + 1; row <= toRow; ++row)
            test::SendMouseMove(viewport, Centre(dialog, column, row));
        test::SendMouseRelease(viewport, Centre(dialog, column, toRow));
    }

    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d;
    PlanEditState state;
    std::unique_ptr<TimetablePage> page;
};

TEST_F(TDopasujTest, SpaceOpensTheHourAndADragToWeekFourIsStoredByOk)
{
    ProjectData data = School();
    data.Plan[R][C1a].Rotation = 2;
    Open(data);
    ASSERT_TRUE(page->Podzielnatygodnie1->isEnabled());

    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rozplanowanie zajęć na grupy lub tygodnie"));
        EXPECT_EQ(dialog->Label7->text(), QStringLiteral("Poniedziałek  lekcja 2. 08:55-09:40"));
        EXPECT_EQ(dialog->StringGrid1->ColCount(), 2);
        EXPECT_EQ(state.SplitDialogRow, R);
        EXPECT_EQ(dialog->StringGrid1->Col(), 0);
        EXPECT_EQ(dialog->StringGrid1->Row(), 1);
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
        EXPECT_EQ(page->Label26->text(), QStringLiteral("Matematyka")) << "the main window's labels follow";

        Drag(dialog, 0, 1, 4);
        const Tkomorka& work = dialog->Copy().Columns[0];
        EXPECT_EQ(work.Rotation, 4);
        EXPECT_EQ(work.Weeks[4].Subject, Maths + 1);
        EXPECT_EQ(work.Weeks[1].Subject, 0);
        EXPECT_EQ(dialog->StringGrid1->Row(), 4) << "the selection followed the mouse";
        EXPECT_EQ(d.Plan[R][C1a].Rotation, 2) << "nothing stored before Ok";
        dialog->BitBtn1->click();
    });

    const Tkomorka& cell = d.Plan[R][C1a];
    EXPECT_EQ(cell.Rotation, 4);
    EXPECT_EQ(cell.Weeks[1].Subject, Maths + 1) << "week 4's lesson folded into slot 1";
    EXPECT_EQ(cell.Weeks[1].Teacher, Anna + 1);
    EXPECT_EQ(cell.Weeks[1].Room, R101 + 1);
    EXPECT_EQ(cell.Weeks[4].Subject, -4);
    EXPECT_EQ(cell.SplitState, 0);
    EXPECT_EQ(d.Plan[R][C1b].Weeks[1].Subject, Polish + 1);
    EXPECT_EQ(state.SplitDialogRow, -1);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TDopasujTest, CancelAndEscLeaveThePlanByteForByte)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Anuluj");
        ProjectData data = School();
        data.Plan[R][C1a].Rotation = 2;
        Open(data);
        const QByteArray before = PlanBytes(d);
        SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
            Drag(dialog, 0, 1, 3);
            // A sideways drop: 1a and 1b exchange their rooms of week 1.
            dialog->StringGrid1->SetSelection(1, 1);
            QWidget* viewport = dialog->StringGrid1->viewport();
            test::SendMousePress(viewport, Centre(dialog, 1, 1));
            test::SendMouseMove(viewport, Centre(dialog, 0, 1));
            test::SendMouseRelease(viewport, Centre(dialog, 0, 1));
            test::SendKeyClick(dialog->StringGrid1, Qt::Key_Delete);
            ASSERT_NE(dialog->Copy().Columns[0], d.Plan[R][C1a]);
            if (esc)
                test::SendKeyClick(dialog->StringGrid1, Qt::Key_Escape);
            else
                dialog->BitBtn2->click();
            EXPECT_FALSE(dialog->isVisible());
        });
        EXPECT_EQ(PlanBytes(d), before);
    }
}

TEST_F(TDopasujTest, BlockCodeDisablesOkAndShowsItsMessage)
{
    Open(TiedColumnsSchool());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
        EXPECT_TRUE(dialog->Label5->isHidden());
        dialog->Cotydzie1->trigger(); // 1a every week, 1b every two weeks
        EXPECT_FALSE(dialog->BitBtn1->isEnabled());
        EXPECT_FALSE(dialog->Label5->isHidden());
        EXPECT_EQ(dialog->Label5->text(), QStringLiteral("Nie można synchronizować bloku."));
        dialog->BitBtn1->click(); // disabled: nothing happens
        EXPECT_TRUE(dialog->isVisible());
        dialog->Codwatygodnie1->trigger();
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
        dialog->BitBtn1->click();
    });
    EXPECT_EQ(d.Plan[R][C1a].SplitState, 1);
    EXPECT_EQ(d.Plan[R][C1b].SplitState, 1);
}

// The picker opened from the dialog speaks to the dialog alone: its "&Usuń"
// and its hiding leave the timetable grid's cell, selection and plan as
// they were until the dialog's "Ok".
TEST_F(TDopasujTest, ThePickerOfTheDialogLeavesTheTimetableGridAlone)
{
    Open(School());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        dialog->StringGrid1->SetSelection(0, 1);
        dialog->SpeedButton1Click();
        Ttip* tip = page->Tip();
        ASSERT_TRUE(tip->isVisible());
        ASSERT_TRUE(tip->SpeedButton2->isEnabled());
        tip->SpeedButton2->click();
        EXPECT_EQ(dialog->Copy().Columns[0].Weeks[1].Subject, 0) << "the dialog's slot deleted";
        EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1) << "the plan is the dialog's to write, on Ok";
        EXPECT_EQ(page->StringGrid2->Col(), C1a);
        EXPECT_EQ(page->StringGrid2->Row(), R + 1);
        dialog->BitBtn2->click();
    });
    EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1) << "Anuluj keeps the plan";
}

// One click on "..." right after a drop opens the picker.
TEST_F(TDopasujTest, OneClickOnTheCellButtonAfterADropOpensThePicker)
{
    Open(School());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        Drag(dialog, 0, 1, 3);
        ASSERT_EQ(dialog->StringGrid1->Row(), 3);
        ASSERT_TRUE(dialog->SpeedButton1->isVisible());
        test::SendWindowMouseClick(dialog->SpeedButton1, dialog->SpeedButton1->rect().center());
        Ttip* tip = page->Tip();
        EXPECT_TRUE(test::WaitUntil([&] { return tip->isVisible(); }, 1000));
        if (tip->isVisible())
            tip->close();
    });
}

TEST_F(TDopasujTest, PickerInTheSplitContextWritesTheWorkingSlot)
{
    Open(School());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        dialog->StringGrid1->SetSelection(0, 3);
        dialog->StringGrid1SelectCell(0, 3);
        dialog->SpeedButton1->click();
        Ttip* tip = page->Tip();
        ASSERT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->Context, TipContextSplit);
        EXPECT_TRUE(tip->RadioButton3->isChecked());
        EXPECT_FALSE(tip->RadioButton1->isEnabled());
        // Room 101 is 1a's own: free in week 3; 1b's weekly lesson has 102
        // in week 3 too.
        ASSERT_EQ(tip->Rooms().Rows.size(), 2);
        EXPECT_EQ(tip->Rooms().Rows[1].Room, R101 + 1);
        test::SendKeyClick(tip->StringGrid1, Qt::Key_Return);
        EXPECT_FALSE(tip->isVisible());
        const Tkomorka& work = dialog->Copy().Columns[0];
        EXPECT_EQ(work.Rotation, 3);
        EXPECT_EQ(work.Weeks[3].Subject, Maths + 1);
        EXPECT_EQ(work.Weeks[1].Subject, Maths + 1);

        // "&Usuń" on week 1: the dialog's Delete key takes the lesson.
        dialog->StringGrid1->SetSelection(0, 1);
        dialog->SpeedButton1Click();
        ASSERT_TRUE(tip->isVisible());
        ASSERT_TRUE(tip->SpeedButton2->isEnabled());
        tip->SpeedButton2->click();
        EXPECT_FALSE(tip->isVisible());
        EXPECT_EQ(work.Weeks[1].Subject, 0);
        EXPECT_EQ(work.Weeks[1].Room, R101 + 1) << "the room stays";
        EXPECT_EQ(work.Rotation, 3);
        dialog->BitBtn1->click();
    });
    EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1) << "week 3's lesson folded into slot 1";
    EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Subject, -3);
    EXPECT_EQ(page->Tip()->parentWidget(), page.get()) << "the picker is the page's again";
}

// ---------------------------------------------------------------------------
// the grid's pixels

constexpr int Computing = 3;
constexpr int Ewa = 2;
constexpr int CInf = 2; // the elective "inf" of 1a

const QColor Outline(235, 235, 235);
const QColor Selected(203, 254, 204);
const QColor SelectedElsewhere(255, 236, 236);
const QColor SourceTint(237, 255, 236);
const QColor HeaderElective(255, 255, 217);
const QColor LessonGrey(214, 214, 214);
const QColor ElectiveLesson(223, 223, 204);
const QColor Silver(192, 192, 192);
const QColor MathsColour(0, 128, 255); // stored as 0xFF8000

// 1a (maths, its week 2 taken by "inf"), 1b (Polish) and "inf" of 1a
// (computing in weeks 1 and 2, Jan teaching in week 2).
ProjectData PixelSchool()
{
    ProjectData d = test::SchoolFixture()
                        .FormPeriod()
                        .Subject("Matematyka", {}, 0xFF8000)
                        .Subject("Język polski")
                        .Subject("Informatyka")
                        .Teacher("Anna", "Nowak", {Maths})
                        .Teacher("Jan", "Kowalski", {Polish})
                        .Teacher("Ewa", "Lis", {Computing})
                        .Room("101")
                        .Room("102")
                        .Cohort()
                        .Class("a", 20)
                        .Curriculum(Maths, 4)
                        .Class("b", 20)
                        .Curriculum(Polish, 2)
                        .Elective("inf", Computing, {{1, 1, 10}})
                        .StandardHours(6)
                        .ShapePlan()
                        .Lesson(R, C1a, Maths, Anna, R101)
                        .Lesson(R, C1b, Polish, Jan, R102)
                        .Lesson(R, CInf, Computing, Ewa, R102, 1, true)
                        .Lesson(R, CInf, Computing, Jan, None, 2, true)
                        .Build();
    // Every column every two weeks: Jan ties 1b to inf, inf ties 1a, and
    // their rotations run in step.
    d.Plan[R][C1a].Rotation = 2;
    d.Plan[R][C1b].Rotation = 2;
    return d;
}

QImage GridImage(TDopasuj* dialog)
{
    return dialog->StringGrid1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A colour as the project stores it: 0x00BBGGRR.
QColor WindowsColour(qint32 colour)
{
    const quint32 v = quint32(colour);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor At(const QImage& image, QPoint p) { return QColor(image.pixel(p)); }

// Pixels of a cell's rectangle that satisfy `match`.
int Count(const QImage& image, const QRect& rect, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += match(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

bool Dark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }
bool Reddish(QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }
// The light greys of a silver text drawn on white.
bool Faint(QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() > 192 && c.red() < 250; }

// What one state of the grid shows in a cell: the colour just inside the
// lesson box's corner, the outline on the left edge, and whether the cell's
// middle (inside any box) holds hatching, dark or faint texts, or the red
// or blue of a text or a clash frame.
struct CellLook {
    int column;
    int row;
    QColor fill; // at 3, 3; not checked when invalid (a hatch may cross there)
    bool hatched = false;
    bool dark = false;
    bool faint = false;
    bool red = false;
    bool blue = false;
};

void ExpectLooks(TDopasuj* dialog, const QList<CellLook>& looks)
{
    const QImage image = GridImage(dialog);
    for (const CellLook& l : looks) {
        SCOPED_TRACE(testing::Message() << "cell " << l.column << ", " << l.row);
        const QRect rect = dialog->StringGrid1->CellRect(l.column, l.row);
        ASSERT_FALSE(rect.isEmpty());
        if (l.fill.isValid()) {
            EXPECT_EQ(At(image, rect.topLeft() + QPoint(3, 3)).name(), l.fill.name());
        }
        EXPECT_EQ(At(image, QPoint(rect.left(), rect.center().y())).name(), Outline.name());
        const QRect middle = rect.adjusted(3, 3, -4, -4);
        EXPECT_EQ(Count(image, middle, [](QColor c) { return c == Silver; }) > 20, l.hatched);
        EXPECT_EQ(Count(image, middle, Dark) > 0, l.dark);
        EXPECT_EQ(Count(image, middle, Faint) > 0, l.faint);
        EXPECT_EQ(Count(image, rect, Reddish) > 0, l.red);
        EXPECT_EQ(Count(image, rect, [](QColor c) { return c == QColor(Qt::blue); }) > 0, l.blue);
    }
}

TEST_F(TDopasujTest, GridShowsLessonsRotationsTakenSlotsAndTheSelection)
{
    Open(PixelSchool());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        ASSERT_EQ(dialog->StringGrid1->ColCount(), 3);
        const int inf = 2;
        // Each: column, row, fill, hatched, dark text, faint text.
        ExpectLooks(dialog, {
                                // Headers: "klasa 1a", "klasa 1b", the elective's yellow.
                                {0, 0, Qt::white, false, true, true},
                                {inf, 0, HeaderElective, false, true, false},
                                // 1a: the selected lesson (under its grey "..." button),
                                // week 2 taken by inf (a silver text), weeks 3 and 4
                                // beyond the rotation (crossed).
                                {0, 1, Selected, false, true, true},
                                {0, 2, Qt::white, false, false, true},
                                {0, 3, Qt::white, true, false, false},
                                {0, 4, Qt::white, true, false, false},
                                {0, 5, Qt::white, false, true, true},
                                // 1b: a grey lesson, then an empty week of its rotation.
                                {1, 1, LessonGrey, false, true, true},
                                {1, 2, Qt::white, false, false, false},
                                {1, 3, Qt::white, true, false, false},
                                // inf: elective lessons in weeks 1 and 2 (the last column).
                                {inf, 1, ElectiveLesson, false, true, false},
                                {inf, 2, ElectiveLesson, false, true, false},
                                {inf, 4, Qt::white, true, false, false},
                            });

        // Coloured cells (the back-quote key), the selection on an empty slot.
        QObject::connect(page.get(), &TimetablePage::ColouredCellsToggleWanted, [this] {
            CellSettings s = page->CellDisplay();
            s.ColouredCells = !s.ColouredCells;
            page->SetCellSettings(s);
        });
        test::SendKeyClick(dialog->StringGrid1, Qt::Key_QuoteLeft);
        dialog->StringGrid1->SetSelection(1, 2);
        dialog->StringGrid1SelectCell(1, 2);
        ExpectLooks(dialog, {
                                {0, 1, MathsColour, false, true, false},
                                {1, 1, WindowsColour(d.Subjects[Polish].Colour), false, true, false},
                                {1, 2, Selected, false, true, true}, // its "..." button
                                {inf, 1, ElectiveLesson, false, true, false},
                            });
    });
}

// Where subject and room fit apart, the room stands right-aligned 4 pixels
// from the cell's right edge; a subject that centred over the cell would
// reach the room is centred in the space left of it, so the blank between
// them shows ("Fizyka 104", never "Fizyka104"); one that would not stays
// centred over the cell. 1b's lesson is read column by column: the widest
// gap in its ink parts the subject from the room.
TEST_F(TDopasujTest, GridKeepsASubjectClearOfItsRoom)
{
    struct Case {
        const char* subject;
        const char* room;
    } const cases[] = {{"Fizyka", "104"}, {"Historia", "108"}, {"WF", "7"}, {"Chemia", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        ProjectData data = School();
        data.Subjects[Polish].ShortName = QString::fromUtf8(c.subject);
        data.Rooms[R102].Symbol = QString::fromUtf8(c.room);
        Open(data);
        SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
            const QImage image = GridImage(dialog);
            const QRect cell = dialog->StringGrid1->CellRect(1, 1);
            ASSERT_FALSE(cell.isEmpty());
            const QFontMetrics metrics(QFont(QStringLiteral("Tahoma"), 8));
            const int subjectWidth = metrics.horizontalAdvance(QString::fromUtf8(c.subject));
            const QString roomText = QLatin1Char(' ') + QString::fromUtf8(c.room);
            const int roomWidth = metrics.horizontalAdvance(roomText);
            ASSERT_LT(metrics.horizontalAdvance(QString::fromUtf8(c.subject) + roomText), cell.width() - 10)
                << "subject and room apart";
            const int width = cell.width();
            const int roomStart = width - 4 - roomWidth; // the room text's left edge, its blank included
            const bool reaches = (width + subjectWidth) / 2 > roomStart;

            std::vector<bool> ink(size_t(width), false);
            for (int x = 3; x < width - 3; ++x)
                for (int y = cell.top() + 4; y < cell.bottom() - 3; ++y)
                    ink[size_t(x)] = ink[size_t(x)] || Dark(At(image, QPoint(cell.left() + x, y)));
            const test::InkColumns columns = test::ReadInkColumns(ink);
            const int first = columns.First, last = columns.Last, gapStart = columns.GapStart;
            const int gapLength = columns.GapLength;
            ASSERT_GE(gapStart, 0) << "subject and room run together";
            EXPECT_GE(gapLength, metrics.horizontalAdvance(QLatin1Char(' '))) << "a blank apart";
            EXPECT_NEAR(last + 1, width - 4, 2) << "the room 4 pixels from the edge";
            const int subjectRight = gapStart;
            const int rightOfSubject = reaches ? roomStart - subjectRight : width - subjectRight;
            EXPECT_NEAR(first, rightOfSubject, 2) << (reaches ? "centred left of the room" : "centred over the cell");
            EXPECT_LE(subjectRight, roomStart + 1);
        });
    }
}

TEST_F(TDopasujTest, GridDuringADragTintsTheSourceHatchesTheRestAndFramesTheClash)
{
    const int inf = 2;
    struct Case {
        const char* name;
        int column; // dragged from week 1 to week 2
        int other;  // the other class
        bool red;   // inf's week 2 is framed red (1a is its member), else blue (Jan teaches there)
    } const cases[] = {
        {"1b: Jan teaches inf in week 2", C1b, C1a, false},
        {"1a: inf takes 1a in week 2", C1a, C1b, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(PixelSchool());
        SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
            QWidget* viewport = dialog->StringGrid1->viewport();
            dialog->StringGrid1->SetSelection(c.column, 1);
            dialog->StringGrid1SelectCell(c.column, 1);
            test::SendMousePress(viewport, Centre(dialog, c.column, 1));
            ASSERT_EQ(dialog->Copy().SplitDragArmed, 1);
            // Armed, not moved: the source keeps its green (and its "..." button).
            ExpectLooks(dialog, {{c.column, 1, Selected, false, true, true}});

            test::SendMouseMove(viewport, Centre(dialog, c.column, 2));
            ASSERT_TRUE(dialog->Copy().DragMoving());
            // Each: column, row, fill, hatched, dark text, faint text, red, blue.
            ExpectLooks(dialog, {
                                    {c.column, 0, SourceTint, false, true, false},
                                    {c.column, 1, QColor(), false, true, true},
                                    {c.column, 2, Selected, false, false, false},
                                    {c.column, 5, SourceTint, false, true, false},
                                    {c.other, 1, LessonGrey, false, true, true},
                                    {inf, 1, ElectiveLesson, false, true, false},
                                    {inf, 2, QColor(), true, true, false, c.red, !c.red},
                                    {inf, 4, Qt::white, true, false, false},
                                });

            // Away from the source's column and week: the selection turns pink
            // and covers the cross of a week beyond the rotation.
            test::SendMouseMove(viewport, Centre(dialog, c.other, 3));
            ExpectLooks(dialog, {{c.other, 3, SelectedElsewhere, false, false, false}});
            test::SendMouseRelease(viewport, Centre(dialog, c.other, 3));
            EXPECT_FALSE(dialog->Copy().DragMoving());
        });
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TDopasujTest, GridShowsABlockCodeInRedInTheRotationRow)
{
    Open(TiedColumnsSchool());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        ExpectLooks(dialog, {{0, 5, Qt::white, false, true, true, false}, {1, 5, Qt::white, false, true, true, false}});
        dialog->Cotydzie1->trigger();
        ASSERT_FALSE(dialog->BitBtn1->isEnabled());
        ExpectLooks(dialog,
                    {{0, 5, Qt::white, false, false, false, true}, {1, 5, Qt::white, false, false, false, true}});
    });
}

// ---------------------------------------------------------------------------
// the insert command

TEST_F(TDopasujTest, InsertOnARefusedSlotShowsTheRefusalAndNoPicker)
{
    Open(PixelSchool());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        // 1a's week 2 belongs to its elective "inf".
        dialog->StringGrid1->SetSelection(0, 2);
        dialog->StringGrid1SelectCell(0, 2);
        dialog->SpeedButton1->click();
        EXPECT_EQ(messages.Messages(),
                  QStringList{QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, "
                                             "ponieważ niektórzy uczniowie uczęszczają na fakultet o nazwie: inf kl.1\r"
                                             "nazwa prowadzonego przedmiotu: Informatyka")});
        EXPECT_FALSE(page->Tip()->isVisible());
        EXPECT_EQ(dialog->Copy().Columns[0].Weeks[2].Subject, 0);

        // inf's member 1a has a lesson in week 1: Enter is refused too.
        messages.ClearCalls();
        dialog->StringGrid1->SetSelection(2, 1);
        dialog->StringGrid1SelectCell(2, 1);
        test::SendKeyClick(dialog->StringGrid1, Qt::Key_Return);
        EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Jedna z klas ma zajęcia.")});
        EXPECT_FALSE(page->Tip()->isVisible());

        // 1b's week 2 is free: "Wstaw przedmiot" opens the picker on it.
        messages.ClearCalls();
        dialog->StringGrid1->SetSelection(1, 2);
        dialog->StringGrid1SelectCell(1, 2);
        dialog->Wstawprzedmiot1->trigger();
        EXPECT_TRUE(messages.Calls().isEmpty());
        ASSERT_TRUE(page->Tip()->isVisible());
        EXPECT_EQ(page->Tip()->Context, TipContextSplit);
        EXPECT_TRUE(page->Tip()->RadioButton2->isChecked());
        page->Tip()->hide();
    });
}

} // namespace
} // namespace quib
