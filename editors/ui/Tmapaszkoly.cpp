/*
 * Builds and runs a modal window in which plans are picked from a list and edited with the mouse
 * on a drawing surface. Mouse input goes to the shared MapEditor first, then a signal brings the
 * window in to re-render the bitmap if the editor asks for it and to repaint. CurrentMapIndex in
 * the project data ties the list row to the plan being edited, and -1 stands for none. Plan
 * commands that return true are followed by a rebuild of the list, a notice to the editor and a
 * refresh of the controls, in that order. Controls are placed by hand on each resize.
 */
#include "editors/ui/Tmapaszkoly.h"

#include "editors/MapCommands.h"
#include "editors/MapRender.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <functional>

namespace quib {

namespace {

// Holds the two text lines the delegate paints: they start 2 and 16 pixels down and are 15 high,
// so the second ends at 31 and 3 pixels stay free below.
constexpr int EntryHeight = 34;
constexpr int NormalHeight = 560;

// CR LF breaks a label's line as LF does.
QString LabelText(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Runs the drawing callback on a transparent 20 by 20 picture, so callbacks work in coordinates
// from 0 to 20 and need not clear anything first.
QIcon Glyph(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter);
    return QIcon(picture);
}

QIcon ArrowGlyph()
{
    return Glyph([](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(5, 2);
        arrow.lineTo(5, 16);
        arrow.lineTo(9, 12);
        arrow.lineTo(12, 18);
        arrow.lineTo(14, 17);
        arrow.lineTo(11, 11);
        arrow.lineTo(16, 11);
        arrow.closeSubpath();
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPath(arrow);
    });
}

// A thin white line over a thicker black one at the same place reads as a white wall with black
// edges, so the black must be drawn first. The joined variant adds a square over the line's lower
// left end.
QIcon WallGlyph(bool joined)
{
    return Glyph([joined](QPainter& p) {
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(3, 16, 17, 4);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(3, 16, 17, 4);
        if (joined) {
            p.setPen(Qt::black);
            p.setBrush(QColor(MapEndColour));
            p.drawRect(1, 13, 5, 5);
        }
    });
}

// The wall goes first and the wider coloured stroke over its middle second; in the other order the
// black line would run through the opening.
QIcon OpeningGlyph(const QColor& colour)
{
    return Glyph([colour](QPainter& p) {
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(2, 10, 18, 10);
        p.setPen(QPen(colour, 5));
        p.drawLine(6, 10, 14, 10);
    });
}

QIcon LockGlyph()
{
    return Glyph([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree, so 180 * 16 is a half turn, here the upper half
        // of the ellipse. Its centre lies at y = 2 + 10 / 2 = 7, where the two straight sides take
        // over.
        p.drawArc(QRectF(6, 2, 8, 10), 0, 180 * 16);
        p.drawLine(6, 7, 6, 9);
        p.drawLine(14, 7, 14, 9);
        p.setBrush(QColor(0xD4, 0xA0, 0x17));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRectF(4, 9, 12, 9));
    });
}

QIcon TextGlyph(const QString& text)
{
    return Glyph([text](QPainter& p) {
        QFont font(QStringLiteral("Tahoma"), 9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, text);
    });
}

QToolButton* MakeButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setAutoRaise(true);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

QPushButton* MakePush(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them, such as a delete button.
    button->setAutoDefault(false);
    return button;
}

// One list entry: the plan's name in bold, the number of its rooms below.
class MapListDelegate : public QStyledItemDelegate {
public:
    MapListDelegate(const ProjectData& d, QObject* parent) : QStyledItemDelegate(parent), d_(d) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height is fixed and the item's own hint is not consulted, which keeps the entries
        // uniform as the list is told they are.
        return {option.rect.width(), EntryHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row number is the only link between an entry and its plan. The range test covers a
        // repaint that comes while the list still has more rows than there are plans.
        const int row = index.row();
        if (row < 0 || row >= d_.SchoolMaps.size())
            return;
        const Tmapa& m = d_.SchoolMaps[row];
        const auto* view = qobject_cast<const QListWidget*>(option.widget);
        // The highlight follows the list's current row and not the selected state in the style
        // option, so it agrees with the row UpdateMapControls reads.
        const bool chosen = view && view->currentRow() == row;
        const QRect r = option.rect;
        // The view uses one painter for its entries, so pen and font changes must be undone before
        // the next one is painted.
        painter->save();
        painter->fillRect(r, chosen ? QColor(MapSelectionColour) : QColor(Qt::white));
        painter->setPen(Qt::black);
        QFont name(QStringLiteral("Tahoma"), 9);
        name.setBold(true);
        painter->setFont(name);
        painter->drawText(QRect(r.left() + 4, r.top() + 2, r.width() - 6, 15), Qt::AlignLeft | Qt::AlignTop,
                          m.Name.str());
        painter->setFont(QFont(QStringLiteral("Tahoma"), 8));
        painter->drawText(QRect(r.left() + 4, r.top() + 16, r.width() - 6, 15), Qt::AlignLeft | Qt::AlignTop,
                          MapListAreaLine(m));
        painter->restore();
    }

private:
    // A reference to the live data, so a repaint is enough to show a new name. The data must
    // outlive the list that owns this delegate.
    const ProjectData& d_;
};

} // namespace

