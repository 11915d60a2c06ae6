/*
 * Renders small plans into a 200 by 120 image and checks single pixels or counts of a colour
 * instead of comparing whole pictures. The fixture holds a project with one plan and an editor
 * over it; a test fills the plan, picks a tool, sets zoom or pan in the editor's state and then
 * renders. The tool matters, as Select adds end squares that other tools leave out. The inverted
 * feedback shapes are drawn straight onto a painter, without a plan.
 */
#include "editors/MapRender.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace quib {
namespace {

constexpr qint32 Max = std::numeric_limits<qint32>::max();
constexpr qint32 Min = std::numeric_limits<qint32>::min();

// The kind is a plain number, so kinds that do not exist, such as 9 and -1, can be built too.
Todcinek Element(qint32 kind, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 from = 0, qint32 to = 0)
{
    Todcinek e;
    e.Kind = kind;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.OpeningFrom = from;
    e.OpeningTo = to;
    return e;
}

class MapRenderTest : public ::testing::Test {
protected:
    // Rendering asks the editor for its current plan, so one has to exist and be chosen before any
    // test body runs.
    void SetUp() override
    {
        d.SchoolMaps.append(Tmapa());
        d.CurrentMapIndex = 0;
    }
    QImage Render()
    {
        // A new QImage has undefined contents, so the white background the tests look for must
        // come from RenderMap.
        QImage image(200, 120, QImage::Format_RGB32);
        RenderMap(image, editor.Plan(), editor);
        return image;
    }
    // pixel() returns the alpha byte as well; masking it off lets colours be written as 0xRRGGBB.
    QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    int Count(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += At(image, x, y) == colour;
        return n;
    }

