#pragma once
// The move check, the elective clash and the member check, written once for
// both ways of walking the timetable: the main grid asks them about the
// hours of one column at the shown week, the split dialog about the weeks
// of one hour. A rule looks at "the other lessons at this hour and week"
// through a site that the caller gives: the site says which lessons those
// are on its axis, and `at` is a place on that axis (a plan row for the
// main grid, a week slot 1..4 for the split dialog).
//
// What a site offers is the concept ClashSite below.
//
// Every reference read from the data is checked before it is followed.

#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanRules.h"

#include <QString>

#include <algorithm>
#include <array>
#include <bitset>
#include <concepts>
#include <type_traits>
#include <vector>

namespace quib::clash {

// A site, all const:
template <typename Site>
concept ClashSite = requires(const Site& site, int at, int column, qint32 code, CycleWeeks weeks,
                             void (*lessonVisit)(int column, const Tlekcja& lesson),
                             bool (*electiveVisit)(int column, const Tklasa& group)) {
    { site.Data() } -> std::same_as<const ProjectData&>;
    // visit(column, lesson) for every lesson of a column other than
    // skipColumn at `at` that takes place in a week of `weeks`, columns in
    // order.
    site.ForEachLesson(at, column, weeks, lessonVisit);
    // visit(column, group), true to stop, for the elective columns with a
    // lesson at `at`, in order.
    site.ForEachElective(at, electiveVisit);
    // The class or elective group of a column, null for none.
    { site.ClassOf(column) } -> std::same_as<const Tklasa*>;
    // The member code of the column's class, 0 for none.
    { site.ClassCode(column) } -> std::same_as<qint32>;
    // The column is an elective group whose member classes a moved lesson
    // must find free.
    { site.IsElective(column) } -> std::same_as<bool>;
    // The column of a member class, -1 for none.
    { site.MemberColumn(code) } -> std::same_as<int>;
    // The elective rules' test of a column.
    { site.HasLessonAt(at, column) } -> std::same_as<bool>;
    // The column's name in a message.
    { site.Header(column) } -> std::same_as<QString>;
    // Sets the caller's clash marker: kind, column, at.
    site.Mark(code, column, at);
    // A member class without a column ends the move check (as unprepared)
    // and the member check, or is passed over: known when compiling.
    requires std::same_as<decltype(Site::UnplacedMemberStops), const bool>;
    typename std::bool_constant<Site::UnplacedMemberStops>;
};

inline bool NamesClass(const ProjectData& d, qint32 code)
{
    if (code < 1)
        return false;
    const MemberClass m = DecodeMemberCode(code);
    return plan::ClassAt(d, m.Cohort, m.ClassIndex) != nullptr;
}

// Calls visit(code) for the member codes of an elective group that name an
// entry of the class structure, in order, until it returns true; the other
// codes are no members. True when a visit returned true.
template <typename Visit>
bool ForEachMember(const ProjectData& d, const Tklasa& group, Visit visit)
{
    const int count = std::clamp(group.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i) {
        const qint32 code = group.Curriculum[i];
        if (NamesClass(d, code) && visit(code))
            return true;
    }
    return false;
}

inline bool HasMember(const ProjectData& d, const Tklasa& group, qint32 code)
{
    if (!NamesClass(d, code))
        return false;
    const int count = std::clamp(group.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i)
        if (group.Curriculum[i] == code)
            return true;
    return false;
}

// The subject of an elective group; null when it has none or the subject
// names nothing.
inline const Tprzedmiot* ElectiveSubject(const ProjectData& d, const Tklasa& group)
{
    return plan::SubjectOf(d, group.Profiles[0]);
}

// The member codes that name an entry of the class structure (every code
// ForEachMember visits) as a set: on the stack for the class structure the
// limits allow.
class MemberCodeSet {
public:
    explicit MemberCodeSet(const ProjectData& d)
    {
        const size_t size = size_t(MemberCode(int(d.Cohorts.size()), MaxClassesPerCohort)) + 1;
        if (size > small_.size())
            large_.assign(size, false);
    }
    void Add(qint32 code)
    {
        if (large_.empty())
            small_.set(size_t(code));
        else
            large_[size_t(code)] = true;
    }
    bool Has(qint32 code) const { return large_.empty() ? small_.test(size_t(code)) : bool(large_[size_t(code)]); }

private:
    std::bitset<size_t(MemberCode(MaxCohorts, MaxClassesPerCohort)) + 1> small_;
    std::vector<bool> large_;
};

// The last elective column with a lesson at `at` whose members include
// `code`; -1 when none.
template <ClashSite Site>
int LastElectiveTaking(const Site& site, int at, qint32 code)
{
    int found = -1;
    site.ForEachElective(at, [&](int column, const Tklasa& group) {
        if (HasMember(site.Data(), group, code))
            found = column;
        return false;
    });
    return found;
}

struct ElectiveClashAt {
    bool Clear = true;
    QString Message;
    int ClashColumn = -1;
};

// Whether `column` may have a lesson at `at` as far as elective groups go:
// an elective group shares no member with another elective group having a
// lesson then; a class is no member of an elective group having a lesson
// then (not tested while moving).
template <ClashSite Site>
ElectiveClashAt CheckElectiveClashAt(const Site& site, int column, int at, bool moving)
{
    const ProjectData& d = site.Data();
    ElectiveClashAt result;
    const Tklasa* k = site.ClassOf(column);
    if (!k)
        return result;

    if (k->IsElectiveGroup != 0) {
        MemberCodeSet isOwn(d);
        bool hasMembers = false;
        ForEachMember(d, *k, [&](qint32 code) {
            isOwn.Add(code);
            hasMembers = true;
            return false;
        });
        if (!hasMembers)
            return result;
        site.ForEachElective(at, [&](int i, const Tklasa& other) {
            if (i == column)
                return false;
            qint32 common = 0;
            if (!ForEachMember(d, other, [&](qint32 code) {
                    common = code;
                    return isOwn.Has(code);
                }))
                return false;
            const MemberClass m = DecodeMemberCode(common);
            result.Clear = false;
            result.ClashColumn = i;
            result.Message = QStringLiteral("Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje "
                                            "fakultet do którego jest przyporządkowana ta sama klasa o nazwie: ")
                + ClassName(d, m.Cohort, m.ClassIndex);
            return true;
        });
        return result;
    }

    if (moving)
        return result;
    const int elective = LastElectiveTaking(site, at, site.ClassCode(column));
    if (elective < 0)
        return result;
    const Tprzedmiot* subject = ElectiveSubject(d, *site.ClassOf(elective));
    result.Clear = false;
    result.ClashColumn = elective;
    result.Message = QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, ponieważ "
                                    "niektórzy uczniowie uczęszczają na fakultet o nazwie: ")
        + site.Header(elective) + QLatin1Char('\r') + QStringLiteral("nazwa prowadzonego przedmiotu: ")
        + (subject ? subject->ShortName.str() : QStringLiteral("nie ustalono."));
    return result;
}

