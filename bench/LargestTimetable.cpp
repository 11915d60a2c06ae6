/*
 * Builds two synthetic schools in memory for the benchmarks, one for checking and one for
 * printing. Each builder fills the subjects, teachers, rooms and cohorts first, then the lesson
 * hours, then calls ReshapePlan, and only after that puts lessons in the cells, because the cell
 * loops run over the rows and columns d.Plan has by then. The builders share no state: each seeds
 * its own generator, so neither result depends on which one ran before.
 */
#include "LargestTimetable.h"

#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanModel.h"

#include <random>

namespace quib::bench {
namespace {

constexpr int ClassesPerCohort = 40;
constexpr int ElectivesPerCohort = MaxClassesPerCohort - ClassesPerCohort;

} // namespace

ProjectData LargestTimetable()
{
    ProjectData d;
    // The standard fixes the output of mt19937 for a given seed, and a plain modulo, unlike a
    // library distribution, keeps the picks the same on every platform. Adding, dropping or
    // reordering a pick changes all cells after it, so timings from before and after are no longer
    // comparable.
    std::mt19937 random(2002);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };

    for (int s = 0; s < 40; ++s) {
        Tprzedmiot subject;
        subject.ShortName = QStringLiteral("Przedmiot %1").arg(s);
        d.Subjects.append(subject);
    }
    for (int t = 0; t < MaxTeachers; ++t) {
        Tnauczyciel teacher;
        teacher.Surname = QStringLiteral("Nauczyciel %1").arg(t);
        teacher.QualificationCount = 8;
        // The seven steps of 5 stay below 40, so the values differ from one another: teacher 38
        // gets 3, 8, 13 and so on up to 33. Slot 0 keeps its default.
        for (int q = 1; q < 8; ++q)
            teacher.Qualifications[q] = (t + q * 5) % 40;
        for (int day = 1; day <= 8; ++day) {
            teacher.StartTime[day] = TimeOfDayValue(7, 30);
            teacher.EndTime[day] = TimeOfDayValue(16 + t % 4, 0);
        }
        d.Teachers.append(teacher);
    }
    for (int r = 0; r < 300; ++r) {
        Tsala room;
        room.Available = r % 17 != 0;
        // Every fifth room gets a number from 1 to 36 in steps of five, so room 45 gets 45 % 40 +
        // 1 = 6; the others get 0.
        room.PreparedFor = r % 5 == 0 ? r % 40 + 1 : 0;
        room.Capacity = 20 + r % 15;
        room.Symbol = QString::number(100 + r);
        d.Rooms.append(room);
    }
    for (int c = 1; c <= MaxCohorts; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= ClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            // The letter repeats after 26 classes, but the number keeps symbols distinct within
            // the cohort: class 1 is a1, class 27 is a27.
            cls.Symbol = QString(QChar(u'a' + (k - 1) % 26)) + QString::number(k);
            cls.StudentCount = 25 + k % 8;
            cohort.append(cls);
        }
        for (int e = 0; e < ElectivesPerCohort; ++e) {
            Tklasa group;
            group.Cohort = c;
            group.IsElectiveGroup = 1;
            group.Symbol = QStringLiteral("F%1").arg(e);
            group.Profiles[0] = e % 40 + 1;
            group.ProfileCount = 1;
            // Every class of the cohort is a member: the longest member scans.
            for (int k = 1; k <= ClassesPerCohort; ++k)
                group.Curriculum[k - 1] = MemberCode(c, k);
            group.CurriculumCount = ClassesPerCohort;
            group.StudentCount = 30;
            cohort.append(group);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < LessonHourSlots; ++h) {
        // Hours start 25 minutes apart and last 20, so they never overlap: hour 0 runs 7:00 to
        // 7:20, hour 29 runs 19:05 to 19:25.
        d.LessonHours[h].Start = TimeOfDayValue(7, 0) + h * TimeOfDayValue(0, 25);
        d.LessonHours[h].End = d.LessonHours[h].Start + TimeOfDayValue(0, 20);
    }
    // Counted from the times just set, so this has to follow the loop above.
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);

    // Class columns nine in ten filled; elective columns rarely (a lesson of
    // an elective group would refuse the class hours at once, cutting the
    // check short).
    for (int r = 0; r < d.Plan.size(); ++r) {
        for (int col = 0; col < d.Plan[r].size(); ++col) {
            const bool elective = col >= d.ClassColumnCount;
            // One draw decides either kind of column: an elective cell is filled once in a
            // hundred, a class cell left empty once in ten.
            if (elective ? pick(100) != 0 : pick(10) == 0)
                continue;
            Tkomorka& cell = d.Plan[r][col];
            const int weeks = pick(10) == 0 ? 2 : 1;
            cell.Rotation = weeks;
            for (int w = 1; w <= weeks; ++w) {
                cell.Weeks[w].Subject = pick(40) + 1;
                cell.Weeks[w].Room = pick(300) + 1;
                cell.Weeks[w].Teacher = pick(MaxTeachers) + 1;
            }
        }
    }
    return d;
}

