/*
 * Shows the teachers as a sortable list beside an editable card and an information panel, and
 * writes each edit straight into the project data. A grid row is never a teacher number: rows go
 * through TeacherOrder to an index into Teachers, so every command that adds, deletes or sorts
 * rebuilds the order before it selects or shows a row. Selecting a row fills the card through
 * ShowTeacher, and the card's signals travel back through CardFieldEdited or
 * CheckListBox1ClickCheck. FillingControls and signal blockers keep the first path from setting
 * off the second. Qualification rows are subject indices, so that list has to be refilled when the
 * subjects change. Other parts of the program hear of changes through the page's signals.
 */
#include "editors/ui/TeachersPage.h"

#include "editors/Teachers.h"
#include "editors/WorkingHours.h"
#include "school/ProjectEvents.h"
#include "editors/ui/CheckListDelegate.h"
#include "editors/ui/TAdd_nauczyciel.h"
#include "editors/ui/TKsortuj.h"
#include "editors/ui/Tgodziny.h"
#include "platform/RtfReader.h"
#include "platform/Screen.h"
#include "platform/ui/StringGrid.h"
#include "school/Messages.h"
#include "school/TextHelpers.h"
#include "school/ui/FocusKeeping.h"

#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>

namespace quib {

namespace {

// Matches the 32-pixel title pictures and the two text lines of a row: the second starts 18 below
// the top and is 14 high, so it ends at 32.
constexpr int ListRowHeight = 32;
constexpr int ListWidth = 330;

enum class TitlePicture { Man, Woman, Other };

// The 32 x 32 pictures at the left of a list row: a man for "Pan ", a woman
// for "Pani ", a mortarboard for every other title. Drawn on white so that
// multiplying them onto the row keeps its background.
QPixmap MakeTitlePicture(TitlePicture kind)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    switch (kind) {
    case TitlePicture::Man:
        p.setBrush(QColor(0x3C, 0x64, 0xA0));
        p.drawEllipse(QRectF(10, 3, 12, 12));
        p.drawRoundedRect(QRectF(5, 17, 22, 13), 6, 6);
        break;
    case TitlePicture::Woman: {
        p.setBrush(QColor(0xA0, 0x3C, 0x64));
        p.drawEllipse(QRectF(10, 3, 12, 12));
        QPainterPath dress;
        dress.moveTo(16, 16);
        dress.lineTo(27, 30);
        dress.lineTo(5, 30);
        dress.closeSubpath();
        p.drawPath(dress);
        break;
    }
    // The cap is built up in painting order: board and head first, then the cord, then the tassel
    // at its end. The pen is switched off again after the cord so that the tassel and the ellipse
    // below get no outline.
    case TitlePicture::Other: {
        p.setBrush(QColor(0x30, 0x30, 0x30));
        const QPointF board[] = {{16, 5}, {30, 11}, {16, 17}, {2, 11}};
        p.drawPolygon(board, 4);
        p.drawRect(QRectF(9, 13, 14, 8));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        p.drawLine(QPointF(28, 11), QPointF(28, 22));
        p.setBrush(QColor(0xC8, 0x96, 0x1E));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(26, 21, 4, 5));
        p.setBrush(QColor(0x3C, 0x64, 0xA0));
        p.drawEllipse(QRectF(11, 22, 10, 8));
        break;
    }
    }
    return picture;
}

// Title 0 gives the man, 1 the woman, and every other number, such as 5 or -1, falls to the third
// picture, so the index stays inside the array.
const QPixmap& TitlePictureFor(int title)
{
    // Built on the first call and kept for later ones. A QPixmap needs the running GUI
    // application, so these can't be namespace-level constants that are set up before main.
    static const std::array<QPixmap, 3> pictures = {MakeTitlePicture(TitlePicture::Man),
                                                    MakeTitlePicture(TitlePicture::Woman),
                                                    MakeTitlePicture(TitlePicture::Other)};
    return pictures[title == 0 ? 0 : (title == 1 ? 1 : 2)];
}

// The parent owns the label, so callers just hand the result to a layout.
QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

// Delegates to the data constructor first, so all the controls exist before a session signal can
// reach them. With "this" as the context, the connection ends when the page is destroyed.
TeachersPage::TeachersPage(ProjectEvents& session, QWidget* parent)
    : TeachersPage(session.Data(), parent)
{
    // The list was refilled for the new subjects already: only the shown
    // teacher is shown again.
    connect(&session, &ProjectEvents::ProjectReplaced, this, [this] {
        AfterProjectChanged();
        ShowPageContents();
    });
    // SubjectsChanged has to refill before it shows the teacher, because the row of a
    // qualification is the index of its subject.
    connect(&session, &ProjectEvents::SubjectsChanged, this, &TeachersPage::SubjectsChanged);
}

void TeachersPage::SubjectsChanged()
{
    RefillQualificationList();
    // The refill clears the ticks; the shown teacher gets them back.
    ShowPageContents();
}

