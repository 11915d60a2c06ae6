/*
 * Checks the Polish texts shown for a timetable cell or header: the multi-line hint, the rotation
 * titles and the info bar for lessons, blocks and drags. School() builds one small project with a
 * full lesson, an elective lesson with gaps, empty cells and a class without a tutor. The tests
 * pass a plan column and a grid row, where row 0 is the header and grid row n shows plan row n -
 * 1. PlanEditState carries the block and drag marks that change the info bar, so the test sets its
 * fields by hand between checks.
 */
#include "timetable/PlanCellHint.h"

#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

constexpr int None = test::NoIndex;
constexpr int FormPeriod = 0, Maths = 1, Computing = 2;
constexpr int C1a = 0, C1b = 1, CInf = 2; // one cohort: 1a, 1b, the group "inf"

ProjectData School()
{
    test::SchoolFixture f;
    // Class 1b gets neither curriculum nor tutor, which gives the header hint its two fallback
    // texts. The triples of the group name cohort, class and pupils: {1, 2, 8} comes back as "1b
    // Ilość uczniów:8".
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {Maths, Computing})
        .NormalHours("08:00", "15:00")
        .Room("101")
        .Cohort()
        .Class("a", 20)
        .Curriculum(FormPeriod, 1)
        .Curriculum(Maths, 4)
        .Tutor(0)
        .Class("b", 20)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .StandardHours(6);
    f.Lesson(0, C1a, Maths, 0, 0);
    // Plan row 1 holds two lessons in one cell: an elective one without teacher and room in week 1
    // and a complete one in week 2, so the hint reads rotation 2 and the text depends on
    // ShownWeek.
    f.Lesson(1, C1a, Maths, None, None, 1, true);
    f.Lesson(1, C1a, Maths, 0, 0, 2);
    f.Lesson(2, CInf, Computing, 0, 0);
    ProjectData d = f.Build();
    d.Plan[1][C1a].SplitState = 1;
    return d;
}

QString Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QLatin1Char('\r'));
}

