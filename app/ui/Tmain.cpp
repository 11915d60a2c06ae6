/*
 * Builds the main window and joins the project session to its five pages. The constructor prepares
 * the session and calls FormCreate, which makes panels, pages and menu before connecting them; the
 * first setVisible(true) then runs FormShow, which opens the start project and shows page 1.
 * Buttons, menu items and project commands change pages through ShowPage, which sets the title,
 * the enabled commands and the page contents in a fixed order. CurrentPage, Cells and data_ are
 * shared by these handlers. An event filter on the application takes Escape and the menu bar's
 * keys ahead of the focused control.
 */
#include "app/ui/Tmain.h"

#include "printing/ui/PrintPage.h"

#include "project/ProjectPaths.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tmapaszkoly.h"
#include "platform/FatalError.h"
#include "platform/FileDialogs.h"
#include "platform/ui/HelpViewer.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/Settings.h"
#include "school/ui/FramedDialog.h"
#include "school/ui/KeyGate.h"
#include "school/ui/WindowOrder.h"
#include "timetable/PlanModel.h"
#include "timetable/Wizard.h"
#include "timetable/ui/TDopasuj.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/ui/TimetablePage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// The project's name in the top bar: as much of it as fits, ending in "…",
// so a long file name never widens the window past the screen; the whole
// name is the tool tip.
class ProjectNameLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Caps the width a layout must keep for the label at that of "Projekt…" in the current font. A
    // long name for which QLabel would want 600 pixels can then be squeezed, while a name narrower
    // than the cap keeps its own smaller minimum.
    QSize minimumSizeHint() const override
    {
        QSize size = QLabel::minimumSizeHint();
        size.setWidth(qMin(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("Projekt…"))));
        return size;
    }

protected:
    // Shortens the text at each paint from the width the label has now, so widening the window
    // brings more of the name back. Just the drawn string is cut: text() still holds the whole
    // name, which ShowProjectName copies into the tool tip.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

// The values depend on each other. A button ends at 14 + 88 = 102, inside the panel's 108; a step
// of 50 with a height of 44 leaves 6 pixels between buttons; and the 8 pixel wide marker, placed
// at x = 3, ends at 11, left of the buttons.
constexpr int LeftPanelWidth = 108;
constexpr int PageButtonLeft = 14;
constexpr int PageButtonTop = 28;
constexpr int PageButtonWidth = 88;
constexpr int PageButtonHeight = 44;
constexpr int PageButtonStep = 50;

const QString ProjectFilter = QStringLiteral("Plan lekcji (*.fpl)");

// Draws the arrow that marks the current page's button. The picture is 8 by 40 pixels (44 less 4),
// so h / 2 is 20 and the triangle runs from (0, 12) to its tip at (7.5, 20) and back to (0, 28).
// The transparent fill is needed because a new pixmap's pixels are uninitialised.
QPixmap MarkerPicture()
{
    QPixmap picture(8, PageButtonHeight - 4);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x7D, 0x32));
    const qreal h = picture.height();
    const QPointF arrow[] = {{0, h / 2 - 8}, {7.5, h / 2}, {0, h / 2 + 8}};
    painter.drawPolygon(arrow, 3);
    return picture;
}

// A load's wait for a file that changed lately: the windows keep painting
// and show the busy cursor; what the user types or clicks meanwhile comes
// once the load is done.
class WindowPause : public ProjectReader {
public:
    // Runs a local event loop instead of sleeping, so painting and timers go on for the given
    // time. The quit timer is set up before exec, which blocks until it fires, and the override
    // cursor is taken off again because Qt keeps such cursors on a stack.
    void Pause(std::chrono::milliseconds time) override
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QEventLoop loop;
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QGuiApplication::restoreOverrideCursor();
    }
};

QFrame* MakePage(const char* name, QWidget* parent)
{
    auto* page = new QFrame(parent);
    page->setObjectName(QLatin1String(name));
    page->setFrameShape(QFrame::StyledPanel);
    page->setFrameShadow(QFrame::Sunken);
    return page;
}

} // namespace

// Members are initialised in the order the class declares them, so session_ has to be declared
// ahead of data_ and editState_, which are taken from it. The session gets its reader here, before
// FormShow opens the first project.
Tmain::Tmain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent)
    , programFolder_(programFolder)
    , loadPause_(std::make_unique<WindowPause>())
    , session_(programFolder)
    , data_(session_.Data())
    , editState_(session_.EditState())
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Quib - Dorvanta v1.3 2002"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowState(Qt::WindowMaximized);

    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &Tmain::Timer1Timer);
    connect(&session_, &ProjectSession::ProjectPathChanged, this, &Tmain::ShowProjectName);
    session_.SetReader(loadPause_.get());

    // Every "Pomoc" button opens the pages beside this program.
    SetHelpProgramFolder(programFolder_);

    // Qt calls directly connected slots in the order they were connected, so whatever the pages
    // connect while they are built here runs ahead of ShowClassInTool below.
    FormCreate();
    // After the pages: the class tool shows the selection once they have
    // followed the new project.
    connect(&session_, &ProjectEvents::ProjectReplaced, this, &Tmain::ShowClassInTool);
    // The window sees every key before the focused control does, and no key
    // that went down in another window.
    InstallKeyGate();
    InstallWindowOrder();
    qApp->installEventFilter(this);
}

