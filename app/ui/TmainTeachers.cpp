// The main window's part of the teachers page: the page in p1, the class
// tool's boxes that name teachers and subjects, and "Nowy nauczyciel".
#include "app/ui/Tmain.h"

#include "editors/ui/Tktool.h"
#include "editors/ui/TeachersPage.h"

#include <QFrame>
#include <QVBoxLayout>

namespace quib {

void Tmain::BuildTeachersPage()
{
    auto* layout = new QVBoxLayout(p1);
    layout->setContentsMargins(0, 0, 0, 0);
    TeachersPage1 = new TeachersPage(session_, p1);
    layout->addWidget(TeachersPage1);
}

void Tmain::Nowynauczyciel1Click()
{
    ShowPage(1);
    TeachersPage1->SpeedButton4Click();
}

} // namespace quib
