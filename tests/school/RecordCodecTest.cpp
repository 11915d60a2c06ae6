/*
 * Fixes the stored images of the school records byte by byte: sizes, field places, zeros in the
 * padding, limits of counts and texts, and which images are refused as damage. Tests go through
 * Bytes and FromBytes, which reach the right codec through the EncodeAny and DecodeAny overloads,
 * and take filled records from the Full... builders. Damaged input is a sound image cut or
 * patched, or one put together by hand, so that a single fault explains the DamagedData expected.
 * Tests near the end hold the quicker paths, a row of cells, a cell as raw memory and the pool of
 * short texts, to the results of plain coding.
 */
#include "school/RecordCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace quib;

namespace {

// Uniform entry points so one table can drive every record, fixed or variable.
void EncodeAny(ByteWriter& w, const Tuczen& s) { EncodeStudent(w, s); }
void DecodeAny(ByteReader& rd, Tuczen& s) { DecodeStudent(rd, s); }
void EncodeAny(ByteWriter& w, const Tmapa& m) { EncodePlanImage(w, m); }
void DecodeAny(ByteReader& rd, Tmapa& m) { DecodePlanImage(rd, m); }
void EncodeAny(ByteWriter& w, const Tswiadestwo& t) { EncodeTemplateBlock(w, t); }
void DecodeAny(ByteReader& rd, Tswiadestwo& t) { DecodeTemplateBlock(rd, t); }
// For the three variable records both this template and a plain overload match equally well, and
// the language then prefers the plain one. The overloads must stand before Bytes and FromBytes, or
// those would fall back to the templates.
template <class R> void EncodeAny(ByteWriter& w, const R& r) { Encode(w, r); }
template <class R> void DecodeAny(ByteReader& rd, R& r) { Decode(rd, r); }

template <class R> QByteArray Bytes(const R& r)
{
    ByteWriter w;
    EncodeAny(w, r);
    return w.take();
}

template <class R> R FromBytes(const QByteArray& bytes)
{
    ByteReader rd(bytes);
    R r;
    DecodeAny(rd, r);
    // A decoder that reads too little would otherwise pass unnoticed, since the values it did read
    // can all be right. The check does not stop the test, so the record is still returned and
    // compared.
    EXPECT_TRUE(rd.atEnd()) << "left " << rd.remaining() << " bytes unread";
    return r;
}

QByteArray Le32(qint32 v)
{
    // Expected numbers come from the same writer as the images, so with this helper the tests
    // settle where a value sits; the byte order shows in the images that are written out by hand.
    ByteWriter w;
    w.i32(v);
    return w.take();
}

QByteArray Le16(quint16 v)
{
    ByteWriter w;
    w.u16(v);
    return w.take();
}

QByteArray F80(double v)
{
    ByteWriter w;
    w.f80(v);
    return w.take();
}

QByteArray Patch(QByteArray bytes, qsizetype offset, const QByteArray& with)
{
    // As many bytes are replaced as `with` holds, so the image keeps its length as long as the
    // patch ends inside it. The array is taken by value, which leaves the caller's image
    // untouched.
    bytes.replace(offset, with.size(), with);
    return bytes;
}

// --- Records with every field set to a value of its own ---

Tczcionka FullFont(int seed)
{
    Tczcionka f;
    f.Name = QStringLiteral("Times New Roman %1").arg(seed);
    // The seed makes fonts of one record differ, so fonts stored in each other's place show: seed
    // 1 gives size 13 and seed 2 size 14.
    f.Size = 12 + seed;
    f.Color = 0x123456 + seed;
    f.Underline = 1;
    f.StrikeOut = 1;
    f.Bold = 1;
    f.Italic = 1;
    return f;
}

Tnauczyciel FullTeacher()
{
    Tnauczyciel t;
    t.Title = 4;
    t.FirstName = QStringLiteral("Grzegorz");
    t.Surname = QStringLiteral("Brzęczyszczykiewicz");
    for (int i = 0; i < MaxQualifications; ++i)
        t.Qualifications[size_t(i)] = i * 3;
    // The arrays are filled to their last entry and both counts stand at 32, the largest the
    // decoder accepts.
    t.QualificationCount = 32;
    for (int i = 0; i < MaxTutoredClasses; ++i)
        t.TutoredClasses[size_t(i)] = {i + 1, i + 100};
    t.TutoredCount = 32;
    t.Seniority = 27;
    t.NormalHours = 1;
    // Entry 0 stays at its default because the image has no place for it; any other value there
    // could not come back from a round trip.
    for (size_t i = 1; i < 9; ++i) {
        t.StartTime[i] = 0.25 + double(i) / 100;
        t.EndTime[i] = 0.75 - double(i) / 100;
        t.WorksOnDay[i] = quint8(i % 2);
    }
    return t;
}

Tprzedmiot FullSubject()
{
    Tprzedmiot s;
    s.ShortName = QStringLiteral("J. polski");
    s.Colour = 0x0080FF;
    s.FullName = QStringLiteral("Język polski");
    s.GradeScale = ObligatorySubjectFlag + 1;
    return s;
}

Tklasa FullClass()
{
    Tklasa k;
    k.Cohort = 3;
    k.IsElectiveGroup = 1;
    k.Symbol = QStringLiteral("fakult ż");
    for (int i = 0; i < MaxProfiles; ++i)
        k.Profiles[size_t(i)] = 1000 + i;
    k.ProfileCount = 32;
    k.StudentCount = 31;
    for (int i = 0; i < MaxCurriculum; ++i) {
        k.Curriculum[size_t(i)] = 2000 + i;
        // The hours run from -3 to 1, so negative values pass through the codec as well.
        k.Hours[size_t(i)] = (i % 5) - 3;
    }
    k.CurriculumCount = 128;
    k.FormTutor = 17;
    k.School = 5;
    return k;
}

Tsala FullRoom()
{
    Tsala s;
    s.Available = 1;
    s.PreparedFor = 9;
    s.Symbol = QStringLiteral("Sala 12ą");
    s.Capacity = 32;
    return s;
}

Tgodzina FullHour()
{
    Tgodzina h;
    h.Start = 0.3333;
    h.End = 0.3645;
    h.Reserved = {1.5, -2.25, 3.125, 4e10};
    return h;
}

SchoolInfoBlock FullSchoolInfo()
{
    SchoolInfoBlock b;
    b.Name = QStringLiteral("Zespół Szkół nr 1");
    // The line break is two characters, and both must come back unchanged.
    b.Address = QStringLiteral("ul. Długa 5\r\n00-950 Łódź");
    b.Patron = QStringLiteral("im. Marii Skłodowskiej-Curie");
    for (int i = 0; i < MaxComplexSchools; ++i)
        b.Schools[size_t(i)] = QStringLiteral("Szkoła %1").arg(i + 1);
    b.SchoolCount = 16;
    b.IsComplex = 1;
    return b;
}

Tlekcja FullLesson(int seed)
{
    // The third number is negative and the others count up from the seed: seed 1 gives 1, 2, 3,
    // -4, 5, 1, the sequence that the offset test expects in the bytes.
    return {{seed, seed + 1}, seed + 2, -(seed + 3), seed + 4, 1};
}

Tkomorka FullCell()
{
    Tkomorka c;
    // Weeks are numbered from 1. Each gets a seed ten apart from the next, so no two weeks hold
    // the same lesson and a swapped week shows.
    for (int w = 1; w <= 4; ++w)
        c.Weeks[size_t(w)] = FullLesson(w * 10);
    c.Rotation = 4;
    c.SplitState = 1;
    return c;
}

Tskala FullScale()
{
    Tskala s;
    s.Name = QStringLiteral("Zajęcia edukacyjne, religia/etyka");
    // Bytes above 0x7F are among the reserved ones, because reserved data has to be carried
    // through unchanged whatever it holds.
    s.Reserved = {1, 2, 3, 0xFE, 5, 6, 0xFF};
    return s;
}

Tocena FullGrade()
{
    Tocena g;
    g.Symbol = QStringLiteral("6!");
    g.Abbreviation = QStringLiteral("cel!");
    g.FullName = QStringLiteral("celujący!");
    return g;
}

Tpole FullField()
{
    Tpole f;
    f.KindMet = 1;
    f.KindNotMet = 2;
    f.Condition = 3;
    f.LineStyleMet = 4;
    f.LineStyleNotMet = 5;
    f.Left = 12.5;
    f.Right = 297.0;
    f.Top = 0.1;
    f.Bottom = 210.3;
    f.AutoSize = 1;
    f.Reserved = 1;
    f.TextMet = QStringLiteral("Świadectwo ukończenia szkoły");
    f.TextNotMet = QStringLiteral("—");
    // The two fonts, like the other paired fields here, get different values, so a codec that
    // exchanged the two sides of a pair would fail the round trip.
    f.FontMet = FullFont(1);
    f.FontNotMet = FullFont(2);
    f.OwnFontMet = 1;
    f.OwnFontNotMet = 1;
    f.SourceMet = 6;
    f.SourceNotMet = 7;
    f.Alignment = 2;
    f.GradeSubjectMet = 8;
    f.GradeSubjectNotMet = 9;
    f.Page = 4;
    f.Selected = 1;
    return f;
}

Todcinek FullElement()
{
    Todcinek e;
    e.Kind = MapDoor;
    e.Reserved1 = 1;
    e.OpeningFrom = 15;
    e.OpeningTo = 30;
    e.X1 = -40;
    e.X2 = 120;
    e.Y1 = 7;
    e.Y2 = -9;
    e.End1Selected = 1;
    e.End2Selected = 1;
    e.Reserved2 = 77;
    e.Reserved3 = 8421504;
    return e;
}

Tuczen FullStudent()
{
    Tuczen s;
    s.FirstName = QStringLiteral("Małgorzata");
    s.Surname = QStringLiteral("Źdźbło-Wiśniewska");
    s.IdNumber = QStringLiteral("05210412345");
    s.Address = QStringLiteral("ul. Żeromskiego 3 m. 4\r\n31-000 Kraków");
    s.ExtraInfo = QStringLiteral("tel. 123 456 789");
    // One grade contains a NUL and one is empty, so the codec has to go by the stored lengths and
    // may not stop at a terminator.
    s.Grades = {QStringLiteral("5") + QChar(0), QStringLiteral("x"), QString()};
    // The list has both ends of the 16-bit range; 65535 would come back negative if it passed
    // through a signed 16-bit number.
    s.SubjectIds = {0, 7, 65535};
    s.SearchHit = 1;
    s.Reserved1 = 11;
    s.Reserved2 = 22;
    s.Reserved3 = 33;
    s.Sex = SexFemale;
    s.Cohort = 2;
    s.Class = 50;
    return s;
}

Tmapa FullPlan()
{
    Tmapa m;
    // A blank element follows the full one, so values carried over from one entry to the next
    // would show.
    m.Elements = {FullElement(), Todcinek{}};
    MapReservedEntry raw{};
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = quint8(0xA0 + i);
    m.ReservedElements = {raw};
    Tobszar a;
    a.Reserved1 = 5;
    a.Outline = {0x0102030405060708ULL, 0xFFFFFFFFFFFFFFFFULL};
    a.Description = QStringLiteral("12 pracownia chemiczna");
    a.Reserved2 = 6;
    m.Areas = {a, Tobszar{}};
    m.Name = QStringLiteral("Budynek główny");
    m.Reserved = 99;
    // Decoding gives 0 here, so any other value would make the round trip unequal.
    m.Locked = 0; // not part of the image
    return m;
}

Tswiadestwo FullTemplate()
{
    Tswiadestwo t;
    t.Pages = 2;
    t.Title = QStringLiteral("Świadectwo");
    t.Font = FullFont(3);
    Tpole second = FullField();
    // The second field differs from the first in page and left edge, so the order of the fields
    // matters in the comparison.
    second.Page = 2;
    second.Left = 100.75;
    t.Fields = {FullField(), second};
    return t;
}

} // namespace

