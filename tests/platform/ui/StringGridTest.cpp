/*
 * Drives a string grid as a user and a painter would: it renders the viewport to images, sends
 * mouse and key events, and reads back the selection, the scroll position and the cell rectangles.
 * Each test gets a fresh grid from the fixture, whose size is chosen so that whole cells fill it,
 * and the expected numbers follow from that size. Drawing and selecting are observed through the
 * grid's hooks, presses, double clicks and edits through its signals.
 */
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <utility>

namespace quib {
namespace {

// A 1000 x 210 grid of 40 x 20 cells with one fixed row and column, shown at
// a size that holds a few cells, as the timetable grid is.
class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(1000);
        grid.SetRowCount(210);
        grid.SetDefaultColWidth(40);
        grid.SetDefaultRowHeight(20);
        grid.setFrameShape(QFrame::NoFrame);
        // Scroll bars and the frame would take pixels from the viewport, and the cell counts below
        // would no longer come out.
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A column takes its 40 pixels and a 1-pixel line, a row 20 and 1, so 205 x 126 pixels
        // hold exactly 5 columns and 6 rows.
        grid.resize(41 * 5, 21 * 6); // the fixed cells and 4 x 5 scrollable ones
        grid.show();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a grid that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    StringGrid grid;
};

TEST_F(StringGridTest, PaintsOnlyTheVisibleCells) {
    // A set, so the sizes below count distinct cells, however often one is drawn.
    std::set<std::pair<int, int>> painted;
    grid.OnDrawCell = [&](QPainter&, int c, int r, const QRect&, const GridDrawState&) { painted.insert({c, r}); };
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    grid.viewport()->render(&image);
    // The fixed row and column, and the 4 x 5 cells that fit wholly, plus
    // the partly visible next ones at most.
    EXPECT_GE(painted.size(), 5u * 6u);
    EXPECT_LE(painted.size(), 6u * 7u);
    EXPECT_TRUE(painted.count({0, 0}));
    EXPECT_TRUE(painted.count({4, 5}));
    EXPECT_FALSE(painted.count({100, 100}));
}

// Handed the whole frame at once, a page gets the cells, places and states
// the cell hook gets, in its order, and the grid shows the same pixels with
// the focus frame on top; a partly exposed grid hands only the cells exposed.
TEST_F(StringGridTest, TheFrameHookGetsWhatTheCellHookGetsInItsOrder) {
    grid.SetTopRow(40);
    grid.SetLeftCol(300);
    // Cell 301,42 lies inside the scrolled view (columns 300 to 303, rows 40 to 44), so the
    // pictures hold a selected and focused cell.
    grid.SetSelection(301, 42);
    grid.setFocus();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(grid.hasFocus());
    // Paints 3 pixels beyond the cell on each side, so a cell drawn without clipping or in another
    // order changes the picture. The colour depends on column, row and selection, so swapped cells
    // show up too.
    auto fill = [](QPainter& p, int c, int r, const QRect& rect, const GridDrawState& s) {
        p.fillRect(rect.adjusted(-3, -3, 3, 3), QColor((c * 37) % 256, (r * 53) % 256, s.Selected ? 255 : 0));
    };
    std::vector<GridCellPlace> byCell;
    grid.OnDrawCell = [&](QPainter& p, int c, int r, const QRect& rect, const GridDrawState& s) {
        byCell.push_back({c, r, rect, s});
        fill(p, c, r, rect, s);
    };
    QImage expected(grid.viewport()->size(), QImage::Format_RGB32);
    grid.viewport()->render(&expected);

    std::vector<GridCellPlace> whole;
    // With the cell hook cleared, the second picture comes from the frame hook alone.
    grid.OnDrawCell = nullptr;
    grid.OnDrawCells = [&](QPainter& p, const std::vector<GridCellPlace>& cells) {
        whole = cells;
        for (const GridCellPlace& c : cells) {
            p.save();
            // Without this clip, fill would spill over the neighbours painted before.
            p.setClipRect(c.Rect);
            fill(p, c.Col, c.Row, c.Rect, c.State);
            p.restore();
        }
    };
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    grid.viewport()->render(&image);

    // Has to be fatal, since the loop below uses the same index in both lists.
    ASSERT_EQ(whole.size(), byCell.size());
    ASSERT_GE(whole.size(), 5u * 6u);
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].Col, byCell[i].Col) << i;
        EXPECT_EQ(whole[i].Row, byCell[i].Row) << i;
        EXPECT_EQ(whole[i].Rect, byCell[i].Rect) << i;
        EXPECT_EQ(whole[i].State.Fixed, byCell[i].State.Fixed) << i;
        EXPECT_EQ(whole[i].State.Selected, byCell[i].State.Selected) << i;
        EXPECT_EQ(whole[i].State.Focused, byCell[i].State.Focused) << i;
    }
    EXPECT_EQ(std::count_if(whole.begin(), whole.end(), [](const GridCellPlace& c) { return c.State.Focused; }), 1);
    EXPECT_EQ(image, expected);

    // Only the second column's cells exposed.
    const QRect part = grid.CellRect(301, 41).united(grid.CellRect(301, 44));
    whole.clear();
    grid.viewport()->render(&image, part.topLeft(), QRegion(part));
    // The loop after it would pass on an empty list, so emptiness is ruled out first.
    ASSERT_FALSE(whole.empty());
    for (const GridCellPlace& c : whole)
        EXPECT_EQ(c.Col, 301) << c.Row;
}

