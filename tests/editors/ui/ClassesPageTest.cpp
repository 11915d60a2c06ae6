// The classes page driven through its buttons and its paint box.

#include "editors/ui/ClassesPage.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::ScopedMessageService;
using test::ScriptedMessageService;
using test::SendMouseMove;
using test::SendMousePress;
using test::SendMouseRelease;

// The centre of entry k (from 0) of cohort c (from 0), at the map's offsets.
QPoint Box(const ClassesPage& page, int c, int k)
{
    // The origin depends on the map's scroll offsets at the moment of the call, so a point kept
    // from before a scroll would hit another box.
    return ClassBoxOrigin(page.Map, c, k) + QPoint(20, 15);
}

void Click(QWidget* box, QPoint at)
{
    SendMousePress(box, at);
    SendMouseRelease(box, at);
}

// Sends what Qt delivers for a real double click: press, release, double click, release. The first
// press selects the box by itself, so a selection seen afterwards need not come from the double
// click.
void DoubleClick(QWidget* box, QPoint at)
{
    Click(box, at);
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(at), QPointF(box->mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
    SendMouseRelease(box, at);
}

class ClassesPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.SetStandardClassSize(27);
        QObject::connect(&page, &ClassesPage::StructureChanged, [this] { ++structureChanges; });
        page.resize(700, 400);
        // Showing the page runs its layout and gives the paint box its real size, against which
        // the scroll bar limits are measured.
        page.show();
        page.PageShown(2);
    }

    // The order of these members matters. The scripted messages are installed before the page
    // exists, and the page works on d itself. Members are destroyed in reverse, so the page goes
    // first, while both are still there.
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
    ProjectData d;
    ClassesPage page{d};
    int structureChanges = 0;
};

