#pragma once
// "Rozplanowanie zajęć na grupy lub tygodnie": one hour of the timetable
// planned over the weeks of a rotation and over several classes at once.
// The window shows the working copy of SplitWorkingCopy in its grid (one
// column per class or elective group, the class, four weeks and the
// rotation), the links between tied columns in the strip above, and feeds
// the copy the user's drags, keys, rotation items and picker choices. Only
// "Ok" writes Plan.

#include "school/ProjectData.h"
#include "school/ui/FramedDialog.h"
#include "timetable/PlanEditState.h"
#include "timetable/SplitWorkingCopy.h"

#include <QPointer>
#include <QTimer>

#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QToolButton;

namespace quib {

class StringGrid;
class TimetablePage;

class TDopasuj : public FramedDialog {
    Q_OBJECT
public:
    static constexpr int DefaultColumnWidth = 80;
    static constexpr int HeaderRowHeight = 30;
    static constexpr int WeekRowHeight = 20;

    // page: the timetable page whose status labels, picker and cell settings
    // the dialog uses.
    TDopasuj(ProjectData& data, PlanEditState& state, TimetablePage& page, QWidget* parent = nullptr);
    ~TDopasuj() override;

    // The hour to split; set by the opener before LoadHourColumns.
    qint32 PlanRow = 0;
    qint32 PlanColumn = 0;

    void LoadHourColumns();
    void LayoutSplitGrid();
    SplitWorkingCopy& Copy() { return copy_; }

    // --- handlers ---
    void BitBtn1Click(); // "Ok"
    void SetSplitRotation(int period);
    void ValidateSplitLinks();
    void ShowSplitBlockError(qint32 code);
    void HighlightSplitWeekLabel(int week);
    bool StringGrid1SelectCell(int column, int row);
    void UpdatePlanStatusBarInSplit(int column, int week);
    void SpeedButton1Click(); // "...": the lesson picker for the selected slot
    void StringGrid1KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void StringGrid1MouseDown(int column, int row, Qt::MouseButton button, QPoint pos);
    void StringGrid1MouseMove(QPoint pos, Qt::MouseButtons buttons);
    void StringGrid1MouseUp();
    void myhintTimer();

    // --- controls ---
    QLabel* Label7 = nullptr; // day and lesson
    QLabel* Label8 = nullptr; // "grupy lub tygodnie"
    std::array<QLabel*, 5> WeekLabels{}; // Label1..Label4 at [1]..[4]
    QFrame* WeekFrame = nullptr;
    QFrame* GridFrame = nullptr;
    StringGrid* StringGrid1 = nullptr;
    QWidget* PaintBox1 = nullptr; // the link strip
    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "..."
    QFrame* Panel2 = nullptr;
    QLabel* Label6 = nullptr; // drag hint
    QLabel* Image6 = nullptr; // its blinking icon
    QFrame* Panel3 = nullptr;
    QLabel* Label5 = nullptr; // "Nie można synchronizować bloku."
    QPushButton* BitBtn1 = nullptr; // "Ok"
    QPushButton* BitBtn2 = nullptr; // "Anuluj"
    QPushButton* BitBtn3 = nullptr; // "Pomoc"
    QCheckBox* CheckBox5 = nullptr; // "Przenoszenie bez potwierdzenia"
    QTimer myhint;
    QMenu* PopupMenu1 = nullptr;
    QAction* Cotydzie1 = nullptr;
    QAction* Codwatygodnie1 = nullptr;
    QAction* Cotrzytygodnie1 = nullptr;
    QAction* Coczterytygodnie1 = nullptr;
    QAction* Wstawprzedmiot1 = nullptr;
    QAction* Anuluj1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    // Paints the decision of BuildSplitCellPaint.
    void DrawCell(QPainter& painter, int column, int row, const QRect& rect);
    void DrawSplitLinks(QPainter& painter);
    void RefreshAfterValidation();
    void RepaintGrid();
    void EndDrag();
    void PlacePanel(int column, int row);
    void SetHint(const QString& text);
    void RestoreTip();

    ProjectData& d_;
    PlanEditState& state_;
    TimetablePage& page_;
    SplitWorkingCopy copy_;
    QPointer<QWidget> tipOwner_;
    bool shown_ = false;
};

// The opener's part: the dialog for plan row planRow, opened on plan column
// `column`, with its title ("Środa  lekcja 3. 09:50-10:35"), run modally and
// freed. It writes Plan itself on "Ok"; true then.
bool RunSplitDialog(ProjectData& data, PlanEditState& state, TimetablePage& page, int planRow, int column,
                    const QString& title, QWidget* parent);

} // namespace quib
