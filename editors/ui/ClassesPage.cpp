/*
 * Runs the page on which cohorts, classes and elective groups are shown as a scrollable map and
 * edited. The map box forwards its mouse and resize events to the page, which hands them to the
 * class-map functions together with the project data and the pointer and scroll state in Map.
 * DrawClassMap renders the outcome into ClassMapBitmap, and the box copies that to the screen.
 * Command buttons pass through RunStructureCommand, which keeps the redraw, the signals and the
 * button states in one order. Other parts of the program learn of changes through the emitted
 * signals.
 */
#include "editors/ui/ClassesPage.h"

#include "platform/ui/HelpViewer.h"
#include "school/ProjectEvents.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

ClassMapBox::ClassMapBox(ClassesPage& page, QWidget* parent) : QWidget(parent), page_(page)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // The bitmap is made as large as the box on every resize and covers it fully, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClassMapBox::paintEvent(QPaintEvent*)
{
    // The map is painted into the bitmap; the box only copies it.
    QPainter p(this);
    p.drawImage(0, 0, page_.ClassMapBitmap);
}

void ClassMapBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A side of 0 would give a null image that cannot be painted on, hence at least 1. The new
    // image has undefined pixels until DrawClassMap fills it, and the scroll ranges depend on the
    // new size, so both calls follow.
    page_.ClassMapBitmap = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    page_.DrawClassMap();
    page_.UpdateClassMapScrollBars();
}

void ClassMapBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    page_.PaintBox1MouseDown(event->button(), at.x(), at.y());
}

void ClassMapBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    page_.PaintBox1MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void ClassMapBox::mouseReleaseEvent(QMouseEvent*)
{
    page_.PaintBox1MouseUp();
}

void ClassMapBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives only as this event: unless
    // the double click opened a window, it is a press like any other.
    if (event->button() == Qt::LeftButton && page_.PaintBox1DblClick())
        return;
    mousePressEvent(event);
}

void ClassMapBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The popup belongs to the box only after a press on an entry.
    if (page_.Map.ClassBoxPressed && page_.data_.ClassMapMode == 0)
        page_.PopupMenu3->popup(event->globalPos());
}

namespace {
QToolButton* CommandButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // Captions hold Polish letters and are decoded as UTF-8, while the object names are plain
    // ASCII. An ampersand marks the shortcut letter.
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(26);
    row->addWidget(b);
    return b;
}
} // namespace

// The delegated constructor builds the whole page first, then the project signals are connected. A
// page made from ProjectData alone is not connected to them.
ClassesPage::ClassesPage(ProjectEvents& session, QWidget* parent)
    : ClassesPage(session.Data(), parent)
{
    connect(&session, &ProjectEvents::ProjectReplaced, this, &ClassesPage::ProjectReplaced);
    connect(&session, &ProjectEvents::SubjectDeleted, this, &ClassesPage::SubjectDeleted);
}

