/*
 * Checks how the standard class size, the room capacity and the cell display settings travel
 * between the settings store, the user's answers and the values in force. The code under test
 * takes no store or message service as an argument, so the tests install replacements for both
 * before calling it. Stored texts are not relied on to be valid: the tables show which ones are
 * accepted, limited or replaced by a default. Several tests look at the store afterwards as well,
 * because the value in force and the stored text must agree.
 */
#include "school/StandardSettings.h"

#include "support/core/MemorySettings.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::MemorySettings;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedMessageService;

// The order of the members matters: each replacement is declared before the scope object that
// refers to it, so it is built first and destroyed last.
class StandardSettingsTest : public ::testing::Test {
protected:
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
};

TEST_F(StandardSettingsTest, StartUpTakesTheStoredSizesAndWritesBackTheValuesInForce)
{
    // Anything that is not a number of at least 1 becomes 30, and larger numbers are cut to 999.
    // "99999999999" does not fit 32 bits and so counts as no number, giving 30 and not 999.
    // 2147483646 is an ordinary large number here, though the commands below take it as a cancel.
    const struct {
        const char* stored; // nullptr: missing
        qint32 inForce;
    } cases[] = {
        {nullptr, 30}, {"", 30}, {"0", 30},    {"abc", 30}, {"-4", 30},   {"1", 1},
        {"25", 25},    {"007", 7}, {"999", 999}, {"1000", 999}, {"5000", 999}, {"2147483646", 999}, {"99999999999", 30},
    };
    for (const auto& c : cases) {
        // A new store for each row, so that a missing value is really missing and not left over
        // from the row before.
        MemorySettings store;
        ScopedSettingsStore install(store);
        if (c.stored) {
            store.Set(QStringLiteral("PojemnoscKlas"), QString::fromUtf8(c.stored));
            store.Set(QStringLiteral("PojemnoscSal"), QString::fromUtf8(c.stored));
        }
        StandardSizes sizes;
        const StandardSizeCaptions captions = ReadStandardSizes(sizes);
        const QString n = QString::number(c.inForce);
        EXPECT_EQ(sizes.StandardClassSize, c.inForce) << (c.stored ? c.stored : "(missing)");
        EXPECT_EQ(sizes.StandardRoomCapacity, c.inForce);
        // The value in force is written back as plain digits: "007" becomes "7", and a missing
        // entry is created.
        EXPECT_EQ(store.Value(QStringLiteral("PojemnoscKlas")), n);
        EXPECT_EQ(store.Value(QStringLiteral("PojemnoscSal")), n);
        EXPECT_EQ(captions.ClassSize, QStringLiteral("Standardowa liczba uczniów: ") + n);
        // At start-up the room caption has a different wording from the one the command returns
        // later.
        EXPECT_EQ(captions.RoomCapacity, QStringLiteral("Ustal standardową pojemność sal: ") + n);
    }
    // Reading at start-up must not ask or tell the user anything, even when the stored text is
    // useless.
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(StandardSettingsTest, StartUpReadsTheTwoValuesIndependently)
{
    // Two different values, so that mixed-up keys would show.
    settings.Set(QStringLiteral("PojemnoscKlas"), QStringLiteral("24"));
    settings.Set(QStringLiteral("PojemnoscSal"), QStringLiteral("36"));
    StandardSizes sizes;
    ReadStandardSizes(sizes);
    EXPECT_EQ(sizes.StandardClassSize, 24);
    EXPECT_EQ(sizes.StandardRoomCapacity, 36);
}

TEST_F(StandardSettingsTest, ClassSizeCommandAnswers)
{
    // An answer that is no valid number does not keep the old size: with 17 in force, "abc" still
    // gives 30.
    const struct {
        const char* typed;
        qint32 result;
    } cases[] = {
        {"25", 25}, {"abc", 30}, {"", 30}, {"0", 30}, {"1000", 999}, {"999", 999}, {"1", 1}, {"0012", 12},
    };
    for (const auto& c : cases) {
        // The command stores its result, so the starting text has to be set again for each row.
        settings.Set(QStringLiteral("PojemnoscKlas"), QStringLiteral("17"));
        StandardSizes sizes;
        sizes.StandardClassSize = 17;
        messages.AnswerNumber(QString::fromUtf8(c.typed), QStringLiteral("Wprowadz standartową liczbę uczniów"));
        const auto caption = AskStandardClassSize(sizes);
        ASSERT_TRUE(caption.has_value()) << c.typed;
        EXPECT_EQ(*caption, QStringLiteral("Standardowa liczba uczniów: ") + QString::number(c.result));
        EXPECT_EQ(sizes.StandardClassSize, c.result) << c.typed;
        EXPECT_EQ(sizes.StandardRoomCapacity, 30) << "the other size stays";
        EXPECT_EQ(settings.Value(QStringLiteral("PojemnoscKlas")), QString::number(c.result));
        EXPECT_EQ(messages.Calls().last().defaultText, QStringLiteral("17")) << "the stored text is the default";
    }
}

TEST_F(StandardSettingsTest, CommandsOfferTheStoredTextAsTypedEvenWhenNotANumber)
{
    // The default offered comes from the store, not from the size in force, and is passed on
    // without a check.
    settings.Set(QStringLiteral("PojemnoscSal"), QStringLiteral("xyz"));
    StandardSizes sizes;
    messages.AnswerNumber(QStringLiteral("40"));
    AskStandardRoomCapacity(sizes);
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].defaultText, QStringLiteral("xyz"));
}

