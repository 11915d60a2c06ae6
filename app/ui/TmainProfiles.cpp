// The main window's subject-list editor: "Edycja listy przedmiotów,
// kwalifikacji i profilii".
#include "app/ui/Tmain.h"

#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tedycjaprofili.h"

namespace quib {

void Tmain::Listaprzedmiotwprofili1Click()
{
    Tedycjaprofili dialog(data_, this);
    connect(&dialog, &Tedycjaprofili::SubjectsChanged, &session_, &ProjectEvents::NotifySubjectsChanged);
    dialog.exec();
}

} // namespace quib
