/*
 * Runs a small tool window whose three panels edit the selected class, the selected elective
 * group, or the school of a range of classes. ShowClassInTool and ShowRangeInTool choose the panel
 * and copy the record into its controls, while the handlers write control values straight back
 * through Entry() and ask for the map to be drawn again. Code that fills controls must not look
 * like user input, so it runs under filling_ or a signal blocker. Subject changes arrive from the
 * session and rebuild the lists, whose row numbers serve as indexes into the project data. Picking
 * a member class leaves the window hidden from SpeedButton3Click until EndMemberPick.
 */
#include "editors/ui/Tktool.h"

#include "editors/ClassTool.h"
#include "editors/Teachers.h"
#include "school/ProjectEvents.h"
#include "editors/ui/CheckListDelegate.h"
#include "editors/ui/TPrzedmioty.h"
#include "school/ui/FocusKeeping.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// The window's width, unless a tutor's name needs more (FitWidth).
constexpr int ToolWidth = 170;

// The three owner-drawn lists of the window: the profiles (a check list,
// item 0 in silver), the curriculum ("Matematyka 4x") and the members
// ("1a Liczba uczniów:12").
class ToolRowDelegate : public QStyledItemDelegate {
public:
    // Profiles rows draw the text held by the list item. Curriculum and Members rows ignore the
    // item text and use the row number to read the selected entry, so the list and the record must
    // keep the same order.
    enum Kind { Profiles, Curriculum, Members };
    // The data is held by reference and read at paint time, so it must outlive the delegate.
    ToolRowDelegate(const ProjectData& d, Kind kind, QObject* parent)
        : QStyledItemDelegate(parent), d_(d), kind_(kind)
    {
    }

    // The row is painted in layers: white over the whole row, then the tick box, then the
    // selection colour over what is left, then the text. An entry or member that cannot be
    // resolved leaves just the background.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        QRect r = item.rect;
        p->save();
        p->fillRect(item.rect, Qt::white);
        if (kind_ == Profiles) {
            // The style says where the tick box goes, and r is moved to start right of it, so the
            // selection colour never covers the box.
            const QRect checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
            r.setLeft(checkRect.right() + 1);
            QStyleOptionViewItem check(item);
            check.rect = checkRect;
            // The focus flag is taken off the copied option, so the box is drawn without a focus
            // mark of its own.
            check.state &= ~QStyle::State_HasFocus;
            check.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p, widget);
        }
        p->fillRect(r, (item.state & QStyle::State_Selected) ? ListSelectionColour() : QColor(Qt::white));
        QFont normal = item.font;
        QFont bold = normal;
        bold.setBold(true);
        const int row = index.row();
        const QRect text = r.adjusted(3, 1, 0, 0);
        const auto flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        switch (kind_) {
        case Profiles:
            p->setPen(row == 0 ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::black));
            p->setFont(normal);
            p->drawText(text, flags, item.text);
            break;
        case Curriculum:
            if (const Tklasa* entry = Entry()) {
                const QString name = CurriculumRowName(d_, *entry, row);
                p->setPen(Qt::black);
                p->setFont(normal);
                p->drawText(text, flags, name);
                p->setFont(bold);
                // The bold hours begin 5 pixels after the name, measured in the normal font the
                // name was drawn with. With r starting at 0 and a name 80 pixels wide, the name
                // starts at 3 and the hours at 88.
                p->drawText(text.adjusted(QFontMetrics(normal).horizontalAdvance(name) + 5, 0, 0, 0), flags,
                            CurriculumRowHours(*entry, row));
            }
            break;
        case Members:
            if (const Tklasa* entry = Entry()) {
                const MemberRow m = ElectiveMemberRow(d_, *entry, row);
                if (m.Valid) {
                    p->setPen(Qt::black);
                    p->setFont(bold);
                    p->drawText(text, flags, m.ClassText);
                    p->setFont(normal);
                    // The count starts at a fixed 25 pixels from the row's left edge, not after
                    // the class text, so the counts of all rows line up.
                    p->drawText(r.adjusted(25, 1, 0, 0), flags, MemberCountText(m.Count));
                }
            }
            break;
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Three pixels over the font height leave room for the text, which paint starts one pixel
        // below the row's top.
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 3));
        return size;
    }

private:
    // CurrentCohort and CurrentClass count from 1, and 0 or a number past the end gives null.
    // Cohort 3 with class 2 reads Cohorts[2] and its element 1.
    const Tklasa* Entry() const
    {
        if (d_.CurrentCohort < 1 || d_.CurrentCohort > d_.Cohorts.size())
            return nullptr;
        const QList<Tklasa>& entries = d_.Cohorts[d_.CurrentCohort - 1];
        if (d_.CurrentClass < 1 || d_.CurrentClass > entries.size())
            return nullptr;
        return &entries[d_.CurrentClass - 1];
    }

    const ProjectData& d_;
    Kind kind_;
};

