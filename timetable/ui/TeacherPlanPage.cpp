/*
 * Shows the plan turned round by teacher: a table derived from the project data is drawn as one
 * column per teacher, beside a left panel of row labels. The toolbar handlers write week, zoom and
 * switches to a shared PlanView, and its change signals bring the controls and grids up to date,
 * so a change made elsewhere arrives the same way. Building the table sets the grid sizes, zooming
 * sets the cell sizes, and painting reads both together with the live data. Row 0 of the grid
 * holds the names and lessons start at row 1. Pop-up commands look up the selected lesson and
 * leave the page as signals.
 */
#include "timetable/ui/TeacherPlanPage.h"

#include "platform/ui/HintWindow.h"
#include "platform/ui/StringGrid.h"
#include "timetable/CellCommands.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanCellHint.h"
#include "timetable/ui/PlanPageParts.h"
#include "timetable/ui/TimetablePage.h"
#include "school/SchoolNames.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quib {
namespace {

const QColor TeacherFrame{235, 235, 235};

} // namespace

// Uses the timetable page's own view, so both pages change week and zoom together.
TeacherPlanPage::TeacherPlanPage(ProjectData& data, PlanEditState& state, TimetablePage& timetable, QWidget* parent)
    : TeacherPlanPage(data, state, timetable.View(), timetable, parent)
{
}

// The data, state, view and timetable page are held by reference and must outlive this page; the
// cell settings are a copy, renewed through SetCellSettings. BuildControls has to run first
// because the other two calls use its widgets. The teacher table stays empty until
// BuildTeacherPlan is called, which PageShown does.
TeacherPlanPage::TeacherPlanPage(ProjectData& data, PlanEditState& state, PlanView& view, TimetablePage& timetable,
                                 QWidget* parent)
    : QWidget(parent)
    , d_(data)
    , state_(state)
    , view_(view)
    , timetable_(timetable)
    , cells_(timetable.CellDisplay())
{
    setObjectName(QStringLiteral("TeacherPlanPage"));
    BuildControls();
    FollowView();
    ApplyZoom();
}

TeacherPlanPage::~TeacherPlanPage() = default;