// --- the drawing surface ---

MapSurface::MapSurface(MapEditor& editor, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // Without tracking, move events come only while a button is held; the editor would not see the
    // pointer hover.
    setMouseTracking(true);
    // The surface's menu is opened by the window from AfterMouse, after the editor has handled the
    // release, so no context menu event is wanted here.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Tells Qt not to clear the background before painting. This holds only while MapBitmap covers
    // the whole widget, which is why FitBitmap has to follow every size change.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void MapSurface::paintEvent(QPaintEvent*)
{
    // The feedback figure is painted over the bitmap and never into it, so moving the figure costs
    // a repaint but no new rendering of the plan.
    QPainter painter(this);
    painter.drawImage(0, 0, MapBitmap);
    DrawMapFeedback(painter, editor_.State().MapBandShown);
}

void MapSurface::mousePressEvent(QMouseEvent* event)
{
    // The editor must handle the event before the signal goes out, because the window reads the
    // editor's new state in its slot. Press and move report NoButton; only a release names its
    // button, so only a release can open the menu.
    editor_.MousePress(event->button(), event->position());
    event->accept();
    Q_EMIT MouseHandled(Qt::NoButton, event->position().toPoint());
}

void MapSurface::mouseMoveEvent(QMouseEvent* event)
{
    editor_.MouseMove(event->position(), event->buttons());
    event->accept();
    Q_EMIT MouseHandled(Qt::NoButton, event->position().toPoint());
}

void MapSurface::mouseReleaseEvent(QMouseEvent* event)
{
    editor_.MouseRelease(event->button(), event->position());
    event->accept();
    Q_EMIT MouseHandled(event->button(), event->position().toPoint());
}

void MapSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A newly made bitmap holds no drawing yet, so the editor is asked for a redraw after the
    // fitting.
    FitBitmap();
    editor_.Redraw();
}

void MapSurface::FitBitmap()
{
    // An image with a zero side is null and cannot be painted on, so a surface of 0 by 300 gets a
    // bitmap of 1 by 300. If the size already fits, the image and its contents are kept.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (MapBitmap.size() != wanted)
        MapBitmap = QImage(wanted, QImage::Format_RGB32);
}

// --- the window ---

