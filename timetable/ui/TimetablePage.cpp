/*
 * A widget that shows a timetable as a grid of cells, with a left panel of row labels, a button
 * bar, a title and an info line, and lets the user edit it. Grid row 0 holds the class names, so a
 * plan row is the grid row minus one. Switches write to the PlanView, whose change signals bring
 * the result back to the controls, while lessons live in the ProjectData and passing edit marks in
 * the PlanEditState. Mouse events go through drag_, and its answers are carried out in
 * ApplyDragFeedback. The insert command opens the picker tip_, whose signals return through
 * HearTip. Work done in other windows is only requested by signal.
 */
#include "timetable/ui/TimetablePage.h"

#include "platform/ui/HintWindow.h"
#include "platform/ui/StringGrid.h"
#include "school/Messages.h"
#include "school/ProjectEvents.h"
#include "school/SchoolNames.h"
#include "timetable/CellCommands.h"
#include "timetable/LessonPicker.h"
#include "timetable/PlanCellHint.h"
#include "timetable/ui/PlanPageParts.h"
#include "timetable/ui/Ttip.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {
namespace {

QLabel* InfoLabel(QWidget* parent, const char* name, bool bold = false)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (bold) {
        // The font is changed on a copy and set back, because the widget gives its font out
        // read-only.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

// The connection is made after the delegated constructor has built the controls, since the handler
// rebuilds the grid. The page keeps references to the data and state and a plain pointer to the
// view, so all of them must outlive it.
TimetablePage::TimetablePage(ProjectEvents& session, PlanEditState& state, PlanView& view, QWidget* parent)
    : TimetablePage(session.Data(), state, &view, parent)
{
    connect(&session, &ProjectEvents::PlanShapeChanged, this, [this] {
        BuildPlanGrid();
        RepaintGrid();
    });
}

TimetablePage::TimetablePage(ProjectData& data, PlanEditState& state, QWidget* parent)
    : TimetablePage(data, state, nullptr, parent)
{
}

TimetablePage::TimetablePage(ProjectData& data, PlanEditState& state, PlanView* view, QWidget* parent)
    : QWidget(parent)
    , d_(data)
    , state_(state)
    , drag_(data, state)
{
    // Without a view from the caller the page creates one, and ownView_ keeps it alive. The rest
    // of the code uses view_ and needs no null check, so view_ has to be set before FollowView and
    // ApplyPlanZoom run.
    if (!view) {
        ownView_ = std::make_unique<PlanView>(data);
        view = ownView_.get();
    }
    view_ = view;
    setObjectName(QStringLiteral("TimetablePage"));
    // The order of these calls matters: HearTip connects to tip_, while FollowView,
    // UpdateHookButtons and ApplyPlanZoom all touch widgets made by BuildControls.
    BuildControls();
    tip_ = new Ttip(d_, this); // a window of its own, owned by the page
    HearTip();
    FollowView();
    UpdateHookButtons();
    ApplyPlanZoom();
}

TimetablePage::~TimetablePage() = default;

void TimetablePage::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel_planbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->setSpacing(3);
    SpeedButton24 = ToolButton(bar, "SpeedButton24", QStringLiteral("Godziny lekcyjne"), {});
    SpeedButton31 = ToolButton(bar, "SpeedButton31", QStringLiteral("Wykaz sal"), {});
    SpeedButton27 = ToolButton(bar, "SpeedButton27", QStringLiteral("−"), QStringLiteral("Pomniejsz"));
    SpeedButton26 = ToolButton(bar, "SpeedButton26", QStringLiteral("+"), QStringLiteral("Powiększ"));
    SpeedButton28 = ToolButton(bar, "SpeedButton28", QStringLiteral("1:1"), QStringLiteral("Normalny widok"));
    checkbox2 = ToolButton(bar, "checkbox2", QStringLiteral("Sale"), QStringLiteral("Pokaż/Ukryj numery sal"), true,
                           true);
    checkbox1 = ToolButton(bar, "checkbox1", QStringLiteral("Dni"),
                           QStringLiteral("Pokaż/Ukryj dni tygodnia i godziny lekcyjne (lewy panel)"), true, true);
    ComboBox4 = new QComboBox(bar);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    // Item i stands for week i + 1, so index 0 is week 1 and index 3 is week 4. ShowWeek,
    // FollowView and ComboBox4Change all convert between the two this way.
    for (int i = 0; i < 4; ++i)
        ComboBox4->addItem(WeekSelectorItem(i));
    SpeedButton37 = ToolButton(bar, "SpeedButton37", QStringLiteral("Plan główny"), {});
    checkbox3 = ToolButton(bar, "checkbox3", QStringLiteral("Bez sal"),
                           QStringLiteral("Pokaż/Ukryj komórki, którym nie przypisano sali lub nauczyciela "
                                          "prowadzącego"),
                           true, true);
    checkbox4 = ToolButton(bar, "checkbox4", QStringLiteral("Błędy"),
                           QStringLiteral("Pokaż/Ukryj komórki, zawierające źle dobrane parametry "), true, true);
    checkbox5 = ToolButton(bar, "checkbox5", QStringLiteral("Przenoś"),
                           QStringLiteral("Włącz/wyłącz możliwość przenoszenia komórek bez sal lub nauczycieli."),
                           true, false);
    SpeedButton36 = ToolButton(bar, "SpeedButton36", QStringLiteral("Sprawdz"), {});
    SpeedButton34 = ToolButton(bar, "SpeedButton34", QStringLiteral("Kreator"), {});
    SpeedButton30 = ToolButton(bar, "SpeedButton30", QStringLiteral("Wyczyść"), {});
    SpeedButton30->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton24, SpeedButton31, SpeedButton27, SpeedButton26,
                                                      SpeedButton28, checkbox2, checkbox1, ComboBox4, SpeedButton37,
                                                      checkbox3, checkbox4, checkbox5, SpeedButton36, SpeedButton34})
        barLayout->addWidget(w);
    barLayout->addStretch(1);
    outer->addWidget(bar);

    Label32 = new QLabel(this);
    Label32->setObjectName(QStringLiteral("Label32"));
    // A label does not fill its own background by default; without this the grey window colour set
    // below would not be painted.
    Label32->setAutoFillBackground(true);
    QPalette titlePalette = Label32->palette();
    titlePalette.setColor(QPalette::Window, QColor(128, 128, 128));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    Label32->setPalette(titlePalette);
    QFont titleFont = Label32->font();
    titleFont.setBold(true);
    Label32->setFont(titleFont);
    Label32->setContentsMargins(6, 2, 6, 2);
    outer->addWidget(Label32);

    StringGrid3 = NewLeftPanelGrid(this, "StringGrid3");
    StringGrid2 = NewPageGrid(this, "StringGrid2", 2);
    // The stretch factor 1 gives the spare height to the grids; the bar, title and info line keep
    // their own heights.
    outer->addLayout(GridsSideBySide(StringGrid3, StringGrid2), 1);

    // The cell button is a child of the viewport, so it sits above the cells and is placed in the
    // same coordinates that CellRect returns.
    Panel25 = new QFrame(StringGrid2->viewport());
    Panel25->setObjectName(QStringLiteral("Panel25"));
    SpeedButton25 = new QToolButton(Panel25);
    SpeedButton25->setObjectName(QStringLiteral("SpeedButton25"));
    SpeedButton25->setText(QStringLiteral("..."));
    Panel25->hide();

    Panel22 = new QFrame(StringGrid2->viewport());
    Panel22->setObjectName(QStringLiteral("Panel22"));
    // The warning mark lies over the cells during a drag. Letting mouse events through keeps it
    // from taking moves and releases away from the grid.
    Panel22->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image6 = new QLabel(Panel22);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    Image6->setGeometry(0, 0, 16, 16);
    Panel22->resize(16, 16);
    Panel22->hide();
    myhint.setObjectName(QStringLiteral("myhint"));
    // Each timeout flips the picture, so it is visible for 300 ms and hidden for 300 ms. The timer
    // runs only from the moment ApplyDragFeedback shows a warning until it hides it.
    myhint.setInterval(300);
    connect(&myhint, &QTimer::timeout, this, &TimetablePage::myhintTimer);

    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("Panel_cellinfo"));
    info->setFixedHeight(20);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->setContentsMargins(4, 0, 10, 0);
    infoLayout->setSpacing(3);
    Label25 = InfoLabel(info, "Label25");
    Label26 = InfoLabel(info, "Label26", true);
    Label27 = InfoLabel(info, "Label27");
    Bevel23 = new QFrame(info);
    Bevel23->setObjectName(QStringLiteral("Bevel23"));
    Bevel23->setFrameShape(QFrame::VLine);
    Bevel23->setFrameShadow(QFrame::Sunken);
    Label30 = InfoLabel(info, "Label30");
    Label30->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infoLayout->addWidget(Label25);
    infoLayout->addWidget(Label26);
    infoLayout->addWidget(Label27);
    infoLayout->addSpacing(4);
    infoLayout->addWidget(Bevel23);
    infoLayout->addStretch(1);
    infoLayout->addWidget(Label30);
    outer->addWidget(info);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Wstawprzedmiot1 = PopupMenu2->addAction(QStringLiteral("Wstaw przedmiot"));
    Wstawprzedmiot1->setObjectName(QStringLiteral("Wstawprzedmiot1"));
    Podzielnatygodnie1 = PopupMenu2->addAction(QStringLiteral("Podział na grupy/tygodnie"));
    Podzielnatygodnie1->setObjectName(QStringLiteral("Podzielnatygodnie1"));
    Podzielnatygodnie1->setCheckable(true);
    PopupMenu2->addSeparator();
    Sprawdzkolumn1 = PopupMenu2->addAction(QStringLiteral("Sprawdź kolumnę"));
    Sprawdzkolumn1->setObjectName(QStringLiteral("Sprawdzkolumn1"));
    Sprawdcao1 = PopupMenu2->addAction(QStringLiteral("Sprawdź całość"));
    Sprawdcao1->setObjectName(QStringLiteral("Sprawdcao1"));
    PopupMenu2->addSeparator();
    Anuluj1 = PopupMenu2->addAction(QStringLiteral("Anuluj"));
    Anuluj1->setObjectName(QStringLiteral("Anuluj1"));

    // --- connections ---
    connect(SpeedButton24, &QToolButton::clicked, this, [this] {
        // The page does not open the window itself, it only asks for it. Until the command has
        // been offered, nothing is emitted; the same pattern holds for rooms, checks and the
        // wizard.
        if (offered_.LessonHours)
            Q_EMIT LessonHoursWanted();
    });
    connect(SpeedButton31, &QToolButton::clicked, this, [this] {
        if (offered_.Rooms)
            Q_EMIT RoomsWanted();
    });
    connect(SpeedButton26, &QToolButton::clicked, this, &TimetablePage::SpeedButton26Click);
    connect(SpeedButton27, &QToolButton::clicked, this, &TimetablePage::SpeedButton27Click);
    connect(SpeedButton28, &QToolButton::clicked, this, &TimetablePage::SpeedButton28Click);
    // The switches are heard through clicked rather than toggled: setChecked does not emit
    // clicked, so the page can set a switch from the view's signals without starting the handler
    // again.
    connect(checkbox1, &QToolButton::clicked, this, &TimetablePage::checkbox1Click);
    connect(checkbox2, &QToolButton::clicked, this, &TimetablePage::checkbox2Click);
    // These two switches need no more than a repaint, because DrawOptions reads their checked
    // state for every frame.
    connect(checkbox3, &QToolButton::clicked, this, &TimetablePage::RepaintGrid);
    connect(checkbox4, &QToolButton::clicked, this, &TimetablePage::RepaintGrid);
    // activated comes only from a choice by the user. ShowWeek sets the index from code, and that
    // must not count as a new choice of week.
    connect(ComboBox4, &QComboBox::activated, this, &TimetablePage::ComboBox4Change);
    connect(SpeedButton37, &QToolButton::clicked, this, &TimetablePage::SpeedButton37Click);
    connect(SpeedButton36, &QToolButton::clicked, this, [this] {
        if (offered_.PlanCheck)
            Q_EMIT PlanCheckWanted();
    });
    connect(SpeedButton34, &QToolButton::clicked, this, [this] {
        if (offered_.Wizard)
            Q_EMIT WizardWanted();
    });
    connect(SpeedButton25, &QToolButton::clicked, this, &TimetablePage::SpeedButton25Click);
    // A right click on the button does not arrive as a press on the grid, so the button opens the
    // same popup itself. The cell it belongs to is already the selected one.
    SpeedButton25->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpeedButton25, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowPlanPopup(SpeedButton25->mapToGlobal(p)); });
    connect(Wstawprzedmiot1, &QAction::triggered, this, &TimetablePage::SpeedButton25Click);
    connect(Podzielnatygodnie1, &QAction::triggered, this, &TimetablePage::OpenSplitDialog);
    connect(Sprawdzkolumn1, &QAction::triggered, this, [this] {
        // The selected column is passed as both arguments and counted from 1, so grid column 4 is
        // sent as 5 and 5.
        if (offered_.ColumnsCheck)
            Q_EMIT ColumnsCheckWanted(StringGrid2->Col() + 1, StringGrid2->Col() + 1);
    });
    connect(Sprawdcao1, &QAction::triggered, this, [this] {
        if (offered_.PlanCheck)
            Q_EMIT PlanCheckWanted();
    });

    StringGrid2->OnDrawCells = [this](QPainter& p, const std::vector<GridCellPlace>& cells) { DrawPlanCells(p, cells); };
    StringGrid2->OnSelectCell = [this](int c, int r) { return StringGrid2SelectCell(c, r); };
    connect(StringGrid2, &StringGrid::KeyReleased, this, &TimetablePage::StringGrid2KeyUp);
    connect(StringGrid2, &StringGrid::CellPressed, this, &TimetablePage::StringGrid2MouseDown);
    connect(StringGrid2, &StringGrid::MouseMoved, this, &TimetablePage::StringGrid2MouseMove);
    connect(StringGrid2, &StringGrid::MouseReleased, this, &TimetablePage::StringGrid2MouseUp);
    connect(StringGrid2, &StringGrid::CellDoubleClicked, this,
            [this](int, int, Qt::KeyboardModifiers modifiers) { StringGrid2DblClick(modifiers); });
    connect(StringGrid2, &StringGrid::TopLeftChanged, this, [this] {
        // The cell button was placed for the old scroll position and would otherwise lie over
        // another cell. The next cell selection puts it back.
        Panel25->hide();
        SyncLeftPanel();
    });

    StringGrid3->OnDrawCells = [this](QPainter& p, const std::vector<GridCellPlace>& cells) { DrawLeftPanelCells(p, cells); };
    // The left panel refuses every selection and only remembers the row, which StringGrid3DblClick
    // uses later.
    StringGrid3->OnSelectCell = [this](int, int r) {
        LeftPanelRow = r;
        return false;
    };
    connect(StringGrid3, &StringGrid::CellPressed, this, [this](int, int r, Qt::MouseButton, Qt::KeyboardModifiers,
                                                                QPoint) { LeftPanelRow = r; });
    connect(StringGrid3, &StringGrid::CellDoubleClicked, this, [this] { StringGrid3DblClick(); });
}

