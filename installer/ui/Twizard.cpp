/*
 * Asks the installation's questions in one dialog of fixed size, with five panels stacked on the
 * same spot, of which showPage() shows one at a time. The agreement, form and folder pages lead
 * forward and back to the start page, whose button ends the dialog with accept(), as the removal
 * page's button does. The folder page moves on only when prepare() succeeds, and leaving early
 * calls undo() on the same object. showFinishedPage() turns the start page into the closing one,
 * whose button may open Start.exe and then closes the backdrop.
 */
#include "installer/ui/Twizard.h"

#include "codec/Win1250.h"

#include "installer/InstallerNames.h"
#include "installer/TargetFolder.h"
#include "installer/ui/Tmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QStyle>

namespace installer {
namespace {

// The width a page's text has: the page less its margins.
constexpr int PageWidth = 376;
constexpr int PageMargin = 8;
constexpr int PageTextWidth = PageWidth - 2 * PageMargin;

const QString BuiltInAgreement = QStringLiteral(
    "Program Quib - Dorvanta jest chroniony prawem autorskim. Instalując program, zgadzasz się używać go "
    "zgodnie z umową licencyjną dostarczoną razem z nim.");

// A label that wraps its lines to its width, so no text is cut whatever the
// font; the page's layout gives it the height it needs.
QLabel* AddLabel(QBoxLayout* layout, const QString& text, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    // The label is made without a parent; the layout already sits on a panel here, so adding it
    // makes that panel its owner.
    layout->addWidget(label);
    return label;
}

// A page's text of fixed lines, laid out for the page's width so that the
// lines stand whole where they fit and flow without stubs where not.
QLabel* AddLines(QBoxLayout* layout, const QStringList& lines)
{
    // Made empty first, because the lines have to be measured in the font the label really has.
    QLabel* label = AddLabel(layout, QString());
    const QFontMetrics metrics(label->font());
    label->setText(FitFixedLines(lines, [&](const QString& line) { return metrics.horizontalAdvance(line); },
                                 PageTextWidth));
    return label;
}

QPushButton* AddButton(QWidget* parent, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(100, 27);
    return button;
}

// The row of a page's buttons, on the right.
void AddButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons)
{
    // Has no parent of its own, since addLayout() below hands it to the page's layout. The stretch
    // in front pushes the buttons to the right.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

// text broken into lines at spaces so that each, with indent pixels before
// it, fits width in metrics (a radio button cannot wrap its text).
QString BreakToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    // Words are gathered greedily: when the next one would make the line too wide, the line is
    // closed and the word starts a new one. If "aa bb" fits and "aa bb cc" does not, the result is
    // "aa bb" and "cc".
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The check for an empty line lets a single word wider than the width stand whole on its
        // own line, instead of leaving an empty line before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.append(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The messages, product and preparation pointers in seams are used without a null check, so they
// must be set and outlive the wizard; pickFolder and shellOpen may be empty. As a child of the
// backdrop the dialog stays above it. All pages are built first, then the first is shown, then the
// signals are connected.
Twizard::Twizard(Tmain& backdrop, WizardSeams seams)
    : QDialog(&backdrop, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_backdrop(backdrop)
    , m_seams(std::move(seams))
{
    setWindowTitle(QStringLiteral("Program instalacyjny"));
    setFixedSize(629, 317);

    auto* column = new QFrame(this);
    column->setFrameStyle(QFrame::Box | QFrame::Sunken);
    column->setGeometry(8, 8, 229, 301);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(8, 8, 8, 8);
    columnLayout->setSpacing(2);
    auto* picture = new QLabel;
    picture->setFixedSize(211, 120);
    picture->setStyleSheet(QStringLiteral("background: rgb(30, 79, 156); color: white; font-size: 18pt; font-weight: bold;"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setText(QStringLiteral("Quib\nDorvanta"));
    columnLayout->addWidget(picture);
    columnLayout->addSpacing(8);
    AddLabel(columnLayout, QStringLiteral("Pakiet Dorvanta "), true);
    AddLabel(columnLayout, QStringLiteral("zawiera następujące moduły:"));
    columnLayout->addSpacing(4);
    AddLabel(columnLayout, QStringLiteral("Quib - Plan lekcji\nQuib - Świadectwa \nQuib - Lista uczniów"));
    columnLayout->addStretch();
    AddLabel(columnLayout, QStringLiteral("Wersja 1.2 2002"));

    // Each page gets the same rectangle and starts hidden, so two pages shown together would cover
    // one another.
    auto makePanel = [this] {
        auto* panel = new QWidget(this);
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        panel->setPalette(p);
        panel->setGeometry(245, 8, PageWidth, 265);
        panel->hide();
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(PageMargin, 4, PageMargin, 6);
        layout->setSpacing(4);
        return panel;
    };
    // The cast holds because makePanel gives each panel a QVBoxLayout.
    auto layoutOf = [](QWidget* panel) { return static_cast<QVBoxLayout*>(panel->layout()); };

    Panel1 = makePanel();
    AddLabel(layoutOf(Panel1), QStringLiteral("Zapraszam..."), true);
    AddLabel(layoutOf(Panel1), QStringLiteral("Przeczytaj uważnie poniższy tekst"));
    RichEdit1 = new QTextEdit(Panel1);
    RichEdit1->setReadOnly(true);
    // The agreement keeps its own line breaks; a line that is too long scrolls sideways.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setPlainText(BuiltInAgreement);
    layoutOf(Panel1)->addWidget(RichEdit1, 1);
    RadioButton1 = new QRadioButton(QStringLiteral("Nie zgadzam się"), Panel1);
    // The refusal is chosen at the start, which goes with BitBtn1 being disabled below; a change
    // to one needs the other.
    RadioButton1->setChecked(true);
    layoutOf(Panel1)->addWidget(RadioButton1);
    RadioButton2 = new QRadioButton(Panel1);
    {
        // The text has to leave room for the round mark, the gap after it and 4 spare pixels. With
        // a mark of 13 and a gap of 6 that is 23, so lines may be 360 - 23 = 337 wide, where 360
        // equals PageTextWidth.
        const int indicator = RadioButton2->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
            + RadioButton2->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 4;
        RadioButton2->setText(BreakToWidth(QStringLiteral("Zgadzam się, chce zainstalować program na tym komputerze"),
                                           RadioButton2->fontMetrics(), 360 - indicator));
    }
    layoutOf(Panel1)->addWidget(RadioButton2);
    BitBtn1 = AddButton(Panel1, QStringLiteral("Dalej >&>"));
    BitBtn1->setEnabled(false);
    AddButtonRow(layoutOf(Panel1), {BitBtn1});

    Panel2 = makePanel();
    AddLabel(layoutOf(Panel2), QStringLiteral("Wypełnij formularz"), true);
    layoutOf(Panel2)->addSpacing(12);
    AddLabel(layoutOf(Panel2), QStringLiteral("Imię i Nazwisko"));
    Edit2 = new QLineEdit(Panel2);
    layoutOf(Panel2)->addWidget(Edit2);
    layoutOf(Panel2)->addSpacing(8);
    AddLabel(layoutOf(Panel2), QStringLiteral("Firma/Instytucja"));
    Edit3 = new QLineEdit(Panel2);
    layoutOf(Panel2)->addWidget(Edit3);
    layoutOf(Panel2)->addStretch();
    AddLabel(layoutOf(Panel2), QStringLiteral("Jeśli jesteś gotowy naciśnij DALEJ."));
    BitBtn5 = AddButton(Panel2, QStringLiteral("&<< Wstecz"));
    BitBtn4 = AddButton(Panel2, QStringLiteral("Dalej >&>"));
    AddButtonRow(layoutOf(Panel2), {BitBtn5, BitBtn4});

    Panel3 = makePanel();
    AddLabel(layoutOf(Panel3), QStringLiteral("Katalog docelowy"), true);
    layoutOf(Panel3)->addSpacing(12);
    AddLabel(layoutOf(Panel3), QStringLiteral("Wpisz gdzie chcesz zainstalować program:"));
    // value(0) gives an empty field rather than a failure when there is no default folder.
    Edit1 = new QLineEdit(DefaultTargetFolders(m_seams.env).value(0), Panel3);
    SpeedButton1 = new QToolButton(Panel3);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setToolTip(QStringLiteral("Wybierz folder"));
    {
        auto* row = new QHBoxLayout;
        row->addWidget(Edit1, 1);
        row->addWidget(SpeedButton1);
        layoutOf(Panel3)->addLayout(row);
    }
    layoutOf(Panel3)->addStretch();
    AddLabel(layoutOf(Panel3), QStringLiteral("Jeśli jesteś gotowy naciśnij DALEJ."));
    BitBtn8 = AddButton(Panel3, QStringLiteral("&<< Wstecz"));
    BitBtn7 = AddButton(Panel3, QStringLiteral("Dalej >&>"));
    AddButtonRow(layoutOf(Panel3), {BitBtn8, BitBtn7});

    Panel4 = makePanel();
    AddLabel(layoutOf(Panel4), QStringLiteral("Informacja"), true);
    layoutOf(Panel4)->addSpacing(12);
    Label14 = AddLines(layoutOf(Panel4), {QStringLiteral("Naciśnij Rozpocznij, aby instalator rozpoczął kopiowanie plików "),
                                          QStringLiteral("do Twojego komputera. ")});
    // Shares the page with Label14 and stays hidden until showFinishedPage() swaps the two.
    Label15 = AddLines(layoutOf(Panel4), {QStringLiteral("Instalacja została pomyślnie zakończona."),
                                          QStringLiteral("Naciśnij Zakończ, aby wyjść z programu instalacyjnego."),
                                          QStringLiteral("Jeśli chcesz uruchomić program wybierz "),
                                          QStringLiteral("Menu Start -> Programy -> "),
                                          QStringLiteral("Quib - Dorvanta-> Quib - Dorvanta")});
    Label15->hide();
    layoutOf(Panel4)->addStretch();
    BitBtn11 = AddButton(Panel4, QStringLiteral("&<< Wstecz"));
    BitBtn10 = AddButton(Panel4, QStringLiteral("&Rozpocznij"));
    AddButtonRow(layoutOf(Panel4), {BitBtn11, BitBtn10});

    Panel5 = makePanel();
    AddLabel(layoutOf(Panel5), QStringLiteral("Usuwanie programu"), true);
    layoutOf(Panel5)->addSpacing(12);
    Label6 = AddLines(layoutOf(Panel5), {QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć program "),
                                         QStringLiteral("Quib - Dorvanta z Twojego komputera."),
                                         QStringLiteral("W przeciwnym razie, aby opuścić proces usuwania "),
                                         QStringLiteral("programu naciśnij przycisk Koniec.")});
    layoutOf(Panel5)->addStretch();
    BitBtn14 = AddButton(Panel5, QStringLiteral("&Usuń"));
    AddButtonRow(layoutOf(Panel5), {BitBtn14});

    BitBtn3 = AddButton(this, QStringLiteral("&Koniec"));
    BitBtn3->setGeometry(245, 281, 100, 27);
    BitBtn13 = AddButton(this, QStringLiteral("&Zakończ"));
    // The right edge falls at 245 + 376 - 8 = 613, in line with the page's own buttons, which end
    // at the page's right margin.
    BitBtn13->setGeometry(245 + 376 - 108, 281, 100, 27);
    BitBtn13->hide();

    showPage(Panel1);

    // The package's agreement, when it is beside the program, replaces the
    // built-in text.
    QFile agreement(QFileInfo(m_seams.selfPath).path() + QLatin1Char('/') + AgreementFileName);
    // If the file cannot be opened, the built-in text stays. The bytes are decoded as
    // Windows-1250, so a file in another encoding would show wrong letters.
    if (agreement.open(QIODevice::ReadOnly))
        RichEdit1->setPlainText(codec::DecodeWin1250(agreement.readAll()));

    connect(RadioButton2, &QRadioButton::clicked, this, [this] { BitBtn1->setEnabled(true); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { BitBtn1->setEnabled(false); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { showPage(Panel2); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { showPage(Panel1); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { showPage(Panel3); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { showPage(Panel2); });
    connect(SpeedButton1, &QToolButton::clicked, this, &Twizard::SpeedButton1Click);
    connect(BitBtn7, &QPushButton::clicked, this, &Twizard::BitBtn7Click);
    connect(BitBtn11, &QPushButton::clicked, this, [this] { showPage(Panel3); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] {
        // Hidden before the dialog ends, so that the start cannot be pressed a second time.
        // showPage() changes only the panels and does not bring the button back.
        BitBtn10->hide();
        accept();
    });
    connect(BitBtn14, &QPushButton::clicked, this, [this] { accept(); });
    connect(BitBtn3, &QPushButton::clicked, this, &Twizard::BitBtn3Click);
    connect(BitBtn13, &QPushButton::clicked, this, &Twizard::BitBtn13Click);
}

QWidget* Twizard::currentPage() const
{
    // Asks isHidden() and not isVisible(), because a page counts as invisible as long as the
    // wizard itself is not shown, while its own hidden flag is already right.
    for (QWidget* page : {Panel1, Panel2, Panel3, Panel4, Panel5})
        if (!page->isHidden())
            return page;
    return nullptr;
}

void Twizard::showPage(QWidget* page)
{
    // page must be one of the five panels; anything else would hide them all and leave BitBtn14 as
    // the forward button.
    for (QWidget* p : {Panel1, Panel2, Panel3, Panel4, Panel5})
        p->setVisible(p == page);
    // The keyboard goes to the page's forward button, so that Return goes on
    // rather than asking to leave. While the agreement is refused it waits
    // on the agreement's choice, with "Dalej" still the button Return presses.
    QPushButton* forward = page == Panel1 ? BitBtn1
        : page == Panel2                  ? BitBtn4
        : page == Panel3                  ? BitBtn7
        : page == Panel4                  ? BitBtn10
                                          : BitBtn14;
    forward->setDefault(true);
    if (forward->isEnabled())
        forward->setFocus();
    else
        (RadioButton2->isChecked() ? RadioButton2 : RadioButton1)->setFocus();
}

void Twizard::showUninstallPage()
{
    showPage(Panel5);
}

void Twizard::showFinishedPage(bool success)
{
    // Comes first because showPage() sets the default button and focus for the start page, which
    // the lines below then replace.
    showPage(Panel4);
    Label14->hide();
    // After a failure neither text is shown, and only the page's heading remains.
    Label15->setVisible(success);
    BitBtn11->hide();
    BitBtn10->hide();
    // Swapping these two buttons also changes what Esc does, since reject() goes by which of them
    // is visible.
    BitBtn3->hide();
    BitBtn13->show();
    BitBtn13->setFocus();
}

void Twizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // On a screen 800 wide the box starts at row 150, below the backdrop's banner, whose grey
        // line ends at row 131. On other widths it is centred, with its frame counted in.
        if (g.width() == 800)
            move(g.left() + (g.width() - frameGeometry().width()) / 2, g.top() + 150);
        else
            move(g.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // Runs at each show event, so showing the wizard again refills the name field over whatever
    // was typed there.
    FormShow();
}

void Twizard::FormShow()
{
    Edit2->setText(m_seams.env.userName.left(63));
    // Written as soon as the wizard appears, before any page is answered.
    m_seams.product->writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
}

void Twizard::SpeedButton1Click()
{
    if (!m_seams.pickFolder)
        return;
    // A cancelled choice gives no value and leaves the typed folder as it was.
    if (const auto folder = m_seams.pickFolder(this, QStringLiteral("Wybierz gdzie chcesz zainstalować program:")))
        Edit1->setText(*folder);
}

void Twizard::BitBtn7Click()
{
    // On success the start page follows. On failure the folder page stays, the reason is shown,
    // with BadLocation standing in for an empty one, and the field gets the folder that
    // NextTargetFolder() picks from the refused one and the defaults.
    if (m_seams.preparation->prepare(Edit1->text(), m_seams.selfPath, m_seams.env, m_seams.payload, m_seams.registry)) {
        showPage(Panel4);
        return;
    }
    const QString refusal = m_seams.preparation->refusal();
    m_seams.messages->showInstallerMessage(QStringLiteral("Instalacja"), refusal.isEmpty() ? texts::BadLocation : refusal);
    Edit1->setText(NextTargetFolder(Edit1->text(), DefaultTargetFolders(m_seams.env)));
}

void Twizard::BitBtn3Click()
{
    // Any answer but yes, including a box closed without a choice, keeps the wizard open.
    if (m_seams.messages->myMsg(texts::LeaveQuestion, 1, ResultNone) != ResultYes)
        return;
    // Also reached from pages before the folder page, so undo() has to cope with nothing having
    // been prepared.
    m_seams.preparation->undo();
    // Names the base class on purpose: the wizard's own reject() would call this method again and
    // repeat the question.
    QDialog::reject();
}

void Twizard::reject()
{
    // Esc asks as "&Koniec" does; after the installation it finishes.
    if (BitBtn13->isVisible())
        BitBtn13Click();
    else if (BitBtn3->isVisible())
        BitBtn3Click();
}

void Twizard::closeNow()
{
    // Undoes the preparation as BitBtn3Click() does, but goes straight to done(), so no question
    // can hold up the closing.
    m_seams.preparation->undo();
    QDialog::done(QDialog::Rejected);
}

void Twizard::BitBtn13Click()
{
    // Set before the backdrop closes, so that whatever runs on backdropClosed can already read it.
    m_backdrop.Finished = 1;
    const QString start = m_seams.preparation->folder() + QStringLiteral("/Wideo/Start.exe");
    // With an empty folder the path would be "/Wideo/Start.exe", at the root of the drive, so that
    // case is ruled out before the file is looked for.
    if (!m_seams.preparation->folder().isEmpty() && QFileInfo::exists(start) && m_seams.shellOpen)
        m_seams.shellOpen(start);
    // The wizard ends with its accepted result before the backdrop's close sends out
    // backdropClosed.
    QDialog::accept();
    m_backdrop.close();
}

} // namespace installer
