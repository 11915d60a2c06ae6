// The project file: round trips, the three versions, the new project from
// defprofil.txt, refused and damaged files, and saves that fail.

#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"

#include "records/StudentOps.h"
#include "school/ByteStream.h"
#include "school/RecordCodec.h"
#include "school/Win1250.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "timetable/PlanModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <csignal>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quib {
namespace {

using test::ScopedMessageService;
using test::ScriptedMessageService;

const QString kCannotSave = QStringLiteral("Nie można zapisać pliku.");
const QString kCannotOpen = QStringLiteral("Nie można otworzyć pliku.");
const QString kNotProjectFile =
    QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie fpl (Quib - Plan lekcji).");
const QString kLegacyRead = QStringLiteral(
    "Program odczytał plik, ale nazwy profili/kwalifikacji w nowszej wersji programu muszą zostać ponownie "
    "wprowadzone.");

QString VersionMessage(const QString& version)
{
    return QStringLiteral("Ta wersja programu nie potrafi otworzyć tego pliku.\nPlik został zapisany w innej "
                          "wersji programu (wersja pliku: ")
        + version + QStringLiteral(").");
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every field the file stores.
void ExpectSameStoredData(const ProjectData& a, const ProjectData& b)
{
    EXPECT_TRUE(a.Teachers == b.Teachers) << "Teachers";
    EXPECT_TRUE(a.Subjects == b.Subjects) << "Subjects";
    EXPECT_TRUE(a.Cohorts == b.Cohorts) << "Cohorts";
    EXPECT_TRUE(a.Plan == b.Plan) << "Plan";
    EXPECT_TRUE(a.LessonHours == b.LessonHours) << "LessonHours";
    EXPECT_TRUE(a.Rooms == b.Rooms) << "Rooms";
    EXPECT_TRUE(a.Students == b.Students) << "Students";
    EXPECT_TRUE(a.SchoolInfo == b.SchoolInfo) << "SchoolInfo";
    EXPECT_TRUE(a.DocTemplate == b.DocTemplate) << "DocTemplate";
    EXPECT_TRUE(a.SchoolMaps == b.SchoolMaps) << "SchoolMaps";
    EXPECT_TRUE(a.GradeScales == b.GradeScales) << "GradeScales";
    EXPECT_TRUE(a.GradeScaleGrades == b.GradeScaleGrades) << "GradeScaleGrades";
}

// The stored data and the working state, selection included.
void ExpectSameProject(const ProjectData& a, const ProjectData& b)
{
    ExpectSameStoredData(a, b);
    EXPECT_EQ(a.LessonHourCount, b.LessonHourCount);
    EXPECT_EQ(a.HoursPerDay, b.HoursPerDay);
    EXPECT_TRUE(a.PlanColumns == b.PlanColumns) << "PlanColumns";
    EXPECT_EQ(a.ClassColumnCount, b.ClassColumnCount);
    EXPECT_EQ(a.TeacherOrder, b.TeacherOrder);
    EXPECT_EQ(a.CurrentCohort, b.CurrentCohort);
    EXPECT_EQ(a.CurrentClass, b.CurrentClass);
    EXPECT_EQ(a.ShownWeek, b.ShownWeek);
}

// An open project with a selection that a refused file must not touch.
ProjectData OpenProject()
{
    ProjectData d = test::RichProject();
    d.CurrentCohort = 2;
    d.CurrentClass = 1;
    d.TeacherOrder = {2, 0, 1};
    d.ShownWeek = 3;
    return d;
}

// One of everything, small enough to cut at every length.
ProjectData SmallProject()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1})
        .Cohort()
        .Class(QStringLiteral("a"), 20)
        .Curriculum(1, 4)
        .Tutor(0)
        .Elective(QStringLiteral("Fak"), 1, {{1, 1, 5}})
        .Room(QStringLiteral("7"))
        .StandardHours(1)
        .Lesson(0, 0, 1, 0, 0)
        .Student(QStringLiteral("Ola"), QStringLiteral("Lis"), 1, 1)
        .Address(QStringLiteral("Ul"))
        .Grade(1, QStringLiteral("5"))
        .SchoolInfo(QStringLiteral("SP 1"))
        .Template(QStringLiteral("W"))
        .Field(1, 0, 0, 10, 10, 20, 20, QStringLiteral("T"))
        .Map(QStringLiteral("P"))
        .Element(MapWall, 0, 0, 10, 0)
        .Area(QStringLiteral("A"), {1})
        .GradeScale(QStringLiteral("S"), {{QStringLiteral("1"), QStringLiteral("j"), QStringLiteral("jeden")}});
    return f.Build();
}

QByteArray WithVersion(QByteArray bytes, double version)
{
    ByteWriter w;
    w.f64(version);
    bytes.replace(ProjectFileHeader.size(), 8, w.bytes());
    return bytes;
}

// A 1.15 file: the 1.3 image of a project without building plans and grade
// scales is the 1.15 image followed by their two zero counts.
QByteArray Version115File(ProjectData d)
{
    d.SchoolMaps.clear();
    d.GradeScales.clear();
    d.GradeScaleGrades.clear();
    QByteArray bytes = EncodeProject(d);
    bytes.chop(4);
    return WithVersion(bytes, 1.15);
}

class ProjectFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList FilesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
};

// --- round trip ---

TEST_F(ProjectFileTest, RichProjectRoundTripsToEqualDataAndIdenticalBytes)
{
    ProjectData d = test::RichProject();
    Tuczen plain; // no address, extra information or grades
    plain.FirstName = QStringLiteral("Adam");
    plain.Surname = QStringLiteral("Nowy");
    d.Students.append(plain);
    d.Students.first().ExtraInfo = QString(70000, QLatin1Char('y')) + QStringLiteral("ąż"); // past 16 bits
    const ProjectData saved = d;

    ASSERT_TRUE(SaveProject(d, Path(QStringLiteral("a.fpl"))));
    const QByteArray first = ReadBytes(Path(QStringLiteral("a.fpl")));
    EXPECT_EQ(first.left(51), ProjectFileHeader);
    EXPECT_EQ(first.mid(51, 8).toHex(' '), QByteArray("cd cc cc cc cc cc f4 3f"));

    ProjectData loaded;
    ASSERT_TRUE(LoadProject(loaded, Path(QStringLiteral("a.fpl")), test::ProgramDir()));
    ExpectSameStoredData(saved, loaded);
    EXPECT_EQ(loaded.CurrentCohort, 1);
    EXPECT_EQ(loaded.CurrentClass, 1);
    EXPECT_EQ(loaded.LessonHourCount, 6);
    EXPECT_EQ(loaded.HoursPerDay, 6);
    EXPECT_EQ(loaded.PlanColumns.size(), 5);
    EXPECT_EQ(loaded.ClassColumnCount, 4);
    EXPECT_EQ(loaded.TeacherOrder, (QList<qint32>{0, 1, 2}));

    ASSERT_TRUE(SaveProject(loaded, Path(QStringLiteral("b.fpl"))));
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("b.fpl"))), first);
    EXPECT_TRUE(messages.Calls().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
}

// Two cohorts of 50 classes, every one of the 210 plan rows filled, 3000
// students with grades: larger than the reader's window, and every large
// section in several parts.
ProjectData ProjectLargerThanTheReadWindow()
{
    ProjectData big = test::RichProject();
    const Tklasa model = big.Cohorts[0][0];
    big.Cohorts = QList<QList<Tklasa>>(2, QList<Tklasa>(MaxClassesPerCohort, model));
    for (int h = 0; h < LessonHourSlots; ++h)
        big.LessonHours[h] = {(8 * 60 + h * 20) / 1440.0, (8 * 60 + h * 20 + 15) / 1440.0, {}};
    big.LessonHourCount = LessonHourSlots;
    ReshapePlan(big);
    int n = 0;
    for (PlanRow& row : big.Plan)
        for (Tkomorka& cell : row) {
            ++n;
            cell.Weeks[1 + n % 4].Subject = n % 7 + 1;
            cell.Weeks[1 + n % 4].Room = n % 3;
            cell.Weeks[1].Teacher = n % 5;
            cell.Rotation = n % 5;
            cell.SplitState = n % 2;
        }
    for (int i = 0; i < 3000; ++i) {
        Tuczen s;
        s.FirstName = QStringLiteral("Łucja %1").arg(i);
        s.Address = QString(i % 40, QChar(u'ż'));
        for (int g = 0; g < 12; ++g) {
            s.Grades.append(g % 3 == 0 ? QString() : QString::number((i + g) % 6 + 1) + QString(g % 2, QChar(0)));
            s.SubjectIds.append(quint16(g));
        }
        big.Students.append(s);
    }
    return big;
}

// A file larger than the reader's window is read a part at a time: the
// data, the bytes saved again and the refusals are those of the whole file.
TEST_F(ProjectFileTest, FileLargerThanTheReadWindowLoadsAsItsWholeBytes)
{
    const ProjectData big = ProjectLargerThanTheReadWindow();
    ASSERT_EQ(big.Plan.size(), 210);
    ASSERT_EQ(big.Plan[0].size(), 100);
    const QByteArray whole = EncodeProject(big);
    ASSERT_GT(whole.size(), 2 * (qsizetype(1) << 20) + 3);
    WriteBytes(Path(QStringLiteral("big.fpl")), whole);

    ProjectData fromFile = OpenProject();
    ASSERT_TRUE(LoadProject(fromFile, Path(QStringLiteral("big.fpl")), test::ProgramDir()));
    ProjectData fromBytes = OpenProject();
    ASSERT_TRUE(LoadProjectFromBytes(fromBytes, whole, test::ProgramDir()));
    ExpectSameProject(fromFile, fromBytes);
    ExpectSameStoredData(fromFile, big);
    EXPECT_EQ(EncodeProject(fromFile), whole);
    EXPECT_TRUE(messages.Calls().isEmpty());

    const ProjectData before = OpenProject();
    const qsizetype window = qsizetype(1) << 20;
    for (qsizetype cut : {window - 1, window, window + 1, 2 * window + 3, whole.size() - 5000, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        messages.ClearCalls();
        WriteBytes(Path(QStringLiteral("cut.fpl")), whole.first(cut));
        ProjectData d = before;
        EXPECT_FALSE(LoadProject(d, Path(QStringLiteral("cut.fpl")), test::ProgramDir()));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
        ExpectSameProject(d, before);
    }
}

TEST_F(ProjectFileTest, SavingOverAnExistingFileReplacesIt)
{
    const QString path = Path(QStringLiteral("p.fpl"));
    WriteBytes(path, QByteArray(100000, 'z'));
    ProjectData d = SmallProject();
    ASSERT_TRUE(SaveProject(d, path));
    EXPECT_EQ(ReadBytes(path), EncodeProject(d));
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("p.fpl")});
}

TEST_F(ProjectFileTest, NoFieldSelectionReachesTheFile)
{
    ProjectData d = test::RichProject();
    ASSERT_GE(d.DocTemplate.Fields.size(), 2);
    d.DocTemplate.Fields[0].Selected = 1;
    // The designer's own clearing runs first; whatever it leaves is cleared too.
    class MarkingWriter : public ProjectWriter {
    public:
        void BeforeWrite(ProjectData& p) override
        {
            ++beforeSave;
            p.DocTemplate.Fields[1].Selected = 1;
        }
        int beforeSave = 0;
    } writer;
    ASSERT_TRUE(SaveProject(d, Path(QStringLiteral("s.fpl")), writer));
    EXPECT_EQ(writer.beforeSave, 1);
    EXPECT_EQ(d.DocTemplate.Fields[0].Selected, 0);
    EXPECT_EQ(d.DocTemplate.Fields[1].Selected, 0);

    ProjectData loaded;
    ASSERT_TRUE(LoadProject(loaded, Path(QStringLiteral("s.fpl")), test::ProgramDir()));
    for (const Tpole& field : loaded.DocTemplate.Fields)
        EXPECT_EQ(field.Selected, 0);
}

// --- versions ---

