/*
 * Edits a detached copy of the project's rooms and writes it back in one step. Each draft
 * remembers the index it came from, so drafts can be added, renamed and reordered while the
 * project stays as it is until ApplyRoomDrafts. There the source index tells kept rooms from new
 * and deleted ones, and the plan's room numbers are rewritten to match. Symbols are compared
 * upper-cased, both in the search and in the generator of free numbers.
 */
#include "editors/Rooms.h"

#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/TextHelpers.h"
#include "school/Win1250.h"

#include <QHash>

#include <utility>
#include <vector>

namespace quib {

RoomDraftList MakeRoomDrafts(const ProjectData& d)
{
    RoomDraftList drafts;
    drafts.reserve(d.Rooms.size());
    for (qsizetype i = 0; i < d.Rooms.size(); ++i)
        drafts.append({qint32(i), d.Rooms[i]});
    return drafts;
}

bool RoomSymbolExists(const RoomDraftList& drafts, const QString& text)
{
    const QString wanted = UpperWin1250(text);
    for (const Tsalarobocza& r : drafts) {
        if (UpperWin1250(r.Room.Symbol.str()) == wanted)
            return true;
    }
    return false;
}

FreeRoomNumbers::FreeRoomNumbers(const RoomDraftList& drafts)
{
    used_.reserve(drafts.size());
    for (const Tsalarobocza& r : drafts)
        used_.insert(UpperWin1250(r.Room.Symbol.str()));
}

// next_ stays on the number just handed out; its entry in used_ makes the next call step past it.
// With rooms 1, 2 and 4 the calls give 3, 5 and 6.
QString FreeRoomNumbers::Next()
{
    // Only additions follow, so the smallest free number never goes down.
    QString symbol = QString::number(next_);
    while (used_.contains(symbol))
        symbol = QString::number(++next_);
    used_.insert(symbol);
    return symbol;
}

Tsalarobocza NewRoomDraft(FreeRoomNumbers& numbers, qint32 standardCapacity)
{
    Tsalarobocza r;
    r.SourceIndex = -1;
    r.Room.Available = 1;
    r.Room.PreparedFor = 0;
    r.Room.Capacity = standardCapacity;
    r.Room.Symbol = numbers.Next();
    return r;
}

// count is 64-bit, so the sum cannot overflow for a large typed number before it meets the limit.
bool RoomsFit(const RoomDraftList& drafts, qint64 count)
{
    if (drafts.size() + count <= MaxRooms)
        return true;
    ShowMessageOk(QStringLiteral("Nie można wprowadzić więcej niż ") + QString::number(MaxRooms)
                  + QStringLiteral(" sal."));
    return false;
}

bool AddRoomDraft(RoomDraftList& drafts, qint32 standardCapacity)
{
    if (!RoomsFit(drafts, 1))
        return false;
    FreeRoomNumbers numbers(drafts);
    drafts.append(NewRoomDraft(numbers, standardCapacity));
    return true;
}

int AskRoomCount()
{
    for (;;) {
        const QString typed = AskNumber(QStringLiteral("Wprowadź ile sal chcesz dodać"), QStringLiteral("1"));
        const qint32 n = ParseNonNegativeInt(typed);
        // A cancelled question is parsed like an answer, so its marker has to be caught before the
        // number is returned as a count.
        if (n == AskNumberCancelled)
            return 0;
        if (n != NotANumber)
            return n;
    }
}

// Does not check MaxRooms itself, so the caller has to ask RoomsFit first. One generator serves
// the whole run, so a number given to one room is already taken for the next.
void AddRoomDrafts(RoomDraftList& drafts, int count, qint32 standardCapacity,
                   const std::function<void(int, int)>& progress)
{
    FreeRoomNumbers numbers(drafts);
    drafts.reserve(drafts.size() + count);
    for (int i = 1; i <= count; ++i) {
        if (progress)
            progress(i, count);
        drafts.append(NewRoomDraft(numbers, standardCapacity));
    }
}

RoomSymbolChange ChangeRoomSymbol(RoomDraftList& drafts, int index, const QString& typed)
{
    if (index < 0 || index >= drafts.size())
        return RoomSymbolChange::Unchanged;
    // The check is made on the symbol as it will be stored, so two rooms
    // can never end up with the same symbol through the cut.
    const QString symbol = ToWin1250Representable(typed).left(Tsala().Symbol.Capacity);
    // A cancel arrives as the decimal text of AskNumberCancelled. The comparison with the room's
    // own symbol must come before the duplicate search, which covers the whole list and would find
    // that same room.
    if (typed == QString::number(AskNumberCancelled) || symbol.isEmpty()
        || symbol == drafts[index].Room.Symbol.str())
        return RoomSymbolChange::Unchanged;
    if (RoomSymbolExists(drafts, symbol)) {
        ShowMessageOk(QStringLiteral("Wpisany numer lub symbol sali już istnieje, wpisz inną nazwę."));
        return RoomSymbolChange::Duplicate;
    }
    drafts[index].Room.Symbol = symbol;
    return RoomSymbolChange::Changed;
}

bool RunChangeRoomSymbol(RoomDraftList& drafts, int index)
{
    if (index < 0 || index >= drafts.size())
        return false;
    const QString typed =
        AskNumber(QStringLiteral("Wprowadź nowy numer lub symbol sali"), drafts[index].Room.Symbol.str());
    return ChangeRoomSymbol(drafts, index, typed) == RoomSymbolChange::Changed;
}

void SortRoomDrafts(RoomDraftList& drafts, int mode)
{
    if (mode < RoomSortBySymbol || mode > RoomSortByCapacity)
        return;
    // Tells whether q replaces the candidate. Equal symbols do replace it, so the last of them
    // wins; equal kinds or capacities do not, so the first wins. Kind 0, any subject, comes after
    // the rooms tied to a subject.
    auto later = [mode](const Tsalarobocza& candidate, const Tsalarobocza& q) {
        switch (mode) {
        case RoomSortBySymbol: return CollateNotLess(candidate.Room.Symbol.str(), q.Room.Symbol.str());
        case RoomSortByKind: return candidate.Room.PreparedFor < q.Room.PreparedFor;
        default: return candidate.Room.Capacity < q.Room.Capacity;
        }
    };
    for (qsizetype p = 0; p < drafts.size(); ++p) {
        qsizetype candidate = p;
        for (qsizetype q = p + 1; q < drafts.size(); ++q) {
            if (later(drafts[candidate], drafts[q]))
                candidate = q;
        }
        // The swap can still reverse equal rooms: A, B, C with capacities 20, 20, 30 come out as
        // C, B, A.
        if (candidate != p)
            std::swap(drafts[p], drafts[candidate]);
    }
}

// Walks the old rooms, not the drafts, so a sort in the dialog does not reorder Rooms, and the
// plan's numbers shift only because of deletions. With four rooms and the second deleted, plan
// references 1, 2, 3, 4 become 1, 0, 2, 3.
void ApplyRoomDrafts(ProjectData& d, const RoomDraftList& drafts)
{
    const qsizetype roomCount = d.Rooms.size();
    QHash<qint32, qsizetype> carried;
    for (qsizetype i = 0; i < drafts.size(); ++i) {
        const qint32 source = drafts[i].SourceIndex;
        if (source >= 0 && source < roomCount)
            carried.insert(source, i);
    }

    // newNumber[r]: what a plan reference to room r (1-based) becomes; a
    // deleted room gives 0, a later one drops by the deleted rooms below it.
    std::vector<qint32> newNumber(std::size_t(roomCount) + 1, 0);
    QList<Tsala> kept;
    kept.reserve(roomCount);
    qint32 deleted = 0;
    for (qsizetype r = 0; r < roomCount; ++r) {
        const auto it = carried.constFind(qint32(r));
        if (it == carried.constEnd()) {
            ++deleted;
            newNumber[std::size_t(r) + 1] = 0;
            continue;
        }
        kept.append(drafts[*it].Room);
        newNumber[std::size_t(r) + 1] = qint32(r + 1) - deleted;
    }
    for (const Tsalarobocza& draft : drafts) {
        if (draft.SourceIndex < 0 || draft.SourceIndex >= roomCount)
            kept.append(draft.Room);
    }
    d.Rooms = kept;

    // New rooms go to the end, so without a deletion the old numbers still hold.
    if (deleted == 0)
        return;
    for (PlanRow& row : d.Plan) {
        for (Tkomorka& cell : row) {
            for (int w = 1; w <= 4; ++w) {
                qint32& room = cell.Weeks[w].Room;
                if (room <= 0)
                    continue;
                room = room <= roomCount ? newNumber[std::size_t(room)] : room - deleted;
            }
        }
    }
}

QString RoomSummaryText(int count)
{
    if (count == 0)
        return QStringLiteral("Nie ustalono sal.");
    return QStringLiteral("Ilość wszystkich sal: ") + QString::number(count);
}

// preparedFor is a subject index plus one; 0 and values outside the subject list read as any
// subject.
QString RoomKindText(const ProjectData& d, qint32 preparedFor)
{
    if (preparedFor >= 1 && preparedFor <= d.Subjects.size())
        return d.Subjects[preparedFor - 1].ShortName.str();
    return QStringLiteral("Dowolny przedmiot");
}

} // namespace quib
