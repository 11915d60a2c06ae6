#include "printing/SerialDocument.h"

#include "records/StudentOps.h"
#include "school/LineClip.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quib {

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

// The subject list position of a subject (Subjects index + 1), or -1.
qsizetype SubjectPosition(const Tuczen& s, qint32 subject)
{
    for (qsizetype k = 0; k < s.SubjectIds.size(); ++k)
        if (qint32(s.SubjectIds[k]) + 1 == subject)
            return k;
    return -1;
}

QString GradeText(const ProjectData& d, SerialDocState& s, const Tuczen& student, qint32 subject, qint32 source)
{
    const qsizetype k = SubjectPosition(student, subject);
    const QString grade = k < student.Grades.size() ? student.Grades[k] : QString();
    const QString g = grade.left(1);
    const int scale = SubjectScaleNumber(d, subject - 1);
    if (scale > 0 && scale <= d.GradeScaleGrades.size()) {
        for (const Tocena& o : d.GradeScaleGrades[scale - 1])
            if (!g.isEmpty() && o.Symbol.str() == g)
                return source == DocSourceGradeDigits ? g : o.FullName.str();
    }
    s.DocError = DocErrorNoGrade;
    s.FieldError = DocErrorNoGrade;
    return Text("nierozpoznana ocena: ") + g;
}

// A line of a text box and its width, NaN until measured.
struct BoxLine {
    QString Text;
    double Width;
};

// The lines of one paragraph broken at blanks to fit the width; a word wider
// than the width stands on a line of its own. A line is its words joined by
// single blanks: the lines tried are pieces of the paragraph so joined,
// measured without being built. `whole` is the text the paragraph is all
// of, if it is: a line that is all of it is that text, not a copy.
void WrapParagraph(const PageCanvas& canvas, QStringView paragraph, double width, QList<BoxLine>& lines,
                   const QString* whole = nullptr)
{
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 32> words; // start and end in `joined`
    QString joined;
    bool single = true; // the paragraph is its words joined by single blanks
    for (qsizetype i = 0; i < paragraph.size();) {
        if (paragraph[i] == QLatin1Char(' ')) {
            single = single && i > 0 && i + 1 < paragraph.size() && paragraph[i + 1] != QLatin1Char(' ');
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < paragraph.size() && paragraph[end] != QLatin1Char(' '))
            ++end;
        words.append({i, end});
        i = end;
    }
    QStringView text = paragraph;
    if (!single) {
        joined.reserve(paragraph.size());
        for (auto& [from, to] : words) {
            if (!joined.isEmpty())
                joined.append(QLatin1Char(' '));
            const qsizetype at = joined.size();
            joined.append(paragraph.mid(from, to - from));
            to = at + (to - from);
            from = at;
        }
        text = joined;
    }
    if (words.isEmpty()) {
        lines.append({QString(), std::numeric_limits<double>::quiet_NaN()});
        return;
    }
    qsizetype lineStart = words[0].first, lineEnd = words[0].second;
    double lineWidth = std::numeric_limits<double>::quiet_NaN();
    for (qsizetype k = 1; k < words.size(); ++k) {
        const double w = canvas.PieceWidth(text.mid(lineStart, words[k].second - lineStart));
        if (w > width + 0.001) {
            lines.append({text.mid(lineStart, lineEnd - lineStart).toString(), lineWidth});
            lineStart = words[k].first;
            lineWidth = std::numeric_limits<double>::quiet_NaN();
        } else {
            lineWidth = w;
        }
        lineEnd = words[k].second;
    }
    if (single && whole && lineStart == 0 && lineEnd == paragraph.size())
        lines.append({*whole, lineWidth});
    else
        lines.append({text.mid(lineStart, lineEnd - lineStart).toString(), lineWidth});
}

// Line breaks in the text are kept: CR LF, CR and LF each end a paragraph.
QList<BoxLine> WrapText(const PageCanvas& canvas, const QString& text, double width)
{
    QList<BoxLine> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        WrapParagraph(canvas, QStringView(text).mid(from, i - from), width, lines);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    WrapParagraph(canvas, QStringView(text).mid(from), width, lines, from == 0 ? &text : nullptr);
    return lines;
}