// The width a combo box needs to show each of its items whole: the widest
// text, a pixel either side of it, and the box's frame and arrow.
int ComboWidthForItems(const QComboBox& box)
{
    // The room taken by frame and arrow is the box's present width less that of its edit field, as
    // the style lays them out. A box 120 wide with a field of 97 spends 23, so a widest text of
    // 150 gives 150 + 2 + 23 = 175. A box without items counts its text as 0.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.frame = box.hasFrame();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    int text = 0;
    for (int i = 0; i < box.count(); ++i)
        text = std::max(text, box.fontMetrics().horizontalAdvance(box.itemText(i)));
    return text + 2 + option.rect.width() - field.width();
}

// Word wrap makes the label's height depend on its width, which is why FitHeight has to ask the
// layout for a height at the window's width.
QLabel* Caption(QWidget* parent, QVBoxLayout* layout, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// The expanding width lets two buttons in one row share it, and a lone button fill its line.
QToolButton* Button(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(b);
    return b;
}

// The panel gets its own QVBoxLayout here, and the Build methods rely on that when they cast the
// panel's layout() back to that type.
QFrame* Panel(QWidget* parent, QVBoxLayout* into, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    into->addWidget(panel);
    return panel;
}

// The height is fixed, so a long list scrolls and does not change the height the window needs.
QListWidget* List(QWidget* parent, QVBoxLayout* layout, const char* name, int height)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFixedHeight(height);
    layout->addWidget(list);
    return list;
}

} // namespace

// d_ is bound once to the session's data. A replaced project is therefore met by refilling the
// lists from the same reference, not by taking a new one.
Tktool::Tktool(ProjectEvents& session, ClassMapState& map, QWidget* parent)
    : FramedDialog(parent), session_(session), d_(session.Data()), map_(map)
{
    setObjectName(QStringLiteral("ktool"));
    setWindowTitle(QStringLiteral("Klasa"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedWidth(ToolWidth);

    auto* layout = new QVBoxLayout(this);
    // The top margin of 24 keeps the laid-out controls below Label7, which is placed by hand from
    // 4 to 21 and is not part of the layout.
    layout->setContentsMargins(4, 24, 4, 6);
    layout->setSpacing(2);

    // The title stands on the frame's strip, over the window's caption.
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(8, 4, ToolWidth - 16, 17);
    Label7->setAutoFillBackground(true);
    QPalette strip = Label7->palette();
    strip.setColor(QPalette::Window, QColor(StripColour));
    strip.setColor(QPalette::WindowText, Qt::white);
    Label7->setPalette(strip);
    QFont titleFont = font();
    titleFont.setBold(true);
    Label7->setFont(titleFont);
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setIndent(4);
    layout->addWidget(Label13);

    // The vertical layout must already be installed on the window, because each Build method
    // fetches it through layout() and casts it.
    BuildClassPanel();
    BuildElectivePanel();
    BuildRangePanel();
    layout->addWidget(Panel3);
    layout->addWidget(Panel4);
    layout->addWidget(Panel7);
    // The explicit hide matters beyond the first look: ShowsRange reads Panel7's own hidden flag,
    // so the window starts out as not showing a range.
    Panel4->hide();
    Panel7->hide();

    connect(&session, &ProjectEvents::ProjectReplaced, this, &Tktool::SubjectsChanged);
    connect(&session, &ProjectEvents::SubjectsChanged, this, &Tktool::SubjectsChanged);
    connect(&session, &ProjectEvents::SubjectDeleted, this, [this] {
        RefillProfileList();
        FillClassSubjectList();
    });
    // The student list chooses form tutors too.
    connect(&session, &ProjectEvents::StudentRecordsChanged, this, [this] {
        // ShowClassInTool hides the range panel, so it must not run while a range is shown. A
        // hidden window is left alone too.
        if (isVisible() && !ShowsRange())
            ShowClassInTool();
    });
}

Tktool::~Tktool() = default;

void Tktool::BuildClassPanel()
{
    auto* outer = static_cast<QVBoxLayout*>(layout());
    Panel3 = Panel(this, outer, "Panel3");
    auto* l = static_cast<QVBoxLayout*>(Panel3->layout());
    Caption(Panel3, l, QStringLiteral("Symbol klasy"));
    Edit1 = new QLineEdit(Panel3);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    l->addWidget(Edit1);
    Caption(Panel3, l, QStringLiteral("Ilość uczniów"));
    SpinEdit1 = new QSpinBox(Panel3);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(MinClassStudents, MaxClassStudents);
    l->addWidget(SpinEdit1);
    Caption(Panel3, l, QStringLiteral("Profil klasy"));
    CheckListBox1 = List(Panel3, l, "CheckListBox1", 110);
    // A view does not take ownership of its delegate, so the list is also made the delegate's
    // parent and deletes it.
    CheckListBox1->setItemDelegate(new ToolRowDelegate(d_, ToolRowDelegate::Profiles, CheckListBox1));
    SpeedButton1 = Button(Panel3, l, "SpeedButton1", QStringLiteral("Nowy profil"));
    auto* profileRow = new QHBoxLayout;
    profileRow->setSpacing(2);
    SpeedButton15 = Button(Panel3, profileRow, "SpeedButton15", QStringLiteral("Nazwa"));
    bitbtn2 = Button(Panel3, profileRow, "bitbtn2", QStringLiteral("Usuń"));
    l->addLayout(profileRow);
    Caption(Panel3, l, QStringLiteral("Przedmioty "));
    ListBox1 = List(Panel3, l, "ListBox1", 110);
    ListBox1->setItemDelegate(new ToolRowDelegate(d_, ToolRowDelegate::Curriculum, ListBox1));
    SpeedButton2 = Button(Panel3, l, "SpeedButton2", QStringLiteral("Ustal przedmioty"));
    Caption(Panel3, l, QStringLiteral("Wychowawca klasy"));
    ComboBox1 = new QComboBox(Panel3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    l->addWidget(ComboBox1);
    Label16 = new QLabel(Panel3);
    Label16->setObjectName(QStringLiteral("Label16"));
    l->addWidget(Label16);

    // textEdited is sent for typing but not for setText, so loading a class into the edit stores
    // nothing. Code that changes the text and wants it stored must call Edit1Change itself, as
    // Edit1Exit does.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    Edit1->installEventFilter(this);
    // valueChanged is sent for setValue as well, so filling_ is what keeps ShowClassInTool from
    // writing the box's value into the record it is reading.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
        if (!filling_)
            SpinEdit1Change();
    });
    // itemChanged comes with changes of text, flags or tick, whoever makes them. Any code that
    // touches the items of this list therefore blocks its signals first, or the class's profiles
    // would be stored again halfway through.
    connect(CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox1ClickCheck(CheckListBox1->row(item)); });
    connect(CheckListBox1, &QListWidget::itemSelectionChanged, this, &Tktool::UpdateProfileButtons);
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedItem(CheckListBox1) >= 0)
            SpeedButton15Click();
    });
    CheckListBox1->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tktool::SpeedButton1Click);
    connect(SpeedButton15, &QToolButton::clicked, this, &Tktool::SpeedButton15Click);
    connect(bitbtn2, &QToolButton::clicked, this, &Tktool::SpeedButton5Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tktool::SpeedButton2Click);
    // activated is sent for a user's choice and not for setCurrentIndex, so refilling the box
    // never assigns a tutor.
    connect(ComboBox1, &QComboBox::activated, this, &Tktool::ComboBox1Change);
}

