#pragma once
// Driving the program's own modal dialogs in widget tests: each time a modal
// window comes up while the watcher lives, the next scripted step runs on it
// (from inside the dialog's event loop). A modal window with no step left is
// rejected and counted as unexpected, so a test never hangs on one.
//
//   ModalScript modals;
//   modals.Then([](QWidget* w) { ... fill it, click its button ... });
//   page.SpeedButton4Click();   // returns once the dialog has closed
//   EXPECT_EQ(modals.Shown(), 1);

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace quib::test {

class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(std::function<void(QWidget*)> step);

    int Shown() const { return shown_; }
    int Unexpected() const { return unexpected_; }
    int PendingSteps() const { return int(steps_.size()); }

private:
    void Poll();

    QTimer timer_;
    QList<std::function<void(QWidget*)>> steps_;
    QPointer<QWidget> current_;
    int shown_ = 0;
    int unexpected_ = 0;
};

// The child of `parent` with this object name, failing the test when none.
template <typename T>
T* Child(QWidget* parent, const char* name);

} // namespace quib::test

#include <QWidget>
#include <gtest/gtest.h>

template <typename T>
T* quib::test::Child(QWidget* parent, const char* name)
{
    T* child = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(child, nullptr) << "no control " << name;
    return child;
}
