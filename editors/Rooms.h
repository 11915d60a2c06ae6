#pragma once
// The rooms dialog's working list and the routines behind its commands:
// drafts made from Rooms, adding with the smallest free number, the symbol
// change, the three sorts, and the Ok that maps the drafts back onto Rooms
// and renumbers the rooms of the timetable.

#include "school/ProjectData.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace quib {

// The project file counts rooms in 16 bits.
inline constexpr int MaxRooms = 65535;
inline constexpr int MinRoomCapacity = 1;
inline constexpr int MaxRoomCapacity = 9999;

// One room of the dialog: where it came from in Rooms (0-based, -1 for a
// room added in the dialog) and its fields.
struct Tsalarobocza {
    qint32 SourceIndex = -1;
    Tsala Room;
    friend bool operator==(const Tsalarobocza&, const Tsalarobocza&) = default;
};
using RoomDraftList = QList<Tsalarobocza>;

enum RoomSortMode { RoomSortNone = 0, RoomSortBySymbol = 1, RoomSortByKind = 2, RoomSortByCapacity = 3 };

// One draft per room, in order.
RoomDraftList MakeRoomDrafts(const ProjectData& d);

// True when a draft's symbol equals the text, both upper-cased.
bool RoomSymbolExists(const RoomDraftList& drafts, const QString& text);

// Hands out the symbols of new rooms: each the decimal text of the smallest
// k >= 1 that no room carries (compared without regard to case). Built once
// for a run of additions, so a bulk add does not search the list per room.
class FreeRoomNumbers {
public:
    explicit FreeRoomNumbers(const RoomDraftList& drafts);
    QString Next();

private:
    QSet<QString> used_;
    qint64 next_ = 1;
};

// A room as the dialog makes it: available, for any subject, the standard
// capacity, the smallest free number.
Tsalarobocza NewRoomDraft(FreeRoomNumbers& numbers, qint32 standardCapacity);

// "Dodaj sale": appends one new room. False (with the limit message) when
// the list is full.
bool AddRoomDraft(RoomDraftList& drafts, qint32 standardCapacity);

// The count question of "Wprowadz kilka sal", asked again until the answer
// is a number; 0 when cancelled.
int AskRoomCount();

// Whether `count` more rooms fit; shows the limit message when they do not.
bool RoomsFit(const RoomDraftList& drafts, qint64 count);

// "Wprowadz kilka sal" after the question: appends `count` new rooms, each
// with the smallest free number at its turn; `progress` (may be empty) hears
// of each before it is made, as (i, count).
void AddRoomDrafts(RoomDraftList& drafts, int count, qint32 standardCapacity,
                   const std::function<void(int, int)>& progress = {});

// "&Zmień symbol sali" after the question, with the typed answer.
enum class RoomSymbolChange { Unchanged, Duplicate, Changed };
RoomSymbolChange ChangeRoomSymbol(RoomDraftList& drafts, int index, const QString& typed);

// The whole "&Zmień symbol sali" command on draft `index`: the question, the
// duplicate message, the change. True when the symbol changed.
bool RunChangeRoomSymbol(RoomDraftList& drafts, int index);

// Sorts the drafts in place (a selection sort, whose tie rules the order
// shows): by symbol ascending in the collation order, by kind or capacity
// descending; mode 0 leaves the order.
void SortRoomDrafts(RoomDraftList& drafts, int mode);

// The dialog's Ok: rooms that no draft carries are deleted (their lessons
// lose the room, later rooms' numbers drop by one), the others take their
// draft's fields, new drafts are appended in dialog order.
void ApplyRoomDrafts(ProjectData& d, const RoomDraftList& drafts);

// The summary line: "Ilość wszystkich sal: n" or "Nie ustalono sal.".
QString RoomSummaryText(int count);

// The kind of a room as the kind box names it: "Dowolny przedmiot" for 0,
// else the subject's short name.
QString RoomKindText(const ProjectData& d, qint32 preparedFor);

} // namespace quib