ClassesPage::ClassesPage(ProjectData& d, QWidget* parent) : QWidget(parent), data_(d)
{
    setObjectName(QStringLiteral("ClassesPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    SpeedButton6 = CommandButton(this, row, "SpeedButton6", "Dodaj &rocznik");
    SpeedButton7 = CommandButton(this, row, "SpeedButton7", "Dodaj &klase");
    SpeedButton38 = CommandButton(this, row, "SpeedButton38", "Dodaj fakultet");
    SpeedButton8 = CommandButton(this, row, "SpeedButton8", "&Powiel rocznik");
    SpeedButton9 = CommandButton(this, row, "SpeedButton9", "Usuń rocznik");
    SpeedButton11 = CommandButton(this, row, "SpeedButton11", "Usuń klasę/fakultet");
    SpeedButton10 = CommandButton(this, row, "SpeedButton10", "Usuń wszystko");
    SpeedButton41 = CommandButton(this, row, "SpeedButton41", "Podział");
    SpeedButton41->setCheckable(true);
    SpeedButton41->setToolTip(
        QStringLiteral("Wyświetlaj podział na szkoły (Opcja dostępna tylko dla zespołu szkół)"));
    HelpButton = CommandButton(this, row, "HelpButton", "Pomoc");
    connect(HelpButton, &QToolButton::clicked, this, [] { ShowHelpContext(HelpClasses); });
    row->addStretch(1);
    outer->addLayout(row);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    PaintBox1 = new ClassMapBox(*this, this);
    PaintBox1->setMinimumSize(100, 100);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar2 = new QScrollBar(Qt::Vertical, this);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    grid->addWidget(PaintBox1, 0, 0);
    grid->addWidget(ScrollBar2, 0, 1);
    grid->addWidget(ScrollBar1, 1, 0);
    outer->addLayout(grid, 1);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // Adds one entry to the popup and hands its action back through `out`; an empty key sequence
    // leaves the entry without a shortcut.
    auto item = [this](QAction** out, const char* name, const char* caption, QKeySequence key) {
        QAction* a = PopupMenu3->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        *out = a;
    };
    item(&Listauczniw1, "Listauczniw1", "Lista uczniów dla tej klasy", {});
    PopupMenu3->addSeparator();
    item(&Kopiujprzedmioty1, "Kopiujprzedmioty1", "Kopiuj przedmioty", QKeySequence(Qt::CTRL | Qt::Key_C));
    item(&Wklejprzedmioty1, "Wklejprzedmioty1", "Wklej przedmioty", QKeySequence(Qt::CTRL | Qt::Key_V));
    PopupMenu3->addSeparator();
    item(&Usu1, "Usu1", "Usuń", QKeySequence(Qt::CTRL | Qt::Key_X));
    PopupMenu3->addSeparator();
    item(&Ustalprzedmioty1, "Ustalprzedmioty1", "Ustal przedmioty", {});
    PopupMenu3->setDefaultAction(Ustalprzedmioty1);
    Listauczniw1->setEnabled(false);

    connect(SpeedButton6, &QToolButton::clicked, this, &ClassesPage::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &ClassesPage::SpeedButton7Click);
    connect(SpeedButton38, &QToolButton::clicked, this, &ClassesPage::SpeedButton38Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &ClassesPage::SpeedButton8Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &ClassesPage::SpeedButton9Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &ClassesPage::SpeedButton11Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &ClassesPage::SpeedButton10Click);
    connect(SpeedButton41, &QToolButton::clicked, this, &ClassesPage::SpeedButton41Click);
    // toggled also fires when ShowSchoolFrames sets the button from code, whereas clicked above
    // answers only to the user.
    connect(SpeedButton41, &QToolButton::toggled, this, &ClassesPage::SchoolFramesShownChanged);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &ClassesPage::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &ClassesPage::ScrollBar2Change);
    connect(Listauczniw1, &QAction::triggered, this, &ClassesPage::StudentListRequested);
    connect(Kopiujprzedmioty1, &QAction::triggered, this, &ClassesPage::Kopiuj1Click);
    connect(Wklejprzedmioty1, &QAction::triggered, this, &ClassesPage::Wklej1Click);
    connect(Usu1, &QAction::triggered, this, &ClassesPage::SpeedButton11Click);
    // The menu entry takes the same path as a double click, so the checks in PaintBox1DblClick
    // apply here too. The lambda drops its result, which only the map box needs.
    connect(Ustalprzedmioty1, &QAction::triggered, this, [this] { PaintBox1DblClick(); });

    // Gives DrawClassMap a valid image to paint on before the first resize event arrives.
    ClassMapBitmap = QImage(1, 1, QImage::Format_RGB32);
    UpdateStructureButtons();
    UpdateClassMenu(0);
}

ClassesPage::~ClassesPage() = default;

// Lets the main menu's copy and paste follow the popup's states from now on. Either pointer may be
// null; UpdateClassMenu then skips that action.
void ClassesPage::SetMainMenuTwins(QAction* copy, QAction* paste)
{
    mainCopy_ = copy;
    mainPaste_ = paste;
    UpdateClassMenu(shownPage_);
}

ClassMapDrawOptions ClassesPage::DrawOptions() const
{
    ClassMapDrawOptions o;
    o.SchoolFrames = SpeedButton41->isChecked();
    o.ChosenCohortScope = chosenCohortScope_;
    return o;
}

void ClassesPage::DrawClassMap()
{
    // The quib:: prefix is needed: inside the class the plain name finds this method, which hides
    // the drawing function of the namespace.
    quib::DrawClassMap(ClassMapBitmap, data_, Map, DrawOptions());
    PaintBox1->update();
}

void ClassesPage::UpdateClassMapScrollBars()
{
    const ClassMapScrollBars bars = ClassMapScrollRanges(Map, PaintBox1->width(), PaintBox1->height());
    // setRange can clamp the current value and emit valueChanged. Unblocked, that would run the
    // scroll slots, which write to Map and redraw while the bars are only half set.
    const QSignalBlocker blockH(ScrollBar1);
    const QSignalBlocker blockV(ScrollBar2);
    ScrollBar1->setSingleStep(ClassBoxStepX);
    ScrollBar1->setPageStep(ClassBoxStepX);
    ScrollBar2->setSingleStep(ClassBoxStepY);
    ScrollBar2->setPageStep(ClassBoxStepY);
    ScrollBar1->setRange(0, bars.HorizontalMaximum);
    ScrollBar1->setEnabled(bars.HorizontalEnabled);
    ScrollBar2->setRange(0, bars.VerticalMaximum);
    ScrollBar2->setEnabled(bars.VerticalEnabled);
}

void ClassesPage::UpdateClassMenu(int page)
{
    // Remembers the page the states were last worked out for, so that OfferCurriculum and
    // OfferStudentList can refresh the menu without changing it. It can differ from shownPage_,
    // because the commands pass 2 directly.
    menuPage_ = page;
    const ClassMenuStates m = ClassMenuStatesFor(data_, page, CurriculumClipboard.Count);
    Kopiujprzedmioty1->setEnabled(m.Copy);
    Wklejprzedmioty1->setEnabled(m.Paste);
    Usu1->setEnabled(m.Delete);
    // Stays disabled until OfferCurriculum has been called, whatever is selected.
    Ustalprzedmioty1->setEnabled(m.Curriculum && curriculumOffered_);
    Listauczniw1->setEnabled(studentListOffered_);
    if (mainCopy_)
        mainCopy_->setEnabled(m.Copy);
    if (mainPaste_)
        mainPaste_->setEnabled(m.Paste);
}

void ClassesPage::UpdateStructureButtons()
{
    const StructureButtons b = StructureButtonStates(data_);
    SpeedButton6->setEnabled(b.AddCohort);
    SpeedButton7->setEnabled(b.AddClass);
    SpeedButton38->setEnabled(b.AddElective);
    SpeedButton8->setEnabled(b.Duplicate);
    SpeedButton9->setEnabled(b.DeleteCohort);
    SpeedButton11->setEnabled(b.DeleteEntry);
    SpeedButton10->setEnabled(b.DeleteAll);
}

void ClassesPage::PageShown(int page)
{
    shownPage_ = page;
    // Copied subjects do not survive a change of page. The clipboard is emptied before the menu
    // update because the paste state depends on its count.
    CurriculumClipboard = {};
    UpdateClassMenu(page);
    // Page 2 is the one with the map. Redrawing it on arrival picks up data changed while another
    // page was in front.
    if (page == 2) {
        UpdateStructureButtons();
        DrawClassMap();
        UpdateClassMapScrollBars();
    }
}

void ClassesPage::ProjectReplaced()
{
    // Pointer and scroll state belong to the old project, and so does the selection cleared below.
    // Both must be reset before the buttons, menu and map are worked out from the new data.
    Map = ClassMapState();
    data_.CurrentCohort = 0;
    data_.CurrentClass = 0;
    {
        // Without the blockers each setValue could call its scroll slot and redraw the map before
        // the buttons and the menu are up to date.
        const QSignalBlocker blockH(ScrollBar1);
        const QSignalBlocker blockV(ScrollBar2);
        ScrollBar1->setValue(0);
        ScrollBar2->setValue(0);
    }
    UpdateStructureButtons();
    UpdateClassMenu(shownPage_);
    DrawClassMap();
    UpdateClassMapScrollBars();
}

void ClassesPage::SubjectDeleted(int index)
{
    // The clipboard refers to subjects by index, so a deletion has to be applied to it as well.
    // The menu is refreshed afterwards, as the count that decides on pasting may have changed.
    RemoveSubjectFromClipboard(CurriculumClipboard, index);
    UpdateClassMenu(shownPage_);
}

void ClassesPage::AfterSelectionChange(bool changed)
{
    UpdateStructureButtons();
    if (changed)
        UpdateClassMenu(2);
}

// PressClassMap decides what the press meant and updates the data and Map; this method only turns
// the result into signals and redraws.
void ClassesPage::PaintBox1MouseDown(Qt::MouseButton button, int x, int y)
{
    const ClassMapPress press = PressClassMap(data_, Map, button == Qt::RightButton, x, y);
    switch (press.Result) {
    case ClassMapPressResult::PickCancelled:
        Q_EMIT PickEnded();
        return;
    case ClassMapPressResult::PickRefused:
    case ClassMapPressResult::PickMade:
        DrawClassMap();
        return;
    case ClassMapPressResult::BoxPressed:
        // Listeners hear of the press before the map is redrawn, and also when the same entry is
        // pressed again. Only the menu update depends on SelectionChanged.
        Q_EMIT SelectedEntryChanged();
        DrawClassMap();
        AfterSelectionChange(press.SelectionChanged);
        return;
    // Nothing has moved yet; the following mouse moves do the scrolling.
    case ClassMapPressResult::PanStarted:
        return;
    }
}

void ClassesPage::PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y)
{
    // Exact comparisons: a second held button, or Shift or Ctrl, makes this false.
    const bool leftOnly = buttons == Qt::LeftButton && modifiers == Qt::NoModifier;
    const ClassMapMove move = MoveOnClassMap(data_, Map, leftOnly, x, y, PaintBox1->width(), PaintBox1->height());
    if (move.ScrollBarsMoved) {
        // The offsets in Map are already right, so the bars only follow. Unblocked, each setValue
        // would write the offset back and draw once more, besides the redraw below.
        const QSignalBlocker blockH(ScrollBar1);
        const QSignalBlocker blockV(ScrollBar2);
        ScrollBar1->setValue(-Map.ClassMapScrollX);
        ScrollBar2->setValue(-Map.ClassMapScrollY);
    }
    if (move.RangeStarted)
        Q_EMIT RangeStarted();
    if (move.Redraw)
        DrawClassMap();
}

