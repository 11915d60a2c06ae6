// The serial document's drawing as it stood before its text layout and
// recording were made faster, kept here unchanged so that the tests can
// compare every operation of every page with the program's.

#include "layout/TodaysSerialDocument.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quib::today {

namespace {

constexpr double AutoSizeMargin = 2;  // mm beside an auto-sized text
constexpr double TextInset = 1;       // mm between the text and the field's edge
constexpr double HatchSpacing = 2;    // mm between the hatch lines
constexpr int LinePenWidth = 2;
constexpr int MaxPages = 4;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

PrintFont ToPrintFont(const Tczcionka& f)
{
    PrintFont p;
    p.Face = f.Name.str();
    p.Size = f.Size;
    p.Colour = ColourRef(f.Color) & 0xFFFFFF;
    p.Style = (f.Italic ? FontItalic : 0) | (f.Bold ? FontBold : 0) | (f.StrikeOut ? FontStrikeOut : 0)
              | (f.Underline ? FontUnderline : 0);
    return p;
}

// Lines of the text broken at blanks to fit the width; a word wider than the
// width stands on a line of its own. Line breaks in the text are kept.
QStringList WrapText(const PageCanvas& canvas, const QString& text, double width)
{
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && canvas.TextWidth(longer) > width + 0.001) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.append(line);
    }
    return lines;
}

// Lines that would show nowhere on the sheet are left out.
void DrawTextBox(PageCanvas& canvas, const Tpole& f, const QString& text, const PageSetup& sheet)
{
    const double width = f.Right - f.Left - 2 * TextInset;
    const double h = canvas.TextHeight();
    double y = f.Top;
    for (const QString& line : WrapText(canvas, text, width)) {
        if (y > f.Top && y + h > f.Bottom + 0.001)
            break; // the box shows what fits below its first line
        const double w = canvas.TextWidth(line);
        double x = f.Left + TextInset;
        if (f.Alignment == DocAlignRight)
            x = f.Right - TextInset - w;
        else if (f.Alignment == DocAlignCentre)
            x = (f.Left + f.Right) / 2 - w / 2;
        if (!line.isEmpty() && x < sheet.PageWidth() && x + w > 0 && y < sheet.PageHeight() && y + h > 0)
            canvas.TextOut(x, y, line);
        y += h;
    }
}

// What is drawn of a field is kept to the sheet: a template may place a
// field kilometres off the page, where the hatch would record millions of
// lines, or so far that adding the hatch spacing no longer moves the line.
struct Area {
    double Left, Top, Right, Bottom;
};

Area SheetArea(const PageSetup& sheet) { return {0, 0, sheet.PageWidth(), sheet.PageHeight()}; }

// The sheet with a sheet's width and height beyond each edge: frames and
// lines are cut at it, so what shows on the page does not change.
Area ReachArea(const PageSetup& sheet)
{
    const double w = sheet.PageWidth(), h = sheet.PageHeight();
    return {-w, -h, 2 * w, 2 * h};
}

// A rectangle's corners moved into the area; false for one that is no number.
bool ClampRect(double& x1, double& y1, double& x2, double& y2, const Area& a)
{
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return false;
    x1 = std::clamp(x1, a.Left, a.Right);
    x2 = std::clamp(x2, a.Left, a.Right);
    y1 = std::clamp(y1, a.Top, a.Bottom);
    y2 = std::clamp(y2, a.Top, a.Bottom);
    return true;
}

void DrawRect(PageCanvas& canvas, double x1, double y1, double x2, double y2, const Area& reach)
{
    if (ClampRect(x1, y1, x2, y2, reach))
        canvas.Rectangle(x1, y1, x2, y2);
}

// The part of the segment inside the area (Liang-Barsky); nothing for a
// segment outside it or one that is no number.
void DrawLine(PageCanvas& canvas, double x1, double y1, double x2, double y2, const Area& a)
{
    constexpr double FarAway = 1e100; // an end at infinity: far enough to keep its direction
    for (double* v : {&x1, &y1, &x2, &y2}) {
        if (std::isnan(*v))
            return;
        *v = std::clamp(*v, -FarAway, FarAway);
    }
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - a.Left, a.Right - x1, y1 - a.Top, a.Bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (!(t0 <= t1))
        return;
    // Rounding at the far ends must not carry a point off the area.
    auto x = [&](double t) { return std::clamp(t == 1 ? x2 : x1 + t * dx, a.Left, a.Right); };
    auto y = [&](double t) { return std::clamp(t == 1 ? y2 : y1 + t * dy, a.Top, a.Bottom); };
    canvas.MoveTo(x(t0), y(t0));
    canvas.LineTo(x(t1), y(t1));
}

