#pragma once
// The serial-document designer: the preview page as the design surface of
// the template. Fields are selected and dragged with the mouse (positions in
// millimetres of the page), a rubber band selects a group, a group is moved
// and spaced; the field dialog's values go to one field or to a group; a
// series of fields is made at once. The windows only forward the mouse and
// the controls and then show the enable state kept here.

#include "printing/SerialDocument.h"

#include <QString>

#include <optional>

namespace quib {

inline constexpr qint32 FieldSelectionGroupDrag = 3;
// The most fields a template file or a project file can count.
inline constexpr int MaxSerialFields = 65535;

// The designer's own state; FieldSelectionMode and SelectionBox live in the
// document state, which draws them.
struct SerialDesigner {
    qint32 DesignerMouseDown = 0;
    qint32 DraggedField = 0;  // 1-based, 0 none
    qint32 SelectedField = 0; // 1-based, 0 none (a group uses Tpole.Selected)
    double GrabPointX = 0;
    double GrabPointY = 0;
    // What the windows show: "Modyfikuj" and "Usuń pole", the preview's
    // pop-up menu, and its entry "Odstęp pomiędzy polami".
    bool ModifyEnabled = false;
    bool PopupAttached = false;
    bool SpacingEnabled = false;
};

// The first field in list order on the page that holds the point, edges
// included: its 0-based index, or -1.
int HitSerialField(const Tswiadestwo& t, int page, double x, double y);

// Mouse on the page. Each gives true when the page is to be redrawn.
bool SerialDesignerMouseDown(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, int page, double x, double y);
bool SerialDesignerMouseMove(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, double x, double y);
bool SerialDesignerMouseUp(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, int page, double x, double y);
// A click on a page thumbnail ends whatever the mouse was doing.
void SerialDesignerThumbMouseDown(SerialDocState& s, SerialDesigner& g);

// Nothing selected, every Tpole.Selected byte 0, the commands disabled.
void ClearSerialFieldSelection(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g);
// As above, but the Tpole.Selected bytes stay (a print kind was chosen).
void ResetSerialDesigner(SerialDocState& s, SerialDesigner& g);

// The first selected field keeps its top and bottom; the k-th selected field
// after it gets them moved by k x step from there.
void SpaceSelectedFields(Tswiadestwo& t, int step);

// "Usuń pole": the single selected field, or after a question every member
// of the group. True when the template changed.
bool DeleteSelectedSerialFields(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g);

// "Modyfikuj" opens the field dialog only with a field or a group selected.
bool CanModifySerialField(const SerialDocState& s, const SerialDesigner& g);

// "Odstęp pomiędzy polami": asks for the step until it is a number; a cancel
// gives nothing.
std::optional<int> AskFieldSpacing();
// "Seria pól": asks for the number of fields until it is a number; a cancel
// gives nothing.
std::optional<int> AskSeriesCount();
// Makes the series on the page, every new field selected: one field is the
// single selection, more make a group.
void MakeSerialFieldSeries(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, int page, int count);

// --- the field dialog ---

// What the field dialog's controls hold.
struct SerialFieldForm {
    bool Group = false;
    qint32 Alignment = DocAlignLeft; // -1: no alignment button down
    int Horizontal = 0;              // mm from the sheet's left edge to the aligned edge or centre
    int Width = 0;
    int Vertical = 0;                // mm from the sheet's top edge to the field's bottom
    int Height = 0;
    bool HorizontalShown = true;
    bool WidthShown = true;
    bool VerticalShown = true;
    bool HeightShown = true;
    bool AutoSize = true;
    bool AutoSizeApplies = true;     // the check box's caption is black
    bool KindsApply = true;          // the text tab is not covered (group mode)
    int Spacing = 10;                // group only, mm
    QString TextMet;
    QString TextNotMet;
    qint32 KindMet = DocFieldText;
    qint32 KindNotMet = DocFieldText;
    qint32 SourceMet = DocSourceAddress;
    qint32 SourceNotMet = DocSourceAddress;
    qint32 Condition = DocConditionAlways;
    qint32 LineStyleMet = DocLineHorizontal;
    qint32 LineStyleNotMet = DocLineHorizontal;
    qint32 OwnFontMet = 0;
    qint32 OwnFontNotMet = 0;
    Tczcionka EditFontMet;
    Tczcionka EditFontNotMet;
    qint32 GradeSubjectMet = 0;      // -1: a typed subject that is no item
    qint32 GradeSubjectNotMet = 0;
};

inline constexpr int FieldEditorMax = 10000;
inline constexpr int FieldSpacingMin = 2;
inline constexpr int FieldSpacingMax = 100;

// The controls filled from a field; subjectItems is the number of items of
// a subject chooser. In group mode the position and size editors are hidden,
// no alignment is down and the texts and kinds are covered.
SerialFieldForm SerialFieldToForm(const Tpole& f, int subjectItems, bool group);
// Width or height typed: the auto-fit goes off and applies; width or
// horizontal position typed with no alignment down presses the left one.
void SerialFormSizeEdited(SerialFieldForm& form, bool widthOrHorizontal);
// The form written into one field.
void ApplySerialFieldForm(Tpole& f, const SerialFieldForm& form);

// One run of the field dialog: the field that fills it and what Ok or
// Anuluj does afterwards.
struct SerialFieldEdit {
    int Field = -1;     // 0-based index of the field that fills the dialog
    bool Group = false;
    bool IsNew = false;
};
// n is the 1-based field to change, 0 for a new field on `page` with the
// given rectangle. Field is -1 when there is nothing to edit (a group of no field).
SerialFieldEdit BeginSerialFieldEdit(Tswiadestwo& t, const SerialDocState& s, int n, int page, double left,
                                     double top, double right, double bottom);
// form is the dialog's values on Ok, nullptr on Anuluj.
void FinishSerialFieldEdit(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, const SerialFieldEdit& edit,
                           const SerialFieldForm* form);

// The items of a subject chooser: "Automatycznie", "Zachowanie", then the
// short name of every subject after the form period.
QStringList SerialSubjectItems(const ProjectData& d);

} // namespace quib