ProjectData LargestPrintProject()
{
    ProjectData d;
    std::mt19937 random(2002);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    for (int s = 0; s < 40; ++s) {
        Tprzedmiot subject;
        subject.ShortName = QString::fromUtf8("Przedmiot rozszerzony nr %1 z ćwiczeniami").arg(s);
        d.Subjects.append(subject);
    }
    for (int t = 0; t < MaxTeachers; ++t) {
        Tnauczyciel teacher;
        teacher.Title = quint16(t % 9);
        teacher.FirstName = QString::fromUtf8("Małgorzata Katarzyna");
        teacher.Surname = QString::fromUtf8("Wiśniewska-Brzęczyszczykiewicz %1").arg(t);
        d.Teachers.append(teacher);
    }
    for (int r = 0; r < 300; ++r) {
        Tsala room;
        room.Symbol = QStringLiteral("A-%1").arg(100 + r);
        d.Rooms.append(room);
    }
    for (int c = 1; c <= MaxCohorts; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= MaxClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QStringLiteral("kl%1").arg(k);
            if (k > ClassesPerCohort) {
                cls.IsElectiveGroup = 1;
                // The ten groups share out the 40 classes by fours without overlap: entry 41 takes
                // classes 1 to 4, entry 50 takes 37 to 40. Changing ClassesPerCohort or the group
                // size breaks this fit.
                for (int m = 0; m < 4; ++m)
                    cls.Curriculum[size_t(m)] = MemberCode(c, (k - ClassesPerCohort - 1) * 4 + m + 1);
                cls.CurriculumCount = 4;
            }
            cohort.append(cls);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < LessonHourSlots; ++h) {
        // Three lessons start in each clock hour, 20 minutes apart: h = 4 gives 8:20 to 8:35, and
        // h = 29 gives 16:40 to 16:55.
        d.LessonHours[h].Start = TimeOfDayValue(7 + h / 3, (h % 3) * 20);
        d.LessonHours[h].End = TimeOfDayValue(7 + h / 3, (h % 3) * 20 + 15);
    }
    d.LessonHourCount = LessonHourSlots;
    ReshapePlan(d);
    for (PlanRow& row : d.Plan) {
        // Elective columns are filled as densely as class columns here. The teacher comes from the
        // column, not the generator: columns 0 and 1 get teacher 1, columns 2 and 3 teacher 2.
        for (qsizetype k = 0; k < row.size(); ++k) {
            Tkomorka& cell = row[k];
            if (pick(10) == 0)
                continue;
            const int weeks = pick(6) == 0 ? 2 : 1;
            cell.Rotation = weeks;
            for (int w = 1; w <= weeks; ++w) {
                cell.Weeks[w].Subject = pick(40) + 1;
                cell.Weeks[w].Room = pick(300) + 1;
                // Two columns a teacher: never more than four lessons at an hour.
                cell.Weeks[w].Teacher = int(k / 2) % MaxTeachers + 1;
            }
        }
    }
    return d;
}

} // namespace quib::bench
