/*
 * Mouse events in page millimetres and dialog values become changes to the fields of one template.
 * A press picks one of three gestures, a move carries it on, and the release settles the
 * selection, sorts the list where needed and clears the drag state. Which gesture is running
 * follows from DraggedField together with FieldSelectionMode in the document state. A single
 * selection is a 1-based number in SelectedField, a group is the set of fields with Selected at 1,
 * so code that reorders or deletes fields has to keep the two in step. The dialog runs as a begin
 * and finish pair around a form, and the finish relies on the index found at the beginning.
 */
#include "printing/SerialDesigner.h"

#include "school/Messages.h"
#include "school/TextHelpers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Edges count as inside, so a point on the common edge of two touching fields lies in both, and
// HitSerialField settles it by list order. A field whose Left exceeds its Right, or with an edge
// that is no number, holds no point.
bool Contains(const Tpole& f, double x, double y)
{
    return x >= f.Left && x <= f.Right && y >= f.Top && y <= f.Bottom;
}

void MoveField(Tpole& f, double dx, double dy)
{
    // Width and height stay as they were.
    const double w = f.Right - f.Left;
    const double h = f.Bottom - f.Top;
    f.Left += dx;
    f.Top += dy;
    f.Right = f.Left + w;
    f.Bottom = f.Top + h;
}

void DisableCommands(SerialDesigner& g)
{
    g.ModifyEnabled = false;
    g.PopupAttached = false;
    g.SpacingEnabled = false;
}

// The dialog's whole millimetres: a half goes to the even neighbour, and the
// spin edits hold nothing outside their range.
int EditorValue(double mm)
{
    // A template file may carry any real, also one that is no number.
    if (!std::isfinite(mm))
        return 0;
    // 2.5 becomes 2, 3.5 becomes 4 and -3 becomes 0. The clamp comes before the cast because
    // converting a real too large for an int is undefined.
    return int(std::clamp(std::nearbyint(mm), 0.0, double(FieldEditorMax)));
}

// The answer to a whole-number question, asked again until it is a number.
std::optional<int> AskWhole(const QString& prompt, const QString& defaultText)
{
    for (;;) {
        const qint32 n = ParseNonNegativeInt(AskNumber(prompt, defaultText));
        // A cancel arrives through the same parsed value as an answer. It is tested first, since
        // the next test would let its marker through as a number.
        if (n == AskNumberCancelled)
            return std::nullopt;
        if (n != NotANumber)
            return int(n);
    }
}

} // namespace

int HitSerialField(const Tswiadestwo& t, int page, double x, double y)
{
    for (int i = 0; i < t.Fields.size(); ++i)
        if (t.Fields[i].Page == page && Contains(t.Fields[i], x, y))
            return i;
    return -1;
}

// The order of the tests matters: the group's box is tried before the single fields, so pressing
// on a member, or in a gap between members, drags the whole group instead of selecting one field.
// Starting that drag changes nothing on the page, hence the false.
bool SerialDesignerMouseDown(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, int page, double x, double y)
{
    const SelectionRect& box = s.SelectionBox;
    if (s.FieldSelectionMode == FieldSelectionGroup && x >= box.Left && x <= box.Right && y >= box.Top
        && y <= box.Bottom) {
        g.DesignerMouseDown = 1;
        g.DraggedField = 0;
        g.SelectedField = 0;
        s.FieldSelectionMode = FieldSelectionGroupDrag;
        g.GrabPointX = x;
        g.GrabPointY = y;
        return false;
    }
    DisableCommands(g);
    const int hit = HitSerialField(t, page, x, y);
    if (hit >= 0) {
        g.DesignerMouseDown = 1;
        g.DraggedField = hit + 1;
        g.SelectedField = hit + 1;
        s.FieldSelectionMode = FieldSelectionNone;
        ClearSerialFieldSelection(t);
        t.Fields[hit].Selected = 1;
        g.PopupAttached = true;
        g.ModifyEnabled = true;
        g.GrabPointX = x;
        g.GrabPointY = y;
    } else {
        // The box starts with no size at the pressed point; Left and Top stay as this anchor while
        // the moves change only Right and Bottom.
        s.SelectionBox = SelectionRect{x, y, x, y};
        s.FieldSelectionMode = FieldSelectionRubberBand;
        g.DesignerMouseDown = 1;
    }
    return true;
}

