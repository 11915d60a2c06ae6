/*
 * Builds the lists from which a lesson for one timetable cell is picked, and writes the chosen
 * lesson into that cell. PreparePlanTip reads the cell's present lesson and builds the subject
 * list; PlanTakenSlots gathers the hour's other lessons, which the room and teacher lists leave
 * out. The choice comes back as a TipChoice, through ApplyTip for the plan or ApplyTipInSplit for
 * a cell handed in directly. Slots number subjects, rooms and teachers from 1, with 0 for none,
 * while the subject list carries indexes from 0.
 */
#include "timetable/LessonPicker.h"

#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "school/Messages.h"

#include <algorithm>

namespace quib {
namespace {

using plan::CellAt;
using plan::ClassAt;
using plan::ColumnClass;
using plan::ClassColumnLimit;
using plan::ColumnOfClass;
using plan::ColumnRange;
using plan::IsElectiveColumn;
using plan::ShownSlot;

// Week slots are used as Weeks[1] to Weeks[4], so loops over them start at 1.
constexpr int WeekSlots = 4;

// Profiles stays empty and Enabled false, so the row can be read but stands for no subject.
TipSubjectList MessageOnly(const char* text)
{
    TipSubjectList list;
    list.Rows = {QString::fromUtf8(text)};
    return list;
}

} // namespace

// Keeps up to six rows visible above the given one: row 10 of 20 gives top row 4, row 3 gives 0.
int TipListTopRow(int row, int rowCount) { return std::max(0, std::min(row - 6, rowCount - 6)); }

// gridRow is one more than the plan row. Without plan columns or a class for the column, the
// result is one blank, disabled row. An elective column offers its single subject; any other
// column goes to CurriculumSubjectList.
TipSubjectList FillTipSubjectList(const ProjectData& d, int gridRow, int column, qint32 presetSubject)
{
    TipSubjectList list;
    list.Rows = {QString()};
    if (d.PlanColumns.isEmpty())
        return list;
    const Tklasa* k = ColumnClass(d, column);
    if (!k)
        return list;

    if (IsElectiveColumn(d, column)) {
        const qint32 subject = k->Profiles[0];
        if (subject < 1 || subject > d.Subjects.size())
            return MessageOnly("Nie zdefiniowano.");
        const int count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
        bool busy = false;
        // In an elective group the Curriculum entries are codes of member classes, not subject
        // indexes. Each member's own column is looked up, since the group can meet only when all
        // its members are free.
        for (int i = 0; i < count; ++i) {
            const qint32 code = k->Curriculum[i];
            const MemberClass m = code >= 1 ? DecodeMemberCode(code) : MemberClass{};
            const int classColumn = ColumnOfClass(d, m.Cohort, m.ClassIndex, ColumnRange::ClassColumns);
            if (classColumn < 0)
                return list; // a member without a column: nothing can be offered
            const Tkomorka* cell = CellAt(d, gridRow - 1, classColumn);
            busy = busy || (cell && cell->Weeks[1].HasLesson());
        }
        // Tested after the loop, so a member without a column gives the blank list even when
        // another member is busy.
        if (busy)
            return MessageOnly("Jedna z klas ma zajęcia.");
        list.Rows = {d.Subjects[subject - 1].ShortName.str()};
        // Profiles[0] of the group counts from 1, the list's entries from 0.
        list.Profiles = {subject - 1};
        list.Enabled = true;
        if (presetSubject == subject)
            list.SelectedRow = 0;
        return list;
    }

    return CurriculumSubjectList(d, *k, column, presetSubject);
}

// Each curriculum entry is a subject index from 0, while slots store that index plus 1, hence the
// + 1 in the comparisons. With Hours of 3 and two matching week slots in the column, the row ends
// in " x1".
TipSubjectList CurriculumSubjectList(const ProjectData& d, const Tklasa& k, int planColumn, qint32 presetSubject,
                                     int skipRow)
{
    TipSubjectList list;
    QStringList rows;
    int toSelect = -1;
    const int count = std::clamp(k.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i) {
        const qint32 subject = k.Curriculum[i];
        if (subject < 0 || subject >= d.Subjects.size())
            continue;
        int placed = 0;
        for (int r = 0; r < d.Plan.size(); ++r) {
            // Plan rows may differ in length, and one too short for the column holds no lesson
            // there. planColumn itself must not be negative.
            if (r == skipRow || planColumn >= d.Plan[r].size())
                continue;
            for (int w = 1; w <= WeekSlots; ++w)
                placed += d.Plan[r][planColumn].Weeks[w].Subject == subject + 1 ? 1 : 0;
        }
        // Goes below zero when more lessons are placed than the curriculum asks for; such a
        // subject is dropped like a finished one.
        const int remaining = k.Hours[i] - placed;
        if (remaining <= 0)
            continue;
        // Taken before the row is appended, so the current size is the index the row will get.
        // Skipped subjects make it differ from i.
        if (subject + 1 == presetSubject)
            toSelect = int(rows.size());
        rows << d.Subjects[subject].ShortName.str() + QStringLiteral(" x") + QString::number(remaining);
        list.Profiles << subject;
    }
    if (rows.isEmpty())
        return MessageOnly("Przedmioty zostały ustalone.");
    list.Rows = rows;
    list.Enabled = true;
    if (toSelect >= 0) {
        list.SelectedRow = toSelect;
        list.TopRow = TipListTopRow(toSelect, int(rows.size()));
    }
    return list;
}

TakenSlots PlanTakenSlots(const ProjectData& d, int planRow, int column)
{
    TakenSlots taken;
    // The lessons are copied into the list, so it is a snapshot: later changes to the plan do not
    // reach it.
    ForEachLessonMeeting(d, planRow, column, EveryWeek, [&taken](int, const Tlekcja& lesson) { taken << lesson; });
    return taken;
}

// Row 0 is always the "?" row with Room 0. As busy rooms are skipped, row and room numbers drift
// apart: with room 1 taken and room 2 free, row 1 is room 2. A preset room that is itself taken is
// not found, and row 0 stays selected.
TipRoomList FillTipRoomList(const ProjectData& d, const TakenSlots& taken, qint32 presetRoom)
{
    TipRoomList list;
    list.Rows << TipRoomRow{QStringLiteral("?"), QStringLiteral("dowolna sala"), 0};
    int remembered = -1;
    for (int i = 0; i < d.Rooms.size(); ++i) {
        const qint32 n = i + 1;
        const Tsala& room = d.Rooms[i];
        bool busy = room.Available == 0;
        for (const Tlekcja& slot : taken)
            busy = busy || (slot.HasLesson() && slot.Room == n);
        if (busy)
            continue;
        // A subject number outside the list counts as no preparation and shows "ogólna".
        const bool prepared = room.PreparedFor >= 1 && room.PreparedFor <= d.Subjects.size();
        list.Rows << TipRoomRow{QString::number(n),
                                prepared ? d.Subjects[room.PreparedFor - 1].ShortName.str() : QStringLiteral("ogólna"),
                                n};
        list.HasRooms = true;
        if (n == presetRoom)
            remembered = int(list.Rows.size()) - 1;
    }
    if (remembered >= 0) {
        list.SelectedRow = remembered;
        list.TopRow = TipListTopRow(remembered, int(list.Rows.size()));
    }
    return list;
}

TipTeacherList FillTipTeacherList(const ProjectData& d, const TakenSlots& taken, qint32 presetTeacher)
{
    TipTeacherList list;
    list.Rows << QStringLiteral("bez nauczyciela");
    // RowTeachers grows in step with Rows, so a selected row leads straight to its teacher number.
    list.RowTeachers << 0;
    int remembered = -1;
    for (int i = 0; i < d.Teachers.size(); ++i) {
        const qint32 n = i + 1;
        bool busy = false;
        for (const Tlekcja& slot : taken)
            busy = busy || (slot.HasLesson() && slot.Teacher == n);
        if (busy)
            continue;
        list.Rows << TeacherDisplayName(d, n);
        list.RowTeachers << n;
        if (n == presetTeacher)
            remembered = int(list.Rows.size()) - 1;
    }
    if (remembered >= 0) {
        list.SelectedRow = remembered;
        list.TopRow = TipListTopRow(remembered, int(list.Rows.size()));
    }
    return list;
}

// Tries ever shorter beginnings until one fits with the dots. At one unit a character, "abcdefgh"
// in width 6 becomes "abc...". When not even one letter fits, the bare dots come back, whatever
// the width.
QString CutWithEllipsis(const QString& text, int width, const TextWidth& measure)
{
    if (measure(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    for (qsizetype k = text.size() - 1; k > 0; --k) {
        const QString cut = text.left(k) + ellipsis;
        if (measure(cut) <= width)
            return cut;
    }
    return ellipsis;
}

QStringList BreakAtBlanks(const QString& text, int width, const TextWidth& measure)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // An empty line takes any word, even one too wide; CutWithEllipsis shortens it when the
        // line is stored.
        if (line.isEmpty() || measure(longer) <= width) {
            line = longer;
            continue;
        }
        lines.append(CutWithEllipsis(line, width, measure));
        line = word;
    }
    // The last line is still pending after the loop. This also means a text without words gives
    // one line, not an empty list.
    lines.append(CutWithEllipsis(line, width, measure));
    return lines;
}

QString FitTeacherName(const ProjectData& d, qint32 teacher, int width, const TextWidth& measure)
{
    const QString whole = TeacherDisplayName(d, teacher);
    if (whole.isEmpty() || measure(whole) <= width)
        return whole;
    // Reached only with a non-empty name; the index relies on such a name meaning a valid teacher
    // number.
    const Tnauczyciel& t = d.Teachers[teacher - 1];
    const QString surname = QLatin1String("... ") + t.Surname.str();
    // The title and first name, as TeacherDisplayName puts them before the blank.
    const QString before = whole.left(whole.size() - t.Surname.str().size() - 1);
    // Starts one character short, since the whole name did not fit. Trimming avoids a blank before
    // the dots: at one unit a character, "mgr Jan Kowalski" in width 15 becomes "mgr... Kowalski".
    // At k = 0 only the dots, a blank and the surname remain.
    for (qsizetype k = before.size() - 1; k >= 0; --k) {
        const QString fitted = before.left(k).trimmed() + surname;
        if (measure(fitted) <= width)
            return fitted;
    }
    // The name is shortened whatever part of it shows, so "..." always does.
    const QString tight = QLatin1String("...") + t.Surname.str();
    if (measure(tight) <= width)
        return tight;
    for (qsizetype k = t.Surname.str().size() - 1; k > 0; --k) {
        const QString cut = t.Surname.str().left(k) + QLatin1String("...");
        if (measure(cut) <= width)
            return cut;
    }
    return QStringLiteral("...");
}

// The comparison is on text, so "07" does not find room 7. The first row's "?" cannot be typed;
// only "0" reaches it.
int MatchTypedRoom(const TipRoomList& rooms, const QString& typed)
{
    if (typed == QLatin1String("0"))
        return rooms.Rows.isEmpty() ? -1 : 0;
    for (int i = 1; i < rooms.Rows.size(); ++i)
        if (rooms.Rows[i].Number == typed)
            return i;
    return -1;
}

// The first try is just under the cell. With row height 20, Row 5, TopRow 2 and origin y 500, top
// is 581; a picker 250 high would end at 831, so on a screen 800 high it moves to 309, ending just
// above the cell.
QPoint PlaceTip(const TipPlacement& p)
{
    int left = (p.Column - p.LeftCol) * p.ColumnWidth + p.GridOrigin.x() + 1;
    int top = (p.Row - p.TopRow + 1) * p.RowHeight + p.GridOrigin.y() + 1;
    if (top + p.Picker.height() > p.Screen.height())
        top = (p.Row - p.TopRow) * p.RowHeight + p.GridOrigin.y() - p.Picker.height() - 1;
    if (left + p.Picker.width() > p.Screen.width())
        left = (p.Column - p.LeftCol + 1) * p.ColumnWidth + p.GridOrigin.x() - p.Picker.width() - 1;
    return {left, top};
}

namespace {

// Callers must have turned away a negative SubjectIndex, as -1 would be stored as subject 0.
void WriteSlot(Tlekcja& slot, const TipChoice& choice)
{
    slot.IsElective = choice.Elective ? 1 : 0;
    slot.Subject = choice.SubjectIndex + 1;
    slot.Teacher = choice.Teacher;
    slot.Room = choice.Room;
}

} // namespace

TipApplyResult ApplyTipToCell(Tkomorka& cell, int week, const TipChoice& choice)
{
    if (choice.SubjectIndex < 0 || week < 1 || week > WeekSlots)
        return TipApplyResult::NothingToApply;
    const qint32 rotation = std::clamp(choice.Rotation, 1, WeekSlots);
    // Rotation 0 means none has been set yet, so the first choice neither asks nor empties
    // anything.
    if (cell.Rotation != rotation && cell.Rotation != 0) {
        bool any = false;
        for (int w = 1; w <= WeekSlots; ++w)
            any = any || cell.Weeks[w].HasLesson();
        if (any
            && AskYesNo(QStringLiteral("Został zmieniony podział na tygodnie, przedmioty znajdujące się w "
                                       "zaznaczonej komórce zostaną zastąpione wybranym przedmiotem. Czy chcesz "
                                       "kontynuować?"))
                != AnswerFirst)
            return TipApplyResult::Declined;
        // Runs without a question when no slot has a lesson, clearing any leftover room or
        // teacher. The rotation is stored only afterwards, so a declined question leaves the cell
        // untouched.
        for (int w = 1; w <= WeekSlots; ++w) {
            cell.Weeks[w].Subject = 0;
            cell.Weeks[w].Room = 0;
            cell.Weeks[w].Teacher = 0;
        }
    }
    cell.Rotation = rotation;
    WriteSlot(cell.Weeks[week], choice);
    return TipApplyResult::Written;
}

TipApplyResult ApplyTip(ProjectData& d, int planRow, int column, const TipChoice& choice, bool moveWithoutAsking)
{
    Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell)
        return TipApplyResult::NothingToApply;
    const int week = ShownSlot(d);
    // A rotation changed empties the cell first, so nothing is kept then.
    const bool keeps = choice.SubjectIndex >= 0 && std::clamp(choice.Rotation, 1, WeekSlots) == cell->Rotation;
    // The check is needed only when the lesson in slot 1 survives the write, the shown week is the
    // folded one and it is not week 1 itself.
    if (keeps && week > 1 && week == FoldedWeek(*cell) && cell->Weeks[1].HasLesson()) {
        const MoveCheckResult check = CheckKeptLessonInWeekOne(d, planRow, column);
        const MoveOutcome outcome = ClassifyMoveOutcome(check);
        switch (outcome.Verdict) {
        case MoveVerdict::RefuseWithText:
        case MoveVerdict::RefuseElective:
        case MoveVerdict::RefuseUnprepared:
            ShowMessageOk(outcome.Text);
            return TipApplyResult::Refused;
        case MoveVerdict::Ask:
            // moveWithoutAsking skips only the question; the clashing room or teacher is still
            // cleared below.
            if (!moveWithoutAsking && AskYesNo(outcome.Text) != AnswerFirst)
                return TipApplyResult::Declined;
            cell = CellAt(d, planRow, column); // the question ran the event loop
            if (!cell)
                return TipApplyResult::NothingToApply;
            if (check.RoomClash != 0)
                cell->Weeks[1].Room = 0;
            if (check.TeacherClash != 0)
                cell->Weeks[1].Teacher = 0;
            break;
        case MoveVerdict::Allow:
            break;
        }
    }
    return ApplyTipToCell(*cell, week, choice);
}