Tmain::~Tmain() = default;

void Tmain::FormCreate()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ApplicationColour());
    setPalette(palette);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_main"));
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setCentralWidget(central);

    // The order of building counts: the left panel takes centralWidget() as its parent, which is
    // why that is set above, and the signals between pages and menu are connected further down,
    // once both exist.
    BuildLeftPanel();
    outer->addWidget(PanelMenu);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(4, 0, 4, 0);
    right->setSpacing(2);
    outer->addLayout(right, 1);

    auto* topBar = new QFrame(central);
    topBar->setObjectName(QStringLiteral("Panel_title"));
    topBar->setFixedHeight(30);
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(8, 2, 8, 2);
    topLayout->setSpacing(4);
    Label1 = new QLabel(topBar);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    SpeedButton19 = new QToolButton(topBar);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton19->setText(QStringLiteral("Jaki wydruk?"));
    SpeedButton19->hide();
    Label2 = new ProjectNameLabel(topBar);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont nameFont = font();
    nameFont.setBold(true);
    Label2->setFont(nameFont);
    topLayout->addWidget(Label1);
    topLayout->addWidget(SpeedButton19);
    topLayout->addStretch(1);
    topLayout->addWidget(Label2);
    right->addWidget(topBar);

    BuildPages();
    right->addWidget(Pages, 1);

    auto* bottomBar = new QFrame(central);
    bottomBar->setObjectName(QStringLiteral("Panel_status"));
    bottomBar->setFixedHeight(20);
    auto* bottomLayout = new QHBoxLayout(bottomBar);
    bottomLayout->setContentsMargins(8, 0, 8, 0);
    // The drag warning's icon: while it shows, the status text starts
    // further right.
    Image7 = new QLabel(bottomBar);
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(14, 14));
    Image7->hide();
    bottomLayout->addWidget(Image7);
    Label3 = new QLabel(bottomBar);
    Label3->setObjectName(QStringLiteral("Label3"));
    bottomLayout->addWidget(Label3, 1);
    right->addWidget(bottomBar);

    BuildMenu();
    Timetable->Status = StatusLine(Label3, Image7);
    // toggled also fires when code sets the check, so the page follows each change of the action.
    // The setting is written from triggered instead, which setChecked does not emit.
    connect(Podpowiedzdlakomrki1, &QAction::toggled, Timetable, &TimetablePage::SetHintsEnabled);
    connect(Timetable, &TimetablePage::ColouredCellsToggleWanted, Kolorowekomrki1, &QAction::trigger);
    connect(Timetable, &TimetablePage::LessonHoursWanted, this, &Tmain::SpeedButton24Click);
    Timetable->OfferLessonHours();
    connect(Timetable, &TimetablePage::RoomsWanted, this, &Tmain::SpeedButton31Click);
    Timetable->OfferRooms();
    connect(Timetable, &TimetablePage::PlanCheckWanted, this, &Tmain::SpeedButton36Click);
    Timetable->OfferPlanCheck();
    connect(Timetable, &TimetablePage::ColumnsCheckWanted, this, &Tmain::ShowPlanCheck);
    Timetable->OfferColumnsCheck();
    connect(Timetable, &TimetablePage::WizardWanted, this, &Tmain::SpeedButton34Click);
    Timetable->OfferWizard();
    connect(Timetable, &TimetablePage::SplitDialogWanted, this, [this](int planRow, int column, const QString& title) {
        RunSplitDialog(data_, editState_, *Timetable, planRow, column, title, this);
    });
    Timetable->OfferSplitDialog();
    // The signal gives the row first and the column second, but AutoPickLessonForCell takes the
    // column first: a pick for row 4, column 2 is passed on as 2, 4. Both are int, so a mix-up
    // would compile.
    connect(Timetable, &TimetablePage::LessonPickWanted, this,
            [this](int planRow, int column) { AutoPickLessonForCell(data_, column, planRow); });
    Timetable->OfferLessonPick();
    connect(this, &Tmain::PlanRepaintWanted, Timetable, &TimetablePage::RepaintGrid);
    connect(this, &Tmain::PlanErrorMarkersWanted, Timetable, &TimetablePage::ShowErrorMarkers);
    connect(this, &Tmain::PlanStatusWanted, Timetable, &TimetablePage::ShowSelectedCellStatus);
    // The week is read from data_ when the signal arrives, not when it is connected, so the
    // checked cell is shown for the week in view at that moment.
    connect(this, &Tmain::CheckedCellWanted, Timetable,
            [this](int column, int gridRow) { Timetable->ShowCheckedCell(column, gridRow, data_.ShownWeek); });
    BuildPrintPage();
    BuildTeacherPlanPage();
    BuildClassTool();

    // The empty project state of a new window is ProjectData's own default.
    Podpowiedzdlakomrki1->setChecked(ReadSetting(QStringLiteral("PodpowiedzDlaPola")).isEmpty());
    // Told directly, because toggled is silent when the check does not change: with "1" stored the
    // action stays at its unchecked start, and the page would hear nothing through the signal.
    Timetable->SetHintsEnabled(Podpowiedzdlakomrki1->isChecked());
    TeacherPlans->SetHintsEnabled(Podpowiedzdlakomrki1->isChecked());

    const StandardSizeCaptions captions = ReadStandardSizes(Sizes);
    Standartowaliczbauczniw1->setText(captions.ClassSize);
    Ustalstandardowpojemnosal1->setText(captions.RoomCapacity);
    Classes->SetStandardClassSize(Sizes.StandardClassSize);

    Cells = LoadCellSettings();
    ApplyCellSettingsToMenu();
    // The cell commands stay off until ShowPage opens page 3 or 5.
    SetCellMenuEnabled(false);
}

