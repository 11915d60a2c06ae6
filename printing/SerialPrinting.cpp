/*
 * Draws serial documents on one shared PageDocument and sends them to the printer. The student is
 * taken from DocDataPos, so printing a range moves that position and restores it afterwards. Each
 * job reuses the pages of the one before, which is why the screen view has to be rebuilt at the
 * end.
 */
#include "printing/SerialPrinting.h"

#include "school/Messages.h"

#include <optional>

namespace quib {

qint32 DrawSerialPage(ProjectData& d, SerialDocState& s, PageDocument& document, int page)
{
    document.ClearPage(page);
    return DrawSerialFields(d, s, document.Canvas(), page, document.Setup());
}

qint32 PrintSerialJobs(ProjectData& d, SerialDocState& s, SerialDesigner& g, PageDocument& document,
                            PrintService& service, const std::function<void()>& refresh)
{
    ClearSerialFieldSelection(d.DocTemplate, s, g);
    if (d.DocDataRange.isEmpty()) {
        ShowMessageOk(SerialPrintMessage(DocErrorNoData));
        return DocErrorNoData;
    }
    const qint32 position = d.DocDataPos;
    const int page = document.CurrentPage();
    s.Printing = true;
    qint32 e = DocErrorNone;
    std::optional<PrintCommand> command(std::in_place, service);
    for (qsizetype i = 0; i < d.DocDataRange.size(); ++i) {
        d.DocDataPos = qint32(i);
        e = BuildSerialDocument(d, s, document);
        if (e != DocErrorNone)
            break;
        if (refresh)
            refresh();
        service.Print(document, 1, document.PageCount());
    }
    // Destroys the command before the screen view is rebuilt and before a message box can open.
    command.reset();
    s.Printing = false;
    d.DocDataPos = position;
    // Printing is already false here, so this draws the screen view. Its result is dropped: e must
    // keep the error that stopped the jobs.
    BuildSerialDocument(d, s, document);
    document.SetCurrentPage(page);
    if (refresh)
        refresh();
    if (e != DocErrorNone)
        ShowMessageOk(SerialPrintMessage(e));
    return e;
}

qint32 PrintSerialCurrentPage(ProjectData& d, SerialDocState& s, SerialDesigner& g, PageDocument& document,
                              PrintService& service, const std::function<void()>& refresh)
{
    ClearSerialFieldSelection(d.DocTemplate, s, g);
    const int page = document.CurrentPage();
    s.Printing = true;
    // An error skips the print, yet the page is still redrawn below with Printing off.
    const qint32 e = DrawSerialPage(d, s, document, page);
    if (e == DocErrorNone) {
        if (refresh)
            refresh();
        service.Print(document, page, page);
    }
    s.Printing = false;
    DrawSerialPage(d, s, document, page);
    if (refresh)
        refresh();
    if (e != DocErrorNone)
        ShowMessageOk(SerialPrintMessage(e));
    return e;
}

} // namespace quib
