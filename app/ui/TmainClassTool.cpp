// The main window's part of the class tool: the window beside the classes
// page, the class pick of the print options that it shares, the class
// map's commands that open its windows, and the teachers page's profile
// buttons.
#include "app/ui/Tmain.h"

#include "editors/ClassTool.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "printing/ui/ClassPick.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "platform/ui/PrintPreview.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace quib {

// Joins the class tool with the classes page, the teachers page and the print options' class pick,
// mostly by signals, so that none of them has to know the others. The pages, Label1, Label3 and
// printPage_ must exist before this runs, as they are used without a check.
void Tmain::BuildClassTool()
{
    ClassTool = new Tktool(session_, Classes->Map, this);
    ClassTool->hide();
    // The tool starts from the page's present setting. Later the wish goes from the tool to the
    // page, and the page's SchoolFramesShownChanged brings the outcome back, so the page stays the
    // one that decides.
    ClassTool->SetSchoolFramesShown(Classes->SchoolFramesShown());
    connect(ClassTool, &Tktool::MapRedrawWanted, Classes, &ClassesPage::DrawClassMap);
    connect(ClassTool, &Tktool::SchoolFramesWanted, Classes, &ClassesPage::ShowSchoolFrames);
    connect(ClassTool, &Tktool::EditSchoolsRequested, this, &Tmain::Informacjeoszkole1Click);
    connect(ClassTool, &Tktool::ProfileButtonsUpdated, TeachersPage1, &TeachersPage::UpdateDeleteProfileButton);

    connect(Classes, &ClassesPage::SchoolFramesShownChanged, ClassTool, &Tktool::SetSchoolFramesShown);
    connect(Classes, &ClassesPage::SelectedEntryChanged, this, &Tmain::ShowClassInTool);
    connect(Classes, &ClassesPage::RangeStarted, ClassTool, &Tktool::ShowRangeInTool);
    connect(Classes, &ClassesPage::CurriculumRequested, ClassTool, &Tktool::OpenCurriculum);
    Classes->OfferCurriculum();
    connect(Classes, &ClassesPage::StudentListRequested, this, &Tmain::Listauczniw1Click);
    Classes->OfferStudentList();
    Classes->UpdateClassMenu(CurrentPage);

    connect(TeachersPage1, &TeachersPage::TeacherListChanged, ClassTool, &Tktool::FillTutorAndSubjectCombos);
    connect(TeachersPage1, &TeachersPage::TeacherRenamed, ClassTool, &Tktool::FillTutorAndSubjectCombos);
    connect(TeachersPage1, &TeachersPage::SubjectRenamed, ClassTool, &Tktool::SubjectRenamed);
    connect(TeachersPage1, &TeachersPage::ProfileButtonsStale, ClassTool, &Tktool::UpdateProfileButtons);
    connect(TeachersPage1, &TeachersPage::QualificationSelectionChanged, ClassTool, &Tktool::UpdateProfileButtons);
    connect(TeachersPage1, &TeachersPage::NewProfileRequested, this, &Tmain::SpeedButton13Click);
    connect(TeachersPage1, &TeachersPage::DeleteProfileRequested, this, &Tmain::SpeedButton14Click);

    // One ClassPick, owned by the print options, serves both uses: choosing what to print and
    // choosing a member for the tool. The purpose given to BeginClassPick tells them apart.
    TOpcje_druku* options = printPage_->Options;
    ClassPick& pick = options->Pick();
    pick.SetStatusLine(StatusLine(Label3, nullptr));
    // Only a print pick has to move to the map on page 2; a member pick leaves the current page
    // alone. The pages are rearranged in either case.
    connect(&pick, &ClassPick::Started, this, [this](int purpose, bool chosenCohort) {
        Classes->SetChosenCohortScope(chosenCohort);
        if (purpose == PickPrintScope)
            ShowPage(2);
        ArrangePages();
    });
    connect(&pick, &ClassPick::TitleWanted, Label1, &QLabel::setText);
    connect(&pick, &ClassPick::Locked, this, &Tmain::LockForClassPick);
    connect(&pick, &ClassPick::MapRedrawWanted, Classes, &ClassesPage::DrawClassMap);
    connect(&pick, &ClassPick::ScopeEnded, this, [this] {
        // Showing the page sets its opening zoom; a pick is no new visit.
        const int zoom = printPage_->Preview->Zoom();
        ShowPage(4);
        printPage_->Preview->SetZoom(zoom);
    });
    connect(&pick, &ClassPick::ScopePicked, printPage_, &PrintPage::BuildPrintout);
    connect(&pick, &ClassPick::MemberPicked, ClassTool, &Tktool::EndMemberPick);
    connect(ClassTool, &Tktool::MemberPickWanted, options, [options] { options->BeginClassPick(PickMember); });
    // The page's signal is passed on through the window's own signal, so a pick ended by the
    // window itself takes the same way to EndClassPick.
    connect(Classes, &ClassesPage::PickEnded, this, &Tmain::EndClassPickWanted);
    connect(this, &Tmain::EndClassPickWanted, options, &TOpcje_druku::EndClassPick);
}

