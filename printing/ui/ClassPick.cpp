/*
 * Runs a class pick as a pair of calls: Begin stores the purpose, switches the map's mode and
 * locks the window, and End reverses this before reporting by purpose.
 */
#include "printing/ui/ClassPick.h"

#include "printing/ui/PrintPage.h"

namespace quib {

ClassPick::ClassPick(ProjectData& d, QObject* parent) : QObject(parent), d_(d) {}

void ClassPick::Begin(int purpose, bool chosenClass, bool chosenCohort)
{
    // A refused pick leaves purpose_ and the map mode untouched.
    if (!ClassPickPossible(d_))
        return;
    purpose_ = purpose;
    status_.SetText(ClassPickHint());
    d_.ClassMapMode = 1;
    Q_EMIT Started(purpose, chosenCohort);
    Q_EMIT TitleWanted(ClassPickTitle(purpose, chosenClass));
    Q_EMIT Locked(true);
    Q_EMIT MapRedrawWanted();
}

void ClassPick::End()
{
    status_.Clear();
    Q_EMIT Locked(false);
    d_.ClassMapMode = 0;
    if (purpose_ == PickPrintScope) {
        Q_EMIT ScopeEnded();
        Q_EMIT TitleWanted(PrintKindCaption(d_.PrintKind));
        Q_EMIT ScopePicked();
        return;
    }
    Q_EMIT TitleWanted(QStringLiteral("Lista klas"));
    Q_EMIT MemberPicked(d_.CurrentCohort, d_.CurrentClass);
}

} // namespace quib
