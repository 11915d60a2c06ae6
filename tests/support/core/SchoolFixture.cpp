/*
 * Builds project data sets for tests. Each builder call changes the one ProjectData in d_ and
 * returns the fixture, so calls chain, and Build() hands out a copy. Adding calls append to lists,
 * while modifiers reach the newest entry through LastClass, LastTeacher, LastStudent and LastMap,
 * so call order decides what an index or a modifier refers to. Classes and lesson hours must come
 * before lessons, because Lesson() shapes the plan from them. Arguments that are checked and found
 * wrong raise a non-fatal GoogleTest failure and the chain goes on. RichProject() drives nearly
 * the whole builder to make one varied project.
 */
#include "support/core/SchoolFixture.h"

#include "timetable/PlanModel.h"

#include "records/StudentOps.h"
#include "school/SchoolData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quib::test {

double TimeText(const QString& text)
{
    // An empty text is a legal "no time" and must leave before the split, which would give one
    // empty part and count as an error.
    if (text.isEmpty())
        return 0;
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = parts.size() == 2 || parts.size() == 3;
    int values[3] = {0, 0, 0};
    // Stops at the first part that is no number, since toInt clears ok. With two parts the seconds
    // keep their 0, so "08:30" becomes TimeOfDayValue(8, 30, 0).
    for (qsizetype i = 0; ok && i < parts.size(); ++i)
        values[i] = parts[i].toInt(&ok);
    // The test is marked as failed but keeps running with 0, the same value an empty text gives.
    if (!ok) {
        ADD_FAILURE() << "not a time text: " << text.toStdString();
        return 0;
    }
    return TimeOfDayValue(values[0], values[1], values[2]);
}

int PlanRowOf(const ProjectData& d, int day, int lesson)
{
    // HoursPerDay is set when the plan is shaped, so d needs ShapePlan() or a Lesson() behind it.
    // With 6 hours a day, Tuesday's lesson 4 is row (2 - 1) * 6 + 3 = 9.
    return PlanRowOf(day, lesson, d.HoursPerDay);
}

int PlacedLessons(const ProjectData& d)
{
    int n = 0;
    // Looks at week slot 1 alone: a cell with lessons in weeks 1 and 2 counts once, and one with a
    // lesson only in week 2 does not count.
    for (const PlanRow& row : d.Plan)
        for (const Tkomorka& cell : row)
            n += cell.Weeks[1].HasLesson() ? 1 : 0;
    return n;
}

namespace {
// Turns a list index into the record's form, where 0 means no reference: NoIndex gives 0, index 0
// gives 1, index 4 gives 5.
int Stored(int index) { return index < 0 ? 0 : index + 1; }
} // namespace

// --- subjects ---

SchoolFixture& SchoolFixture::FormPeriod()
{
    // This is subject 0 only when it is the first subject added. Teacher() puts index 0 into the
    // qualifications whatever subject stands there, so call this before any Subject().
    return Subject(QStringLiteral("Godz. wych."), QStringLiteral("Godzina wychowawcza"), 0xFF8000, 2);
}

SchoolFixture& SchoolFixture::Subject(const QString& shortName, const QString& fullName,
                                      std::optional<qint32> colour, qint32 gradeLink)
{
    Tprzedmiot s;
    s.ShortName = shortName;
    s.FullName = fullName.isEmpty() ? shortName : fullName;
    // The optional tells "no colour given" from colour 0, which is kept as a real colour. The
    // automatic pick runs before the append, so it is made from the subjects added earlier.
    s.Colour = colour ? *colour : PickSubjectColour(d_);
    s.GradeScale = gradeLink;
    d_.Subjects.append(s);
    return *this;
}

// --- teachers ---

