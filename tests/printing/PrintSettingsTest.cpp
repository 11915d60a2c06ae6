/*
 * Checks how print settings and preview zoom turn stored or chosen values into usable numbers. The
 * settings tests put a MemorySettings behind the load and save functions through a
 * ScopedSettingsStore, plant raw strings in it and read them back, which exposes the fallbacks for
 * missing, malformed and out-of-range text. The store has to be installed before the first load or
 * save, and later changes to it are seen by the next load. The zoom test needs no store, as it
 * passes its sizes straight in.
 */
#include "printing/PrintSettings.h"
#include "printing/PrintZoom.h"

#include "support/core/MemorySettings.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::MemorySettings;
using test::ScopedSettingsStore;

TEST(PrintSettings, ColoursReadTheirDefaultsOrTheThreeLowBytes)
{
    // Red sits in the low byte, so 255 is red. Text that is no number and a negative number both
    // give 16777215, which is 0xFFFFFF or white, while a missing key gives the setting's own
    // default: 14803425 is 0xE1E1E1 and 13948116 is 0xD4D4D4. 16777217 is 0x1000001, and dropping
    // its fourth byte leaves 1.
    struct Case {
        const char* name;
        const char* stored; // nullptr: missing
        ColourRef expected;
    };
    const Case cases[] = {
        {"KolorPrzedmiotu", nullptr, 14803425},
        {"KolorFakultetu", nullptr, 13948116},
        {"CzcionkaWydrukuFontColor", nullptr, 14803425},
        {"KolorPrzedmiotu", "abc", 16777215},
        {"KolorFakultetu", "-5", 16777215},
        {"KolorPrzedmiotu", "255", 255},           // red
        {"KolorPrzedmiotu", "65280", 65280},       // green
        {"KolorFakultetu", "16711680", 16711680},  // blue
        {"KolorFakultetu", "16777217", 1},         // only three bytes count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + (c.stored ? c.stored : "(missing)"));
        MemorySettings settings;
        ScopedSettingsStore install(settings);
        // A missing case must leave the key unset, because a present but unreadable value gives
        // white instead of the default.
        if (c.stored)
            settings.Set(QLatin1String(c.name), QLatin1String(c.stored));
        EXPECT_EQ(LoadColorSetting(QLatin1String(c.name)), c.expected);
    }
}

TEST(PrintSettings, ColourRoundTripsInRedGreenBlueOrder)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    SaveColorSetting(QStringLiteral("KolorPrzedmiotu"), 0x0A0B0C); // red 0C, green 0B, blue 0A
    // The three bytes differ so that swapped channels would show. The value is kept as decimal
    // text, here 658188.
    EXPECT_EQ(settings.Value(QStringLiteral("KolorPrzedmiotu")), QString::number(10 * 65536 + 11 * 256 + 12));
    EXPECT_EQ(LoadColorSetting(QStringLiteral("KolorPrzedmiotu")), 0x0A0B0Cu);
}

TEST(PrintSettings, PrintFontDefaultsAndRoundTrip)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    EXPECT_EQ(LoadFontSetting(QLatin1String(PrintFontPrefix)), (PrintFont{QStringLiteral("Times New Roman"), 9, 0, 0}));

    const PrintFont font{QStringLiteral("Arial"), 12, 0x123456, FontBold | FontUnderline};
    SaveFontSetting(QLatin1String(PrintFontPrefix), font);
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontName")), QStringLiteral("Arial"));
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontSize")), QStringLiteral("12"));
    // The two flags combine by bit to 10 and are stored as one decimal number.
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontStyle")), QStringLiteral("10"));
    EXPECT_EQ(LoadFontSetting(QLatin1String(PrintFontPrefix)), font);

    // A hand-edited face without a usable size or style keeps 9 pt and no style.
    settings.Set(QStringLiteral("CzcionkaWydrukuFontSize"), QStringLiteral("duży"));
    settings.Set(QStringLiteral("CzcionkaWydrukuFontStyle"), QStringLiteral("x"));
    const PrintFont edited = LoadFontSetting(QLatin1String(PrintFontPrefix));
    EXPECT_EQ(edited.Size, 9);
    EXPECT_EQ(edited.Style, 0);
    // 31 is 16 + 15; the 16 is dropped and 15 stays.
    settings.Set(QStringLiteral("CzcionkaWydrukuFontStyle"), QStringLiteral("31"));
    EXPECT_EQ(LoadFontSetting(QLatin1String(PrintFontPrefix)).Style, 15) << "only the four style bits count";
}