// The horizontal layout must exist before the three build steps, since each casts layout() and
// appends its own column; the order of the calls is the order on screen from left to right.
// EnableTeacherControls comes last because it touches controls from all three.
TeachersPage::TeachersPage(ProjectData& data, QWidget* parent)
    : QWidget(parent)
    , d_(data)
{
    setObjectName(QStringLiteral("TeachersPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 10);
    layout->setSpacing(10);
    BuildList();
    BuildCard();
    BuildInfoPanel();

    // The state of a window with no project yet: an empty, disabled card.
    SpeedButton5->setEnabled(false);
    Panel28->hide();
    EnableTeacherControls(1, false);
}

void TeachersPage::BuildList()
{
    auto* left = new QWidget(this);
    left->setFixedWidth(ListWidth);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* holder = new QWidget(left);
    holder->setObjectName(QStringLiteral("Shape6"));
    // The grid and the hint panel both go into cell (0, 0), so the panel lies over the list.
    // EnableTeacherControls shows it only while there are no teachers.
    auto* stack = new QGridLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);

    StringGrid1 = new StringGrid(holder);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetColCount(1);
    StringGrid1->SetRowCount(1);
    StringGrid1->SetTopRow(0);
    StringGrid1->SetLeftCol(0);
    StringGrid1->SetDefaultRowHeight(ListRowHeight);
    StringGrid1->DrawFocusFrame = false;
    StringGrid1->RowSelect = true;
    // The filter watches for resizes, so that the single column stays as wide as the viewport.
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->OnSelectCell = [this](int col, int row) { return StringGrid1SelectCell(col, row); };
    StringGrid1->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect,
                                     const GridDrawState& state) {
        StringGrid1DrawCell(painter, col, row, rect, state);
    };
    stack->addWidget(StringGrid1, 0, 0);

    Panel15 = new QFrame(holder);
    Panel15->setObjectName(QStringLiteral("Panel15"));
    Panel15->setFrameShape(QFrame::Box);
    Panel15->setAutoFillBackground(true);
    QPalette panelPalette = Panel15->palette();
    panelPalette.setColor(QPalette::Window, Qt::white);
    Panel15->setPalette(panelPalette);
    auto* panelLayout = new QVBoxLayout(Panel15);
    Label20 = new QLabel(QStringLiteral("Jeżeli chcesz wprowadzić nowego \nnauczyciela kliknij dwukrotnie \n"
                              "w tym miejscu, lub naciśnij przycisk \nDodaj nauczyciela."),
                         Panel15);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(Label20);
    // The label lies on the panel, so a double click may land on either one; both are watched and
    // lead to the same command.
    Panel15->installEventFilter(this);
    Label20->installEventFilter(this);
    stack->addWidget(Panel15, 0, 0);
    column->addWidget(holder, 1);

    auto* buttons = new QHBoxLayout;
    SpeedButton4 = new QPushButton(QStringLiteral("&Dodaj nauczyciela"), this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton5 = new QPushButton(QStringLiteral("&Usuń nauczyciela"), this);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton35 = new QToolButton(this);
    SpeedButton35->setObjectName(QStringLiteral("SpeedButton35"));
    SpeedButton35->setText(QStringLiteral("Nazwisko, imię"));
    SpeedButton35->setToolTip(QStringLiteral("Nazwisko przed imieniem"));
    SpeedButton35->setCheckable(true);
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton5);
    buttons->addWidget(SpeedButton35);
    column->addLayout(buttons);

    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(QStringLiteral("Sortuj według:"), this));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // The item index is handed to SortTeachers as the sort mode and compared with SortByTitle and
    // SortByQualification, so the order of these names must agree with those constants.
    ComboBox3->addItems(TeacherSortModeNames());
    sortRow->addWidget(ComboBox3, 1);
    column->addLayout(sortRow);

    static_cast<QHBoxLayout*>(layout())->addWidget(left);

    connect(SpeedButton4, &QPushButton::clicked, this, &TeachersPage::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TeachersPage::SpeedButton5Click);
    connect(SpeedButton35, &QToolButton::clicked, this, &TeachersPage::SpeedButton35Click);
    // QComboBox::activated comes only from the user's choice. Setting the index from code
    // therefore doesn't sort or open the qualification dialog.
    connect(ComboBox3, &QComboBox::activated, this, &TeachersPage::ComboBox3Change);
}

