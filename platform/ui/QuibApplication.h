#pragma once
// The program's application object: every event is delivered under the
// unexpected-error handler, so an exception from any handler ends the program
// with its fixed message instead of leaving Qt's event loop undefined.

#include <QApplication>

namespace quib {

class QuibApplication : public QApplication {
    Q_OBJECT
public:
    QuibApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace quib