// The picker's news of the cells it was opened for on this grid; those of
// the split dialog are the dialog's.
void TimetablePage::HearTip()
{
    connect(tip_, &Ttip::Written, this, [this](int context) {
        if (context != TipContextPlan)
            return;
        // The status is cleared after the update, because UpdatePlanStatusBar writes a status text
        // of its own. In the opposite order that text would remain.
        UpdatePlanStatusBar(StringGrid2->Col(), StringGrid2->Row());
        Status.Clear();
    });
    connect(tip_, &Ttip::DeleteWanted, this, [this](int context, int column, int planRow) {
        if (context != TipContextPlan)
            return;
        // The picker names a plan row, hence the + 1 for the header. The cell is selected first
        // because the Delete handling works on the grid's current selection, not on arguments.
        SelectTipCell(column, planRow + 1);
        StringGrid2KeyUp(Qt::Key_Delete, Qt::NoModifier);
    });
    connect(tip_, &Ttip::SplitWanted, this, [this](int context, int column, int planRow) {
        if (context != TipContextPlan)
            return;
        SelectTipCell(column, planRow + 1);
        OpenSplitDialog();
    });
    connect(tip_, &Ttip::Closed, this, [this](int context) {
        if (context != TipContextPlan)
            return;
        Status.Clear();
        RepaintGrid();
    });
}

