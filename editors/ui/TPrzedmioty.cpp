/*
 * Edits the lessons of one class in a draft that is handed over when Ok is pressed. A row number
 * serves as index into the project's subjects and into the draft's ticks and hours alike, so the
 * rows are rebuilt after a subject is added or deleted. A tick, the spin box and the radio buttons
 * each write the draft, then bring the other controls into line. That second step runs with
 * signals blocked or guard_ set, otherwise one edit would come back as another. The subject
 * buttons work on the project's own subject list.
 */
#include "editors/ui/TPrzedmioty.h"

#include "school/ProjectEvents.h"

#include "editors/ClassTool.h"
#include "editors/ui/CheckListDelegate.h"
#include "platform/PrintFonts.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>

namespace quib {

namespace {

// A subject row: the check box, a square in the subject's colour framed
// grey, the short name.
class SubjectRowDelegate : public QStyledItemDelegate {
public:
    // Only a reference is kept, so the project data must outlive the list that uses this delegate.
    SubjectRowDelegate(const ProjectData& d, QObject* parent) : QStyledItemDelegate(parent), d_(d) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // The box is drawn where the style puts it, because QStyledItemDelegate tests clicks on
        // the check box against this same rectangle.
        const QRect checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
        QRect r = item.rect;
        // From here on r is the row without its check box, so the selection colour does not run
        // under the box.
        r.setLeft(checkRect.right() + 1);
        p->save();
        p->fillRect(item.rect, Qt::white);
        p->fillRect(r, (item.state & QStyle::State_Selected) ? ListSelectionColour() : QColor(Qt::white));
        QStyleOptionViewItem check(item);
        check.rect = checkRect;
        check.state &= ~QStyle::State_HasFocus;
        // The indicator primitive takes its tick from the On and Off flags, not from checkState.
        check.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p, widget);
        const int row = index.row();
        // The colour is read from the project at paint time; a row without a matching subject is
        // painted without its square.
        if (row >= 0 && row < d_.Subjects.size()) {
            // In a row 19 pixels high the square is 9 wide and 13 high. Its outline ends 12 pixels
            // from the left of r, just short of the text, which starts at 15.
            const QRect square(r.left() + 3, r.top() + 3, 9, r.height() - 6);
            p->fillRect(square, ToQColor(ColourRef(d_.Subjects[row].Colour)));
            p->setPen(Qt::gray);
            p->drawRect(square);
        }
        p->setPen(Qt::black);
        p->setFont(item.font);
        p->drawText(r.adjusted(15, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.text);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Leaves room for the text, which is drawn one pixel down: a font 14 pixels high gives a
        // row of at least 17.
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 3));
        return size;
    }

private:
    const ProjectData& d_;
};

// Makes a placed button. With autoDefault off, QDialog does not choose it as the default button by
// itself.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

// Radio buttons made with the same parent exclude each other, so checking one unchecks the
// previous one.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(geometry);
    return r;
}

} // namespace

