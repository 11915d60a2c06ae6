/*
 * Lays out a cabinet in memory: the file records and the joined contents grow in separate buffers,
 * since the header needs offsets that are known only once both are complete.
 */
#include "support/CabinetWriter.h"

namespace installer::test {
namespace {

void U16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void U32(QByteArray& out, quint32 v)
{
    U16(out, quint16(v & 0xffff));
    U16(out, quint16(v >> 16));
}

} // namespace

QByteArray StoredCabinet(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    constexpr quint32 headerSize = 36;
    constexpr quint32 folderSize = 8;
    QByteArray files;
    QByteArray data;
    for (const auto& [name, content] : entries) {
        U32(files, quint32(content.size()));
        // Taken before the append, so contents of 3 and 5 bytes start at 0 and 3.
        U32(files, quint32(data.size()));
        U16(files, 0);      // folder
        U16(files, 0x5821); // date
        U16(files, 0);      // time
        U16(files, 0x20);   // attributes
        files.append(name);
        files.append('\0');
        data.append(content);
    }
    // For one entry named "a" with 3 bytes the record takes 16 + 1 + 1 = 18, so the data starts at
    // 36 + 8 + 18 = 62.
    const quint32 dataStart = headerSize + folderSize + quint32(files.size());
    QByteArray block;
    U32(block, 0); // no checksum
    // Stored data has equal packed and unpacked sizes; both are 16-bit, so the contents of all
    // entries together must fit one block.
    U16(block, quint16(data.size()));
    U16(block, quint16(data.size()));
    block.append(data);

    QByteArray out("MSCF");
    U32(out, 0);
    U32(out, dataStart + quint32(block.size()));
    U32(out, 0);
    U32(out, headerSize + folderSize);
    U32(out, 0);
    out.append(char(3));
    out.append(char(1));
    U16(out, 1); // folders
    U16(out, quint16(entries.size()));
    U16(out, 0); // flags
    U16(out, 0); // set
    U16(out, 0); // index
    U32(out, dataStart);
    U16(out, 1); // data blocks
    U16(out, 0); // no compression
    out.append(files);
    out.append(block);
    return out;
}

} // namespace installer::test
