/*
 * Edits the school's rooms on a list of drafts made from the project, which itself is not written
 * to: Ok only closes the dialog and leaves the result in RoomDrafts. The list model and the row
 * delegate both refer to that same list, so a tick goes straight into its draft, and the combo box
 * and the spin box write to the selected one. Handlers that add, remove or rename rooms read the
 * selected row first, change the drafts, sort them with RunSort and finish with RefillRows. That
 * last step is needed because the model does not notice such changes by itself and RunSort leaves
 * its own text in the summary label.
 */
#include "editors/ui/Tfsale.h"

#include "school/Messages.h"
#include "school/TextHelpers.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace quib {

namespace {
constexpr int RowHeight = 16;
// The number beside it is the same colour with red in the lowest byte: 205 + 252 * 256 + 214 *
// 65536 = 14089421.
const QColor SelectedColour(205, 252, 214); // 14089421

// Lets waiting paint events through, so that a progress text appears while a handler is still
// busy. User input stays in the queue, otherwise a click could start a second handler in the
// middle of the first.
void ProcessPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

// The list's rows are the drafts themselves, so a row's tick always shows
// its own room's availability, also after a sort.
class RoomListModel : public QAbstractListModel {
public:
    // The drafts are held by reference and must outlive the model. The function is called after
    // each tick the model has accepted and may be empty.
    RoomListModel(RoomDraftList& drafts, std::function<void()> checked, QObject* parent)
        : QAbstractListModel(parent), drafts_(drafts), checked_(std::move(checked))
    {
    }

    // The list is flat, so a row has no rows below it.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(drafts_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The drafts can change before the model is reset. When BitBtn6Click removes one of 5
        // rooms, RunSort lets paint events run while the view still knows 5 rows; a request for
        // row 4 then gets an empty value instead of reading past the end.
        if (!index.isValid() || index.row() >= drafts_.size())
            return {};
        const Tsala& room = drafts_[index.row()].Room;
        if (role == Qt::CheckStateRole)
            return room.Available ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return QStringLiteral("Sala ") + room.Symbol.str();
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Without this flag the delegate would not turn a click on the box into a call of setData.
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }

    // Only the user's tick comes here: filling the list never calls it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= drafts_.size())
            return false;
        // Qt::Checked is 2, while the draft stores 1 or 0: a value of 2 gives 1, and 0 or the
        // partial state 1 gives 0.
        drafts_[index.row()].Room.Available = value.toInt() == Qt::Checked ? 1 : 0;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        if (checked_)
            checked_();
        return true;
    }

    // To be called after the drafts have changed. A reset makes the view drop its current row and
    // its selection, so whoever wants to keep the row must read it beforehand.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    RoomDraftList& drafts_;
    std::function<void()> checked_;
};

namespace {
class RoomRowDelegate : public QStyledItemDelegate {
public:
    RoomRowDelegate(const ProjectData& d, const RoomDraftList& drafts, QObject* parent)
        : QStyledItemDelegate(parent), data_(d), drafts_(drafts)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Guards against the same gap between drafts and rows as in the model's data.
        if (index.row() >= drafts_.size())
            return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The style also gives this rectangle when the base delegate tests a click on the box, so
        // the box must be drawn exactly here for the ticks to hit.
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        QStyleOptionViewItem checkOpt = opt;
        checkOpt.rect = check;
        checkOpt.state = checkOpt.state & ~QStyle::State_HasFocus;
        checkOpt.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &checkOpt, painter, widget);

