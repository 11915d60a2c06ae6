// Saving and loading the largest project the limits allow (24 MB), against
// a plain write and read of the same bytes in the same run. Goals: a load
// (BM_LoadProject) within 1.5 times a plain read into a buffer the reader
// keeps (BM_PlainRead; through one 64 KB buffer, BM_PlainRead_Chunks64K,
// beside it); a save (BM_SaveProject, which replaces the file durably)
// within 1.5 times a synced plain write (BM_PlainWriteSynced, whole or in
// 64 KB pieces); the peak memory of loading over an open project
// (BM_PeakMemoryLoad) at most 3 times the file size plus 30 MB (goal_MB).
// Beside the load, without a goal: the same load on the loading thread
// alone, in parts (BM_LoadProject_OneThread) and reading every section
// whole as it did before it was cut into parts (BM_LoadProject_WholeSections).
//
// Opening a project as the program does (BM_OpenProjectWindow): the main
// window started with the project, on the offscreen platform, from its
// construction to its first paint, the load and everything the window does
// after it included. Goal: within 2 times a plain read (BM_PlainRead) plus
// the opening of an empty project (BM_OpenEmptyProjectWindow), all in the
// same run.
//
// Opening a project file as another program left it, side by side
// (BM_LoadProject_JustCopied, _DatedAhead, _AtRest): written just before
// and dated an hour ahead of the clock, each looked at twice, one pause
// (ProjectLookGap, 100 ms) apart, and at rest: last modified an hour ago,
// though its change time is now (a copy that kept its time, a rename), read
// at once. Goals: at rest within the load's goal (1.5 times BM_PlainRead),
// whatever its times; the other two within that plus the pause, and within
// the 250 ms of a first view. BM_LoadProject loads the file this program has
// just saved, and so waits for nothing.
//
// Peak memory is measured in a child process of this program that holds
// nothing but the project, as Quib does: it loads the file, then loads it
// again over the open project (or saves it).

#include "app/ui/Tmain.h"
#include "platform/SideBySide.h"
#include "school/Messages.h"
#include "school/Settings.h"
#include "school/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <ctime>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace quib;

class CountingMessages : public MessageService {
public:
    int ShowMessageOk(const QString& text) override
    {
        ++shown;
        last = text;
        return AnswerFirst;
    }
    int AskYesNo(const QString& text) override { ++shown; last = text; return AnswerSecond; }
    int AskTwoButtons(const QString& text, const QString&, const QString&) override { ++shown; last = text; return AnswerSecond; }
    QString AskNumber(const QString&, const QString&) override { ++shown; return QString::number(AskNumberCancelled); }
    bool InputQueryDialog(const QString&, const QString&, QString&) override { ++shown; return false; }
    int shown = 0;
    QString last;
};

// Settings kept in memory, so the window starts as on a fresh machine.
class MemorySettings : public SettingsStore {
public:
    QString Read(const QString& name) override { return values_.value(name); }
    void Write(const QString& name, const QString& value) override { values_[name] = value; }
    void Clear() { values_.clear(); }

private:
    QMap<QString, QString> values_;
};

double Hours(int h, int m) { return (h * 60 + m) / 1440.0; }