struct BusyMember {
    bool Unplaced = false; // a member class without a column stopped the walk
    bool Busy = false;
    int Cohort = -1; // the last busy member class
    int ClassIndex = -1;
};

// Whether a member class of elective group `group` has a lesson at `at`:
// every member in order, the last busy one kept.
template <ClashSite Site>
BusyMember FindBusyMember(const Site& site, const Tklasa& group, int at)
{
    BusyMember result;
    ForEachMember(site.Data(), group, [&](qint32 code) {
        const int classColumn = site.MemberColumn(code);
        if (classColumn < 0) {
            result.Unplaced = Site::UnplacedMemberStops;
            return result.Unplaced;
        }
        if (site.HasLessonAt(at, classColumn)) {
            const MemberClass m = DecodeMemberCode(code);
            result.Busy = true;
            result.Cohort = m.Cohort;
            result.ClassIndex = m.ClassIndex;
        }
        return false;
    });
    return result;
}

// What one lesson of a moved cell brings to its new place: its room and
// teacher (0 for none), the weeks in which the room counts and those in
// which the teacher counts.
struct MovedLesson {
    qint32 Room = 0;
    qint32 Teacher = 0;
    CycleWeeks RoomWeeks = 0;
    CycleWeeks TeacherWeeks = 0;
};

