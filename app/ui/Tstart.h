#pragma once
// The splash window shown while the program starts. Its timer, started by
// the main window's first show, removes it 800 ms later and lets the backup
// begin.

#include <QTimer>
#include <QWidget>

namespace quib {

class Tstart : public QWidget {
    Q_OBJECT
public:
    Tstart();

    QTimer Timer1;

    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quib
