#include "installer/ui/AltKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace installer {

bool AltKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier) || key->text().isEmpty())
        return false;
    QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
    bare.setTimestamp(key->timestamp());
    // Sent to the same control it travels up as the press would have; the
    // press itself stops here.
    QCoreApplication::sendEvent(watched, &bare);
    key->setAccepted(bare.isAccepted());
    return true;
}

} // namespace installer
