#pragma once
// Which commands of the main window exist yet. A page or command whose code
// has not been written is shown disabled, never as an item that silently does
// nothing; the work that builds one switches its flag on and connects it.

namespace quib::built {

inline constexpr bool PrintPage = true;          // page 4, "Drukuj", "Jaki wydruk?"
inline constexpr bool SerialDocuments = true;    // "Drukuj świadectwa, dyplomy, oceny", "Wydruk świadectw"
inline constexpr bool TeacherTimetables = true;  // page 5, "Dyżury"
inline constexpr bool Tutorial = true;           // "Samouczek"
inline constexpr bool Help = true;               // the help menu
inline constexpr bool AddTeacher = true;         // "Nowy nauczyciel", the teachers page
inline constexpr bool TeacherProfiles = true;    // "Nowy &profil", "Usuń p&rofil" on the teachers page
inline constexpr bool CurriculumClipboard = true;  // "Kopiuj przedmioty", "Wklej przedmioty"
inline constexpr bool StudentList = true;        // "Lista uczniów"
inline constexpr bool LessonHours = true;        // "Zdefiniuj godziny lekcyjne"
inline constexpr bool RoomList = true;           // "Ustal ilość sal lekcyjnych"
inline constexpr bool CellHints = true;          // "Podpowiedz dla komórki"
inline constexpr bool Wizard = true;             // "Kreator planu lekcji"
inline constexpr bool SchoolInformation = true;  // "Informacje o szkole", "Rozpocznij nowy rok szkolny"
inline constexpr bool SchoolMaps = true;         // "Plan szkoły oraz rozmieszczenie sal"
inline constexpr bool GradeScales = true;        // "Skala ocen"
inline constexpr bool SubjectEditor = true;      // "Edycja listy przedmiotów, kwalifikacji i profilii"
inline constexpr bool SplitDialog = true;        // "Podział na grupy/tygodnie", Space, the left panel's double click

} // namespace quib::built