TEST(RecordCodec, EveryFixedRecordHasItsDocumentedSize)
{
    struct Case {
        const char* record;
        qsizetype blank;
        qsizetype full;
        qsizetype expected;
    };
    // The older class image ends before School, which is the last 32-bit number of the present
    // one: 1188 - 4 = 1184.
    auto legacy = [](const Tklasa& k) {
        ByteWriter w;
        EncodeLegacy(w, k);
        return w.size();
    };
    // A blank and a filled record must take the same room, because short texts occupy their full
    // capacity. Sizes add up from the parts: Tkomorka is four lessons of 24 bytes and two numbers
    // of 4, so 4 * 24 + 8 = 104.
    const Case cases[] = {
        {"Tnauczyciel", Bytes(Tnauczyciel{}).size(), Bytes(FullTeacher()).size(), 624},
        {"Tprzedmiot", Bytes(Tprzedmiot{}).size(), Bytes(FullSubject()).size(), 368},
        {"Tklasa", Bytes(Tklasa{}).size(), Bytes(FullClass()).size(), 1188},
        {"Tklasa 1.0", legacy(Tklasa{}), legacy(FullClass()), 1184},
        {"Tsala", Bytes(Tsala{}).size(), Bytes(FullRoom()).size(), 24},
        {"Tgodzina", Bytes(Tgodzina{}).size(), Bytes(FullHour()).size(), 48},
        {"SchoolInfo", Bytes(SchoolInfoBlock{}).size(), Bytes(FullSchoolInfo()).size(), 4872},
        {"Tlekcja", Bytes(Tlekcja{}).size(), Bytes(FullLesson(1)).size(), 24},
        {"Tkomorka", Bytes(Tkomorka{}).size(), Bytes(FullCell()).size(), 104},
        {"Tskala", Bytes(Tskala{}).size(), Bytes(FullScale()).size(), 68},
        {"Tocena", Bytes(Tocena{}).size(), Bytes(FullGrade()).size(), 73},
        {"Tczcionka", Bytes(Tczcionka{}).size(), Bytes(FullFont(1)).size(), 144},
        {"Tpole", Bytes(Tpole{}).size(), Bytes(FullField()).size(), 904},
        {"Todcinek", Bytes(Todcinek{}).size(), Bytes(FullElement()).size(), 44},
        // 118 bytes of names, 4 + 4 + 1 + 16 of numbers, two text lengths, two list counts
        {"Tuczen without texts or grades", Bytes(Tuczen{}).size(), Bytes(Tuczen{}).size(), 155},
    };
    for (const Case& c : cases) {
        // These checks do not stop the loop, so one run lists all records whose size is wrong.
        EXPECT_EQ(c.blank, c.expected) << c.record;
        EXPECT_EQ(c.full, c.expected) << c.record;
    }
}

