// Feeds arbitrary bytes to the school map file reader, and what it reads to
// the editor's geometry and drawing. Besides never crashing, whatever it
// accepts must write back to a file that reads to the same plans and the
// same bytes, and reading only the first plan must agree with reading all.

#include "editors/MapFile.h"
#include "editors/MapGeometry.h"
#include "editors/MapRender.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quib;

void Exercise(ProjectData& d)
{
    MapEditor editor(d);
    QImage bitmap(48, 32, QImage::Format_RGB32);
    for (qsizetype i = 0; i < d.SchoolMaps.size() && i < 4; ++i) {
        d.CurrentMapIndex = qint32(i);
        Tmapa& plan = d.SchoolMaps[i];
        for (const Todcinek& e : plan.Elements) {
            const MapPoint end{e.X2, e.Y2};
            (void)HitTestMapElement(std::as_const(plan), end, true);
            (void)SnapToWallEnd(plan, SnapToGrid(end, 10));
            (void)OpeningDistanceOnSegment(e, {e.X1, e.Y2});
        }
        editor.ChooseTool(MapToolChoice::Select); // sorts the elements
        editor.State().MapSelectState = 1;
        RenderMap(bitmap, &plan, editor);
        editor.ZoomShowAll();
        RenderMap(bitmap, &plan, editor);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<Tmapa> all;
    const MapFileRead read = ParseMapFile(bytes, false, all);
    QList<Tmapa> first;
    const MapFileRead readFirst = ParseMapFile(bytes, true, first);
    if (read == MapFileRead::Ok && (readFirst != MapFileRead::Ok || first != all.first(qMin<qsizetype>(1, all.size()))))
        std::abort(); // the first plan of a whole file read differently alone
    if (read == MapFileRead::NotMapFile && readFirst != MapFileRead::NotMapFile)
        std::abort();
    if (read != MapFileRead::Ok)
        return 0;

    const QByteArray written = EncodeMapFile(all, 0, all.size());
    QList<Tmapa> again;
    if (ParseMapFile(written, false, again) != MapFileRead::Ok || again != all)
        std::abort(); // a file we wrote ourselves reads differently
    if (EncodeMapFile(again, 0, again.size()) != written)
        std::abort();

    ProjectData d;
    d.SchoolMaps = std::move(all);
    Exercise(d);
    return 0;
}