Tmapaszkoly::Tmapaszkoly(ProjectData& d, const QString& programFolder, QWidget* parent)
    : FramedDialog(parent)
    , d_(d)
    , programFolder_(programFolder)
    , editor_(d)
{
    setObjectName(QStringLiteral("mapaszkoly"));
    setWindowTitle(QStringLiteral("Plan szkoły oraz rozmieszczenie sal"));
    // This window keeps the button-face colour of the platform.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setMinimumSize(640, 400);
    // Must come before the window gets its first resize event, because resizeEvent places the
    // controls without testing their pointers.
    BuildControls();
    resize(MapWindowNormalWidth, NormalHeight);
}

void Tmapaszkoly::BuildControls()
{
    SpeedButton10 = MakeButton(this, "SpeedButton10", TextGlyph(QStringLiteral("×")), QStringLiteral("Zamknij"));
    connect(SpeedButton10, &QToolButton::clicked, this, &QDialog::reject);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The list does not take ownership of a delegate set on it; the parent argument is what frees
    // it.
    ListBox1->setItemDelegate(new MapListDelegate(d_, ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The slot ignores the row it is given and lets UpdateMapControls read the list, so that
    // method gives the same result when called directly.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { UpdateMapControls(); });
    // Double-clicking obeys the same condition as the button, so the rule for when renaming is
    // possible stays in UpdateMapControls alone.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (RenamePlanButton->isEnabled())
            RenamePlanClick();
    });
    // For a scrolling view the position is relative to the viewport, not to the list's outer
    // frame, so the viewport has to convert it.
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ImportExportMenu->exec(ListBox1->viewport()->mapToGlobal(pos)); });

    NameBar = new QFrame(this);
    NameBar->setObjectName(QStringLiteral("NameBar"));
    NameBar->setFrameShape(QFrame::StyledPanel);
    Label5 = new QLabel(NameBar);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont nameFont(QStringLiteral("Tahoma"), 10);
    nameFont.setBold(true);
    Label5->setFont(nameFont);
    Label8 = new QLabel(QStringLiteral("(edycja)"), NameBar);
    Label8->setObjectName(QStringLiteral("Label8"));
    SpeedButton13 = MakeButton(NameBar, "SpeedButton13", LockGlyph(), QString());
    SpeedButton13->setCheckable(true);
    // Bound to clicked and not to toggled: UpdateMapControls calls setChecked, which would emit
    // toggled and flip the lock again.
    connect(SpeedButton13, &QToolButton::clicked, this, &Tmapaszkoly::SpeedButton13Click);

    Toolbar = new QFrame(this);
    Toolbar->setObjectName(QStringLiteral("Bevel1"));
    Toolbar->setFrameShape(QFrame::StyledPanel);
    SpeedButton47 = MakeButton(Toolbar, "SpeedButton47", ArrowGlyph(), QString());
    SpeedButton1 = MakeButton(Toolbar, "SpeedButton1", WallGlyph(true),
                              QStringLiteral("Rysuj ściany przylegające do innych ścian."));
    SpeedButton2 = MakeButton(Toolbar, "SpeedButton2", WallGlyph(false),
                              QStringLiteral("Rysuj ściany swobodnie rozmieszczone."));
    SpeedButton3
        = MakeButton(Toolbar, "SpeedButton3", OpeningGlyph(Qt::red), QStringLiteral("Rysuj drzwi do pomieszczenia"));
    SpeedButton11
        = MakeButton(Toolbar, "SpeedButton11", OpeningGlyph(Qt::blue), QStringLiteral("Rysuj okna dla pomieszczeń"));
    tools_ = new QButtonGroup(this);
    // At most one tool button is down at a time; pressing one releases the others, so no code here
    // has to uncheck them.
    tools_->setExclusive(true);
    const std::pair<QToolButton*, MapToolChoice> tools[] = {
        {SpeedButton47, MapToolChoice::Select}, {SpeedButton1, MapToolChoice::JoinedWalls},
        {SpeedButton2, MapToolChoice::FreeWalls}, {SpeedButton3, MapToolChoice::Doors},
        {SpeedButton11, MapToolChoice::Windows}};
    for (const auto& [button, tool] : tools) {
        button->setCheckable(true);
        tools_->addButton(button);
        // The tool is captured by value, since the array it comes from is gone when BuildControls
        // returns, long before a click.
        connect(button, &QToolButton::clicked, this, [this, tool] { ChooseTool(tool); });
    }
    SpeedButton15 = new QToolButton(Toolbar);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButton15->setText(QStringLiteral("Usuń"));
    SpeedButton15->setToolTip(QStringLiteral("Usuń zaznaczone punkty wraz ze ścianami łączącymi"));
    connect(SpeedButton15, &QToolButton::clicked, this, &Tmapaszkoly::SpeedButton15Click);
    auto* lupa = new QLabel(QStringLiteral("Lupa"), Toolbar);
    lupa->setObjectName(QStringLiteral("Label6"));
    lupa->setGeometry(236, 9, 30, 16);
    SpeedButton5 = MakeButton(Toolbar, "SpeedButton5", TextGlyph(QStringLiteral("−")), QStringLiteral("Pomniejsz"));
    SpeedButton6 = MakeButton(Toolbar, "SpeedButton6", TextGlyph(QStringLiteral("+")), QStringLiteral("Powiększ"));
    SpeedButton7 = MakeButton(Toolbar, "SpeedButton7", TextGlyph(QStringLiteral("1:1")),
                              QStringLiteral("Skala 1:1 (normalny widok)"));
    SpeedButton8 = MakeButton(Toolbar, "SpeedButton8", TextGlyph(QStringLiteral("▣")),
                              QStringLiteral("Pokaż wszystkie ściany i pomieszczenia."));
    // The zoom calls change only the editor's view; AfterEdit is what brings the result to the
    // screen.
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { editor_.ZoomOut(); AfterEdit(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { editor_.ZoomIn(); AfterEdit(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { editor_.ZoomOneToOne(); AfterEdit(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { editor_.ZoomShowAll(); AfterEdit(); });
    SpeedButton9 = new QToolButton(Toolbar);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("Wyczyść"));
    connect(SpeedButton9, &QToolButton::clicked, this, &Tmapaszkoly::SpeedButton9Click);
    // Places five buttons at x = 6, 36, 66, 96 and 126. The last ends at 154, which leaves 10
    // pixels before the delete button at 164; a further tool needs the later positions moved too.
    int x = 6;
    for (QToolButton* b : {SpeedButton47, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton11}) {
        b->setGeometry(x, 3, 28, 28);
        x += 30;
    }
    SpeedButton15->setGeometry(164, 3, 60, 28);
    // The zoom group starts at 270, just after its label ends at 266, and its fourth button ends
    // at 388, short of the clear button at 400.
    x = 270;
    for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8}) {
        b->setGeometry(x, 3, 28, 28);
        x += 30;
    }
    SpeedButton9->setGeometry(400, 3, 70, 28);

    PaintBox1 = new MapSurface(editor_, this);
    connect(PaintBox1, &MapSurface::MouseHandled, this, &Tmapaszkoly::AfterMouse);

    SurfaceMenu = new QMenu(this);
    SurfaceMenu->setObjectName(QStringLiteral("PopupMenu2"));
    SurfaceDeleteAction = SurfaceMenu->addAction(QStringLiteral("Usuń punkt wraz ze ścianą"));
    SurfaceMenu->setDefaultAction(SurfaceDeleteAction);
    // Has no handler: choosing it just closes the menu.
    SurfaceMenu->addAction(QStringLiteral("Anuluj"));
    connect(SurfaceDeleteAction, &QAction::triggered, this, &Tmapaszkoly::SpeedButton15Click);

    // Created after the name bar, toolbar and surface, so it stacks above them and hides them
    // while no plan is chosen. It needs its filled background, or they would show through.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setAutoFillBackground(true);
    auto* welcome = new QLabel(QStringLiteral("Witaj..."), Panel2);
    QFont welcomeFont(QStringLiteral("Tahoma"), 14);
    welcomeFont.setBold(true);
    welcome->setFont(welcomeFont);
    welcome->setGeometry(24, 24, 400, 28);
    auto* hint = new QLabel(LabelText("Wskaż plan szkoły na liście po lewej stronie, jeśli chcesz go obejrzeć.\r\n\r\n"
                                      "Jeżeli jeszcze nie stworzyłeś planu szkoły naciśnij przycisk Dodaj plan.\r\n"
                                      "W ten sposób możesz zaprojektować mapę szkoły wraz z rozmieszczeniem wszystkich "
                                      "sal oraz pomieszczeń."),
                            Panel2);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setWordWrap(true);
    hint->setGeometry(24, 64, 520, 120);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    AddPlanButton = MakePush(this, "AddPlanButton", QStringLiteral("Dodaj plan"));
    RenamePlanButton = MakePush(this, "RenamePlanButton", QStringLiteral("Zmień nazwę"));
    DeletePlanButton = MakePush(this, "DeletePlanButton", QStringLiteral("Usuń plan"));
    DeleteAllButton = MakePush(this, "DeleteAllButton", QStringLiteral("Usuń wszystko"));
    ImportExportButton = MakePush(this, "ImportExportButton", QStringLiteral("Importuj/Eksportuj plan"));
    // The caption stays empty until ApplyMapWindowMode sets the one that belongs to the current
    // size mode.
    BitBtn7 = MakePush(this, "BitBtn7", QString());
    BitBtn1 = MakePush(this, "BitBtn1", QStringLiteral("Zamknij"));
    connect(AddPlanButton, &QPushButton::clicked, this, &Tmapaszkoly::AddPlanClick);
    connect(RenamePlanButton, &QPushButton::clicked, this, &Tmapaszkoly::RenamePlanClick);
    connect(DeletePlanButton, &QPushButton::clicked, this, &Tmapaszkoly::DeletePlanClick);
    connect(DeleteAllButton, &QPushButton::clicked, this, &Tmapaszkoly::DeleteAllClick);
    connect(ImportExportButton, &QPushButton::clicked, this, &Tmapaszkoly::ImportExportClick);
    connect(BitBtn7, &QPushButton::clicked, this, &Tmapaszkoly::BitBtn7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    ImportExportMenu = new QMenu(this);
    ImportExportMenu->setObjectName(QStringLiteral("PopupMenu1"));
    ImportReplaceAction = ImportExportMenu->addAction(QStringLiteral("Importuj i zastąp zaznaczony plan"));
    ImportAppendAction = ImportExportMenu->addAction(QStringLiteral("Importuj i dodaj plan"));
    ExportChosenAction = ImportExportMenu->addAction(QStringLiteral("Eksportuj zaznaczony plan"));
    ImportExportMenu->addSeparator();
    ImportAllAction = ImportExportMenu->addAction(QStringLiteral("Importuj cały plan"));
    ExportAllAction = ImportExportMenu->addAction(QStringLiteral("Eksportuj cały plan"));
    ImportExportMenu->addSeparator();
    ImportExportMenu->addAction(QStringLiteral("Anuluj"));
    // A refresh follows only when the command returns true; otherwise list and drawing stay as
    // they are. The two export actions take no refresh at all.
    connect(ImportReplaceAction, &QAction::triggered, this, [this] {
        if (ImportReplaceChosenCommand(d_, programFolder_))
            AfterPlanListChange();
    });
    connect(ImportAppendAction, &QAction::triggered, this, [this] {
        if (ImportAppendCommand(d_, programFolder_))
            AfterPlanListChange();
    });
    connect(ExportChosenAction, &QAction::triggered, this, [this] { ExportChosenMapCommand(d_, programFolder_); });
    connect(ImportAllAction, &QAction::triggered, this, [this] {
        if (ImportReplaceAllCommand(d_, programFolder_))
            AfterPlanListChange();
    });
    connect(ExportAllAction, &QAction::triggered, this, [this] { ExportAllMapsCommand(d_, programFolder_); });

    grip_ = new QSizeGrip(this);
    grip_->setObjectName(QStringLiteral("SizeGrip"));
}

// Tells which points belong to the strip at the top for dragging the window. With a width of 640
// it ends at x = 609, while the close button starts at 640 - 25 = 615.
bool Tmapaszkoly::InDragArea(const QPoint& pos) const
{
    // The top-right corner belongs to the small close button.
    return pos.y() < DragStripHeight && pos.x() < width() - 30;
}

bool Tmapaszkoly::eventFilter(QObject* watched, QEvent* event)
{
    // Del runs "Usuń" while it is enabled, whichever control has the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this && isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier rules the key out, including the one that marks the numeric keypad. Because
        // the target must belong to this very window, Del pressed in another dialog on top does
        // not delete points here.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && SpeedButton15->isEnabled()) {
            SpeedButton15Click();
            // The key is used up, so the control with the focus does not act on it as well.
            return true;
        }
    }
    return FramedDialog::eventFilter(watched, event);
}

