#pragma once
// The rules of the students window and the grade-scale dialog: deleting and
// editing grade scales, the class tree's nodes and what each accepts, the
// filtered list, adding, deleting and moving students, re-mapping a
// student's grades to his class, grade entry against a subject's scale and
// the student search.

#include "school/ProjectData.h"

#include <QList>
#include <QString>

namespace quib {

// --- grade scales ---

// Deletes scale number k (from 1): subjects on it lose their scale (keeping
// the obligatory flag), subjects on later scales follow them down one place.
void DeleteGradeScale(ProjectData& d, int k);
// Deletes every scale; every subject keeps only its obligatory flag.
void DeleteAllGradeScales(ProjectData& d);
// Appends a scale with no grades; the name is cut to 60 characters.
void AddGradeScale(ProjectData& d, const QString& name);
// Appends the "?" grade to scale index (from 0); false (nothing added) when
// the scale already holds the most grades allowed.
bool AddGrade(ProjectData& d, int scaleIndex);
// The grade "Dodaj ocenę" appends: placeholders for the user to overwrite.
Tocena NewGradeEntry();
// Stores a typed cell of the grade grid: column 0 the symbol (first
// character), 1 the abbreviation (15), 2 the full name (50), all lower case.
void SetGradeCell(ProjectData& d, int scaleIndex, int gradeIndex, int column, const QString& text);
QString GradeCellText(const ProjectData& d, int scaleIndex, int gradeIndex, int column);

// --- the class tree ---

enum StudentNodeKindCode : qint32 {
    NodeClass = 0,
    NodeAllClasses = 1,
    NodeCohort = 2,
    NodeSearchResult = 3,
    NodeWithoutClass = 4,
};

struct Twezel {
    qint32 Cohort = 0;
    qint32 Class = 0;
    quint8 IsElective = 0;
    qint32 Kind = NodeClass;
    QString Text;
    int Depth = 0; // 0 a root, 1 a cohort, 2 a class
    friend bool operator==(const Twezel&, const Twezel&) = default;
};

// The tree's nodes in tree order (depth first).
QList<Twezel> BuildClassTreeNodes(const ProjectData& d);
// The node the window opens on: the first node in tree order whose cohort and
// class equal the pair, else "Wszystkie klasy" (index 0).
int ChooseOpeningNode(const QList<Twezel>& nodes, int cohort, int classIndex);

// The Students indexes that a node of this kind and pair lists, in order.
QList<int> FilterStudentList(const ProjectData& d, int kind, int cohort, int classIndex);

// The hint over a student's row: his class (or group), its form tutor and
// school; empty for a student without class.
QString StudentRowHint(const ProjectData& d, int student);

// --- adding, deleting, moving ---

struct NewStudentInput {
    QString FirstName;
    QString Surname;
    QString IdNumber;
    QString Address;
    QString ExtraInfo;
    int Sex = SexUnset;
};

// Why a new student cannot be added on this node, or empty when it can.
QString NewStudentRefusal(const ProjectData& d, const Twezel& node);
// Appends the student to the node's class with one "x" grade per curriculum
// subject (none for an elective group); returns its index.
int AddStudent(ProjectData& d, const Twezel& node, const NewStudentInput& input);
// Stores the typed personal data of a student (class and grades stay).
void ChangeStudentData(ProjectData& d, int index, const NewStudentInput& input);
// Removes the given students (indexes into Students, any order).
void DeleteStudents(ProjectData& d, QList<int> indexes);

inline const char* const RefusedDropMessage = "Nie można przenieść zaznaczonych pozycji w to miejsce.";
// Moves the students to the node; a class-node drop re-maps each student's
// grades (asking about subjects the class lacks). A refused drop shows its
// message and moves nobody; returns false then.
bool DropStudents(ProjectData& d, const QList<int>& students, const Twezel& node);

// --- grades ---

// Entry of the student's grade list that holds the subject: the last one,
// or -1 when he lacks it.
int StudentGradeEntry(const Tuczen& student, int subject);
// The grade character shown for the subject: "x" when he lacks it or its
// grade string is empty.
QString StudentGradeText(const Tuczen& student, int subject);

inline constexpr int RemapAsk = -1;
inline constexpr int RemapKeep = 1;
inline constexpr int RemapDrop = 2;
// Rebuilds the student's subjects and grades from his class's curriculum.
void RemapStudentGrades(ProjectData& d, int student, int answer);
// After a class's curriculum changed: every student of the class follows it,
// dropping grades of subjects the class no longer has, without a question.
void RemapStudentsOfClass(ProjectData& d, int cohort, int classIndex);

// The subjects of the grades grid: every subject a student holds, in
// Subjects order (ids past the subject list left out).
QList<int> GradeGridSubjectList(const ProjectData& d, const QList<int>& students);

struct GradeEntryResult {
    bool Stored = false;   // the student's grade changed
    QString Shown;         // what the cell shows now
    QString Hint;          // the scale's name, or "Przedmiot bez zdefiniowanych ocen"
};
// A typed grade cell: only the first character counts; accepted when the
// subject's scale has that exact symbol, else "x". A subject without a scale
// keeps the stored grade; a student without the subject stores nothing.
GradeEntryResult EnterGrade(ProjectData& d, int student, int subject, const QString& text);
// The hint over a subject's row.
QString SubjectScaleHint(const ProjectData& d, int subject);

// --- search ---

struct SearchCriteria {
    int Sex = SexUnset;
    QString FirstName{};
    QString Surname{};
    QString IdNumber{};
    QString Address{};
    QString ExtraInfo{};
    QString Grades{};
    bool OnlyCurrentList = false;
    bool AddToResult = false;
};

QList<QChar> ParseGradeCharacters(const QString& text);
bool StudentHasAnyGrade(const Tuczen& student, const QList<QChar>& characters);
inline const char* const EmptyRegisterMessage =
    "Baza danych nie zawiera żadnych uczniów, nie można przeszukiwać pustej bazy danych.";
inline const char* const NothingFoundMessage = "Nie znaleziono ucznia, który odpowiadał by podanym kryteriom.";
// Flags the matching students (of the current list or of all); returns the
// number of hits.
int SearchStudents(ProjectData& d, const SearchCriteria& criteria, const QList<int>& currentList);

} // namespace quib
