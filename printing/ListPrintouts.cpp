// The teacher list and the class list: text written line by line down the
// page, continued on further pages under a heading ending in "cd.".
#include "printing/Printouts.h"

#include "school/TimeOfDay.h"

namespace quib {

// Keeps the first five characters of the formatted time and drops one leading zero, so "08:05"
// prints as "8:05" and "00:30" as "0:30".
QString PrintTimeText(double time)
{
    QString text = FormatTimeOfDay(time).left(5);
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

namespace {

constexpr double ListLeft = 10;
constexpr double ListTop = 20;

// The running position of a list and its page breaks. A line breaks to a
// new page when it would end below the page end, the 20 mm offset included.
class ListWriter {
public:
    // Draws the first page's heading at once, so the pages must be cleared and the font set before
    // a writer is made. It keeps a reference to ctx, which must outlive it.
    ListWriter(const PrintContext& ctx, const QString& heading)
        : ctx_(ctx), c_(ctx.canvas()), heading_(heading),
          pageEnd_(ctx.surface.Setup().PageHeight() - ctx.surface.Setup().PreviewBottomMargin)
    {
        c_.TextOut(ListLeft, 10, heading_);
    }

    // Offset of the next line below ListTop, not a page coordinate. The builders also raise it
    // directly, to close a row written with TextAt or to leave a gap.
    double K = 0;
    double PageEnd() const { return pageEnd_; }
    double LineHeight() const { return c_.TextHeight(); }

    void NewPage()
    {
        K = 0;
        ctx_.surface.AddPage();
        c_.TextOut(ListLeft, 10, heading_ + QStringLiteral(" cd."));
    }
    // Breaks the page when `height` more would run past its end (never on
    // a page that holds no line yet).
    void Reserve(double height)
    {
        // With a page end of 280 and a height of 10, K = 250 still fits (20 + 250 + 10 = 280),
        // while K = 251 breaks. Without the K > 0 test, a block taller than a page would leave an
        // empty page before it.
        if (K > 0 && ListTop + K + height > pageEnd_)
            NewPage();
    }
    // A line at the left edge; K moves down by its height.
    void Line(const QString& text)
    {
        Reserve(LineHeight());
        c_.TextOut(ListLeft, ListTop + K, text);
        K += LineHeight();
    }
    // Writes at n from the left edge without reserving room or moving K, so several pieces can
    // share a row. The caller has to call Reserve before the first piece and advance K after the
    // last.
    void TextAt(double n, const QString& text) { c_.TextOut(ListLeft + n, ListTop + K, text); }

private:
    const PrintContext& ctx_;
    PageCanvas& c_;
    QString heading_;
    double pageEnd_;
};

// Surname first. With no title and no surname the result starts with the joining space, which
// BuildTeacherList strips before printing.
QString TeacherName(const Tnauczyciel& t)
{
    return TeacherTitleText(t.Title) + t.Surname.str() + QLatin1Char(' ') + t.FirstName.str();
}

// Both indexes count from 0, unlike CurrentCohort and CurrentClass, which count from 1. An index
// out of range gives an empty text.
QString ClassSymbol(const ProjectData& d, int cohortIndex, int classIndex)
{
    if (cohortIndex < 0 || cohortIndex >= d.Cohorts.size())
        return {};
    const auto& cohort = d.Cohorts[cohortIndex];
    return classIndex >= 0 && classIndex < cohort.size() ? cohort[classIndex].Symbol.str() : QString();
}

QString SubjectShortName(const ProjectData& d, qint32 index)
{
    return index >= 0 && index < d.Subjects.size() ? d.Subjects[index].ShortName.str() : QString();
}

} // namespace

void BuildTeacherList(const PrintContext& ctx)
{
    const ProjectData& d = ctx.d;
    const PrintOptions& o = ctx.o;
    PageCanvas& c = ctx.canvas();
    ctx.surface.ClearPages();
    ctx.surface.SetTitle(QStringLiteral("Quib - Lista nauczycieli"));
    // Set before the writer is made and the names are measured, since heading, line height and
    // column width all depend on the font.
    c.SetFont(o.Font);
    ListWriter list(ctx, QStringLiteral("Lista nauczycieli w szkole"));

    // The name column is measured over all teachers before any row is written, so the details
    // start at the same x on every page.
    double nameWidth = 20;
    for (const Tnauczyciel& t : d.Teachers) {
        const double width = c.TextWidth(TeacherName(t));
        if (width > nameWidth)
            nameWidth = width + 15;
    }

    static const char* const dayLabels[] = {"Pon", "Wt", "Śr", "Czw", "Pt", "So", "N"};
    for (const Tnauczyciel& t : d.Teachers) {
        const int lines = 1 + (o.WorkingTimeDaily ? 1 : 0) + (o.Qualifications ? 1 : 0);
        // Reserves the teacher's whole block, three lines with both options on, so that a page
        // break falls between teachers and not inside one.
        list.Reserve(lines * list.LineHeight());

        double n = 0;
        QString name = TeacherName(t);
        if (name.startsWith(QLatin1Char(' ')))
            name.remove(0, 1);
        list.TextAt(n, name);
        n += nameWidth;
        // Writes one detail and moves n past it plus a gap of 9, so a detail switched off leaves
        // no hole in the row.
        auto part = [&](const QString& text) {
            list.TextAt(n, text);
            n += c.TextWidth(text) + 9;
        };
        if (o.WorkingTime) {
            // Slot 1 of the time arrays holds the common hours and is read only when NormalHours
            // is 1; the daily line below takes other hours from slots 2 to 8.
            part(t.NormalHours == 1 ? QStringLiteral(" Normalne godziny pracy ") + PrintTimeText(t.StartTime[1])
                         + QLatin1Char('-') + PrintTimeText(t.EndTime[1])
                                    : QStringLiteral(" Inne godziny pracy."));
        }
        if (o.Seniority)
            part(QStringLiteral("Staż pracy (w latach): ") + QString::number(t.Seniority));
        if (o.TutoredClasses && t.TutoredCount > 0) {
            QString text = QStringLiteral("Wychowawca: ");
            // The count is capped at the array's capacity, as it is for qualifications, profiles
            // and curriculum entries.
            for (int i = 0; i < std::min(t.TutoredCount, MaxTutoredClasses); ++i) {
                const TutoredClass& k = t.TutoredClasses[size_t(i)];
                if (i > 0)
                    text += QStringLiteral(", ");
                // The stored cohort index counts from 0 and is printed from 1: index 1 with a
                // class whose symbol is "a" gives "2a".
                text += QLatin1Char(' ') + QString::number(k.CohortIndex + 1)
                    + ClassSymbol(d, k.CohortIndex, k.ClassIndex);
            }
            part(text);
        }
        // Closes the row built with TextAt, which left K where it was.
        list.K += list.LineHeight();

        if (o.WorkingTimeDaily) {
            QString text;
            if (t.NormalHours == 1) {
                text = QStringLiteral("Normalne godziny pracy:  Pon - Pt ") + PrintTimeText(t.StartTime[1])
                    + QLatin1Char('-') + PrintTimeText(t.EndTime[1]) + QStringLiteral("  ");
            } else {
                text = QStringLiteral("Godziny pracy:  ");
                // Days run from 2 (Pon) to 8 (N), hence the shift by 2 into dayLabels; day 4 takes
                // label 2, "Śr".
                for (int day = 2; day <= 8; ++day) {
                    if (t.WorksOnDay[size_t(day)] != 1)
                        continue;
                    text += QString::fromUtf8(dayLabels[day - 2]) + QLatin1Char(' ')
                        + PrintTimeText(t.StartTime[size_t(day)]) + QLatin1Char('-')
                        + PrintTimeText(t.EndTime[size_t(day)]) + QStringLiteral("  ");
                }
            }
            list.Line(text);
        }
        if (o.Qualifications) {
            QStringList names;
            for (int i = 0; i < std::min(t.QualificationCount, MaxQualifications); ++i)
                names.append(SubjectShortName(d, t.Qualifications[size_t(i)]));
            list.Line(QStringLiteral("Kwalifikacje: ") + names.join(QStringLiteral(", ")));
        }
        list.K += 2;
    }
}

void BuildClassList(const PrintContext& ctx)
{
    const ProjectData& d = ctx.d;
    const PrintOptions& o = ctx.o;
    PageCanvas& c = ctx.canvas();
    ctx.surface.ClearPages();
    ctx.surface.SetTitle(QStringLiteral("Quib - Lista klas"));
    // Returns before the writer exists, so not even the heading is drawn. The return further down,
    // for a missing cohort choice, comes after the heading.
    if (d.Cohorts.isEmpty())
        return;
    c.SetFont(o.Font);
    ListWriter list(ctx, QStringLiteral("Lista klas w szkole"));

    // Cohorts and classes are counted from 1 in these loops, matching CurrentCohort, CurrentClass
    // and the students' own fields; list access subtracts 1.
    int first = 1;
    int last = int(d.Cohorts.size());
    if (o.Scope != ScopeAllClasses) {
        // With no cohort chosen, a list of one cohort or class shows no class.
        if (d.CurrentCohort < 1 || d.CurrentCohort > d.Cohorts.size())
            return;
        first = last = d.CurrentCohort;
    }
    // Zero until the first class is listed, so the page check below cannot break before it; from
    // then on it equals the line height.
    double tallest = 0;
    const double lh = list.LineHeight();

    for (int cohort = first; cohort <= last; ++cohort) {
        const auto& classes = d.Cohorts[cohort - 1];
        for (int k = 1; k <= classes.size(); ++k) {
            if (o.Scope == ScopeClass && k != d.CurrentClass)
                continue;
            const Tklasa& klasa = classes[k - 1];
            if (klasa.IsElectiveGroup == 1)
                continue;
            // The room asked for grows with the number of cohorts listed, not with the class's
            // content. For three cohorts and a line height of 5 it is 4 * 5 = 20. A longer class
            // can still break later, through Line.
            if ((last - first + 2) * tallest + list.K + ListTop > list.PageEnd())
                list.NewPage();
            tallest = std::max(tallest, lh);

            QString tutor = QStringLiteral("Brak wychowawcy");
            // FormTutor is a teacher number from 1, with 0 for none: 3 reads Teachers[2]. A number
            // outside the list keeps the "Wychowawca" label but leaves the name empty.
            if (klasa.FormTutor > 0 && klasa.FormTutor <= d.Teachers.size()) {
                const Tnauczyciel& t = d.Teachers[klasa.FormTutor - 1];
                tutor = TeacherTitleText(t.Title) + t.FirstName.str() + QLatin1Char(' ') + t.Surname.str()
                    + QLatin1Char(' ');
            } else if (klasa.FormTutor != 0) {
                tutor.clear();
            }
            list.Line(QStringLiteral("Klasa ") + QString::number(cohort) + klasa.Symbol.str()
                      + (klasa.FormTutor != 0 ? QStringLiteral("     Wychowawca ") : QStringLiteral("     ")) + tutor);

            if (o.ClassProfiles) {
                if (klasa.ProfileCount < 1) {
                    list.Line(QStringLiteral("Nie przypisano profilu klasy"));
                } else {
                    // TextAt never breaks the page, so room for the profile row is reserved here;
                    // the row does not wrap.
                    list.Reserve(lh);
                    const QString label = QStringLiteral("Profil(e) klasy:   ");
                    list.TextAt(0, label);
                    double n = c.TextWidth(label);
                    const int count = std::min(klasa.ProfileCount, MaxProfiles);
                    for (int i = 0; i < count; ++i) {
                        const QString piece = SubjectShortName(d, klasa.Profiles[size_t(i)])
                            + (i + 1 < count ? QStringLiteral(", ") : QString());
                        list.TextAt(n, piece);
                        n += c.TextWidth(piece);
                    }
                }
                // Ends the profile row. After the message for no profile, where Line has already
                // moved K, it leaves an empty line.
                list.K += lh;
            }
            if (o.ClassSubjects) {
                if (klasa.CurriculumCount < 1) {
                    list.Line(QStringLiteral("Nie przypisano przedmiotów naucznia"));
                } else {
                    list.Line(QStringLiteral("Przedmioty"));
                    // Curriculum and Hours are parallel arrays: entry i of one belongs to entry i
                    // of the other.
                    for (int i = 0; i < std::min(klasa.CurriculumCount, MaxCurriculum); ++i)
                        list.Line(SubjectShortName(d, klasa.Curriculum[size_t(i)]) + QStringLiteral("  ")
                                  + QString::number(klasa.Hours[size_t(i)]) + QStringLiteral(" godz."));
                }
            }
            if (o.ClassStudents) {
                // Leaves an empty line above the students. If that carries K past the page end,
                // the next Line starts a new page.
                list.K += lh;
                QStringList names;
                // Names keep the order of d.Students; nothing sorts them here.
                for (const Tuczen& s : d.Students)
                    if (s.Cohort == cohort && s.Class == k)
                        names.append(s.FirstName.str() + QLatin1Char(' ') + s.Surname.str());
                if (names.isEmpty()) {
                    list.Line(QStringLiteral("Nie przypisano żadnego ucznia"));
                } else {
                    list.Line(QStringLiteral("Uczniowie"));
                    for (const QString& name : names)
                        list.Line(name);
                }
            }
            list.K += 4;
        }
    }
}

} // namespace quib
