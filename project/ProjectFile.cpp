#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"

#include "platform/RegularFile.h"
#include "platform/SideBySide.h"
#include "records/StudentOps.h"
#include "school/ByteStream.h"
#include "school/Messages.h"
#include "school/RecordCodec.h"
#include "school/SchoolData.h"
#include "school/Win1250.h"
#include "timetable/PlanModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>
#include <memory>
#include <functional>
#include <utility>
#include <vector>

namespace quib {
namespace {

const QString kCannotSave = QStringLiteral("Nie można zapisać pliku.");
const QString kCannotOpen = QStringLiteral("Nie można otworzyć pliku.");
const QString kNotProjectFile =
    QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie fpl (Quib - Plan lekcji).");
const QString kLegacyRead = QStringLiteral(
    "Program odczytał plik, ale nazwy profili/kwalifikacji w nowszej wersji programu muszą zostać ponownie "
    "wprowadzone.");

// What the timetable and the member codes can hold; a file claiming more is damaged.
constexpr int kMaxPlanRows = PlanDayCount * LessonHourSlots;
constexpr int kMaxPlanColumns = MaxCohorts * MaxClassesPerCohort;
// The shortest stored student: three name images, seven numbers, two empty
// texts and two empty lists.
constexpr qsizetype kMinStudentBytes = 51 + 51 + 16 + 4 + 4 + 1 + 16 + 4 + 4 + 2 + 2;
// Bytes handed to the writer at a time (at least).
constexpr qsizetype kWriteChunk = qsizetype(1) << 20;
// The loading thread's window of the file. Small: the large sections are
// read by their parts apart from it, so a larger one would mostly read
// bytes that are read again (and be a fresh allocation at every load).
constexpr qsizetype kReadWindow = qsizetype(64) << 10;

enum class StoredVersion { V10, V115, V13, Unknown };

StoredVersion ClassifyVersion(double v)
{
    if (std::fabs(v - ProjectFileVersion) < 0.001)
        return StoredVersion::V13;
    if (std::fabs(v - 1.15) < 0.001)
        return StoredVersion::V115;
    if (std::fabs(v - 1.0) < 0.001)
        return StoredVersion::V10;
    return StoredVersion::Unknown;
}

// --- writing ---

// The file image, section by section. With a sink every full chunk leaves at
// once, so a save never holds the whole image in memory.
class ImageWriter {
public:
    using Sink = std::function<void(QByteArrayView)>;
    explicit ImageWriter(Sink sink = {}) : sink_(std::move(sink)) {}

    ByteWriter& out() { return w_; }
    // Between records.
    void Spill()
    {
        if (sink_ && w_.size() >= kWriteChunk)
            Flush();
    }
    void Flush()
    {
        if (sink_ && w_.size() > 0) {
            sink_(w_.view());
            w_.clear();
        }
    }
    QByteArray take() { return w_.take(); }

private:
    Sink sink_;
    ByteWriter w_;
};

template <class T>
void PutList(ImageWriter& iw, const QList<T>& list)
{
    iw.out().count16(list.size());
    for (const T& r : list) {
        Encode(iw.out(), r);
        iw.Spill();
    }
}

// The bytes of the image, near enough that the buffer of a whole image is
// allocated once: every fixed-size section exactly, the students and
// building plans at their usual size.
qsizetype EstimatedImageSize(const ProjectData& d)
{
    qsizetype n = ProjectFileHeader.size() + 8 + 13 * 2;
    n += d.Teachers.size() * Tnauczyciel::EncodedSize + d.Subjects.size() * Tprzedmiot::EncodedSize;
    for (const QList<Tklasa>& cohort : d.Cohorts)
        n += 2 + cohort.size() * Tklasa::EncodedSize;
    for (const PlanRow& row : d.Plan)
        n += 2 + row.size() * Tkomorka::EncodedSize;
    n += d.LessonHours.size() * Tgodzina::EncodedSize + d.Rooms.size() * Tsala::EncodedSize;
    for (const Tuczen& s : d.Students)
        n += kMinStudentBytes + s.Address.size() + s.ExtraInfo.size() + 4 * s.Grades.size();
    n += SchoolInfoBlock::EncodedSize + 279 + d.DocTemplate.Fields.size() * Tpole::EncodedSize;
    for (const Tmapa& m : d.SchoolMaps)
        n += 16 + m.Elements.size() * Todcinek::EncodedSize;
    return n;
}

void PutImage(ImageWriter& iw, const ProjectData& d)
{
    ByteWriter& w = iw.out();
    w.raw(ProjectFileHeader);
    w.f64(ProjectFileVersion);
    PutList(iw, d.Teachers);
    PutList(iw, d.Subjects);
    w.count16(d.Cohorts.size());
    for (const QList<Tklasa>& cohort : d.Cohorts)
        PutList(iw, cohort);
    w.count16(d.Plan.size());
    for (const PlanRow& row : d.Plan) {
        if constexpr (CellIsStoredImage) {
            // The row's bytes in one piece. They join the chunk rather than
            // leave in a write of their own: a file written in many small
            // and odd-sized pieces is slower to read back (a plain read of
            // it took half as long again).
            w.count16(row.size());
            w.raw(reinterpret_cast<const char*>(row.constData()), row.size() * Tkomorka::EncodedSize);
            iw.Spill();
        } else {
            PutList(iw, row);
        }
    }
    PutList(iw, d.LessonHours);
    PutList(iw, d.Rooms);
    w.count16(d.Students.size());
    for (const Tuczen& s : d.Students) {
        EncodeStudent(w, s);
        iw.Spill();
    }
    Encode(w, d.SchoolInfo);
    EncodeTemplateBlock(w, d.DocTemplate);
    iw.Spill();
    w.count16(d.SchoolMaps.size());
    for (const Tmapa& m : d.SchoolMaps) {
        EncodePlanImage(w, m);
        w.i32(m.Locked);
        iw.Spill();
    }
    w.count16(d.GradeScales.size());
    for (qsizetype i = 0; i < d.GradeScales.size(); ++i) {
        PutList(iw, i < d.GradeScaleGrades.size() ? d.GradeScaleGrades[i] : QList<Tocena>());
        Encode(w, d.GradeScales[i]);
    }
    iw.Flush();
}

// --- reading ---

// The image's bytes at any place, for the parts of a section decoded apart
// from the reading of the sections between them: the bytes in memory, or
// the opened file read at a position (from several threads at once). Places
// are counted from the image's first byte.
class ImageBytes {
public:
    explicit ImageBytes(QByteArrayView bytes) : bytes_(bytes), size_(bytes.size()) {}
    explicit ImageBytes(const RegularFile& file) : file_(&file), size_(file.size()) {}