TEST_F(ClassesPageTest, ButtonsBuildTheStructureAndFollowIt)
{
    EXPECT_TRUE(page.SpeedButton6->isEnabled());
    for (QToolButton* b : {page.SpeedButton7, page.SpeedButton38, page.SpeedButton8, page.SpeedButton9,
                           page.SpeedButton11, page.SpeedButton10})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // On an empty project this adds a cohort that already has one class, of the standard size set
    // in SetUp. SpeedButton7 then adds further classes to the current cohort.
    page.SpeedButton6->click();
    ASSERT_EQ(d.Cohorts.size(), 1);
    EXPECT_EQ(d.Cohorts[0][0].StudentCount, 27);
    EXPECT_TRUE(page.SpeedButton7->isEnabled());
    EXPECT_FALSE(page.SpeedButton11->isEnabled()) << "a cohort keeps its last entry";
    page.SpeedButton7->click();
    EXPECT_TRUE(page.SpeedButton11->isEnabled());
    EXPECT_EQ(d.Cohorts[0][1].Symbol.str(), QStringLiteral("b"));
    // One signal for each of the two clicks, and one plan column for each of the two classes.
    EXPECT_EQ(structureChanges, 2);
    EXPECT_EQ(d.PlanColumns.size(), 2);

    // The selected box is drawn pressed, with its label.
    EXPECT_EQ(page.ClassMapBitmap.pixelColor(45 + 2 + 4, 8 + 2 + 4), QColor(205, 252, 214));
    // Boxes are 45 pixels apart and the first row starts at y 8. The selected 1b is drawn 2 pixels
    // further right and down, hence 45 + 2 + 4 above. 1a is not shifted, so its probe lies 4
    // pixels inside (0, 8).
    EXPECT_EQ(page.ClassMapBitmap.pixelColor(4, 8 + 4), QColor(208, 208, 208));

    // The question is asked during the click, so its answer has to be queued beforehand.
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć aktywną klasę/grupę?"));
    page.SpeedButton11->click();
    EXPECT_EQ(d.Cohorts[0].size(), 1);
    EXPECT_FALSE(page.SpeedButton11->isEnabled());

    messages.AnswerYes().AnswerYes();
    page.SpeedButton10->click();
    EXPECT_TRUE(d.Cohorts.isEmpty());
    EXPECT_FALSE(page.SpeedButton7->isEnabled());
    // The point lies where 1a was drawn, so white here shows that the old picture was cleared.
    EXPECT_EQ(page.ClassMapBitmap.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(ClassesPageTest, PressSelectsAndArmsTheMenuDoubleClickOnlySelects)
{
    // Leaves two classes in cohort 1 and one in cohort 2, which are the boxes (0, 0), (0, 1) and
    // (1, 0) pressed below.
    page.SpeedButton6->click();
    page.SpeedButton7->click();
    page.SpeedButton6->click();
    EXPECT_FALSE(page.Kopiujprzedmioty1->isEnabled() && d.CurrentCohort == 1);

    Click(page.PaintBox1, Box(page, 0, 0));
    // The project counts cohorts and classes from 1, unlike Box, so box (0, 0) is cohort 1, class
    // 1.
    EXPECT_EQ(d.CurrentCohort, 1);
    EXPECT_EQ(d.CurrentClass, 1);
    EXPECT_TRUE(page.Map.ClassBoxPressed);
    EXPECT_TRUE(page.Kopiujprzedmioty1->isEnabled());
    EXPECT_FALSE(page.Wklejprzedmioty1->isEnabled());
    EXPECT_TRUE(page.Usu1->isEnabled());
    EXPECT_FALSE(page.Ustalprzedmioty1->isEnabled()) << "no curriculum dialog yet";

    page.Kopiujprzedmioty1->trigger();
    EXPECT_FALSE(page.Wklejprzedmioty1->isEnabled()) << "nothing was copied from a class without subjects";
    // The count is changed without telling the page. That is enough, because the copy command
    // looks at the class when it is triggered.
    d.Cohorts[0][0].CurriculumCount = 1;
    page.Kopiujprzedmioty1->trigger();
    EXPECT_TRUE(page.Wklejprzedmioty1->isEnabled());

    // Without the curriculum dialog a double click selects; the press that
    // follows it is not swallowed.
    DoubleClick(page.PaintBox1, Box(page, 0, 1));
    EXPECT_EQ(d.CurrentClass, 2);
    Click(page.PaintBox1, Box(page, 1, 0));
    EXPECT_EQ(d.CurrentCohort, 2);

    // With it, the double click opens it once and selects nothing more.
    int opened = 0;
    QObject::connect(&page, &ClassesPage::CurriculumRequested, [&] { ++opened; });
    page.OfferCurriculum();
    DoubleClick(page.PaintBox1, Box(page, 0, 0));
    // The press inside DoubleClick selects 1a, and the double click that follows opens the
    // curriculum without a second signal.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(d.CurrentCohort, 1);
    Click(page.PaintBox1, Box(page, 0, 1));
    EXPECT_EQ(d.CurrentClass, 2) << "the next press still counts";
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(ClassesPageTest, TheStudentListAndTheCurriculumWorkOnceOffered)
{
    page.SpeedButton6->click();
    Click(page.PaintBox1, Box(page, 0, 0));
    d.Cohorts[0][0].CurriculumCount = 1;
    int lists = 0, curricula = 0;
    QObject::connect(&page, &ClassesPage::StudentListRequested, [&] { ++lists; });
    QObject::connect(&page, &ClassesPage::CurriculumRequested, [&] { ++curricula; });
    // Refreshes the menu after the connections are made, so a menu that enabled its commands on
    // finding a receiver would fail the next check.
    page.PageShown(2);
    EXPECT_FALSE(page.Listauczniw1->isEnabled()) << "connected is not yet offered";
    EXPECT_FALSE(page.Ustalprzedmioty1->isEnabled());
    DoubleClick(page.PaintBox1, Box(page, 0, 0));
    EXPECT_EQ(curricula, 0);

    page.OfferStudentList();
    EXPECT_TRUE(page.Listauczniw1->isEnabled()) << "the menu follows at once";
    EXPECT_FALSE(page.Ustalprzedmioty1->isEnabled()) << "each command on its own";
    page.Listauczniw1->trigger();
    EXPECT_EQ(lists, 1);

    // One call arms both ways in: the menu entry and the double click, which a moment ago still
    // did nothing.
    page.OfferCurriculum();
    EXPECT_TRUE(page.Ustalprzedmioty1->isEnabled());
    EXPECT_TRUE(page.Kopiujprzedmioty1->isEnabled()) << "the rest of the menu as it was";
    DoubleClick(page.PaintBox1, Box(page, 0, 0));
    EXPECT_EQ(curricula, 1);
}

TEST_F(ClassesPageTest, RangeDragPanAndScrollBars)
{
    page.SpeedButton6->click();
    // Selecting cohort 1 in the project sends the next 20 classes there, for a row of 21 boxes.
    d.CurrentCohort = 1;
    d.CurrentClass = 1;
    for (int i = 0; i < 20; ++i)
        page.SpeedButton7->click();
    page.SpeedButton6->click();
    page.SpeedButton6->click();
    const int width = page.PaintBox1->width();
    // 21 boxes take 20 steps of 45 pixels and 43 for the last one, 943 in all. The paint box must
    // be narrower, or there would be nothing to scroll; the bar's maximum is the hidden part, 943
    // - width.
    ASSERT_LT(width, 45 * 20 + 43);
    EXPECT_TRUE(page.ScrollBar1->isEnabled());
    EXPECT_EQ(page.ScrollBar1->maximum(), 45 * 20 + 43 - width);
    // Three rows of 35 below a margin of 8 end at about 113 pixels, which fits, so this bar has no
    // work.
    EXPECT_FALSE(page.ScrollBar2->isEnabled());

    int rangeShown = 0;
    QObject::connect(&page, &ClassesPage::RangeStarted, [&] { ++rangeShown; });
    // The drag ends in cohort 3 at the fourth place, where no box stands because that cohort has
    // one class. The range is therefore measured by places in the grid, and place 3 from 0 becomes
    // class 4.
    SendMousePress(page.PaintBox1, Box(page, 0, 0));
    SendMouseMove(page.PaintBox1, Box(page, 2, 2));
    SendMouseMove(page.PaintBox1, Box(page, 2, 3));
    SendMouseRelease(page.PaintBox1, Box(page, 2, 3));
    // Two moves belong to one drag, so the signal comes once.
    EXPECT_EQ(rangeShown, 1);
    EXPECT_TRUE(page.Map.ClassRangeShown);
    EXPECT_EQ(page.Map.ClassRangeMaxClass, 4);
    EXPECT_EQ(page.ClassMapBitmap.pixelColor(ClassBoxOrigin(page.Map, 0, 3) + QPoint(4, 4)), QColor(224, 254, 235));

    // Dragging empty space moves the map, and the bar follows.
    const QPoint empty(300, 8 + 3 * 35 + 20);
    // At y 133 the press is 20 pixels below the last row. It hits no box and so starts a pan
    // instead of a range.
    SendMousePress(page.PaintBox1, empty);
    SendMouseMove(page.PaintBox1, empty - QPoint(30, 0));
    // The map's offset is the bar's value with the sign turned: -30 here, 30 there.
    EXPECT_EQ(page.Map.ClassMapScrollX, -30);
    EXPECT_EQ(page.ScrollBar1->value(), 30);
    SendMouseMove(page.PaintBox1, empty - QPoint(500, 0));
    // The mouse goes on, but the offset stops where the last box meets the right edge of the paint
    // box.
    EXPECT_EQ(page.Map.ClassMapScrollX, width - (45 * 20 + 43)) << "no empty space opens beside the map";
    SendMouseRelease(page.PaintBox1, empty - QPoint(500, 0));
    EXPECT_TRUE(page.Map.ClassRangeShown) << "a pan leaves the range";

    page.ScrollBar1->setValue(45);
    EXPECT_EQ(page.Map.ClassMapScrollX, -45);
    EXPECT_EQ(page.ClassMapBitmap.pixelColor(4, 8 + 4), QColor(224, 254, 235)) << "1b, in the range, now at the left";
}

TEST_F(ClassesPageTest, ALongLabelIsCutTo33Pixels)
{
    for (int i = 0; i < 12; ++i)
        page.SpeedButton6->click();
    // Set directly in the data, so the map has to be drawn again by hand. The label becomes
    // 12Informatyk, too wide for its box.
    d.Cohorts[11][0].Symbol = QStringLiteral("Informatyk");
    page.DrawClassMap();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    // Measured for the bitmap, because its resolution may differ from the screen's and would give
    // other widths.
    const QFontMetrics metrics(font, &page.ClassMapBitmap);
    const QString cut =
        CutLabel(ClassBoxLabel(d, 11, 0), [&](const QString& t) { return metrics.horizontalAdvance(t); });
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    // Without its three dots the cut label must be an unchanged beginning of the full one.
    EXPECT_TRUE(QStringLiteral("12Informatyk").startsWith(cut.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(cut), 33);
}

// The map skips the boxes outside its bitmap; what it draws must be exactly
// the part of the whole map the bitmap shows, at any scroll offset, with the
// boxes across its edges, selected (shifted) ones and elective groups among
// them, labels cut or not.
TEST(ClassMapDrawing, ASmallBitmapShowsExactlyItsPartOfTheWholeMap)
{
    ProjectData d;
    for (int c = 1; c <= 12; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= 30; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            // Each third label is too wide and each seventh class is an elective group, so both
            // kinds meet the edges of the small bitmap at some offset.
            cls.Symbol = k % 3 == 0 ? QStringLiteral("Informatyk%1").arg(k) : QStringLiteral("a%1").arg(k);
            cls.IsElectiveGroup = k % 7 == 0;
            cohort.append(cls);
        }
        d.Cohorts.append(cohort);
    }
    // The selected box starts near (180, 78) in the unscrolled map. At offset (-100, -104) that
    // becomes (80, -26), so it crosses the top edge.
    d.CurrentCohort = 3;
    d.CurrentClass = 5;
    struct Offset {
        int x, y;
    };
    for (const Offset off : {Offset{0, 0}, Offset{-17, -9}, Offset{-100, -104}, Offset{-431, -71}}) {
        for (const bool frames : {false, true}) {
            ClassMapState whole;
            whole.ClassMapScrollX = off.x;
            whole.ClassMapScrollY = off.y;
            // Copied before drawing, because DrawClassMap writes the extent into the state. With a
            // state for each bitmap, the checks below can show that skipped boxes still count
            // towards the extent.
            ClassMapState part = whole;
            // 30 boxes of 45 pixels and 12 rows of 35 below the margin need 1350 by 428, so this
            // image holds the map to its right and lower ends.
            QImage all(1500, 500, QImage::Format_RGB32);
            QImage small(230, 120, QImage::Format_RGB32);
            const ClassMapDrawOptions o{frames, false};
            DrawClassMap(all, d, whole, o);
            DrawClassMap(small, d, part, o);
            EXPECT_EQ(small, all.copy(small.rect())) << off.x << "," << off.y;
            EXPECT_EQ(part.ClassMapExtentX, whole.ClassMapExtentX);
            EXPECT_EQ(part.ClassMapExtentY, whole.ClassMapExtentY);
        }
    }
}

} // namespace
} // namespace quib
