// The main window's part of the print page: the page in its frame and the
// commands that open it.
#include "app/ui/Tmain.h"

#include "printing/Printouts.h"
#include "platform/ui/PrintPreview.h"
#include "printing/ui/PrintPage.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

void Tmain::BuildPrintPage()
{
    PrintPageHost host;
    host.MainWindow = this;
    host.ProgramFolder = programFolder_;
    auto* layout = new QVBoxLayout(p4);
    layout->setContentsMargins(0, 0, 0, 0);
    printPage_ = new PrintPage(data_, host, p4);
    layout->addWidget(printPage_);
    connect(printPage_, &PrintPage::TitleChanged, Label1, &QLabel::setText);
    connect(printPage_, &PrintPage::PageWanted, this, [this] { ShowPage(4); });
    connect(printPage_, &PrintPage::StudentListRequested, this, &Tmain::Listaklas1Click);
    connect(printPage_, &PrintPage::StatusChanged, this, [this](const QString& status) {
        Label3->setText(status);
        Label3->repaint(); // the printout is built before the next paint
    });
    connect(SpeedButton19, &QToolButton::clicked, this,
            [this] { printPage_->ShowKindMenu(SpeedButton19->mapToGlobal(QPoint(0, SpeedButton19->height()))); });
    // No selection mark of the designer reaches the project file.
    connect(&session_, &ProjectEvents::BeforeSave, printPage_, &PrintPage::ClearSerialFieldSelection);
    // The designer's numbers named fields of the template that went.
    connect(&session_, &ProjectEvents::ProjectReplaced, printPage_, &PrintPage::ResetSerialDesigner);
    // The printout follows what the other pages follow.
    for (auto changed : {&ProjectEvents::ProjectReplaced, &ProjectEvents::PlanShapeChanged,
                         &ProjectEvents::SubjectsChanged, &ProjectEvents::StudentRecordsChanged})
        connect(&session_, changed, printPage_, &PrintPage::ProjectChanged);
    connect(&session_, &ProjectEvents::SubjectDeleted, printPage_, &PrintPage::ProjectChanged);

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
