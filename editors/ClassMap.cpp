/*
 * Draws the map of classes, one row of boxes for each cohort, and turns mouse input on it into
 * selection, panning and range changes. ProjectData holds the cohorts, the current class and the
 * map's mode, while ClassMapState holds scroll offsets, extents and the state of a drag. A press
 * picks a class or starts a pan, moves then pan the map or stretch the range, and a release ends
 * both. Drawing also refreshes the extents, which the scroll bars and the panning limits rely on.
 * Loop indices and the c and k parameters count from 0, but CurrentCohort, CurrentClass,
 * ClassPosition and the range fields count from 1.
 */
#include "editors/ClassMap.h"

#include "school/Messages.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quib {

namespace {

// Windows colour references are BBGGRR.
constexpr QColor Ref(quint32 ref) { return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF)); }

// The numbers are colour references with red in the lowest byte: 14089421 is 0xD6FCCD, so red 205,
// green 252 and blue 214.
const QColor ShadowFill = Ref(15921906);
const QColor SelectedFill = Ref(14089421);
const QColor PlainFill = Ref(15263976);
const QColor RangeFill = Ref(15466208);
const QColor SameCohortFill = Ref(13684944);
const QColor ChosenCohortFill = Ref(15203809);

// Takes indices from 0 and gives null for a place with no class, so callers may pass CurrentClass
// - 1 unchecked even when it comes to -1. The pointer leads into d and lasts only as long as that
// list is left unchanged.
const Tklasa* EntryAt(const ProjectData& d, int c, int k)
{
    if (c < 0 || c >= d.Cohorts.size() || k < 0 || k >= d.Cohorts[c].size())
        return nullptr;
    return &d.Cohorts[c][k];
}

QFont LabelFont(int pointSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(pointSize);
    return font;
}

// A rectangle as the map's canvas draws it: from (x1, y1) up to but not
// including (x2, y2), outlined with the pen and filled with the brush.
void Rectangle(QPainter& p, int x1, int y1, int x2, int y2)
{
    // With a one-pixel pen drawRect covers one pixel more than the width it is given, hence the -
    // 1: x1 = 0 and x2 = 40 paint the columns 0 to 39.
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

} // namespace

// Indexed by a class's School. Some colours occur twice: entries 0 and 11 are the same, and so are
// 4 and 13.
const std::array<QColor, 16> SchoolColours = {
    Ref(32768),    Ref(16711680), Ref(255),     Ref(65535),   Ref(32896),    Ref(0),
    Ref(8421376),  Ref(8388736),  Ref(16744448), Ref(16776960), Ref(8454016), Ref(32768),
    Ref(8421440),  Ref(32896),    Ref(16512),   Ref(33023),
};

// The one place where indices become bitmap coordinates. Drawing and hit testing both use it, so a
// box is hit where it is seen. The scroll offsets are added, so a map moved left or up has
// negative ones.
QPoint ClassBoxOrigin(const ClassMapState& s, int c, int k)
{
    return {s.ClassMapScrollX + ClassBoxStepX * k, s.ClassMapScrollY + ClassBoxStepY * c + ClassMapTop};
}

// All four comparisons are strict, so a point with the origin's own x or y misses. The box is
// tested where it lies unshifted, even if it is drawn with a Shift.
bool InClassBox(QPoint origin, int x, int y)
{
    return origin.x() < x && x < origin.x() + ClassBoxWidth && origin.y() < y && y < origin.y() + ClassBoxHeight;
}

// Finds only boxes that hold a class, so the position returned, less 1, is a valid index into
// Cohorts.
std::optional<ClassPosition> HitClassBox(const ProjectData& d, const ClassMapState& s, int x, int y)
{
    for (int c = 0; c < d.Cohorts.size(); ++c) {
        for (int k = 0; k < d.Cohorts[c].size(); ++k) {
            if (InClassBox(ClassBoxOrigin(s, c, k), x, y))
                return ClassPosition{c + 1, k + 1};
        }
    }
    return std::nullopt;
}

// Unlike HitClassBox, this also answers for places in a row where the cohort has no class, so a
// range can be dragged past the end of a short cohort. The result may therefore name a class that
// does not exist and must not be used as an index unchecked.
std::optional<ClassPosition> HitBoxPosition(const ProjectData& d, const ClassMapState& s, int x, int y)
{
    for (int c = 0; c < d.Cohorts.size(); ++c) {
        for (int k = 0; k <= MaxClassesPerCohort; ++k) {
            if (InClassBox(ClassBoxOrigin(s, c, k), x, y))
                return ClassPosition{c + 1, k + 1};
        }
    }
    return std::nullopt;
}