TEST(PrintSettings, WeekdayRangeIsAlwaysOneOfTheThree)
{
    struct Case {
        const char* stored;
        int range;
        int days;
    };
    // The day count is the range plus 5. Both the out-of-range 3 and the text x fall back to range
    // 0, so PrintedDayCount gets a valid range.
    const Case cases[] = {{"", 0, 5}, {"0", 0, 5}, {"1", 1, 6}, {"2", 2, 7}, {"3", 0, 5}, {"x", 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettings settings{{QLatin1String(WeekdayRangeSetting), QLatin1String(c.stored)}};
        ScopedSettingsStore install(settings);
        EXPECT_EQ(ReadWeekdayRange(), c.range);
        EXPECT_EQ(PrintedDayCount(ReadWeekdayRange()), c.days);
    }
}

TEST(PrintSettings, CellSizesShownCappedInTheDialogButUsedAsStored)
{
    {
        // The inner block ends this store's installation before the next store is installed.
        MemorySettings settings;
        ScopedSettingsStore install(settings);
        EXPECT_EQ(ReadPrintCellSizes(), (PrintCellSizes{10, 32, 32, 5, 15}));
        EXPECT_EQ(ReadCellSizesForDialog(), (std::array<int, 5>{10, 32, 32, 5, 15}));
    }
    MemorySettings settings{{QStringLiteral("RozmiarKomorki1"), QStringLiteral("abc")},
                            {QStringLiteral("RozmiarKomorki2"), QStringLiteral("1")},
                            {QStringLiteral("RozmiarKomorki3"), QStringLiteral("200")},
                            {QStringLiteral("RozmiarKomorki4"), QStringLiteral("0")},
                            {QStringLiteral("RozmiarKomorki5"), QStringLiteral("99")}};
    ScopedSettingsStore install(settings);
    EXPECT_EQ(ReadPrintCellSizes(), (PrintCellSizes{10, 1, 200, 5, 99})) << "a row height of 0 takes 5 mm";
    // The dialog limits the stored numbers instead of replacing them: 1 rises to 4, 200 drops to
    // 150 and 0 rises to 3, where printing uses 1, 200 and the default 5. The unreadable first
    // value takes its default 10 in both.
    EXPECT_EQ(ReadCellSizesForDialog(), (std::array<int, 5>{10, 4, 150, 3, 99}));

    WriteCellSizes({11, 12, 13, 14, 15});
    EXPECT_EQ(settings.Value(QStringLiteral("RozmiarKomorki3")), QStringLiteral("13"));
    EXPECT_EQ(ReadPrintCellSizes(), (PrintCellSizes{11, 12, 13, 14, 15}));
}

TEST(PrintZoom, ItemsGiveTheirZoomAndTheFitsFollowTheFormula)
{
    // A4 portrait, 8.27 x 11.69 in, at 96 dpi, gutter 20, shadow 3:
    // w = round(700 * 100 / (793.9 + 123)) = 76, h = round(600 * 100 / (1122.2 + 123)) = 48.
    const ZoomFit fit = FitZoom(700, 600, 8.27, 11.69, 96, 20, 3);
    // Before rounding the fits are 70000 / 916.92 = 76.3 and 60000 / 1245.24 = 48.2.
    EXPECT_EQ(fit.Width, 76);
    EXPECT_EQ(fit.Height, 48);

    const QStringList items = ZoomItems();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(ZoomForItem(0, items[0], fit), 10);
    EXPECT_EQ(ZoomForItem(8, items[8], fit), 400);
    // The whole page takes the smaller fit, 48 against 76, since at 76 the page would be too tall
    // for the preview.
    EXPECT_EQ(ZoomForItem(ZoomItemWholePage, items[10], fit), 48);
    EXPECT_EQ(ZoomForItem(ZoomItemPageWidth, items[11], fit), 76);
    EXPECT_EQ(ZoomForItem(ZoomItemOther, items[9], fit), std::nullopt) << "\"Inny...\" changes nothing";
    EXPECT_EQ(ZoomForItem(ZoomItemOther, ZoomText(83), fit), std::nullopt) << "nor does the current zoom";
    EXPECT_EQ(ZoomText(83), QStringLiteral("83%"));

    // A landscape page in a tall preview: the width's fit is the smaller.
    const ZoomFit landscape = FitZoom(600, 900, 11.69, 8.27, 96, 20, 3);
    // The width now gives 60000 / 1245.24, about 48, and the height 90000 / 916.92, about 98, so a
    // whole-page item that simply used the height would fail here.
    EXPECT_LT(landscape.Width, landscape.Height);
    EXPECT_EQ(ZoomForItem(ZoomItemWholePage, items[10], landscape), landscape.Width);
    // Equal fits give the height's (the same number either way).
    EXPECT_EQ(ZoomForItem(ZoomItemWholePage, items[10], ZoomFit{50, 50}), 50);
}

} // namespace
} // namespace quib