void Tmain::BuildLeftPanel()
{
    PanelMenu = new QFrame(centralWidget());
    PanelMenu->setObjectName(QStringLiteral("Panel_menu"));
    PanelMenu->setFixedWidth(LeftPanelWidth);
    PanelMenu->setFrameShape(QFrame::StyledPanel);

    auto* header = new QLabel(QStringLiteral("Menu"), PanelMenu);
    header->setObjectName(QStringLiteral("Label_menu"));
    header->setAlignment(Qt::AlignCenter);
    header->setGeometry(2, 2, LeftPanelWidth - 4, 20);
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    headerPalette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(headerPalette);
    QFont headerFont = font();
    headerFont.setBold(true);
    header->setFont(headerFont);

    struct PageButtonEntry {
        QToolButton** button;
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The order here is the order on screen, with tops at 28, 78, 128, 178, 228 and 278. It
    // differs from the page numbers: PageButton gives page 5 to the fourth entry and page 4 to the
    // fifth, and the tutorial button has no page.
    const PageButtonEntry buttons[] = {
        {&SpeedButton1, "SpeedButton1", "Lista\nnauczycieli", "Lista nauczycieli wraz z informacjami."},
        {&SpeedButton2, "SpeedButton2", "Lista klas", "Lista wszystkich klas"},
        {&SpeedButton3, "SpeedButton3", "Plan lekcji", "Plan lekcji dla wszystkich klas"},
        {&SpeedButton44, "SpeedButton44", "Plan i dyżury\nnauczycieli", "Plan zajęć dla nauczycieli oraz dyżury"},
        {&SpeedButton16, "SpeedButton16", "Wydruk", "Podgląd i wydruk dokumentów"},
        {&SpeedButton29, "SpeedButton29", "Samouczek", "Samouczek dla planu lekcji"},
    };
    int top = PageButtonTop;
    for (const PageButtonEntry& entry : buttons) {
        auto* button = new QToolButton(PanelMenu);
        button->setObjectName(QLatin1String(entry.name));
        button->setText(QString::fromUtf8(entry.caption));
        button->setToolTip(QString::fromUtf8(entry.hint));
        button->setAutoRaise(true);
        button->setGeometry(PageButtonLeft, top, PageButtonWidth, PageButtonHeight);
        *entry.button = button;
        top += PageButtonStep;
    }
    connect(SpeedButton1, &QToolButton::clicked, this, &Tmain::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tmain::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tmain::SpeedButton3Click);

    Image8 = new QLabel(PanelMenu);
    Image8->setObjectName(QStringLiteral("Image8"));
    Image8->setPixmap(MarkerPicture());
    Image8->setGeometry(3, SpeedButton1->y() + 2, 8, PageButtonHeight - 4);
    Image8->hide();
}

void Tmain::BuildPages()
{
    Pages = new QStackedWidget(centralWidget());
    Pages->setObjectName(QStringLiteral("Pages"));
    p1 = MakePage("p1", Pages);
    p2 = MakePage("p2", Pages);
    p3 = MakePage("p3", Pages);
    p4 = MakePage("p4", Pages);
    p5 = MakePage("p5", Pages);
    for (QFrame* page : {p1, p2, p3, p4, p5})
        Pages->addWidget(page);
    BuildClassesPage();
    BuildTeachersPage();

    Timetable = new TimetablePage(session_, editState_, session_.View(), p3);
    auto* timetableLayout = new QVBoxLayout(p3);
    timetableLayout->setContentsMargins(0, 0, 0, 0);
    timetableLayout->addWidget(Timetable);

}

void Tmain::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // Adds one entry to a menu. If out is given, it receives the action for its member, and an
    // empty key leaves the entry without a shortcut. The object name does not depend on the
    // caption, which FormCreate replaces for the two standard-size entries.
    auto item = [this](QMenu* menu, QAction** out, const char* name, const char* caption, QKeySequence key,
                       bool enabled) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            action->setShortcut(key);
        action->setEnabled(enabled);
        if (out)
            *out = action;
        return action;
    };
    auto menu = [bar](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QLatin1String(name));
        return m;
    };

    QMenu* plik = menu("Plik1", "Plik");
    item(plik, &Nowyplan1, "Nowyplan1", "Nowy projekt", QKeySequence(Qt::CTRL | Qt::Key_N), true);
    item(plik, &Otwrzplan1, "Otwrzplan1", "Otwórz projekt", QKeySequence(Qt::CTRL | Qt::Key_O), true);
    item(plik, &Zapisz1, "Zapisz1", "Zapisz projekt", QKeySequence(Qt::CTRL | Qt::Key_S), true);
    item(plik, &Zapiszplanjako1, "Zapiszplanjako1", "Zapisz projekt jako ...", {}, true);
    plik->addSeparator();
    item(plik, &Drukuj1, "Drukuj1", "Drukuj", QKeySequence(Qt::CTRL | Qt::Key_P), true);
    plik->addSeparator();
    item(plik, &Koniec1, "Koniec1", "Koniec", QKeySequence(Qt::CTRL | Qt::Key_Q), true);

    QMenu* nauczyciele = menu("Nauczyciele1", "Nauczyciele");
    item(nauczyciele, &Wywietl1, "Wywietl1", "Lista nauczycieli", QKeySequence(Qt::Key_F1), true);
    item(nauczyciele, &Dyury1, "Dyury1", "Dyżury", QKeySequence(Qt::Key_F4), true);
    nauczyciele->addSeparator();
    item(nauczyciele, &Nowynauczyciel1, "Nowynauczyciel1", "Nowy nauczyciel", {}, true);

    QMenu* klasy = menu("Klasy1", "Klasy");
    item(klasy, &Wywietl2, "Wywietl2", "Wyświetl", QKeySequence(Qt::Key_F2), true);
    klasy->addSeparator();
    item(klasy, &Kopiuj1, "Kopiuj1", "Kopiuj przedmioty", QKeySequence(Qt::CTRL | Qt::Key_C), true);
    item(klasy, &Wklej1, "Wklej1", "Wklej przedmioty", QKeySequence(Qt::CTRL | Qt::Key_V), true);
    klasy->addSeparator();
    item(klasy, &Listaklas1, "Listaklas1", "Lista uczniów", QKeySequence(Qt::CTRL | Qt::Key_U), true);
    klasy->addSeparator();
    item(klasy, &Standartowaliczbauczniw1, "Standartowaliczbauczniw1", "Standartowa liczba uczniów", {}, true);

    QMenu* plan = menu("Planlekcji1", "Plan lekcji");
    item(plan, &Wywietl3, "Wywietl3", "Wyświetl", QKeySequence(Qt::Key_F3), true);
    plan->addSeparator();
    item(plan, &Zdefiniujgodzinylekcyjne1, "Zdefiniujgodzinylekcyjne1", "Zdefiniuj godziny lekcyjne", {}, true);
    item(plan, &Ustalilosal1, "Ustalilosal1", "Ustal ilość sal lekcyjnych", {}, true);
    item(plan, &Podpowiedzdlakomrki1, "Podpowiedzdlakomrki1", "Podpowiedz dla komórki", {}, true);
    Podpowiedzdlakomrki1->setCheckable(true);
    item(plan, &Ustalstandardowpojemnosal1, "Ustalstandardowpojemnosal1", "Ustal standardową pojemność sal", {},
         true);
    plan->addSeparator();
    // These start disabled and are switched by ShowPage: clearing the plan and the wizard are
    // offered on page 3, the cell commands on pages 3 and 5.
    item(plan, &Wyczycayplanlekcji1, "Wyczycayplanlekcji1", "Wyczyść cały plan lekcji", {}, false);
    item(plan, &Kreatorplanulekcji1, "Kreatorplanulekcji1", "Kreator planu lekcji", {}, false);
    plan->addSeparator();
    item(plan, &Kolorowekomrki1, "Kolorowekomrki1", "Kolorowe komórki", {}, false);
    Kolorowekomrki1->setCheckable(true);
    Rozmiarkomrki1 = plan->addMenu(QStringLiteral("Rozmiar komórki"));
    Rozmiarkomrki1->setObjectName(QStringLiteral("Rozmiarkomrki1"));
    cellSizeGroup_ = new QActionGroup(this);
    cellSizeGroup_->setExclusive(true);
    const char* sizeNames[CellSizeCount] = {"Normalne1", "Miniatury1", "Bardzomae1", "Mae1",
                                            "rednie1", "Due1", "Najwiksze1"};
    // The loop index is the cell size's own index: it picks the caption and is passed to
    // CellSizeClick. It also gives the shortcut, so index 0 is Ctrl+1 and index 6 is Ctrl+7, and
    // sizeNames must be in the same order.
    for (int i = 0; i < CellSizeCount; ++i) {
        QAction* size = Rozmiarkomrki1->addAction(CellSizeCaption(i));
        size->setObjectName(QLatin1String(sizeNames[i]));
        size->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        size->setCheckable(true);
        cellSizeGroup_->addAction(size);
        CellSizeItems.append(size);
        // triggered and not toggled: ApplyCellSettingsToMenu sets checks from code, and toggled
        // would lead from there back into CellSizeClick, which calls it again.
        connect(size, &QAction::triggered, this, [this, i] { CellSizeClick(i); });
    }

    QMenu* szkola = menu("Szkoa1", "Szkoła");
    item(szkola, &Informacjeoszkole1, "Informacjeoszkole1", "Informacje o szkole", {}, true);
    item(szkola, &Planszkoyorazrozmieszczeniesal1, "Planszkoyorazrozmieszczeniesal1",
         "Plan szkoły oraz rozmieszczenie sal", QKeySequence(Qt::CTRL | Qt::Key_M), true);
    item(szkola, &Skalaocen1, "Skalaocen1", "Skala ocen", {}, true);
    item(szkola, &Edycjalistyprzedmiotwkwalifikacjiiprofilii1, "Edycjalistyprzedmiotwkwalifikacjiiprofilii1",
         "Edycja listy przedmiotów, kwalifikacji i profilii", {}, true);
    szkola->addSeparator();
    item(szkola, &Rozpocznijnowyrokszkolny1, "Rozpocznijnowyrokszkolny1", "Rozpocznij nowy rok szkolny", {}, true);

    QMenu* pomoc = menu("Pomoc1", "Pomoc");
    item(pomoc, &Krokpokroku1, "Krokpokroku1", "Spis treści i indeks", QKeySequence(Qt::CTRL | Qt::Key_F1), true);
    item(pomoc, &Samouczek1, "Samouczek1", "Samouczek", QKeySequence(Qt::Key_F5), true);
    item(pomoc, &Jakkorzystazpomocy1, "Jakkorzystazpomocy1", "Jak korzystać z pomocy?", {}, true);
    pomoc->addSeparator();
    item(pomoc, &Pomoc2, "Pomoc2", "Krok po kroku", {}, true);
    item(pomoc, &Jakstworzyplanlekcji1, "Jakstworzyplanlekcji1", "Jak stworzyć plan lekcji?", {}, true);
    pomoc->addSeparator();
    item(pomoc, &StronaWWWprogramu1, "StronaWWWprogramu1", "Strona WWW programu", {}, true);

    connect(Nowyplan1, &QAction::triggered, this, &Tmain::Nowyplan1Click);
    connect(Otwrzplan1, &QAction::triggered, this, &Tmain::Otwrzplan1Click);
    connect(Zapisz1, &QAction::triggered, this, &Tmain::Zapisz1Click);
    connect(Zapiszplanjako1, &QAction::triggered, this, &Tmain::Zapiszplanjako1Click);
    connect(Koniec1, &QAction::triggered, this, &Tmain::Koniec1Click);
    connect(Wywietl1, &QAction::triggered, this, &Tmain::Wywietl1Click);
    connect(Wywietl2, &QAction::triggered, this, &Tmain::Wywietl2Click);
    connect(Wywietl3, &QAction::triggered, this, &Tmain::Wywietl3Click);
    connect(Standartowaliczbauczniw1, &QAction::triggered, this, &Tmain::Standartowaliczbauczniw1Click);
    connect(Ustalstandardowpojemnosal1, &QAction::triggered, this, &Tmain::Ustalstandardowpojemnosal1Click);
    connect(Wyczycayplanlekcji1, &QAction::triggered, this, &Tmain::Wyczycayplanlekcji1Click);
    connect(Informacjeoszkole1, &QAction::triggered, this, &Tmain::Informacjeoszkole1Click);
    connect(Rozpocznijnowyrokszkolny1, &QAction::triggered, this, &Tmain::Rozpocznijnowyrokszkolny1Click);
    connect(Kolorowekomrki1, &QAction::triggered, this, &Tmain::Kolorowekomrki1Click);
    connect(Podpowiedzdlakomrki1, &QAction::triggered, this, &Tmain::Podpowiedzdlakomrki1Click);
    connect(Nowynauczyciel1, &QAction::triggered, this, &Tmain::Nowynauczyciel1Click);
    connect(Zdefiniujgodzinylekcyjne1, &QAction::triggered, this, &Tmain::SpeedButton24Click);
    connect(Ustalilosal1, &QAction::triggered, this, &Tmain::SpeedButton31Click);
    ConnectClassMenu();
    connect(Edycjalistyprzedmiotwkwalifikacjiiprofilii1, &QAction::triggered, this,
            &Tmain::Listaprzedmiotwprofili1Click);
    connect(Kreatorplanulekcji1, &QAction::triggered, this, &Tmain::SpeedButton34Click);
    ConnectStudentListOpeners();
    ConnectHelpCommands();
    connect(Planszkoyorazrozmieszczeniesal1, &QAction::triggered, this,
            [this] { RunSchoolMapWindow(this, data_, programFolder_); });
}

