/*
 * Turns a help context number into an HTML page on disk and shows it in a browser window. A
 * request goes from ShowHelpContext, which picks the folder, through the one shared viewer to
 * ShowContext, which checks the file, loads it and brings the window forward. The folder of the
 * last request is kept, so that the contents button can open the index from it.
 */
#include "platform/ui/HelpViewer.h"

#include "school/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quib {

// Context 200 gives pomoc/200.html under the program folder. A number without a page still yields
// a path, so the caller has to check that the file exists.
QString HelpPagePath(const QString& programFolder, int context) {
    QString name;
    if (context == HelpContents) name = QStringLiteral("index");
    else if (context == HelpOnHelp) name = QStringLiteral("jak-korzystac");
    else name = QString::number(context);
    return QDir(programFolder).filePath(QStringLiteral("pomoc/") + name + QStringLiteral(".html"));
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Pomoc dla Quib - Plan lekcji 2002"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    BackButton = new QPushButton(QStringLiteral("Wstecz"), this);
    ContentsButton = new QPushButton(QStringLiteral("Spis treści"), this);
    buttons->addWidget(ContentsButton);
    buttons->addWidget(BackButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(false);
    layout->addWidget(Browser);
    BackButton->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ContentsButton, &QPushButton::clicked, this, [this] { ShowContext(folder_, HelpContents); });
    // Keeps the page name right when the reader moves by a link or the back button, which do not
    // pass through ShowContext.
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { shown_ = QFileInfo(url.toLocalFile()).fileName(); });
    resize(640, 520);
}

bool HelpViewer::ShowContext(const QString& programFolder, int context) {
    folder_ = programFolder;
    const QString path = HelpPagePath(programFolder, context);
    // Tested before anything is loaded, so a missing page leaves the window and the page it shows
    // as they were.
    if (!QFileInfo::exists(path)) {
        ShowMessageOk(QStringLiteral("Brak pliku pomocy.") + QLatin1Char('\n') +
                      QStringLiteral("Pomoc jest niedostępna."));
        return false;
    }
    Browser->setSource(QUrl::fromLocalFile(path));
    shown_ = QFileInfo(path).fileName();
    // Opened from a modal dialog, the help would be blocked by it: it then
    // stands above the dialog until it is closed.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        // Qt ignores a change of modality on a visible window, so it is hidden first and shown
        // again below. When the modality stays the same, the window is not hidden at all.
        hide();
        setWindowModality(modality);
        setWindowFlag(Qt::WindowStaysOnTopHint, modality == Qt::ApplicationModal);
    }
    show();
    raise();
    activateWindow();
    return true;
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // Esc closes the help as it closes every other window of the program.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {
QString& HelpProgramFolder() {
    static QString folder;
    return folder;
}
} // namespace

void SetHelpProgramFolder(const QString& programFolder) {
    HelpProgramFolder() = programFolder;
}

HelpViewer& ApplicationHelpViewer() {
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        // The viewer has no parent to delete it, so its deletion is tied to the application
        // quitting. The QPointer turns null once it is gone, and closing the window only hides it,
        // keeping the page and history for the next request.
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer.data(), &QObject::deleteLater);
    }
    return *viewer;
}

bool ShowHelpContext(int context) {
    // Looked up at each request, so a folder set later counts from the next one on.
    const QString folder = HelpProgramFolder();
    return ApplicationHelpViewer().ShowContext(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder,
                                               context);
}

} // namespace quib