SchoolFixture& SchoolFixture::Teacher(const QString& firstName, const QString& surname,
                                      const QList<int>& qualifications, int title)
{
    Tnauczyciel t;
    t.Title = quint16(title);
    t.FirstName = firstName;
    t.Surname = surname;
    // The list is normalised in a copy: {3, 1, 3} becomes {0, 1, 3}.
    QList<int> q = qualifications;
    if (!q.contains(0))
        q.append(0);
    // Sorting must come first, because unique only removes equal neighbours.
    std::sort(q.begin(), q.end());
    q.erase(std::unique(q.begin(), q.end()), q.end());
    // The record has a fixed array, so a longer list is cut before the copy below. The list is
    // ascending by now, so the highest subject indexes are the ones lost.
    if (q.size() > MaxQualifications) {
        ADD_FAILURE() << "a teacher holds at most " << MaxQualifications << " qualifications";
        q.resize(MaxQualifications);
    }
    for (qsizetype i = 0; i < q.size(); ++i)
        t.Qualifications[i] = q[i];
    t.QualificationCount = qint32(q.size());
    t.NormalHours = 1;
    const double start = TimeOfDayValue(8, 0);
    const double end = TimeOfDayValue(16, 0);
    // Slot 1 holds the hours of the normal mode and slots 2 to 8 hold Monday to Sunday. WorksOnDay
    // is left as the record starts it, so no day is ticked until NormalHours() or DayHours() does
    // so.
    for (int i = 1; i <= 8; ++i) {
        t.StartTime[i] = start;
        t.EndTime[i] = end;
    }
    d_.Teachers.append(t);
    return *this;
}

SchoolFixture& SchoolFixture::NormalHours(const QString& start, const QString& end)
{
    Tnauczyciel& t = LastTeacher();
    t.NormalHours = 1;
    t.StartTime[1] = TimeText(start);
    t.EndTime[1] = TimeText(end);
    // Slots 2 to 6 are Monday to Friday and repeat slot 1; slots 7 and 8, the weekend, are zeroed.
    // Any per-day hours set earlier are overwritten.
    for (int i = 2; i <= 8; ++i) {
        const bool weekday = i <= 6;
        t.StartTime[i] = weekday ? t.StartTime[1] : 0;
        t.EndTime[i] = weekday ? t.EndTime[1] : 0;
        t.WorksOnDay[i] = weekday ? 1 : 0;
    }
    return *this;
}

SchoolFixture& SchoolFixture::DayHours(int weekday, const QString& start, const QString& end)
{
    Tnauczyciel& t = LastTeacher();
    // Checked before the mode switch, so a wrong weekday leaves the teacher's hours as they were.
    if (weekday < 1 || weekday > 7) {
        ADD_FAILURE() << "weekday " << weekday << " is not 1..7";
        return *this;
    }
    // Only the switch out of normal mode clears the days; later calls find NormalHours at 0 and
    // add to the days already set. A NormalHours() call in between turns the mode back, and the
    // next DayHours() clears again. Slot 1 keeps its old times.
    if (t.NormalHours != 0) {
        t.NormalHours = 0;
        for (int i = 2; i <= 8; ++i) {
            t.StartTime[i] = 0;
            t.EndTime[i] = 0;
            t.WorksOnDay[i] = 0;
        }
    }
    // Weekday 1 belongs in slot 2, as slot 1 is the common entry: Wednesday, weekday 3, goes to
    // slot 4.
    t.StartTime[weekday + 1] = TimeText(start);
    t.EndTime[weekday + 1] = TimeText(end);
    t.WorksOnDay[weekday + 1] = 1;
    return *this;
}

SchoolFixture& SchoolFixture::Seniority(int years)
{
    LastTeacher().Seniority = years;
    return *this;
}

// --- cohorts, classes, elective groups ---

SchoolFixture& SchoolFixture::Cohort()
{
    d_.Cohorts.append(QList<Tklasa>());
    return *this;
}

SchoolFixture& SchoolFixture::Class(const QString& symbol, int students, const QList<int>& profiles)
{
    // Without a cohort, last() below would have no list to return.
    if (d_.Cohorts.isEmpty())
        Cohort();
    Tklasa k;
    // The new class goes into the last cohort, whose number from 1 equals the count of cohorts.
    k.Cohort = qint32(d_.Cohorts.size());
    k.Symbol = symbol;
    k.StudentCount = students;
    QList<int> p = profiles;
    std::sort(p.begin(), p.end());
    // Profiles are stored as given, without the + 1 that Elective() applies to its subject.
    // Entries beyond MaxProfiles are dropped without a failure, the highest first to go because
    // the list is sorted.
    for (qsizetype i = 0; i < p.size() && i < MaxProfiles; ++i)
        k.Profiles[i] = p[i];
    k.ProfileCount = qint32(std::min<qsizetype>(p.size(), MaxProfiles));
    d_.Cohorts.last().append(k);
    return *this;
}