void TimetablePage::SelectTipCell(int column, int gridRow)
{
    if (gridRow < StringGrid2->RowCount() && column < StringGrid2->ColCount())
        StringGrid2->SetSelection(column, gridRow);
}

// --- what the main window gives ---

void TimetablePage::SetHintsEnabled(bool enabled) { hintsEnabled_ = enabled; }

// The buttons of other windows' commands come alive once they are offered.
void TimetablePage::OfferLessonHours() { offered_.LessonHours = true; UpdateHookButtons(); }
void TimetablePage::OfferRooms() { offered_.Rooms = true; UpdateHookButtons(); }
void TimetablePage::OfferPlanCheck() { offered_.PlanCheck = true; UpdateHookButtons(); }
void TimetablePage::OfferColumnsCheck() { offered_.ColumnsCheck = true; UpdateHookButtons(); }
void TimetablePage::OfferWizard() { offered_.Wizard = true; UpdateHookButtons(); }
void TimetablePage::OfferSplitDialog() { offered_.SplitDialog = true; UpdateHookButtons(); }
// No button depends on this offer, so nothing has to be updated; the flag is read when a cell is
// double-clicked with Shift.
void TimetablePage::OfferLessonPick() { offered_.LessonPick = true; }

// The buttons write the view; the page shows what the view holds, whoever
// changed it.
void TimetablePage::FollowView()
{
    connect(view_, &PlanView::WeekChanged, this, &TimetablePage::ShowWeek);
    connect(view_, &PlanView::ZoomChanged, this, &TimetablePage::ApplyPlanZoom);
    connect(view_, &PlanView::RoomNumbersShownChanged, this, [this] {
        checkbox2->setChecked(view_->RoomNumbersShown());
        RepaintGrid();
    });
    connect(view_, &PlanView::LeftPanelShownChanged, this, &TimetablePage::ShowLeftPanel);
    // Signals report only later changes, so the values the view already holds are copied into the
    // controls here.
    ComboBox4->setCurrentIndex(view_->Week() - 1);
    UpdateRotationTitle();
    checkbox2->setChecked(view_->RoomNumbersShown());
    checkbox1->setChecked(view_->LeftPanelShown());
    if (!view_->LeftPanelShown())
        StringGrid3->hide();
}