    // The n bytes at pos: in memory, or read into scratch. Damage when the
    // image does not hold them or the file cannot be read there.
    const char* At(qsizetype pos, qsizetype n, QByteArray& scratch) const
    {
        if (pos < 0 || n < 0 || n > size_ - pos)
            throw DamagedData("read past the end");
        if (!file_)
            return bytes_.data() + pos;
        if (scratch.size() < n)
            scratch = QByteArray(n, Qt::Uninitialized);
        if (file_->ReadAt(pos, scratch.data(), n) != n)
            throw DamagedData("the file could not be read to its end");
        return scratch.constData();
    }

    // The n bytes at pos straight into `into`: one copy in memory, one
    // read of the file. Damage as for At.
    void CopyAt(qsizetype pos, char* into, qsizetype n) const
    {
        if (pos < 0 || n < 0 || n > size_ - pos)
            throw DamagedData("read past the end");
        if (n == 0)
            return;
        if (!file_)
            std::memcpy(into, bytes_.data() + pos, size_t(n));
        else if (file_->ReadAt(pos, into, n) != n)
            throw DamagedData("the file could not be read to its end");
    }

    // The 16-bit count at pos into `count` and the n bytes after it into
    // `into`, in one read of the file. Damage as for At.
    void CopyCountAndAfter(qsizetype pos, char (&count)[2], char* into, qsizetype n) const
    {
        if (pos < 0 || n < 0 || 2 + n > size_ - pos)
            throw DamagedData("read past the end");
        if (!file_) {
            std::memcpy(count, bytes_.data() + pos, 2);
            std::memcpy(into, bytes_.data() + pos + 2, size_t(n));
        } else if (file_->ReadAt(pos, count, 2, into, n) != 2 + n) {
            throw DamagedData("the file could not be read to its end");
        }
    }

    bool InMemory() const { return !file_; }

private:
    QByteArrayView bytes_;
    const RegularFile* file_ = nullptr;
    qsizetype size_ = 0;
};

// The parts of the large sections of one load, each decoded into places of
// its own once the sections between them are read: side by side, each
// thread of the side-by-side pool taking parts in turn with a scratch
// buffer of its own (RunOnEveryThread), or one after another on the loading
// thread. The parts only read the image.
class SectionParts {
public:
    using Task = std::function<void(QByteArray& scratch)>;
    // mayGuess: the timetable's rows may be taken to be as long as its first
    // (see TakePlan).
    SectionParts(const ImageBytes& image, const ProjectLoadParts& parts, bool mayGuess)
        : image_(image), parts_(parts), mayGuess_(mayGuess)
    {
    }

