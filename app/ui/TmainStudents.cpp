// The main window's student commands: the student list and the grade scales.

#include "app/ui/Tmain.h"

#include "printing/Printouts.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "records/StudentList.h"
#include "records/ui/Tskalaocen.h"
#include "records/ui/Tunczniowie.h"
#include "school/Messages.h"
#include "school/SchoolData.h"

#include <QRadioButton>

namespace quib {

void Tmain::Listaklas1Click()
{
    if (data_.Cohorts.isEmpty()) {
        ShowMessageOk(QString::fromUtf8("Lista uczniów nie jest dostępna, ponieważ nie ustalono liczby klas. Przejdź "
                                        "na zakładkę Lista klas i wprowadź wszystkie klasy z Twojej szkoły."));
        return;
    }
    OpenStudentList(1, 1);
}

void Tmain::OpenStudentList(int cohort, int classIndex)
{
    int printKind = -1;
    int printCohort = 0;
    int printClass = 0;
    {
        Tunczniowie window(data_, cohort, classIndex, this);
        window.PrintClassList = [&](int kind, int c, int k) {
            printKind = kind;
            printCohort = c;
            printClass = k;
        };
        window.exec();
    }
    RebuildTutorLinks(data_);
    if (printKind >= 0)
        PrintStudentClassList(printKind, printCohort, printClass);
}

void Tmain::PrintStudentClassList(int kind, int cohort, int classIndex)
{
    if (!printPage_)
        return;
    TOpcje_druku* options = printPage_->Options;
    switch (kind) {
    case NodeClass:
        options->RadioButton3->setChecked(true);
        data_.CurrentCohort = cohort;
        data_.CurrentClass = classIndex;
        break;
    case NodeAllClasses: options->RadioButton1->setChecked(true); break;
    case NodeCohort:
        options->RadioButton2->setChecked(true);
        data_.CurrentCohort = cohort;
        break;
    default: break; // the search result and the students without class keep the scope
    }
    data_.PrintKind = PrintClassList;
    ShowPage(4);
    options->ShowSelectedClass();
    printPage_->ChoosePrintKind(PrintClassList);
}

void Tmain::Skalaocen1Click()
{
    Tskalaocen dialog(data_, this);
    dialog.exec();
}

} // namespace quib
