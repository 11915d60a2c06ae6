#include "installer/ui/Twizard.h"

#include "installer/InstallerNames.h"
#include "installer/TargetFolder.h"
#include "installer/Win1250.h"
#include "installer/ui/Tmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

const QString BuiltInAgreement = QStringLiteral(
    "Program Quib - Dorvanta jest chroniony prawem autorskim. Instalując program, zgadzasz się używać go "
    "zgodnie z umową licencyjną dostarczoną razem z nim.");

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, int w, int h, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    label->setWordWrap(false);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QPushButton* AddButton(QWidget* parent, const QString& caption, int x, int y)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, 100, 27);
    return button;
}

} // namespace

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
    auto* picture = new QLabel(column);
    picture->setGeometry(8, 8, 213, 120);
    picture->setStyleSheet(QStringLiteral("background: rgb(30, 79, 156); color: white; font-size: 18pt; font-weight: bold;"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setText(QStringLiteral("Quib\nDorvanta"));
    AddLabel(column, QStringLiteral("Pakiet Dorvanta "), 8, 140, 213, 18, true);
    AddLabel(column, QStringLiteral("zawiera następujące moduły:"), 8, 160, 213, 18);
    AddLabel(column, QStringLiteral("Quib - Plan lekcji\nQuib - Świadectwa \nQuib - Lista uczniów"), 8, 184, 213, 54);
    AddLabel(column, QStringLiteral("Wersja 1.2 2002"), 8, 270, 213, 18);

    auto makePanel = [this] {
        auto* panel = new QWidget(this);
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        panel->setPalette(p);
        panel->setGeometry(245, 8, 376, 265);
        panel->hide();
        return panel;
    };
    const int right = 376 - 108;
    const int bottom = 265 - 33;

    Panel1 = makePanel();
    AddLabel(Panel1, QStringLiteral("Zapraszam..."), 8, 4, 360, 20, true);
    AddLabel(Panel1, QStringLiteral("Przeczytaj uważnie poniższy tekst"), 8, 26, 360, 18);
    RichEdit1 = new QTextEdit(Panel1);
    RichEdit1->setGeometry(8, 46, 360, 120);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setPlainText(BuiltInAgreement);
    RadioButton1 = new QRadioButton(QStringLiteral("Nie zgadzam się"), Panel1);
    RadioButton1->setGeometry(8, 170, 360, 20);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Zgadzam się, chce zainstalować program na tym komputerze"), Panel1);
    RadioButton2->setGeometry(8, 192, 368, 20);
    BitBtn1 = AddButton(Panel1, QStringLiteral("Dalej >&>"), right, bottom);
    BitBtn1->setEnabled(false);

    Panel2 = makePanel();
    AddLabel(Panel2, QStringLiteral("Wypełnij formularz"), 8, 4, 360, 20, true);
    AddLabel(Panel2, QStringLiteral("Imię i Nazwisko"), 8, 40, 360, 18);
    Edit2 = new QLineEdit(Panel2);
    Edit2->setGeometry(8, 60, 360, 22);
    AddLabel(Panel2, QStringLiteral("Firma/Instytucja"), 8, 92, 360, 18);
    Edit3 = new QLineEdit(Panel2);
    Edit3->setGeometry(8, 112, 360, 22);
    AddLabel(Panel2, QStringLiteral("Jeśli jesteś gotowy naciśnij DALEJ."), 8, 170, 360, 18);
    BitBtn5 = AddButton(Panel2, QStringLiteral("&<< Wstecz"), right - 108, bottom);
    BitBtn4 = AddButton(Panel2, QStringLiteral("Dalej >&>"), right, bottom);

    Panel3 = makePanel();
    AddLabel(Panel3, QStringLiteral("Katalog docelowy"), 8, 4, 360, 20, true);
    AddLabel(Panel3, QStringLiteral("Wpisz gdzie chcesz zainstalować program:"), 8, 40, 360, 18);
    Edit1 = new QLineEdit(DefaultTargetFolders(m_seams.env).value(0), Panel3);
    Edit1->setGeometry(8, 60, 326, 24);
    SpeedButton1 = new QToolButton(Panel3);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setGeometry(340, 60, 28, 24);
    SpeedButton1->setToolTip(QStringLiteral("Wybierz folder"));
    AddLabel(Panel3, QStringLiteral("Jeśli jesteś gotowy naciśnij DALEJ."), 8, 170, 360, 18);
    BitBtn8 = AddButton(Panel3, QStringLiteral("&<< Wstecz"), right - 108, bottom);
    BitBtn7 = AddButton(Panel3, QStringLiteral("Dalej >&>"), right, bottom);

    Panel4 = makePanel();
    AddLabel(Panel4, QStringLiteral("Informacja"), 8, 4, 360, 20, true);
    Label14 = AddLabel(Panel4,
                       QStringLiteral("Naciśnij Rozpocznij, aby instalator rozpoczął kopiowanie plików \n"
                                      "do Twojego komputera. "),
                       8, 40, 360, 40);
    Label15 = AddLabel(Panel4,
                       QStringLiteral("Instalacja została pomyślnie zakończona.\n"
                                      "Naciśnij Zakończ, aby wyjść z programu instalacyjnego.\n"
                                      "Jeśli chcesz uruchomić program wybierz \n"
                                      "Menu Start -> Programy -> \n"
                                      "Quib - Dorvanta-> Quib - Dorvanta"),
                       8, 40, 360, 100);
    Label15->hide();
    BitBtn11 = AddButton(Panel4, QStringLiteral("&<< Wstecz"), right - 108, bottom);
    BitBtn10 = AddButton(Panel4, QStringLiteral("&Rozpocznij"), right, bottom);

    Panel5 = makePanel();
    AddLabel(Panel5, QStringLiteral("Usuwanie programu"), 8, 4, 360, 20, true);
    Label6 = AddLabel(Panel5,
                      QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć program \n"
                                     "Quib - Dorvanta z Twojego komputera.\n"
                                     "W przeciwnym razie, aby opuścić proces usuwania \n"
                                     "programu naciśnij przycisk Koniec."),
                      8, 40, 360, 80);
    BitBtn14 = AddButton(Panel5, QStringLiteral("&Usuń"), right, bottom);

    BitBtn3 = AddButton(this, QStringLiteral("&Koniec"), 245, 281);
    BitBtn13 = AddButton(this, QStringLiteral("&Zakończ"), 245 + right, 281);
    BitBtn13->hide();

    Panel1->show();

    // The package's agreement, when it is beside the program, replaces the
    // built-in text.
    QFile agreement(QFileInfo(m_seams.selfPath).path() + QLatin1Char('/') + AgreementFileName);
    if (agreement.open(QIODevice::ReadOnly))
        RichEdit1->setPlainText(DecodeWin1250(agreement.readAll()));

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
        BitBtn10->hide();
        accept();
    });
    connect(BitBtn14, &QPushButton::clicked, this, [this] { accept(); });
    connect(BitBtn3, &QPushButton::clicked, this, &Twizard::BitBtn3Click);
    connect(BitBtn13, &QPushButton::clicked, this, &Twizard::BitBtn13Click);
}

