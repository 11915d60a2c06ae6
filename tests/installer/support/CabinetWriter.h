#pragma once
// A Microsoft cabinet without compression, written by hand so that a test
// can store names no packing tool would accept.

#include <QByteArray>
#include <QList>
#include <QPair>

namespace installer::test {

// Entries: stored name bytes → data.
QByteArray StoredCabinet(const QList<QPair<QByteArray, QByteArray>>& entries);

} // namespace installer::test
