#pragma once
// The settings that belong to no editor: the standard size of a new class and
// of a new room, and the two display settings of the timetable cells. The
// main window owns the values; these routines read and write them through the
// settings store and return the menu captions for the window to show.

#include <QString>

#include <optional>

namespace quib {

inline constexpr qint32 DefaultStandardSize = 30;
inline constexpr qint32 MinStandardSize = 1;
inline constexpr qint32 MaxStandardSize = 999;

struct StandardSizes {
    qint32 StandardClassSize = DefaultStandardSize;    // "PojemnoscKlas"
    qint32 StandardRoomCapacity = DefaultStandardSize; // "PojemnoscSal"
};

// The captions of Standartowaliczbauczniw1 and Ustalstandardowpojemnosal1.
struct StandardSizeCaptions {
    QString ClassSize;
    QString RoomCapacity;
};

// A parsed value as a standard size: 0 or not a number gives 30, then 1..999.
qint32 NormaliseStandardSize(qint32 parsed);

// Start-up: reads "PojemnoscKlas" then "PojemnoscSal", takes the values in
// force and writes them back.
StandardSizeCaptions ReadStandardSizes(StandardSizes& sizes);

// The standard class size command: asks for the number; the new caption of
// Standartowaliczbauczniw1, or nothing when the user cancelled.
std::optional<QString> AskStandardClassSize(StandardSizes& sizes);
// The standard room capacity command, likewise for Ustalstandardowpojemnosal1.
std::optional<QString> AskStandardRoomCapacity(StandardSizes& sizes);

// Timetable cell sizes, in the order of the menu and of the setting values.
inline constexpr int CellSizeNormal = 0;
inline constexpr int CellSizeCount = 7;
// "Normalne", "Miniatury", "Bardzo małe", "Małe", "Średnie", "Duże", "Największe".
QString CellSizeCaption(int index);
// 70, 25, 30, 35, 60, 80, 95.
qint32 CellSizeColumnWidth(int index);

struct CellSettings {
    bool ColouredCells = false;           // "Kolorowe komórki" (Kolorowekomrki1)
    int CellSizeIndex = CellSizeNormal;   // the checked item of "Rozmiar komórki"
    qint32 BaseColumnWidth = 70;          // column width before zoom
};

// Reads "KoloroweKomorki" and "RozmiarKolorKomorki".
CellSettings LoadCellSettings();
// Writes both values from the checks.
void SaveCellSettings(const CellSettings& settings);
// A cell-size item chosen: saved, then read back, so the size in force is the
// one the store holds.
CellSettings ChooseCellSize(const CellSettings& current, int index);

} // namespace quib
