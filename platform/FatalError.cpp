#include "platform/FatalError.h"

#include "school/Messages.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <exception>

namespace quib {

QString UnexpectedErrorText()
{
    return QStringLiteral("Program wygenerował błąd, w związku z tym zostanie on zamknięty. "
                             "Jeśli błąd będzie występował proszę się skontaktować na adres ")
        + QLatin1String(SupportAddress);
}

namespace {
std::atomic<bool> g_reporting{false};
}

bool UnexpectedErrorReported()
{
    return g_reporting.load();
}

void ReportUnexpectedErrorAndExit()
{
    // A second error while the message is up (or from another thread) must
    // not stack another message: end right away.
    if (!g_reporting.exchange(true)) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) {
            try {
                ShowMessageOk(UnexpectedErrorText());
            } catch (...) {
            }
        }
    }
    std::_Exit(UnexpectedErrorExitCode);
}

void InstallTerminateHandler()
{
    std::set_terminate([] { ReportUnexpectedErrorAndExit(); });
}

} // namespace quib