void TeachersPage::BuildCard()
{
    Card = new QFrame(this);
    Card->setObjectName(QStringLiteral("Panel_card"));
    Card->setFrameShape(QFrame::StyledPanel);
    Card->setMaximumWidth(560);
    auto* grid = new QGridLayout(Card);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(10);

    // Counts the grid rows: the caption uses the row as it is, and the control beside it moves the
    // count on. A new field fits in anywhere without renumbering the rest.
    int row = 0;
    grid->addWidget(Caption(QStringLiteral("Tytuł:"), Card), row, 0);
    ComboBox1 = new QComboBox(Card);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The item index is what gets stored as the teacher's Title, so the order of these texts is
    // part of the data's meaning.
    ComboBox1->addItems(TeacherTitleTexts());
    grid->addWidget(ComboBox1, row++, 1);

    grid->addWidget(Caption(QStringLiteral("Imię:"), Card), row, 0);
    Edit2 = new QLineEdit(Card);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The limit cuts text set by code as well as typed text. The surname below follows the same
    // rule with its own capacity.
    Edit2->setMaxLength(ShortString<25>::Capacity);
    grid->addWidget(Edit2, row++, 1);

    grid->addWidget(Caption(QStringLiteral("Nazwisko:"), Card), row, 0);
    Edit3 = new QLineEdit(Card);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(ShortString<55>::Capacity);
    grid->addWidget(Edit3, row++, 1);

    grid->addWidget(Caption(QStringLiteral("Kwalifikacje:"), Card), row, 0, Qt::AlignTop);
    CheckListBox1 = new QListWidget(Card);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setItemDelegate(new CheckListDelegate(false, CheckListBox1));
    CheckListBox1->setMinimumHeight(150);
    grid->addWidget(CheckListBox1, row++, 1);
    // The counter has already moved past the list, so row - 1 is the list's own row, which gets
    // the spare height.
    grid->setRowStretch(row - 1, 2);

    auto* profileButtons = new QHBoxLayout;
    SpeedButton13 = new QPushButton(QStringLiteral("Nowy &profil"), Card);
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    SpeedButton14 = new QPushButton(QStringLiteral("Usuń p&rofil"), Card);
    SpeedButton14->setObjectName(QStringLiteral("SpeedButton14"));
    profileButtons->addWidget(SpeedButton13);
    profileButtons->addWidget(SpeedButton14);
    profileButtons->addStretch(1);
    grid->addLayout(profileButtons, row++, 1);

    grid->addWidget(Caption(QStringLiteral("Staż pracy (w latach):"), Card), row, 0);
    SpinEdit2 = new QSpinBox(Card);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    // setValue clamps to this range: a stored seniority of 120 appears as 100, while the teacher
    // keeps 120 until the field is edited.
    SpinEdit2->setRange(0, 100);
    SpinEdit2->setMaximumWidth(80);
    grid->addWidget(SpinEdit2, row++, 1, Qt::AlignLeft);

    grid->addWidget(Caption(QStringLiteral("Wychowawca klas:"), Card), row, 0, Qt::AlignTop);
    ListBox1 = new QListWidget(Card);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setItemDelegate(new CheckListDelegate(true, ListBox1));
    ListBox1->setMaximumHeight(90);
    grid->addWidget(ListBox1, row++, 1);

    grid->addWidget(Caption(QStringLiteral("Godziny pracy:"), Card), row, 0, Qt::AlignTop);
    auto* hours = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("opcjonalnie, proponowane przez nauczyciela"), Card);
    hours->addWidget(note);
    Label19 = new QLabel(QStringLiteral("Normalne 8:00 - 16:00"), Card);
    Label19->setObjectName(QStringLiteral("Label19"));
    hours->addWidget(Label19);
    SpeedButton12 = new QPushButton(QStringLiteral("&Zdefiniuj"), Card);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    hours->addWidget(SpeedButton12, 0, Qt::AlignRight);
    grid->addLayout(hours, row++, 1);

    // The card, and under it the start text in its frame.
    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(Card);
    auto* Shape10 = new QFrame(right);
    Shape10->setObjectName(QStringLiteral("Shape10"));
    Shape10->setFrameShape(QFrame::Box);
    auto* startLayout = new QVBoxLayout(Shape10);
    startLayout->setContentsMargins(5, 5, 5, 5);
    RichEdit1 = new QTextEdit(Shape10);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    startLayout->addWidget(RichEdit1);
    rightColumn->addWidget(Shape10, 1);
    static_cast<QHBoxLayout*>(layout())->addWidget(right, 1);

    // activated and textEdited report only what the user does, but QSpinBox::textChanged and
    // QListWidget::itemChanged also fire for changes made by code. Code that fills those two needs
    // a signal blocker, or the FillingControls flag that their handlers test.
    connect(ComboBox1, &QComboBox::activated, this, [this] { CardFieldEdited(CardField::Title); });
    connect(Edit2, &QLineEdit::textEdited, this, [this] { CardFieldEdited(CardField::FirstName); });
    connect(Edit3, &QLineEdit::textEdited, this, [this] { CardFieldEdited(CardField::Surname); });
    connect(SpinEdit2, &QSpinBox::textChanged, this, [this] { CardFieldEdited(CardField::Seniority); });
    // itemChanged covers any change to an item, its text included, not just its tick. The row is
    // looked up here because the handler works with subject indices.
    connect(CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox1ClickCheck(CheckListBox1->row(item)); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, &TeachersPage::CheckListBox1DblClick);
    connect(SpeedButton12, &QPushButton::clicked, this, &TeachersPage::SpeedButton12Click);
    connect(CheckListBox1, &QListWidget::itemSelectionChanged, this, &TeachersPage::QualificationSelectionChanged);
    connect(SpeedButton13, &QPushButton::clicked, this, &TeachersPage::NewProfileRequested);
    connect(SpeedButton14, &QPushButton::clicked, this, &TeachersPage::DeleteProfileRequested);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TeachersPage::TutoredStudentListRequested);
    // The filter keeps the text a name field had on entry and puts it back on Escape or when the
    // field is left empty.
    for (QLineEdit* edit : {Edit2, Edit3})
        edit->installEventFilter(this);
    CheckListBox1->installEventFilter(this);
    // Mouse presses arrive at the viewport, while focus and key events go to the list itself, so
    // both need the filter.
    CheckListBox1->viewport()->installEventFilter(this);
}

