/*
 * Builds and runs a window in which a class tree chooses the students listed, and the list's
 * selection chooses whose final grades fill the grid. Data flows one way: ChooseNode sets chosen_,
 * FilterStudentList turns that node into map_ (list row to index in d_.Students) and the visible
 * rows, then UpdateStudentSelection and BuildGradeGrid follow the selected rows. Commands, drops,
 * typed grades and the tutor box write straight into the shared project data, so there is nothing
 * to apply on closing. A change to the students makes the indexes in map_ stale, so those commands
 * end in RefillAfterChange before the rows are used again.
 */
#include "records/ui/Tunczniowie.h"

#include "platform/ui/HintWindow.h"

#include "platform/ui/StringGrid.h"
#include "records/StudentOps.h"
#include "records/ui/Tadd_uczen.h"
#include "school/Messages.h"
#include "school/SchoolNames.h"
#include "school/ui/FocusKeeping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace quib {

namespace {
// Labels break on a bare line feed, so each CR LF pair in the literal is reduced to one; the bytes
// are read as UTF-8 to keep the Polish letters.
QString Lines(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// The number holds red in its lowest byte: 14089421 is 0xD6FCCD, which read from the low end gives
// CD, FC, D6.
const QColor SelectionColour(0xCD, 0xFC, 0xD6); // 14089421 as red, green, blue
// Item data role under which each tree item carries its index in nodes_; clicks, moves of the
// current item and drops all find their node through it.
constexpr int NodeRole = Qt::UserRole + 1;

// The chosen node's kind lives as long as the program.
int StudentNodeKind = 0;

// The parent owns the button. An ampersand in the caption marks the shortcut letter, so a literal
// one would have to be doubled.
QPushButton* Button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The size is in pixels, not points, so text keeps fitting the fixed row heights whatever the
// screen's resolution setting.
QFont Tahoma(int pixels)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    return f;
}

// Paints list rows entirely by itself, without calling the base class, so no focus frame, icon or
// style highlight appears. A new kind of item decoration would have to be drawn here.
class StudentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? SelectionColour : QColor(Qt::white));
        p->setFont(Tahoma(11));
        p->setPen(Qt::black);
        // The text starts 7 pixels in and 3 down; with the 11 pixel font it ends near 14, inside
        // the 18 pixel row given by sizeHint.
        p->drawText(option.rect.adjusted(7, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 18}; }
};
} // namespace

// One font object is shared by all callers and built on the first call. Its Angle starts at 0,
// which is how the window's constructor sees that it has not been set up yet.
VerticalTextFont& GridVerticalFont()
{
    static VerticalTextFont font;
    return font;
}

// Replaces the whole font but keeps its pixel size, so turning the text does not resize it.
void SetGridFontAngle(int angle)
{
    VerticalTextFont& v = GridVerticalFont();
    // A font that has no pixel size reports -1, so the first call falls back to 11; a later call
    // on a font set to 14 pixels keeps 14.
    const int size = v.Font.pixelSize() > 0 ? v.Font.pixelSize() : 11;
    v.Font = QFont(QStringLiteral("Tahoma"));
    v.Font.setPixelSize(size);
    v.Font.setWeight(QFont::Normal);
    v.Angle = angle;
}

// --- the tree ---

StudentClassTree::StudentClassTree(QWidget* parent) : QTreeWidget(parent)
{
    setAcceptDrops(true);
    // The tree only receives: its own nodes cannot be dragged about.
    setDragDropMode(QAbstractItemView::DropOnly);
    setHeaderHidden(true);
}

