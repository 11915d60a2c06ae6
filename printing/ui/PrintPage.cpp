/*
 * Holds the on-screen side of printing: it turns the project's data into pages, shows them with
 * their thumbnails, and sends them to the printer. d_.PrintKind decides what is built;
 * BuildPrintout fills document_ from the project, the options window's settings and teacherPlan_,
 * and the preview, the thumbnails and the print service all work from that one document. For the
 * two teacher plan kinds teacherPlan_ has to be built before BuildPrintout, which only reads what
 * it finds there. Serial documents branch off to BuildSerialDocument and PrintSerial.
 */
#include "printing/ui/PrintPage.h"

#include "platform/ui/PrintPreview.h"
#include "platform/ui/QtPrintService.h"
#include "printing/PrintZoom.h"
#include "printing/ui/TOpcje_druku.h"
#include "school/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// Ordered by kind, with kind 1 at index 0. The order has to agree with the print kind constants
// and with KindItemNames below, because all three are matched by number alone.
const char* const KindCaptions[] = {
    "Drukuj ogólny Plan lekcji",
    "Drukuj Plan lekcji dla klasy",
    "Drukuj Listę Nauczycieli",
    "Drukuj Listę klas",
    "Drukuj Ogólny Plan zajęć dla nauczycieli",
    "Drukuj Plan zajęć dla nauczyciela",
    "Drukuj świadectwa, dyplomy, oceny",
};
const char* const KindItemNames[] = {
    "DrukujoglnyPlanlekcji1",        "DrukujPlanlekcjidlaklasy1",   "DrukujListNauczycieli1",
    "DrukujListklas1",               "DrukujPlanzajdlaNauczycieli1", "DrukujPlanzajdlanauczyciela1",
    "Drukujwiadectwadyplomyoceny1",
};

// The name is read as Latin-1 and the caption and hint as UTF-8, so Polish letters belong in the
// caption or hint. Without a hint the tool tip is left unset.
QToolButton* ToolButton(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    return button;
}

} // namespace

QString PrintKindCaption(int kind)
{
    // Kind 1 reads index 0 and kind 7 reads index 6; any other number gives an empty string
    // instead of reading past the array.
    return kind >= 1 && kind <= 7 ? QString::fromUtf8(KindCaptions[kind - 1]) : QString();
}