// Decides a box's look without drawing it, so that ComputeClassMapExtents and DrawClassMap agree
// on the shift. The selected class goes before the range, and the range before the current
// cohort's colour. The range limits must have been normalised before the call, as only the Min and
// Max fields are read.
ClassBoxLook ClassBoxLookOf(const ProjectData& d, const ClassMapState& s, const ClassMapDrawOptions& o, int c, int k)
{
    ClassBoxLook look;
    const bool selected = c + 1 == d.CurrentCohort && k + 1 == d.CurrentClass;
    bool inRange = false;
    if (selected) {
        look.Fill = SelectedFill;
        look.Shift = PressedShift;
    } else {
        look.Fill = PlainFill;
        if (s.ClassRangeShown && c + 1 >= s.ClassRangeMinCohort && c + 1 <= s.ClassRangeMaxCohort
            && k + 1 >= s.ClassRangeMinClass && k + 1 <= s.ClassRangeMaxClass) {
            look.Fill = RangeFill;
            inRange = true;
        }
    }
    if (c + 1 == d.CurrentCohort && !selected && !inRange) {
        if (d.ClassMapMode != 0 && o.ChosenCohortScope) {
            look.Fill = ChosenCohortFill;
            look.Shift = PressedShift;
        } else {
            look.Fill = SameCohortFill;
        }
    }
    // In mode 1, while a class is being picked, all of the above is overruled: selection, range
    // and cohort leave no mark. This has to come after them.
    if (d.ClassMapMode == 1) {
        look.Fill = PlainFill;
        look.Shift = 0;
    }
    const Tklasa* entry = EntryAt(d, c, k);
    if (o.SchoolFrames && d.ClassMapMode == 0 && entry) {
        look.SchoolFrame = true;
        // A School outside the table takes the nearest end, so 20 gets the colour of entry 15.
        look.FrameColour = SchoolColours[std::size_t(std::clamp(entry->School, 0, int(SchoolColours.size()) - 1))];
    }
    // The school frame needs mode 0 and hatching any other mode, so a box never has both.
    look.Hatched = d.ClassMapMode != 0 && entry && entry->IsElectiveGroup != 0;
    return look;
}

// A drag may run in any direction from its anchor: anchor cohort 3, class 2 and corner cohort 1,
// class 4 give cohorts 1 to 3 and classes 2 to 4. The anchor and corner stay as they are, so the
// drag can go on.
void NormaliseClassRange(ClassMapState& s)
{
    s.ClassRangeMinCohort = std::min(s.ClassRangeAnchorCohort, s.ClassRangeCornerCohort);
    s.ClassRangeMaxCohort = std::max(s.ClassRangeAnchorCohort, s.ClassRangeCornerCohort);
    s.ClassRangeMinClass = std::min(s.ClassRangeAnchorClass, s.ClassRangeCornerClass);
    s.ClassRangeMaxClass = std::max(s.ClassRangeAnchorClass, s.ClassRangeCornerClass);
}

// Gives the same extents as DrawClassMap, for when they are needed without a bitmap. The formulas
// in the two must be changed together. Scroll offsets are left out, so panning does not alter the
// extents. The range limits are used as they stand, without normalising.
void ComputeClassMapExtents(const ProjectData& d, ClassMapState& s, const ClassMapDrawOptions& o)
{
    s.ClassMapExtentX = 0;
    s.ClassMapExtentY = 0;
    for (int c = 0; c < d.Cohorts.size(); ++c) {
        for (int k = 0; k < d.Cohorts[c].size(); ++k) {
            const int shift = ClassBoxLookOf(d, s, o, c, k).Shift;
            s.ClassMapExtentX = std::max(s.ClassMapExtentX, ClassBoxStepX * k + shift + 43);
            s.ClassMapExtentY = std::max(s.ClassMapExtentY, ClassBoxStepY * c + shift + 41);
        }
    }
}