void StudentClassTree::dragEnterEvent(QDragEnterEvent* event)
{
    // source() is null for a drag from another program, and DragSource is null until the window
    // sets it. Without the first test those two nulls would count as a match.
    if (event->source() && event->source() == DragSource)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StudentClassTree::dragMoveEvent(QDragMoveEvent* event)
{
    // Acceptance does not depend on the node under the pointer, so blank space is accepted here
    // too; dropEvent sorts that out.
    if (event->source() && event->source() == DragSource)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StudentClassTree::dropEvent(QDropEvent* event)
{
    if (!event->source() || event->source() != DragSource) {
        event->ignore();
        return;
    }
    setFocus();
    event->setDropAction(Qt::CopyAction); // the source list keeps its rows; the window refills it
    event->accept();
    // A drop below the last node finds no item, so it is accepted but changes nothing.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
        Q_EMIT DroppedOnNode(item->data(0, NodeRole).toInt());
}

// --- the window ---

namespace {

// A hint shown at once by the program's hint window (Qt's tooltip where the
// program's window is not installed).
void ShowHintNow(QWidget* source, const QPoint& globalPos, const QString& text)
{
    if (HintWindow* hint = CurrentHintWindow())
        hint->ShowHint(text, globalPos, source);
    else
        QToolTip::showText(globalPos, text, source);
}

void HideHintNow(QWidget* source)
{
    // The program's hint window is shared, so it is closed only if this widget opened it; a hint
    // belonging to another widget stays up.
    if (HintWindow* hint = CurrentHintWindow(); hint && hint->Source() == source)
        hint->HideHint();
    QToolTip::hideText();
}

} // namespace

// Builds the widgets first, then the handlers, then the tree, and finally chooses the opening
// node, which fills the list and the grid. The last step needs everything before it: ChooseNode
// touches the labels, panels, both grids and nodes_.
Tunczniowie::Tunczniowie(ProjectData& data, int cohort, int classIndex, QWidget* parent)
    : FramedDialog(parent), d_(data)
{
    setObjectName(QStringLiteral("Tunczniowie"));
    setWindowTitle(QStringLiteral("Lista uczniów"));
    resize(900, 620);
    // The font is shared by the whole program, so it is set only when it does not already run
    // upwards.
    if (GridVerticalFont().Angle != 900)
        SetGridFontAngle(900);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, DragStripHeight + 4, 10, 10);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    TreeView1 = new StudentClassTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setFixedWidth(190);
    columns->addWidget(TreeView1);

    auto* middle = new QVBoxLayout;
    columns->addLayout(middle, 1);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    Label6 = new QLabel(this);
    Label1 = new QLabel(this);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Label6->setFont(bold);
    Label1->setFont(bold);
    heading->addWidget(Label6);
    heading->addWidget(Label1);
    heading->addStretch();
    middle->addLayout(heading);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* tutor = new QHBoxLayout(Panel3);
    tutor->setContentsMargins(0, 0, 0, 0);
    tutor->addWidget(new QLabel(QStringLiteral("Wychowawca klasy"), Panel3));
    ComboBox3 = new QComboBox(Panel3);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // This entry takes index 0, so the teacher at index k in d_.Teachers stands at k + 1.
    // FormTutor stores the box's index in this form, with 0 for no tutor.
    ComboBox3->addItem(QStringLiteral("Brak wychowawcy"));
    for (const Tnauczyciel& t : d_.Teachers) {
        ComboBox3->addItem(TeacherTitleText(t.Title) + QString(t.FirstName) + QLatin1Char(' ') + QString(t.Surname) + QLatin1Char(' '));
    }
    tutor->addWidget(ComboBox3, 1);
    middle->addWidget(Panel3);
    Label7 = new QLabel(Lines("Została wybrana grupa uczniów\r\nz różnych klas."), this);
    middle->addWidget(Label7);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setDragEnabled(true);
    ListBox1->setDragDropMode(QAbstractItemView::DragOnly);
    ListBox1->setItemDelegate(new StudentRowDelegate(ListBox1));
    ListBox1->setMouseTracking(true);
    // Ties the tree to this list; until this is set the tree turns down every drag.
    TreeView1->DragSource = ListBox1;
    middle->addWidget(ListBox1, 1);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Liczba uczniów na powyższej liście"), this));
    Label15 = new QLabel(this);
    Label15->setObjectName(QStringLiteral("Label15"));
    counts->addWidget(Label15);
    counts->addStretch();
    counts->addWidget(new QLabel(QStringLiteral("Liczba wszystkich uczniów w szkole"), this));
    Label14 = new QLabel(this);
    Label14->setObjectName(QStringLiteral("Label14"));
    counts->addWidget(Label14);
    middle->addLayout(counts);
    auto* commands = new QHBoxLayout;
    BitBtn3 = Button("BitBtn3", "&Nowy uczeń", this);
    BitBtn6 = Button("BitBtn6", "&Zmień dane", this);
    BitBtn4 = Button("BitBtn4", "&Usuń pozycję", this);
    BitBtn2 = Button("BitBtn2", "Usuń wszystkich uczniów", this);
    BitBtn5 = Button("BitBtn5", "&Szukaj", this);
    for (QPushButton* b : {BitBtn3, BitBtn6, BitBtn4, BitBtn2, BitBtn5})
        commands->addWidget(b);
    middle->addLayout(commands);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(330);
    auto* grades = new QVBoxLayout(Panel1);
    grades->setContentsMargins(0, 0, 0, 0);
    grades->addWidget(new QLabel(QStringLiteral("Oceny końcowe"), Panel1));
    auto* grids = new QHBoxLayout;
    grids->setSpacing(0);
    // The subject names are a separate one-column grid, so they stay in view while the grades
    // scroll sideways. It has no scroll bars, takes no focus and answers false for every cell
    // offered for selection.
    StringGrid2 = new StringGrid(Panel1);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setFixedWidth(112);
    StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->SetColCount(1);
    StringGrid2->SetFixedCols(0);
    StringGrid2->SetFixedRows(0);
    StringGrid2->SetColWidth(0, 110);
    StringGrid2->setFocusPolicy(Qt::NoFocus);
    StringGrid2->OnSelectCell = [](int, int) { return false; };
    StringGrid2->setMouseTracking(true);
    StringGrid2->viewport()->setMouseTracking(true);
    StringGrid1 = new StringGrid(Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(0);
    grids->addWidget(StringGrid2);
    grids->addWidget(StringGrid1, 1);
    grades->addLayout(grids, 1);
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* none = new QVBoxLayout(Panel2);
    none->addWidget(new QLabel(QStringLiteral("Brak zdefiniowanych przedmiotów."), Panel2));
    auto* howTo = new QLabel(
        Lines("Jeśli chcesz zdefiniować przedmioty, zaznacz klasę na liście klas\r\ni wypierz opcję ustal przedmioty."),
        Panel2);
    howTo->setWordWrap(true);
    none->addWidget(howTo);
    grades->addWidget(Panel2);
    // The panel's room is kept while it is hidden, so the window opens at
    // the size that holds it and the list and its buttons stay where they
    // are when a selection brings the panel.
    QSizePolicy keepRoom = Panel1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Panel1->setSizePolicy(keepRoom);
    columns->addWidget(Panel1);

    auto* bottom = new QHBoxLayout;
    BitBtn7 = Button("BitBtn7", "Wydruk świadectw", this);
    // Stays off until the opener calls OfferDocumentPrint.
    BitBtn7->setEnabled(false);
    BitBtn8 = Button("BitBtn8", "Wydruk listy klas", this);
    BitBtn1 = Button("BitBtn1", "Zamknij", this);
    bottom->addWidget(BitBtn7);
    bottom->addWidget(BitBtn8);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    outer->addLayout(bottom);

    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect, const GridDrawState& state) {
        DrawGradeCell(p, col, row, rect, state.Selected);
    };
    // Row 0 holds the students' names, so it can be neither selected nor edited; Editing is
    // switched again with each cell asked about.
    StringGrid1->OnSelectCell = [this](int, int row) {
        StringGrid1->Editing = row > 0;
        return row > 0;
    };
    // Keeps the cell's text from before typing, which GradeTyped puts back if the heading row is
    // ever edited.
    connect(StringGrid1, &StringGrid::EditorShown, this,
            [this](int, int, const QString& text) { gradeEditStart_ = text; });
    connect(StringGrid1, &StringGrid::EditTextChanged, this, &Tunczniowie::GradeTyped);
    // Keeps each subject name level with its grades. The link runs one way, since the names grid
    // has no scrolling of its own.
    connect(StringGrid1, &StringGrid::TopLeftChanged, this, [this] { StringGrid2->SetTopRow(StringGrid1->TopRow()); });
    StringGrid2->OnDrawCell = [this](QPainter& p, int, int row, const QRect& rect, const GridDrawState&) {
        p.fillRect(rect, Qt::white);
        if (row == 0) {
            p.setPen(Qt::gray);
            p.setFont(Tahoma(11));
            p.drawText(rect, Qt::AlignCenter, QStringLiteral("Przedmiot"));
            return;
        }
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSize(8);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, StringGrid2->Cell(0, row));
    };
    connect(StringGrid2, &StringGrid::MouseMoved, this, [this](QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers) {
        ShowSubjectHint(pos);
    });

    connect(TreeView1, &StudentClassTree::DroppedOnNode, this, &Tunczniowie::DropOnNode);
    // Clicking the node that is already current changes no current item, so this handler is what
    // refreshes the list in that case.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ChooseNode(item->data(0, NodeRole).toInt()); });
    // Covers moves by keyboard. The test against chosen_ skips a node already shown, and item is
    // null when the tree has no current item.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, NodeRole).toInt() != chosen_)
            ChooseNode(item->data(0, NodeRole).toInt());
    });
    // The selection decides both which buttons and panels are available and which columns the grid
    // has, so both are renewed together.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        UpdateStudentSelection();
        BuildGradeGrid();
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (BitBtn6->isEnabled())
            BitBtn6Click();
    });
    // activated fires only for a choice made by the user, so setting the box from code does not
    // write a tutor back.
    connect(ComboBox3, &QComboBox::activated, this, &Tunczniowie::ComboBox3Change);
    connect(BitBtn3, &QPushButton::clicked, this, &Tunczniowie::BitBtn3Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Tunczniowie::BitBtn6Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tunczniowie::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tunczniowie::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tunczniowie::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &Tunczniowie::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &Tunczniowie::BitBtn8Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // ChooseOpeningNode searches nodes_, so the tree has to be built before it is asked.
    BuildClassTree();
    chosen_ = -1;
    const int opening = ChooseOpeningNode(nodes_, cohort, classIndex);
    ChooseNode(opening);
}

