/*
 * Checks the small rules the project records rest on: how names are ordered, how a cohort and a
 * class become one code, which colour a new subject gets, and how links and counts are derived.
 * Many tests run a table of cases through one function and print the case when it fails. Projects
 * are either filled by hand or built with the SchoolFixture chain, and some are then damaged on
 * purpose to show what is ignored. PickSubjectColour sees only the subjects in the project, so its
 * tests append each pick before the next call; SubjectColourPicker has to remember its own picks.
 */
#include "school/SchoolData.h"

#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

using namespace quib;
using quib::test::SchoolFixture;

// --- collation ---

TEST(Collation, AlphabetIsTheFiftyFourCharactersFromSpaceToFullStop)
{
    // Ranks count from one along this string: the space in front has rank 1 and the full stop at
    // the end has rank 54, so a change of length shifts the ranks checked below.
    ASSERT_EQ(CollationAlphabet.size(), 54);
    EXPECT_EQ(CollationAlphabet.front(), QLatin1Char(' '));
    EXPECT_EQ(CollationAlphabet.back(), QLatin1Char('.'));
}

TEST(Collation, RankOfCharacters)
{
    // Both cases of a letter share one rank, and each Polish letter has its own rank after its
    // base letter: A is 8, Ą is 9. Rank 0 is kept for characters outside the alphabet, which
    // includes foreign letters such as é.
    const struct {
        const char* ch;
        int rank;
    } cases[] = {
        {" ", 1}, {",", 2}, {"-", 3}, {"_", 5}, {";", 7},
        {"A", 8}, {"a", 8}, {"Ą", 9}, {"ą", 9}, {"Ł", 23}, {"ł", 23}, {"ó", 28}, {"Z", 40},
        {"Ż", 41}, {"ż", 41}, {"Ź", 42}, {"ź", 42}, {"/", 43}, {"0", 44}, {"9", 53}, {".", 54},
        {"?", 0}, {"(", 0}, {"é", 0}, {"ß", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.ch);
        // Guards the table itself: the UTF-8 text must decode to a single QChar, or text[0] would
        // be only part of what the row names.
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(CollationRank(text[0]), c.rank) << c.ch;
    }
    EXPECT_EQ(CollationRank(QChar(0)), 0);
}