        QRect rect = option.rect;
        // The selection colour begins to the right of the box, which keeps its white ground. The
        // three text columns are measured from this new left edge.
        rect.setLeft(check.right() + 3);
        painter->fillRect(rect, (option.state & QStyle::State_Selected) ? SelectedColour : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(opt.font);
        const Tsala& room = drafts_[index.row()].Room;
        painter->drawText(QRect(rect.left() + 3, rect.top(), 108, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("Sala ") + room.Symbol.str());
        painter->drawText(QRect(rect.left() + 114, rect.top(), 60, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(room.Capacity));
        // The kind is aligned right and ends 4 pixels before the edge: in a width of 300 it gets
        // 300 - 178 = 122 pixels, from 174 to 296. In a very narrow list the width stays at 0.
        painter->drawText(QRect(rect.left() + 174, rect.top(), qMax(0, rect.width() - 178), rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, RoomKindText(data_, room.PreparedFor));
        painter->restore();
    }

private:
    const ProjectData& data_;
    const RoomDraftList& drafts_;
};

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const QString& text, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}
} // namespace

Tfsale::Tfsale(const ProjectData& d, qint32 standardCapacity, QWidget* parent)
    : FramedDialog(parent)
    , RoomDrafts(MakeRoomDrafts(d))
    , data_(d)
    , standardCapacity_(standardCapacity)
{
    setObjectName(QStringLiteral("fsale"));
    setWindowTitle(QStringLiteral("Wykaz sal do prowadzenia zajęć"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(520, 440);

    Label(this, QStringLiteral("Numer/symbol sali"), {30, 32, 120, 16});
    Label(this, QStringLiteral("Pojemność"), {152, 32, 80, 16});
    Label(this, QStringLiteral("Rodzaj sali"), {240, 32, 96, 16})->setAlignment(Qt::AlignRight);

    // The model works on RoomDrafts itself, so the member may be changed in place but the model
    // needs a Reset when rows come, go or move.
    model_ = new RoomListModel(RoomDrafts, [this] { CheckListBox1ClickCheck(); }, this);
    CheckListBox1 = new QListView(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(12, 50, 330, 310);
    CheckListBox1->setUniformItemSizes(true);
    CheckListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view gets its selection model here, so the two connections to it below must come after
    // this line.
    CheckListBox1->setModel(model_);
    CheckListBox1->setItemDelegate(new RoomRowDelegate(d, RoomDrafts, CheckListBox1));
    CheckListBox1->installEventFilter(this);
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The current row and the highlight can change independently, and SelectedRow depends on both,
    // so both signals refresh the controls.
    connect(CheckListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateRoomControls(); });
    connect(CheckListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateRoomControls(); });
    connect(CheckListBox1, &QListView::doubleClicked, this, [this] { BitBtn4Click(); });

    Label(this, QStringLiteral("Rodzaj sali:"), {354, 50, 150, 16});
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(354, 68, 154, 22);
    connect(ComboBox1, &QComboBox::activated, this, &Tfsale::ComboBox1Change);

    Label(this, QStringLiteral("Pojemność sali:"), {354, 98, 150, 16});
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(354, 116, 80, 22);
    SpinEdit1->setRange(MinRoomCapacity, MaxRoomCapacity);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &Tfsale::SpinEdit1Change);

    BitBtn5 = Button(this, "BitBtn5", QStringLiteral("Dodaj sale"), {354, 156, 154, 26});
    BitBtn3 = Button(this, "BitBtn3", QStringLiteral("Wprowadz kilka sal"), {354, 186, 154, 26});
    BitBtn4 = Button(this, "BitBtn4", QStringLiteral("&Zmień symbol sali"), {354, 216, 154, 26});
    BitBtn6 = Button(this, "BitBtn6", QStringLiteral("Usuń sale"), {354, 246, 154, 26});
    BitBtn7 = Button(this, "BitBtn7", QStringLiteral("Usuń wszystkie sale"), {354, 276, 154, 26});
    connect(BitBtn5, &QPushButton::clicked, this, &Tfsale::BitBtn5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfsale::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfsale::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Tfsale::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &Tfsale::BitBtn7Click);

    Label(this, QStringLiteral("Podsumowanie "), {12, 370, 90, 16});
    Label8 = Label(this, QString(), {100, 370, 400, 16});
    Label8->setObjectName(QStringLiteral("Label8"));

    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("&Ok"), {318, 400, 92, 28});
    BitBtn2 = Button(this, "BitBtn2", QStringLiteral("&Anuluj"), {416, 400, 92, 28});
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char* name;
        const char* caption;
        int mode;
    } sorts[] = {{"Sortujwg1", "Sortuj wg. Numerów i symboli", RoomSortBySymbol},
                 {"Sortujwg2", "Sortuj wg. Rodzaju sali", RoomSortByKind},
                 {"Sortujwg3", "Sortuj wg. Pojemności", RoomSortByCapacity}};
    for (const auto& s : sorts) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(s.caption));
        a->setObjectName(QLatin1String(s.name));
        // The mode is copied because the menu entry is chosen long after the local table has gone;
        // a reference to s would then dangle.
        const int mode = s.mode;
        connect(a, &QAction::triggered, this, [this, mode] { SortMenuClick(mode); });
    }
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Anuluj"))->setObjectName(QStringLiteral("Anuluj1"));
    // A scroll area reports this position relative to its viewport, so the viewport has to do the
    // conversion to screen coordinates.
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(CheckListBox1->viewport()->mapToGlobal(pos)); });

    UpdateRoomControls();
}

