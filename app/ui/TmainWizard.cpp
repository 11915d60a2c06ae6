// The main window's plan check report and timetable wizard commands.

#include "app/ui/Tmain.h"

#include "platform/ui/HelpViewer.h"
#include "timetable/Wizard.h"
#include "timetable/ui/TSprawdz.h"
#include "timetable/ui/TWizard.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSet>

namespace quib {
namespace {

// Between the sweeps the window always processes its events; within a long
// sweep at least this often, so that it repaints and sees Esc in time.
constexpr int ResponsiveMs = 50;

} // namespace

void Tmain::SpeedButton36Click()
{
    // Plan columns are counted from 1 in the check, so the last column equals the size.
    ShowPlanCheck(1, int(data_.PlanColumns.size()));
}

void Tmain::ShowPlanCheck(int firstColumn, int lastColumn)
{
    TSprawdz dialog(data_, this, true);
    dialog.FirstColumn = firstColumn;
    dialog.LastColumn = lastColumn;
    dialog.exec();
    // Kind 0 means that the dialog closed with no hit to show, so the plan and the shown week stay
    // untouched.
    if (dialog.ShownKind() == 0)
        return;
    const PlanCheckCounter hit = dialog.ShownHit();
    Q_EMIT PlanErrorMarkersWanted();
    // The week is switched before the cell is announced, so the receivers look at the right one.
    // The column goes out counted from 0, the row unchanged: column 5 is sent as 4.
    data_.ShownWeek = hit.Week;
    Q_EMIT CheckedCellWanted(hit.Column - 1, hit.Row);
}

// Unlike LockForClassPick this also covers actions and the contents of child windows. Lock and
// unlock must alternate, since a second lock would overwrite the saved states with disabled ones.
void Tmain::LockMainControls(bool lock)
{
    if (lock) {
        lockedWidgets_.clear();
        lockedActions_.clear();
        // The status line shows the progress: it and the frames holding it
        // stay enabled (their other contents are locked one by one).
        QSet<QWidget*> statusLine;
        for (QWidget* w = Label3; w && w != this; w = w->parentWidget())
            statusLine.insert(w);
        const QList<QWidget*> widgets = findChildren<QWidget*>();
        const QList<QAction*> actions = findChildren<QAction*>();
        // A widget's own state, not the one it inherits from a disabled parent.
        for (QWidget* w : widgets)
            lockedWidgets_.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
        for (QAction* a : actions)
            lockedActions_.append({a, a->isEnabled()});
        for (QWidget* w : widgets)
            if (!statusLine.contains(w))
                w->setEnabled(false);
        for (QAction* a : actions)
            a->setEnabled(false);
        return;
    }
    for (const auto& [widget, enabled] : lockedWidgets_)
        if (widget)
            widget->setEnabled(enabled);
    for (const auto& [action, enabled] : lockedActions_)
        if (action)
            action->setEnabled(enabled);
    lockedWidgets_.clear();
    lockedActions_.clear();
}

// Runs the wizard inside this call, on the window's own thread. The hooks process events
// meanwhile, so the user can still do things in the middle of a run; that is why the controls are
// locked and WizardRunning turns a second start away.
void Tmain::SpeedButton34Click()
{
    if (WizardRunning)
        return;
    TWizard dialog(this);
    connect(&dialog, &TWizard::HelpWanted, this, [this] { ShowHelp(HelpWizard); });
    dialog.OfferHelp();
    if (dialog.exec() != QDialog::Accepted) {
        Q_EMIT PlanRepaintWanted();
        return;
    }
    const WizardOptions options = dialog.Options();

    LockMainControls(true);
    WizardRunning = true;
    // The earlier value is put back afterwards, so a block that was already set outlasts the run.
    const bool backupWasBlocked = session_.BackupBlocked;
    session_.BackupBlocked = true;

    QElapsedTimer sinceEvents;
    sinceEvents.start();
    auto processEvents = [&sinceEvents] {
        QCoreApplication::processEvents();
        // The clock restarts after the events are done, so their own duration does not count
        // towards the next interval.
        sinceEvents.restart();
    };
    WizardHooks hooks;
    hooks.ShowProgress = [this, &processEvents](const QString& status) {
        // An empty status is a call to repaint the plan; the label then keeps its last text.
        if (!status.isEmpty())
            Label3->setText(status);
        Label3->repaint();
        if (status.isEmpty())
            Q_EMIT PlanRepaintWanted();
        processEvents();
    };
    hooks.KeepResponsive = [&sinceEvents, &processEvents] {
        if (sinceEvents.elapsed() >= ResponsiveMs)
            processEvents();
    };
    // WizardCancel can change only while events are processed, so a cancel is noticed at the next
    // check after that.
    hooks.ResetCancel = [this] { WizardCancel = 0; };
    hooks.CancelRequested = [this] { return WizardCancel != 0; };
    const WizardResult result = RunTimetableWizard(data_, options, hooks);

    // With another outcome there is nothing new to check, so neither the markers nor the report
    // follow.
    const bool ran = result.Outcome == WizardOutcome::Finished || result.Outcome == WizardOutcome::Cancelled;
    Label3->clear();
    if (ran)
        Q_EMIT PlanErrorMarkersWanted();
    // The controls come back before the window closes or the modal report opens.
    LockMainControls(false);
    session_.BackupBlocked = backupWasBlocked;
    WizardRunning = false;
    Q_EMIT PlanRepaintWanted();
    Q_EMIT PlanStatusWanted();

    // A close asked for during the run is carried out only now, when the wizard has returned and
    // WizardRunning is false. The flag is cleared first, and the report is skipped.
    if (closeAfterWizard_) {
        closeAfterWizard_ = false;
        close();
        return;
    }
    if (ran)
        SpeedButton36Click();
}

} // namespace quib