TEST(Collation, NotLess)
{
    // The names are compared by rank, position by position, and the first difference decides.
    // "Nowak-Kowalska" against "Nowak Kowalska" differs at the sixth character, rank 3 against
    // rank 1, so the first is not less. A position past the end weighs 0, the same as "(", which
    // is why "A(" and "A" are not less both ways while "A(B" is less than "AB".
    const struct {
        const char* a;
        const char* b;
        bool notLess;
    } cases[] = {
        // Case is ignored: equal names are "not less" both ways.
        {"anna", "ANNA", true},
        {"ANNA", "anna", true},
        {"żółw", "ŻÓŁW", true},
        // A prefix sorts first.
        {"Ann", "Anna", false},
        {"Anna", "Ann", true},
        {"", "A", false},
        {"", "", true},
        // Polish letters sit after their base letters; Ż before Ź.
        {"Żak", "Źrebiec", false},
        {"Źrebiec", "Żak", true},
        {"Łukasz", "Lucjan", true},
        {"Lucjan", "Łukasz", false},
        {"Ćma", "Cyna", true},
        {"Śliwa", "Sowa", true},
        {"Zenon", "Żaneta", false},
        // Digits after every letter.
        {"A1", "AZ", true},
        {"AZ", "A1", false},
        // Characters outside the alphabet weigh like the end of the name.
        {"A(", "A", true},
        {"A", "A(", true},
        {"A(B", "AB", false},
        // Punctuation before letters.
        {"Nowak-Kowalska", "Nowak Kowalska", true},
        {"Nowak Kowalska", "Nowak-Kowalska", false},
        {"Nowak Kowalska", "Nowakowska", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CollateNotLess(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.notLess) << c.a << " / " << c.b;
}

// --- member codes ---

TEST(MemberCodes, DecodeToCohortAndClass)
{
    // The code is cohort * 50 + class, both counted from one: 3 * 50 + 1 = 151. The last class of
    // a cohort is the trap when decoding: 100 is class 50 of cohort 1, although 100 / 50 gives 2.
    const struct {
        qint32 code;
        int cohort;
        int classIndex;
    } cases[] = {{51, 1, 1}, {100, 1, 50}, {150, 2, 50}, {151, 3, 1}, {1050, 20, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeMemberCode(c.code), (MemberClass{c.cohort, c.classIndex})) << c.code;
        EXPECT_EQ(MemberCode(c.cohort, c.classIndex), c.code);
    }
}

TEST(MemberCodes, EveryClassOfEveryCohortRoundTrips)
{
    // Goes through the whole range because a slip in decoding shows only at the edges of a cohort,
    // where the table above has just a few samples.
    for (int cohort = 1; cohort <= MaxCohorts; ++cohort) {
        for (int k = 1; k <= MaxClassesPerCohort; ++k)
            ASSERT_EQ(DecodeMemberCode(MemberCode(cohort, k)), (MemberClass{cohort, k})) << cohort << "/" << k;
    }
}

// --- subject colours ---

namespace {
// The palette without its repeats, in order of first appearance.
QList<qint32> DistinctPalette()
{
    // Keeps the palette's order, since the tests compare picks with this list by index; a set
    // would lose it.
    QList<qint32> out;
    for (qint32 c : SubjectPalette) {
        if (!out.contains(c))
            out.append(c);
    }
    return out;
}

// Makes the colour count as used from the next pick on. The short name comes from the current
// number of subjects, so appended subjects get P0, P1 and so on.
void AddSubjectWithColour(ProjectData& d, qint32 colour)
{
    Tprzedmiot s;
    s.ShortName = QStringLiteral("P%1").arg(d.Subjects.size());
    s.Colour = colour;
    d.Subjects.append(s);
}

// Answers the draws in order and counts them; running out fails the test.
struct ScriptedRandom {
    std::deque<int> values;
    int calls = 0;
    // The returned function holds a pointer to this object, so the ScriptedRandom must outlive it
    // and must not be moved meanwhile. A draw is counted before the script is checked, so one
    // beyond its end is counted too.
    ColourRandom source()
    {
        return [this] {
            ++calls;
            if (values.empty()) {
                ADD_FAILURE() << "more random draws than scripted";
                // ADD_FAILURE does not stop the test, so the caller still needs a number to go on
                // with.
                return 0;
            }
            const int v = values.front();
            values.pop_front();
            return v;
        };
    }
};
} // namespace

TEST(SubjectColours, PaletteEntriesAsStored)
{
    EXPECT_EQ(SubjectPalette[0], 0xFF8000);
    EXPECT_EQ(SubjectPalette[1], 0xFFFF00);
    // Index 14 repeats index 1. The order test below relies on this repeat to show that a pick
    // goes by colour and not by position.
    EXPECT_EQ(SubjectPalette[14], SubjectPalette[1]);
    EXPECT_EQ(SubjectPalette[27], 0xD7E8FF);
    EXPECT_EQ(SubjectPalette[48], 0x800040);
}

TEST(SubjectColours, NewSubjectsTakeThePaletteInOrderSkippingRepeats)
{
    ProjectData d;
    const QList<qint32> expected = DistinctPalette();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // While a palette colour is free the random source must not be touched, so this one fails
        // the test when called.
        const qint32 picked = PickSubjectColour(d, [] {
            ADD_FAILURE() << "no random draw while the palette lasts";
            return 0;
        });
        ASSERT_EQ(picked, expected[i]) << "subject " << i;
        // Without this the next call would see the same project and return the same colour again.
        AddSubjectWithColour(d, picked);
    }
    // The 15th new subject does not get entry 15 (a repeat of entry 2) but entry 16.
    EXPECT_EQ(d.Subjects[14].Colour, SubjectPalette[15]);
}

TEST(SubjectColours, AColourUsedOutOfOrderIsSkipped)
{
    ProjectData d;
    // Entries 1 and 0 are taken, in reverse order, so the first free entry is 2.
    AddSubjectWithColour(d, SubjectPalette[1]);
    AddSubjectWithColour(d, SubjectPalette[0]);
    EXPECT_EQ(PickSubjectColour(d), SubjectPalette[2]);
}

TEST(SubjectColours, AfterThePaletteDrawsDarkColoursUntilAFreeOne)
{
    ProjectData d;
    for (qint32 c : DistinctPalette())
        AddSubjectWithColour(d, c);
    // One dark colour is taken beforehand, built from the draws 5, 6 and 7 with the first in the
    // lowest byte: 5 + 1536 + 458752 = 460293. The script below draws it first.
    AddSubjectWithColour(d, 5 + 6 * 256 + 7 * 65536);

    ScriptedRandom random;
    random.values = {5, 6, 7, /* used: drawn again */ 62, 0, 1};
    EXPECT_EQ(PickSubjectColour(d, random.source()), 62 + 0 * 256 + 1 * 65536);
    // Two rounds of three: a used colour is thrown away whole and all three parts are drawn anew.
    EXPECT_EQ(random.calls, 6);
}

TEST(SubjectColours, DefaultRandomGivesAnUnusedDarkColour)
{
    ProjectData d;
    for (qint32 c : DistinctPalette())
        AddSubjectWithColour(d, c);
    // The real random source gives no fixed values, so only the limits are checked: each of the
    // three low bytes is 0 to 62, the top byte is 0, and the colour is free before it is added.
    for (int i = 0; i < 20; ++i) {
        const qint32 c = PickSubjectColour(d);
        EXPECT_LE(c & 0xFF, 62);
        EXPECT_LE((c >> 8) & 0xFF, 62);
        EXPECT_LE((c >> 16) & 0xFF, 62);
        EXPECT_EQ(c >> 24, 0);
        ASSERT_FALSE(IsSubjectColourUsed(d, c));
        AddSubjectWithColour(d, c);
    }
}

TEST(SubjectColours, APickerForManySubjectsGivesEachColourOnce)
{
    // Reading an old file names thousands of subjects in a row: one picker
    // must never hand out a colour twice, palette or dark.
    ProjectData d;
    AddSubjectWithColour(d, SubjectPalette[3]);
    // The picks in the loop are not added to the project, so uniqueness depends on what the picker
    // remembers by itself.
    SubjectColourPicker picker(d);
    QSet<qint32> seen = {SubjectPalette[3]};
    for (int i = 0; i < 3000; ++i) {
        const qint32 c = picker.Pick();
        ASSERT_FALSE(seen.contains(c)) << "pick " << i;
        seen.insert(c);
    }
    EXPECT_TRUE(seen.contains(SubjectPalette[0]));
    EXPECT_TRUE(seen.contains(SubjectPalette[48]));
}

TEST(SubjectColours, APickerGoesOnWhenTheDrawsFindNoFreeColour)
{
    // A random source that keeps drawing the same used colour, and then every
    // dark colour taken: each pick still ends, with a free colour while one
    // is left.
    ProjectData d;
    // Each round of draws gives colour 0. It is free only once, so afterwards the picker must find
    // a free colour without the help of the draws.
    SubjectColourPicker picker(d, [] { return 0; });
    QSet<qint32> seen;
    // Three parts of 63 values each make 250047 dark colours on top of the palette. The sum holds
    // only while no palette colour has all three parts at 62 or below, as that one would be
    // counted twice.
    const int colours = int(DistinctPalette().size()) + 63 * 63 * 63;
    for (int i = 0; i < colours; ++i) {
        const qint32 c = picker.Pick();
        ASSERT_FALSE(seen.contains(c)) << "pick " << i;
        seen.insert(c);
    }
    // With nothing free left a pick must still return instead of searching on, and it then repeats
    // a colour.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(seen.contains(picker.Pick())) << "none is left: a used one";
}

TEST(SubjectColours, UsedMeansExactlyEqual)
{
    ProjectData d;
    AddSubjectWithColour(d, 0x123456);
    EXPECT_TRUE(IsSubjectColourUsed(d, 0x123456));
    EXPECT_FALSE(IsSubjectColourUsed(d, 0x123457));
    // Without subjects even colour 0 is free: zero has no special meaning here.
    EXPECT_FALSE(IsSubjectColourUsed(ProjectData{}, 0));
}

// --- finding by name ---

TEST(SubjectNames, FindIgnoresCaseWithPolishLetters)
{
    ProjectData d = SchoolFixture()
                        .FormPeriod()
                        .Subject(QStringLiteral("Język polski"))
                        .Subject(QStringLiteral("Matematyka"))
                        .Subject(QStringLiteral("matematyka"))
                        .Build();
    // The drafts leave out Język polski, so "matematyka" is subject 2 but draft 1; a search in the
    // wrong list would give the wrong index.
    d.SubjectDrafts = {d.Subjects[0], d.Subjects[2]};

    // Only case is ignored. "jezyk" does not match "język", a trailing space counts, and the
    // beginning of a name is not enough. Not found is -1, since 0 is a valid index.
    const struct {
        const char* name;
        int subject;
        int draft;
    } cases[] = {
        {"godz. wych.", 0, 0},
        {"GODZ. WYCH.", 0, 0},
        {"JĘZYK POLSKI", 1, -1},
        {"język polski", 1, -1},
        {"jezyk polski", -1, -1},
        {"MATEMATYKA", 2, 1}, // the first of two equal names
        {"Matematyka ", -1, -1},
        {"Matem", -1, -1},
        {"", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindSubjectByName(d, QString::fromUtf8(c.name)), c.subject) << c.name;
        EXPECT_EQ(FindSubjectDraftByName(d, QString::fromUtf8(c.name)), c.draft) << c.name;
    }
}

TEST(ElectiveNames, OnlyElectiveGroupsOfAnyCohortCount)
{
    // "Biol" is an ordinary class, so its name must not be reported although it exists. "Łacina"
    // stands in the second cohort and shows that the search does not end with the first.
    const ProjectData d = SchoolFixture()
                              .Cohort()
                              .Class(QStringLiteral("a"))
                              .Class(QStringLiteral("Biol"))
                              .Elective(QStringLiteral("Fak-inf"), test::NoIndex)
                              .Cohort()
                              .Class(QStringLiteral("a"))
                              .Elective(QStringLiteral("Łacina"), test::NoIndex)
                              .Build();
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"a", false}, {"Biol", false}, {"BIOL", false},
        {"Fak-inf", true}, {"FAK-INF", true}, {"łacina", true}, {"ŁACINA", true},
        {"Łac", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElectiveNameExists(d, QString::fromUtf8(c.name)), c.exists) << c.name;
}

