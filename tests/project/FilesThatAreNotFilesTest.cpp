// Every reader of a file a user can name (the project, the map file, the
// template file, the help text and defprofil.txt), handed a name that is not
// a regular file: a FIFO, a character device, a folder, and links to them.
// Each refuses at once with its own message and reads nothing. A FIFO gets a
// writer a moment later, so a reader that waited in its open reads what the
// writer sends and the case fails instead of hanging.

#include "editors/MapFile.h"
#include "platform/RtfReader.h"
#include "printing/SerialTemplate.h"
#include "project/ProjectFile.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace quib {
namespace {

using test::ScopedMessageService;
using test::ScriptedMessageService;

// Opens the FIFO for writing as soon as a reader waits on it, sends a little
// and closes; gives up when the reader is done or after two seconds.
class LateWriter {
public:
    explicit LateWriter(const QString& fifo)
        : thread_([this, name = QFile::encodeName(fifo)] {
            // A reader that opened the FIFO only to refuse it may close it
            // between this open and the write: the write then fails, and
            // must not end the test program with SIGPIPE.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!done_ && std::chrono::steady_clock::now() < until) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    const char junk[] = "{\\rtf1 z kolejki}\r\nA:B\r\n";
                    [[maybe_unused]] const ssize_t n = ::write(fd, junk, sizeof junk - 1);
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~LateWriter()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

struct Shape {
    const char* name;
    // Makes `path` that shape; false when this system cannot.
    std::function<bool(const QString& path, const QString& aside)> make;
    bool fifo = false;
};

bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }
bool Link(const QString& target, const QString& path) { return QFile::link(target, path); }

const Shape kShapes[] = {
    {"FIFO", [](const QString& path, const QString&) { return MakeFifo(path); }, true},
    {"link to a FIFO",
     [](const QString& path, const QString& aside) { return MakeFifo(aside) && Link(aside, path); }, true},
    {"/dev/null", [](const QString& path, const QString&) { return Link(QStringLiteral("/dev/null"), path); }},
    {"/dev/zero", [](const QString& path, const QString&) { return Link(QStringLiteral("/dev/zero"), path); }},
    {"folder", [](const QString& path, const QString&) { return QDir().mkdir(path); }},
};

struct Reader {
    const char* name;
    const char* fileName;
    // Reads the file at path (in folder); the messages it showed and whether
    // it left its data as it was are checked by the caller.
    std::function<void(const QString& folder, const QString& path)> read;
    QStringList messages;
};

class FilesThatAreNotFilesTest : public ::testing::Test {
protected:
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
};

TEST_F(FilesThatAreNotFilesTest, EveryReaderRefusesAtOnceWithItsOwnMessage)
{
    const Reader readers[] = {
        {"project", "plan.fpl",
         [](const QString& folder, const QString& path) {
             ProjectData d = test::RichProject();
             const ProjectData before = d;
             EXPECT_FALSE(LoadProject(d, path, folder));
             EXPECT_TRUE(d.Teachers == before.Teachers && d.Subjects == before.Subjects);
         },
         {QStringLiteral("Nie można otworzyć pliku.")}},
        {"map file", "plany.fms",
         [](const QString&, const QString& path) {
             ProjectData d;
             d.SchoolMaps.resize(1);
             EXPECT_EQ(ImportSchoolMaps(d, -1, path, AppendAll), 0);
             EXPECT_EQ(d.SchoolMaps.size(), 1);
         },
         {QStringLiteral("Próba odczytania mapy szkoły nie powiodła się.")}},
        {"template file", "wzor.fwz",
         [](const QString&, const QString& path) {
             Tswiadestwo t;
             t.Title = QStringLiteral("stary");
             EXPECT_FALSE(LoadDocTemplate(t, path));
             EXPECT_EQ(t.Title.str(), QStringLiteral("stary"));
         },
         {QStringLiteral("Próba odczytania wzoru dokumentu seryjnego nie powiodła się.")}},
        {"help text", "pomoc.rtf",
         [](const QString&, const QString& path) {
             QTextDocument document;
             EXPECT_FALSE(LoadRtfFile(path, document));
             EXPECT_TRUE(document.isEmpty());
         },
         {}},
        {"defprofil.txt", "defprofil.txt",
         [](const QString& folder, const QString&) {
             ProjectData d;
             ResetProject(d, folder);
             ASSERT_EQ(d.Subjects.size(), 1); // the form period alone
         },
         {}},
    };
    for (const Reader& reader : readers) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(reader.name) + ", " + shape.name);
            QTemporaryDir folder;
            const QString path = folder.filePath(QString::fromUtf8(reader.fileName));
            if (!shape.make(path, folder.filePath(QStringLiteral("aside")))) {
                ADD_FAILURE() << "cannot make the file";
                continue;
            }
            messages.ClearCalls();
            {
                std::optional<LateWriter> writer;
                if (shape.fifo)
                    writer.emplace(path);
                reader.read(folder.path(), path);
            }
            EXPECT_EQ(messages.Messages(), reader.messages);
        }
    }
}

// A character device of our own in the test's folder (the null device's
// numbers): a save that wrongly replaced it would replace only this node,
// never the system's. False where this system lets no one make one.
bool MakeDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// What a save is tried over: the system's devices are never offered, since
// a save that replaced them would break the machine.
const Shape kSaveShapes[] = {
    kShapes[0], // FIFO
    kShapes[1], // link to a FIFO
    {"device", [](const QString& path, const QString&) { return MakeDevice(path); }},
    {"link to a device",
     [](const QString& path, const QString& aside) { return MakeDevice(aside) && Link(aside, path); }},
    kShapes[4], // folder
};

// "Zapisz" to a name that is not a regular file, or links to one that is
// not, is refused with the save's message: the node stays what it was (a
// FIFO a FIFO, a link a link to the same place), and nothing is left beside it.
TEST_F(FilesThatAreNotFilesTest, SavingOverWhatIsNoRegularFileIsRefused)
{
    for (const Shape& shape : kSaveShapes) {
        SCOPED_TRACE(shape.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.fpl"));
        if (!shape.make(path, folder.filePath(QStringLiteral("aside")))) {
            if (std::string(shape.name).find("device") != std::string::npos && ::geteuid() != 0)
                continue; // only root makes a device node
            ADD_FAILURE() << "cannot make the file";
            continue;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        const QString linkTarget = QFileInfo(path).symLinkTarget();
        const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        messages.ClearCalls();
        ProjectData d = test::RichProject();
        EXPECT_FALSE(SaveProject(d, path));
        EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Nie można zapisać pliku.")});
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), linkTarget);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  entries);
    }
}

} // namespace
} // namespace quib