void Tmain::ApplyCellSettingsToMenu()
{
    Kolorowekomrki1->setChecked(Cells.ColouredCells);
    // Keeps the index inside CellSizeItems: -3 would check the first size, and an index past the
    // end the last. Cells itself is not altered here, and the exclusive group unchecks the entry
    // chosen before.
    const int index = qBound(0, Cells.CellSizeIndex, CellSizeCount - 1);
    CellSizeItems[index]->setChecked(true);
}

void Tmain::SetCellMenuEnabled(bool enabled)
{
    // The sizes keep their shortcuts, so each item follows the submenu.
    Kolorowekomrki1->setEnabled(enabled);
    Rozmiarkomrki1->menuAction()->setEnabled(enabled);
    for (QAction* size : CellSizeItems)
        size->setEnabled(enabled);
}

// Maps a page number to its button; ShowPage takes nullptr to mean there is no such page. Mind the
// last two: page 4 is SpeedButton16 and page 5 is SpeedButton44, although SpeedButton44 stands
// higher in the panel.
QToolButton* Tmain::PageButton(int page) const
{
    switch (page) {
    case 1: return SpeedButton1;
    case 2: return SpeedButton2;
    case 3: return SpeedButton3;
    case 4: return SpeedButton16;
    case 5: return SpeedButton44;
    default: return nullptr;
    }
}