TEST_F(ProjectFileTest, VersionsWithinToleranceAreReadOthersRefusedWithTheVersion)
{
    const ProjectData source = SmallProject();
    const QByteArray current = EncodeProject(source);
    const QByteArray old = Version115File(source);
    struct Case {
        double version;
        const QByteArray* body;
        QString shown; // empty: accepted
    };
    const Case cases[] = {
        {1.3, &current, {}},
        {1.3009, &current, {}},
        {1.2991, &current, {}},
        {1.15, &old, {}},
        {1.1499, &old, {}},
        {1.1509, &old, {}},
        {1.2, &current, QStringLiteral("1,2")},
        {1.302, &current, QStringLiteral("1,302")},
        {1.148, &old, QStringLiteral("1,148")},
        {2, &current, QStringLiteral("2")},
        {0, &current, QStringLiteral("0")},
        {std::numeric_limits<double>::quiet_NaN(), &current, QStringLiteral("NAN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        messages.ClearCalls();
        ProjectData d = OpenProject();
        const ProjectData before = d;
        const bool accepted = LoadProjectFromBytes(d, WithVersion(*c.body, c.version), test::ProgramDir());
        EXPECT_EQ(IsKnownProjectVersion(c.version), c.shown.isEmpty());
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(messages.Calls().isEmpty());
            EXPECT_TRUE(d.Teachers == source.Teachers);
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(messages.Messages(), QStringList{VersionMessage(c.shown)});
            ExpectSameProject(d, before);
        }
    }
}

TEST(ProjectVersionText, FormatsLikeTheSystemsGeneralNumberFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.2, "1,2"},         {1.3009, "1,3009"}, {2, "2"},     {-0.5, "-0,5"},
        {0.1 + 0.2, "0,3"},   {1e20, "1E20"},     {1.5e-7, "1,5E-7"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {0.0001, "0,0001"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatProjectVersion(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST_F(ProjectFileTest, Version115GivesStandardGradeScalesAndNoBuildingPlans)
{
    const ProjectData source = test::RichProject();
    ProjectData d = OpenProject();
    ASSERT_FALSE(d.SchoolMaps.isEmpty());
    ASSERT_EQ(d.GradeScales.size(), 3);

    ASSERT_TRUE(LoadProjectFromBytes(d, Version115File(source), test::ProgramDir()));
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_TRUE(d.SchoolMaps.isEmpty());
    ProjectData standard;
    RestoreStandardGradeScales(standard);
    EXPECT_TRUE(d.GradeScales == standard.GradeScales);
    EXPECT_TRUE(d.GradeScaleGrades == standard.GradeScaleGrades);
    EXPECT_TRUE(d.Students == source.Students);
    EXPECT_TRUE(d.DocTemplate == source.DocTemplate);
    EXPECT_TRUE(d.Plan == source.Plan);
}

// A version 1.0 file: sections 1 to 8, bare subject names, classes without School.
struct LegacyFile {
    QList<Tnauczyciel> teachers;
    QStringList subjects;
    QList<QList<Tklasa>> cohorts;
    PlanTable plan;
    QList<Tgodzina> hours;
    QList<Tsala> rooms;

    QByteArray Bytes() const
    {
        ByteWriter w;
        w.raw(ProjectFileHeader);
        w.f64(1.0);
        w.u16(quint16(teachers.size()));
        for (const Tnauczyciel& t : teachers)
            Encode(w, t);
        w.u16(quint16(subjects.size()));
        for (const QString& s : subjects)
            w.shortStringImage(s, 80);
        w.u16(quint16(cohorts.size()));
        for (const QList<Tklasa>& cohort : cohorts) {
            w.u16(quint16(cohort.size()));
            for (const Tklasa& k : cohort)
                EncodeLegacy(w, k);
        }
        w.u16(quint16(plan.size()));
        for (const PlanRow& row : plan) {
            w.u16(quint16(row.size()));
            for (const Tkomorka& c : row)
                Encode(w, c);
        }
        w.u16(quint16(hours.size()));
        for (const Tgodzina& h : hours)
            Encode(w, h);
        w.u16(quint16(rooms.size()));
        for (const Tsala& r : rooms)
            Encode(w, r);
        return w.take();
    }
};

TEST_F(ProjectFileTest, Version10StartsFromANewProjectAndAsksForTheSubjectsAgain)
{
    // The stored parts come from a current project: one cohort of 1a, 1b and
    // an elective group, two lesson hours, lessons in columns 0 and 2.
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Religia"))
        .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1})
        .Cohort()
        .Class(QStringLiteral("a"), 20)
        .Curriculum(1, 4)
        .Tutor(0)
        .School(3) // not in a 1.0 file
        .Class(QStringLiteral("b"), 22)
        .Elective(QStringLiteral("Fak"), 1, {{1, 1, 5}, {1, 2, 6}})
        .Room(QStringLiteral("12"), 30)
        .StandardHours(2)
        .Lesson(0, 0, 1, 0, 0)
        .Lesson(3, 2, 2, 0, 0);
    const ProjectData source = f.Build();

    LegacyFile file;
    file.teachers = source.Teachers;
    file.subjects = {QStringLiteral("Wychowawcza"), QStringLiteral("Matematyka"), QStringLiteral("religia"),
                     QStringLiteral("Język polski")};
    file.cohorts = source.Cohorts;
    file.plan = source.Plan;
    file.hours = source.LessonHours;
    file.rooms = source.Rooms;
    const QString path = Path(QStringLiteral("stary.fpl"));
    WriteBytes(path, file.Bytes());

    ProjectData d = OpenProject();
    const SchoolInfoBlock openSchool = d.SchoolInfo;
    ASSERT_TRUE(LoadProject(d, path, test::ProgramDir()));
    EXPECT_EQ(messages.Messages(), QStringList{kLegacyRead});

    // Subjects: the stored names, the palette in order, links 1 except the
    // first and religion.
    const struct {
        const char* name;
        qint32 colour;
        qint32 link;
    } subjects[] = {
        {"Wychowawcza", 0xFF8000, 0}, {"Matematyka", 0xFFFF00, 1}, {"religia", 0x80FF80, 0},
        {"Język polski", 0x008000, 1},
    };
    ASSERT_EQ(d.Subjects.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Subjects[i].ShortName.str(), QString::fromUtf8(subjects[i].name));
        EXPECT_EQ(d.Subjects[i].FullName.str(), QString::fromUtf8(subjects[i].name));
        EXPECT_EQ(d.Subjects[i].Colour, subjects[i].colour);
        EXPECT_EQ(d.Subjects[i].GradeScale, subjects[i].link);
    }

    // Classes as stored, in the main school.
    ASSERT_EQ(d.Cohorts.size(), 1);
    ASSERT_EQ(d.Cohorts[0].size(), 3);
    for (int k = 0; k < 3; ++k) {
        Tklasa expected = source.Cohorts[0][k];
        expected.School = 0;
        EXPECT_TRUE(d.Cohorts[0][k] == expected) << k;
    }
    EXPECT_TRUE(d.Teachers == source.Teachers);
    EXPECT_TRUE(d.Rooms == source.Rooms);
    EXPECT_TRUE(d.LessonHours == source.LessonHours);
    EXPECT_TRUE(d.Plan == source.Plan);
    EXPECT_EQ(d.LessonHourCount, 2);
    EXPECT_EQ(d.CurrentCohort, 1);
    EXPECT_EQ(d.CurrentClass, 1);

    // Everything else is a new project's.
    EXPECT_TRUE(d.Students.isEmpty());
    EXPECT_TRUE(d.SchoolMaps.isEmpty());
    EXPECT_EQ(d.GradeScales.size(), 2);
    EXPECT_EQ(d.DocTemplate.Title.str(), QStringLiteral("nowy wzór"));
    EXPECT_TRUE(d.DocTemplate.Fields.isEmpty());
    EXPECT_TRUE(d.SchoolInfo.Name.isEmpty());
    EXPECT_EQ(d.SchoolInfo.SchoolCount, 0);
    EXPECT_EQ(d.SchoolInfo.IsComplex, 0);
    EXPECT_TRUE(d.SchoolInfo.Schools == openSchool.Schools); // a reset keeps the slots
}

TEST_F(ProjectFileTest, DamagedVersion10FileKeepsTheOpenProject)
{
    LegacyFile file;
    file.subjects = {QStringLiteral("A")};
    QByteArray bytes = file.Bytes();
    bytes[51 + 8 + 2 + 2] = char(81); // a name longer than its 80 characters

    ProjectData d = OpenProject();
    const ProjectData before = d;
    EXPECT_FALSE(LoadProjectFromBytes(d, bytes, test::ProgramDir()));
    EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen}); // no upgrade message
    ExpectSameProject(d, before);
}

// --- the new project ---

struct SubjectRow {
    const char* shortName;
    const char* fullName;
    qint32 colour;
    qint32 link;
};