// A distinctive value in one field changes exactly the bytes at that field's
// offset: the rest of the image, padding included, stays as it was.
TEST(RecordCodec, FieldsSitAtTheirOffsets)
{
    struct Case {
        const char* field;
        QByteArray blank;
        QByteArray changed;
        qsizetype offset;
        QByteArray expected;
    };
    // The record comes by value, so each row changes a copy of its own; both images are taken from
    // that copy and can differ only through the change made in between.
    auto with = [](auto record, auto change) {
        const QByteArray blank = Bytes(record);
        change(record);
        return std::pair{blank, Bytes(record)};
    };
    // The records have different types, so a row is reduced to its bytes here and one table can
    // hold them all.
    auto row = [&](const char* field, auto record, auto change, qsizetype offset, QByteArray expected) {
        auto [blank, changed] = with(record, change);
        return Case{field, blank, changed, offset, expected};
    };
    // A stored text is a length byte and then its characters. Only these nine bytes may differ
    // from the blank image, so the unused rest of the capacity has to stay zero.
    const QByteArray kowalski = QByteArray("\x08") + "Kowalski";
    // Array offsets pin both ends: TutoredClasses starts at 216 with entries of 8 bytes, so entry
    // 31 is at 216 + 31 * 8 = 464. Arrays indexed from 1 store entry 1 first: StartTime[1] is at
    // 488 and StartTime[8] at 488 + 7 * 8 = 544. Byte strings that contain zeros carry an explicit
    // length, since they would otherwise end at the first zero.
    const Case cases[] = {
        row("Tnauczyciel.Title", Tnauczyciel{}, [](Tnauczyciel& r) { r.Title = 0x0807; }, 0, Le16(0x0807)),
        row("Tnauczyciel.FirstName", Tnauczyciel{}, [](Tnauczyciel& r) { r.FirstName = QStringLiteral("Jan"); }, 2, QByteArray("\x03Jan")),
        row("Tnauczyciel.Surname", Tnauczyciel{}, [](Tnauczyciel& r) { r.Surname = QStringLiteral("Kowalski"); }, 28, kowalski),
        row("Tnauczyciel.Qualifications[31]", Tnauczyciel{}, [](Tnauczyciel& r) { r.Qualifications[31] = 0x0A0B0C0D; }, 208, Le32(0x0A0B0C0D)),
        row("Tnauczyciel.QualificationCount", Tnauczyciel{}, [](Tnauczyciel& r) { r.QualificationCount = 7; }, 212, Le32(7)),
        row("Tnauczyciel.TutoredClasses[0]", Tnauczyciel{}, [](Tnauczyciel& r) { r.TutoredClasses[0] = {3, 5}; }, 216, Le32(3) + Le32(5)),
        row("Tnauczyciel.TutoredClasses[31]", Tnauczyciel{}, [](Tnauczyciel& r) { r.TutoredClasses[31] = {6, 9}; }, 464, Le32(6) + Le32(9)),
        row("Tnauczyciel.TutoredCount", Tnauczyciel{}, [](Tnauczyciel& r) { r.TutoredCount = 2; }, 472, Le32(2)),
        row("Tnauczyciel.Seniority", Tnauczyciel{}, [](Tnauczyciel& r) { r.Seniority = 100; }, 476, Le32(100)),
        row("Tnauczyciel.NormalHours", Tnauczyciel{}, [](Tnauczyciel& r) { r.NormalHours = 1; }, 480, QByteArray("\x01")),
        row("Tnauczyciel.StartTime[1]", Tnauczyciel{}, [](Tnauczyciel& r) { r.StartTime[1] = 1.0; }, 488, QByteArray("\0\0\0\0\0\0\xF0\x3F", 8)),
        row("Tnauczyciel.StartTime[8]", Tnauczyciel{}, [](Tnauczyciel& r) { r.StartTime[8] = 1.0; }, 544, QByteArray("\0\0\0\0\0\0\xF0\x3F", 8)),
        row("Tnauczyciel.EndTime[1]", Tnauczyciel{}, [](Tnauczyciel& r) { r.EndTime[1] = 2.0; }, 552, QByteArray("\0\0\0\0\0\0\0\x40", 8)),
        row("Tnauczyciel.WorksOnDay[1]", Tnauczyciel{}, [](Tnauczyciel& r) { r.WorksOnDay[1] = 1; }, 616, QByteArray("\x01")),
        row("Tnauczyciel.WorksOnDay[8]", Tnauczyciel{}, [](Tnauczyciel& r) { r.WorksOnDay[8] = 1; }, 623, QByteArray("\x01")),

        row("Tprzedmiot.ShortName", Tprzedmiot{}, [](Tprzedmiot& r) { r.ShortName = QStringLiteral("Kowalski"); }, 0, kowalski),
        row("Tprzedmiot.Colour", Tprzedmiot{}, [](Tprzedmiot& r) { r.Colour = 0x00FF8000; }, 104, Le32(0x00FF8000)),
        row("Tprzedmiot.FullName", Tprzedmiot{}, [](Tprzedmiot& r) { r.FullName = QStringLiteral("Kowalski"); }, 108, kowalski),
        row("Tprzedmiot.GradeScale", Tprzedmiot{}, [](Tprzedmiot& r) { r.GradeScale = 1025; }, 364, Le32(1025)),

        row("Tklasa.Cohort", Tklasa{}, [](Tklasa& r) { r.Cohort = 20; }, 0, Le32(20)),
        row("Tklasa.IsElectiveGroup", Tklasa{}, [](Tklasa& r) { r.IsElectiveGroup = 1; }, 4, QByteArray("\x01")),
        row("Tklasa.Symbol", Tklasa{}, [](Tklasa& r) { r.Symbol = QStringLiteral("Kowalski"); }, 5, kowalski),
        row("Tklasa.Profiles[0]", Tklasa{}, [](Tklasa& r) { r.Profiles[0] = 12; }, 16, Le32(12)),
        row("Tklasa.ProfileCount", Tklasa{}, [](Tklasa& r) { r.ProfileCount = 3; }, 144, Le32(3)),
        row("Tklasa.StudentCount", Tklasa{}, [](Tklasa& r) { r.StudentCount = 30; }, 148, Le32(30)),
        row("Tklasa.Curriculum[0]", Tklasa{}, [](Tklasa& r) { r.Curriculum[0] = 151; }, 152, Le32(151)),
        row("Tklasa.Curriculum[127]", Tklasa{}, [](Tklasa& r) { r.Curriculum[127] = 151; }, 660, Le32(151)),
        row("Tklasa.Hours[0]", Tklasa{}, [](Tklasa& r) { r.Hours[0] = -3; }, 664, Le32(-3)),
        row("Tklasa.CurriculumCount", Tklasa{}, [](Tklasa& r) { r.CurriculumCount = 128; }, 1176, Le32(128)),
        row("Tklasa.FormTutor", Tklasa{}, [](Tklasa& r) { r.FormTutor = 500; }, 1180, Le32(500)),
        row("Tklasa.School", Tklasa{}, [](Tklasa& r) { r.School = 15; }, 1184, Le32(15)),

        row("Tsala.Available", Tsala{}, [](Tsala& r) { r.Available = 1; }, 0, QByteArray("\x01")),
        row("Tsala.PreparedFor", Tsala{}, [](Tsala& r) { r.PreparedFor = 4; }, 4, Le32(4)),
        row("Tsala.Symbol", Tsala{}, [](Tsala& r) { r.Symbol = QStringLiteral("Kowalski"); }, 8, kowalski),
        row("Tsala.Capacity", Tsala{}, [](Tsala& r) { r.Capacity = 35; }, 20, Le32(35)),

        row("Tgodzina.End", Tgodzina{}, [](Tgodzina& r) { r.End = 1.0; }, 8, QByteArray("\0\0\0\0\0\0\xF0\x3F", 8)),
        row("Tgodzina.Reserved[3]", Tgodzina{}, [](Tgodzina& r) { r.Reserved[3] = 2.0; }, 40, QByteArray("\0\0\0\0\0\0\0\x40", 8)),

        row("SchoolInfo.Address", SchoolInfoBlock{}, [](SchoolInfoBlock& r) { r.Address = QStringLiteral("Kowalski"); }, 256, kowalski),
        row("SchoolInfo.Patron", SchoolInfoBlock{}, [](SchoolInfoBlock& r) { r.Patron = QStringLiteral("Kowalski"); }, 512, kowalski),
        row("SchoolInfo school 1", SchoolInfoBlock{}, [](SchoolInfoBlock& r) { r.Schools[0] = QStringLiteral("Kowalski"); }, 768, kowalski),
        row("SchoolInfo school 16", SchoolInfoBlock{}, [](SchoolInfoBlock& r) { r.Schools[15] = QStringLiteral("Kowalski"); }, 768 + 15 * 256, kowalski),
        row("SchoolInfo.SchoolCount", SchoolInfoBlock{}, [](SchoolInfoBlock& r) { r.SchoolCount = 16; }, 4864, Le32(16)),
        row("SchoolInfo.IsComplex", SchoolInfoBlock{}, [](SchoolInfoBlock& r) { r.IsComplex = 1; }, 4868, Le32(1)),

        row("Tlekcja", Tlekcja{}, [](Tlekcja& r) { r = FullLesson(1); }, 0,
            Le32(1) + Le32(2) + Le32(3) + Le32(-4) + Le32(5) + Le32(1)),
        row("Tkomorka week 1 subject", Tkomorka{}, [](Tkomorka& r) { r.Weeks[1].Subject = 6; }, 12, Le32(6)),
        row("Tkomorka week 4 teacher", Tkomorka{}, [](Tkomorka& r) { r.Weeks[4].Teacher = 9; }, 88, Le32(9)),
        row("Tkomorka.Rotation", Tkomorka{}, [](Tkomorka& r) { r.Rotation = 3; }, 96, Le32(3)),
        row("Tkomorka.SplitState", Tkomorka{}, [](Tkomorka& r) { r.SplitState = -1; }, 100, Le32(-1)),

        row("Tskala.Reserved", Tskala{}, [](Tskala& r) { r.Reserved = {1, 2, 3, 4, 5, 6, 7}; }, 61, QByteArray("\1\2\3\4\5\6\7")),
        row("Tocena.Abbreviation", Tocena{}, [](Tocena& r) { r.Abbreviation = QStringLiteral("ndst"); }, 6, QByteArray("\x04ndst")),
        row("Tocena.FullName", Tocena{}, [](Tocena& r) { r.FullName = QStringLiteral("Kowalski"); }, 22, kowalski),

        row("Tczcionka.Size", Tczcionka{}, [](Tczcionka& r) { r.Size = 12; }, 132, Le32(12)),
        row("Tczcionka.Color", Tczcionka{}, [](Tczcionka& r) { r.Color = 0x0000FF; }, 136, Le32(0x0000FF)),
        row("Tczcionka styles", Tczcionka{}, [](Tczcionka& r) { r.Underline = 1; r.StrikeOut = 2; r.Bold = 3; r.Italic = 4; }, 140, QByteArray("\1\2\3\4")),

        row("Tpole.LineStyleNotMet", Tpole{}, [](Tpole& r) { r.LineStyleNotMet = 3; }, 16, Le32(3)),
        row("Tpole.Left", Tpole{}, [](Tpole& r) { r.Left = 12.5; }, 24, F80(12.5)),
        row("Tpole.Right", Tpole{}, [](Tpole& r) { r.Right = 297.0; }, 34, QByteArray("\0\0\0\0\0\0\x80\x94\x07\x40", 10)),
        row("Tpole.Top", Tpole{}, [](Tpole& r) { r.Top = 0.1; }, 44, F80(0.1)),
        row("Tpole.Bottom", Tpole{}, [](Tpole& r) { r.Bottom = 1.0; }, 54, QByteArray("\0\0\0\0\0\0\0\x80\xFF\x3F", 10)),
        row("Tpole.AutoSize", Tpole{}, [](Tpole& r) { r.AutoSize = 1; }, 64, QByteArray("\x01")),
        row("Tpole.Reserved", Tpole{}, [](Tpole& r) { r.Reserved = 7; }, 65, QByteArray("\x07")),
        row("Tpole.TextMet", Tpole{}, [](Tpole& r) { r.TextMet = QStringLiteral("Kowalski"); }, 66, kowalski),
        row("Tpole.TextNotMet", Tpole{}, [](Tpole& r) { r.TextNotMet = QStringLiteral("Kowalski"); }, 322, kowalski),
        row("Tpole.FontMet.Name", Tpole{}, [](Tpole& r) { r.FontMet.Name = QStringLiteral("Kowalski"); }, 580, kowalski),
        row("Tpole.FontNotMet.Italic", Tpole{}, [](Tpole& r) { r.FontNotMet.Italic = 1; }, 724 + 143, QByteArray("\x01")),
        row("Tpole.OwnFontMet", Tpole{}, [](Tpole& r) { r.OwnFontMet = 1; }, 868, Le32(1)),
        row("Tpole.Alignment", Tpole{}, [](Tpole& r) { r.Alignment = 2; }, 884, Le32(2)),
        row("Tpole.GradeSubjectNotMet", Tpole{}, [](Tpole& r) { r.GradeSubjectNotMet = 12; }, 892, Le32(12)),
        row("Tpole.Page", Tpole{}, [](Tpole& r) { r.Page = 4; }, 896, Le32(4)),
        row("Tpole.Selected", Tpole{}, [](Tpole& r) { r.Selected = 1; }, 900, QByteArray("\x01")),

        row("Todcinek.Kind", Todcinek{}, [](Todcinek& r) { r.Kind = MapStairs; }, 0, Le32(3)),
        row("Todcinek.X2", Todcinek{}, [](Todcinek& r) { r.X2 = -5; }, 20, Le32(-5)),
        row("Todcinek.Y1", Todcinek{}, [](Todcinek& r) { r.Y1 = 6; }, 24, Le32(6)),
        row("Todcinek ends", Todcinek{}, [](Todcinek& r) { r.End1Selected = 1; r.End2Selected = 2; }, 32, QByteArray("\1\2")),
        row("Todcinek.Reserved3", Todcinek{}, [](Todcinek& r) { r.Reserved3 = 8421504; }, 40, Le32(8421504)),

        row("Tuczen.Surname", Tuczen{}, [](Tuczen& r) { r.Surname = QStringLiteral("Kowalski"); }, 51, kowalski),
        row("Tuczen.IdNumber", Tuczen{}, [](Tuczen& r) { r.IdNumber = QStringLiteral("Kowalski"); }, 102, kowalski),
        row("Tuczen.Cohort", Tuczen{}, [](Tuczen& r) { r.Cohort = 4; }, 118, Le32(4)),
        row("Tuczen.Class", Tuczen{}, [](Tuczen& r) { r.Class = 2; }, 122, Le32(2)),
        row("Tuczen.Sex", Tuczen{}, [](Tuczen& r) { r.Sex = SexMale; }, 126, QByteArray("\x01")),
        row("Tuczen.SearchHit", Tuczen{}, [](Tuczen& r) { r.SearchHit = 1; }, 127, Le32(1)),
        row("Tuczen.Reserved3", Tuczen{}, [](Tuczen& r) { r.Reserved3 = -2; }, 139, Le32(-2)),
    };
    for (const Case& c : cases) {
        // A patch reaching past the end would lengthen the expected image, so a wrong offset in
        // the table is stopped here.
        ASSERT_LE(c.offset + c.expected.size(), c.blank.size()) << c.field;
        // Hex text with spaces makes a failure readable: the byte that moved can be found by
        // counting.
        EXPECT_EQ(c.changed.toHex(' '), Patch(c.blank, c.offset, c.expected).toHex(' ')) << c.field;
    }
}

