// The "Pomoc" commands of the main window: the help window, the tutorial,
// the help pages and the product's web page.

#include "app/ui/Tmain.h"

#include "app/ui/TPomoc.h"
#include "app/ui/Tkrok.h"
#include "platform/ShellOpen.h"
#include "platform/ui/HelpViewer.h"
#include "printing/ui/PrintPage.h"

#include <QAction>
#include <QToolButton>
#include <QUrl>

namespace quib {

// The product's web page.
inline constexpr char ProductWebPage[] = "https://www.tavrosolne.pl/quib/";

void Tmain::ConnectHelpCommands()
{
    connect(Pomoc2, &QAction::triggered, this, &Tmain::Pomoc2Click);
    connect(Samouczek1, &QAction::triggered, this, &Tmain::SpeedButton29Click);
    connect(SpeedButton29, &QToolButton::clicked, this, &Tmain::SpeedButton29Click);
    connect(Krokpokroku1, &QAction::triggered, this, [this] { ShowHelp(HelpContents); });
    connect(Jakkorzystazpomocy1, &QAction::triggered, this, [this] { ShowHelp(HelpOnHelp); });
    connect(Jakstworzyplanlekcji1, &QAction::triggered, this, [this] { ShowHelp(HelpCreatePlan); });
    connect(StronaWWWprogramu1, &QAction::triggered, this,
            [] { OpenUrl(QUrl(QString::fromLatin1(ProductWebPage))); });
}

// The help folder is set before each lookup, so no caller has to prepare it. The result is that of
// ShowHelpContext.
bool Tmain::ShowHelp(int context)
{
    SetHelpProgramFolder(programFolder_);
    return ShowHelpContext(context);
}

void Tmain::Pomoc2Click()
{
    TPomoc window(this);
    window.LoadHelpDocument(programFolder_);
    window.exec();
}

void Tmain::SpeedButton29Click()
{
    // Only one tutorial is kept. The old one deletes itself on closing, so the pointer can take
    // the new one at once.
    if (tutorial_)
        tutorial_->close();
    // The tutorial asks the window through this callback which steps can be used, and a chosen
    // step comes back to RunTutorialStep.
    tutorial_ = new Tkrok(programFolder_, [this](int state) { return TutorialStepAvailable(state); }, this);
    connect(tutorial_, &Tkrok::StepChosen, this, &Tmain::RunTutorialStep);
    tutorial_->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint pageButton = SpeedButton1->mapToGlobal(QPoint(0, 0));
    const int buttonRight = SpeedButton29->mapToGlobal(QPoint(SpeedButton29->width(), 0)).x();
    tutorial_->StartSlide(pageButton.y() + 1, 500, buttonRight);
}

// States 14 to 19 need the print page, 11 to 13 are open at any time, and 21 to 23 follow the menu
// action that they run. Other numbers, such as 20, are refused. A new step needs a case here as
// well as in RunTutorialStep.
bool Tmain::TutorialStepAvailable(int state) const
{
    if (state >= 14 && state <= 19)
        return printPage_ != nullptr;
    switch (state) {
    case 11:
    case 12:
    case 13: return true;
    case 21: return Nowynauczyciel1 && Nowynauczyciel1->isEnabled();
    case 22: return Zdefiniujgodzinylekcyjne1 && Zdefiniujgodzinylekcyjne1->isEnabled();
    case 23: return Ustalilosal1 && Ustalilosal1->isEnabled();
    default: return false;
    }
}

void Tmain::RunTutorialStep(int state)
{
    // The check is repeated because a step may have become unavailable since the tutorial asked.
    // It also guards the pointers used below, which may be null.
    if (!TutorialStepAvailable(state))
        return;
    if (state >= 14 && state <= 19) {
        // The six print steps map onto print kinds 1 to 6: state 14 gives 1 and state 19 gives 6.
        // The kind is stored before the page opens, so the page does not open with the former one.
        data_.PrintKind = state - 13;
        printPage_->OpenWithPrintout();
        printPage_->ChoosePrintKind(data_.PrintKind);
        return;
    }
    switch (state) {
    case 11: SpeedButton1Click(); break;
    case 12: SpeedButton2Click(); break;
    case 13: SpeedButton3Click(); break;
    case 21:
        SpeedButton1Click();
        Nowynauczyciel1->trigger();
        break;
    case 22: Zdefiniujgodzinylekcyjne1->trigger(); break;
    case 23: Ustalilosal1->trigger(); break;
    default: break;
    }
}

} // namespace quib
