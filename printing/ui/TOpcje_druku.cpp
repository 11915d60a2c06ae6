/*
 * Builds the options window, turns its controls into a PrintOptions snapshot and reports user
 * changes as signals. A click runs either straight into a signal or through a handler that first
 * stores the new value and then emits RebuildRequested, so a listener that calls Options() at that
 * moment gets the new state. ShowPanelsFor picks the visible panels for a printout kind, and
 * FormShow refills what depends on the project data. Changes made by code do not request a
 * rebuild, because the connections use signals that only user actions raise. The cell size dialog
 * at the end stores its values itself and tells its caller only whether it was accepted.
 */
#include "printing/ui/TOpcje_druku.h"

#include "platform/PrintFonts.h"
#include "printing/ClassPick.h"
#include "printing/ui/FontColourDialog.h"
#include "printing/ui/PrintPage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// "Rocznik: n", line break, "Symbol klasy: s".
QString ClassLabelText(int cohort, const QString& symbol)
{
    return QStringLiteral("Rocznik: ") + QString::number(cohort) + QLatin1Char('\n') + QStringLiteral("Symbol klasy: ")
        + symbol;
}

// The frame belongs to parent and is appended to into, so the order of the calls is the order of
// the panels from top to bottom. Its own layout is a QVBoxLayout, which Add and the constructor
// rely on when they cast it.
QFrame* MakePanel(const char* name, QWidget* parent, QVBoxLayout* into)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    into->addWidget(panel);
    return panel;
}

// Works only on a panel from MakePanel, since the cast to QVBoxLayout is unchecked. It returns the
// pointer with its own type, so a widget can be created, placed and assigned to its member in one
// statement.
template <typename T>
T* Add(QFrame* panel, T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    static_cast<QVBoxLayout*>(panel->layout())->addWidget(widget);
    return widget;
}

// The tick is set before any connection exists, so the start values request no rebuild. Captions
// are read as UTF-8 because they hold Polish letters.
QCheckBox* Check(QFrame* panel, const char* name, const char* caption, bool ticked)
{
    auto* box = Add(panel, new QCheckBox(QString::fromUtf8(caption), panel), name);
    box->setChecked(ticked);
    return box;
}

