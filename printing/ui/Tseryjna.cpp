/*
 * Builds and runs the dialog that inserts or changes a field on a printed sheet: its place and
 * size in millimetres, and the text, line or student data it prints for a met and an unmet
 * condition. SetForm copies a SerialFieldForm into form_ and the widgets, and it has to run before
 * the dialog is shown, as the constructor leaves both the edge guide and its placeholder in view.
 * The click handlers then keep flags, alignment and fonts in form_, while numbers, texts and
 * choices stay in the widgets. Form() joins the two halves. A second, smaller dialog edits the
 * font of one branch.
 */
#include "printing/ui/Tseryjna.h"

#include "printing/ui/FontColourDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace quib {

namespace {

// The row number is the condition number itself: SetForm selects the row by form.Condition and
// Form() returns the current row. Reordering or inserting rows would change the meaning of the
// stored conditions.
const char* const ConditionCaptions[] = {
    "Zawsze wyświetlaj (bez warunku)",
    "Nie otrzymał(a) promocji do następnej klasy",
    "Płeć ucznia to Mężczyzna",
    "Płeć ucznia to Kobieta",
};

// Rows match the DocSource values, as ShowsSubject compares a combo box row directly with those
// constants. Moving a row would also show the subject list for the wrong sources.
const char* const SourceCaptions[] = {
    "Adres",           "Imię ucznia",           "Nazwisko ucznia",     "Imię i Nazwisko ucznia",
    "Nazwisko i Imię ucznia", "Numer identyfikacyjny", "Płeć", "Ocena (cyfrą)", "Ocena (słownie)",
    "Nazwa przedmiotu",
};

// Page captions in kind order. Kinds count from 1 and pages from 0, so kind 3 is the database
// page, KindCaptions[2].
const char* const KindCaptions[] = {
    "Tekst stały",
    "Linia (przekreślienie)",
    "Tekst z bazy danych (np. Imię, Nazwisko, Ocena)",
};

// Indexed by the alignment value, which ShowAlignment checks against DocAlignLeft and
// DocAlignRight before it reads a row.
const char* const HorizontalLabels[] = {
    "Od lewej krawędzi kartki do\nlewej krawędzi pola",
    "Od lewej krawędzi kartki do \nśrodka pola",
    "Od lewej krawędzi kartki do\nprawej krawędzi pola",
};

// The range also guards SetForm: QSpinBox pulls a value outside it to the nearest limit, and
// Form() later returns that limited value.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    return spin;
}

// Checkable but not exclusive, so a click on a pressed button releases it. The click handlers
// therefore set the state of the whole set again themselves.
QToolButton* Toggle(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    button->setCheckable(true);
    button->setAutoRaise(false);
    return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter in a
    // number editor could press one of them, such as Ok or Anuluj.
    button->setAutoDefault(false);
    return button;
}

