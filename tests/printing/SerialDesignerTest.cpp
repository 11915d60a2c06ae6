/*
 * Exercises the serial document designer from mouse input to printed jobs. The designer tests feed
 * presses, moves and releases to functions that share three objects: the template with its fields
 * and selection marks, a SerialDocState with the selection mode and box, and a SerialDesigner with
 * the held button, the selected field and the enabled commands. The form tests copy a field into
 * dialog values and back, with a Begin and Finish pair around an edit. The printing tests build a
 * small school, run the jobs against a PdfPrintService that writes no files, and check that the
 * screen state comes back afterwards.
 */
#include "printing/SerialDesigner.h"
#include "printing/SerialPrinting.h"

#include "support/core/FixedMetrics.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::FixedMetrics;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;

// Holds four edges, not a position with a size, so the brace lists in the tests read left, top,
// right, bottom.
struct Box {
    double left, top, right, bottom;
};

// Fields keep the order of the list given here. Sorting happens later, for instance when a drag is
// released, so tests can start from an unsorted template.
Tswiadestwo TemplateOf(std::initializer_list<Box> boxes, int page = 1)
{
    Tswiadestwo t;
    for (const Box& b : boxes)
        AddSerialField(t, page, DocFieldText, DocSourceAddress, b.left, b.top, b.right, b.bottom);
    return t;
}

void ExpectBox(const Tpole& f, Box b)
{
    EXPECT_DOUBLE_EQ(f.Left, b.left);
    EXPECT_DOUBLE_EQ(f.Top, b.top);
    EXPECT_DOUBLE_EQ(f.Right, b.right);
    EXPECT_DOUBLE_EQ(f.Bottom, b.bottom);
}

// Returns zero-based indexes in list order, whereas SelectedField and DraggedField count from 1
// and use 0 for none.
QList<int> SelectedOf(const Tswiadestwo& t)
{
    QList<int> out;
    for (int i = 0; i < t.Fields.size(); ++i)
        if (t.Fields[i].Selected)
            out.append(i);
    return out;
}

TEST(SerialDesigner, HitTestTakesTheFirstFieldOfTheCurrentPageEdgesIncluded)
{
    Tswiadestwo t = TemplateOf({{10, 10, 50, 20}, {50, 10, 90, 20}});
    AddSerialField(t, 2, DocFieldText, DocSourceAddress, 0, 0, 200, 200);
    EXPECT_EQ(HitSerialField(t, 1, 50, 15), 0) << "the common edge belongs to the earlier field";
    // The point lies just past the shared edge and exactly on the bottom edge of the second field,
    // so the bottom counts as inside too.
    EXPECT_EQ(HitSerialField(t, 1, 50.01, 20), 1);
    EXPECT_EQ(HitSerialField(t, 1, 10, 10), 0);
    EXPECT_EQ(HitSerialField(t, 1, 95, 15), -1);
    EXPECT_EQ(HitSerialField(t, 2, 95, 15), 2) << "only the fields of the page are hit";
    EXPECT_EQ(HitSerialField(t, 3, 20, 15), -1);
}

TEST(SerialDesigner, DraggingAFieldMovesItKeepingItsSizeAndSortsTheList)
{
    // The dragged field goes above the other one: the list is sorted and the
    // selection follows the field.
    Tswiadestwo t = TemplateOf({{10, 10, 50, 20}, {10, 30, 60, 40}});
    SerialDocState s;
    SerialDesigner g;
    EXPECT_TRUE(SerialDesignerMouseDown(t, s, g, 1, 20, 35));
    // Index 1 is reported as 2, because 0 has to mean that no field is selected.
    EXPECT_EQ(g.SelectedField, 2);
    EXPECT_EQ(g.DraggedField, 2);
    EXPECT_EQ(SelectedOf(t), QList<int>{1});
    EXPECT_TRUE(g.ModifyEnabled);
    EXPECT_TRUE(g.PopupAttached);
    EXPECT_FALSE(g.SpacingEnabled);

    EXPECT_TRUE(SerialDesignerMouseMove(t, s, g, 25, 32)); // 5 right, 3 up
    // Each move shifts the box by the distance from the previous pointer position, not from the
    // press: (20,35) to (25,32) is +5 and -3.
    ExpectBox(t.Fields[1], {15, 27, 65, 37});
    EXPECT_TRUE(SerialDesignerMouseMove(t, s, g, 25, 12)); // 20 up
    // The top is now 7, above the other field's 10, yet the field is still at index 1. Sorting
    // waits for the release, so the dragged index stays valid during the drag.
    ExpectBox(t.Fields[1], {15, 7, 65, 17});
    // The release applies its own last step, 25 to 23, before it sorts. Without that the field
    // would stop at the last reported move.
    EXPECT_TRUE(SerialDesignerMouseUp(t, s, g, 1, 23, 12)); // 2 left of the last move
    ExpectBox(t.Fields[0], {13, 7, 63, 17});
    ExpectBox(t.Fields[1], {10, 10, 50, 20});
    EXPECT_EQ(g.SelectedField, 1) << "the selection follows the sorted field";
    EXPECT_EQ(g.DesignerMouseDown, 0);
    EXPECT_EQ(g.DraggedField, 0);
    EXPECT_FALSE(SerialDesignerMouseMove(t, s, g, 100, 100)) << "no button held";
    ExpectBox(t.Fields[0], {13, 7, 63, 17});
}

