// Feeds arbitrary bytes to the project-file reader through a real file, as
// the program opens one: the guess of the timetable's row length with its
// second reading, the reads of a row's count and cells in one call of the
// system and the check that the file did not change are reached only so.
// Whatever the bytes, the file gives the answer, the message and the data
// set the same bytes give from memory, read in parts or every section whole.

#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"
#include "fuzz/SilentMessages.h"
#include "school/Messages.h"
#include "school/ProjectData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// The file every input is written to, in a folder of this process's own.
QString InputPath()
{
    QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/quib-fuzz-file.XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    return QFile::decodeName(folder) + QStringLiteral("/plan.fpl");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    static const QString path = [] {
        quib::InstallMessageService(&messages);
        // Every input is written just before it is read; no other program
        // writes it, so there is nothing to wait for.
        quib::SetProjectSettleTime(std::chrono::milliseconds(0));
        return InputPath();
    }();

    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || (size > 0 && ::write(fd, data, size) != ssize_t(size)) || ::close(fd) != 0)
            std::abort();
    }
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    messages.shown.clear();
    quib::ProjectData fromBytes;
    const bool accepted = quib::LoadProjectFromBytes(fromBytes, bytes, QString());
    const QString shown = messages.shown;
    const QByteArray saved = accepted ? quib::EncodeProject(fromBytes) : QByteArray();

    for (const quib::ProjectLoadParts& way :
         {quib::ProjectLoadParts{}, quib::WholeSections, quib::ProjectLoadParts{false, 0}}) {
        quib::ProjectData fromFile;
        messages.shown.clear();
        if (quib::LoadProject(fromFile, path, QString(), way) != accepted || messages.shown != shown)
            std::abort(); // the file gave another answer or message than its bytes
        if (accepted && quib::EncodeProject(fromFile) != saved) {
            // A file of version 1.0 gives random colours to subjects past the
            // palette, drawn anew by every load: only those may differ.
            if (fromFile.Subjects.size() != fromBytes.Subjects.size())
                std::abort();
            for (qsizetype i = 0; i < fromFile.Subjects.size(); ++i)
                fromFile.Subjects[i].Colour = fromBytes.Subjects[i].Colour;
            if (quib::EncodeProject(fromFile) != saved)
                std::abort(); // the file gave another data set than its bytes
        }
    }
    return 0;
}
