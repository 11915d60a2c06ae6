// Writes the fuzzers' seed files: a small project of each readable version,
// and a large one with every section filled, so that mutations reach the
// later sections of a real-sized file; a map file; two template files.
//   make_fuzz_seeds <folder>

#include "editors/MapFile.h"
#include "printing/SerialTemplate.h"
#include "school/ByteStream.h"
#include "school/ProjectData.h"
#include "project/ProjectFile.h"
#include "school/RecordCodec.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

using namespace quib;

// One of each thing the file holds, kept small.
ProjectData SeedProject()
{
    // The records below refer to one another by bare numbers, such as subject 2 or teacher 1 in
    // the plan's cell, so reordering a list changes what those numbers point to.
    ProjectData d;
    Tprzedmiot formPeriod;
    formPeriod.ShortName = QStringLiteral("Godz. wych.");
    formPeriod.FullName = QStringLiteral("Godzina wychowawcza");
    formPeriod.Colour = 0xFF8000;
    formPeriod.GradeScale = 2;
    Tprzedmiot maths;
    maths.ShortName = QStringLiteral("Matematyka");
    maths.FullName = QStringLiteral("Matematyka");
    maths.Colour = 0xFFFF00;
    // One number carries both the flag and the 1, while the other subject has a plain 2, so the
    // file holds both forms.
    maths.GradeScale = ObligatorySubjectFlag + 1;
    d.Subjects = {formPeriod, maths};

    Tnauczyciel t;
    t.Title = 2;
    t.FirstName = QStringLiteral("Anna");
    t.Surname = QStringLiteral("Nowak");
    t.Qualifications[1] = 1;
    // The counts are set by hand beside their arrays. Here slot 0 keeps its default and slot 1 is
    // filled, so two are in use.
    t.QualificationCount = 2;
    t.TutoredCount = 1;
    t.NormalHours = 1;
    // Slots 1 to 8 are filled and slot 0 keeps its default. Times are fractions of a day: 8.0 / 24
    // is 0.333, eight in the morning, and 16.0 / 24 is 0.667.
    for (int i = 1; i <= 8; ++i) {
        t.StartTime[size_t(i)] = 8.0 / 24;
        t.EndTime[size_t(i)] = 16.0 / 24;
    }
    d.Teachers = {t};

    Tklasa a;
    a.Cohort = 1;
    a.Symbol = QStringLiteral("a");
    a.StudentCount = 20;
    a.Curriculum[0] = 1;
    a.Hours[0] = 4;
    a.CurriculumCount = 1;
    a.FormTutor = 1;
    Tklasa group;
    group.Cohort = 1;
    group.IsElectiveGroup = 1;
    group.Symbol = QStringLiteral("Fak");
    group.Profiles[0] = 2;
    group.ProfileCount = 1;
    group.StudentCount = 5;
    // The elective group's entry is a MemberCode where the class above has a plain number, so both
    // kinds of curriculum entry get into the file.
    group.Curriculum[0] = MemberCode(1, 1);
    group.Hours[0] = 5;
    group.CurriculumCount = 1;
    d.Cohorts = {{a, group}};

    // 8.75 / 24 is 8:45, which makes a lesson of 45 minutes; the second runs from 9:00 to 9:45.
    d.LessonHours[0] = {8.0 / 24, 8.75 / 24, {}};
    d.LessonHours[1] = {9.0 / 24, 9.75 / 24, {}};
    // Two rows for each day, matching the two lesson hours, and two columns, matching the class
    // and the group of the one cohort. The table must have its size before the reference to its
    // first cell is taken.
    d.Plan = PlanTable(PlanDayCount * 2, PlanRow(2));
    Tkomorka& cell = d.Plan[0][0];
    cell.Weeks[1].Room = 1;
    // Week slots 1 and 2 get different subjects, so that a mix-up of the two would change the
    // data.
    cell.Weeks[1].Subject = 2;
    cell.Weeks[1].Teacher = 1;
    cell.Weeks[2].Subject = 1;
    cell.Rotation = 2;

    Tsala room;
    room.Available = 1;
    room.Symbol = QStringLiteral("7");
    room.Capacity = 30;
    d.Rooms = {room};

    Tuczen s;
    s.FirstName = QStringLiteral("Ola");
    s.Surname = QStringLiteral("Lis");
    s.Address = QStringLiteral("ul. Krótka 1\r\nKraków");
    s.ExtraInfo = QStringLiteral("tel.");
    s.Grades = {QStringLiteral("5")};
    s.SubjectIds = {1};
    s.Cohort = 1;
    s.Class = 1;
    s.Sex = SexFemale;
    d.Students = {s};

    d.SchoolInfo.Name = QStringLiteral("Szkoła Podstawowa nr 1");
    d.SchoolInfo.Schools[0] = QStringLiteral("Gimnazjum");
    d.SchoolInfo.SchoolCount = 1;
    d.SchoolInfo.IsComplex = 1;

    d.DocTemplate.Title = QStringLiteral("wzór");
    d.DocTemplate.Font.Name = QStringLiteral("Times New Roman");
    d.DocTemplate.Font.Size = 12;
    Tpole field;
    field.Left = 10;
    // 60.5 and 30.25 are exact in binary floating point, so rounding cannot blur a comparison
    // after they are stored.
    field.Right = 60.5;
    field.Top = 20;
    field.Bottom = 30.25;
    field.TextMet = QStringLiteral("Świadectwo");
    field.FontMet = d.DocTemplate.Font;
    field.FontNotMet = d.DocTemplate.Font;
    d.DocTemplate.Fields = {field};

    Tmapa map;
    map.Name = QStringLiteral("Parter");
    Todcinek wall;
    wall.X2 = 100;
    Todcinek door;
    door.Kind = MapDoor;
    door.X2 = 100;
    // The opening is 15 units wide and lies within the segment, which runs from 0 to 100 like the
    // wall.
    door.OpeningFrom = 10;
    door.OpeningTo = 25;
    map.Elements = {wall, door};
    Tobszar area;
    area.Outline = {0, 100};
    area.Description = QStringLiteral("Sala 7");
    map.Areas = {area};
    map.Locked = 1;
    d.SchoolMaps = {map};

    Tskala scale;
    scale.Name = QStringLiteral("Skala");
    Tocena one;
    one.Symbol = QStringLiteral("1");
    one.Abbreviation = QStringLiteral("ndst");
    one.FullName = QStringLiteral("niedostateczny");
    d.GradeScales = {scale};
    // Goes in step with GradeScales: one inner list of grades for the one scale.
    d.GradeScaleGrades = {{one}};
    return d;
}