QString ClassBoxLabel(const ProjectData& d, int c, int k)
{
    const Tklasa* entry = EntryAt(d, c, k);
    if (!entry)
        return {};
    // With the symbol "a" in the first cohort, a class reads "1a" and an elective group "a kl.1".
    if (entry->IsElectiveGroup != 0)
        return entry->Symbol.str() + QStringLiteral(" kl.") + QString::number(c + 1);
    return QString::number(c + 1) + entry->Symbol.str();
}

QString CutLabel(const QString& text, const std::function<int(const QString&)>& measure, int width)
{
    if (measure(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    // The text is known to be too wide here, so one character goes before the first measurement.
    // If nothing fits, the dots alone are returned, even where they are wider than the width.
    do {
        cut.chop(1);
    } while (!cut.isEmpty() && measure(cut + dots) > width);
    return cut + dots;
}

void DrawClassMap(QImage& bitmap, const ProjectData& d, ClassMapState& s, const ClassMapDrawOptions& o)
{
    bitmap.fill(Qt::white);
    s.ClassMapExtentX = 0;
    s.ClassMapExtentY = 0;
    // ClassBoxLookOf reads the limits, while MoveOnClassMap updates only the corner, so this must
    // come before the loop.
    if (s.ClassRangeShown)
        NormaliseClassRange(s);

    QPainter p(&bitmap);
    const QFont font8 = LabelFont(8);
    const QFont font7 = LabelFont(7);
    // Measured for the bitmap, so that the widths match the text painted on it.
    const QFontMetrics metrics8(font8, &bitmap);
    const QFontMetrics metrics7(font7, &bitmap);
    const auto measure = [&metrics8](const QString& t) { return metrics8.horizontalAdvance(t); };
    // Everything a box draws (shadow, shifted frame, labels cut to 33 pixels
    // about its middle) lies within its step, a few pixels either way.
    constexpr int BoxMargin = 10;
    const QRect bounds = bitmap.rect();

    for (int c = 0; c < d.Cohorts.size(); ++c) {
        for (int k = 0; k < d.Cohorts[c].size(); ++k) {
            const Tklasa& entry = d.Cohorts[c][k];
            const QPoint o0 = ClassBoxOrigin(s, c, k);
            const int x0 = o0.x();
            const int y0 = o0.y();

            const ClassBoxLook look = ClassBoxLookOf(d, s, o, c, k);
            const int sh = look.Shift;
            // Stands before the test that skips boxes out of view: the extents must cover the
            // whole map, or the scroll range would shrink to what is visible.
            s.ClassMapExtentX = std::max(s.ClassMapExtentX, ClassBoxStepX * k + sh + 43);
            s.ClassMapExtentY = std::max(s.ClassMapExtentY, ClassBoxStepY * c + sh + 41);
            // A box wholly outside the bitmap leaves no pixel in it: its
            // label is neither cut nor drawn (a large school has a thousand).
            if (!bounds.intersects(QRect(x0 - BoxMargin, y0 - BoxMargin, ClassBoxStepX + 2 * BoxMargin,
                                         ClassBoxStepY + 2 * BoxMargin)))
                continue;

            // Painted from back to front: shadow, box, school frame, hatching, text. The shadow
            // stays put while the box moves by its shift, so a pressed box covers more of it.
            p.setPen(QColor(Qt::lightGray));
            p.setBrush(ShadowFill);
            Rectangle(p, x0 + 3, y0 + 3, x0 + 43, y0 + 33);

            p.setPen(Qt::black);
            p.setBrush(look.Fill);
            Rectangle(p, x0 + sh, y0 + sh, x0 + sh + ClassBoxWidth, y0 + sh + ClassBoxHeight);
            if (look.SchoolFrame) {
                p.setPen(look.FrameColour);
                Rectangle(p, x0 + sh + 2, y0 + sh + 2, x0 + sh + 38, y0 + sh + 28);
                p.setPen(Qt::black);
            }
            if (look.Hatched) {
                // The pattern leaves the gaps between its lines unpainted, so the fill drawn
                // before still shows through.
                p.setBrush(QBrush(Qt::gray, Qt::DiagCrossPattern));
                Rectangle(p, x0 + sh, y0 + sh, x0 + sh + ClassBoxWidth, y0 + sh + ClassBoxHeight);
            }

            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.setFont(font8);
            const QString label = CutLabel(ClassBoxLabel(d, c, k), measure);
            const int w = metrics8.horizontalAdvance(label);
            const int h = metrics8.height();
            // 20 is the middle of the box, halfway between the frame's edges at 2 and 38.
            const int x = x0 + sh + 20 - w / 2;
            if (entry.IsElectiveGroup == 0) {
                // drawText takes the baseline, so the ascent is added to the wanted top. A height
                // of 14 puts the top at 13 - 7 = 6 below the box's own.
                p.drawText(x, y0 + sh + 13 - h / 2 + metrics8.ascent(), label);
            } else {
                p.drawText(x, y0 + sh + 2 + metrics8.ascent(), label);
                p.setFont(font7);
                const QString word = QStringLiteral("fakultet");
                const int w7 = metrics7.horizontalAdvance(word);
                // The second line is placed by its lower edge, 27 below the top of the box, and
                // the label above it by its upper edge.
                p.drawText(x0 + sh + 20 - w7 / 2, y0 + sh + 27 - metrics7.height() + metrics7.ascent(), word);
            }
        }
    }
}

// The maximum is the part of the map that does not fit: an extent of 500 in a width of 300 gives
// 200. An exact fit still counts as enabled, with a maximum of 0.
ClassMapScrollBars ClassMapScrollRanges(const ClassMapState& s, int width, int height)
{
    ClassMapScrollBars bars;
    const int h = s.ClassMapExtentX - width;
    const int v = s.ClassMapExtentY - height;
    bars.HorizontalEnabled = h >= 0;
    bars.HorizontalMaximum = std::max(h, 0);
    bars.VerticalEnabled = v >= 0;
    bars.VerticalMaximum = std::max(v, 0);
    return bars;
}

// Needs extents that are up to date, from DrawClassMap or ComputeClassMapExtents. With a box of
// 300, a map of 500 may have offsets from -200 to 0, while a map of 200 may be moved about within
// 0 to 100. Choosing the branch by size keeps the lower limit from exceeding the upper, which
// std::clamp requires.
void PanClassMap(ClassMapState& s, int dx, int dy, int width, int height)
{
    auto clampAxis = [](int offset, int box, int extent) {
        return box >= extent ? std::clamp(offset, 0, box - extent) : std::clamp(offset, box - extent, 0);
    };
    s.ClassMapScrollX = clampAxis(s.ClassMapScrollX + dx, width, s.ClassMapExtentX);
    s.ClassMapScrollY = clampAxis(s.ClassMapScrollY + dy, height, s.ClassMapExtentY);
}

// Handles a press by mode. In mode 1 the right button cancels before anything is changed, a press
// on a class picks it, and mode 2 then tells ReleaseClassMap that a pick was made. In other modes
// a press on a box selects it and arms a range drag. A press beside the boxes starts a pan in any
// mode and leaves the selection alone.
ClassMapPress PressClassMap(ProjectData& d, ClassMapState& s, bool rightButton, int x, int y)
{
    ClassMapPress press;
    if (d.ClassMapMode == 1 && rightButton) {
        press.Result = ClassMapPressResult::PickCancelled;
        return press;
    }
    // Kept because the selection is overwritten before it is known whether the pick stands; it
    // also serves to tell whether the selection changed.
    const ClassPosition before{d.CurrentCohort, d.CurrentClass};
    s.ClassBoxPressed = false;
    const std::optional<ClassPosition> hit = HitClassBox(d, s, x, y);
    if (!hit) {
        s.ClassMapPanStartX = x;
        s.ClassMapPanStartY = y;
        s.ClassMapPanning = true;
        press.Result = ClassMapPressResult::PanStarted;
        return press;
    }
    d.CurrentCohort = hit->Cohort;
    d.CurrentClass = hit->ClassIndex;
    if (d.ClassMapMode == 1) {
        if (d.Cohorts[hit->Cohort - 1][hit->ClassIndex - 1].IsElectiveGroup != 0) {
            ShowMessageOk(QStringLiteral("Nie można wybrać fakultetu."));
            s.ClassMapPanning = false;
            // The refused group is the current class while the message is shown; the former
            // selection returns only after the call.
            d.CurrentCohort = before.Cohort;
            d.CurrentClass = before.ClassIndex;
            press.Result = ClassMapPressResult::PickRefused;
        } else {
            d.ClassMapMode = 2;
            press.Result = ClassMapPressResult::PickMade;
        }
        return press;
    }
    s.ClassBoxPressed = true;
    s.ClassRangeDragArmed = true;
    s.ClassRangeAnchorCohort = hit->Cohort;
    s.ClassRangeAnchorClass = hit->ClassIndex;
    // The drag is only armed: the old range disappears, and a new one appears once the pointer
    // reaches another box, so a plain click leaves none.
    s.ClassRangeShown = false;
    press.Result = ClassMapPressResult::BoxPressed;
    press.SelectionChanged = !(before == *hit);
    return press;
}

ClassMapMove MoveOnClassMap(const ProjectData& d, ClassMapState& s, bool leftOnly, int x, int y, int width,
                            int height)
{
    ClassMapMove move;
    if (s.ClassMapPanning) {
        // Any other button state ends the pan, which also covers a release that never reached
        // ReleaseClassMap.
        if (!leftOnly) {
            s.ClassMapPanning = false;
            s.ClassRangeDragArmed = false;
            move.Redraw = true;
            return move;
        }
        PanClassMap(s, x - s.ClassMapPanStartX, y - s.ClassMapPanStartY, width, height);
        // Each step is measured from the last pointer position, as PanClassMap adds it to the
        // current offset. Movement beyond a limit is not saved up, so the map follows at once when
        // the pointer turns back.
        s.ClassMapPanStartX = x;
        s.ClassMapPanStartY = y;
        move.Redraw = true;
        move.ScrollBarsMoved = true;
    }
    if (s.ClassRangeDragArmed) {
        // Between boxes or outside them the corner keeps its last place.
        if (const std::optional<ClassPosition> at = HitBoxPosition(d, s, x, y)) {
            s.ClassRangeCornerCohort = at->Cohort;
            s.ClassRangeCornerClass = at->ClassIndex;
            const bool atAnchor = at->Cohort == s.ClassRangeAnchorCohort && at->ClassIndex == s.ClassRangeAnchorClass;
            // Once shown, the range stays even if the pointer returns to the anchor; it then
            // covers that one box. RangeStarted is set only on the move that first shows it.
            if (!atAnchor && !s.ClassRangeShown) {
                s.ClassRangeShown = true;
                move.RangeStarted = true;
            }
        }
        if (s.ClassRangeShown)
            move.Redraw = true;
    }
    return move;
}

// Returns true if the press made a pick. A range that is shown stays on the map, unlike after
// ResetClassMapPointer.
bool ReleaseClassMap(const ProjectData& d, ClassMapState& s)
{
    s.ClassMapPanning = false;
    s.ClassRangeDragArmed = false;
    return d.ClassMapMode == 2;
}

void ResetClassMapPointer(ClassMapState& s)
{
    s.ClassRangeShown = false;
    s.ClassMapPanning = false;
    s.ClassRangeDragArmed = false;
}

ClassMenuStates ClassMenuStatesFor(const ProjectData& d, int page, int clipboardCount)
{
    ClassMenuStates m;
    // The checks on CurrentCohort make the index below valid; if one fails, the default states are
    // returned.
    if (d.Cohorts.isEmpty() || page != 2 || d.CurrentCohort <= 0 || d.CurrentCohort > d.Cohorts.size())
        return m;
    m.Copy = true;
    m.Paste = clipboardCount >= 1;
    // The last class of a cohort cannot be deleted.
    m.Delete = d.Cohorts[d.CurrentCohort - 1].size() >= 2;
    m.Curriculum = true;
    const Tklasa* entry = EntryAt(d, d.CurrentCohort - 1, d.CurrentClass - 1);
    // Comes last to overrule the states set above. Delete is left as it was, so an elective group
    // can still be removed.
    if (entry && entry->IsElectiveGroup != 0)
        m.Paste = m.Copy = m.Curriculum = false;
    return m;
}

// The order gives the indices their meaning: 0 is the prompt, 1 the school itself, and the schools
// of a complex follow from 2. The count is clamped, so a negative one adds nothing.
QStringList SchoolChoiceItems(const ProjectData& d)
{
    QStringList items{QStringLiteral("Wybierz szkołę")};
    const QString name = d.SchoolInfo.Name.str();
    items.append(name.isEmpty() ? QStringLiteral("Szkoła bez nazwy") : name);
    if (d.SchoolInfo.IsComplex == 1) {
        const int count = std::clamp(d.SchoolInfo.SchoolCount, 0, MaxComplexSchools);
        for (int i = 0; i < count; ++i)
            items.append(d.SchoolInfo.Schools[i].str());
    }
    return items;
}

} // namespace quib