// The plan check has two entry points, the bar button and the menu item, and both follow the same
// offer. Each Offer method with a control calls this after setting its flag.
void TimetablePage::UpdateHookButtons()
{
    SpeedButton24->setEnabled(offered_.LessonHours);
    SpeedButton31->setEnabled(offered_.Rooms);
    SpeedButton36->setEnabled(offered_.PlanCheck);
    Sprawdcao1->setEnabled(offered_.PlanCheck);
    Sprawdzkolumn1->setEnabled(offered_.ColumnsCheck);
    SpeedButton34->setEnabled(offered_.Wizard);
    Podzielnatygodnie1->setEnabled(offered_.SplitDialog);
}

// --- showing ---

void TimetablePage::PageShown()
{
    ShowLeftPanel();
    Panel25->hide();
    BuildPlanGrid();
    // With no lessons the grid has only its header row and there is nothing to select. Otherwise
    // StringGrid2SelectCell is called as well, so that the info line and the cell button match the
    // new selection.
    if (StringGrid2->RowCount() > 1) {
        StringGrid2->SetSelection(0, 1);
        StringGrid2SelectCell(0, 1);
    }
    // The class names stay in view above the selected first lesson,
    // whatever the grid was scrolled to, or how small it was, before.
    StringGrid2->SetTopRow(0);
    SyncLeftPanel();
    RepaintGrid();
    StringGrid2->setFocus();
}

// Brings both grids to the shape of the plan. The plan is reshaped first, since the row labels and
// counts are taken from it. A plan of 40 rows gives 41 grid rows; an empty plan still gives one
// row and one column.
void TimetablePage::BuildPlanGrid()
{
    ReshapePlan(d_);
    rowLabels_ = PlanRowLabels(d_);
    const int rows = int(d_.Plan.size()) + 1;
    const int columns = d_.Plan.isEmpty() ? 1 : std::max<int>(1, int(d_.Plan.first().size()));
    StringGrid2->SetColCount(columns);
    StringGrid2->SetRowCount(rows);
    StringGrid3->SetRowCount(rows);
    // A selection left outside a smaller grid is pulled back in: with 41 rows, row 45 becomes 40.
    // With an empty plan the result is row 0, the header, which is why the commands check for a
    // row below 1.
    if (StringGrid2->Row() >= rows || StringGrid2->Col() >= columns)
        StringGrid2->SetSelection(std::min(StringGrid2->Col(), columns - 1), std::min(std::max(1, StringGrid2->Row()),
                                                                                 rows - 1));
    ApplyPlanZoom();
}

int TimetablePage::ZoomTenths() const { return view_->ZoomTenths(); }

// Recomputes every size that depends on the zoom and the base column width: the left panel, the
// cells and the cell button. Call it after either of them changes.
void TimetablePage::ApplyPlanZoom()
{
    const PlanZoomLayout l = ComputePlanZoom(view_->ZoomTenths(), cells_.BaseColumnWidth);
    SizeLeftPanel(*StringGrid3, l);
    StringGrid2->SetDefaultColWidth(l.ColumnWidth);
    StringGrid2->SetDefaultRowHeight(l.RowHeight);
    Panel25->resize(l.CellButtonWidth, l.CellButtonHeight);
    SpeedButton25->setGeometry(0, 0, l.CellButtonWidth, l.CellButtonHeight);
    // The selected cell has a new rectangle, so a visible button must move with it. A hidden one
    // stays hidden.
    if (Panel25->isVisible())
        PlaceCellButton(StringGrid2->Col(), StringGrid2->Row());
    SyncLeftPanel();
}

void TimetablePage::SetCellSettings(const CellSettings& settings)
{
    cells_ = settings;
    ApplyPlanZoom();
    // Columns this narrow get no cell button, by the same limit as in StringGrid2SelectCell. The
    // check comes after ApplyPlanZoom, which places a button that is still visible.
    if (cells_.BaseColumnWidth <= DetailColumnWidth)
        Panel25->hide();
    RepaintGrid();
}

void TimetablePage::RepaintGrid()
{
    StringGrid2->InvalidateGrid();
    StringGrid3->InvalidateGrid();
}

// The quib:: prefix is needed: inside the class the plain name finds this method, not the free
// function that takes the two grids.
void TimetablePage::SyncLeftPanel() { quib::SyncLeftPanel(*StringGrid3, *StringGrid2); }

void TimetablePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SyncLeftPanel();
}

