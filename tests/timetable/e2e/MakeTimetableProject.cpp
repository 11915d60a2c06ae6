// Writes the project of the timetable's end-to-end run: two cohorts, an
// elective group with a lesson, lessons in the weeks of a two-week cycle.
//   quib_make_timetable_project <project path>
#include "project/ProjectFile.h"
#include "support/core/SchoolFixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quib_make_timetable_project <project path>\n");
        return 2;
    }
    quib::ProjectData d = quib::test::RichProject();
    // Tuesday, lesson 2 of 2a: Maths in week 1, nothing in week 2 of its cycle.
    const int row = quib::test::PlanRowOf(2, 2, 6);
    d.Plan[row][2].Weeks[1].Subject = 2;
    d.Plan[row][2].Weeks[1].Room = 1;
    d.Plan[row][2].Weeks[1].Teacher = 1;
    d.Plan[row][2].Rotation = 2;
    return quib::SaveProject(d, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