TEST_F(ProjectFileTest, NewProjectTakesTheShippedSubjects)
{
    const SubjectRow expected[] = {
        {"Godz. wych.", "Godzina wychowawcza", 0xFF8000, 2},
        {"Matematyka", "Matematyka", 0xFFFF00, 1025},
        {"J. polski", "Język polski", 0x80FF80, 1025},
        {"Historia", "Historia", 0x008000, 1025},
        {"Fizyka", "Fizyka", 0x808040, 1025},
        {"Geografia", "Geografia", 0x008080, 1025},
        {"Chemia", "Chemia", 0x004080, 1025},
        {"W.F.", "Wychowanie fizyczne", 0x0080FF, 1025},
        {"W.F. ch", "Wychowanie fizyczne", 0x0000FF, 1025},
        {"W.F. dz", "Wychowanie fizyczne", 0x8080FF, 1025},
        {"W.O.S.", "Wiedza o społeczeństwie", 0xFF0080, 1025},
        {"Z.P.T.", "Zajęcia praktyczno-techniczne", 0xC08080, 1025},
        {"P. O.", "Przysposobienie obronne", 0xC080FF, 1025},
        {"Informatyka", "Informatyka", 0xFF80FF, 1025},
        {"J. angielski", "Język angielski", 0xFF0000, 1025},
        {"J. niemiecki", "Język niemiecki", 0xFF00FF, 1025},
        {"J. francuski", "Język francuski", 0x00FF00, 1025},
        {"J. rosyjski", "Język rosyjski", 0xC0C0C0, 1025},
        {"Plastyka", "Plastyka", 0x000080, 1025},
        {"Muzyka", "Muzyka", 0x800000, 1025},
        {"Religia", "Religia", 0x800080, 1},
    };
    ProjectData d;
    ResetProject(d, test::ProgramDir());
    ASSERT_EQ(d.Subjects.size(), 21);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Subjects[i].ShortName.str(), QString::fromUtf8(expected[i].shortName));
        EXPECT_EQ(d.Subjects[i].FullName.str(), QString::fromUtf8(expected[i].fullName));
        EXPECT_EQ(d.Subjects[i].Colour, expected[i].colour);
        EXPECT_EQ(d.Subjects[i].GradeScale, expected[i].link);
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(ProjectFileTest, DefaultSubjectFileVariants)
{
    const QByteArray comment = QByteArrayLiteral("Komentarz: pierwszy wiersz\r\n");
    const QString longShort(120, QLatin1Char('s'));
    const QString longFull(300, QLatin1Char('f'));
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> make; // writes the folder's defprofil.txt
        QList<SubjectRow> subjects;                       // colours not compared
        QStringList longNames = {};                       // expected short, full when set
    };
    const auto file = [](QByteArray bytes) {
        return [bytes](const QString& folder) { WriteBytes(folder + QStringLiteral("/defprofil.txt"), bytes); };
    };
    const SubjectRow formPeriodLast = {"Godz. wych.", "Godzina wychowawcza", 0, 1};
    const SubjectRow formPeriod = {"Godz. wych.", "Godzina wychowawcza", 0, 2};
    const Case cases[] = {
        {"missing", [](const QString&) {}, {formPeriod}},
        {"comment only", file(comment), {formPeriodLast}},
        {"no colon", file(comment + "bez dwukropka\r\n"), {formPeriod, {"", "bez dwukropka", 0, 1}}},
        {"empty lines and the first colon",
         file(comment + "\r\nA:B\r\n\r\n\r\nC:D:E\r\n\r\n\r\n"),
         {formPeriod, {"A", "B", 0, 1025}, {"C", "D:E", 0, 1}}},
        {"Windows-1250", file(comment + EncodeWin1250(QStringLiteral("Żółw:Język żółwi\r\n"))),
         {formPeriod, {"Żółw", "Język żółwi", 0, 1}}},
        {"last line without break", file(comment + "A:B\r\nC:D"), {formPeriod, {"A", "B", 0, 1025}, {"C", "D", 0, 1}}},
        {"unreadable", [](const QString& folder) { QDir(folder).mkdir(QStringLiteral("defprofil.txt")); },
         {formPeriod}},
        {"names cut to their fields", file(comment + EncodeWin1250(longShort + QLatin1Char(':') + longFull)),
         {formPeriod, {"", "", 0, 1}}, {longShort.left(100), longFull.left(255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        c.make(folder.path());
        ProjectData d;
        ResetProject(d, folder.path());
        ASSERT_EQ(d.Subjects.size(), c.subjects.size());
        for (qsizetype i = 0; i < d.Subjects.size(); ++i) {
            const bool cut = !c.longNames.isEmpty() && i == 1;
            EXPECT_EQ(d.Subjects[i].ShortName.str(),
                      cut ? c.longNames[0] : QString::fromUtf8(c.subjects[i].shortName));
            EXPECT_EQ(d.Subjects[i].FullName.str(), cut ? c.longNames[1] : QString::fromUtf8(c.subjects[i].fullName));
            EXPECT_EQ(d.Subjects[i].GradeScale, c.subjects[i].link) << i;
        }
    }
}

// defprofil.txt with a comment line and `lines` subjects P0, P1, ...
QByteArray DefaultSubjectFile(int lines)
{
    QByteArray bytes = QByteArrayLiteral("Komentarz\r\n");
    for (int i = 0; i < lines; ++i)
        bytes += "P" + QByteArray::number(i) + ":Przedmiot " + QByteArray::number(i) + "\r\n";
    return bytes;
}

TEST_F(ProjectFileTest, ALongDefaultSubjectFileGivesEachSubjectItsOwnColour)
{
    // Every new project reads the file; 70,000 lines must neither take
    // minutes nor run out of colours (the speed itself: bench/).
    QTemporaryDir folder;
    WriteBytes(folder.filePath(QStringLiteral("defprofil.txt")), DefaultSubjectFile(70000));
    ProjectData d;
    ResetProject(d, folder.path());
    ASSERT_EQ(d.Subjects.size(), MaxStoredSubjects);
    QSet<qint32> colours;
    for (const Tprzedmiot& s : d.Subjects)
        colours.insert(s.Colour);
    EXPECT_EQ(colours.size(), d.Subjects.size());
}

TEST_F(ProjectFileTest, DefaultSubjectsStopWhereAProjectIsFullSoItCanBeSaved)
{
    // With the form period, MaxStoredSubjects - 1 lines fill the project.
    struct Case {
        const char* name;
        QByteArray file;
        int subjects;
        bool save = false;
    };
    const int fill = MaxStoredSubjects - 1;
    const Case cases[] = {
        {"at the limit", DefaultSubjectFile(fill), MaxStoredSubjects},
        {"one past", DefaultSubjectFile(fill + 1), MaxStoredSubjects, true},
        {"a million lines", DefaultSubjectFile(fill) + QByteArray("X:Y\r\n").repeated(1000000 - fill),
         MaxStoredSubjects},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        WriteBytes(folder.filePath(QStringLiteral("defprofil.txt")), c.file);
        ProjectData d;
        ResetProject(d, folder.path());
        ASSERT_EQ(d.Subjects.size(), c.subjects);
        // The last subject taken is the list's last, not obligatory.
        const QString last = QStringLiteral("P") + QString::number(c.subjects - 2);
        EXPECT_EQ(d.Subjects.last().ShortName.str(), last);
        EXPECT_EQ(d.Subjects.last().GradeScale, 1);
        EXPECT_EQ(d.Subjects[c.subjects - 2].GradeScale, ObligatorySubjectFlag + 1);
        if (c.save) {
            EXPECT_TRUE(SaveProject(d, Path(QStringLiteral("pelny.fpl"))));
            EXPECT_TRUE(messages.Calls().isEmpty());
        }
    }
}

TEST_F(ProjectFileTest, ResetLeavesANewProject)
{
    ProjectData d = OpenProject();
    d.LessonHourCount = 6;
    const SchoolInfoBlock school = d.SchoolInfo;
    ResetProject(d, test::ProgramDir());

    EXPECT_TRUE(d.Teachers.isEmpty());
    EXPECT_TRUE(d.TeacherOrder.isEmpty());
    EXPECT_TRUE(d.Cohorts.isEmpty());
    EXPECT_TRUE(d.Students.isEmpty());
    EXPECT_TRUE(d.Rooms.isEmpty());
    EXPECT_TRUE(d.SchoolMaps.isEmpty());
    EXPECT_EQ(d.Subjects.size(), 21);
    EXPECT_EQ(d.CurrentCohort, 0);
    EXPECT_EQ(d.CurrentClass, 0);

    ProjectData standard;
    RestoreStandardGradeScales(standard);
    EXPECT_TRUE(d.GradeScales == standard.GradeScales);
    EXPECT_TRUE(d.GradeScaleGrades == standard.GradeScaleGrades);

    Tswiadestwo newTemplate;
    newTemplate.Title = QStringLiteral("nowy wzór");
    newTemplate.Pages = 1;
    newTemplate.Font.Name = QStringLiteral("Times New Roman");
    newTemplate.Font.Size = 12;
    EXPECT_TRUE(d.DocTemplate == newTemplate);

    EXPECT_TRUE(d.SchoolInfo.Name.isEmpty());
    EXPECT_TRUE(d.SchoolInfo.Address.isEmpty());
    EXPECT_TRUE(d.SchoolInfo.Patron.isEmpty());
    EXPECT_EQ(d.SchoolInfo.SchoolCount, 0);
    EXPECT_EQ(d.SchoolInfo.IsComplex, 0);
    EXPECT_TRUE(d.SchoolInfo.Schools == school.Schools);

    EXPECT_TRUE(d.LessonHours == QList<Tgodzina>(LessonHourSlots));
    // The lesson count stays until hours are defined again, and with it the
    // plan's rows per day.
    EXPECT_EQ(d.LessonHourCount, 6);
    EXPECT_EQ(d.HoursPerDay, 6);
    EXPECT_EQ(d.Plan.size(), 7 * 6);
    for (const PlanRow& row : d.Plan)
        EXPECT_TRUE(row.isEmpty());
    EXPECT_TRUE(d.PlanColumns.isEmpty());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(ProjectFileTest, LoadingSelectsTheFirstClassOrNothing)
{
    ProjectData withoutCohorts = SmallProject();
    withoutCohorts.Cohorts.clear();
    const struct {
        const char* name;
        ProjectData stored;
        qint32 selected;
    } cases[] = {
        {"cohorts", SmallProject(), 1},
        {"no cohort", withoutCohorts, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = OpenProject(); // cohort 2, class 1 selected
        ASSERT_TRUE(LoadProjectFromBytes(d, EncodeProject(c.stored), test::ProgramDir()));
        EXPECT_EQ(d.CurrentCohort, c.selected);
        EXPECT_EQ(d.CurrentClass, c.selected);
    }
}

TEST_F(ProjectFileTest, TheChosenBuildingPlanStaysWithinThePlansRead)
{
    ProjectData stored = SmallProject();
    stored.SchoolMaps.resize(2);
    const struct {
        const char* name;
        qint32 chosen;
        qint32 expected;
    } cases[] = {{"within", 1, 1}, {"past the plans read", 5, -1}, {"none", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = OpenProject();
        d.CurrentMapIndex = c.chosen;
        ASSERT_TRUE(LoadProjectFromBytes(d, EncodeProject(stored), test::ProgramDir()));
        EXPECT_EQ(d.CurrentMapIndex, c.expected);
    }
    ProjectData d = OpenProject();
    d.CurrentMapIndex = 0;
    ResetProject(d, test::ProgramDir());
    EXPECT_EQ(d.CurrentMapIndex, -1);
}

// --- refused and damaged files ---

TEST_F(ProjectFileTest, ForeignFilesLeaveTheOpenProjectAndItsSelection)
{
    QByteArray otherHeader = EncodeProject(SmallProject());
    otherHeader[50] = 'x';
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"header differs in its last character", otherHeader},
        {"a text file", QByteArrayLiteral("Matematyka:Matematyka\r\n")},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.ClearCalls();
        const QString path = Path(QStringLiteral("obcy.fpl"));
        WriteBytes(path, c.bytes);
        ProjectData d = OpenProject();
        const ProjectData before = d;
        EXPECT_FALSE(LoadProject(d, path, test::ProgramDir()));
        EXPECT_EQ(messages.Messages(), QStringList{kNotProjectFile});
        ExpectSameProject(d, before);
    }
}

TEST_F(ProjectFileTest, MissingFileChangesNothing)
{
    ProjectData d = OpenProject();
    const ProjectData before = d;
    EXPECT_TRUE(LoadProject(d, Path(QStringLiteral("nie ma.fpl")), test::ProgramDir()));
    EXPECT_TRUE(messages.Calls().isEmpty());
    ExpectSameProject(d, before);
}

TEST_F(ProjectFileTest, FileCutAtAnyLengthIsRefusedAndTheOpenProjectStays)
{
    const QByteArray whole = EncodeProject(SmallProject());
    const ProjectData before = OpenProject();
    ProjectData d = before;
    for (qsizetype n = 0; n < whole.size(); ++n) {
        messages.ClearCalls();
        const bool accepted = LoadProjectFromBytes(d, whole.first(n), test::ProgramDir());
        const QString expected = n < 51 ? kNotProjectFile : kCannotOpen;
        if (accepted || messages.Messages() != QStringList{expected}) {
            ADD_FAILURE() << "cut at " << n << " of " << whole.size() << ": accepted " << accepted << ", "
                          << messages.Texts().join(QLatin1Char('|')).toStdString();
            break;
        }
    }
    ExpectSameProject(d, before);

    // The same through real files at the interesting places.
    for (qsizetype n : {qsizetype(0), qsizetype(50), qsizetype(51), qsizetype(58), qsizetype(59),
                        whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(n);
        messages.ClearCalls();
        WriteBytes(Path(QStringLiteral("cut.fpl")), whole.first(n));
        EXPECT_FALSE(LoadProject(d, Path(QStringLiteral("cut.fpl")), test::ProgramDir()));
        EXPECT_EQ(messages.Messages().size(), 1);
    }
    ExpectSameProject(d, before);

    // Bytes after the last section are damage too, in every version, and
    // a file exactly as long as its sections is read.
    const QByteArray old = Version115File(SmallProject());
    const QByteArray legacy = LegacyFile().Bytes();
    const struct {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } ends[] = {
        {"1.3 whole", whole, true},
        {"1.3 and one byte", whole + QByteArray(1, '\0'), false},
        {"1.3 and seven bytes", whole + QByteArray(7, '\x01'), false},
        {"1.15 whole", old, true},
        {"1.15 and one byte", old + QByteArray(1, '\0'), false},
        {"1.3 read as 1.15", WithVersion(whole, 1.15), false},
        {"1.0 whole", legacy, true},
        {"1.0 and one byte", legacy + QByteArray(1, '\0'), false},
        {"1.3 read as 1.0", WithVersion(whole, 1.0), false},
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.name);
        messages.ClearCalls();
        ProjectData open = before;
        EXPECT_EQ(LoadProjectFromBytes(open, c.bytes, test::ProgramDir()), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
            ExpectSameProject(open, before);
        }
    }
}

// A count one too high makes the sections after it read the wrong bytes:
// whatever the reading then makes of them, the file is refused and the open
// project stays, never a project with most of its lists gone.
TEST_F(ProjectFileTest, ACountOneTooHighIsRefusedWhereverItIs)
{
    const ProjectData stored = test::RichProject();
    const QByteArray whole = EncodeProject(stored);
    const qsizetype teachers = ProjectFileHeader.size() + 8;
    const qsizetype subjects = teachers + 2 + stored.Teachers.size() * Tnauczyciel::EncodedSize;
    const qsizetype cohorts = subjects + 2 + stored.Subjects.size() * Tprzedmiot::EncodedSize;
    const ProjectData before = OpenProject();
    for (const qsizetype at : {teachers, subjects, cohorts}) {
        SCOPED_TRACE(at);
        QByteArray bytes = whole;
        ByteWriter count;
        count.u16(quint16(le::U16(bytes.constData() + at) + 1));
        bytes.replace(at, 2, count.bytes());
        messages.ClearCalls();
        ProjectData d = before;
        EXPECT_FALSE(LoadProjectFromBytes(d, bytes, test::ProgramDir()));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
        ExpectSameProject(d, before);
    }
}

TEST_F(ProjectFileTest, CountsTheDataCannotHoldAreDamage)
{
    struct Case {
        const char* name;
        std::function<void(ProjectData&)> change;
        bool accepted;
    };
    const auto cohorts = [](int n) {
        return [n](ProjectData& d) { d.Cohorts = QList<QList<Tklasa>>(n, QList<Tklasa>(1)); };
    };
    const auto classes = [](int n) { return [n](ProjectData& d) { d.Cohorts = {QList<Tklasa>(n)}; }; };
    const auto rows = [](int n) { return [n](ProjectData& d) { d.Plan = PlanTable(n, PlanRow(1)); }; };
    const auto cells = [](int n) { return [n](ProjectData& d) { d.Plan = PlanTable(1, PlanRow(n)); }; };
    const auto hours = [](int n) { return [n](ProjectData& d) { d.LessonHours.resize(n); }; };
    const Case cases[] = {
        {"20 cohorts", cohorts(MaxCohorts), true},
        {"21 cohorts", cohorts(MaxCohorts + 1), false},
        {"50 classes in a cohort", classes(MaxClassesPerCohort), true},
        {"51 classes in a cohort", classes(MaxClassesPerCohort + 1), false},
        {"210 plan rows", rows(210), true},
        {"211 plan rows", rows(211), false},
        {"1000 cells in a row", cells(1000), true},
        {"1001 cells in a row", cells(1001), false},
        {"30 lesson hours", hours(30), true},
        {"29 lesson hours", hours(29), true},
        {"31 lesson hours", hours(31), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.ClearCalls();
        ProjectData stored = SmallProject();
        c.change(stored);
        ProjectData d = OpenProject();
        const ProjectData before = d;
        EXPECT_EQ(LoadProjectFromBytes(d, EncodeProject(stored), test::ProgramDir()), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.Calls().isEmpty());
            EXPECT_EQ(d.LessonHours.size(), LessonHourSlots);
        } else {
            EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
            ExpectSameProject(d, before);
        }
    }
}

TEST_F(ProjectFileTest, TemplateFieldEdgesOffAnySheetAreDamage)
{
    struct Case {
        const char* name;
        double bottom;
        bool accepted;
    };
    const Case cases[] = {
        {"10 km", MaxFieldPositionMm, true},
        {"1e20 mm", 1e20, false},
        {"minus infinity", -std::numeric_limits<double>::infinity(), false},
        {"no number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.ClearCalls();
        ProjectData stored = SmallProject();
        ASSERT_FALSE(stored.DocTemplate.Fields.isEmpty());
        stored.DocTemplate.Fields[0].Bottom = c.bottom;
        ProjectData d = OpenProject();
        const ProjectData before = d;
        EXPECT_EQ(LoadProjectFromBytes(d, EncodeProject(stored), test::ProgramDir()), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.Calls().isEmpty());
            EXPECT_EQ(d.DocTemplate.Fields[0].Bottom, c.bottom);
        } else {
            EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
            ExpectSameProject(d, before);
        }
    }
}

TEST_F(ProjectFileTest, FewerLessonHoursArePaddedWithUndefinedOnes)
{
    ProjectData stored = SmallProject();
    stored.LessonHours.resize(2);
    ProjectData d;
    ASSERT_TRUE(LoadProjectFromBytes(d, EncodeProject(stored), test::ProgramDir()));
    ASSERT_EQ(d.LessonHours.size(), LessonHourSlots);
    EXPECT_TRUE(d.LessonHours.first(2) == stored.LessonHours);
    EXPECT_TRUE(d.LessonHours.sliced(2) == QList<Tgodzina>(LessonHourSlots - 2));
    EXPECT_EQ(d.LessonHourCount, 1);
}

// --- saves that fail ---

// Passes on the first `limit` bytes, then fails.
class FailingWriter : public ProjectWriter {
public:
    explicit FailingWriter(qsizetype limit) : left_(limit) {}
    bool Write(QIODevice& file, QByteArrayView bytes) override
    {
        const qsizetype n = std::min(left_, bytes.size());
        left_ -= n;
        return ProjectWriter::Write(file, bytes.first(n)) && n == bytes.size();
    }

private:
    qsizetype left_;
};

TEST_F(ProjectFileTest, SaveFailingPartWayLeavesThePreviousFile)
{
    const QString path = Path(QStringLiteral("projekt.fpl"));
    ProjectData previous = SmallProject();
    ASSERT_TRUE(SaveProject(previous, path));
    const QByteArray old = ReadBytes(path);

    ProjectData d = test::RichProject();
    const qsizetype size = EncodeProject(d).size();
    for (qsizetype limit : {qsizetype(0), qsizetype(1), qsizetype(51), size / 2, size - 1}) {
        SCOPED_TRACE(limit);
        messages.ClearCalls();
        FailingWriter writer(limit);
        EXPECT_FALSE(SaveProject(d, path, writer));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("projekt.fpl")}); // no half-written file left
    }

    // A writer that lets everything through saves.
    messages.ClearCalls();
    FailingWriter enough(size);
    EXPECT_TRUE(SaveProject(d, path, enough));
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(ReadBytes(path), EncodeProject(d));

    // A file of several megabytes goes out in pieces: a failure in a later
    // piece still leaves the previous file.
    const QByteArray previousFile = ReadBytes(path);
    d.Plan = PlanTable(210, PlanRow(150));
    const qsizetype bigSize = EncodeProject(d).size();
    ASSERT_GT(bigSize, 3 * 1024 * 1024);
    for (qsizetype limit : {qsizetype(1024 * 1024 + 1), bigSize - 1}) {
        SCOPED_TRACE(limit);
        messages.ClearCalls();
        FailingWriter writer(limit);
        EXPECT_FALSE(SaveProject(d, path, writer));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
        EXPECT_EQ(ReadBytes(path), previousFile);
        EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("projekt.fpl")});
    }
    messages.ClearCalls();
    ASSERT_TRUE(SaveProject(d, path));
    EXPECT_EQ(ReadBytes(path), EncodeProject(d));
}