void Tunczniowie::BuildClassTree()
{
    nodes_ = BuildClassTreeNodes(d_);
    FillNodeItems();
}

// Relies on nodes_ listing each parent before its children. Depths 0, 1, 2, 2, 1, 2 give a root, a
// first cohort with two children and a second cohort with one, because root and cohort hold the
// latest item of their depth. items_ runs parallel to nodes_, so one index serves both.
void Tunczniowie::FillNodeItems()
{
    // Keeps changes of the current item from reaching ChooseNode while items_ is only partly
    // filled.
    const QSignalBlocker block(TreeView1);
    TreeView1->clear();
    // clear() on the tree has deleted the items, so the old pointers must go too.
    items_.clear();
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* cohort = nullptr;
    for (int i = 0; i < nodes_.size(); ++i) {
        const Twezel& n = nodes_[i];
        QTreeWidgetItem* item = nullptr;
        if (n.Depth == 0) {
            item = new QTreeWidgetItem(TreeView1);
            root = item;
        } else if (n.Depth == 1) {
            item = new QTreeWidgetItem(root);
            cohort = item;
        } else {
            item = new QTreeWidgetItem(cohort);
        }
        item->setText(0, n.Text);
        item->setData(0, NodeRole, i);
        items_.append(item);
    }
}