void Tktool::BuildElectivePanel()
{
    auto* outer = static_cast<QVBoxLayout*>(layout());
    Panel4 = Panel(this, outer, "Panel4");
    auto* l = static_cast<QVBoxLayout*>(Panel4->layout());
    Caption(Panel4, l, QStringLiteral("Symbol/Nazwa fakultetu"));
    auto* symbolRow = new QHBoxLayout;
    symbolRow->setSpacing(2);
    Edit2 = new QLineEdit(Panel4);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    symbolRow->addWidget(Edit2, 1);
    SpeedButton9 = new QToolButton(Panel4);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("Zmień"));
    symbolRow->addWidget(SpeedButton9);
    l->addLayout(symbolRow);
    Caption(Panel4, l, QStringLiteral("Rodzaj fakultetu"));
    ComboBox2 = new QComboBox(Panel4);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    l->addWidget(ComboBox2);
    Caption(Panel4, l, QStringLiteral("Ilość uczniów"));
    SpinEdit2 = new QSpinBox(Panel4);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setRange(0, std::numeric_limits<int>::max());
    // The box shows the sum that FillElectiveMemberList works out from the members. It is
    // read-only because the counts are edited per member, through SpeedButton8.
    SpinEdit2->setReadOnly(true);
    SpinEdit2->setButtonSymbols(QAbstractSpinBox::NoButtons);
    l->addWidget(SpinEdit2);
    Caption(Panel4, l, QStringLiteral("Przypisane klasy"));
    QLabel* note = Caption(Panel4, l, QStringLiteral("(Wykaz klas do których należą\nuczniowie zapisani na fakultet)"));
    note->setWordWrap(false);
    QFont small = note->font();
    small.setPointSize(7);
    note->setFont(small);
    ListBox2 = List(Panel4, l, "ListBox2", 150);
    ListBox2->setItemDelegate(new ToolRowDelegate(d_, ToolRowDelegate::Members, ListBox2));
    SpeedButton3 = Button(Panel4, l, "SpeedButton3", QStringLiteral("Przypisz klasę"));
    SpeedButton6 = Button(Panel4, l, "SpeedButton6", QStringLiteral("Usuń z listy"));
    SpeedButton7 = Button(Panel4, l, "SpeedButton7", QStringLiteral("Wyczyść listę"));
    SpeedButton8 = Button(Panel4, l, "SpeedButton8", QStringLiteral("Ilość uczniów"));
    Label17 = new QLabel(Panel4);
    Label17->setObjectName(QStringLiteral("Label17"));
    l->addWidget(Label17);

    // The edit is read-only, so its text changes just through setText, for which textEdited would
    // stay silent. textChanged catches the symbol set by SpeedButton9Click, and filling_ holds it
    // back while ShowClassInTool loads the group.
    connect(Edit2, &QLineEdit::textChanged, this, [this] {
        if (!filling_)
            Edit2Change();
    });
    connect(SpeedButton9, &QToolButton::clicked, this, &Tktool::SpeedButton9Click);
    connect(ComboBox2, &QComboBox::activated, this, &Tktool::ComboBox2Change);
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, &Tktool::UpdateElectiveListButtons);
    // The double click stands in for SpeedButton8 and obeys the same condition, the button's
    // enabled state.
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] {
        if (SpeedButton8->isEnabled())
            SpeedButton8Click();
    });
    connect(SpeedButton3, &QToolButton::clicked, this, &Tktool::SpeedButton3Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tktool::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &Tktool::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &Tktool::SpeedButton8Click);
}

