/*
 * Converts between the text values of the settings store and the fonts, colours, cell sizes and
 * weekday range used for printing. Nothing is kept between calls, so a saved value takes effect at
 * the next read. The font functions go through the colour functions for their colour, and both
 * size readers share one fallback to the table's default. Range checks sit in the readers; the
 * writers store what they are given, apart from masking colour and style bits.
 */
#include "printing/PrintSettings.h"

#include "school/Messages.h"
#include "school/Settings.h"
#include "school/TextHelpers.h"

#include <algorithm>

namespace quib {

// Key, label, default, minimum, maximum. The order is fixed: ReadPrintCellSizes picks rows by
// index, and the dialog's arrays run parallel to them, so moving a row would swap sizes.
const std::array<CellSizeSetting, 5> CellSizeSettings = {{
    {"RozmiarKomorki1", "Dni tygodnia", 10, 4, 30},
    {"RozmiarKomorki2", "Przerwy i godz. lekcyjne", 32, 4, 80},
    {"RozmiarKomorki3", "Komórka", 32, 5, 150},
    {"RozmiarKomorki4", "Wysokość ", 5, 3, 30},
    {"RozmiarKomorki5", "Wąska komórka ", 15, 5, 100},
}};

ColourRef LoadColorSetting(const QString& name)
{
    const QString text = ReadSetting(name);
    if (text.isEmpty())
        return name == QLatin1String(ElectiveColourSetting) ? DefaultElectiveColour : DefaultSubjectColour;
    // The mask drops everything above the three colour bytes: 16777217 reads as 1.
    return ColourRef(ParseNonNegativeInt(text)) & 0xFFFFFFu;
}

void SaveColorSetting(const QString& name, ColourRef colour)
{
    WriteSetting(name, QString::number(colour & 0xFFFFFFu));
}

PrintFont LoadFontSetting(const QString& prefix)
{
    PrintFont font;
    const QString face = ReadSetting(prefix + QStringLiteral("FontName"));
    // Without a face the other three values are not read at all.
    if (face.isEmpty())
        return font;
    font.Face = face;
    // A stored 0 gives 9 and 1000 gives 400.
    const qint32 size = ParseNonNegativeInt(ReadSetting(prefix + QStringLiteral("FontSize")));
    // The program always writes all four values; a face without a usable
    // size keeps the default size.
    font.Size = (size == NotANumber || size < 1) ? 9 : std::min<qint32>(size, 400);
    font.Colour = LoadColorSetting(prefix + QStringLiteral("FontColor"));
    const qint32 style = ParseNonNegativeInt(ReadSetting(prefix + QStringLiteral("FontStyle")));
    // Four style bits are kept, so 18 reads as 2.
    font.Style = style == NotANumber ? 0 : int(style & 15);
    return font;
}

void SaveFontSetting(const QString& prefix, const PrintFont& font)
{
    WriteSetting(prefix + QStringLiteral("FontName"), font.Face);
    WriteSetting(prefix + QStringLiteral("FontSize"), QString::number(font.Size));
    SaveColorSetting(prefix + QStringLiteral("FontColor"), font.Colour);
    WriteSetting(prefix + QStringLiteral("FontStyle"), QString::number(font.Style & 15));
}

namespace {
int StoredOrDefault(const CellSizeSetting& size)
{
    const qint32 v = ParseNonNegativeInt(ReadSetting(QLatin1String(size.Setting)));
    return v == NotANumber ? size.Default : int(v);
}
} // namespace

PrintCellSizes ReadPrintCellSizes()
{
    PrintCellSizes s;
    s.DayWidth = StoredOrDefault(CellSizeSettings[0]);
    s.HourWidth = StoredOrDefault(CellSizeSettings[1]);
    s.CellWidth = StoredOrDefault(CellSizeSettings[2]);
    s.RowHeight = StoredOrDefault(CellSizeSettings[3]);
    if (s.RowHeight == 0)
        s.RowHeight = CellSizeSettings[3].Default;
    s.NarrowWidth = StoredOrDefault(CellSizeSettings[4]);
    return s;
}

std::array<int, 5> ReadCellSizesForDialog()
{
    std::array<int, 5> values{};
    // A stored cell width of 200 shows as 150 here, while ReadPrintCellSizes returns 200.
    for (size_t i = 0; i < CellSizeSettings.size(); ++i)
        values[i] = std::clamp(StoredOrDefault(CellSizeSettings[i]), CellSizeSettings[i].Min, CellSizeSettings[i].Max);
    return values;
}

void WriteCellSizes(const std::array<int, 5>& values)
{
    for (size_t i = 0; i < CellSizeSettings.size(); ++i)
        WriteSetting(QLatin1String(CellSizeSettings[i].Setting), QString::number(values[i]));
}

int ReadWeekdayRange()
{
    const qint32 v = ParseNonNegativeInt(ReadSetting(QLatin1String(WeekdayRangeSetting)));
    // A stored 7 gives 0, not the nearest valid range.
    return (v >= 0 && v <= 2) ? int(v) : 0;
}

void WriteWeekdayRange(int range)
{
    WriteSetting(QLatin1String(WeekdayRangeSetting), QString::number(range));
}

} // namespace quib