SchoolFixture& SchoolFixture::Curriculum(int subject, int weeklyHours)
{
    Tklasa& k = LastClass();
    if (k.CurriculumCount >= MaxCurriculum) {
        ADD_FAILURE() << "a class holds at most " << MaxCurriculum << " curriculum entries";
        return *this;
    }
    // Kept in ascending subject order, as the editors keep it.
    int at = k.CurriculumCount;
    // Moves larger subjects and their hours up one place to open a gap. With subjects 0, 2, 5
    // present, adding 1 shifts 5 and 2 and lands at position 1. Both arrays must move together, as
    // hours belong to a subject by position. An equal subject is not shifted, so a repeated one is
    // kept as a second entry behind the first.
    while (at > 0 && k.Curriculum[at - 1] > subject) {
        k.Curriculum[at] = k.Curriculum[at - 1];
        k.Hours[at] = k.Hours[at - 1];
        --at;
    }
    k.Curriculum[at] = subject;
    k.Hours[at] = weeklyHours;
    ++k.CurriculumCount;
    return *this;
}

SchoolFixture& SchoolFixture::Tutor(int teacher)
{
    // Groups share the list with classes, so after Elective() this sets the tutor of the group.
    // Only the class record is written here; RichProject() rebuilds the tutor links afterwards.
    LastClass().FormTutor = Stored(teacher);
    return *this;
}

SchoolFixture& SchoolFixture::School(int school)
{
    LastClass().School = school;
    return *this;
}

SchoolFixture& SchoolFixture::Elective(const QString& name, int subject, const QList<Member>& members)
{
    if (d_.Cohorts.isEmpty())
        Cohort();
    // A group is a Tklasa with some fields used differently: Profiles[0] holds its subject as
    // index + 1, Curriculum holds the coded member classes and Hours the number of students taken
    // from each.
    Tklasa k;
    k.Cohort = qint32(d_.Cohorts.size());
    k.IsElectiveGroup = 1;
    k.Symbol = name;
    k.Profiles[0] = Stored(subject);
    // Stays 1 even for NoIndex, in which case the one profile entry is 0.
    k.ProfileCount = 1;
    for (const Member& m : members) {
        // Members past the limit are left out of StudentCount too, so the total still matches the
        // stored entries.
        if (k.CurriculumCount >= MaxCurriculum) {
            ADD_FAILURE() << "an elective group holds at most " << MaxCurriculum << " member classes";
            break;
        }
        k.Curriculum[k.CurriculumCount] = MemberCode(m.Cohort, m.ClassIndex);
        k.Hours[k.CurriculumCount] = m.Students;
        // The total grows member by member: 10 from 1a and 8 from 1b give a group of 18.
        k.StudentCount += m.Students;
        ++k.CurriculumCount;
    }
    d_.Cohorts.last().append(k);
    return *this;
}

// --- rooms and lesson hours ---

SchoolFixture& SchoolFixture::Room(const QString& symbol, int capacity, bool available, int preparedFor)
{
    Tsala r;
    r.Symbol = symbol;
    r.Capacity = capacity;
    r.Available = available ? 1 : 0;
    r.PreparedFor = Stored(preparedFor);
    d_.Rooms.append(r);
    return *this;
}

SchoolFixture& SchoolFixture::Hour(const QString& start, const QString& end)
{
    // The number of hours already defined is also the index of the next free one, which relies on
    // hours being filled from the front without gaps.
    const int next = CountDefinedLessonHours(d_);
    if (next >= d_.LessonHours.size()) {
        ADD_FAILURE() << "every lesson hour is defined";
        return *this;
    }
    d_.LessonHours[next].Start = TimeText(start);
    d_.LessonHours[next].End = TimeText(end);
    // Counted again from the data rather than increased by one, so the stored count follows the
    // same rule that finds the next slot.
    d_.LessonHourCount = CountDefinedLessonHours(d_);
    return *this;
}