void Tktool::BuildRangePanel()
{
    auto* outer = static_cast<QVBoxLayout*>(layout());
    Panel7 = Panel(this, outer, "Panel7");
    auto* l = static_cast<QVBoxLayout*>(Panel7->layout());
    QLabel* title = Caption(Panel7, l, QStringLiteral("Opcje zaznaczenia"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // One paragraph: the window is too narrow for the first line at every font.
    Caption(Panel7, l, QStringLiteral("Wybierz do której szkoły należą zaznaczone klasy."));
    ComboBox3 = new QComboBox(Panel7);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    l->addWidget(ComboBox3);
    SpeedButton10 = Button(Panel7, l, "SpeedButton10", QStringLiteral("Edytuj szkoły"));
    connect(ComboBox3, &QComboBox::activated, this, &Tktool::ComboBox3Change);
    connect(SpeedButton10, &QToolButton::clicked, this, &Tktool::SpeedButton10Click);
}

void Tktool::FitHeight()
{
    // Wrapped captions need the height of their lines at the window's fixed
    // width, not at the width its contents would like.
    QLayout* l = layout();
    // Panels may have been shown or hidden just before, so the layout is brought up to date before
    // it is asked for sizes. Hidden panels take no space in it.
    l->activate();
    const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
    resize(width(), std::max(height, l->totalMinimumSize().height()));
}

void Tktool::FitWidth()
{
    // 170 pixels held the longest names at the font the window was drawn
    // for; at this system's font the tutor box may need more to show the
    // chosen teacher whole. The window then grows to the left: it stands
    // by the main window's right edge.
    int margins = 0;
    // Both layouts around the tutor box have 4 pixels on either side, 16 together. A box that
    // needs 175 thus asks for a window of 191, plus Panel3's frame, while anything below ToolWidth
    // is raised to 170.
    for (const QLayout* l : {layout(), Panel3->layout()})
        margins += l->contentsMargins().left() + l->contentsMargins().right();
    const int wanted = std::max(ToolWidth, ComboWidthForItems(*ComboBox1) + margins + 2 * Panel3->frameWidth());
    if (wanted == width())
        return;
    // The right edge must be taken before the width changes. A window at x 800 that grows from 170
    // to 191 keeps its edge at 970 and moves to x 779.
    const int right = x() + width();
    setFixedWidth(wanted);
    // Label7 is outside the layout, so its width has to follow by hand, 8 pixels short on either
    // side.
    Label7->setGeometry(8, 4, wanted - 16, 17);
    if (isVisible())
        move(right - wanted, y());
    // Captions wrap differently at the new width, so the height has to be worked out again.
    FitHeight();
}

// The result can be null when nothing is selected, and callers test for it. The pointer is fetched
// afresh in each handler and not kept, since the selection and the lists behind it can change.
Tklasa* Tktool::Entry()
{
    return SelectedEntryOf(d_);
}

// An item can be current without being selected, and then nothing counts as chosen. The result is
// the row, or -1.
int Tktool::SelectedItem(const QListWidget* list) const
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

void Tktool::Redraw()
{
    Q_EMIT MapRedrawWanted();
}

void Tktool::showEvent(QShowEvent* event)
{
    FramedDialog::showEvent(event);
    UpdateProfileButtons();
}

// The events are only observed here and go on to the base class. Focus changes of the profile list
// refresh the profile buttons, because UpdateProfileButtons also tells its listeners.
bool Tktool::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == Edit1) {
        if (type == QEvent::FocusIn)
            Edit1Enter();
        else if (type == QEvent::FocusOut)
            Edit1Exit();
    }
    if (watched == CheckListBox1 && (type == QEvent::FocusIn || type == QEvent::FocusOut))
        UpdateProfileButtons();
    return FramedDialog::eventFilter(watched, event);
}