// Here n is the grid row plus one, so n = 2 means grid row 1, the first lesson row, and n = 1
// would be the header. A cell outside the grid is ignored and the selection stays.
void TimetablePage::ShowPlanCell(int column, int n)
{
    const int gridRow = n - 1;
    if (gridRow < 1 || gridRow >= StringGrid2->RowCount() || column < 0 || column >= StringGrid2->ColCount())
        return;
    SelectAndScrollTo(*StringGrid2, column, gridRow);
    StringGrid2SelectCell(column, gridRow);
    RepaintGrid();
}

void TimetablePage::ShowCheckedCell(int column, int gridRow, int week)
{
    // The week is switched first, because ShowWeek writes the info line for the old selection and
    // ShowPlanCell then replaces it. The button is hidden last, since selecting the cell may have
    // shown it.
    SetShownWeek(week);
    ShowPlanCell(column, gridRow + 1);
    Panel25->hide();
}

void TimetablePage::SetShownWeek(int week) { ChooseWeek(week); }

void TimetablePage::ChooseWeek(int week)
{
    // A changed week reaches ShowWeek through the view's signal. Choosing the current week again
    // brings no change, so ShowWeek is called directly and still restores focus, title and info
    // line. The request is compared after clamping to 1 to 4: asking for 9 while week 4 is shown
    // counts as the same week.
    const bool same = std::clamp(week, 1, 4) == view_->Week();
    view_->SetWeek(week); // shows the week when it changed
    if (same)
        ShowWeek();
}

void TimetablePage::ShowWeek()
{
    // The index is set before the title is updated, because UpdateRotationTitle reads it from the
    // combo box.
    ComboBox4->setCurrentIndex(view_->Week() - 1);
    UpdateRotationTitle();
    if (isVisible())
        StringGrid2->setFocus();
    RepaintGrid();
    UpdatePlanStatusBar(StringGrid2->Col(), StringGrid2->Row());
}

void TimetablePage::ShowErrorMarkers()
{
    // Setting a switch from code does not emit clicked, so the repaint has to be requested here.
    checkbox3->setChecked(true);
    checkbox4->setChecked(true);
    RepaintGrid();
}

void TimetablePage::UpdateRotationTitle() { Label32->setText(RotationTitle(ComboBox4->currentIndex())); }

// --- painting ---

PlanGridDrawOptions TimetablePage::DrawOptions() const
{
    PlanGridDrawOptions o;
    o.BaseColumnWidth = cells_.BaseColumnWidth;
    o.ShowUnassigned = checkbox3->isChecked();
    o.ShowMismatch = checkbox4->isChecked();
    o.ColouredCells = cells_.ColouredCells;
    return o;
}

// Painting also updates data: PaintFrame returns error counts by column, and they are stored in
// the plan's columns. The range check matters because the grid keeps one column even when the plan
// has none.
void TimetablePage::DrawPlanCells(QPainter& painter, const std::vector<GridCellPlace>& places)
{
    std::vector<PlanFrameCell> cells;
    cells.reserve(places.size());
    for (const GridCellPlace& place : places)
        cells.push_back({place.Rect, place.Col, place.Row, place.State.Selected});
    for (const auto& [column, errors] : cellPainter_.PaintFrame(painter, d_, state_, *view_, DrawOptions(), cells)) {
        if (column >= 0 && column < d_.PlanColumns.size())
            d_.PlanColumns[column].ErrorCount = errors;
    }
}

void TimetablePage::DrawLeftPanelCells(QPainter& painter, const std::vector<GridCellPlace>& places)
{
    std::vector<std::pair<QRect, LeftPanelPaintSpec>> cells;
    cells.reserve(places.size());
    for (const GridCellPlace& place : places) {
        const PlanRowLabel label = RowLabelOf(rowLabels_, place.Row);
        cells.emplace_back(place.Rect, BuildLeftPanelSpec(d_, state_, place.Col, place.Row, label.Day, label.Lesson,
                                                          place.Rect.height(), view_->ZoomTenths()));
    }
    cellPainter_.PaintLeftPanelFrame(painter, cells);
}

// --- zoom and switches ---

void TimetablePage::SpeedButton26Click() { view_->ZoomIn(); }

void TimetablePage::SpeedButton27Click() { view_->ZoomOut(); }

void TimetablePage::SpeedButton28Click() { view_->ZoomNormal(); }

void TimetablePage::checkbox1Click()
{
    const bool shown = checkbox1->isChecked();
    // The button has already toggled when the click arrives. If the view holds that value already,
    // it has no change to report, so the panel is updated directly; otherwise the view's signal
    // does it.
    if (shown == view_->LeftPanelShown())
        ShowLeftPanel();
    else
        view_->SetLeftPanelShown(shown); // shows it
}

void TimetablePage::ShowLeftPanel()
{
    checkbox1->setChecked(view_->LeftPanelShown());
    StringGrid3->setVisible(view_->LeftPanelShown());
    ApplyPlanZoom();
}

void TimetablePage::checkbox2Click()
{
    view_->SetRoomNumbersShown(checkbox2->isChecked());
    RepaintGrid();
}

// Going through the button keeps the command tied to its offer, because click() does nothing on a
// disabled button.
void TimetablePage::RunLessonHoursCommand() { SpeedButton24->click(); }

void TimetablePage::RunRoomsCommand() { SpeedButton31->click(); }

bool TimetablePage::LessonHoursCommandEnabled() const { return SpeedButton24->isEnabled(); }

bool TimetablePage::RoomsCommandEnabled() const { return SpeedButton31->isEnabled(); }

void TimetablePage::HideCellButton() { Panel25->hide(); }

void TimetablePage::ComboBox4Change()
{
    const int item = ComboBox4->currentIndex();
    if (item >= 0)
        ChooseWeek(item + 1);
}

void TimetablePage::SpeedButton37Click() { ChooseWeek(1); }

// --- selection and status ---