// The order of construction matters. The service comes first because the document takes its page
// from it, the preview is made on that document, and the thumbnails are made on the preview. The
// connections come last, when every control they name exists.
PrintPage::PrintPage(ProjectData& data, const PrintPageHost& host, QWidget* parent)
    : QFrame(parent), d_(data), host_(host)
{
    setObjectName(QStringLiteral("PrintPage"));
    ownService_ = std::make_unique<QtPrintService>(host.MainWindow);
    // service_ is the pointer all other code uses, while ownService_ only keeps the page's own
    // service alive. SetPrintService can therefore point elsewhere without destroying anything.
    service_ = ownService_.get();
    document_.SetSetup(service_->PrinterPage());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    layout->addLayout(bar);

    SpeedButton18 = ToolButton(this, "SpeedButton18", "-", "Pomniejsz");
    SpeedButton17 = ToolButton(this, "SpeedButton17", "+", "Powiększ");
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(ZoomItems());
    ComboBox2->setMinimumContentsLength(14);
    bar->addWidget(SpeedButton18);
    bar->addWidget(SpeedButton17);
    bar->addWidget(ComboBox2);
    PortraitButton = ToolButton(this, "SpeedButton22", "Pionowa", "Pionowo");
    LandscapeButton = ToolButton(this, "SpeedButton23", "Pozioma", "Poziomo");
    // Needs both buttons to exist already. It starts the page as upright, so only "Pozioma" can be
    // pressed until the real orientation is known.
    ShowOrientation(false);
    bar->addWidget(PortraitButton);
    bar->addWidget(LandscapeButton);
    SpeedButton21 = ToolButton(this, "SpeedButton21", "Właściwości drukarki");
    SpeedButton20 = ToolButton(this, "SpeedButton20", "Drukuj");
    SpeedButton32 = ToolButton(this, "SpeedButton32", "Drukuj bieżącą stronę");
    bar->addWidget(SpeedButton21);
    bar->addWidget(SpeedButton20);
    bar->addWidget(SpeedButton32);
    bar->addStretch(1);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    Preview = new PrintPreview(document_, this);
    body->addWidget(Preview, 1);
    auto* panel17 = new QFrame(this);
    panel17->setObjectName(QStringLiteral("Panel17"));
    panel17->setFixedWidth(150);
    auto* side = new QVBoxLayout(panel17);
    side->setContentsMargins(0, 0, 0, 0);
    ikony = new PageThumbnails(*Preview, panel17);
    orientacja = new OrientationImage(panel17);
    side->addWidget(ikony, 1);
    side->addWidget(orientacja, 0, Qt::AlignHCenter);
    body->addWidget(panel17);

    // Takes the focus after a zoom choice, so the arrow keys leave the zoom alone.
    hide_checkbox = new QCheckBox(this);
    hide_checkbox->setObjectName(QStringLiteral("hide_checkbox"));
    // Kept outside the visible area and out of every layout rather than hidden, because a hidden
    // widget cannot receive the keys it is there to catch.
    hide_checkbox->setGeometry(-100, -100, 10, 10);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (int kind = 1; kind <= 7; ++kind) {
        auto* item = new QAction(PrintKindCaption(kind), PopupMenu1);
        item->setObjectName(QLatin1String(KindItemNames[kind - 1]));
        // The kind is captured by value, so each entry keeps its own number after the loop has
        // moved on.
        connect(item, &QAction::triggered, this, [this, kind] { ChoosePrintKind(kind); });
        KindItems.append(item);
    }
    // The menu order differs from the kind order: 1, 2, then 5, 6, then 3, 4, then 7, with 0
    // standing for a separator. KindItems itself stays indexed by kind - 1.
    for (int kind : {1, 2, 0, 5, 6, 0, 3, 4, 0, 7, 0}) {
        if (kind == 0)
            PopupMenu1->addSeparator();
        else
            PopupMenu1->addAction(KindItems[kind - 1]);
    }
    // Has no handler: choosing it just closes the menu.
    PopupMenu1->addAction(QStringLiteral("Anuluj"));

    Options = new TOpcje_druku(d_, host_.MainWindow);

    connect(SpeedButton17, &QToolButton::clicked, this, &PrintPage::SpeedButton17Click);
    connect(SpeedButton18, &QToolButton::clicked, this, &PrintPage::SpeedButton18Click);
    // activated comes only from a choice by the user. Code that sets the index itself must call
    // ComboBox2Change if the zoom is to follow.
    connect(ComboBox2, &QComboBox::activated, this, &PrintPage::ComboBox2Change);
    connect(Preview, &PrintPreview::ZoomChanged, this, &PrintPage::PreviewZoom);
    connect(Preview, &PrintPreview::OrientationChanged, this, &PrintPage::ShowOrientation);
    connect(orientacja, &OrientationImage::OrientationSet, Preview, &PrintPreview::SetLandscape);
    // The orientation buttons by meaning: each turns the page to its own orientation.
    connect(PortraitButton, &QToolButton::clicked, this, [this] { SetOrientation(false); });
    connect(LandscapeButton, &QToolButton::clicked, this, [this] { SetOrientation(true); });
    connect(SpeedButton21, &QToolButton::clicked, this, &PrintPage::SpeedButton21Click);
    connect(SpeedButton20, &QToolButton::clicked, this, &PrintPage::SpeedButton20Click);
    connect(SpeedButton32, &QToolButton::clicked, this, &PrintPage::SpeedButton32Click);
    connect(Options, &TOpcje_druku::RebuildRequested, this, &PrintPage::BuildPrintout);
    connect(Options, &TOpcje_druku::PrintAllClassesRequested, this, &PrintPage::PrintAllClasses);
    connect(Options, &TOpcje_druku::PrintAllTeachersRequested, this, &PrintPage::PrintAllTeachers);
    // Connects signals of Options, Preview and ikony, so it has to stay after their creation.
    ConnectSerialCommands();
}

PrintPage::~PrintPage() = default;