// The school's colour is used while schoolFramesShown_ is set and the number lies within
// SchoolColours, otherwise black. SetSchoolFramesShown only stores the flag, so a new state shows
// at the next call of this method.
void Tktool::ShowSchoolName(const Tklasa& entry)
{
    const int school = ToolSchoolNumber(d_, entry);
    const bool frames = schoolFramesShown_;
    const QColor colour = frames && school >= 0 && school < int(SchoolColours.size()) ? SchoolColours[size_t(school)]
                                                                                       : QColor(Qt::black);
    const QFontMetrics metrics(Label16->font());
    // The name is cut by its measured pixel width, not by a number of letters.
    const QString text = CutLabel(
        ToolSchoolText(d_, entry), [&](const QString& t) { return metrics.horizontalAdvance(t); },
        ToolSchoolTextWidth);
    // Both labels get the text, one on the class panel and one on the elective panel, so it does
    // not matter which panel is shown next.
    for (QLabel* label : {Label16, Label17}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
        label->setText(text);
    }
}

// Loads the selected entry into its panel. Range mode ends here even when there is no entry; in
// that case the controls keep what they held. The entry is fitted before it is read, so the
// controls and the map agree on the same values.
void Tktool::ShowClassInTool()
{
    Panel7->hide();
    Tklasa* entry = Entry();
    if (!entry)
        return;
    // The map shows the fitted entry too; the controls then only show it.
    if (FitEntryToTool(d_, *entry))
        Redraw();
    ShowSchoolName(*entry);
    // From here until the flag is cleared in either branch, setText and setValue do not reach the
    // handlers. A new way out of this stretch must clear the flag as well, or later edits would be
    // ignored.
    filling_ = true;
    if (entry->IsElectiveGroup != 0) {
        Panel4->show();
        Panel3->hide();
        Label7->setText(QStringLiteral("Fakultet"));
        Label13->setText(ElectiveSubtitle(d_.CurrentCohort));
        Label13->show();
        Edit2->setText(entry->Symbol.str());
        // For an elective group Profiles[0] holds its kind, as a row of ComboBox2. For a class the
        // same array lists the subjects ticked as profiles.
        ComboBox2->setCurrentIndex(entry->Profiles[0]);
        filling_ = false;
        FillElectiveMemberList();
    } else {
        Panel3->show();
        Panel4->hide();
        Label7->setText(QStringLiteral("Informacja o klasie"));
        Label13->clear();
        Label13->hide();
        Edit1->setText(entry->Symbol.str());
        SpinEdit1->setValue(entry->StudentCount);
        {
            const QSignalBlocker blocker(CheckListBox1);
            // Row i of the list stands for subject i, so a differing count means the list is out
            // of date. RefillProfileList sets a blocker of its own, which on leaving restores the
            // blocked state found here, so the ticks below stay silent.
            if (CheckListBox1->count() != d_.Subjects.size())
                RefillProfileList();
            for (int i = 0; i < CheckListBox1->count(); ++i)
                CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
            // The stored count is held to the array's limit and each subject to the rows present,
            // so an odd record ticks fewer boxes and does not read past an end.
            for (int i = 0; i < std::clamp(entry->ProfileCount, 0, MaxProfiles); ++i) {
                const int subject = entry->Profiles[size_t(i)];
                if (subject >= 0 && subject < CheckListBox1->count())
                    CheckListBox1->item(subject)->setCheckState(Qt::Checked);
            }
        }
        FillClassSubjectList();
        // FormTutor is a row of ComboBox1. A value outside the list shows an empty choice and
        // leaves the record as it is.
        ComboBox1->setCurrentIndex(entry->FormTutor >= 0 && entry->FormTutor < ComboBox1->count() ? entry->FormTutor
                                                                                                  : -1);
        filling_ = false;
    }
    UpdateProfileButtons();
    FitHeight();
}

