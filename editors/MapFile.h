#pragma once
// The school map file (.fms): three marker words, a 16-bit plan count and the
// plans in their stored form. Export writes a new file that replaces the old
// one only when complete; import reads the whole file before it changes any
// plan, so a damaged file leaves every plan as it was.

#include "school/ProjectData.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

class QIODevice;

namespace quib {

inline constexpr std::array<quint16, 3> MapFileMagic = {45173, 54653, 63033};

enum MapImportMode { ReplaceSelected = 1, AppendAll = 2, ReplaceAll = 3 };

enum class MapFileRead { Ok, NotMapFile, Damaged };

// Reads the plans of a map file's bytes into `plans` (replaced). With
// firstPlanOnly only the first plan is read and the rest is never looked at;
// bytes after the last plan read are ignored. On NotMapFile or Damaged
// `plans` is left empty.
MapFileRead ParseMapFile(QByteArrayView bytes, bool firstPlanOnly, QList<Tmapa>& plans);

// The bytes of a map file holding maps[first .. first + count - 1]; throws
// DamagedData when a count does not fit the file's 16-bit counts.
QByteArray EncodeMapFile(const QList<Tmapa>& maps, qsizetype first, qsizetype count);

// How ExportSchoolMaps hands its bytes to the new file; a test injects one
// that fails part-way.
class MapFileWriter {
public:
    virtual ~MapFileWriter() = default;
    // True when every byte reached the file.
    virtual bool Write(QIODevice& file, QByteArrayView bytes);
};

// Writes plans first .. first + count - 1 of SchoolMaps to fileName. Any
// failure shows "Próba zapisania planu szkoły nie powiodła się.", leaves an
// old file as it was and gives false.
bool ExportSchoolMaps(const ProjectData& d, qsizetype first, qsizetype count, const QString& fileName);
bool ExportSchoolMaps(const ProjectData& d, qsizetype first, qsizetype count, const QString& fileName,
                      MapFileWriter& writer);

// Reads a map file into SchoolMaps as the mode says and gives the number of
// plans taken. A missing file does nothing; a refused file shows its message
// and changes nothing.
int ImportSchoolMaps(ProjectData& d, qsizetype slot, const QString& fileName, MapImportMode mode);

// The open (open = true) or the save dialog for a map file, starting in
// "Mapy" beside the program; ".fms" is appended to a name whose upper-cased
// form holds no ".FMS". Empty when cancelled.
QString AskMapFileName(bool open, const QString& programFolder);

// A chosen name with ".fms" appended unless its upper-cased form holds ".FMS".
QString WithFmsExtension(const QString& name);

} // namespace quib