void PrintPage::SetPrintService(PrintService* service)
{
    // Null returns the page to its own service. The service passed in must outlive its use here,
    // and the preview takes over its paper at once.
    service_ = service ? service : ownService_.get();
    Preview->AdoptPrinterPage(service_->PrinterPage());
}

void PrintPage::PageShown()
{
    Options->SetPrintFont(LoadFontSetting(QLatin1String(PrintFontPrefix)));
    Options->ShowPanelsFor(d_.PrintKind);
    Options->FormShow();
    ShowOrientation(Preview->Landscape());
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(1);
    }
    Preview->SetZoom(35);
    // Puts the options window near the lower right corner of the main window. The size is adjusted
    // first because the position is worked out from it: with a main window at x 0 and 1200 wide
    // and options 300 wide, x becomes 1200 - 300 - 150 - 6 = 744, which leaves the 150 wide
    // thumbnail panel free.
    if (QWidget* main = host_.MainWindow) {
        const QRect frame = main->geometry();
        Options->adjustSize();
        Options->move(frame.x() + frame.width() - Options->width() - 150 - 6,
                      frame.y() + frame.height() - Options->height() - 29);
    }
    Options->show();
    hide_checkbox->setFocus();
    if (projectChanged_)
        RebuildFromProject();
}

void PrintPage::PageHidden()
{
    Options->hide();
}

void PrintPage::OpenWithPrintout()
{
    Options->SetColours(LoadColorSetting(QLatin1String(SubjectColourSetting)),
                        LoadColorSetting(QLatin1String(ElectiveColourSetting)));
    // A kind outside the valid range, such as 0 when nothing was chosen, falls back to the general
    // timetable.
    if (d_.PrintKind < 1 || d_.PrintKind > PrintSerialDocuments)
        d_.PrintKind = PrintGeneralTimetable;
    // Built afresh below, with the teachers' plan.
    projectChanged_ = false;
    // With a direct connection the receiver runs here, before the lines below. If it leads to
    // PageShown, the flag cleared above keeps that from building a printout that would be built
    // again straight away.
    Q_EMIT PageWanted();
    if (d_.PrintKind == PrintTeachersTimetable || d_.PrintKind == PrintTeacherTimetable)
        BuildTeacherPlanForPrint();
    FollowTitle();
    if (d_.PrintKind == PrintSerialDocuments) {
        ShowDocTemplateSettings();
        BuildSerialDocument();
    }
    ComboBox2->setCurrentIndex(ZoomItemWholePage);
    // Setting the index does not emit activated, so the zoom is applied by calling the slot
    // directly.
    ComboBox2Change(ZoomItemWholePage);
    BuildPrintout();
}

void PrintPage::FollowTitle()
{
    Q_EMIT TitleChanged(PrintKindCaption(d_.PrintKind));
}

void PrintPage::SpeedButton19Click()
{
    ShowKindMenu(mapToGlobal(QPoint(0, 0)));
}

void PrintPage::ShowKindMenu(const QPoint& globalPos)
{
    PopupMenu1->popup(globalPos);
}

void PrintPage::ShowOrientation(bool landscape)
{
    PortraitButton->setEnabled(landscape);
    LandscapeButton->setEnabled(!landscape);
}

// A number outside the range changes nothing. Serial documents return early, since they need
// neither the teachers' plan nor BuildPrintout; ShowSerialDataPosition does their final build
// after clearing the selection.
void PrintPage::ChoosePrintKind(int kind)
{
    if (kind < 1 || kind > PrintSerialDocuments)
        return;
    d_.PrintKind = kind;
    FollowTitle();
    Options->ShowPanelsFor(kind);
    ResetSerialDesigner();
    if (kind == PrintSerialDocuments) {
        ShowDocTemplateSettings();
        BuildSerialDocument();
        ShowSerialDataPosition();
        return;
    }
    if (kind == PrintTeachersTimetable || kind == PrintTeacherTimetable)
        BuildTeacherPlanForPrint();
    BuildPrintout();
}

void PrintPage::BuildTeacherPlanForPrint()
{
    // The last argument is true only here, where the user picks the printout, so this is the call
    // that may warn. RebuildFromProject passes false.
    BuildTeacherPlan(d_, teacherPlan_, true);
}

