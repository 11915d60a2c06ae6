#pragma once
// The working-hours dialog of one teacher: the Monday-Friday range and a
// range per weekday with its tick, the two modes, "Powiel" and the weekly
// total. It works on a WorkHoursForm; the caller writes it back on Ok.

#include "editors/WorkingHours.h"
#include "school/ui/FramedDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace quib {

class Tgodziny : public FramedDialog {
    Q_OBJECT
public:
    explicit Tgodziny(const WorkHoursForm& form, QWidget* parent = nullptr);

    const WorkHoursForm& Form() const { return form_; }

    // Refreshes every control from the form (no control reports a change).
    void UpdateWeeklyTotal();

    // Monday-Friday pickers, then per day (2 Monday .. 8 Sunday) its box and pickers.
    QTimeEdit* DateTimePicker3 = nullptr; // Monday-Friday start
    QTimeEdit* DateTimePicker4 = nullptr; // Monday-Friday end
    std::array<QCheckBox*, 9> DayBoxes{};   // [2..8]: CheckBox1 .. CheckBox7
    std::array<QTimeEdit*, 9> DayStarts{};  // [2..8]: DateTimePicker2, 6, 8, 10, 12, 14, 16
    std::array<QTimeEdit*, 9> DayEnds{};    // [2..8]: DateTimePicker1, 5, 7, 9, 11, 13, 15
    std::array<std::array<QLabel*, 3>, 9> DayLabels{}; // [2..8]: the day's name, "Od", "do"
    QRadioButton* RadioButton1 = nullptr; // "Normalnie godziny pracy"
    QRadioButton* RadioButton2 = nullptr; // "Inne godziny pracy"
    QPushButton* SpeedButton1 = nullptr;  // "Powiel"
    QLabel* Label28 = nullptr;            // the total
    QPushButton* Ok = nullptr;
    QPushButton* Anuluj = nullptr;

private:
    void DayPickerChange(int day, bool start);
    void NormalPickerChange(bool start);
    void DayBoxClick(int day);

    WorkHoursForm form_;
};

// TimeToMinutes-exact conversions between the pickers and date-time values.
QTime TimeFromDateTime(double value);
double DateTimeFromTime(const QTime& time);

} // namespace quib
