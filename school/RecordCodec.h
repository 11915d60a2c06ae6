#pragma once
// Byte images of the fixed-size records (every field at its offset, padding
// as zeros) and the field-by-field forms of the variable records.
// Decoders throw DamagedData on a short buffer or a field the record cannot hold.

#include "school/ByteStream.h"
#include "school/ProjectData.h"
#include "school/SharedArrayBlocks.h"

#include <array>

namespace quib {

void Encode(ByteWriter& w, const Tnauczyciel& r);
void Encode(ByteWriter& w, const Tprzedmiot& r);
void Encode(ByteWriter& w, const Tklasa& r);
void EncodeLegacy(ByteWriter& w, const Tklasa& r); // 1184 bytes, without School
void Encode(ByteWriter& w, const Tsala& r);
void Encode(ByteWriter& w, const Tgodzina& r);
void Encode(ByteWriter& w, const SchoolInfoBlock& r);
void Encode(ByteWriter& w, const Tlekcja& r);
void Encode(ByteWriter& w, const Tkomorka& r);
void Encode(ByteWriter& w, const Tskala& r);
void Encode(ByteWriter& w, const Tocena& r);
void Encode(ByteWriter& w, const Tczcionka& r);
void Encode(ByteWriter& w, const Tpole& r);
void Encode(ByteWriter& w, const Todcinek& r);

void Decode(ByteReader& rd, Tnauczyciel& r);
void Decode(ByteReader& rd, Tprzedmiot& r);
void Decode(ByteReader& rd, Tklasa& r);
void DecodeLegacy(ByteReader& rd, Tklasa& r);
void Decode(ByteReader& rd, Tsala& r);
void Decode(ByteReader& rd, Tgodzina& r);
void Decode(ByteReader& rd, SchoolInfoBlock& r);
void Decode(ByteReader& rd, Tlekcja& r);
void Decode(ByteReader& rd, Tkomorka& r);
// n cells in a row, field by field (the form for a machine that does not
// keep a cell as its stored image).
PlanRow DecodeCells(ByteReader& rd, int n);
// A row of n cells left unwritten, for the caller to fill with the n stored
// cells where a cell is kept as its stored image (CellIsStoredImage). The
// loading thread allocates every row, so the timetable's memory is that of
// one thread, reused by the next load instead of given back and taken anew.
PlanRow UnfilledCells(int n);
void Decode(ByteReader& rd, Tskala& r);
void Decode(ByteReader& rd, Tocena& r);
void Decode(ByteReader& rd, Tczcionka& r);
void Decode(ByteReader& rd, Tpole& r);
void Decode(ByteReader& rd, Todcinek& r);

// One student, field by field as the project file stores it. Encoding throws
// DamagedData when a list or a grade is too long for its 16-bit count.
void EncodeStudent(ByteWriter& w, const Tuczen& s);
// One student alone; a section of them is decoded by a StudentDecoder.
void DecodeStudent(ByteReader& rd, Tuczen& s);

// The grades of thousands of students are a handful of one- and
// two-character texts: decoded once each, then shared. Those of one byte, and
// of two whose second is below 0x80, come from one table of the program's,
// whose copies cost no allocation and no reference count; for the other
// two-byte texts the pool keeps the texts it met last in a small table of
// places, one place for each text, so a text seen again is found at a
// glance; another text that needs the same place takes it over.
class ShortTextPool {
public:
    QString Decode(QByteArrayView bytes);

private:
    static constexpr int Places = 256;
    struct Kept {
        quint32 key = 0xFFFFFFFF; // the length above the bytes; none yet
        QString text;
    };
    std::array<Kept, Places> kept_;
};

// The students of a section, or of a part of one, one after another: their
// texts and subject lists lie in a few shared blocks instead of an
// allocation each (SharedArrayBlocks), equal short grade texts are one copy
// (ShortTextPool), and a student's grades that all come from the program's
// table share a block with other such lists. Each field is built in its
// place from the stored bytes in one pass. The students are ordinary
// records to the rest of the program: a change to one is copied first and
// never reaches another.
class StudentDecoder {
public:
    // Fills every field of s. Damage leaves s partly filled.
    void Decode(ByteReader& rd, Tuczen& s);

private:
    QString Text(const char* bytes, qsizetype n);
    template <int N> ShortString<N> Name(ByteReader& rd);
    void Grades(ByteReader& rd, QList<QString>& out);

    ShortTextPool grades_;
    SharedArrayBlocks<char16_t> texts_;
    SharedArrayBlocks<quint16> subjects_;
    SharedArrayBlocks<QString> gradeLists_;
};

// The stored form of one building plan (project file and map file). The edit
// lock is not part of it: a decoded plan is unlocked until its caller reads one.
void EncodePlanImage(ByteWriter& w, const Tmapa& m);
void DecodePlanImage(ByteReader& rd, Tmapa& m);

// The stored template image (project file and template file).
void EncodeTemplateBlock(ByteWriter& w, const Tswiadestwo& t);
void DecodeTemplateBlock(ByteReader& rd, Tswiadestwo& t);

} // namespace quib
