/*
 * Edits the subject list on drafts held in the project and copies them back on Ok. The list items
 * carry no data: the row delegate reads the drafts while painting, so a handler that edits a draft
 * only has to ask for a repaint, while a change in the number of drafts needs RefillRows.
 * Selecting a row brings its flag and scale into the controls on the right and enables them. The
 * constructor opens the drafts and done empties them, so whatever is to be kept must be copied
 * back before done runs.
 */
#include "editors/ui/Tedycjaprofili.h"

#include <algorithm>

#include "editors/ProfileEditor.h"
#include "editors/ui/CheckListDelegate.h"
#include "platform/PrintFonts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace quib {

namespace {

constexpr int RowHeight = 16;

// One row per draft in columns: number, colour, obligatory, names, scale.
class ProfileRowDelegate : public QStyledItemDelegate {
public:
    ProfileRowDelegate(const ProjectData& d, QObject* parent) : QStyledItemDelegate(parent), d_(d) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        // The list keeps its items when done empties the drafts, so a late paint can ask for a row
        // that has no draft any more.
        if (row < 0 || row >= d_.SubjectDrafts.size())
            return;
        const Tprzedmiot& s = d_.SubjectDrafts[row];
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, (option.state & QStyle::State_Selected) ? ListSelectionColour() : QColor(Qt::white));
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(8);
        p->setFont(font);
        const QFontMetrics fm(font);
        p->setPen(row == 0 ? QColor(Qt::darkGray) : QColor(Qt::black));
        // Here left counts from the row's own left edge. A text wider than its column ends in an
        // ellipsis instead of running into the next column.
        auto text = [&](int left, int width, const QString& t) {
            p->drawText(QRect(r.left() + left, r.top(), width, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(t, Qt::ElideRight, width));
        };
        text(5, 30, QString::number(row + 1) + QLatin1Char('.'));
        // In a row 16 pixels high this gives a square of 10 by 10, with 3 pixels free above and
        // below.
        const QRect square(r.left() + 38, r.top() + 3, 10, r.height() - 6);
        p->fillRect(square, ToQColor(ColourRef(s.Colour)));
        p->setPen(Qt::black);
        p->drawRect(square);
        // The frame of the square needed a black pen, so the text colour has to be set again: grey
        // for the first draft, black for the others.
        p->setPen(row == 0 ? QColor(Qt::darkGray) : QColor(Qt::black));
        text(75, 30, DraftObligatory(s) ? QStringLiteral("Tak") : QStringLiteral("-"));
        text(110, 130, s.ShortName.str());
        text(250, 190, s.FullName.str());
        // The last column takes the width the list leaves over: a list 640 pixels wide gives 640 -
        // 470 = 170 pixels. A list narrower than 470 gives 0, not a negative width.
        text(450, std::max(0, option.widget ? option.widget->width() - 470 : 100), ProfileScaleName(d_, s));
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {600, RowHeight}; }

private:
    const ProjectData& d_;
};

QPushButton* Button(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(geometry);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

} // namespace