// 500 teachers, 20 cohorts of 50 classes, 30 lesson hours (210 plan rows by
// 1000 columns, every cell filled), 5000 students with 15 grades each, 64
// building plans.
ProjectData LargestProject()
{
    ProjectData d;
    for (int i = 0; i < 60; ++i) {
        Tprzedmiot s;
        s.ShortName = QStringLiteral("Przedmiot %1").arg(i);
        s.FullName = QStringLiteral("Przedmiot numer %1 z pełną nazwą").arg(i);
        s.Colour = 0x010101 * i;
        s.GradeScale = ObligatorySubjectFlag + 1;
        d.Subjects.append(s);
    }
    for (int i = 0; i < MaxTeachers; ++i) {
        Tnauczyciel t;
        t.Title = quint16(i % 9);
        t.FirstName = QStringLiteral("Imię%1").arg(i);
        t.Surname = QStringLiteral("Nazwisko%1").arg(i);
        t.QualificationCount = MaxQualifications;
        for (int q = 0; q < MaxQualifications; ++q)
            t.Qualifications[size_t(q)] = q;
        t.NormalHours = 1;
        for (int k = 1; k <= 8; ++k) {
            t.StartTime[size_t(k)] = Hours(8, 0);
            t.EndTime[size_t(k)] = Hours(16, 0);
        }
        d.Teachers.append(t);
    }
    for (int c = 1; c <= MaxCohorts; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= MaxClassesPerCohort; ++k) {
            Tklasa cl;
            cl.Cohort = c;
            cl.Symbol = QString(QChar(u'a' + (k - 1) % 26)) + QString::number(k);
            cl.StudentCount = 25;
            cl.CurriculumCount = 20;
            for (int e = 0; e < 20; ++e) {
                cl.Curriculum[size_t(e)] = e + 1;
                cl.Hours[size_t(e)] = 2;
            }
            cl.FormTutor = (c * 50 + k) % MaxTeachers + 1;
            cohort.append(cl);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < LessonHourSlots; ++h)
        d.LessonHours[h] = {Hours(7, 0) + h * Hours(0, 30), Hours(7, 25) + h * Hours(0, 30), {}};
    d.LessonHourCount = LessonHourSlots;
    d.Plan = PlanTable(PlanDayCount * LessonHourSlots, PlanRow(MaxCohorts * MaxClassesPerCohort));
    int n = 0;
    for (PlanRow& row : d.Plan) {
        for (Tkomorka& cell : row) {
            ++n;
            cell.Weeks[1].Subject = n % 60 + 1;
            cell.Weeks[1].Teacher = n % MaxTeachers + 1;
            cell.Weeks[1].Room = n % 100 + 1;
            cell.Rotation = 1;
        }
    }
    for (int r = 0; r < 100; ++r) {
        Tsala room;
        room.Available = 1;
        room.Symbol = QString::number(100 + r);
        room.Capacity = 30;
        d.Rooms.append(room);
    }
    for (int i = 0; i < MaxStudents; ++i) {
        Tuczen s;
        s.FirstName = QStringLiteral("Uczeń%1").arg(i);
        s.Surname = QStringLiteral("Nazwisko%1").arg(i);
        s.IdNumber = QStringLiteral("0821120%1").arg(i, 4, 10, QLatin1Char('0'));
        s.Address = QStringLiteral("ul. Długa %1\r\n00-001 Warszawa").arg(i);
        s.ExtraInfo = QStringLiteral("tel. 600 000 %1").arg(i);
        for (int g = 0; g < 15; ++g) {
            s.Grades.append(QString::number(g % 6 + 1) + QChar(0));
            s.SubjectIds.append(quint16(g + 1));
        }
        s.Cohort = i / 250 + 1;
        s.Class = i % 50 + 1;
        s.Sex = quint8(i % 2 + 1);
        d.Students.append(s);
    }
    d.SchoolInfo.Name = QStringLiteral("Zespół Szkół");
    d.DocTemplate.Title = QStringLiteral("Świadectwo");
    d.DocTemplate.Font.Name = QStringLiteral("Times New Roman");
    d.DocTemplate.Font.Size = 12;
    d.DocTemplate.Fields = QList<Tpole>(40);
    for (int m = 0; m < MaxSchoolMaps; ++m) {
        Tmapa map;
        map.Name = QStringLiteral("Plan %1").arg(m);
        for (int e = 0; e < 200; ++e) {
            Todcinek el;
            el.X1 = e;
            el.X2 = e + 10;
            el.Y1 = e * 2;
            el.Y2 = e * 2;
            map.Elements.append(el);
        }
        d.SchoolMaps.append(map);
    }
    Tskala scale;
    scale.Name = QStringLiteral("Skala");
    d.GradeScales = {scale, scale};
    d.GradeScaleGrades = {QList<Tocena>(13), QList<Tocena>(4)};
    return d;
}

