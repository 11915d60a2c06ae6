#pragma once
// The project file (.fpl): one file for all data of a school year.

#include "platform/SaveTarget.h"
#include "school/ProjectData.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>

class QIODevice;

namespace quib {

inline const QByteArray ProjectFileHeader = QByteArrayLiteral("Tavro Solne Quib - Plan lekcji - plik projektu .fpl");
inline constexpr double ProjectFileVersion = 1.3;
// The file counts its subjects in 16 bits.
inline constexpr int MaxStoredSubjects = 0xFFFF;

// True within 0.001 of 1.0, 1.15 or ProjectFileVersion.
bool IsKnownProjectVersion(double version);

// How SaveProject reaches the file system. The defaults do the real work; a
// test injects one that fails part-way, a folder that refuses new files, or
// watches the folder sync.
class ProjectWriter : public SaveFileSystem {
public:
    // Hands the bytes to the file, a piece at a time. True when every byte
    // reached the file.
    virtual bool Write(QIODevice& file, QByteArrayView bytes);
    // The file is open and nothing is written yet: the last moment to take
    // a selection mark out of the data (the project session tells the
    // serial designer here). A save that cannot start never gets here.
    virtual void BeforeWrite(ProjectData& d);
    // The folder refuses a new file, so the old file is about to be written
    // over: until the save ends, the folder holds neither the old project
    // nor the new one. Called before anything is written.
    virtual void SavingInPlace();
    // The save failed, nothing of it is left; error is the system's error
    // number of the cause, 0 when it was none of the system's (a list too
    // long for its count). Shows "Nie można zapisać pliku.".
    virtual void SaveFailed(int error);

    // Which file of that name may be replaced; a file kept makes the save
    // fail with EEXIST.
    SaveOver Over = SaveOver::Replace();
    // After a save that ended well: the file as the save left it.
    FileStamp Saved;
};

// How LoadProject lets time pass and tells a refusal. The defaults sleep and
// show the message; the program keeps its window painting while it waits,
// and a test changes the file where another program would.
class ProjectReader {
public:
    virtual ~ProjectReader() = default;
    // Lets `time` pass between two looks at a file that changed lately.
    virtual void Pause(std::chrono::milliseconds time);
    // The file is refused: shows why.
    virtual void Refused(const QString& message);
    // One reading of the file's bytes is decoded; next the file is checked
    // to have held still while they were read.
    virtual void Read();

    // After a load from a file that ended well: the file as it was read.
    FileStamp Loaded;
};

// Writes the whole data set into a new file with a short name of its own in
// the same folder, which replaces the old one only once it is complete, then
// syncs the folder. Only a regular file (or a link to one) is saved over; a
// FIFO, a device or a folder of that name is left as it is. Where the folder
// refuses a new file but the file itself is a writable regular file, the file
// is written in place instead: its header is blanked first and written last,
// once the rest is on the disk, so a save cut short leaves a file that is
// refused at the next open rather than read as a mix of two projects. A
// failure tells the writer (SaveFailed) and gives false; it leaves any
// previous file as it was except in place, where nothing else was possible.
// Once the file is open, every template field is unselected before anything
// is written.
bool SaveProject(ProjectData& d, const QString& path);
bool SaveProject(ProjectData& d, const QString& path, ProjectWriter& writer);

// False when the file is refused (wrong header, unknown version, damaged
// body) with its message; the data set is then unchanged. True otherwise; a
// missing file changes nothing and gives true.
// programFolder holds defprofil.txt for the fresh project a 1.0 file starts from.
bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder);
// The same, waiting and refusing through the reader. A file last changed
// longer than the settling time ago is read at once, as is one this run
// saved completely; one changed lately or dated after the clock is looked at
// twice, the reader's pause apart, and read once it held still. A file that
// changes meanwhile, or while it is read, is read once more; changing again,
// it is refused with "Nie można otworzyć pliku.".
bool LoadProject(ProjectData& d, const QString& path, const QString& programFolder, ProjectReader& reader);

// LoadProject on the bytes of a file already read.
bool LoadProjectFromBytes(ProjectData& d, QByteArrayView bytes, const QString& programFolder);

// A new empty project: the form period, the subjects of defprofil.txt in
// programFolder (none when programFolder is empty; no more than
// MaxStoredSubjects in all, so the new project can be saved), 30 undefined hours, the
// standard grade scales, a new template.
void ResetProject(ProjectData& d, const QString& programFolder);

// The bytes SaveProject writes (throws DamagedData when a list does not fit
// its 16-bit count).
QByteArray EncodeProject(const ProjectData& d);

// The version as the message of an unknown version shows it: up to 15
// significant digits with a decimal comma, e.g. "1,2".
QString FormatProjectVersion(double version);

} // namespace quib