    const ImageBytes& Image() const { return image_; }
    bool MayGuess() const { return mayGuess_; }
    // Damage found after a guess may come from the guess alone.
    void Guessed() { guessed_ = true; }
    bool WasGuessed() const { return guessed_; }
    bool Splits(qsizetype bytes) const { return bytes >= parts_.MinSplitBytes; }
    // Parts of a section to cut: a few for every thread, so one that is
    // kept busy elsewhere leaves its share to the others.
    int PartCount() const { return 2 * (parts_.SideBySide ? SideBySideThreads() : 1); }
    void Add(Task task) { tasks_.push_back(std::move(task)); }
    // A long part begun before the others, which fill the time beside it.
    void AddFirst(Task task) { tasks_.insert(tasks_.begin(), std::move(task)); }
    // Damage found in any part comes back from here, once every part begun
    // has ended.
    void Finish()
    {
        std::vector<Task> tasks;
        tasks.swap(tasks_);
        if (tasks.empty())
            return;
        if (!parts_.SideBySide) {
            QByteArray scratch;
            for (const Task& task : tasks)
                task(scratch);
            return;
        }
        std::vector<QByteArray> scratch(static_cast<size_t>(EveryThreadCount()));
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        RunOnEveryThread([&](int k) {
            if (size_t(k) >= scratch.size())
                return;
            for (size_t i = next++; i < tasks.size() && !failed; i = next++) {
                try {
                    tasks[i](scratch[size_t(k)]);
                } catch (...) {
                    failed = true;
                    throw;
                }
            }
        });
    }

private:
    const ImageBytes& image_;
    ProjectLoadParts parts_;
    bool mayGuess_;
    bool guessed_ = false;
    std::vector<Task> tasks_;
};

// A list of fixed-size records; the bytes are checked before anything is allocated.
template <class T>
void TakeList(ByteReader& rd, QList<T>& list, int n)
{
    rd.need(qsizetype(n) * T::EncodedSize);
    // Each record is built in its place once, not cleared first.
    list.clear();
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        Decode(rd, list.emplace_back());
}

template <class T>
void TakeList(ByteReader& rd, QList<T>& list)
{
    TakeList(rd, list, rd.count16());
}

// A list of fixed-size records; a large one is left to a part of its own,
// which reads it as the whole section would be read.
template <class T>
void TakeList(ByteReader& rd, QList<T>& list, SectionParts* parts)
{
    const int n = rd.count16();
    const qsizetype bytes = qsizetype(n) * T::EncodedSize;
    if (!parts || !parts->Splits(bytes)) {
        TakeList(rd, list, n);
        return;
    }
    if (bytes > rd.remaining())
        throw DamagedData("read past the end");
    const qsizetype at = rd.pos();
    rd.skipUnread(bytes);
    parts->Add([&image = parts->Image(), at, bytes, &list, n](QByteArray& own) {
        ByteReader part(QByteArrayView(image.At(at, bytes, own), bytes));
        TakeList(part, list, n);
    });
}

void TakeCohorts(ByteReader& rd, ProjectData& d, bool legacy, SectionParts* parts)
{
    const int cohorts = rd.count16(MaxCohorts);
    d.Cohorts.resize(cohorts);
    if (parts && !legacy) {
        // Where each cohort starts comes from the counts alone, checked as
        // a reading of the whole section checks them; the classes are read
        // here or, in a large section, by parts of a few cohorts each.
        const qsizetype start = rd.pos();
        std::vector<qsizetype> starts(size_t(cohorts) + 1);
        qsizetype at = start;
        QByteArray scratch;
        for (int c = 0; c < cohorts; ++c) {
            starts[size_t(c)] = at;
            const int classes = le::U16(parts->Image().At(at, 2, scratch));
            if (classes > MaxClassesPerCohort)
                throw DamagedData("more entries than the data can hold");
            at += 2 + qsizetype(classes) * Tklasa::EncodedSize;
            if (at > start + rd.remaining())
                throw DamagedData("read past the end");
        }
        starts[size_t(cohorts)] = at;
        rd.skipUnread(at - start);
        const qsizetype per = parts->Splits(at - start) ? (at - start) / parts->PartCount() + 1 : at - start + 1;
        QList<Tklasa>* out = d.Cohorts.data();
        for (int first = 0; first < cohorts;) {
            int last = first + 1;
            while (last < cohorts && starts[size_t(last) + 1] - starts[size_t(first)] <= per)
                ++last;
            const auto take = [&image = parts->Image(), from = starts[size_t(first)],
                               bytes = starts[size_t(last)] - starts[size_t(first)], out, first,
                               last](QByteArray& own) {
                ByteReader part(QByteArrayView(image.At(from, bytes, own), bytes));
                for (int c = first; c < last; ++c)
                    TakeList(part, out[c], part.count16(MaxClassesPerCohort));
            };
            if (parts->Splits(at - start))
                parts->Add(take);
            else
                take(scratch);
            first = last;
        }
        return;
    }
    for (QList<Tklasa>& cohort : d.Cohorts) {
        const int classes = rd.count16(MaxClassesPerCohort);
        if (!legacy) {
            TakeList(rd, cohort, classes);
            continue;
        }
        rd.need(qsizetype(classes) * Tklasa::LegacyEncodedSize);
        cohort.resize(classes);
        for (Tklasa& k : cohort)
            DecodeLegacy(rd, k); // in the main school
    }
}

void TakePlan(ByteReader& rd, ProjectData& d, const ImageBytes& image, SectionParts* parts)
{
    const int rows = rd.count16(kMaxPlanRows);
    d.Plan.resize(rows);
    if constexpr (!CellIsStoredImage) {
        for (PlanRow& row : d.Plan)
            row = DecodeCells(rd, rd.count16(kMaxPlanColumns));
    } else {
        // Every row is allocated here, by the loading thread, and its cells
        // go from the image straight into it: in a timetable as large as
        // its first row makes it, by parts of a few rows each, side by side
        // (faster on two cores than one read after another), else here.
        struct Place {
            qsizetype at; // the row's count
            qsizetype bytes;
            char* into;
        };
        auto places = std::make_shared<std::vector<Place>>(size_t(rows));
        const qsizetype start = rd.pos();
        const qsizetype end = start + rd.remaining();
        QByteArray scratch;
        const auto checkedCells = [&](qsizetype at) {
            const int cells = le::U16(image.At(at, 2, scratch));
            if (cells > kMaxPlanColumns)
                throw DamagedData("more entries than the data can hold");
            return cells;
        };
        const auto place = [&](int r, qsizetype at, int cells) {
            PlanRow& row = d.Plan[r];
            row = UnfilledCells(cells);
            const qsizetype bytes = qsizetype(cells) * Tkomorka::EncodedSize;
            (*places)[size_t(r)] = {at, bytes, reinterpret_cast<char*>(row.data())};
            return at + 2 + bytes;
        };
        qsizetype at = start;
        const int firstCells = rows > 0 ? checkedCells(start) : 0;
        const qsizetype firstRow = 2 + qsizetype(firstCells) * Tkomorka::EncodedSize;
        const bool split = parts && parts->Splits(rows * firstRow);
        // The rows of a saved timetable are all as long (a load makes them
        // so). In a file, where looking at each row's count first takes a
        // small read per row on the loading thread, each row is taken to be
        // as long as the first and each part checks its rows' counts as it
        // reads them; a wrong guess counts as damage, and the load is read
        // again with every count looked at first.
        const bool guess = split && parts->MayGuess() && !image.InMemory() && rows * firstRow <= end - start;
        if (guess) {
            parts->Guessed();
            for (int r = 0; r < rows; ++r)
                at = place(r, at, firstCells);
        } else {
            for (int r = 0; r < rows; ++r) {
                const int cells = r == 0 ? firstCells : checkedCells(at);
                if (qsizetype(cells) * Tkomorka::EncodedSize > end - at - 2)
                    throw DamagedData("read past the end");
                at = place(r, at, cells);
            }
        }
        rd.skipUnread(at - start);
        const auto copy = [&image, places, guess, firstCells](int first, int last) {
            for (int r = first; r < last; ++r) {
                const Place& p = (*places)[size_t(r)];
                if (!guess) {
                    image.CopyAt(p.at + 2, p.into, p.bytes);
                    continue;
                }
                char count[2];
                image.CopyCountAndAfter(p.at, count, p.into, p.bytes);
                if (le::U16(count) != firstCells)
                    throw DamagedData("a row not as long as the first");
            }
        };
        if (!split) {
            copy(0, rows);
            return;
        }
        const int per = std::max(1, (rows + parts->PartCount() - 1) / parts->PartCount());
        for (int first = 0; first < rows; first += per)
            parts->Add([copy, first, last = std::min(rows, first + per)](QByteArray&) { copy(first, last); });
    }
}

// Fewer than 30 stored hours are padded with undefined ones.
void TakeLessonHours(ByteReader& rd, ProjectData& d)
{
    TakeList(rd, d.LessonHours, rd.count16(LessonHourSlots));
    d.LessonHours.resize(LessonHourSlots);
}

void TakeStudents(ByteReader& rd, ProjectData& d)
{
    const int n = rd.count16();
    rd.need(n * kMinStudentBytes);
    d.Students.resize(n);
    StudentDecoder decoder;
    for (Tuczen& s : d.Students)
        decoder.Decode(rd, s);
}

void TakeSchoolMaps(ByteReader& rd, ProjectData& d)
{
    const int n = rd.count16();
    d.SchoolMaps.clear();
    for (int i = 0; i < n; ++i) {
        Tmapa m;
        DecodePlanImage(rd, m);
        m.Locked = rd.i32();
        d.SchoolMaps.append(std::move(m));
    }
}

void TakeGradeScales(ByteReader& rd, ProjectData& d)
{
    const int n = rd.count16();
    rd.need(qsizetype(n) * (2 + Tskala::EncodedSize));
    d.GradeScales.resize(n);
    d.GradeScaleGrades.resize(n);
    for (int i = 0; i < n; ++i) {
        TakeList(rd, d.GradeScaleGrades[i]);
        Decode(rd, d.GradeScales[i]);
    }
}

// Versions 1.15 and 1.3: sections 3 to 11, then 12 and 13 in 1.3.
void TakeBody(ByteReader& rd, ProjectData& d, bool current, const ImageBytes& image, SectionParts* parts)
{
    TakeList(rd, d.Teachers, parts);
    TakeList(rd, d.Subjects, parts);
    TakeCohorts(rd, d, false, parts);
    TakePlan(rd, d, image, parts);
    TakeLessonHours(rd, d);
    TakeList(rd, d.Rooms);
    const auto takeRest = [&d, current](ByteReader& from) {
        TakeStudents(from, d);
        Decode(from, d.SchoolInfo);
        DecodeTemplateBlock(from, d.DocTemplate);
        if (current) {
            TakeSchoolMaps(from, d);
            TakeGradeScales(from, d);
        } else {
            d.SchoolMaps.clear();
            RestoreStandardGradeScales(d);
        }
    };
    const qsizetype rest = rd.remaining();
    if (!parts || !parts->Splits(rest)) {
        takeRest(rd);
        return;
    }
    // The students and every section after them, to the file's end, are
    // one part: where each student ends is known only once it is read, so
    // cutting them into parts would need a reading of its own first. Begun
    // first, as the longest part.
    const qsizetype at = rd.pos();
    rd.skipUnread(rest);
    parts->AddFirst([&image = parts->Image(), at, rest, takeRest](QByteArray& own) {
        ByteReader part(QByteArrayView(image.At(at, rest, own), rest));
        takeRest(part);
        if (!part.atEnd())
            throw DamagedData("bytes after the last section");
    });
}

// Version 1.0: sections 3 to 8 over a new project; subjects are bare names.
void TakeLegacyBody(ByteReader& rd, ProjectData& d, const ImageBytes& image, SectionParts* parts)
{
    TakeList(rd, d.Teachers);

    const int subjects = rd.count16();
    rd.need(qsizetype(subjects) * 81);
    d.Subjects.clear();
    SubjectColourPicker colours(d);
    for (int i = 0; i < subjects; ++i) {
        Tprzedmiot s;
        const QString name = rd.shortStringImage(80);
        s.ShortName = name;
        s.FullName = name;
        s.Colour = colours.Pick();
        s.GradeScale = (i == 0 || UpperWin1250(name) == QStringLiteral("RELIGIA")) ? 0 : 1;
        d.Subjects.append(s);
    }

    TakeCohorts(rd, d, true, nullptr);
    TakePlan(rd, d, image, parts);
    TakeLessonHours(rd, d);
    TakeList(rd, d.Rooms);
    d.SchoolMaps.clear();
}

// The fields the file holds change places; the working state of the open
// project (selection aside) stays, and `from` holds what was replaced.
void SwapStoredData(ProjectData& to, ProjectData& from)
{
    to.Teachers.swap(from.Teachers);
    to.Subjects.swap(from.Subjects);
    to.Cohorts.swap(from.Cohorts);
    to.Plan.swap(from.Plan);
    to.LessonHours.swap(from.LessonHours);
    to.Rooms.swap(from.Rooms);
    to.Students.swap(from.Students);
    std::swap(to.SchoolInfo, from.SchoolInfo);
    std::swap(to.DocTemplate, from.DocTemplate);
    to.SchoolMaps.swap(from.SchoolMaps);
    to.GradeScales.swap(from.GradeScales);
    to.GradeScaleGrades.swap(from.GradeScaleGrades);
}

// --- the new project ---

// One line of defprofil.txt as it is read: the short name is the text
// before the first ":", the full name the text after it (the whole line
// without one). Only as much of each is kept as its field holds, so a line
// of any length costs no more.
class DefaultSubjectLine {
public:
    void Add(char c)
    {
        ++length_;
        if (!colon_ && c == ':') {
            colon_ = true;
            return;
        }
        QByteArray& part = colon_ ? after_ : before_;
        if (part.size() < kKept)
            part += c;
    }
    bool IsEmpty() const { return length_ == 0; }
    Tprzedmiot Subject() const
    {
        Tprzedmiot s;
        s.ShortName = colon_ ? DecodeWin1250(before_) : QString();
        s.FullName = DecodeWin1250(colon_ ? after_ : before_);
        return s;
    }
    void Clear()
    {
        before_.clear();
        after_.clear();
        colon_ = false;
        length_ = 0;
    }

private:
    static constexpr qsizetype kKept = 255; // the longer of the two fields
    QByteArray before_;
    QByteArray after_;
    bool colon_ = false;
    qsizetype length_ = 0;
};

// The subjects of defprofil.txt: line 1 is a comment, empty lines are
// skipped. The file is read a piece at a time and no further than a project
// can hold subjects, so a new project can always be saved and a huge file
// costs neither memory nor minutes.
void AppendDefaultSubjects(ProjectData& d, const QString& programFolder)
{
    if (programFolder.isEmpty())
        return;
    RegularFile file;
    if (file.Open(QDir(programFolder).filePath(QStringLiteral("defprofil.txt"))) != FileOpen::Opened)
        return;

    // One picker for the whole file: the used colours are gathered once, not
    // again for every line.
    SubjectColourPicker colours(d);
    DefaultSubjectLine line;
    qsizetype lineNumber = 0;
    bool afterCR = false; // a CR LF pair is one line break
    bool complete = true;
    const auto endLine = [&] {
        if (lineNumber++ > 0 && !line.IsEmpty()) {
            Tprzedmiot s = line.Subject();
            s.Colour = colours.Pick();
            s.GradeScale = ObligatorySubjectFlag + 1;
            d.Subjects.append(s);
        }
        line.Clear();
    };
    QByteArray chunk(qsizetype(1) << 16, Qt::Uninitialized);
    qint64 left = file.size();
    while (left > 0 && d.Subjects.size() < MaxStoredSubjects) {
        const qint64 got = file.read(chunk.data(), qMin<qint64>(chunk.size(), left));
        if (got <= 0) {
            complete = false;
            break;
        }
        left -= got;
        const char* bytes = chunk.constData();
        for (qint64 i = 0; i < got && d.Subjects.size() < MaxStoredSubjects; ++i) {
            const char c = bytes[i];
            const bool cr = afterCR;
            afterCR = c == '\r';
            if (c == '\n' && cr)
                continue;
            if (c == '\r' || c == '\n')
                endLine();
            else
                line.Add(c);
        }
    }
    if (complete && d.Subjects.size() < MaxStoredSubjects)
        endLine(); // the last line, without a break after it
    // A failed read keeps what it got but does not know which subject is last.
    if (complete && !d.Subjects.isEmpty())
        d.Subjects.last().GradeScale = 1;
}

// The data half of ResetProject. LessonHourCount keeps its value and the
// school name slots keep their texts.
void ResetStoredData(ProjectData& d, const QString& programFolder)
{
    d.CurrentCohort = 0;
    d.CurrentClass = 0;
    d.Teachers.clear();
    d.TeacherOrder.clear();
    d.Cohorts.clear();
    d.Subjects.clear();
    d.Students.clear();
    d.DocTemplate.Fields.clear();
    d.GradeScaleGrades.clear();
    d.GradeScales.clear();
    RestoreStandardGradeScales(d);
    d.SchoolMaps.clear();
    d.CurrentMapIndex = -1;

    d.DocTemplate.Title = QStringLiteral("nowy wzór");
    d.DocTemplate.Pages = 1;
    d.DocTemplate.Font = Tczcionka{};
    d.DocTemplate.Font.Name = QStringLiteral("Times New Roman");
    d.DocTemplate.Font.Size = 12;
    d.DocTemplate.Font.Color = 0;

    d.SchoolInfo.SchoolCount = 0;
    d.SchoolInfo.Name = QString();
    d.SchoolInfo.Address = QString();
    d.SchoolInfo.Patron = QString();
    d.SchoolInfo.IsComplex = 0;

    Tprzedmiot formPeriod;
    formPeriod.ShortName = QStringLiteral("Godz. wych.");
    formPeriod.FullName = QStringLiteral("Godzina wychowawcza");
    formPeriod.GradeScale = 2;
    formPeriod.Colour = PickSubjectColour(d);
    d.Subjects.append(formPeriod);
    AppendDefaultSubjects(d, programFolder);

    d.Plan.clear();
    d.LessonHours = QList<Tgodzina>(LessonHourSlots);
    d.Rooms.clear();
}

QString VersionMessage(double version)
{
    return QStringLiteral("Ta wersja programu nie potrafi otworzyć tego pliku.") + QLatin1Char('\n')
        + QStringLiteral("Plik został zapisany w innej wersji programu (wersja pliku: ") + FormatProjectVersion(version)
        + QStringLiteral(").");
}

} // namespace

bool IsKnownProjectVersion(double version) { return ClassifyVersion(version) != StoredVersion::Unknown; }

// The general format of a Polish Windows system: 15 significant digits,
// no trailing zeros, the decimal comma, an exponent from 1E15 up and below
// 1E-4 ("1,2E20", "1E-5").
QString FormatProjectVersion(double version)
{
    if (std::isnan(version))
        return QStringLiteral("NAN");
    if (std::isinf(version))
        return version < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = QString::number(version, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        if (negative || exponent.startsWith(QLatin1Char('+')))
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QByteArray EncodeProject(const ProjectData& d)
{
    ImageWriter iw;
    iw.out().reserve(EstimatedImageSize(d));
    PutImage(iw, d);
    return iw.take();
}

bool ProjectWriter::Write(QIODevice& file, QByteArrayView bytes)
{
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

void ProjectWriter::BeforeWrite(ProjectData&) {}

void ProjectWriter::SavingInPlace() {}

void ProjectWriter::SaveFailed(int) { ShowMessageOk(kCannotSave); }

void ProjectReader::Pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

void ProjectReader::Refused(const QString& message) { ShowMessageOk(message); }

void ProjectReader::Read() {}

bool SaveProject(ProjectData& d, const QString& path)
{
    ProjectWriter writer;
    return SaveProject(d, path, writer);
}

namespace {

enum class SaveAttempt { Saved, Failed, RoomMade };

// One save; a failure leaves its cause in `error`. RoomMade: the disk was
// full and the leftovers of saves cut short meanwhile were removed, so
// another attempt may fit.
SaveAttempt SaveOnce(ProjectData& d, const QString& path, ProjectWriter& writer, int& error)
{
    // The old file is replaced only by a complete new one, where the folder
    // lets a new file be made; else the old file is written over, as the
    // only save such a folder allows.
    SaveTarget target;
    const SaveOpen opened = target.Open(path, writer, writer.Over);
    if (opened != SaveOpen::NewFile && opened != SaveOpen::InPlace) {
        error = opened == SaveOpen::NotRegularFile ? EISDIR : target.Error();
        return SaveAttempt::Failed;
    }
    const bool inPlace = opened == SaveOpen::InPlace;
    if (inPlace)
        writer.SavingInPlace();
    QFile& out = target.Device();

    // No selection mark may reach the file; a save that cannot start leaves
    // the designer's selection alone.
    writer.BeforeWrite(d);
    for (Tpole& field : d.DocTemplate.Fields)
        field.Selected = 0;
    // The error of a failed write, taken before anything else can change it.
    struct WriteFailed {
        int error = errno;
    };
    const qsizetype headerSize = ProjectFileHeader.size();
    // In place the header is blanked before anything else is written and
    // comes back last, so a file cut short is not taken for a project.
    qsizetype held = inPlace ? headerSize : 0;
    qint64 written = 0;
    try {
        if (inPlace) {
            // A list too long for its count is found before the old file is touched.
            ImageWriter check([](QByteArrayView) {});
            PutImage(check, d);
            if (!(writer.Write(out, QByteArray(headerSize, '\0')) && target.SyncData()))
                throw WriteFailed{};
        }
        ImageWriter iw([&](QByteArrayView chunk) {
            const qsizetype skip = std::min(held, chunk.size());
            held -= skip;
            if (skip < chunk.size() && !writer.Write(out, chunk.sliced(skip)))
                throw WriteFailed{};
            written += chunk.size();
        });
        PutImage(iw, d);
        if (!target.Commit(written))
            throw WriteFailed{target.Error()};
        if (inPlace && !(out.seek(0) && writer.Write(out, ProjectFileHeader) && target.SyncData()))
            throw WriteFailed{};
    } catch (const DamagedData&) { // a list too long for its count
        target.Cancel();
        error = 0;
        return SaveAttempt::Failed;
    } catch (const WriteFailed& failed) {
        target.Cancel();
        error = failed.error;
        // Another save cut short while this one wrote may have left what
        // takes the room.
        const bool full = failed.error == ENOSPC || failed.error == EDQUOT;
        return full && !inPlace && target.RemoveLeftovers() > 0 ? SaveAttempt::RoomMade : SaveAttempt::Failed;
    }
    writer.Saved = target.Done();
    return SaveAttempt::Saved;
}

} // namespace

bool SaveProject(ProjectData& d, const QString& path, ProjectWriter& writer)
{
    int error = 0;
    SaveAttempt attempt = SaveOnce(d, path, writer, error);
    if (attempt == SaveAttempt::RoomMade)
        attempt = SaveOnce(d, path, writer, error);
    if (attempt == SaveAttempt::Saved)
        return true;
    writer.SaveFailed(error);
    return false;
}

namespace {

enum class LoadOutcome { Loaded, Refused, WrongGuess, Changed };

// The reader's bytes are a project file from its first byte, and the
// image's the same bytes. A refusal or damage leaves the data set as it was:
// the body is read aside and only a complete one replaces the open project's
// lists. Damage found after the timetable's layout was guessed says nothing
// yet (WrongGuess): the caller reads the file again without guessing.
LoadOutcome LoadFromReader(ProjectData& d, ByteReader& rd, const ImageBytes& image, const QString& programFolder,
                           const ProjectLoadParts& split, bool mayGuess, ProjectReader& reader,
                           const std::function<bool()>& unchanged = {})
{
    const qsizetype headerSize = ProjectFileHeader.size();
    try {
        if (rd.remaining() < headerSize
            || QByteArrayView(rd.take(headerSize), headerSize) != QByteArrayView(ProjectFileHeader)) {
            reader.Refused(kNotProjectFile);
            return LoadOutcome::Refused;
        }
    } catch (const DamagedData&) { // the header could not be read
        reader.Refused(kCannotOpen);
        return LoadOutcome::Refused;
    }
    ProjectData fresh;
    SectionParts sections(image, split, mayGuess);
    SectionParts* parts = split.MinSplitBytes < WholeSections.MinSplitBytes ? &sections : nullptr;
    StoredVersion kind = StoredVersion::Unknown;
    try {
        const double version = rd.f64();
        kind = ClassifyVersion(version);
        if (kind == StoredVersion::Unknown) {
            reader.Refused(VersionMessage(version));
            return LoadOutcome::Refused;
        }
        if (kind == StoredVersion::V10) {
            // A 1.0 file fills a new project; the new project's school slots
            // are those of the open one, as a reset leaves them.
            fresh.SchoolInfo = d.SchoolInfo;
            ResetStoredData(fresh, programFolder);
            TakeLegacyBody(rd, fresh, image, parts);
        } else {
            TakeBody(rd, fresh, kind == StoredVersion::V13, image, parts);
        }
        // The last section ends the file: bytes after it mean a count that
        // led the reading astray, and what was read is not the project.
        if (!rd.atEnd())
            throw DamagedData("bytes after the last section");
        sections.Finish();
    } catch (const DamagedData&) {
        if (sections.WasGuessed())
            return LoadOutcome::WrongGuess;
        reader.Refused(kCannotOpen);
        return LoadOutcome::Refused;
    }
    // Read at different moments, the bytes are of one file only when it did
    // not change meanwhile.
    reader.Read();
    if (unchanged && !unchanged())
        return LoadOutcome::Changed;

    SwapStoredData(d, fresh);
    const bool haveCohort = !d.Cohorts.isEmpty();
    d.CurrentCohort = haveCohort ? 1 : 0;
    d.CurrentClass = haveCohort ? 1 : 0;
    d.TeacherOrder.resize(d.Teachers.size());
    for (qsizetype i = 0; i < d.TeacherOrder.size(); ++i)
        d.TeacherOrder[i] = qint32(i);
    // The chosen building plan must name one of the plans read.
    if (d.CurrentMapIndex >= d.SchoolMaps.size())
        d.CurrentMapIndex = -1;
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);
    if (kind == StoredVersion::V10)
        ShowMessageOk(kLegacyRead);
    return LoadOutcome::Loaded;
}

// A file last changed longer ago than this has no rewrite in progress: the
// time another program's rewrite may pause between its writes, and more
// than the two seconds a FAT stick's clock counts in.
std::atomic<qint64> gSettleMs{2500};

qint64 NowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Whether the opened file may be read now: at once when its contents last
// changed longer than the settling time ago (its modification time; a
// rename, a "cp -p" or a "touch" to an old time change only the change
// time) or when this run saved it completely; else it is looked at again a
// short time later (also when its time lies after the clock's, as another
// machine's clock or a FAT stick read in another time zone give it), and
// may be read only when it held still and still has its name.
bool HeldStill(const RegularFile& file, ProjectReader& reader)
{
    const FileStamp& stamp = file.Stamp();
    const qint64 settleNs = gSettleMs.load() * 1000000;
    const qint64 now = NowNs();
    if (now - stamp.ModifiedNs >= settleNs || SavedByThisRun(stamp))
        return true;
    reader.Pause(ProjectLookGap);
    return file.Unchanged() && file.StillAtItsName();
}

} // namespace

bool LoadProjectFromBytes(ProjectData& d, QByteArrayView bytes, const QString& programFolder)
{
    return LoadProjectFromBytes(d, bytes, programFolder, ProjectLoadParts{});
}

bool LoadProjectFromBytes(ProjectData& d, QByteArrayView bytes, const QString& programFolder,
                          const ProjectLoadParts& parts)
{
    ByteReader rd(bytes);
    ProjectReader reader;
    return LoadFromReader(d, rd, ImageBytes(bytes), programFolder, parts, false, reader) == LoadOutcome::Loaded;
}

bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder)
{
    ProjectReader reader;
    return LoadProject(d, path, programFolder, ProjectLoadParts{}, reader);
}

bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, ProjectReader& reader)
{
    return LoadProject(d, path, programFolder, ProjectLoadParts{}, reader);
}

bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, const ProjectLoadParts& parts)
{
    ProjectReader reader;
    return LoadProject(d, path, programFolder, parts, reader);
}

bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, const ProjectLoadParts& parts,
                 ProjectReader& reader)
{
    // The reader keeps its own window of the file, which is read as the body
    // is decoded, so the open project, the new one and the whole file are
    // never in memory together. The file is read at different moments, so
    // the load is kept only when the file did not change from its opening
    // to the end of the reading. A file changed shortly before may be
    // halfway through a rewrite by another program: it is read only once it
    // held still between two looks. A file that changed during the looks or
    // the reading is opened and read once more, and refused when it changes
    // again, so a file another program rewrites never loads half old and
    // half new. A name that is not a regular file is refused before anything
    // is read.
    for (int reading = 0; reading < 2; ++reading) {
        RegularFile file;
        switch (file.Open(path)) {
        case FileOpen::Missing: // the callers test for the file first; a missing one is not an error
            return true;
        case FileOpen::NotRegularFile:
        case FileOpen::Failed:
            reader.Refused(kCannotOpen);
            return false;
        case FileOpen::Opened:
            break;
        }
        if (!HeldStill(file, reader))
            continue;
        for (const bool mayGuess : {true, false}) {
            if (!file.seek(0)) {
                reader.Refused(kCannotOpen);
                return false;
            }
            ByteReader rd(file, kReadWindow);
            const LoadOutcome outcome = LoadFromReader(d, rd, ImageBytes(file), programFolder, parts, mayGuess,
                                                       reader, [&file] { return file.Unchanged(); });
            if (outcome == LoadOutcome::Changed)
                break;
            if (outcome == LoadOutcome::Loaded)
                reader.Loaded = file.Stamp();
            if (outcome != LoadOutcome::WrongGuess)
                return outcome == LoadOutcome::Loaded;
        }
    }
    reader.Refused(kCannotOpen);
    return false;
}

void SetProjectSettleTime(std::chrono::milliseconds settle)
{
    gSettleMs.store(settle.count());
}

std::chrono::milliseconds ProjectSettleTime()
{
    return std::chrono::milliseconds(gSettleMs.load());
}

void ResetProject(ProjectData& d, const QString& programFolder)
{
    ResetStoredData(d, programFolder);
    ReshapePlan(d);
}

} // namespace quib