bool TimetablePage::StringGrid2SelectCell(int column, int gridRow)
{
    // The header row cannot be selected. The button is hidden too, as it would otherwise stay at
    // the previous cell.
    if (gridRow < 1) {
        Panel25->hide();
        return false;
    }
    UpdatePlanStatusBar(column, gridRow);
    // The button would be in the way while a lesson is dragged or a block is being handled, and it
    // has no room in narrow columns. In these cases the cell is still accepted and only the button
    // is left out.
    if (state_.DraggingLesson == 1 || state_.BlockState != BlockNone || cells_.BaseColumnWidth <= DetailColumnWidth) {
        Panel25->hide();
    } else {
        PlaceCellButton(column, gridRow);
    }
    return true;
}

void TimetablePage::PlaceCellButton(int column, int gridRow)
{
    const QRect cell = StringGrid2->CellRect(column, gridRow);
    if (cell.isEmpty()) {
        Panel25->hide();
        return;
    }
    // QRect::right() is the last pixel inside the cell, so + 1 gives the real edge. For a cell at
    // x 100 with width 80 and a button 16 wide, 179 + 1 - 16 - 2 = 162, which leaves two pixels
    // free on the right.
    Panel25->move(cell.right() + 1 - Panel25->width() - 2, cell.top() + 2);
    Panel25->show();
    Panel25->raise();
}

void TimetablePage::UpdatePlanStatusBar(int column, int gridRow)
{
    ShowStatusTexts(BuildPlanStatus(d_, state_, column, gridRow));
}

void TimetablePage::ShowSelectedCellStatus()
{
    UpdatePlanStatusBar(StringGrid2->Col(), StringGrid2->Row());
}

void TimetablePage::ShowStatusTexts(const PlanStatusTexts& t)
{
    if (!t.InPlan) {
        Label26->clear();
        Label27->clear();
        Status.Clear();
        return;
    }
    Label25->setText(t.Label25);
    Label26->setText(t.Label26);
    Label30->setText(t.Label30);
    // Label27 gives way to Label30: cut four characters at a time.
    QString detail = t.Label27;
    const QFontMetrics metrics(Label27->font());
    // Label26 is bold and needs its own metrics; the other texts are measured in Label27's font.
    // At a width of 800 with texts of 100, 150 and 90 pixels, 800 - 40 - 100 - 150 - 90 - 17
    // leaves 403 for the detail.
    const int room = width() - 40 - metrics.horizontalAdvance(t.Label25) - QFontMetrics(Label26->font())
                                                                               .horizontalAdvance(t.Label26)
        - metrics.horizontalAdvance(t.Label30) - 17;
    // If the other texts leave no room at all, the detail is set uncut. Otherwise it is shortened
    // until it fits together with the dots; the min handles a rest of fewer than four characters,
    // and in the extreme case only the dots remain.
    if (metrics.horizontalAdvance(detail) > room && room > 0) {
        while (!detail.isEmpty() && metrics.horizontalAdvance(detail + QStringLiteral("...")) > room)
            detail.chop(std::min<qsizetype>(4, detail.size()));
        detail += QStringLiteral("...");
    }
    Label27->setText(detail);
    Bevel23->setVisible(!detail.isEmpty());
    Status.SetText(t.Status);
}

// --- keys and mouse ---

void TimetablePage::StringGrid2KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const int c = StringGrid2->Col();
    const int r = StringGrid2->Row();
    if (r < 1)
        return;
    switch (key) {
    case Qt::Key_QuoteLeft:
        Q_EMIT ColouredCellsToggleWanted();
        break;
    case Qt::Key_Escape:
        followMouse_ = false;
        ApplyDragFeedback(drag_.Cancel());
        RepaintGrid();
        // This follows the cancel, because whether the cell button may appear depends on the drag
        // state the cancel leaves behind.
        StringGrid2SelectCell(c, r);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the numeric keypad arrives with KeypadModifier set, so that modifier is
        // accepted as well. With Ctrl, Shift or Alt the key does nothing here.
        if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier)
            SpeedButton25Click();
        break;
    case Qt::Key_Space:
        OpenSplitDialog();
        break;
    case Qt::Key_Delete:
        // When nothing was deleted, the repaint and the update of the info line are both skipped.
        if (!DeleteCellLessons(d_, r - 1, c))
            return;
        RepaintGrid();
        break;
    default:
        break;
    }
    // The selection is read again instead of using c and r, because a command run above may have
    // moved it.
    UpdatePlanStatusBar(StringGrid2->Col(), StringGrid2->Row());
}

void TimetablePage::StringGrid2MouseDown(int column, int gridRow, Qt::MouseButton button,
                                         Qt::KeyboardModifiers modifiers, QPoint pos)
{
    // Cleared before anything else, so that a press consumed by drag_ does not leave an earlier
    // Shift for StringGrid2DblClick to find.
    LastPlanClickShift = Qt::NoModifier;
    GridPress press;
    press.Column = column;
    press.GridRow = gridRow;
    press.Button = button == Qt::LeftButton ? GridButton::Left
        : button == Qt::RightButton        ? GridButton::Right
                                           : GridButton::Middle;
    press.Ctrl = modifiers & Qt::ControlModifier;
    // Set before the feedback is applied, because an interrupted drag switches following off again
    // and that must win.
    followMouse_ = button == Qt::LeftButton;
    const DragFeedback pressed = drag_.Press(press);
    ApplyDragFeedback(pressed);
    if (pressed.Consumed)
        return;
    LastPlanClickX = pos.x();
    LastPlanClickY = pos.y();
    LastPlanClickShift = modifiers;
    if (column < 0 || gridRow < 0)
        return;
    if (button == Qt::RightButton) {
        // A right click on a class name acts on the first lesson row of that column, as the header
        // itself cannot be selected.
        const int row = gridRow == 0 ? 1 : gridRow;
        if (row < StringGrid2->RowCount()) {
            StringGrid2->SetSelection(column, row);
            const Tkomorka* cell = row - 1 < d_.Plan.size() && column < d_.Plan[row - 1].size()
                ? &d_.Plan[row - 1][column]
                : nullptr;
            // The check mark shows the state of the clicked cell. setChecked does not emit
            // triggered, so the split dialog is not opened by this.
            Podzielnatygodnie1->setChecked(cell && cell->Weeks[1].HasLesson() && cell->SplitState == 1);
            StringGrid2SelectCell(column, row);
        }
        ShowPlanPopup(StringGrid2->viewport()->mapToGlobal(pos));
        return;
    }
    ApplyDragFeedback(drag_.BeginLessonDrag(StringGrid2->Col(), StringGrid2->Row(),
                                            Label26->text() + QLatin1Char(' ') + Label27->text()));
}