// When the class entry is not found the draft stays as default constructed, and the rows then
// appear unticked. The widgets are created first, then the rows are filled, and the signals are
// connected last, so that filling runs no handler.
TPrzedmioty::TPrzedmioty(ProjectEvents& session, int cohort, int classIndex, QWidget* parent)
    : FramedDialog(parent), session_(session), d_(session.Data()), cohort_(cohort), classIndex_(classIndex)
{
    setObjectName(QStringLiteral("Przedmioty"));
    setWindowTitle(QStringLiteral("Wykaz przedmiotów nauczania "));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(470, 440);
    if (const Tklasa* entry = Entry())
        draft_ = OpenCurriculumDraft(d_, *entry);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(10, 38, 230, 390);
    CheckListBox1->setItemDelegate(new SubjectRowDelegate(d_, CheckListBox1));
    // Keys arrive at the list itself but mouse events at its viewport, so eventFilter has to watch
    // both.
    CheckListBox1->installEventFilter(this);
    CheckListBox1->viewport()->installEventFilter(this);

    const int x = 252;
    const int w = 208;
    auto* title = new QLabel(QStringLiteral("Ustal ile zajęć"), this);
    title->setGeometry(x, 38, w, 16);
    title->setToolTip(
        QStringLiteral("Ilość godzin przeznaczonych dla danego przedmiotu tygodniowo\n(razem z zajęciami co dwa "
                       "tygodnie i podziałem klasy na grupy)"));
    RadioButton1 = Radio(this, "RadioButton1", QStringLiteral("dodaj"), QRect(x, 58, 70, 20));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin box holds only weekly counts; the negative values for rarer lessons are expressed
    // by the radio buttons.
    SpinEdit1->setRange(0, 255);
    SpinEdit1->setGeometry(x + 74, 56, 60, 24);
    RadioButton5 = Radio(this, "RadioButton5", QStringLiteral("bez tego przedmiotu"), QRect(x, 84, w, 20));
    // These three share one place and are hidden, yet they stay in the exclusive group, so
    // SetChoice can still check them for a stored negative value.
    RadioButton2 = Radio(this, "RadioButton2", QStringLiteral("raz na dwa tygodnie"), QRect(x, 108, w, 20));
    RadioButton3 = Radio(this, "RadioButton3", QStringLiteral("raz na trzy tygodnie"), QRect(x, 108, w, 20));
    RadioButton4 = Radio(this, "RadioButton4", QStringLiteral("raz na cztery tygodnie"), QRect(x, 108, w, 20));
    for (QRadioButton* hidden : {RadioButton2, RadioButton3, RadioButton4})
        hidden->hide();
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(x, 112, w, 18);
    auto* help
        = new QLabel(QStringLiteral("Zaznacz przedmioty, których uczy się w tej klasie, i ustal dla każdego z nich "
                                    "tygodniową liczbę zajęć."),
                     this);
    help->setWordWrap(true);
    help->setGeometry(x, 136, w, 64);

    BitBtn3 = Button(this, "BitBtn3", QStringLiteral("Nowy przedmiot"), QRect(x, 210, w, 26));
    BitBtn4 = Button(this, "BitBtn4", QStringLiteral("Usuń przedmiot"), QRect(x, 240, w, 26));
    BitBtn5 = Button(this, "BitBtn5", QStringLiteral("Zmień nazwę"), QRect(x, 270, w, 26));
    BitBtn6 = Button(this, "BitBtn6", QStringLiteral("Zmień kolor"), QRect(x, 300, w, 26));
    BitBtn2 = Button(this, "BitBtn2", QStringLiteral("Anuluj"), QRect(x, 400, 100, 28));
    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("Ok"), QRect(x + 108, 400, 100, 28));

    // RefillRows also updates the buttons and radio buttons, so it has to come after all of them
    // are created.
    RefillRows(-1);

    // itemChanged is emitted for any change of an item, its text included; code that changes items
    // itself therefore blocks the list's signals.
    connect(CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox1ClickCheck(CheckListBox1->row(item)); });
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this] { CheckListBox1MouseDown(); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this] { BitBtn5Click(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TPrzedmioty::SpinEdit1Change);
    // A switch of choice emits toggled twice, once for the button going off and once for the one
    // going on; only the latter is acted on.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton1Click();
    });
    // The stored value is one less than the number of weeks, negated: two weeks give -1, three
    // give -2 and four give -3.
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioWeeksClick(-1);
    });
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioWeeksClick(-2);
    });
    connect(RadioButton4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioWeeksClick(-3);
    });
    connect(RadioButton5, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton5Click();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TPrzedmioty::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TPrzedmioty::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TPrzedmioty::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TPrzedmioty::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TPrzedmioty::BitBtn6Click);
}

TPrzedmioty::~TPrzedmioty() = default;

// The entry is looked up anew on each call instead of being kept as a pointer; the result can be
// null, and the callers test for it.
Tklasa* TPrzedmioty::Entry()
{
    return EntryAt(d_, cohort_, classIndex_);
}

// The total is first written here; until the dialog is shown Label3 is empty.
void TPrzedmioty::showEvent(QShowEvent* event)
{
    FramedDialog::showEvent(event);
    UpdateSubjectControls();
    UpdateSubjectHoursTotal();
}

// Refreshes the controls on a release and then passes the event on. The filter runs before the
// list handles the event, so when a release toggles a tick, the old value is shown first and
// CheckListBox1ClickCheck corrects it afterwards.
bool TPrzedmioty::eventFilter(QObject* watched, QEvent* event)
{
    if (CheckListBox1 && (watched == CheckListBox1 || watched == CheckListBox1->viewport())) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease)
            CheckListBox1MouseDown();
    }
    return FramedDialog::eventFilter(watched, event);
}

