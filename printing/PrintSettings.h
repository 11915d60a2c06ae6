#pragma once
// The settings of the print page: the print font, the two fill colours, the
// five printed cell sizes and the weekday range. Each is one string value of
// the settings store; a missing or unreadable value takes its default.

#include "platform/PageCanvas.h"

#include <QString>

#include <array>

namespace quib {

inline constexpr char PrintFontPrefix[] = "CzcionkaWydruku";
inline constexpr char SubjectColourSetting[] = "KolorPrzedmiotu";
inline constexpr char ElectiveColourSetting[] = "KolorFakultetu";
inline constexpr char WeekdayRangeSetting[] = "PonPtSoN";

inline constexpr ColourRef DefaultSubjectColour = 14803425;  // E1E1E1
inline constexpr ColourRef DefaultElectiveColour = 13948116; // D4D4D4

// A missing value gives 13948116 for "KolorFakultetu" and 14803425 for any
// other name; a value that is not all digits reads as white. The stored
// number's three low bytes are red, green and blue.
ColourRef LoadColorSetting(const QString& name);
void SaveColorSetting(const QString& name, ColourRef colour);

// The four values prefix + "FontName", "FontSize", "FontColor", "FontStyle".
// An empty face gives Times New Roman 9 pt black, no style.
PrintFont LoadFontSetting(const QString& prefix);
void SaveFontSetting(const QString& prefix, const PrintFont& font);

// The printed cell sizes in millimetres, settings "RozmiarKomorki1".."5".
struct PrintCellSizes {
    int DayWidth = 10;     // day-name column
    int HourWidth = 32;    // lesson-hour column
    int CellWidth = 32;    // timetable cell
    int RowHeight = 5;     // row
    int NarrowWidth = 15;  // teachers' cell without subject names
    friend bool operator==(const PrintCellSizes&, const PrintCellSizes&) = default;
};

// One spin edit of the cell sizes dialog.
struct CellSizeSetting {
    const char* Setting;
    const char* Label;
    int Default;
    int Min;
    int Max;
};
extern const std::array<CellSizeSetting, 5> CellSizeSettings;

// As the printouts use them: the value as stored, or the default when it is
// not a number. A row height of 0 (only a hand-edited setting holds it)
// takes its default too, as the sheets divide by it.
PrintCellSizes ReadPrintCellSizes();
// As the dialog shows them: the value or the default, clamped to its range.
std::array<int, 5> ReadCellSizesForDialog();
void WriteCellSizes(const std::array<int, 5>& values);

// The weekday range 0 Monday-Friday, 1 Monday-Saturday, 2 Monday-Sunday;
// anything else reads as 0, so 5, 6 or 7 days are always printed.
int ReadWeekdayRange();
void WriteWeekdayRange(int range);
inline int PrintedDayCount(int range) { return 5 + ((range >= 0 && range <= 2) ? range : 0); }

} // namespace quib
