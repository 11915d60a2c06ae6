/*
 * Edits the template of a serial document in memory and moves it to and from a file. A file is a
 * run of 16-bit markers followed by the encoded template block; saving encodes everything before
 * the file is opened, and loading decodes into a temporary that replaces the caller's template
 * only when every check has passed. Field selection is screen state, so it is cleared on both
 * ways. Failures are shown to the user here and reported to the caller as false.
 */
#include "printing/SerialTemplate.h"

#include "platform/RegularFile.h"
#include "school/ByteStream.h"
#include "school/Messages.h"
#include "school/RecordCodec.h"

#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace quib {

namespace {

QString SaveFailed()
{
    return QStringLiteral("Próba zapisania wzoru dokumentu seryjnego nie powiodła się.");
}

QString ReadFailed()
{
    return QStringLiteral("Próba odczytania wzoru dokumentu seryjnego nie powiodła się.");
}

QString NotTemplateMessage()
{
    return QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie *.fwz.");
}

Tczcionka StandardDocumentFont()
{
    Tczcionka f;
    f.Name = QStringLiteral("Times New Roman");
    f.Size = 12;
    return f;
}

// Three is refused although it lies within the range: only 1, 2 and 4 are page modes.
bool KnownPageMode(qint32 pages) { return pages == 1 || pages == 2 || pages == 4; }

} // namespace

// Both branches start with the same kind, source and a copy of the document font, so a new field
// looks alike whether or not its condition is met. Returns the 0-based index of the field, which
// is always the last.
qint32 AddSerialField(Tswiadestwo& t, qint32 page, qint32 kind, qint32 source, double left, double top,
                      double right, double bottom)
{
    Tpole f;
    f.KindMet = kind;
    f.KindNotMet = kind;
    f.SourceMet = source;
    f.SourceNotMet = source;
    f.Left = left;
    f.Top = top;
    f.Right = right;
    f.Bottom = bottom;
    f.Page = page;
    f.TextMet = QStringLiteral("Wpisz tekst");
    f.FontMet = t.Font;
    f.FontNotMet = t.Font;
    f.AutoSize = 1;
    f.Reserved = 1;
    t.Fields.append(std::move(f));
    return qint32(t.Fields.size() - 1);
}

// An index out of range is ignored. Later fields move down by one, so indexes held elsewhere must
// be adjusted by the caller.
void DeleteSerialField(Tswiadestwo& t, int index)
{
    if (index >= 0 && index < t.Fields.size())
        t.Fields.removeAt(index);
}

// Selection sort with explicit swaps, so that selectedField, a 1-based number, can follow its
// field. With selectedField 3 and a swap of indexes 0 and 2, the second test matches (2 + 1) and
// it becomes 1.
void SortSerialFields(Tswiadestwo& t, qint32& selectedField)
{
    auto key = [](const Tpole& f) { return double(f.Page) * f.Top; };
    const qsizetype n = t.Fields.size();
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype best = i;
        for (qsizetype j = i + 1; j < n; ++j)
            if (key(t.Fields[j]) < key(t.Fields[best]))
                best = j;
        if (best == i)
            continue;
        t.Fields.swapItemsAt(i, best);
        if (selectedField == i + 1)
            selectedField = qint32(best + 1);
        else if (selectedField == best + 1)
            selectedField = qint32(i + 1);
    }
}

void ClearSerialFieldSelection(Tswiadestwo& t)
{
    for (Tpole& f : t.Fields)
        f.Selected = 0;
}

// The title is kept; fields, page mode and font go back to their defaults.
void ResetDocTemplate(Tswiadestwo& t)
{
    t.Fields.clear();
    t.Pages = 1;
    t.Font = StandardDocumentFont();
}

// An empty name leaves the old title; a longer one is cut to DocTemplateNameLength.
void RenameDocTemplate(Tswiadestwo& t, const QString& name)
{
    if (!name.isEmpty())
        t.Title = name.left(DocTemplateNameLength);
}