void TeacherPlanPage::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    Panel29 = new QFrame(this);
    Panel29->setObjectName(QStringLiteral("Panel29"));
    auto* bar = new QHBoxLayout(Panel29);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(3);
    SpeedButton49 = ToolButton(Panel29, "SpeedButton49", QStringLiteral("Godziny lekcyjne"), {});
    SpeedButton53 = ToolButton(Panel29, "SpeedButton53", QStringLiteral("Wykaz sal"), {});
    SpeedButton51 = ToolButton(Panel29, "SpeedButton51", QStringLiteral("−"), QStringLiteral("Pomniejsz"));
    SpeedButton50 = ToolButton(Panel29, "SpeedButton50", QStringLiteral("+"), QStringLiteral("Powiększ"));
    SpeedButton52 = ToolButton(Panel29, "SpeedButton52", QStringLiteral("1:1"), QStringLiteral("Normalny widok"));
    SpeedButton45 = ToolButton(Panel29, "SpeedButton45", QStringLiteral("Sale"),
                               QStringLiteral("Pokaż/Ukryj numery sal"), true, true);
    SpeedButton46 = ToolButton(Panel29, "SpeedButton46", QStringLiteral("Dni"),
                               QStringLiteral("Pokaż/Ukryj dni tygodnia i godziny lekcyjne (lewy panel)"), true,
                               true);
    ComboBox5 = new QComboBox(Panel29);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    // Entry i stands for week i + 1, a shift that showWeek and ComboBox5Change both depend on.
    for (int i = 0; i < 4; ++i)
        ComboBox5->addItem(WeekSelectorItem(i));
    SpeedButton56 = ToolButton(Panel29, "SpeedButton56", QStringLiteral("Plan główny"), {});
    SpeedButton48 = ToolButton(Panel29, "SpeedButton48", QStringLiteral("Ustal dyżur"), {});
    SpeedButton47 = ToolButton(Panel29, "SpeedButton47", QStringLiteral("Ustal godziny pracy"), {});
    SpeedButton48->hide();
    SpeedButton47->hide();
    // The order of this list is the order on the bar, from left to right. The two hidden buttons
    // are not in it.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton49, SpeedButton53, SpeedButton51, SpeedButton50,
                                                      SpeedButton52, SpeedButton45, SpeedButton46, ComboBox5,
                                                      SpeedButton56})
        bar->addWidget(w);
    bar->addStretch(1);
    outer->addWidget(Panel29);

    Panel31 = new QFrame(this);
    Panel31->setObjectName(QStringLiteral("Panel31"));
    // Without this the frame would not fill itself with the Window colour of the palette set
    // below.
    Panel31->setAutoFillBackground(true);
    QPalette titlePalette = Panel31->palette();
    titlePalette.setColor(QPalette::Window, QColor(128, 128, 128));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    Panel31->setPalette(titlePalette);
    auto* title = new QHBoxLayout(Panel31);
    title->setContentsMargins(6, 2, 6, 2);
    Label36 = new QLabel(Panel31);
    Label36->setObjectName(QStringLiteral("Label36"));
    Label36->setPalette(titlePalette);
    QFont titleFont = Label36->font();
    titleFont.setBold(true);
    Label36->setFont(titleFont);
    Label36->setText(RotationTitle(0));
    title->addWidget(Label36);
    outer->addWidget(Panel31);

    StringGrid5 = NewLeftPanelGrid(this, "StringGrid5");
    StringGrid4 = NewPageGrid(this, "StringGrid4", 1);
    outer->addLayout(GridsSideBySide(StringGrid5, StringGrid4), 1);

    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    Pokanaplaniezaj1 = PopupMenu5->addAction(QStringLiteral("Pokaż na planie zajęć"));
    Pokanaplaniezaj1->setObjectName(QStringLiteral("Pokanaplaniezaj1"));
    PopupMenu5->setDefaultAction(Pokanaplaniezaj1);
    PopupMenu5->addSeparator();
    Informacjeoklasie1 = PopupMenu5->addAction(QStringLiteral("Informacje o klasie"));
    Informacjeoklasie1->setObjectName(QStringLiteral("Informacjeoklasie1"));
    connect(PopupMenu5, &QMenu::aboutToShow, this, &TeacherPlanPage::PopupMenu5Popup);
    connect(Pokanaplaniezaj1, &QAction::triggered, this, &TeacherPlanPage::Pokanaplaniezaj1Click);
    connect(Informacjeoklasie1, &QAction::triggered, this, &TeacherPlanPage::Informacjeoklasie1Click);

    // The toolbar runs the timetable page's own commands and writes the
    // shared view.
    connect(SpeedButton49, &QToolButton::clicked, this, [this] { timetable_.RunLessonHoursCommand(); });
    connect(SpeedButton53, &QToolButton::clicked, this, [this] { timetable_.RunRoomsCommand(); });
    connect(SpeedButton51, &QToolButton::clicked, this, [this] { view_.ZoomOut(); });
    connect(SpeedButton50, &QToolButton::clicked, this, [this] { view_.ZoomIn(); });
    connect(SpeedButton52, &QToolButton::clicked, this, [this] { view_.ZoomNormal(); });
    // Only the view is written; the combo box and the title catch up through WeekChanged.
    connect(SpeedButton56, &QToolButton::clicked, this, [this] { view_.SetWeek(1); });
    // clicked is sent for user clicks but not for setChecked, so the view can update the two
    // switches without their handlers writing back to it.
    connect(SpeedButton45, &QToolButton::clicked, this, &TeacherPlanPage::SpeedButton45Click);
    connect(SpeedButton46, &QToolButton::clicked, this, &TeacherPlanPage::SpeedButton46Click);
    connect(SpeedButton47, &QToolButton::clicked, this, &TeacherPlanPage::RepaintGrid);
    connect(SpeedButton48, &QToolButton::clicked, this, &TeacherPlanPage::RepaintGrid);
    // activated is sent when the user picks an entry, even the current one again, and not by
    // setCurrentIndex. Following the view therefore cannot come back here as a choice.
    connect(ComboBox5, &QComboBox::activated, this, &TeacherPlanPage::ComboBox5Change);

    StringGrid4->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, const GridDrawState& s) {
        DrawTeacherCell(p, c, r, rect, s.Selected);
    };
    StringGrid4->OnSelectCell = [this](int c, int r) { return StringGrid4SelectCell(c, r); };
    connect(StringGrid4, &StringGrid::CellPressed, this,
            [this](int c, int r, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
                StringGrid4MouseDown(c, r, button, pos);
            });
    connect(StringGrid4, &StringGrid::MouseMoved, this,
            [this](QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers) { StringGrid4MouseMove(pos); });
    // Keeps the row labels level with the lessons when the teacher grid scrolls.
    connect(StringGrid4, &StringGrid::TopLeftChanged, this, &TeacherPlanPage::SyncLeftPanel);

    StringGrid5->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, const GridDrawState&) {
        DrawLeftPanelCell(p, c, r, rect);
    };
    // The row goes straight to the timetable page, so this page keeps no left panel row of its
    // own.
    StringGrid5->OnSelectCell = [this](int, int r) {
        timetable_.LeftPanelRow = r;
        return false;
    };
}

