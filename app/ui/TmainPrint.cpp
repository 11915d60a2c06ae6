// The main window's part of the print page: the page in its frame and the
// commands that open it.
#include "app/ui/Tmain.h"

#include "printing/Printouts.h"
#include "platform/ui/PrintPreview.h"
#include "printing/ui/PrintPage.h"

#include <QAction>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

void Tmain::BuildPrintPage()
{
    PrintPageHost host;
    host.MainWindow = this;
    host.Title = Label1;
    host.Status = Label3;
    host.KindButton = SpeedButton19;
    host.PortraitButton = SpeedButton22;
    host.LandscapeButton = SpeedButton23;
    host.UpdateOrientationButtons = [this](bool landscape) { UpdatePreviewOrientationButtons(landscape); };
    host.ShowPrintPage = [this] { ShowPage(4); };
    host.OpenStudentList = [this] { Listaklas1Click(); };
    host.ProgramFolder = programFolder_;
    auto* layout = new QVBoxLayout(p4);
    layout->setContentsMargins(0, 0, 0, 0);
    printPage_ = new PrintPage(data_, host, p4);
    layout->addWidget(printPage_);
    // No selection mark of the designer reaches the project file.
    connect(&session_, &ProjectEvents::BeforeSave, printPage_, &PrintPage::ClearSerialFieldSelection);
    // The designer's numbers named fields of the template that went.
    connect(&session_, &ProjectEvents::ProjectReplaced, printPage_, &PrintPage::ResetSerialDesigner);

    connect(SpeedButton16, &QToolButton::clicked, this, &Tmain::SpeedButton16Click);
    connect(Drukuj1, &QAction::triggered, this, &Tmain::SpeedButton16Click);
}

void Tmain::SpeedButton16Click()
{
    printPage_->OpenWithPrintout();
}

void Tmain::PrintStudentDocuments()
{
    if (!printPage_)
        return;
    data_.PrintKind = PrintSerialDocuments;
    ShowPage(4);
    printPage_->ShowSerialDocuments();
}

} // namespace quib