TEST(RecordCodec, PaddingAndUnusedEntriesAreWrittenAsZeros)
{
    struct Case {
        const char* record;
        QByteArray bytes;
        QList<std::pair<qsizetype, qsizetype>> padding; // offset, length
    };
    // Entry 0 of the arrays indexed from 1 has no place in the image.
    Tnauczyciel teacher = FullTeacher();
    // Entry 0 gets values that would be noticed if they reached the image; the comparison at the
    // end of this test relies on them.
    teacher.StartTime[0] = 9.0;
    teacher.EndTime[0] = 9.0;
    teacher.WorksOnDay[0] = 9;
    Tpole field = FullField();
    // The name fills all 128 characters, so the zeros behind its 129 bytes are true padding and
    // not the unused end of a short name.
    field.FontMet.Name = QString(128, QLatin1Char('f'));
    // Padding brings the next number to its alignment. In Tsala a flag at 0 is followed by 3 bytes
    // up to the number at 4; in Tnauczyciel 481 + 7 = 488, a multiple of 8 for the doubles.
    const Case cases[] = {
        {"Tnauczyciel", Bytes(teacher), {{481, 7}}},
        {"Tprzedmiot", Bytes(FullSubject()), {{101, 3}}},
        {"Tsala", Bytes(FullRoom()), {{1, 3}, {19, 1}}},
        {"Tczcionka", Bytes(FullFont(1)), {{129, 3}}},
        {"Tpole", Bytes(field), {{20, 4}, {578, 2}, {580 + 129, 3}, {901, 3}}},
        {"Todcinek", Bytes(FullElement()), {{34, 2}}},
    };
    for (const Case& c : cases)
        for (auto [offset, length] : c.padding)
            EXPECT_EQ(c.bytes.mid(offset, length), QByteArray(length, '\0')) << c.record << " at " << offset;

    // The same teacher with entry 0 cleared must give identical bytes, which shows that the entry
    // influences no byte, not just none in the padding.
    Tnauczyciel withoutSlot0 = teacher;
    withoutSlot0.StartTime[0] = withoutSlot0.EndTime[0] = 0;
    withoutSlot0.WorksOnDay[0] = 0;
    EXPECT_EQ(Bytes(teacher), Bytes(withoutSlot0)) << "time slot 0 is not stored";
}

