/*
 * Turns building plans into map file bytes and back, and moves them between a file and the
 * SchoolMaps list of a project. Export encodes all bytes in memory first and then hands them to a
 * writer. Import reads the bytes, parses them into a separate list and only then touches the
 * project, by one of three modes. DamagedData thrown while encoding or decoding is caught here and
 * becomes a result code or a message box.
 */
#include "editors/MapFile.h"

#include "school/ByteStream.h"
#include "school/Messages.h"
#include "school/RecordCodec.h"
#include "platform/FileDialogs.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QSaveFile>

namespace quib {

namespace {

QString ExportFailed()
{
    return QStringLiteral("Próba zapisania planu szkoły nie powiodła się.");
}

QString ReadFailed()
{
    return QStringLiteral("Próba odczytania mapy szkoły nie powiodła się.");
}

QString NotMapFileMessage()
{
    return QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie *.fms.");
}

// The plans of a sound file that do not fit beside the project's own.
QString ProjectFullMessage()
{
    return QStringLiteral(
        "Nie można dodać planów z pliku: projekt nie może zawierać więcej niż 65535 planów (map budynków).");
}

// Markers and count.
constexpr qsizetype MapFileHeaderBytes = 8;
// The smallest stored plan: three zero counts, a zero name length, the reserved word.
constexpr qsizetype MinPlanImageBytes = 2 + 2 + 2 + 2 + 4;
// The project file counts its plans in 16 bits; no import may pass that.
constexpr qsizetype MaxStoredPlans = 0xFFFF;

} // namespace

// The size test guarantees the three marker words and the count (3 * 2 + 2 = 8 bytes), so the
// marker loop can stand outside the try block. It also means that a file shorter than 8 bytes is
// Damaged, whatever its first words are.
MapFileRead ParseMapFile(QByteArrayView bytes, bool firstPlanOnly, QList<Tmapa>& plans)
{
    plans.clear();
    if (bytes.size() < MapFileHeaderBytes)
        return MapFileRead::Damaged;
    ByteReader rd(bytes);
    for (quint16 marker : MapFileMagic)
        if (rd.u16() != marker)
            return MapFileRead::NotMapFile;
    // Plans gather in a local list, so a failure in the third plan does not hand the first two to
    // the caller.
    QList<Tmapa> read;
    try {
        int n = rd.count16();
        // Lowering n here, before the size demand, lets a file with a sound first plan and a
        // cut-off second one still serve ReplaceSelected.
        if (firstPlanOnly)
            n = qMin(n, 1);
        // A plan takes at least 12 bytes, so a count of 65535 demands 786420 bytes before any
        // memory is reserved for it.
        rd.need(qsizetype(n) * MinPlanImageBytes);
        read.reserve(n);
        for (int i = 0; i < n; ++i) {
            Tmapa m;
            DecodePlanImage(rd, m);
            read.append(std::move(m));
        }
    } catch (const DamagedData&) {
        return MapFileRead::Damaged;
    }
    plans = std::move(read);
    return MapFileRead::Ok;
}

QByteArray EncodeMapFile(const QList<Tmapa>& maps, qsizetype first, qsizetype count)
{
    // The range is checked before indexing; a count of 0 passes and gives a file of markers and a
    // zero count.
    if (first < 0 || count < 0 || first + count > maps.size())
        throw DamagedData("plans outside the list");
    ByteWriter w;
    for (quint16 marker : MapFileMagic)
        w.u16(marker);
    w.count16(count);
    for (qsizetype i = first; i < first + count; ++i)
        EncodePlanImage(w, maps[i]);
    return w.take();
}

// A short write counts as failure just like an error, because write() can return fewer bytes than
// asked, or -1.
bool MapFileWriter::Write(QIODevice& file, QByteArrayView bytes)
{
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

bool ExportSchoolMaps(const ProjectData& d, qsizetype first, qsizetype count, const QString& fileName)
{
    MapFileWriter writer;
    return ExportSchoolMaps(d, first, count, fileName, writer);
}

bool ExportSchoolMaps(const ProjectData& d, qsizetype first, qsizetype count, const QString& fileName,
                      MapFileWriter& writer)
{
    QByteArray bytes;
    try {
        bytes = EncodeMapFile(d.SchoolMaps, first, count);
    } catch (const DamagedData&) {
        ShowMessageOk(ExportFailed());
        return false;
    }
    // The old file is replaced only by a complete new one.
    QSaveFile file(fileName);
    // The writer runs only if the open succeeded. After a partial write cancelWriting() keeps the
    // temporary file from taking the old one's place.
    if (!file.open(QIODevice::WriteOnly) || !writer.Write(file, bytes)) {
        file.cancelWriting();
        ShowMessageOk(ExportFailed());
        return false;
    }
    // Only commit() puts the new file under fileName, so its result decides success even after a
    // full write.
    if (!file.commit()) {
        ShowMessageOk(ExportFailed());
        return false;
    }
    return true;
}

int ImportSchoolMaps(ProjectData& d, qsizetype slot, const QString& fileName, MapImportMode mode)
{
    // The slot matters only to ReplaceSelected; the other modes ignore it. It is checked before
    // the file is read, so a bad slot shows no message.
    if (mode == ReplaceSelected && (slot < 0 || slot >= d.SchoolMaps.size()))
        return 0;
    QByteArray bytes;
    switch (ReadRegularFile(fileName, bytes)) {
    case FileOpen::Missing:
        return 0;
    case FileOpen::NotRegularFile:
    case FileOpen::Failed:
        ShowMessageOk(ReadFailed());
        return 0;
    case FileOpen::Opened:
        break;
    }

    QList<Tmapa> plans;
    switch (ParseMapFile(bytes, mode == ReplaceSelected, plans)) {
    case MapFileRead::NotMapFile:
        ShowMessageOk(NotMapFileMessage());
        return 0;
    case MapFileRead::Damaged:
        ShowMessageOk(ReadFailed());
        return 0;
    case MapFileRead::Ok:
        break;
    }
    // A file with zero plans changes nothing, so even ReplaceAll does not empty the project with
    // it.
    if (plans.isEmpty())
        return 0;

    // The count is taken now because the modes below move the plans away.
    const int taken = int(plans.size());
    switch (mode) {
    case ReplaceSelected: {
        // The slot keeps its lock flag: the file carries none.
        Tmapa& target = d.SchoolMaps[slot];
        const qint32 locked = target.Locked;
        target = std::move(plans.first());
        target.Locked = locked;
        break;
    }
    case AppendAll:
        // The whole import is refused, not cut short: 65530 plans plus 6 make 65536, and none of
        // the 6 is added.
        if (d.SchoolMaps.size() + plans.size() > MaxStoredPlans) {
            ShowMessageOk(ProjectFullMessage());
            return 0;
        }
        for (Tmapa& m : plans) {
            m.Locked = 0;
            d.SchoolMaps.append(std::move(m));
        }
        break;
    case ReplaceAll: {
        // Lock flags stay with the position, not the plan. With 3 old plans and 5 new ones, the
        // first three inherit the old flags and the last two start at 0. This must run before the
        // move below, which discards the old list.
        const qsizetype kept = qMin(d.SchoolMaps.size(), plans.size());
        for (qsizetype i = 0; i < plans.size(); ++i)
            plans[i].Locked = i < kept ? d.SchoolMaps[i].Locked : 0;
        d.SchoolMaps = std::move(plans);
        break;
    }
    }
    return taken;
}

QString WithFmsExtension(const QString& name)
{
    if (name.toUpper().contains(QLatin1String(".FMS")))
        return name;
    return name + QStringLiteral(".fms");
}

QString AskMapFileName(bool open, const QString& programFolder)
{
    FileDialogRequest request;
    request.title = open ? QStringLiteral("Otwórz") : QStringLiteral("Zapisz jako");
    request.filter = QStringLiteral("Mapa szkoły (*.fms)");
    request.folder = QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Mapy")));
    request.defaultSuffix = QStringLiteral("fms");
    request.confirmOverwrite = true;
    const QString name = open ? GetOpenFileName(request) : GetSaveFileName(request);
    // An empty name means the dialog was cancelled and must stay empty; adding the extension would
    // turn it into ".fms", which looks like a choice.
    return name.isEmpty() ? name : WithFmsExtension(name);
}

} // namespace quib