void PrintPage::BuildPrintout()
{
    // A build never starts inside another: the plan copy of the first
    // would be taken over by the second's merged plan.
    if (building_)
        return;
    if (d_.PrintKind == PrintSerialDocuments) {
        BuildSerialDocument();
        return;
    }
    building_ = true;
    ikony->hide();
    Q_EMIT StatusChanged(QStringLiteral("Przygotowanie do wydruku..."));
    // teacherPlan_ is used as it stands, so a caller that needs a new one builds it first. The
    // quib:: is required, because the plain name would find this member function instead.
    const PrintoutResult result = quib::BuildPrintout(d_, Options->Options(), document_, teacherPlan_);
    Preview->Refresh();
    Q_EMIT StatusChanged(QString());
    // The page in view first: a large printout has hundreds of thumbnails,
    // which follow once the page shows the change.
    if (Preview->isVisible())
        Preview->viewport()->repaint();
    if (result.ShowThumbnails) {
        ikony->show();
        ikony->Refresh();
    }
    // Every path after the flag is set has to reach this line. A return added in between would
    // make all later builds stop at the check at the top.
    building_ = false;
}

void PrintPage::ProjectChanged()
{
    projectChanged_ = true;
    if (isVisible())
        RebuildFromProject();
}

void PrintPage::RebuildFromProject()
{
    projectChanged_ = false;
    if (d_.PrintKind == PrintTeachersTimetable || d_.PrintKind == PrintTeacherTimetable)
        BuildTeacherPlan(d_, teacherPlan_, false); // the warning came when the printout was chosen
    // The page number is read before the build and limited afterwards, since the new printout may
    // be shorter: from page 12 of a printout that now has 9 pages, the preview goes to page 9.
    const int current = document_.CurrentPage();
    BuildPrintout();
    Preview->SetCurrentPage(std::min(current, document_.PageCount()));
}

void PrintPage::SpeedButton17Click()
{
    Preview->SetZoom(Preview->Zoom() + 2 * PrintPreview::ZoomIncrement);
}

void PrintPage::SpeedButton18Click()
{
    Preview->SetZoom(Preview->Zoom() - 2 * PrintPreview::ZoomIncrement);
}

void PrintPage::ComboBox2Change(int item)
{
    const PageSetup& page = document_.Setup();
    // Millimetres become inches here, so that the fit can be worked out with the screen's dots per
    // inch. An A4 page, 210 by 297 mm, goes in as about 8.27 by 11.69.
    const ZoomFit fit = FitZoom(Preview->width(), Preview->height(), page.PageWidth() / 25.4,
                                page.PageHeight() / 25.4, Preview->ScreenDpi(), PrintPreview::Gutter,
                                PrintPreview::ShadowWidth);
    // An item that yields no zoom leaves the preview as it is.
    if (const std::optional<int> zoom = ZoomForItem(item, ComboBox2->itemText(item), fit))
        Preview->SetZoom(*zoom);
    hide_checkbox->setFocus();
}

void PrintPage::PreviewZoom(int, int newZoom)
{
    const QSignalBlocker block(ComboBox2);
    // Whatever changed the zoom, the list moves to its free entry, whose text is rewritten with
    // the new value. The signals are blocked so that this update does not count as a change of the
    // list.
    ComboBox2->setItemText(ZoomItemOther, ZoomText(newZoom));
    ComboBox2->setCurrentIndex(ZoomItemOther);
}

void PrintPage::SetOrientation(bool landscape)
{
    ikony->hide();
    // No call here turns the preview; that relies on the connection from OrientationSet to the
    // preview's SetLandscape. The printer is told next, and the printout is built last, for the
    // turned page.
    orientacja->SetLandscape(landscape);
    service_->SetPrinterOrientation(landscape);
    BuildPrintout();
}

bool PrintPage::AdoptPrinterPage()
{
    // Copied before anything is adopted, because both calls below can reach the document and the
    // comparison needs its earlier state.
    const PageSetup before = document_.Setup();
    const PageSetup printer = service_->PrinterPage();
    orientacja->SetLandscape(printer.Landscape);
    Preview->AdoptPrinterPage(printer);
    return !(document_.Setup() == before);
}

