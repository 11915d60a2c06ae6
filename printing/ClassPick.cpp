/*
 * Guards the class pick and supplies its Polish wording; the check shows the refusal message
 * itself, so a caller only has to stop on false.
 */
#include "printing/ClassPick.h"

#include "school/Messages.h"

namespace quib {

bool ClassPickPossible(const ProjectData& d)
{
    if (!d.Cohorts.isEmpty())
        return true;
    ShowMessageOk(QStringLiteral("Nie można wybierać klas, ponieważ struktura klas nie została zdefiniowana."));
    return false;
}

QString ClassPickHint()
{
    return QStringLiteral("Naciśnij Esc lub Prawy przycisk myszy aby Anulować.");
}

QString ClassPickTitle(int purpose, bool chosenClass)
{
    // A member pick has one title, whatever chosenClass says.
    if (purpose == PickMember)
        return QStringLiteral("Wybierz, którą klasę chcesz dodać...");
    return chosenClass ? QStringLiteral("Wybierz klasę...") : QStringLiteral("Wybierz rocznik...");
}

} // namespace quib