// Moves are relative: each shift is measured from the grab point, which then advances to the
// mouse. With a grab at x 10 and moves to 13 and 15, the field goes 3 mm and then 2 mm, 5 in
// total.
bool SerialDesignerMouseMove(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, double x, double y)
{
    if (g.DesignerMouseDown != 1)
        return false;
    const double dx = x - g.GrabPointX;
    const double dy = y - g.GrabPointY;
    if (g.DraggedField != 0 && s.FieldSelectionMode == FieldSelectionNone) {
        // A number beyond the list must not index into it, so such a move is ignored.
        if (g.DraggedField > t.Fields.size())
            return false;
        MoveField(t.Fields[g.DraggedField - 1], dx, dy);
    } else if (s.FieldSelectionMode == FieldSelectionGroupDrag) {
        for (Tpole& f : t.Fields)
            if (f.Selected == 1)
                MoveField(f, dx, dy);
        // The box travels with its members, as the next press is tested against it to decide
        // whether the group is grabbed again.
        s.SelectionBox.Left += dx;
        s.SelectionBox.Right += dx;
        s.SelectionBox.Top += dy;
        s.SelectionBox.Bottom += dy;
    } else if (s.FieldSelectionMode == FieldSelectionRubberBand) {
        s.SelectionBox.Right = x;
        s.SelectionBox.Bottom = y;
        // The grab point plays no part in a rubber band, so this branch leaves before it is
        // updated.
        return true;
    } else {
        return false;
    }
    g.GrabPointX = x;
    g.GrabPointY = y;
    return true;
}

// Sorting waits for the release because DraggedField is a list position: a sort in the middle of a
// drag could leave it naming another field.
bool SerialDesignerMouseUp(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, int page, double x, double y)
{
    if (g.DraggedField != 0 && s.FieldSelectionMode == FieldSelectionNone) {
        // The field still has to cover the way from the last reported move to the point of
        // release.
        if (g.DraggedField <= t.Fields.size())
            MoveField(t.Fields[g.DraggedField - 1], x - g.GrabPointX, y - g.GrabPointY);
        SortSerialFields(t, g.SelectedField);
    } else if (s.FieldSelectionMode == FieldSelectionGroupDrag) {
        s.FieldSelectionMode = FieldSelectionGroup;
        SortSerialFields(t, g.SelectedField);
    } else if (s.FieldSelectionMode == FieldSelectionRubberBand) {
        s.SelectionBox.Right = x;
        s.SelectionBox.Bottom = y;
        s.FieldSelectionMode = FieldSelectionGroup;
        ClearSerialFieldSelection(t);
        // A band may be pulled in any direction. Pulled from (50, 80) to (20, 30), it has Left 50
        // and Right 20, which become left 20, right 50, top 30 and bottom 80 here.
        const double left = std::min(s.SelectionBox.Left, s.SelectionBox.Right);
        const double right = std::max(s.SelectionBox.Left, s.SelectionBox.Right);
        const double top = std::min(s.SelectionBox.Top, s.SelectionBox.Bottom);
        const double bottom = std::max(s.SelectionBox.Top, s.SelectionBox.Bottom);
        bool any = false;
        for (Tpole& f : t.Fields) {
            // Overlapping or merely touching the band is enough; a field need not lie wholly
            // inside. Fields of other pages never join.
            if (f.Page == page && right >= f.Left && left <= f.Right && bottom >= f.Top && top <= f.Bottom) {
                f.Selected = 1;
                any = true;
            }
        }
        SortSerialFields(t, g.SelectedField);
        // A band that caught nothing, such as a plain click on empty paper, must not leave group
        // mode on, or the commands would act on a group without members.
        if (!any) {
            s.FieldSelectionMode = FieldSelectionNone;
            g.SelectedField = 0;
        } else {
            g.ModifyEnabled = true;
            g.PopupAttached = true;
            g.SpacingEnabled = true;
            // The box starts inside out, so the first member's edges replace all four values and
            // later members only widen it. The result fits the members, not the band that was
            // drawn.
            SelectionRect box{1e7, 1e7, -1e7, -1e7};
            for (const Tpole& f : t.Fields) {
                if (f.Selected != 1)
                    continue;
                box.Left = std::min(box.Left, f.Left);
                box.Right = std::max(box.Right, f.Right);
                box.Top = std::min(box.Top, f.Top);
                box.Bottom = std::max(box.Bottom, f.Bottom);
            }
            s.SelectionBox = box;
        }
    }
    g.DesignerMouseDown = 0;
    g.DraggedField = 0;
    return true;
}

