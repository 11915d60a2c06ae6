#include "school/RecordCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace quib;

namespace {

qint32 Length32(ByteReader& rd)
{
    const qint32 n = rd.i32();
    if (n < 0 || n > rd.remaining())
        throw DamagedData("text length outside the data");
    return n;
}

int Count16(ByteReader& rd)
{
    const int n = rd.count16();
    rd.need(2 * qsizetype(n));
    return n;
}

// The field-by-field decoding the decoder replaced: every text an
// allocation of its own, kept here as the measure of what it gives.
Tuczen ReferenceDecode(ByteReader& rd)
{
    Tuczen s;
    s.FirstName = rd.shortString<50>();
    s.Surname = rd.shortString<50>();
    s.IdNumber = rd.shortString<15>();
    s.Cohort = rd.i32();
    s.Class = rd.i32();
    s.Sex = rd.u8();
    s.SearchHit = rd.i32();
    s.Reserved1 = rd.i32();
    s.Reserved2 = rd.i32();
    s.Reserved3 = rd.i32();
    s.Address = rd.chars(Length32(rd));
    s.ExtraInfo = rd.chars(Length32(rd));
    const int grades = Count16(rd);
    for (int i = 0; i < grades; ++i)
        s.Grades.append(rd.chars(rd.u16()));
    const int ids = Count16(rd);
    for (int i = 0; i < ids; ++i)
        s.SubjectIds.append(rd.u16());
    return s;
}

// Bytes from..to (inclusive) as text.
QString Range(int from, int to)
{
    QByteArray b;
    for (int c = from; c <= to; ++c)
        b += char(c);
    return DecodeWin1250(b);
}

QString Stored(const char* bytes, qsizetype n) { return DecodeWin1250(QByteArrayView(bytes, n)); }

// Students whose fields reach every edge the stored form has.
QList<Tuczen> EdgeStudents()
{
    QList<Tuczen> all;
    all.append(Tuczen{}); // every text empty, no grades, no subjects
    Tuczen limits;
    limits.FirstName = Range(0x80, 0x80 + 49);
    limits.Surname = Range(0x80 + 50, 0x80 + 99);
    limits.IdNumber = Range(0xF1, 0xFF);
    limits.Address = Range(0x80, 0xFF) + QStringLiteral("\r\n") + Range(0x20, 0x7F);
    limits.ExtraInfo = Range(1, 0xFF);
    limits.Cohort = 3;
    limits.Class = 50;
    limits.Sex = SexMale;
    limits.SearchHit = -1;
    limits.Reserved1 = 1;
    limits.Reserved2 = 2;
    limits.Reserved3 = 0x7FFFFFFF;
    all.append(limits);
    Tuczen grades;
    grades.FirstName = QStringLiteral("Ą");
    grades.Grades = {QString(), Stored("5", 1), Stored("\xFF", 1), Stored("4+", 2), Stored("3\0", 2),
                     Stored("5\x7F", 2), Stored("5\x80", 2), Stored("\xB9\xEA", 2), Stored("cel", 3),
                     QString(300, QChar(u'ź'))};
    for (int i = 0; i < grades.Grades.size(); ++i)
        grades.SubjectIds.append(quint16(i == 0 ? 65535 : i));
    all.append(grades);
    Tuczen one;
    one.Surname = QStringLiteral("Nowak");
    one.Grades = {Stored("6", 1)};
    one.SubjectIds = {0};
    all.append(one);
    Tuczen owned;
    owned.Grades = {Stored("2", 1), Stored("\xB9\xEA", 2), Stored("1", 1)}; // one text with an owner among others
    owned.SubjectIds = {4, 5};
    all.append(owned);
    Tuczen idsOnly;
    idsOnly.SubjectIds = {1, 2, 3};
    all.append(idsOnly);
    return all;
}

// A school of n students, their texts of varied lengths, to fill many blocks.
QList<Tuczen> School(int n)
{
    QList<Tuczen> all;
    for (int i = 0; i < n; ++i) {
        Tuczen s;
        s.FirstName = QStringLiteral("Łucja %1").arg(i);
        s.Surname = QString(i % 51, QChar(u'ż'));
        s.IdNumber = QString::number(100000 + i);
        s.Address = QStringLiteral("ul. Długa %1\r\n").arg(i).repeated(i % 7);
        s.ExtraInfo = i % 3 ? QString() : QStringLiteral("uwagi");
        for (int g = 0; g < i % 16; ++g) {
            s.Grades.append(QString::number((i + g) % 6 + 1) + QString(g % 2, QLatin1Char('+')));
            s.SubjectIds.append(quint16(g * 3));
        }
        s.Cohort = i % 4;
        s.Class = i % 50;
        all.append(s);
    }
    return all;
}

QByteArray Encoded(const QList<Tuczen>& students)
{
    ByteWriter w;
    for (const Tuczen& s : students)
        EncodeStudent(w, s);
    return w.take();
}

QList<Tuczen> Decoded(const QByteArray& bytes, qsizetype n)
{
    QList<Tuczen> out(n);
    ByteReader rd(bytes);
    StudentDecoder decoder;
    for (Tuczen& s : out)
        decoder.Decode(rd, s);
    EXPECT_TRUE(rd.atEnd());
    return out;
}

void ExpectSameTexts(const Tuczen& got, const Tuczen& want)
{
    EXPECT_TRUE(got == want);
    // Empty texts stay null, as the field-by-field decoding leaves them.
    EXPECT_EQ(got.FirstName.str().isNull(), want.FirstName.str().isNull());
    EXPECT_EQ(got.IdNumber.str().isNull(), want.IdNumber.str().isNull());
    EXPECT_EQ(got.Address.isNull(), want.Address.isNull());
    EXPECT_EQ(got.ExtraInfo.isNull(), want.ExtraInfo.isNull());
    ASSERT_EQ(got.Grades.size(), want.Grades.size());
    for (qsizetype g = 0; g < got.Grades.size(); ++g)
        EXPECT_EQ(got.Grades[g].isNull(), want.Grades[g].isNull()) << "grade " << g;
    // Every text ends in its zero, as Qt's own strings do.
    for (const QString* text : {&got.FirstName.str(), &got.Surname.str(), &got.Address, &got.ExtraInfo})
        EXPECT_EQ(text->utf16()[text->size()], u'\0');
}

} // namespace