// The two ends of a move on the caller's axis and the lessons each end
// brings (up to one per week slot; unused entries bring nothing).
struct MoveEnds {
    int SourceAt = 0;
    int SourceColumn = 0;
    int TargetAt = 0;
    int TargetColumn = 0;
    std::array<MovedLesson, 4> Source{};
    std::array<MovedLesson, 4> Target{};
};

// The conflicts of exchanging the lessons at the two ends: each lesson's
// room and teacher against the other lessons at its end's new place in the
// weeks it gives for them, then the elective rules at the target. The clashes and the unprepared flag are added to
// `result`, whose message is set anew; the site's marker shows the last hit.
template <ClashSite Site>
void CheckMoveAt(const Site& site, const MoveEnds& m, MoveCheckResult& result)
{
    const ProjectData& d = site.Data();
    auto pass = [&](const std::array<MovedLesson, 4>& lessons, qint32 MovedLesson::*value,
                    CycleWeeks MovedLesson::*weeks, qint32 Tlekcja::*field, int at, int skipColumn, qint32& clash) {
        for (const MovedLesson& lesson : lessons) {
            if (lesson.*value <= 0 || lesson.*weeks == 0)
                continue;
            site.ForEachLesson(at, skipColumn, lesson.*weeks, [&](int column, const Tlekcja& other) {
                if (other.*field == lesson.*value) {
                    clash = lesson.*value;
                    site.Mark(ClashMarkRoomTeacher, column, at);
                }
            });
        }
    };
    pass(m.Source, &MovedLesson::Room, &MovedLesson::RoomWeeks, &Tlekcja::Room, m.TargetAt, m.TargetColumn,
         result.RoomClash);
    pass(m.Target, &MovedLesson::Room, &MovedLesson::RoomWeeks, &Tlekcja::Room, m.SourceAt, m.SourceColumn,
         result.RoomClash);
    pass(m.Source, &MovedLesson::Teacher, &MovedLesson::TeacherWeeks, &Tlekcja::Teacher, m.TargetAt,
         m.TargetColumn, result.TeacherClash);
    pass(m.Target, &MovedLesson::Teacher, &MovedLesson::TeacherWeeks, &Tlekcja::Teacher, m.SourceAt,
         m.SourceColumn, result.TeacherClash);

    result.Message.clear();
    const int tc = m.TargetColumn;
    const int at = m.TargetAt;

    // The target column's class taken by an elective group then.
    const int elective = LastElectiveTaking(site, at, site.ClassCode(tc));
    if (elective >= 0) {
        const Tprzedmiot* subject = ElectiveSubject(d, *site.ClassOf(elective));
        site.Mark(ClashMarkElective, elective, at);
        result.Message = site.Header(elective) + QStringLiteral(" profil:")
            + (subject ? subject->ShortName.str() : QStringLiteral(" nie ustalono."));
    }

    if (result.Message.isEmpty()) {
        const ElectiveClashAt clash = CheckElectiveClashAt(site, tc, at, true);
        if (!clash.Clear) {
            result.Message = QLatin1Char('!') + clash.Message;
            site.Mark(ClashMarkElective, clash.ClashColumn, at);
        }
    }

    // An elective group moved to a time when one of its classes has a lesson.
    if (result.Message.isEmpty() && site.IsElective(tc)) {
        bool unplaced = false;
        ForEachMember(d, *site.ClassOf(tc), [&](qint32 code) {
            const int classColumn = site.MemberColumn(code);
            if (classColumn < 0) {
                unplaced = Site::UnplacedMemberStops;
                return unplaced;
            }
            if (!site.HasLessonAt(at, classColumn))
                return false;
            const MemberClass member = DecodeMemberCode(code);
            site.Mark(ClashMarkElective, classColumn, at);
            result.Message = QStringLiteral("?Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym "
                                            "czasie zajęcia. Jest to klasa: ")
                + ClassName(d, member.Cohort, member.ClassIndex);
            return true;
        });
        // What was not looked at cannot be let through.
        if (unplaced) {
            result.Unprepared = true;
            return;
        }
    }

    if (!result.Message.isEmpty()) {
        result.TeacherClash = 0;
        result.RoomClash = 0;
    }
}

} // namespace quib::clash