// A map file of the seed project's plan and one with a window, stairs and
// coordinates at the ends of their range.
QByteArray MapSeeds()
{
    QList<Tmapa> plans = SeedProject().SchoolMaps;
    Tmapa far;
    far.Name = QStringLiteral("Piętro");
    Todcinek window;
    window.Kind = MapWindow;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be one either. From here to X2 the distance is 4294967295, more than 32 signed bits hold,
    // which puts any length computed from this plan to the test.
    window.X1 = -2147483647 - 1;
    window.X2 = 2147483647;
    window.Y2 = 40;
    window.OpeningFrom = 100;
    window.OpeningTo = 115;
    Todcinek stairs;
    stairs.Kind = MapStairs;
    // The opposite extreme to the window: a segment with no extent in X.
    stairs.X1 = stairs.X2 = 5;
    far.Elements = {window, stairs};
    far.ReservedElements = {MapReservedEntry{}};
    plans.append(far);
    return EncodeMapFile(plans, 0, plans.size());
}

// The small project grown to a school's size: every list many times over,
// the plan full: over 64 KB, within the fuzzer's 128 KB.
ProjectData FullProject()
{
    // The loops start at 1 because the small project already has the first item, so 30 means 30 in
    // all. main refuses a result outside its size limits, so a change to these counts or to
    // SeedProject may need the others adjusted.
    ProjectData d = SeedProject();
    // A copy, as are the other models below: a reference into the list could dangle once append
    // moves its items.
    const Tnauczyciel teacher = d.Teachers.first();
    for (int i = 1; i < 30; ++i) {
        Tnauczyciel t = teacher;
        t.Surname = QStringLiteral("Nowak %1").arg(i);
        d.Teachers.append(t);
    }
    const QList<Tklasa> cohort = d.Cohorts.first();
    for (int i = 1; i < 8; ++i)
        d.Cohorts.append(cohort);
    const Tsala room = d.Rooms.first();
    for (int i = 1; i < 30; ++i) {
        Tsala r = room;
        // Gives 8 to 36, so no symbol repeats the first room's 7.
        r.Symbol = QString::number(i + 7);
        d.Rooms.append(r);
    }
    const Tuczen student = d.Students.first();
    for (int i = 1; i < 30; ++i) {
        Tuczen s = student;
        s.Surname = QStringLiteral("Lis %1").arg(i);
        d.Students.append(s);
    }
    // Copied out because the next assignment replaces the whole table.
    const Tkomorka cell = d.Plan[0][0];
    // Each cohort is a copy of the first, with a class and a group: 8 × 2 is 16 columns. A third
    // entry in the seed's cohort would need a 3 here.
    const int columns = int(d.Cohorts.size()) * 2;
    d.Plan = PlanTable(PlanDayCount * 4, PlanRow(columns, cell));
    const Tpole field = d.DocTemplate.Fields.first();
    for (int i = 1; i < 20; ++i)
        d.DocTemplate.Fields.append(field);
    const Tmapa map = d.SchoolMaps.first();
    for (int i = 1; i < 4; ++i)
        d.SchoolMaps.append(map);
    return d;
}