Tedycjaprofili::Tedycjaprofili(ProjectData& d, QWidget* parent) : FramedDialog(parent, NoEscape), d_(d)
{
    setWindowTitle(QStringLiteral("Edycja nazw przedmiotów, kwalifikacji oraz profili"));
    setFixedSize(900, 520);
    OpenSubjectDrafts(d_);

    // Each heading stands over its column, moved right only as far as the
    // one before it needs at this system's font, so no two run together.
    const char* headers[] = {"Lp.", "Kolor", "Wymagany", "Krótka nazwa", "Pełna nazwa", "Skala ocen"};
    const int headerX[] = {5, 33, 70, 110, 250, 450};
    int nextFree = 0;
    for (int i = 0; i < 6; ++i) {
        QLabel* heading = Label(this, QString::fromUtf8(headers[i]), QRect());
        const QSize size = heading->sizeHint();
        // The column offsets count from the list's left edge, which lies at 12. If "Kolor" starts
        // at 45 and is 40 wide, nextFree becomes 45 + 40 + 6 = 91, so "Wymagany" moves from its
        // own 82 to 91; were it only 20 wide, nextFree would be 71 and "Wymagany" would stay at
        // 82.
        const int x = std::max(12 + headerX[i], nextFree);
        heading->setGeometry(x, 36, size.width(), std::max(16, size.height()));
        nextFree = x + size.width() + 6;
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(12, 54, 640, 450);
    ListBox1->setItemDelegate(new ProfileRowDelegate(d_, ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->viewport()->installEventFilter(this);

    const int x = 664;
    const int w = 224;
    BitBtn3 = Button(this, QStringLiteral("Nowy przedmiot/profil"), QRect(x, 54, w, 26));
    BitBtn4 = Button(this, QStringLiteral("Usuń przedmiot/profil"), QRect(x, 84, w, 26));
    BitBtn5 = Button(this, QStringLiteral("Zmień krótką nazwę"), QRect(x, 114, w, 26));
    BitBtn6 = Button(this, QStringLiteral("Zmień pełną nazwę"), QRect(x, 144, w, 26));
    BitBtn7 = Button(this, QStringLiteral("Zmień kolor "), QRect(x, 174, w, 26));

    WeightLabels.append(Label(this, QStringLiteral(" Waga przedmiotu "), QRect(x, 212, w, 16)));
    RadioButton2 = new QRadioButton(QStringLiteral("Przedmiot obowiązkowy"), this);
    RadioButton2->setGeometry(x, 232, w, 20);
    WeightLabels.append(Label(this, QStringLiteral("Ocena z tego przedmiotu\ndecyduję o promocji ucznia\ndo następnej klasy"),
                              QRect(x + 18, 252, w - 18, 48)));
    RadioButton1 = new QRadioButton(QStringLiteral("Przedmiot nieobowiązkowy"), this);
    RadioButton1->setGeometry(x, 304, w, 20);
    WeightLabels.append(Label(this, QStringLiteral("Ocena z tego przedmiotu\nnie wpływa na promocję \ndo następnej klasy"),
                              QRect(x + 18, 324, w - 18, 48)));
    WeightLabels.append(Label(this, QStringLiteral("Skala ocen"), QRect(x, 380, w, 16)));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(x, 398, w, 24);

    BitBtn2 = Button(this, QStringLiteral("&Anuluj"), QRect(x, 478, 108, 28));
    BitBtn1 = Button(this, QStringLiteral("&Ok"), QRect(x + 116, 478, 108, 28));

    // This has to follow the creation of the buttons, radio buttons, labels and combo box, because
    // UpdateProfileControls goes through their pointers. The dialog starts with no row selected,
    // so they start disabled.
    RefillRows(-1);

    // A click makes the row current before it selects it: follow the
    // selection, which both the mouse and the keys change last.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        ShowSelectedDraft();
        UpdateProfileControls();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &Tedycjaprofili::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &Tedycjaprofili::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tedycjaprofili::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tedycjaprofili::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Tedycjaprofili::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &Tedycjaprofili::BitBtn7Click);
    // The signal clicked is not emitted by setChecked, nor activated by setCurrentIndex, so
    // showing another draft does not write to it.
    connect(RadioButton1, &QRadioButton::clicked, this, &Tedycjaprofili::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &Tedycjaprofili::RadioButton2Click);
    connect(ComboBox1, &QComboBox::activated, this, &Tedycjaprofili::ComboBox1Change);
}

// Covers a dialog destroyed without passing through done. After a normal close the drafts are
// discarded a second time here, so DiscardSubjectDrafts must bear being called on an empty list.
Tedycjaprofili::~Tedycjaprofili()
{
    DiscardSubjectDrafts(d_);
}

// The scale names are read again at each show. The combo box is empty until the first one.
void Tedycjaprofili::showEvent(QShowEvent* event)
{
    FramedDialog::showEvent(event);
    FillProfileScaleCombo();
    UpdateProfileControls();
}

// Watches the list's viewport, where the mouse events arrive, because the action of a double click
// depends on its column and so on the x position within the list. Returning true keeps the double
// click from the list's own handling.
bool Tedycjaprofili::eventFilter(QObject* watched, QEvent* event)
{
    if (ListBox1 && watched == ListBox1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            lastPressX_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        else if (event->type() == QEvent::MouseButtonDblClick) {
            lastPressX_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            ListBox1DblClick(lastPressX_);
            return true;
        }
    }
    return FramedDialog::eventFilter(watched, event);
}

void Tedycjaprofili::done(int result)
{
    // Adding and deleting have acted already; only the drafts go.
    DiscardSubjectDrafts(d_);
    FramedDialog::done(result);
}

// The current row counts only while it is also highlighted; a row that merely has the keyboard
// position gives -1. Callers must expect -1.
int Tedycjaprofili::SelectedRow() const
{
    const int row = ListBox1->currentRow();
    return ListBox1->currentItem() && ListBox1->currentItem()->isSelected() ? row : -1;
}

void Tedycjaprofili::SelectRow(int row)
{
    ListBox1->setCurrentRow(row);
}

void Tedycjaprofili::RefillRows(int row)
{
    {
        // With the signals blocked, the selection handler does not run on a half-built list. The
        // two calls after the block do its work once, when the rows and the drafts agree again.
        const QSignalBlocker blocker(ListBox1);
        ListBox1->clear();
        for (qsizetype i = 0; i < d_.SubjectDrafts.size(); ++i)
            new QListWidgetItem(ListBox1);
        if (row >= 0 && row < ListBox1->count())
            ListBox1->setCurrentRow(row);
    }
    ShowSelectedDraft();
    UpdateProfileControls();
}

// Enough after an edit of a draft, since the delegate takes names, colour, flag and scale from the
// drafts at each paint.
void Tedycjaprofili::Repaint()
{
    ListBox1->viewport()->update();
}

// Without a selected draft the controls keep what they show; UpdateProfileControls then clears the
// radio buttons. That is why the two are called in this order.
void Tedycjaprofili::ShowSelectedDraft()
{
    const int row = SelectedRow();
    if (row < 0 || row >= d_.SubjectDrafts.size())
        return;
    guard_ = true;
    const Tprzedmiot& s = d_.SubjectDrafts[row];
    (DraftObligatory(s) ? RadioButton2 : RadioButton1)->setChecked(true);
    const QSignalBlocker blocker(ComboBox1);
    // A scale number beyond the entries leaves the box blank: with 3 entries the numbers 0 to 2
    // select one and 3 gives -1. The same happens while the box has not been filled yet.
    ComboBox1->setCurrentIndex(DraftScaleNumber(s) < ComboBox1->count() ? DraftScaleNumber(s) : -1);
    guard_ = false;
}

void Tedycjaprofili::FillProfileScaleCombo()
{
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(ProfileScaleComboItems(d_));
    // Refilling the box lost its index, so the selected draft's scale is selected again.
    ShowSelectedDraft();
}

void Tedycjaprofili::UpdateProfileControls()
{
    const bool selected = SelectedRow() >= 0;
    for (QWidget* w : {static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn5),
                       static_cast<QWidget*>(BitBtn6), static_cast<QWidget*>(BitBtn7),
                       static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(ComboBox1)})
        w->setEnabled(selected);
    for (QLabel* l : std::as_const(WeightLabels))
        l->setEnabled(selected);
    if (!selected) {
        // Exclusive buttons cannot be cleared one by one.
        RadioButton1->setAutoExclusive(false);
        RadioButton2->setAutoExclusive(false);
        RadioButton1->setChecked(false);
        RadioButton2->setChecked(false);
        // Exclusivity returns only after both are off; from then on checking one releases the
        // other again.
        RadioButton1->setAutoExclusive(true);
        RadioButton2->setAutoExclusive(true);
    }
}

// The order matters: accept leads to done, which empties the drafts, so they are stored first. The
// signal goes out between the two, when the subjects already hold the edits.
void Tedycjaprofili::BitBtn1Click()
{
    AcceptSubjectDrafts(d_);
    Q_EMIT SubjectsChanged();
    accept();
}

void Tedycjaprofili::BitBtn3Click()
{
    const int added = AddProfileEntry(d_);
    // The selected row is read before RefillRows clears the list, so the selection stays on the
    // same row number. A negative result leaves the rows as they are.
    if (added >= 0)
        RefillRows(SelectedRow());
    // Also after an empty text: the other lists are refreshed either way.
    Q_EMIT SubjectsChanged();
}

// After a deletion no row is selected, so a second press cannot delete the next subject by
// accident. When DeleteProfileEntry returns false, neither the rows nor the other lists are
// refreshed.
void Tedycjaprofili::BitBtn4Click()
{
    if (DeleteProfileEntry(d_, SelectedRow())) {
        RefillRows(-1);
        Q_EMIT SubjectsChanged();
    }
}

// The new name goes into the draft only, so SubjectsChanged is not emitted here but on Ok.
void Tedycjaprofili::BitBtn5Click()
{
    RenameProfileShortName(d_, SelectedRow());
    Repaint();
}

void Tedycjaprofili::BitBtn6Click()
{
    RenameProfileFullName(d_, SelectedRow());
    Repaint();
}

void Tedycjaprofili::BitBtn7Click()
{
    const int row = SelectedRow();
    if (row < 0 || row >= d_.SubjectDrafts.size())
        return;
    const QColor c = QColorDialog::getColor(ToQColor(ColourRef(d_.SubjectDrafts[row].Colour)), this, QString());
    // Cancelling the colour dialog returns an invalid colour, and the draft then keeps the one it
    // had.
    if (c.isValid())
        d_.SubjectDrafts[row].Colour = qint32(FromQColor(c));
    Repaint();
}

void Tedycjaprofili::RadioButton1Click()
{
    if (guard_)
        return;
    SetDraftObligatory(d_, SelectedRow(), false);
    Repaint();
}

void Tedycjaprofili::RadioButton2Click()
{
    if (guard_)
        return;
    SetDraftObligatory(d_, SelectedRow(), true);
    Repaint();
}

void Tedycjaprofili::ComboBox1Change(int index)
{
    if (guard_)
        return;
    SetDraftScale(d_, SelectedRow(), index);
    Repaint();
}

// Runs the handler of the button that belongs to the column under x. The handlers are called
// directly, past the buttons, so the enabled state has to be checked here: with no row selected a
// double click does nothing.
void Tedycjaprofili::ListBox1DblClick(int x)
{
    switch (ProfileDoubleClickAction(x)) {
    case ProfileClickAction::FullName:
        if (BitBtn6->isEnabled())
            BitBtn6Click();
        break;
    case ProfileClickAction::ShortName:
        if (BitBtn5->isEnabled())
            BitBtn5Click();
        break;
    case ProfileClickAction::Colour:
        if (BitBtn7->isEnabled())
            BitBtn7Click();
        break;
    }
}

} // namespace quib