void ClassesPage::PaintBox1MouseUp()
{
    if (ReleaseClassMap(data_, Map))
        Q_EMIT PickEnded();
}

// Returns true only if the curriculum was requested. The map box then drops the event; on false it
// treats the double click as an ordinary press.
bool ClassesPage::PaintBox1DblClick()
{
    if (data_.ClassMapMode != 0 || !curriculumOffered_)
        return false;
    const Tklasa* entry = SelectedEntry(data_);
    // SelectedEntry may give null, and elective groups are turned down. ClassBoxPressed keeps a
    // double click beside the boxes from opening the entry that happens to be selected.
    if (!entry || entry->IsElectiveGroup != 0 || !Map.ClassBoxPressed)
        return false;
    Q_EMIT CurriculumRequested();
    return true;
}

void ClassesPage::ScrollBar1Change(int position)
{
    // Map stores the negated bar position: a bar at 120 gives an offset of -120.
    // PaintBox1MouseMove converts the other way.
    Map.ClassMapScrollX = -position;
    DrawClassMap();
}

void ClassesPage::ScrollBar2Change(int position)
{
    Map.ClassMapScrollY = -position;
    DrawClassMap();
}

// Common path of the structure commands. `command` edits the project data and returns whether it
// changed anything; `adding` is true for the commands that add or duplicate.
void ClassesPage::RunStructureCommand(const std::function<bool()>& command, bool adding)
{
    // Pointer state from an earlier press must not outlive a command that can move or remove
    // entries.
    ResetClassMapPointer(Map);
    // Adding commands announce the selection once before they run, while the old entry is still
    // current, and again after success.
    if (adding && data_.ClassMapMode == 0)
        Q_EMIT SelectedEntryChanged();
    const bool changed = command();
    if (changed) {
        DrawClassMap();
        UpdateClassMapScrollBars();
        // Map and scroll bars already show the new structure when the listeners run.
        Q_EMIT StructureChanged();
        UpdateClassMenu(2);
        Q_EMIT SelectedEntryChanged();
    } else {
        // The pointer reset above changed Map, so the map is redrawn even when the command did
        // nothing.
        DrawClassMap();
    }
    UpdateStructureButtons();
}