// Red lines running down from left to right over the part of the rectangle
// that lies on the sheet, where the whole rectangle's lines would run.
void DrawHatch(PageCanvas& canvas, double left, double top, double right, double bottom, const PageSetup& sheet)
{
    if (!(right > left && bottom > top))
        return; // also a rectangle that is no number
    const Area page = SheetArea(sheet);
    const double l = std::max(left, page.Left), r = std::min(right, page.Right);
    const double t = std::max(top, page.Top), b = std::min(bottom, page.Bottom);
    if (!(r > l && b > t))
        return;
    const CanvasPen saved = canvas.Pen();
    canvas.Pen() = CanvasPen{FieldErrorHatch, 1, false};
    // Each line is y = x - c, c running from l - b to r - t. The lines of a
    // field partly off the sheet keep their places (the phase of c); a field
    // so far off that the phase is lost in rounding takes the cut one's.
    const double lo = l - b, hi = r - t;
    const double whole = left - bottom;
    const double phase = std::isfinite(whole) && std::abs(whole) < MaxFieldPositionMm ? whole : lo;
    const double first = phase + (std::floor((lo - phase) / HatchSpacing) + 1) * HatchSpacing;
    const int lines = int((hi - first) / HatchSpacing) + 1; // bounded by the sheet's size
    for (int k = 0; k < lines; ++k) {
        const double c = first + k * HatchSpacing;
        if (c >= hi)
            break;
        const double x1 = std::max(l, t + c);
        const double x2 = std::min(r, b + c);
        if (x2 <= x1)
            continue;
        canvas.MoveTo(x1, x1 - c);
        canvas.LineTo(x2, x2 - c);
    }
    canvas.Pen() = saved;
}

void AutoSizeEdges(Tpole& f, double w, double h)
{
    f.Top = f.Bottom - h;
    switch (f.Alignment) {
    case DocAlignRight:
        f.Left = f.Right - w - AutoSizeMargin;
        break;
    case DocAlignCentre: {
        const double c = (f.Left + f.Right) / 2;
        f.Left = c - w / 2 - AutoSizeMargin;
        f.Right = c + w / 2 + AutoSizeMargin;
        break;
    }
    default:
        f.Right = f.Left + w + AutoSizeMargin;
        break;
    }
}

// The new edges stay within the positions a file may hold, so that a field
// sized to a very long text is still read back.
void AutoSize(Tpole& f, double w, double h)
{
    AutoSizeEdges(f, w, h);
    for (double* edge : {&f.Left, &f.Top, &f.Right, &f.Bottom})
        if (!std::isnan(*edge))
            *edge = std::clamp(*edge, -MaxFieldPositionMm, MaxFieldPositionMm);
}

void Widen(SelectionRect& box, const Tpole& f)
{
    box.Left = std::min(box.Left, f.Left);
    box.Top = std::min(box.Top, f.Top);
    box.Right = std::max(box.Right, f.Right);
    box.Bottom = std::max(box.Bottom, f.Bottom);
}

void FrameRect(PageCanvas& canvas, const SelectionRect& r, const Area& reach)
{
    canvas.Pen() = CanvasPen{};
    canvas.Brush() = CanvasBrush{ColourWhite, true};
    DrawRect(canvas, r.Left, r.Top, r.Right, r.Bottom, reach);
    canvas.Brush() = CanvasBrush{};
}


} // namespace

