#pragma once
// The lesson picker: a small borderless window that stays on top and opens
// beside one cell. The user picks the subject, the room, the teacher, the
// rotation and the elective mark of one week slot. It writes only into the
// cell it was opened for, named in its source, so a grid whose selection
// moves while it is open is never written elsewhere.

#include "school/ProjectData.h"
#include "timetable/LessonPicker.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace quib {

class SplitWorkingCopy;
class StringGrid;

// Codes of Ttip::Context.
inline constexpr qint32 TipContextPlan = 0;
inline constexpr qint32 TipContextSplit = 1;

// The cell the picker edits, given by its opener.
struct TipSource {
    qint32 Context = TipContextPlan;
    TakenSlots Taken;          // the hour's other lessons: their rooms and teachers are not offered
    qint32 ClassStudents = 0;  // the class's size, against which rooms are measured
    int TeacherRow = 0;        // grid row (plan row + 1) for the teachers' working hours
    // The cell the choice is written into: plan column and plan row on the
    // timetable; column and week of the working copy in the split dialog.
    int Column = 0;
    int Row = 0;
    SplitWorkingCopy* SplitCopy = nullptr; // the split dialog's working copy (TipContextSplit)
    bool MoveWithoutAsking = false;        // a move the write causes goes without the question (TipContextPlan)
    QPointer<QWidget> Keyboard;       // the owner grid: takes the keyboard back when the user closes the picker
};

class Ttip : public QWidget {
    Q_OBJECT
public:
    // The original's width; the window is wider where its font needs it.
    static constexpr int ClientWidth = 429;
    static constexpr int ClientHeight = 184;

    explicit Ttip(ProjectData& data, QWidget* parent = nullptr);
    ~Ttip() override;

    // Fills the picker from an opening and a source and shows it at topLeft
    // (screen coordinates).
    void Open(const TipOpening& opening, TipSource source, QPoint topLeft);

Q_SIGNALS:
    // Each carries the source's context and cell, so an owner hears only of
    // the picker it opened.
    // "&OK" wrote the choice and the picker is hidden: the owner refreshes its status.
    void Written(int context, int column, int row);
    // "&Usuń": the owner grid's Delete key for this cell is asked for.
    void DeleteWanted(int context, int column, int row);
    // "Podział na tygodnie" for this cell is asked for.
    void SplitWanted(int context, int column, int row);
    // Every hide: the owner clears its status and repaints.
    void Closed(int context, int column, int row);

public:
    // --- handlers ---
    void SpeedButton1Click();  // "&OK"
    void SpeedButton15Click(); // "A&nuluj"
    void SpeedButton2Click();  // "&Usuń"
    void SpeedButton3Click();  // "Podział na tygodnie"
    void StringGrid1KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void Timer1Timer();

    // What the controls say now.
    TipChoice Choice() const;
    // The text the teacher list shows in `row`, fitted to the list's width,
    // and its font and colour.
    QString TeacherRowText(int row) const;
    QFont TeacherRowFont(int row, QColor* colour = nullptr) const;
    // The same for the subject list (in the picker's font) and the room list.
    QString SubjectRowText(int row) const;
    QString RoomRowText(int row, int column) const;
    QFont RoomRowFont(int row, QColor* colour = nullptr) const;

    // The model behind the lists.
    const TipSubjectList& Subjects() const { return subjects_; }
    const TipRoomList& Rooms() const { return rooms_; }
    const TipTeacherList& Teachers() const { return teachers_; }

    qint32 Context = TipContextPlan;
    qint32 PresetSubject = 0;
    qint32 PresetRoom = 0;
    qint32 PresetTeacher = 0;
    QString TypedRoom;
    qint32 SubjectRow = 0;
    quint8 ReadOnly = 0;

    // --- controls ---
    StringGrid* StringGrid1 = nullptr; // subjects
    StringGrid* StringGrid2 = nullptr; // rooms
    StringGrid* StringGrid3 = nullptr; // teachers
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Fakultet"
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QFrame* Bevel3 = nullptr;
    QLineEdit* hidefocus = nullptr;
    QTimer Timer1;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void DrawSubject(QPainter& painter, int column, int row, const QRect& rect);
    void DrawRoom(QPainter& painter, int column, int row, const QRect& rect);
    const Tsala* RoomOfRow(int row) const;
    bool RoomTooSmall(int row) const;
    QString WholeRoomText(int row) const; // the symbol and the marker of a room too small
    void FitRoomColumns();
    // The width a list's text may take in `column`, whether shown yet or not.
    static int ListTextWidth(const StringGrid* list, int column);
    void DrawTeacher(QPainter& painter, int column, int row, const QRect& rect);
    void MoveListRow(StringGrid* list, int delta);
    void ShowListRow(StringGrid* list, int row);
    void SetReadOnlyLayout(bool readOnly);
    QRadioButton* Radio(int rotation) const;
    qint32 SelectedProfile() const;
    // Esc and "A&nuluj": hides and hands the keyboard back to the owner grid.
    void CloseByUser();
    static void ReturnKeyboard(const TipSource& source);

    ProjectData& d_;
    TipSource source_;
    TipSubjectList subjects_;
    // What the subject list's rows show: each name within its row, or a
    // note broken over as many rows as it needs.
    QStringList subjectLines_;
    QStringList SubjectLines() const;
    TipRoomList rooms_;
    TipTeacherList teachers_;
    bool wasActive_ = false;
};

} // namespace quib
