#include "installer/ui/InstallerProgram.h"

#include "installer/UninstallRoutine.h"
#include "installer/ui/AltKeyFilter.h"
#include "installer/ui/TKopy.h"
#include "installer/ui/TMy.h"
#include "installer/ui/Tmain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

#include <sys/stat.h>

namespace installer {

InstallerProgram::InstallerProgram(ProgramSeams seams)
    : m_seams(std::move(seams))
    , m_missingBefore(MissingOutsidePaths(m_seams.env))
{
    m_altKeys = std::make_unique<AltKeyFilter>();
    QCoreApplication::instance()->installEventFilter(m_altKeys.get());
    m_start = std::make_unique<TStart>();
    m_start->show();
    m_start->repaint();
    m_main = std::make_unique<Tmain>();
    m_my = std::make_unique<TMy>();
    if (m_seams.messages) {
        m_messages = m_seams.messages;
    } else {
        m_widgetMessages = std::make_unique<WidgetMessages>(*m_my);
        m_messages = m_widgetMessages.get();
    }
    m_product = std::make_unique<ProductRecord>(*m_seams.registry, *m_messages, m_missingBefore);
    WizardSeams wizardSeams{m_seams.env,      m_messages,      m_product.get(),    &m_preparation,   m_seams.registry,
                            m_seams.selfPath, m_seams.payload, m_seams.pickFolder, m_seams.shellOpen};
    m_wizard = new Twizard(*m_main, wizardSeams);
    m_kopy = std::make_unique<TKopy>();
    QObject::connect(m_kopy.get(), &TKopy::interruptRequested, m_main.get(), [this] { m_main->close(); });
    // Closing the backdrop ends the program: open boxes return at once.
    QObject::connect(m_main.get(), &Tmain::backdropClosed, m_main.get(), [this] {
        if (m_wizard->isVisible())
            m_wizard->closeNow();
        if (m_my->isVisible())
            m_my->reject();
    });
}

InstallerProgram::~InstallerProgram() = default;

void InstallerProgram::run(InstallerMode mode)
{
    runPages(mode);
    // A run that installed nothing takes back the record its first write
    // made, and what an earlier run killed in the wizard left of it.
    if (!m_installed)
        TakeBackRecord(m_seams.env, *m_seams.registry);
}

void InstallerProgram::runPages(InstallerMode mode)
{
    if (mode == InstallerMode::Uninstall) {
        // Another account's installation: said before anything is asked.
        const QString foreign = ForeignInstallationMessage(m_seams.env, QFileInfo(m_seams.selfPath).path());
        if (!foreign.isEmpty()) {
            m_start->hide();
            m_messages->showInstallerMessage(QStringLiteral("Instalator"), foreign);
            m_installed = true; // nothing of this run is to be taken back
            return;
        }
        m_wizard->showUninstallPage();
        m_main->Mode = QStringLiteral("USUN");
    } else {
        m_main->Mode = QStringLiteral("FULL");
        // A damaged payload is refused before the first page, so that
        // nothing is made for an installation that cannot succeed.
        if (m_seams.payload && !PayloadIsSound(*m_seams.payload, m_seams.payloadSha256)) {
            m_start->hide();
            m_messages->showInstallerMessage(QStringLiteral("Instalacja"), texts::DamagedPayload);
            return;
        }
    }
    m_main->show();
    m_start->hide();
    if (m_wizard->exec() != QDialog::Accepted || m_main->closedByUser())
        return;
    if (mode == InstallerMode::Install) {
        runInstall();
    } else {
        UninstallProgram(m_seams.env, QFileInfo(m_seams.selfPath).path(), *m_seams.registry, *m_messages);
        m_main->Finished = 1;
    }
}

bool InstallerProgram::runInstall()
{
    if (m_main->isVisible()) {
        const QRect backdrop = m_main->geometry();
        m_kopy->move(backdrop.center().x() - m_kopy->width() / 2, backdrop.bottom() - 200);
    }
    m_kopy->show();
    m_kopy->repaint();
    InstallRequest request;
    request.targetText = m_wizard->Edit1->text();
    request.user = m_wizard->Edit2->text();
    request.firma = m_wizard->Edit3->text();
    request.installerFolder = QFileInfo(m_seams.selfPath).path() + QLatin1Char('/');
    request.payload = m_seams.payload;
    request.payloadSha256 = m_seams.payloadSha256;
    request.missingBefore = m_missingBefore;
    request.prepared = &m_preparation;
    const InstallOutcome outcome =
        InstallProgram(request, m_seams.env, *m_seams.registry, *m_product, *m_messages, *m_kopy);
    const bool ok = outcome.ok;
    // A run that put no file in place takes back the folder and the copy the
    // folder page made; otherwise they belong to the installation.
    if (outcome.filesInPlace)
        m_preparation.keep();
    else
        m_preparation.undo();
    m_installed = outcome.filesInPlace;
    m_kopy->hide();
    if (m_main->closedByUser())
        return ok;
    m_wizard->showFinishedPage(ok);
    m_finishedPageShown = true;
    m_wizard->exec();
    return ok;
}

void SetInstallerFont()
{
    QApplication::setFont(QFont(QStringLiteral("Tahoma")));
}

int InstallerMain(int argc, char** argv, const char* payloadSha256)
{
    QApplication app(argc, argv);
    SetInstallerFont();
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    const InstallerEnvironment env = CurrentEnvironment();
    // Whatever the umask it was started with, nothing the installer makes
    // (nor the programs it starts) is writable by another account.
    ::umask(022);
    SettingsRegistry registry(env.registryFolder, env.isRoot);
    ProgramSeams seams;
    seams.env = env;
    seams.registry = &registry;
    seams.selfPath = QApplication::applicationFilePath();
    QFile payload(QStringLiteral(":/TGDATA"));
    if (payload.open(QIODevice::ReadOnly))
        seams.payload = payload.readAll();
    seams.payloadSha256 = QByteArray(payloadSha256);
    seams.pickFolder = [](QWidget* owner, const QString& title) -> std::optional<QString> {
        const QString folder = QFileDialog::getExistingDirectory(owner, title, QStringLiteral("/"));
        if (folder.isEmpty())
            return std::nullopt;
        return folder;
    };
    seams.shellOpen = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    InstallerProgram program(seams);
    program.run(ModeFromProgramName(QFileInfo(seams.selfPath).fileName()));
    return 0;
}

} // namespace installer