void TimetablePage::ShowPlanPopup(QPoint globalPos) { PopupMenu2->popup(globalPos); }

void TimetablePage::StringGrid2MouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    int mouseRow = -1;
    if (followMouse_ && (buttons & Qt::LeftButton)) {
        // The selection follows the mouse while the left button is held; a
        // mouse beyond the grid's edge scrolls it one row at a time.
        const QRect area = StringGrid2->viewport()->rect();
        // The position is clamped into the viewport to find the nearest cell, then moved one row
        // further if the mouse is really outside. With a height of 400 and the mouse at y 430, the
        // cell at y 399 is found, and its row 12 becomes 13. Upwards it stops at row 1, never
        // reaching the header.
        const QPoint inside(std::clamp(pos.x(), 0, std::max(0, area.width() - 1)),
                            std::clamp(pos.y(), 0, std::max(0, area.height() - 1)));
        int c = -1;
        int r = -1;
        if (StringGrid2->MouseToCell(inside, c, r)) {
            if (pos.y() >= area.height() && r + 1 < StringGrid2->RowCount())
                ++r;
            else if (pos.y() < 0 && r > 1)
                --r;
            // Moves within one cell are frequent, so the selection is touched only when the cell
            // changes.
            if (c != StringGrid2->Col() || r != StringGrid2->Row())
                StringGrid2->SelectCell(c, r);
            mouseRow = r;
        }
    } else {
        int c = -1;
        StringGrid2->MouseToCell(pos, c, mouseRow);
    }

    if (state_.BlockMouseDown == 1) {
        StringGrid2->viewport()->setToolTip(QString());
    } else if (hintsEnabled_) {
        int c = -1;
        int r = -1;
        StringGrid2->MouseToCell(pos, c, r);
        // The hint is built once for each cell entered; the cell it belongs to is kept in state_,
        // so further moves inside it cost nothing.
        if (c != state_.HintColumn || r != state_.HintRow) {
            state_.HintColumn = c;
            state_.HintRow = r;
            const QString hint = BuildPlanCellHint(d_, c, r);
            StringGrid2->viewport()->setToolTip(hint);
            if (HintWindow* window = CurrentHintWindow()) {
                if (hint.isEmpty())
                    window->HideHint();
                else
                    window->ShowHint(hint, StringGrid2->viewport()->mapToGlobal(pos), StringGrid2->viewport());
            }
        }
    } else {
        // Hints off: the last hint built describes another cell.
        StringGrid2->viewport()->setToolTip(QString());
        // The hint window may be showing text for another widget, so it is hidden only when this
        // grid is its source.
        if (HintWindow* window = CurrentHintWindow(); window && window->Source() == StringGrid2->viewport())
            window->HideHint();
    }
    // Called last, so that drag_ receives the selection after it has followed the mouse. A
    // mouseRow of -1 means that no row was found.
    ApplyDragFeedback(drag_.Move(mouseRow, StringGrid2->Col(), StringGrid2->Row()));
}

void TimetablePage::StringGrid2MouseUp(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers)
{
    if (button == Qt::LeftButton)
        followMouse_ = false;
    // Read before the release is handled, since Release works on the same drag state and may reset
    // it.
    const bool wasDragging = state_.DraggingLesson == 1 || state_.BlockMouseDown == 1;
    drag_.MoveWithoutAsking = checkbox5->isChecked();
    ApplyDragFeedback(drag_.Release(StringGrid2->Col(), StringGrid2->Row()));
    if (wasDragging) {
        // The cells may have changed under the selection.
        const QString status = Status.Text();
        UpdatePlanStatusBar(StringGrid2->Col(), StringGrid2->Row());
        Status.SetText(status);
    }
}

// Carries out what drag_ asks for. Warning and Status are optional, and an absent one leaves the
// current display as it is, which is different from a warning that says it should be hidden.
void TimetablePage::ApplyDragFeedback(const DragFeedback& feedback)
{
    if (feedback.Warning) {
        const DragWarning& w = *feedback.Warning;
        if (w.Shown) {
            const int columnWidth = StringGrid2->DefaultColWidth();
            const int rowHeight = StringGrid2->DefaultRowHeight();
            // The place is computed from the scroll offset and the uniform cell size. With LeftCol
            // 2, column 4, width 80 and a mark 16 wide, (4 - 2 + 1) * 80 - 16 - 2 = 222, near the
            // right edge of a cell spanning 160 to 239. Vertically the mark is centred in its row.
            const int x = (w.Column - StringGrid2->LeftCol() + 1) * columnWidth - Panel22->width() - 2;
            const int y = (w.GridRow - StringGrid2->TopRow()) * rowHeight + (rowHeight - Panel22->height()) / 2;
            Panel22->move(x, y);
            // An earlier blink may have stopped with the picture hidden, so it is shown
            // explicitly.
            Image6->show();
            Panel22->show();
            Panel22->raise();
            Status.SetWarningShown(true);
            myhint.start();
        } else {
            myhint.stop();
            Panel22->hide();
            Status.SetWarningShown(false);
        }
    }
    if (feedback.Status)
        Status.SetText(*feedback.Status);
    if (feedback.Interrupted)
        followMouse_ = false;
    if (feedback.Repaint)
        RepaintGrid();
}

