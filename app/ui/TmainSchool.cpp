// The "Szkoła" commands of the main window: the school information and the
// start of a new school year.

#include "app/ui/Tmain.h"

#include "editors/SchoolInfo.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/Tktool.h"
#include "editors/ui/Tnowyrok.h"
#include "editors/ui/Tszkola.h"
#include "school/Settings.h"
#include "timetable/PlanModel.h"

#include <QAction>
#include <QCheckBox>

namespace quib {

void Tmain::Informacjeoszkole1Click()
{
    Tszkola dialog(data_.SchoolInfo, this);
    if (Planszkoyorazrozmieszczeniesal1 && Planszkoyorazrozmieszczeniesal1->isEnabled()) {
        dialog.OfferSchoolMaps();
        connect(&dialog, &Tszkola::SchoolMapsRequested, Planszkoyorazrozmieszczeniesal1, &QAction::trigger);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplySchoolInfoDraft(data_, dialog.Draft());
    // The class map and the class tool refresh their school choice and colours.
    ClassTool->FillSchoolChoice();
    // A range keeps its panel, so a school just added can be chosen.
    if (CurrentPage == 2 && ClassTool->isVisible() && !ClassTool->ShowsRange())
        ShowClassInTool();
    Classes->DrawClassMap();
}

void Tmain::Rozpocznijnowyrokszkolny1Click()
{
    const int year = session_.CalendarYear();
    Tnowyrok dialog(session_.ProjectPath(), year, [this] { return session_.Save(); }, this);
    if (Listaklas1 && Listaklas1->isEnabled()) {
        dialog.OfferStudentList();
        connect(&dialog, &Tnowyrok::StudentListRequested, Listaklas1, &QAction::trigger);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool addSeniority = dialog.AddSeniorityChosen();
    const bool clearPlan = dialog.ClearPlanChosen();
    session_.SetProjectPath(NewYearSavePath(dialog.NewYearFilePath));
    session_.Save();
    ShowProjectName();
    if (addSeniority)
        AddSeniorityYear(data_);
    if (clearPlan)
        ClearWholePlanCommand(data_);
    session_.Save();
    ShowPage(1);
}

} // namespace quib
