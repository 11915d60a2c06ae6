/*
 * Polls every 5 ms for the active modal widget and runs the next queued step on each new one; this
 * works while a dialog blocks its caller, because the dialog's own event loop keeps the timer
 * firing.
 */
#include "support/ui/ModalDriving.h"

#include <QApplication>
#include <QDialog>

namespace quib::test {

ModalScript::ModalScript()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

ModalScript::~ModalScript()
{
    timer_.stop();
}

ModalScript& ModalScript::Then(std::function<void(QWidget*)> step)
{
    steps_.append(std::move(step));
    return *this;
}

void ModalScript::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == current_)
        return;
    // Set before the step runs: a step that spins the event loop lets Poll in again, and the same
    // window must not use up a second step.
    current_ = modal;
    ++shown_;
    if (steps_.isEmpty()) {
        ++unexpected_;
        ADD_FAILURE() << "unexpected modal window " << modal->objectName().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        return;
    }
    const std::function<void(QWidget*)> step = steps_.takeFirst();
    step(modal);
}

} // namespace quib::test
