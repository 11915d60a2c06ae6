/*
 * Fills a help dialog with the text of pomoc.rtf and lets the user print it. The constructor
 * builds an empty read-only box and two buttons; the caller then has to call LoadHelpDocument,
 * since nothing here loads the file by itself. Printing takes whatever the box holds at that
 * moment.
 */
#include "app/ui/TPomoc.h"

#include "platform/RtfReader.h"
#include "school/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quib {

QString MissingHelpText() {
    return QStringLiteral("Brak pliku pomocy.") + QLatin1Char('\n') + QStringLiteral("Pomoc jest niedostępna.");
}

TPomoc::TPomoc(QWidget* parent) : FramedDialog(parent) {
    setObjectName(QStringLiteral("TPomoc"));
    setWindowTitle(QStringLiteral("Pomoc dla programu"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    // The top margin is as high as the drag strip, so the text box starts below it.
    layout->setContentsMargins(8, FramedDialog::DragStripHeight, 8, 8);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(RichEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Drukuj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Zamknij"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TPomoc::BitBtn2Click);
    resize(679, 405);
}

void TPomoc::LoadHelpDocument(const QString& programFolder) {
    const QString path = QDir(programFolder).filePath(QStringLiteral("pomoc.rtf"));
    if (!QFileInfo::exists(path)) {
        ShowMessageOk(MissingHelpText());
        RichEdit1->setPlainText(MissingHelpText());
        return;
    }
    // On failure the box is emptied, so a partly read document does not stay on screen; the two
    // cursor calls below are harmless on an empty box.
    if (!LoadRtfFile(path, *RichEdit1->document())) {
        ShowMessageOk(HelpFileBusyText());
        RichEdit1->clear();
    }
    // The document is read in at the cursor, which is left at its end:
    // the help starts at its first line.
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->ensureCursorVisible();
}

void TPomoc::BitBtn2Click() {
    QPrinter printer;
    printer.setDocName(QStringLiteral("Pomoc"));
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog ends here, before anything reaches the printer.
    if (dialog.exec() != QDialog::Accepted) return;
    // A failed print job leaves nothing to tell: the document stays on screen.
    RichEdit1->document()->print(&printer);
}

} // namespace quib
