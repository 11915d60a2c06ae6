#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quib {
namespace {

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
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nic")), dir.filePath(QStringLiteral("pusty link"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString path;
        FileOpen expected;
    };
    const Case cases[] = {
        {"file", file, FileOpen::Opened},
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
        QByteArray bytes = "stare";
        EXPECT_EQ(ReadRegularFile(c.path, bytes), c.expected);
        EXPECT_EQ(bytes, c.expected == FileOpen::Opened ? QByteArray("abc") : QByteArray());
    }
}

TEST(RegularFileTest, NothingPastTheSizeAtOpeningIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rosnie"));
    Write(path, "0123456789");
    RegularFile f;
    ASSERT_EQ(f.Open(path), FileOpen::Opened);
    Write(path, "dopisane", QIODevice::Append);
    EXPECT_EQ(f.size(), 10);
    QByteArray bytes;
    ASSERT_TRUE(f.ReadAll(bytes));
    EXPECT_EQ(bytes, "0123456789");
    // Read piece by piece as a streaming reader does: the end is where it was.
    ASSERT_TRUE(f.seek(6));
    char rest[32];
    EXPECT_EQ(f.read(rest, sizeof rest), 4);
    EXPECT_EQ(f.read(rest, sizeof rest), 0);
    EXPECT_TRUE(f.atEnd());
}

TEST(RegularFileTest, AFileCutAfterOpeningIsAFailedRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ucinany"));
    Write(path, "0123456789");
    RegularFile f;
    ASSERT_EQ(f.Open(path), FileOpen::Opened);
    ASSERT_TRUE(QFile::resize(path, 4));
    QByteArray bytes;
    EXPECT_FALSE(f.ReadAll(bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

} // namespace
} // namespace quib
