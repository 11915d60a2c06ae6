/*
 * Prints pages of a document on one QPrinter, whose settings the dialogs change and later Print
 * calls use. Normally each Print call is a job with its own painter. Between BeginCommand and
 * EndCommand, when the output goes to a file, the calls share filePainter_ instead: the first one
 * opens it and EndCommand closes it, so their pages land in one file.
 */
#include "platform/ui/QtPrintService.h"

#include "platform/PrintFonts.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace quib {

QtPrintService::QtPrintService(QWidget* dialogParent)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), parent_(dialogParent)
{
    // The printouts place everything from the paper's corner themselves,
    // reading the unprintable offsets from PrinterPage.
    printer_->setFullPage(true);
}

// Ends an open painter while its printer still exists.
QtPrintService::~QtPrintService() { EndCommand(); }

PageSetup QtPrintService::PrinterPage() const
{
    const QPageLayout layout = printer_->pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    PageSetup page;
    // Always the upright size, 210 x 297 for A4; Landscape alone tells that the page is turned.
    page.PaperWidth = std::min(paper.width(), paper.height());
    page.PaperHeight = std::max(paper.width(), paper.height());
    page.Landscape = layout.orientation() == QPageLayout::Landscape;
    QMarginsF margins = layout.minimumMargins();
    // The minimum margins come in points.
    const double mm = 25.4 / 72.0;
    page.MarginLeft = margins.left() * mm;
    page.MarginTop = margins.top() * mm;
    page.MarginRight = margins.right() * mm;
    page.MarginBottom = margins.bottom() * mm;
    if (page.Landscape) {
        std::swap(page.MarginLeft, page.MarginTop);
        std::swap(page.MarginRight, page.MarginBottom);
    }
    return page;
}

void QtPrintService::SetPrinterOrientation(bool landscape)
{
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool QtPrintService::RunPrintDialog()
{
    QPrintDialog dialog(printer_.get(), parent_);
    dialog.setWindowTitle(QStringLiteral("Drukuj"));
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintService::RunPrinterSetupDialog()
{
    QPageSetupDialog dialog(printer_.get(), parent_);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

void PaintPages(QPainter& painter, QPrinter& printer, const PageDocument& document, int from, int to)
{
    const double pixelsPerMm = printer.resolution() / 25.4;
    for (int p = from; p <= to; ++p) {
        // The first page is already there, begun with the painter or by Print; another newPage
        // would leave it blank.
        if (p > from)
            printer.newPage();
        PaintRecordedPage(painter, document.Page(p), document.Setup(), pixelsPerMm);
    }
}

} // namespace

bool QtPrintService::Print(const PageDocument& document, int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, document.PageCount());
    // Of 5 pages, 0 to 99 becomes 1 to 5, while 6 to 9 becomes 6 to 5 and fails before the printer
    // is touched.
    if (from > to)
        return false;
    // A file is written anew by every painter begun on it: the jobs of one
    // command go on one painter, each starting a new page.
    if (inCommand_ && !printer_->outputFileName().isEmpty()) {
        if (filePainter_) {
            if (!printer_->newPage())
                return false;
        } else {
            printer_->setDocName(document.Title());
            printer_->setFromTo(0, 0);
            auto painter = std::make_unique<QPainter>();
            if (!painter->begin(printer_.get()))
                return false;
            // Kept only once begin has succeeded, so after a failure the next Print tries to open
            // the file again.
            filePainter_ = std::move(painter);
        }
        PaintPages(*filePainter_, *printer_, document, from, to);
        return true;
    }
    printer_->setDocName(document.Title());
    printer_->setFromTo(0, 0);
    QPainter painter;
    if (!painter.begin(printer_.get()))
        return false;
    PaintPages(painter, *printer_, document, from, to);
    // Ending the painter completes the job, so its result is part of the answer.
    return painter.end();
}

void QtPrintService::BeginCommand()
{
    // Closes a command still open, so its file does not take in the new one's pages.
    EndCommand();
    inCommand_ = true;
}

void QtPrintService::EndCommand()
{
    inCommand_ = false;
    if (filePainter_) {
        filePainter_->end();
        filePainter_.reset();
    }
}

} // namespace quib