// The Selected bytes and the enable flags are left alone here; only the gesture and the selection
// state end.
void SerialDesignerThumbMouseDown(SerialDocState& s, SerialDesigner& g)
{
    g.DesignerMouseDown = 0;
    g.DraggedField = 0;
    g.SelectedField = 0;
    s.FieldSelectionMode = FieldSelectionNone;
}

void ClearSerialFieldSelection(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g)
{
    g.SelectedField = 0;
    s.FieldSelectionMode = FieldSelectionNone;
    ClearSerialFieldSelection(t);
    DisableCommands(g);
}

void ResetSerialDesigner(SerialDocState& s, SerialDesigner& g)
{
    g.DesignerMouseDown = 0;
    g.DraggedField = 0;
    g.SelectedField = 0;
    s.FieldSelectionMode = FieldSelectionNone;
    g.PopupAttached = false;
    g.ModifyEnabled = false;
}

// Members are taken in list order, not by position. With step 10 and tops at 20, 25 and 90, the
// tops become 20, 30 and 40. Bottoms count from the first member's bottom, so every member also
// takes the first one's height. A group of one stays unchanged.
void SpaceSelectedFields(Tswiadestwo& t, int step)
{
    bool first = true;
    double top = 0;
    double bottom = 0;
    int k = 0;
    for (Tpole& f : t.Fields) {
        if (f.Selected != 1)
            continue;
        if (first) {
            first = false;
            top = f.Top;
            bottom = f.Bottom;
            continue;
        }
        ++k;
        f.Top = top + double(k) * step;
        f.Bottom = bottom + double(k) * step;
    }
}

bool DeleteSelectedSerialFields(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g)
{
    if (s.FieldSelectionMode != FieldSelectionGroup) {
        if (g.SelectedField == 0)
            return false;
        DeleteSerialField(t, g.SelectedField - 1);
    } else {
        // Only a group is asked about; a single field goes at once. Any answer but the first
        // leaves the template and the selection as they were.
        if (AskYesNo(Text("Czy na pewno chcesz usunąć zaznaczone pola?")) != AnswerFirst)
            return false;
        // Running from the end keeps the indexes still to be visited valid, as a deletion shifts
        // only the fields behind it.
        for (int i = int(t.Fields.size()) - 1; i >= 0; --i)
            if (t.Fields[i].Selected == 1)
                DeleteSerialField(t, i);
    }
    // The selection goes before the sort, since SelectedField would otherwise still name the
    // deleted field's position.
    ClearSerialFieldSelection(t, s, g);
    SortSerialFields(t, g.SelectedField);
    return true;
}

bool CanModifySerialField(const SerialDocState& s, const SerialDesigner& g)
{
    return g.SelectedField != 0 || s.FieldSelectionMode == FieldSelectionGroup;
}

std::optional<int> AskFieldSpacing()
{
    return AskWhole(Text("Wprowadź odstęp pomiędzy polami względem pierwszego pola (w milimetrach)"),
                    QStringLiteral("10"));
}

std::optional<int> AskSeriesCount()
{
    return AskWhole(Text("Wprowadź ile nowych pól ma zostać utworzonych"), QStringLiteral("2"));
}

void MakeSerialFieldSeries(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, int page, int count)
{
    // The files count the fields in 16 bits: a typed number beyond that
    // would make a template that can no longer be saved.
    count = std::clamp(count, 0, std::max(0, MaxSerialFields - int(t.Fields.size())));
    ClearSerialFieldSelection(t);
    for (int i = 0; i < count; ++i) {
        // Each field 3 mm below the one before; the group dialog that follows
        // spaces them evenly.
        const qint32 index =
            AddSerialField(t, page, DocFieldText, DocSourceAddress, 10, 10 + 14.0 * i, 50, 22 + 11.0 * i);
        t.Fields[index].Selected = 1;
        if (count == 1) {
            g.SelectedField = index + 1;
            s.FieldSelectionMode = FieldSelectionNone;
        }
    }
    // SelectionBox is not set here: DrawSerialFields rebuilds it around the selected fields
    // whenever it draws in group mode.
    if (count >= 2) {
        g.SelectedField = 0;
        s.FieldSelectionMode = FieldSelectionGroup;
        g.PopupAttached = true;
        g.ModifyEnabled = true;
        g.SpacingEnabled = true;
    }
}