// The page shows what the view holds, whichever page changed it.
void TeacherPlanPage::FollowView()
{
    // Weeks count from 1, while the combo box entries and titles count from 0: week 3 selects
    // entry 2. The blocker keeps the combo box silent while it is being set from the view.
    auto showWeek = [this] {
        const QSignalBlocker block(ComboBox5);
        ComboBox5->setCurrentIndex(view_.Week() - 1);
        Label36->setText(RotationTitle(view_.Week() - 1));
        RepaintGrid();
    };
    auto showRooms = [this] {
        SpeedButton45->setChecked(view_.RoomNumbersShown());
        RepaintGrid();
    };
    // A switched panel needs its size and scroll position set again, hence ApplyZoom, which also
    // ends in a repaint.
    auto showLeftPanel = [this] {
        SpeedButton46->setChecked(view_.LeftPanelShown());
        StringGrid5->setVisible(view_.LeftPanelShown());
        ApplyZoom();
    };
    connect(&view_, &PlanView::WeekChanged, this, showWeek);
    connect(&view_, &PlanView::ZoomChanged, this, &TeacherPlanPage::ApplyZoom);
    connect(&view_, &PlanView::RoomNumbersShownChanged, this, showRooms);
    connect(&view_, &PlanView::LeftPanelShownChanged, this, showLeftPanel);
    // The signals report only later changes, so the present state is fetched once here. Sizing is
    // left to the ApplyZoom call that follows in the constructor.
    showWeek();
    SpeedButton45->setChecked(view_.RoomNumbersShown());
    SpeedButton46->setChecked(view_.LeftPanelShown());
    if (!view_.LeftPanelShown())
        StringGrid5->hide();
}

// --- showing and building ---

void TeacherPlanPage::PageShown()
{
    // Whether the two borrowed commands are enabled is asked for here, at each showing, and not
    // followed in between.
    SpeedButton49->setEnabled(timetable_.LessonHoursCommandEnabled());
    SpeedButton53->setEnabled(timetable_.RoomsCommandEnabled());
    // Comes before the build because FitNameColumns, called from there, measures with the row
    // height and default column width set here.
    ApplyZoom();
    BuildTeacherPlan();
    // With an empty plan only the name row exists and there is no lesson to select. The select
    // handler is called directly so that PopupMenuSet is right whether or not SetSelection runs
    // it.
    if (StringGrid4->RowCount() > 1) {
        StringGrid4->SetSelection(0, 1);
        StringGrid4SelectCell(0, 1);
    }
    // The teachers' names stay in view above the selected first lesson.
    StringGrid4->SetTopRow(0);
    SyncLeftPanel();
    RepaintGrid();
    StringGrid4->setFocus();
}