// The current row can be deselected while staying current, so both are tested; -1 means that no
// subject is chosen.
int TPrzedmioty::SelectedRow() const
{
    const int row = CheckListBox1->currentRow();
    return CheckListBox1->currentItem() && CheckListBox1->currentItem()->isSelected() ? row : -1;
}

// A change of the current row emits currentRowChanged, which loads the row's value into the
// controls through CheckListBox1MouseDown.
void TPrzedmioty::SelectRow(int row)
{
    CheckListBox1->setCurrentRow(row);
}

void TPrzedmioty::RefillRows(int row)
{
    {
        // Without the block each setCheckState would be taken for a tick by the user and written
        // to the class. The list still repaints, as only the widget's own signals are silenced.
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->clear();
        for (int i = 0; i < d_.Subjects.size(); ++i) {
            auto* item = new QListWidgetItem(d_.Subjects[i].ShortName.str(), CheckListBox1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Rows beyond the end of the draft's ticks are shown unticked instead of being read
            // out of range.
            item->setCheckState(i < draft_.Ticked.size() && draft_.Ticked[i] ? Qt::Checked : Qt::Unchecked);
        }
        if (row >= 0 && row < CheckListBox1->count())
            CheckListBox1->setCurrentRow(row);
    }
    UpdateSubjectControls();
}

// Checks a radio button without running its handler, and shows the spin box only for the weekly
// choice. The old guard value is put back, not cleared, because callers such as
// CheckListBox1MouseDown have already set it and still need it.
void TPrzedmioty::SetChoice(QRadioButton* choice)
{
    const bool was = guard_;
    guard_ = true;
    choice->setChecked(true);
    SpinEdit1->setVisible(choice == RadioButton1);
    guard_ = was;
}

// Enables what needs a chosen subject. Without one, the choice falls back to RadioButton5, which
// also hides the spin box; with one, the choice is left alone, so handlers can call this after
// setting it.
void TPrzedmioty::UpdateSubjectControls()
{
    const bool selected = SelectedRow() >= 0;
    for (QWidget* w : {static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(SpinEdit1),
                       static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton4),
                       static_cast<QWidget*>(RadioButton5)})
        w->setEnabled(selected);
    BitBtn5->setEnabled(BitBtn4->isEnabled());
    BitBtn6->setEnabled(BitBtn4->isEnabled());
    if (!selected)
        SetChoice(RadioButton5);
}

void TPrzedmioty::UpdateSubjectHoursTotal()
{
    Label3->setText(QStringLiteral("Razem ") + CurriculumTotalText(draft_));
}

// Shows the chosen row's draft value and writes nothing back. A value of 4 puts 4 in the spin box
// and checks RadioButton1; a value of -2 is clamped to 0 by the spin box's range and checks
// RadioButton3.
void TPrzedmioty::CheckListBox1MouseDown()
{
    const int row = SelectedRow();
    UpdateSubjectControls();
    if (row < 0 || row >= draft_.CurriculumHoursDraft.size())
        return;
    const qint32 value = draft_.CurriculumHoursDraft[row];
    guard_ = true;
    {
        const QSignalBlocker blocker(SpinEdit1);
        SpinEdit1->setValue(value);
    }
    if (value > 0)
        SetChoice(RadioButton1);
    else if (value == -1)
        SetChoice(RadioButton2);
    else if (value == -2)
        SetChoice(RadioButton3);
    else if (value == -3)
        SetChoice(RadioButton4);
    else
        SetChoice(RadioButton5);
    guard_ = false;
}

// Carries a changed tick into the draft and the class entry, then shows the resulting hours.
void TPrzedmioty::CheckListBox1ClickCheck(int row)
{
    if (row < 0 || row >= CheckListBox1->count())
        return;
    Tklasa* entry = Entry();
    if (!entry)
        return;
    // A click on the box selects its row too.
    if (SelectedRow() != row)
        SelectRow(row);
    const bool ticked = CheckListBox1->item(row)->checkState() == Qt::Checked;
    TickCurriculumRow(d_, *entry, draft_, row, ticked);
    if (row == SelectedRow()) {
        guard_ = true;
        {
            const QSignalBlocker blocker(SpinEdit1);
            // Negative values stand for lessons rarer than weekly and have no count to show, so
            // they appear as 0.
            SpinEdit1->setValue(std::max(0, draft_.CurriculumHoursDraft[row]));
        }
        if (!ticked)
            SetChoice(RadioButton5);
        else if (draft_.CurriculumHoursDraft[row] > 0)
            SetChoice(RadioButton1);
        guard_ = false;
    }
    UpdateSubjectHoursTotal();
}