QString Tmain::DocumentsFolder() const
{
    return QDir::toNativeSeparators(QDir(programFolder_).filePath(QStringLiteral("Dokumenty")));
}

// --- showing, pages ---

void Tmain::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (visible && !shownOnce_) {
        // Set before FormShow, so a setVisible(true) that arrives while FormShow is still running
        // does not start it again. The window itself has been made visible by then.
        shownOnce_ = true;
        FormShow();
    }
}

void Tmain::FormShow()
{
    // The project is opened before ShowPage(1), so the first page is filled after the load.
    // FirstShown goes out last; ProgramMain answers it by starting the splash timer or, if the
    // splash is gone, the backup.
    session_.OpenAtStart(StartupProjectPath);
    TeachersPage1->LoadStartText(programFolder_);
    ShowPage(1);
    ArrangePages();
    Q_EMIT FirstShown();
}

void Tmain::ShowPage(int page)
{
    // Looked up first, because a number without a button must change nothing: marker, menu and
    // CurrentPage all stay as they are.
    QToolButton* button = PageButton(page);
    if (!button)
        return;

    Image8->move(Image8->x(), button->y() + 2);
    Image8->show();

    // These commands go off for each page, and the cases below switch on what their page allows,
    // so a page added later starts without them unless its case says otherwise.
    Wyczycayplanlekcji1->setEnabled(false);
    Kreatorplanulekcji1->setEnabled(false);
    SetCellMenuEnabled(false);
    // The data work comes first; what follows only shows.
    Cells = session_.PageShowing(page);
    ApplyCellSettingsToMenu();
    Timer1.stop();
    // A blink cut short must not leave the title hidden.
    Label1->show();

    // Compared before CurrentPage is updated below; the other way round each page change would
    // look like a repeat and blink. The title is hidden here, and Timer1Timer brings it back after
    // 100 ms.
    if (page == CurrentPage) {
        // The page chosen again: its title blinks once.
        Label1->hide();
        blinkCount_ = 0;
        Timer1.start(100);
    }
    CurrentPage = page;
    SpeedButton19->setVisible(page == 4);
    if (TeacherPlans)
        TeacherPlans->SetPrintPageCurrent(page == 4);
    if (printPage_)
        printPage_->ClearSerialFieldSelection();
    if (printPage_ && page != 4)
        printPage_->PageHidden();

    // Warns when no lesson hours are defined and then runs the handler of the menu's "Zdefiniuj
    // godziny lekcyjne". Pages 3 and 5 call this ahead of BuildPlanGrid, so the grid is built
    // after that handler has returned and not from the state before it.
    auto lessonHoursTest = [this] {
        if (CountDefinedLessonHours(data_) != 0)
            return;
        ShowMessageOk(QStringLiteral("Rozpocznij od ustawienia godzin lekcyjnych, ponieważ nie zostały zdefiniowane."));
        SpeedButton24Click();
    };

    switch (page) {
    case 1:
        Label1->setText(QStringLiteral("Lista nauczycieli"));
        Pages->setCurrentWidget(p1);
        TeachersPage1->ShowPageContents();
        break;
    case 2:
        Label1->setText(QStringLiteral("Lista klas"));
        Pages->setCurrentWidget(p2);
        break;
    case 3:
        Label1->setText(QStringLiteral("Plan lekcji"));
        Wyczycayplanlekcji1->setEnabled(true);
        Kreatorplanulekcji1->setEnabled(true);
        SetCellMenuEnabled(true);
        Pages->setCurrentWidget(p3);
        ApplyCellSettingsToPages();
        Timetable->PageShown();
        Label3->clear();
        lessonHoursTest();
        Timetable->BuildPlanGrid();
        break;
    case 4:
        Pages->setCurrentWidget(p4);
        if (printPage_)
            printPage_->PageShown();
        break;
    case 5:
        Label1->setText(QStringLiteral("Dyżury"));
        Pages->setCurrentWidget(p5);
        SetCellMenuEnabled(true);
        Label3->clear();
        lessonHoursTest();
        Timetable->BuildPlanGrid();
        if (TeacherPlans)
            TeacherPlans->PageShown();
        // Cleared once more after the grid is built and the teacher plans are shown, so no status
        // text set during those steps is left on the page.
        Label3->clear();
        break;
    }
    Classes->PageShown(page);
    UpdateClassToolVisibility();
}