TEST(CellHint, TextsOfCellsAndHeaders)
{
    ProjectData d = School();
    struct Case {
        const char* name;
        int column, gridRow;
        QString hint;
    } const cases[] = {
        {"a lesson", C1a, 1, Lines({"Matematyka", "Nauczyciel mgr Anna Nowak", "Sala 101", "Raz na tydzień (1)"})},
        {"an elective lesson without room and teacher, split, rotation 2", C1a, 2,
         Lines({"Matematyka - fakultet", "Bez nauczyciela", "Bez sali", "Raz na dwatygodnie (2)",
                "Rozplanowano zamianę co tydzień", "", "Błędy:", " - Nie przypisano numeru sali.",
                " - Nie przypisano nauczyciela prowadzącego."})},
        {"an empty cell", C1b, 1, QString()},
        {"a class header", C1a, 0,
         Lines({"Klasa 1a", "Wychowawca: mgr Anna Nowak", "", "Przedmioty", " Godz. wych. 1x", " Matematyka 4x"})},
        {"a class without curriculum or tutor", C1b, 0,
         Lines({"Klasa 1b", "Wychowawca klasy nie został wybrany.", "Dla klasy nie przypisano przedmiotów.",
                "(Można to uczynić w liście klas, wybierając opcję ustal przedmioty)"})},
        {"an elective header", CInf, 0,
         Lines({"Fakultet grupowy dla klas pierwszych", "Nazwa inf kl.1", "Profil: Informatyka", "",
                "Lista zapisanych klas:", "1a Ilość uczniów:10", "1b Ilość uczniów:8"})},
        {"an elective lesson", CInf, 3,
         Lines({"Fakultet grupowy dla klas pierwszych", "Nazwa inf kl.1", "Profil: Informatyka", "",
                "Lista zapisanych klas:", "1a Ilość uczniów:10", "1b Ilość uczniów:8", "Raz na tydzień (1)"})},
        {"an empty elective cell", CInf, 1, QString()},
        {"no cell", -1, 1, QString()},
        {"no row", C1a, -1, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildPlanCellHint(d, c.column, c.gridRow), c.hint) << c.name;

    // Week 1 of this cell is the elective lesson, whose text starts with "Matematyka - fakultet",
    // so a line break right after the subject proves that week 2 was read.
    d.ShownWeek = 2;
    EXPECT_TRUE(BuildPlanCellHint(d, C1a, 2).startsWith(QStringLiteral("Matematyka\rNauczyciel"))) << "week 2's lesson";
    EXPECT_EQ(BuildPlanCellHint(d, C1a, 1), QStringLiteral("Raz na tydzień (1)")) << "week 1 still names the rotation";
}

TEST(CellHint, RotationTitles)
{
    EXPECT_EQ(RotationTitle(0), QStringLiteral("Tygodniowy rozkład zajęć - Plan Główny"));
    EXPECT_EQ(RotationTitle(3), QStringLiteral("Czterotygodniowy rozkład zajęć - Plan zamienny"));
}

TEST(CellStatus, InfoBarForLessonsEmptyCellsBlocksAndDrags)
{
    ProjectData d = School();
    PlanEditState state;
    PlanStatusTexts t = BuildPlanStatus(d, state, C1a, 1);
    EXPECT_TRUE(t.InPlan);
    EXPECT_EQ(t.Label25, QStringLiteral("Zaznaczono"));
    EXPECT_EQ(t.Label26, QStringLiteral("Matematyka"));
    EXPECT_EQ(t.Label27, QStringLiteral("dla klasy 1a w sali 101 nauczyciel mgr Anna Nowak"));
    EXPECT_EQ(t.Label30, QStringLiteral("Poniedziałek  lekcja 1. 08:00-08:45"));
    EXPECT_EQ(t.Status, QString());

    t = BuildPlanStatus(d, state, CInf, 3);
    EXPECT_EQ(t.Label27, QStringLiteral(" - fakultet inf kl.1 w sali 101 nauczyciel mgr Anna Nowak"));

    // Grid rows run one ahead of plan rows, so the plan's size is itself the last grid row. Lesson
    // 6 follows from 45 minutes of lesson and 10 of break: 08:00 plus 5 times 55 minutes is 12:35.
    t = BuildPlanStatus(d, state, C1b, int(d.Plan.size()));
    EXPECT_EQ(t.Label25, QStringLiteral("Klasa 1b"));
    EXPECT_EQ(t.Label30, QStringLiteral("Niedziela  lekcja 6. 12:35-13:20")) << "the last lesson of Sunday";

    state.BlockState = 3;
    EXPECT_EQ(BuildPlanStatus(d, state, C1a, 1).Label25, QStringLiteral("Przenieś grupę komórek"));
    state.BlockState = 0;

    // The drop target decides the text: an empty cell of the same column means a move, the same
    // row in another column an exchange of rooms even where that cell is empty, and an occupied
    // cell of the column a swap.
    state.DraggingLesson = 1;
    state.DragSourceColumn = C1a;
    state.DragSourceRow = 1;
    state.DragText = QStringLiteral("Matematyka dla klasy 1a");
    EXPECT_EQ(BuildPlanStatus(d, state, C1a, 3).Status, QStringLiteral("Przenieś Matematyka dla klasy 1a"));
    EXPECT_EQ(BuildPlanStatus(d, state, C1b, 1).Status, QStringLiteral("Zamiana numerów sal lekcyjnych"));
    EXPECT_EQ(BuildPlanStatus(d, state, C1a, 2).Status, QStringLiteral("Zamień Matematyka z Matematyka dla klasy 1a"));

    d.Rooms.clear();
    EXPECT_EQ(BuildPlanStatus(d, {}, C1a, 1).Label27, QStringLiteral("dla klasy 1a. Brak ustalonych sal nauczyciel mgr Anna Nowak"));
    EXPECT_FALSE(BuildPlanStatus(d, {}, C1a, 0).InPlan);
    EXPECT_FALSE(BuildPlanStatus(d, {}, 9, 1).InPlan);
}

} // namespace
} // namespace quib
