/*
 * Runs a small frameless picker in which a lesson's subject, room, teacher, repetition and
 * elective flag are chosen for one cell. Open takes the prepared subject list and a description of
 * the cell, FormShow fills the room and teacher lists, and the draw callbacks paint rows from
 * those stored lists. The row chosen in the subject list is shared through SubjectRow, because it
 * decides which rooms and teachers stand out. OK collects the controls into a TipChoice and writes
 * it either to the project data or to the split working copy. Hiding a visible picker emits Closed
 * at once, so Closed comes before Written, DeleteWanted or SplitWanted.
 */
#include "timetable/ui/Ttip.h"

#include "platform/ui/StringGrid.h"
#include "school/SchoolData.h"
#include "timetable/PlanRules.h"
#include "timetable/SplitWorkingCopy.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace quib {
namespace {

const QColor SelectedRow(205, 252, 214);
const QColor TooSmallRoom(254, 1, 0);
// Used both where text is drawn and where its width is measured. A different indent in one of the
// two places would let a text that was measured as fitting run out of its cell.
constexpr int TextIndent = 3; // a list's text from its cell's left edge
constexpr int RoomNumberWidth = 34;
constexpr int RoomSubjectWidth = 105;
// The teacher list of the original window, 104 pixels at its 429.
constexpr int TeacherListLeft = 320;
// The smallest width of the teacher list; the constructor adds to it when the font needs more
// room.
constexpr int TeacherListWidth = 104;
// An ordinary name of the longest title: the teacher list is as wide as the
// picker's font needs to show it whole, in bold as a qualified teacher's row.
const char* const OrdinaryTeacherName = "mgr inż. Małgorzata Szczepańska";

// Builds a list out of a grid: no fixed cells, no grid lines, whole rows selected. The vertical
// scroll bar is kept on permanently because the text widths are computed with its width already
// taken off, even for a list short enough not to scroll.
StringGrid* MakeList(QWidget* parent, const char* name, int columns, int rowHeight)
{
    auto* g = new StringGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->SetColCount(columns);
    g->SetRowCount(1);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetGridLineWidth(0);
    g->SetDefaultRowHeight(rowHeight);
    g->RowSelect = true;
    g->DrawFocusFrame = false;
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return g;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setGeometry(geometry);
    return b;
}

// The ampersand marks the button's Alt shortcut.
QString Caption(const char* text) { return QString::fromUtf8(text); }

} // namespace

