/*
 * Runs RegularFile on real names in a temporary folder: files, links, a FIFO, a folder and a
 * device, and files altered while open. The usual course is to open a name, change the file or the
 * name by another route, and check what the open object then reports. The size at opening fixes
 * the end of reading: later additions stay unseen, and a file that became shorter makes a full
 * read fail. Separate checks tell a write into the file from a name that leads elsewhere.
 */
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <sys/stat.h>

namespace quib {
namespace {

// The default mode empties an existing file first; ReadWrite keeps it and writes over its start,
// and Append adds at its end. A failed ASSERT here leaves only this helper, and the calling test
// goes on.
void Write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    ASSERT_TRUE(f.open(mode)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(RegularFileTest, OnlyARegularFileOpensAndAMissingNameIsToldApart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plik"));
    Write(file, "abc");
    ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link"))));
    // Nothing named "nic" is ever made, so this link has no target.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nic")), dir.filePath(QStringLiteral("pusty link"))));
    // No one writes to this FIFO, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    const QString empty = dir.filePath(QStringLiteral("pusty"));
    Write(empty, QByteArray());
    struct Case {
        const char* name;
        QString path;
        FileOpen expected;
        QByteArray read = "abc"; // when opened
    };
    // A path below a plain file fails in the system with ENOTDIR, not ENOENT, and still has to
    // count as Missing.
    const Case cases[] = {
        {"file", file, FileOpen::Opened},
        {"empty file", empty, FileOpen::Opened, QByteArray()},
        {"link to the file", dir.filePath(QStringLiteral("link")), FileOpen::Opened},
        {"missing", dir.filePath(QStringLiteral("nic")), FileOpen::Missing},
        {"dangling link", dir.filePath(QStringLiteral("pusty link")), FileOpen::Missing},
        {"under a file", file + QStringLiteral("/x"), FileOpen::Missing},
        {"empty name", QString(), FileOpen::Missing},
        {"folder", dir.path(), FileOpen::NotRegularFile},
        {"FIFO", dir.filePath(QStringLiteral("fifo")), FileOpen::NotRegularFile},
        {"character device", QStringLiteral("/dev/zero"), FileOpen::NotRegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegularFile f;
        EXPECT_EQ(f.Open(c.path), c.expected);
        EXPECT_EQ(f.isOpen(), c.expected == FileOpen::Opened);
        // Filled beforehand to show that a failed read empties the buffer and does not leave the
        // old bytes in it.
        QByteArray bytes = "stare";
        EXPECT_EQ(ReadRegularFile(c.path, bytes), c.expected);
        EXPECT_EQ(bytes, c.expected == FileOpen::Opened ? c.read : QByteArray());
    }
}

TEST(RegularFileTest, NothingPastTheSizeAtOpeningIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rosnie"));
    Write(path, "0123456789");
    RegularFile f;
    ASSERT_EQ(f.Open(path), FileOpen::Opened);
    // The file on disk now has 18 bytes, while the open object goes on reporting 10.
    Write(path, "dopisane", QIODevice::Append);
    EXPECT_EQ(f.size(), 10);
    QByteArray bytes;
    ASSERT_TRUE(f.ReadAll(bytes));
    EXPECT_EQ(bytes, "0123456789");
    // Read piece by piece as a streaming reader does: the end is where it was.
    ASSERT_TRUE(f.seek(6));
    char rest[32];
    // From position 6 only 10 - 6 = 4 bytes are left, although 32 are asked for; the next read
    // gives 0, the end, and not an error.
    EXPECT_EQ(f.read(rest, sizeof rest), 4);
    EXPECT_EQ(f.read(rest, sizeof rest), 0);
    EXPECT_TRUE(f.atEnd());

    // Read at a place: the same end, and the device's position stays.
    ASSERT_TRUE(f.seek(2));
    struct Case {
        qint64 at, n, got;
        const char* bytes;
    };
    // A read across the end is shortened, as 32 bytes at 6 become 4; one at or past the end gives
    // 0, and a negative place gives -1.
    const Case cases[] = {
        {0, 10, 10, "0123456789"}, {6, 32, 4, "6789"}, {9, 1, 1, "9"}, {10, 5, 0, ""},
        {3, 0, 0, ""},             {12, 4, 0, ""},     {-1, 4, -1, ""},
    };
    for (const Case& c : cases) {
        char got[32] = {};
        EXPECT_EQ(f.ReadAt(c.at, got, c.n), c.got) << c.at << "+" << c.n;
        // The failed case returns -1, which must not be used as a length, so it is raised to 0.
        EXPECT_EQ(QByteArray(got, int(qMax<qint64>(c.got, 0))), QByteArray(c.bytes)) << c.at << "+" << c.n;
    }
    // Two places in one read: the second takes the bytes after the first,
    // as far as the file goes.
    struct Pieces {
        // n and m are the room in the first and second buffer; got is the sum put into both.
        qint64 at, n, m, got;
        const char* first;
        const char* second;
    };
    // With {7, 2, 2} the bytes 7 and 8 fill the first buffer and only byte 9 is left for the
    // second, 3 in all. An empty first piece, as in {3, 0, 2}, passes the read straight to the
    // second.
    const Pieces pieces[] = {
        {0, 8, 2, 10, "01234567", "89"}, {4, 4, 2, 6, "4567", "89"}, {7, 2, 2, 3, "78", "9"},
        {8, 4, 2, 2, "89", ""},          {3, 0, 2, 2, "", "34"},     {5, 5, 0, 5, "56789", ""},
        {10, 2, 2, 0, "", ""},           {-1, 2, 2, -1, "", ""},
    };
    for (const Pieces& c : pieces) {
        // Zeroed and longer than any piece read, so the contents can be compared as strings ending
        // in NUL.
        char first[16] = {};
        char second[16] = {};
        EXPECT_EQ(f.ReadAt(c.at, first, c.n, second, c.m), c.got) << c.at << "+" << c.n << "+" << c.m;
        EXPECT_EQ(QByteArray(first), QByteArray(c.first)) << c.at << "+" << c.n << "+" << c.m;
        EXPECT_EQ(QByteArray(second), QByteArray(c.second)) << c.at << "+" << c.n << "+" << c.m;
    }
    // The position is still that of the seek to 2, so the plain read after it starts at "2".
    EXPECT_EQ(f.pos(), 2);
    EXPECT_EQ(f.read(rest, 3), 3);
    EXPECT_EQ(QByteArray(rest, 3), "234");
}

TEST(RegularFileTest, AFileCutAfterOpeningIsAFailedRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ucinany"));
    Write(path, "0123456789");
    RegularFile f;
    ASSERT_EQ(f.Open(path), FileOpen::Opened);
    // Only "0123" remains, while the object was opened at 10 bytes.
    ASSERT_TRUE(QFile::resize(path, 4));
    QByteArray bytes;
    // A short file is a failure for ReadAll, and the part that could be read is not handed out.
    EXPECT_FALSE(f.ReadAll(bytes));
    EXPECT_TRUE(bytes.isEmpty());
    char got[10];
    // ReadAt reports a short count instead: places 2 and 3 still exist, and place 6 is past the
    // new end.
    EXPECT_EQ(f.ReadAt(2, got, 8), 2) << "what is left of the file";
    EXPECT_EQ(f.ReadAt(6, got, 2), 0);
    char more[10] = {};
    // "12" goes to the first buffer and the single byte "3" to the second, 2 + 1 = 3.
    EXPECT_EQ(f.ReadAt(1, got, 2, more, 4), 3) << "what is left of the file";
    EXPECT_EQ(QByteArray(more), QByteArray("3"));
}

// A file written to after its opening, even to the same bytes and size, is
// no longer of the moment it was opened; read alone, it is.
TEST(RegularFileTest, AWriteAfterTheOpeningIsSeenWhateverItWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plik"));
    Write(path, "abcdef");
    struct Case {
        const char* what;
        QByteArray bytes;
        QIODevice::OpenMode mode;
        bool unchanged;
    } cases[] = {
        {"nothing written", {}, QIODevice::ReadOnly, true},
        {"the same bytes again", "abcdef", QIODevice::ReadWrite, false},
        {"one byte in place", "X", QIODevice::ReadWrite, false},
        {"a byte added", "g", QIODevice::Append, false},
    };
    // Each pass opens the file anew, so the writes of earlier passes, which stay in it, do not
    // count as changes.
    for (const Case& c : cases) {
        RegularFile file;
        ASSERT_EQ(file.Open(path), FileOpen::Opened);
        QByteArray all;
        ASSERT_TRUE(file.ReadAll(all));
        if (!c.bytes.isEmpty())
            Write(path, c.bytes, c.mode);
        EXPECT_EQ(file.Unchanged(), c.unchanged) << c.what;
    }
}

// Whether the name still leads to the file opened: a new copy given the
// name, the file removed, or a link moved elsewhere turn it away; a write
// into the file itself does not (Unchanged tells that).
TEST(RegularFileTest, TheNameStillLeadsToTheFileOpenedUntilAnotherTakesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plik"));
    const QString link = dir.filePath(QStringLiteral("dowiazanie"));
    const QString other = dir.filePath(QStringLiteral("inny"));
    struct Case {
        const char* what;
        bool throughLink;
        std::function<void()> change;
        bool stillAtItsName;
    };
    const Case cases[] = {
        {"nothing done", false, [] {}, true},
        {"written in place", false, [&] { Write(path, "X", QIODevice::ReadWrite); }, true},
        {"a new copy takes the name", false, [&] {
             // The rename swaps the file behind the name, while the open object keeps the old one.
             Write(other, "nowy");
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
         }, false},
        {"removed", false, [&] { ASSERT_TRUE(QFile::remove(path)); }, false},
        {"opened through a link", true, [] {}, true},
        {"its link moved to another file", true, [&] {
             // The original path still leads to the opened file here; what counts is the name
             // given to Open, which was the link.
             Write(other, "nowy");
             ASSERT_TRUE(QFile::remove(link));
             ASSERT_TRUE(QFile::link(other, link));
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers of the previous case go first, since QFile::link fails on a name that exists.
        // Removing the link does not touch its target, and a name that is missing is no matter.
        for (const QString& name : {path, link, other})
            QFile::remove(name);
        Write(path, "abcdef");
        if (c.throughLink) {
            ASSERT_TRUE(QFile::link(path, link));
        }
        RegularFile file;
        ASSERT_EQ(file.Open(c.throughLink ? link : path), FileOpen::Opened);
        // Run while the file is open, so the answer below is about a change made after the
        // opening.
        c.change();
        EXPECT_EQ(file.StillAtItsName(), c.stillAtItsName);
    }
}

} // namespace
} // namespace quib