Tfsale::~Tfsale() = default;

void Tfsale::showEvent(QShowEvent* event)
{
    FramedDialog::showEvent(event);
    FormShow();
}

void Tfsale::FormShow()
{
    UpdateRoomControls();
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("Dowolny przedmiot"));
    // PreparedFor holds the index in this box. "Dowolny przedmiot" is 0 and subject i stands at i
    // + 1, so a room for the first subject has 1. The order here must therefore stay that of the
    // subjects.
    for (const Tprzedmiot& s : data_.Subjects)
        ComboBox1->addItem(s.ShortName.str());
    // Each show starts without a chosen order. A choice from the menu then stays in force, because
    // RunSort uses it again after later additions, renames and removals.
    SortMode = RoomSortNone;
    // Filling the box lost its index, so the selected room's kind has to be selected again.
    UpdateRoomControls();
}

int Tfsale::SelectedRow() const
{
    // The list makes its first row current when it takes the focus, without
    // highlighting it: only a highlighted row is a selected room.
    const QModelIndex current = CheckListBox1->currentIndex();
    return current.isValid() && CheckListBox1->selectionModel()->isSelected(current) ? current.row() : -1;
}

// Any row outside the drafts, such as -1 or one past the end, means no selection.
void Tfsale::SelectRow(int row)
{
    if (row < 0 || row >= RoomDrafts.size()) {
        CheckListBox1->selectionModel()->clearCurrentIndex();
        CheckListBox1->clearSelection();
    } else {
        CheckListBox1->setCurrentIndex(model_->index(row));
    }
    // Called even if the selection did not change and no signal came, since it also puts the
    // summary back into Label8 after RunSort.
    UpdateRoomControls();
}

void Tfsale::RefillRows(int row)
{
    model_->Reset();
    SelectRow(row);
}

void Tfsale::UpdateRoomControls()
{
    const int row = SelectedRow();
    const bool selected = row >= 0;
    if (selected) {
        const Tsala& room = RoomDrafts[row].Room;
        // The spin box emits valueChanged on setValue too. Unblocked, showing a room would run
        // SpinEdit1Change and write to its draft.
        const QSignalBlocker blockKind(ComboBox1);
        const QSignalBlocker blockCapacity(SpinEdit1);
        // A kind without an entry is shown as "Dowolny przedmiot", while the draft keeps its
        // number: with 4 subjects the box has the indices 0 to 4, so 5 is shown as 0.
        ComboBox1->setCurrentIndex(room.PreparedFor >= 0 && room.PreparedFor < ComboBox1->count() ? room.PreparedFor
                                                                                                  : 0);
        SpinEdit1->setValue(room.Capacity);
    }
    ComboBox1->setEnabled(selected);
    BitBtn4->setEnabled(selected);
    BitBtn6->setEnabled(selected);
    SpinEdit1->setEnabled(selected);
    Label8->setText(RoomSummaryText(int(RoomDrafts.size())));
}

// The tick is already in the draft when this runs, because setData stores it before calling back.
void Tfsale::CheckListBox1ClickCheck()
{
    UpdateRoomControls();
}

