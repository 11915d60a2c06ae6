// Writes a small project file for the end-to-end runs of the program:
//   quib_make_project <program folder> <project path>
#include "project/ProjectFile.h"
#include "support/core/SchoolFixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quib_make_project <program folder> <project path>\n");
        return 2;
    }
    quib::ProjectData d;
    // Comes before the copies below: what they do not replace stays as the reset left it.
    quib::ResetProject(d, QString::fromLocal8Bit(argv[1]));
    const quib::ProjectData school = quib::test::SchoolFixture()
                                         .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"))
                                         .Cohort()
                                         .Class(QStringLiteral("a"), 28)
                                         .StandardHours(7)
                                         .Build();
    // Only the teachers, cohorts and lesson hours are taken from the fixture; the hours and their
    // count go together.
    d.Teachers = school.Teachers;
    d.Cohorts = school.Cohorts;
    d.LessonHours = school.LessonHours;
    d.LessonHourCount = school.LessonHourCount;
    // Status 1 means the project could not be saved, 2 above a wrong number of arguments.
    return quib::SaveProject(d, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
