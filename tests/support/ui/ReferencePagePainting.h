#pragma once
// The recorded page painted as the preview painted it before its painter
// kept its state from operation to operation and laid texts out once:
// each operation on a state of its own, every text drawn at a point. The
// preview and the thumbnails must paint exactly these pixels.

#include "platform/PageDocument.h"

class QPainter;

namespace quib::test {

void ReferencePaintRecordedPage(QPainter& painter, const RecordedPage& page, const PageSetup& setup,
                                double pixelsPerMm);

} // namespace quib::test
