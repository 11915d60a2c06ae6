/*
 * Checks that a file name of arbitrary bytes survives the way into a QString and back, and that
 * the text shown to the user marks what is not UTF-8. The first test works on strings alone; the
 * second makes a real file and looks it up by the converted name.
 */
#include "platform/PathBytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace quib {
namespace {

// Every name's bytes come back from its text; a byte that is no UTF-8 is
// shown as a replacement mark, and valid UTF-8 is text as it always was.
TEST(PathBytesTest, EveryNameKeepsItsBytesAndShowsWhatCannotBeShownAsMarks)
{
    // Each undecodable byte gets its own mark, not each broken sequence: e2 82 before an ASCII z
    // gives two marks, f4 90 80 80 gives four.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* shown; // UTF-8
    } cases[] = {
        {"ASCII", "/home/plan 2026.fpl", "/home/plan 2026.fpl"},
        {"Polish in UTF-8", "/media/Zażółć gęślą.fpl", "/media/Zażółć gęślą.fpl"},
        {"Latin-2 bytes", "/media/pendrive/plan \xb1\xe6\xea\xb3.fpl", "/media/pendrive/plan \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.fpl"},
        {"a sequence cut short at the end", "plan\xc5", "plan\xef\xbf\xbd"},
        {"a sequence cut by ASCII", "a\xe2\x82z", "a\xef\xbf\xbd\xef\xbf\xbdz"},
        {"an overlong form", "a\xc0\x80", "a\xef\xbf\xbd\xef\xbf\xbd"},
        {"an encoded surrogate", "\xed\xb2\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"outside the BMP, then a byte", "\xf0\x9f\x93\x9a\xb1", "\xf0\x9f\x93\x9a\xef\xbf\xbd"},
        {"every byte from 0x80 up alone",
         [] {
             // The blank after each byte keeps neighbours from forming a valid sequence, so the
             // 128 bytes from 0x80 to 0xFF give 128 marks.
             QByteArray all;
             for (int b = 0x80; b <= 0xFF; ++b)
                 all += char(b), all += ' ';
             return all;
         }(),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = PathFromBytes(c.bytes);
        EXPECT_TRUE(PathToBytes(text) == c.bytes);
        if (c.shown)
            EXPECT_EQ(ShownPath(text), QString::fromUtf8(c.shown));
        else
            EXPECT_EQ(ShownPath(text).count(QChar::ReplacementCharacter), 128);
        // True only for valid UTF-8: a lone b1 would come back as ef bf bd, the encoded
        // replacement mark.
        if (QString::fromUtf8(c.bytes).toUtf8() == c.bytes) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes)) << "valid UTF-8 is its text";
        }
    }
    // Text that no name gives is written as UTF-8.
    EXPECT_TRUE(PathToBytes(QStringLiteral("ąę")) == QByteArray("ąę"));
}

TEST(PathBytesTest, ANameOfBytesThatAreNoUtf8ExistsByItsBytes)
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/plan \xb1\xe6.fpl";
    // Made with the system call, which takes the name's bytes as they are.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(PathExists(PathFromBytes(name)));
    EXPECT_FALSE(PathExists(QFile::decodeName(name))) << "Qt's own reading of the name loses its bytes";
    EXPECT_FALSE(PathExists(QString()));
    ::unlink(name.constData());
}

} // namespace
} // namespace quib