// --- tutors and qualifications ---

namespace {
// Only the first TutoredCount entries are in use; what lies behind them may be left over and must
// not enter the comparison.
QList<TutoredClass> TutoredOf(const Tnauczyciel& t)
{
    return QList<TutoredClass>(t.TutoredClasses.begin(), t.TutoredClasses.begin() + t.TutoredCount);
}
} // namespace

TEST(TutorLinks, PairsOfClassAndCohortInVisitOrder)
{
    SchoolFixture f;
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"))
        .Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"))
        .Teacher(QStringLiteral("Ewa"), QStringLiteral("Bez"))
        .Cohort()
        .Class(QStringLiteral("a")).Tutor(1)
        .Class(QStringLiteral("b")).Tutor(0)
        .Elective(QStringLiteral("fak"), test::NoIndex).Tutor(1)
        .Cohort()
        .Class(QStringLiteral("a")).Tutor(test::NoIndex)
        .Class(QStringLiteral("b")).Tutor(1)
        .Class(QStringLiteral("c"));
    ProjectData& d = f.data();
    d.Cohorts[1][2].FormTutor = 4; // names no teacher
    d.Teachers[2].TutoredCount = 3; // stale from an earlier state

    RebuildTutorLinks(d);

    // Each pair is the class index, then the cohort index, both from zero: {1, 0} is class "b" of
    // the first cohort.
    EXPECT_EQ(TutoredOf(d.Teachers[0]), (QList<TutoredClass>{{1, 0}}));
    // The order is cohort by cohort and class by class within it. The elective group at index 2
    // counts like a class.
    EXPECT_EQ(TutoredOf(d.Teachers[1]), (QList<TutoredClass>{{0, 0}, {2, 0}, {1, 1}}));
    // The stale 3 must go although no class names this teacher, so the counts of all teachers have
    // to be reset, not only those of tutors found.
    EXPECT_EQ(d.Teachers[2].TutoredCount, 0);
}

