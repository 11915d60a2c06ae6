/*
 * Turns stored numbers into the Polish texts shown to the user. Each function checks its number
 * before indexing, so one out of range gives an empty or fallback text instead of a read past a
 * table.
 */
#include "school/SchoolNames.h"

#include <array>

namespace quib {

QString DayName(int day)
{
    static const std::array<const char*, PlanDayCount> names = {"Poniedziałek", "Wtorek", "Środa",    "Czwartek",
                                                                "Piątek",       "Sobota", "Niedziela"};
    return day >= 0 && day < PlanDayCount ? QString::fromUtf8(names[size_t(day)]) : QString();
}

QString CohortOrdinal(int cohort)
{
    static const std::array<const char*, 10> ordinals = {"pierwszych", "drugich",    "trzecich", "czwartych",
                                                         "piątych",    "szóstych",   "siódmych", "ósmych",
                                                         "dziewiątych", "dziesiątych"};
    // Cohorts count from 1 and the table from 0: cohort 3 reads ordinals[2], "trzecich". Cohort 11
    // gives "11-stych", and 0 takes the same fallback.
    if (cohort >= 1 && cohort <= 10)
        return QString::fromUtf8(ordinals[size_t(cohort - 1)]);
    return QString::number(cohort) + QStringLiteral("-stych");
}

QString TeacherTitleText(int title)
{
    if (title < 0 || title >= int(TeacherTitles.size()))
        return {};
    return QString::fromUtf8(TeacherTitles[size_t(title)]);
}

QString TeacherDisplayName(const ProjectData& d, qint32 teacher)
{
    if (teacher < 1 || teacher > d.Teachers.size())
        return {};
    const Tnauczyciel& t = d.Teachers[teacher - 1];
    // The title text brings its own trailing blank; an unknown title adds nothing.
    return TeacherTitleText(t.Title) + t.FirstName.str() + QLatin1Char(' ') + t.Surname.str();
}

QString ClassName(const ProjectData& d, int cohort, int classIndex)
{
    // The cohort must be tested first, because the class test reads Cohorts[cohort - 1].
    const bool exists = cohort >= 1 && cohort <= d.Cohorts.size() && classIndex >= 1
        && classIndex <= d.Cohorts[cohort - 1].size();
    return QString::number(cohort) + (exists ? d.Cohorts[cohort - 1][classIndex - 1].Symbol.str() : QString());
}

} // namespace quib