void TeachersPage::BuildInfoPanel()
{
    Panel28 = new QFrame(this);
    Panel28->setObjectName(QStringLiteral("Panel28"));
    Panel28->setFrameShape(QFrame::StyledPanel);
    Panel28->setMinimumWidth(250);
    Panel28->setMaximumWidth(420);
    // This local name hides QWidget::layout(), which is why the page's own layout is reached
    // through this->layout() below.
    auto* layout = new QVBoxLayout(Panel28);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(Caption(QStringLiteral("Dodatkowe informacje"), Panel28));
    Label38 = new QLabel(Panel28);
    Label38->setObjectName(QStringLiteral("Label38"));
    Label38->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this QLabel guesses the format, and a name that looks like markup would be rendered
    // instead of shown as typed.
    Label38->setTextFormat(Qt::PlainText);
    layout->addWidget(Label38, 1);
    SpeedButton54 = new QPushButton(QStringLiteral("Plan zajęć"), Panel28);
    SpeedButton54->setObjectName(QStringLiteral("SpeedButton54"));
    SpeedButton42 = new QPushButton(QStringLiteral("Drukuj plan zajęć"), Panel28);
    SpeedButton42->setObjectName(QStringLiteral("SpeedButton42"));
    SpeedButton43 = new QPushButton(QStringLiteral("Lista uczniów"), Panel28);
    SpeedButton43->setObjectName(QStringLiteral("SpeedButton43"));
    for (QPushButton* button : {SpeedButton54, SpeedButton42, SpeedButton43})
        layout->addWidget(button);
    connect(SpeedButton54, &QPushButton::clicked, this, &TeachersPage::TeacherPlanRequested);
    connect(SpeedButton42, &QPushButton::clicked, this, &TeachersPage::TeacherPlanPrintRequested);
    connect(SpeedButton43, &QPushButton::clicked, this, &TeachersPage::TutoredStudentListRequested);
    static_cast<QHBoxLayout*>(this->layout())->addWidget(Panel28, 1);
    static_cast<QHBoxLayout*>(this->layout())->addStretch(0);
}

void TeachersPage::LoadStartText(const QString& programFolder)
{
    // With no help file the box is left as it is and no message appears. A file that exists but
    // can't be read does bring a message and empties the box.
    const QString path = QDir(programFolder).filePath(QStringLiteral("pomoc.rtf"));
    if (!QFileInfo::exists(path))
        return;
    // The box is given the start section alone, so a large help file is
    // never laid out in it.
    switch (LoadHelpSection(path, QStringLiteral("Jak rozpocząć pracę z programem?"), *RichEdit1->document())) {
    case HelpSectionLoad::Loaded:
        break;
    case HelpSectionLoad::Unreadable:
        ShowMessageOk(HelpFileBusyText());
        RichEdit1->clear();
        break;
    case HelpSectionLoad::NoSection: // nothing rather than all
        RichEdit1->clear();
        break;
    }
}

// --- state ---

int TeachersPage::SelectedRow() const
{
    return StringGrid1->Row();
}

int TeachersPage::SelectedQualification() const
{
    // In Qt an item can stay current after its selection is gone, so both are tested. The result
    // is a subject index, or -1 when nothing is selected.
    const QListWidgetItem* item = CheckListBox1->currentItem();
    return item && item->isSelected() ? CheckListBox1->row(item) : -1;
}

int TeachersPage::TutoredRow() const
{
    // Gives -1 when no class is current.
    return ListBox1->currentRow();
}

void TeachersPage::UpdateDeleteProfileButton()
{
    // A delete that took the selection away leaves the focus on the list.
    SetEnabledKeepingFocus(SpeedButton14, CheckListBox1->isEnabled() && SelectedQualification() >= 0, CheckListBox1);
}

int TeachersPage::SelectedTeacher() const
{
    // Turns the selected row into an index into Teachers. With TeacherOrder {2, 0, 1}, row 0 is
    // teacher 2. An empty project still has one blank grid row, and for that row 0 is not below
    // the size 0, so the result is -1.
    const int row = SelectedRow();
    if (row < 0 || row >= d_.TeacherOrder.size())
        return -1;
    const int teacher = d_.TeacherOrder[row];
    return teacher >= 0 && teacher < d_.Teachers.size() ? teacher : -1;
}

// Points into the project's own list, so a write through it changes the project at once. Use it
// immediately and don't keep it across an add or a delete. Null means that no teacher is selected.
Tnauczyciel* TeachersPage::CardTeacher()
{
    const int teacher = SelectedTeacher();
    return teacher < 0 ? nullptr : &d_.Teachers[teacher];
}

void TeachersPage::SetTeacherRowCount()
{
    // The grid keeps one row even when the list is empty.
    StringGrid1->SetRowCount(qMax(1, int(d_.Teachers.size())));
}

void TeachersPage::SelectRow(int row)
{
    // Clamps to the grid's rows: with 5 rows, 7 becomes 4 and -1 becomes 0. The clamp relies on
    // the current row count, so SetTeacherRowCount has to run before a new last row can be
    // selected.
    StringGrid1->SetSelection(0, qBound(0, row, StringGrid1->RowCount() - 1));
}

void TeachersPage::RepaintList()
{
    StringGrid1->InvalidateGrid();
}