TEST_F(StandardSettingsTest, CancelledCommandsChangeNothing)
{
    // The dialog's cancel and a user who types the cancel value look the same.
    for (const bool typed : {false, true}) {
        settings.Set(QStringLiteral("PojemnoscKlas"), QStringLiteral("17"));
        settings.Set(QStringLiteral("PojemnoscSal"), QStringLiteral("18"));
        // Counting the writes also catches one that stores the same text again, which a comparison
        // of values would miss. The count is taken after the two Set calls, as those are writes
        // too.
        const int writes = settings.WriteCount();
        StandardSizes sizes{17, 18};
        if (typed)
            messages.AnswerNumber(QStringLiteral("2147483646")).AnswerNumber(QStringLiteral("2147483646"));
        else
            messages.CancelNumber().CancelNumber();
        EXPECT_FALSE(AskStandardClassSize(sizes).has_value());
        EXPECT_FALSE(AskStandardRoomCapacity(sizes).has_value());
        EXPECT_EQ(sizes.StandardClassSize, 17);
        EXPECT_EQ(sizes.StandardRoomCapacity, 18);
        EXPECT_EQ(settings.WriteCount(), writes);
    }
}

TEST_F(StandardSettingsTest, RoomCapacityCommandUsesItsOwnPromptValueAndCaption)
{
    settings.Set(QStringLiteral("PojemnoscKlas"), QStringLiteral("17"));
    StandardSizes sizes{17, 30};
    // One above the limit, so the caption, the size and the stored text must all show 999 and not
    // what was typed.
    messages.AnswerNumber(QStringLiteral("1000"));
    const auto caption = AskStandardRoomCapacity(sizes);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Wprowadz standartową pojemność sal")});
    EXPECT_EQ(*caption, QStringLiteral("Standardowa pojemność sal: 999"));
    EXPECT_EQ(sizes.StandardRoomCapacity, 999);
    EXPECT_EQ(sizes.StandardClassSize, 17);
    EXPECT_EQ(settings.Value(QStringLiteral("PojemnoscSal")), QStringLiteral("999"));
    EXPECT_EQ(settings.Value(QStringLiteral("PojemnoscKlas")), QStringLiteral("17"));
}