void ClassesPage::SpeedButton6Click()
{
    RunStructureCommand([this] { return AddCohort(data_, standardClassSize_); }, true);
}

void ClassesPage::SpeedButton7Click()
{
    RunStructureCommand([this] { return AddClass(data_); }, true);
}

void ClassesPage::SpeedButton38Click()
{
    RunStructureCommand([this] { return AddElectiveGroup(data_); }, true);
}

void ClassesPage::SpeedButton8Click()
{
    RunStructureCommand([this] { return DuplicateCohort(data_); }, true);
}

void ClassesPage::SpeedButton9Click()
{
    // Deleting commands pass false: the selection is announced only after they have changed
    // something.
    RunStructureCommand([this] { return DeleteCohortAndOlder(data_); }, false);
}

void ClassesPage::SpeedButton11Click()
{
    RunStructureCommand([this] { return DeleteSelectedEntry(data_); }, false);
}

void ClassesPage::SpeedButton10Click()
{
    RunStructureCommand([this] { return DeleteAllCohorts(data_); }, false);
}

QWidget* ClassesPage::MapArea() const { return PaintBox1; }

void ClassesPage::OfferCurriculum()
{
    curriculumOffered_ = true;
    // Uses the page of the last menu update, so only the newly offered entry can change state.
    UpdateClassMenu(menuPage_);
}

