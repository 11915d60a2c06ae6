/*
 * Lookups and derived values over a loaded project: alphabetical ranking of names, searches by
 * name, free colours for subjects, and the class pairs kept in teacher records. Names are compared
 * after UpperWin1250, so case does not matter in the searches or the ranking. RebuildTutorLinks is
 * the one function here that changes the project; it derives the teachers' pairs from each class's
 * FormTutor, so it has to run again after those change. SubjectColourPicker carries its own set of
 * used colours from pick to pick, because a picked colour is not written back to the project.
 */
#include "school/SchoolData.h"

#include "school/Win1250.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <utility>

namespace quib {

const QString CollationAlphabet = QStringLiteral(
    " ,-+_:;AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŻŹ/0123456789.");

// Written as BBGGRR, so each literal is the colour reference itself.
const std::array<qint32, 49> SubjectPalette = {
    0xFF8000, 0xFFFF00, 0x80FF80, 0x008000, 0x808040, 0x008080, 0x004080,
    0x0080FF, 0x0000FF, 0x8080FF, 0xFF0080, 0xC08080, 0xC080FF, 0xFF80FF,
    0xFFFF00, 0xFF0000, 0xFF00FF, 0x008000, 0x00FF00, 0xC0C0C0, 0x000080,
    0x800000, 0x008080, 0x800080, 0x0000FF, 0x808000, 0x00FFFF, 0xD7E8FF,
    0xD8F5FE, 0xD8FEFB, 0xD8FEEB, 0xD8FEDA, 0xEFFED8, 0xFEFAD8, 0xFEEAD8,
    0xFED8EF, 0xF9D8FE, 0xE6D8FE, 0xACB0CA, 0xABC4CB, 0xABCBB9, 0xBECBAB,
    0xCCCAAA, 0xCCB1AA, 0xCBABBC, 0xC4ACCA, 0xFF0000, 0xAFADC9, 0x800040,
};

int CollationRank(QChar c)
{
    // indexOf gives -1 for a character outside the alphabet, which becomes rank 0. A space ranks
    // 1, and both 'a' and 'A' rank 8.
    return int(CollationAlphabet.indexOf(UpperWin1250(c))) + 1;
}

// True also for names of equal rank throughout, so this is no strict ordering of the kind
// std::sort requires. "AB" against "A" is decided at the second place, 10 against 0, and gives
// true.
bool CollateNotLess(const QString& a, const QString& b)
{
    // Past the end of a name, and outside the alphabet, the rank is 0: such
    // characters weigh like the end of the name.
    const qsizetype longer = std::max(a.size(), b.size());
    for (qsizetype p = 0; p < longer; ++p) {
        const int ra = p < a.size() ? CollationRank(a[p]) : 0;
        const int rb = p < b.size() ? CollationRank(b[p]) : 0;
        if (ra != rb)
            return ra >= rb;
    }
    return true;
}

bool TeacherHasQualification(const ProjectData& d, int teacher, int subject)
{
    if (teacher < 0 || teacher >= d.Teachers.size() || subject < 0 || subject >= d.Subjects.size())
        return false;
    const Tnauczyciel& t = d.Teachers[teacher];
    // The stored count may lie outside the array, so it is clamped before it bounds the loop.
    const int used = std::clamp(t.QualificationCount, 0, MaxQualifications);
    for (int i = 0; i < used; ++i) {
        if (t.Qualifications[i] == subject)
            return true;
    }
    return false;
}

void RebuildTutorLinks(ProjectData& d)
{
    // Resetting the counts is enough: pairs beyond TutoredCount keep old values and do not count.
    for (Tnauczyciel& t : d.Teachers)
        t.TutoredCount = 0;
    for (qsizetype c = 0; c < d.Cohorts.size(); ++c) {
        const QList<Tklasa>& cohort = d.Cohorts[c];
        for (qsizetype k = 0; k < cohort.size(); ++k) {
            const qint32 tutor = cohort[k].FormTutor;
            // FormTutor counts from 1, hence the - 1 below, while the stored class and cohort
            // indexes count from 0. Zero or a number past the list links to no teacher.
            if (tutor <= 0 || tutor > d.Teachers.size())
                continue;
            Tnauczyciel& t = d.Teachers[tutor - 1];
            // The record holds 32 pairs; a teacher tutoring more keeps the
            // first 32 in visit order.
            if (t.TutoredCount >= MaxTutoredClasses)
                continue;
            t.TutoredClasses[t.TutoredCount] = {qint32(k), qint32(c)};
            ++t.TutoredCount;
        }
    }
}

namespace {
int FindByName(const QList<Tprzedmiot>& list, const QString& name)
{
    const QString wanted = UpperWin1250(name);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (UpperWin1250(list[i].ShortName.str()) == wanted)
            return int(i);
    }
    return -1;
}
} // namespace