// The class tool hears of a replaced project itself and refills its tutor
// box then, so the list's change is not told again.
void TeachersPage::AfterProjectChanged()
{
    // Comes first because the cards shown later tick rows by subject index, and those rows must
    // belong to the new project's subjects.
    RefillQualificationList();
    {
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setCurrentIndex(SortByTitle);
    }
    // Rows are read through TeacherOrder, so the new order has to be there before the grid is
    // resized and a row is selected.
    SortTeachers(SortByTitle);
    SetTeacherRowCount();
    StringGrid1->SetTopRow(0);
    const bool any = !d_.Teachers.isEmpty();
    // The delete button isn't among the controls that EnableTeacherControls switches, so each
    // caller sets it separately.
    SpeedButton5->setEnabled(any);
    EnableTeacherControls(1, any);
    if (any) {
        StringGrid1->SelectCell(0, 0);
    } else {
        SelectRow(0);
        Panel28->hide();
    }
    RepaintList();
}

void TeachersPage::ShowPageContents()
{
    // An empty project has no teacher whose lesson information could be shown. Otherwise the
    // selected row is shown again, which also refreshes the information panel.
    if (d_.Teachers.isEmpty())
        Panel28->hide();
    else
        ShowTeacher(SelectedRow());
    // Other commands may have changed what the rows show (seniority, titles).
    RepaintList();
}