// Drives the blink that ShowPage starts, one step per tick. After 100 ms hidden, the first tick
// shows the title for 200 ms, the second hides it for another 100 ms, and the third shows it for
// good. Each tick stops the timer first; the third just sets an interval, which does not restart a
// stopped timer.
void Tmain::Timer1Timer()
{
    Label1->show();
    Timer1.stop();
    ++blinkCount_;
    if (blinkCount_ == 1) {
        Timer1.start(200);
    } else if (blinkCount_ == 2) {
        Label1->hide();
        Timer1.start(100);
    } else {
        Timer1.setInterval(200);
    }
}

void Tmain::ShowProjectName()
{
    Label2->setText(ProjectNameFor(session_.ProjectPath()));
    Label2->setToolTip(Label2->text());
}

void Tmain::ArrangePages()
{
    // The pages' own controls are placed here as the pages receive them; the
    // frames themselves follow the window through the layout.
    Pages->updateGeometry();
}

void Tmain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ArrangePages();
}

// --- page commands ---

void Tmain::SpeedButton1Click()
{
    ShowPage(1);
}

void Tmain::SpeedButton2Click()
{
    ShowPage(2);
    ArrangePages();
}

void Tmain::SpeedButton3Click()
{
    // Page 3 needs at least one entry in Cohorts. The check sits in this handler and not in
    // ShowPage, so a command that opens page 3 has to come through here, as Wywietl3Click does.
    // ClassMapMode is also reset before the page is shown, so Escape no longer means ending a
    // class pick.
    if (data_.Cohorts.isEmpty()) {
        ShowMessageOk(
            QStringLiteral("Na razie nie można projektować planu lekcji ponieważ inne parametry nie zostały ustalone.")
            + QLatin1Char('\n') + QStringLiteral("Najpierw zdefiniuj Listę nauczycieli i Wprowadź liczbę klas."));
        return;
    }
    data_.ClassMapMode = 0;
    ShowPage(3);
}