// An index outside nodes_ is ignored and the present choice stays. Otherwise chosen_ is set first,
// because the two calls at the end read the node through it. Refilling drops the list's selection,
// so choosing a node, even the same one again, hides the grades and empties DocDataRange.
void Tunczniowie::ChooseNode(int node)
{
    if (node < 0 || node >= nodes_.size())
        return;
    chosen_ = node;
    const Twezel& n = nodes_[node];
    StudentNodeKind = n.Kind;
    {
        // The handlers must not take this change for the user's own choice and start another
        // refill.
        const QSignalBlocker block(TreeView1);
        QTreeWidgetItem* item = items_[node];
        // A node may be chosen by code, on opening or after a search, so its ancestors are
        // unfolded to bring it into view.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        item->setExpanded(true);
        TreeView1->setCurrentItem(item);
    }
    // Elective groups share the NodeClass kind with ordinary classes; only IsElective tells them
    // apart.
    if (n.Kind == NodeClass) {
        Label6->setText(n.IsElective ? QStringLiteral("Fakultet grupowy") : QStringLiteral("Klasa"));
        Label6->show();
    } else {
        Label6->hide();
    }
    Label1->setText(n.Text);
    FilterStudentList();
    UpdateStudentSelection();
}

// Rebuilds the list and map_ together, so that row r always stands for d_.Students[map_[r]]. The
// selection is lost without a signal, so callers must run UpdateStudentSelection afterwards.
void Tunczniowie::FilterStudentList()
{
    const Twezel& n = nodes_[chosen_];
    // The qualifier reaches the free function; the member of the same name would hide it.
    map_ = quib::FilterStudentList(d_, n.Kind, n.Cohort, n.Class);
    // Without this, clearing selected rows could run the selection handlers while map_ is already
    // new and the rows are still old.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    for (int i : map_) {
        const Tuczen& s = d_.Students[i];
        auto* item = new QListWidgetItem(
            QString(s.FirstName) + QLatin1Char(' ') + QString(s.Surname) + QLatin1Char(' ') + QString(s.IdNumber),
            ListBox1);
        item->setToolTip(StudentRowHint(d_, i));
    }
    Label14->setText(QString::number(d_.Students.size()));
    Label15->setText(QString::number(map_.size()));
    // The grid must never point at rows of an old list.
    BuildGradeGrid();
}

