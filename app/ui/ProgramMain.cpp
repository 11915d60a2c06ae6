#include "app/ui/ProgramMain.h"

#include "app/ui/Tmain.h"
#include "app/ui/Tstart.h"
#include "platform/FatalError.h"
#include "platform/QSettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QuibApplication.h"
#include "school/Settings.h"
#include "school/ui/MessageDialogs.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace quib {

namespace {

#ifdef QUIB_TEST_HOOKS
// For the end-to-end check of the test build: once the main window has been
// shown, write what it shows into the file named by QUIB_E2E_REPORT. The
// program as shipped reads no environment variable.
void WriteShownReport(const Tmain& window, const QString& reportPath)
{
    QFile report(reportPath);
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    const QString text = QStringLiteral("title=") + window.windowTitle() + QStringLiteral("\nLabel1=")
        + window.Label1->text() + QStringLiteral("\nLabel2=") + window.Label2->text() + QStringLiteral("\npage=")
        + QString::number(window.CurrentPage) + QLatin1Char('\n');
    report.write(text.toUtf8());
}
#endif

} // namespace

int ProgramMain(int argc, char** argv)
{
    InstallTerminateHandler();
    QuibApplication app(argc, argv);

    DialogMessageService messages;
    InstallMessageService(&messages);
    QSettingsStore settings(QSettingsStore::ProgramLocation());
    InstallSettingsStore(&settings);
    QtFileDialogs fileDialogs;
    InstallFileDialogs(&fileDialogs);

    SingleInstance instance(SingleInstanceFolder());
    if (!ClaimSingleInstance(instance))
        return 0;

    QPointer<Tstart> splash = new Tstart;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    QCoreApplication::setApplicationName(QLatin1String(ApplicationTitle));
    InstallHintWindow(app);

    Tmain window(QCoreApplication::applicationDirPath());
    const QStringList arguments = QCoreApplication::arguments();
    window.StartupProjectPath = arguments.size() > 1 ? arguments.at(1) : QString();

    QObject::connect(&window, &Tmain::FirstShown, &window, [&window, splash] {
        if (splash)
            splash->Timer1.start();
        else
            window.StartBackupTimer();
    });
    if (splash) {
        QObject::connect(&splash->Timer1, &QTimer::timeout, &window, [&window] { window.StartBackupTimer(); });
    }

#ifdef QUIB_TEST_HOOKS
    const QString reportPath = qEnvironmentVariable("QUIB_E2E_REPORT");
    if (!reportPath.isEmpty()) {
        QObject::connect(&window, &Tmain::FirstShown, &window, [&window, reportPath] {
            QTimer::singleShot(500, &window, [&window, reportPath] { WriteShownReport(window, reportPath); });
        });
    }
#endif

    // Without a window manager (a bare X server) maximising does nothing:
    // start with the screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    if (splash)
        splash->raise(); // stays above the main window even where no window manager keeps it there
    const int result = QCoreApplication::exec();

    InstallFileDialogs(nullptr);
    InstallSettingsStore(nullptr);
    InstallMessageService(nullptr);
    return result;
}

} // namespace quib