// Changes the version number and nothing else: the eight bytes right after the header are replaced
// by eight new ones, so all later offsets stay. The caller must have given the rest the layout of
// that version. The array is taken by value, so the caller's own bytes do not change.
QByteArray WithVersion(QByteArray bytes, double version)
{
    ByteWriter w;
    w.f64(version);
    bytes.replace(ProjectFileHeader.size(), 8, w.bytes());
    return bytes;
}

// Sections 1 to 8 with bare subject names and classes without School.
QByteArray LegacyFile(const ProjectData& d)
{
    // The sections follow one another without markers, each a 16-bit count and then its records,
    // so a wrong count or order would make a reader take one section's bytes for another's.
    ByteWriter w;
    w.raw(ProjectFileHeader);
    w.f64(1.0);
    w.u16(quint16(d.Teachers.size()));
    for (const Tnauczyciel& t : d.Teachers)
        Encode(w, t);
    // One more than the list holds, for the name written after the loop: two subjects give a count
    // of 3.
    w.u16(quint16(d.Subjects.size() + 1));
    for (const Tprzedmiot& s : d.Subjects)
        w.shortStringImage(s.ShortName, 80);
    w.shortStringImage(QStringLiteral("Religia"), 80);
    w.u16(quint16(d.Cohorts.size()));
    for (const QList<Tklasa>& cohort : d.Cohorts) {
        w.u16(quint16(cohort.size()));
        // Classes need their own encoder here; teachers, cells, hours and rooms go through the
        // same Encode overloads as elsewhere.
        for (const Tklasa& k : cohort)
            EncodeLegacy(w, k);
    }
    w.u16(quint16(d.Plan.size()));
    // The row count is followed by a cell count in front of each row, so the rows need not be
    // equally long.
    for (const PlanRow& row : d.Plan) {
        w.u16(quint16(row.size()));
        for (const Tkomorka& c : row)
            Encode(w, c);
    }
    w.u16(quint16(d.LessonHours.size()));
    for (const Tgodzina& h : d.LessonHours)
        Encode(w, h);
    w.u16(quint16(d.Rooms.size()));
    for (const Tsala& r : d.Rooms)
        Encode(w, r);
    return w.take();
}