struct Fixture {
    Fixture()
    {
        InstallMessageService(&messages);
        project = LargestProject();
        bytes = EncodeProject(project);
        path = dir.filePath(QStringLiteral("projekt.fpl"));
        plainPath = dir.filePath(QStringLiteral("plain.bin"));
        if (!SaveProject(project, path))
            std::abort();
    }
    CountingMessages messages;
    QTemporaryDir dir;
    ProjectData project;
    QByteArray bytes;
    QString path;
    QString plainPath;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

double MB(double bytes) { return bytes / (1024.0 * 1024.0); }

void Report(benchmark::State& state)
{
    state.counters["file_MB"] = MB(double(Shared().bytes.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * Shared().bytes.size());
}

// The process's peak resident size in KB. A child started from a large
// parent inherits the parent's figure in ru_maxrss, so the kernel's
// high-water mark of the current address space is preferred.
long PeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs this program as the child of the memory measurement; its peak in KB.
double ChildPeakKb(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

void PeakMemory(benchmark::State& state, const QStringList& arguments)
{
    Fixture& f = Shared();
    double kb = -1;
    for (auto _ : state)
        kb = ChildPeakKb(arguments);
    if (kb < 0)
        state.SkipWithError("the measuring child failed");
    state.counters["peak_rss_MB"] = kb / 1024.0;
    state.counters["goal_MB"] = 3.0 * MB(double(f.bytes.size())) + 30.0;
    state.counters["file_MB"] = MB(double(f.bytes.size()));
}

void BM_PeakMemoryIdle(benchmark::State& state) { PeakMemory(state, {QStringLiteral("--peak-idle")}); }
void BM_PeakMemoryLoad(benchmark::State& state)
{
    PeakMemory(state, {QStringLiteral("--peak-load"), Shared().path});
}
void BM_PeakMemorySave(benchmark::State& state)
{
    PeakMemory(state, {QStringLiteral("--peak-save"), Shared().path, Shared().plainPath});
}

// Child modes: one action on a project file, then the peak on stdout.
int ChildMain(int argc, char** argv)
{
    CountingMessages messages;
    InstallMessageService(&messages);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    if (mode != QStringLiteral("--peak-idle")) {
        if (argc < 3)
            return 2;
        ProjectData d;
        ok = LoadProject(d, QString::fromLocal8Bit(argv[2]), QString()) && messages.shown == 0;
        if (mode == QStringLiteral("--peak-load"))
            ok = ok && LoadProject(d, QString::fromLocal8Bit(argv[2]), QString());
        else if (argc > 3)
            ok = ok && SaveProject(d, QString::fromLocal8Bit(argv[3]));
        else
            ok = false;
    }
    std::printf("%ld\n", PeakRssKb());
    return ok ? 0 : 1;
}

void BM_PlainWrite(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        QFile file(f.plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) != f.bytes.size())
            state.SkipWithError("plain write failed");
        file.close();
    }
    Report(state);
}

// A plain read as a program that reads files often does it: into a buffer
// it keeps, whose pages are already mapped (BM_PlainRead), or through one
// 64 KB buffer (BM_PlainRead_Chunks64K). A fresh buffer for every read
// (BM_PlainRead_FreshBuffer) pays its page faults on top and is shown only
// beside them.
void BM_PlainRead(benchmark::State& state)
{
    Fixture& f = Shared();
    QByteArray buffer(f.bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
            || file.read(buffer.data(), buffer.size()) != buffer.size())
            state.SkipWithError("plain read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state);
}

constexpr qsizetype Chunk = 64 * 1024;

void BM_PlainRead_Chunks64K(benchmark::State& state)
{
    Fixture& f = Shared();
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            state.SkipWithError("plain read failed");
        qsizetype total = 0;
        for (qint64 n; (n = file.read(buffer.data(), Chunk)) > 0;)
            total += n;
        if (total != f.bytes.size())
            state.SkipWithError("plain read short");
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state);
}

void BM_PlainRead_FreshBuffer(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("plain read failed");
        QByteArray read = file.readAll();
        benchmark::DoNotOptimize(read.data());
    }
    Report(state);
}

// The plain write made durable, as a save that replaces the old file is:
// the bytes at once from the buffer that holds them, or 64 KB at a time.
void BM_PlainWriteSynced(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        QFile file(f.plainPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(f.bytes) != f.bytes.size()
            || ::fsync(file.handle()) != 0)
            state.SkipWithError("plain write failed");
        file.close();
    }
    Report(state);
}

void BM_PlainWriteSynced_Chunks64K(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        QFile file(f.plainPath);
        bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        for (qsizetype at = 0; ok && at < f.bytes.size(); at += Chunk) {
            const qsizetype n = qMin(Chunk, f.bytes.size() - at);
            ok = file.write(f.bytes.constData() + at, n) == n;
        }
        if (!ok || ::fsync(file.handle()) != 0)
            state.SkipWithError("plain write failed");
        file.close();
    }
    Report(state);
}

void BM_SaveProject(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        if (!SaveProject(f.project, f.path))
            state.SkipWithError("save failed");
    }
    Report(state);
}

// The bytes alone, without the file.
void BM_EncodeProject(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        QByteArray b = EncodeProject(f.project);
        benchmark::DoNotOptimize(b.data());
    }
    Report(state);
}

