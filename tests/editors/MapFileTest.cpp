/*
 * Writes map files to a temporary folder, reads them back through the import and checks plans,
 * counts and messages. FivePlans is the usual project and FilePlans the usual file content;
 * EncodeMapFile turns plans into bytes, which tests use whole, cut or patched. The rule behind
 * many of the tests is that an import either takes the plans its mode asks for or changes nothing.
 * Exports are held to the same: a failed one leaves the old file as it was.
 */
#include "editors/MapFile.h"

#include "MapPrinters.h"
#include "school/ByteStream.h"
#include "school/RecordCodec.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;

// A file that ends too early or promises more than it holds gives this message; one with wrong
// markers gives NotMapFile. The tests compare whole texts, so they also check which of the two was
// chosen.
const QString ReadFailed = QStringLiteral("Próba odczytania mapy szkoły nie powiodła się.");
const QString NotMapFile =
    QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie *.fms.");
const QString ExportFailed = QStringLiteral("Próba zapisania planu szkoły nie powiodła się.");

// Fills the entry with a single byte value, so that it can be told from a default one after a
// round trip.
MapReservedEntry Reserved(quint8 fill)
{
    MapReservedEntry e;
    e.fill(fill);
    return e;
}

// Five plans, each telling itself from the others, with locks on 0, 1 and 3.
ProjectData FivePlans()
{
    ProjectData d = SchoolFixture()
                        .Map(QStringLiteral("Parter"))
                        .Element(MapWall, 0, 0, 400, 0)
                        .Element(MapDoor, 400, 0, 400, 200, 40, 55)
                        .Area(QStringLiteral("Sala 101"), {1, 2, 3})
                        .Map(QStringLiteral("Piętro I"))
                        .Element(MapWindow, 10, 10, 10, 90, 20, 35)
                        .Map(QStringLiteral("Sala gimnastyczna"))
                        .Element(MapStairs, -5, -5, 5, 5)
                        .Map(QStringLiteral("Piwnica"))
                        .Map(QStringLiteral("Internat"))
                        .Element(MapWall, 1, 2, 3, 4)
                        .Build();
    // Slots 0 and 1 are locked for the mode that replaces everything, and slot 3 for the one that
    // replaces a single plan. Each can then show that the lock stays with the slot.
    d.SchoolMaps[0].Locked = 1;
    d.SchoolMaps[1].Locked = 1;
    d.SchoolMaps[3].Locked = 1;
    // Reserved data is given values of its own, so an export or import that dropped it would be
    // noticed.
    d.SchoolMaps[2].ReservedElements = {Reserved(7)};
    d.SchoolMaps[2].Reserved = 99;
    return d;
}

// Two plans of a file, unlike any of FivePlans.
QList<Tmapa> FilePlans()
{
    // Neither plan is locked. A lock found on one of them after an import must therefore have come
    // from the project.
    ProjectData d = SchoolFixture()
                        .Map(QStringLiteral("Aula"))
                        .Element(MapWall, 100, 100, 200, 100)
                        .Area(QStringLiteral("Scena i zaplecze"), {9})
                        .Map(QStringLiteral("Boisko"))
                        .Element(MapWall, -30, 0, 30, 0)
                        .Element(MapDoor, -30, 0, 30, 0, 10, 25)
                        .Build();
    return d.SchoolMaps;
}

// Gives the bytes of a file without touching the disk, ready to be cut or patched.
QByteArray FileOf(const QList<Tmapa>& plans)
{
    return EncodeMapFile(plans, 0, plans.size());
}

// Where each plan of a map file ends, in bytes from the file's start.
QList<qsizetype> PlanEnds(const QList<Tmapa>& plans)
{
    QList<qsizetype> ends;
    // The header takes 8 bytes: three markers and the plan count, 2 bytes each.
    qsizetype at = 8;
    for (const Tmapa& m : plans) {
        // Plans differ in length with their elements, areas and names, so each is encoded on its
        // own just to learn its size.
        ByteWriter w;
        EncodePlanImage(w, m);
        at += w.size();
        ends.append(at);
    }
    return ends;
}

// Takes the list by value, so the caller's plans keep their locks.
QList<Tmapa> Unlocked(QList<Tmapa> plans)
{
    for (Tmapa& m : plans)
        m.Locked = 0;
    return plans;
}

class MapFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Replaces any earlier file of that name. The file is closed when the function returns, so the
    // bytes are on disk before an import opens it.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // A file that cannot be opened reads as empty, which then shows up as a difference in the
    // comparison.
    QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
};