QToolButton* Button(QFrame* panel, const char* name, const char* caption)
{
    auto* button = Add(panel, new QToolButton(panel), name);
    button->setText(QString::fromUtf8(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool button would otherwise keep to the width of its text; expanding makes the buttons of
    // a panel equally wide.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The order matters here: the panels and controls come first, then panels_ and the first
// ShowPanelsFor, and the connections last, so nothing done while building reaches a listener.
TOpcje_druku::TOpcje_druku(ProjectData& data, QWidget* parent)
    : FramedDialog(parent, NoEscape | DragWithoutWindowManager), d_(data)
{
    setObjectName(QStringLiteral("Opcje_druku"));
    setWindowTitle(QStringLiteral("Opcje wydruku"));
    // This replaces the flags set by the base class instead of adding to them, unlike the cell
    // size dialog below.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    // Only the height varies with the panels shown; ShowPanelsFor depends on the width staying
    // put.
    setFixedWidth(240);

    auto* layout = new QVBoxLayout(this);
    // The top margin keeps the controls out of the strip of DragStripHeight.
    layout->setContentsMargins(6, DragStripHeight, 6, 6);
    layout->setSpacing(4);

    Panel1 = MakePanel("Panel1", this, layout);
    CheckBox9 = Check(Panel1, "CheckBox9", "Drukuj kolor przedmiotu", true);
    CheckBox11 = Check(Panel1, "CheckBox11", "Drukuj numery sali", true);

    Panel2 = MakePanel("Panel2", this, layout);
    CheckBox8 = Check(Panel2, "CheckBox8", "Drukuj kolor przedmiotu", true);
    CheckBox10 = Check(Panel2, "CheckBox10", "Drukuj numery sali", true);
    SpeedButton2 = Button(Panel2, "SpeedButton2", "Wybierz klasę");
    Label5 = Add(Panel2, new QLabel(Panel2), "Label5");
    SpeedButton4 = Button(Panel2, "SpeedButton4", "Drukuj wszystkie klasy");

    Panel3 = MakePanel("Panel3", this, layout);
    // CheckBox2 and CheckBox4 start as one ticked and one clear. Their click handlers keep it that
    // way, as check boxes do not exclude each other by themselves.
    CheckBox2 = Check(Panel3, "CheckBox2", "Czas pracy", true);
    CheckBox4 = Check(Panel3, "CheckBox4", "Czas pracy - Rozszerzony", false);
    CheckBox3 = Check(Panel3, "CheckBox3", "Nazwisko wychowawcy", true);
    CheckBox1 = Check(Panel3, "CheckBox1", "Staż pracy", true);
    CheckBox5 = Check(Panel3, "CheckBox5", "Kwalifikacje", false);

    Panel4 = MakePanel("Panel4", this, layout);
    // The three radio buttons exclude each other because they share the parent Panel4. Moving one
    // to another parent would let two be checked at once, and Scope() would then report just one
    // of them.
    RadioButton1 = Add(Panel4, new QRadioButton(QStringLiteral("Wszystkie klasy"), Panel4), "RadioButton1");
    RadioButton2 = Add(Panel4, new QRadioButton(QStringLiteral("Wybrany rocznik"), Panel4), "RadioButton2");
    RadioButton3 = Add(Panel4, new QRadioButton(QStringLiteral("Wybraną klasę"), Panel4), "RadioButton3");
    RadioButton1->setChecked(true);
    SpeedButton1 = Button(Panel4, "SpeedButton1", "...");
    Label3 = Add(Panel4, new QLabel(Panel4), "Label3");
    CheckBox6 = Check(Panel4, "CheckBox6", "Drukuj przedmioty", true);
    CheckBox7 = Check(Panel4, "CheckBox7", "Drukuj Profil klasy", false);
    CheckBox19 = Check(Panel4, "CheckBox19", "Drukuj listę uczniów", false);

    Panel5 = MakePanel("Panel5", this, layout);
    CheckBox13 = Check(Panel5, "CheckBox13", "Drukuj kolor zajęć", true);
    CheckBox12 = Check(Panel5, "CheckBox12", "Drukuj numery sal", true);
    CheckBox14 = Check(Panel5, "CheckBox14", "Drukuj nazwy przedmiotów", true);

    Panel6 = MakePanel("Panel6", this, layout);
    CheckBox16 = Check(Panel6, "CheckBox16", "Drukuj kolor zajęć", true);
    CheckBox15 = Check(Panel6, "CheckBox15", "Drukuj numery sal", true);
    CheckBox17 = Check(Panel6, "CheckBox17", "Drukuj nazwę przedmiotu", true);
    ComboBox1 = Add(Panel6, new QComboBox(Panel6), "ComboBox1");
    SpeedButton8 = Button(Panel6, "SpeedButton8", "Drukuj dla wszystkich");
    // Takes the focus after a choice in the teacher list, so the arrow keys
    // do not go on changing the teacher.
    hide_ch = new QCheckBox(Panel6);
    hide_ch->setObjectName(QStringLiteral("hide_ch"));
    // The box is in no layout and lies outside the panel's rectangle, so it is clipped from view.
    // It is not hidden, though: a hidden widget could not take the focus.
    hide_ch->setGeometry(-100, -100, 10, 10);

    Panel8 = MakePanel("Panel8", this, layout);
    // Makes one row of a button and a colour swatch. The button is returned, while the swatch goes
    // out through the reference parameter into its member, so both are set by one call.
    auto colourRow = [this](const char* name, const char* caption, const char* swatchName, QFrame*& swatch) {
        auto* row = new QWidget(Panel8);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* button = new QToolButton(row);
        button->setObjectName(QLatin1String(name));
        button->setText(QString::fromUtf8(caption));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        swatch = new QFrame(row);
        swatch->setObjectName(QLatin1String(swatchName));
        swatch->setFixedSize(18, 18);
        swatch->setFrameShape(QFrame::Box);
        // Without this the frame would not fill itself with the Window colour that PaintSwatch
        // sets.
        swatch->setAutoFillBackground(true);
        h->addWidget(button, 1);
        h->addWidget(swatch);
        static_cast<QVBoxLayout*>(Panel8->layout())->addWidget(row);
        return button;
    };
    SpeedButton3 = colourRow("SpeedButton3", "Kolor przedmiotu", "Shape6", Shape6);
    SpeedButton5 = colourRow("SpeedButton5", "Kolor fakultetu", "Shape7", Shape7);
    CheckBox18 = Check(Panel8, "CheckBox18", "Dodaj skrót sali ", false);
    SpeedButton15 = Button(Panel8, "SpeedButton15", "Czcionka");
    SpeedButton13 = Button(Panel8, "SpeedButton13", "Rozmiar komórek");

    panel9 = MakePanel("panel9", this, layout);
    Add(panel9, new QLabel(QStringLiteral("Zakres druku"), panel9), "Label_zakres");
    ComboBox2 = Add(panel9, new QComboBox(panel9), "ComboBox2");
    // The position of an item is its meaning: Options() reports the index as WeekdayRange and
    // ComboBox2Change stores it. Choosing "od Poniedziałku do Soboty" gives 1, so reordering the
    // items would change what stored values mean.
    ComboBox2->addItems({QStringLiteral("od Poniedziałku do Piątku"), QStringLiteral("od Poniedziałku do Soboty"),
                         QStringLiteral("od Poniedziałku do Niedzieli")});

    Panel11 = MakePanel("Panel11", this, layout);
    auto* templateBox = Add(Panel11, new QLabel(QStringLiteral("Nazwa wzoru"), Panel11), "Label_nazwa");
    templateBox->setStyleSheet(QStringLiteral("font-weight: bold"));
    Label7 = Add(Panel11, new ClickLabel(Panel11), "Label7");
    Label7->setFrameShape(QFrame::Panel);
    Label7->setFrameShadow(QFrame::Sunken);
    Label7->setCursor(Qt::PointingHandCursor);
    SpeedButton12 = Button(Panel11, "SpeedButton12", "Zmień nazwę wzoru");
    SpeedButton6 = Button(Panel11, "SpeedButton6", "Nowy wzór");
    SpeedButton7 = Button(Panel11, "SpeedButton7", "Otwórz");
    SpeedButton9 = Button(Panel11, "SpeedButton9", "Zapisz");
    Add(Panel11, new QLabel(QStringLiteral("Ilość stron"), Panel11), "Label_strony");
    ComboBox3 = Add(Panel11, new QComboBox(Panel11), "ComboBox3");
    // The index is passed on, not the number of pages: "Cztery strony (książka)" is item 2.
    // ShowTemplate takes the same index.
    ComboBox3->addItems({QStringLiteral("Jedna strona"), QStringLiteral("Dwie strony (wydruk obustronny)"),
                         QStringLiteral("Cztery strony (książka)")});
    SpeedButton16 = Button(Panel11, "SpeedButton16", "Czcionka dla całości");
    SpeedButton10 = Button(Panel11, "SpeedButton10", "Nowe pole");
    SpeedButton14 = Button(Panel11, "SpeedButton14", "Modyfikuj");
    SpeedButton20 = Button(Panel11, "SpeedButton20", "Usuń pole");
    SpeedButton23 = Button(Panel11, "SpeedButton23", "Seria pól");
    // Both stay disabled until SetFieldCommandsEnabled turns them on.
    SpeedButton14->setEnabled(false);
    SpeedButton20->setEnabled(false);
    SpeedButton19 = Button(Panel11, "SpeedButton19", "Zakres danych");
    auto* navigation = new QWidget(Panel11);
    auto* nav = new QHBoxLayout(navigation);
    nav->setContentsMargins(0, 0, 0, 0);
    // Navigation buttons start disabled, and ShowRecordNavigation enables them in pairs.
    auto navButton = [navigation, nav](const char* name, const char* caption, const char* hint) {
        auto* button = new QToolButton(navigation);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setToolTip(QString::fromUtf8(hint));
        button->setEnabled(false);
        nav->addWidget(button);
        return button;
    };
    SpeedButton21 = navButton("SpeedButton21", "|<", "Pierwszy uczeń");
    SpeedButton17 = navButton("SpeedButton17", "<", "Poprzedni uczeń");
    Label11 = new QLabel(navigation);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignCenter);
    nav->addWidget(Label11, 1);
    SpeedButton18 = navButton("SpeedButton18", ">", "Następny uczeń");
    SpeedButton22 = navButton("SpeedButton22", ">|", "Ostatni uczeń");
    static_cast<QVBoxLayout*>(Panel11->layout())->addWidget(navigation);
    // Takes the focus after a choice of the page count, so the arrow keys
    // do not go on changing it.
    hidechbox = new QCheckBox(Panel11);
    hidechbox->setObjectName(QStringLiteral("hidechbox"));
    hidechbox->setGeometry(-100, -100, 10, 10);
    // The class labels hold the room of their two lines from the start: the
    // pick that fills them moves nothing below them.
    for (QLabel* label : {Label3, Label5}) {
        // Sample text is set only to measure two lines in the label's font. The minimum height
        // outlives clear(), so an empty label takes as much room as a filled one.
        label->setText(ClassLabelText(MaxCohorts, QStringLiteral("a")));
        label->setMinimumHeight(label->sizeHint().height());
        label->clear();
    }
    layout->addStretch(1);
    // ShowPanelsFor hides only panels listed here, so a new panel has to be added or it would stay
    // visible for every kind.
    panels_ = {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel8, panel9, Panel11};
    ShowPanelsFor(PrintGeneralTimetable);

    SpeedButton1->setEnabled(!RadioButton1->isChecked());
    connect(SpeedButton1, &QToolButton::clicked, this, &TOpcje_druku::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TOpcje_druku::SpeedButton2Click);

    // The signal is clicked and not toggled, so setChecked from code asks for no rebuild.
    // CheckBox2 and CheckBox4 are left out because their handlers must settle the pair before the
    // rebuild is requested.
    for (QCheckBox* box : {CheckBox9, CheckBox11, CheckBox8, CheckBox10, CheckBox3, CheckBox1, CheckBox5, CheckBox6,
                           CheckBox7, CheckBox19, CheckBox13, CheckBox12, CheckBox14, CheckBox16, CheckBox15,
                           CheckBox17, CheckBox18})
        connect(box, &QCheckBox::clicked, this, &TOpcje_druku::RebuildRequested);
    connect(CheckBox2, &QCheckBox::clicked, this, &TOpcje_druku::CheckBox2Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &TOpcje_druku::CheckBox4Click);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::clicked, this, &TOpcje_druku::RadioClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TOpcje_druku::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TOpcje_druku::SpeedButton5Click);
    connect(SpeedButton15, &QToolButton::clicked, this, &TOpcje_druku::SpeedButton15Click);
    connect(SpeedButton13, &QToolButton::clicked, this, &TOpcje_druku::SpeedButton13Click);
    // The combo boxes use activated, which a user's choice raises and setCurrentIndex does not.
    // That is why ChooseTeacher and FormShow can change the selection without starting a rebuild.
    connect(ComboBox1, &QComboBox::activated, this, &TOpcje_druku::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TOpcje_druku::ComboBox2Change);
    connect(SpeedButton4, &QToolButton::clicked, this, &TOpcje_druku::PrintAllClassesRequested);
    connect(SpeedButton8, &QToolButton::clicked, this, &TOpcje_druku::PrintAllTeachersRequested);
    // Pairs each button of the serial panel with its command. A new command needs a line here and
    // no handler of its own.
    const std::pair<QToolButton*, SerialCommand> serial[] = {
        {SpeedButton6, SerialCommand::NewTemplate},     {SpeedButton7, SerialCommand::OpenTemplate},
        {SpeedButton9, SerialCommand::SaveTemplate},    {SpeedButton12, SerialCommand::RenameTemplate},
        {SpeedButton16, SerialCommand::DocumentFont},   {SpeedButton10, SerialCommand::NewField},
        {SpeedButton14, SerialCommand::ModifyField},    {SpeedButton20, SerialCommand::DeleteField},
        {SpeedButton23, SerialCommand::FieldSeries},    {SpeedButton19, SerialCommand::DataRange},
        {SpeedButton21, SerialCommand::FirstRecord},    {SpeedButton17, SerialCommand::PreviousRecord},
        {SpeedButton18, SerialCommand::NextRecord},     {SpeedButton22, SerialCommand::LastRecord},
    };
    // The command is captured by copy, since the table is gone when the constructor returns.
    for (const auto& [button, command] : serial)
        connect(button, &QToolButton::clicked, this, [this, command] { Q_EMIT SerialCommandRequested(command); });
    connect(Label7, &ClickLabel::Clicked, this,
            [this] { Q_EMIT SerialCommandRequested(SerialCommand::RenameTemplate); });
    connect(ComboBox3, &QComboBox::activated, this, &TOpcje_druku::PageCountChosen);
    PaintSwatch(Shape6, subjectColour_);
    PaintSwatch(Shape7, electiveColour_);
}

// Changes the combo box with its signals blocked, so showing a template is not taken for a choice
// of the user. A negative item touches only the title.
void TOpcje_druku::ShowTemplate(int pagesItem, const QString& title)
{
    if (pagesItem >= 0) {
        const QSignalBlocker block(ComboBox3);
        ComboBox3->setCurrentIndex(pagesItem);
    }
    ShowTemplateTitle(title);
}

void TOpcje_druku::ShowTemplateTitle(const QString& title) { Label7->setText(title); }

void TOpcje_druku::SetFieldCommandsEnabled(bool enabled)
{
    SpeedButton14->setEnabled(enabled);
    SpeedButton20->setEnabled(enabled);
}

void TOpcje_druku::ShowRecordNavigation(bool backEnabled, bool forwardEnabled, const QString& label,
                                        bool labelVisible)
{
    SpeedButton21->setEnabled(backEnabled);
    SpeedButton17->setEnabled(backEnabled);
    SpeedButton18->setEnabled(forwardEnabled);
    SpeedButton22->setEnabled(forwardEnabled);
    Label11->setText(label);
    Label11->setVisible(labelVisible);
}

// With neither RadioButton3 nor RadioButton2 checked the result is ScopeAllClasses.
qint32 TOpcje_druku::Scope() const
{
    return RadioButton3->isChecked() ? ScopeClass : RadioButton2->isChecked() ? ScopeCohort : ScopeAllClasses;
}

// A value other than ScopeClass and ScopeCohort selects RadioButton1. Setting the button from code
// does not run RadioClick, so SpeedButton1 follows only at the next FormShow or user click.
void TOpcje_druku::SetScope(qint32 scope)
{
    (scope == ScopeClass ? RadioButton3 : scope == ScopeCohort ? RadioButton2 : RadioButton1)->setChecked(true);
}

// Reads the controls of all panels, including the hidden ones, so the result also carries settings
// of printout kinds that are not on screen.
PrintOptions TOpcje_druku::Options() const
{
    PrintOptions o;
    o.GeneralFill = CheckBox9->isChecked();
    o.GeneralRooms = CheckBox11->isChecked();
    o.ClassFill = CheckBox8->isChecked();
    o.ClassRooms = CheckBox10->isChecked();
    o.WorkingTime = CheckBox2->isChecked();
    o.WorkingTimeDaily = CheckBox4->isChecked();
    o.TutoredClasses = CheckBox3->isChecked();
    o.Seniority = CheckBox1->isChecked();
    o.Qualifications = CheckBox5->isChecked();
    o.Scope = Scope();
    o.ClassSubjects = CheckBox6->isChecked();
    o.ClassProfiles = CheckBox7->isChecked();
    o.ClassStudents = CheckBox19->isChecked();
    o.TeachersFill = CheckBox13->isChecked();
    o.TeachersRooms = CheckBox12->isChecked();
    o.TeachersSubjects = CheckBox14->isChecked();
    o.TeacherFill = CheckBox16->isChecked();
    o.TeacherRooms = CheckBox15->isChecked();
    o.TeacherSubject = CheckBox17->isChecked();
    // The placeholder "Brak nauczycieli" sits at index 0 and would pass for the first teacher, so
    // an empty teacher list is checked first and gives -1.
    o.Teacher = d_.Teachers.isEmpty() ? -1 : ComboBox1->currentIndex();
    // The combo box is filled only in FormShow and may be longer than the current list. With item
    // 4 chosen and three teachers left, 4 >= 3 gives -1 instead of an index past the end.
    if (o.Teacher >= d_.Teachers.size())
        o.Teacher = -1;
    o.SubjectColour = subjectColour_;
    o.ElectiveColour = electiveColour_;
    o.RoomPrefix = CheckBox18->isChecked();
    o.Font = font_;
    // A combo box with nothing selected returns -1, which becomes 0, the first range.
    o.WeekdayRange = std::max(0, ComboBox2->currentIndex());
    return o;
}

void TOpcje_druku::ShowPanelsFor(int kind)
{
    QList<QFrame*> shown;
    // Panel8 goes with every kind named here, while panel9 with the weekday range goes only with
    // the timetables and not with the two lists.
    switch (kind) {
    case PrintGeneralTimetable: shown = {Panel1, Panel8, panel9}; break;
    case PrintClassTimetable: shown = {Panel2, Panel8, panel9}; break;
    case PrintTeacherList: shown = {Panel3, Panel8}; break;
    case PrintClassList: shown = {Panel4, Panel8}; break;
    case PrintTeachersTimetable: shown = {Panel5, Panel8, panel9}; break;
    case PrintTeacherTimetable: shown = {Panel6, Panel8, panel9}; break;
    // Any other kind gets the serial-document panel alone.
    default: shown = {Panel11}; break;
    }
    // The bottom edge is noted before the height changes. With the top at 100 and a height of 300
    // the bottom is 399; if the new height is 200, the window moves to 399 - 200 + 1 = 200 and its
    // bottom is 399 again.
    const int bottom = geometry().bottom();
    for (QFrame* panel : panels_)
        panel->setVisible(shown.contains(panel));
    // Hidden panels take no room in the layout, so this shrinks or grows the window to the panels
    // just shown.
    adjustSize();
    // The window stands on the bottom of the main window: it grows upwards.
    if (isVisible())
        move(x(), bottom - height() + 1);
}

// CurrentCohort and CurrentClass count from 1: cohort 2 and class 3 read Cohorts[1] and its
// element [2]. A cohort out of range empties both labels; a class out of range keeps the cohort
// line and leaves the symbol blank.
void TOpcje_druku::ShowSelectedClass()
{
    QString text;
    if (d_.CurrentCohort >= 1 && d_.CurrentCohort <= d_.Cohorts.size()) {
        const auto& cohort = d_.Cohorts[d_.CurrentCohort - 1];
        const QString symbol = d_.CurrentClass >= 1 && d_.CurrentClass <= cohort.size()
            ? cohort[d_.CurrentClass - 1].Symbol.str() : QString();
        text = ClassLabelText(d_.CurrentCohort, symbol);
    }
    Label3->setText(text);
    Label5->setText(text);
}

// Requests no rebuild, and puts the teacher choice back to the first entry each time.
void TOpcje_druku::FormShow()
{
    PaintSwatch(Shape6, subjectColour_);
    PaintSwatch(Shape7, electiveColour_);
    ShowSelectedClass();
    SpeedButton1->setEnabled(!RadioButton1->isChecked());
    // The blocker lasts to the end of the method and covers the clearing, the filling and the
    // selection below.
    const QSignalBlocker teachers(ComboBox1);
    ComboBox1->clear();
    // Entries follow the order of d_.Teachers with none skipped, so that Options() can use the
    // combo index directly as the teacher index.
    for (const Tnauczyciel& t : d_.Teachers)
        ComboBox1->addItem(TeacherTitleText(t.Title) + t.Surname.str() + QLatin1Char(' ') + t.FirstName.str());
    if (d_.Teachers.isEmpty())
        ComboBox1->addItem(QStringLiteral("Brak nauczycieli"));
    ComboBox1->setCurrentIndex(0);
    const QSignalBlocker range(ComboBox2);
    ComboBox2->setCurrentIndex(ReadWeekdayRange());
}

// Takes over colours without storing them or requesting a rebuild, unlike the two colour buttons.
void TOpcje_druku::SetColours(ColourRef subject, ColourRef elective)
{
    subjectColour_ = subject;
    electiveColour_ = elective;
    PaintSwatch(Shape6, subject);
    PaintSwatch(Shape7, elective);
}

// The palette is copied, changed and set back, because a widget's own palette can only be read.
// Window is the role that the automatic background fill uses.
void TOpcje_druku::PaintSwatch(QFrame* swatch, ColourRef colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    swatch->setPalette(p);
}

// Works like a radio button. A click on the ticked box has already cleared it when this runs, so
// it is ticked again and one of the pair always stays on. The setChecked calls do not raise
// clicked, so the two handlers do not call each other.
void TOpcje_druku::CheckBox2Click()
{
    // "Czas pracy" and its day-by-day form exclude each other.
    CheckBox2->setChecked(true);
    CheckBox4->setChecked(false);
    Q_EMIT RebuildRequested();
}

// The mirror image of CheckBox2Click: afterwards Options() has WorkingTimeDaily true and
// WorkingTime false.
void TOpcje_druku::CheckBox4Click()
{
    CheckBox4->setChecked(true);
    CheckBox2->setChecked(false);
    Q_EMIT RebuildRequested();
}

// The "..." button is of use only for a cohort or a single class, so it is disabled for "Wszystkie
// klasy".
void TOpcje_druku::RadioClick()
{
    SpeedButton1->setEnabled(!RadioButton1->isChecked());
    Q_EMIT RebuildRequested();
}

void TOpcje_druku::SpeedButton3Click()
{
    const QColor colour = QColorDialog::getColor(ToQColor(subjectColour_), this, QStringLiteral("Kolor przedmiotu"));
    // An invalid colour means that the dialog was cancelled; the old colour stays and nothing is
    // rebuilt or saved.
    if (!colour.isValid())
        return;
    // The member must change before the signal, since the rebuild takes the colour from Options().
    subjectColour_ = FromQColor(colour);
    Q_EMIT RebuildRequested();
    PaintSwatch(Shape6, subjectColour_);
    SaveColorSetting(QLatin1String(SubjectColourSetting), subjectColour_);
}

// The same steps as for the subject colour, with its own member, swatch and setting name.
void TOpcje_druku::SpeedButton5Click()
{
    const QColor colour = QColorDialog::getColor(ToQColor(electiveColour_), this, QStringLiteral("Kolor fakultetu"));
    if (!colour.isValid())
        return;
    electiveColour_ = FromQColor(colour);
    Q_EMIT RebuildRequested();
    PaintSwatch(Shape7, electiveColour_);
    SaveColorSetting(QLatin1String(ElectiveColourSetting), electiveColour_);
}

void TOpcje_druku::SpeedButton15Click()
{
    // The dialog starts from the current font. The values in braces are matched by position, so
    // their order must stay as the dialog's first parameter expects it.
    FontColourDialog dialog({font_.Face, font_.Size, font_.Style, font_.Colour}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The font is copied only after acceptance, so cancelling leaves font_ as it was.
    const FontChoice chosen = dialog.Choice();
    font_.Face = chosen.Face;
    font_.Size = chosen.Size;
    font_.Style = chosen.Style;
    font_.Colour = chosen.Colour;
    Q_EMIT RebuildRequested();
    SaveFontSetting(QLatin1String(PrintFontPrefix), font_);
}

void TOpcje_druku::SpeedButton13Click()
{
    // No values come back from the dialog. It has already written the sizes when exec() returns,
    // and the rebuild is requested on every acceptance, even with unchanged sizes.
    TRozmiarKomorek dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        Q_EMIT RebuildRequested();
}

void TOpcje_druku::ComboBox1Change()
{
    Q_EMIT RebuildRequested();
    TakeFocusFromTeacherList();
}

// Counts the entries of the combo box and not d_.Teachers: 0 before the first FormShow, and 1 when
// only the placeholder is listed.
int TOpcje_druku::TeacherCount() const
{
    return ComboBox1->count();
}

void TOpcje_druku::ChooseTeacher(int index)
{
    ComboBox1->setCurrentIndex(index);
}

void TOpcje_druku::TakeFocusFromTeacherList()
{
    hide_ch->setFocus();
}

void TOpcje_druku::TakeFocusFromSerialPanel()
{
    hidechbox->setFocus();
}

void TOpcje_druku::ComboBox2Change()
{
    // The range is written before the rebuild is requested, so code that reads it during the
    // rebuild finds the new value.
    WriteWeekdayRange(ComboBox2->currentIndex());
    // Moves the focus off the combo box, so the arrow keys stop changing the range. CheckBox18 is
    // on Panel8, which is shown wherever panel9 is.
    CheckBox18->setFocus();
    Q_EMIT RebuildRequested();
}

// --- class pick ---

void TOpcje_druku::SpeedButton1Click()
{
    BeginClassPick(PickPrintScope);
}

void TOpcje_druku::SpeedButton2Click()
{
    // This button is on the class timetable's panel, where the scope choices are hidden, so the
    // single-class scope is set here. Checking the button from code does not run RadioClick, hence
    // the explicit enabling of SpeedButton1.
    RadioButton3->setChecked(true);
    SpeedButton1->setEnabled(true);
    BeginClassPick(PickPrintScope);
}

// Passes the scope as two flags, single class and cohort. RadioButton3 gives true and false,
// RadioButton2 false and true, and RadioButton1 false twice.
void TOpcje_druku::BeginClassPick(int purpose)
{
    pick_.Begin(purpose, RadioButton3->isChecked(), Scope() == ScopeCohort);
}

void TOpcje_druku::EndClassPick()
{
    // The purpose is read before End(), so the test below does not depend on what ending the pick
    // does to it.
    const bool scope = pick_.Purpose() == PickPrintScope;
    pick_.End();
    // A pick made for another purpose leaves the class labels alone.
    if (scope)
        ShowSelectedClass();
}

// Reports at the press, not at the release, and for any mouse button.
void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    Q_EMIT Clicked();
}

// --- cell sizes dialog ---

TRozmiarKomorek::TRozmiarKomorek(QWidget* parent) : FramedDialog(parent, NoEscape)
{
    setObjectName(QStringLiteral("RozmiarKomorek"));
    setWindowTitle(QStringLiteral("Rozmiar komórek"));
    // Adds to the flags of the base class and keeps the rest.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, DragStripHeight, 10, 10);
    auto* text = new QLabel(QStringLiteral("Ustal szerokość i wysokość komórek do druku"), this);
    layout->addWidget(text, 0, 0, 1, 3);
    // The sample row shows which column each size governs.
    const char* samples[] = {"Pn", "1. 7:30 - 8:15", "Matematyka"};
    for (int i = 0; i < 3; ++i) {
        auto* sample = new QLabel(QString::fromUtf8(samples[i]), this);
        sample->setFrameShape(QFrame::Box);
        sample->setAlignment(Qt::AlignCenter);
        layout->addWidget(sample, 1, i);
    }
    // One index links these values, CellSizeSettings, SpinEdits and the values written back in
    // Accept, so all four must keep the same order and the length of five.
    const std::array<int, 5> values = ReadCellSizesForDialog();
    for (int i = 0; i < 5; ++i) {
        const CellSizeSetting& size = CellSizeSettings[size_t(i)];
        // Rows 0 and 1 hold the text and the samples, so size i goes into row 2 + i: rows 2 to 6.
        // The label spans two columns and leaves the third to the spin box.
        layout->addWidget(new QLabel(QString::fromUtf8(size.Label), this), 2 + i, 0, 1, 2);
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("SpinEdit") + QString::number(i + 1));
        // The range has to come before the value, because setValue clips to the range in force. A
        // new spin box ends at 99, so a size of 150 set first would be cut to 99.
        spin->setRange(size.Min, size.Max);
        spin->setValue(values[size_t(i)]);
        layout->addWidget(spin, 2 + i, 2);
        SpinEdits.append(spin);
    }
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button_ok"));
    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("Button_anuluj"));
    // Row 7 is the first one below the five sizes; a sixth size would need the buttons moved down.
    layout->addWidget(ok, 7, 1);
    layout->addWidget(cancel, 7, 2);
    connect(ok, &QPushButton::clicked, this, &TRozmiarKomorek::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Connected to Ok in place of QDialog::accept, so that the sizes are stored first. Cancel goes to
// reject and writes nothing.
void TRozmiarKomorek::Accept()
{
    std::array<int, 5> values{};
    for (int i = 0; i < 5; ++i)
        values[size_t(i)] = SpinEdits[i]->value();
    // Writing comes before accept(), which ends the caller's exec(); the rebuild requested after
    // that can then find the new sizes.
    WriteCellSizes(values);
    accept();
}

} // namespace quib