TEST_F(StringGridTest, FixedCellsStayWhileTheRestScrolls) {
    grid.SetTopRow(50);
    grid.SetLeftCol(300);
    EXPECT_EQ(grid.TopRow(), 50);
    EXPECT_EQ(grid.LeftCol(), 300);
    EXPECT_EQ(grid.CellRect(0, 0), QRect(0, 0, 40, 20));
    // The first scrollable cell starts after the fixed column (40 + 1) and the fixed row (20 + 1).
    EXPECT_EQ(grid.CellRect(300, 50), QRect(41, 21, 40, 20));
    EXPECT_TRUE(grid.CellRect(299, 50).isEmpty());
    int c = 0;
    int r = 0;
    // 45 pixels into the scrolled part is past the first column's 41, hence column 301; 25 is past
    // the first row's 21, hence row 51.
    ASSERT_TRUE(grid.MouseToCell(QPoint(41 + 45, 21 + 25), c, r));
    EXPECT_EQ(c, 301);
    EXPECT_EQ(r, 51);
    // x = 5 falls in the fixed column, while y = 25 is in the first scrollable row, 50.
    ASSERT_TRUE(grid.MouseToCell(QPoint(5, 25), c, r));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 50);
}

TEST_F(StringGridTest, ScrollingStopsWhereTheLastCellsShowWholly) {
    grid.SetTopRow(100000);
    grid.SetLeftCol(-5);
    // Rows 205 to 209 fill the five scrollable places, so 205 is the last possible top row. The
    // leftmost column is held at 1, the first after the fixed one, and at 996, which leaves 996 to
    // 999 in view.
    EXPECT_EQ(grid.TopRow(), 210 - 5);
    EXPECT_EQ(grid.LeftCol(), 1);
    grid.SetLeftCol(100000);
    EXPECT_EQ(grid.LeftCol(), 1000 - 4);
}

TEST_F(StringGridTest, TheSelectHookMayRefuseAClickedCell) {
    int asked = 0;
    // Returning false refuses the cell; the refused click below leaves the selection at 1,1.
    grid.OnSelectCell = [&](int c, int) {
        ++asked;
        return c != 2;
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 2).center());
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 2).center());
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
    // One question for each of the two clicks: the release does not ask again.
    EXPECT_EQ(asked, 2);
    // A press on a fixed cell selects nothing but is still reported.
    int pressedCol = -2;
    QObject::connect(&grid, &StringGrid::CellPressed, &grid,
                     [&](int c, int, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { pressedCol = c; });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 3).center());
    EXPECT_EQ(pressedCol, 0);
    EXPECT_EQ(grid.Col(), 3);
}

TEST_F(StringGridTest, KeysMoveTheSelectionAndScrollItIntoView) {
    grid.setFocus();
    grid.SetSelection(1, 1);
    // Seven steps from row 1 lead to row 8; with five rows in view the top row becomes 8 - 5 + 1 =
    // 4. For End the same sum gives 999 - 4 + 1 = 996.
    for (int i = 0; i < 7; ++i) QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 8);
    EXPECT_EQ(grid.TopRow(), 4); // rows 4..8 visible
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.Col(), 999);
    EXPECT_EQ(grid.LeftCol(), 996);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 7); // plain up with Ctrl still moves one row
}

TEST_F(StringGridTest, ADoubleClickSelectsLikeAPressThenReportsTheDoubleClick) {
    QList<QString> events;
    QObject::connect(&grid, &StringGrid::CellPressed, &grid,
                     [&](int c, int r, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
                         events << QStringLiteral("press %1,%2").arg(c).arg(r);
                     });
    QObject::connect(&grid, &StringGrid::CellDoubleClicked, &grid, [&](int c, int r, Qt::KeyboardModifiers) {
        events << QStringLiteral("double %1,%2").arg(c).arg(r);
    });
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 3).center());
    // Only the last two reports are compared, because QTest's double click sends an ordinary press
    // of its own first.
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events.back(), QStringLiteral("double 2,3"));
    EXPECT_EQ(events[events.size() - 2], QStringLiteral("press 2,3"));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(StringGridTest, TheCellEditorStoresTypedTextAndEnterClosesIt) {
    grid.Editing = true;
    QString edited;
    QObject::connect(&grid, &StringGrid::EditTextChanged, [&](int, int, const QString& text) { edited = text; });
    grid.setFocus();
    grid.SetSelection(2, 2);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.IsEditorOpen());
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("bardzo dobry"));
    // QLineEdit does not emit textEdited for setText, only for a user's typing, so the signal is
    // emitted by hand.
    Q_EMIT editor->textEdited(editor->text());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(grid.IsEditorOpen());
    EXPECT_EQ(edited, QStringLiteral("bardzo dobry"));
    EXPECT_EQ(grid.Cell(2, 2), QStringLiteral("bardzo dobry"));
}

TEST_F(StringGridTest, ShrinkingTheGridKeepsSelectionAndTextsInside) {
    grid.SetCell(5, 5, QStringLiteral("x"));
    grid.SetSelection(900, 200);
    // The selection lies outside both new limits and cell 5,5 is cut off. Growing the grid again
    // must find that cell empty, so its text has to be dropped and not just hidden.
    grid.SetRowCount(3);
    grid.SetColCount(4);
    EXPECT_LT(grid.Col(), 4);
    EXPECT_LT(grid.Row(), 3);
    grid.SetRowCount(10);
    grid.SetColCount(10);
    EXPECT_TRUE(grid.Cell(5, 5).isEmpty());
}

} // namespace
} // namespace quib