void Tmain::Wywietl1Click()
{
    SpeedButton1Click();
}

void Tmain::Wywietl2Click()
{
    SpeedButton2Click();
}

void Tmain::Wywietl3Click()
{
    SpeedButton3Click();
}

// --- project commands ---

// The save dialog of "Nowy projekt" and "Zapisz projekt jako ...": in
// Dokumenty, asking before overwriting; empty when cancelled, else the name
// with ".fpl" where it has none, in a folder that exists.
QString Tmain::AskProjectSaveName(const QString& title) const
{
    FileDialogRequest request;
    request.title = title;
    request.filter = ProjectFilter;
    request.folder = DocumentsFolder();
    request.defaultSuffix = QStringLiteral("fpl");
    request.confirmOverwrite = true;
    // A name in a folder that does not exist is refused here and asked again.
    for (;;) {
        const QString name = GetSaveFileName(request);
        if (name.isEmpty() || session_.FolderExistsFor(name))
            return name.isEmpty() ? name : WithFplExtension(name);
    }
}

void Tmain::Nowyplan1Click()
{
    // There are two ways out before BeginNewProject and Reset are reached: a refusal from
    // SaveBeforeNew and a cancelled name dialog.
    if (!session_.SaveBeforeNew())
        return;
    const QString name = AskProjectSaveName(QStringLiteral("Wpisz pod jaką nazwą ma zostać zapisany nowy projekt:"));
    if (name.isEmpty())
        return;

    session_.BeginNewProject(name);
    ShowPage(1);
    session_.Reset();
    // Shown a second time so that page 1 is refreshed after the reset. It is already the current
    // page by now, so this call also blinks the title.
    ShowPage(1);
}

void Tmain::Otwrzplan1Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Otwórz");
    request.filter = ProjectFilter;
    request.folder = DocumentsFolder();
    // A refused file leaves the open project, its path and its data as they were.
    if (session_.Open(GetOpenFileName(request)))
        ShowPage(1);
}

void Tmain::Zapisz1Click()
{
    session_.Save();
}

void Tmain::Zapiszplanjako1Click()
{
    const QString name = AskProjectSaveName(QStringLiteral("Zapisz jako ..."));
    if (name.isEmpty())
        return;
    session_.SaveAs(name);
    ShowPage(1);
}

void Tmain::Koniec1Click()
{
    close();
}

void Tmain::closeEvent(QCloseEvent* event)
{
    if (WizardRunning) {
        // The run stops first; the window closes once it has.
        WizardCancel = WizardCancelRequested;
        closeAfterWizard_ = true;
        event->ignore();
        return;
    }
    // Asked before the backup is stopped, so a refused close does not stop the backup of a window
    // that stays open.
    if (!session_.MayClose()) {
        event->ignore();
        return;
    }
    session_.StopBackup();
    event->accept();
}

// --- settings commands ---

void Tmain::Standartowaliczbauczniw1Click()
{
    // An empty optional means no new size came back, so caption and classes page keep the old one.
    // Otherwise the page is given the value now held in Sizes.
    if (const std::optional<QString> caption = AskStandardClassSize(Sizes)) {
        Standartowaliczbauczniw1->setText(*caption);
        Classes->SetStandardClassSize(Sizes.StandardClassSize);
    }
}

void Tmain::Ustalstandardowpojemnosal1Click()
{
    if (const std::optional<QString> caption = AskStandardRoomCapacity(Sizes))
        Ustalstandardowpojemnosal1->setText(*caption);
}

void Tmain::Wyczycayplanlekcji1Click()
{
    if (ClearWholePlanCommand(data_))
        Timetable->RepaintGrid();
}