SchoolFixture& SchoolFixture::StandardHours(int count)
{
    // Works in minutes since midnight; each step of 55 is a 45-minute lesson and a 10-minute
    // break. The third hour starts at 480 + 110 = 590, so it runs from "09:50" to "10:35". The
    // clock restarts at 08:00 on each call, while Hour() appends after the hours already there. Up
    // to 17 hours end before midnight.
    int minutes = 8 * 60;
    for (int i = 0; i < count; ++i) {
        const auto text = [](int m) {
            return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        };
        Hour(text(minutes), text(minutes + 45));
        minutes += 55;
    }
    return *this;
}

// --- timetable ---

SchoolFixture& SchoolFixture::ShapePlan()
{
    // Cells keep their row and column index, as the program's own reshape does.
    ReshapePlan(d_);
    return *this;
}

SchoolFixture& SchoolFixture::Lesson(int row, int column, int subject, int teacher, int room, int week, bool elective)
{
    // Shaping first makes the bounds below fit the classes and hours added so far. Cells keep
    // their column number later, so add classes before lessons: with columns 1a, 1b and a group in
    // column 2, a new class takes column 2 and the group's lessons would then stand under it.
    ShapePlan();
    if (row < 0 || row >= d_.Plan.size() || column < 0 || column >= d_.PlanColumns.size() || week < 1 || week > 4) {
        ADD_FAILURE() << "no plan cell (" << row << ", " << column << ") week " << week;
        return *this;
    }
    Tkomorka& cell = d_.Plan[row][column];
    // Weeks is indexed by the week number itself, from 1 to 4. Only this slot is overwritten;
    // lessons in the cell's other weeks stay.
    Tlekcja& slot = cell.Weeks[week];
    slot.OwnerClass = {};
    slot.Subject = Stored(subject);
    slot.Teacher = Stored(teacher);
    slot.Room = Stored(room);
    slot.IsElective = elective ? 1 : 0;
    // Never lowers the rotation, so weeks 1 and 2 may be placed in either order and the cell still
    // cycles over at least two.
    cell.Rotation = std::max(cell.Rotation, qint32(week));
    return *this;
}

// --- students ---

SchoolFixture& SchoolFixture::Student(const QString& firstName, const QString& surname, int cohort, int classIndex,
                                      quint8 sex, const QString& idNumber)
{
    Tuczen s;
    s.FirstName = firstName;
    s.Surname = surname;
    s.IdNumber = idNumber;
    s.Sex = sex;
    // Cohort and class are stored as passed, counted from 1, and are not checked against the
    // cohorts built so far.
    s.Cohort = cohort;
    s.Class = classIndex;
    d_.Students.append(s);
    return *this;
}

SchoolFixture& SchoolFixture::Address(const QString& text)
{
    LastStudent().Address = text;
    return *this;
}

SchoolFixture& SchoolFixture::ExtraInfo(const QString& text)
{
    LastStudent().ExtraInfo = text;
    return *this;
}

SchoolFixture& SchoolFixture::Grade(int subject, const QString& grade)
{
    Tuczen& s = LastStudent();
    // Grades and SubjectIds are parallel lists, so each call must extend both. The subject is
    // stored as its plain index and has to be a real one: NoIndex would turn into 65535. A second
    // grade for the same subject adds another entry.
    s.Grades.append(grade);
    s.SubjectIds.append(quint16(subject));
    return *this;
}

// --- grade scales ---

SchoolFixture& SchoolFixture::StandardGradeScales()
{
    RestoreStandardGradeScales(d_);
    return *this;
}

SchoolFixture& SchoolFixture::GradeScale(const QString& name, const QList<GradeSpec>& grades)
{
    Tskala scale;
    scale.Name = name;
    QList<Tocena> list;
    for (const GradeSpec& g : grades) {
        Tocena o;
        o.Symbol = g.Symbol;
        o.Abbreviation = g.Abbreviation;
        o.FullName = g.FullName;
        list.append(o);
    }
    // The scale and its grades sit in two lists matched by position, so both are appended even
    // when the grade list is empty.
    d_.GradeScales.append(scale);
    d_.GradeScaleGrades.append(list);
    return *this;
}