// Returns indexes into d_.Students, not list rows, in list order whatever order they were clicked
// in. They hold only until students are added or removed.
QList<int> Tunczniowie::SelectedStudents() const
{
    QList<int> out;
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->isSelected() && row < map_.size())
            out.append(map_[row]);
    }
    return out;
}

// Brings the buttons, the tutor panel, the grades panel and the print range into line with the
// selection and the chosen node. It needs a valid chosen_ and a map_ that matches the list.
void Tunczniowie::UpdateStudentSelection()
{
    const QList<int> selected = SelectedStudents();
    // A press that took the selection away leaves the focus on the list,
    // not on "Usuń wszystkich uczniów" beside the buttons.
    SetEnabledKeepingFocus(BitBtn4, !selected.isEmpty(), ListBox1);
    SetEnabledKeepingFocus(BitBtn6, !selected.isEmpty(), ListBox1);
    const Twezel& n = nodes_[chosen_];
    const bool tutorPanel = n.Kind == NodeClass && !n.IsElective;
    Panel3->setVisible(tutorPanel);
    Label7->setVisible(!tutorPanel && n.Kind == NodeClass);
    if (tutorPanel) {
        // Cohort and Class count from 1: cohort 2, class 3 is Cohorts[1][2].
        const Tklasa& klasa = d_.Cohorts[n.Cohort - 1][n.Class - 1];
        const QSignalBlocker block(ComboBox3);
        // A stored tutor beyond the box is shown as entry 0 without changing the data. Three
        // teachers make four entries, so 3 is the last one accepted and 4 shows as no tutor.
        ComboBox3->setCurrentIndex(klasa.FormTutor >= 0 && klasa.FormTutor < ComboBox3->count() ? klasa.FormTutor : 0);
    }
    Panel1->setVisible(!selected.isEmpty());
    // The print range follows every change of selection, and the position returns to 0 because the
    // old one counted within the previous range.
    d_.DocDataRange = selected;
    d_.DocDataPos = 0;
}

// Lays out one column for each selected student and one row for each subject, under a heading row.
// GradeGridStudents keeps list rows while the local list keeps the matching student indexes;
// GradeTyped later goes from column to list row to student through map_.
void Tunczniowie::BuildGradeGrid()
{
    GradeGridStudents.clear();
    QList<int> students;
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->isSelected() && row < map_.size()) {
            GradeGridStudents.append(row);
            students.append(map_[row]);
        }
    }
    GradeGridSubjects = GradeGridSubjectList(d_, students);
    // An open editor belongs to a cell of the old layout, so it is closed before the cells are
    // emptied and renumbered.
    StringGrid1->HideEditor();
    StringGrid1->Editing = false;
    StringGrid1->ClearCells();
    // The grid keeps one blank column when nobody is selected. Three students with five subjects
    // make 3 columns and 6 rows.
    StringGrid1->SetColCount(std::max<int>(int(GradeGridStudents.size()), 1));
    StringGrid1->SetRowCount(int(GradeGridSubjects.size()) + 1);
    StringGrid1->SetDefaultColWidth(18);
    StringGrid1->SetDefaultRowHeight(16);
    StringGrid1->SetRowHeight(0, 110);
    StringGrid2->ClearCells();
    StringGrid2->SetRowCount(int(GradeGridSubjects.size()) + 1);
    StringGrid2->SetDefaultRowHeight(16);
    // Row heights must match those of the grades grid, heading included, or the names would drift
    // away from their grades.
    StringGrid2->SetRowHeight(0, 110);
    for (int r = 0; r < GradeGridSubjects.size(); ++r)
        StringGrid2->SetCell(0, r + 1, d_.Subjects[GradeGridSubjects[r]].ShortName);
    for (int c = 0; c < students.size(); ++c) {
        const Tuczen& s = d_.Students[students[c]];
        StringGrid1->SetCell(c, 0, QString(s.FirstName) + QLatin1Char(' ') + QString(s.Surname));
        for (int r = 0; r < GradeGridSubjects.size(); ++r)
            StringGrid1->SetCell(c, r + 1, StudentGradeText(s, GradeGridSubjects[r]));
    }
    StringGrid1->SetTopRow(0);
    StringGrid2->SetTopRow(0);
    Panel2->setVisible(GradeGridSubjects.isEmpty());
    StringGrid1->InvalidateGrid();
    StringGrid2->InvalidateGrid();
}