// Leaves just the map area and the labels usable during a pick, then gives the controls their
// former state back. Calls come in pairs: a second lock without an unlock between them would
// record the locked state as the one to restore.
void Tmain::LockForClassPick(bool picking)
{
    if (picking) {
        // Each control's own flag is kept, not what it shows: a control
        // disabled only through its container must not come back disabled
        // on its own.
        const QList<QWidget*> kept = {Classes->MapArea(), Label1, Label2, Label3};
        pickLocked_.clear();
        for (QWidget* w : findChildren<QWidget*>()) {
            // findChildren also returns dialogs and tool windows whose parent is this window,
            // together with their contents. They are left out, so the pick does not change their
            // state.
            if (w->window() == this)
                pickLocked_.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
        }
        for (const auto& [w, enabled] : std::as_const(pickLocked_))
            w->setEnabled(false);
        for (QWidget* k : kept) {
            // A widget works only when its containers are enabled too, so the whole chain up to
            // the window is opened. The neighbours in those containers stay locked, because each
            // was disabled by its own flag above.
            for (QWidget* w = k; w && w != this; w = w->parentWidget())
                w->setEnabled(true);
        }
        // The menu bar stays in its place, disabled with the rest: hiding
        // it would move the whole window's contents.
        setEnabled(true);
        return;
    }
    for (const auto& [w, enabled] : std::as_const(pickLocked_)) {
        if (w)
            w->setEnabled(enabled);
    }
    pickLocked_.clear();
}

void Tmain::ShowClassInTool()
{
    // With nothing selected there is no class to fill in, and the call below hides the tool.
    if (SelectedEntryOf(data_))
        ClassTool->ShowClassInTool();
    UpdateClassToolVisibility();
}

void Tmain::UpdateClassToolVisibility()
{
    // The tool belongs to a selected entry on page 2 in map mode 0. This must be called again
    // whenever one of the three changes.
    const bool shown = CurrentPage == 2 && data_.ClassMapMode == 0 && SelectedEntryOf(data_) != nullptr;
    if (!shown) {
        ClassTool->hide();
        return;
    }
    // The tool is placed once, the first time it is due while the main window is on screen;
    // afterwards it stays where the user leaves it. While the window is hidden the flag stays
    // unset, so a later call places it. For a window at (100, 50), 1000 wide, a tool 300 wide goes
    // to (776, 157).
    if (!classToolPlaced_ && isVisible()) {
        classToolPlaced_ = true;
        const QRect frame = geometry();
        ClassTool->FitHeight();
        ClassTool->move(frame.x() + frame.width() - ClassTool->width() - 24, frame.y() + 107);
    }
    // The tool is filled before it appears, so it never opens with an earlier class. One that is
    // already visible is not refilled here; ShowClassInTool does that.
    if (!ClassTool->isVisible()) {
        ClassTool->ShowClassInTool();
        ClassTool->show();
    }
}

void Tmain::Listauczniw1Click()
{
    if (!SelectedEntryOf(data_))
        return;
    OpenStudentList(data_.CurrentCohort, data_.CurrentClass);
}

void Tmain::SpeedButton13Click()
{
    // A negative result means that no profile was added, so the listeners are not told; the
    // buttons are brought up to date either way.
    if (AddTeacherProfile(data_) >= 0)
        session_.NotifySubjectsChanged();
    ClassTool->UpdateProfileButtons();
}

void Tmain::SpeedButton14Click()
{
    const int item = TeachersPage1->SelectedQualification();
    if (item < 0)
        return;
    if (DeleteProfileOrQualification(data_, item, &session_)) {
        session_.NotifySubjectsChanged();
        Classes->DrawClassMap();
    }
    ClassTool->UpdateProfileButtons();
}

} // namespace quib
