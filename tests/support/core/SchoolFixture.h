#pragma once
// A small fluent builder of project data sets for tests.
//
//   ProjectData d = SchoolFixture()
//       .FormPeriod()                                   // subject 0
//       .Subject("Matematyka")                          // subject 1
//       .Teacher("Anna", "Nowak", {1})                  // teacher 0: form period + Matematyka
//       .Cohort().Class("a", 28).Curriculum(1, 4).Tutor(0)
//       .StandardHours(6)                               // 6 lesson hours from 08:00
//       .Lesson(PlanRowOf(1, 1, 6), 0, 1, 0)            // Monday, lesson 1, column 0
//       .Build();
//
// Conventions:
// - Every index an argument takes is the 0-based index into its list
//   (Subjects, Teachers, Rooms), with NoIndex (-1) for "no reference"; the
//   builder writes the stored form (index + 1 where the record keeps that).
//   Cohort and class numbers of students and member classes are from 1, as
//   the records keep them.
// - Things are added in call order, so the n-th Subject() call (counting
//   FormPeriod()) is subject n - 1. Modifiers (Curriculum, Tutor, Address,
//   Grade, Field, Element, ...) apply to the last thing of their kind.
// - Times are "HH:MM" or "HH:MM:SS" texts, stored as fractions of a day.
// - The builder starts from an empty ProjectData (30 undefined lesson hours,
//   no subjects, no grade scales): add what the test needs.
// - Plan is shaped the way the timetable shapes it (7 x HoursPerDay rows, one
//   cell per column, class columns of every cohort first, then the elective
//   groups) by ShapePlan(), which Lesson() calls itself; cells keep their row
//   and column when the shape changes.

#include "school/ProjectData.h"
#include "school/TimeOfDay.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quib::test {

inline constexpr int NoIndex = -1;

// TimeOfDayValue(h, m, s): a time of day as a date-time double.
using quib::TimeOfDayValue;
// "HH:MM" or "HH:MM:SS" as a date-time double; an empty text gives 0.
double TimeText(const QString& text);

// The plan row (0-based) of day 1..7 (Monday = 1) and lesson 1.. with
// hoursPerDay rows a day.
constexpr int PlanRowOf(int day, int lesson, int hoursPerDay) { return (day - 1) * hoursPerDay + (lesson - 1); }
int PlanRowOf(const ProjectData& d, int day, int lesson);
// The cells of the plan with a lesson in week slot 1.
int PlacedLessons(const ProjectData& d);

// A member class of an elective group: cohort and class from 1, and the
// number of its students the group takes.
struct Member {
    int Cohort = 1;
    int ClassIndex = 1;
    int Students = 0;
};

struct GradeSpec {
    QString Symbol;
    QString Abbreviation;
    QString FullName;
};

class SchoolFixture {
public:
    SchoolFixture() = default;

    // --- subjects ---
    // Subject 0 as a new project makes it: "Godz. wych.", "Godzina
    // wychowawcza", grade link 2, colour FF8000.
    SchoolFixture& FormPeriod();
    // Full name defaults to the short name; colour defaults to
    // PickSubjectColour; the grade link defaults to 1 (scale 1, not obligatory).
    SchoolFixture& Subject(const QString& shortName, const QString& fullName = {},
                           std::optional<qint32> colour = {}, qint32 gradeLink = 1);

    // --- teachers ---
    // A new teacher as the teachers page makes one (08:00-16:00 everywhere,
    // normal mode, no day ticked). Qualifications are subject indexes; the
    // form period (0) is added and the list is kept ascending.
    SchoolFixture& Teacher(const QString& firstName, const QString& surname,
                           const QList<int>& qualifications = {}, int title = 2);
    // The last teacher works start-end Monday to Friday (normal mode, as the
    // working-hours dialog stores it: Monday-Friday ticked, weekend 00:00).
    SchoolFixture& NormalHours(const QString& start, const QString& end);
    // The last teacher works start-end on weekday 1..7 (Monday = 1). The first
    // call switches to per-day mode and clears every day (unticked, 00:00).
    SchoolFixture& DayHours(int weekday, const QString& start, const QString& end);
    SchoolFixture& Seniority(int years);

    // --- cohorts, classes, elective groups ---
    // Starts the next cohort; classes and groups go into the last one.
    SchoolFixture& Cohort();
    // A class of the last cohort (a cohort is started when there is none).
    SchoolFixture& Class(const QString& symbol, int students = 25, const QList<int>& profiles = {});
    // Appends curriculum entry (subject index, weekly-hours code) to the last class.
    SchoolFixture& Curriculum(int subject, int weeklyHours);
    // Form tutor of the last class or group: a teacher index, or NoIndex.
    SchoolFixture& Tutor(int teacher);
    // School of the last class or group: 0 main school, k school k.
    SchoolFixture& School(int school);
    // An elective group of the last cohort: its subject (index or NoIndex) and
    // member classes; StudentCount is the sum of the students taken.
    SchoolFixture& Elective(const QString& name, int subject, const QList<Member>& members = {});

