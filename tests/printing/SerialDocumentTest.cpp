/*
 * Checks how a document template is filled in from a student's record, from the text of one field
 * up to a built document of several pages. Lookups and conditions are called directly, while page
 * tests go through Drawing, which draws one page of its own copy of the project and records the
 * operations. Drawing a page writes texts and sizes back into the fields of that copy, so tests
 * read results from the Drawing and not from the project they passed in. The student is picked by
 * an index in DocDataRange, and a range naming nobody gives the no-data error. Whole documents go
 * to a PageDocument, or to a surface that stops after a bound of operations.
 */
#include "printing/SerialDocument.h"

#include "SerialStudents.h"
#include "support/core/FixedMetrics.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quib {
namespace {

using test::FixedMetrics;
using test::FindText;
using test::OpsOfKind;
using test::SchoolFixture;
using test::TextsOf;

using test::Art;
using test::Maths;
using test::Physics;
using test::SerialStudents;

// Takes the fixture by value, so a caller's fixture can be built again afterwards. The student is
// an index in the order of adding, and a negative one leaves the range as Build() returned it.
ProjectData ForStudent(SchoolFixture f, int student)
{
    ProjectData d = f.Build();
    if (student >= 0)
        d.DocDataRange = {student};
    return d;
}

// One page drawn on a recording canvas with hand-checkable metrics.
struct Drawing {
    // The canvas is given the address of ops, a member of the same object, so a Drawing should
    // stay where it was constructed. metrics has to be declared before canvas, which is
    // constructed from it.
    explicit Drawing(ProjectData data) : d(std::move(data)), canvas(metrics) { canvas.SetTarget(&ops); }
    // Only ops is emptied between calls. The template in d and the state in s carry over, so a
    // second Draw on the same object starts from the texts and sizes left by the first.
    qint32 Draw(int page = 1, bool printing = false)
    {
        ops.clear();
        s.Printing = printing;
        return DrawSerialFields(d, s, canvas, page, PageSetup{});
    }
    ProjectData d;
    FixedMetrics metrics;
    RecordingCanvas canvas;
    SerialDocState s;
    QList<DrawOp> ops;
};

// Adds a data field 5 mm high and returns a reference into the Fields list. Adding another field
// may move the list's storage, so finish with the reference before the next add. For grades and
// subject names, subject 0 makes the field automatic: it takes the next free subject of the
// student.
Tpole& AddData(ProjectData& d, qint32 source, qint32 subject, double top, int page = 1)
{
    AddSerialField(d.DocTemplate, page, DocFieldData, source, 10, top, 100, top + 5);
    Tpole& f = d.DocTemplate.Fields.last();
    // Both branches get the same subject, so the condition of the field does not change which
    // grade is read.
    f.GradeSubjectMet = subject;
    f.GradeSubjectNotMet = subject;
    return f;
}

// Counts the hatch lines that mark a field with an error, telling them from other lines by pen
// colour alone. Each comparison adds 0 or 1.
int RedLines(const QList<DrawOp>& ops)
{
    int n = 0;
    for (const DrawOp& op : OpsOfKind(ops, DrawOp::Line))
        n += op.Pen.Colour == FieldErrorHatch;
    return n;
}

TEST(SerialFieldText, EachSourceOfAChosenStudent)
{
    struct Case {
        qint32 source;
        qint32 subject;
        const char* text;
        qint32 docError;
        qint32 fieldError;
    };
    const Case cases[] = {
        {DocSourceAddress, 0, "ul. Polna 1\nŁódź", 0, 0},
        {DocSourceFirstName, 0, "Jan", 0, 0},
        {DocSourceSurname, 0, "Kowalski", 0, 0},
        {DocSourceFirstAndSurname, 0, "Jan Kowalski", 0, 0},
        {DocSourceSurnameAndFirst, 0, "Kowalski Jan", 0, 0},
        {DocSourceIdNumber, 0, "123", 0, 0},
        {DocSourceSex, 0, "Mężczyzna", 0, 0},
        {DocSourceGradeDigits, Physics, "5", 0, 0},
        {DocSourceGradeWords, Physics, "bardzo dobry", 0, 0},
        {DocSourceSubjectName, Physics, "fizyka", 0, 0},
        {DocSourceGradeDigits, Art, "<Źle dobrany przedmiot>", DocErrorWrongSubject, DocErrorWrongSubject},
        {DocSourceSubjectName, 99, "<Źle dobrany przedmiot>", DocErrorWrongSubject, DocErrorWrongSubject},
    };
    const ProjectData d = ForStudent(SerialStudents(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new state for each case, so that an error recorded by one lookup cannot show up in the
        // checks of the next.
        SerialDocState s;
        EXPECT_EQ(GetSerialFieldText(d, s, c.source, c.subject), QString::fromUtf8(c.text));
        EXPECT_EQ(s.DocError, c.docError);
        EXPECT_EQ(s.FieldError, c.fieldError);
    }
}

TEST(SerialFieldText, GradesOutsideTheScaleAndTheFormPeriod)
{
    SchoolFixture f = SerialStudents();
    // The fixture already holds students 0 to 2, so this one has index 3. Grade() counts from 0
    // while the subject numbers of a field count from 1: the "5" in slot 0 is what subject 1 reads
    // below.
    f.Student(QStringLiteral("Ewa"), QStringLiteral("Zając"), 0, 0, SexFemale)
        .Grade(0, QStringLiteral("5"))
        .Grade(1, QStringLiteral("x"))
        .Grade(2, QStringLiteral("Q"));
    const ProjectData d = ForStudent(f, 3);
    // One state serves all the lookups here, so DocError still being none after the first three
    // shows that none of them raised an error.
    SerialDocState s;
    EXPECT_EQ(GetSerialFieldText(d, s, DocSourceSex, 0), QStringLiteral("Kobieta"));
    EXPECT_EQ(GetSerialFieldText(d, s, DocSourceSubjectName, 1), QStringLiteral("zachowanie"));
    // The wording depends on the subject's scale: a "5" reads "wzorowe" for this subject, but
    // "bardzo dobry" for physics in the test above.
    EXPECT_EQ(GetSerialFieldText(d, s, DocSourceGradeWords, 1), QStringLiteral("wzorowe"));
    EXPECT_EQ(s.DocError, DocErrorNone);
    // A grade the scale does not know is quoted in the text, which lets the user see what was
    // entered, and the error is the missing-grade one.
    EXPECT_EQ(GetSerialFieldText(d, s, DocSourceGradeDigits, Maths), QStringLiteral("nierozpoznana ocena: x"));
    EXPECT_EQ(s.DocError, DocErrorNoGrade);
    EXPECT_EQ(GetSerialFieldText(d, s, DocSourceGradeWords, Physics), QStringLiteral("nierozpoznana ocena: Q"));
}

TEST(SerialFieldText, NoStudentChosenOrARangeNamingNone)
{
    // An empty range, an index past the last student and a negative index must all end the same
    // way, without reading a student.
    for (const QList<qint32>& range : {QList<qint32>{}, QList<qint32>{7}, QList<qint32>{-1}}) {
        ProjectData d = SerialStudents().Build();
        d.DocDataRange = range;
        SerialDocState s;
        EXPECT_EQ(GetSerialFieldText(d, s, DocSourceFirstName, 0), QStringLiteral("<Brak Danych>"));
        EXPECT_EQ(s.DocError, DocErrorNoData);
        // The unconditional case needs no student and is still met. A condition on sex reports
        // missing data instead of "not met", so the caller can tell an error from a choice of the
        // other branch.
        EXPECT_EQ(TestSerialCondition(d, DocConditionAlways), ConditionMet);
        EXPECT_EQ(TestSerialCondition(d, DocConditionMale), ConditionNoData);
    }
}

TEST(SerialCondition, PromotionAndSex)
{
    struct Case {
        int student;
        qint32 condition;
        // An int because there are more outcomes than yes and no: a condition can also fail for
        // want of a grade or of data.
        int result;
    };
    const Case cases[] = {
        {0, DocConditionPromoted, ConditionMet},    // 4 and 5
        {1, DocConditionPromoted, ConditionNotMet}, // 1 on scale 1, not obligatory
        {2, DocConditionPromoted, ConditionNoGrade}, // x comes before the 1
        {0, DocConditionMale, ConditionMet},
        {1, DocConditionMale, ConditionNotMet},
        {1, DocConditionFemale, ConditionMet},
        {0, DocConditionFemale, ConditionNotMet},
        {0, 17, ConditionNotMet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.student << " " << c.condition);
        EXPECT_EQ(TestSerialCondition(ForStudent(SerialStudents(), c.student), c.condition), c.result);
    }
    // A 1 in an obligatory subject on scale 1 stops promotion too.
    SchoolFixture f = SerialStudents();
    // Ola becomes index 3. Unlike student 1 above, whose 1 is in a subject that is not obligatory,
    // she has a recognised 3 followed by a 1 in an obligatory one. GetPromotionState takes the
    // index directly, so DocDataRange plays no part.
    f.Student(QStringLiteral("Ola"), QStringLiteral("Kot")).Grade(1, QStringLiteral("3")).Grade(2, QStringLiteral("1"));
    EXPECT_EQ(GetPromotionState(f.Build(), 3), NotPromoted);
}

TEST(SerialPage, NoStudentIsHatchedAndStopsPrinting)
{
    ProjectData d = SerialStudents().Build();
    AddData(d, DocSourceFirstName, 0, 20);
    Drawing screen(d);
    EXPECT_EQ(screen.Draw(), DocErrorNoData);
    EXPECT_NE(FindText(screen.ops, QStringLiteral("<Brak Danych>")), nullptr);
    EXPECT_GT(RedLines(screen.ops), 0);

    // Starts again from the untouched d. The error code is the same as on screen, but when
    // printing the placeholder must not reach the paper.
    Drawing print(d);
    EXPECT_EQ(print.Draw(1, true), DocErrorNoData);
    EXPECT_TRUE(TextsOf(print.ops).isEmpty());
    EXPECT_TRUE(SerialPrintMessage(DocErrorNoData).startsWith(QStringLiteral("Brak danych dla dokumentu seryjnego")));
}

// Fields with a fixed subject are handled in a first pass and automatic ones in a second. The
// student has 4 in maths and 5 in physics. The last field claims physics, the first automatic
// field gets the remaining 4, and the second finds nothing left.
TEST(SerialPage, FixedSubjectsAreTakenBeforeAutomaticOnes)
{
    ProjectData d = ForStudent(SerialStudents(), 0);
    AddData(d, DocSourceGradeDigits, 0, 10);
    AddData(d, DocSourceGradeDigits, 0, 20);
    AddData(d, DocSourceGradeWords, Physics, 30);
    Drawing screen(d);
    EXPECT_EQ(screen.Draw(), DocErrorAutoExhausted);
    // Operations come in the order of drawing, so the fixed field is first although it is last in
    // the template. The checks on fields below go by template order instead.
    EXPECT_EQ(TextsOf(screen.ops),
              (QStringList{QStringLiteral("bardzo dobry"), QStringLiteral("4"), QStringLiteral("<automatycznie>")}));
    const auto& fields = screen.d.DocTemplate.Fields;
    EXPECT_EQ(fields[0].TextMet.str(), QStringLiteral("4"));
    EXPECT_EQ(fields[1].TextMet.str(), QStringLiteral("<automatycznie>"));
    EXPECT_EQ(fields[2].TextMet.str(), QStringLiteral("bardzo dobry"));
    // Running out of subjects is reported but is not hatched as an error.
    EXPECT_EQ(RedLines(screen.ops), 0);

    Drawing print(d);
    // In print the surplus automatic field is simply left out, so the same template returns no
    // error and the rest of the page is still drawn.
    EXPECT_EQ(print.Draw(1, true), DocErrorNone);
    EXPECT_EQ(FindText(print.ops, QStringLiteral("<automatycznie>")), nullptr);
    EXPECT_NE(FindText(print.ops, QStringLiteral("4")), nullptr);
}

// The digits field takes maths and moves the shared cursor on, so the words field gets physics:
// "4", then "bardzo dobry". The name field has a cursor of its own and starts again at maths.
TEST(SerialPage, DigitsAndWordsShareTheGradeCursorNamesHaveTheirOwn)
{
    ProjectData d = ForStudent(SerialStudents(), 0);
    AddData(d, DocSourceGradeDigits, 0, 10);
    AddData(d, DocSourceGradeWords, 0, 20);
    AddData(d, DocSourceSubjectName, 0, 30);
    Drawing screen(d);
    EXPECT_EQ(screen.Draw(), DocErrorNone);
    const auto& fields = screen.d.DocTemplate.Fields;
    EXPECT_EQ(fields[0].TextMet.str(), QStringLiteral("4"));
    EXPECT_EQ(fields[1].TextMet.str(), QStringLiteral("bardzo dobry"));
    EXPECT_EQ(fields[2].TextMet.str(), QStringLiteral("matematyka"));
}

// The automatic field stands first in the template, yet it is not drawn: the wrong subject of the
// fixed field is found in the first pass, and the second pass is then skipped.
TEST(SerialPage, AnErrorOfTheFirstPassLeavesAutomaticFieldsOut)
{
    ProjectData d = ForStudent(SerialStudents(), 0);
    AddData(d, DocSourceGradeDigits, 0, 10);
    AddData(d, DocSourceGradeDigits, Art, 20);
    Drawing screen(d);
    EXPECT_EQ(screen.Draw(), DocErrorWrongSubject);
    EXPECT_EQ(TextsOf(screen.ops), QStringList{QStringLiteral("<Źle dobrany przedmiot>")});
}

TEST(SerialPage, ConditionWithoutGradeAndBranchTexts)
{
    ProjectData d = ForStudent(SerialStudents(), 2);
    Tpole& promoted = AddData(d, DocSourceFirstName, 0, 10);
    // Student 2 has an unrecognised grade, so the condition cannot be decided. Neither branch is
    // shown, and a text about the condition takes the place of the first name.
    promoted.Condition = DocConditionPromoted;
    Drawing noGrade(d);
    EXPECT_EQ(noGrade.Draw(), DocErrorNoGrade);
    EXPECT_NE(FindText(noGrade.ops, QStringLiteral("<Brak oceny dla warunku>")), nullptr);
    EXPECT_GT(RedLines(noGrade.ops), 0);

    // Data for men, fixed text otherwise: the fixed text survives drawing a man.
    ProjectData m = ForStudent(SerialStudents(), 0);
    Tpole& f = AddData(m, DocSourceFirstName, 0, 10);
    f.Condition = DocConditionMale;
    // The two branches can be of different kinds. Drawing a data branch stores the looked-up text
    // in the field, and it must go to that branch only, or "Pani" would be overwritten with "Jan".
    f.KindNotMet = DocFieldText;
    f.TextNotMet = QStringLiteral("Pani");
    Drawing man(m);
    EXPECT_EQ(man.Draw(), DocErrorNone);
    EXPECT_EQ(man.d.DocTemplate.Fields[0].TextMet.str(), QStringLiteral("Jan"));
    EXPECT_EQ(man.d.DocTemplate.Fields[0].TextNotMet.str(), QStringLiteral("Pani"));
    // Changes the student on the same Drawing, so the second draw works on a template the first
    // has already written to. That is what shows the fixed text really survived.
    man.d.DocDataRange = {1};
    EXPECT_EQ(man.Draw(), DocErrorNone);
    EXPECT_EQ(TextsOf(man.ops), QStringList{QStringLiteral("Pani")});
}

TEST(SerialPage, AutoSizeKeepsTheAnchoredEdge)
{
    // Font 10 pt: a character is 2 mm wide, a line 4 mm high; the text is 30 mm.
    struct Case {
        qint32 alignment;
        double left, right, textX;
    };
    // The text is 15 characters of 2 mm. Left and right alignment add 1 mm on each side, giving a
    // box 32 mm wide: 10 to 42, or 68 to 100. Centred text lies around the middle of 10 to 100, at
    // 55, so it runs from 40 to 70, and the box adds 2 mm on each side: 38 to 72.
    const Case cases[] = {
        {DocAlignLeft, 10, 42, 11},
        {DocAlignRight, 68, 100, 69},
        {DocAlignCentre, 38, 72, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        ProjectData d = SerialStudents().Build();
        AddSerialField(d.DocTemplate, 1, DocFieldText, 0, 10, 0, 100, 20);
        Tpole& f = d.DocTemplate.Fields[0];
        f.TextMet = QStringLiteral("abcdefghijklmno");
        f.FontMet.Size = 10;
        f.Alignment = c.alignment;
        Drawing screen(d);
        EXPECT_EQ(screen.Draw(), DocErrorNone);
        const Tpole& sized = screen.d.DocTemplate.Fields[0];
        // Height is fitted upwards from the bottom edge, which stays at 20: one line of 4 mm puts
        // the top at 16, wherever it was before.
        EXPECT_DOUBLE_EQ(sized.Top, 16);
        EXPECT_DOUBLE_EQ(sized.Bottom, 20);
        EXPECT_DOUBLE_EQ(sized.Left, c.left);
        EXPECT_DOUBLE_EQ(sized.Right, c.right);
        const QList<DrawOp> texts = OpsOfKind(screen.ops, DrawOp::Text);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_DOUBLE_EQ(texts[0].X1, c.textX);
        EXPECT_DOUBLE_EQ(texts[0].Y1, 16);
        EXPECT_EQ(texts[0].Font.Size, 10);
    }
}

TEST(SerialPage, EmptyAutoSizedFieldShowsOnScreenOnlyAndLongTextWraps)
{
    ProjectData d = SerialStudents().Build();
    AddSerialField(d.DocTemplate, 1, DocFieldText, 0, 10, 10, 100, 20);
    d.DocTemplate.Fields[0].TextMet = QString();
    AddSerialField(d.DocTemplate, 1, DocFieldText, 0, 10, 30, 40, 60);
    // Taken only after both fields have been added, since an append may invalidate references into
    // the list.
    Tpole& wrapped = d.DocTemplate.Fields[1];
    wrapped.AutoSize = 0;
    wrapped.FontMet.Size = 10; // 2 mm a character: 14 characters fit in 28 mm
    // The box is 30 mm wide with 1 mm lost on each side. "Ala ma kota i" has 13 characters and the
    // next word would make it 17, so the line breaks there. "psa oraz rybki" has exactly 14 and
    // still fits.
    wrapped.TextMet = QStringLiteral("Ala ma kota i psa oraz rybki");
    Drawing screen(d);
    screen.Draw();
    EXPECT_EQ(TextsOf(screen.ops), (QStringList{QStringLiteral("<Puste pole>"), QStringLiteral("Ala ma kota i"),
                                                QStringLiteral("psa oraz rybki")}));
    Drawing print(d);
    EXPECT_EQ(print.Draw(1, true), DocErrorNone);
    EXPECT_EQ(FindText(print.ops, QStringLiteral("<Puste pole>")), nullptr);
}

TEST(SerialPage, LinesFollowTheBranchShown)
{
    ProjectData d = ForStudent(SerialStudents(), 1); // a woman
    AddSerialField(d.DocTemplate, 1, DocFieldLine, 0, 10, 20, 50, 30);
    Tpole& f = d.DocTemplate.Fields[0];
    // Not met for a woman, so the diagonal of the other branch is expected, running from corner to
    // corner of the field.
    f.Condition = DocConditionMale;
    f.LineStyleMet = DocLineHorizontal;
    f.LineStyleNotMet = DocLineDiagonal;
    // No style is set here, and the expected line is horizontal at half the height of the field:
    // (40 + 50) / 2 = 45.
    AddSerialField(d.DocTemplate, 1, DocFieldLine, 0, 0, 40, 80, 50);
    AddSerialField(d.DocTemplate, 2, DocFieldLine, 0, 0, 0, 1, 1); // another page
    Drawing screen(d);
    EXPECT_EQ(screen.Draw(), DocErrorNone);
    const QList<DrawOp> lines = OpsOfKind(screen.ops, DrawOp::Line);
    // Two lines and not three, because the field on page 2 must not appear on page 1. The assert
    // also guards the indexing below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ((QList<double>{lines[0].X1, lines[0].Y1, lines[0].X2, lines[0].Y2}), (QList<double>{10, 20, 50, 30}));
    EXPECT_EQ((QList<double>{lines[1].X1, lines[1].Y1, lines[1].X2, lines[1].Y2}), (QList<double>{0, 45, 80, 45}));
    EXPECT_EQ(lines[0].Pen.Width, 2);
}

TEST(SerialDocument, StopsAtTheFirstPageWithAnError)
{
    ProjectData d = ForStudent(SerialStudents(), 0);
    d.DocTemplate.Pages = 4;
    AddSerialField(d.DocTemplate, 1, DocFieldText, 0, 10, 10, 50, 20);
    // The error sits on page 2. That page is still drawn, with its error text, and the build stops
    // after it, so the field on page 3 never reaches the document. The pages themselves exist all
    // the same, which is why the count stays 4.
    AddData(d, DocSourceGradeDigits, Art, 10, 2);
    AddSerialField(d.DocTemplate, 3, DocFieldText, 0, 10, 10, 50, 20);
    FixedMetrics metrics;
    PageDocument document(metrics);
    SerialDocState s;
    EXPECT_EQ(BuildSerialDocument(d, s, document), DocErrorWrongSubject);
    EXPECT_EQ(document.PageCount(), 4);
    EXPECT_EQ(document.Title(), SerialDocumentTitle);
    EXPECT_FALSE(TextsOf(document.Page(1).Ops).isEmpty());
    EXPECT_FALSE(TextsOf(document.Page(2).Ops).isEmpty());
    EXPECT_TRUE(document.Page(3).Ops.isEmpty());

    // A page mode no template can have still gives a bounded document.
    d.DocTemplate.Pages = 1000000;
    // Removes the field with the wrong subject, the second one added, so that the build can run to
    // the end. The same state and document are used again, so this also shows that an earlier
    // error does not stick.
    d.DocTemplate.Fields.removeAt(1);
    EXPECT_EQ(BuildSerialDocument(d, s, document), DocErrorNone);
    EXPECT_EQ(document.PageCount(), 4);
}

// A surface whose canvas gives up after a bound of operations, so that a
// build drawing millions of lines fails at once instead of eating memory.
class BoundedSurface : public PrintSurface {
public:
    struct TooManyOps {};
    // Far above the 300 operations the test accepts, so a build that merely draws too much is
    // reported by its count, and only a runaway one is cut off by the exception.
    static constexpr int Bound = 20000;
    explicit BoundedSurface(const TextMeasurer& m) : canvas_(m, ops_) {}
    // The same canvas serves whichever page is current, so the operations of all pages gather in
    // one list. SetCurrentPage can therefore do nothing.
    PageCanvas& Canvas() override { return canvas_; }
    void ClearPages() override { pages_ = 1; ops_.clear(); }
    void AddPage() override { ++pages_; }
    void SetCurrentPage(int) override {}
    int CurrentPage() const override { return 1; }
    int PageCount() const override { return pages_; }
    void SetTitle(const QString&) override {}
    QString Title() const override { return {}; }
    const PageSetup& Setup() const override { return setup_; }
    void SetGridWidth(int) override {}
    const QList<DrawOp>& Ops() const { return ops_; }

private:
    class CappedCanvas : public PageCanvas {
    public:
        CappedCanvas(const TextMeasurer& m, QList<DrawOp>& ops) : PageCanvas(m), ops_(ops) {}

    protected:
        void Draw(const DrawOp& op) override
        {
            // Tested before the append, so the list holds at most Bound entries when the exception
            // leaves the build.
            if (ops_.size() >= Bound)
                throw TooManyOps{};
            ops_.append(op);
        }

    private:
        QList<DrawOp>& ops_;
    };
    // Must stay declared before canvas_, which is given a reference to it in the constructor.
    QList<DrawOp> ops_;
    CappedCanvas canvas_;
    PageSetup setup_;
    int pages_ = 1;
};

TEST(SerialDocument, FieldsFarOffTheSheetDrawOnlyWhatLiesOnIt)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double left, top, right, bottom;
    };
    const Case cases[] = {
        {"10 km square", 10, 10, 1e7, 1e7},
        {"bottom edge at 1e20", 10, 10, 100, 1e20},
        {"1e9 below the sheet", 10, 1e9, 100, 1e9 + 50},
        {"the whole plane", -inf, -inf, inf, inf},
        {"no number", nan, nan, nan, nan},
        {"negative sizes", 1e20, 1e20, -1e20, -1e20},
        {"negative width on the sheet", 150, 10, 20, 50},
    };
    const PageSetup sheet;
    for (const Case& c : cases) {
        // Auto size replaces the edges of a field with ones computed from its text, so extreme
        // coordinates take a different path with it than without it.
        for (const quint8 autoSize : {quint8(0), quint8(1)}) {
            SCOPED_TRACE(testing::Message() << c.name << ", auto size " << int(autoSize));
            // No student chosen: the data field has an error and is hatched.
            ProjectData d = SerialStudents().Build();
            AddSerialField(d.DocTemplate, 1, DocFieldData, DocSourceFirstName, c.left, c.top, c.right, c.bottom);
            AddSerialField(d.DocTemplate, 1, DocFieldLine, 0, c.left, c.top, c.right, c.bottom);
            AddSerialField(d.DocTemplate, 1, DocFieldLine, 0, c.left, c.top, c.right, c.bottom);
            d.DocTemplate.Fields[2].LineStyleMet = DocLineDiagonal;
            for (Tpole& f : d.DocTemplate.Fields) {
                f.AutoSize = autoSize;
                // Together with the group mode set below, this makes every field a selected one,
                // so anything drawn for a selection falls under the same checks.
                f.Selected = 1;
            }
            SerialDocState s;
            s.FieldSelectionMode = FieldSelectionGroup;
            FixedMetrics metrics;
            BoundedSurface surface(metrics);
            // Holds a value other than the expected one, so if the build throws, the check after
            // it fails as well.
            qint32 r = DocErrorNone;
            EXPECT_NO_THROW(r = BuildSerialDocument(d, s, surface));
            EXPECT_EQ(r, DocErrorNoData);
            // An A4 sheet holds at most (210 + 297) / 2 hatch lines.
            EXPECT_LE(surface.Ops().size(), 300);
            for (const DrawOp& op : surface.Ops()) {
                // Checked separately because std::min and std::max return their first argument
                // when the second is not a number, so the range checks below could miss one. Texts
                // get only this check and no range.
                for (const double v : {op.X1, op.Y1, op.X2, op.Y2})
                    EXPECT_TRUE(std::isfinite(v)) << op.Type;
                // Hatching is held to the sheet itself, more strictly than frames and lines,
                // because its number of lines grows with the area covered.
                if (op.Type == DrawOp::Line && op.Pen.Colour == FieldErrorHatch) {
                    EXPECT_GE(std::min(op.X1, op.X2), 0);
                    EXPECT_LE(std::max(op.X1, op.X2), sheet.PageWidth());
                    EXPECT_GE(std::min(op.Y1, op.Y2), 0);
                    EXPECT_LE(std::max(op.Y1, op.Y2), sheet.PageHeight());
                } else if (op.Type != DrawOp::Text) {
                    // Frames and lines reach at most a sheet beyond each edge.
                    for (const double x : {op.X1, op.X2}) {
                        EXPECT_GE(x, -sheet.PageWidth());
                        EXPECT_LE(x, 2 * sheet.PageWidth());
                    }
                    for (const double y : {op.Y1, op.Y2}) {
                        EXPECT_GE(y, -sheet.PageHeight());
                        EXPECT_LE(y, 2 * sheet.PageHeight());
                    }
                }
            }
        }
    }
}

TEST(SerialDocument, AFieldPartlyOffTheSheetKeepsItsHatchWhereItShows)
{
    // Right of the sheet's 210 mm and below its 297 mm: the lines shown are
    // those of the whole field (y = x - c, c from left - bottom + 2 by 2 mm),
    // cut at the sheet's edges.
    const double left = 150, top = 280, right = 300, bottom = 330;
    ProjectData d = SerialStudents().Build();
    AddSerialField(d.DocTemplate, 1, DocFieldData, DocSourceFirstName, left, top, right, bottom);
    // Keeps the given rectangle. With auto size the field would shrink to its text and the
    // expected lines would no longer apply.
    d.DocTemplate.Fields[0].AutoSize = 0;
    Drawing screen(d);
    EXPECT_EQ(screen.Draw(), DocErrorNoData);
    QList<QList<double>> expected;
    // c runs from -178 to 18. The lines are spaced from the field's own corner, so cutting at the
    // sheet must not shift them.
    for (int k = 1; left - bottom + 2 * k < right - top; ++k) {
        const double c = left - bottom + 2 * k;
        // A line starts where it has entered both the field and the sheet, and ends where it first
        // leaves either. For c = -146 that is x from 150 to 151, for c = -72 from 208 to 210.
        const double x1 = std::max({left, top + c, 0.0 + c});
        const double x2 = std::min({right, bottom + c, 210.0, 297.0 + c});
        // Drops lines that miss the visible part or only touch its corner: c = -70 gives 210 for
        // both ends. That leaves 38 lines, from c = -146 to c = -72.
        if (x2 > x1)
            expected.append({x1, x1 - c, x2, x2 - c});
    }
    QList<QList<double>> drawn;
    for (const DrawOp& op : OpsOfKind(screen.ops, DrawOp::Line))
        if (op.Pen.Colour == FieldErrorHatch)
            drawn.append({op.X1, op.Y1, op.X2, op.Y2});
    // An assert, since the loop below indexes both lists by the same i. It also relies on the
    // lines being drawn in order of rising c.
    ASSERT_EQ(drawn.size(), expected.size());
    for (qsizetype i = 0; i < drawn.size(); ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(drawn[i][j], expected[i][j], 1e-9) << i << " " << j;
}

TEST(SerialDocument, NavigationOfTheChosenStudents)
{
    struct Case {
        int count, pos;
        bool first, last;
        const char* label;
    };
    // Positions count from 0 and the label from 1, so position 6 of 7 reads "7 z 7" and has
    // nowhere further to go. With a single student neither direction is enabled, and with none the
    // label is hidden too.
    const Case cases[] = {{0, 0, false, false, ""},
                          {7, 6, true, false, "7 z 7"},
                          {7, 1, true, true, "2 z 7"},
                          {1, 0, false, false, "1 z 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProjectData d;
        // Only the length of the range matters here. Its entries are all 0 and the project has
        // been given no students.
        d.DocDataRange = QList<qint32>(c.count, 0);
        d.DocDataPos = c.pos;
        const SerialNavigation n = SerialNavigationState(d);
        EXPECT_EQ(n.FirstEnabled, c.first);
        EXPECT_EQ(n.LastEnabled, c.last);
        EXPECT_EQ(n.LabelVisible, c.count > 0);
        EXPECT_EQ(n.Label, QString::fromUtf8(c.label));
    }
}

} // namespace
} // namespace quib
