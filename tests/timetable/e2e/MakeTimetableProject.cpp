// Writes the project of the timetable's end-to-end run: two cohorts, an
// elective group with a lesson, lessons in the weeks of a two-week cycle.
//   quib_make_timetable_project <project path> [twelve-weeks]
// With "twelve-weeks", Monday lessons 5 and 6 hold two cycles that meet only
// after the fourth week: 1a every two weeks (Kowalski in week 2) at lesson
// 5, 1b every three weeks (Kowalski in week 3) at lesson 6.
#include "project/ProjectFile.h"
#include "support/core/SchoolFixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: quib_make_timetable_project <project path> [twelve-weeks]\n");
        return 2;
    }
    quib::ProjectData d = quib::test::RichProject();
    // Tuesday, lesson 2 of 2a: Maths in week 1, nothing in week 2 of its cycle.
    const int row = quib::test::PlanRowOf(2, 2, 6);
    d.Plan[row][2].Weeks[1].Subject = 2;
    d.Plan[row][2].Weeks[1].Room = 1;
    d.Plan[row][2].Weeks[1].Teacher = 1;
    d.Plan[row][2].Rotation = 2;
    if (argc == 3) {
        const int lesson5 = quib::test::PlanRowOf(1, 5, 6), lesson6 = quib::test::PlanRowOf(1, 6, 6);
        auto put = [&d](int r, int column, int week, qint32 subject, qint32 teacher, qint32 room) {
            quib::Tlekcja& l = d.Plan[r][column].Weeks[week];
            l.Subject = subject;
            l.Teacher = teacher;
            l.Room = room;
        };
        put(lesson5, 0, 1, 2, 1, 1); // Matematyka, Nowak, 101
        put(lesson5, 0, 2, 3, 2, 2); // Język polski, Kowalski, 102
        d.Plan[lesson5][0].Rotation = 2;
        put(lesson6, 1, 1, 5, 3, 3); // Wychowanie fizyczne, Wiśniewska, sg
        put(lesson6, 1, 3, 3, 2, 2); // Język polski, Kowalski, 102
        d.Plan[lesson6][1].Rotation = 3;
    }
    return quib::SaveProject(d, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