TipApplyResult ApplyTipInSplit(Tkomorka& cell, int week, const TipChoice& choice)
{
    if (choice.SubjectIndex < 0 || week < 1 || week > WeekSlots)
        return TipApplyResult::NothingToApply;
    // The rotation is only ever raised, and choice.Rotation is ignored: writing week 3 into a cell
    // of rotation 2 makes it 3, writing week 1 leaves 2.
    if (cell.Rotation < week)
        cell.Rotation = week;
    WriteSlot(cell.Weeks[week], choice);
    return TipApplyResult::Written;
}

QString TutorLine(const ProjectData& d, const Tklasa* k)
{
    const QString tutor = k ? TeacherDisplayName(d, k->FormTutor) : QString();
    return tutor.isEmpty() ? QStringLiteral("Brak wychowawcy") : QStringLiteral("Wychowawca ") + tutor;
}

// Takes the project data non-const because the edited slot is changed for a moment while the
// subject list is built.
TipOpening PreparePlanTip(ProjectData& d, int planRow, int column)
{
    TipOpening o;
    o.TutorText = TutorLine(d, ColumnClass(d, column));
    Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell) {
        o.Subjects = FillTipSubjectList(d, planRow + 1, column, 0);
        return o;
    }
    const int week = ShownSlot(d);
    Tlekcja& slot = cell->Weeks[week];
    o.PresetSubject = slot.Subject;
    o.PresetRoom = qint32(std::max(0, slot.Room));
    o.PresetTeacher = qint32(std::max(0, slot.Teacher));
    // The lesson being changed counts as not yet placed while the list is built.
    slot.Subject = 0;
    o.Subjects = FillTipSubjectList(d, planRow + 1, column, o.PresetSubject);
    // Must directly follow the list building, or the plan would lose its lesson. With two
    // curriculum hours, both placed, the emptied slot lets the subject appear as " x1" and be
    // preselected; otherwise it would be missing.
    slot.Subject = o.PresetSubject;

    if (cell->Weeks[1].HasLesson()) {
        o.Elective = slot.IsElective == 1;
        // Other values leave the default of 1.
        if (cell->Rotation >= 2 && cell->Rotation <= WeekSlots)
            o.Rotation = cell->Rotation;
    }
    // Comes after the slot's own flag has been read, so that the column's rule wins.
    if (IsElectiveColumn(d, column)) {
        o.Elective = true;
        o.ElectiveEnabled = false;
    }
    o.RadiosEnabled = week == 1;
    o.ReadOnly = cell->SplitState == 1;
    o.DeleteEnabled = o.PresetSubject >= 1;
    return o;
}

} // namespace quib
