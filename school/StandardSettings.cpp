/*
 * Keeps the standard sizes and the timetable cell settings in step with the settings store. Stored
 * or typed numbers are parsed, brought into range and written back, so the store holds the value
 * in force. A cell size is handled as an index into one table, whose row supplies caption, stored
 * text and column width.
 */
#include "school/StandardSettings.h"

#include "school/Messages.h"
#include "school/Settings.h"
#include "school/TextHelpers.h"

#include <array>

namespace quib {
namespace {

struct CellSizeEntry {
    const char* caption; // UTF-8
    const char* value;   // the setting's text
    qint32 width;
};

// The row number is the cell size index, so the order of rows must follow the menu.
constexpr std::array<CellSizeEntry, CellSizeCount> kCellSizes{{
    {"Normalne", "", 70},
    {"Miniatury", "1", 25},
    {"Bardzo małe", "2", 30},
    {"Małe", "3", 35},
    {"Średnie", "4", 60},
    {"Duże", "5", 80},
    {"Największe", "6", 95},
}};

const CellSizeEntry& Entry(int index)
{
    return kCellSizes[(index >= 0 && index < CellSizeCount) ? index : CellSizeNormal];
}

QString ClassSizeSetting() { return QStringLiteral("PojemnoscKlas"); }
QString RoomCapacitySetting() { return QStringLiteral("PojemnoscSal"); }

qint32 ReadOne(const QString& name)
{
    // A missing setting parses as NotANumber and becomes 30; "5000" becomes 999. The write below
    // then replaces the stored text.
    const qint32 value = NormaliseStandardSize(ParseNonNegativeInt(ReadSetting(name)));
    WriteSetting(name, QString::number(value));
    return value;
}

std::optional<qint32> AskOne(const QString& name, const QString& prompt)
{
    const qint32 parsed = ParseNonNegativeInt(AskNumber(prompt, ReadSetting(name)));
    // Cancelling must be caught before normalising, which turns every number into a valid size
    // that would then be stored.
    if (parsed == AskNumberCancelled)
        return std::nullopt;
    const qint32 value = NormaliseStandardSize(parsed);
    WriteSetting(name, QString::number(value));
    return value;
}

} // namespace

qint32 NormaliseStandardSize(qint32 parsed)
{
    // NotANumber is the largest qint32, so without this test qBound would make it 999 instead of
    // 30.
    if (parsed == 0 || parsed == NotANumber)
        return DefaultStandardSize;
    return qBound(MinStandardSize, parsed, MaxStandardSize);
}

StandardSizeCaptions ReadStandardSizes(StandardSizes& sizes)
{
    sizes.StandardClassSize = ReadOne(ClassSizeSetting());
    sizes.StandardRoomCapacity = ReadOne(RoomCapacitySetting());
    return {QStringLiteral("Standardowa liczba uczniów: ") + QString::number(sizes.StandardClassSize),
            QStringLiteral("Ustal standardową pojemność sal: ") + QString::number(sizes.StandardRoomCapacity)};
}

std::optional<QString> AskStandardClassSize(StandardSizes& sizes)
{
    const auto value = AskOne(ClassSizeSetting(), QStringLiteral("Wprowadz standartową liczbę uczniów"));
    // On cancel neither the store nor sizes has changed, and the caller keeps its old caption.
    if (!value)
        return std::nullopt;
    sizes.StandardClassSize = *value;
    return QStringLiteral("Standardowa liczba uczniów: ") + QString::number(*value);
}

std::optional<QString> AskStandardRoomCapacity(StandardSizes& sizes)
{
    const auto value = AskOne(RoomCapacitySetting(), QStringLiteral("Wprowadz standartową pojemność sal"));
    if (!value)
        return std::nullopt;
    sizes.StandardRoomCapacity = *value;
    return QStringLiteral("Standardowa pojemność sal: ") + QString::number(*value);
}

QString CellSizeCaption(int index) { return QString::fromUtf8(Entry(index).caption); }

qint32 CellSizeColumnWidth(int index) { return Entry(index).width; }

CellSettings LoadCellSettings()
{
    CellSettings out;
    // The stored flag is inverted: "0" means coloured, and a missing setting or any other text
    // means not coloured. SaveCellSettings must write it the same way round.
    out.ColouredCells = ReadSetting(QStringLiteral("KoloroweKomorki")) == u"0";
    const QString size = ReadSetting(QStringLiteral("RozmiarKolorKomorki"));
    out.CellSizeIndex = CellSizeNormal;
    // A text that matches no row from 1 on leaves the normal size.
    for (int i = 1; i < CellSizeCount; ++i)
        if (size == QLatin1StringView(kCellSizes[i].value))
            out.CellSizeIndex = i;
    out.BaseColumnWidth = kCellSizes[out.CellSizeIndex].width;
    return out;
}

void SaveCellSettings(const CellSettings& settings)
{
    WriteSetting(QStringLiteral("KoloroweKomorki"), settings.ColouredCells ? QStringLiteral("0") : QStringLiteral("1"));
    WriteSetting(QStringLiteral("RozmiarKolorKomorki"), QLatin1StringView(Entry(settings.CellSizeIndex).value));
}

CellSettings ChooseCellSize(const CellSettings& current, int index)
{
    CellSettings chosen = current;
    chosen.CellSizeIndex = index;
    SaveCellSettings(chosen);
    // The copy still carries the old column width; loading again derives it from the stored size
    // and also replaces an index outside the table with the normal one.
    return LoadCellSettings();
}

} // namespace quib