// The decoder gives every student exactly as the field-by-field decoding
// does, one after another with the same decoder, and stops where it stops.
TEST(StudentDecoder, GivesEveryStudentAsTheFieldByFieldDecoding)
{
    QList<Tuczen> mixed = School(40);
    Tuczen huge = EdgeStudents()[1];
    huge.Address = Range(0x80, 0xFF).repeated(200); // larger than a block
    mixed.insert(17, huge);
    mixed += EdgeStudents();
    const struct {
        std::string what;
        QList<Tuczen> students;
    } cases[] = {
        {"none", {}},
        {"one", {EdgeStudents()[1]}},
        {"every edge, first to last", EdgeStudents()},
        {"the edges between a school, one larger than a block", mixed},
        {"a school of 3000", School(3000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = Encoded(c.students);
        ByteReader reference(bytes);
        const QList<Tuczen> got = Decoded(bytes, c.students.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("student " + std::to_string(i));
            const Tuczen want = ReferenceDecode(reference);
            EXPECT_TRUE(want == c.students[i]);
            ExpectSameTexts(got[i], want);
        }
        EXPECT_TRUE(reference.atEnd());
    }
}

// Damage is found where the field-by-field decoding finds it.
TEST(StudentDecoder, RefusesWhatTheFieldByFieldDecodingRefuses)
{
    const QByteArray full = Encoded({EdgeStudents()[2], EdgeStudents()[1]});
    QList<std::pair<std::string, QByteArray>> cases;
    for (qsizetype n = 0; n < full.size(); ++n)
        cases.append({"cut at " + std::to_string(n), full.first(n)});
    QByteArray longName = full;
    longName[0] = char(51);
    cases.append({"first name longer than its field", longName});
    QByteArray longNumber = full;
    longNumber[102] = char(16);
    cases.append({"number longer than its field", longNumber});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        bool referenceRefused = false;
        ByteReader reference(bytes);
        try {
            ReferenceDecode(reference);
            ReferenceDecode(reference);
        } catch (const DamagedData&) {
            referenceRefused = true;
        }
        bool refused = false;
        ByteReader rd(bytes);
        StudentDecoder decoder;
        Tuczen a;
        Tuczen b;
        try {
            decoder.Decode(rd, a);
            decoder.Decode(rd, b);
        } catch (const DamagedData&) {
            refused = true;
        }
        EXPECT_EQ(refused, referenceRefused);
    }
}

namespace {

struct Edit {
    std::string what;
    std::function<void(Tuczen&)> apply;
};

// Every way a student's shared texts and lists can be changed in place.
QList<Edit> Edits()
{
    return {
        {"name assigned", [](Tuczen& s) { s.FirstName = QStringLiteral("Zenon"); }},
        {"surname assigned", [](Tuczen& s) { s.Surname = s.Surname.str() + QStringLiteral("ski"); }},
        {"address appended", [](Tuczen& s) { s.Address.append(QStringLiteral(" m. 7").repeated(400)); }},
        {"address written through data()", [](Tuczen& s) { s.Address.data()[0] = u'#'; }},
        {"address resized", [](Tuczen& s) { s.Address.resize(s.Address.size() + 900, QChar(u'ę')); }},
        {"address cut", [](Tuczen& s) { s.Address.truncate(1); }},
        {"address prepended", [](Tuczen& s) { s.Address.prepend(QStringLiteral("Pan ")); }},
        {"extra info character replaced", [](Tuczen& s) { s.ExtraInfo[0] = u'!'; }},
        {"grade assigned", [](Tuczen& s) { s.Grades[0] = QStringLiteral("1"); }},
        {"grade appended to", [](Tuczen& s) { s.Grades[1].append(u'-'); }},
        {"grade written through data()", [](Tuczen& s) { s.Grades[2].data()[0] = u'6'; }},
        {"grade added", [](Tuczen& s) { s.Grades.append(QStringLiteral("nowa ocena")); }},
        {"grades resized", [](Tuczen& s) { s.Grades.resize(s.Grades.size() + 30); }},
        {"grade removed first", [](Tuczen& s) { s.Grades.removeFirst(); }},
        {"grade inserted first", [](Tuczen& s) { s.Grades.prepend(QStringLiteral("2")); }},
        {"subject id assigned", [](Tuczen& s) { s.SubjectIds[0] = 999; }},
        {"subject id added", [](Tuczen& s) { s.SubjectIds.append(QList<quint16>(500, 7)); }},
        {"subject ids written through data()", [](Tuczen& s) { s.SubjectIds.data()[1] = 1; }},
        {"subject ids resized", [](Tuczen& s) { s.SubjectIds.resize(2000); }},
        {"subject id inserted first", [](Tuczen& s) { s.SubjectIds.prepend(42); }},
    };
}

// Students that all have texts, grades and subjects to edit.
QList<Tuczen> EditableSchool()
{
    QList<Tuczen> all = School(400);
    for (Tuczen& s : all) {
        s.Address += QStringLiteral("Kraków");
        s.ExtraInfo = QStringLiteral("tel.");
        s.Grades += {QStringLiteral("5"), QStringLiteral("4+"), QStringLiteral("3")};
        s.SubjectIds += {1, 2, 3};
    }
    return all;
}

// Every edit, on the first, a middle and the last student of the school.
void ForEveryEditOfAStudent(const QList<Tuczen>& school, const std::function<void(const Edit&, qsizetype)>& check)
{
    for (const Edit& edit : Edits()) {
        for (qsizetype k : {qsizetype(0), school.size() / 2, school.size() - 1}) {
            SCOPED_TRACE(edit.what + ", student " + std::to_string(k));
            check(edit, k);
        }
    }
}

} // namespace

// The students share blocks, yet a change to one, in any way and to any
// student, reaches no other, and the changed one is as a change of a
// student of its own gives it.
TEST(StudentDecoder, AChangeToOneStudentReachesNoOther)
{
    const QList<Tuczen> school = EditableSchool();
    const QByteArray bytes = Encoded(school);
    ForEveryEditOfAStudent(school, [&](const Edit& edit, qsizetype k) {
        QList<Tuczen> got = Decoded(bytes, school.size());
        edit.apply(got[k]);
        Tuczen want = school[k];
        edit.apply(want);
        EXPECT_TRUE(got[k] == want);
        for (qsizetype i = 0; i < school.size(); ++i)
            if (i != k && !(got[i] == school[i]))
                ADD_FAILURE() << "student " << i << " changed";
    });
}

// Freed but for one, the students' blocks stay for the one left, which can
// be changed in every way and then freed too.
TEST(StudentDecoder, TheLastStudentOfItsBlocksCanBeChanged)
{
    const QList<Tuczen> school = EditableSchool();
    const QByteArray bytes = Encoded(school);
    ForEveryEditOfAStudent(school, [&](const Edit& edit, qsizetype k) {
        Tuczen survivor;
        {
            QList<Tuczen> got = Decoded(bytes, school.size());
            survivor = got[k];
        }
        Tuczen want = school[k];
        EXPECT_TRUE(survivor == want);
        edit.apply(survivor);
        edit.apply(want);
        EXPECT_TRUE(survivor == want);
        // A second change on top of the first, through another path.
        survivor.Address.append(QStringLiteral("!"));
        want.Address.append(QStringLiteral("!"));
        survivor.Grades.last().append(u'*');
        want.Grades.last().append(u'*');
        EXPECT_TRUE(survivor == want);
    });
}

// A copy of the students taken before a change keeps what was decoded.
TEST(StudentDecoder, ACopyOfTheStudentsKeepsThemAsDecoded)
{
    const QList<Tuczen> school = EditableSchool();
    const QList<Tuczen> decoded = Decoded(Encoded(school), school.size());
    QList<Tuczen> copy = decoded;
    for (Tuczen& s : copy)
        for (const Edit& edit : Edits())
            edit.apply(s);
    EXPECT_TRUE(decoded == school);
    EXPECT_EQ(Encoded(decoded), Encoded(school));
}

// Freed, the students leave no reference behind: any one of their texts
// or lists held elsewhere is then its holder's alone, whatever shared its
// memory with it.
TEST(StudentDecoder, FreedStudentsHoldNoReferenceToWhatTheyShared)
{
    QList<Tuczen> school = School(30);
    school += EdgeStudents();
    const QByteArray bytes = Encoded(school);
    // Every text and list of a student that has an owner of its own.
    const std::function<QList<QString>(const Tuczen&)> texts = [](const Tuczen& s) {
        QList<QString> all = {s.FirstName.str(), s.Surname.str(), s.IdNumber.str(), s.Address, s.ExtraInfo};
        all += s.Grades;
        return all;
    };
    int held = 0;
    for (qsizetype k = 0; k < school.size(); ++k) {
        for (qsizetype t = 0; t < texts(school[k]).size(); ++t) {
            QString text;
            {
                const QList<Tuczen> got = Decoded(bytes, school.size());
                text = texts(got[k])[t];
            }
            if (text.data_ptr().isMutable()) {
                ++held;
                EXPECT_TRUE(text.isDetached()) << "student " << k << ", text " << t;
            }
        }
        QList<quint16> ids;
        QList<QString> grades;
        {
            const QList<Tuczen> got = Decoded(bytes, school.size());
            ids = got[k].SubjectIds;
            grades = got[k].Grades;
        }
        EXPECT_TRUE(ids.isEmpty() || ids.isDetached()) << "student " << k << ", subjects";
        EXPECT_TRUE(grades.isEmpty() || grades.isDetached()) << "student " << k << ", grades";
    }
    EXPECT_GT(held, 100);
}