TEST(TutorLinks, ATeacherOfMoreThanThirtyTwoClassesKeepsTheFirstThirtyTwo)
{
    SchoolFixture f;
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak")).Cohort();
    // One class more than a teacher can hold: k0 to k31 fill the list and k32 is dropped.
    for (int k = 0; k < 33; ++k)
        f.Class(QStringLiteral("k%1").arg(k)).Tutor(0);
    ProjectData& d = f.data();

    RebuildTutorLinks(d);
    RebuildTutorLinks(d); // a second rebuild starts over

    ASSERT_EQ(d.Teachers[0].TutoredCount, MaxTutoredClasses);
    for (int k = 0; k < MaxTutoredClasses; ++k)
        EXPECT_EQ(d.Teachers[0].TutoredClasses[k], (TutoredClass{k, 0}));
}

TEST(Qualifications, OnlyUsedEntriesAndIndexesInRange)
{
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Fizyka"))
        .Subject(QStringLiteral("Chemia"));
    // The fixture adds subject 0 to the given ids, so this teacher starts with the entries 0 and 2
    // and a count of 2.
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {2});
    ProjectData& d = f.data();
    d.Teachers[0].Qualifications[2] = 3; // beyond the count: not a qualification
    d.Teachers[0].Qualifications[1] = 2;
    Tnauczyciel bogus = d.Teachers[0];
    bogus.Qualifications[0] = 7; // a subject that does not exist
    bogus.QualificationCount = 40; // damaged: more than the record holds
    d.Teachers.append(bogus);

    // Teacher 1 is the damaged copy. Subject 7 stands in its first entry but is refused because
    // the project has only subjects 0 to 3, while subject 2 is still found in spite of the count
    // of 40. Indexes outside either list give false.
    const struct {
        int teacher;
        int subject;
        bool has;
    } cases[] = {
        {0, 0, true}, {0, 2, true}, {0, 1, false}, {0, 3, false},
        {-1, 0, false}, {2, 0, false}, {0, -1, false}, {0, 4, false},
        {1, 7, false}, {1, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TeacherHasQualification(d, c.teacher, c.subject), c.has) << c.teacher << "/" << c.subject;
}