TEST(SerialDesigner, RubberBandSelectsTheFieldsItTouchesInEitherDirection)
{
    // Fields: 0 (10..40, 10..20), 1 (60..90, 10..20), 2 (10..40, 50..60), 3 on page 2.
    // A band starts on empty page space.
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        QList<int> selected;
    };
    // The edge case normalises to 40..60 by 20..50 and meets each of the three page 1 fields in a
    // single corner point, which is enough to select them. The page 2 field overlaps the largest
    // band and still stays out, as only fields of the current page count.
    const Case cases[] = {
        {"down-right", 5, 5, 45, 25, {0}},
        {"up-left", 45, 25, 5, 5, {0}},
        {"touching only edges", 60, 50, 40, 20, {0, 1, 2}},
        {"around everything", 0, 0, 200, 200, {0, 1, 2}},
        {"empty space", 45, 30, 55, 45, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tswiadestwo t = TemplateOf({{10, 10, 40, 20}, {60, 10, 90, 20}, {10, 50, 40, 60}});
        AddSerialField(t, 2, DocFieldText, DocSourceAddress, 0, 100, 200, 200); // sorts last
        SerialDocState s;
        SerialDesigner g;
        EXPECT_TRUE(SerialDesignerMouseDown(t, s, g, 1, c.x1, c.y1));
        EXPECT_EQ(s.FieldSelectionMode, FieldSelectionRubberBand);
        SerialDesignerMouseMove(t, s, g, (c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
        // While the button is held, Right follows the pointer even when the band is drawn
        // leftwards: from 45 towards 5 it is 25, less than the starting x. Code that reads the box
        // during a drag can't assume that Left is the smaller edge.
        EXPECT_DOUBLE_EQ(s.SelectionBox.Right, (c.x1 + c.x2) / 2);
        SerialDesignerMouseUp(t, s, g, 1, c.x2, c.y2);
        EXPECT_EQ(SelectedOf(t), c.selected);
        // A band never sets the single selected field, even when it catches just one. That one
        // field forms a group, so the modify command has to look at the mode as well as at
        // SelectedField.
        EXPECT_EQ(g.SelectedField, 0);
        EXPECT_EQ(g.DesignerMouseDown, 0);
        if (c.selected.isEmpty()) {
            EXPECT_EQ(s.FieldSelectionMode, FieldSelectionNone);
            EXPECT_FALSE(g.ModifyEnabled);
            EXPECT_FALSE(g.SpacingEnabled);
        } else {
            EXPECT_EQ(s.FieldSelectionMode, FieldSelectionGroup);
            EXPECT_TRUE(g.ModifyEnabled);
            EXPECT_TRUE(g.PopupAttached);
            EXPECT_TRUE(g.SpacingEnabled);
            EXPECT_TRUE(CanModifySerialField(s, g));
        }
    }
}

TEST(SerialDesigner, TheGroupBoxDragsItsMembersAndAPressOutsideStartsAgain)
{
    Tswiadestwo t = TemplateOf({{10, 10, 40, 20}, {60, 10, 90, 20}, {10, 50, 40, 60}});
    SerialDocState s;
    SerialDesigner g;
    SerialDesignerMouseDown(t, s, g, 1, 0, 0);
    SerialDesignerMouseUp(t, s, g, 1, 95, 25);
    ASSERT_EQ(SelectedOf(t), (QList<int>{0, 1}));
    // On release the band from 0,0 to 95,25 shrinks to the bounds of its members, 10..90 by
    // 10..20. Later presses are tested against these bounds.
    EXPECT_DOUBLE_EQ(s.SelectionBox.Left, 10);
    EXPECT_DOUBLE_EQ(s.SelectionBox.Right, 90);
    EXPECT_DOUBLE_EQ(s.SelectionBox.Top, 10);
    EXPECT_DOUBLE_EQ(s.SelectionBox.Bottom, 20);

    // A press inside the box, between the members, grabs the whole group.
    EXPECT_FALSE(SerialDesignerMouseDown(t, s, g, 1, 50, 15)) << "nothing to redraw yet";
    EXPECT_EQ(s.FieldSelectionMode, FieldSelectionGroupDrag);
    SerialDesignerMouseMove(t, s, g, 55, 45);
    SerialDesignerMouseUp(t, s, g, 1, 55, 45);
    // The group moves by the pointer's distance from 50,15 to 55,45, so +5 and +30. The release
    // repeats the last position and adds nothing.
    ExpectBox(t.Fields[0], {15, 40, 45, 50});
    ExpectBox(t.Fields[1], {65, 40, 95, 50});
    ExpectBox(t.Fields[2], {10, 50, 40, 60}); // not a member
    EXPECT_EQ(s.FieldSelectionMode, FieldSelectionGroup);
    // The box moves along with its members; otherwise the next press would be tested against the
    // old place.
    EXPECT_DOUBLE_EQ(s.SelectionBox.Left, 15);
    EXPECT_DOUBLE_EQ(s.SelectionBox.Top, 40);

    // A press outside the box on a field selects only that field.
    SerialDesignerMouseDown(t, s, g, 1, 20, 58);
    EXPECT_EQ(s.FieldSelectionMode, FieldSelectionNone);
    EXPECT_EQ(SelectedOf(t), QList<int>{2});
    EXPECT_EQ(g.SelectedField, 3);
    EXPECT_FALSE(g.SpacingEnabled);
}

TEST(SerialDesigner, SpacingKeepsTheFirstFieldAndGivesEveryOneItsHeight)
{
    // The selected fields are 5, 8 and 6 high and stand unevenly. The unselected one lies between
    // them in the list and above them on the page, to show that it is skipped and that the list
    // isn't sorted.
    Tswiadestwo t = TemplateOf({{10, 10, 40, 15}, {10, 17, 40, 25}, {50, 0, 90, 5}, {10, 34, 40, 40}});
    for (int i : {0, 1, 3})
        t.Fields[i].Selected = 1;
    SpaceSelectedFields(t, 12);
    ExpectBox(t.Fields[0], {10, 10, 40, 15});
    // The spacing runs from top to top: 10, 22 and 34 for a spacing of 12. Each bottom is the top
    // plus the first field's height of 5, so the old heights of 8 and 6 are lost.
    ExpectBox(t.Fields[1], {10, 22, 40, 27});
    ExpectBox(t.Fields[2], {50, 0, 90, 5});
    ExpectBox(t.Fields[3], {10, 34, 40, 39});
}

TEST(SerialDesigner, ThumbnailsAndKindSwitchesEndTheSelectionWithTheCommands)
{
    Tswiadestwo t = TemplateOf({{10, 10, 40, 20}});
    SerialDocState s;
    SerialDesigner g;
    SerialDesignerMouseDown(t, s, g, 1, 20, 15);
    // The reset gets no template, so it can only clear the mode, the selected field and the
    // commands. The marks inside the fields need ClearSerialFieldSelection, which does take the
    // template.
    ResetSerialDesigner(s, g);
    EXPECT_EQ(g.SelectedField, 0);
    EXPECT_FALSE(g.ModifyEnabled);
    EXPECT_FALSE(g.PopupAttached);
    EXPECT_EQ(t.Fields[0].Selected, 1) << "the marks stay for the next clear";
    EXPECT_FALSE(SerialDesignerMouseMove(t, s, g, 30, 30));
    ClearSerialFieldSelection(t, s, g);
    EXPECT_EQ(t.Fields[0].Selected, 0);

    SerialDesignerMouseDown(t, s, g, 1, 20, 15);
    SerialDesignerThumbMouseDown(s, g);
    // The button was pressed before the thumbnail click and never released, but the click ended
    // the drag, so the move must not shift the field.
    EXPECT_FALSE(SerialDesignerMouseMove(t, s, g, 30, 30));
    ExpectBox(t.Fields[0], {10, 10, 40, 20});
}

TEST(SerialDesigner, DeletingTheSelectionOrAConfirmedGroup)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    Tswiadestwo t = TemplateOf({{10, 30, 40, 40}, {10, 10, 40, 20}, {10, 50, 40, 60}});
    SerialDocState s;
    SerialDesigner g;
    EXPECT_FALSE(DeleteSelectedSerialFields(t, s, g)) << "nothing selected";
    EXPECT_EQ(t.Fields.size(), 3);

    SerialDesignerMouseDown(t, s, g, 1, 20, 35);
    SerialDesignerMouseUp(t, s, g, 1, 20, 35);
    // A single field goes without a question; only the group below asks for confirmation.
    EXPECT_TRUE(DeleteSelectedSerialFields(t, s, g));
    ASSERT_EQ(t.Fields.size(), 2);
    EXPECT_DOUBLE_EQ(t.Fields[0].Top, 10);
    EXPECT_EQ(g.SelectedField, 0);
    EXPECT_FALSE(g.ModifyEnabled);

    // The band from 0,0 to 100,100 catches both remaining fields and makes them a group.
    SerialDesignerMouseDown(t, s, g, 1, 0, 0);
    SerialDesignerMouseUp(t, s, g, 1, 100, 100);
    messages.AnswerNo(QStringLiteral("Czy na pewno chcesz usunąć zaznaczone pola?"));
    EXPECT_FALSE(DeleteSelectedSerialFields(t, s, g));
    EXPECT_EQ(t.Fields.size(), 2);
    EXPECT_EQ(SelectedOf(t), (QList<int>{0, 1})) << "a no keeps the group";
    messages.AnswerYes();
    EXPECT_TRUE(DeleteSelectedSerialFields(t, s, g));
    EXPECT_TRUE(t.Fields.isEmpty());
    EXPECT_EQ(s.FieldSelectionMode, FieldSelectionNone);
}

TEST(SerialFieldSeries, AsksUntilANumberAndMakesASelectedGroup)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // The first answer is no number, so the question comes again and the second answer counts.
    // Cancelling gives nullopt, which callers must tell apart from a number.
    messages.AnswerNumber(QStringLiteral("abc"), QStringLiteral("Wprowadź ile nowych pól ma zostać utworzonych"))
        .AnswerNumber(QStringLiteral("3"));
    EXPECT_EQ(AskSeriesCount(), 3);
    messages.CancelNumber();
    EXPECT_EQ(AskSeriesCount(), std::nullopt);
    messages.AnswerNumber(QStringLiteral("x"), QStringLiteral("Wprowadź odstęp pomiędzy polami"))
        .AnswerNumber(QStringLiteral("7"));
    EXPECT_EQ(AskFieldSpacing(), 7);
    EXPECT_EQ(messages.Calls()[0].defaultText, QStringLiteral("2"));
    EXPECT_EQ(messages.Calls().last().defaultText, QStringLiteral("10"));

    Tswiadestwo t = TemplateOf({{10, 100, 40, 110}});
    t.Fields[0].Selected = 1;
    SerialDocState s;
    SerialDesigner g;
    MakeSerialFieldSeries(t, s, g, 2, 3);
    ASSERT_EQ(t.Fields.size(), 4);
    // The field that was selected before loses its mark, so the group holds just the new ones.
    EXPECT_EQ(SelectedOf(t), (QList<int>{1, 2, 3}));
    ExpectBox(t.Fields[1], {10, 10, 50, 22});
    // The third new field is 6 high while the first is 12, so the fields of a series need not
    // share one height.
    ExpectBox(t.Fields[3], {10, 38, 50, 44});
    EXPECT_EQ(t.Fields[3].Page, 2);
    EXPECT_EQ(s.FieldSelectionMode, FieldSelectionGroup);
    EXPECT_TRUE(g.SpacingEnabled);
    EXPECT_TRUE(CanModifySerialField(s, g));

    Tswiadestwo one;
    SerialDocState s1;
    SerialDesigner g1;
    MakeSerialFieldSeries(one, s1, g1, 1, 1);
    // A series of one becomes a plain single selection, not a group, unlike a band that catches
    // one field.
    EXPECT_EQ(g1.SelectedField, 1);
    EXPECT_EQ(s1.FieldSelectionMode, FieldSelectionNone);
    EXPECT_EQ(one.Fields[0].Selected, 1);

    // No more fields than the files can count.
    Tswiadestwo full;
    full.Fields.resize(MaxSerialFields - 2);
    SerialDocState s2;
    SerialDesigner g2;
    // Only two places are free, so the huge count is cut to 2.
    MakeSerialFieldSeries(full, s2, g2, 1, 2147483);
    EXPECT_EQ(full.Fields.size(), MaxSerialFields);
}