void PrintPage::SpeedButton21Click()
{
    // The dialog should open with the orientation now in view. After a cancel the document and
    // preview stay untouched; after an accept the printout is built again, since its layout
    // depends on the paper.
    service_->SetPrinterOrientation(Preview->Landscape());
    if (!service_->RunPrinterSetupDialog())
        return;
    AdoptPrinterPage();
    Preview->Refresh();
    ShowOrientation(Preview->Landscape());
    BuildPrintout();
}

void PrintPage::PrintPages(bool currentOnly)
{
    service_->SetPrinterOrientation(Preview->Landscape());
    if (!service_->RunPrintDialog())
        return;
    if (d_.PrintKind == PrintSerialDocuments) {
        AdoptPrinterPage();
        PrintSerial(currentOnly);
        return;
    }
    // Laid out again on the printer's page, so no tile is clipped, and from
    // the project as it is now, whatever changed without a word to the page.
    AdoptPrinterPage();
    RebuildFromProject();
    // Read after the rebuild, which may have moved it: if page 5 was in view and only 3 pages
    // remain, printing the current page prints page 3. Page numbers start at 1 and both ends of
    // the range are printed.
    const int current = document_.CurrentPage();
    Preview->Refresh();
    if (currentOnly)
        service_->Print(document_, current, current);
    else
        service_->Print(document_, 1, document_.PageCount());
}

void PrintPage::SpeedButton20Click()
{
    PrintPages(false);
}

void PrintPage::SpeedButton32Click()
{
    PrintPages(true);
}

void PrintPage::PrintAllClasses()
{
    if (AskYesNo(
            QStringLiteral("Wybrałeś opcję wydruku wszystkich klas, plan lekcji dla każdej klasy będzie drukowany na "
                           "osobnej kartce!. Jeżeli w szkole znajduje się dużo klas wydruk zajmie od kilkunastu do "
                           "kilkudziesięciu stron. Czy chcesz kontynuować?"))
        != AnswerFirst)
        return;
    service_->SetPrinterOrientation(Preview->Landscape());
    if (!service_->RunPrintDialog())
        return;
    AdoptPrinterPage();
    // Lives until the method returns, so it spans all the jobs of the loop.
    const PrintCommand command(*service_);
    for (int c = 1; c <= d_.Cohorts.size(); ++c) {
        for (int k = 1; k <= d_.Cohorts[c - 1].size(); ++k) {
            // The build takes the class from the project, so the choice is made there and then
            // shown in the options window. After the loop the last class printed remains the
            // chosen one.
            d_.CurrentCohort = c;
            d_.CurrentClass = k;
            BuildPrintout();
            Options->ShowSelectedClass();
            // For cohort 4 and a class with the symbol "b" the title reads "Klasa: 4b". It is set
            // before Print, so each class has its own.
            document_.SetTitle(QStringLiteral("Klasa: ") + QString::number(c) + d_.Cohorts[c - 1][k - 1].Symbol.str());
            Preview->Refresh();
            service_->Print(document_, 1, document_.PageCount());
        }
    }
}

void PrintPage::PrintAllTeachers()
{
    if (AskYesNo(QStringLiteral(
            "Wybrałeś opcję wydruku wszystkich planów zajęć, plan zajęć dla każdego nauczyciela będzie "
            "drukowany na osobnej kartce!. Jeżeli w szkole znajduje się dużo nauczycieli wydruk zajmie od "
            "kilkunastu do kilkudziesięciu stron. Czy chcesz kontynuować?"))
        != AnswerFirst)
        return;
    // Without a teacher there is nothing to print: no job, not even a blank page.
    if (d_.Teachers.isEmpty())
        return;
    service_->SetPrinterOrientation(Preview->Landscape());
    if (!service_->RunPrintDialog())
        return;
    AdoptPrinterPage();
    const PrintCommand command(*service_);
    // Teachers are counted from 0 here, unlike the classes above. The choice has to precede the
    // build, while the same teacherPlan_ serves every pass.
    for (int i = 0; i < Options->TeacherCount(); ++i) {
        Options->ChooseTeacher(i);
        BuildPrintout();
        service_->Print(document_, 1, document_.PageCount());
    }
    Options->TakeFocusFromTeacherList();
}

} // namespace quib
