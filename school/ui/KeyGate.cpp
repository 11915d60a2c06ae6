#include "school/ui/KeyGate.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quib {
namespace {

class KeyGate : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress && watched->isWidgetType())
            return DropAltText(watched, static_cast<QKeyEvent*>(event));
        QWindow* window = nullptr;
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType()) {
            // A key from the system reaches the window first and its control
            // after; deciding here decides once for the whole delivery.
            window = static_cast<QWindow*>(watched);
        } else if (type == QEvent::ShortcutOverride && watched->isWidgetType()) {
            // Shortcuts (the buttons' Alt+letter among them) are tried before
            // the press reaches the window.
            window = static_cast<QWidget*>(watched)->window()->windowHandle();
        }
        if (!window)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool admitted = type == QEvent::KeyRelease ? AdmitRelease(window, key) : AdmitPress(window, key);
        if (admitted)
            return false;
        // A shortcut override taken here keeps the shortcut from firing; the
        // press that follows is stopped at the window.
        event->accept();
        return true;
    }

private:
    // Alt with a key that no shortcut took reaches the control as a press
    // with the key's text, which a text field would type. The control gets
    // the press without its text instead: its key code still acts (Alt+Down
    // opens a list), and a key with Alt inserts nothing. AltGr, which gives
    // the Polish letters, is no Alt.
    static bool DropAltText(QObject* receiver, QKeyEvent* key)
    {
        if (!(key->modifiers() & Qt::AltModifier) || key->text().isEmpty())
            return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
        bare.setTimestamp(key->timestamp());
        // Sent to the same control, it travels up to the window as the
        // press would have; the press itself stops here.
        QCoreApplication::sendEvent(receiver, &bare);
        key->setAccepted(bare.isAccepted());
        return true;
    }

    struct KeyState {
        QPointer<QWindow> pressedIn; // where the key last went down
        bool down = false;
        bool released = false;
        quint64 releaseTime = 0;
    };

    static quint64 KeyId(const QKeyEvent* key)
    {
        // The physical key where the system names it: the key code of a
        // release may differ from its press's when a modifier changed between.
        if (key->nativeScanCode() != 0)
            return (quint64(1) << 32) | key->nativeScanCode();
        return quint32(key->key());
    }

    bool AdmitPress(QWindow* window, const QKeyEvent* key)
    {
        const quint64 id = KeyId(key);
        const quint64 time = key->timestamp();
        // One press is seen twice: as the shortcut override, then as the press.
        if (time != 0 && lastPress_.valid && lastPress_.id == id && lastPress_.time == time
            && lastPress_.window == window)
            return lastPress_.admitted;

        KeyState& state = keys_[id];
        const bool repeat = key->isAutoRepeat() || (time != 0 && state.released && state.releaseTime == time);
        bool admitted = true;
        if (!repeat)
            state.pressedIn = window;
        else
            admitted = state.pressedIn == window;
        if (admitted)
            state.down = true;
        lastPress_ = {true, id, time, window, admitted};
        return admitted;
    }

    bool AdmitRelease(QWindow* window, const QKeyEvent* key)
    {
        KeyState& state = keys_[KeyId(key)];
        state.released = true;
        state.releaseTime = key->timestamp();
        const bool admitted = state.down && state.pressedIn == window;
        state.down = false;
        lastPress_.valid = false;
        return admitted;
    }

    QHash<quint64, KeyState> keys_;
    struct {
        bool valid = false;
        quint64 id = 0;
        quint64 time = 0;
        QWindow* window = nullptr; // compared only, never followed
        bool admitted = false;
    } lastPress_;
};

QPointer<KeyGate> installedGate;

} // namespace

void InstallKeyGate()
{
    if (installedGate || !QCoreApplication::instance())
        return;
    installedGate = new KeyGate(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installedGate.data());
}

} // namespace quib
