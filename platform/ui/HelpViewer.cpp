#include "platform/ui/HelpViewer.h"

#include "school/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quib {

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
    ContentsButton = new QPushButton(QString::fromUtf8("Spis treści"), this);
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
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { shown_ = QFileInfo(url.toLocalFile()).fileName(); });
    resize(640, 520);
}

bool HelpViewer::ShowContext(const QString& programFolder, int context) {
    folder_ = programFolder;
    const QString path = HelpPagePath(programFolder, context);
    if (!QFileInfo::exists(path)) {
        ShowMessageOk(QString::fromUtf8("Brak pliku pomocy.") + QLatin1Char('\n') +
                      QString::fromUtf8("Pomoc jest niedostępna."));
        return false;
    }
    Browser->setSource(QUrl::fromLocalFile(path));
    shown_ = QFileInfo(path).fileName();
    show();
    raise();
    activateWindow();
    return true;
}

HelpViewer& ApplicationHelpViewer() {
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer.data(), &QObject::deleteLater);
    }
    return *viewer;
}

bool ShowHelpContext(int context) {
    return ApplicationHelpViewer().ShowContext(QCoreApplication::applicationDirPath(), context);
}

} // namespace quib