// Spells out the format byte by byte, because a round trip alone would not notice a change made to
// both writing and reading.
TEST_F(MapFileTest, TheFileStartsWithItsMarkersAndCountAndHoldsThePlansInTheirStoredForm)
{
    ProjectData d = SchoolFixture().Map(QStringLiteral("A")).Build();
    d.SchoolMaps[0].Locked = 1; // not part of the file
    const QString path = dir.filePath(QStringLiteral("a.fms"));
    ASSERT_TRUE(ExportSchoolMaps(d, 0, 1, path));
    // Numbers are stored low byte first, so 0100 is 1. The plan is locked in the project, yet its
    // 15 bytes hold no trace of that.
    const QByteArray expected = QByteArray::fromHex("75B07DD539F6" "0100" // markers, one plan
                                                    "0000" "0000" "0000"  // elements, reserved, areas
                                                    "0100" "41"           // name
                                                    "00000000");          // reserved word
    EXPECT_EQ(Read(path).toHex(), expected.toHex());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// The lock is not in the file, so a plan that was locked when exported arrives unlocked. The five
// plans already there must stay as they were, locks included.
TEST_F(MapFileTest, AnExportedPlanImportedByAppendingComesBackEqualAndUnlockedAtTheEnd)
{
    ProjectData d = FivePlans();
    const QString path = dir.filePath(QStringLiteral("parter.fms"));
    ASSERT_TRUE(ExportSchoolMaps(d, 0, 1, path));
    // Kept as a copy, because the import changes the list it comes from.
    const Tmapa exported = d.SchoolMaps[0];

    EXPECT_EQ(ImportSchoolMaps(d, -1, path, AppendAll), 1);

    ASSERT_EQ(d.SchoolMaps.size(), 6);
    Tmapa expected = exported;
    expected.Locked = 0;
    EXPECT_EQ(d.SchoolMaps[5], expected);
    EXPECT_EQ(d.SchoolMaps[5].Name.str(), QStringLiteral("Parter"));
    EXPECT_EQ(d.SchoolMaps.first(5), FivePlans().SchoolMaps);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(MapFileTest, ExportOfAllPlansKeepsTheirOrderAndAnExportOverALongerFileLeavesOnlyTheNewBytes)
{
    const ProjectData d = FivePlans();
    // The old content is longer than the export. If it were not cut off, its last bytes would
    // remain behind the new plans.
    const QString path = Write(QStringLiteral("stary.fms"), QByteArray(20000, 'x'));
    ASSERT_TRUE(ExportSchoolMaps(d, 0, d.SchoolMaps.size(), path));
    EXPECT_EQ(Read(path), EncodeMapFile(d.SchoolMaps, 0, 5));

    // Replacing everything also works on a project without plans. There are no slots to take locks
    // from, so all five come back unlocked.
    ProjectData back;
    EXPECT_EQ(ImportSchoolMaps(back, -1, path, ReplaceAll), 5);
    EXPECT_EQ(back.SchoolMaps, Unlocked(d.SchoolMaps));
}

// Stands in for a disk that fills up: it lets a set number of bytes through, counted over all its
// calls, and then reports failure.
class FailingWriter : public MapFileWriter {
public:
    explicit FailingWriter(qsizetype limit) : left_(limit) {}
    bool Write(QIODevice& file, QByteArrayView bytes) override
    {
        // The part that still fits is really written before the failure is reported. This leaves a
        // half-written file behind, the case the export has to recover from.
        const qsizetype n = std::min(left_, bytes.size());
        left_ -= n;
        return MapFileWriter::Write(file, bytes.first(n)) && n == bytes.size();
    }

private:
    // Bytes that may still be written; never goes below zero, since at most this many are taken
    // off.
    qsizetype left_;
};

// The export must not spoil the target before the whole content has been written.
TEST_F(MapFileTest, AFailedExportShowsItsMessageAndLeavesTheOldFileByteForByte)
{
    const ProjectData d = FivePlans();
    const QByteArray old = FileOf(FilePlans());
    const QString path = Write(QStringLiteral("plan.fms"), old);
    // The limits fail at different places: before the first byte, inside the two-byte plan count
    // and further on, past the header.
    for (qsizetype limit : {qsizetype(0), qsizetype(7), qsizetype(100)}) {
        SCOPED_TRACE(limit);
        FailingWriter writer(limit);
        EXPECT_FALSE(ExportSchoolMaps(d, 0, 5, path, writer));
        EXPECT_EQ(Read(path), old);
    }
    // A folder that does not exist.
    EXPECT_FALSE(ExportSchoolMaps(d, 0, 1, dir.filePath(QStringLiteral("brak/plan.fms"))));
    // Three limits and the missing folder make four failures with one message each.
    EXPECT_EQ(messages.Messages(), QStringList(4, ExportFailed));
    // The old file is the only one in the folder, so a failed export leaves no temporary file
    // either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.fms")});
}

// The expected plans are given as a function, so each case works them out from fresh copies of the
// project and the file.
struct ModeCase {
    const char* name;
    MapImportMode mode;
    int slot;
    int taken;
    // The plans after the import, from the five and the file's two.
    std::function<QList<Tmapa>(QList<Tmapa> five, QList<Tmapa> file)> expected;
};

TEST_F(MapFileTest, EachImportModePutsTheFilesPlansInItsPlace)
{
    const QList<Tmapa> file = FilePlans();
    const QString twoPlans = Write(QStringLiteral("dwa.fms"), FileOf(file));
    // Replacing everything leaves two of the five plans and ignores slot 4. Replacing slot 3 takes
    // just the first plan of the file and returns 1. Appending ignores its slot and makes seven
    // plans.
    const ModeCase cases[] = {
        {"replace all keeps the first two slots' locks", ReplaceAll, 4, 2,
         [](QList<Tmapa> five, QList<Tmapa> f) {
             f[0].Locked = five[0].Locked;
             f[1].Locked = five[1].Locked;
             return f;
         }},
        {"replace selected keeps the slot's lock", ReplaceSelected, 3, 1,
         [](QList<Tmapa> five, QList<Tmapa> f) {
             f[0].Locked = five[3].Locked;
             five[3] = f[0];
             return five;
         }},
        {"append adds unlocked plans", AppendAll, 0, 2,
         [](QList<Tmapa> five, QList<Tmapa> f) { return five + Unlocked(f); }},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = FivePlans();
        EXPECT_EQ(ImportSchoolMaps(d, c.slot, twoPlans, c.mode), c.taken);
        EXPECT_EQ(d.SchoolMaps, c.expected(FivePlans().SchoolMaps, file));
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// A lock belongs to its slot: slot 0 existed and stays locked, while slot 1 is new and starts
// unlocked.
TEST_F(MapFileTest, ReplaceAllWithMorePlansThanThereAreAddsUnlockedOnes)
{
    ProjectData d = SchoolFixture().Map(QStringLiteral("Stary")).Build();
    d.SchoolMaps[0].Locked = 1;
    const QString path = Write(QStringLiteral("dwa.fms"), FileOf(FilePlans()));
    EXPECT_EQ(ImportSchoolMaps(d, 0, path, ReplaceAll), 2);
    ASSERT_EQ(d.SchoolMaps.size(), 2);
    EXPECT_EQ(d.SchoolMaps[0].Locked, 1);
    EXPECT_EQ(d.SchoolMaps[1].Locked, 0);
    EXPECT_EQ(d.SchoolMaps[1].Name.str(), QStringLiteral("Boisko"));
}

TEST_F(MapFileTest, ReplaceSelectedReadsOnlyTheFirstPlanSoADamagedLaterPlanOrTrailingBytesDoNotMatter)
{
    const QList<Tmapa> file = FilePlans();
    const QByteArray whole = FileOf(file);
    const qsizetype firstEnd = PlanEnds(file)[0];
    // The first variant ends right after plan 1, the second 3 bytes into plan 2, and the third has
    // extra bytes at the end. The header promises two plans in all of them, so the count must not
    // be held against this mode.
    for (const QByteArray& bytes : {whole.first(firstEnd), whole.first(firstEnd + 3), whole + "garbage"}) {
        ProjectData d = FivePlans();
        const QString path = Write(QStringLiteral("jeden.fms"), bytes);
        EXPECT_EQ(ImportSchoolMaps(d, 1, path, ReplaceSelected), 1);
        Tmapa expected = file[0];
        // Slot 1 of the project was locked and stays so.
        expected.Locked = 1;
        EXPECT_EQ(d.SchoolMaps[1], expected);
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// Neither case is treated as an error: the import returns 0 and shows nothing. Replacing
// everything from a file without plans must not empty the project.
TEST_F(MapFileTest, ACountOfZeroOrAMissingFileChangesNothingInAnyMode)
{
    const QString empty = Write(QStringLiteral("pusty.fms"), FileOf({}));
    for (MapImportMode mode : {ReplaceSelected, AppendAll, ReplaceAll}) {
        SCOPED_TRACE(int(mode));
        ProjectData d = FivePlans();
        EXPECT_EQ(ImportSchoolMaps(d, 2, empty, mode), 0);
        EXPECT_EQ(ImportSchoolMaps(d, 2, dir.filePath(QStringLiteral("brak.fms")), mode), 0);
        EXPECT_EQ(d.SchoolMaps, FivePlans().SchoolMaps);
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// A file with one plan whose bytes after the name's length are patched.
QByteArray WithArea(qint32 points, qint32 descriptionLength)
{
    ByteWriter w;
    for (quint16 m : MapFileMagic)
        w.u16(m);
    w.u16(1);
    w.u16(0); // elements
    w.u16(0); // reserved entries
    w.u16(1); // one area
    // The caller picks the point count and the description length; the two words between them stay
    // zero. Only 40 bytes follow, so a huge value in either promises far more than the file holds.
    w.i32(points);
    w.i32(0);
    w.i32(0);
    w.i32(descriptionLength);
    w.raw(QByteArray(40, 'a'));
    return w.take();
}

// The second marker can be replaced, which gives a header that is wrong in just that place.
QByteArray Header(quint16 count, quint16 second = MapFileMagic[1])
{
    ByteWriter w;
    w.u16(MapFileMagic[0]);
    w.u16(second);
    w.u16(MapFileMagic[2]);
    w.u16(count);
    return w.take();
}

// A damaged file together with the one message it should give.
struct DamageCase {
    const char* name;
    QByteArray bytes;
    QString message;
};

// Counts and lengths come from the file and must be checked against the bytes left. Otherwise a
// value like 0x7FFFFFFF would lead to a huge allocation or a read past the end.
TEST_F(MapFileTest, ADamagedFileGivesItsMessageAndLeavesEveryPlanAsItWasInEveryMode)
{
    const QByteArray good = FileOf(FilePlans());
    QByteArray thirdMarkerWrong = good;
    // Byte 4 is the first byte of the third marker; the first two stay right.
    thirdMarkerWrong[4] = 0;
    // Each file is damaged within the header or the first plan, so the mode that reads one plan
    // fails as well. The cut stops one byte short of the end of plan 1. In the last case 4 bytes
    // follow the header, too few even for an empty plan, which needs 12.
    const DamageCase cases[] = {
        {"wrong second marker", Header(2, 0x1234) + good.mid(8), NotMapFile},
        {"wrong third marker", thirdMarkerWrong, NotMapFile},
        {"empty file", QByteArray(), ReadFailed},
        {"markers only", good.first(6), ReadFailed},
        {"half a count", good.first(7), ReadFailed},
        {"cut inside plan 1", good.first(PlanEnds(FilePlans())[0] - 1), ReadFailed},
        {"huge point count", WithArea(0x7FFFFFFF, 0), ReadFailed},
        {"negative point count", WithArea(-1, 0), ReadFailed},
        {"huge description length", WithArea(0, 0x7FFFFFFF), ReadFailed},
        {"huge element count", Header(1) + QByteArray::fromHex("FFFF"), ReadFailed},
        {"huge plan count", Header(0xFFFF) + QByteArray(4, '\0'), ReadFailed},
    };
    for (const DamageCase& c : cases) {
        const QString path = Write(QStringLiteral("zly.fms"), c.bytes);
        for (MapImportMode mode : {ReplaceSelected, AppendAll, ReplaceAll}) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(int(mode)));
            // Cleared for each mode, so the check below means exactly one message per import.
            messages.ClearCalls();
            ProjectData d = FivePlans();
            EXPECT_EQ(ImportSchoolMaps(d, 2, path, mode), 0);
            EXPECT_EQ(d.SchoolMaps, FivePlans().SchoolMaps);
            EXPECT_EQ(messages.Messages(), QStringList{c.message});
        }
    }
}

// Tries every length from the bare header to one byte short of the whole. A cut exactly between
// two plans is refused too, because the header still promises five.
TEST_F(MapFileTest, EveryCutOfAFileRefusesTheWholeFileWhenAllPlansAreRead)
{
    const QList<Tmapa> file = FivePlans().SchoolMaps;
    const QByteArray whole = FileOf(file);
    const qsizetype firstEnd = PlanEnds(file)[0];
    for (qsizetype cut = 8; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QString path = Write(QStringLiteral("ciety.fms"), whole.first(cut));
        for (MapImportMode mode : {AppendAll, ReplaceAll, ReplaceSelected}) {
            messages.ClearCalls();
            ProjectData d = SchoolFixture().Map(QStringLiteral("Jedyny")).Build();
            const ProjectData before = d;
            // From this length on the first plan is complete, and the mode that replaces one plan
            // succeeds. The other two modes need the whole file and go on failing.
            const bool firstPlanWhole = cut >= firstEnd;
            const int taken = ImportSchoolMaps(d, 0, path, mode);
            if (mode == ReplaceSelected && firstPlanWhole) {
                EXPECT_EQ(taken, 1);
                EXPECT_TRUE(messages.Calls().isEmpty());
            } else {
                EXPECT_EQ(taken, 0);
                EXPECT_EQ(d.SchoolMaps, before.SchoolMaps);
                EXPECT_EQ(messages.Messages(), QStringList{ReadFailed});
            }
        }
    }
}

TEST_F(MapFileTest, TrailingBytesAfterTheLastPlanAreIgnored)
{
    const QString path = Write(QStringLiteral("ogon.fms"), FileOf(FilePlans()) + QByteArray(100, '\x7F'));
    ProjectData d;
    EXPECT_EQ(ImportSchoolMaps(d, -1, path, ReplaceAll), 2);
    // The plans in the file were never locked, so they can be compared directly.
    EXPECT_EQ(d.SchoolMaps, FilePlans());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// The limit is 65535 plans, the most a 16-bit count can hold. With 65534 present, two more would
// make 65536, so neither is added, not even the one that would fit.
TEST_F(MapFileTest, AnAppendThatWouldPassTheProjectFilesCountIsRefused)
{
    ProjectData d;
    d.SchoolMaps.resize(0xFFFF - 1);
    const QString path = Write(QStringLiteral("dwa.fms"), FileOf(FilePlans()));
    EXPECT_EQ(ImportSchoolMaps(d, -1, path, AppendAll), 0);
    EXPECT_EQ(d.SchoolMaps.size(), 0xFFFF - 1);
    // The file is sound: the message says the project is full.
    EXPECT_EQ(
        messages.Messages(),
        QStringList{QStringLiteral(
            "Nie można dodać planów z pliku: projekt nie może zawierać więcej niż 65535 planów (map budynków).")});

    // Exactly up to the limit is taken.
    messages.ClearCalls();
    // One plan fewer than before: 65533 and 2 make exactly 65535, which is accepted.
    d.SchoolMaps.resize(0xFFFF - 2);
    EXPECT_EQ(ImportSchoolMaps(d, -1, path, AppendAll), 2);
    EXPECT_EQ(d.SchoolMaps.size(), 0xFFFF);
    EXPECT_TRUE(messages.Calls().isEmpty());

    // Past 64 is fine: only "Dodaj plan" keeps to that.
    ProjectData many;
    many.SchoolMaps.resize(64);
    EXPECT_EQ(ImportSchoolMaps(many, -1, path, AppendAll), 2);
    EXPECT_EQ(many.SchoolMaps.size(), 66);
}

// A missing extension is added, and an existing one is recognised in any letter case and kept as
// typed. A cancelled dialog gives an empty name.
TEST_F(MapFileTest, TheFileDialogsStartInMapyAndGiveANameWithTheExtension)
{
    test::ScriptedFileDialogs dialogs;
    test::ScopedFileDialogs installDialogs(dialogs);
    const struct {
        bool open;
        QString answer;
        QString expected;
    } cases[] = {
        {false, QStringLiteral("/x/plan"), QStringLiteral("/x/plan.fms")},
        {false, QStringLiteral("/x/PLAN.FMS"), QStringLiteral("/x/PLAN.FMS")},
        {true, QStringLiteral("/x/szkola.Fms"), QStringLiteral("/x/szkola.Fms")},
        {true, QString(), QString()},
    };
    for (const auto& c : cases) {
        // An empty answer in the table stands for a cancelled dialog. One answer is queued just
        // before the call that uses it.
        if (c.answer.isEmpty())
            c.open ? dialogs.CancelOpen() : dialogs.CancelSave();
        else
            c.open ? dialogs.AnswerOpen(c.answer) : dialogs.AnswerSave(c.answer);
        EXPECT_EQ(AskMapFileName(c.open, QStringLiteral("/program")), c.expected);
    }
    ASSERT_EQ(dialogs.Calls().size(), 4);
    for (const test::FileDialogCall& call : dialogs.Calls()) {
        // The folder may be handed over with the platform's own separators, so it is converted
        // before the comparison.
        EXPECT_EQ(QDir::fromNativeSeparators(call.request.folder), QStringLiteral("/program/Mapy"));
        EXPECT_EQ(call.request.filter, QStringLiteral("Mapa szkoły (*.fms)"));
        EXPECT_EQ(call.request.defaultSuffix, QStringLiteral("fms"));
    }
    EXPECT_FALSE(dialogs.Calls()[0].request.title.isEmpty());
    // The first call is a save dialog, the kind for which asking before overwriting matters.
    EXPECT_TRUE(dialogs.Calls()[0].request.confirmOverwrite);
}

} // namespace
} // namespace quib