void TeachersPage::RefillQualificationList()
{
    // Setting flags and check states on an item already in the list emits itemChanged. Unblocked,
    // that would reach CheckListBox1ClickCheck and be taken for the user clearing the shown
    // teacher's ticks.
    const QSignalBlocker blocker(CheckListBox1);
    CheckListBox1->clear();
    // One item for each subject in the order of Subjects, which makes the row number equal to the
    // subject index. ShowTeacher, CheckListBox1ClickCheck and the renaming all rely on that.
    for (const Tprzedmiot& subject : std::as_const(d_.Subjects)) {
        auto* item = new QListWidgetItem(subject.ShortName.str(), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TeachersPage::SortTeachers(int mode)
{
    // The qualified name is needed: a plain SortTeachers would find this method itself.
    quib::SortTeachers(d_, mode);
}

void TeachersPage::ShowTeacher(int row)
{
    // A row outside the order, or an order entry outside Teachers, leaves the card unchanged.
    // These returns stand before FillingControls is set, so they can't leave it on.
    if (row < 0 || row >= d_.TeacherOrder.size())
        return;
    const int t = d_.TeacherOrder[row];
    if (t < 0 || t >= d_.Teachers.size())
        return;
    const Tnauczyciel& teacher = d_.Teachers[t];
    // A different count means that the subjects have changed since the last refill, and the rows
    // would no longer match the subject indices.
    if (CheckListBox1->count() != d_.Subjects.size())
        RefillQualificationList();

    // Set while the card is filled, so that CardFieldEdited and CheckListBox1ClickCheck return at
    // once. Otherwise loading one field could store the half-filled card into the teacher.
    FillingControls = true;
    {
        const QSignalBlocker b1(ComboBox1);
        const QSignalBlocker b2(Edit2);
        const QSignalBlocker b3(Edit3);
        const QSignalBlocker b4(SpinEdit2);
        const QSignalBlocker b5(CheckListBox1);
        // A title beyond the known texts leaves the box with no choice. The title's store rule
        // then finds index -1 and keeps the teacher's number.
        ComboBox1->setCurrentIndex(teacher.Title < ComboBox1->count() ? teacher.Title : -1);
        Edit2->setText(teacher.FirstName);
        Edit3->setText(teacher.Surname);
        SpinEdit2->setValue(teacher.Seniority);
        ShowTeacherWorkHours(t);
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
        // Bounds the count before it is used to index the fixed-size array: a stored -1 gives no
        // turns, and a count above MaxQualifications stops at the maximum. The tutored classes
        // below are bounded the same way.
        const int used = qBound(0, teacher.QualificationCount, MaxQualifications);
        for (int i = 0; i < used; ++i) {
            const int subject = teacher.Qualifications[std::size_t(i)];
            // Entries that name no existing subject are passed over, since item() would return
            // null for them.
            if (subject >= 0 && subject < CheckListBox1->count())
                CheckListBox1->item(subject)->setCheckState(Qt::Checked);
        }
        ListBox1->clear();
        const int tutored = qBound(0, teacher.TutoredCount, MaxTutoredClasses);
        for (int i = 0; i < tutored; ++i)
            ListBox1->addItem(TutoredClassText(d_, teacher.TutoredClasses[std::size_t(i)]));
    }
    // On a screen narrower than the limit the panel stays hidden and its text isn't worked out. On
    // a wider one the text is set before the panel is shown.
    if (ScreenWidth() < TutorInfoMinScreenWidth) {
        Panel28->hide();
    } else {
        ShowTutorLessonInfo(t);
        Panel28->show();
    }
    FillingControls = false;
}

void TeachersPage::EnableTeacherControls(int tag, bool enable)
{
    // Only tag 1 has controls on this page; any other value does nothing.
    if (tag != 1)
        return;
    // Disabling also blanks the card, so that nothing of the last teacher stays visible. The title
    // goes back to the first entry, not to an empty choice.
    if (!enable) {
        FillingControls = true;
        const QSignalBlocker b1(ComboBox1);
        const QSignalBlocker b2(Edit2);
        const QSignalBlocker b3(Edit3);
        const QSignalBlocker b4(SpinEdit2);
        const QSignalBlocker b5(CheckListBox1);
        ComboBox1->setCurrentIndex(0);
        Edit2->clear();
        Edit3->clear();
        ListBox1->clear();
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
        SpinEdit2->setValue(0);
        FillingControls = false;
    }
    // The sort box is switched here although it stands under the list and not on the card. The add
    // button is left out, so a teacher can be added to an empty project.
    QWidget* const card[] = {ComboBox3, ComboBox1, Edit2, Edit3, CheckListBox1, SpeedButton13, SpeedButton14,
                             SpinEdit2, ListBox1, SpeedButton12, SpeedButton54, SpeedButton42, SpeedButton43};
    for (QWidget* control : card)
        control->setEnabled(enable);
    // "Usuń p&rofil" also waits for a selected qualification.
    const QListWidgetItem* qualification = CheckListBox1->currentItem();
    // The loop has just enabled or disabled this button with the others; this can only narrow that
    // further, never enable it on a disabled card.
    SpeedButton14->setEnabled(SpeedButton14->isEnabled() && qualification && qualification->isSelected());
    Q_EMIT ProfileButtonsStale();
    // Depends on the project and not on the enable argument. isVisible() is false until the page
    // itself is on screen; until then the panel is on top anyway, since it was created after the
    // grid.
    Panel15->setVisible(d_.Teachers.isEmpty());
    if (Panel15->isVisible())
        Panel15->raise();
}

void TeachersPage::ShowTutorLessonInfo(int teacher)
{
    Label38->setText(TutorLessonInfo(d_, teacher));
}

void TeachersPage::ShowTeacherWorkHours(int teacher)
{
    if (teacher < 0 || teacher >= d_.Teachers.size())
        return;
    Label19->setText(WorkHoursSummary(d_.Teachers[teacher]));
}

// --- the list ---

bool TeachersPage::StringGrid1SelectCell(int, int row)
{
    // Uses the row handed in, so the card doesn't depend on the grid's own Row() having moved yet.
    // With no teachers the one blank row has nothing to show.
    if (!d_.Teachers.isEmpty())
        ShowTeacher(row);
    return true;
}

void TeachersPage::StringGrid1DrawCell(QPainter& painter, int, int row, const QRect& rect, const GridDrawState& state)
{
    // Painted before any check, so the blank row of an empty list and rows with no valid teacher
    // still come out white.
    painter.fillRect(rect, Qt::white);
    if (d_.Teachers.isEmpty() || row < 0 || row >= d_.TeacherOrder.size())
        return;
    const int t = d_.TeacherOrder[row];
    if (t < 0 || t >= d_.Teachers.size())
        return;
    const Tnauczyciel& teacher = d_.Teachers[t];
    if (state.Selected)
        painter.fillRect(rect, ListSelectionColour());

    // The picture's white leaves the background as it is, as an AND would.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawPixmap(rect.topLeft(), TitlePictureFor(teacher.Title));
    // Brings back normal painting, so that the text isn't multiplied onto the row as well.
    painter.restore();

    QFont normal(QStringLiteral("Tahoma"), 8);
    QFont bold = normal;
    bold.setBold(true);
    painter.setPen(Qt::black);
    const QString title = TeacherTitleText(teacher.Title);
    painter.setFont(normal);
    const int left = rect.left();
    const int top = rect.top();
    // Text starts 35 from the left, past the 32-pixel picture, and stops 2 short of the right
    // edge: a row 300 wide gives 263, running from 35 to 298.
    const int textWidth = rect.width() - 37;
    painter.drawText(QRect(left + 35, top + 3, textWidth, 14), Qt::AlignLeft | Qt::AlignTop, title);
    // Measured in the same normal font the title is drawn in, since the bold name follows it on
    // the same line. A title 22 wide in a row of 300 puts the name at 59 with 241 left; qMax keeps
    // that width from going negative after a long title.
    const int titleWidth = QFontMetrics(normal).horizontalAdvance(title);
    painter.setFont(bold);
    painter.drawText(QRect(left + titleWidth + 37, top + 3, qMax(0, rect.width() - titleWidth - 37), 14),
                     Qt::AlignLeft | Qt::AlignTop, TeacherListName(teacher, SpeedButton35->isChecked()));
    painter.setFont(normal);
    painter.drawText(QRect(left + 35, top + 18, textWidth, 14), Qt::AlignLeft | Qt::AlignTop,
                     TeacherSeniorityText(teacher));
}

void TeachersPage::SpeedButton35Click()
{
    // The button's state is read while a row is drawn, so a repaint is enough. Only the display of
    // the names changes, not the order of the teachers.
    RepaintList();
}

void TeachersPage::Panel15DblClick()
{
    SpeedButton4Click();
}

void TeachersPage::SpeedButton4Click()
{
    // Checked before the dialog opens, so the user doesn't type a name that can't be taken.
    if (d_.Teachers.size() >= MaxTeachers) {
        ShowMessageOk(TeacherLimitMessage());
        return;
    }
    {
        TAdd_nauczyciel dialog(window());
        if (dialog.exec() == QDialog::Accepted) {
            const int added = AddTeacher(d_, dialog.ChosenTitle(), dialog.FirstName(), dialog.Surname());
            // The row count has to grow before SelectRow, which clamps to it; otherwise a teacher
            // sorted to the end would select the row above.
            SetTeacherRowCount();
            // Uses the mode chosen at the moment. For the qualification mode this sorts by the
            // keys stored earlier and doesn't ask for them again.
            SortTeachers(ComboBox3->currentIndex());
            SpeedButton5->setEnabled(true);
            // AddTeacher returns an index into Teachers, and sorting may place it in any row: with
            // index 3 and TeacherOrder {1, 3, 0, 2} the new teacher is in row 1.
            const int row = int(d_.TeacherOrder.indexOf(added));
            SelectRow(row < 0 ? 0 : row);
            EnableTeacherControls(1, true);
        }
    }
    // From here on the steps run after a cancelled dialog too, so a listener can't take this
    // signal as proof of a new teacher.
    Q_EMIT TeacherListChanged();
    RepaintList();
    if (!d_.Teachers.isEmpty())
        ShowTeacher(SelectedRow());
}

void TeachersPage::SpeedButton5Click()
{
    // The index is taken before the question, and any answer but the first leaves the project as
    // it was.
    const int teacher = SelectedTeacher();
    if (teacher < 0)
        return;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć nauczyciela z powyższej listy?")) != AnswerFirst)
        return;
    DeleteTeacher(d_, teacher);
    // Deleting changes which teachers the rows stand for, so the order is rebuilt and the grid
    // resized before listeners are told; they then meet a list that agrees with itself.
    SortTeachers(ComboBox3->currentIndex());
    SetTeacherRowCount();
    Q_EMIT TeacherListChanged();
    if (d_.Teachers.isEmpty()) {
        SpeedButton5->setEnabled(false);
        Panel28->hide();
        SelectRow(0);
        // Empties the card and, as no teachers are left, brings the hint panel back over the list.
        EnableTeacherControls(1, false);
    } else {
        SpeedButton5->setEnabled(true);
        EnableTeacherControls(1, true);
        // The selected row now stands for another teacher, so the card has to be filled afresh
        // even though the row number may be the same.
        ShowTeacher(SelectedRow());
    }
    RepaintList();
}

void TeachersPage::ComboBox3Change()
{
    const int mode = ComboBox3->currentIndex();
    // This mode needs the subjects to sort by, so it asks for them first. The ticked ones are kept
    // in the project and serve the later sorts after an add or a delete.
    if (mode == SortByQualification) {
        QStringList names;
        for (const Tprzedmiot& subject : std::as_const(d_.Subjects))
            names.append(subject.ShortName.str());
        TKsortuj dialog(names, window());
        if (dialog.exec() == QDialog::Accepted) {
            d_.QualificationSortKeys = dialog.TickedSubjects();
            SortTeachers(SortByQualification);
        } else {
            const QSignalBlocker blocker(ComboBox3);
            // A cancelled dialog falls back to sorting by title, not to the mode chosen before,
            // and the box is set to match.
            ComboBox3->setCurrentIndex(SortByTitle);
            SortTeachers(SortByTitle);
        }
    } else if (mode >= 0) {
        SortTeachers(mode);
    }
    // Sorting moves teachers under a selection that keeps its row number, so the card must follow
    // whoever is in that row now.
    if (!d_.Teachers.isEmpty())
        ShowTeacher(SelectedRow());
    RepaintList();
    StringGrid1->setFocus();
}

// --- the card ---

namespace {

// The card's fields in the order of TeachersPage::CardField: each stores its
// control's value into the shown teacher, false when the control holds none
// (no title chosen, no number typed); a name field renames the teacher in
// the lists that name the teachers.
struct CardFieldRule {
    bool (*Store)(const TeachersPage& page, Tnauczyciel& t);
    bool Renames;
};

const CardFieldRule CardFieldRules[] = {
    {[](const TeachersPage& page, Tnauczyciel& t) {
         if (page.ComboBox1->currentIndex() < 0)
             return false;
         // The test above matters for this cast: -1 would turn into 65535.
         t.Title = quint16(page.ComboBox1->currentIndex());
         return true;
     },
     true},
    {[](const TeachersPage& page, Tnauczyciel& t) {
         // Stores an empty name as well while the user is typing. The event filter puts the old
         // name back when the field is left empty.
         t.FirstName = page.Edit2->text();
         return true;
     },
     true},
    {[](const TeachersPage& page, Tnauczyciel& t) {
         t.Surname = page.Edit3->text();
         return true;
     },
     true},
    {[](const TeachersPage& page, Tnauczyciel& t) {
         // Reads the text as typed rather than the box's value, so text that isn't a number leaves
         // the stored years untouched.
         const qint32 years = ParseNonNegativeInt(page.SpinEdit2->cleanText());
         if (years == NotANumber)
             return false;
         t.Seniority = years;
         return true;
     },
     false},
};
// CardFieldEdited indexes the table by the enum, so a field added before Seniority without its
// rule stops the build. Only the count is checked; the order has to be kept by hand.
static_assert(std::size(CardFieldRules) == size_t(TeachersPage::CardField::Seniority) + 1);

} // namespace

void TeachersPage::CardFieldEdited(CardField field)
{
    // The order of the checks matters: nothing is stored while the card is being filled, with no
    // teacher selected or with no usable value, and then neither the repaint nor the signal
    // follows.
    if (FillingControls)
        return;
    const CardFieldRule& rule = CardFieldRules[size_t(field)];
    Tnauczyciel* t = CardTeacher();
    if (!t || !rule.Store(*this, *t))
        return;
    // Only repaints: the list isn't sorted again, so the row doesn't move away while its name is
    // being typed.
    RepaintList();
    if (rule.Renames)
        Q_EMIT TeacherRenamed();
}

void TeachersPage::NameEditEnter(QLineEdit* edit)
{
    // One backup serves both name fields, because only one has the focus at a time and Qt sends
    // the old field's FocusOut before the new one's FocusIn.
    NameEditBackup = edit->text();
}

void TeachersPage::NameEditRestore(QLineEdit* edit)
{
    // setText doesn't emit textEdited, so the restored name has to be stored by the explicit call
    // below. Without it the field would show "Anna" while the teacher kept the empty name.
    edit->setText(NameEditBackup);
    CardFieldEdited(edit == Edit2 ? CardField::FirstName : CardField::Surname);
}

void TeachersPage::CheckListBox1ClickCheck(int item)
{
    if (FillingControls || item < 0)
        return;
    const int teacher = SelectedTeacher();
    if (teacher < 0)
        return;
    // Takes the state of the whole list after the click; position i is subject i.
    QList<bool> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked.append(CheckListBox1->item(i)->checkState() == Qt::Checked);
    switch (ClickQualification(d_, teacher, item, ticked)) {
    case QualificationClickResult::Reserved: {
        // Subject 0 gets its tick back. The blocker keeps that from coming in here again as a new
        // click.
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(0)->setCheckState(Qt::Checked);
        ShowMessageOk(ReservedQualificationMessage());
        break;
    }
    case QualificationClickResult::TooMany:
        ShowMessageOk(TooManyQualificationsMessage());
        break;
    case QualificationClickResult::Stored:
        break;
    }
}

void TeachersPage::CheckListBox1DblClick()
{
    const int item = CheckListBox1->currentRow();
    // Leaves out -1, which means no current row, and also row 0, the subject whose tick
    // CheckListBox1ClickCheck restores; double-clicking that one does nothing.
    if (item <= 0 || item >= d_.Subjects.size())
        return;
    const QString current = d_.Subjects[item].ShortName.str();
    QString typed;
    // After "Anuluj" the text is the current name, which renames to itself.
    InputQueryDefault(QStringLiteral("Zmień nazwę kwalifikacji nauczyciela"), QStringLiteral("Wprowadź nową nazwę"),
                      current, typed);
    switch (RenameQualification(d_, item, typed)) {
    case QualificationRenameResult::Renamed: {
        // A new text emits itemChanged just as a tick does, and without the blocker the renaming
        // would be handled as a click on the qualification. The text is read back from the
        // subject, so the list shows what was stored.
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(item)->setText(d_.Subjects[item].ShortName.str());
        Q_EMIT SubjectRenamed(item);
        break;
    }
    case QualificationRenameResult::Duplicate:
        ShowMessageOk(DuplicateQualificationMessage());
        break;
    case QualificationRenameResult::Unchanged:
        break;
    }
}

void TeachersPage::SpeedButton12Click()
{
    const int teacher = SelectedTeacher();
    if (teacher < 0)
        return;
    // The dialog works on a form opened from the teacher's hours. Only acceptance writes the form
    // back, and then the summary on the card is renewed.
    Tgodziny dialog(WorkHoursForm::Open(d_.Teachers[teacher]), window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.Form().WriteTo(d_.Teachers[teacher]);
    ShowTeacherWorkHours(teacher);
}

// --- events ---

bool TeachersPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The only event this filter consumes; the others it looks at go on to their widgets.
    if ((watched == Panel15 || watched == Label20) && type == QEvent::MouseButtonDblClick) {
        Panel15DblClick();
        return true;
    }
    // The events after which the profile buttons may be out of date: focus coming or going, a
    // click or a key.
    if ((watched == CheckListBox1 || watched == CheckListBox1->viewport())
        && (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::MouseButtonPress
            || type == QEvent::KeyPress)) {
        // After the list has handled the event, so the selection is the new one.
        QTimer::singleShot(0, this, &TeachersPage::ProfileButtonsStale);
    }
    // The viewport already has its new size when the resize event arrives, so its width can be
    // used directly.
    if (watched == StringGrid1->viewport() && type == QEvent::Resize) {
        StringGrid1->SetColWidth(0, StringGrid1->viewport()->width());
    }
    if (watched == Edit2 || watched == Edit3) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // Qt also sends FocusIn when the window becomes active again, so the text Escape returns
        // to is the one from the latest such moment.
        if (type == QEvent::FocusIn) {
            NameEditEnter(edit);
        } else if (type == QEvent::FocusOut) {
            if (edit->text().isEmpty())
                NameEditRestore(edit);
        } else if (type == QEvent::KeyRelease) {
            // Acts on the release and skips auto-repeat, so holding Escape down restores the name
            // once, when the key is let go.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                NameEditRestore(edit);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quib