void ApplyDocumentFont(Tswiadestwo& t, const Tczcionka& chosen)
{
    ClearSerialFieldSelection(t);
    // The same range as the readers keep, so a saved template reads back alike.
    Tczcionka font = chosen;
    font.Size = std::clamp(font.Size, MinDocFontSize, MaxDocFontSize);
    t.Font = font;
    // A nonzero own flag protects colour and styles, but not name and size. A red, bold field of
    // size 10 with the flag set, given a plain black font of size 14, becomes size 14 and stays
    // red and bold.
    auto apply = [&font](Tczcionka& f, qint32 own) {
        f.Name = font.Name;
        f.Size = font.Size;
        if (own != 0)
            return;
        f.Color = font.Color;
        f.Bold = font.Bold;
        f.Italic = font.Italic;
        f.Underline = font.Underline;
        f.StrikeOut = font.StrikeOut;
    };
    for (Tpole& f : t.Fields) {
        apply(f.FontMet, f.OwnFontMet);
        apply(f.FontNotMet, f.OwnFontNotMet);
    }
}

QByteArray EncodeTemplateFile(const Tswiadestwo& t)
{
    ByteWriter w;
    for (quint16 marker : TemplateFileMagic)
        w.u16(marker);
    EncodeTemplateBlock(w, t);
    return w.take();
}

// A wrong marker gives NotTemplateFile, while data that ends before the markers do, with those
// read so far matching, gives Damaged. On either result out is left untouched.
TemplateFileRead ParseTemplateFile(QByteArrayView bytes, Tswiadestwo& out)
{
    ByteReader rd(bytes);
    Tswiadestwo t;
    try {
        for (quint16 marker : TemplateFileMagic)
            if (rd.u16() != marker)
                return TemplateFileRead::NotTemplateFile;
    } catch (const DamagedData&) {
        return TemplateFileRead::Damaged; // too short even for the markers
    }
    try {
        DecodeTemplateBlock(rd, t);
    } catch (const DamagedData&) {
        return TemplateFileRead::Damaged;
    }
    // Pages are added up to the page mode: a number the template cannot
    // have is damage, not a request for millions of pages.
    if (!KnownPageMode(t.Pages))
        return TemplateFileRead::Damaged;
    ClearSerialFieldSelection(t);
    out = std::move(t);
    return TemplateFileRead::Ok;
}

// The selection in t is cleared even if saving then fails.
bool SaveDocTemplate(Tswiadestwo& t, const QString& fileName)
{
    ClearSerialFieldSelection(t);
    QByteArray bytes;
    try {
        bytes = EncodeTemplateFile(t);
    } catch (const DamagedData&) {
        ShowMessageOk(SaveFailed());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the earlier template on disk intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        ShowMessageOk(SaveFailed());
        return false;
    }
    if (!file.commit()) {
        ShowMessageOk(SaveFailed());
        return false;
    }
    return true;
}

bool LoadDocTemplate(Tswiadestwo& t, const QString& fileName)
{
    QByteArray bytes;
    switch (ReadRegularFile(fileName, bytes)) {
    case FileOpen::Missing:
        // The one failure without a message: a caller that wants to report a missing file must do
        // so itself.
        return false;
    case FileOpen::NotRegularFile:
    case FileOpen::Failed:
        ShowMessageOk(ReadFailed());
        return false;
    case FileOpen::Opened:
        break;
    }
    switch (ParseTemplateFile(bytes, t)) {
    case TemplateFileRead::NotTemplateFile:
        ShowMessageOk(NotTemplateMessage());
        return false;
    case TemplateFileRead::Damaged:
        ShowMessageOk(ReadFailed());
        return false;
    case TemplateFileRead::Ok:
        break;
    }
    return true;
}

// Letter case does not matter: "wzor.FWZ" is returned as it is, "wzor" becomes "wzor.fwz".
QString WithTemplateExtension(const QString& fileName)
{
    if (fileName.toUpper().contains(QLatin1String(".FWZ")))
        return fileName;
    return fileName + QLatin1String(".fwz");
}

} // namespace quib