TEST(SerialFieldForm, PositionsAndSizesByAlignment)
{
    struct Case {
        const char* name;
        Box field;
        qint32 alignment;
        int shownHorizontal, shownWidth, shownVertical, shownHeight; // the dialog's first view
        int horizontal, width, vertical, height;                     // confirmed
        Box result;
    };
    // Horizontal is the anchor that the alignment names: the middle (20 + 70) / 2 = 45, the right
    // edge 70 or the left edge 20. Vertical is the bottom edge. On the way back a centre of 45
    // with width 25 gives a left edge of 32.5, rounded up to 33, and the right edge is 33 + 25 =
    // 58, so the typed width survives rounding.
    const Case cases[] = {
        {"centre", {20, 10, 70, 20}, DocAlignCentre, 45, 50, 20, 10, 45, 25, 20, 10, {33, 10, 58, 20}},
        {"right", {20, 10, 70, 20}, DocAlignRight, 70, 50, 20, 10, 120, 40, 20, 10, {80, 10, 120, 20}},
        {"left", {20.4, 12.5, 70.6, 13.5}, DocAlignLeft, 20, 50, 14, 1, 30, 15, 50, 8, {30, 42, 45, 50}},
        {"odd centre width", {0, 0, 10, 10}, DocAlignCentre, 5, 10, 10, 10, 50, 15, 10, 10, {43, 0, 58, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tswiadestwo t = TemplateOf({c.field});
        Tpole& f = t.Fields[0];
        f.Alignment = c.alignment;
        SerialFieldForm form = SerialFieldToForm(f, 3, false);
        EXPECT_EQ(form.Alignment, c.alignment);
        EXPECT_EQ(form.Horizontal, c.shownHorizontal);
        // The width is rounded from the unrounded difference: 70.6 - 20.4 = 50.2 gives 50, whereas
        // subtracting rounded edges, 71 - 20, would give 51.
        EXPECT_EQ(form.Width, c.shownWidth);
        EXPECT_EQ(form.Vertical, c.shownVertical);
        EXPECT_EQ(form.Height, c.shownHeight);
        form.Horizontal = c.horizontal;
        form.Width = c.width;
        form.Vertical = c.vertical;
        form.Height = c.height;
        ApplySerialFieldForm(f, form);
        ExpectBox(f, c.result);
        EXPECT_EQ(f.Alignment, c.alignment);
    }
}

TEST(SerialFieldForm, EdgesOutsideTheEditorsRangeShowClamped)
{
    // The height is 1e300 minus a NaN, which is NaN again. Ordinary comparisons with NaN are
    // false, so a plain minimum and maximum may let it through, and converting it to int is
    // undefined; the form has to turn it into 0 explicitly.
    Tswiadestwo t = TemplateOf({{-5, std::nan(""), 20000, 1e300}});
    const SerialFieldForm form = SerialFieldToForm(t.Fields[0], 3, false);
    EXPECT_EQ(form.Horizontal, 0);
    EXPECT_EQ(form.Width, FieldEditorMax);
    EXPECT_EQ(form.Vertical, FieldEditorMax);
    EXPECT_EQ(form.Height, 0);
}

TEST(SerialFieldForm, TextsKindsFontsAndSubjectsGoBackToTheField)
{
    Tswiadestwo t = TemplateOf({{10, 10, 50, 20}});
    Tpole& f = t.Fields[0];
    f.GradeSubjectMet = 7; // beyond the chooser's items
    f.GradeSubjectNotMet = 2;
    f.FontNotMet.Color = 0x112233;
    SerialFieldForm form = SerialFieldToForm(f, 4, false);
    // With 4 passed to SerialFieldToForm, subject 7 shows as 0 while 2 is kept.
    EXPECT_EQ(form.GradeSubjectMet, 0);
    EXPECT_EQ(form.GradeSubjectNotMet, 2);
    EXPECT_EQ(form.EditFontNotMet.Color, 0x112233);
    EXPECT_TRUE(form.AutoSize);

    form.TextMet = QString(300, QLatin1Char('a'));
    form.TextNotMet = QStringLiteral("brak");
    form.KindMet = DocFieldData;
    form.KindNotMet = DocFieldLine;
    form.SourceMet = DocSourceGradeWords;
    form.Condition = DocConditionFemale;
    form.LineStyleNotMet = DocLineDiagonal;
    form.GradeSubjectMet = 3;
    form.AutoSize = false;
    form.EditFontMet.Color = 0xFF;
    form.EditFontMet.Bold = 1;
    form.OwnFontMet = 1;
    form.EditFontNotMet.Color = 0xFF00;
    form.OwnFontNotMet = 0; // the not-met font stays until the document font changes
    ApplySerialFieldForm(f, form);
    // The field holds at most 255 characters, so the 300 typed are cut without an error.
    EXPECT_EQ(f.TextMet.str().size(), 255);
    EXPECT_EQ(f.TextNotMet.str(), QStringLiteral("brak"));
    EXPECT_EQ(f.KindMet, DocFieldData);
    EXPECT_EQ(f.KindNotMet, DocFieldLine);
    EXPECT_EQ(f.SourceMet, DocSourceGradeWords);
    EXPECT_EQ(f.Condition, DocConditionFemale);
    EXPECT_EQ(f.LineStyleNotMet, DocLineDiagonal);
    EXPECT_EQ(f.GradeSubjectMet, 3);
    EXPECT_EQ(f.AutoSize, 0);
    EXPECT_EQ(f.FontMet.Color, 0xFF);
    EXPECT_EQ(f.FontMet.Bold, 1);
    EXPECT_EQ(f.OwnFontMet, 1);
    // The edited colour 0xFF00 is ignored because the own-font flag is off, while the met font
    // above was taken over with its flag on.
    EXPECT_EQ(f.FontNotMet.Color, 0x112233);
}

TEST(SerialFieldEdit, GroupEditWithOnlyTheWidthRevealed)
{
    // Three selected fields, centre-aligned, auto-fitted; the dialog shows
    // the first; only the width editor is revealed and 30 typed.
    Tswiadestwo t = TemplateOf({{20, 10, 60, 22}, {30, 40, 50, 45}, {15, 70, 25, 80}});
    for (Tpole& f : t.Fields) {
        f.Alignment = DocAlignCentre;
        f.Selected = 1;
        f.TextMet = QStringLiteral("stary");
    }
    SerialDocState s;
    s.FieldSelectionMode = FieldSelectionGroup;
    SerialDesigner g;
    const SerialFieldEdit edit = BeginSerialFieldEdit(t, s, 0, 1, 10, 10, 100, 20);
    EXPECT_TRUE(edit.Group);
    EXPECT_EQ(edit.Field, 0);
    EXPECT_EQ(t.Fields.size(), 3) << "no new field in group mode";
    SerialFieldForm form = SerialFieldToForm(t.Fields[edit.Field], 3, true);
    // No alignment is chosen at first in group mode, since the dialog can't speak for several
    // fields. The values of the first field fill the editors, but they apply only once revealed.
    EXPECT_EQ(form.Alignment, -1);
    EXPECT_FALSE(form.WidthShown);
    EXPECT_FALSE(form.KindsApply);
    EXPECT_FALSE(form.AutoSizeApplies);
    form.TextMet = QStringLiteral("nowy"); // covered: not applied

    form.WidthShown = true;
    form.Width = 30;
    form.AutoSize = false;
    form.AutoSizeApplies = true;
    // Editing a size needs an anchor to work from, so an alignment still at -1 becomes left. The
    // width then grows from each field's left edge.
    SerialFormSizeEdited(form, true);
    EXPECT_EQ(form.Alignment, DocAlignLeft);
    FinishSerialFieldEdit(t, s, g, edit, &form);
    ExpectBox(t.Fields[0], {20, 10, 50, 22});
    // The left edge stays 30 and the width becomes 30. The top and height change too, although
    // only the width was revealed: the tops run 10, 20, 30 with the first field's height of 12,
    // the same layout SpaceSelectedFields gives for a spacing of 10.
    ExpectBox(t.Fields[1], {30, 20, 60, 32});
    ExpectBox(t.Fields[2], {15, 30, 45, 42});
    for (const Tpole& f : t.Fields) {
        EXPECT_EQ(f.Alignment, DocAlignLeft);
        EXPECT_EQ(f.AutoSize, 0);
        EXPECT_EQ(f.TextMet.str(), QStringLiteral("stary"));
        EXPECT_EQ(f.Selected, 1);
    }
    EXPECT_EQ(s.FieldSelectionMode, FieldSelectionGroup);

    // Anuluj in group mode changes nothing.
    const Tswiadestwo before = t;
    FinishSerialFieldEdit(t, s, g, BeginSerialFieldEdit(t, s, 0, 1, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(t, before);
}

TEST(SerialFieldEdit, ANewFieldIsKeptOnOkAndGoesOnAnuluj)
{
    Tswiadestwo t = TemplateOf({{10, 50, 40, 60}});
    const Tswiadestwo before = t;
    SerialDocState s;
    SerialDesigner g;
    SerialFieldEdit edit = BeginSerialFieldEdit(t, s, 0, 1, 10, 10, 100, 20);
    EXPECT_TRUE(edit.IsNew);
    ASSERT_EQ(t.Fields.size(), 2);
    // Begin adds the field to the template and marks it at once, so each Begin needs its Finish:
    // without a form a new field is taken out again.
    EXPECT_EQ(t.Fields[1].Selected, 1);
    FinishSerialFieldEdit(t, s, g, edit, nullptr);
    EXPECT_EQ(t, before);
    EXPECT_FALSE(g.ModifyEnabled);

    edit = BeginSerialFieldEdit(t, s, 0, 1, 10, 10, 100, 20);
    SerialFieldForm form = SerialFieldToForm(t.Fields[edit.Field], 3, false);
    FinishSerialFieldEdit(t, s, g, edit, &form);
    ASSERT_EQ(t.Fields.size(), 2);
    EXPECT_DOUBLE_EQ(t.Fields[0].Top, 10) << "sorted to the front";
    EXPECT_EQ(g.SelectedField, 1);
    EXPECT_TRUE(g.ModifyEnabled);
    EXPECT_TRUE(g.PopupAttached);
    EXPECT_FALSE(g.SpacingEnabled);

    // Changing an existing field and cancelling keeps it.
    edit = BeginSerialFieldEdit(t, s, 2, 1, 0, 0, 0, 0);
    // The 2 passed as the selected field counts from 1 and means index 1. A nonzero number outside
    // group mode edits that field, while 0 creates one from the given box.
    EXPECT_FALSE(edit.IsNew);
    EXPECT_EQ(edit.Field, 1);
    FinishSerialFieldEdit(t, s, g, edit, nullptr);
    EXPECT_EQ(t.Fields.size(), 2);
    // Cancelling keeps the field but still ends the selection.
    EXPECT_EQ(g.SelectedField, 0);
}

// --- printing ---

// Three students; the second has no grade in Matematyka, so a grade field
// stops her document.
ProjectData PrintSchool()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).StandardGradeScales();
    f.Student(QStringLiteral("Jan"), QStringLiteral("Kowalski"), 0, 0, SexMale).Grade(1, QStringLiteral("4"));
    f.Student(QStringLiteral("Anna"), QStringLiteral("Nowak"), 0, 0, SexFemale).Grade(1, QStringLiteral("x"));
    f.Student(QStringLiteral("Ewa"), QStringLiteral("Lis"), 0, 0, SexFemale).Grade(1, QStringLiteral("5"));
    f.Template(QStringLiteral("wzór"), 2);
    ProjectData d = f.Build();
    // The name field is alone on page 1 and the grade field alone on page 2, so a missing grade
    // can only show up while page 2 is built.
    AddSerialField(d.DocTemplate, 1, DocFieldData, DocSourceFirstAndSurname, 10, 10, 100, 20);
    AddSerialField(d.DocTemplate, 2, DocFieldData, DocSourceGradeWords, 10, 10, 100, 20);
    d.DocTemplate.Fields[1].GradeSubjectMet = 2;
    return d;
}

// Members are built in the order written and destroyed in reverse. The message service, the folder
// and the metrics therefore have to stand before the members that take them.
class SerialPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Jobs are still recorded for the tests to inspect, but no PDF is written.
        printer.SetWriteFiles(false);
    }
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
    QTemporaryDir folder;
    PdfPrintService printer{folder.path()};
    FixedMetrics metrics;
    PageDocument document{metrics};
    SerialDocState s;
    SerialDesigner g;
    int refreshes = 0;
    std::function<void()> refresh = [this] { ++refreshes; };
};

