#pragma once
// Every printout of the print page laid out on the preview's pages: the
// general timetable (kind 1), one class's sheet (2), the teacher list (3),
// the class list (4), the teachers' general timetable (5) and one teacher's
// sheet (6). Serial documents (7) are drawn elsewhere.

#include "platform/PageDocument.h"
#include "printing/PrintSettings.h"
#include "school/ProjectData.h"
#include "school/SchoolNames.h"
#include "timetable/TeacherPlan.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

namespace quib {

inline constexpr int PrintGeneralTimetable = 1;
inline constexpr int PrintClassTimetable = 2;
inline constexpr int PrintTeacherList = 3;
inline constexpr int PrintClassList = 4;
inline constexpr int PrintTeachersTimetable = 5;
inline constexpr int PrintTeacherTimetable = 6;
inline constexpr int PrintSerialDocuments = 7;

// Scope of the class list.
inline constexpr int ScopeAllClasses = 0;    // "Wszystkie klasy"
inline constexpr int ScopeCohort = 1;        // "Wybrany rocznik"
inline constexpr int ScopeClass = 2;         // "Wybraną klasę"

// The state of the print options window, as the printouts read it; the
// defaults are those of a fresh start.
struct PrintOptions {
    // Kind 1
    bool GeneralFill = true;       // CheckBox9 "Drukuj kolor przedmiotu"
    bool GeneralRooms = true;      // CheckBox11 "Drukuj numery sali"
    // Kind 2
    bool ClassFill = true;         // CheckBox8
    bool ClassRooms = true;        // CheckBox10
    // Kind 3
    bool WorkingTime = true;       // CheckBox2 "Czas pracy"
    bool WorkingTimeDaily = false; // CheckBox4 "Czas pracy - Rozszerzony"
    bool TutoredClasses = true;    // CheckBox3 "Nazwisko wychowawcy"
    bool Seniority = true;         // CheckBox1 "Staż pracy"
    bool Qualifications = false;   // CheckBox5 "Kwalifikacje"
    // Kind 4
    int Scope = ScopeAllClasses;   // RadioButton1..3
    bool ClassSubjects = true;     // CheckBox6 "Drukuj przedmioty"
    bool ClassProfiles = false;    // CheckBox7 "Drukuj Profil klasy"
    bool ClassStudents = false;    // CheckBox19 "Drukuj listę uczniów"
    // Kind 5
    bool TeachersFill = true;      // CheckBox13 "Drukuj kolor zajęć"
    bool TeachersRooms = true;     // CheckBox12 "Drukuj numery sal"
    bool TeachersSubjects = true;  // CheckBox14 "Drukuj nazwy przedmiotów"
    // Kind 6
    bool TeacherFill = true;       // CheckBox16
    bool TeacherRooms = true;      // CheckBox15
    bool TeacherSubject = true;    // CheckBox17 "Drukuj nazwę przedmiotu"
    int Teacher = -1;              // ComboBox1: a Teachers index, -1 for "Brak nauczycieli" or none
    // Every kind
    ColourRef SubjectColour = DefaultSubjectColour;   // ColorDialog1
    ColourRef ElectiveColour = DefaultElectiveColour; // ColorDialog2
    bool RoomPrefix = false;       // CheckBox18 "Dodaj skrót sali "
    PrintFont Font;                // FontDialog1
    int WeekdayRange = 0;          // ComboBox2 "Zakres druku": 0..2
};

// Shared constant tables.
extern const std::array<const char*, 7> ShortDayNames; // "Pn" ... "N"

// What one build needs: the data, the options, the canvas and the values
// read at its start.
struct PrintContext {
    // Read only: pages may be drawn later, from a copy.
    const ProjectData& d;
    const PrintOptions& o;
    PrintSurface& surface;
    const TeacherPlanTable& teacherPlan;
    PrintCellSizes sizes;
    int days = 5;
    QString roomPrefix;
    // Where a page drawn apart from the surface's canvas is drawn.
    PageCanvas* pageCanvas = nullptr;
    PageCanvas& canvas() const { return pageCanvas ? *pageCanvas : surface.Canvas(); }
};

struct PrintoutResult {
    // False after the early end of a teacher sheet without a teacher: the
    // thumbnails stay hidden.
    bool ShowThumbnails = true;
};

// Builds the printout of d.PrintKind on the surface. Plan is copied first
// and put back last, so it is exactly as before whatever the printout did.
// teacherPlan must be current for kinds 5 and 6. The general timetables
// (kinds 1 and 5) are counted here and handed to the surface with a copy
// of what they show (PrintSurface::DrawPagesOf): a page document draws each
// page when it is first asked for.
PrintoutResult BuildPrintout(ProjectData& d, const PrintOptions& options, PrintSurface& surface,
                             const TeacherPlanTable& teacherPlan);

// --- cells ---
void SavePlanCopy(ProjectData& d);
void RestorePlanCopy(ProjectData& d);
// Merges the lessons of the elective groups listing column c's class (c
// counted from 1) into that column. The elective cells are read from
// unfolded copies, so every member class gets a folded lesson and the
// elective column keeps it.
void MergeElectivesIntoClassColumn(ProjectData& d, int column);
// The cells of column c (from 1) as the merge leaves them, Plan untouched.
QList<Tkomorka> MergedColumnCells(const ProjectData& d, int column);
// The print font turned by an angle in tenths of a degree; face, size,
// style and colour stay.
void SetPrintFontAngle(PageCanvas& canvas, int angle);
// A cell drawn, or run only for the canvas state it leaves (its font, pen
// and brush as drawing it leaves them), which needs none of its texts.
enum class CellRun { Draw, StateOnly };
// Plan[gridRow - 2][gridColumn - 3] in the rectangle (l, t, w, h).
void DrawClassPlanCell(const PrintContext& ctx, int gridRow, int gridColumn, double l, double t, double w, double h,
                       CellRun run = CellRun::Draw);
// teacherPlan[gridRow - 2][gridColumn - 3] in the rectangle.
void DrawTeacherPlanCell(const PrintContext& ctx, int gridRow, int gridColumn, double l, double t, double w,
                         double h, CellRun run = CellRun::Draw);

// Shortens x until x + "..." fits beside y in width w: fitting starts when
// width(x) >= w - width(y) - startSlack and cuts while width(x + "...") >=
// w - width(y) - cutSlack. When even "..." does not fit, "..." is the result.
QString FitWithEllipsis(const PageCanvas& canvas, const QString& x, const QString& y, double w,
                        double startSlack = 3, double cutSlack = 2);
// x fitted as FitWithEllipsis does, to stand left-aligned beside the
// right-aligned room text y in a cell of width w whose texts stand `indents`
// mm in from its edges together: more than 0.5 mm clear of y. When not even
// "..." fits there, nothing is drawn in place of x.
QString FitBesideRoom(const PageCanvas& canvas, const QString& x, const QString& y, double w, double indents);
// Lowers the canvas font size while the sample's height exceeds limit,
// never below 1 point.
void ShrinkFontToHeight(PageCanvas& canvas, double limit);

// --- tiling ---
// Page columns (or rows) as (first, last) pairs, 1-based and inclusive,
// packing sizes into `limit`. Every size gets a page column; one larger
// than the limit gets a page column of its own.
QList<QPair<int, int>> TileRanges(const QList<double>& sizes, double limit);

// --- texts ---
// The cohort number and symbol of plan column `column` - 1; empty when it names nothing.
QString ColumnClassLabel(const ProjectData& d, qint32 column);
// "7:45", "15:30": hours and minutes without a leading zero.
QString PrintTimeText(double time);

// Kinds 3 and 4.
void BuildTeacherList(const PrintContext& ctx);
void BuildClassList(const PrintContext& ctx);

} // namespace quib