// Draws names in row 0 turned by the shared angle and grades upright below.
void Tunczniowie::DrawGradeCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    // The heading keeps its white ground even when reported as selected.
    p.fillRect(rect, selected && row > 0 ? SelectionColour : QColor(Qt::white));
    const QString text = StringGrid1->Cell(col, row);
    if (row == 0) {
        const VerticalTextFont& v = GridVerticalFont();
        p.save();
        p.setFont(v.Font);
        p.setPen(Qt::black);
        // The origin moves to the cell's lower left corner, from where text running upwards
        // starts.
        p.translate(rect.left() + 1, rect.bottom() - 1);
        // Qt turns clockwise for positive angles, so the sign is flipped: 900 tenths become -90
        // degrees and the text reads from bottom to top.
        p.rotate(-v.Angle / 10.0);
        // Width and height change places after the turn: an 18 by 110 cell gives a strip 108 long
        // and 18 wide.
        p.drawText(QRect(0, 0, rect.height() - 2, rect.width()), Qt::AlignLeft | Qt::AlignVCenter, text);
        p.restore();
        return;
    }
    p.setFont(Tahoma(11));
    // Only a cell that is exactly "1" is red; any longer text starting with 1 stays black.
    p.setPen(text == QStringLiteral("1") ? QColor(Qt::red)
                 : text.isEmpty()        ? QColor(Qt::lightGray)
                                         : QColor(Qt::black));
    p.drawText(rect, Qt::AlignCenter, text);
}

// Runs as the text changes, not only when editing ends. EnterGrade works on the project data and
// answers with the text to show, which replaces what was typed, and perhaps a hint.
void Tunczniowie::GradeTyped(int col, int row, const QString& text)
{
    if (row == 0) {
        StringGrid1->SetCell(col, row, gradeEditStart_);
        return;
    }
    // The blank column kept for an empty selection has no student behind it: column 0 against a
    // size of 0 stops here.
    if (col >= GradeGridStudents.size() || row - 1 >= GradeGridSubjects.size())
        return;
    const int listRow = GradeGridStudents[col];
    if (listRow >= map_.size())
        return;
    const GradeEntryResult r = EnterGrade(d_, map_[listRow], GradeGridSubjects[row - 1], text);
    StringGrid1->SetCell(col, row, r.Shown);
    StringGrid1->InvalidateCell(col, row);
    if (!r.Hint.isEmpty()) {
        StringGrid1->setToolTip(r.Hint);
        ShowHintNow(StringGrid1, QCursor::pos(), r.Hint);
    }
}

// Runs for each mouse move over the subject names. Outside the cells and over the heading, the
// hint is taken away.
void Tunczniowie::ShowSubjectHint(const QPoint& pos)
{
    int col = 0;
    int row = 0;
    if (!StringGrid2->MouseToCell(pos, col, row) || row == 0) {
        HideHintNow(StringGrid2);
        return;
    }
    if (row - 1 >= GradeGridSubjects.size())
        return;
    // The column keeps no tooltip of its own: the one hint window follows
    // the pointer, and no second window comes up beside it.
    ShowHintNow(StringGrid2, StringGrid2->viewport()->mapToGlobal(pos),
                SubjectScaleHint(d_, GradeGridSubjects[row - 1]));
}

// Used after students were added, altered, moved or deleted. The chosen node stays and the tree is
// not rebuilt; the list selection is dropped, since rows and indexes may have shifted.
void Tunczniowie::RefillAfterChange()
{
    FilterStudentList();
    UpdateStudentSelection();
    ListBox1->viewport()->update();
}