void TeacherPlanPage::BuildTeacherPlan()
{
    const bool warn = printPageCurrent_;
    // The qualifier is needed: inside the class the plain name would find this member instead of
    // the free function.
    const TeacherPlanResult result = quib::BuildTeacherPlan(d_, teacherPlan_, warn);
    // The count is taken over even from an incomplete build. The return below then leaves the row
    // labels and the grid sizes as they were, still matching each other.
    LessonsWithoutTeacherCount = result.LessonsWithoutTeacherCount;
    if (!result.Complete)
        return;
    rowLabels_ = PlanRowLabels(d_);
    // One row more than the plan for the names, and at least one column even without teachers: 40
    // plan rows and no teachers give a grid of 41 by 1 with a blank header.
    const int rows = int(d_.Plan.size()) + 1;
    const int columns = std::max<int>(1, int(d_.Teachers.size()));
    StringGrid4->SetRowCount(rows);
    StringGrid4->SetColCount(columns);
    FitNameColumns();
    StringGrid5->SetRowCount(rows);
    // A shrunken grid may leave the selection outside. With 25 columns left, a selection in column
    // 29 moves to 24; one still inside stays put.
    if (StringGrid4->Row() >= rows || StringGrid4->Col() >= columns)
        StringGrid4->SetSelection(std::min(StringGrid4->Col(), columns - 1), std::min(StringGrid4->Row(), rows - 1));
    SyncLeftPanel();
    RepaintGrid();
}

void TeacherPlanPage::FollowPlanShape()
{
    // An empty table has no first row to measure, so the teacher count is taken from the data and
    // only the row counts can differ. Otherwise the first row's length stands for the number of
    // teachers the table was built with.
    const qsizetype teachers = teacherPlan_.isEmpty() ? d_.Teachers.size() : teacherPlan_.first().size();
    if (teacherPlan_.size() != d_.Plan.size() || teachers != d_.Teachers.size())
        BuildTeacherPlan();
    // Painting looks lessons up in the current data, so a change inside an unchanged shape needs
    // no more than this.
    RepaintGrid();
}

void TeacherPlanPage::RepaintGrid()
{
    StringGrid4->InvalidateGrid();
    StringGrid5->InvalidateGrid();
}

void TeacherPlanPage::SetCellSettings(const CellSettings& settings)
{
    cells_ = settings;
    ApplyZoom();
}

void TeacherPlanPage::ApplyZoom()
{
    // The order matters: FitNameColumns takes its font height from the left panel's row height and
    // its minimum width from the default column width, so both must be set before it. The
    // alignment and repaint come last, on the final sizes.
    const PlanZoomLayout l = ComputePlanZoom(view_.ZoomTenths(), cells_.BaseColumnWidth);
    SizeLeftPanel(*StringGrid5, l);
    StringGrid4->SetDefaultColWidth(l.TeacherColumnWidth);
    StringGrid4->SetDefaultRowHeight(l.RowHeight);
    FitNameColumns();
    SyncLeftPanel();
    RepaintGrid();
}

int TeacherPlanPage::TextHeight() const
{
    // Takes a zoomed margin of 6 pixels and a fixed 2 off the row height. At 15 tenths a 30 pixel
    // row gives 30 - 9 - 2 = 19. The floor of 1 keeps the font height positive in very low rows.
    return std::max(1, StringGrid5->DefaultRowHeight() - int(std::lround(6.0 * view_.ZoomTenths() / 10.0)) - 2);
}

