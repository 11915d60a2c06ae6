#pragma once
// Serial documents on the preview's document and on the printer: one page
// drawn anew, and the print commands, which print one job per chosen student
// (or the page shown) and put the screen view back afterwards.

#include "platform/PageDocument.h"
#include "platform/PrintService.h"
#include "printing/SerialDesigner.h"

#include <functional>

namespace quib {

// Page n (1-based) drawn anew for the student at DocDataPos; it becomes the
// current page. Gives the page's error.
qint32 DrawSerialPage(ProjectData& d, SerialDocState& s, PageDocument& document, int page);

// "Drukuj": one print job per entry of DocDataRange, in order, until a
// document has an error; the documents before it are printed. DocDataPos and
// the current page are put back and the screen view drawn again before the
// message of the error. `refresh` shows the document before each job.
// Gives the error that stopped printing (the code of "no data" when no
// student was chosen), 0 when everything was printed.
qint32 PrintSerialJobs(ProjectData& d, SerialDocState& s, SerialDesigner& g, PageDocument& document,
                            PrintService& service, const std::function<void()>& refresh);
// "Drukuj bieżącą stronę": the current page for the student at DocDataPos.
qint32 PrintSerialCurrentPage(ProjectData& d, SerialDocState& s, SerialDesigner& g, PageDocument& document,
                              PrintService& service, const std::function<void()>& refresh);

} // namespace quib
