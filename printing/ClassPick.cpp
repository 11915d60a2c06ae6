#include "printing/ClassPick.h"

#include "school/Messages.h"

namespace quib {

namespace {
QString U(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

bool ClassPickPossible(const ProjectData& d)
{
    if (!d.Cohorts.isEmpty())
        return true;
    ShowMessageOk(U("Nie można wybierać klas, ponieważ struktura klas nie została zdefiniowana."));
    return false;
}

QString ClassPickHint()
{
    return U("Naciśnij Esc lub Prawy przycisk myszy aby Anulować.");
}

QString ClassPickTitle(int purpose, bool chosenClass)
{
    if (purpose == PickMember)
        return U("Wybierz, którą klasę chcesz dodać...");
    return chosenClass ? U("Wybierz klasę...") : U("Wybierz rocznik...");
}

} // namespace quib