void TeacherPlanPage::FitNameColumns()
{
    // The header keeps a name whose width with one blank after it is below
    // the column's less 4 pixels (FitTextWithEllipsis).
    const QFontMetrics metrics(painter_.Font(TextHeight()));
    for (int c = 0; c < StringGrid4->ColCount(); ++c) {
        // Columns count from 0 and teachers from 1. A column beyond the teachers, such as the
        // single one of an empty project, gets a blank name and so falls back to the default
        // width.
        const QString name = c < d_.Teachers.size() ? TeacherDisplayName(d_, c + 1) : QString();
        // The 5 is the 4 pixel margin plus one, because the text must be strictly narrower: an
        // advance of 100 gives a column of 105, which leaves 101 for the text. HeaderShown has to
        // measure with the same font for this to hold.
        StringGrid4->SetColWidth(c, std::max(StringGrid4->DefaultColWidth(),
                                             metrics.horizontalAdvance(name + QLatin1Char(' ')) + 5));
    }
}

QString TeacherPlanPage::HeaderShown(int column)
{
    // The test is on the base width, not the zoomed one, so zooming does not switch the dots on or
    // off. Below 40 a shortened text ends without them.
    const QString suffix = cells_.BaseColumnWidth >= 40 ? QStringLiteral("...") : QString();
    const QFontMetrics metrics(painter_.Font(TextHeight()));
    // Row 0 is asked for to get the header; the selection and room arguments are off since only
    // HeaderText is used.
    const QString name = BuildTeacherCellPaint(d_, teacherPlan_, column, 0, false, false).HeaderText;
    return FitTextWithEllipsis(name, suffix, StringGrid4->ColWidth(column) - 4,
                               [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
}

void TeacherPlanPage::SyncLeftPanel() { quib::SyncLeftPanel(*StringGrid5, *StringGrid4); }

void TeacherPlanPage::resizeEvent(QResizeEvent* event)
{
    // A new size can change which rows are visible, so the left panel is aligned again after the
    // base class has handled the event.
    QWidget::resizeEvent(event);
    SyncLeftPanel();
}

void TeacherPlanPage::ShowTeacherPlanCell(int column, int row)
{
    // The incoming row is one higher than the grid's: row 3 selects grid row 2. A position outside
    // the grid is ignored, leaving selection and scrolling alone.
    const int gridRow = row - 1;
    if (gridRow < 0 || gridRow >= StringGrid4->RowCount() || column < 0 || column >= StringGrid4->ColCount())
        return;
    SelectAndScrollTo(*StringGrid4, column, gridRow);
    StringGrid4SelectCell(column, gridRow);
    RepaintGrid();
}

// --- painting ---

void TeacherPlanPage::DrawTeacherCell(QPainter& painter, int column, int row, const QRect& rect, bool selected)
{
    const TeacherCellPaint p = BuildTeacherCellPaint(d_, teacherPlan_, column, row, selected,
                                                     view_.RoomNumbersShown());
    painter.fillRect(rect, p.Fill);
    painter.setPen(TeacherFrame);
    // A one pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to stay in the cell. An 80 by 20 cell passes 79 by 19.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));

    const int fontHeight = TextHeight();
    const QString suffix = cells_.BaseColumnWidth >= 40 ? QStringLiteral("...") : QString();
    const QFont& regular = painter_.Font(fontHeight);
    const QFont& bold = painter_.Font(fontHeight, true);
    const QFontMetrics regularMetrics(regular);
    const QFontMetrics boldMetrics(bold);
    auto fit = [](const QFontMetrics& m, const QString& text, const QString& tail, int width) {
        return FitTextWithEllipsis(text, tail, width, [&m](const QString& t) { return m.horizontalAdvance(t); });
    };

    if (p.Header) {
        painter.setFont(regular);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, HeaderShown(column));
    } else if (p.HasLesson) {
        // The coloured box is inset so that the grey lines along its top and left edges stay
        // visible. In an 80 by 20 cell it measures 75 by 16.
        const QRect box(rect.left() + 2, rect.top() + 2, rect.width() - 5, rect.height() - 4);
        painter.fillRect(box, p.Box);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
        painter.drawLine(rect.left() + 1, rect.top() + 1, rect.left() + 1, rect.bottom() - 1);

        painter.setPen(Qt::black);
        painter.setFont(bold);
        // The class name gets at most 50 pixels. The 10 added to its width covers the 5 pixel
        // indent on the left and a 5 pixel gap before the subject.
        const QString classText = fit(boldMetrics, p.ClassText, suffix, 50);
        const int classWidth = boldMetrics.horizontalAdvance(classText) + 10;
        painter.drawText(QRect(rect.left() + 5, rect.top(), rect.width() - 5, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, classText);

        painter.setFont(regular);
        const bool rooms = view_.RoomNumbersShown();
        const QString roomText = fit(regularMetrics, p.RoomText, suffix, 32);
        // The subject gives the room 20 pixels, or what a wider room text
        // takes, so the two never overlap.
        const int roomSpace = rooms ? std::max(20, regularMetrics.horizontalAdvance(roomText) + 8) : 0;
        // In a 120 pixel cell with a class width of 40, a 12 pixel room text reserves 20 and
        // leaves 60 for the subject; a 24 pixel one reserves 32 and leaves 48. With room numbers
        // off the subject gets 80.
        const int subjectWidth = rect.width() - classWidth - roomSpace;
        // The rectangle runs to the cell's right edge; it is the fitting of the text that keeps it
        // clear of the room. The lower bound avoids a negative width when the class name alone
        // fills a narrow cell.
        painter.drawText(QRect(rect.left() + classWidth, rect.top(), std::max(0, rect.width() - classWidth),
                               rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, fit(regularMetrics, p.SubjectText, suffix, subjectWidth));
        if (!roomText.isEmpty())
            painter.drawText(QRect(rect.left(), rect.top(), rect.width() - 4, rect.height()),
                             Qt::AlignRight | Qt::AlignVCenter, roomText);
    }
    // Drawn last, since it lies on the top edge that the frame has already painted.
    if (p.SilverTopLine) {
        painter.setPen(plancolour::Silver);
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    }
}

void TeacherPlanPage::DrawLeftPanelCell(QPainter& painter, int column, int row, const QRect& rect)
{
    const PlanRowLabel label = RowLabelOf(rowLabels_, row);
    // The split dialog's row is not marked here.
    PlanEditState plain = state_;
    // Changed on a local copy, because state_ is shared and must keep its value for its other
    // users.
    plain.SplitDialogRow = -1;
    painter_.PaintLeftPanel(painter, rect,
                            BuildLeftPanelSpec(d_, plain, column, row, label.Day, label.Lesson, rect.height(),
                                               view_.ZoomTenths()));
}

// --- selection, hints, pop-up ---

bool TeacherPlanPage::StringGrid4SelectCell(int, int row)
{
    // Right-click handling reads this flag to decide whether the menu opens. Every cell is
    // accepted, the name row included.
    PopupMenuSet = row > 0;
    return true;
}

void TeacherPlanPage::StringGrid4MouseDown(int column, int row, Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::RightButton || column < 0 || row < 0)
        return;
    // A right click on a name selects that teacher's first lesson, if there is a lesson row at
    // all.
    const int selectRow = row == 0 ? 1 : row;
    if (selectRow < StringGrid4->RowCount()) {
        StringGrid4->SetSelection(column, selectRow);
        RepaintGrid();
    }
    // Gets the row really clicked and runs after SetSelection, so it has the last word on
    // PopupMenuSet. A click on row 0 selects row 1 but passes 0 here, and no menu opens.
    StringGrid4SelectCell(column, row);
    // The selection must already be on the clicked cell, because aboutToShow enables the menu's
    // actions according to the selected lesson.
    if (PopupMenuSet)
        PopupMenu5->popup(StringGrid4->viewport()->mapToGlobal(pos));
}

void TeacherPlanPage::StringGrid4MouseMove(QPoint pos)
{
    if (!hintsEnabled_) {
        // Hints off: the last hint built describes another cell.
        StringGrid4->viewport()->setToolTip(QString());
        // The hint window may be showing the hint of another widget, so it is hidden only when its
        // source is this grid.
        if (HintWindow* window = CurrentHintWindow(); window && window->Source() == StringGrid4->viewport())
            window->HideHint();
        return;
    }
    int c = -1;
    int r = -1;
    StringGrid4->MouseToCell(pos, c, r);
    // The hint is rebuilt only when the mouse enters another cell; movement within one cell ends
    // here. The last cell is kept in the shared edit state, not in the page.
    if (c == state_.HintColumn && r == state_.HintRow)
        return;
    // The text starts as the current tooltip and is handed over to be changed in place, so
    // whatever the call leaves alone stays shown.
    QString hint = StringGrid4->viewport()->toolTip();
    BuildTeacherCellHint(d_, teacherPlan_, c, r, hint);
    state_.HintColumn = c;
    state_.HintRow = r;
    StringGrid4->viewport()->setToolTip(hint);
    if (HintWindow* window = CurrentHintWindow()) {
        if (hint.isEmpty())
            window->HideHint();
        else
            window->ShowHint(hint, StringGrid4->viewport()->mapToGlobal(pos), StringGrid4->viewport());
    }
}

const Tlekcjanauczyciela* TeacherPlanPage::SelectedLesson() const
{
    // Looked up anew by each handler instead of being stored, so no pointer is carried over a
    // rebuild of the table. Null means the selected cell has no lesson.
    return TeacherCellLesson(d_, teacherPlan_, StringGrid4->Col(), StringGrid4->Row());
}

void TeacherPlanPage::PopupMenu5Popup()
{
    const bool lesson = SelectedLesson() != nullptr;
    Pokanaplaniezaj1->setEnabled(lesson);
    Informacjeoklasie1->setEnabled(lesson);
}

void TeacherPlanPage::Pokanaplaniezaj1Click()
{
    const Tlekcjanauczyciela* lesson = SelectedLesson();
    if (!lesson)
        return;
    // The lesson counts plan columns from 1 and the signal from 0, so column 3 is sent as 2. The
    // row goes out unchanged, as a grid row.
    Q_EMIT PlanCellWanted(lesson->Column - 1, StringGrid4->Row());
}

void TeacherPlanPage::Informacjeoklasie1Click()
{
    const Tlekcjanauczyciela* lesson = SelectedLesson();
    if (!lesson)
        return;
    const int column = lesson->Column - 1;
    // The column comes from the table built earlier, so it is checked against the present plan
    // columns before indexing. Outside them nothing is asked for.
    if (column < 0 || column >= d_.PlanColumns.size())
        return;
    Q_EMIT ClassStudentsWanted(d_.PlanColumns[column].Cohort, d_.PlanColumns[column].ClassIndex);
}

// --- toolbar ---

void TeacherPlanPage::ComboBox5Change()
{
    // An index of -1 means no entry is selected, and the view then keeps its week. Entry 2 sets
    // week 3.
    if (ComboBox5->currentIndex() >= 0)
        view_.SetWeek(ComboBox5->currentIndex() + 1);
    RepaintGrid();
}

void TeacherPlanPage::SpeedButton45Click()
{
    // A checkable button changes its state before it sends clicked, so isChecked() already gives
    // the new setting.
    view_.SetRoomNumbersShown(SpeedButton45->isChecked());
    RepaintGrid();
}

void TeacherPlanPage::SpeedButton46Click()
{
    // The panel is switched at once; its size and alignment follow when the view reports the
    // change to showLeftPanel.
    StringGrid5->setVisible(SpeedButton46->isChecked());
    view_.SetLeftPanelShown(SpeedButton46->isChecked());
}

} // namespace quib
