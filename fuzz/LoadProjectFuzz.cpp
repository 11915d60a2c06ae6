// Feeds arbitrary bytes to the project-file reader. Besides never crashing,
// whatever it accepts must save, and the saved file must read back to the
// same bytes.

#include "school/Messages.h"
#include "school/ProjectData.h"
#include "project/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class SilentMessages : public quib::MessageService {
public:
    int ShowMessageOk(const QString&) override { return quib::AnswerFirst; }
    int AskYesNo(const QString&) override { return quib::AnswerSecond; }
    int AskTwoButtons(const QString&, const QString&, const QString&) override { return quib::AnswerSecond; }
    QString AskNumber(const QString&, const QString&) override { return QString::number(quib::AskNumberCancelled); }
    bool InputQueryDialog(const QString&, const QString&, QString&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    static const bool installed = (quib::InstallMessageService(&messages), true);
    (void)installed;

    quib::ProjectData d;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!quib::LoadProjectFromBytes(d, bytes, QString()))
        return 0;

    const QByteArray saved = quib::EncodeProject(d);
    quib::ProjectData again;
    if (!quib::LoadProjectFromBytes(again, saved, QString()))
        std::abort(); // a file we wrote ourselves was refused
    if (quib::EncodeProject(again) != saved)
        std::abort(); // the second save differs from the first
    return 0;
}