void Tmain::Kolorowekomrki1Click()
{
    // The action has flipped its own check before this runs. The choice is saved from a copy and
    // then read back, so Cells holds what the settings return rather than what was asked for, and
    // menu and pages are brought in line with that.
    CellSettings chosen = Cells;
    chosen.ColouredCells = Kolorowekomrki1->isChecked();
    SaveCellSettings(chosen);
    Cells = LoadCellSettings();
    ApplyCellSettingsToMenu();
    ApplyCellSettingsToPages();
}

void Tmain::ApplyCellSettingsToPages()
{
    Timetable->SetCellSettings(Cells);
    if (TeacherPlans)
        TeacherPlans->SetCellSettings(Cells);
}

void Tmain::CellSizeClick(int index)
{
    Cells = ChooseCellSize(Cells, index);
    ApplyCellSettingsToMenu();
    ApplyCellSettingsToPages();
}

void Tmain::Podpowiedzdlakomrki1Click()
{
    // The action has toggled its own check.
    WriteSetting(QStringLiteral("PodpowiedzDlaPola"),
                 Podpowiedzdlakomrki1->isChecked() ? QString() : QStringLiteral("1"));
    // Both are set to -1, which is no column or row, so a hint cell remembered before the switch
    // does not carry over. The value stored above is inverted: "1" means hints off, which is how
    // FormCreate reads it.
    editState_.HintColumn = -1;
    editState_.HintRow = -1;
}

// --- keys ---

bool Tmain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Key events also pass through objects that are not widgets, such as the native window, so
    // isWidgetType guards the cast below.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A key travels up from the focused control; take it at its first stop.
        QWidget* focus = QApplication::focusWidget();
        // Qt offers an ignored key to each parent in turn, and this filter sees each of those
        // deliveries. Counting just the focused control, or this window when the focus is
        // elsewhere or nowhere, keeps FormKeyPress and MenuBarKey from running again for the same
        // event.
        const bool first = (focus && focus->window() == this) ? widget == focus : widget == this;
        if (first && widget->window() == this) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (type == QEvent::KeyPress)
                FormKeyPress(key.key());
            if (MenuBarKey(key))
                return true;
        }
    } else if (type == QEvent::ShortcutOverride || type == QEvent::Shortcut) {
        // Alt+letter is taken by the letter's button as a shortcut, and its
        // press never arrives as a press: Alt is not alone any more.
        if (type == QEvent::Shortcut || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            altAlone_ = false;
    } else if (type == QEvent::WindowBlocked && watched == this) {
        // A modal window came (a button pressed a moment ago, a timer): a
        // menu left open would keep the keyboard away from it.
        altAlone_ = false;
        CloseMainMenus();
    } else if (type == QEvent::MouseButtonPress || type == QEvent::Wheel) {
        // A click or wheel turn while Alt is held makes it a modified action, so releasing Alt
        // afterwards opens no menu here.
        altAlone_ = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmain::CloseMainMenus()
{
    // Menus are windows of their own: follow the owners past them.
    auto ours = [this](const QWidget* popup) {
        for (const QWidget* owner = popup; owner; owner = owner->parentWidget()) {
            if (owner == this)
                return true;
        }
        return false;
    };
    // Works from the innermost popup outwards, as activePopupWidget gives the one opened last. A
    // popup that is not ours ends the loop: it stays open, so asking again would keep returning
    // it.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!ours(popup))
            break;
        popup->close();
    }
    // Leave the bar at rest the way Esc does. Setting no active action would
    // leave it in its menu-open state with no menu: the next hover would
    // open a menu and the click meant to open it would close it again.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar(), &escape);
}

// Tells whether the key opens the menu bar, in which case eventFilter swallows it. Alt works over
// two events: its press sets altAlone_ if no menu title is active, and its release opens the first
// menu if nothing cleared the flag between. Alt pressed and released alone opens it; with F
// pressed in between, the release does nothing here. F10 without modifiers opens it on the press,
// and key repeats open nothing.
bool Tmain::MenuBarKey(const QKeyEvent& key)
{
    bool open = false;
    if (key.type() == QEvent::KeyPress) {
        if (key.key() == Qt::Key_Alt) {
            // An Alt that leaves the menu bar is not one that enters it.
            if (!key.isAutoRepeat())
                altAlone_ = menuBar()->activeAction() == nullptr;
        } else {
            // Alt+letter and AltGr (the Polish letters) are not Alt alone.
            altAlone_ = false;
            open = key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier && !key.isAutoRepeat();
        }
    } else if (key.key() == Qt::Key_Alt && !key.isAutoRepeat()) {
        // Some styles give the bar a lone Alt themselves, but not on every
        // platform: the first menu opens here whatever the style made of it.
        open = altAlone_;
        altAlone_ = false;
    }
    if (!open)
        return false;
    for (QAction* first : menuBar()->actions()) {
        if (first->isVisible() && first->isEnabled() && first->menu()) {
            menuBar()->setActiveAction(first);
            break;
        }
    }
    return true;
}

void Tmain::FormKeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return;
    // While ClassMapMode is 1, Escape ends the class pick and goes no further, so it does not ask
    // the wizard to stop. Otherwise it sets the same request that closeEvent uses to stop a run.
    if (data_.ClassMapMode == 1) {
        Q_EMIT EndClassPickWanted();
        return;
    }
    WizardCancel = WizardCancelRequested;
}

} // namespace quib