TEST(RecordCodec, EveryRecordSurvivesTheRoundTrip)
{
    auto check = [](const auto& record, const char* name) {
        using R = std::decay_t<decltype(record)>;
        // FromBytes also reports unread bytes, so this covers both the values and the length
        // consumed.
        EXPECT_TRUE(FromBytes<R>(Bytes(record)) == record) << name;
    };
    check(FullTeacher(), "Tnauczyciel");
    check(FullSubject(), "Tprzedmiot");
    check(FullClass(), "Tklasa");
    check(FullRoom(), "Tsala");
    check(FullHour(), "Tgodzina");
    check(FullSchoolInfo(), "SchoolInfo");
    check(FullLesson(3), "Tlekcja");
    check(FullCell(), "Tkomorka");
    check(FullScale(), "Tskala");
    check(FullGrade(), "Tocena");
    check(FullFont(4), "Tczcionka");
    check(FullField(), "Tpole");
    check(FullElement(), "Todcinek");
    check(FullStudent(), "Tuczen");
    check(Tuczen{}, "Tuczen without texts or grades");
    check(FullPlan(), "Tmapa");
    check(Tmapa{}, "empty Tmapa");
    check(FullTemplate(), "Tswiadestwo");

    // The oldest class image stops before School; reading it gives the main school.
    Tklasa k = FullClass();
    ByteWriter w;
    EncodeLegacy(w, k);
    ByteReader rd(w.view());
    Tklasa back;
    // A value is put in beforehand, so the decoder has to set School itself; one that merely left
    // the field alone would keep the 9.
    back.School = 9;
    DecodeLegacy(rd, back);
    EXPECT_TRUE(rd.atEnd());
    // FullClass has School 5, which the old image cannot carry, so the expected record is brought
    // to 0 before the comparison.
    k.School = 0;
    EXPECT_EQ(back, k);
}

TEST(RecordCodec, PositionsKeepTheirValueThroughTheExtendedReal)
{
    // Most of these have no exact binary form, and still the comparison below is exact: widening a
    // double to the extended real loses nothing, so narrowing it must give back the same bits.
    // -3.75 brings in the sign.
    for (double v : {12.5, 297.0, 0.1, 210.0 / 3.0, 0.0, -3.75, 1e-3, 123456.789}) {
        Tpole f;
        f.Left = v;
        f.Right = v * 2;
        f.Top = v / 7;
        f.Bottom = -v;
        const Tpole back = FromBytes<Tpole>(Bytes(f));
        EXPECT_EQ(back.Left, f.Left) << v;
        EXPECT_EQ(back.Right, f.Right) << v;
        EXPECT_EQ(back.Top, f.Top) << v;
        EXPECT_EQ(back.Bottom, f.Bottom) << v;
    }
}

TEST(RecordCodec, PolishTextIsStoredInWindows1250)
{
    Tnauczyciel t;
    t.Surname = QStringLiteral("Żółć Gęślą");
    const QByteArray bytes = Bytes(t);
    // The ten letters take ten bytes and the length byte is 0x0A, so length counts Windows-1250
    // bytes, which here equals the characters, and not UTF-8 bytes.
    EXPECT_EQ(bytes.mid(28, 11), QByteArray("\x0A\xAF\xF3\xB3\xE6 G\xEA\x9C\x6C\xB9"));
    EXPECT_EQ(FromBytes<Tnauczyciel>(bytes).Surname.str(), QStringLiteral("Żółć Gęślą"));

    Tuczen s;
    s.Address = QStringLiteral("Łódź\r\nŚląsk");
    s.Grades = {QStringLiteral("ą")};
    const QByteArray sb = Bytes(s);
    // The address length sits at 143 with its text right behind it: 4 letters, 2 for the line
    // break and 5 letters make 11. The d is written as \x64 because a plain d would be taken as
    // another digit of the hex escape before it.
    EXPECT_EQ(sb.mid(143, 4 + 11), Le32(11) + QByteArray("\xA3\xF3\x64\x9F\r\n\x8Cl\xB9sk"));
    const Tuczen back = FromBytes<Tuczen>(sb);
    EXPECT_EQ(back.Address, s.Address);
    EXPECT_EQ(back.Grades, s.Grades);
}

