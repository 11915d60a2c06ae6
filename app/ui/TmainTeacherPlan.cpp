// The main window's part of the teachers' timetables page (page 5): the
// page in its frame and the commands that open it.

#include "app/ui/Tmain.h"

#include "editors/ui/TeachersPage.h"
#include "printing/Printouts.h"
#include "printing/ui/PrintPage.h"
#include "school/Messages.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/ui/TimetablePage.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

// Timetable must be built first, since it is passed on by reference. The teachers page may be
// absent, and then its two requests are not connected.
void Tmain::BuildTeacherPlanPage()
{
    TeacherPlans = new TeacherPlanPage(data_, editState_, session_.View(), *Timetable, p5);
    auto* layout = new QVBoxLayout(p5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TeacherPlans);
    connect(Podpowiedzdlakomrki1, &QAction::toggled, TeacherPlans, &TeacherPlanPage::SetHintsEnabled);
    connect(TeacherPlans, &TeacherPlanPage::PlanCellWanted, this, [this](int column, int gridRow) {
        SpeedButton3Click();
        // The switch to the timetable may not have happened, so the cell is shown only when page 3
        // is really current. The row goes out one higher: grid row 0 becomes 1.
        if (CurrentPage == 3)
            Timetable->ShowPlanCell(column, gridRow + 1);
    });
    connect(TeacherPlans, &TeacherPlanPage::ClassStudentsWanted, this, &Tmain::OpenStudentList);
    // The teachers' grid shown follows the plan's new shape.
    connect(&session_, &ProjectEvents::PlanShapeChanged, TeacherPlans, [this] {
        if (CurrentPage == 5)
            TeacherPlans->FollowPlanShape();
    });

    connect(SpeedButton44, &QToolButton::clicked, this, &Tmain::SpeedButton44Click);
    connect(Dyury1, &QAction::triggered, this, &Tmain::Dyury1Click);
    if (TeachersPage1) {
        connect(TeachersPage1, &TeachersPage::TeacherPlanRequested, this, &Tmain::SpeedButton54Click);
        // "Drukuj plan zajęć": the print page with one teacher's timetable.
        connect(TeachersPage1, &TeachersPage::TeacherPlanPrintRequested, this, [this] {
            // The kind is set before the page opens, so the printout is not first built for the
            // former kind.
            data_.PrintKind = PrintTeacherTimetable;
            SpeedButton16Click();
            printPage_->ChoosePrintKind(PrintTeacherTimetable);
        });
    }
}

// Opens page 5 and tells whether it did. Both cohorts and teachers are needed; if either is empty
// the user gets a message, the page stays as it is and the result is false.
bool Tmain::SpeedButton44Click()
{
    if (data_.Cohorts.isEmpty() || data_.Teachers.isEmpty()) {
        ShowMessageOk(QStringLiteral("Na razie nie można ustalać dyżurów ponieważ inne parametry nie zostały "
                                        "ustalone.")
                      + QLatin1Char('\r')
                      + QStringLiteral("Najpierw zdefiniuj Listę nauczycieli i Wprowadź liczbę klas."));
        return false;
    }
    data_.ClassMapMode = 0;
    ShowPage(5);
    Timetable->HideCellButton();
    return true;
}

// The result is dropped, as the user has already seen the message and nothing follows.
void Tmain::Dyury1Click() { SpeedButton44Click(); }

void Tmain::SpeedButton54Click()
{
    // Without page 5 open there is no timetable in which to show the teacher's cell.
    if (!SpeedButton44Click())
        return;
    if (TeachersPage1)
        TeacherPlans->ShowTeacherPlanCell(TeachersPage1->SelectedTeacher(), 1);
}

} // namespace quib