void Tfsale::ComboBox1Change(int index)
{
    const int row = SelectedRow();
    if (row < 0 || index < 0)
        return;
    RoomDrafts[row].Room.PreparedFor = index;
    // The draft was changed past the model, which sends no dataChanged, so the repaint has to be
    // asked for.
    CheckListBox1->viewport()->update();
}

void Tfsale::SpinEdit1Change(int value)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const qint32 parsed = ParseNonNegativeInt(QString::number(value));
    if (parsed >= MinRoomCapacity && parsed <= MaxRoomCapacity)
        RoomDrafts[row].Room.Capacity = parsed;
    CheckListBox1->viewport()->update();
}

// Sorts the drafts in place by SortMode. The caller has to follow with RefillRows: until then the
// rows may not match the drafts and the label still reads "Sortowanie...".
void Tfsale::RunSort()
{
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);
    Label8->setText(QStringLiteral("Sortowanie..."));
    // The sort blocks the event loop, so the label must be painted before it starts.
    ProcessPendingMessages();
    setEnabled(false);
    SortRoomDrafts(RoomDrafts, SortMode);
    bold.setBold(false);
    Label8->setFont(bold);
    setEnabled(true);
}

void Tfsale::BitBtn5Click()
{
    // The row is read first because the reset in RefillRows loses it. What is kept is the row
    // number, not the room: after the sort another room may stand there.
    const int row = SelectedRow();
    if (!AddRoomDraft(RoomDrafts, standardCapacity_))
        return;
    RunSort();
    RefillRows(row);
}

void Tfsale::BitBtn3Click()
{
    const int count = AskRoomCount();
    // RoomsFit is asked for the whole number before the first room is added, so a refusal leaves
    // the drafts untouched.
    if (count <= 0 || !RoomsFit(RoomDrafts, count))
        return;
    const int row = SelectedRow();
    QFont font = Label8->font();
    font.setBold(true);
    Label8->setFont(font);
    setEnabled(false);
    // The function shows the progress and lets it be painted: with i = 2 and n = 5 the label reads
    // "Dodawanie sal (2/5), proszę czekać...". The dialog is disabled meanwhile, as the list does
    // not match the drafts until RefillRows.
    AddRoomDrafts(RoomDrafts, count, standardCapacity_, [this](int i, int n) {
        Label8->setText(QStringLiteral("Dodawanie sal (%1/%2), proszę czekać...").arg(i).arg(n));
        ProcessPendingMessages();
    });
    font.setBold(false);
    Label8->setFont(font);
    RunSort();
    setEnabled(true);
    RefillRows(row);
}

void Tfsale::BitBtn4Click()
{
    const int row = SelectedRow();
    // A double click on the list comes here as well, whatever the state of the button, so the row
    // is checked again.
    if (row < 0 || !RunChangeRoomSymbol(RoomDrafts, row))
        return;
    CheckListBox1->viewport()->update();
    // The symbol can be what the list is sorted by, so a new one may move the room.
    RunSort();
    RefillRows(row);
}

void Tfsale::BitBtn6Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    RoomDrafts.removeAt(row);
    RunSort();
    // No row is selected afterwards, so removing another room takes a new choice by the user.
    RefillRows(-1);
}

void Tfsale::BitBtn7Click()
{
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wszystkie sale w szkole?")) != AnswerFirst)
        return;
    // With no drafts left there is nothing to sort, and RefillRows alone brings the list and the
    // summary up to date.
    RoomDrafts.clear();
    RefillRows(-1);
}

void Tfsale::SortMenuClick(int mode)
{
    const int row = SelectedRow();
    SortMode = mode;
    RunSort();
    RefillRows(row);
}

bool Tfsale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CheckListBox1 && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Acts when Delete is released and ignores the releases that auto-repeat produces, so
        // holding the key down removes one room and not a whole series.
        if (key->key() == Qt::Key_Delete && !key->isAutoRepeat()) {
            if (BitBtn6->isEnabled())
                BitBtn6Click();
            UpdateRoomControls();
        }
    }
    return FramedDialog::eventFilter(watched, event);
}

} // namespace quib