TEST_F(SerialPrintingTest, OneJobPerStudentUntilADocumentError)
{
    ProjectData d = PrintSchool();
    // The screen shows Ewa on page 2 while printing starts with Jan and stops at Anna, so
    // leftovers of either student would show in the checks below.
    d.DocDataRange = {0, 1, 2};
    d.DocDataPos = 2;
    d.DocTemplate.Fields[0].Selected = 1;
    g.SelectedField = 1;
    BuildSerialDocument(d, s, document);
    document.SetCurrentPage(2);

    EXPECT_EQ(PrintSerialJobs(d, s, g, document, printer, refresh), DocErrorNoGrade);
    ASSERT_EQ(printer.Jobs().size(), 1) << "only the first student's document";
    // One job covers both pages of the student's document.
    EXPECT_EQ(printer.Jobs()[0].From, 1);
    EXPECT_EQ(printer.Jobs()[0].To, 2);
    EXPECT_EQ(printer.Jobs()[0].Title, SerialDocumentTitle);
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Brak oceny w dokumencie seryjnym - Drukowanie przerwane.\n"
                                            "Popraw pole i ponów próbę drukowania.")});
    EXPECT_EQ(d.DocDataPos, 2);
    EXPECT_EQ(document.CurrentPage(), 2);
    EXPECT_FALSE(s.Printing);
    EXPECT_EQ(g.SelectedField, 0);
    EXPECT_EQ(d.DocTemplate.Fields[0].Selected, 0);
    // The screen view is the shown student's again.
    EXPECT_EQ(d.DocTemplate.Fields[0].TextMet.str(), QStringLiteral("Ewa Lis"));

    messages.ClearCalls();
    d.DocDataRange = {2, 0};
    EXPECT_EQ(PrintSerialJobs(d, s, g, document, printer, refresh), DocErrorNone);
    // The recorded jobs add up over both calls: one from before and two new ones for Ewa and Jan.
    // Anna isn't in the range, so no error stops the run.
    ASSERT_EQ(printer.Jobs().size(), 3);
    EXPECT_TRUE(messages.Calls().isEmpty());
    // One print command for every chosen student: a file gets them all.
    EXPECT_NE(printer.Jobs()[1].Command, 0);
    EXPECT_EQ(printer.Jobs()[2].Command, printer.Jobs()[1].Command);
    EXPECT_NE(printer.Jobs()[0].Command, printer.Jobs()[1].Command) << "each print its own command";
}