TEST_F(ProjectFileTest, UnwritableTargetsGiveTheMessage)
{
    // Tests run as root, which no permission stops: these paths fail for anyone.
    WriteBytes(Path(QStringLiteral("plik")), QByteArrayLiteral("zwykły plik"));
    QDir(dir.path()).mkdir(QStringLiteral("folder.fpl"));
    const QString targets[] = {
        Path(QStringLiteral("plik/projekt.fpl")),    // inside a regular file
        Path(QStringLiteral("brak/projekt.fpl")),    // inside a missing folder
        Path(QStringLiteral("folder.fpl")),          // a folder
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        messages.ClearCalls();
        ProjectData d = SmallProject();
        ASSERT_FALSE(d.DocTemplate.Fields.isEmpty());
        d.DocTemplate.Fields[0].Selected = 1;
        class CountingWriter : public ProjectWriter {
        public:
            void BeforeWrite(ProjectData&) override { ++beforeSave; }
            int beforeSave = 0;
        } writer;
        EXPECT_FALSE(SaveProject(d, target, writer));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
        // A save that cannot start leaves the designer's selection as it was.
        EXPECT_EQ(writer.beforeSave, 0);
        EXPECT_EQ(d.DocTemplate.Fields[0].Selected, 1);
    }
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("plik"))), QByteArray("zwykły plik"));
    EXPECT_TRUE(QDir(Path(QStringLiteral("folder.fpl"))).isEmpty());
}

// A folder that lets the project file be written but no new file be made.
class RefusingFolder : public ProjectWriter {
public:
    int CreateNewFile(int, const char*, mode_t) override
    {
        errno = EACCES;
        return -1;
    }
    void SavingInPlace() override { ++inPlace; }
    int inPlace = 0;
};

// A folder that refuses new files and a file that takes only the first
// `limit` bytes written: a save in place cut short.
class CutInPlace : public FailingWriter {
public:
    using FailingWriter::FailingWriter;
    int CreateNewFile(int, const char*, mode_t) override
    {
        errno = EACCES;
        return -1;
    }
};

TEST_F(ProjectFileTest, WhereTheFolderRefusesANewFileAWritableFileIsWrittenInPlace)
{
    const QString path = Path(QStringLiteral("projekt.fpl"));
    ProjectData small = SmallProject();
    ASSERT_TRUE(SaveProject(small, path));
    RefusingFolder folder;
    // Longer, then shorter than what the file holds: the file ends where the project does.
    ProjectData rich = test::RichProject();
    for (ProjectData* d : {&rich, &small}) {
        messages.ClearCalls();
        EXPECT_TRUE(SaveProject(*d, path, folder));
        EXPECT_TRUE(messages.Calls().isEmpty());
        EXPECT_EQ(ReadBytes(path), EncodeProject(*d));
        EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("projekt.fpl")});
    }
    EXPECT_EQ(folder.inPlace, 2);

    // No file to write into, or one that is no regular file: nothing is made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("kolejka.fpl"))).constData(), 0600), 0);
    for (const QString& name : {QStringLiteral("nowy.fpl"), QStringLiteral("kolejka.fpl")}) {
        SCOPED_TRACE(name.toStdString());
        messages.ClearCalls();
        EXPECT_FALSE(SaveProject(small, Path(name), folder));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{QStringLiteral("kolejka.fpl"), QStringLiteral("projekt.fpl")}));
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("kolejka.fpl"))).isFile());
}

TEST_F(ProjectFileTest, AFolderWithoutWriteAccessStillTakesASaveOfItsWritableFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder; the same save through a refusing folder is tested above";
    const QString sub = Path(QStringLiteral("wspolny"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString path = sub + QStringLiteral("/projekt.fpl");
    ProjectData small = SmallProject();
    ASSERT_TRUE(SaveProject(small, path));
    ASSERT_TRUE(QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ProjectData rich = test::RichProject();
    const bool saved = SaveProject(rich, path);
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(ReadBytes(path), EncodeProject(rich));
    EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("projekt.fpl")});
}

// Records the folder syncs and what the file held at each.
class WatchedSync : public ProjectWriter {
public:
    explicit WatchedSync(QString path, bool fail = false) : path_(std::move(path)), fail_(fail) {}
    bool SyncFolder(int folder) override
    {
        folders << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(folder)).symLinkTarget();
        bytesAtSync << ReadBytes(path_);
        return !fail_ && ProjectWriter::SyncFolder(folder);
    }
    QStringList folders;
    QList<QByteArray> bytesAtSync;

private:
    QString path_;
    bool fail_;
};

TEST_F(ProjectFileTest, TheFolderIsSyncedOnceTheNewFileHasTheName)
{
    const QString path = Path(QStringLiteral("projekt.fpl"));
    ProjectData small = SmallProject();
    ASSERT_TRUE(SaveProject(small, path));
    ProjectData rich = test::RichProject();
    WatchedSync sync(path);
    EXPECT_TRUE(SaveProject(rich, path, sync));
    EXPECT_EQ(sync.folders, QStringList{QFileInfo(dir.path()).canonicalFilePath()});
    EXPECT_EQ(sync.bytesAtSync, QList<QByteArray>{EncodeProject(rich)});
    EXPECT_TRUE(messages.Calls().isEmpty());

    // A folder that cannot be synced cannot promise the save.
    WatchedSync failing(path, true);
    EXPECT_FALSE(SaveProject(small, path, failing));
    EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
}