// --- the field dialog ---

SerialFieldForm SerialFieldToForm(const Tpole& f, int subjectItems, bool group)
{
    SerialFieldForm form;
    form.Group = group;
    // The horizontal editor must show the point the alignment holds fast, so the alignment is
    // settled first, with a value outside the known range pulled to the nearest one. A centred
    // field from 20 to 65 has its middle at 42.5, shown as 42, with width 45.
    form.Alignment = std::clamp(f.Alignment, DocAlignLeft, DocAlignRight);
    double horizontal = f.Left;
    if (form.Alignment == DocAlignCentre)
        horizontal = (f.Left + f.Right) / 2;
    else if (form.Alignment == DocAlignRight)
        horizontal = f.Right;
    form.Horizontal = EditorValue(horizontal);
    form.Width = EditorValue(f.Right - f.Left);
    form.Vertical = EditorValue(f.Bottom);
    form.Height = EditorValue(f.Bottom - f.Top);
    form.AutoSize = f.AutoSize == 1;
    form.TextMet = f.TextMet.str();
    form.TextNotMet = f.TextNotMet.str();
    form.KindMet = f.KindMet;
    form.KindNotMet = f.KindNotMet;
    form.SourceMet = f.SourceMet;
    form.SourceNotMet = f.SourceNotMet;
    form.Condition = f.Condition;
    form.LineStyleMet = f.LineStyleMet == DocLineDiagonal ? DocLineDiagonal : DocLineHorizontal;
    form.LineStyleNotMet = f.LineStyleNotMet == DocLineDiagonal ? DocLineDiagonal : DocLineHorizontal;
    form.OwnFontMet = f.OwnFontMet;
    form.OwnFontNotMet = f.OwnFontNotMet;
    form.EditFontMet = f.FontMet;
    form.EditFontNotMet = f.FontNotMet;
    // A subject that is no item of the chooser falls back to 0, the automatic choice.
    auto subject = [subjectItems](qint32 s) { return s >= 0 && s < subjectItems ? s : 0; };
    form.GradeSubjectMet = subject(f.GradeSubjectMet);
    form.GradeSubjectNotMet = subject(f.GradeSubjectNotMet);
    // The group's values are overridden last. With no alignment, hidden editors and KindsApply
    // off, ApplySerialFieldForm leaves each member's own position, size and texts alone unless the
    // user brings a control back.
    if (group) {
        form.Alignment = -1;
        form.HorizontalShown = form.WidthShown = form.VerticalShown = form.HeightShown = false;
        form.AutoSizeApplies = false;
        form.KindsApply = false;
    }
    return form;
}

// Without an alignment ApplySerialFieldForm skips the horizontal edges altogether, so a typed
// number would have no effect until one is chosen.
void SerialFormSizeEdited(SerialFieldForm& form, bool widthOrHorizontal)
{
    if (widthOrHorizontal && form.Alignment < 0)
        form.Alignment = DocAlignLeft;
}

