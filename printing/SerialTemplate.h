#pragma once
// The serial-document template: the routines on its field list and the
// template file (.fwz) that carries a template from one project to another.

#include "school/TemplateRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

namespace quib {

// Field kinds.
inline constexpr qint32 DocFieldText = 1;  // "Tekst stały"
inline constexpr qint32 DocFieldLine = 2;  // "Linia (przekreślienie)"
inline constexpr qint32 DocFieldData = 3;  // "Tekst z bazy danych ..."

// Conditions.
inline constexpr qint32 DocConditionAlways = 0;
inline constexpr qint32 DocConditionPromoted = 1; // "Nie otrzymał(a) promocji ..."; met when promoted
inline constexpr qint32 DocConditionMale = 2;
inline constexpr qint32 DocConditionFemale = 3;

// Data sources.
inline constexpr qint32 DocSourceAddress = 0;
inline constexpr qint32 DocSourceFirstName = 1;
inline constexpr qint32 DocSourceSurname = 2;
inline constexpr qint32 DocSourceFirstAndSurname = 3;
inline constexpr qint32 DocSourceSurnameAndFirst = 4;
inline constexpr qint32 DocSourceIdNumber = 5;
inline constexpr qint32 DocSourceSex = 6;
inline constexpr qint32 DocSourceGradeDigits = 7;
inline constexpr qint32 DocSourceGradeWords = 8;
inline constexpr qint32 DocSourceSubjectName = 9;

inline constexpr qint32 DocAlignLeft = 0;
inline constexpr qint32 DocAlignCentre = 1;
inline constexpr qint32 DocAlignRight = 2;

inline constexpr qint32 DocLineHorizontal = 0;
inline constexpr qint32 DocLineDiagonal = 1;

// The longest template name the rename command keeps.
inline constexpr int DocTemplateNameLength = 15;

inline constexpr std::array<quint16, 3> TemplateFileMagic = {65173, 14653, 33033};

// Appends a field with the defaults of a new field; returns its 0-based index.
qint32 AddSerialField(Tswiadestwo& t, qint32 page, qint32 kind, qint32 source, double left, double top,
                      double right, double bottom);
// Removes the field at the 0-based index; an index outside the list does nothing.
void DeleteSerialField(Tswiadestwo& t, int index);
// Orders the fields by page x top (a stable-as-selection-sort order: the first
// of equal keys wins); selectedField (1-based, 0 none) keeps naming the same field.
void SortSerialFields(Tswiadestwo& t, qint32& selectedField);
void ClearSerialFieldSelection(Tswiadestwo& t);

// "Nowy wzór": no fields, one page, Times New Roman 12 pt black; the name stays.
void ResetDocTemplate(Tswiadestwo& t);
// "Zmień nazwę wzoru": an empty name changes nothing; a longer one is cut.
void RenameDocTemplate(Tswiadestwo& t, const QString& name);
// "Czcionka dla całości": face and size go to every field's two fonts; colour
// and styles only to a branch without its own font.
void ApplyDocumentFont(Tswiadestwo& t, const Tczcionka& font);

// The file image: the three markers and the stored template block.
QByteArray EncodeTemplateFile(const Tswiadestwo& t);
enum class TemplateFileRead { Ok, NotTemplateFile, Damaged };
// Reads into a fresh template; `out` changes only on Ok.
TemplateFileRead ParseTemplateFile(QByteArrayView bytes, Tswiadestwo& out);

// Clears the selection, then writes the file; the old file is replaced only
// by a complete new one. A failure shows its message and returns false.
bool SaveDocTemplate(Tswiadestwo& t, const QString& fileName);
// A missing file does nothing (false, no message); a refused or damaged file
// shows its message and leaves the template as it was.
bool LoadDocTemplate(Tswiadestwo& t, const QString& fileName);
// ".fwz" appended unless the upper-cased name holds ".FWZ".
QString WithTemplateExtension(const QString& fileName);

} // namespace quib
