/*
 * Turns the project's records into their stored bytes and back. Each Encode has a Decode that must
 * go through the same fields in the same order and widths, padding included, because nothing in
 * the data names a field. Most fixed-size records are asked for whole with need, built in a local
 * and moved out at the end, so damage leaves the target as it was. Timetable cells and students
 * are filled in place for speed. Lists carry a count, which is checked against the bytes left
 * before room is made for them.
 */
#include "school/RecordCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>

namespace quib {
namespace {

// These match the ShortString sizes of Tobszar::Description and Tmapa::Name and must change with
// them.
constexpr int PlanDescriptionCapacity = 31;
constexpr int PlanNameCapacity = 100;

// A count the record's fixed arrays can hold; anything else would send later
// loops past the arrays, so the file is taken as damaged.
qint32 CountWithin(ByteReader& rd, qint32 max, const char* what)
{
    // The text in what becomes the message of the exception, so it tells which count was bad.
    const qint32 n = rd.i32();
    if (n < 0 || n > max)
        throw DamagedData(what);
    return n;
}

// A 16-bit count of items that each take at least itemBytes: checked against
// what is left before anything is allocated for it.
int ReadCount16(ByteReader& rd, qsizetype itemBytes)
{
    const int n = rd.count16();
    // A count of 1000 elements of 44 bytes needs 44000 more bytes. With a device this also reads
    // them into the window, so the items that follow are at hand.
    rd.need(qsizetype(n) * itemBytes);
    return n;
}

// A 32-bit length in front of characters: negative or longer than the rest
// of the data is damage, found before the text is allocated.
qint32 ReadLength32(ByteReader& rd)
{
    // Only the length is checked here; the characters are brought in by the read that follows.
    const qint32 n = rd.i32();
    if (n < 0 || n > rd.remaining())
        throw DamagedData("text length outside the data");
    return n;
}

// One byte a character: the length is known before the text is encoded.
void WriteText32(ByteWriter& w, const QString& s)
{
    if (s.size() > std::numeric_limits<qint32>::max())
        throw DamagedData("text too long for its 32-bit length");
    w.i32(qint32(s.size()));
    w.chars(s);
}

// Up to keep characters of a stored text of n characters; the rest is skipped.
QString ReadCut(ByteReader& rd, qsizetype n, int keep)
{
    // A stored length of 40 with keep 31 decodes 31 characters and skips 9, so the reader stands
    // at the next field either way.
    const qsizetype kept = qMin<qsizetype>(n, keep);
    QString s = rd.chars(kept);
    rd.skip(n - kept);
    return s;
}

} // namespace

// --- Tnauczyciel, 624 bytes ---

void Encode(ByteWriter& w, const Tnauczyciel& r)
{
    w.u16(r.Title);
    w.shortString(r.FirstName);
    w.shortString(r.Surname);
    for (qint32 q : r.Qualifications)
        w.i32(q);
    w.i32(r.QualificationCount);
    // The two indexes of one class are stored side by side, pair after pair, not as two arrays.
    for (const TutoredClass& t : r.TutoredClasses) {
        w.i32(t.ClassIndex);
        w.i32(t.CohortIndex);
    }
    w.i32(r.TutoredCount);
    w.i32(r.Seniority);
    w.u8(r.NormalHours);
    // Padding: together with the byte of NormalHours it fills 8 bytes before the times.
    w.zeros(7);
    // Entry 0 of the three day arrays is not stored; days count from 1.
    for (size_t i = 1; i < r.StartTime.size(); ++i)
        w.f64(r.StartTime[i]);
    for (size_t i = 1; i < r.EndTime.size(); ++i)
        w.f64(r.EndTime[i]);
    for (size_t i = 1; i < r.WorksOnDay.size(); ++i)
        w.u8(r.WorksOnDay[i]);
}

void Decode(ByteReader& rd, Tnauczyciel& out)
{
    // Having the whole record in the window first means that a cut-off record fails here and that
    // the field reads below need no refill.
    rd.need(Tnauczyciel::EncodedSize);
    Tnauczyciel r;
    r.Title = rd.u16();
    r.FirstName = rd.shortString<25>();
    r.Surname = rd.shortString<55>();
    rd.i32s(r.Qualifications.data(), qsizetype(r.Qualifications.size()));
    // Later code loops up to this count over the fixed array, so it may not exceed the array's
    // size.
    r.QualificationCount = CountWithin(rd, MaxQualifications, "qualification count");
    for (TutoredClass& t : r.TutoredClasses) {
        t.ClassIndex = rd.i32();
        t.CohortIndex = rd.i32();
    }
    r.TutoredCount = CountWithin(rd, MaxTutoredClasses, "tutored class count");
    r.Seniority = rd.i32();
    r.NormalHours = rd.u8();
    rd.skip(7);
    // Reading starts at entry 1, as in Encode, and entry 0 keeps its default.
    rd.f64s(r.StartTime.data() + 1, qsizetype(r.StartTime.size()) - 1);
    rd.f64s(r.EndTime.data() + 1, qsizetype(r.EndTime.size()) - 1);
    for (size_t i = 1; i < r.WorksOnDay.size(); ++i)
        r.WorksOnDay[i] = rd.u8();
    // Only a record read to its end reaches out; a throw above leaves the caller's value
    // untouched.
    out = std::move(r);
}

// --- Tprzedmiot, 368 bytes ---

void Encode(ByteWriter& w, const Tprzedmiot& r)
{
    w.shortString(r.ShortName);
    // The name image takes 101 bytes, so 3 more bring Colour to offset 104. The whole is 101 + 3 +
    // 4 + 256 + 4 = 368.
    w.zeros(3);
    w.i32(r.Colour);
    w.shortString(r.FullName);
    w.i32(r.GradeScale);
}

void Decode(ByteReader& rd, Tprzedmiot& out)
{
    rd.need(Tprzedmiot::EncodedSize);
    Tprzedmiot r;
    r.ShortName = rd.shortString<100>();
    rd.skip(3);
    r.Colour = rd.i32();
    r.FullName = rd.shortString<255>();
    r.GradeScale = rd.i32();
    out = std::move(r);
}

// --- Tklasa, 1188 bytes (1184 in the oldest files) ---

void EncodeLegacy(ByteWriter& w, const Tklasa& r)
{
    // Cohort, the flag and the 11-byte symbol make 16 bytes, so the numbers after them need no
    // padding.
    w.i32(r.Cohort);
    w.u8(r.IsElectiveGroup);
    w.shortString(r.Symbol);
    for (qint32 p : r.Profiles)
        w.i32(p);
    w.i32(r.ProfileCount);
    w.i32(r.StudentCount);
    // All curriculum entries come first, then all hours; entry i of one array is not next to entry
    // i of the other.
    for (qint32 c : r.Curriculum)
        w.i32(c);
    for (qint32 h : r.Hours)
        w.i32(h);
    w.i32(r.CurriculumCount);
    w.i32(r.FormTutor);
}

void Encode(ByteWriter& w, const Tklasa& r)
{
    // The current layout is the old one with School added at its end, so a change in EncodeLegacy
    // changes both forms.
    EncodeLegacy(w, r);
    w.i32(r.School);
}

namespace {

// Leaves the call of need to its callers, because the two forms differ by the 4 bytes of School.
// It fills r directly, so callers pass a local.
void DecodeLegacyFields(ByteReader& rd, Tklasa& r)
{
    r.Cohort = rd.i32();
    r.IsElectiveGroup = rd.u8();
    r.Symbol = rd.shortString<10>();
    rd.i32s(r.Profiles.data(), qsizetype(r.Profiles.size()));
    r.ProfileCount = CountWithin(rd, MaxProfiles, "profile count");
    r.StudentCount = rd.i32();
    rd.i32s(r.Curriculum.data(), qsizetype(r.Curriculum.size()));
    rd.i32s(r.Hours.data(), qsizetype(r.Hours.size()));
    r.CurriculumCount = CountWithin(rd, MaxCurriculum, "curriculum count");
    r.FormTutor = rd.i32();
}

} // namespace

void DecodeLegacy(ByteReader& rd, Tklasa& out)
{
    rd.need(Tklasa::LegacyEncodedSize);
    Tklasa r;
    DecodeLegacyFields(rd, r);
    // The old form has no School field, so each class gets 0.
    r.School = 0;
    out = std::move(r);
}

void Decode(ByteReader& rd, Tklasa& out)
{
    rd.need(Tklasa::EncodedSize);
    Tklasa r;
    DecodeLegacyFields(rd, r);
    r.School = rd.i32();
    out = std::move(r);
}

// --- Tsala, 24 bytes ---

void Encode(ByteWriter& w, const Tsala& r)
{
    w.u8(r.Available);
    // Padding before and after the symbol keeps the numbers at multiples of four: 1 + 3 + 4 + 11 +
    // 1 + 4 = 24.
    w.zeros(3);
    w.i32(r.PreparedFor);
    w.shortString(r.Symbol);
    w.zeros(1);
    w.i32(r.Capacity);
}

void Decode(ByteReader& rd, Tsala& out)
{
    rd.need(Tsala::EncodedSize);
    Tsala r;
    r.Available = rd.u8();
    rd.skip(3);
    r.PreparedFor = rd.i32();
    r.Symbol = rd.shortString<10>();
    rd.skip(1);
    r.Capacity = rd.i32();
    out = std::move(r);
}

// --- Tgodzina, 48 bytes ---

void Encode(ByteWriter& w, const Tgodzina& r)
{
    w.f64(r.Start);
    w.f64(r.End);
    for (double d : r.Reserved)
        w.f64(d);
}

void Decode(ByteReader& rd, Tgodzina& out)
{
    rd.need(Tgodzina::EncodedSize);
    Tgodzina r;
    r.Start = rd.f64();
    r.End = rd.f64();
    for (double& d : r.Reserved)
        d = rd.f64();
    out = r;
}

// --- SchoolInfo, 4872 bytes ---

void Encode(ByteWriter& w, const SchoolInfoBlock& r)
{
    w.shortString(r.Name);
    w.shortString(r.Address);
    w.shortString(r.Patron);
    // Every entry is written, used or not, so the block keeps its size: 19 texts of 256 bytes and
    // two numbers make 4872.
    for (const ShortString<255>& s : r.Schools)
        w.shortString(s);
    w.i32(r.SchoolCount);
    w.i32(r.IsComplex);
}

void Decode(ByteReader& rd, SchoolInfoBlock& out)
{
    rd.need(SchoolInfoBlock::EncodedSize);
    SchoolInfoBlock r;
    r.Name = rd.shortString<255>();
    r.Address = rd.shortString<255>();
    r.Patron = rd.shortString<255>();
    for (ShortString<255>& s : r.Schools)
        s = rd.shortString<255>();
    // The count tells how many of the entries just read are in use, and is refused when the array
    // has fewer.
    r.SchoolCount = CountWithin(rd, MaxComplexSchools, "school count");
    r.IsComplex = rd.i32();
    out = std::move(r);
}

// --- Tlekcja, 24 bytes; Tkomorka, 104 bytes ---
// The timetable holds most of a project's records: a cell is written and
// read at its offsets in one step.

namespace {

// The caller provides 24 bytes at p. These offsets must agree with GetLesson and with the ones
// CellIsStoredImage checks, since a row may be copied as plain bytes.
void PutLesson(char* p, const Tlekcja& r)
{
    le::PutI32(p, r.OwnerClass.X);
    le::PutI32(p + 4, r.OwnerClass.Y);
    le::PutI32(p + 8, r.Room);
    le::PutI32(p + 12, r.Subject);
    le::PutI32(p + 16, r.Teacher);
    le::PutI32(p + 20, r.IsElective);
}

void GetLesson(const char* p, Tlekcja& r)
{
    r.OwnerClass.X = le::I32(p);
    r.OwnerClass.Y = le::I32(p + 4);
    r.Room = le::I32(p + 8);
    r.Subject = le::I32(p + 12);
    r.Teacher = le::I32(p + 16);
    r.IsElective = le::I32(p + 20);
}

} // namespace

void Encode(ByteWriter& w, const Tlekcja& r)
{
    PutLesson(w.grow(Tlekcja::EncodedSize), r);
}

void Decode(ByteReader& rd, Tlekcja& out)
{
    // take is the only step that can throw and runs before out is touched, so no local copy is
    // needed.
    GetLesson(rd.take(Tlekcja::EncodedSize), out);
}

void Encode(ByteWriter& w, const Tkomorka& r)
{
    char* p = w.grow(Tkomorka::EncodedSize);
    // Weeks count from 1 and offsets from 0: week 3 lies at 48, and the four lessons end at 96,
    // where Rotation follows.
    for (int week = 1; week <= CellWeeks::Count; ++week)
        PutLesson(p + (week - 1) * Tlekcja::EncodedSize, r.Weeks[week]);
    le::PutI32(p + 96, r.Rotation);
    le::PutI32(p + 100, r.SplitState);
}

namespace {

// Does no check of its own: the caller must have taken all 104 bytes at p.
void GetCell(const char* p, Tkomorka& out)
{
    for (int week = 1; week <= CellWeeks::Count; ++week)
        GetLesson(p + (week - 1) * Tlekcja::EncodedSize, out.Weeks[week]);
    out.Rotation = le::I32(p + 96);
    out.SplitState = le::I32(p + 100);
}

} // namespace

void Decode(ByteReader& rd, Tkomorka& out)
{
    GetCell(rd.take(Tkomorka::EncodedSize), out);
}

PlanRow DecodeCells(ByteReader& rd, int n)
{
    // One check covers the whole row. The bytes at p stay valid only until the next read, so the
    // loop must not use rd. The product is formed in qsizetype so that a large n does not overflow
    // an int.
    const char* p = rd.take(qsizetype(n) * Tkomorka::EncodedSize);
    PlanRow row;
    row.reserve(n);
    for (int i = 0; i < n; ++i)
        GetCell(p + qsizetype(i) * Tkomorka::EncodedSize, row.emplace_back());
    return row;
}

// Gives a row of n cells whose contents may be undefined, so the caller must write each cell
// before reading it. Zero or a negative n gives an empty row.
PlanRow UnfilledCells(int n)
{
    if (n <= 0)
        return PlanRow();
    // Where a cell in memory differs from its stored form it cannot be filled as bytes, so the
    // cells are constructed with their defaults.
    if constexpr (!CellIsStoredImage) {
        return PlanRow(n);
    } else {
        // Plain bytes until they are filled: nothing is written twice.
        QArrayDataPointer<Tkomorka> row(QTypedArrayData<Tkomorka>::allocate(n));
        // Declares n cells present without constructing them. This holds only because
        // CellIsStoredImage requires a trivially copyable cell.
        row.size = n;
        return PlanRow(std::move(row));
    }
}

// --- Tskala, 68 bytes; Tocena, 73 bytes ---

void Encode(ByteWriter& w, const Tskala& r)
{
    w.shortString(r.Name);
    // The name image of 61 bytes and the reserved ones make up the 68; they are carried through
    // unchanged, not zeroed as padding is.
    for (quint8 b : r.Reserved)
        w.u8(b);
}

void Decode(ByteReader& rd, Tskala& out)
{
    rd.need(Tskala::EncodedSize);
    Tskala r;
    r.Name = rd.shortString<60>();
    for (quint8& b : r.Reserved)
        b = rd.u8();
    out = std::move(r);
}

void Encode(ByteWriter& w, const Tocena& r)
{
    w.shortString(r.Symbol);
    w.shortString(r.Abbreviation);
    w.shortString(r.FullName);
}

void Decode(ByteReader& rd, Tocena& out)
{
    rd.need(Tocena::EncodedSize);
    Tocena r;
    r.Symbol = rd.shortString<5>();
    r.Abbreviation = rd.shortString<15>();
    r.FullName = rd.shortString<50>();
    out = std::move(r);
}

// --- Tczcionka, 144 bytes; Tpole, 904 bytes ---

void Encode(ByteWriter& w, const Tczcionka& r)
{
    w.shortString(r.Name);
    // The name image takes 129 bytes, so 3 more bring Size to offset 132.
    w.zeros(3);
    w.i32(r.Size);
    w.i32(r.Color);
    w.u8(r.Underline);
    w.u8(r.StrikeOut);
    w.u8(r.Bold);
    w.u8(r.Italic);
}

void Decode(ByteReader& rd, Tczcionka& out)
{
    rd.need(Tczcionka::EncodedSize);
    Tczcionka r;
    r.Name = rd.shortString<128>();
    rd.skip(3);
    r.Size = rd.i32();
    r.Color = rd.i32();
    r.Underline = rd.u8();
    r.StrikeOut = rd.u8();
    r.Bold = rd.u8();
    r.Italic = rd.u8();
    out = std::move(r);
}

void Encode(ByteWriter& w, const Tpole& r)
{
    w.i32(r.KindMet);
    w.i32(r.KindNotMet);
    w.i32(r.Condition);
    w.i32(r.LineStyleMet);
    w.i32(r.LineStyleNotMet);
    // Five numbers take 20 bytes, and these 4 bring the first edge to offset 24.
    w.zeros(4);
    // The stored order is left, right, top, bottom. At 10 bytes each the edges end at offset 64.
    w.f80(r.Left);
    w.f80(r.Right);
    w.f80(r.Top);
    w.f80(r.Bottom);
    w.u8(r.AutoSize);
    w.u8(r.Reserved);
    w.shortString(r.TextMet);
    w.shortString(r.TextNotMet);
    // Two flags and two texts of 256 bytes end at offset 578; the padding brings the first font to
    // 580.
    w.zeros(2);
    Encode(w, r.FontMet);
    Encode(w, r.FontNotMet);
    w.i32(r.OwnFontMet);
    w.i32(r.OwnFontNotMet);
    w.i32(r.SourceMet);
    w.i32(r.SourceNotMet);
    w.i32(r.Alignment);
    w.i32(r.GradeSubjectMet);
    w.i32(r.GradeSubjectNotMet);
    w.i32(r.Page);
    w.u8(r.Selected);
    w.zeros(3);
}

void Decode(ByteReader& rd, Tpole& out)
{
    rd.need(Tpole::EncodedSize);
    Tpole r;
    r.KindMet = rd.i32();
    r.KindNotMet = rd.i32();
    r.Condition = rd.i32();
    r.LineStyleMet = rd.i32();
    r.LineStyleNotMet = rd.i32();
    rd.skip(4);
    r.Left = rd.f80();
    r.Right = rd.f80();
    r.Top = rd.f80();
    r.Bottom = rd.f80();
    r.AutoSize = rd.u8();
    r.Reserved = rd.u8();
    r.TextMet = rd.shortString<255>();
    r.TextNotMet = rd.shortString<255>();
    rd.skip(2);
    // The font's own Decode checks its 144 bytes again, which are already at hand, so it cannot
    // fail for want of data.
    Decode(rd, r.FontMet);
    Decode(rd, r.FontNotMet);
    r.OwnFontMet = rd.i32();
    r.OwnFontNotMet = rd.i32();
    r.SourceMet = rd.i32();
    r.SourceNotMet = rd.i32();
    r.Alignment = rd.i32();
    r.GradeSubjectMet = rd.i32();
    r.GradeSubjectNotMet = rd.i32();
    r.Page = rd.i32();
    r.Selected = rd.u8();
    rd.skip(3);
    out = std::move(r);
}

// --- Todcinek, 44 bytes ---

void Encode(ByteWriter& w, const Todcinek& r)
{
    w.i32(r.Kind);
    w.i32(r.Reserved1);
    w.i32(r.OpeningFrom);
    w.i32(r.OpeningTo);
    // Both X values come before both Y values, so the ends are not stored as points.
    w.i32(r.X1);
    w.i32(r.X2);
    w.i32(r.Y1);
    w.i32(r.Y2);
    w.u8(r.End1Selected);
    w.u8(r.End2Selected);
    // The two selection bytes and this padding fill one 32-bit place, so Reserved2 starts at
    // offset 36.
    w.zeros(2);
    w.i32(r.Reserved2);
    w.i32(r.Reserved3);
}

void Decode(ByteReader& rd, Todcinek& out)
{
    rd.need(Todcinek::EncodedSize);
    Todcinek r;
    r.Kind = rd.i32();
    r.Reserved1 = rd.i32();
    r.OpeningFrom = rd.i32();
    r.OpeningTo = rd.i32();
    r.X1 = rd.i32();
    r.X2 = rd.i32();
    r.Y1 = rd.i32();
    r.Y2 = rd.i32();
    r.End1Selected = rd.u8();
    r.End2Selected = rd.u8();
    rd.skip(2);
    r.Reserved2 = rd.i32();
    r.Reserved3 = rd.i32();
    out = r;
}

// --- Students, field by field ---

void EncodeStudent(ByteWriter& w, const Tuczen& s)
{
    // The part up to Reserved3 takes 143 bytes. A student without texts, grades or subjects adds
    // two 32-bit lengths and two 16-bit counts, 155 bytes in all.
    w.shortString(s.FirstName);
    w.shortString(s.Surname);
    w.shortString(s.IdNumber);
    w.i32(s.Cohort);
    w.i32(s.Class);
    w.u8(s.Sex);
    w.i32(s.SearchHit);
    w.i32(s.Reserved1);
    w.i32(s.Reserved2);
    w.i32(s.Reserved3);
    WriteText32(w, s.Address);
    WriteText32(w, s.ExtraInfo);
    w.count16(s.Grades.size());
    // Each grade carries its own 16-bit length, so an empty one still takes two bytes. This is the
    // least size per grade that the reader counts on.
    for (const QString& g : s.Grades) {
        w.count16(g.size());
        w.chars(g);
    }
    w.count16(s.SubjectIds.size());
    for (quint16 id : s.SubjectIds)
        w.u16(id);
}

namespace {

// Every text of one byte, and of two bytes whose second is below 0x80 (a
// grade and its sign or end mark), decoded once for the whole program. Its
// strings refer to the table without owning it, so taking a copy costs
// neither an allocation nor a reference count, for the load that builds
// them as for the destruction of the project that holds them.
class StoredShortTexts {
public:
    StoredShortTexts()
    {
        for (int a = 0; a < 256; ++a) {
            const char16_t first = Win1250ToUnicode(quint8(a)).unicode();
            one_[size_t(a)] = {first, 0};
            // Below 0x80 Windows-1250 and Unicode agree, so the second byte needs no conversion.
            // The zero after each text keeps it terminated, as a QString's characters are expected
            // to be.
            for (int b = 0; b < 0x80; ++b)
                two_[size_t(a * 0x80 + b)] = {first, char16_t(b), 0};
        }
    }
    // Null where the table has no such text.
    const char16_t* Find(QByteArrayView bytes) const
    {
        if (bytes.size() == 1)
            return one_[quint8(bytes[0])].data();
        // The text "5+" is the bytes 0x35 and 0x2B, so its entry is 53 * 128 + 43 = 6827. The
        // casts keep bytes from 0x80 up from giving a negative index.
        if (bytes.size() == 2 && quint8(bytes[1]) < 0x80)
            return two_[size_t(quint8(bytes[0]) * 0x80 + quint8(bytes[1]))].data();
        return nullptr;
    }

private:
    std::array<std::array<char16_t, 2>, 256> one_{};
    std::array<std::array<char16_t, 3>, 256 * 0x80> two_{};
};

const StoredShortTexts& ShortTexts()
{
    // Built at the first call and kept until the program ends, which strings that merely point
    // into it depend on.
    static const StoredShortTexts texts;
    return texts;
}

} // namespace

QString ShortTextPool::Decode(QByteArrayView bytes)
{
    // Only what the table lacks goes on to the pool below: an empty text, or two bytes whose
    // second is 0x80 or above.
    if (bytes.size() > 2)
        return DecodeWin1250(bytes);
    // fromRawData copies nothing: the string points into the table, and changing it later makes it
    // take a copy of its own.
    if (const char16_t* stored = ShortTexts().Find(bytes))
        return QString::fromRawData(reinterpret_cast<const QChar*>(stored), bytes.size());
    // The length sits above the two bytes, so texts of different length never share a key. The
    // bytes 0x35 0xB9 give 0x2B935.
    quint32 key = quint32(bytes.size()) << 16;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        key |= quint32(quint8(bytes[i])) << (8 * i);
    // A grade's first byte tells most texts apart, its second the rest.
    Kept& place = kept_[size_t((key ^ (key >> 8) ^ (key >> 16) * 0x9D) % Places)];
    // Two keys may fall on the same place. The whole key is compared, so the newcomer replaces the
    // older text and a wrong text is never returned.
    if (place.key != key) {
        place.key = key;
        place.text = DecodeWin1250(bytes);
    }
    return place.text;
}

QString StudentDecoder::Text(const char* bytes, qsizetype n)
{
    if (n == 0)
        return QString();
    // One character more than n is asked for, to hold the terminating zero written below. An empty
    // text has returned before and takes no room.
    QString::DataPointer text = texts_.Take(n, 1);
    DecodeWin1250Into(text.data(), QByteArrayView(bytes, n));
    text.data()[n] = u'\0';
    return QString(std::move(text));
}

template <int N> ShortString<N> StudentDecoder::Name(ByteReader& rd)
{
    // The whole field is taken whatever its length byte says, which leaves the reader at the next
    // field; the characters behind the used ones are ignored.
    const char* p = rd.take(N + 1);
    const int n = quint8(p[0]);
    if (n > N)
        throw DamagedData("text longer than its field");
    return ShortString<N>::FromStored(Text(p + 1, n));
}

// Builds the list in raw room from gradeLists_. A list whose strings all lack an owner is handed
// over as it stands; otherwise its strings move into a list with its own allocation. out changes
// only after every grade has been read.
void StudentDecoder::Grades(ByteReader& rd, QList<QString>& out)
{
    const int n = ReadCount16(rd, 2);
    if (n == 0) {
        out.clear();
        return;
    }
    // Built in a block's room, counted as they are built.
    QArrayDataPointer<QString> list = gradeLists_.Take(n);
    // The room holds no strings yet. size counts those constructed so far, so that cleaning up
    // after a throw destroys exactly these.
    list.size = 0;
    bool owned = false;
    const StoredShortTexts& table = ShortTexts();
    try {
        for (int i = 0; i < n; ++i) {
            const qsizetype length = rd.u16();
            // The view is valid only until the next read, so the text must be made before the loop
            // goes on.
            const QByteArrayView bytes(rd.take(length), length);
            QString* g = list.data() + i;
            if (const char16_t* stored = table.Find(bytes)) // most grades: no owner to count
                new (g) QString(QString::fromRawData(reinterpret_cast<const QChar*>(stored), length));
            else
                new (g) QString(length <= 2 ? grades_.Decode(bytes) : Text(bytes.data(), length));
            ++list.size;
            // isMutable tells whether a string has a data header behind it. Strings pointing into
            // the table have none, so leaving them undestroyed loses nothing.
            owned = owned || g->data_ptr().isMutable();
        }
    } catch (...) {
        // The strings are destroyed by hand and size set to 0, so that the destructor of list does
        // not destroy them again.
        std::destroy_n(list.data(), list.size);
        list.size = 0;
        throw;
    }
    if (!owned) {
        out = QList<QString>(std::move(list));
        return;
    }
    // The block's last list destroys only its own elements, so a list with
    // a text that has an owner takes an allocation of its own and gives its
    // room back.
    QList<QString> own;
    own.reserve(n);
    for (QString& g : list)
        own.append(std::move(g));
    // Moving the strings out leaves empty ones that still have to be destroyed before the room is
    // given back for reuse.
    std::destroy_n(list.data(), list.size);
    list.size = 0;
    gradeLists_.GiveBack(list, n);
    out = std::move(own);
}

// Fills s directly, without a local: a throw leaves it partly filled, so the caller must discard
// it then. Text lengths vary, so each part is checked as it comes instead of once for the whole
// record.
void StudentDecoder::Decode(ByteReader& rd, Tuczen& s)
{
    s.FirstName = Name<50>(rd);
    s.Surname = Name<50>(rd);
    s.IdNumber = Name<15>(rd);
    s.Cohort = rd.i32();
    s.Class = rd.i32();
    s.Sex = rd.u8();
    s.SearchHit = rd.i32();
    s.Reserved1 = rd.i32();
    s.Reserved2 = rd.i32();
    s.Reserved3 = rd.i32();
    // The two long texts are stored one after the other, address first, each behind its 32-bit
    // length.
    for (QString* text : {&s.Address, &s.ExtraInfo}) {
        const qint32 n = ReadLength32(rd);
        *text = Text(rd.take(n), n);
    }
    Grades(rd, s.Grades);
    const int ids = ReadCount16(rd, 2);
    if (ids == 0) {
        s.SubjectIds.clear();
    } else {
        // One take covers all ids, two bytes each. Nothing is read from rd before the copy is
        // done, so the pointer stays valid.
        const char* stored = rd.take(2 * qsizetype(ids));
        QArrayDataPointer<quint16> list = subjects_.Take(ids);
        for (int i = 0; i < ids; ++i)
            list.data()[i] = le::U16(stored + 2 * i);
        s.SubjectIds = QList<quint16>(std::move(list));
    }
}

void DecodeStudent(ByteReader& rd, Tuczen& s)
{
    // The decoder lives for one student only, so grades it keeps are not reused; a load of many
    // students gains by using one decoder throughout.
    StudentDecoder().Decode(rd, s);
}

// --- Building plans ---

void EncodePlanImage(ByteWriter& w, const Tmapa& m)
{
    // Unlike the fixed records, the plan is packed without padding between its parts: three
    // counted lists, the name and one number. An empty plan without a name takes 12 bytes. Locked
    // is not written.
    w.count16(m.Elements.size());
    for (const Todcinek& e : m.Elements)
        Encode(w, e);
    w.count16(m.ReservedElements.size());
    for (const MapReservedEntry& e : m.ReservedElements)
        w.raw(reinterpret_cast<const char*>(e.data()), qsizetype(e.size()));
    w.count16(m.Areas.size());
    for (const Tobszar& a : m.Areas) {
        if (a.Outline.size() > std::numeric_limits<qint32>::max())
            throw DamagedData("area outline too long for its 32-bit count");
        w.i32(qint32(a.Outline.size()));
        for (quint64 p : a.Outline)
            w.u64(p);
        w.i32(a.Reserved1);
        w.i32(a.Reserved2);
        // The length is taken from the encoded bytes, since these are what the reader counts. The
        // cut comes first and matches what the reader keeps.
        const QByteArray description = EncodeWin1250(a.Description.str().left(PlanDescriptionCapacity));
        w.i32(qint32(description.size()));
        w.raw(description);
    }
    const QByteArray name = EncodeWin1250(m.Name.str().left(PlanNameCapacity));
    // At most 100 characters of one byte each, so the cast cannot wrap.
    w.u16(quint16(name.size()));
    w.raw(name);
    w.i32(m.Reserved);
}

void DecodePlanImage(ByteReader& rd, Tmapa& out)
{
    // Locked is not in the data, so it keeps the 0 of a new plan.
    Tmapa m;
    const int elements = ReadCount16(rd, Todcinek::EncodedSize);
    m.Elements.resize(elements);
    for (Todcinek& e : m.Elements)
        Decode(rd, e);

    const int reserved = ReadCount16(rd, qsizetype(std::tuple_size_v<MapReservedEntry>));
    m.ReservedElements.resize(reserved);
    for (MapReservedEntry& e : m.ReservedElements)
        for (quint8& b : e)
            b = rd.u8();

    // Each area takes at least its point count, two reserved words and its description length.
    const int areas = ReadCount16(rd, 16);
    m.Areas.resize(areas);
    for (Tobszar& a : m.Areas) {
        const qint32 points = rd.i32();
        // Points take 8 bytes each: with 100 bytes left, 12 points pass and 13 are damage. The
        // check comes before reserve, so a wrong count allocates nothing.
        if (points < 0 || points > rd.remaining() / 8)
            throw DamagedData("area point count outside the data");
        a.Outline.reserve(points);
        for (qint32 i = 0; i < points; ++i)
            a.Outline.append(rd.u64());
        a.Reserved1 = rd.i32();
        a.Reserved2 = rd.i32();
        // The description has a 32-bit length, the plan's name a 16-bit one. Longer stored texts
        // are cut, not refused.
        a.Description = ReadCut(rd, ReadLength32(rd), PlanDescriptionCapacity);
    }

    m.Name = ReadCut(rd, rd.u16(), PlanNameCapacity);
    m.Reserved = rd.i32();
    out = std::move(m);
}

// --- Template image ---

void EncodeTemplateBlock(ByteWriter& w, const Tswiadestwo& t)
{
    // Title, page number, font and count take 129 + 4 + 144 + 2 = 279 bytes, and each field adds
    // 904. With two fields the block has 2087.
    w.shortString(t.Title);
    w.i32(t.Pages);
    Encode(w, t.Font);
    w.count16(t.Fields.size());
    for (const Tpole& f : t.Fields)
        Encode(w, f);
}

namespace {

// A field lies on a sheet: an edge that is no number, or one kilometres off
// any sheet, is damage (the drawing would run for ever over it).
void CheckFieldEdges(const Tpole& f)
{
    for (const double edge : {f.Left, f.Top, f.Right, f.Bottom})
        if (!(std::abs(edge) <= MaxFieldPositionMm))
            throw DamagedData("field edge off any sheet");
}

// A font size of millions of points would overflow where it is converted
// for drawing; the readers keep it within the template's range.
void KeepFontSize(Tczcionka& f) { f.Size = std::clamp(f.Size, MinDocFontSize, MaxDocFontSize); }

} // namespace

void DecodeTemplateBlock(ByteReader& rd, Tswiadestwo& out)
{
    Tswiadestwo t;
    t.Title = rd.shortString<128>();
    t.Pages = rd.i32();
    Decode(rd, t.Font);
    // A size out of range is moved to the nearest limit and the file still loads, whereas a bad
    // edge refuses it.
    KeepFontSize(t.Font);
    const int fields = ReadCount16(rd, Tpole::EncodedSize);
    t.Fields.resize(fields);
    for (Tpole& f : t.Fields) {
        // The field's own Decode checks neither edges nor font sizes, so code that decodes a Tpole
        // by itself must make these checks too.
        Decode(rd, f);
        CheckFieldEdges(f);
        KeepFontSize(f.FontMet);
        KeepFontSize(f.FontNotMet);
    }
    // Reached only when every field has passed, so a damaged template leaves out as it was.
    out = std::move(t);
}

} // namespace quib
