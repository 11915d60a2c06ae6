// The main window's part of the class tool: the window beside the classes
// page, the class pick of the print options that it shares, the class
// map's commands that open its windows, and the teachers page's profile
// buttons.
#include "app/ui/Tmain.h"

#include "editors/ClassTool.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "printing/ClassPick.h"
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

void Tmain::BuildClassTool()
{
    ClassTool = new Tktool(session_, this);
    ClassTool->hide();
    ClassTool->Notifier = &SubjectNotifier;
    ClassTool->DrawClassMap = [this] { Classes->DrawClassMap(); };
    ClassTool->MapState = [this] { return &Classes->Map; };
    ClassTool->SchoolFramesShown = [this] { return Classes->SchoolFramesShown(); };
    ClassTool->ShowSchoolFrames = [this] { Classes->ShowSchoolFrames(); };
    ClassTool->FillTutorAndSubjectCombos = [this] { FillTutorAndSubjectCombos(); };
    ClassTool->SubjectListChanged = [this] { SubjectListChanged(); };
    ClassTool->EditSchools = [this] { Informacjeoszkole1Click(); };
    ClassTool->TeacherProfileButtons = [this] { TeachersPage1->UpdateDeleteProfileButton(); };
    connect(&SubjectNotifier, &SubjectListNotifier::SubjectRemoved, ClassTool, [this] {
        ClassTool->RefillProfileList();
        ClassTool->FillClassSubjectList();
    });

    Classes->ShowClassInTool = [this] { ShowClassInTool(); };
    Classes->ShowRangeInTool = [this] { ClassTool->ShowRangeInTool(); };
    Classes->OpenCurriculum = [this] { ClassTool->OpenCurriculum(); };
    Classes->OpenStudentList = [this] { Listauczniw1Click(); };
    Classes->UpdateClassMenu(CurrentPage);

    TeachersPage1->UpdateProfileButtons = [this] { ClassTool->UpdateProfileButtons(); };
    connect(TeachersPage1, &TeachersPage::QualificationSelectionChanged, this,
            [this] { ClassTool->UpdateProfileButtons(); });
    connect(TeachersPage1, &TeachersPage::NewProfileRequested, this, &Tmain::SpeedButton13Click);
    connect(TeachersPage1, &TeachersPage::DeleteProfileRequested, this, &Tmain::SpeedButton14Click);

    TOpcje_druku* options = printPage_->Options;
    Classes->ChosenCohortScope = [options] { return options->Scope() == ScopeCohort; };
    ClassPickHost host;
    host.LockForPick = [this](bool picking) { LockForClassPick(picking); };
    host.SetTitle = [this](const QString& title) { Label1->setText(title); };
    host.Status = StatusLine(Label3, nullptr);
    host.ShowPage = [this](int page) { ShowPage(page); };
    host.ReturnToPrintPage = [this] {
        // Showing the page sets its opening zoom; a pick is no new visit.
        const int zoom = printPage_->Preview->Zoom();
        ShowPage(4);
        printPage_->Preview->SetZoom(zoom);
    };
    host.ArrangePages = [this] { ArrangePages(); };
    host.DrawClassMap = [this] { Classes->DrawClassMap(); };
    host.BuildPrintout = [this] { printPage_->BuildPrintout(); };
    host.MemberPicked = [this] {
        const int pickedCohort = data_.CurrentCohort;
        const int pickedClass = data_.CurrentClass;
        data_.CurrentCohort = ClassTool->PickReturnCohort;
        data_.CurrentClass = ClassTool->PickReturnClass;
        Label1->setText(QStringLiteral("Lista klas"));
        Classes->DrawClassMap();
        ClassTool->EndMemberPick(pickedCohort, pickedClass);
    };
    options->SetClassPickHost(host);
    ClassTool->BeginMemberPick = [options] { options->BeginClassPick(PickMember); };
    connect(this, &Tmain::EndClassPickWanted, options, &TOpcje_druku::EndClassPick);
}

void Tmain::LockForClassPick(bool picking)
{
    if (picking) {
        // Each control's own flag is kept, not what it shows: a control
        // disabled only through its container must not come back disabled
        // on its own.
        const QList<QWidget*> kept = {Classes->MapArea(), Label1, Label2, Label3};
        pickLocked_.clear();
        for (QWidget* w : findChildren<QWidget*>()) {
            if (w->window() == this)
                pickLocked_.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
        }
        for (const auto& [w, enabled] : std::as_const(pickLocked_))
            w->setEnabled(false);
        for (QWidget* k : kept) {
            for (QWidget* w = k; w && w != this; w = w->parentWidget())
                w->setEnabled(true);
        }
        setEnabled(true);
        menuBar()->hide();
        return;
    }
    for (const auto& [w, enabled] : std::as_const(pickLocked_)) {
        if (w)
            w->setEnabled(enabled);
    }
    pickLocked_.clear();
    menuBar()->show();
}

void Tmain::ShowClassInTool()
{
    if (SelectedEntryOf(data_))
        ClassTool->ShowClassInTool();
    UpdateClassToolVisibility();
}

void Tmain::UpdateClassToolVisibility()
{
    const bool shown = CurrentPage == 2 && data_.ClassMapMode == 0 && SelectedEntryOf(data_) != nullptr;
    if (!shown) {
        ClassTool->hide();
        return;
    }
    if (!classToolPlaced_ && isVisible()) {
        classToolPlaced_ = true;
        const QRect frame = geometry();
        ClassTool->FitHeight();
        ClassTool->move(frame.x() + frame.width() - ClassTool->width() - 24, frame.y() + 107);
    }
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
    if (AddTeacherProfile(data_) >= 0)
        SubjectListChanged();
    ClassTool->UpdateProfileButtons();
}

void Tmain::SpeedButton14Click()
{
    const int item = TeachersPage1->SelectedQualification();
    if (item < 0)
        return;
    if (DeleteProfileOrQualification(data_, item, &SubjectNotifier)) {
        SubjectListChanged();
        Classes->DrawClassMap();
    }
    ClassTool->UpdateProfileButtons();
}

} // namespace quib
