/*
 * Runs the modal dialog in which one hour of the plan is divided among groups or weeks. Edits go
 * to a working copy, copy_, which holds the columns, the links between them and the drag; the grid
 * and the link strip are painted from it, and only Ok writes it back to the plan. Most handlers
 * act on the grid's current selection, so a cell is selected before a command runs on it. After an
 * edit, RefreshAfterValidation brings the Ok button, the error text and the drawing in line with
 * the copy. The lesson picker is borrowed from the page and handed back when the dialog ends.
 */
#include "timetable/ui/TDopasuj.h"

#include "platform/Screen.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/StringGrid.h"
#include "school/Messages.h"
#include "school/TextHelpers.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/SplitCellPaint.h"
#include "timetable/ui/TimetablePage.h"
#include "timetable/ui/Ttip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace quib {
namespace {

// LayoutSplitGrid derives the other frames from these pixel values. The link strip, for instance,
// starts at 62 - 1 - 16 = 45 and so ends exactly where the grid's frame begins, at 61.
constexpr int GridLeft = 136;
constexpr int GridTop = 62;
constexpr int StripHeight = 16;
constexpr int BottomPanelHeight = 96;

QFont Tahoma(int points, bool bold = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// The link strip above the grid: painted by the dialog.
class LinkStrip : public QWidget {
public:
    // The strip keeps no plan data: each repaint calls back into the dialog, which therefore has
    // to call update() on it when the selection, the scroll position or the links change.
    LinkStrip(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent)
        , paint_(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint_(p);
    }

private:
    std::function<void(QPainter&)> paint_;
};

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // QDialog passes Return to a default or auto-default button. With both off, Enter in the grid
    // is left to StringGrid1KeyUp, which opens the picker, and does not press Ok or Anuluj as
    // well.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// Creates and connects the widgets, then lays them out for at least one column. The hour itself is
// not loaded here: the caller sets PlanRow and PlanColumn first and then calls LoadHourColumns,
// which lays the window out again.
TDopasuj::TDopasuj(ProjectData& data, PlanEditState& state, TimetablePage& page, QWidget* parent)
    : FramedDialog(parent)
    , d_(data)
    , state_(state)
    , page_(page)
    , copy_(data)
{
    setObjectName(QStringLiteral("Dopasuj"));
    setWindowTitle(QStringLiteral("Rozplanowanie zajęć na grupy lub tygodnie"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFont(Tahoma(8, true));
    Label7->setGeometry(10, 25, 400, 16);

    WeekFrame = new QFrame(this);
    WeekFrame->setObjectName(QStringLiteral("WeekFrame"));
    WeekFrame->setFrameShape(QFrame::Box);
    WeekFrame->setFrameShadow(QFrame::Sunken);
    Label8 = new QLabel(QStringLiteral("grupy lub tygodnie"), WeekFrame);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setGeometry(2, 2, GridLeft - 14, HeaderRowHeight);
    // Entry 0 is a filler, so that a week number from 1 to 4 indexes the text, the label and the
    // grid row alike.
    const char* weekTexts[] = {"", "pierwszy tydzień", "drugi tydzień", "trzeci tydzień", "czwarty tydzień"};
    for (int w = 1; w <= 4; ++w) {
        auto* l = new QLabel(QString::fromUtf8(weekTexts[w]), WeekFrame);
        l->setObjectName(QStringLiteral("Label%1").arg(w));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each label lies level with its grid row: week 3 starts two week rows below the header.
        // The extra 1 makes up for the frame, which begins one pixel above the grid.
        l->setGeometry(2, 1 + HeaderRowHeight + (w - 1) * WeekRowHeight, GridLeft - 18, WeekRowHeight);
        WeekLabels[w] = l;
    }

    PaintBox1 = new LinkStrip(this, [this](QPainter& p) { DrawSplitLinks(p); });
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));

    GridFrame = new QFrame(this);
    GridFrame->setObjectName(QStringLiteral("GridFrame"));
    GridFrame->setFrameShape(QFrame::Box);
    GridFrame->setFrameShadow(QFrame::Sunken);
    StringGrid1 = new StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetColCount(1);
    // The header, four week rows and a sixth row, number 5, which StringGrid1SelectCell does not
    // let the user select.
    StringGrid1->SetRowCount(6);
    StringGrid1->SetGridLineWidth(0);
    StringGrid1->SetDefaultColWidth(DefaultColumnWidth);
    StringGrid1->SetDefaultRowHeight(WeekRowHeight);
    StringGrid1->SetRowHeight(0, HeaderRowHeight);
    StringGrid1->DrawFocusFrame = false;
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // A child of the viewport, not of the grid, so that PlacePanel can use the coordinates of
    // CellRect as they are.
    Panel1 = new QFrame(StringGrid1->viewport());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(WeekRowHeight, WeekRowHeight - 4);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setGeometry(0, 0, WeekRowHeight, WeekRowHeight - 4);
    Panel1->hide();

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Image6 = new QLabel(Panel2);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    Image6->setGeometry(6, 34, 16, 16);
    Image6->hide();
    Label6 = new QLabel(Panel2);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Label5 = new QLabel(Panel3);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(Tahoma(8, true));
    QPalette maroon = Label5->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label5->setPalette(maroon);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->hide();
    BitBtn1 = Button(Panel3, "BitBtn1", QStringLiteral("Ok"));
    // Stays off until RefreshAfterValidation takes the state from copy_.OkEnabled.
    BitBtn1->setEnabled(false);
    BitBtn2 = Button(Panel3, "BitBtn2", QStringLiteral("Anuluj"));
    BitBtn3 = Button(Panel3, "BitBtn3", QStringLiteral("Pomoc"));
    const int buttonWidth = 66;
    Panel3->resize(3 * buttonWidth + 8, 40);
    Label5->setGeometry(0, 0, Panel3->width(), 14);
    BitBtn1->setGeometry(0, 15, buttonWidth, 24);
    BitBtn2->setGeometry(buttonWidth + 4, 15, buttonWidth, 24);
    BitBtn3->setGeometry(2 * (buttonWidth + 4), 15, buttonWidth, 24);

    CheckBox5 = new QCheckBox(QStringLiteral("Przenoszenie bez potwierdzenia"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));

    // Each tick flips the warning icon, so it blinks with a full period of 600 ms while a drag
    // preview asks for it.
    myhint.setInterval(300);
    connect(&myhint, &QTimer::timeout, this, &TDopasuj::myhintTimer);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Takes the member pointer by reference, so that the new action is stored in it before the
    // connections below use it.
    auto item = [this](QAction*& action, const char* name, const char* text) {
        action = PopupMenu1->addAction(QString::fromUtf8(text));
        action->setObjectName(QLatin1String(name));
    };
    item(Cotydzie1, "Cotydzie1", "Co tydzień");
    item(Codwatygodnie1, "Codwatygodnie1", "Co dwa tygodnie");
    item(Cotrzytygodnie1, "Cotrzytygodnie1", "Co trzy tygodnie");
    item(Coczterytygodnie1, "Coczterytygodnie1", "Co cztery tygodnie");
    PopupMenu1->addSeparator();
    item(Wstawprzedmiot1, "Wstawprzedmiot1", "Wstaw przedmiot");
    PopupMenu1->addSeparator();
    item(Anuluj1, "Anuluj1", "Anuluj");

    // --- connections ---
    connect(BitBtn1, &QPushButton::clicked, this, &TDopasuj::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [] { ShowHelpContext(HelpSplit); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TDopasuj::SpeedButton1Click);
    connect(Cotydzie1, &QAction::triggered, this, [this] { SetSplitRotation(1); });
    connect(Codwatygodnie1, &QAction::triggered, this, [this] { SetSplitRotation(2); });
    connect(Cotrzytygodnie1, &QAction::triggered, this, [this] { SetSplitRotation(3); });
    connect(Coczterytygodnie1, &QAction::triggered, this, [this] { SetSplitRotation(4); });
    connect(Wstawprzedmiot1, &QAction::triggered, this, &TDopasuj::SpeedButton1Click);

    StringGrid1->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, const GridDrawState&) {
        DrawCell(p, c, r, rect);
    };
    StringGrid1->OnSelectCell = [this](int c, int r) { return StringGrid1SelectCell(c, r); };
    connect(StringGrid1, &StringGrid::KeyReleased, this, &TDopasuj::StringGrid1KeyUp);
    connect(StringGrid1, &StringGrid::CellPressed, this,
            [this](int c, int r, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
                StringGrid1MouseDown(c, r, button, pos);
            });
    connect(
        StringGrid1, &StringGrid::MouseMoved, this,
        [this](QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers) { StringGrid1MouseMove(pos, buttons); });
    connect(StringGrid1, &StringGrid::MouseReleased, this, [this] { StringGrid1MouseUp(); });
    connect(StringGrid1, &StringGrid::CellDoubleClicked, this, [this](int, int r, Qt::KeyboardModifiers) {
        if (r >= 1 && r <= 4)
            SpeedButton1Click();
    });
    connect(StringGrid1, &StringGrid::TopLeftChanged, this, [this] {
        // After a scroll the button would stand over another cell, and the links, which are placed
        // relative to LeftCol, would point at the wrong columns.
        Panel1->hide();
        PaintBox1->update();
    });

    // The picker's news of the week slots it was opened for here.
    if (Ttip* tip = page_.Tip()) {
        // The picker also serves the page, so each handler ignores news with another context. It
        // outlives the dialog as well; with this as the receiver, Qt drops the connections when
        // the dialog is destroyed.
        connect(tip, &Ttip::Written, this, [this](int context) {
            if (context != TipContextSplit)
                return;
            SetHint({});
            RefreshAfterValidation();
        });
        connect(tip, &Ttip::DeleteWanted, this, [this](int context, int column, int week) {
            if (context != TipContextSplit)
                return;
            // The key handler deletes at the grid's selection, so the picker's cell has to be
            // selected first.
            StringGrid1->SetSelection(column, week);
            StringGrid1KeyUp(Qt::Key_Delete, Qt::NoModifier);
        });
        connect(tip, &Ttip::Closed, this, [this](int context) {
            if (context != TipContextSplit)
                return;
            page_.Status.Clear();
            page_.RepaintGrid();
            RepaintGrid();
        });
    }

    LayoutSplitGrid();
}

// The picker has to be handed back here: the QWidget base destructor, which runs next, deletes
// every child the dialog still has.
TDopasuj::~TDopasuj()
{
    myhint.stop();
    RestoreTip();
}

// Acts only when the picker is a child of this dialog, so it does nothing if the picker was never
// opened here. The page becomes the parent when no earlier owner is known. The window flags are
// passed on because setParent without them would turn the picker from a window into an embedded
// widget.
void TDopasuj::RestoreTip()
{
    Ttip* tip = page_.Tip();
    if (tip && tip->parentWidget() == this) {
        tip->hide();
        tip->setParent(tipOwner_ ? tipOwner_.data() : &page_, tip->windowFlags());
    }
}

// --- the working copy ---

void TDopasuj::LoadHourColumns()
{
    // Both numbers have to be set before this call, as they tell the copy which hour to load.
    copy_.PlanRow = PlanRow;
    copy_.PlanColumn = PlanColumn;
    copy_.LoadHourColumns();
    // An empty copy still shows one column, so a valid grid column need not exist in
    // copy_.Columns; the handlers check the index for that reason.
    StringGrid1->SetColCount(std::max<int>(1, int(copy_.Columns.size())));
    LayoutSplitGrid();
}

// Sizes the window from the grid outwards: first the grid, then the frames one pixel around it,
// the strip above and the button panel below. It has to run again whenever the number of columns
// changes.
void TDopasuj::LayoutSplitGrid()
{
    const int n = std::max<int>(1, int(copy_.Columns.size()));
    // The quib:: prefix is needed: inside the class the plain name finds this method, which hides
    // the free function that does the calculation.
    const SplitGridLayout l = quib::LayoutSplitGrid(n, DefaultColumnWidth, ScreenWidth(), GridLeft, HeaderRowHeight,
                                                    WeekRowHeight);
    StringGrid1->setHorizontalScrollBarPolicy(l.Scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    StringGrid1->setGeometry(GridLeft, GridTop, l.GridWidth, l.GridHeight);
    GridFrame->setGeometry(GridLeft - 1, GridTop - 1, l.GridWidth + 2, l.GridHeight + 2);
    WeekFrame->setGeometry(6, GridTop - 1, GridLeft - 10, GridFrame->height());
    PaintBox1->setGeometry(GridLeft, GridTop - 1 - StripHeight, l.GridWidth, StripHeight);
    // The rule's width, widened where the title, the check box or the
    // buttons would not fit beside a single narrow column.
    QFont titleFont(QStringLiteral("Tahoma"), 8);
    titleFont.setBold(true);
    const int width = std::max({l.WindowWidth, QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 30,
                                Panel3->width() + 24, CheckBox5->sizeHint().width() + 24});
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a frame with top 61 and
    // height 100 has bottom 160, and the first row below it is 161.
    const int framesBottom = GridFrame->geometry().bottom() + 1;
    Panel2->setGeometry(2, framesBottom + 1, width - 4, BottomPanelHeight);
    Panel3->move((Panel2->width() - Panel3->width()) / 2, BottomPanelHeight - Panel3->height() - 4);
    Label6->setGeometry(26, 22, Panel2->width() - 30, 34);
    CheckBox5->setGeometry(8, framesBottom + 5, width - 16, 18);
    // The check box is a sibling of Panel2 and lies over its upper edge; below it in the stacking
    // order it could be neither seen nor clicked.
    CheckBox5->raise();
    setFixedSize(width, Panel2->geometry().bottom() + 1 + 10);
}

// --- validation and its display ---

void TDopasuj::ValidateSplitLinks()
{
    copy_.ValidateSplitLinks();
    RefreshAfterValidation();
}

// Shows the copy's present state without validating again. The callers rely on the copy call
// before it having brought OkEnabled and each SplitState up to date.
void TDopasuj::RefreshAfterValidation()
{
    BitBtn1->setEnabled(copy_.OkEnabled);
    const int c = StringGrid1->Col();
    const int r = StringGrid1->Row();
    if (r >= 1 && r <= 4 && c >= 0 && c < copy_.Columns.size())
        ShowSplitBlockError(copy_.Columns[c].SplitState);
    RepaintGrid();
}

void TDopasuj::RepaintGrid()
{
    StringGrid1->InvalidateGrid();
    PaintBox1->update();
}

void TDopasuj::ShowSplitBlockError(qint32 code)
{
    Label5->clear();
    const QString text = SplitWorkingCopy::SplitBlockErrorText(code);
    Label5->setText(text);
    Label5->setVisible(!text.isEmpty());
}

// Goes through all four labels, so that the week highlighted before returns to plain black.
void TDopasuj::HighlightSplitWeekLabel(int week)
{
    for (int w = 1; w <= 4; ++w) {
        QLabel* l = WeekLabels[w];
        l->setFont(Tahoma(8, w == week));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, w == week ? QColor(0, 128, 0) : QColor(Qt::black));
        l->setPalette(p);
    }
}

// Draws the links of the selected column only: for each linked column a bracket that joins the
// two, with an arrowhead pointing down at the selected one. In a strip 16 pixels high the cross
// line lies at 4, the arrow's base at 8 and its tip at 16. A negative SplitState turns the drawing
// red.
void TDopasuj::DrawSplitLinks(QPainter& p)
{
    if (copy_.SplitLinks.isEmpty())
        return;
    const int h = PaintBox1->height();
    p.fillRect(PaintBox1->rect(), Qt::white);
    const int l = StringGrid1->Col();
    if (l < 0 || l >= copy_.SplitLinks.size() || l >= copy_.Columns.size())
        return;
    const QColor colour = copy_.Columns[l].SplitState < 0 ? QColor(Qt::red) : QColor(Qt::black);
    p.setPen(colour);
    p.setBrush(colour);
    const int first = StringGrid1->LeftCol();
    // The middle of a column as scrolled: with LeftCol 2, column 4 lies two and a half column
    // widths from the left. A column scrolled off to the left gets a negative x, and the painter
    // clips that part of the line. This holds only while all columns have the default width.
    auto x = [first](int col) { return (col - first) * DefaultColumnWidth + DefaultColumnWidth / 2; };
    for (const qint32 t : copy_.SplitLinks[l]) {
        p.drawLine(x(l), h - 12, x(l), h);
        p.drawLine(x(t), h - 12, x(t), h);
        p.drawLine(x(l), h - 12, x(t), h - 12);
        const QPoint head[3] = {{x(l), h}, {x(l) - 4, h - 8}, {x(l) + 4, h - 8}};
        p.drawPolygon(head, 3);
    }
}

// --- selection and status ---

bool TDopasuj::StringGrid1SelectCell(int column, int row)
{
    // Returning false refuses the selection, so only the week rows can be chosen. FormShow, a
    // right click and Escape also call this method directly, to bring the button, status, week
    // label and error text up to date for a cell.
    if (row < 1 || row > 4) {
        Panel1->hide();
        return false;
    }
    // The cell button stands aside while a drag is armed, and at zooms where the page's columns
    // are no wider than DetailColumnWidth.
    if (copy_.SplitDragArmed == 1 || page_.CellDisplay().BaseColumnWidth <= DetailColumnWidth)
        Panel1->hide();
    else
        PlacePanel(column, row);
    UpdatePlanStatusBarInSplit(column, row);
    HighlightSplitWeekLabel(row);
    if (column >= 0 && column < copy_.Columns.size())
        ShowSplitBlockError(copy_.Columns[column].SplitState);
    PaintBox1->update();
    return true;
}

void TDopasuj::PlacePanel(int column, int row)
{
    // After the selection moved: the cell's rectangle once it is selected.
    QRect cell = StringGrid1->CellRect(column, row);
    // An empty rectangle means that there is no visible cell to put the button on.
    if (cell.isEmpty()) {
        Panel1->hide();
        return;
    }
    // right() is the last pixel inside the cell, so + 1 gives the edge, and the button ends 2
    // pixels before it: in a cell 100 wide starting at 0 it covers the pixels up to 97.
    Panel1->move(cell.right() + 1 - Panel1->width() - 2, cell.top() + 2);
    Panel1->show();
    Panel1->raise();
}

void TDopasuj::UpdatePlanStatusBarInSplit(int column, int week)
{
    if (week <= 0)
        return;
    page_.ShowStatusTexts(copy_.BuildSplitStatus(column, week));
}

// --- the grid ---

void TDopasuj::DrawCell(QPainter& p, int column, int row, const QRect& rect)
{
    // Paints in layers, each over the one before: ground, selection, outline, then the header or
    // rotation text, or for a week cell the taken text, the lesson and the clash frame.
    // BuildSplitCellPaint decides what a cell shows; this method only carries it out.
    SplitGridView view;
    view.SelectedColumn = StringGrid1->Col();
    view.SelectedRow = StringGrid1->Row();
    view.ColouredCells = page_.CellDisplay().ColouredCells;
    // Measured in the fonts as the painter holds them.
    p.setFont(Tahoma(7));
    const QFontMetrics taken(p.font());
    p.setFont(Tahoma(8));
    const QFontMetrics lesson(p.font());
    const SplitCellPaint paint
        = BuildSplitCellPaint(copy_, view, column, row, rect.width(), [&](const QString& text, SplitTextFont font) {
              return (font == SplitTextFont::Taken ? taken : lesson).horizontalAdvance(text);
          });
    const QRect inner = rect.adjusted(1, 1, -2, -2);

    switch (paint.Ground) {
    case SplitGround::None: break;
    case SplitGround::White: p.fillRect(rect, Qt::white); break;
    case SplitGround::SourceTint: p.fillRect(rect, plancolour::PaleGreen); break;
    case SplitGround::RotationCross:
        p.fillRect(rect, Qt::white);
        p.fillRect(rect, QBrush(plancolour::Silver, Qt::DiagCrossPattern));
        break;
    }
    if (paint.Selected) {
        p.fillRect(inner, paint.SelectedFill);
        p.setPen(plancolour::Grey);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the - 1
        // keeps the frame on the fill: for an inner area 97 wide, a rectangle of 96 covers exactly
        // 97 pixels.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    p.setPen(plancolour::Outline);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));

    switch (paint.Kind) {
    case SplitCellKind::Outside: return;
    case SplitCellKind::Header:
        if (paint.ElectiveHeader)
            p.fillRect(rect.adjusted(1, 1, -1, -1), plancolour::HeaderElective);
        p.setPen(plancolour::Silver);
        p.drawLine(rect.topLeft(), rect.topRight());
        p.setPen(Qt::black);
        p.setFont(Tahoma(7, true));
        p.drawText(rect.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop, paint.HeaderKind);
        p.setFont(Tahoma(9));
        p.drawText(rect.adjusted(0, 0, 0, -4), Qt::AlignHCenter | Qt::AlignBottom, paint.HeaderName);
        return;
    case SplitCellKind::Rotation:
        p.setFont(Tahoma(7, true));
        p.setPen(paint.Blocked ? QColor(Qt::red) : QColor(Qt::black));
        p.drawText(rect, Qt::AlignCenter, paint.RotationText);
        return;
    case SplitCellKind::Week: break;
    }

    // Comes before the lesson, whose fill covers this text when a cell has both.
    if (!paint.TakenText.isEmpty()) {
        p.setFont(Tahoma(7));
        p.setPen(plancolour::Silver);
        p.drawText(rect, Qt::AlignCenter, paint.TakenText);
    }
    if (paint.HasLesson) {
        p.fillRect(inner, paint.LessonFill);
        if (paint.DragHatch)
            p.fillRect(inner, QBrush(plancolour::Silver, Qt::BDiagPattern));
        QPen box(paint.SourceFrame ? plancolour::Grey : plancolour::Silver);
        box.setStyle(paint.SourceFrame ? Qt::DotLine : Qt::SolidLine);
        p.setPen(box);
        p.drawRect(inner.adjusted(0, 0, -1, -1));
        p.setPen(plancolour::Grey);
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());

        p.setFont(Tahoma(8));
        p.setPen(Qt::black);
        // A positive CentredSpan centres the text in the left part of the cell only, which leaves
        // the right end for RightText; otherwise the whole cell counts.
        const QRect centred = paint.CentredSpan > 0 ? QRect(rect.topLeft(), QSize(paint.CentredSpan, rect.height()))
                                                    : rect;
        p.drawText(centred, Qt::AlignCenter, paint.CentredText);
        if (!paint.RightText.isEmpty())
            p.drawText(rect.adjusted(0, 0, -SplitLessonMargins.RoomRight, 0), Qt::AlignRight | Qt::AlignVCenter,
                       paint.RightText);
    }
    // Drawn last, as the lesson's fill would otherwise cover the frame. Red marks an elective
    // clash, blue any other.
    if (paint.ClashFrame != ClashMarkNone) {
        QPen pen(paint.ClashFrame == ClashMarkElective ? QColor(Qt::red) : QColor(Qt::blue));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// --- commands ---

void TDopasuj::BitBtn1Click()
{
    // ApplySplitToPlan is called from here only, so leaving through Anuluj drops the working copy
    // without applying it.
    if (!copy_.OkEnabled)
        return;
    copy_.ApplySplitToPlan();
    accept();
}

// The menu passes a period of 1 to 4 weeks. It applies to the selected column as a whole,
// whichever of its weeks was clicked.
void TDopasuj::SetSplitRotation(int period)
{
    const int c = StringGrid1->Col();
    if (c < 0 || c >= copy_.Columns.size())
        return;
    copy_.SetSplitRotation(c, period);
    RefreshAfterValidation();
}

// The copy decides what happens for the selected slot: nothing, a refusal with its message, or the
// picker. The cell button, a double click on a week row, Enter and the menu all end up here.
void TDopasuj::SpeedButton1Click()
{
    const int c = StringGrid1->Col();
    const int w = StringGrid1->Row();
    SplitInsertStart start = copy_.StartSplitInsert(c, w);
    switch (start.Action) {
    case SplitInsertAction::Nothing: return;
    case SplitInsertAction::Refuse:
        ShowMessageOk(start.Message);
        // The message box took the keyboard; without these two calls the grid's keys would not
        // work until the next click.
        activateWindow();
        StringGrid1->setFocus();
        return;
    case SplitInsertAction::OpenPicker: break;
    }
    Ttip* tip = page_.Tip();
    if (!tip)
        return;

    TipSource source;
    source.Context = TipContextSplit;
    source.Taken = std::move(start.Taken);
    source.ClassStudents = start.ClassStudents;
    source.TeacherRow = start.TeacherRow;
    source.Column = c;
    source.Row = w;
    // The picker gets bare pointers to the dialog's copy and grid. RestoreTip hides it before
    // either is destroyed.
    source.SplitCopy = &copy_;
    source.Keyboard = StringGrid1;

    // The picker must take input while this dialog runs modally: it becomes
    // a window of the dialog's for as long as the dialog lives.
    if (tip->parentWidget() != this) {
        // Remembered only when the picker comes from outside. On a later opening the dialog is
        // already its parent, and storing that would lose the owner it has to go back to.
        tipOwner_ = tip->parentWidget();
        tip->setParent(this, tip->windowFlags());
    }
    const QRect cell = StringGrid1->CellRect(c, w);
    TipPlacement place;
    // PlaceTip works in screen coordinates, so the cell's corner is mapped from the viewport
    // first.
    place.GridOrigin = StringGrid1->viewport()->mapToGlobal(cell.topLeft());
    place.ColumnWidth = DefaultColumnWidth;
    place.RowHeight = WeekRowHeight;
    place.Picker = tip->size();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen, 1280 by 1024 still gives PlaceTip bounds to work with.
    place.Screen = screen ? screen->geometry().size() : QSize(1280, 1024);
    tip->Open(start.Opening, std::move(source), PlaceTip(place));
}

void TDopasuj::StringGrid1KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const int c = StringGrid1->Col();
    const int w = StringGrid1->Row();
    if (w < 1 || w > 4)
        return;
    switch (key) {
    case Qt::Key_QuoteLeft:
        page_.ToggleColouredCells();
        RepaintGrid();
        break;
    case Qt::Key_Escape:
        copy_.DisarmSplitDrag();
        RepaintGrid();
        // Has to follow the disarming: while SplitDragArmed is 1 this call would hide the cell
        // button again instead of putting it back.
        StringGrid1SelectCell(c, w);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Qt sets KeypadModifier for the Enter key of the number pad, so it is let through; with
        // Ctrl, Shift or Alt nothing happens.
        if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier)
            SpeedButton1Click();
        break;
    case Qt::Key_Delete:
        if (copy_.DeleteSplitLesson(c, w))
            RefreshAfterValidation();
        UpdatePlanStatusBarInSplit(c, w);
        break;
    default:
        break;
    }
}

// --- the drag ---

void TDopasuj::StringGrid1MouseDown(int column, int row, Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::RightButton) {
        if (row >= 1 && row <= 4 && column >= 0 && column < StringGrid1->ColCount()) {
            // The menu's actions read the grid's selection, so the cell under the mouse has to be
            // selected before the menu opens.
            StringGrid1->SetSelection(column, row);
            StringGrid1SelectCell(column, row);
            RepaintGrid();
            PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
        }
        return;
    }
    // The drag starts from the grid's selection, not from the column and row passed in.
    // ArmSplitDrag returns false when there is nothing to drag, and the status text then stays as
    // it was.
    if (copy_.ArmSplitDrag(StringGrid1->Col(), StringGrid1->Row())) {
        state_.DragText = copy_.DragText;
        page_.Status.SetText(QStringLiteral("Przenieś ") + copy_.DragText);
        RepaintGrid();
    }
}

void TDopasuj::StringGrid1MouseMove(QPoint pos, Qt::MouseButtons)
{
    if (copy_.SplitDragArmed != 1)
        return;
    int c = -1;
    int r = -1;
    // The selection follows the mouse over the week rows.
    if (StringGrid1->MouseToCell(pos, c, r) && r >= 1 && r <= 4 && (c != StringGrid1->Col() || r != StringGrid1->Row()))
        StringGrid1->SelectCell(c, r);
    // Read before MoveSplitDrag, which can change it. The comparison below then also repaints on
    // the move that ends the moving state, so that no drag marks stay behind.
    const bool wasMoving = copy_.DragMoving();
    const SplitDragPreview preview = copy_.MoveSplitDrag(StringGrid1->Col(), StringGrid1->Row());
    if (preview.Ran) {
        SetHint(preview.Hint);
        if (preview.Blink) {
            // Starting a running timer again would restart its 300 ms, and under steady mouse
            // movement the icon would hardly ever blink.
            if (!myhint.isActive())
                myhint.start();
        } else {
            myhint.stop();
            Image6->hide();
            Panel1->hide();
        }
    }
    if (preview.Ran || wasMoving != copy_.DragMoving() || copy_.DragMoving())
        RepaintGrid();
}

void TDopasuj::StringGrid1MouseUp()
{
    myhint.stop();
    Image6->hide();
    // Read before ReleaseSplitDrag, which may clear it; the clean-up below is due only if a drag
    // was armed when the button came up.
    const bool armed = copy_.SplitDragArmed == 1;
    const SplitRelease result = copy_.ReleaseSplitDrag(StringGrid1->Col(), StringGrid1->Row(), CheckBox5->isChecked());
    if (armed) {
        // Ends the drag before the cell button returns, so that the grid is drawn without its
        // marks and the hint is empty.
        EndDrag();
        // The cell button stood aside while the lesson moved; it comes back
        // over the selected cell, so that one click on it acts.
        const int row = StringGrid1->Row();
        if (row >= 1 && row <= 4 && page_.CellDisplay().BaseColumnWidth > DetailColumnWidth)
            PlacePanel(StringGrid1->Col(), row);
    }
    if (result == SplitRelease::Refused || result == SplitRelease::Declined) {
        // The message or question took the keyboard: the grid has it again.
        activateWindow();
        StringGrid1->setFocus();
    }
    if (result == SplitRelease::Plain || result == SplitRelease::Dropped)
        RefreshAfterValidation();
    UpdatePlanStatusBarInSplit(StringGrid1->Col(), StringGrid1->Row());
}

void TDopasuj::EndDrag()
{
    copy_.DisarmSplitDrag();
    RepaintGrid();
    StringGrid1->viewport()->unsetCursor();
    SetHint({});
}

// Breaks the lines itself, measured in Label6's own font, since the label has no word wrap
// switched on. The width comes from Panel2, so the layout has to be done before this is called.
void TDopasuj::SetHint(const QString& text)
{
    const QFontMetrics m(Label6->font());
    const int width = Panel2->width() - Label6->x();
    Label6->setText(
        ShownText(WrapSplitHintText(text, width, [&m](const QString& s) { return m.horizontalAdvance(s); })));
}

void TDopasuj::myhintTimer() { Image6->setVisible(!Image6->isVisible()); }

// --- window events ---

void TDopasuj::showEvent(QShowEvent* event)
{
    FramedDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Together with shown_ this makes FormShow run once per dialog, so that the user's
    // selection is not reset later.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
}

// Puts the dialog in its starting state: first column, first week, no drag. The selection comes
// before the validation because the refresh after it shows the error of the selected column. The
// columns must already be loaded.
void TDopasuj::FormShow()
{
    state_.DragText.clear();
    copy_.DragText.clear();
    if (StringGrid1->ColCount() > 0) {
        StringGrid1->SetSelection(0, 1);
        StringGrid1SelectCell(0, 1);
    }
    copy_.DisarmSplitDrag();
    ValidateSplitLinks();
}

// The borrowed picker is hidden along with the dialog, but it goes back to its owner only in the
// destructor. With the links cleared, a late repaint of the strip returns at once.
void TDopasuj::hideEvent(QHideEvent* event)
{
    FramedDialog::hideEvent(event);
    myhint.stop();
    if (Ttip* tip = page_.Tip(); tip && tip->parentWidget() == this)
        tip->hide();
    copy_.SplitLinks.clear();
    copy_.SplitVisited.clear();
}

// The position has to be set before LoadHourColumns, and the columns loaded before exec() shows
// the window and FormShow validates them. True means that Ok was pressed and the copy applied to
// the plan; the dialog is destroyed on return either way.
bool RunSplitDialog(ProjectData& data, PlanEditState& state, TimetablePage& page, int planRow, int column,
                    const QString& title, QWidget* parent)
{
    TDopasuj dialog(data, state, page, parent);
    dialog.PlanRow = planRow;
    dialog.PlanColumn = column;
    dialog.Label7->setText(title);
    dialog.LoadHourColumns();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quib
