/*
 * Checks the serial document's template: adding fields, writing the file and reading it back, and
 * the commands that edit fonts, order and title. EncodeTemplateFile and ParseTemplateFile turn a
 * template into bytes and back in memory, so damaged input can be tried without a disk.
 * SaveDocTemplate and LoadDocTemplate go through a real file and report failures through the
 * message service, so the tests that call them install a scripted service first and read the
 * messages from it. A refused read is compared with a copy taken beforehand, because the target
 * template must not be half filled.
 */
#include "printing/SerialTemplate.h"

#include "support/core/ScriptedMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace quib {
namespace {

using test::ScopedMessageService;
using test::ScriptedMessageService;

// The load tests compare these two texts exactly, so a changed wording in the program has to be
// changed here too.
const QString ReadFailed = QStringLiteral("Próba odczytania wzoru dokumentu seryjnego nie powiodła się.");
const QString NotTemplate =
    QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie *.fwz.");

// A template of two pages with three fields whose every field differs from the defaults.
Tswiadestwo ThreeFields()
{
    // The font is set before the fields are added, because a new field copies the document font at
    // that moment. All three fields therefore start with Arial 11, which the font size test relies
    // on.
    Tswiadestwo t;
    t.Title = QStringLiteral("Świadectwo");
    t.Pages = 2;
    t.Font.Name = QStringLiteral("Arial");
    t.Font.Size = 11;
    AddSerialField(t, 1, DocFieldText, 0, 10, 20, 90, 30);
    AddSerialField(t, 2, DocFieldData, DocSourceGradeWords, 15.25, 40.5, 80, 45.125);
    AddSerialField(t, 1, DocFieldLine, 0, 5, 5, 100, 6);
    // Taken after the last AddSerialField, since a list that grows may move its elements and leave
    // an earlier reference dangling.
    Tpole& f = t.Fields[1];
    f.KindNotMet = DocFieldText;
    f.Condition = DocConditionFemale;
    f.LineStyleMet = 1;
    f.TextNotMet = QStringLiteral("zażółć");
    f.FontNotMet.Bold = 1;
    f.FontNotMet.Color = 255;
    f.OwnFontNotMet = 1;
    f.Alignment = DocAlignRight;
    f.GradeSubjectMet = 3;
    f.AutoSize = 0;
    return t;
}

// EXPECT is used here because ASSERT returns without a value, which a function with a result does
// not allow.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A failed ASSERT leaves only this function, and the calling test goes on. The file is closed when
// the QFile goes out of scope, so the bytes are written out before the caller opens the path
// again.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(SerialTemplate, NewFieldTakesTheDefaultsAndTheDocumentFont)
{
    Tswiadestwo t;
    t.Font.Name = QStringLiteral("Arial");
    t.Font.Size = 14;
    // The result is the index of the new field, 0 here and 1 for the second one below. The kind
    // and source passed in fill the "not met" side as well, while the default text goes to the
    // "met" side alone.
    ASSERT_EQ(AddSerialField(t, 2, DocFieldData, DocSourceSurname, 1, 2, 3, 4), 0);
    const Tpole& f = t.Fields[0];
    EXPECT_EQ(f.Page, 2);
    EXPECT_EQ(f.KindNotMet, DocFieldData);
    EXPECT_EQ(f.SourceNotMet, DocSourceSurname);
    EXPECT_EQ(f.TextMet.str(), QStringLiteral("Wpisz tekst"));
    EXPECT_TRUE(f.TextNotMet.isEmpty());
    EXPECT_EQ(f.FontMet, t.Font);
    EXPECT_EQ(f.FontNotMet, t.Font);
    EXPECT_EQ(f.AutoSize, 1);
    EXPECT_EQ(f.Reserved, 1);
    EXPECT_EQ(f.Selected, 0);
    EXPECT_EQ(AddSerialField(t, 1, DocFieldText, 0, 0, 0, 0, 0), 1);
}

TEST(SerialTemplate, SaveThenLoadRestoresEveryFieldWithoutSelection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wzór.fwz"));
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    // A longer file is replaced, not overwritten in part.
    WriteAll(path, QByteArray(10000, 'z'));
    Tswiadestwo t = ThreeFields();
    // Saving clears the selection in the template itself, not just in the file. That is why the
    // loaded template can be compared with t as a whole afterwards.
    t.Fields[2].Selected = 1;
    ASSERT_TRUE(SaveDocTemplate(t, path));
    EXPECT_EQ(t.Fields[2].Selected, 0);
    // A header of 285 bytes and 904 bytes a field make 2997 for three fields. Any rest of the
    // 10000 bytes written before would show as a larger size.
    EXPECT_EQ(ReadAll(path).size(), 285 + 3 * 904);

    Tswiadestwo loaded;
    ASSERT_TRUE(LoadDocTemplate(loaded, path));
    EXPECT_EQ(loaded, t);
    EXPECT_TRUE(messages.Calls().isEmpty());

    // Every page mode, with a field on its last page.
    for (const qint32 mode : {1, 2, 4}) {
        Tswiadestwo each = ThreeFields();
        each.Pages = mode;
        each.Fields[0].Page = mode;
        // ThreeFields puts this field on page 2, which a template with page mode 1 does not have,
        // so it moves to page 1 for all modes.
        each.Fields[1].Page = 1;
        each.Fields[2].Page = mode;
        ASSERT_TRUE(SaveDocTemplate(each, path)) << mode;
        Tswiadestwo back;
        ASSERT_TRUE(LoadDocTemplate(back, path)) << mode;
        EXPECT_EQ(back, each) << mode;
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST(SerialTemplate, RefusedOrDamagedFilesLeaveTheTemplateAsItWas)
{
    const QByteArray good = EncodeTemplateFile(ThreeFields());
    // Overwrites two bytes of a valid file, the low byte first: 14654 is 0x393E and is stored as
    // 3E 39. The rest stays valid, so a refusal can only come from the patched word.
    auto withWord = [&good](int offset, quint16 v) {
        QByteArray b = good;
        b[offset] = char(v & 0xFF);
        b[offset + 1] = char(v >> 8);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // Wrong marker words give NotTemplate; a file that is too short, or has the markers but a bad
    // count or page mode, gives ReadFailed. The word at 283 is the field count: 4 where three
    // fields follow asks for 904 bytes past the end.
    const Case cases[] = {
        {"second marker wrong", withWord(2, 14654), NotTemplate},
        {"first marker wrong", withWord(0, 1), NotTemplate},
        {"shorter than the markers", good.left(4), ReadFailed},
        {"cut in the last field", good.left(good.size() - 1), ReadFailed},
        {"count above the fields held", withWord(283, 4), ReadFailed},
        {"page mode the template cannot have", withWord(135, 7), ReadFailed},
        {"page mode 0", withWord(135, 0), ReadFailed},
        {"page mode 3, between two it can have", withWord(135, 3), ReadFailed},
        {"page mode 5, just past the largest", withWord(135, 5), ReadFailed},
        {"empty", QByteArray(), ReadFailed},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.fwz"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.bytes);
        // A new service for each case, so the list compared below holds the messages of this load
        // alone and must be exactly one long.
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        Tswiadestwo t;
        AddSerialField(t, 1, DocFieldText, 0, 1, 2, 3, 4);
        t.Title = QStringLiteral("stary");
        const Tswiadestwo before = t;
        EXPECT_FALSE(LoadDocTemplate(t, path));
        EXPECT_EQ(t, before);
        EXPECT_EQ(messages.Messages(), QStringList{c.message});
    }
}

TEST(SerialTemplate, FieldEdgesOffAnySheetAreDamage)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double value;
        bool accepted;
    };
    // The limit itself is accepted on both sides, and a negative edge is no damage. The value that
    // is no number needs care in a range check: every ordered comparison with it is false, so a
    // test for "too large" or "too small" would let it through.
    const Case cases[] = {
        {"10 km", MaxFieldPositionMm, true},
        {"10 km to the other side", -MaxFieldPositionMm, true},
        {"a negative size on the sheet", -5, true},
        {"1e9 mm", 1e9, false},
        {"1e20 mm", 1e20, false},
        {"-1e20 mm", -1e20, false},
        {"infinity", inf, false},
        {"minus infinity", -inf, false},
        {"no number", nan, false},
    };
    for (const Case& c : cases) {
        for (int edge = 0; edge < 4; ++edge) {
            SCOPED_TRACE(testing::Message() << c.name << ", edge " << edge);
            Tswiadestwo stored = ThreeFields();
            Tpole& f = stored.Fields[1];
            // Pointers to the four edges let the inner loop put the value into one edge at a time,
            // so an edge left out of the check shows up by its number.
            double* edges[] = {&f.Left, &f.Top, &f.Right, &f.Bottom};
            *edges[edge] = c.value;
            Tswiadestwo t;
            t.Title = QStringLiteral("stary");
            const Tswiadestwo before = t;
            const TemplateFileRead r = ParseTemplateFile(EncodeTemplateFile(stored), t);
            EXPECT_EQ(r, c.accepted ? TemplateFileRead::Ok : TemplateFileRead::Damaged);
            if (c.accepted)
                EXPECT_EQ(t, stored);
            else
                EXPECT_EQ(t, before);
        }
    }
}

TEST(SerialTemplate, FontSizesAreKeptWithinTheirRange)
{
    struct Case {
        qint32 stored;
        qint32 read;
    };
    // Sizes outside the range are moved to the nearer limit and the file is still read as Ok,
    // unlike edges, which make it Damaged. So 0 and -1 become 1, and MaxDocFontSize + 1 becomes
    // MaxDocFontSize.
    const Case cases[] = {
        {12, 12},
        {MaxDocFontSize, MaxDocFontSize},
        {MaxDocFontSize + 1, MaxDocFontSize},
        {MinDocFontSize, MinDocFontSize},
        {0, 1},
        {-1, 1},
        {std::numeric_limits<qint32>::min(), 1},
        {3579140, MaxDocFontSize},
        {std::numeric_limits<qint32>::max(), MaxDocFontSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Tswiadestwo stored = ThreeFields();
        stored.Font.Size = c.stored;
        stored.Fields[0].FontMet.Size = c.stored;
        stored.Fields[2].FontNotMet.Size = c.stored;
        Tswiadestwo t;
        ASSERT_EQ(ParseTemplateFile(EncodeTemplateFile(stored), t), TemplateFileRead::Ok);
        EXPECT_EQ(t.Font.Size, c.read);
        EXPECT_EQ(t.Fields[0].FontMet.Size, c.read);
        EXPECT_EQ(t.Fields[2].FontNotMet.Size, c.read);
        EXPECT_EQ(t.Fields[1].FontMet.Size, 11) << "the others stay";

        // The document font command keeps the same range (the font dialog
        // offers sizes up to 512).
        Tczcionka font = stored.Font;
        ApplyDocumentFont(stored, font);
        EXPECT_EQ(stored.Font.Size, c.read);
        EXPECT_EQ(stored.Fields[1].FontMet.Size, c.read);
    }
}

TEST(SerialTemplate, MissingFileDoesNothingAndUnwritableFileKeepsTheOldOne)
{
    QTemporaryDir dir;
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    Tswiadestwo t = ThreeFields();
    const Tswiadestwo before = t;
    // A missing file fails silently, whereas an empty one, tested above, brings the ReadFailed
    // message.
    EXPECT_FALSE(LoadDocTemplate(t, dir.filePath(QStringLiteral("brak.fwz"))));
    EXPECT_EQ(t, before);
    EXPECT_TRUE(messages.Calls().isEmpty());

    // The folders in this path do not exist, so the file cannot be created. The missing file above
    // left no message, so the list holds the save message alone.
    EXPECT_FALSE(SaveDocTemplate(t, dir.filePath(QStringLiteral("nie/ma/folderu.fwz"))));
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Próba zapisania wzoru dokumentu seryjnego nie powiodła się.")});
}

TEST(SerialTemplate, SortOrdersByPageTimesTopAndTheSelectionFollows)
{
    // The left edges 0 to 3 serve as names for the fields, since the sort does not look at them.
    // The two fields with key 20 must keep the order in which they were added, and the page-2
    // field comes before the page-1 field with key 30.
    Tswiadestwo t;
    AddSerialField(t, 1, DocFieldText, 0, 0, 30, 1, 31); // key 30
    AddSerialField(t, 2, DocFieldText, 0, 1, 10, 1, 11); // key 20
    AddSerialField(t, 1, DocFieldText, 0, 2, 20, 1, 21); // key 20, after the page-2 field
    AddSerialField(t, 1, DocFieldText, 0, 3, 5, 1, 6);   // key 5
    struct Case {
        qint32 selected;
        qint32 after;
    };
    // Order after sorting: left edges 3, 1, 2, 0.
    const Case cases[] = {{1, 4}, {2, 2}, {3, 3}, {4, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Tswiadestwo s = t;
        qint32 selected = c.selected;
        SortSerialFields(s, selected);
        QList<double> lefts;
        for (const Tpole& f : s.Fields)
            lefts.append(f.Left);
        EXPECT_EQ(lefts, (QList<double>{3, 1, 2, 0}));
        EXPECT_EQ(selected, c.after);
        if (c.selected > 0) {
            EXPECT_EQ(s.Fields[selected - 1].Left, t.Fields[c.selected - 1].Left);
        }
    }
}

TEST(SerialTemplate, DocumentFontKeepsOwnColoursAndStylesOnly)
{
    Tswiadestwo t;
    AddSerialField(t, 1, DocFieldText, 0, 0, 0, 10, 10);
    Tpole& f = t.Fields[0];
    // Only the "met" side is marked as having its own font. It takes the new name and size but
    // keeps colour 255, italic and not bold, while the unmarked side takes the new font whole.
    f.OwnFontMet = 1;
    f.FontMet.Color = 255;
    f.FontMet.Italic = 1;
    f.Selected = 1;
    Tczcionka font;
    font.Name = QStringLiteral("Arial");
    font.Size = 20;
    font.Color = 65280;
    font.Bold = 1;
    ApplyDocumentFont(t, font);
    EXPECT_EQ(t.Font, font);
    EXPECT_EQ(f.FontNotMet, font);
    EXPECT_EQ(f.FontMet.Name.str(), QStringLiteral("Arial"));
    EXPECT_EQ(f.FontMet.Size, 20);
    EXPECT_EQ(f.FontMet.Color, 255);
    EXPECT_EQ(f.FontMet.Italic, 1);
    EXPECT_EQ(f.FontMet.Bold, 0);
    EXPECT_EQ(f.Selected, 0);
}

TEST(SerialTemplate, ResetRenameDeleteAndExtension)
{
    Tswiadestwo t = ThreeFields();
    DeleteSerialField(t, 0);
    // An index past the end is ignored. Two fields remain, and the former second one, with the
    // grade words, is now first.
    DeleteSerialField(t, 5);
    ASSERT_EQ(t.Fields.size(), 2);
    EXPECT_EQ(t.Fields[0].SourceMet, DocSourceGradeWords);

    // Twenty letters are cut to the fifteen a title holds. An empty name is refused and leaves the
    // title as it was, and the reset below keeps it too.
    RenameDocTemplate(t, QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(t.Title.str(), QStringLiteral("abcdefghijklmno"));
    RenameDocTemplate(t, QString());
    EXPECT_EQ(t.Title.str(), QStringLiteral("abcdefghijklmno"));

    ResetDocTemplate(t);
    EXPECT_TRUE(t.Fields.isEmpty());
    EXPECT_EQ(t.Pages, 1);
    EXPECT_EQ(t.Font.Name.str(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(t.Font.Size, 12);
    EXPECT_EQ(t.Font.Bold, 0);
    EXPECT_EQ(t.Title.str(), QStringLiteral("abcdefghijklmno"));

    // The extension is added only where it is missing, and its letter case does not count.
    EXPECT_EQ(WithTemplateExtension(QStringLiteral("a")), QStringLiteral("a.fwz"));
    EXPECT_EQ(WithTemplateExtension(QStringLiteral("a.FwZ")), QStringLiteral("a.FwZ"));
}

} // namespace
} // namespace quib