void Tmapaszkoly::resizeEvent(QResizeEvent* event)
{
    FramedDialog::resizeEvent(event);
    // With a window of 800 by 560 the list runs from y = 30 to 527, the surface from 94 to 531,
    // and the bottom buttons start at 533. The heights subtract fixed margins, so moving one row
    // means changing the others with it.
    const int w = width();
    const int h = height();
    SpeedButton10->setGeometry(w - 8 - 17, 4, 17, 15);
    ListBox1->setGeometry(8, 30, 164, h - 30 - 33);
    NameBar->setGeometry(180, 30, w - 188, 26);
    Label5->move(6, 4);
    // Measured from the name bar's own width, so the bar has to be placed first.
    SpeedButton13->setGeometry(NameBar->width() - 28, 1, 24, 24);
    Toolbar->setGeometry(180, 58, w - 188, 34);
    PaintBox1->setGeometry(176, 94, w - 180, h - 123);
    Panel2->setGeometry(176, 30, w - 180, h - 59);
    const int top = h - 27;
    AddPlanButton->setGeometry(8, top, 90, 23);
    RenamePlanButton->setGeometry(102, top, 90, 23);
    DeletePlanButton->setGeometry(196, top, 90, 23);
    DeleteAllButton->setGeometry(290, top, 100, 23);
    ImportExportButton->setGeometry(394, top, 150, 23);
    BitBtn1->setGeometry(w - 24 - 90, top, 90, 23);
    BitBtn7->setGeometry(w - 24 - 90 - 6 - 100, top, 100, 23);
    grip_->setGeometry(w - 20, h - 20, 20, 20);
    grip_->raise();
    // Asks for isHidden because isVisible is also false while the window itself is not shown yet.
    // The panel is hidden only when a plan is chosen, and the plan must then be rendered at the
    // new surface size.
    if (Panel2->isHidden())
        DrawMap();
}

