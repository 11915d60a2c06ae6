/*
 * Tests a range of plan columns in two passes and turns the totals into report lines. The first
 * pass looks at each filled week slot and tests its room and teacher; the second compares the
 * lessons a column holds with the number it needs. Both record through Hit into one counter per
 * kind, and PlanCheckTexts later reads those counters. The plan itself is only read.
 */
#include "timetable/PlanCheck.h"

#include "timetable/PlanAccess.h"
#include "timetable/PlanRules.h"

#include <algorithm>

namespace quib {
namespace {

// Weeks is indexed from 1 here, so the loops run from 1 up to and including this value.
constexpr int WeekSlots = 4;

using plan::ColumnClass;

// The subject is counted from 0 here; the caller subtracts 1 from the slot's number.
bool HasQualificationEntry(const Tnauczyciel& t, qint32 subject)
{
    // Clamping keeps a bad stored count inside the array; a negative one means no entries.
    const int used = std::clamp(t.QualificationCount, 0, MaxQualifications);
    for (int i = 0; i < used; ++i)
        if (t.Qualifications[i] == subject)
            return true;
    return false;
}

// The lessons a column needs placed.
int RequiredLessons(const ProjectData& d, int column)
{
    const Tklasa* k = ColumnClass(d, column);
    // A column without a class needs nothing, so it can't be reported as short.
    if (!k)
        return 0;
    if (column >= d.ClassColumnCount || k->IsElectiveGroup != 0)
        return 1;
    // Hours of 3, -1 and 2 add up to 3 + 1 + 2 = 6 lessons.
    int required = 0;
    const int count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i)
        required += k->Hours[i] < 0 ? 1 : k->Hours[i];
    return required;
}

// Only the first hit stores its position, so the order in which the caller scans decides which
// cell the report points to.
void Hit(PlanCheckCounter& counter, int column, int row, int week)
{
    if (++counter.Count == 1) {
        counter.Column = column;
        counter.Row = row;
        counter.Week = week;
    }
}

} // namespace

PlanCheckCounts CountPlanErrors(const ProjectData& d, int firstColumn, int lastColumn)
{
    PlanCheckCounts counts;
    // With an empty plan, or a range wholly outside it, first ends up above last and all counters
    // stay 0.
    const int first = std::max(firstColumn, 1);
    const int last = std::min<qsizetype>(lastColumn, d.PlanColumns.size());
    auto counter = [&counts](int kind) -> PlanCheckCounter& { return counts.Counters[size_t(kind)]; };

    // Rows are the outer loop: a problem in row 2, column 5 is recorded before one in row 3,
    // column 1.
    for (int r = 1; r <= d.Plan.size(); ++r) {
        const PlanRow& row = d.Plan[r - 1];
        // A row may hold fewer cells than there are plan columns, so its own size limits the loop
        // too.
        for (int j = first; j <= last && j <= row.size(); ++j) {
            const Tklasa* owner = ColumnClass(d, j - 1);
            for (int k = 1; k <= WeekSlots; ++k) {
                const Tlekcja& slot = row[j - 1].Weeks[k];
                if (!slot.HasLesson())
                    continue;
                // A reference that names nothing counts as none.
                const bool hasRoom = slot.Room >= 1 && slot.Room <= d.Rooms.size();
                const bool hasTeacher = slot.Teacher >= 1 && slot.Teacher <= d.Teachers.size();
                // One lesson can raise several counters, but without a valid room the two tests
                // that read the room are skipped.
                if (!hasRoom) {
                    Hit(counter(CheckNoRoom), j, r, k);
                } else {
                    const Tsala& room = d.Rooms[slot.Room - 1];
                    // PreparedFor of 0 accepts every subject. It is compared with the slot's
                    // number as stored, unlike the qualification entries below.
                    if (room.PreparedFor != 0 && room.PreparedFor != slot.Subject)
                        Hit(counter(CheckUnsuitableRoom), j, r, k);
                    if (owner && room.Capacity < owner->StudentCount)
                        Hit(counter(CheckRoomTooSmall), j, r, k);
                }
                if (!hasTeacher) {
                    Hit(counter(CheckNoTeacher), j, r, k);
                } else {
                    if (!IsTeacherWorkingAt(d, slot.Teacher - 1, r))
                        Hit(counter(CheckTeacherNotWorking), j, r, k);
                    if (!HasQualificationEntry(d.Teachers[slot.Teacher - 1], slot.Subject - 1))
                        Hit(counter(CheckTeacherNotQualified), j, r, k);
                }
            }
        }
    }

    for (int j = first; j <= last; ++j) {
        // Slots are counted, not cells: a cell with lessons in weeks 1 and 3 adds 2.
        int placed = 0;
        for (const PlanRow& row : d.Plan) {
            if (j > row.size())
                continue;
            for (int k = 1; k <= WeekSlots; ++k)
                placed += row[j - 1].Weeks[k].HasLesson() ? 1 : 0;
        }
        const int required = RequiredLessons(d, j - 1);
        // Needing 6 and holding 4 gives a shortfall of 2. Surplus lessons are not reported. A
        // missing lesson has no cell of its own, so the hit points to row 1, week 1.
        if (placed < required) {
            counts.Shortfall = required - placed;
            Hit(counter(CheckUnplannedLessons), j, 1, 1);
        }
    }
    return counts;
}

PlanCheckReport PlanCheckTexts(const PlanCheckCounts& counts, bool oneColumn)
{
    // Covers kinds 1 to 6, at index kind - 1; the last kind has two wordings and is handled below.
    static const char* const texts[CheckKindCount - 1] = {
        "Ilość przedmiotów bez przypisanych sal: ",
        "Ilość nieprzystosowanych sal w których mają odbywać się zajęcia: ",
        "Ilość sal, których pojemność nie pozwala prowadzić zajęć danej klasy: ",
        "Ilość przedmiotów bez przypisanego nauczyciela: ",
        "Ilość przypisanych nauczycieli, którzy nie pracują w czasie, kiedy mają prowadzić zajęcia: ",
        "Ilość nauczycieli nie posiadających odpowiednich kwalifikacji do prowadzenia zajęć z daną klasą: ",
    };
    PlanCheckReport report;
    for (int kind = 1; kind <= CheckKindCount; ++kind) {
        const PlanCheckCounter& c = counts[kind];
        if (c.Count <= 0)
            continue;
        QString text;
        // For one column the last kind reports lessons missing, from Shortfall; for a wider range
        // it reports how many columns are short, since Shortfall then describes just one of them.
        if (kind < CheckUnplannedLessons)
            text = QString::fromUtf8(texts[kind - 1]) + QString::number(c.Count);
        else if (oneColumn)
            text = QStringLiteral("Ilość przedmiotów, które należy przyporządkować klasie: ")
                + QString::number(counts.Shortfall);
        else
            text = QStringLiteral("Ilość klas, którym nie rozplanowano wszystkich przedmiotów: ")
                + QString::number(c.Count);
        report.Lines.append({kind, text});
    }
    if (report.Lines.isEmpty())
        report.NoErrorText = oneColumn ? QStringLiteral("Kolumna nie zawiera błędów.")
                                       : QStringLiteral("Plan lekcji nie zawiera błędów.");
    return report;
}

} // namespace quib