    // Has to stay above editor, since members are built in this order and the editor is given d.
    // Tests change d afterwards and expect the editor to see it.
    ProjectData d;
    MapEditor editor{d};
};

TEST_F(MapRenderTest, AWallIsADoubleLineAndADoorRedOnlyAlongItsOpening)
{
    d.SchoolMaps[0].Elements = {Element(MapWall, 10, 50, 190, 50), Element(MapDoor, 10, 50, 190, 50, 100, 115)};
    editor.ChooseTool(MapToolChoice::FreeWalls); // no end squares
    const QImage image = Render();
    int blackInTheMiddle = 0;
    // Stops at 100, short of the door, which begins at x 110.
    for (int x = 20; x < 100; ++x) {
        EXPECT_EQ(At(image, x, 49), 0x000000u) << x;
        EXPECT_EQ(At(image, x, 51), 0x000000u) << x;
        blackInTheMiddle += At(image, x, 50) == 0;
    }
    EXPECT_EQ(blackInTheMiddle, 0) << "the white line runs inside the black one";
    // End 1 is at x 10, so the opening 100 to 115 covers x 110 to 125: 117 lies inside, 100 and
    // 135 outside.
    EXPECT_EQ(At(image, 117, 47), 0xFF0000u) << "the door, 100 to 115 from end 1";
    EXPECT_NE(At(image, 100, 47), 0xFF0000u);
    EXPECT_NE(At(image, 135, 47), 0xFF0000u);
}

TEST_F(MapRenderTest, TheSelectToolShowsEndSquaresAndTheSelectionBox)
{
    Todcinek wall = Element(MapWall, 50, 60, 150, 60);
    wall.End2Selected = 1;
    d.SchoolMaps[0].Elements = {wall, Element(MapStairs, 20, 20, 40, 20)};
    editor.ChooseTool(MapToolChoice::Select);
    editor.State().MapSelectState = 1;
    editor.State().MapSelectionMin = editor.State().MapSelectionMax = {150, 60};
    const QImage image = Render();
    // Squares are sampled one pixel up and left of the end, off the line itself: (49, 59) for the
    // end at (50, 60).
    EXPECT_EQ(At(image, 49, 59), MapEndColour & 0xFFFFFF);
    EXPECT_EQ(At(image, 149, 59), 0x0000FFu) << "a selected end is blue";
    EXPECT_EQ(At(image, 19, 19), MapEndColour & 0xFFFFFF) << "stairs show by their end squares";
    EXPECT_EQ(At(image, 30, 20), 0xFFFFFFu) << "and by nothing else";

    editor.ChooseTool(MapToolChoice::FreeWalls);
    const QImage drawing = Render();
    EXPECT_EQ(Count(drawing, MapEndColour & 0xFFFFFF), 0);
    EXPECT_EQ(At(drawing, 19, 19), 0xFFFFFFu);
}

TEST_F(MapRenderTest, ZeroLengthElementsAreDotsAndUnknownKindsDrawNothing)
{
    d.SchoolMaps[0].Elements = {Element(MapDoor, 100, 60, 100, 60, 0, 15), Element(9, 10, 10, 190, 110),
                                Element(-1, 10, 110, 190, 10)};
    editor.ChooseTool(MapToolChoice::FreeWalls);
    EXPECT_GT(Count(Render(), 0xFF0000u), 0) << "the door on a dot is a red dot";
    editor.ChooseTool(MapToolChoice::Select);
    const QImage image = Render();
    // Both probes lie on the line that would be drawn: from (10, 10) to (190, 110), x 60 gives y
    // 38, and the falling diagonal gives 82.
    EXPECT_EQ(At(image, 60, 38), 0xFFFFFFu) << "kind 9 draws no line";
    EXPECT_EQ(At(image, 10, 10), 0xFFFFFFu) << "nor end squares";
    EXPECT_EQ(At(image, 60, 82), 0xFFFFFFu) << "nor does a negative kind";
}

TEST_F(MapRenderTest, ExtremeCoordinatesAreDrawnWhereTheyCrossThePicture)
{
    d.SchoolMaps[0].Elements = {Element(MapWall, Min, 0, Max, 0), Element(MapWindow, Min, -30, Max, -30, 0, Max)};
    editor.ChooseTool(MapToolChoice::FreeWalls);
    // Puts plan height 0 at row 60 whatever the zoom. Row 59 is checked as well, because the
    // middle of a wall can be white.
    editor.State().MapPanY = 60;
    for (double zoom : {0.1, 1.0, 25.0}) {
        SCOPED_TRACE(zoom);
        editor.State().MapZoom = zoom;
        const QImage image = Render();
        int shown = 0;
        for (int x = 0; x < image.width(); ++x)
            shown += At(image, x, 60) != 0xFFFFFFu || At(image, x, 59) != 0xFFFFFFu;
        EXPECT_GT(shown, 50) << "the wall crosses the whole picture";
    }
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The ends lie beyond the qint32 range. On black, inverted pixels turn white; of the rectangle
    // only the edges at x 50 and y 50 fall inside the picture, and (20, 30) stays black because it
    // is not filled.
    DrawMapFeedback(painter, {MapFeedback::Line, QPointF(-4e9, 10), QPointF(4e9, 10)});
    DrawMapFeedback(painter, {MapFeedback::Rectangle, QPointF(-4e9, -4e9), QPointF(50, 50)});
    painter.end();
    EXPECT_EQ(At(image, 100, 10), 0xFFFFFFu) << "the inverted line";
    EXPECT_EQ(At(image, 50, 30), 0xFFFFFFu) << "the rectangle's right edge";
    EXPECT_EQ(At(image, 20, 30), 0x000000u);
}

TEST_F(MapRenderTest, TheFeedbackInvertsWhatLiesUnderIt)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(20, 20, qRgb(0, 0, 0));
    QPainter painter(&image);
    // The square is filled: white turns black at (18, 18), and the single black pixel turns white,
    // which plain black paint would not do. (30, 30) is outside and keeps its colour.
    DrawMapFeedback(painter, {MapFeedback::Square, QPointF(15, 15), QPointF(25, 25)});
    painter.end();
    EXPECT_EQ(At(image, 18, 18), 0x000000u);
    EXPECT_EQ(At(image, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(At(image, 30, 30), 0xFFFFFFu);
}

} // namespace
} // namespace quib