void Tmapaszkoly::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; these must not throw away the chosen plan and the view.
    if (!event->spontaneous()) {
        editor_.Reset();
        SpeedButton47->setChecked(true);
        // Has to precede FillMapList, which takes the list's current row from this index.
        // UpdateMapControls follows because FillMapList sends no signal of its own.
        d_.CurrentMapIndex = -1; // no plan is chosen at first
        FillMapList();
        UpdateMapControls();
        ApplyMapWindowMode();
    }
    FramedDialog::showEvent(event);
}

// Reads the mode from the settings each time and keeps no copy. It runs before the window is
// shown, again on showing, and after each toggle, so repeated calls must give the same result.
void Tmapaszkoly::ApplyMapWindowMode()
{
    const MapWindowMode mode = ReadMapWindowMode();
    BitBtn7->setText(mode.SizeCaption);
    if (mode.Maximised) {
        // Without a window manager the state alone changes nothing.
        if (const QScreen* onScreen = screen())
            setGeometry(onScreen->availableGeometry());
        // Only the maximised flag is touched, so the other window state flags survive here and in
        // the normal branch.
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // Leaves the maximised state before resizing, so that the normal size is applied to a normal
    // window.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(MapWindowNormalWidth, NormalHeight);
    // Centres the frame, title bar included, on the owner's top-level window. Without an owner the
    // position is left alone.
    if (const QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

void Tmapaszkoly::FillMapList()
{
    // Clearing the list and setting its row would emit currentRowChanged, and UpdateMapControls
    // would then overwrite CurrentMapIndex with -1 before it is read below. The price is that
    // callers must call UpdateMapControls themselves.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (qsizetype i = 0; i < d_.SchoolMaps.size(); ++i) {
        // Entries carry no text, as the delegate looks the plan up by row. Their number and order
        // must therefore match SchoolMaps.
        auto* item = new QListWidgetItem(ListBox1);
        item->setSizeHint(QSize(0, EntryHeight));
    }
    // An index left outside the range, such as 3 with three plans remaining, selects nothing
    // instead of another plan.
    const bool chosen = d_.CurrentMapIndex >= 0 && d_.CurrentMapIndex < d_.SchoolMaps.size();
    ListBox1->setCurrentRow(chosen ? d_.CurrentMapIndex : -1);
}

void Tmapaszkoly::UpdateMapControls()
{
    const int row = ListBox1->currentRow();
    const bool chosen = row >= 0 && row < d_.SchoolMaps.size();
    const qint32 index = chosen ? row : -1;
    // The editor is told only when the index really changes, so a call after a rename or a lock
    // change does not present the same plan as a new one.
    if (index != d_.CurrentMapIndex) {
        d_.CurrentMapIndex = index;
        editor_.PlanChanged();
    }
    Panel2->setVisible(!chosen);
    DeletePlanButton->setEnabled(chosen);
    RenamePlanButton->setEnabled(chosen);
    ImportReplaceAction->setEnabled(chosen);
    ExportChosenAction->setEnabled(chosen);
    // Without a plan nothing on the drawing side takes the mouse or the keyboard.
    for (QWidget* w : {static_cast<QWidget*>(NameBar), static_cast<QWidget*>(Toolbar),
                       static_cast<QWidget*>(PaintBox1)}) {
        w->setEnabled(chosen);
        if (!chosen && w->hasFocus())
            ListBox1->setFocus();
    }
    PaintBox1->setFocusPolicy(chosen ? Qt::ClickFocus : Qt::NoFocus);
    SpeedButton15->setEnabled(chosen && editor_.State().DeleteEnabled);
    if (chosen) {
        const Tmapa& m = d_.SchoolMaps[index];
        Label5->setText(m.Name.str());
        // The label must take its new width before the edit mark is placed behind it: at x = 6 and
        // 80 wide, the mark goes to 6 + 80 + 5 = 91.
        Label5->adjustSize();
        // Shows the stored lock, whatever state the click itself left the button in. The edit mark
        // beside the name appears only for an unlocked plan.
        SpeedButton13->setChecked(m.Locked != 0);
        Label8->setVisible(m.Locked == 0);
        Label8->move(Label5->x() + Label5->width() + 5, Label5->y() + 2);
        Label8->adjustSize();
    }
    // The delegate's highlight depends on the current row, so both the old and the new entry need
    // painting.
    ListBox1->viewport()->update();
    DrawMap();
}

void Tmapaszkoly::DrawMap()
{
    // The answer is not used, since this method renders in any case, unlike AfterEdit. Fitting
    // comes before rendering so that the plan is drawn at the surface's present size.
    editor_.TakeRedraw();
    PaintBox1->FitBitmap();
    RenderMap(PaintBox1->MapBitmap, editor_.Plan(), editor_);
    PaintBox1->update();
}

void Tmapaszkoly::ChooseTool(MapToolChoice tool)
{
    editor_.ChooseTool(tool);
    AfterEdit();
}

// The lighter path after input: it renders only if the editor asks, but repaints each time,
// because the feedback figure may have moved without any change to the plan.
void Tmapaszkoly::AfterEdit()
{
    SpeedButton15->setEnabled(editor_.Plan() && editor_.State().DeleteEnabled);
    if (editor_.TakeRedraw()) {
        PaintBox1->FitBitmap();
        RenderMap(PaintBox1->MapBitmap, editor_.Plan(), editor_);
    }
    PaintBox1->update();
}

void Tmapaszkoly::AfterMouse(Qt::MouseButton releasedButton, QPoint pos)
{
    // The editor has already handled the release, so the state read here is the new one. Without
    // anything to delete, a right click is treated like other input.
    if (releasedButton == Qt::RightButton && editor_.State().DeleteEnabled) {
        // The menu runs its own event loop until it closes, so panning is ended and the drawing
        // brought up to date before it opens. Choosing deletion refreshes through its own handler.
        editor_.EndPanning();
        AfterEdit();
        SurfaceMenu->exec(PaintBox1->mapToGlobal(pos));
        return;
    }
    AfterEdit();
}

void Tmapaszkoly::AfterPlanListChange()
{
    FillMapList();
    // Called even if the index stays the same, because the plan behind it may be another. After an
    // import over row 1 the index is still 1, and UpdateMapControls alone would see no change.
    editor_.PlanChanged();
    UpdateMapControls();
}

void Tmapaszkoly::AddPlanClick()
{
    if (AddMapCommand(d_))
        AfterPlanListChange();
}

void Tmapaszkoly::RenamePlanClick()
{
    if (RenameMapCommand(d_)) {
        // The number of entries is unchanged, so a repaint is enough for the list; the update
        // after it renews the name above the drawing.
        ListBox1->viewport()->update();
        UpdateMapControls();
    }
}

void Tmapaszkoly::DeletePlanClick()
{
    if (DeleteMapCommand(d_))
        AfterPlanListChange();
}

void Tmapaszkoly::DeleteAllClick()
{
    if (DeleteAllMapsCommand(d_))
        AfterPlanListChange();
}

void Tmapaszkoly::SpeedButton9Click()
{
    // The list keeps its length, but the plan's contents differ. The full refresh is used because
    // it notifies the editor even for an unchanged index.
    if (ClearMapCommand(d_))
        AfterPlanListChange();
}

void Tmapaszkoly::SpeedButton13Click()
{
    ToggleMapLockCommand(d_);
    UpdateMapControls();
}

void Tmapaszkoly::SpeedButton15Click()
{
    // Reached from the toolbar button, the Del key and the surface menu, so a change to deletion
    // here covers all three.
    editor_.DeleteSelected();
    AfterEdit();
}

void Tmapaszkoly::BitBtn7Click()
{
    // The setting is switched first, because ApplyMapWindowMode learns the new mode by reading it
    // back.
    ToggleMapWindowModeSetting();
    ApplyMapWindowMode();
}

void Tmapaszkoly::ImportExportClick()
{
    ImportExportMenu->exec(ImportExportButton->mapToGlobal(QPoint(0, ImportExportButton->height())));
}

void RunSchoolMapWindow(QWidget* owner, ProjectData& d, const QString& programFolder)
{
    Tmapaszkoly window(d, programFolder, owner);
    window.ApplyMapWindowMode();
    // Blocks until the window closes. The result is ignored: edits went straight into the project
    // data, and both close buttons merely reject, which undoes nothing here.
    window.exec();
}

} // namespace quib