void TimetablePage::myhintTimer() { Image6->setVisible(!Image6->isVisible()); }

void TimetablePage::StringGrid2DblClick(Qt::KeyboardModifiers)
{
    int c = -1;
    int r = -1;
    // The cell comes from the position stored at the last unconsumed press, and the modifiers also
    // date from that press. Without Shift, the header jumps to the first lesson and a cell starts
    // the insert command; with Shift, a lesson is picked for an empty cell.
    if (!StringGrid2->MouseToCell(QPoint(LastPlanClickX, LastPlanClickY), c, r))
        return;
    if (!(LastPlanClickShift & Qt::ShiftModifier)) {
        if (r == 0) {
            if (StringGrid2->RowCount() > 1) {
                StringGrid2->SetSelection(c, 1);
                StringGrid2SelectCell(c, 1);
            }
        } else {
            SpeedButton25Click();
        }
        return;
    }
    if (r < 1)
        return;
    if (CellHasMainLesson(d_, r - 1, c)) {
        ShowMessageOk(QStringLiteral("Operacja doboru przedmiotu dostępna jest tylko dla pustych komórek."));
        return;
    }
    if (offered_.LessonPick) {
        Q_EMIT LessonPickWanted(r - 1, c);
        RepaintGrid();
        UpdatePlanStatusBar(c, r);
    }
}

void TimetablePage::StringGrid3DblClick()
{
    if (LeftPanelRow < 1 || LeftPanelRow >= StringGrid3->RowCount())
        return;
    // The dialog opens for the grid's selected cell, so the first column of the clicked row is
    // selected beforehand.
    StringGrid2->SetSelection(0, LeftPanelRow);
    OpenSplitDialog();
}

void TimetablePage::OpenSplitDialog()
{
    if (!offered_.SplitDialog)
        return;
    Panel25->hide();
    const int c = StringGrid2->Col();
    const int r = StringGrid2->Row();
    if (r < 1 || r - 1 >= d_.Plan.size())
        return;
    const PlanRowLabel label = RowLabelOf(rowLabels_, r);
    const QString title = DayName(label.Day.toInt()) + QStringLiteral("  lekcja ") + label.Lesson;
    // The row is marked only while the signal is being handled, and the repaint requested here
    // lets it be drawn meanwhile. The mark is reset as soon as the emit returns, so a connected
    // slot has to finish its dialog before returning.
    state_.SplitDialogRow = r - 1;
    RepaintGrid();
    Q_EMIT SplitDialogWanted(r - 1, c, title);
    state_.SplitDialogRow = -1;
    // The button was hidden before the dialog, and the cell may have changed in it; selecting the
    // cell again refreshes the info line and the button.
    StringGrid2SelectCell(StringGrid2->Col(), StringGrid2->Row());
    RepaintGrid();
}

// --- the insert command ---

void TimetablePage::SpeedButton25Click()
{
    const int c = StringGrid2->Col();
    const int r = StringGrid2->Row();
    if (r < 1)
        return;
    switch (StartInsertCommand(d_, r - 1, c)) {
    case InsertStart::Stopped:
        RepaintGrid();
        return;
    case InsertStart::SwitchedToWeek1:
        SetShownWeek(1);
        return;
    // Switching the week does not move the selection, so the second call runs for the same cell,
    // now with week 1 shown.
    case InsertStart::SwitchedAndRetry:
        SetShownWeek(1);
        SpeedButton25Click();
        return;
    case InsertStart::OpenPicker:
        OpenPlanTip(r - 1, c);
        return;
    }
}

void TimetablePage::OpenPlanTip(int planRow, int column)
{
    const TipOpening opening = PreparePlanTip(d_, planRow, column);
    const int gridRow = planRow + 1;

    TipSource source;
    source.Context = TipContextPlan;
    source.Taken = PlanTakenSlots(d_, planRow, column);
    if (column < d_.PlanColumns.size()) {
        const Tkolumna& col = d_.PlanColumns[column];
        // Cohort and ClassIndex count from 1, so Cohort 2 with ClassIndex 3 reads Cohorts[1][2]. A
        // column with no valid class leaves ClassStudents at its initial value.
        if (col.Cohort >= 1 && col.Cohort <= d_.Cohorts.size() && col.ClassIndex >= 1
            && col.ClassIndex <= d_.Cohorts[col.Cohort - 1].size())
            source.ClassStudents = d_.Cohorts[col.Cohort - 1][col.ClassIndex - 1].StudentCount;
    }
    // This is a grid row, while source.Row below is a plan row, one less.
    source.TeacherRow = gridRow;
    // The choice goes into the cell the picker was opened for, wherever the
    // grid's selection has gone since.
    source.Column = column;
    source.Row = planRow;
    source.Keyboard = StringGrid2;
    // A lesson it writes may move the lesson kept in a folded cell to week
    // 1, a move the "Przenoś" switch lets go without asking.
    source.MoveWithoutAsking = checkbox5->isChecked();

    TipPlacement place;
    // Sends the viewport's corner in screen coordinates, because the picker is a window of its own
    // and is not placed relative to the grid.
    place.GridOrigin = StringGrid2->viewport()->mapToGlobal(QPoint(0, 0));
    place.Column = column;
    place.Row = gridRow;
    place.LeftCol = StringGrid2->LeftCol();
    place.TopRow = StringGrid2->TopRow();
    place.ColumnWidth = StringGrid2->DefaultColWidth();
    place.RowHeight = StringGrid2->DefaultRowHeight();
    place.Picker = tip_->size();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // If no screen is known at all, a size of 1280 by 1024 is assumed so that a place can still be
    // computed.
    place.Screen = screen ? screen->geometry().size() : QSize(1280, 1024);
    // The source is moved into the picker and must not be read after this call.
    tip_->Open(opening, std::move(source), PlaceTip(place));
}

} // namespace quib
