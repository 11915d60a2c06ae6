// The main window's subject-list editor: "Edycja listy przedmiotów,
// kwalifikacji i profilii".
#include "app/ui/Tmain.h"

#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tedycjaprofili.h"

namespace quib {

void Tmain::SubjectListChanged()
{
    TeachersPage1->RefillQualificationList();
    // The refill clears the ticks; the shown teacher gets them back.
    TeachersPage1->ShowPageContents();
    if (ClassToolSubjectsChanged)
        ClassToolSubjectsChanged();
    FillTutorAndSubjectCombos();
    if (TeachersPage1->UpdateProfileButtons)
        TeachersPage1->UpdateProfileButtons();
}

void Tmain::Listaprzedmiotwprofili1Click()
{
    Tedycjaprofili dialog(data_, this);
    dialog.SubjectsChanged = [this] { SubjectListChanged(); };
    dialog.exec();
}

} // namespace quib
