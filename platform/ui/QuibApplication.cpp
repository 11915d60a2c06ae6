/*
 * Wraps Qt's delivery of each event in DeliverGuarded, which gets the delivery as a lambda to
 * call.
 */
#include "platform/ui/QuibApplication.h"

#include "platform/FatalError.h"

namespace quib {

QuibApplication::QuibApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool QuibApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace quib