QWidget* Twizard::currentPage() const
{
    for (QWidget* page : {Panel1, Panel2, Panel3, Panel4, Panel5})
        if (!page->isHidden())
            return page;
    return nullptr;
}

void Twizard::showPage(QWidget* page)
{
    for (QWidget* p : {Panel1, Panel2, Panel3, Panel4, Panel5})
        p->setVisible(p == page);
}

void Twizard::showUninstallPage()
{
    showPage(Panel5);
}

void Twizard::showFinishedPage(bool success)
{
    showPage(Panel4);
    Label14->hide();
    Label15->setVisible(success);
    BitBtn11->hide();
    BitBtn10->hide();
    BitBtn3->hide();
    BitBtn13->show();
    BitBtn13->setFocus();
}

void Twizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        if (g.width() == 800)
            move(g.left() + (g.width() - frameGeometry().width()) / 2, g.top() + 150);
        else
            move(g.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    FormShow();
}

void Twizard::FormShow()
{
    Edit2->setText(m_seams.env.userName.left(63));
    m_seams.product->writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
}

void Twizard::SpeedButton1Click()
{
    if (!m_seams.pickFolder)
        return;
    if (const auto folder = m_seams.pickFolder(this, QStringLiteral("Wybierz gdzie chcesz zainstalować program:")))
        Edit1->setText(*folder);
}

void Twizard::BitBtn7Click()
{
    if (m_seams.preparation->prepare(Edit1->text(), m_seams.selfPath, m_seams.env)) {
        showPage(Panel4);
        return;
    }
    m_seams.messages->showInstallerMessage(QStringLiteral("Instalacja"), texts::BadLocation);
    Edit1->setText(NextTargetFolder(Edit1->text(), DefaultTargetFolders(m_seams.env)));
}

void Twizard::BitBtn3Click()
{
    if (m_seams.messages->myMsg(texts::LeaveQuestion, 1, ResultNone) != ResultYes)
        return;
    m_seams.preparation->undo();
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
    m_seams.preparation->undo();
    QDialog::done(QDialog::Rejected);
}

void Twizard::BitBtn13Click()
{
    m_backdrop.Finished = 1;
    const QString start = m_seams.preparation->folder() + QStringLiteral("/Wideo/Start.exe");
    if (!m_seams.preparation->folder().isEmpty() && QFileInfo::exists(start) && m_seams.shellOpen)
        m_seams.shellOpen(start);
    QDialog::accept();
    m_backdrop.close();
}

} // namespace installer