    // --- rooms and lesson hours ---
    // preparedFor: a subject index, or NoIndex for any subject.
    SchoolFixture& Room(const QString& symbol, int capacity = 30, bool available = true, int preparedFor = NoIndex);
    // Sets the next undefined lesson hour; LessonHourCount follows.
    SchoolFixture& Hour(const QString& start, const QString& end);
    // count hours of 45 minutes from 08:00 with 10-minute breaks.
    SchoolFixture& StandardHours(int count);

    // --- timetable ---
    // Shapes Plan, PlanColumns, ClassColumnCount and HoursPerDay.
    SchoolFixture& ShapePlan();
    // Puts a lesson into week slot `week` of cell (row, column), 0-based.
    // subject, teacher, room are list indexes or NoIndex. Rotation becomes at
    // least `week`.
    SchoolFixture& Lesson(int row, int column, int subject, int teacher = NoIndex, int room = NoIndex,
                          int week = 1, bool elective = false);

    // --- students ---
    // cohort and class from 1, (0, 0) without class.
    SchoolFixture& Student(const QString& firstName, const QString& surname, int cohort = 0, int classIndex = 0,
                           quint8 sex = SexUnset, const QString& idNumber = {});
    SchoolFixture& Address(const QString& text);
    SchoolFixture& ExtraInfo(const QString& text);
    // Appends a grade string (its first character is the grade) for a subject index.
    SchoolFixture& Grade(int subject, const QString& grade);

    // --- grade scales ---
    SchoolFixture& StandardGradeScales();
    SchoolFixture& GradeScale(const QString& name, const QList<GradeSpec>& grades);

    // --- school information ---
    SchoolFixture& SchoolInfo(const QString& name, const QString& address = {}, const QString& patron = {});
    // Makes the school a complex of the given schools (1..15 of them).
    SchoolFixture& ComplexSchools(const QStringList& schools);

    // --- serial-document template ---
    // A new template: no fields, "Times New Roman" 12 pt black, `pages` pages.
    SchoolFixture& Template(const QString& title, int pages = 1);
    // A field with the defaults of a new field ("Wpisz tekst", the document
    // font, AutoSize 1); kind and source are the template's codes.
    SchoolFixture& Field(int page, int kind, int source, double left, double top, double right, double bottom,
                         const QString& textMet = QStringLiteral("Wpisz tekst"));

    // --- building plans ---
    SchoolFixture& Map(const QString& name);
    SchoolFixture& Element(qint32 kind, int x1, int y1, int x2, int y2, int openingFrom = 0, int openingTo = 0);
    SchoolFixture& Area(const QString& description, const QList<quint64>& outline);

    ProjectData& data() { return d_; }
    const ProjectData& data() const { return d_; }
    ProjectData Build() const { return d_; }

private:
    Tklasa& LastClass();
    Tnauczyciel& LastTeacher();
    Tuczen& LastStudent();
    Tmapa& LastMap();

    ProjectData d_;
};

// A project with a bit of everything, for round trips and printouts:
// - subjects: 0 the form period, 1 "Matematyka", 2 "Język polski",
//   3 "Fizyka" (on the own scale 3, obligatory), 4 "Wychowanie fizyczne"
//   (not obligatory), 5 "Informatyka";
// - teachers: 0 "Anna Nowak" (Matematyka, Fizyka; Monday-Friday 08:00-15:00),
//   1 "Jan Kowalski" (Język polski; Monday and Wednesday only),
//   2 "Ewa Wiśniewska" (Wychowanie fizyczne, Informatyka);
// - cohort 1: classes "a" (tutor 0) and "b" (tutor 1) and the elective
//   group "inf-rozsz" (subject 5; 10 from 1a and 8 from 1b);
//   cohort 2: class "a" (tutor 2, school 1) and class "b";
// - columns 0 1a, 1 1b, 2 2a, 3 2b, 4 the elective group; 6 lesson hours;
//   lessons on Monday and Tuesday, one cell cycling over two weeks;
// - rooms "101", "102" (prepared for Fizyka), "sg" (not available);
// - students with addresses, extra information and grades;
// - a complex school with two schools; a template with two fields on two
//   pages; two building plans with elements and an area; the standard grade
//   scales plus "Skala punktowa".
ProjectData RichProject();

} // namespace quib::test
