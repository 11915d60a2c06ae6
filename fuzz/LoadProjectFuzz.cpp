// Feeds arbitrary bytes to the project-file reader. Besides never crashing,
// whatever it accepts must save, and the saved file must read back to the
// same bytes. Read in parts (one after another, every section cut) and with
// every section read whole, the bytes give the same answer, the same
// message and the same data set.

#include "fuzz/SilentMessages.h"
#include "school/Messages.h"
#include "school/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"
#include "school/ByteStream.h"
#include "school/SchoolData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    static const bool installed = (quib::InstallMessageService(&messages), true);
    (void)installed;

    quib::ProjectData d;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    messages.shown.clear();
    const bool accepted = quib::LoadProjectFromBytes(d, bytes, QString());
    const QString shown = messages.shown;
    quib::ProjectData whole;
    quib::ProjectData parts;
    for (auto [set, way] : {std::pair{&whole, quib::WholeSections}, std::pair{&parts, quib::ProjectLoadParts{false, 0}}}) {
        messages.shown.clear();
        if (quib::LoadProjectFromBytes(*set, bytes, QString(), way) != accepted || messages.shown != shown)
            std::abort(); // another answer or message than the program's load
    }
    if (!accepted)
        return 0;

    // A file of version 1.0 (as the reader tells it) holds no colours: its
    // subjects past the palette's colours are given random ones, drawn anew
    // by every load.
    const qsizetype versionAt = quib::ProjectFileHeader.size();
    if (bytes.size() >= versionAt + 8 && std::fabs(quib::le::F64(bytes.data() + versionAt) - 1.0) < 0.001) {
        for (quib::ProjectData* set : {&whole, &parts}) {
            for (qsizetype i = 0; i < set->Subjects.size() && i < d.Subjects.size(); ++i) {
                const qint32 colour = d.Subjects[i].Colour;
                if (std::find(quib::SubjectPalette.begin(), quib::SubjectPalette.end(), colour)
                    == quib::SubjectPalette.end())
                    set->Subjects[i].Colour = colour;
            }
        }
    }

    const QByteArray saved = quib::EncodeProject(d);
    if (quib::EncodeProject(whole) != saved || quib::EncodeProject(parts) != saved)
        std::abort(); // another data set than the program's load
    quib::ProjectData again;
    if (!quib::LoadProjectFromBytes(again, saved, QString()))
        std::abort(); // a file we wrote ourselves was refused
    if (quib::EncodeProject(again) != saved)
        std::abort(); // the second save differs from the first
    return 0;
}
