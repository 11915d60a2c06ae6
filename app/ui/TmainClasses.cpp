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
    connect(Classes, &ClassesPage::StructureChanged, &session_, &ProjectEvents::NotifyPlanShapeChanged);
}

void Tmain::ConnectClassMenu()
{
    Classes->SetMainMenuTwins(Kopiuj1, Wklej1);
    connect(Kopiuj1, &QAction::triggered, Classes, &ClassesPage::Kopiuj1Click);
    connect(Wklej1, &QAction::triggered, Classes, &ClassesPage::Wklej1Click);
}

} // namespace quib