TEST_F(SerialPrintingTest, WithoutChosenStudentsNothingIsPrinted)
{
    ProjectData d = PrintSchool();
    EXPECT_EQ(PrintSerialJobs(d, s, g, document, printer, refresh), DocErrorNoData);
    EXPECT_TRUE(printer.Jobs().isEmpty());
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Brak danych dla dokumentu seryjnego - Drukowanie przerwane.\nNaciśnij "
                                            "przycisk Zakres danych i wybierz ucznia lub kilku uczniów dla których "
                                            "ma zostać wydrukowany dokument.")});
}

TEST_F(SerialPrintingTest, TheCurrentPageAloneOrItsErrorMessage)
{
    ProjectData d = PrintSchool();
    d.DocTemplate.Pages = 4;
    d.DocDataRange = {0, 1};
    BuildSerialDocument(d, s, document);
    document.SetCurrentPage(2);
    EXPECT_EQ(PrintSerialCurrentPage(d, s, g, document, printer, refresh), DocErrorNone);
    // Two students are in the range, but only the shown one is printed, and only page 2 of the
    // four.
    ASSERT_EQ(printer.Jobs().size(), 1);
    EXPECT_EQ(printer.Jobs()[0].From, 2);
    EXPECT_EQ(printer.Jobs()[0].To, 2);
    EXPECT_EQ(document.CurrentPage(), 2);
    EXPECT_FALSE(document.Page(2).Ops.isEmpty()) << "drawn again for the screen";

    d.DocDataPos = 1;
    // Position 1 is Anna, whose missing grade is on the current page. The error comes before a job
    // is added, so the count stays at 1.
    EXPECT_EQ(PrintSerialCurrentPage(d, s, g, document, printer, refresh), DocErrorNoGrade);
    EXPECT_EQ(printer.Jobs().size(), 1);
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_FALSE(s.Printing);
    EXPECT_FALSE(document.Page(2).Ops.isEmpty()) << "the screen view with its marked field";
}

} // namespace
} // namespace quib