// A save killed half-way leaves its new file beside the project. The next
// complete save in the folder removes such leftovers, by their names' form
// alone and only while nothing holds their lock: a save still writing (in
// another process, or a thread with a file of its own) holds it to the end.
// Links, folders and other names are left as they are.
TEST_F(ProjectFileTest, ACompleteSaveRemovesWhatCutSavesLeftButNoFileASaveIsWriting)
{
    const QString path = Path(QStringLiteral("plan.fpl"));
    ProjectData d = test::RichProject();
    ASSERT_TRUE(SaveProject(d, path));
    QDir folder(dir.path());
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("cel"));
    WriteBytes(target, "cel");

    struct Leftover {
        const char* name;
        enum { Killed, Locked, Link, Folder } kind;
        bool removed;
    };
    const Leftover leftovers[] = {
        {".~quibabc123", Leftover::Killed, true},  {".~quib000000", Leftover::Killed, true},
        {".~quibzzzzzz", Leftover::Locked, false}, {".~quibABCDEF", Leftover::Killed, false},
        {".~quibabc12", Leftover::Killed, false},  {".~quibabc1234", Leftover::Killed, false},
        {"~quibabc123", Leftover::Killed, false},  {".~quiblink01", Leftover::Link, false},
        {".~quibdir001", Leftover::Folder, false},
    };
    std::vector<int> locks;
    for (const Leftover& l : leftovers) {
        const QString at = Path(QString::fromLatin1(l.name));
        switch (l.kind) {
        case Leftover::Killed:
        case Leftover::Locked:
            WriteBytes(at, QByteArray(100000, 'x'));
            if (l.kind == Leftover::Locked) {
                const int fd = ::open(QFile::encodeName(at).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
                locks.push_back(fd);
            }
            break;
        case Leftover::Link:
            ASSERT_TRUE(QFile::link(target, at));
            break;
        case Leftover::Folder:
            ASSERT_TRUE(folder.mkdir(QString::fromLatin1(l.name)));
            break;
        }
    }

    // A save in another process, stopped after its first megabyte as a save
    // to a slow stick is, then killed.
    const QStringList beforeChild = FilesInDir();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        class Stopping : public ProjectWriter {
        public:
            explicit Stopping(int fd) : fd_(fd) {}
            bool Write(QIODevice& file, QByteArrayView bytes) override
            {
                const bool wrote = ProjectWriter::Write(file, bytes);
                (void)!::write(fd_, "!", 1);
                for (;;)
                    ::pause();
                return wrote;
            }

        private:
            int fd_;
        } stopping(ready[1]);
        ProjectData big = ProjectLargerThanTheReadWindow();
        SaveProject(big, Path(QStringLiteral("inny.fpl")), stopping);
        ::_exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    QStringList writing = FilesInDir();
    for (const QString& name : beforeChild)
        writing.removeAll(name);
    ASSERT_EQ(writing.size(), 1) << writing.join(QLatin1Char(' ')).toStdString();
    const auto present = [this](const char* name) {
        const QFileInfo info(Path(QString::fromLatin1(name)));
        return info.exists() || info.isSymLink();
    };

    // While it writes, a complete save leaves its file.
    d.Teachers.removeLast();
    ASSERT_TRUE(SaveProject(d, path));
    EXPECT_TRUE(QFileInfo::exists(Path(writing[0]))) << "the file of a running save is kept";
    for (const Leftover& l : leftovers)
        EXPECT_EQ(present(l.name), !l.removed) << l.name;
    EXPECT_TRUE(ReadBytes(target) == "cel");
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral(".~quibdir001"))).isDir());

    // Killed, its file goes with the next save; the lock released, so does
    // the other.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (const int fd : locks)
        ::close(fd);
    EXPECT_TRUE(QFileInfo::exists(Path(writing[0])));
    ASSERT_TRUE(SaveProject(d, path));
    EXPECT_FALSE(QFileInfo::exists(Path(writing[0])));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral(".~quibzzzzzz"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("inny.fpl"))));
    ProjectData loaded;
    ASSERT_TRUE(LoadProject(loaded, path, test::ProgramDir()));
    ExpectSameStoredData(loaded, d);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// A disk of `capacity` bytes in all: a write that would make the files of