TEST(RecordCodec, TextsAreCutAtTheirCapacity)
{
    Tsala room;
    // Fifteen letters for a capacity of ten: the writer shortens the text without an error and
    // stores the length of what is left.
    room.Symbol = QStringLiteral("ABCDEFGHIJKLMNO");
    const QByteArray bytes = Bytes(room);
    EXPECT_EQ(bytes.mid(8, 11), QByteArray("\x0A" "ABCDEFGHIJ"));
    EXPECT_EQ(FromBytes<Tsala>(bytes).Symbol.str(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(FromBytes<Tsala>(bytes).Capacity, 0) << "the cut text does not spill into the next field";

    // Characters after the length are not significant when read.
    QByteArray noisy = Bytes(Tsala{});
    // The noise fills the rest of the capacity up to its last byte; only the two characters
    // covered by the length may be read. The literal is split because a and b would otherwise
    // continue the hex escape.
    noisy.replace(8, 11, QByteArray("\x02" "abXXXXXXX\xFF"));
    EXPECT_EQ(FromBytes<Tsala>(noisy).Symbol.str(), QStringLiteral("ab"));

    // A length byte above the capacity cannot come from a sound file.
    QByteArray tooLong = Bytes(Tsala{});
    // Eleven is one more than the ten characters that fit at this place.
    tooLong[8] = char(11);
    ByteReader rd(tooLong);
    Tsala r;
    EXPECT_THROW(Decode(rd, r), DamagedData);
}

TEST(RecordCodec, ShortDataIsDamaged)
{
    auto fixedFails = [](const auto& record, const char* name) {
        using R = std::decay_t<decltype(record)>;
        const QByteArray bytes = Bytes(record);
        // The cut of a single byte matters most: where a record ends in padding, as Tpole does, a
        // missing padding byte is damage too, although no field is lost.
        for (qsizetype n : {qsizetype(0), bytes.size() / 2, bytes.size() - 1}) {
            ByteReader rd(QByteArrayView(bytes).first(n));
            R r;
            EXPECT_THROW(DecodeAny(rd, r), DamagedData) << name << " cut to " << n;
        }
    };
    fixedFails(FullTeacher(), "Tnauczyciel");
    fixedFails(FullSubject(), "Tprzedmiot");
    fixedFails(FullClass(), "Tklasa");
    fixedFails(FullRoom(), "Tsala");
    fixedFails(FullHour(), "Tgodzina");
    fixedFails(FullSchoolInfo(), "SchoolInfo");
    fixedFails(FullLesson(1), "Tlekcja");
    fixedFails(FullCell(), "Tkomorka");
    fixedFails(FullScale(), "Tskala");
    fixedFails(FullGrade(), "Tocena");
    fixedFails(FullFont(1), "Tczcionka");
    fixedFails(FullField(), "Tpole");
    fixedFails(FullElement(), "Todcinek");

    // The variable records fail at every cut, wherever it falls.
    auto everyCutFails = [](const auto& record, const char* name) {
        using R = std::decay_t<decltype(record)>;
        const QByteArray bytes = Bytes(record);
        // These records find their way by lengths and counts read on the way, so each cut can fall
        // in a different part: inside a number, inside a text, or between two list entries.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            ByteReader rd(QByteArrayView(bytes).first(n));
            R r;
            EXPECT_THROW(DecodeAny(rd, r), DamagedData) << name << " cut to " << n;
        }
    };
    everyCutFails(FullStudent(), "Tuczen");
    everyCutFails(FullPlan(), "Tmapa");
    everyCutFails(FullTemplate(), "Tswiadestwo");
}

TEST(RecordCodec, CountsTheRecordCannotHoldAreDamaged)
{
    struct Case {
        const char* what;
        // The decoders fill different record types; wrapping each as a function of the reader
        // alone lets one table drive them.
        std::function<void(ByteReader&)> decode;
        QByteArray bytes;
        qsizetype offset;
        qint32 value;
        bool damaged;
    };
    auto teacher = [](ByteReader& rd) { Tnauczyciel r; Decode(rd, r); };
    auto klass = [](ByteReader& rd) { Tklasa r; Decode(rd, r); };
    auto legacy = [](ByteReader& rd) { Tklasa r; DecodeLegacy(rd, r); };
    auto school = [](ByteReader& rd) { SchoolInfoBlock r; Decode(rd, r); };
    auto student = [](ByteReader& rd) { Tuczen r; DecodeStudent(rd, r); };
    ByteWriter legacyClass;
    EncodeLegacy(legacyClass, FullClass());
    // The rest of each image is sound, so only the patched number can cause the damage. A full
    // count is accepted and one more is not. The blank student has 155 bytes: after the address
    // length at 143 there are 8 left, so 9 is the smallest length past the end, and after the one
    // at 147 there are 4, so 5 is. The huge length would overflow a 32-bit sum with the position.
    const Case cases[] = {
        {"QualificationCount 0", teacher, Bytes(FullTeacher()), 212, 0, false},
        {"QualificationCount 32", teacher, Bytes(FullTeacher()), 212, 32, false},
        {"QualificationCount 33", teacher, Bytes(FullTeacher()), 212, 33, true},
        {"QualificationCount -1", teacher, Bytes(FullTeacher()), 212, -1, true},
        {"TutoredCount 0", teacher, Bytes(FullTeacher()), 472, 0, false},
        {"TutoredCount 33", teacher, Bytes(FullTeacher()), 472, 33, true},
        {"TutoredCount -1", teacher, Bytes(FullTeacher()), 472, -1, true},
        {"ProfileCount 0", klass, Bytes(FullClass()), 144, 0, false},
        {"ProfileCount 33", klass, Bytes(FullClass()), 144, 33, true},
        {"ProfileCount -1", klass, Bytes(FullClass()), 144, -1, true},
        {"CurriculumCount 128", klass, Bytes(FullClass()), 1176, 128, false},
        {"CurriculumCount 129", klass, Bytes(FullClass()), 1176, 129, true},
        {"CurriculumCount -5", klass, Bytes(FullClass()), 1176, -5, true},
        {"1.0 CurriculumCount 129", legacy, legacyClass.bytes(), 1176, 129, true},
        {"1.0 ProfileCount 40", legacy, legacyClass.bytes(), 144, 40, true},
        {"SchoolCount 16", school, Bytes(FullSchoolInfo()), 4864, 16, false},
        {"SchoolCount 17", school, Bytes(FullSchoolInfo()), 4864, 17, true},
        {"SchoolCount -1", school, Bytes(FullSchoolInfo()), 4864, -1, true},
        {"Address length negative", student, Bytes(Tuczen{}), 143, -1, true},
        {"Address length past the end", student, Bytes(Tuczen{}), 143, 9, true},
        {"Address length huge", student, Bytes(Tuczen{}), 143, 0x7FFFFFFF, true},
        {"ExtraInfo length negative", student, Bytes(Tuczen{}), 147, -2, true},
        {"ExtraInfo length past the end", student, Bytes(Tuczen{}), 147, 5, true},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Patch(c.bytes, c.offset, Le32(c.value));
        ByteReader rd(bytes);
        if (c.damaged)
            EXPECT_THROW(c.decode(rd), DamagedData) << c.what;
        else
            EXPECT_NO_THROW(c.decode(rd)) << c.what;
    }

    // The 16-bit lists: a count larger than what is left.
    QByteArray grades = Bytes(Tuczen{});
    // The blank student ends with two 16-bit counts, grades at 151 and subjects at 153. With two
    // grades announced, the last two zero bytes could pass for one empty grade, and nothing is
    // left for the second.
    grades.replace(151, 2, Le16(2));
    ByteReader rg(grades);
    Tuczen s;
    EXPECT_THROW(DecodeStudent(rg, s), DamagedData) << "two grades announced, none stored";
    // One grade announces 300 characters while only 5 bytes follow, the three letters and the
    // subject count.
    const QByteArray gradeText = Bytes(Tuczen{}).left(151) + Le16(1) + Le16(300) + QByteArray("abc") + Le16(0);
    ByteReader rt(gradeText);
    EXPECT_THROW(DecodeStudent(rt, s), DamagedData) << "grade text past the end";

    Tswiadestwo t;
    QByteArray fields = Bytes(Tswiadestwo{});
    // The field count follows the title of 129 bytes, the page count of 4 and the font of 144: 129
    // + 4 + 144 = 277.
    fields.replace(277, 2, Le16(65535));
    ByteReader rf(fields);
    EXPECT_THROW(DecodeTemplateBlock(rf, t), DamagedData) << "fields announced, not stored";
}

TEST(RecordCodec, ListsTooLongForTheirCountCannotBeWritten)
{
    struct Case {
        const char* what;
        Tuczen student;
        bool fits;
    };
    Tuczen manyGrades;
    // The count is stored in 16 bits, so 65536 would be written as 0 and the list would be lost on
    // reading; the writer has to refuse it.
    manyGrades.Grades = QList<QString>(65536, QStringLiteral("5"));
    Tuczen allGrades;
    allGrades.Grades = QList<QString>(65535, QStringLiteral("5"));
    Tuczen manyIds;
    manyIds.SubjectIds = QList<quint16>(65536, 1);
    Tuczen longGrade;
    longGrade.Grades = {QString(65536, QLatin1Char('5'))};
    Tuczen longestGrade;
    longestGrade.Grades = {QString(65535, QLatin1Char('5'))};
    Tuczen longAddress;
    // Address and extra information have 32-bit lengths, so texts beyond the 16-bit limit fit and
    // must come back whole.
    longAddress.Address = QString(70000, QLatin1Char('a'));
    longAddress.ExtraInfo = QString(65536, QLatin1Char('b'));
    const Case cases[] = {
        {"65536 grades", manyGrades, false},
        {"65535 grades", allGrades, true},
        {"65536 grade subjects", manyIds, false},
        {"grade of 65536 characters", longGrade, false},
        {"grade of 65535 characters", longestGrade, true},
        {"address of 70000 characters", longAddress, true},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        if (!c.fits) {
            // The writer reports a list that does not fit with the same exception that the reader
            // uses for damaged bytes, so callers need a single handler for both.
            EXPECT_THROW(EncodeStudent(w, c.student), DamagedData) << c.what;
            continue;
        }
        ASSERT_NO_THROW(EncodeStudent(w, c.student)) << c.what;
        ByteReader rd(w.view());
        Tuczen back;
        DecodeStudent(rd, back);
        EXPECT_TRUE(back == c.student) << c.what;
        EXPECT_TRUE(rd.atEnd()) << c.what;
    }

    Tmapa plan;
    // The elements are blank; it is their number alone that cannot be stored.
    plan.Elements = QList<Todcinek>(65536);
    ByteWriter w;
    EXPECT_THROW(EncodePlanImage(w, plan), DamagedData);
}

TEST(RecordCodec, PlanWithoutElementsIsThreeZeroCountsNameAndReserved)
{
    Tmapa m;
    m.Name = QStringLiteral("Hala ż");
    m.Reserved = 0x01020304;
    // The lock is set on purpose, to show that it leaves no trace in the bytes.
    m.Locked = 1;
    // The six zeros are the three 16-bit counts of elements, reserved entries and areas. The name
    // takes a 16-bit length and just its own bytes, with no fixed capacity filled up.
    const QByteArray expected = QByteArray(6, '\0') + Le16(6) + QByteArray("Hala \xBF") + Le32(0x01020304);
    EXPECT_EQ(Bytes(m).toHex(' '), expected.toHex(' '));
    const Tmapa back = FromBytes<Tmapa>(expected);
    EXPECT_EQ(back.Name.str(), m.Name.str());
    EXPECT_EQ(back.Reserved, m.Reserved);
    EXPECT_EQ(back.Locked, 0) << "the lock is stored outside the image";
}

TEST(RecordCodec, OverlongPlanTextsKeepTheirStartAndTheRestIsSkipped)
{
    const QByteArray forty = "0123456789ABCDEFGHIJabcdefghijKLMNOPQRST";
    ASSERT_EQ(forty.size(), 40);
    const QByteArray longName = QByteArray(100, 'N') + "-reszta nazwy";
    QByteArray image;
    // No elements, no reserved entries, two areas. Each area is then a 32-bit point count, 8 bytes
    // a point, two reserved numbers, and a description with a 32-bit length.
    image += Le16(0) + Le16(0) + Le16(2);
    // area 1: one point, then a 40-character description
    image += Le32(1) + QByteArray("\x11\x22\x33\x44\x55\x66\x77\x88") + Le32(7) + Le32(8) + Le32(40) + forty;
    // area 2: no points, a short description
    image += Le32(0) + Le32(-9) + Le32(10) + Le32(7) + QByteArray("12 sala");
    image += Le16(quint16(longName.size())) + longName + Le32(42);

    const Tmapa m = FromBytes<Tmapa>(image);
    ASSERT_EQ(m.Areas.size(), 2);
    // Thirty-one characters are kept, up to the K. The other nine must still be passed over, or
    // the point count of the second area would be read from "LMNO"; the checks on that area prove
    // that they were.
    EXPECT_EQ(m.Areas[0].Description.str(), QString::fromLatin1(forty.left(31)));
    // The first stored byte, 0x11, is the lowest of the number, which shows the byte order without
    // help from the writer.
    EXPECT_EQ(m.Areas[0].Outline, QList<quint64>{0x8877665544332211ULL});
    EXPECT_EQ(m.Areas[0].Reserved1, 7);
    EXPECT_EQ(m.Areas[0].Reserved2, 8);
    EXPECT_TRUE(m.Areas[1].Outline.isEmpty());
    EXPECT_EQ(m.Areas[1].Reserved1, -9);
    EXPECT_EQ(m.Areas[1].Reserved2, 10);
    EXPECT_EQ(m.Areas[1].Description.str(), QStringLiteral("12 sala"));
    // The stored name has 113 bytes, of which 100 are kept; the correct 42 below shows that the
    // last 13 were skipped as well.
    EXPECT_EQ(m.Name.str(), QString(100, QLatin1Char('N')));
    EXPECT_EQ(m.Reserved, 42);
}

TEST(RecordCodec, DamagedPlanCountsAreFoundBeforeAllocating)
{
    struct Case {
        const char* what;
        QByteArray image;
    };
    const QByteArray noElements = Le16(0) + Le16(0);
    // Where bytes follow the bad number, they are zeros or letters that would be valid data by
    // themselves, so the announced number is what must be refused. In the first case 44 bytes make
    // one whole element, but three are announced.
    const Case cases[] = {
        {"elements announced, not stored", Le16(3) + QByteArray(44, '\0')},
        {"reserved entries announced, not stored", Le16(0) + Le16(65535)},
        {"areas announced, not stored", noElements + Le16(100)},
        {"negative point count", noElements + Le16(1) + Le32(-1) + QByteArray(32, '\0')},
        {"point count beyond the data", noElements + Le16(1) + Le32(0x7FFFFFFF) + QByteArray(32, '\0')},
        {"negative description length", noElements + Le16(1) + Le32(0) + Le32(0) + Le32(0) + Le32(-1) + QByteArray(16, '\0')},
        {"description beyond the data", noElements + Le16(1) + Le32(0) + Le32(0) + Le32(0) + Le32(1000) + QByteArray(16, '\0')},
        {"name beyond the data", noElements + Le16(0) + Le16(50) + QByteArray(10, 'a')},
        {"no reserved word", noElements + Le16(0) + Le16(0) + QByteArray(3, '\0')},
    };
    for (const Case& c : cases) {
        ByteReader rd(c.image);
        Tmapa m;
        EXPECT_THROW(DecodePlanImage(rd, m), DamagedData) << c.what;
    }

    // The point count is refused as soon as it is read, not after reading
    // (and reserving room for) points that are not there.
    const QByteArray huge = noElements + Le16(1) + Le32(0x7FFFFFFF) + QByteArray(32, '\0');
    ByteReader rd(huge);
    Tmapa m;
    EXPECT_THROW(DecodePlanImage(rd, m), DamagedData);
    // The reader stands right after the three counts (6 bytes) and the point count (4), so no
    // point was read. Reserving room first would have asked for about 2^31 * 8 bytes, 16 GiB.
    EXPECT_EQ(rd.pos(), 10);
}

TEST(RecordCodec, TemplateOfOneFieldIs279Plus904Bytes)
{
    Tswiadestwo t;
    t.Title = QStringLiteral("nowy wzór");
    t.Pages = 4;
    t.Font.Name = QStringLiteral("Times New Roman");
    t.Font.Size = 12;
    Tpole f = FullField();
    f.Selected = 0;
    t.Fields = {f};
    const QByteArray bytes = Bytes(t);
    // The head of a template is 129 bytes of title, 4 of page count, 144 of font and 2 of field
    // count, which makes 279; each field then adds its fixed 904.
    ASSERT_EQ(bytes.size(), 279 + 904);
    EXPECT_EQ(bytes.left(10), QByteArray("\x09nowy wz\xF3r"));
    EXPECT_EQ(bytes.mid(129, 4), Le32(4));
    // The font inside the template is the same image as a font alone, and the field at 279
    // likewise, so a change to either record changes the template format too.
    EXPECT_EQ(bytes.mid(133, 144), Bytes(t.Font));
    EXPECT_EQ(bytes.mid(277, 2), Le16(1));
    EXPECT_EQ(bytes.mid(279), Bytes(f));
    EXPECT_TRUE(FromBytes<Tswiadestwo>(bytes) == t);
}

// A row of cells decoded at once holds what decoding the cells one by one
// gives, every field of every cell including the last, and a row cut short
// is damage.
TEST(RecordCodec, ARowOfCellsDecodesAsItsCellsOneByOne)
{
    QList<Tkomorka> cells;
    for (int i = 0; i < 5; ++i) {
        Tkomorka c;
        // Seeds are at least ten apart within a cell and across cells, so a lesson that lands in
        // the wrong week or the wrong cell cannot look right.
        for (int w = 1; w <= 4; ++w)
            c.Weeks[size_t(w)] = FullLesson(i * 100 + w * 10);
        c.Rotation = i % 4 + 1;
        c.SplitState = i - 2;
        cells.append(c);
    }
    // Every field at its extremes, each byte of it telling.
    constexpr qint32 low = std::numeric_limits<qint32>::min();
    constexpr qint32 high = std::numeric_limits<qint32>::max();
    Tkomorka extreme;
    for (int w = 1; w <= 4; ++w)
        extreme.Weeks[size_t(w)] = {{low + w, high - w}, -w, 0x01020304 * w, low, high};
    extreme.Rotation = high;
    extreme.SplitState = low;
    cells.append(extreme);
    QByteArray bytes;
    for (const Tkomorka& c : cells)
        bytes += Bytes(c);
    // The row of 0 must be empty and leave the reader where it was. The shorter rows stop in the
    // middle of the bytes, so a decoder that took all that is left would show in the position; 6
    // takes in the extreme cell.
    for (const int n : {0, 1, 5, 6}) {
        ByteReader one(bytes);
        QList<Tkomorka> expected;
        for (int i = 0; i < n; ++i)
            Decode(one, expected.emplace_back());
        ByteReader rd(bytes);
        const PlanRow row = DecodeCells(rd, n);
        EXPECT_EQ(row, expected) << n << " cells";
        EXPECT_EQ(rd.pos(), one.pos());
    }
    // One byte is missing from five cells of 104, so 519 are left: four whole cells are there, and
    // the row must still be refused as a whole.
    const QByteArray cut = bytes.left(5 * Tkomorka::EncodedSize - 1);
    ByteReader shortRow(cut);
    EXPECT_THROW(DecodeCells(shortRow, 5), DamagedData);
}

// Where the machine is little-endian like the file, a cell in memory is its
// stored image byte for byte, so the timetable's rows are read and written
// as their bytes.
TEST(RecordCodec, ACellInMemoryIsItsStoredImageOnALittleEndianMachine)
{
    // The condition is known at compile time, but this is no template, so the rest of the test has
    // to compile on any machine; the skip only leaves at run time.
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        GTEST_SKIP() << "a big-endian machine decodes the cells field by field";
    ASSERT_TRUE(CellIsStoredImage);
    // Equal sizes mean that the struct has no padding of its own and no entry for a week 0: four
    // lessons of 24 bytes and two numbers of 4. A member added to the struct would break reading
    // rows as bytes.
    EXPECT_EQ(sizeof(Tkomorka), size_t(Tkomorka::EncodedSize));
    constexpr qint32 low = std::numeric_limits<qint32>::min();
    constexpr qint32 high = std::numeric_limits<qint32>::max();
    Tkomorka extreme = FullCell();
    extreme.Weeks[4] = {{low, high}, -4, 0x01020304, low, high};
    extreme.Rotation = high;
    extreme.SplitState = low;
    for (const Tkomorka& cell : {Tkomorka{}, FullCell(), extreme}) {
        // The left side is the raw memory and the right side the image coded by Encode. The
        // extreme cell makes a field in the wrong place or a changed byte order visible, which the
        // blank cell of this list may not.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&cell), sizeof cell), Bytes(cell));
    }
}

#ifndef QT_NO_DEBUG
// The week slots are numbered 1 to 4; any other number is a caller's mistake.
TEST(CellWeeksDeathTest, AWeekOutsideOneToFourStopsTheProgram)
{
    // In this style the test program is started anew for the dying statement, so the child does
    // not inherit a state in which other threads may hold locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int week : {0, 5, -1}) {
        // The empty pattern matches any output: the test asks only that the program stops, not
        // what it prints.
        EXPECT_DEATH(
            {
                Tkomorka cell;
                cell.Weeks[week].Subject = 1;
            },
            "") << week;
    }
    // A const cell is read through const access, which needs the same check as the writing above.
    const Tkomorka cell;
    EXPECT_DEATH((void)cell.Weeks[size_t(0)], "");
}
#endif