// Lines that would show nowhere on the sheet are left out.
void DrawTextBox(PageCanvas& canvas, const Tpole& f, const QString& text, const PageSetup& sheet)
{
    const double width = f.Right - f.Left - 2 * TextInset;
    const double h = canvas.TextHeight();
    double y = f.Top;
    for (const BoxLine& line : WrapText(canvas, text, width)) {
        if (y > f.Top && y + h > f.Bottom + 0.001)
            break; // the box shows what fits below its first line
        const double w = std::isnan(line.Width) ? canvas.PieceWidth(line.Text) : line.Width;
        double x = f.Left + TextInset;
        if (f.Alignment == DocAlignRight)
            x = f.Right - TextInset - w;
        else if (f.Alignment == DocAlignCentre)
            x = (f.Left + f.Right) / 2 - w / 2;
        if (!line.Text.isEmpty() && x < sheet.PageWidth() && x + w > 0 && y < sheet.PageHeight() && y + h > 0)
            canvas.TextOut(x, y, line.Text);
        y += h;
    }
}

// What is drawn of a field is kept to the sheet: a template may place a
// field kilometres off the page, where the hatch would record millions of
// lines, or so far that adding the hatch spacing no longer moves the line.
using Area = ClipArea;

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

// The part of the segment inside the area; nothing for a segment outside
// it or one that is no number.
void DrawLine(PageCanvas& canvas, double x1, double y1, double x2, double y2, const Area& a)
{
    constexpr double FarAway = 1e100; // an end at infinity: far enough to keep its direction
    for (double* v : {&x1, &y1, &x2, &y2}) {
        if (std::isnan(*v))
            return;
        *v = std::clamp(*v, -FarAway, FarAway);
    }
    const std::optional<ClipSpan> span = ClipLine(x1, y1, x2, y2, a);
    if (!span)
        return;
    const double t0 = span->From, t1 = span->To;
    const double dx = x2 - x1, dy = y2 - y1;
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

void SerialDocState::StartPage()
{
    DocError = DocErrorNone;
    FieldError = 0;
    NameSubjectCursor = 0;
    GradeSubjectCursor = 0;
    UsedNameSubjects.clear();
    UsedGradeSubjects.clear();
}

int SerialStudent(const ProjectData& d)
{
    if (d.DocDataPos < 0 || d.DocDataPos >= d.DocDataRange.size())
        return -1;
    const qint32 index = d.DocDataRange[d.DocDataPos];
    return index >= 0 && index < d.Students.size() ? index : -1;
}

int GetPromotionState(const ProjectData& d, int student)
{
    if (student < 0 || student >= d.Students.size())
        return PromotionGradeMissing;
    const Tuczen& s = d.Students[student];
    for (qsizetype k = 0; k < s.Grades.size(); ++k) {
        const QString g = s.Grades[k].left(1);
        if (g == NoGradeMark)
            return PromotionGradeMissing;
        if (g == QLatin1String("1") && k < s.SubjectIds.size()) {
            const int subject = s.SubjectIds[k];
            if (subject < d.Subjects.size() && GradeLinkScaleNumber(d.Subjects[subject].GradeScale) == 1)
                return NotPromoted;
        }
    }
    return Promoted;
}

int TestSerialCondition(const ProjectData& d, qint32 condition)
{
    if (condition == DocConditionAlways)
        return ConditionMet;
    const int student = SerialStudent(d);
    if (student < 0)
        return ConditionNoData;
    switch (condition) {
    case DocConditionPromoted:
        switch (GetPromotionState(d, student)) {
        case NotPromoted:
            return ConditionNotMet;
        case Promoted:
            return ConditionMet;
        default:
            return ConditionNoGrade;
        }
    case DocConditionMale:
        return d.Students[student].Sex == SexMale ? ConditionMet : ConditionNotMet;
    case DocConditionFemale:
        return d.Students[student].Sex == SexFemale ? ConditionMet : ConditionNotMet;
    default:
        return ConditionNotMet;
    }
}

QString GetSerialFieldText(const ProjectData& d, SerialDocState& s, qint32 source, qint32 gradeSubject)
{
    const int index = SerialStudent(d);
    if (index < 0) {
        s.DocError = DocErrorNoData;
        s.FieldError = DocErrorNoData;
        return Text("<Brak Danych>");
    }
    const Tuczen& student = d.Students[index];
    switch (source) {
    case DocSourceAddress:
        return student.Address;
    case DocSourceFirstName:
        return student.FirstName.str();
    case DocSourceSurname:
        return student.Surname.str();
    case DocSourceFirstAndSurname:
        return student.FirstName.str() + QLatin1Char(' ') + student.Surname.str();
    case DocSourceSurnameAndFirst:
        return student.Surname.str() + QLatin1Char(' ') + student.FirstName.str();
    case DocSourceIdNumber:
        return student.IdNumber.str();
    case DocSourceSex:
        return student.Sex == SexFemale ? Text("Kobieta") : Text("Mężczyzna");
    case DocSourceGradeDigits:
    case DocSourceGradeWords:
    case DocSourceSubjectName:
        break;
    default:
        return {};
    }

    const bool names = source == DocSourceSubjectName;
    qint32& cursor = names ? s.NameSubjectCursor : s.GradeSubjectCursor;
    QList<qint32>& used = names ? s.UsedNameSubjects : s.UsedGradeSubjects;
    qint32 c = gradeSubject;
    if (c == 0) {
        do {
            if (cursor < 0 || cursor >= student.SubjectIds.size()) {
                s.DocError = DocErrorAutoExhausted;
                return Text("<automatycznie>");
            }
            c = qint32(student.SubjectIds[cursor]) + 1;
            ++cursor;
        } while (used.contains(c));
    }
    used.append(c);
    if (SubjectPosition(student, c) < 0 || c < 1 || c > d.Subjects.size()) {
        s.DocError = DocErrorWrongSubject;
        s.FieldError = DocErrorWrongSubject;
        return Text("<Źle dobrany przedmiot>");
    }
    if (names)
        return c == 1 ? Text("zachowanie") : d.Subjects[c - 1].ShortName.str().toLower();
    return GradeText(d, s, student, c, source);
}

bool IsAutomaticSerialField(const Tpole& f)
{
    return f.KindMet == DocFieldData
           && (f.SourceMet == DocSourceGradeDigits || f.SourceMet == DocSourceGradeWords
               || f.SourceMet == DocSourceSubjectName)
           && f.GradeSubjectMet == 0;
}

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
        r = DrawSerialFields(d, s, surface.Canvas(), page, surface.Setup());
        if (r != DocErrorNone)
            break;
    }
    return r;
}

QString SerialPrintMessage(qint32 docError)
{
    const QString fix = Text("Popraw pole i ponów próbę drukowania.");
    switch (docError) {
    case DocErrorNoGrade:
        return Text("Brak oceny w dokumencie seryjnym - Drukowanie przerwane.\n") + fix;
    case DocErrorWrongSubject:
        return Text("Źle dobrany przedmiot w dokumencie seryjnym - Drukowanie przerwane.\n") + fix;
    case DocErrorNoData:
        return Text("Brak danych dla dokumentu seryjnego - Drukowanie przerwane.\nNaciśnij przycisk Zakres "
                    "danych i wybierz ucznia lub kilku uczniów dla których ma zostać wydrukowany dokument.");
    default:
        return {};
    }
}

SerialNavigation SerialNavigationState(const ProjectData& d)
{
    SerialNavigation n;
    const qsizetype count = d.DocDataRange.size();
    if (count == 0)
        return n;
    n.FirstEnabled = d.DocDataPos > 0;
    n.LastEnabled = d.DocDataPos + 1 < count;
    n.LabelVisible = true;
    n.Label = QString::number(d.DocDataPos + 1) + QStringLiteral(" z ") + QString::number(count);
    return n;
}

} // namespace quib