void ClassesPage::OfferStudentList()
{
    studentListOffered_ = true;
    UpdateClassMenu(menuPage_);
}

bool ClassesPage::SchoolFramesShown() const { return SpeedButton41->isChecked(); }

// setChecked does not emit clicked, so SpeedButton41Click does not run here; the frames show with
// the next DrawClassMap.
void ClassesPage::ShowSchoolFrames() { SpeedButton41->setChecked(true); }

void ClassesPage::SpeedButton41Click()
{
    // Without cohorts there is no entry to announce and nothing to frame. Otherwise the button has
    // already switched when clicked arrives, so DrawOptions reads the new state.
    if (data_.Cohorts.isEmpty())
        return;
    Q_EMIT SelectedEntryChanged();
    DrawClassMap();
}

void ClassesPage::Kopiuj1Click()
{
    CopySubjects(data_, CurriculumClipboard);
    // The paste entry depends on the clipboard count, so it has to be refreshed right after
    // copying.
    UpdateClassMenu(2);
}

void ClassesPage::Wklej1Click()
{
    // The selection is the same, but its subjects are new, so listeners are told to read the entry
    // again. A paste that returns false emits nothing.
    if (PasteSubjects(data_, CurriculumClipboard))
        Q_EMIT SelectedEntryChanged();
}

} // namespace quib
