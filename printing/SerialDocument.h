#pragma once
// A serial document (a certificate, a diploma) filled in with the data of one
// chosen student and drawn on the pages of the print preview: conditions,
// texts from the student's record and grades, automatic choice of subjects,
// auto-sized text fields, lines and errors marked on the page.

#include "platform/PageDocument.h"
#include "printing/SerialTemplate.h"
#include "school/ProjectData.h"

#include <QList>
#include <QString>

namespace quib {

// The error of a page (and of the document it stops).
inline constexpr qint32 DocErrorNone = 0;
inline constexpr qint32 DocErrorNoGrade = 1;
inline constexpr qint32 DocErrorWrongSubject = 2;
inline constexpr qint32 DocErrorNoData = 4;
inline constexpr qint32 DocErrorAutoExhausted = 9;

// Results of a condition.
inline constexpr int ConditionNotMet = 0;
inline constexpr int ConditionMet = 1;
inline constexpr int ConditionNoGrade = 2;
inline constexpr int ConditionNoData = 3;

inline constexpr int NotPromoted = 0;
inline constexpr int Promoted = 1;
inline constexpr int PromotionGradeMissing = 2;

// Designer selection modes.
inline constexpr qint32 FieldSelectionNone = 0;
inline constexpr qint32 FieldSelectionRubberBand = 1;
inline constexpr qint32 FieldSelectionGroup = 2;

inline constexpr ColourRef SelectedFieldFill = 13499824;
inline constexpr ColourRef FieldErrorHatch = 0x0000FF; // red

struct SelectionRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The state of the document being drawn; the cursors, the used lists and
// the error belong to one page and start afresh on each.
struct SerialDocState {
    qint32 DocError = DocErrorNone;
    qint32 FieldError = 0;
    bool Printing = false;
    qint32 NameSubjectCursor = 0;
    qint32 GradeSubjectCursor = 0;
    QList<qint32> UsedNameSubjects;  // Subjects index + 1
    QList<qint32> UsedGradeSubjects; // shared by grades in digits and in words
    qint32 FieldSelectionMode = FieldSelectionNone;
    SelectionRect SelectionBox;
    void StartPage();
};

inline const QString SerialDocumentTitle =
    QStringLiteral("Quib - Dokument seryjny (Świadectwa, dyplomy, itp.)");

// The student whose document is drawn (a Students index), or -1 when no
// student is chosen or the range names none.
int SerialStudent(const ProjectData& d);

// The student's grades in stored order: a "1" in a subject on scale 1 gives
// NotPromoted, an "x" PromotionGradeMissing, whichever comes first.
int GetPromotionState(const ProjectData& d, int student);
int TestSerialCondition(const ProjectData& d, qint32 condition);
// The text of a data source for the student being drawn; gradeSubject is the
// branch's (Subjects index + 1, 0 automatic). Sets the errors, advances the
// cursors and fills the used lists.
QString GetSerialFieldText(const ProjectData& d, SerialDocState& s, qint32 source, qint32 gradeSubject);

// True for a field whose met branch takes an automatic subject; such fields
// are drawn after the others so that fixed subjects are taken first.
bool IsAutomaticSerialField(const Tpole& f);

// Draws the fields of one page (1-based) of the document on the canvas and
// returns the page's error. Auto-sized fields get their new edges and data
// fields their text stored in the template. What is drawn is kept to the
// sheet (hatches to the sheet itself), wherever a field lies.
qint32 DrawSerialFields(ProjectData& d, SerialDocState& s, PageCanvas& canvas, int page, const PageSetup& sheet);

// The whole document of the student at DocDataPos on fresh pages; stops at
// the first page with an error and returns it.
qint32 BuildSerialDocument(ProjectData& d, SerialDocState& s, PrintSurface& surface);

// The print message (two lines) of the code that stopped a document; empty
// for a code without one.
QString SerialPrintMessage(qint32 docError);

// The navigation between the chosen students.
struct SerialNavigation {
    bool FirstEnabled = false; // also "previous"
    bool LastEnabled = false;  // also "next"
    bool LabelVisible = false;
    QString Label;             // "2 z 7"
};
SerialNavigation SerialNavigationState(const ProjectData& d);

} // namespace quib