// --- school information ---

SchoolFixture& SchoolFixture::SchoolInfo(const QString& name, const QString& address, const QString& patron)
{
    d_.SchoolInfo.Name = name;
    d_.SchoolInfo.Address = address;
    d_.SchoolInfo.Patron = patron;
    return *this;
}

SchoolFixture& SchoolFixture::ComplexSchools(const QStringList& schools)
{
    // One place of MaxComplexSchools is kept for the main school, which is not in the list. Names
    // beyond the rest are reported and cut off.
    if (schools.size() >= MaxComplexSchools)
        ADD_FAILURE() << "a complex holds at most " << MaxComplexSchools - 1 << " schools besides the main one";
    const int count = int(std::min<qsizetype>(schools.size(), MaxComplexSchools - 1));
    d_.SchoolInfo.IsComplex = 1;
    for (int i = 0; i < count; ++i)
        d_.SchoolInfo.Schools[i] = schools[i];
    d_.SchoolInfo.SchoolCount = count;
    return *this;
}

// --- serial-document template ---

SchoolFixture& SchoolFixture::Template(const QString& title, int pages)
{
    // Starts from a fresh record, so fields added before this call are lost: Template() goes
    // first, then its Field() calls.
    Tswiadestwo t;
    t.Title = title;
    t.Pages = pages;
    t.Font.Name = QStringLiteral("Times New Roman");
    t.Font.Size = 12;
    d_.DocTemplate = t;
    return *this;
}

SchoolFixture& SchoolFixture::Field(int page, int kind, int source, double left, double top, double right,
                                    double bottom, const QString& textMet)
{
    Tpole f;
    // The met and not-met variants get the same kind, source and font, so the field looks up the
    // same thing whichever way its condition falls; only the met text is set.
    f.KindMet = kind;
    f.KindNotMet = kind;
    f.SourceMet = source;
    f.SourceNotMet = source;
    f.Left = left;
    f.Top = top;
    f.Right = right;
    f.Bottom = bottom;
    f.Page = page;
    f.TextMet = textMet;
    // The font is copied at this moment, so a later change to the template's font does not reach
    // fields already added.
    f.FontMet = d_.DocTemplate.Font;
    f.FontNotMet = d_.DocTemplate.Font;
    f.AutoSize = 1;
    f.Reserved = 1;
    d_.DocTemplate.Fields.append(f);
    return *this;
}

// --- building plans ---

SchoolFixture& SchoolFixture::Map(const QString& name)
{
    Tmapa m;
    m.Name = name;
    d_.SchoolMaps.append(m);
    return *this;
}

// Applies to the newest building plan, so finish one plan's elements and areas before calling
// Map() again.
SchoolFixture& SchoolFixture::Element(qint32 kind, int x1, int y1, int x2, int y2, int openingFrom, int openingTo)
{
    Todcinek e;
    e.Kind = kind;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.OpeningFrom = openingFrom;
    e.OpeningTo = openingTo;
    LastMap().Elements.append(e);
    return *this;
}

SchoolFixture& SchoolFixture::Area(const QString& description, const QList<quint64>& outline)
{
    Tobszar a;
    a.Description = description;
    // Each point is one 64-bit number with x in the low half and y in the high half, as the point
    // helper in RichProject() packs it.
    a.Outline = outline;
    LastMap().Areas.append(a);
    return *this;
}

// --- the last thing of each kind ---
// Calling a modifier before its thing exists is a mistake in the test; it
// is reported and a throw-away record is created so the test can go on.

Tklasa& SchoolFixture::LastClass()
{
    // A cohort without classes counts as nothing to modify, so calling Cohort() and then Tutor()
    // reports a failure instead of changing the previous cohort's class. The returned reference
    // points into a list and must not be held across another Class() or Elective() call, which may
    // move the entries.
    if (d_.Cohorts.isEmpty() || d_.Cohorts.last().isEmpty()) {
        ADD_FAILURE() << "no class to modify";
        Class(QStringLiteral("?"));
    }
    return d_.Cohorts.last().last();
}