void BM_LoadProject(benchmark::State& state)
{
    Fixture& f = Shared();
    ProjectData d;
    for (auto _ : state) {
        if (!LoadProject(d, f.path, QString()))
            state.SkipWithError("load failed");
    }
    if (d.Plan.size() != PlanDayCount * LessonHourSlots || d.Students.size() != MaxStudents)
        state.SkipWithError("loaded project differs");
    Report(state);
}

// The project's file as another program left it just before the opening:
// its bytes as this program saved them, but written by another (a copy), and
// then dated now, an hour ahead or an hour back; its change time is now in
// every case. Only the times differ, so the three are compared side by side.
enum class LeftAs { JustCopied, DatedAhead, AtRest };

void LoadLeftAs(benchmark::State& state, LeftAs left)
{
    Fixture& f = Shared();
    const QString path = f.dir.filePath(QStringLiteral("obcy.fpl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) != f.bytes.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    const QByteArray name = QFile::encodeName(path);
    ProjectData d;
    for (auto _ : state) {
        state.PauseTiming();
        timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        if (left != LeftAs::JustCopied)
            times[1] = {::time(nullptr) + (left == LeftAs::DatedAhead ? 3600 : -3600), 0};
        ::utimensat(AT_FDCWD, name.constData(), times, 0);
        state.ResumeTiming();
        if (!LoadProject(d, path, QString()))
            state.SkipWithError("load failed");
    }
    Report(state);
}

void BM_LoadProject_JustCopied(benchmark::State& state) { LoadLeftAs(state, LeftAs::JustCopied); }
void BM_LoadProject_DatedAhead(benchmark::State& state) { LoadLeftAs(state, LeftAs::DatedAhead); }
void BM_LoadProject_AtRest(benchmark::State& state) { LoadLeftAs(state, LeftAs::AtRest); }

// The same load on the loading thread alone: in parts decoded one after
// another (OneThread), and every section whole where it is read
// (WholeSections), as the load was before it was cut into parts.
void LoadWith(benchmark::State& state, const ProjectLoadParts& parts)
{
    Fixture& f = Shared();
    ProjectData d;
    for (auto _ : state) {
        if (!LoadProject(d, f.path, QString(), parts))
            state.SkipWithError("load failed");
    }
    Report(state);
}

void BM_LoadProject_OneThread(benchmark::State& state) { LoadWith(state, ProjectLoadParts{false}); }
void BM_LoadProject_WholeSections(benchmark::State& state) { LoadWith(state, WholeSections); }

void BM_LoadProjectFromBytes(benchmark::State& state)
{
    Fixture& f = Shared();
    ProjectData d;
    for (auto _ : state) {
        if (!LoadProjectFromBytes(d, f.bytes, QString()))
            state.SkipWithError("load failed");
    }
    Report(state);
}

// The main window from its construction to its first paint, started with
// the project at path as the program starts it.
void OpenWindow(benchmark::State& state, const QString& path)
{
    Fixture& f = Shared();
    MemorySettings settings;
    SettingsStore* previous = InstallSettingsStore(&settings);
    for (auto _ : state) {
        settings.Clear();
        auto window = std::make_unique<Tmain>(QStringLiteral(QUIB_PROGRAM_DIR));
        window->StartupProjectPath = path;
        bool shown = false;
        QObject::connect(window.get(), &Tmain::FirstShown, window.get(), [&shown] { shown = true; });
        window->setGeometry(0, 0, 1280, 1024);
        window->showMaximized();
        while (!shown)
            QCoreApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    InstallSettingsStore(previous);
    if (f.messages.shown != 0)
        state.SkipWithError(("a message came up: " + f.messages.last.toStdString()).c_str());
}

void BM_OpenProjectWindow(benchmark::State& state)
{
    OpenWindow(state, Shared().path);
    Report(state);
}

void BM_OpenEmptyProjectWindow(benchmark::State& state)
{
    OpenWindow(state, Shared().dir.filePath(QStringLiteral("nowy.fpl")));
}

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteSynced_Chunks64K)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_Chunks64K)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_FreshBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject_JustCopied)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject_DatedAhead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject_AtRest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject_WholeSections)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProjectFromBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenEmptyProjectWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenProjectWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemorySave)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The memory children hold nothing but the project.
    if (argc > 1 && std::strncmp(argv[1], "--peak-", 7) == 0) {
        QCoreApplication app(argc, argv);
        // Side-by-side work as the program runs it.
        const quib::InstalledSideBySidePool sideBySide;
        return ChildMain(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Side-by-side work as the program runs it.
    const quib::InstalledSideBySidePool sideBySide;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
