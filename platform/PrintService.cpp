/*
 * Turns a print request into a numbered PDF and a record of the job. Print takes the page set-up
 * and command current at the call, and WriteDocumentPdf paints the range page by page. With files
 * on, a job is recorded only after its file succeeds.
 */
#include "platform/PrintService.h"

#include "platform/PrintFonts.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace quib {

PdfPrintService::PdfPrintService(const QString& folder, const PageSetup& page) : folder_(folder), page_(page) {}

bool PdfPrintService::Print(const PageDocument& document, int from, int to)
{
    PrintJob job;
    job.Title = document.Title();
    job.From = from;
    job.To = to;
    job.Pages = std::max(0, to - from + 1);
    job.Setup = page_;
    job.Command = command_;
    if (writeFiles_) {
        // A failed job is not recorded, so the next one takes its number.
        job.File = QDir(folder_).filePath(QString::number(jobs_.size() + 1) + QStringLiteral(".pdf"));
        if (!WriteDocumentPdf(document, from, to, page_, job.File))
            return false;
    }
    jobs_.append(job);
    return true;
}

bool WriteDocumentPdf(const PageDocument& document, int from, int to, const PageSetup& page, const QString& path)
{
    from = std::max(from, 1);
    to = std::min(to, document.PageCount());
    // Pages 5 to 9 of a 3-page document become 5 to 3: refused before a writer exists.
    if (from > to)
        return false;
    QPdfWriter writer(path);
    writer.setTitle(document.Title());
    writer.setResolution(300);
    const QPageSize size(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter);
    writer.setPageLayout(QPageLayout(size, page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double pixelsPerMm = writer.resolution() / 25.4;
    for (int p = from; p <= to; ++p) {
        // Painting begins on the writer's first page; a break here would leave it blank.
        if (p > from)
            writer.newPage();
        PaintRecordedPage(painter, document.Page(p), page, pixelsPerMm);
    }
    return painter.end();
}

} // namespace quib
