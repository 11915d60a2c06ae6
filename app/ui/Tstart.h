#pragma once
// The splash window shown while the program starts. Its timer, started by
// the main window's first show, removes it 800 ms later and lets the backup
// begin.

#include <QTimer>
#include <QWidget>

#include <functional>

namespace quib {

class Tstart : public QWidget {
    Q_OBJECT
public:
    // whenGone runs when the timer removes the splash.
    explicit Tstart(std::function<void()> whenGone = {});

    QTimer Timer1;

    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> whenGone_;
};

} // namespace quib