qint32 DrawSerialFields(ProjectData& d, SerialDocState& s, PageCanvas& canvas, int page, const PageSetup& sheet)
{
    s.StartPage();
    const Area reach = ReachArea(sheet);
    const bool group = s.FieldSelectionMode == FieldSelectionGroup;
    if (group)
        s.SelectionBox = SelectionRect{1e7, 1e7, -1e7, -1e7};
    if (s.FieldSelectionMode == FieldSelectionRubberBand)
        FrameRect(canvas, s.SelectionBox, reach);

    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2 && s.DocError != DocErrorNone)
            break;
        for (Tpole& f : d.DocTemplate.Fields) {
            if (f.Page != page || IsAutomaticSerialField(f) != (pass == 2))
                continue;
            s.FieldError = 0;
            const int r = TestSerialCondition(d, f.Condition);
            const bool met = r != ConditionNotMet;
            const qint32 kind = met ? f.KindMet : f.KindNotMet;
            const Tczcionka& font = met ? f.FontMet : f.FontNotMet;

            if (f.Selected) {
                canvas.Pen() = CanvasPen{};
                canvas.Brush() = CanvasBrush{SelectedFieldFill, false};
                DrawRect(canvas, f.Left, f.Top, f.Right, f.Bottom, reach);
                canvas.Brush() = CanvasBrush{};
                if (group)
                    Widen(s.SelectionBox, f);
            }
            canvas.SetFont(ToPrintFont(font));

            QString text;
            bool textField = true;
            bool undrawn = false;
            if (r == ConditionNoGrade || r == ConditionNoData) {
                text = r == ConditionNoGrade ? Text("<Brak oceny dla warunku>") : Text("<Brak danych dla warunku>");
                s.DocError = r == ConditionNoGrade ? DocErrorNoGrade : DocErrorNoData;
                s.FieldError = 1;
            } else if (kind == DocFieldText) {
                text = met ? f.TextMet.str() : f.TextNotMet.str();
            } else if (kind == DocFieldData) {
                text = GetSerialFieldText(d, s, met ? f.SourceMet : f.SourceNotMet,
                                          met ? f.GradeSubjectMet : f.GradeSubjectNotMet);
                if (s.Printing) {
                    if (s.DocError == DocErrorAutoExhausted) {
                        s.DocError = DocErrorNone;
                        undrawn = true;
                    }
                    if (s.DocError != DocErrorNone)
                        return s.DocError;
                }
                (met ? f.TextMet : f.TextNotMet) = text;
            } else {
                textField = false;
            }

            if (textField) {
                canvas.Pen().Clear = true;
                canvas.Brush().Clear = true;
                if (f.AutoSize == 1) {
                    if (text.isEmpty()) {
                        text = Text("<Puste pole>");
                        undrawn = undrawn || s.Printing;
                    }
                    AutoSize(f, canvas.TextWidth(text), canvas.TextHeight(text));
                }
                if (s.FieldError != 0)
                    DrawHatch(canvas, f.Left, f.Top, f.Right, f.Bottom, sheet);
                if (!undrawn)
                    DrawTextBox(canvas, f, text, sheet);
                canvas.Pen() = CanvasPen{};
                canvas.Brush() = CanvasBrush{};
            } else if (kind == DocFieldLine) {
                canvas.Pen() = CanvasPen{ColourBlack, LinePenWidth, false};
                const qint32 style = met ? f.LineStyleMet : f.LineStyleNotMet;
                if (style == DocLineDiagonal) {
                    DrawLine(canvas, f.Left, f.Top, f.Right, f.Bottom, reach);
                } else {
                    const double m = f.Top + (f.Bottom - f.Top) / 2;
                    DrawLine(canvas, f.Left, m, f.Right, m, reach);
                }
                canvas.Pen() = CanvasPen{};
            }
        }
    }
    if (group)
        FrameRect(canvas, s.SelectionBox, reach);
    return s.DocError;
}

qint32 BuildSerialDocument(ProjectData& d, SerialDocState& s, PrintSurface& surface)
{
    // A page mode read from a damaged project could ask for any number of pages.
    const int pages = std::clamp(int(d.DocTemplate.Pages), 1, MaxPages);
    surface.ClearPages();
    surface.SetTitle(SerialDocumentTitle);
    while (surface.PageCount() < pages)
        surface.AddPage();
    qint32 r = DocErrorNone;
    for (int page = 1; page <= pages; ++page) {
        surface.SetCurrentPage(page);
        r = today::DrawSerialFields(d, s, surface.Canvas(), page, surface.Setup());
        if (r != DocErrorNone)
            break;
    }
    return r;
}

} // namespace quib::today