// the folder hold more fails as a full disk does. `during` runs before the
// first write, as another program's save beside this one would.
class SmallDisk : public ProjectWriter {
public:
    SmallDisk(QString folder, qint64 capacity, std::function<void()> during = {})
        : folder_(std::move(folder)), capacity_(capacity), during_(std::move(during))
    {
    }
    bool Write(QIODevice& file, QByteArrayView bytes) override
    {
        if (std::exchange(first_, false) && during_)
            during_();
        qint64 used = 0;
        for (const QFileInfo& f : QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            used += f.size();
        if (used + bytes.size() > capacity_) {
            errno = ENOSPC;
            return false;
        }
        return ProjectWriter::Write(file, bytes);
    }
    void SaveFailed(int error) override
    {
        errors.append(error);
        ProjectWriter::SaveFailed(error);
    }
    void BeforeWrite(ProjectData&) override { ++attempts; }
    QList<int> errors;
    int attempts = 0;

private:
    QString folder_;
    qint64 capacity_;
    std::function<void()> during_;
    bool first_ = true;
};

// A stick with room for the project twice over and little more: a save
// killed half-way left a copy that takes the room of the next. Its
// leftover goes before the new copy is made, and one that turns up while
// the save writes (another program's save beside it, killed) goes when the
// disk is found full, and the save is tried once more. A leftover that
// another save still writes (locked) is left, and the save fails with the
// message, the old file whole.
TEST_F(ProjectFileTest, ALeftoverOfACutSaveNeverTakesTheRoomASaveNeeds)
{
    ProjectData d = test::RichProject();
    d.Plan = PlanTable(210, PlanRow(20));
    const qint64 size = EncodeProject(d).size();
    struct Case {
        const char* what;
        bool leftoverBefore;
        bool locked;
        bool leftoverDuring;
        qint64 capacity;
        bool saved;
        int attempts; // a second only where the disk was found full and room was made
    };
    const Case cases[] = {
        {"a killed save's copy", true, false, false, 2 * size + size / 4, true, 1},
        {"a copy still being written", true, true, false, 2 * size + size / 4, false, 1},
        {"a killed save's copy turns up while writing", false, false, true, 2 * size + size / 4, true, 2},
        {"no leftover, too small a disk", false, false, false, size + size / 2, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir stick(Path(QStringLiteral("stick%1").arg(++n)));
        ASSERT_TRUE(stick.mkpath(QStringLiteral(".")));
        const QString path = stick.filePath(QStringLiteral("plan.fpl"));
        ProjectData old = SmallProject();
        old.Plan = d.Plan;
        ASSERT_TRUE(SaveProject(old, path));
        const QByteArray oldBytes = ReadBytes(path);
        const QString leftover = stick.filePath(QStringLiteral(".~quibk1ll3d"));
        int lock = -1;
        const auto leave = [&] {
            WriteBytes(leftover, QByteArray(size - size / 8, 'x'));
            if (c.locked) {
                lock = ::open(QFile::encodeName(leftover).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
            }
        };
        if (c.leftoverBefore)
            leave();
        messages.ClearCalls();
        SmallDisk disk(stick.path(), c.capacity, c.leftoverDuring ? std::function<void()>(leave) : nullptr);

        EXPECT_EQ(SaveProject(d, path, disk), c.saved);
        EXPECT_EQ(disk.attempts, c.attempts);

        if (c.saved) {
            EXPECT_TRUE(ReadBytes(path) == EncodeProject(d));
            EXPECT_TRUE(messages.Calls().isEmpty());
            EXPECT_EQ(stick.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.fpl")});
        } else {
            EXPECT_TRUE(ReadBytes(path) == oldBytes) << "the old file whole";
            EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
            EXPECT_EQ(disk.errors, QList<int>{ENOSPC});
            QStringList left{QStringLiteral("plan.fpl")};
            if (c.locked)
                left.prepend(QStringLiteral(".~quibk1ll3d"));
            EXPECT_EQ(stick.entryList(QDir::Files | QDir::Hidden), left) << "no copy of its own left";
        }
        if (lock >= 0)
            ::close(lock);
    }
}

// Only a folder that refuses new files has its file written in place: a new
// file that cannot be made for lack of room, a quota or a failing disk fails
// the save and leaves the old file as it was, which in place it would not.
TEST_F(ProjectFileTest, OnlyAFolderRefusingNewFilesHasItsFileWrittenInPlace)
{
    const QString path = Path(QStringLiteral("projekt.fpl"));
    ProjectData small = SmallProject();
    ProjectData rich = test::RichProject();
    struct Case {
        int error;
        bool inPlace;
    };
    for (const Case c : {Case{EACCES, true}, Case{EPERM, true}, Case{ENOSPC, false}, Case{EDQUOT, false},
                         Case{EIO, false}, Case{EMFILE, false}}) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(SaveProject(small, path));
        const QByteArray old = ReadBytes(path);
        class NoNewFile : public ProjectWriter {
        public:
            explicit NoNewFile(int error) : error_(error) {}
            int CreateNewFile(int, const char*, mode_t) override
            {
                errno = error_;
                return -1;
            }
            void SaveFailed(int error) override
            {
                failed = error;
                ProjectWriter::SaveFailed(error);
            }
            int failed = 0;

        private:
            int error_;
        } folder(c.error);
        messages.ClearCalls();
        EXPECT_EQ(SaveProject(rich, path, folder), c.inPlace);
        if (c.inPlace) {
            EXPECT_TRUE(ReadBytes(path) == EncodeProject(rich));
        } else {
            EXPECT_TRUE(ReadBytes(path) == old);
            EXPECT_EQ(folder.failed, c.error);
            EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
        }
        EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("projekt.fpl")});
    }
}

// The same on a real disk of fixed size (a 2 MB tmpfs in a mount namespace
// of this test's own, where the system allows one): a killed save's copy
// fills the disk, and the next save still fits.
TEST_F(ProjectFileTest, OnARealFullDiskAKilledSavesCopyGivesWayToTheNextSave)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of its own here";
    const QString mountPoint = Path(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (::mount("quib-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no tmpfs of a fixed size here";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    ProjectData d = test::RichProject();
    d.Plan = PlanTable(210, PlanRow(40)); // about 870 KB
    const qsizetype size = EncodeProject(d).size();
    ASSERT_GT(size, 800 * 1024);
    ASSERT_LT(size, 1000 * 1024);
    const QString path = mountPoint + QStringLiteral("/plan.fpl");
    ASSERT_TRUE(SaveProject(d, path));
    // What a save killed half-way leaves, and all the room there was.
    const QString leftover = mountPoint + QStringLiteral("/.~quibk1ll3d");
    {
        QFile fill(leftover);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (fill.write(block) == block.size()) {
        }
    }
    ASSERT_GT(QFileInfo(leftover).size(), size / 2);

    d.Teachers.removeLast();
    EXPECT_TRUE(SaveProject(d, path));
    EXPECT_TRUE(messages.Calls().isEmpty()) << messages.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ReadBytes(path) == EncodeProject(d));
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

// A save in place cut short at any point leaves the old file whole or a
// file refused at the next open as no project file; never one that loads as
// something it never was. The header is blanked first and written last.
TEST_F(ProjectFileTest, ASaveInPlaceCutShortIsRefusedAtTheNextOpen)
{
    const QString path = Path(QStringLiteral("projekt.fpl"));
    ProjectData small = SmallProject();
    ProjectData rich = test::RichProject();
    const qsizetype header = ProjectFileHeader.size();
    for (ProjectData* saved : {&rich, &small}) {
        ProjectData& other = saved == &rich ? small : rich;
        const qsizetype size = EncodeProject(*saved).size();
        // The blank header, the body's first and last bytes, the header.
        for (const qsizetype limit : {qsizetype(0), qsizetype(1), header, header + 1, header + size / 2,
                                      header + size - header - 1, header + size - header, size + header - 1}) {
            SCOPED_TRACE(limit);
            ASSERT_TRUE(SaveProject(other, path));
            const QByteArray old = ReadBytes(path);
            messages.ClearCalls();
            CutInPlace cut(limit);
            EXPECT_FALSE(SaveProject(*saved, path, cut));
            EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
            const QByteArray left = ReadBytes(path);
            if (left == old)
                continue; // nothing reached the file
            messages.ClearCalls();
            ProjectData open = SmallProject();
            EXPECT_FALSE(LoadProject(open, path, test::ProgramDir()));
            EXPECT_EQ(messages.Messages(), QStringList{kNotProjectFile});
        }
        // Uncut, the file is the new project.
        CutInPlace whole(std::numeric_limits<qsizetype>::max());
        EXPECT_TRUE(SaveProject(*saved, path, whole));
        EXPECT_EQ(ReadBytes(path), EncodeProject(*saved));
    }

    // A list too long for its count is refused before the old file is touched.
    ASSERT_TRUE(SaveProject(small, path));
    const QByteArray old = ReadBytes(path);
    ProjectData tooMany = SmallProject();
    tooMany.Rooms.resize(65536);
    RefusingFolder folder;
    messages.ClearCalls();
    EXPECT_FALSE(SaveProject(tooMany, path, folder));
    EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
    EXPECT_EQ(ReadBytes(path), old);
}

// The new file has a short name of its own in the folder, so a project
// whose name is as long as the folder allows (255 bytes) is saved, and saved
// again over itself, like any other.
TEST_F(ProjectFileTest, ANameAsLongAsTheFolderAllowsIsSaved)
{
    for (const int length : {248, 249, 254, 255}) {
        SCOPED_TRACE(length);
        // Two-byte letters too: the limit counts bytes.
        const QString name = QString(length - 4 - 2, QLatin1Char('p')) + QStringLiteral("ł.fpl");
        ASSERT_EQ(QFile::encodeName(name).size(), length);
        const QString path = Path(name);
        ProjectData small = SmallProject();
        ProjectData rich = test::RichProject();
        messages.ClearCalls();
        EXPECT_TRUE(SaveProject(small, path));
        EXPECT_TRUE(SaveProject(rich, path));
        EXPECT_TRUE(messages.Calls().isEmpty());
        EXPECT_EQ(ReadBytes(path), EncodeProject(rich));
        EXPECT_EQ(FilesInDir(), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
    // One byte more is a name no folder holds.
    const QString tooLong = Path(QString(252, QLatin1Char('p')) + QStringLiteral(".fpl"));
    ProjectData small = SmallProject();
    messages.ClearCalls();
    EXPECT_FALSE(SaveProject(small, tooLong));
    EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
    EXPECT_TRUE(FilesInDir().isEmpty());
}

// A link to a project file is saved through: the link stays and its file
// takes the new project, with the permissions it had.
TEST_F(ProjectFileTest, ALinkToAProjectIsSavedThroughItsFile)
{
    const QString file = Path(QStringLiteral("prawdziwy.fpl"));
    const QString link = Path(QStringLiteral("skrot.fpl"));
    ProjectData small = SmallProject();
    ASSERT_TRUE(SaveProject(small, file));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(file, link));
    ProjectData rich = test::RichProject();
    EXPECT_TRUE(SaveProject(rich, link));
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(file), EncodeProject(rich));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
}

TEST_F(ProjectFileTest, ListsBeyondTheir16BitCountAreNeverWrittenWrapped)
{
    const QString path = Path(QStringLiteral("projekt.fpl"));
    ProjectData previous = SmallProject();
    ASSERT_TRUE(SaveProject(previous, path));
    const QByteArray old = ReadBytes(path);

    const struct {
        const char* name;
        std::function<void(ProjectData&)> grow;
    } cases[] = {
        {"65536 rooms", [](ProjectData& d) { d.Rooms.resize(65536); }},
        {"65536 students", [](ProjectData& d) { d.Students.resize(65536); }},
        {"65536 cells in a plan row", [](ProjectData& d) { d.Plan[0].resize(65536); }},
        {"65536 grades in a scale", [](ProjectData& d) { d.GradeScaleGrades[0].resize(65536); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.ClearCalls();
        ProjectData d = SmallProject();
        c.grow(d);
        EXPECT_FALSE(SaveProject(d, path));
        EXPECT_EQ(messages.Messages(), QStringList{kCannotSave});
        EXPECT_EQ(ReadBytes(path), old);
    }

    // The largest count that fits is written and read back whole.
    messages.ClearCalls();
    ProjectData d = SmallProject();
    d.Rooms.resize(65535);
    d.Rooms.last().Symbol = QStringLiteral("ost");
    ASSERT_TRUE(SaveProject(d, path));
    ProjectData loaded;
    ASSERT_TRUE(LoadProject(loaded, path, test::ProgramDir()));
    EXPECT_EQ(loaded.Rooms.size(), 65535);
    EXPECT_EQ(loaded.Rooms.last().Symbol.str(), QStringLiteral("ost"));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// --- the fuzzer's seeds ---

TEST_F(ProjectFileTest, CommittedFuzzSeedsAreValidFilesOfEachVersion)
{
    const QDir seeds(test::SourceDir() + QStringLiteral("/fuzz/seeds"));
    const struct {
        const char* file;
        QStringList shown;
    } cases[] = {
        {"v13.fpl", {}},
        {"v115.fpl", {}},
        {"v10.fpl", {kLegacyRead}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        messages.ClearCalls();
        const QString path = seeds.filePath(QString::fromUtf8(c.file));
        ASSERT_TRUE(QFile::exists(path));
        ProjectData d;
        EXPECT_TRUE(LoadProject(d, path, QString()));
        EXPECT_EQ(messages.Messages(), c.shown);
        EXPECT_FALSE(d.Teachers.isEmpty());
    }
}

// --- a load in parts ---

// What a load made of an open project: taken or refused, the messages, the
// data set after it.
struct LoadOutcome {
    bool accepted = false;
    QStringList messages;
    ProjectData data;
};

// A load in parts, by helper threads or one part after another, gives what
// reading every section whole gives: the data set, the refusal and its
// message.
class ProjectLoadPartsTest : public ProjectFileTest {
protected:
    static constexpr ProjectLoadParts kInParts[] = {
        {false, 0},   // every section cut, the parts done one after another
        {true, 0},    // every section cut, side by side
        {true, 4096}, // only sections of 4 KB and more cut
        {},           // as the program loads
    };

    LoadOutcome Load(const QByteArray& bytes, const ProjectLoadParts& parts, bool fromFile)
    {
        messages.ClearCalls();
        LoadOutcome out;
        out.data = open_;
        if (fromFile) {
            WriteBytes(Path(QStringLiteral("czesci.fpl")), bytes);
            out.accepted = LoadProject(out.data, Path(QStringLiteral("czesci.fpl")), test::ProgramDir(), parts);
        } else {
            out.accepted = LoadProjectFromBytes(out.data, bytes, test::ProgramDir(), parts);
        }
        out.messages = messages.Messages();
        return out;
    }

    // The file read whole, then in parts the first way only or every way
    // (on a large file only those with helpers). True when they agree; the
    // first difference is reported.
    bool Compare(const QByteArray& bytes, const std::string& what, bool everyWay, bool fromFile)
    {
        const LoadOutcome whole = Load(bytes, WholeSections, false);
        for (const ProjectLoadParts& parts : kInParts) {
            if (everyWay && bytes.size() > (qsizetype(1) << 20) && !parts.SideBySide)
                continue;
            const LoadOutcome split = Load(bytes, parts, fromFile);
            const std::string way = what + (parts.SideBySide ? ", side by side" : ", in turn") + ", cut from "
                + std::to_string(parts.MinSplitBytes) + (fromFile ? ", file" : ", bytes");
            if (split.accepted != whole.accepted || split.messages != whole.messages) {
                ADD_FAILURE() << way << ": accepted " << split.accepted << " instead of " << whole.accepted << ", "
                              << split.messages.join(QLatin1Char('|')).toStdString();
                return false;
            }
            if (!(split.accepted ? SameProject(split.data, whole.data) : Untouched(split.data))) {
                ADD_FAILURE() << way << ": another data set";
                return false;
            }
            if (!everyWay)
                break;
        }
        return true;
    }

private:
    static bool SameProject(const ProjectData& a, const ProjectData& b)
    {
        return a.Teachers == b.Teachers && a.Subjects == b.Subjects && a.Cohorts == b.Cohorts && a.Plan == b.Plan
            && a.LessonHours == b.LessonHours && a.Rooms == b.Rooms && a.Students == b.Students
            && a.SchoolInfo == b.SchoolInfo && a.DocTemplate == b.DocTemplate && a.SchoolMaps == b.SchoolMaps
            && a.GradeScales == b.GradeScales && a.GradeScaleGrades == b.GradeScaleGrades
            && a.PlanColumns == b.PlanColumns && a.TeacherOrder == b.TeacherOrder
            && a.CurrentCohort == b.CurrentCohort && a.LessonHourCount == b.LessonHourCount;
    }
    // A refused file leaves the open project's very lists.
    bool Untouched(const ProjectData& d) const
    {
        return d.Teachers.constData() == open_.Teachers.constData()
            && d.Cohorts.constData() == open_.Cohorts.constData() && d.Plan.constData() == open_.Plan.constData()
            && d.Students.constData() == open_.Students.constData() && d.SchoolInfo == open_.SchoolInfo
            && d.CurrentCohort == open_.CurrentCohort;
    }

    const ProjectData open_ = OpenProject();
};

// A small file of every version, cut and damaged at every byte of the plan
// and of the students, at the counts before the plan and at one place in 23
// elsewhere: in parts one after another, some places also in the other ways.
TEST_F(ProjectLoadPartsTest, ASmallFileCutOrDamagedAnywhere)
{
    const ProjectData smallProject = SmallProject();
    const QByteArray small = EncodeProject(smallProject);
    ASSERT_EQ(smallProject.Cohorts.size(), 1);
    const qsizetype cohorts = ProjectFileHeader.size() + 8 + 2 + smallProject.Teachers.size() * Tnauczyciel::EncodedSize
        + 2 + smallProject.Subjects.size() * Tprzedmiot::EncodedSize;
    const qsizetype plan = cohorts + 2 + 2 + smallProject.Cohorts[0].size() * Tklasa::EncodedSize;
    qsizetype hours = plan + 2;
    for (const PlanRow& row : smallProject.Plan)
        hours += 2 + row.size() * Tkomorka::EncodedSize;
    const qsizetype students = hours + 2 + LessonHourSlots * Tgodzina::EncodedSize + 2
        + smallProject.Rooms.size() * Tsala::EncodedSize;
    const qsizetype schoolBlock = small.indexOf(QByteArray("\x04SP 1"));
    ASSERT_GT(schoolBlock, students);
    const QList<qsizetype> counts = {59, 60, cohorts - 2 - smallProject.Subjects.size() * Tprzedmiot::EncodedSize,
                                     cohorts, cohorts + 2, cohorts + 3};
    const auto everyPlace = [&](qsizetype at) {
        return counts.contains(at) || (at >= plan && at < hours + 4) || (at >= students - 4 && at < schoolBlock)
            || at % 23 == 0;
    };
    for (qsizetype n = 0; n <= small.size(); ++n) {
        if (everyPlace(n) && !Compare(small.first(n), "cut at " + std::to_string(n), n % 101 == 0, false))
            break;
    }
    for (qsizetype at = 0; at < small.size(); ++at) {
        QByteArray damaged = small;
        damaged[at] = char(~quint8(damaged[at]));
        if (everyPlace(at) && !Compare(damaged, "byte " + std::to_string(at) + " inverted", at % 101 == 0, false))
            break;
    }
    Compare(small, "1.3", true, true);
    Compare(Version115File(SmallProject()), "1.15", true, true);
    Compare(WithVersion(small, 1.0), "1.0", true, true);
}

// The large file, whole, damaged and cut where its parts are found and
// decoded, from the file and from its bytes.
TEST_F(ProjectLoadPartsTest, ALargeFileWholeDamagedOrCutWhereItsPartsLie)
{
    const ProjectData big = ProjectLargerThanTheReadWindow();
    const QByteArray whole = EncodeProject(big);
    const qsizetype cohorts = ProjectFileHeader.size() + 8 + 2 + big.Teachers.size() * Tnauczyciel::EncodedSize + 2
        + big.Subjects.size() * Tprzedmiot::EncodedSize;
    const qsizetype plan = cohorts + 2 + 2 * (2 + MaxClassesPerCohort * Tklasa::EncodedSize);
    const qsizetype row = 2 + 100 * Tkomorka::EncodedSize;
    const auto rowCount = [&](int r) { return plan + 2 + r * row; };
    ByteReader check(whole);
    check.skip(rowCount(209));
    ASSERT_EQ(check.u16(), 100) << "the last row's count is where it is looked for";
    const QByteArray name = EncodeWin1250(QStringLiteral("Łucja 1500"));
    const qsizetype middleStudent = whole.indexOf(QByteArray(1, char(name.size())) + name);
    ASSERT_GT(middleStudent, rowCount(209));
    enum Taken { No, Yes, Either };
    struct Damage {
        const char* what;
        qsizetype at;
        QByteArray bytes;
        Taken taken;
    };
    ByteWriter huge;
    huge.i32(0x7FFFFFFF);
    const Damage damages[] = {
        {"whole", 0, {}, Yes},
        {"a class count of 51", cohorts + 2, QByteArray("\x33\x00", 2), No},
        {"a class count of 49", cohorts + 2, QByteArray("\x31\x00", 2), Either},
        {"the first row's count 1001", rowCount(0), QByteArray("\xE9\x03", 2), No},
        {"a middle row's count 1001", rowCount(105), QByteArray("\xE9\x03", 2), No},
        {"a middle row's count 99", rowCount(105), QByteArray("\x63\x00", 2), Either},
        {"the last row's count 0", rowCount(209), QByteArray("\x00\x00", 2), Either},
        {"the last row's count 101", rowCount(209), QByteArray("\x65\x00", 2), Either},
        {"a student's name longer than its field", middleStudent, QByteArray("\x33", 1), No},
        {"a student's address past the end", middleStudent + 143, huge.bytes(), No},
        {"the last byte", whole.size() - 1, QByteArray("\xFF", 1), Yes},
    };
    for (const Damage& c : damages) {
        QByteArray bytes = whole;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        Compare(bytes, c.what, true, true);
        if (c.taken != Either) {
            EXPECT_EQ(Load(bytes, ProjectLoadParts{}, true).accepted, c.taken == Yes) << c.what;
        }
    }
    for (qsizetype cut : {plan + 1, rowCount(105) + 1, rowCount(209) + row - 1, middleStudent + 7})
        Compare(whole.first(cut), "cut at " + std::to_string(cut), true, true);
    Compare(whole, "whole, from the bytes", true, false);
}

// The plan's stored form, cell by cell and field by field.
QByteArray PlanFieldByField(const PlanTable& plan)
{
    ByteWriter w;
    w.count16(plan.size());
    for (const PlanRow& row : plan) {
        w.count16(row.size());
        for (const Tkomorka& cell : row)
            Encode(w, cell);
    }
    return w.take();
}

// Where two plans differ first, or nothing.
std::string FirstDifference(const PlanTable& a, const PlanTable& b)
{
    if (a.size() != b.size())
        return std::to_string(a.size()) + " rows instead of " + std::to_string(b.size());
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return "row " + std::to_string(r) + ": " + std::to_string(a[r].size()) + " cells instead of "
                + std::to_string(b[r].size());
        for (qsizetype c = 0; c < a[r].size(); ++c)
            if (!(a[r][c] == b[r][c]))
                return "row " + std::to_string(r) + ", cell " + std::to_string(c);
    }
    return {};
}

// The timetable's rows, read as their bytes straight into their places,
// hold cell for cell what decoding every stored cell field by field gives:
// every week slot used, a lesson in slot 4 alone, folded-week markers,
// numbers and rotation and split values at their extremes, rows of many
// lengths up to a full one of 700 cells, an empty row, the last row; in
// every way a load reads. Saved, the plan is the bytes the field-by-field
// encoding writes.
TEST_F(ProjectLoadPartsTest, ThePlanReadAsItsBytesIsThePlanDecodedCellByCell)
{
    constexpr qint32 low = std::numeric_limits<qint32>::min();
    constexpr qint32 high = std::numeric_limits<qint32>::max();
    ProjectData p = test::RichProject();
    const Tklasa model = p.Cohorts[0][0];
    p.Cohorts = QList<QList<Tklasa>>(14, QList<Tklasa>(MaxClassesPerCohort, model));
    const qsizetype columns = 14 * MaxClassesPerCohort;
    ReshapePlan(p);
    const qsizetype rows = p.Plan.size();
    ASSERT_GE(rows, 8);
    int n = 0;
    const auto lesson = [&n] {
        ++n;
        return Tlekcja{{n, -n}, n * 3, n % 9 + 1, n % 7, n % 2};
    };
    for (qsizetype r = 0; r < rows; ++r) {
        PlanRow& row = p.Plan[r];
        row = PlanRow(r == 1 ? 0 : r == rows - 1 ? columns : (r * 97) % columns + 1);
        for (qsizetype c = 0; c < row.size(); ++c) {
            Tkomorka& cell = row[c];
            switch ((r + c) % 4) {
            case 0: // every slot
                for (int w = 1; w <= 4; ++w)
                    cell.Weeks[w] = lesson();
                cell.Rotation = 4;
                break;
            case 1: // slot 4 alone
                cell.Weeks[4] = lesson();
                cell.Rotation = 4;
                cell.SplitState = 1;
                break;
            case 2: // the later weeks folded into the first
                cell.Weeks[1] = lesson();
                for (int w = 2; w <= 4; ++w)
                    cell.Weeks[w].Subject = -w;
                cell.Rotation = 4;
                break;
            default:
                cell.Weeks[1] = {{low, high}, high, low, -1, high};
                cell.Weeks[4] = {{high, low}, low, high, 0x01020304, low};
                cell.Rotation = c % 2 ? high : low;
                cell.SplitState = c % 2 ? low : high;
                break;
            }
        }
    }
    const QByteArray bytes = EncodeProject(p);
    qsizetype plan = ProjectFileHeader.size() + 8 + 2 + p.Teachers.size() * Tnauczyciel::EncodedSize + 2
        + p.Subjects.size() * Tprzedmiot::EncodedSize + 2;
    for (const QList<Tklasa>& cohort : p.Cohorts)
        plan += 2 + cohort.size() * Tklasa::EncodedSize;

    // The stored plan, cell by cell as the field-by-field decoder reads it.
    ByteReader rd(bytes);
    rd.skip(plan);
    PlanTable stored(rd.count16());
    for (PlanRow& row : stored) {
        const int cells = rd.count16();
        for (int i = 0; i < cells; ++i)
            Decode(rd, row.emplace_back());
    }
    ASSERT_EQ(FirstDifference(stored, p.Plan), "") << "the file holds the plan given";
    const QByteArray planBytes = PlanFieldByField(p.Plan);
    ASSERT_TRUE(bytes.mid(plan, planBytes.size()) == planBytes) << "saved as the field-by-field encoding writes it";

    // Every load leaves each row as long as the columns.
    PlanTable expected = stored;
    for (PlanRow& row : expected)
        row.resize(columns);
    const QByteArray expectedBytes = PlanFieldByField(expected);
    for (const bool fromFile : {false, true}) {
        for (const ProjectLoadParts& parts : {WholeSections, kInParts[0], kInParts[1], kInParts[2], kInParts[3]}) {
            const std::string way = std::string(fromFile ? "file" : "bytes") + ", parts from "
                + std::to_string(parts.MinSplitBytes) + (parts.SideBySide ? " side by side" : " in turn");
            const LoadOutcome out = Load(bytes, parts, fromFile);
            ASSERT_TRUE(out.accepted) << way;
            EXPECT_EQ(FirstDifference(out.data.Plan, expected), "") << way;
            EXPECT_TRUE(EncodeProject(out.data).mid(plan, expectedBytes.size()) == expectedBytes) << way;
        }
    }

    // Saved to a file, a chunk at a time.
    ASSERT_TRUE(SaveProject(p, Path(QStringLiteral("zapis.fpl"))));
    EXPECT_TRUE(ReadBytes(Path(QStringLiteral("zapis.fpl"))) == bytes);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// The settling time of one test, set back afterwards.
class ScopedSettleTime {
public:
    explicit ScopedSettleTime(std::chrono::milliseconds settle) : was_(ProjectSettleTime())
    {
        SetProjectSettleTime(settle);
    }
    ~ScopedSettleTime() { SetProjectSettleTime(was_); }

private:
    std::chrono::milliseconds was_;
};

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Another program rewriting the file in place while it loads (a sync
// client that waits for the network between its writes, a second copy of
// the program on a shared folder): every load gives one version whole, or
// the message and the open project as it was. The writer records when it
// writes, so a load is judged by what the file did around it: a mix is a
// fault when the file changed during the load or within the settling time
// before it. A writer put aside for longer than that leaves a file that
// holds the mix at rest, and reading it is no fault of the load.
TEST_F(ProjectFileTest, AFileRewrittenInPlaceDuringTheLoadLoadsAsOneVersionOrNotAtAll)
{
    constexpr auto settle = std::chrono::milliseconds(250);
    const ScopedSettleTime settling(settle);
    ProjectData big = ProjectLargerThanTheReadWindow();
    const QByteArray first = EncodeProject(big);
    // The same size, different from the first teacher to the last student.
    big.Teachers[0].Surname = QStringLiteral("Zmieniony");
    for (PlanRow& row : big.Plan)
        for (Tkomorka& cell : row)
            cell.Rotation = (cell.Rotation + 1) % 5;
    big.Students.last().FirstName = QStringLiteral("Łucja 9999");
    const QByteArray second = EncodeProject(big);
    ASSERT_EQ(first.size(), second.size());
    const QString path = Path(QStringLiteral("wspolny.fpl"));
    WriteBytes(path, first);

    // The writer rewrites the file over and over, a quarter of a megabyte
    // at a time with a pause after each piece far shorter than the settling
    // time; asked to rest, it ends the version it is writing first.
    std::atomic<bool> stop{false};
    std::atomic<bool> pause{false};
    std::atomic<bool> idle{false};
    std::atomic<qint64> writesBegun{0};
    std::atomic<qint64> writesEnded{0};
    std::atomic<qint64> lastWriteEndNs{0};
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            idle = true;
            return;
        }
        constexpr qsizetype chunk = qsizetype(1) << 18;
        for (int round = 1; !stop.load(); ++round) {
            const QByteArray& bytes = round % 2 ? second : first;
            for (qsizetype at = 0; at < bytes.size() && !stop.load(); at += chunk) {
                const qsizetype n = std::min(chunk, bytes.size() - at);
                ++writesBegun;
                const bool wrote = ::pwrite(fd, bytes.constData() + at, size_t(n), off_t(at)) == n;
                lastWriteEndNs = SteadyNs();
                ++writesEnded;
                if (!wrote)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            idle = pause.load();
            while (pause.load() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            idle = false;
        }
        ::close(fd);
    });
    int accepted = 0;
    int mixedAtRest = 0;
    for (int load = 0; load < 24; ++load) {
        // Every third load with the writer resting: it must load.
        const bool atRest = load % 3 == 2;
        if (atRest) {
            pause = true;
            while (!idle.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ProjectData d = OpenProject();
        messages.ClearCalls();
        const qint64 begunBefore = writesBegun.load();
        const bool writingBefore = begunBefore != writesEnded.load();
        const qint64 lastWriteBefore = lastWriteEndNs.load();
        const qint64 loadStart = SteadyNs();
        const bool loaded = LoadProject(d, path, test::ProgramDir());
        const bool changedNear = writingBefore || writesBegun.load() != begunBefore
            || loadStart - lastWriteBefore < std::chrono::nanoseconds(settle).count();
        pause = false;
        if (loaded) {
            ++accepted;
            const QByteArray image = EncodeProject(d);
            if (image != first && image != second) {
                if (changedNear) {
                    ADD_FAILURE() << "load " << load << " mixed the two versions of a file being written";
                    break;
                }
                ++mixedAtRest;
            }
            EXPECT_TRUE(messages.Calls().isEmpty());
        } else {
            EXPECT_FALSE(atRest) << "load " << load << " of the file at rest refused";
            EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
            EXPECT_EQ(d.Students, OpenProject().Students);
        }
    }
    stop = true;
    writer.join();
    EXPECT_GE(accepted, 8);
    RecordProperty("mixed_at_rest", mixedAtRest);
}

// A reader that records each pause and each reading and runs what a test
// wants done to the file there, as another program would do it.
class WatchingReader : public ProjectReader {
public:
    void Pause(std::chrono::milliseconds time) override
    {
        gaps.append(time);
        if (onPause)
            onPause(int(gaps.size()));
    }
    void Read() override
    {
        ++readings;
        if (onRead)
            onRead(readings);
    }
    QList<std::chrono::milliseconds> gaps;
    int readings = 0;
    std::function<void(int)> onPause;
    std::function<void(int)> onRead;
};

// Sets the file's modification time to `ns` on the clock, which also moves
// its change time to now.
void SetModifiedNs(const QString& path, qint64 ns)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

qint64 ClockNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

constexpr qint64 kSecondNs = 1000000000;

// Writes the bytes over the file where they stand, as a program that
// rewrites a file in place does, and dates the file `modifiedNs`.
void RewriteInPlace(const QString& path, const QByteArray& bytes, qint64 modifiedNs)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    ::close(fd);
    SetModifiedNs(path, modifiedNs);
}

// A file is read at once when its contents last changed longer than the
// settling time ago, whatever its change time says (a copy kept its time,
// a rename, a "touch" to an old time), or when this run saved it; one
// changed lately, or dated after the clock, is looked at twice first, one
// short pause apart.
TEST_F(ProjectFileTest, OnlyAFileChangedLatelyOrDatedAheadIsLookedAtTwice)
{
    const ScopedSettleTime settling(std::chrono::milliseconds(2500));
    ProjectData d = SmallProject();
    const QByteArray bytes = EncodeProject(d);
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        int pauses;
    };
    const auto written = [&bytes](const QString& path) { WriteBytes(path, bytes); };
    const auto modified = [&bytes](qint64 fromNowNs) {
        return [&bytes, fromNowNs](const QString& path) {
            WriteBytes(path, bytes);
            SetModifiedNs(path, ClockNs() + fromNowNs);
        };
    };
    const Case cases[] = {
        {"copied an hour ago, its change time now", modified(-3600 * kSecondNs), 0},
        {"changed just past the settling time", modified(-2600 * qint64(1000000)), 0},
        {"changed within the settling time", modified(-2000 * qint64(1000000)), 1},
        {"written just now", written, 1},
        {"dated a second ahead", modified(kSecondNs), 1},
        {"dated an hour ahead", modified(3600 * kSecondNs), 1},
        {"saved by this run", [&d](const QString& path) { ASSERT_TRUE(SaveProject(d, path)); }, 0},
        {"saved by this run, then written again",
         [&d, &bytes](const QString& path) {
             ASSERT_TRUE(SaveProject(d, path));
             RewriteInPlace(path, bytes, ClockNs() - kSecondNs);
         },
         1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QStringLiteral("czas%1.fpl").arg(++n));
        c.make(path);
        messages.ClearCalls();
        WatchingReader reader;
        ProjectData loaded;
        ASSERT_TRUE(LoadProject(loaded, path, test::ProgramDir(), reader));
        EXPECT_EQ(reader.gaps.size(), c.pauses);
        for (const std::chrono::milliseconds gap : reader.gaps)
            EXPECT_EQ(gap, ProjectLookGap);
        EXPECT_EQ(reader.readings, 1);
        EXPECT_TRUE(EncodeProject(loaded) == bytes);
        EXPECT_TRUE(messages.Calls().isEmpty());
    }
}

// Another program writing the file while it is looked at: rewritten in
// place or replaced by a new copy that takes its name, the file is read
// once more, and the new version opens; still changing at the second look,
// it is refused, the open project kept.
TEST_F(ProjectFileTest, AFileChangedBetweenTheLooksOpensAsItsNewVersion)
{
    const ScopedSettleTime settling(std::chrono::milliseconds(2500));
    const ProjectData first = SmallProject();
    ProjectData next = SmallProject();
    next.Teachers[0].Surname = QStringLiteral("Zmieniona");
    const QByteArray oldBytes = EncodeProject(first);
    const QByteArray newBytes = EncodeProject(next);
    ASSERT_EQ(oldBytes.size(), newBytes.size());
    // How the other program changes the file: in place, by a new copy that
    // takes the name, or by a link that is moved to a new copy (the file
    // first opened is then not touched at all).
    enum class Change { InPlace, NewCopy, LinkMoved };
    struct Case {
        const char* what;
        Change change;
        int changes; // at how many pauses
        bool loaded;
    };
    const Case cases[] = {
        {"rewritten in place at the first look", Change::InPlace, 1, true},
        {"replaced by a new copy at the first look", Change::NewCopy, 1, true},
        {"its link moved to a new copy at the first look", Change::LinkMoved, 1, true},
        {"rewritten at every look", Change::InPlace, 2, false},
        {"replaced at every look", Change::NewCopy, 2, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QStringLiteral("zmiana%1.fpl").arg(++n));
        const QString target = path + QStringLiteral(".0");
        const qint64 base = ClockNs() - kSecondNs;
        WriteBytes(c.change == Change::LinkMoved ? target : path, oldBytes);
        SetModifiedNs(c.change == Change::LinkMoved ? target : path, base);
        if (c.change == Change::LinkMoved) {
            ASSERT_TRUE(QFile::link(target, path));
        }
        WatchingReader reader;
        reader.onPause = [&](int pause) {
            if (pause > c.changes)
                return;
            const QByteArray& bytes = pause % 2 ? newBytes : oldBytes;
            const qint64 at = base + pause * 1000000;
            if (c.change == Change::InPlace) {
                RewriteInPlace(path, bytes, at);
                return;
            }
            const QString copy = path + QStringLiteral(".%1").arg(pause);
            WriteBytes(copy, bytes);
            SetModifiedNs(copy, at);
            if (c.change == Change::LinkMoved) {
                const QString link = path + QStringLiteral(".link");
                ASSERT_TRUE(QFile::link(copy, link));
                ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(path).constData()), 0);
                return;
            }
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
        };
        ProjectData open = OpenProject();
        messages.ClearCalls();
        EXPECT_EQ(LoadProject(open, path, test::ProgramDir(), reader), c.loaded);
        EXPECT_EQ(reader.gaps.size(), 2) << "one look for each reading";
        if (c.loaded) {
            EXPECT_TRUE(EncodeProject(open) == newBytes) << "the new version";
            EXPECT_TRUE(messages.Calls().isEmpty());
        } else {
            EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
            ExpectSameProject(open, OpenProject());
        }
        EXPECT_EQ(reader.readings, c.loaded ? 1 : 0);
    }
}

// A file that changes while its bytes are read is read once more; changing
// during that reading too, it is refused with exactly the message of a file
// that cannot be opened, never given as read nor refused without a word.
TEST_F(ProjectFileTest, AFileChangedWhileItIsReadIsReadOnceMoreThenRefused)
{
    const ScopedSettleTime settling(std::chrono::milliseconds(2500));
    const ProjectData first = ProjectLargerThanTheReadWindow();
    ProjectData next = first;
    next.Students.last().FirstName = QStringLiteral("Zmieniona");
    const QByteArray oldBytes = EncodeProject(first);
    const QByteArray newBytes = EncodeProject(next);
    ASSERT_EQ(oldBytes.size(), newBytes.size());
    for (const int changes : {1, 2}) {
        SCOPED_TRACE(changes);
        const QString path = Path(QStringLiteral("czytany%1.fpl").arg(changes));
        WriteBytes(path, oldBytes);
        // At rest: the first reading comes at once.
        SetModifiedNs(path, ClockNs() - 3600 * kSecondNs);
        WatchingReader reader;
        const qint64 base = ClockNs() - kSecondNs;
        reader.onRead = [&](int reading) {
            if (reading <= changes)
                RewriteInPlace(path, reading % 2 ? newBytes : oldBytes, base + reading * 1000000);
        };
        ProjectData open = OpenProject();
        messages.ClearCalls();
        const bool loaded = LoadProject(open, path, test::ProgramDir(), reader);
        EXPECT_EQ(reader.readings, 2);
        EXPECT_EQ(reader.gaps.size(), 1) << "the file read again had just changed";
        if (changes == 1) {
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(EncodeProject(open) == newBytes);
            EXPECT_TRUE(messages.Calls().isEmpty());
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(messages.Messages(), QStringList{kCannotOpen});
            ExpectSameProject(open, OpenProject());
        }
    }
}

// The lists a load replaces go on their own while the program goes on; a
// copy of them held elsewhere stays whole, load after load.
TEST_F(ProjectLoadPartsTest, CopiesOfTheReplacedListsStayWhole)
{
    ProjectData big = ProjectLargerThanTheReadWindow();
    const QByteArray first = EncodeProject(big);
    big.Students.removeLast();
    big.Plan[7][3].Weeks[2].Teacher = 3;
    const QByteArray second = EncodeProject(big);
    WriteBytes(Path(QStringLiteral("1.fpl")), first);
    WriteBytes(Path(QStringLiteral("2.fpl")), second);

    ProjectData d;
    ASSERT_TRUE(LoadProject(d, Path(QStringLiteral("1.fpl")), test::ProgramDir()));
    ProjectData held = d;
    for (const char* name : {"2.fpl", "1.fpl", "2.fpl"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadProject(d, Path(QString::fromUtf8(name)), test::ProgramDir()));
        EXPECT_EQ(EncodeProject(d), name[0] == '1' ? first : second);
        EXPECT_EQ(EncodeProject(held), first);
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// The students of a load share their texts' and lists' memory, yet a
// change to one of them, in the project or in a copy of it, reaches no
// other student and no other copy, whichever way the load read them.
TEST_F(ProjectLoadPartsTest, AChangedStudentChangesNoOtherStudentAndNoOtherCopy)
{
    const ProjectData big = ProjectLargerThanTheReadWindow();
    const QByteArray bytes = EncodeProject(big);
    auto change = [](QList<Tuczen>& students) {
        // The first, a middle and the last of the school's 3000 students.
        for (qsizetype k : {students.size() - 3000, students.size() - 1500, students.size() - 1}) {
            Tuczen& s = students[k];
            s.FirstName = s.FirstName.str() + QStringLiteral("a");
            s.Address.append(QStringLiteral(" m. 2"));
            s.Grades[1].data()[0] = u'6';
            s.Grades[2].resize(3, QLatin1Char('+'));
            s.SubjectIds[3] = 77;
            s.SubjectIds.append(78);
        }
    };
    QList<Tuczen> changed = big.Students;
    change(changed);
    for (const ProjectLoadParts& parts : {WholeSections, ProjectLoadParts{true, 0}, ProjectLoadParts{}}) {
        SCOPED_TRACE(parts.MinSplitBytes);
        LoadOutcome loaded = Load(bytes, parts, true);
        ASSERT_TRUE(loaded.accepted);
        ProjectData copy = loaded.data;
        change(copy.Students);
        EXPECT_TRUE(copy.Students == changed);
        EXPECT_EQ(EncodeProject(loaded.data), bytes);
        change(loaded.data.Students);
        EXPECT_TRUE(loaded.data.Students == changed);
        copy = ProjectData();
        EXPECT_TRUE(loaded.data.Students == changed);
    }
}

// Damage in any part a load decodes apart (each list of teachers, subjects
// and classes, the plan's rows, the students) is refused on every load, as
// the part that finds it is waited for before the load goes on: many loads
// with the parts side by side, from the bytes and from the file.
TEST_F(ProjectLoadPartsTest, DamageInAnyPartIsRefusedOnEveryLoad)
{
    const ProjectData big = ProjectLargerThanTheReadWindow();
    const QByteArray whole = EncodeProject(big);
    const qsizetype teachers = ProjectFileHeader.size() + 8 + 2;
    const qsizetype subjects = teachers + big.Teachers.size() * Tnauczyciel::EncodedSize + 2;
    const qsizetype cohorts = subjects + big.Subjects.size() * Tprzedmiot::EncodedSize;
    const qsizetype plan = cohorts + 2 + 2 * (2 + MaxClassesPerCohort * Tklasa::EncodedSize);
    const qsizetype row = 2 + 100 * Tkomorka::EncodedSize;
    const QByteArray name = EncodeWin1250(QStringLiteral("Łucja 2999"));
    const qsizetype lastStudent = whole.indexOf(QByteArray(1, char(name.size())) + name);
    ASSERT_GT(lastStudent, plan + 210 * row);
    ASSERT_GE(big.Teachers.size(), 2);
    ASSERT_GE(big.Subjects.size(), 2);
    struct Damage {
        const char* part;
        qsizetype at;
        QByteArray bytes;
        bool cut = false; // the file ends at `at`
    };
    const Damage damages[] = {
        // The first name's length byte, after the title.
        {"the last teacher's first name longer than its field",
         teachers + (big.Teachers.size() - 1) * Tnauczyciel::EncodedSize + 2, QByteArray("\xFF", 1)},
        {"the last subject's short name longer than its field",
         subjects + (big.Subjects.size() - 1) * Tprzedmiot::EncodedSize, QByteArray("\xFF", 1)},
        {"the second cohort's class count 51", cohorts + 2 + 2 + MaxClassesPerCohort * Tklasa::EncodedSize,
         QByteArray("\x33\x00", 2)},
        {"the last row's count 1001", plan + 2 + 209 * row, QByteArray("\xE9\x03", 2)},
        {"the last row cut short by a byte", plan + 2 + 210 * row - 1, {}, true},
        {"the last student's name longer than its field", lastStudent, QByteArray("\x33", 1)},
    };
    for (const Damage& c : damages) {
        QByteArray bytes = c.cut ? whole.first(c.at) : whole;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        ASSERT_FALSE(Load(bytes, WholeSections, false).accepted) << c.part << ": not damage at all";
        for (const ProjectLoadParts& parts : {ProjectLoadParts{true, 0}, ProjectLoadParts{}}) {
            int accepted = 0;
            for (int load = 0; load < 25; ++load) {
                const LoadOutcome out = Load(bytes, parts, load % 5 == 0);
                accepted += out.accepted ? 1 : 0;
                if (!out.accepted) {
                    EXPECT_EQ(out.messages, QStringList{kCannotOpen}) << c.part;
                }
            }
            EXPECT_EQ(accepted, 0) << c.part << ", parts from " << parts.MinSplitBytes << " bytes";
        }
    }
}

} // namespace
} // namespace quib
