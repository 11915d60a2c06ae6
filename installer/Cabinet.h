#pragma once
// The payload cabinet (Microsoft cabinet, MSZIP) read with libmspack from
// bytes in memory, and its extraction into a folder: all or nothing.

#include "installer/OpenFolder.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace installer {

// The entry's path inside the target folder ("\" read as "/"), or nothing
// when the name could reach outside it or names no file: empty, absolute, a
// drive letter, an empty, "." or ".." component, a control character.
std::optional<QString> SafeEntryPath(const QString& name);

// The number of files of the cabinet, or -1 when it cannot be read.
int CabinetFileCount(const QByteArray& cabinet);
// The extracted size of each file of the cabinet; nothing when it cannot be
// read.
std::optional<QList<qint64>> CabinetFileSizes(const QByteArray& cabinet);

struct ExtractionResult {
    bool ok = false;
    QStringList entries;        // the entries' paths, as written
    QStringList createdFolders; // folders that did not exist before, relative
};

// Extracts every file of the cabinet into the open folder. Every entry goes
// to a new temporary file first; only when all of them were written are the
// folders made and the files renamed over their targets, so a damaged
// cabinet leaves what was there before. Everything is made relative to the
// open folder; no symbolic link is followed. runnable: the entries (as
// stored) that get the run bit; left: the entries (as stored) that are not
// put in place. perFile is called once per file with its name as stored.
// markers: the entries (as stored) that only make their folder; such a
// folder gets its name only with its marker in it.
ExtractionResult ExtractCabinet(const QByteArray& cabinet, const OpenFolder& folder, const QSet<QString>& runnable,
                                const QSet<QString>& left, const std::function<void(const QString&)>& perFile,
                                const QSet<QString>& markers = {});

} // namespace installer
