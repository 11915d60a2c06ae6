#include "app/ui/ProgramMain.h"

#include "app/ui/Tmain.h"
#include "app/ui/Tstart.h"
#include "platform/FatalError.h"
#include "platform/PathBytes.h"
#include "platform/QSettingsStore.h"
#include "platform/QtPolish.h"
#include "platform/SideBySide.h"
#include "platform/SingleInstance.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QuibApplication.h"
#include "school/Settings.h"
#include "school/ui/KeyGate.h"
#include "school/ui/WindowOrder.h"
#include "school/ui/MessageDialogs.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace quib {

namespace {

#ifdef QUIB_TEST_HOOKS
// For the end-to-end checks of the test build: what the program shows goes,
// line by line, into the file named by QUIB_E2E_REPORT: every message and
// question as it comes up ("message=") and the answer it got ("answer="), and
// what the main window shows once it is up. The program as shipped reads no
// environment variable.
void AppendToReport(const QString& reportPath, const QString& lines)
{
    QFile report(reportPath);
    if (report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        report.write(lines.toUtf8());
}

void WriteShownReport(const Tmain& window, const QString& reportPath)
{
    AppendToReport(reportPath, QStringLiteral("title=") + window.windowTitle() + QStringLiteral("\nLabel1=")
                                   + window.Label1->text() + QStringLiteral("\nLabel2=") + window.Label2->text()
                                   + QStringLiteral("\npage=") + QString::number(window.CurrentPage)
                                   + QLatin1Char('\n'));
}

class ReportingMessages : public MessageService {
public:
    ReportingMessages(MessageService& shown, QString reportPath)
        : shown_(shown)
        , reportPath_(std::move(reportPath))
    {
    }
    int ShowMessageOk(const QString& text) override
    {
        Asked(text);
        return Answered(shown_.ShowMessageOk(text));
    }
    int AskYesNo(const QString& text) override
    {
        Asked(text);
        return Answered(shown_.AskYesNo(text));
    }
    int AskTwoButtons(const QString& text, const QString& first, const QString& second) override
    {
        Asked(text);
        return Answered(shown_.AskTwoButtons(text, first, second));
    }
    QString AskNumber(const QString& text, const QString& defaultText) override
    {
        Asked(text);
        const QString answer = shown_.AskNumber(text, defaultText);
        AppendToReport(reportPath_, QStringLiteral("answer=") + answer + QLatin1Char('\n'));
        return answer;
    }
    bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text) override
    {
        Asked(prompt);
        return Answered(shown_.InputQueryDialog(caption, prompt, text) ? AnswerFirst : AnswerSecond) == AnswerFirst;
    }

private:
    void Asked(QString text)
    {
        text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        AppendToReport(reportPath_, QStringLiteral("message=") + text + QLatin1Char('\n'));
    }
    int Answered(int answer)
    {
        AppendToReport(reportPath_, QStringLiteral("answer=") + QString::number(answer) + QLatin1Char('\n'));
        return answer;
    }

    MessageService& shown_;
    QString reportPath_;
};
#endif

} // namespace

int ProgramMain(int argc, char** argv)
{
    InstallTerminateHandler();
    QuibApplication app(argc, argv);
    // The helpers of the work done side by side, for the program's life.
    const InstalledSideBySidePool sideBySide;
    // Before any window: a key held or released from the start (the Enter
    // that started the program) must reach none.
    InstallKeyGate();
    InstallWindowOrder();
    InstallQtPolish(app);

    DialogMessageService messages;
    InstallMessageService(&messages);
#ifdef QUIB_TEST_HOOKS
    const QString reportPath = qEnvironmentVariable("QUIB_E2E_REPORT");
    ReportingMessages reportingMessages(messages, reportPath);
    if (!reportPath.isEmpty())
        InstallMessageService(&reportingMessages);
#endif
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
    // The start file by its bytes, which need not be UTF-8 (Qt's own
    // arguments would lose such a name's bytes).
    window.StartupProjectPath = argc > 1 ? PathFromBytes(argv[1]) : QString();

    QObject::connect(&window, &Tmain::FirstShown, &window, [&window, splash] {
        if (splash)
            splash->Timer1.start();
        else
            window.Session().StartBackup();
    });
    if (splash) {
        QObject::connect(&splash->Timer1, &QTimer::timeout, &window, [&window] { window.Session().StartBackup(); });
    }

#ifdef QUIB_TEST_HOOKS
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