// Places the controls at fixed pixel positions, then wires them. The teacher list must be measured
// before the window size, the buttons and the note are set, since they all depend on the extra
// width it asks for.
Ttip::Ttip(ProjectData& data, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , d_(data)
{
    setObjectName(QStringLiteral("tip"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAutoFillBackground(true);
    QPalette p = palette();
    // The application colour: the system button face.
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Button));
    setPalette(p);

    StringGrid1 = MakeList(this, "StringGrid1", 1, 16);
    StringGrid1->setGeometry(6, 6, 146, 98);
    StringGrid1->SetColWidth(0, 126);

    Label1 = new QLabel(QStringLiteral("Sala"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(158, 3, 100, 16);
    StringGrid2 = MakeList(this, "StringGrid2", 2, 15);
    StringGrid2->setGeometry(158, 20, 158, 112);
    StringGrid2->SetColWidth(0, RoomNumberWidth);
    StringGrid2->SetColWidth(1, RoomSubjectWidth);

    Label2 = new QLabel(QStringLiteral("Nauczyciel"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(320, 3, 100, 16);
    StringGrid3 = MakeList(this, "StringGrid3", 1, 15);
    StringGrid3->setGeometry(TeacherListLeft, 20, TeacherListWidth, 112);
    // What the list needs beyond the original's width widens the window;
    // the buttons and the note keep to its right edge.
    QFont bold = font();
    bold.setBold(true);
    const int nameWidth = QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(OrdinaryTeacherName));
    const int frame = StringGrid3->width() - StringGrid3->contentsRect().width();
    // With a name 180 pixels wide, a scroll bar of 17 and a frame of 2, this gives 180 + 3 + 2 +
    // 17 + 2 = 204. The extra is then 100, and the window, the three buttons and the note's right
    // edge all move by that amount. A font that needs 104 or less leaves the layout as it was.
    const int needed = nameWidth + TextIndent + 2 + StringGrid3->verticalScrollBar()->sizeHint().width() + frame;
    const int extra = std::max(0, needed - TeacherListWidth);
    StringGrid3->resize(TeacherListWidth + extra, StringGrid3->height());
    StringGrid3->SetColWidth(0, std::max(160, StringGrid3->contentsRect().width()));
    setFixedSize(ClientWidth + extra, ClientHeight);

    RadioButton1 = new QRadioButton(QStringLiteral("Co tydzień"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("Co dwa tygodnie"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("Co trzy tygodnie"), this);
    RadioButton4 = new QRadioButton(QStringLiteral("Co cztery tygodnie"), this);
    const char* radioNames[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
    int i = 0;
    // The rows are 15 pixels apart, so the buttons start at 106, 121, 136 and 151. Sharing one
    // parent makes them exclusive, which is why checking one is enough to clear the others.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        radio->setObjectName(QLatin1String(radioNames[i]));
        radio->setGeometry(11, 106 + i * 15, 140, 15);
        ++i;
    }
    RadioButton1->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Fakultet"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(11, 165, 100, 16);

    // This frame and the split button lie over the same area as the radio buttons.
    // SetReadOnlyLayout shows one set or the other.
    Bevel3 = new QFrame(this);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel3->setFrameShape(QFrame::Box);
    Bevel3->setFrameShadow(QFrame::Sunken);
    Bevel3->setGeometry(6, 108, 146, 50);
    SpeedButton3 = Button(this, "SpeedButton3", QStringLiteral("Podział na tygodnie"), QRect(11, 112, 136, 20));

    SpeedButton1 = Button(this, "SpeedButton1", Caption("&OK"), QRect(222 + extra, 138, 60, 22));
    SpeedButton15 = Button(this, "SpeedButton15", Caption("A&nuluj"), QRect(288 + extra, 138, 64, 22));
    SpeedButton2 = Button(this, "SpeedButton2", Caption("&Usuń"), QRect(358 + extra, 138, 64, 22));
    SpeedButton2->setEnabled(false);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setGeometry(158, 164, 264 + extra, 16);

    // A focus holder placed outside the visible window. Open gives it the focus in read-only mode,
    // and eventFilter passes the focus on to the subject list when that list is enabled; when it
    // is disabled, the focus stays here.
    hidefocus = new QLineEdit(this);
    hidefocus->setObjectName(QStringLiteral("hidefocus"));
    hidefocus->setGeometry(-200, -200, 20, 20);
    hidefocus->installEventFilter(this);

    // Measures the pause after a typed digit. Each new digit restarts it, so the room is looked up
    // one second after the last one.
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &Ttip::Timer1Timer);

    SetReadOnlyLayout(false);

    StringGrid1->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, const GridDrawState&) {
        DrawSubject(p, c, r, rect);
    };
    StringGrid2->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, const GridDrawState&) {
        DrawRoom(p, c, r, rect);
    };
    StringGrid3->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, const GridDrawState&) {
        DrawTeacher(p, c, r, rect);
    };
    // The bold green marking of rooms and teachers depends on the subject, so both lists are
    // repainted whenever another subject row is selected.
    StringGrid1->OnSelectCell = [this](int, int r) {
        SubjectRow = r;
        StringGrid2->InvalidateGrid();
        StringGrid3->InvalidateGrid();
        return true;
    };

    connect(SpeedButton1, &QToolButton::clicked, this, &Ttip::SpeedButton1Click);
    connect(SpeedButton15, &QToolButton::clicked, this, &Ttip::SpeedButton15Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Ttip::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Ttip::SpeedButton3Click);
    connect(StringGrid1, &StringGrid::KeyReleased, this, &Ttip::StringGrid1KeyUp);
    for (StringGrid* list : {StringGrid1, StringGrid2, StringGrid3})
        connect(list, &StringGrid::CellDoubleClicked, this, [this] { SpeedButton1Click(); });
    // The subject list keeps the keyboard.
    auto back = [this] {
        // A disabled list cannot take the focus, so in that case the focus is left where it is.
        if (StringGrid1->isEnabled())
            StringGrid1->setFocus();
    };
    for (StringGrid* list : {StringGrid2, StringGrid3}) {
        connect(list, &StringGrid::MouseReleased, this, back);
        connect(list, &StringGrid::KeyReleased, this, back);
        connect(list, &StringGrid::TopLeftChanged, this, back);
    }
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(radio, &QRadioButton::clicked, this, back);
}

Ttip::~Ttip() = default;

// Maps a repetition of 2, 3 or 4 weeks to its button. Any other value, such as 0, falls back to
// the weekly button, so callers never get null.
QRadioButton* Ttip::Radio(int rotation) const
{
    switch (rotation) {
    case 2: return RadioButton2;
    case 3: return RadioButton3;
    case 4: return RadioButton4;
    default: return RadioButton1;
    }
}

// Switches between the radio buttons and the split button in the same place, and moves the
// elective box to fit. The hidden radio buttons keep their checked state, and Choice still reads
// it.
void Ttip::SetReadOnlyLayout(bool readOnly)
{
    ReadOnly = readOnly ? 1 : 0;
    SpeedButton3->setVisible(readOnly);
    Bevel3->setVisible(readOnly);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        radio->setVisible(!readOnly);
    CheckBox1->move(readOnly ? QPoint(115, 134) : QPoint(11, 165));
}

// Prepares the picker for one cell and shows it. The source, the presets and the read-only state
// must be stored before FormShow, which reads all of them; the subject rows must be set before it
// too, because it takes SubjectRow from that list.
void Ttip::Open(const TipOpening& opening, TipSource source, QPoint topLeft)
{
    source_ = std::move(source);
    Context = source_.Context;
    // An earlier opening may have left the lists disabled, so they are enabled before this opening
    // applies its own limits.
    for (StringGrid* list : {StringGrid1, StringGrid2, StringGrid3})
        list->setEnabled(true);
    Label3->setText(opening.TutorText);
    PresetSubject = opening.PresetSubject;
    PresetRoom = opening.PresetRoom;
    PresetTeacher = opening.PresetTeacher;

    subjects_ = opening.Subjects;
    subjectLines_ = SubjectLines();
    // The grid keeps at least one row even with no subjects, which also keeps the upper bound of
    // the clamp below from falling under 0. A SelectedRow of -1 becomes 0, and one past the end
    // becomes the last row.
    StringGrid1->SetRowCount(std::max<int>(1, int(subjectLines_.size())));
    StringGrid1->SetSelection(0, std::clamp(subjects_.SelectedRow, 0, StringGrid1->RowCount() - 1));
    StringGrid1->SetTopRow(subjects_.TopRow);
    SubjectRow = StringGrid1->Row();
    SpeedButton1->setEnabled(subjects_.Enabled);
    StringGrid2->setEnabled(subjects_.Enabled);
    StringGrid3->setEnabled(subjects_.Enabled);

    Radio(opening.Rotation)->setChecked(true);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        radio->setEnabled(opening.RadiosEnabled);
    CheckBox1->setChecked(opening.Elective);
    CheckBox1->setEnabled(opening.ElectiveEnabled);
    SetReadOnlyLayout(opening.ReadOnly);
    SpeedButton2->setEnabled(opening.DeleteEnabled);
    TypedRoom.clear();
    Timer1.stop();

    FormShow();
    move(topLeft);
    // Cleared before showing, so that activation changes arriving before the window has become
    // active do not hide it again.
    wasActive_ = false;
    show();
    raise();
    activateWindow();
    if (ReadOnly)
        hidefocus->setFocus();
    else
        StringGrid1->setFocus();
}

// Fills the room and teacher lists, taking into account what source_.Taken holds, and selects the
// preset entries. The columns are fitted after the rooms are loaded, since their symbols set the
// width.
void Ttip::FormShow()
{
    rooms_ = FillTipRoomList(d_, source_.Taken, PresetRoom);
    teachers_ = FillTipTeacherList(d_, source_.Taken, PresetTeacher);
    FitRoomColumns();
    StringGrid2->SetRowCount(int(rooms_.Rows.size()));
    StringGrid2->SetSelection(0, rooms_.SelectedRow);
    StringGrid2->SetTopRow(rooms_.TopRow);
    StringGrid3->SetRowCount(int(teachers_.Rows.size()));
    StringGrid3->SetSelection(0, teachers_.SelectedRow);
    StringGrid3->SetTopRow(teachers_.TopRow);
    SubjectRow = StringGrid1->Row();
    StringGrid2->InvalidateGrid();
    StringGrid3->InvalidateGrid();
    // Comes last so that it overrules the enabling done in Open. In the split context a read-only
    // picker keeps the state that Open gave the lists.
    if (Context == TipContextPlan && ReadOnly == 1) {
        SpeedButton1->setEnabled(false);
        for (StringGrid* list : {StringGrid1, StringGrid2, StringGrid3})
            list->setEnabled(false);
    }
}

// Returns the chosen subject's index, counted from 0, or -1 when the row has no subject behind it.
// A note shown in place of subjects leaves Profiles empty and so gives -1.
qint32 Ttip::SelectedProfile() const
{
    const int row = StringGrid1->Row();
    return row >= 0 && row < subjects_.Profiles.size() ? subjects_.Profiles[row] : -1;
}

// Reads the controls as they stand, so it must run while the lists still belong to this opening.
// The subject counts from 0, but room and teacher count from 1, with 0 standing for none; a row
// outside its list also gives 0.
TipChoice Ttip::Choice() const
{
    TipChoice c;
    c.SubjectIndex = SelectedProfile();
    c.Rotation = RadioButton4->isChecked() ? 4 : RadioButton3->isChecked() ? 3 : RadioButton2->isChecked() ? 2 : 1;
    c.Elective = CheckBox1->isChecked();
    const int teacherRow = StringGrid3->Row();
    c.Teacher = teacherRow >= 0 && teacherRow < teachers_.RowTeachers.size() ? teachers_.RowTeachers[teacherRow] : 0;
    const int roomRow = StringGrid2->Row();
    c.Room = rooms_.HasRooms && roomRow >= 0 && roomRow < rooms_.Rows.size() ? rooms_.Rows[roomRow].Room : 0;
    return c;
}

// --- painting ---

QString Ttip::SubjectRowText(int row) const
{
    return row >= 0 && row < subjectLines_.size() ? subjectLines_[row] : QString();
}

// Makes the texts that the subject list shows. For real subjects line n belongs to Profiles[n], so
// nothing may be added or wrapped there; a note has no profiles and may take several lines.
QStringList Ttip::SubjectLines() const
{
    const QFontMetrics metrics(font());
    const TextWidth measure = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    const int width = ListTextWidth(StringGrid1, 0);
    // A note (no subject to choose) is a sentence: it takes the rows it
    // needs; a subject's name keeps to its row.
    if (subjects_.Profiles.isEmpty() && subjects_.Rows.size() == 1)
        return BreakAtBlanks(subjects_.Rows[0], width, measure);
    QStringList lines;
    for (const QString& text : subjects_.Rows)
        lines.append(CutWithEllipsis(text, width, measure));
    return lines;
}

int Ttip::ListTextWidth(const StringGrid* list, int column)
{
    // The viewport as it will be shown: the frame's inside less the scroll
    // bar, known before the list was ever laid out.
    const int inside = list->contentsRect().width() - list->verticalScrollBar()->sizeHint().width();
    return std::min(list->ColWidth(column), inside) - TextIndent;
}

// Must run after rooms_ is filled and before the rows are painted, because RoomRowText cuts to the
// column widths set here.
void Ttip::FitRoomColumns()
{
    // The number column is 34 pixels wide, wider where a symbol needs it;
    // the column of the subjects takes what is left.
    // Measured in bold, as a row shows when its room suits the subject chosen.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int row = 0; row < rooms_.Rows.size(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(WholeRoomText(row)));
    const int inside = StringGrid2->contentsRect().width() - StringGrid2->verticalScrollBar()->sizeHint().width();
    // The inner max keeps the upper limit from falling below the lower one, which clamp does not
    // allow. If 138 pixels are available inside, a widest text of 29 gives 34 and the usual
    // subject column; one of 50 gives 55 and leaves 83; one of 120 is held to 98, leaving 40 for
    // the subjects.
    const int number = std::clamp(widest + TextIndent + 2, RoomNumberWidth, std::max(RoomNumberWidth, inside - 40));
    StringGrid2->SetColWidth(0, number);
    StringGrid2->SetColWidth(1, number == RoomNumberWidth ? RoomSubjectWidth : inside - number);
}

void Ttip::DrawSubject(QPainter& p, int, int row, const QRect& rect)
{
    // A note's rows are one entry, marked as one.
    const bool note = subjects_.Profiles.isEmpty() && row < subjectLines_.size();
    p.fillRect(rect, row == StringGrid1->Row() || note ? SelectedRow : QColor(Qt::white));
    if (row < 0 || row >= subjectLines_.size())
        return;
    p.setPen(Qt::black);
    p.drawText(rect.adjusted(TextIndent, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, SubjectRowText(row));
}

// Turns a list row into its room, or null when the row is outside the list or its number is not
// within 1 to the count of rooms. Callers then show the row's own Number text instead.
const Tsala* Ttip::RoomOfRow(int row) const
{
    if (row < 0 || row >= rooms_.Rows.size())
        return nullptr;
    const qint32 room = rooms_.Rows[row].Room;
    return room >= 1 && room <= d_.Rooms.size() ? &d_.Rooms[room - 1] : nullptr;
}

// Gives the font and colour of a room row. Measuring and drawing both use it, since a bold text
// cut by the width of the normal font would not fit.
QFont Ttip::RoomRowFont(int row, QColor* colour) const
{
    QFont font = this->font();
    QColor c = Qt::black;
    const Tsala* room = RoomOfRow(row);
    const qint32 subject = SubjectRow >= 0 && SubjectRow < subjects_.Profiles.size() ? subjects_.Profiles[SubjectRow]
                                                                                     : -1;
    // PreparedFor counts subjects from 1 while the profile index counts from 0: index 4 matches a
    // room prepared for 5.
    if (room && subject >= 0 && rooms_.HasRooms && room->PreparedFor == subject + 1) {
        font.setBold(true);
        c = QColor(0, 128, 0);
    }
    if (colour)
        *colour = c;
    return font;
}

// A room with exactly enough places passes: for 30 students, 30 places are fine and 29 are too
// few. A row without a room is never marked.
bool Ttip::RoomTooSmall(int row) const
{
    const Tsala* room = RoomOfRow(row);
    return room && room->Capacity < source_.ClassStudents;
}

QString Ttip::WholeRoomText(int row) const
{
    const Tsala* room = RoomOfRow(row);
    return (room ? room->Symbol.str() : rooms_.Rows[row].Number) + (RoomTooSmall(row) ? QStringLiteral("!") : QString());
}

// Gives the text of one cell, cut to its column. The number column tries the whole text first and
// cuts just when that is too wide.
QString Ttip::RoomRowText(int row, int column) const
{
    if (row < 0 || row >= rooms_.Rows.size())
        return {};
    const QFontMetrics metrics(RoomRowFont(row));
    const TextWidth measure = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    const int width = ListTextWidth(StringGrid2, column);
    if (column != 0)
        return CutWithEllipsis(rooms_.Rows[row].Prepared, width, measure);
    if (measure(WholeRoomText(row)) <= width)
        return WholeRoomText(row);
    // The marker of a room too small for the class stays after the cut.
    const Tsala* room = RoomOfRow(row);
    const QString marker = RoomTooSmall(row) ? QStringLiteral("!") : QString();
    const QString symbol = room ? room->Symbol.str() : rooms_.Rows[row].Number;
    // The marker's width is taken off before the cut: with 31 pixels and a marker of 4, the symbol
    // gets 27 and the sum still fits.
    return CutWithEllipsis(symbol, width - measure(marker), measure) + marker;
}

void Ttip::DrawRoom(QPainter& p, int column, int row, const QRect& rect)
{
    p.fillRect(rect, row == StringGrid2->Row() ? SelectedRow : QColor(Qt::white));
    if (row < 0 || row >= rooms_.Rows.size())
        return;
    QColor colour;
    p.setFont(RoomRowFont(row, &colour));
    if (column == 0) {
        // Set after the row's own colour, so a room that suits the subject but is too small is
        // written in red, still in bold.
        if (RoomTooSmall(row))
            colour = TooSmallRoom;
        p.setPen(colour);
        p.drawText(rect.adjusted(0, 2, -TextIndent, 0), Qt::AlignRight | Qt::AlignTop, RoomRowText(row, 0));
    } else {
        p.setPen(colour);
        p.drawText(rect.adjusted(TextIndent, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, RoomRowText(row, 1));
    }
}

QFont Ttip::TeacherRowFont(int row, QColor* colour) const
{
    QFont font = this->font();
    QColor c = Qt::black;
    const qint32 teacher = row >= 0 && row < teachers_.RowTeachers.size() ? teachers_.RowTeachers[row] : 0;
    const qint32 subject = SubjectRow >= 0 && SubjectRow < subjects_.Profiles.size() ? subjects_.Profiles[SubjectRow]
                                                                                     : -1;
    if (teacher > 0 && subject >= 0 && TeacherHasQualification(d_, teacher - 1, subject)) {
        font.setBold(true);
        c = QColor(0, 128, 0);
    }
    // Tested after the qualification, so red overrules green while the bold stays: a qualified
    // teacher who is not working at this time shows in bold red. The first row is never turned
    // red.
    if (row > 0 && !IsTeacherWorkingAt(d_, teacher - 1, source_.TeacherRow))
        c = Qt::red;
    if (colour)
        *colour = c;
    return font;
}

QString Ttip::TeacherRowText(int row) const
{
    if (row < 0 || row >= teachers_.Rows.size())
        return {};
    // The list is narrower than most names: what does not fit is cut with
    // "...", never the surname first.
    const QFontMetrics metrics(TeacherRowFont(row, nullptr));
    const TextWidth measure = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    // One pixel less than the measured width, so a name that just fits does not touch the edge.
    const int width = ListTextWidth(StringGrid3, 0) - 1;
    const qint32 teacher = row < teachers_.RowTeachers.size() ? teachers_.RowTeachers[row] : 0;
    return teacher > 0 ? FitTeacherName(d_, teacher, width, measure)
                       : CutWithEllipsis(teachers_.Rows[row], width, measure);
}

void Ttip::DrawTeacher(QPainter& p, int, int row, const QRect& rect)
{
    p.fillRect(rect, row == StringGrid3->Row() ? SelectedRow : QColor(Qt::white));
    if (row < 0 || row >= teachers_.Rows.size())
        return;
    QColor colour;
    p.setFont(TeacherRowFont(row, &colour));
    p.setPen(colour);
    p.drawText(rect.adjusted(TextIndent, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, TeacherRowText(row));
}

// --- commands ---

void Ttip::SpeedButton1Click()
{
    if (subjects_.Profiles.isEmpty() || SelectedProfile() < 0) {
        hide();
        return;
    }
    const TipChoice choice = Choice();
    // The source outlives this window's hide, which may clear it.
    const TipSource source = source_;
    // The split dialog's lesson goes into its working copy, and the project data is not touched
    // here. Note that the two calls take column and row in opposite order.
    if (source.Context == TipContextSplit) {
        if (source.SplitCopy)
            source.SplitCopy->ApplyTipInSplit(source.Column, source.Row, choice);
    } else {
        ApplyTip(d_, source.Row, source.Column, choice, source.MoveWithoutAsking);
    }
    hide();
    Q_EMIT Written(source.Context, source.Column, source.Row);
    ReturnKeyboard(source);
}

void Ttip::SpeedButton15Click() { CloseByUser(); }

// Deletes nothing itself: it asks through DeleteWanted once the picker is hidden. The source is
// copied first because the handlers of Closed run inside hide.
void Ttip::SpeedButton2Click()
{
    const TipSource source = source_;
    hide();
    Q_EMIT DeleteWanted(source.Context, source.Column, source.Row);
    ReturnKeyboard(source);
}

void Ttip::CloseByUser()
{
    const TipSource source = source_;
    hide();
    ReturnKeyboard(source);
}

// Does nothing when the owner is missing or not visible. The window is activated before the focus
// is set, since keys go to the focus widget of the active window.
void Ttip::ReturnKeyboard(const TipSource& source)
{
    // Nothing else would take the keyboard back once this window is gone
    // (without a window manager no window becomes active at all).
    QWidget* owner = source.Keyboard;
    if (!owner || !owner->isVisible())
        return;
    owner->activateWindow();
    owner->setFocus(Qt::OtherFocusReason);
}

// Unlike Cancel and Delete, this does not hand the keyboard back, which leaves the focus to
// whatever answers SplitWanted.
void Ttip::SpeedButton3Click()
{
    const TipSource source = source_;
    hide();
    Q_EMIT SplitWanted(source.Context, source.Column, source.Row);
}

// Moves the selection by delta and stops at both ends without wrapping.
void Ttip::MoveListRow(StringGrid* list, int delta)
{
    const int s = list->Row() + delta;
    const int count = list->RowCount();
    if (s < 0 || s >= count)
        return;
    list->SetSelection(0, s);
    // Keeps up to six rows visible above the selection: in a list of 20, row 10 puts row 4 on top,
    // while row 3 gives -3 and so row 0.
    list->SetTopRow(std::max(0, std::min(s - 6, count - 2)));
    list->InvalidateGrid();
}

void Ttip::ShowListRow(StringGrid* list, int row)
{
    list->SetSelection(0, row);
    list->SetTopRow(TipListTopRow(row, list->RowCount()));
    list->InvalidateGrid();
}

// Handles the picker's keys while the subject list has the focus, so the other lists can be moved
// without leaving it.
void Ttip::StringGrid1KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const QChar digit = QChar(u'0' + (key - Qt::Key_0));
        // Digits typed within a second of each other form one number: 1 and then 2 gives "12".
        // After a longer pause the 2 starts afresh.
        if (Timer1.isActive())
            TypedRoom += digit;
        else
            TypedRoom = digit;
        Timer1.start();
        return;
    }
    // A key cannot change the repetition when the buttons are disabled, just as a click cannot.
    auto radio = [this](QRadioButton* r) {
        if (r->isEnabled())
            r->setChecked(true);
    };
    switch (key) {
    case Qt::Key_Escape: CloseByUser(); break;
    case Qt::Key_F:
        if (CheckBox1->isEnabled())
            CheckBox1->setChecked(!CheckBox1->isChecked());
        break;
    case Qt::Key_Q: radio(RadioButton1); break;
    case Qt::Key_W: radio(RadioButton2); break;
    case Qt::Key_E: radio(RadioButton3); break;
    case Qt::Key_R: radio(RadioButton4); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: SpeedButton1Click(); break;
    case Qt::Key_Left:
        if (ctrl)
            MoveListRow(StringGrid3, -1);
        else if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier)
            MoveListRow(StringGrid2, -1);
        break;
    case Qt::Key_Right:
        if (ctrl)
            MoveListRow(StringGrid3, 1);
        else if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier)
            MoveListRow(StringGrid2, 1);
        break;
    case Qt::Key_A: MoveListRow(StringGrid3, -1); break;
    case Qt::Key_Z: MoveListRow(StringGrid3, 1); break;
    default: break;
    }
}

// Looks up the number typed so far. A negative row means no match, and the selection then stays,
// because ShowListRow does not check its row.
void Ttip::Timer1Timer()
{
    Timer1.stop();
    const int row = MatchTypedRoom(rooms_, TypedRoom);
    if (row >= 0)
        ShowListRow(StringGrid2, row);
}

// --- window events ---

void Ttip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Another window of the program became active: the picker steps aside.
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_)
        hide();
}

// Every way of closing ends here, so Closed is reported from this one place. The timer is stopped
// so that a number still being typed cannot change the selection of a later opening.
void Ttip::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Timer1.stop();
    wasActive_ = false;
    Q_EMIT Closed(source_.Context, source_.Column, source_.Row);
}

// Catches Escape when the focused control has not handled it, for instance while the subject list
// is disabled. Releases repeated by a held key are passed on, so the picker closes when the key
// really comes up.
void Ttip::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        CloseByUser();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool Ttip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hidefocus && event->type() == QEvent::FocusIn && StringGrid1->isEnabled())
        StringGrid1->setFocus();
    return QWidget::eventFilter(watched, event);
}

} // namespace quib
