// The main window's student commands: the student list and the grade scales.

#include "app/ui/Tmain.h"

#include "printing/Printouts.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "editors/ui/TeachersPage.h"
#include "records/StudentList.h"
#include "records/ui/Tskalaocen.h"
#include "records/ui/Tunczniowie.h"
#include "school/Messages.h"
#include "school/SchoolData.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace quib {

void Tmain::Listaklas1Click()
{
    if (data_.Cohorts.isEmpty()) {
        ShowMessageOk(QStringLiteral("Lista uczniów nie jest dostępna, ponieważ nie ustalono liczby klas. Przejdź "
                                        "na zakładkę Lista klas i wprowadź wszystkie klasy z Twojej szkoły."));
        return;
    }
    // Cohorts and classes are counted from 1 here, so this opens the first class of the first
    // cohort.
    OpenStudentList(1, 1);
}

// Runs the student window and carries out its print wishes only after it has closed. While it is
// open the wishes are just noted, and a later class list request replaces an earlier one. Should
// both kinds be asked for, the class list comes first and the serial documents are what remains on
// the print page.
void Tmain::OpenStudentList(int cohort, int classIndex)
{
    // Minus one stands for no request; a kind from 0 up counts as one.
    int printKind = -1;
    int printCohort = 0;
    int printClass = 0;
    bool printDocuments = false;
    {
        // The inner block destroys the window before the links are rebuilt and another page is
        // shown.
        Tunczniowie window(data_, cohort, classIndex, this);
        connect(&window, &Tunczniowie::ClassListPrintRequested, this, [&](int kind, int c, int k) {
            printKind = kind;
            printCohort = c;
            printClass = k;
        });
        connect(&window, &Tunczniowie::SerialDocumentsPrintRequested, this, [&] { printDocuments = true; });
        window.OfferDocumentPrint();
        window.exec();
    }
    // The order matters: the tutor links are rebuilt before the teacher card and the listeners
    // read them, and printing starts after the listeners have been told.
    RebuildTutorLinks(data_);
    // Form-tutor changes reach the teacher card.
    if (TeachersPage1 && !data_.Teachers.isEmpty())
        TeachersPage1->ShowTeacher(TeachersPage1->SelectedRow());
    session_.NotifyStudentRecordsChanged();
    if (printKind >= 0)
        PrintStudentClassList(printKind, printCohort, printClass);
    if (printDocuments)
        PrintStudentDocuments();
}

// Turns the kind of list chosen in the student window into a print scope. The chosen cohort and
// class become the project's current ones, which other pages share; a cohort list leaves the
// current class as it was.
void Tmain::PrintStudentClassList(int kind, int cohort, int classIndex)
{
    if (!printPage_)
        return;
    TOpcje_druku* options = printPage_->Options;
    switch (kind) {
    case NodeClass:
        options->SetScope(ScopeClass);
        data_.CurrentCohort = cohort;
        data_.CurrentClass = classIndex;
        break;
    case NodeAllClasses: options->SetScope(ScopeAllClasses); break;
    case NodeCohort:
        options->SetScope(ScopeCohort);
        data_.CurrentCohort = cohort;
        break;
    default: break; // the search result and the students without class keep the scope
    }
    data_.PrintKind = PrintClassList;
    ShowPage(4);
    // Scope, cohort and class are settled by now, so the options show the new choice.
    options->ShowSelectedClass();
    printPage_->ChoosePrintKind(PrintClassList);
}

void Tmain::ConnectStudentListOpeners()
{
    connect(Listaklas1, &QAction::triggered, this, &Tmain::Listaklas1Click);
    connect(Skalaocen1, &QAction::triggered, this, &Tmain::Skalaocen1Click);
    if (!TeachersPage1)
        return;
    // The teachers page: the chosen tutored class of the teacher on the card,
    // or the whole list when none is chosen.
    auto openTutored = [this] {
        const int teacher = TeachersPage1->SelectedTeacher();
        const int row = TeachersPage1->TutoredRow();
        // The row must lie below both the teacher's own count and MaxTutoredClasses, so a count
        // above that limit never leads to a read past it. With two tutored classes, rows 0 and 1
        // are accepted and row 2 opens the whole list.
        if (teacher < 0 || teacher >= data_.Teachers.size() || row < 0
            || row >= std::min<int>(data_.Teachers[teacher].TutoredCount, MaxTutoredClasses)) {
            Listaklas1Click();
            return;
        }
        const TutoredClass& tutored = data_.Teachers[teacher].TutoredClasses[size_t(row)];
        // A teacher's record counts from 0 and the student window from 1: the stored pair 0, 2
        // opens cohort 1, class 3.
        OpenStudentList(tutored.CohortIndex + 1, tutored.ClassIndex + 1);
    };
    connect(TeachersPage1, &TeachersPage::TutoredStudentListRequested, this, openTutored);
}

void Tmain::Skalaocen1Click()
{
    Tskalaocen dialog(data_, this);
    dialog.exec();
    // The scales are edited in place, whatever the dialog's end.
    session_.NotifyStudentRecordsChanged();
}

} // namespace quib