void ApplySerialFieldForm(Tpole& f, const SerialFieldForm& form)
{
    if (form.Alignment >= DocAlignLeft && form.Alignment <= DocAlignRight) {
        f.Alignment = form.Alignment;
        const int p = form.Horizontal;
        const int w = form.Width;
        switch (form.Alignment) {
        case DocAlignRight:
            if (form.HorizontalShown)
                f.Left = p - w;
            if (form.WidthShown)
                f.Right = p;
            break;
        // The half width is a whole-number division. Middle 42 and width 45 give Left 42 - 22 = 20
        // and Right 20 + 45 = 65; Right is built from Left so that the full width survives the
        // dropped half.
        case DocAlignCentre:
            if (form.HorizontalShown)
                f.Left = p - w / 2;
            if (form.WidthShown)
                f.Right = f.Left + w;
            break;
        default:
            if (form.HorizontalShown)
                f.Left = p;
            if (form.WidthShown)
                f.Right = f.Left + w;
            break;
        }
    }
    // The vertical position is that of the bottom edge: Vertical 40 and Height 12 put Top at 28
    // and Bottom at 40.
    if (form.VerticalShown)
        f.Top = form.Vertical - form.Height;
    if (form.HeightShown)
        f.Bottom = form.Vertical;
    if (form.AutoSizeApplies)
        f.AutoSize = form.AutoSize ? 1 : 0;
    // From here on everything belongs to the text tab. Leaving early keeps a group's members from
    // all receiving the texts, kinds and fonts of the field that filled the dialog.
    if (!form.KindsApply)
        return;
    f.TextMet = form.TextMet.left(255);
    f.TextNotMet = form.TextNotMet.left(255);
    f.KindMet = form.KindMet;
    f.KindNotMet = form.KindNotMet;
    f.SourceMet = form.SourceMet;
    f.SourceNotMet = form.SourceNotMet;
    f.Condition = form.Condition;
    f.LineStyleMet = form.LineStyleMet;
    f.LineStyleNotMet = form.LineStyleNotMet;
    f.OwnFontMet = form.OwnFontMet;
    f.OwnFontNotMet = form.OwnFontNotMet;
    // The edited font is taken over only with the own-font mark set; otherwise the font stored in
    // the field stays.
    if (form.OwnFontMet == 1)
        f.FontMet = form.EditFontMet;
    if (form.OwnFontNotMet == 1)
        f.FontNotMet = form.EditFontNotMet;
    f.GradeSubjectMet = form.GradeSubjectMet;
    f.GradeSubjectNotMet = form.GradeSubjectNotMet;
}

// A new field enters the template before the dialog is answered, so every run must be followed by
// FinishSerialFieldEdit, which removes it again on a cancel. The returned index holds only as long
// as no field is sorted, added before it or deleted in between. A group is represented by its
// first member in list order.
SerialFieldEdit BeginSerialFieldEdit(Tswiadestwo& t, const SerialDocState& s, int n, int page, double left,
                                     double top, double right, double bottom)
{
    SerialFieldEdit edit;
    edit.Group = s.FieldSelectionMode == FieldSelectionGroup;
    if (edit.Group) {
        for (int i = 0; i < t.Fields.size(); ++i) {
            if (t.Fields[i].Selected == 1) {
                edit.Field = i;
                break;
            }
        }
    } else if (n > 0) {
        edit.Field = n <= t.Fields.size() ? n - 1 : -1;
    } else {
        edit.IsNew = true;
        edit.Field = AddSerialField(t, page, DocFieldText, DocSourceAddress, left, top, right, bottom);
        t.Fields[edit.Field].Selected = 1;
    }
    return edit;
}

void FinishSerialFieldEdit(Tswiadestwo& t, SerialDocState& s, SerialDesigner& g, const SerialFieldEdit& edit,
                           const SerialFieldForm* form)
{
    // A run with nothing to edit carries -1 and ends here, whatever the answer was.
    if (edit.Field < 0 || edit.Field >= t.Fields.size())
        return;
    if (!form) {
        // A cancelled group dialog keeps the group selected; a cancelled single one drops the
        // selection.
        if (edit.Group)
            return;
        if (edit.IsNew)
            DeleteSerialField(t, edit.Field);
        ClearSerialFieldSelection(t, s, g);
        return;
    }
    if (edit.Group) {
        for (Tpole& f : t.Fields)
            if (f.Selected == 1)
                ApplySerialFieldForm(f, *form);
        // Spacing comes after the form, so it overrides the vertical edges the form gave to all
        // but the first member.
        SpaceSelectedFields(t, form->Spacing);
        return;
    }
    ApplySerialFieldForm(t.Fields[edit.Field], *form);
    // The number is set before the sort, which receives it; set afterwards, it would name whatever
    // field had moved to the old position.
    g.SelectedField = edit.Field + 1;
    SortSerialFields(t, g.SelectedField);
    g.PopupAttached = true;
    g.ModifyEnabled = true;
    g.SpacingEnabled = false;
}

QStringList SerialSubjectItems(const ProjectData& d)
{
    QStringList items{Text("Automatycznie"), Text("Zachowanie")};
    // The loop skips Subjects[0], which the fixed second item stands for. Item k from 1 on
    // therefore means Subjects[k - 1], the numbering GetSerialFieldText expects in a field's grade
    // subject, with 0 left for the automatic choice.
    for (int i = 1; i < d.Subjects.size(); ++i)
        items.append(d.Subjects[i].ShortName.str());
    return items;
}

} // namespace quib
