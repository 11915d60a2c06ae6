// The main window's rooms and lesson-hours commands.

#include "app/ui/Tmain.h"

#include "editors/Rooms.h"
#include "editors/ui/Tfsale.h"
#include "editors/ui/Tgodz_lekcyjne.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/PlanModel.h"

namespace quib {

void Tmain::SpeedButton31Click()
{
    Tfsale dialog(data_, Sizes.StandardRoomCapacity, this);
    if (dialog.exec() == QDialog::Accepted) {
        ApplyRoomDrafts(data_, dialog.RoomDrafts);
        // The teacher timetables are derived from the plan's rooms.
        TeacherPlans->BuildTeacherPlan();
    }
    session_.NotifyPlanShapeChanged();
}

void Tmain::SpeedButton24Click()
{
    RunLessonHoursCommand(data_, [this](ProjectData& d) {
        Tgodz_lekcyjne dialog(d, this);
        return dialog.exec() == QDialog::Accepted;
    });
    session_.NotifyPlanShapeChanged();
}

} // namespace quib
