// The main window's subject-list editor: "Edycja listy przedmiotów,
// kwalifikacji i profilii".
#include "app/ui/Tmain.h"

#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tedycjaprofili.h"

namespace quib {

void Tmain::SubjectListChanged()
{
    session_.NotifySubjectsChanged();
}

void Tmain::Listaprzedmiotwprofili1Click()
{
    Tedycjaprofili dialog(data_, this);
    dialog.SubjectsChanged = [this] { SubjectListChanged(); };
    dialog.exec();
}

} // namespace quib
