/*
 * Shows the project's lesson hours in a read-only grid and edits the selected one through a panel
 * that floats over its row. The grid's model reads the project directly, so an edit goes from the
 * time field into the project, and the model then has to be told to redraw. Row selection and
 * scrolling both end in PlacePanel, which moves or hides the panel and loads the hour with signals
 * blocked, so that loading is not taken for an edit. An event filter passes clicks and keys
 * between the grid and the time field. Ok closes the dialog once the check finds no faulty hour.
 */
#include "editors/ui/Tgodz_lekcyjne.h"

#include "platform/ui/HelpViewer.h"

#include "editors/LessonHours.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace quib {

namespace {
constexpr int GridLeft = 16;
constexpr int GridTop = 58;
// Sets the grid's height and also the range in which PlacePanel shows the panel, so both follow a
// change here.
constexpr int VisibleRows = 12;

// Columns of 40, 68 and 70 pixels with "do" 55 pixels into the start
// column, widened where the font's times need more room.
struct GridMetrics {
    int Widths[3] = {40, 68, 70};
    int DoLeft = 55;
};

// The 3 and 6 pixel insets are those the delegate draws with, so change them together. If
// "00:00:00" is 48 pixels wide and "do" 14, DoLeft is 3 + 48 + 6 = 57, the start column 57 + 14 +
// 4 = 75, and the end column stays at 70, since 6 + 48 + 6 is only 60.
GridMetrics MetricsFor(const QFont& font)
{
    const QFontMetrics fm(font);
    const int time = fm.horizontalAdvance(QStringLiteral("00:00:00"));
    GridMetrics m;
    m.DoLeft = qMax(55, 3 + time + 6);
    m.Widths[1] = qMax(68, m.DoLeft + fm.horizontalAdvance(QStringLiteral("do")) + 4);
    m.Widths[2] = qMax(70, 6 + time + 6);
    return m;
}

QTime AsQTime(double value)
{
    return QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(value)));
}

// Keeps whole seconds and drops milliseconds, in step with the field's HH:mm:ss format.
double AsTimeValue(const QTime& time)
{
    return TimeOfDayValue(time.hour(), time.minute(), time.second());
}
} // namespace

// Holds no copy of the hours: each cell is read from the project when it is painted. Code that
// changes an hour must call Repaint afterwards, or the grid may go on showing the old times.
class LessonHourModel : public QAbstractTableModel {
public:
    LessonHourModel(ProjectData& d, QObject* parent) : QAbstractTableModel(parent), data_(d) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : LessonHourSlots; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row count is fixed at LessonHourSlots whatever the list holds, so a row past the end
        // of the list is left blank instead of being read.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= data_.LessonHours.size())
            return {};
        const Tgodzina& h = data_.LessonHours[index.row()];
        switch (index.column()) {
        case 0: return QString::number(index.row() + 1);
        // Eight characters is the length of "08:00:00", the text the columns are measured for.
        case 1: return FormatTimeOfDay(h.Start).left(8);
        default: return FormatTimeOfDay(h.End).left(8);
        }
    }
    // Reports changed data for the whole grid instead of resetting the model: a reset would drop
    // the current index, and with it the row SelectedRow reports.
    void Repaint() { Q_EMIT dataChanged(index(0, 0), index(LessonHourSlots - 1, 2)); }

private:
    ProjectData& data_;
};

namespace {
// Paints the cells entirely by itself and ignores the selection state, so the selected row has no
// highlight of its own; the panel lying over it marks it.
class LessonHourDelegate : public QStyledItemDelegate {
public:
    LessonHourDelegate(const GridMetrics& metrics, QObject* parent) : QStyledItemDelegate(parent), metrics_(metrics) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        painter->save();
        painter->fillRect(r, Qt::white);
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QString text = index.data().toString();
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        switch (index.column()) {
        // The number ends 23 pixels from the left, as Label2 does on the panel, so it does not
        // shift when the panel covers the row.
        case 0: painter->drawText(QRect(r.left(), r.top(), 23, r.height()), flags | Qt::AlignRight, text); break;
        case 1:
            painter->drawText(QRect(r.left() + 3, r.top(), metrics_.DoLeft - 3, r.height()), flags | Qt::AlignLeft, text);
            // "do" belongs to the start column's cell and is not in the model. The width is held
            // at zero or more in case the column is narrower than DoLeft.
            painter->drawText(QRect(r.left() + metrics_.DoLeft, r.top(), qMax(0, r.width() - metrics_.DoLeft), r.height()),
                              flags | Qt::AlignLeft, QStringLiteral("do"));
            break;
        default:
            painter->drawText(QRect(r.left() + 6, r.top(), qMax(0, r.width() - 6), r.height()), flags | Qt::AlignLeft,
                              text);
        }
        painter->restore();
    }

private:
    // A copy, since the constructor's metrics are a local that is gone while the grid still
    // paints.
    GridMetrics metrics_;
};