// Moves the selected students, not merely the row under the pointer, and refills only when
// DropStudents reports success, so a drop without effect keeps the selection.
void Tunczniowie::DropOnNode(int node)
{
    if (node < 0 || node >= nodes_.size())
        return;
    if (DropStudents(d_, SelectedStudents(), nodes_[node]))
        RefillAfterChange();
}

void Tunczniowie::BitBtn3Click()
{
    const Twezel& node = nodes_[chosen_];
    // Asked before the dialog opens, so nobody fills in data for a node that cannot take a new
    // student.
    const QString refusal = NewStudentRefusal(d_, node);
    if (!refusal.isEmpty()) {
        ShowMessageOk(refusal);
        return;
    }
    Tadd_uczen dialog(Tadd_uczen::NewMode, this);
    if (dialog.exec() == QDialog::Accepted)
        AddStudent(d_, node, dialog.Input());
    // Runs after a cancelled dialog as well, so the selection is lost either way.
    RefillAfterChange();
}

// Works on the list's current row alone, even when several rows are selected.
void Tunczniowie::BitBtn6Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= map_.size())
        return;
    // The student's index is kept because the row may differ once the list has been refilled.
    const int student = map_[row];
    Tadd_uczen dialog(Tadd_uczen::ChangeMode, this);
    dialog.SetStudent(d_.Students[student]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ChangeStudentData(d_, student, dialog.Input());
    RefillAfterChange();
    const int newRow = int(map_.indexOf(student));
    // The changed student may no longer belong to the list, in which case indexOf gives -1 and no
    // row is made current.
    if (newRow >= 0) {
        const QSignalBlocker block(ListBox1);
        // NoUpdate moves only the current row and selects nothing, so the state set by the refill
        // still holds.
        ListBox1->setCurrentRow(newRow, QItemSelectionModel::NoUpdate);
    }
}

void Tunczniowie::BitBtn4Click()
{
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć ucznia z listy?")) != AnswerFirst)
        return;
    DeleteStudents(d_, SelectedStudents());
    RefillAfterChange();
}

// Empties the whole register, whatever node is chosen and however few students the list shows.
void Tunczniowie::BitBtn2Click()
{
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wszystkich uczniów z bazy danych?")) != AnswerFirst)
        return;
    d_.Students.clear();
    RefillAfterChange();
}

void Tunczniowie::BitBtn5Click()
{
    if (d_.Students.isEmpty()) {
        ShowMessageOk(QString::fromUtf8(EmptyRegisterMessage));
        return;
    }
    Tadd_uczen dialog(Tadd_uczen::SearchMode, this);
    // Searching within the present list is offered only if it has rows.
    dialog.SetCurrentListSearchEnabled(ListBox1->count() > 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // map_ is passed so that a search can be limited to the students now listed.
    const int hits = SearchStudents(d_, dialog.Criteria(), map_);
    // With no hits the chosen node and its list stay as they were.
    if (hits == 0) {
        ShowMessageOk(QString::fromUtf8(NothingFoundMessage));
        return;
    }
    // Choosing the search node refills the list by the usual path, so the hits behave like the
    // students of any other node.
    for (int i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].Kind == NodeSearchResult)
            ChooseNode(i);
    }
}

void Tunczniowie::OfferDocumentPrint() { BitBtn7->setEnabled(true); }

// The signal goes out while the window is still open; DocDataRange already holds the selection
// from the last UpdateStudentSelection.
void Tunczniowie::BitBtn7Click()
{
    Q_EMIT SerialDocumentsPrintRequested();
    accept();
}

void Tunczniowie::BitBtn8Click()
{
    const Twezel& n = nodes_[chosen_];
    Q_EMIT ClassListPrintRequested(n.Kind, n.Cohort, n.Class);
    accept();
}

// Stores the box's index unchanged: 0 for no tutor, 1 for the first teacher.
void Tunczniowie::ComboBox3Change(int index)
{
    const Twezel& n = nodes_[chosen_];
    // Cohort and Class are used as indexes only for an ordinary class, the same condition under
    // which the tutor panel is shown.
    if (n.Kind != NodeClass || n.IsElective)
        return;
    d_.Cohorts[n.Cohort - 1][n.Class - 1].FormTutor = index;
}

} // namespace quib