// Handles a number entered by the user; guard_ turns away changes made while the controls are
// being synchronised.
void TPrzedmioty::SpinEdit1Change(int value)
{
    if (guard_)
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    SetChoice(RadioButton1);
    SetCurriculumRowValue(draft_, row, value);
    {
        const QSignalBlocker blocker(CheckListBox1);
        // The tick is taken from the draft, since SetCurriculumRowValue decides what the new
        // number means for it. The list is blocked so that this does not count as a click on the
        // box.
        CheckListBox1->item(row)->setCheckState(draft_.Ticked[row] ? Qt::Checked : Qt::Unchecked);
    }
    UpdateSubjectHoursTotal();
}

// Choosing weekly lessons starts the row at 1. The spin box and the tick are then set silently, as
// the draft already holds the value.
void TPrzedmioty::RadioButton1Click()
{
    if (guard_)
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    SpinEdit1->show();
    ChooseCurriculumValue(draft_, row, 1);
    {
        const QSignalBlocker blocker(SpinEdit1);
        SpinEdit1->setValue(1);
    }
    {
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(row)->setCheckState(Qt::Checked);
    }
    UpdateSubjectControls();
    UpdateSubjectHoursTotal();
}

// Stores one of the negative values -1 to -3 for the row and ticks it; the spin box is hidden
// because no weekly count applies.
void TPrzedmioty::RadioWeeksClick(qint32 value)
{
    if (guard_)
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    SpinEdit1->hide();
    ChooseCurriculumValue(draft_, row, value);
    {
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(row)->setCheckState(Qt::Checked);
    }
    UpdateSubjectControls();
    UpdateSubjectHoursTotal();
}

// The reverse of the other choices: the row is dropped from the draft and its tick removed without
// running the tick handler.
void TPrzedmioty::RadioButton5Click()
{
    if (guard_)
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    SpinEdit1->hide();
    DropCurriculumRow(draft_, row);
    {
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(row)->setCheckState(Qt::Unchecked);
    }
    UpdateSubjectControls();
    UpdateSubjectHoursTotal();
}

// When AcceptCurriculum returns false the dialog stays open with the draft as it is.
void TPrzedmioty::BitBtn1Click()
{
    if (AcceptCurriculum(d_, cohort_, classIndex_, draft_))
        accept();
}

void TPrzedmioty::BitBtn3Click()
{
    if (AddCurriculumSubject(d_, draft_) >= 0) {
        // SelectedRow() is evaluated before RefillRows clears the list, so the same row is
        // selected again and the value on show still belongs to it.
        RefillRows(SelectedRow());
        session_.NotifySubjectsChanged();
    }
    UpdateSubjectHoursTotal();
}

void TPrzedmioty::BitBtn4Click()
{
    if (DeleteCurriculumSubject(d_, draft_, SelectedRow(), &session_)) {
        // No row is selected after a deletion, so the row controls stay disabled until the user
        // picks one.
        RefillRows(-1);
        session_.NotifySubjectsChanged();
    }
    UpdateSubjectHoursTotal();
}

// Only the text of the one item is replaced, which keeps ticks and selection. A refused rename
// returns before the row is used as an index.
void TPrzedmioty::BitBtn5Click()
{
    const int row = SelectedRow();
    if (!RenameCurriculumSubject(d_, row))
        return;
    {
        // setText emits itemChanged, which would otherwise be handled as a tick.
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(row)->setText(d_.Subjects[row].ShortName.str());
    }
    session_.NotifySubjectsChanged();
}

void TPrzedmioty::BitBtn6Click()
{
    const int row = SelectedRow();
    if (row < 0 || row >= d_.Subjects.size())
        return;
    // A cancelled colour dialog returns an invalid colour, and the subject then keeps its old one.
    const QColor c = QColorDialog::getColor(Qt::white, this, QString(), QColorDialog::DontUseNativeDialog);
    if (c.isValid())
        d_.Subjects[row].Colour = qint32(FromQColor(c));
    // The items themselves have not changed, so the list must be told to repaint; the delegate
    // then reads the new colour from the project.
    CheckListBox1->viewport()->update();
}

} // namespace quib