QLabel* Label(QWidget* parent, const QString& text, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}
} // namespace

// Keeps a reference to d, which must outlive the dialog. The controls are placed by hand from the
// measured column widths, and the panel reuses the same widths so that its fields lie exactly over
// the cells.
Tgodz_lekcyjne::Tgodz_lekcyjne(ProjectData& d, QWidget* parent)
    : FramedDialog(parent)
    , data_(d)
{
    setObjectName(QStringLiteral("godz_lekcyjne"));
    setWindowTitle(QStringLiteral("Godziny lekcyjne"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const GridMetrics metrics = MetricsFor(font());
    const int* ColumnWidths = metrics.Widths;
    const int gridWidth = ColumnWidths[0] + ColumnWidths[1] + ColumnWidths[2];
    // With the smallest columns, 40 + 68 + 70 = 178, this gives 16 + 178 + 230 = 424 wide and 58 +
    // 12 * 23 + 60 = 394 high.
    setFixedSize(qMax(400, GridLeft + gridWidth + 230), GridTop + VisibleRows * RowHeight + 60);

    Label(this, QStringLiteral("Nr lekcji"), {GridLeft, 36, 44, 20})->setWordWrap(true);
    Label(this, QStringLiteral("Godz rozp."), {GridLeft + ColumnWidths[0], 38, ColumnWidths[1], 16});
    Label(this, QStringLiteral("Godz. zak. lekcji"), {GridLeft + ColumnWidths[0] + ColumnWidths[1], 38, 110, 16});

    model_ = new LessonHourModel(d, this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(model_);
    // The view does not take ownership of a delegate, so the grid is given as its parent to have
    // it deleted.
    StringGrid1->setItemDelegate(new LessonHourDelegate(metrics, StringGrid1));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // PlacePanel multiplies by RowHeight to find a row, so the rows must not be resized by the
    // user or by their content.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int c = 0; c < 3; ++c)
        StringGrid1->setColumnWidth(c, ColumnWidths[c]);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Scrolling by whole rows keeps the top row flush with the grid's edge; with pixel scrolling
    // the panel would lie between two rows.
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    StringGrid1->setShowGrid(true);
    const int frame = StringGrid1->frameWidth();
    StringGrid1->setGeometry(GridLeft, GridTop,
                             gridWidth + 2 * frame + StringGrid1->verticalScrollBar()->sizeHint().width(),
                             VisibleRows * RowHeight + 2 * frame);
    StringGrid1->installEventFilter(this);
    // Mouse events arrive at the viewport and key presses at the grid itself, so the filter is
    // needed on both.
    StringGrid1->viewport()->installEventFilter(this);
    // Connected after setModel, which gives the view a new selection model; a connection to the
    // earlier one would not report these rows.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { StringGrid1SelectCell(current.row()); });
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { StringGrid1TopLeftChanged(); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // The panel is a child of the dialog, not of the viewport, so its position includes the grid's
    // corner and frame, and it does not scroll with the rows.
    Panel1->setGeometry(GridLeft + frame, GridTop + frame, gridWidth, RowHeight);
    Label2 = Label(Panel1, QString(), {0, 3, 23, 17});
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DateTimePicker1 = new QTimeEdit(Panel1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePicker1->setGeometry(ColumnWidths[0], 1, ColumnWidths[1] - 2, RowHeight - 2);
    DateTimePicker1->installEventFilter(this);
    // Clicks on the digits go to the line edit inside the time field, so the filter on the field
    // alone would miss them.
    if (QLineEdit* edit = DateTimePicker1->findChild<QLineEdit*>())
        edit->installEventFilter(this);
    connect(DateTimePicker1, &QTimeEdit::timeChanged, this, [this] { DateTimePicker1Change(); });
    Label3 = Label(Panel1, QString(), {ColumnWidths[0] + ColumnWidths[1] + 6, 3, 60, 17});
    Label3->setObjectName(QStringLiteral("Label3"));
    SetPanelColour(PanelColour);

    const int right = GridLeft + StringGrid1->width() + 16;
    Label(this, QStringLiteral("Ilość godzin lekcyjnych:"), {right, GridTop, 150, 16});
    Label7 = Label(this, QString(), {right, GridTop + 18, 150, 16});
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);

    SpeedButton15 = new QToolButton(this);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButton15->setText(QStringLiteral("Wyczyść pole"));
    SpeedButton15->setGeometry(right, GridTop + 50, 130, 26);
    connect(SpeedButton15, &QToolButton::clicked, this, &Tgodz_lekcyjne::SpeedButton15Click);

    BitBtn3 = new QPushButton(QStringLiteral("Nowy"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(right, GridTop + 80, 130, 26);
    // Keeps Enter from pressing a button, because the event filter uses that key to move between
    // the grid and the time field.
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &Tgodz_lekcyjne::BitBtn3Click);

    SpeedButton33 = new QToolButton(this);
    SpeedButton33->setObjectName(QStringLiteral("SpeedButton33"));
    SpeedButton33->setText(QStringLiteral("Pomoc"));
    SpeedButton33->setGeometry(right, GridTop + 110, 130, 26);
    connect(SpeedButton33, &QToolButton::clicked, this, [] { ShowHelpContext(HelpLessonHours); });

    const int bottom = height() - 40;
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(width() - 200, bottom, 90, 28);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &Tgodz_lekcyjne::BitBtn1Click);
    BitBtn2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(width() - 104, bottom, 90, 28);
    BitBtn2->setAutoDefault(false);
    // Edits are already in the project by now, and rejecting does not take them back here.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    FormShow();
}

Tgodz_lekcyjne::~Tgodz_lekcyjne() = default;

// Each show event puts the selection back on the first lesson and reloads the panel and the count
// from the project.
void Tgodz_lekcyjne::showEvent(QShowEvent* event)
{
    FramedDialog::showEvent(event);
    FormShow();
}

void Tgodz_lekcyjne::FormShow()
{
    SelectRow(0);
    ShowLessonHourCount();
}

// Falls back to row 0 when the grid has no current cell, so callers can use the result as an index
// without testing for -1.
int Tgodz_lekcyjne::SelectedRow() const
{
    const QModelIndex current = StringGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

// Clamps the row, so -5 selects the first slot and too large a number the last. Choosing the row
// that is already current emits no currentRowChanged, so in that case the panel is refreshed by a
// direct call; otherwise the signal does it.
void Tgodz_lekcyjne::SelectRow(int row)
{
    row = qBound(0, row, LessonHourSlots - 1);
    if (StringGrid1->currentIndex().row() == row) {
        StringGrid1SelectCell(row);
        return;
    }
    StringGrid1->setCurrentIndex(model_->index(row, 0));
}

void Tgodz_lekcyjne::SetPanelColour(const QColor& colour)
{
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, colour);
    Panel1->setPalette(palette);
}

// The row's distance from the top visible one gives the position: with row 5 on top, row 8 lies 3
// * 23 = 69 pixels below the first. Rows 5 to 16 are then in view, and for row 17 the panel is
// hidden.
void Tgodz_lekcyjne::PlacePanel()
{
    const int row = SelectedRow();
    const int top = StringGrid1->rowAt(0);
    const int frame = StringGrid1->frameWidth();
    if (top < 0 || row < top || row >= top + VisibleRows) {
        Panel1->hide();
    } else {
        Panel1->move(GridLeft + frame, GridTop + frame + (row - top) * RowHeight);
        Panel1->show();
        Panel1->raise();
    }
    // Loaded even while the panel is hidden, so the time field matches the selected row at all
    // times. The list must have an entry for that row.
    const Tgodzina& h = data_.LessonHours[row];
    // Without the block, setTime would run DateTimePicker1Change and write the loaded time back as
    // if the user had typed it.
    const QSignalBlocker block(DateTimePicker1);
    DateTimePicker1->setTime(AsQTime(h.Start));
    Label2->setText(QString::number(row + 1));
    Label3->setText(FormatTimeOfDay(h.End));
}

void Tgodz_lekcyjne::ShowLessonHourCount()
{
    Label7->setText(LessonHourCountText(data_));
}

// The row is -1 when the grid loses its current cell. Selecting a row also takes away the error
// colour left by a failed Ok.
void Tgodz_lekcyjne::StringGrid1SelectCell(int row)
{
    if (row < 0)
        return;
    SetPanelColour(PanelColour);
    PlacePanel();
}

// Scrolling leaves the selection and the panel's colour alone, so a row marked as faulty is still
// marked when it comes back into view.
void Tgodz_lekcyjne::StringGrid1TopLeftChanged()
{
    PlacePanel();
}

// Writes each change of the field straight into the project, then reads the end back to show what
// SetLessonStart left there. PlacePanel is not called, as setting the field again could disturb
// the typing.
void Tgodz_lekcyjne::DateTimePicker1Change()
{
    const int row = SelectedRow();
    SetLessonStart(data_, row, AsTimeValue(DateTimePicker1->time()));
    Label3->setText(FormatTimeOfDay(data_.LessonHours[row].End));
    ShowLessonHourCount();
    model_->Repaint();
}

void Tgodz_lekcyjne::SpeedButton15Click()
{
    SetPanelColour(PanelColour);
    const int row = SelectedRow();
    {
        // Blocked so that showing midnight is not stored as a start time through SetLessonStart;
        // the clearing is left to ClearLessonHour.
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setTime(QTime(0, 0, 0));
    }
    ClearLessonHour(data_, row);
    Label3->setText(FormatTimeOfDay(data_.LessonHours[row].End));
    ShowLessonHourCount();
    model_->Repaint();
}

// Any answer but the first leaves the hours as they are. The hours are cleared before SelectRow,
// because that call reloads the panel from the project.
void Tgodz_lekcyjne::BitBtn3Click()
{
    SetPanelColour(PanelColour);
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wszystkie zdefiniowane godziny lekcyjne?")) != AnswerFirst)
        return;
    ClearAllLessonHours(data_);
    model_->Repaint();
    StringGrid1->scrollToTop();
    SelectRow(0);
    ShowLessonHourCount();
}

// A negative result means no faulty hour and closes the dialog; otherwise it is the row to show,
// and the dialog stays open.
void Tgodz_lekcyjne::BitBtn1Click()
{
    const int error = FindLessonHourError(data_);
    if (error < 0) {
        accept();
        return;
    }
    // Needed when the faulty row is already selected but scrolled out of view, since SelectRow
    // does not scroll in that case.
    StringGrid1->scrollTo(model_->index(error, 0));
    SelectRow(error);
    // Must come after SelectRow, which sets the normal colour, and before the message, so that the
    // row is already marked when it appears.
    SetPanelColour(ErrorColour);
    ShowMessageOk(LessonHoursErrorText());
    model_->Repaint();
}

// The point is carried over global coordinates from the viewport to the line edit, and a click
// outside the digits does nothing. The cursor position divided by three gives the part: 1 / 3 = 0
// is the hours, 4 / 3 = 1 the minutes, 8 / 3 = 2 the seconds.
void Tgodz_lekcyjne::StartTimeClicked(const QPoint& viewportPos)
{
    const QModelIndex index = StringGrid1->indexAt(viewportPos);
    if (!index.isValid() || index.column() != 1 || index.row() != SelectedRow() || !Panel1->isVisible())
        return;
    QLineEdit* edit = DateTimePicker1->findChild<QLineEdit*>();
    const QPoint global = StringGrid1->viewport()->mapToGlobal(viewportPos);
    if (!edit || !edit->rect().contains(edit->mapFromGlobal(global)))
        return;
    DateTimePicker1->setFocus(Qt::MouseFocusReason);
    // "HH:mm:ss": each part two digits and a colon.
    SelectTimeSection(edit->cursorPositionAt(edit->mapFromGlobal(global)) / 3);
}

// Clamps the index to the parts the field has, 0 to 2 for HH:mm:ss, and selects the part's digits
// as well as moving to it.
void Tgodz_lekcyjne::SelectTimeSection(int index)
{
    DateTimePicker1->setCurrentSectionIndex(qBound(0, index, DateTimePicker1->sectionCount() - 1));
    DateTimePicker1->setSelectedSection(DateTimePicker1->currentSection());
}

bool Tgodz_lekcyjne::eventFilter(QObject* watched, QEvent* event)
{
    // The grid selects the row on the press and the time field then lies
    // under the mouse: the release makes it the click in the time field.
    if (event->type() == QEvent::MouseButtonRelease && watched == StringGrid1->viewport()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        StartTimeClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
    // A click in the time field selects the part clicked, so the digits
    // typed next replace it, as they do after Enter or Tab.
    if (event->type() == QEvent::MouseButtonRelease && watched->parent() == DateTimePicker1) {
        // Put off until the line edit has handled the release itself, which could otherwise undo
        // the selection. With the field as context, the call is dropped if the field is destroyed
        // first.
        QTimer::singleShot(0, DateTimePicker1,
                           [this] { DateTimePicker1->setSelectedSection(DateTimePicker1->currentSection()); });
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Home and End go to the first and the last part, selected, so the
        // digits typed next replace it as after a click.
        if ((key == Qt::Key_Home || key == Qt::Key_End) && watched == DateTimePicker1
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            SelectTimeSection(key == Qt::Key_Home ? 0 : DateTimePicker1->sectionCount() - 1);
            // Consumed, so the field's own handling of Home and End does not follow. With Shift or
            // Ctrl held the key is passed on.
            return true;
        }
        // Enter goes from the grid into the time field and from there back to the grid. It is
        // consumed both ways, so the dialog does not act on it too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == StringGrid1) {
                DateTimePicker1->setFocus();
                return true;
            }
            if (watched == DateTimePicker1) {
                StringGrid1->setFocus();
                return true;
            }
        }
    }
    return FramedDialog::eventFilter(watched, event);
}

} // namespace quib
