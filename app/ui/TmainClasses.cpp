// The main window's classes page: the class map with the structure
// commands, and the class items of the main menu.

#include "app/ui/Tmain.h"

#include "editors/ui/ClassesPage.h"

#include <QAction>
#include <QFrame>
#include <QVBoxLayout>

namespace quib {

void Tmain::BuildClassesPage()
{
    auto* layout = new QVBoxLayout(p2);
    layout->setContentsMargins(0, 0, 0, 0);
    Classes = new ClassesPage(session_, p2);
    layout->addWidget(Classes);
    Classes->StandardClassSize = [this] { return Sizes.StandardClassSize; };
    Classes->StructureChanged = [this] { session_.NotifyPlanShapeChanged(); };
    Classes->EndClassPick = [this] { Q_EMIT EndClassPickWanted(); };
    connect(&SubjectNotifier, &SubjectListNotifier::SubjectRemoved, Classes, &ClassesPage::SubjectDeleted);
}

void Tmain::ConnectClassMenu()
{
    Classes->SetMainMenuTwins(Kopiuj1, Wklej1);
    connect(Kopiuj1, &QAction::triggered, Classes, &ClassesPage::Kopiuj1Click);
    connect(Wklej1, &QAction::triggered, Classes, &ClassesPage::Wklej1Click);
}

} // namespace quib