int FindSubjectByName(const ProjectData& d, const QString& name)
{
    return FindByName(d.Subjects, name);
}

int FindSubjectDraftByName(const ProjectData& d, const QString& name)
{
    return FindByName(d.SubjectDrafts, name);
}

bool IsSubjectColourUsed(const ProjectData& d, qint32 colour)
{
    for (const Tprzedmiot& s : d.Subjects) {
        if (s.Colour == colour)
            return true;
    }
    return false;
}

qint32 PickSubjectColour(const ProjectData& d, const ColourRandom& random)
{
    // The picker is new on each call, so a second call gives another colour only once the first is
    // stored in a subject. For several picks in a row, keep one picker.
    return SubjectColourPicker(d, random).Pick();
}

SubjectColourPicker::SubjectColourPicker(const ProjectData& d, ColourRandom random) : random_(std::move(random))
{
    used_.reserve(d.Subjects.size());
    for (const Tprzedmiot& s : d.Subjects)
        used_.insert(s.Colour);
}

qint32 SubjectColourPicker::Pick()
{
    // Colours only ever become used, so the palette entries already passed stay used.
    for (; nextPalette_ < int(SubjectPalette.size()); ++nextPalette_) {
        const qint32 colour = SubjectPalette[size_t(nextPalette_)];
        // The palette repeats some entries, such as 0xFFFF00; the set makes the repeat be skipped.
        if (!used_.contains(colour)) {
            used_.insert(colour);
            return colour;
        }
    }

    if (!random_) {
        auto engine = std::make_shared<std::mt19937>(
            std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
        // The engine is held by a shared pointer, so copies of the function draw from one
        // sequence. The range 0 to 62 matches Levels below.
        random_ = [engine] { return std::uniform_int_distribution<int>(0, 62)(*engine); };
    }
    // Random dark colours while they find a free one soon; a list of subjects
    // longer than the dark colours would otherwise draw for ever. Once the
    // draws have failed, the colours are so nearly used up that the search
    // in order goes on from then.
    constexpr int Draws = 16;
    constexpr int Levels = 63;
    qint32 colour = 0;
    for (int draw = 0; draw < Draws && !inOrder_; ++draw) {
        // Separate statements fix the order of the draws, so a given source yields the same
        // colours.
        const int red = random_();
        const int green = random_();
        const int blue = random_();
        colour = red + green * 256 + blue * 65536;
        if (!used_.contains(colour)) {
            used_.insert(colour);
            return colour;
        }
    }
    inOrder_ = true;
    for (; nextDark_ < Levels * Levels * Levels; ++nextDark_) {
        // The counter is read as three base-63 digits, red lowest: 64 gives red 1, green 1, blue
        // 0, which is 257.
        const qint32 dark = nextDark_ % Levels + (nextDark_ / Levels % Levels) * 256
            + (nextDark_ / (Levels * Levels)) * 65536;
        if (!used_.contains(dark)) {
            used_.insert(dark);
            // The return skips the loop's own increment.
            ++nextDark_;
            return dark;
        }
    }
    // With every dark colour used, a colour already taken is returned: the last one drawn, or 0 if
    // this call drew none.
    return colour;
}

bool ElectiveNameExists(const ProjectData& d, const QString& name)
{
    const QString wanted = UpperWin1250(name);
    for (const QList<Tklasa>& cohort : d.Cohorts) {
        for (const Tklasa& k : cohort) {
            if (k.IsElectiveGroup != 0 && UpperWin1250(k.Symbol.str()) == wanted)
                return true;
        }
    }
    return false;
}

int CountDefinedLessonHours(const ProjectData& d)
{
    const int slots = int(std::min<qsizetype>(d.LessonHours.size(), LessonHourSlots));
    // Searching from the end gives the number of the last defined hour, gaps included: with hours
    // 1, 2 and 4 set the result is 4.
    for (int i = slots; i >= 1; --i) {
        const Tgodzina& h = d.LessonHours[i - 1];
        if (h.Start != 0.0 || h.End != 0.0)
            return i;
    }
    return 0;
}

} // namespace quib