TEST_F(StandardSettingsTest, LoadCellSettingsMapsTheStoredTexts)
{
    // Coloured cells are on only for exactly "0"; "00", an empty or a missing text means off. The
    // size is matched as text too: "1" to "6" are known, and anything else, even " 1", falls back
    // to index 0 with width 70.
    const struct {
        const char* coloured; // nullptr: missing
        const char* size;
        bool colouredOn;
        int index;
        qint32 width;
    } cases[] = {
        {nullptr, nullptr, false, 0, 70}, {"0", "", true, 0, 70},  {"1", "1", false, 1, 25},
        {"", "2", false, 2, 30},          {"00", "3", false, 3, 35}, {"0", "4", true, 4, 60},
        {"x", "5", false, 5, 80},         {"0", "6", true, 6, 95},  {"0", "7", true, 0, 70},
        {"0", "x", true, 0, 70},          {"0", "0", true, 0, 70},  {"0", " 1", true, 0, 70},
    };
    for (const auto& c : cases) {
        MemorySettings store;
        ScopedSettingsStore install(store);
        // A null pointer leaves the entry out of the store, which is a different case from storing
        // an empty text.
        if (c.coloured)
            store.Set(QStringLiteral("KoloroweKomorki"), QString::fromUtf8(c.coloured));
        if (c.size)
            store.Set(QStringLiteral("RozmiarKolorKomorki"), QString::fromUtf8(c.size));
        const CellSettings cells = LoadCellSettings();
        EXPECT_EQ(cells.ColouredCells, c.colouredOn) << c.coloured;
        EXPECT_EQ(cells.CellSizeIndex, c.index) << c.size;
        EXPECT_EQ(cells.BaseColumnWidth, c.width) << c.size;
    }
}

TEST_F(StandardSettingsTest, SaveThenLoadRoundTripsEverySize)
{
    // The first size is stored as an empty text, not as "0".
    const char* values[] = {"", "1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < CellSizeCount; ++i) {
        for (const bool coloured : {false, true}) {
            // The width of 0 is deliberately wrong: loading must work out the width from the size
            // index, as the check below shows.
            SaveCellSettings({coloured, i, 0});
            // The stored flag is inverted: "0" means coloured.
            EXPECT_EQ(settings.Value(QStringLiteral("KoloroweKomorki")), coloured ? u"0" : u"1");
            EXPECT_EQ(settings.Value(QStringLiteral("RozmiarKolorKomorki")), QString::fromUtf8(values[i]));
            const CellSettings back = LoadCellSettings();
            EXPECT_EQ(back.ColouredCells, coloured);
            EXPECT_EQ(back.CellSizeIndex, i);
            EXPECT_EQ(back.BaseColumnWidth, CellSizeColumnWidth(i));
        }
    }
}

TEST(CellSizes, CaptionsAndWidthsInMenuOrder)
{
    const QStringList captions{QStringLiteral("Normalne"),   QStringLiteral("Miniatury"),
                               QStringLiteral("Bardzo małe"), QStringLiteral("Małe"),
                               QStringLiteral("Średnie"), QStringLiteral("Duże"),
                               QStringLiteral("Największe")};
    // The menu order is not the order of width: the normal size comes first, and its 70 lies
    // between the 60 and 80 of indexes 4 and 5.
    const qint32 widths[] = {70, 25, 30, 35, 60, 80, 95};
    for (int i = 0; i < CellSizeCount; ++i) {
        EXPECT_EQ(CellSizeCaption(i), captions[i]);
        EXPECT_EQ(CellSizeColumnWidth(i), widths[i]);
    }
}

TEST_F(StandardSettingsTest, ChoosingASizeTakesTheOneReadBack)
{
    CellSettings cells = LoadCellSettings();
    // The choice is saved and then read back, and what was read is the result. That is why the
    // failed write below returns 4 and not 1.
    cells = ChooseCellSize(cells, 4);
    EXPECT_EQ(cells.CellSizeIndex, 4);
    EXPECT_EQ(cells.BaseColumnWidth, 60);
    EXPECT_EQ(settings.Value(QStringLiteral("RozmiarKolorKomorki")), QStringLiteral("4"));

    // An unwritable store: the choice is lost and the previous size stays in force.
    settings.SetDropWrites(true);
    cells = ChooseCellSize(cells, 1);
    EXPECT_EQ(cells.CellSizeIndex, 4);
    EXPECT_EQ(cells.BaseColumnWidth, 60);
}

TEST_F(StandardSettingsTest, ChoosingASizeKeepsTheColouredCellsCheck)
{
    // The store is empty, and a missing flag loads as off, so the check can stay on only if it is
    // carried over from the settings passed in.
    CellSettings cells{true, 0, 70};
    cells = ChooseCellSize(cells, 6);
    EXPECT_TRUE(cells.ColouredCells);
    EXPECT_EQ(cells.BaseColumnWidth, 95);
}

} // namespace
} // namespace quib