void Tktool::FillSchoolChoice()
{
    const QSignalBlocker blocker(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems(SchoolChoiceItems(d_));
    ComboBox3->setCurrentIndex(0);
}

// isHidden tells whether the panel itself was hidden, while isVisible would also be false whenever
// the whole window is hidden.
bool Tktool::ShowsRange() const
{
    return !Panel7->isHidden();
}

void Tktool::ShowRangeInTool()
{
    FillSchoolChoice();
    Panel3->hide();
    Panel4->hide();
    Panel7->show();
    FitHeight();
}

// Rebuilds the rows in the order of Subjects, then ticks the profiles if a class is selected. The
// blocker also silences the selection change caused by clear(), so the profile buttons need
// UpdateProfileButtons afterwards.
void Tktool::RefillProfileList()
{
    const QSignalBlocker blocker(CheckListBox1);
    CheckListBox1->clear();
    for (const Tprzedmiot& s : std::as_const(d_.Subjects)) {
        auto* item = new QListWidgetItem(s.ShortName.str(), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (const Tklasa* entry = Entry(); entry && entry->IsElectiveGroup == 0) {
        for (int i = 0; i < std::clamp(entry->ProfileCount, 0, MaxProfiles); ++i) {
            const int subject = entry->Profiles[size_t(i)];
            if (subject >= 0 && subject < CheckListBox1->count())
                CheckListBox1->item(subject)->setCheckState(Qt::Checked);
        }
    }
}

void Tktool::SubjectRenamed(int subject)
{
    if (subject < 0 || subject >= CheckListBox1->count() || subject >= d_.Subjects.size())
        return;
    const QSignalBlocker blocker(CheckListBox1);
    CheckListBox1->item(subject)->setText(d_.Subjects[subject].ShortName.str());
    // The curriculum rows are drawn from the records, so a repaint is enough to show the new name.
    // Item views paint on their viewport, which is why the update goes there.
    ListBox1->viewport()->update();
}

// The old rows are kept where they still exist: row 7 of a list that now has 5 becomes -1. If an
// entry is selected, its record then decides instead, with an unknown tutor shown as none and an
// unknown kind as row 0.
void Tktool::FillCombos(const QStringList& tutors, const QStringList& subjects)
{
    {
        const QSignalBlocker blocker(ComboBox1);
        const int tutor = ComboBox1->currentIndex();
        ComboBox1->clear();
        ComboBox1->addItems(tutors);
        ComboBox1->setCurrentIndex(tutor < ComboBox1->count() ? tutor : -1);
    }
    {
        const QSignalBlocker blocker(ComboBox2);
        const int kind = ComboBox2->currentIndex();
        ComboBox2->clear();
        ComboBox2->addItems(subjects);
        ComboBox2->setCurrentIndex(kind < ComboBox2->count() ? kind : -1);
    }
    // The selected entry's choices, as the lists now stand.
    if (const Tklasa* entry = Entry()) {
        const QSignalBlocker b1(ComboBox1);
        const QSignalBlocker b2(ComboBox2);
        if (entry->IsElectiveGroup != 0)
            ComboBox2->setCurrentIndex(entry->Profiles[0] >= 0 && entry->Profiles[0] < ComboBox2->count()
                                           ? entry->Profiles[0] : 0);
        else
            ComboBox1->setCurrentIndex(entry->FormTutor >= 0 && entry->FormTutor < ComboBox1->count()
                                           ? entry->FormTutor : -1);
    }
    // The new tutor names may be longer or shorter, so the window's width is fitted last.
    FitWidth();
}

void Tktool::FillClassSubjectList()
{
    ListBox1->clear();
    const Tklasa* entry = Entry();
    if (!entry || entry->IsElectiveGroup != 0)
        return;
    for (int i = 0; i < std::clamp(entry->CurriculumCount, 0, MaxCurriculum); ++i) {
        // The text is for finding the row; the row is drawn from the record.
        ListBox1->addItem(CurriculumRowName(d_, *entry, i) + QLatin1Char(' ') + CurriculumRowHours(*entry, i));
    }
}

void Tktool::FillElectiveMemberList()
{
    ListBox2->clear();
    Tklasa* entry = Entry();
    if (!entry || entry->IsElectiveGroup == 0) {
        UpdateElectiveListButtons();
        return;
    }
    // CurriculumCount serves both kinds of entry: the subjects of a class, limited by
    // MaxCurriculum, and the members of an elective group, limited by MaxMembers.
    for (int i = 0; i < std::clamp(entry->CurriculumCount, 0, MaxMembers); ++i) {
        const MemberRow row = ElectiveMemberRow(d_, *entry, i);
        // A member that cannot be resolved still gets an empty row. Leaving it out would shift the
        // rows after it, and SpeedButton6Click and SpeedButton8Click pass the row as the member's
        // index.
        ListBox2->addItem(row.Valid ? row.ClassText + QLatin1Char(' ') + MemberCountText(row.Count) : QString());
    }
    const qint32 sum = SumElectiveMembers(d_, *entry);
    {
        const QSignalBlocker blocker(SpinEdit2);
        SpinEdit2->setValue(sum);
    }
    Redraw();
    UpdateElectiveListButtons();
}

void Tktool::UpdateElectiveListButtons()
{
    // A press that took the selection away leaves the focus on the list,
    // not on "Wyczyść listę" beside the buttons.
    const bool selected = SelectedItem(ListBox2) >= 0;
    // Removing and editing need a selected member, while clearing needs just a list with rows in
    // it.
    SetEnabledKeepingFocus(SpeedButton6, selected, ListBox2);
    SetEnabledKeepingFocus(SpeedButton8, selected, ListBox2);
    SetEnabledKeepingFocus(SpeedButton7, ListBox2->count() > 0, ListBox2);
}

void Tktool::UpdateProfileButtons()
{
    const bool selected = SelectedItem(CheckListBox1) >= 0;
    SetEnabledKeepingFocus(bitbtn2, selected, CheckListBox1);
    SetEnabledKeepingFocus(SpeedButton15, selected, CheckListBox1);
    // Sent at each call, even when the buttons did not change, so a receiver must not answer by
    // calling this method again.
    Q_EMIT ProfileButtonsUpdated();
}

// --- class panel ---

void Tktool::Edit1Change()
{
    if (filling_ || !Entry())
        return;
    StoreEntrySymbol(d_, Edit1->text());
    Redraw();
}

void Tktool::Edit1Enter()
{
    SymbolOnEnter = Edit1->text();
}

// When the text left behind needs it, the symbol from the time of entry is put back. Typing has
// already stored the newer text, so Edit1Change must follow to store the old one again.
void Tktool::Edit1Exit()
{
    if (!SymbolNeedsRestore(Edit1->text()))
        return;
    Edit1->setText(SymbolOnEnter);
    Edit1Change();
}

void Tktool::SpinEdit1Change()
{
    Tklasa* entry = Entry();
    if (filling_ || !entry)
        return;
    entry->StudentCount = SpinEdit1->value();
    Redraw();
}

void Tktool::CheckListBox1ClickCheck(int item)
{
    if (item < 0 || item >= CheckListBox1->count())
        return;
    // A click on the box selects its row too.
    if (SelectedItem(CheckListBox1) != item)
        CheckListBox1->setCurrentRow(item);
    QList<bool> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked.append(CheckListBox1->item(i)->checkState() == Qt::Checked);
    // All ticks are passed together with the row that changed. On Reserved the tick of row 0 is
    // taken off again, under a blocker so that this does not come back here as another click.
    if (StoreClassProfiles(d_, item, ticked) == ProfileTickResult::Reserved) {
        const QSignalBlocker blocker(CheckListBox1);
        CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        return;
    }
    Redraw();
}

void Tktool::SpeedButton1Click()
{
    if (AddClassProfile(d_) >= 0) {
        {
            const QSignalBlocker blocker(CheckListBox1);
            // The row is built from the last subject, where the added one is expected, so
            // AddClassProfile has to append. The row goes in before the session is told, so this
            // list is already complete when others react.
            auto* item = new QListWidgetItem(d_.Subjects.last().ShortName.str(), CheckListBox1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        session_.NotifySubjectsChanged();
    }
    FillTutorAndSubjectCombos();
    UpdateProfileButtons();
}

void Tktool::SpeedButton15Click()
{
    const int item = SelectedItem(CheckListBox1);
    // Without a selection the row passed on is -1. A false result ends the method with nothing
    // renamed on screen and nobody told.
    if (!RenameClassProfile(d_, item))
        return;
    SubjectRenamed(item);
    session_.NotifySubjectsChanged();
    FillTutorAndSubjectCombos();
}

void Tktool::SpeedButton5Click()
{
    const int item = SelectedItem(CheckListBox1);
    if (item < 0)
        return;
    if (DeleteProfileOrQualification(d_, item, &session_)) {
        // Deleting a subject moves the ones behind it to lower indexes, so the lists are rebuilt
        // whole and not just relieved of one row.
        RefillProfileList();
        FillClassSubjectList();
        session_.NotifySubjectsChanged();
        FillTutorAndSubjectCombos();
        Redraw();
    }
    UpdateProfileButtons();
}

void Tktool::SpeedButton2Click()
{
    // The place of the class is remembered by its numbers, not by its pointer. After the dialog
    // the entry is looked up again and may be gone, in which case nothing is restored.
    const int cohort = d_.CurrentCohort;
    const int classIndex = d_.CurrentClass;
    Tklasa* entry = Entry();
    if (!entry || entry->IsElectiveGroup != 0)
        return;
    CurriculumCopy copy = CopyCurriculum(*entry);
    // Subjects can be deleted while the dialog is open, so the saved curriculum follows each
    // deletion. Otherwise a cancel would bring back indexes that no longer fit the subject list.
    const QMetaObject::Connection follow = connect(&session_, &ProjectEvents::SubjectDeleted, this,
                                                   [&copy](int index) { RemoveSubjectFromClipboard(copy, index); });
    bool accepted = false;
    {
        // The dialog tells the session of the subjects it changes; this
        // window's lists follow through it.
        TPrzedmioty dialog(session_, cohort, classIndex, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // The connection refers to the local copy, so it has to end before this method returns.
    disconnect(follow);
    if (!accepted) {
        if (Tklasa* back = EntryAt(d_, cohort, classIndex))
            RestoreCurriculum(*back, copy);
    }
    FillClassSubjectList();
    map_.ClassMapPanning = false;
    Redraw();
}

void Tktool::ComboBox1Change(int item)
{
    // The row is stored as the tutor's number, so the tutor items must keep the order that
    // FormTutor counts in.
    if (Tklasa* entry = Entry())
        entry->FormTutor = item;
    CheckListBox1->setFocus();
}

// --- elective panel ---

void Tktool::Edit2Change()
{
    if (filling_ || !Entry())
        return;
    StoreEntrySymbol(d_, Edit2->text());
    Redraw();
}

void Tktool::SpeedButton9Click()
{
    const Tklasa* entry = Entry();
    if (!entry)
        return;
    // Setting the text is what stores the symbol: textChanged leads to Edit2Change. An unchanged
    // symbol sends no signal and so stores nothing.
    if (const std::optional<QString> symbol = AskElectiveSymbol(d_, entry->Symbol.str()))
        Edit2->setText(*symbol);
}

void Tktool::ComboBox2Change(int item)
{
    Tklasa* entry = Entry();
    if (!entry)
        return;
    // If the change is refused, the box already shows the new choice and is set back to the kind
    // still in the record.
    if (!ChangeElectiveKind(d_, d_.CurrentCohort, d_.CurrentClass, item)) {
        const QSignalBlocker blocker(ComboBox2);
        ComboBox2->setCurrentIndex(entry->Profiles[0] >= 0 && entry->Profiles[0] < ComboBox2->count()
                                       ? entry->Profiles[0] : 0);
        return;
    }
    Edit2->setFocus();
    Redraw();
}

void Tktool::SpeedButton3Click()
{
    const Tklasa* entry = Entry();
    if (!entry || !CanAddMember(*entry))
        return;
    // The group is remembered before the window hides and the signal goes out, because the pick
    // works with the selection on the map and EndMemberPick needs the way back.
    PickReturnCohort = d_.CurrentCohort;
    PickReturnClass = d_.CurrentClass;
    hide();
    Q_EMIT MemberPickWanted();
}

// Must follow a SpeedButton3Click, which sets the two return numbers. Whether or not the class was
// added, the group is loaded again and the window comes back.
void Tktool::EndMemberPick(int pickedCohort, int pickedClass)
{
    // The group is selected again, and the map shows it so, before any
    // question about the class picked.
    d_.CurrentCohort = PickReturnCohort;
    d_.CurrentClass = PickReturnClass;
    Redraw();
    if (AddPickedMember(d_, PickReturnCohort, PickReturnClass, pickedCohort, pickedClass) == MemberPickResult::Added)
        FillElectiveMemberList();
    Redraw();
    ShowClassInTool();
    show();
}

void Tktool::SpeedButton6Click()
{
    Tklasa* entry = Entry();
    // With no row selected the index passed is -1, and the list is refilled only if a member was
    // really removed.
    if (entry && RemoveElectiveMember(*entry, SelectedItem(ListBox2)))
        FillElectiveMemberList();
    UpdateElectiveListButtons();
}

void Tktool::SpeedButton7Click()
{
    Tklasa* entry = Entry();
    if (entry && ClearElectiveMembers(*entry))
        FillElectiveMemberList();
    UpdateElectiveListButtons();
}

void Tktool::SpeedButton8Click()
{
    Tklasa* entry = Entry();
    const int member = SelectedItem(ListBox2);
    if (entry && EditMemberStudentCount(d_, *entry, member)) {
        FillElectiveMemberList();
        // Refilling clears the list and with it the selection, so the edited row is selected
        // again. That keeps SpeedButton8 usable for the same member.
        if (member < ListBox2->count())
            ListBox2->setCurrentRow(member);
    }
}

// --- range panel ---

void Tktool::ComboBox3Change(int item)
{
    // A choice that changes nothing ends here, without pressing the frames or drawing the map.
    if (!ChangeRangeSchool(d_, map_, item))
        return;
    Q_EMIT SchoolFramesWanted();
    Redraw();
}

void Tktool::SpeedButton10Click()
{
    Q_EMIT EditSchoolsRequested();
}

void Tktool::FillTutorAndSubjectCombos()
{
    FillCombos(TutorComboItems(d_), ElectiveSubjectComboItems(d_));
}

// The profile list comes first and the buttons last, since the rebuilt list has lost its selection
// and they must be set from its new state.
void Tktool::SubjectsChanged()
{
    RefillProfileList();
    FillClassSubjectList();
    FillTutorAndSubjectCombos();
    UpdateProfileButtons();
}

} // namespace quib
