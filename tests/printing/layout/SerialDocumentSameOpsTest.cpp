// The serial document draws exactly what it drew before its text layout and
// recording were made faster: every operation of every page, the error that
// stops it, and the template it leaves (auto-sized edges, data texts), with
// the real text measurer and with hand-checkable metrics, on one thread.

#include "layout/TodaysSerialDocument.h"

#include "SerialStudents.h"
#include "printing/SerialTemplate.h"
#include "support/core/FixedMetrics.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quib {
namespace {

using test::Art;
using test::Maths;
using test::Physics;

// The students of the serial tests, all three chosen, the first with an
// address of two lines, on a template of four pages.
ProjectData School()
{
    ProjectData d = test::SerialStudents().Build();
    d.Students[0].Address = QStringLiteral("ul. Polna 1\r\nŁódź");
    d.DocTemplate.Pages = 4;
    d.DocDataRange = {0, 1, 2};
    return d;
}

Tczcionka Font(const char* face, int size, bool bold = false, bool italic = false)
{
    Tczcionka f;
    f.Name = QString::fromUtf8(face);
    f.Size = size;
    f.Bold = bold;
    f.Italic = italic;
    return f;
}

Tpole& Add(ProjectData& d, int page, qint32 kind, qint32 source, double left, double top, double right,
           double bottom, const QString& text = {})
{
    AddSerialField(d.DocTemplate, page, kind, source, left, top, right, bottom);
    Tpole& f = d.DocTemplate.Fields.last();
    f.AutoSize = 0;
    f.TextMet = text;
    f.TextNotMet = text;
    return f;
}

// Fixed texts that exercise the line breaking: blanks doubled, leading and
// trailing, every kind of line break, a word wider than the box, texts the
// fonts shape with ligatures ("fi", "ff"), a box too low for its lines,
// every alignment and fonts from none at all to the largest.
void AddFixedTexts(ProjectData& d, int page)
{
    const QString texts[] = {
        QStringLiteral("Świadectwo ukończenia szkoły podstawowej im. Marii Skłodowskiej-Curie"),
        QStringLiteral("  Zachowanie   wzorowe,  pole  "),
        QStringLiteral("pierwsza\r\ndruga\rtrzecia\n\npiąta\r\r\nsiódma"),
        QStringLiteral("Konstantynopolitańczykowianeczka krótko"),
        QStringLiteral("fizyka, filologia, affix, efflux, waffle fiordy"),
        QStringLiteral(""),
        QStringLiteral("   "),
        QStringLiteral("jeden"),
        QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ zażółć gęślą jaźń \t tab"),
        QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x y z ą ę ś ć ż ź ó ł ń"),
    };
    const Tczcionka fonts[] = {Font("Times New Roman", 12), Font("Arial", 9, true), Font("Tahoma", 14, false, true),
                               Font("", 0), Font("Times New Roman", 400)};
    const double widths[] = {0, 8, 30, 46, 120};
    int n = 0;
    for (const QString& text : texts) {
        for (const double width : widths) {
            const double left = 5 + (n % 4) * 50 - (n % 7 == 0 ? 30 : 0);
            const double top = 5 + (n / 4) % 60 * 4.5;
            Tpole& f = Add(d, page, DocFieldText, 0, left, top, left + width, top + (n % 3 == 0 ? 3 : 12), text);
            f.Alignment = n % 3;
            f.FontMet = fonts[n % 5];
            f.FontNotMet = fonts[(n + 1) % 5];
            f.Condition = n % 4;
            f.TextNotMet = QStringLiteral("gdy nie: ") + text;
            f.AutoSize = n % 6 == 0 ? 1 : 0;
            ++n;
        }
    }
}

// Data fields of every source, fixed and automatic subjects, lines and
// auto-sized fields; page 3 holds a subject no student takes.
ProjectData FullTemplate()
{
    ProjectData d = School();
    AddFixedTexts(d, 1);
    for (int source = DocSourceAddress; source <= DocSourceSubjectName; ++source) {
        Tpole& f = Add(d, 1, DocFieldData, source, 20, 200 + source * 6, 90, 205 + source * 6);
        f.AutoSize = source % 2;
        f.Alignment = source % 3;
        f.GradeSubjectMet = source % 3 == 0 ? Maths : 0;
    }
    for (int k = 0; k < 4; ++k) {
        Tpole& f = Add(d, 2, DocFieldData, DocSourceGradeWords, 10, 10 + 8 * k, 60, 15 + 8 * k);
        f.AutoSize = 1;
        Add(d, 2, DocFieldData, DocSourceSubjectName, 70, 10 + 8 * k, 120, 15 + 8 * k);
        Tpole& g = Add(d, 2, DocFieldData, DocSourceGradeDigits, 130, 10 + 8 * k, 150, 15 + 8 * k);
        g.GradeSubjectMet = k == 0 ? Physics : 0;
    }
    Tpole& line = Add(d, 2, DocFieldLine, 0, 10, 100, 200, 110);
    line.LineStyleMet = DocLineDiagonal;
    line.Condition = DocConditionPromoted;
    Add(d, 2, DocFieldLine, 0, -50, 120, 400, 130);
    Tpole& selected = Add(d, 2, DocFieldText, 0, 30, 140, 80, 150, QStringLiteral("zaznaczone pole"));
    selected.Selected = 1;
    AddFixedTexts(d, 2);
    Tpole& wrong = Add(d, 3, DocFieldData, DocSourceGradeDigits, 10, 10, 60, 20);
    wrong.GradeSubjectMet = Art;
    wrong.GradeSubjectNotMet = Art;
    Add(d, 3, DocFieldText, 0, 10, 30, 60, 40, QStringLiteral("po błędzie"));
    AddFixedTexts(d, 4);
    return d;
}

struct Built {
    qint32 Error = 0;
    QList<QList<DrawOp>> Pages;
    Tswiadestwo Template;
    SerialDocState State;
};

using BuildFn = std::function<qint32(ProjectData&, SerialDocState&, PrintSurface&)>;

Built Build(ProjectData d, const SerialDocState& start, const TextMeasurer& measurer, const BuildFn& build)
{
    PageDocument document(measurer);
    Built b;
    b.State = start;
    b.Error = build(d, b.State, document);
    for (int p = 1; p <= document.PageCount(); ++p)
        b.Pages.append(document.Page(p).Ops);
    b.Template = d.DocTemplate;
    return b;
}

void ExpectSame(const Built& today, const Built& now)
{
    EXPECT_EQ(now.Error, today.Error);
    EXPECT_EQ(SerialPrintMessage(now.Error), SerialPrintMessage(today.Error));
    ASSERT_EQ(now.Pages.size(), today.Pages.size());
    for (qsizetype p = 0; p < today.Pages.size(); ++p) {
        ASSERT_EQ(now.Pages[p].size(), today.Pages[p].size()) << "page " << p + 1;
        for (qsizetype k = 0; k < today.Pages[p].size(); ++k)
            ASSERT_EQ(now.Pages[p][k], today.Pages[p][k])
                << "page " << p + 1 << " op " << k << ": " << today.Pages[p][k].String.toStdString();
    }
    EXPECT_EQ(now.Template, today.Template);
    EXPECT_EQ(now.State.DocError, today.State.DocError);
    EXPECT_EQ(now.State.FieldError, today.State.FieldError);
    EXPECT_EQ(now.State.NameSubjectCursor, today.State.NameSubjectCursor);
    EXPECT_EQ(now.State.GradeSubjectCursor, today.State.GradeSubjectCursor);
    EXPECT_EQ(now.State.UsedNameSubjects, today.State.UsedNameSubjects);
    EXPECT_EQ(now.State.UsedGradeSubjects, today.State.UsedGradeSubjects);
    EXPECT_EQ(now.State.SelectionBox.Left, today.State.SelectionBox.Left);
    EXPECT_EQ(now.State.SelectionBox.Bottom, today.State.SelectionBox.Bottom);
}

struct Case {
    const char* Name;
    std::function<void(ProjectData&)> Prepare;
    bool Printing = false;
    qint32 Selection = FieldSelectionNone;
};

// Each case is built by today's routine and by the program's, each with a
// measurer of its own, so neither finds the other's measurements kept.
void ExpectSameForEveryMeasurer(const Case& c)
{
    SCOPED_TRACE(c.Name);
    ProjectData d = FullTemplate();
    c.Prepare(d);
    SerialDocState start;
    start.Printing = c.Printing;
    start.FieldSelectionMode = c.Selection;
    start.SelectionBox = SelectionRect{15, 25, 95, 75};
    {
        SCOPED_TRACE("real fonts");
        const FontTextMeasurer a, b;
        ExpectSame(Build(d, start, a, today::BuildSerialDocument), Build(d, start, b, BuildSerialDocument));
    }
    {
        SCOPED_TRACE("fixed metrics");
        const test::FixedMetrics a, b;
        ExpectSame(Build(d, start, a, today::BuildSerialDocument), Build(d, start, b, BuildSerialDocument));
    }
}

TEST(SerialDocumentSameOps, EveryPageOfEveryCase)
{
    const Case cases[] = {
        {"the first student", [](ProjectData& d) { d.DocDataPos = 0; }},
        {"the last student, printing", [](ProjectData& d) { d.DocDataPos = 2; }, true},
        {"a student not promoted", [](ProjectData& d) { d.DocDataPos = 1; }},
        {"one student alone", [](ProjectData& d) { d.DocDataRange = {1}; d.DocDataPos = 0; }, true},
        {"no student chosen", [](ProjectData& d) { d.DocDataRange.clear(); d.DocDataPos = 0; }},
        {"no student chosen, printing", [](ProjectData& d) { d.DocDataRange.clear(); d.DocDataPos = 0; }, true},
        {"the error on page 3 removed",
         [](ProjectData& d) {
             d.DocDataPos = 0;
             d.DocTemplate.Fields.removeIf([](const Tpole& f) { return f.Page == 3 && f.KindMet == DocFieldData; });
         }},
        {"two pages, auto-sized everywhere",
         [](ProjectData& d) {
             d.DocDataPos = 0;
             d.DocTemplate.Pages = 2;
             for (Tpole& f : d.DocTemplate.Fields)
                 f.AutoSize = 1;
         }},
        {"a group selection", [](ProjectData& d) { d.DocDataPos = 0; }, false, FieldSelectionGroup},
        {"a rubber band", [](ProjectData& d) { d.DocDataPos = 2; }, false, FieldSelectionRubberBand},
    };
    for (const Case& c : cases)
        ExpectSameForEveryMeasurer(c);
}

// The template the speed is measured on: fixed texts, each its own, in rows
// of a certificate's lines over four pages.
TEST(SerialDocumentSameOps, ALargeTemplateOfDistinctTexts)
{
    ProjectData d = School();
    d.DocDataPos = 2;
    for (int i = 0; i < 4000; ++i) {
        Tpole& f = Add(d, 1 + i % 4, DocFieldText, 0, 0, 0, 0, 0,
                       QStringLiteral("Zachowanie wzorowe, pole %1 ąęśćż").arg(i));
        const int slot = (i / 4) % 2000;
        f.Left = 10 + (slot % 4) * 48;
        f.Right = f.Left + 46 - (i % 5) * 6;
        f.Top = 10 + (slot / 4) % 250 * 1.1;
        f.Bottom = f.Top + 5;
        f.FontMet = Font("Times New Roman", 8 + i % 5);
    }
    const FontTextMeasurer a, b;
    ExpectSame(Build(d, {}, a, today::BuildSerialDocument), Build(d, {}, b, BuildSerialDocument));
}

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    // The real measurer needs the font database, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private HOME, so nothing reads or writes the real user's settings.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