QFrame* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// A memo keeps its lines apart as the stored texts do: CR LF.
QString FromMemo(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// The reverse of FromMemo. A lone CR also becomes a line break, so a text stored with bare CR or
// LF comes back from the dialog with CR LF.
QString ToMemo(QString text)
{
    // The pairs have to go first: if single CRs were replaced before them, "a\r\nb" would turn
    // into "a\n\nb" and gain an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Grades and subject names are the sources that need a subject to be picked; SourceChange hides
// the subject list for the others.
bool ShowsSubject(int source)
{
    return source == DocSourceGradeDigits || source == DocSourceGradeWords || source == DocSourceSubjectName;
}

// The chosen item, or -1 for a typed text that names no item.
int SubjectIndex(const QComboBox* box)
{
    // Looks up the visible text rather than asking for currentIndex(), because in an editable box
    // the index can still name the previous item while other text is being typed. The whole text
    // must match, including case.
    return box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

} // namespace

// --- helpers ---

ClickShape::ClickShape(const char* name, QWidget* parent) : QFrame(parent)
{
    setObjectName(QLatin1String(name));
    setFrameShape(QFrame::Box);
    // The white Window colour set below is painted only when the widget fills its own background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedSize(60, 20);
    setCursor(Qt::PointingHandCursor);
    // An explicit hide survives the showing of the parent, so the rectangle stays out of sight
    // until SetForm decides that it is needed.
    hide();
}

// The base handler is not called, so a press of any button ends here and is not passed on to the
// parent widget; only the left button emits the signal.
void ClickShape::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT Clicked();
}

// A small drawing of a sheet edge and a field, with a red arrow to the point of the field that the
// horizontal position is measured to.
FieldEdgeGuide::FieldEdgeGuide(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setMinimumSize(180, 90);
}

// Only stores the value and asks for a repaint; paintEvent works out the picture from it. A value
// outside the three alignments leaves the widget without a drawing.
void FieldEdgeGuide::SetAlignment(int alignment)
{
    alignment_ = alignment;
    update();
}

void FieldEdgeGuide::paintEvent(QPaintEvent*)
{
    if (alignment_ < DocAlignLeft || alignment_ > DocAlignRight)
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawLine(4, 4, 4, height() - 4); // the sheet's left edge
    // Everything is derived from the widget size. At the minimum of 180 by 90 the field starts at
    // x 60, y 33 and is 90 wide and 24 high.
    const QRect field(width() / 3, height() / 2 - 12, width() / 2, 24);
    p.fillRect(field, QColor(0xB0, 0xFC, 0xCD));
    p.drawRect(field);
    p.drawText(field, Qt::AlignCenter, QStringLiteral("Pole"));
    // The measured point of the field. With the field at x 60 and 90 wide this gives 60 for left,
    // 104 for centre and 149 for right, since QRect::right() is left + width - 1.
    const int x = alignment_ == DocAlignLeft ? field.left()
        : alignment_ == DocAlignCentre       ? field.center().x()
                                             : field.right();
    // The arrow runs 12 pixels under the field, from the sheet edge line at x 4 to the measured
    // point, where a vertical line rises just past the top of the field.
    const int y = field.bottom() + 12;
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(4, y, x, y);
    p.drawLine(x, y, x - 5, y - 4);
    p.drawLine(x, y, x - 5, y + 4);
    p.drawLine(x, field.top() - 4, x, y);
}

// --- the dialog ---

Tseryjna::Tseryjna(const QStringList& subjectItems, QWidget* parent) : FramedDialog(parent)
{
    setObjectName(QStringLiteral("seryjna"));
    setWindowTitle(QStringLiteral("Wstaw nowe pole"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    // The larger top margin keeps the tabs below the drag strip of the framed window.
    layout->setContentsMargins(8, DragStripHeight + 4, 8, 8);
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    layout->addWidget(PageControl3, 1);

    // --- tab 1: position and size ---
    auto* place = new QWidget(PageControl3);
    place->setObjectName(QStringLiteral("TabSheet1"));
    PageControl3->addTab(place, QStringLiteral("Położenie i rozmiar"));
    auto* placeLayout = new QHBoxLayout(place);
    auto* box = new QGroupBox(QStringLiteral(" Położenie i rozmiar pola "), place);
    placeLayout->addWidget(box, 1);
    auto* grid = new QGridLayout(box);

    // Builds one row with caption, editor, white rectangle and unit, and hands the new widgets
    // back through the reference parameters. Editor and rectangle sit side by side in the layout;
    // as hidden widgets take no space, the visible one appears in the same place. The captions
    // arrive without a parent, and the panel takes ownership of them.
    auto editorRow = [&](int row, const char* panelName, QFrame*& panel, QLabel* label, QSpinBox*& spin,
                         const char* spinName, ClickShape*& shape, const char* shapeName) {
        panel = Panel(box, panelName);
        auto* h = new QHBoxLayout(panel);
        h->setContentsMargins(0, 0, 0, 0);
        label->setParent(panel);
        h->addWidget(label, 1);
        spin = Spin(panel, spinName, 0, FieldEditorMax);
        h->addWidget(spin);
        shape = new ClickShape(shapeName, panel);
        h->addWidget(shape);
        h->addWidget(new QLabel(QStringLiteral("mm"), panel));
        grid->addWidget(panel, row, 0, 1, 2);
    };
    Label2 = new QLabel(QString::fromUtf8(HorizontalLabels[0]));
    Label2->setObjectName(QStringLiteral("Label2"));
    editorRow(0, "Panel2", Panel2, Label2, SpinEdit2, "SpinEdit2", Shape4, "Shape4");
    editorRow(1, "Panel4", Panel4, new QLabel(QStringLiteral("Szerokość")), SpinEdit4, "SpinEdit4", Shape5, "Shape5");
    editorRow(2, "Panel1", Panel1, new QLabel(QStringLiteral("Od górnej krawędzi kartki\ndo dolnej krawędzi pola")),
              SpinEdit1, "SpinEdit1", Shape3, "Shape3");
    editorRow(3, "Panel3", Panel3, new QLabel(QStringLiteral("Wysokość")), SpinEdit3, "SpinEdit3", Shape6, "Shape6");

    CheckBox1 = new QCheckBox(QStringLiteral("Automatyczne dopasowanie szerokości i wysokości pola"), box);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(CheckBox1, 4, 0, 1, 2);

    auto* alignBox = new QGroupBox(QStringLiteral(" Wyrównanie tekstu "), box);
    auto* alignLayout = new QHBoxLayout(alignBox);
    SpeedButton16 = Toggle(alignBox, "SpeedButton16", "Do lewej");
    SpeedButton17 = Toggle(alignBox, "SpeedButton17", "Do środka");
    SpeedButton18 = Toggle(alignBox, "SpeedButton18", "Do prawej");
    for (QToolButton* b : {SpeedButton16, SpeedButton17, SpeedButton18})
        alignLayout->addWidget(b);
    grid->addWidget(alignBox, 5, 0, 1, 2);

    // The spacing row concerns several fields, so it is hidden here and SetForm shows it for a
    // group only. Its inner Panel11 holds the editor with its unit, so that both can be swapped
    // for Shape7 together.
    Panel10 = Panel(box, "Panel10");
    auto* spacingRow = new QHBoxLayout(Panel10);
    spacingRow->setContentsMargins(0, 0, 0, 0);
    spacingRow->addWidget(new QLabel(QStringLiteral("Odstęp pomiędzy \nzaznaczonymi polami"), Panel10), 1);
    Panel11 = Panel(Panel10, "Panel11");
    auto* spacingEditor = new QHBoxLayout(Panel11);
    spacingEditor->setContentsMargins(0, 0, 0, 0);
    SpinEdit5 = Spin(Panel11, "SpinEdit5", FieldSpacingMin, FieldSpacingMax);
    SpinEdit5->setValue(10);
    spacingEditor->addWidget(SpinEdit5);
    spacingEditor->addWidget(new QLabel(QStringLiteral("mm"), Panel11));
    spacingRow->addWidget(Panel11);
    Shape7 = new ClickShape("Shape7", Panel10);
    spacingRow->addWidget(Shape7);
    grid->addWidget(Panel10, 6, 0, 1, 2);
    Panel10->hide();

    auto* side = new QVBoxLayout;
    placeLayout->addLayout(side);
    auto* guideBox = new QGroupBox(QStringLiteral("Widok pomocniczy dla krawędzi pola"), place);
    auto* guideLayout = new QVBoxLayout(guideBox);
    Guide = new FieldEdgeGuide(guideBox);
    guideLayout->addWidget(Guide);
    // Takes the place of the guide when no alignment is set, for example for a group;
    // ShowAlignment switches between the two.
    GuideUnavailable = new QLabel(QStringLiteral("(Podgląd niedostępny)"), guideBox);
    GuideUnavailable->setObjectName(QStringLiteral("Label_podglad"));
    GuideUnavailable->setAlignment(Qt::AlignCenter);
    guideLayout->addWidget(GuideUnavailable);
    side->addWidget(guideBox);
    auto* helpBox = new QGroupBox(QStringLiteral("Obszar pomocy"), place);
    auto* helpLayout = new QVBoxLayout(helpBox);
    HelpArea = new QLabel(helpBox);
    HelpArea->setObjectName(QStringLiteral("Label_pomoc"));
    HelpArea->setWordWrap(true);
    HelpArea->setMaximumWidth(320);
    helpLayout->addWidget(HelpArea);
    side->addWidget(helpBox, 1);

    // --- tab 2: kinds, texts and lines ---
    auto* kinds = new QWidget(PageControl3);
    kinds->setObjectName(QStringLiteral("TabSheet2"));
    PageControl3->addTab(kinds, QStringLiteral("Rodzaj tekstu oraz linii"));
    // One grid cell holds both the normal content and the cover Panel9, which lets the cover lie
    // over the whole tab.
    auto* kindsStack = new QGridLayout(kinds);
    auto* kindsBody = new QWidget(kinds);
    kindsStack->addWidget(kindsBody, 0, 0);
    auto* body = new QVBoxLayout(kindsBody);
    body->addWidget(new QLabel(QStringLiteral("Warunek"), kindsBody));
    ComboBox1 = new QComboBox(kindsBody);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const char* caption : ConditionCaptions)
        ComboBox1->addItem(QString::fromUtf8(caption));
    body->addWidget(ComboBox1);

    // Builds the three pages of one branch; it is called once for the met and once for the unmet
    // condition, and the flag picks the object names and the members to fill. The pages must be
    // added in the order text, line, data, because SetForm and Form() turn the page number into
    // the kind by a shift of one.
    auto branch = [&](QWidget* parent, bool met) {
        auto* pages = new QTabWidget(parent);
        pages->setObjectName(met ? QStringLiteral("PageControl1") : QStringLiteral("PageControl2"));
        // Fixed text.
        auto* text = new QWidget(pages);
        auto* textLayout = new QVBoxLayout(text);
        textLayout->addWidget(new QLabel(QStringLiteral("Tekst (zwykły)"), text));
        auto* memo = new QPlainTextEdit(text);
        memo->setObjectName(met ? QStringLiteral("Memo1") : QStringLiteral("Memo2"));
        memo->setMaximumHeight(70);
        textLayout->addWidget(memo);
        auto* textFonts = new QHBoxLayout;
        // The text page and the data page each have their own pair of font buttons, yet both pairs
        // of a branch are connected to the same handlers and edit the same font.
        QPushButton* font1 = Button(text, met ? "BitBtn3" : "BitBtn4", "Czcionka");
        QPushButton* default1 = Button(text, met ? "BitBtn8" : "BitBtn9", "Ustaw domyślną czcionkę");
        textFonts->addWidget(font1);
        textFonts->addWidget(default1);
        textFonts->addStretch(1);
        textLayout->addLayout(textFonts);
        pages->addTab(text, QString::fromUtf8(KindCaptions[0]));
        // Line.
        auto* line = new QWidget(pages);
        auto* lineLayout = new QVBoxLayout(line);
        lineLayout->addWidget(new QLabel(QStringLiteral("Rodzaj przekreślenia"), line));
        auto* lineButtons = new QHBoxLayout;
        QToolButton* horizontal = Toggle(line, met ? "SpeedButton11" : "SpeedButton2", "Przekreślenie poziome");
        QToolButton* diagonal = Toggle(line, met ? "SpeedButton1" : "SpeedButton3", "Przekreślenie ukośne");
        lineButtons->addWidget(horizontal);
        lineButtons->addWidget(diagonal);
        lineButtons->addStretch(1);
        lineLayout->addLayout(lineButtons);
        lineLayout->addStretch(1);
        pages->addTab(line, QString::fromUtf8(KindCaptions[1]));
        // Student data.
        auto* data = new QWidget(pages);
        auto* dataLayout = new QVBoxLayout(data);
        dataLayout->addWidget(new QLabel(QStringLiteral("Pobierz tekst z bazy danych o uczniach "), data));
        auto* source = new QComboBox(data);
        source->setObjectName(met ? QStringLiteral("ComboBox4") : QStringLiteral("ComboBox5"));
        for (const char* caption : SourceCaptions)
            source->addItem(QString::fromUtf8(caption));
        dataLayout->addWidget(source);
        QFrame* subjectPanel = Panel(data, met ? "Panel6" : "Panel7");
        auto* subjectLayout = new QVBoxLayout(subjectPanel);
        subjectLayout->setContentsMargins(0, 0, 0, 0);
        subjectLayout->addWidget(new QLabel(QStringLiteral("Ocena z ... (wybierz przedmiot)"), subjectPanel));
        auto* subject = new QComboBox(subjectPanel);
        subject->setObjectName(met ? QStringLiteral("ComboBox2") : QStringLiteral("ComboBox3"));
        subject->setEditable(true);
        // Typed text must not become a new item: the row numbers have to stay those of the subject
        // list handed to the constructor.
        subject->setInsertPolicy(QComboBox::NoInsert);
        subject->addItems(subjectItems);
        subjectLayout->addWidget(subject);
        dataLayout->addWidget(subjectPanel);
        auto* dataFonts = new QHBoxLayout;
        QPushButton* font2 = Button(data, met ? "BitBtn6" : "BitBtn7", "Czcionka");
        QPushButton* default2 = Button(data, met ? "BitBtn10" : "BitBtn11", "Ustaw domyślną czcionkę");
        dataFonts->addWidget(font2);
        dataFonts->addWidget(default2);
        dataFonts->addStretch(1);
        dataLayout->addLayout(dataFonts);
        pages->addTab(data, QString::fromUtf8(KindCaptions[2]));
        // Without this step the widgets would exist only as children of the dialog, and the
        // connections and SetForm below would have no pointers to work with.
        if (met) {
            PageControl1 = pages;
            Memo1 = memo;
            SpeedButton11 = horizontal;
            SpeedButton1 = diagonal;
            ComboBox4 = source;
            Panel6 = subjectPanel;
            ComboBox2 = subject;
            BitBtn3 = font1;
            BitBtn6 = font2;
            BitBtn8 = default1;
            BitBtn10 = default2;
        } else {
            PageControl2 = pages;
            Memo2 = memo;
            SpeedButton2 = horizontal;
            SpeedButton3 = diagonal;
            ComboBox5 = source;
            Panel7 = subjectPanel;
            ComboBox3 = subject;
            BitBtn4 = font1;
            BitBtn7 = font2;
            BitBtn9 = default1;
            BitBtn11 = default2;
        }
        return pages;
    };
    LabelMet = new QLabel(QStringLiteral("Jeśli warunek jest spełniony to wyświetl ..."), kindsBody);
    LabelMet->setObjectName(QStringLiteral("Label_spelniony"));
    body->addWidget(LabelMet);
    body->addWidget(branch(kindsBody, true));
    // Caption and pages of the unmet branch share one container, so ConditionChange can hide them
    // in one step when the field has no condition.
    NotMetPart = new QWidget(kindsBody);
    NotMetPart->setObjectName(QStringLiteral("Panel_niespelniony"));
    auto* notMet = new QVBoxLayout(NotMetPart);
    notMet->setContentsMargins(0, 0, 0, 0);
    notMet->addWidget(new QLabel(QStringLiteral("Jeśli warunek nie jest spełniony to wyświetl ..."), NotMetPart));
    notMet->addWidget(branch(NotMetPart, false));
    body->addWidget(NotMetPart);
    body->addStretch(1);

    // The cover for the kinds tab. It is created after the content, so it lies on top, and its
    // filled background hides what is under it until BitBtn12 removes it.
    Panel9 = Panel(kinds, "Panel9");
    Panel9->setAutoFillBackground(true);
    auto* cover = new QVBoxLayout(Panel9);
    auto* coverText
        = new QLabel(QStringLiteral("Zastała wybrana grupa pól, jeśli chcesz zmienić rodzaj tekstu lub linii dla "
                                    "całej grupy \nnaciśnij przycisk Modyfikuj całą grupę."),
                     Panel9);
    coverText->setAlignment(Qt::AlignCenter);
    cover->addStretch(1);
    cover->addWidget(coverText);
    BitBtn12 = Button(Panel9, "BitBtn12", "Modyfikuj całą grupę");
    cover->addWidget(BitBtn12, 0, Qt::AlignCenter);
    cover->addStretch(1);
    kindsStack->addWidget(Panel9, 0, 0);
    Panel9->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = Button(this, "BitBtn1", "Ok");
    BitBtn2 = Button(this, "BitBtn2", "Anuluj");
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // Both buttons just close the dialog with a result; nothing is checked or stored at this
    // point, and the values are available through Form().
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton16, &QToolButton::clicked, this, [this] { AlignmentClick(DocAlignLeft); });
    connect(SpeedButton17, &QToolButton::clicked, this, [this] { AlignmentClick(DocAlignCentre); });
    connect(SpeedButton18, &QToolButton::clicked, this, [this] { AlignmentClick(DocAlignRight); });
    connect(SpinEdit4, &QSpinBox::valueChanged, this, [this] { SizeEdited(true); });
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { SizeEdited(false); });
    // A horizontal position needs a point of the field to be measured to, so if no alignment
    // button is pressed, the first change here selects left.
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] {
        if (!SpeedButton16->isChecked() && !SpeedButton17->isChecked() && !SpeedButton18->isChecked())
            AlignmentClick(DocAlignLeft);
    });
    // Connected to clicked, which setChecked does not emit, so only the user's own click on the
    // box comes through here.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { SetCaptionBlack(true); });
    // Opening the width or height editor turns automatic sizing off and marks that choice as one
    // to apply, since a size of its own and an automatic size exclude each other.
    connect(Shape5, &ClickShape::Clicked, this, [this] {
        Reveal(SpinEdit4, Shape5, form_.WidthShown);
        CheckBox1->setChecked(false);
        SetCaptionBlack(true);
    });
    connect(Shape6, &ClickShape::Clicked, this, [this] {
        Reveal(SpinEdit3, Shape6, form_.HeightShown);
        CheckBox1->setChecked(false);
        SetCaptionBlack(true);
    });
    connect(Shape4, &ClickShape::Clicked, this, [this] { Reveal(SpinEdit2, Shape4, form_.HorizontalShown); });
    // For a group, opening the vertical position also opens the spacing editor, just as a click on
    // Shape7 does.
    connect(Shape3, &ClickShape::Clicked, this, [this] {
        Reveal(SpinEdit1, Shape3, form_.VerticalShown);
        if (form_.Group) {
            Panel11->show();
            Shape7->hide();
        }
    });
    connect(Shape7, &ClickShape::Clicked, this, [this] {
        Panel11->show();
        Shape7->hide();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Tseryjna::ConditionChange);
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &Tseryjna::SourceChange);
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, &Tseryjna::SourceChange);
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { LineStyleClick(SpeedButton11, SpeedButton1); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { LineStyleClick(SpeedButton1, SpeedButton11); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { LineStyleClick(SpeedButton2, SpeedButton3); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { LineStyleClick(SpeedButton3, SpeedButton2); });
    for (QPushButton* b : {BitBtn3, BitBtn6})
        connect(b, &QPushButton::clicked, this, [this] { FontClick(true); });
    for (QPushButton* b : {BitBtn4, BitBtn7})
        connect(b, &QPushButton::clicked, this, [this] { FontClick(false); });
    for (QPushButton* b : {BitBtn8, BitBtn10})
        connect(b, &QPushButton::clicked, this, [this] { DefaultFontClick(true); });
    for (QPushButton* b : {BitBtn9, BitBtn11})
        connect(b, &QPushButton::clicked, this, [this] { DefaultFontClick(false); });
    // Lifting the cover is what marks the kinds, texts and lines as meant for the whole group;
    // until then KindsApply stays as SetForm received it.
    connect(BitBtn12, &QPushButton::clicked, this, [this] {
        Panel9->hide();
        form_.KindsApply = true;
    });
}

// Loads a form into the dialog. form_ is replaced first because the helpers called below, such as
// ShowAlignment, read from it, and the parts of the form that have no widget live only there.
void Tseryjna::SetForm(const SerialFieldForm& form, bool modifying)
{
    form_ = form;
    setWindowTitle(modifying ? QStringLiteral("Modyfikuj zaznaczone pole") : QStringLiteral("Wstaw nowe pole"));
    update();
    {
        // Without the blockers, setting the numbers would run the edit handlers: they would clear
        // the automatic size and give a form with alignment -1 a left alignment.
        const QSignalBlocker b2(SpinEdit2), b4(SpinEdit4), b1(SpinEdit1), b3(SpinEdit3);
        SpinEdit2->setValue(form.Horizontal);
        SpinEdit4->setValue(form.Width);
        SpinEdit1->setValue(form.Vertical);
        SpinEdit3->setValue(form.Height);
    }
    SpinEdit5->setValue(std::clamp(form.Spacing, FieldSpacingMin, FieldSpacingMax));
    CheckBox1->setChecked(form.AutoSize);
    SetCaptionBlack(form.AutoSizeApplies);
    ShowAlignment();
    // A false flag puts the white rectangle in place of the editor. The number is still loaded
    // into the hidden editor, so it is ready when the rectangle is clicked.
    for (auto [spin, shape, shown] : {std::tuple{SpinEdit2, Shape4, form.HorizontalShown},
                                      std::tuple{SpinEdit4, Shape5, form.WidthShown},
                                      std::tuple{SpinEdit1, Shape3, form.VerticalShown},
                                      std::tuple{SpinEdit3, Shape6, form.HeightShown}}) {
        spin->setVisible(shown);
        shape->setVisible(!shown);
    }
    Panel10->setVisible(form.Group);
    // The spacing editor starts closed even for a group; Shape7 or the vertical position's
    // rectangle opens it.
    Panel11->setVisible(false);
    Shape7->setVisible(form.Group);
    HelpArea->setText(form.Group
                          ? QStringLiteral("Kliknij na wybrany biały prostokąt jeśli chcesz aby zmiana parametrów "
                                           "(położenia lub rozmiaru)\ndotyczyła wszystkich zaznaczonych pól.\n\n"
                                           "Aktualnie została zaznaczona grupa obiektów, każda zmiana parametrów "
                                           "dotyczy wszystkich zaznaczonych pól.\nJeżeli chcesz zmienić tylko jeden "
                                           "parametr (np. Położenie od lewej krawędzi) kliknij odpowiedni\nbiały "
                                           "kwadracik i wprowadź wartość (Pozostałych parametrów nie modyfikuj).")
                          : QString());

    {
        // The handlers are held back while the three boxes are set and called once at the end.
        // Rows out of range are moved to the nearest one, so -1 selects the first row.
        const QSignalBlocker c1(ComboBox1), c4(ComboBox4), c5(ComboBox5);
        ComboBox1->setCurrentIndex(std::clamp(form.Condition, 0, int(ComboBox1->count()) - 1));
        ComboBox4->setCurrentIndex(std::clamp(form.SourceMet, 0, int(ComboBox4->count()) - 1));
        ComboBox5->setCurrentIndex(std::clamp(form.SourceNotMet, 0, int(ComboBox5->count()) - 1));
    }
    Memo1->setPlainText(ToMemo(form.TextMet));
    Memo2->setPlainText(ToMemo(form.TextNotMet));
    // Kinds 1 to 3 become pages 0 to 2. A kind of 0 gives -1, is raised to page 0, and Form() then
    // returns it as kind 1.
    PageControl1->setCurrentIndex(std::clamp(form.KindMet - 1, 0, 2));
    PageControl2->setCurrentIndex(std::clamp(form.KindNotMet - 1, 0, 2));
    // Any style other than the diagonal one counts as horizontal, so exactly one button of each
    // pair is down.
    SpeedButton1->setChecked(form.LineStyleMet == DocLineDiagonal);
    SpeedButton11->setChecked(form.LineStyleMet != DocLineDiagonal);
    SpeedButton3->setChecked(form.LineStyleNotMet == DocLineDiagonal);
    SpeedButton2->setChecked(form.LineStyleNotMet != DocLineDiagonal);
    // A subject number outside the list, including the -1 that Form() gives for typed text, falls
    // back to the first subject.
    ComboBox2->setCurrentIndex(form.GradeSubjectMet >= 0 && form.GradeSubjectMet < ComboBox2->count()
                                   ? form.GradeSubjectMet : 0);
    ComboBox3->setCurrentIndex(form.GradeSubjectNotMet >= 0 && form.GradeSubjectNotMet < ComboBox3->count()
                                   ? form.GradeSubjectNotMet : 0);
    // Called directly because the signals were blocked above, and because a box that already stood
    // on the right row would not have emitted one.
    ConditionChange();
    SourceChange();
    Panel9->setVisible(!form.KindsApply);
}

// Starts from form_, which carries the group, shown, own font and apply flags, and lays the widget
// values over it. Hidden editors are read as well, so the shown flags tell which numbers the user
// had open.
SerialFieldForm Tseryjna::Form() const
{
    SerialFieldForm form = form_;
    // With no button pressed the result is -1, meaning that no common alignment was chosen.
    form.Alignment = SpeedButton16->isChecked() ? DocAlignLeft
        : SpeedButton17->isChecked()            ? DocAlignCentre
        : SpeedButton18->isChecked()            ? DocAlignRight
                                                : -1;
    // The numbers are whole millimetres, already limited to the range of their editors.
    form.Horizontal = SpinEdit2->value();
    form.Width = SpinEdit4->value();
    form.Vertical = SpinEdit1->value();
    form.Height = SpinEdit3->value();
    form.AutoSize = CheckBox1->isChecked();
    form.Spacing = SpinEdit5->value();
    form.TextMet = FromMemo(Memo1);
    form.TextNotMet = FromMemo(Memo2);
    form.KindMet = PageControl1->currentIndex() + 1;
    form.KindNotMet = PageControl2->currentIndex() + 1;
    form.SourceMet = ComboBox4->currentIndex();
    form.SourceNotMet = ComboBox5->currentIndex();
    form.Condition = ComboBox1->currentIndex();
    form.LineStyleMet = SpeedButton1->isChecked() ? DocLineDiagonal : DocLineHorizontal;
    form.LineStyleNotMet = SpeedButton3->isChecked() ? DocLineDiagonal : DocLineHorizontal;
    form.GradeSubjectMet = SubjectIndex(ComboBox2);
    form.GradeSubjectNotMet = SubjectIndex(ComboBox3);
    return form;
}

// Stores the alignment and lets ShowAlignment set all three buttons again, which also presses a
// button back down that the click had just released.
void Tseryjna::AlignmentClick(int alignment)
{
    form_.Alignment = alignment;
    ShowAlignment();
    if (alignment == DocAlignRight)
        Reveal(SpinEdit3, Shape6, form_.HeightShown);
}

// Brings the buttons, the caption of the horizontal position and the guide in line with
// form_.Alignment. For -1 all buttons are up, the caption keeps its last text and the placeholder
// replaces the guide.
void Tseryjna::ShowAlignment()
{
    const int a = form_.Alignment;
    SpeedButton16->setChecked(a == DocAlignLeft);
    SpeedButton17->setChecked(a == DocAlignCentre);
    SpeedButton18->setChecked(a == DocAlignRight);
    if (a >= DocAlignLeft && a <= DocAlignRight)
        Label2->setText(QString::fromUtf8(HorizontalLabels[a]));
    Guide->SetAlignment(a);
    Guide->setVisible(a >= DocAlignLeft);
    GuideUnavailable->setVisible(a < DocAlignLeft);
}

// Runs when width or height changes by hand: a typed size ends automatic sizing. The width handler
// passes true, and only then is a missing alignment set to left.
void Tseryjna::SizeEdited(bool widthOrHorizontal)
{
    CheckBox1->setChecked(false);
    SetCaptionBlack(true);
    if (widthOrHorizontal && form_.Alignment < 0)
        AlignmentClick(DocAlignLeft);
}

// The colour mirrors form_.AutoSizeApplies: black when the automatic size setting is to be
// applied, grey when it is not. The box can still be clicked while grey, and that click turns it
// black.
void Tseryjna::SetCaptionBlack(bool black)
{
    form_.AutoSizeApplies = black;
    QPalette p = CheckBox1->palette();
    p.setColor(QPalette::WindowText, black ? QColor(Qt::black) : QColor(Qt::gray));
    CheckBox1->setPalette(p);
}

// The flag is a reference into form_, so setting it here is how Form() comes to report that the
// editor was opened. Nothing but a new SetForm closes an editor again.
void Tseryjna::Reveal(QWidget* editor, ClickShape* shape, bool& shown)
{
    shown = true;
    editor->show();
    shape->hide();
}

// An unconditional field uses just the met branch, so the second branch and the caption that
// speaks of a condition disappear. The hidden branch keeps its contents, and Form() still returns
// them.
void Tseryjna::ConditionChange()
{
    const bool conditional = ComboBox1->currentIndex() != DocConditionAlways;
    NotMetPart->setVisible(conditional);
    LabelMet->setVisible(conditional);
}

// Refreshes both branches whichever box changed, which lets SetForm use one call for the two.
void Tseryjna::SourceChange()
{
    Panel6->setVisible(ShowsSubject(ComboBox4->currentIndex()));
    Panel7->setVisible(ShowsSubject(ComboBox5->currentIndex()));
}

// Makes two independent toggle buttons act as a pair. Setting the clicked one down is needed
// because a second click would have released it and left the pair without a choice.
void Tseryjna::LineStyleClick(QToolButton* down, QToolButton* up)
{
    down->setChecked(true);
    up->setChecked(false);
}

// Edits the font of one branch on a copy. On cancel neither the font nor the own font flag
// changes.
void Tseryjna::FontClick(bool met)
{
    Tczcionka& font = met ? form_.EditFontMet : form_.EditFontNotMet;
    TCzcionkaPola dialog(font, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only colour and style are taken over; name and size stay as they are in form_, as the dialog
    // shows them without offering a change. The flag after the copy marks the branch as having a
    // font of its own.
    const Tczcionka chosen = dialog.Font();
    font.Color = chosen.Color;
    font.Bold = chosen.Bold;
    font.Italic = chosen.Italic;
    font.Underline = chosen.Underline;
    font.StrikeOut = chosen.StrikeOut;
    (met ? form_.OwnFontMet : form_.OwnFontNotMet) = 1;
}

// Clears only the flag. The edited font stays in form_, so the font dialog opens with the earlier
// choices if the user returns to it.
void Tseryjna::DefaultFontClick(bool met)
{
    (met ? form_.OwnFontMet : form_.OwnFontNotMet) = 0;
}

// --- the branch's font dialog ---

TCzcionkaPola::TCzcionkaPola(const Tczcionka& font, QWidget* parent) : FramedDialog(parent), font_(font)
{
    setObjectName(QStringLiteral("CzcionkaPola"));
    setWindowTitle(QStringLiteral("Czcionka"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, DragStripHeight + 4, 10, 10);
    layout->addWidget(new QLabel(QStringLiteral("Czcionka:"), this), 0, 0);
    auto* face = new QLabel(font.Name.str() + QStringLiteral(", ") + QString::number(font.Size) + QStringLiteral(" pt"),
                            this);
    face->setObjectName(QStringLiteral("Label_czcionka"));
    layout->addWidget(face, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Styl czcionki:"), this), 1, 0);
    StyleBox = new QComboBox(this);
    StyleBox->setObjectName(QStringLiteral("ComboBox_styl"));
    StyleBox->addItems({QStringLiteral("Normalny"), QStringLiteral("Kursywa"), QStringLiteral("Pogrubiony"),
                        QStringLiteral("Pogrubiona kursywa")});
    // Italic counts 1 and bold 2, so a bold italic font selects row 3. The order of the four
    // captions above must follow this sum, as Font() splits the row into the same two bits.
    StyleBox->setCurrentIndex((font.Italic ? 1 : 0) + (font.Bold ? 2 : 0));
    layout->addWidget(StyleBox, 1, 1);
    auto* effects = new QGroupBox(QStringLiteral("Efekty"), this);
    auto* effectsLayout = new QGridLayout(effects);
    StrikeOutBox = new QCheckBox(QStringLiteral("Przekreślenie"), effects);
    StrikeOutBox->setObjectName(QStringLiteral("CheckBox_przekreslenie"));
    StrikeOutBox->setChecked(font.StrikeOut);
    UnderlineBox = new QCheckBox(QStringLiteral("Podkreślenie"), effects);
    UnderlineBox->setObjectName(QStringLiteral("CheckBox_podkreslenie"));
    UnderlineBox->setChecked(font.Underline);
    effectsLayout->addWidget(StrikeOutBox, 0, 0, 1, 2);
    effectsLayout->addWidget(UnderlineBox, 1, 0, 1, 2);
    effectsLayout->addWidget(new QLabel(QStringLiteral("Kolor:"), effects), 2, 0);
    ColourBox = new QComboBox(effects);
    ColourBox->setObjectName(QStringLiteral("ComboBox_kolor"));
    FillFontColourBox(ColourBox, font.Color);
    effectsLayout->addWidget(ColourBox, 2, 1);
    layout->addWidget(effects, 2, 0, 1, 2);
    Sample = new QLabel(QStringLiteral("AaBbŻżŹź"), this);
    Sample->setObjectName(QStringLiteral("Label_przyklad"));
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumHeight(40);
    layout->addWidget(Sample, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = Button(this, "Button_ok", "Ok");
    CancelButton = Button(this, "Button_anuluj", "Anuluj");
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons, 4, 0, 1, 2);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* b : {StrikeOutBox, UnderlineBox})
        connect(b, &QCheckBox::toggled, this, &TCzcionkaPola::ShowSample);
    connect(StyleBox, &QComboBox::currentIndexChanged, this, &TCzcionkaPola::ShowSample);
    connect(ColourBox, &QComboBox::currentIndexChanged, this, &TCzcionkaPola::ShowSample);
    // The boxes were filled before their signals were connected, so the first sample has to be
    // drawn by hand. It must come last, since ShowSample reads every box through Font().
    ShowSample();
}

// Builds the result afresh from the widgets at each call; both the sample and the caller of the
// dialog use it, so they agree.
Tczcionka TCzcionkaPola::Font() const
{
    Tczcionka f = font_;
    // Bit 0 of the row is italic and bit 1 is bold: row 2 gives bold without italic.
    f.Italic = (StyleBox->currentIndex() & 1) ? 1 : 0;
    f.Bold = (StyleBox->currentIndex() & 2) ? 1 : 0;
    f.StrikeOut = StrikeOutBox->isChecked() ? 1 : 0;
    f.Underline = UnderlineBox->isChecked() ? 1 : 0;
    // The colour comes from the item's data, not its caption, so each item has to carry its colour
    // as a number.
    f.Color = ColourBox->currentData().toInt();
    return f;
}

void TCzcionkaPola::ShowSample()
{
    const Tczcionka f = Font();
    // QFont replaces a point size of zero or less with a default of its own; the lower limit of 1
    // avoids that.
    QFont font(f.Name.str(), std::max(1, int(f.Size)));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    Sample->setFont(font);
    QPalette p = Sample->palette();
    // The lowest byte of the number is red, then green, then blue, the reverse of the usual RRGGBB
    // notation. For example 0xFF8000 gives red 0, green 128 and blue 255.
    p.setColor(QPalette::WindowText, QColor(f.Color & 0xFF, (f.Color >> 8) & 0xFF, (f.Color >> 16) & 0xFF));
    Sample->setPalette(p);
}

} // namespace quib