Tnauczyciel& SchoolFixture::LastTeacher()
{
    if (d_.Teachers.isEmpty()) {
        ADD_FAILURE() << "no teacher to modify";
        Teacher(QStringLiteral("?"), QStringLiteral("?"));
    }
    return d_.Teachers.last();
}

Tuczen& SchoolFixture::LastStudent()
{
    if (d_.Students.isEmpty()) {
        ADD_FAILURE() << "no student to modify";
        Student(QStringLiteral("?"), QStringLiteral("?"));
    }
    return d_.Students.last();
}

Tmapa& SchoolFixture::LastMap()
{
    if (d_.SchoolMaps.isEmpty()) {
        ADD_FAILURE() << "no building plan to modify";
        Map(QStringLiteral("?"));
    }
    return d_.SchoolMaps.last();
}

// --- a project with a bit of everything ---

ProjectData RichProject()
{
    // The enumerators double as list indexes, so their order must match the order of the Subject,
    // Teacher and Room calls below. Inserting a subject in the chain means inserting its name here
    // at the same place.
    enum { FormPeriodSubject, Maths, Polish, Physics, Sport, Computing };
    enum { Nowak, Kowalski, Wisniewska };
    enum { Room101, Room102, Gym };

    // Going through quint32 keeps a negative x from spreading its sign bits into the half that
    // holds y.
    const auto point = [](qint32 x, qint32 y) { return quint64(quint32(x)) | (quint64(quint32(y)) << 32); };

    SchoolFixture f;
    // Tutor() names teachers by index, so they are added before the classes. The second teacher's
    // DayHours() calls leave Monday and Wednesday set and the other days cleared.
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"), {}, {}, 1025)
        .Subject(QStringLiteral("Język polski"), {}, {}, 1025)
        .Subject(QStringLiteral("Fizyka"), QStringLiteral("Fizyka z astronomią"), {}, ObligatorySubjectFlag + 3)
        .Subject(QStringLiteral("Wychowanie fizyczne"), {}, {}, 1)
        .Subject(QStringLiteral("Informatyka"), {}, {}, 1025)
        .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {Maths, Physics}, 2)
        .NormalHours(QStringLiteral("08:00"), QStringLiteral("15:00"))
        .Seniority(12)
        .Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"), {Polish}, 5)
        .DayHours(1, QStringLiteral("08:00"), QStringLiteral("13:00"))
        .DayHours(3, QStringLiteral("09:00"), QStringLiteral("14:30"))
        .Teacher(QStringLiteral("Ewa"), QStringLiteral("Wiśniewska"), {Sport, Computing}, 1)
        .Cohort()
        .Class(QStringLiteral("a"), 28, {Maths})
        .Curriculum(FormPeriodSubject, 1).Curriculum(Maths, 4).Curriculum(Polish, 5).Curriculum(Physics, -1)
        .Tutor(Nowak)
        .Class(QStringLiteral("b"), 26)
        .Curriculum(FormPeriodSubject, 1).Curriculum(Polish, 5).Curriculum(Sport, 3)
        .Tutor(Kowalski)
        .Elective(QStringLiteral("inf-rozsz"), Computing, {{1, 1, 10}, {1, 2, 8}})
        .Cohort()
        .Class(QStringLiteral("a"), 30)
        .Curriculum(Maths, 3).Curriculum(Computing, 2)
        .Tutor(Wisniewska)
        .School(1)
        .Class(QStringLiteral("b"), 24)
        .Curriculum(Sport, 2)
        .Room(QStringLiteral("101"), 32)
        .Room(QStringLiteral("102"), 24, true, Physics)
        .Room(QStringLiteral("sg"), 60, false)
        .StandardHours(6);

    // Columns: 0 1a, 1 1b, 2 2a, 3 2b, 4 the elective group.
    const int hours = 6;
    // The hours value must equal the count given to StandardHours(), or the rows would belong to
    // other days. The last two calls share row 9, column 0: mathematics in week 1 and physics in
    // week 2, which raises that cell's rotation to at least 2. One lesson has no teacher, and the
    // one in the group's column is marked elective by hand, since Lesson() does not derive this
    // from the column.
    f.Lesson(PlanRowOf(1, 1, hours), 0, Maths, Nowak, Room101)
        .Lesson(PlanRowOf(1, 1, hours), 1, Polish, Kowalski, Room102)
        .Lesson(PlanRowOf(1, 2, hours), 0, FormPeriodSubject, Nowak, Room101)
        .Lesson(PlanRowOf(1, 2, hours), 2, Physics, NoIndex, Room102)
        .Lesson(PlanRowOf(1, 3, hours), 4, Computing, Wisniewska, Room101, 1, true)
        .Lesson(PlanRowOf(2, 1, hours), 3, Sport, Wisniewska, Gym)
        .Lesson(PlanRowOf(2, 4, hours), 0, Maths, Nowak, Room101, 1)
        .Lesson(PlanRowOf(2, 4, hours), 0, Physics, Nowak, Room102, 2);

    // The sport grade is two characters long, a "5" and a null character, so it differs from a
    // plain "5" when whole strings are compared. The last student keeps the defaults: no class, no
    // sex set, no grades.
    f.Student(QStringLiteral("Piotr"), QStringLiteral("Zieliński"), 1, 1, SexMale, QStringLiteral("08211203456"))
        .Address(QStringLiteral("ul. Długa 5\r\n00-001 Warszawa"))
        .ExtraInfo(QStringLiteral("tel. 601 234 567"))
        .Grade(Maths, QStringLiteral("5")).Grade(Polish, QStringLiteral("4")).Grade(Physics, QStringLiteral("1"))
        .Student(QStringLiteral("Zofia"), QStringLiteral("Lewandowska"), 1, 2, SexFemale)
        .Address(QStringLiteral("os. Słoneczne 12/4\r\n31-000 Kraków"))
        .Grade(Polish, QStringLiteral("6")).Grade(Sport, QString(QStringLiteral("5")) + QChar(0))
        .Student(QStringLiteral("Tomasz"), QStringLiteral("Wójcik"), 2, 1, SexMale)
        .ExtraInfo(QStringLiteral("zwolniony z wychowania fizycznego\r\nmatka: 512 000 111"))
        .Grade(Maths, NoGradeMark)
        .Student(QStringLiteral("Maria"), QStringLiteral("Kamińska"));

    f.SchoolInfo(QStringLiteral("Zespół Szkół nr 1"), QStringLiteral("ul. Szkolna 1\r\n00-950 Warszawa"),
                 QStringLiteral("Mikołaja Kopernika"))
        .ComplexSchools({QStringLiteral("Liceum Ogólnokształcące nr 1"), QStringLiteral("Technikum nr 2")});

    // The second field gives no text and so takes the default one. Its page, 2, has to lie within
    // the template's two pages, which Field() does not check.
    f.Template(QStringLiteral("Świadectwo"), 2)
        .Field(1, 0, 0, 20, 30, 120, 40, QStringLiteral("Świadectwo ukończenia szkoły"))
        .Field(2, 1, 2, 25.5, 50.25, 150, 60);

    // The opening values run from 40 to 80 for the door and from 100 to 300 for the window; walls
    // and stairs leave them at 0. The area belongs to the first plan because it is added before
    // the second Map().
    f.Map(QStringLiteral("Parter"))
        .Element(MapWall, 0, 0, 400, 0)
        .Element(MapDoor, 400, 0, 400, 200, 40, 80)
        .Element(MapWindow, 0, 200, 400, 200, 100, 300)
        .Area(QStringLiteral("Sala 101"), {point(0, 0), point(400, 0), point(400, 200), point(0, 200)})
        .Map(QStringLiteral("Piętro 1"))
        .Element(MapWall, 0, 0, 0, 300)
        .Element(MapStairs, 10, 10, 60, 90);

    // The own scale is appended, so it follows the standard ones.
    f.StandardGradeScales().GradeScale(QStringLiteral("Skala punktowa"),
                                       {{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("celująco")},
                                        {QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("dobrze")},
                                        {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("słabo")}});

    ProjectData d = f.Build();
    // Runs on the built copy once all classes and teachers exist, as it depends on the tutors set
    // above. Build() does not do this, so a test with its own fixture that needs these links must
    // make the same call.
    RebuildTutorLinks(d);
    return d;
}

} // namespace quib::test