// A certificate of two pages: every field kind, data sources with fixed and
// automatic subjects, a condition, each alignment and line style.
QByteArray CertificateTemplate()
{
    Tswiadestwo t;
    t.Title = QStringLiteral("Świadectwo");
    t.Pages = 2;
    t.Font.Name = QStringLiteral("Times New Roman");
    t.Font.Size = 12;
    // The indices used further down count these calls from 0: 1 is the name, 2 the address, 5 the
    // grade in digits, 6 the line. A call put in between would shift them. The last four numbers
    // are left, top, right and bottom.
    AddSerialField(t, 1, DocFieldText, 0, 20, 20, 190, 30);
    AddSerialField(t, 1, DocFieldData, DocSourceFirstAndSurname, 40, 40, 170, 48);
    AddSerialField(t, 1, DocFieldData, DocSourceAddress, 40, 50, 170, 70);
    AddSerialField(t, 2, DocFieldData, DocSourceSubjectName, 20, 30, 90, 36);
    AddSerialField(t, 2, DocFieldData, DocSourceGradeWords, 100, 30, 190, 36);
    AddSerialField(t, 2, DocFieldData, DocSourceGradeDigits, 100, 40, 190, 46);
    AddSerialField(t, 2, DocFieldLine, 0, 20, 60, 190, 62);
    // The reference holds as long as no field is added after it. When the condition fails, the
    // field turns from data into fixed text, so the two branches differ in kind and not just in
    // wording.
    Tpole& promoted = t.Fields[1];
    promoted.Condition = DocConditionPromoted;
    promoted.KindNotMet = DocFieldText;
    promoted.TextNotMet = QStringLiteral("nie otrzymał promocji");
    promoted.Alignment = DocAlignCentre;
    t.Fields[2].AutoSize = 0;
    t.Fields[2].Alignment = DocAlignRight;
    // The digits are tied to subject 2, while the field with the grade in words keeps its default
    // subject.
    t.Fields[5].GradeSubjectMet = 2;
    t.Fields[6].LineStyleMet = DocLineDiagonal;
    t.Fields[6].Condition = DocConditionFemale;
    return EncodeTemplateFile(t);
}

// One page, one field of the student's sex.
QByteArray SmallTemplate()
{
    // Pages is not set, so the file carries the default of Tswiadestwo.
    Tswiadestwo t;
    t.Title = QStringLiteral("Dyplom");
    t.Font.Name = QStringLiteral("Arial");
    t.Font.Size = 14;
    AddSerialField(t, 1, DocFieldData, DocSourceSex, 10, 10, 100, 20);
    return EncodeTemplateFile(t);
}

// False when the file cannot be opened or fewer bytes are taken than given. An existing file is
// overwritten; a missing folder is not created.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Returns 2 for wrong arguments, 1 when the full seed has the wrong size or a write fails, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const ProjectData d = SeedProject();

    // A copy, because d is still needed in full for the other seeds.
    ProjectData old = d;
    old.SchoolMaps.clear();
    old.GradeScales.clear();
    old.GradeScaleGrades.clear();
    QByteArray v115 = EncodeProject(old);
    // Two counts of two bytes each. This holds only because the lists were cleared first; with
    // grades left in, the cut would go through a record.
    v115.chop(4); // the two empty counts a 1.15 file does not have

    const QByteArray full = EncodeProject(FullProject());
    // Tested before the first write, so a wrong size leaves the folder as it was. Exactly 65536
    // and 131072 bytes still pass.
    if (full.size() < 64 * 1024 || full.size() > 128 * 1024) {
        std::fprintf(stderr, "make_fuzz_seeds: the full seed is %lld bytes, not 64 to 128 KB\n",
                     static_cast<long long>(full.size()));
        return 1;
    }
    // The first failed write stops the chain; files written before it stay in the folder.
    const bool ok = Write(folder + QStringLiteral("/v13.fpl"), EncodeProject(d))
        && Write(folder + QStringLiteral("/v13full.fpl"), full)
        && Write(folder + QStringLiteral("/v115.fpl"), WithVersion(v115, 1.15))
        && Write(folder + QStringLiteral("/v10.fpl"), LegacyFile(d))
        && Write(folder + QStringLiteral("/plany.fms"), MapSeeds())
        && Write(folder + QStringLiteral("/swiadectwo.fwz"), CertificateTemplate())
        && Write(folder + QStringLiteral("/dyplom.fwz"), SmallTemplate());
    return ok ? 0 : 1;
}