// --- lesson hours ---

TEST(LessonHours, CountIsTheLastDefinedHour)
{
    // The result is the number of the highest hour with a start or an end, not how many hours are
    // defined: hours 1 and 5 give 5. Defined means that the stored value differs from zero at all,
    // so 1.0 counts although its time of day is midnight, and so does 1e-300.
    const struct {
        const char* what;
        int hour;      // 1..30, 0 none
        double start;
        double end;
        int extraHour; // a second defined hour, 0 none
        int count;
    } cases[] = {
        {"none defined", 0, 0, 0, 0, 0},
        {"start only", 3, 0.3, 0, 0, 3},
        {"end only", 30, 0, 0.4, 0, 30},
        {"a gap below", 5, 0.3, 0.33, 1, 5},
        {"a whole day with time 00:00 is not zero", 2, 1.0, 1.0, 0, 2},
        {"the tiniest value", 7, 0, 1e-300, 0, 7},
    };
    for (const auto& c : cases) {
        ProjectData d;
        if (c.hour > 0) {
            d.LessonHours[c.hour - 1].Start = c.start;
            d.LessonHours[c.hour - 1].End = c.end;
        }
        if (c.extraHour > 0)
            d.LessonHours[c.extraHour - 1].Start = 0.5;
        EXPECT_EQ(CountDefinedLessonHours(d), c.count) << c.what;
    }
}

TEST(LessonHours, ShortListIsReadOnlyAsFarAsItGoes)
{
    ProjectData d;
    // The list may be shorter than 30 entries, so the search must start from its real size; index
    // 3 is hour 4.
    d.LessonHours.resize(4);
    d.LessonHours[3].Start = 0.5;
    EXPECT_EQ(CountDefinedLessonHours(d), 4);
    d.LessonHours.clear();
    EXPECT_EQ(CountDefinedLessonHours(d), 0);
}
