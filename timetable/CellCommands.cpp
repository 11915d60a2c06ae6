/*
 * Carries out insert and delete on one plan cell and computes a scroll position, working directly
 * on the ProjectData passed in. An insert passes through the cell lookup, the shown week's check
 * and then two elective checks; the first obstacle ends it, and only a full pass yields
 * OpenPicker. A week switch is written to ShownWeek before returning, so a caller that reruns the
 * command meets the week test with week 1 and gets past it.
 */
#include "timetable/CellCommands.h"

#include "school/Messages.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanRules.h"

#include <algorithm>

namespace quib {
namespace {

constexpr int WeekSlots = 4;

using plan::CellAt;

} // namespace

// Both indices are tested before use, so a position outside the plan, such as -1, counts as having
// no lesson.
bool CellHasMainLesson(const ProjectData& d, int planRow, int column)
{
    if (planRow < 0 || planRow >= d.Plan.size() || column < 0 || column >= d.Plan[planRow].size())
        return false;
    return d.Plan[planRow][column].Weeks[1].HasLesson();
}

InsertStart StartInsertCommand(ProjectData& d, int planRow, int column)
{
    Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell || column >= d.PlanColumns.size())
        return InsertStart::Stopped;
    int rotation = cell->Rotation;
    const bool mainEmpty = !cell->Weeks[1].HasLesson();
    // The reset precedes every question and refusal, so it remains even if the insert stops. Only
    // the local rotation becomes 0, which makes any alternate week fail the test below;
    // cell->Rotation keeps its value.
    if (mainEmpty) {
        cell->SplitState = 0;
        rotation = 0;
    }
    const int week = d.ShownWeek;
    // With rotation 2, week 2 passes but week 3 is refused, since 2 < 3.
    if (week >= 2 && rotation < week) {
        if (mainEmpty) {
            if (AskYesNo(QStringLiteral("Jeśli chcesz wprowadzić przedmiot zamienny musisz najpierw wprowadzić "
                                        "przedmiot na głównym planie lekcji. Czy chcesz przełączyć się na główny "
                                        "plan lekcji?"))
                == AnswerFirst) {
                d.ShownWeek = 1;
                return InsertStart::SwitchedToWeek1;
            }
            return InsertStart::Stopped;
        }
        QString kind;
        switch (rotation) {
        case 2: kind = QStringLiteral("dwu-"); break;
        case 3: kind = QStringLiteral("trzy-"); break;
        case 4: kind = QStringLiteral("cztero-"); break;
        default: break;
        }
        if (AskYesNo(QStringLiteral("Tak komórka ma ustawiony podział ") + kind
                     + QStringLiteral("tygodniowy co uniemożliwia wstawienie przedmiotu. Czy chcesz przełączyć się "
                                      "na plan główny i zmienić podział na tygodnie?"))
            == AnswerFirst) {
            d.ShownWeek = 1;
            return InsertStart::SwitchedAndRetry;
        }
        return InsertStart::Stopped;
    }

    const ElectiveClash clash = CheckElectiveClash(d, column, planRow, false);
    if (!clash.Clear) {
        ShowMessageOk(clash.Message);
        return InsertStart::Stopped;
    }
    QString message;
    if (CheckElectiveMembersBusy(d, column, planRow + 1, message).Busy) {
        ShowMessageOk(message);
        return InsertStart::Stopped;
    }
    return InsertStart::OpenPicker;
}

bool DeleteCellLessons(ProjectData& d, int planRow, int column)
{
    Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell)
        return false;
    const int week = plan::ShownSlot(d);
    if (week == 1) {
        int lessons = 0;
        for (int w = 1; w <= WeekSlots; ++w)
            lessons += cell->Weeks[w].HasLesson() ? 1 : 0;
        if (lessons > 1
            && AskYesNo(QStringLiteral("W zaznaczonej komórce znajdują się więcej niż jeden przedmiot. Czy chcesz "
                                       "wyczyścić komórkę?"))
                != AnswerFirst)
            return false;
        // Slots are cleared without testing HasLesson, so markers of folded weeks go too.
        for (int w = 1; w <= WeekSlots; ++w)
            cell->Weeks[w].Subject = 0;
    } else if (cell->Weeks[week].HasLesson()) {
        // Only a lesson goes: the marker of a folded cell's week, which the
        // week shows as empty, stays, or the lesson kept in slot 1 would
        // become week 1's unchecked.
        cell->Weeks[week].Subject = 0;
    }
    return true;
}

// Subtracts the columns and rows that fit, less two columns and three rows, from the cell's
// position. With width 1000 and columnWidth 100, w is 8, so column 10 gives LeftCol 2 and column 5
// stops at 0. A size of zero or less skips the division.
GridScroll ShowPlanCellScroll(int column, int gridRow, int width, int height, int columnWidth, int rowHeight)
{
    GridScroll s;
    const int w = columnWidth > 0 ? (width - 2 * columnWidth) / columnWidth : 0;
    const int h = rowHeight > 0 ? (height - 3 * rowHeight) / rowHeight : 0;
    s.TopRow = std::max(0, gridRow - h);
    s.LeftCol = std::max(0, column - w);
    return s;
}

} // namespace quib