// The grade pool gives every short text as decoding it gives it, whichever
// texts came before and share its place, and one copy of a text met again.
TEST(RecordCodec, ThePoolGivesEveryShortTextAsDecodedAndOneCopyOfATextMetAgain)
{
    ShortTextPool pool;
    // The list begins with texts of special kinds: an empty one, one ending in a NUL, and two of
    // three bytes, longer than those the pool must share. The loops add every text of one and of
    // two bytes.
    QList<QByteArray> texts = {QByteArray(), QByteArray("5\0", 2), QByteArray("abc"), QByteArray("\xB9\xEA\x9F")};
    for (int a = 0; a < 256; ++a) {
        texts.append(QByteArray(1, char(a)));
        for (int b = 0; b < 256; ++b)
            texts.append(QByteArray(1, char(a)) + char(b));
    }
    // In the second round each text returns after all the others have passed through, so a place
    // that another text took over in between must not give that text back.
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& t : texts) {
            const QString first = pool.Decode(t);
            ASSERT_EQ(first, DecodeWin1250(t)) << t.toHex().toStdString();
            // Comparison treats null and empty strings as equal, so this is checked apart: the
            // empty text gives a null string and no other text does.
            ASSERT_EQ(first.isNull(), t.isEmpty());
            if (t.size() <= 2 && !t.isEmpty()) {
                // Equal data pointers mean that both strings share one buffer. `first` is still
                // alive here, so the address cannot have been freed and used again by chance.
                EXPECT_EQ(pool.Decode(t).constData(), first.constData()) << t.toHex().toStdString();
            }
        }
    }
}
