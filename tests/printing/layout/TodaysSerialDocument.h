#pragma once
// The serial document's drawing as it stood before its text layout and
// recording were made faster: the reference the program's is compared with.

#include "printing/SerialDocument.h"

namespace quib::today {

qint32 DrawSerialFields(ProjectData& d, SerialDocState& s, PageCanvas& canvas, int page, const PageSetup& sheet);
qint32 BuildSerialDocument(ProjectData& d, SerialDocState& s, PrintSurface& surface);

} // namespace quib::today
