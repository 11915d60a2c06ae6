/*
 * Edits one teacher's working hours on a private copy of a WorkHoursForm. Each control's handler
 * changes the form and then calls UpdateWeeklyTotal, which recomputes the total and writes the
 * whole form back to the controls. That refresh runs with the controls' signals blocked, so it
 * does not set off the handlers again. The rules for ticks, ranges and modes are in the form; the
 * dialog passes on what the user did and shows the result.
 */
#include "editors/ui/Tgodziny.h"

#include "school/SchoolNames.h"
#include "school/TimeOfDay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quib {

namespace {

QTimeEdit* MakePicker(QWidget* parent, int number)
{
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(QStringLiteral("DateTimePicker%1").arg(number));
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    picker->setMinimumWidth(84);
    return picker;
}

// Setting the time the picker already shows would disturb the user's typing
// in it (its section and cursor start over), so only a different time is set.
void SetPicker(QTimeEdit* picker, double value)
{
    // Compared as picker times and not as doubles, so a tiny rounding difference in the stored
    // value does not count as a new time.
    const QTime time = TimeFromDateTime(value);
    if (picker->time() == time)
        return;
    // A reported change would run the picker's handler, which calls the refresh that is still
    // under way.
    const QSignalBlocker blocker(picker);
    picker->setTime(time);
}

} // namespace

// Goes through whole milliseconds, the unit QTime counts in, so a time made by DateTimeFromTime
// can be compared exactly with the one in the picker.
QTime TimeFromDateTime(double value)
{
    return QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(value)));
}

// Gives the time as a fraction of a day with no date part: 06:00:00 is 21,600,000 of 86,400,000
// milliseconds, which is 0.25. Both numbers are made double first, as an integer division would
// give 0.
double DateTimeFromTime(const QTime& time)
{
    return double(time.msecsSinceStartOfDay()) / double(MillisecondsPerDay);
}

// Copies the form, so the caller's own object stays unchanged and the edits are read through
// Form(). The controls are connected before they are first filled, which is harmless because the
// refresh at the end blocks their signals.
Tgodziny::Tgodziny(const WorkHoursForm& form, QWidget* parent)
    : FramedDialog(parent)
    , form_(form)
{
    setObjectName(QStringLiteral("godziny"));
    setWindowTitle(QStringLiteral("Godziny pracy nauczyciela"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, FramedDialog::DragStripHeight, 12, 10);
    layout->setSpacing(6);

    RadioButton1 = new QRadioButton(QStringLiteral("Normalnie godziny pracy"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    layout->addWidget(RadioButton1);

    auto* normalRow = new QHBoxLayout;
    normalRow->addSpacing(20);
    normalRow->addWidget(new QLabel(QStringLiteral("Pon. - Pt."), this));
    normalRow->addStretch(1);
    normalRow->addWidget(new QLabel(QStringLiteral("Od"), this));
    DateTimePicker3 = MakePicker(this, 3);
    normalRow->addWidget(DateTimePicker3);
    normalRow->addWidget(new QLabel(QStringLiteral("do"), this));
    DateTimePicker4 = MakePicker(this, 4);
    normalRow->addWidget(DateTimePicker4);
    SpeedButton1 = new QPushButton(QStringLiteral("Powiel"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // Of the three push buttons only Ok stays auto-default, so Enter in a time field does not copy
    // the range or cancel.
    SpeedButton1->setAutoDefault(false);
    normalRow->addWidget(SpeedButton1);
    layout->addLayout(normalRow);

    RadioButton2 = new QRadioButton(QStringLiteral("Inne godziny pracy"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(RadioButton2);

    // The time pickers' numbers of each day, Monday first.
    struct DayPickers {
        int startPicker;
        int endPicker;
    };
    // In each pair the start comes first, although it has the higher number: Tuesday's {6, 5}
    // means DateTimePicker6 for the start and DateTimePicker5 for the end. Numbers 3 and 4 are
    // left out because the Monday-Friday range uses them.
    const DayPickers days[] = {{2, 1}, {6, 5}, {8, 7}, {10, 9}, {12, 11}, {14, 13}, {16, 15}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setColumnMinimumWidth(0, 20);
    for (int i = 0; i < 7; ++i) {
        // The form's day numbers do not begin at 0: i = 0 is day 2, Monday, and i = 6 is day 8,
        // Sunday. The arrays are indexed by day, so slots 0 and 1 stay null and loops must start
        // at FirstDay.
        const int day = WorkHoursForm::FirstDay + i;
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->setProperty("tag", i + 1);
        auto* name = new QLabel(DayName(i), this);
        auto* from = new QLabel(QStringLiteral("Od"), this);
        auto* to = new QLabel(QStringLiteral("do"), this);
        if (day == WorkHoursForm::LastDay) {
            for (QLabel* label : {name, from, to}) {
                // Maroon while the day is ticked; greyed like the others when not.
                QPalette palette = label->palette();
                palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0x80, 0x00, 0x00));
                // Set for the inactive group too, or the labels would lose the colour whenever
                // another window has the focus.
                palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x80, 0x00, 0x00));
                label->setPalette(palette);
            }
        }
        DayBoxes[day] = box;
        DayStarts[day] = MakePicker(this, days[i].startPicker);
        DayEnds[day] = MakePicker(this, days[i].endPicker);
        DayLabels[day] = {name, from, to};
        grid->addWidget(box, i, 0);
        grid->addWidget(name, i, 1);
        grid->addWidget(from, i, 2);
        grid->addWidget(DayStarts[day], i, 3);
        grid->addWidget(to, i, 4);
        grid->addWidget(DayEnds[day], i, 5);
        grid->setColumnStretch(1, 1);

        // The clicked signal reports the user's clicks and not setChecked. The day is captured by
        // value, as the loop's variable is gone when the handler runs.
        connect(box, &QCheckBox::clicked, this, [this, day] { DayBoxClick(day); });
        connect(DayStarts[day], &QTimeEdit::timeChanged, this, [this, day] { DayPickerChange(day, true); });
        connect(DayEnds[day], &QTimeEdit::timeChanged, this, [this, day] { DayPickerChange(day, false); });
    }
    layout->addLayout(grid);

    auto* totalRow = new QHBoxLayout;
    auto* totalCaption = new QLabel(QStringLiteral("Łączny czas pracy\n(w godzinach)"), this);
    totalRow->addWidget(totalCaption);
    totalRow->addStretch(1);
    Label28 = new QLabel(this);
    Label28->setObjectName(QStringLiteral("Label28"));
    QFont bold = Label28->font();
    bold.setBold(true);
    Label28->setFont(bold);
    totalRow->addWidget(Label28);
    layout->addLayout(totalRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    Anuluj->setObjectName(QStringLiteral("Anuluj"));
    Anuluj->setAutoDefault(false);
    buttons->addWidget(Ok);
    buttons->addWidget(Anuluj);
    layout->addLayout(buttons);

    connect(DateTimePicker3, &QTimeEdit::timeChanged, this, [this] { NormalPickerChange(true); });
    connect(DateTimePicker4, &QTimeEdit::timeChanged, this, [this] { NormalPickerChange(false); });
    // Choosing this mode does the same as "Powiel": the form applies the Monday-Friday range, and
    // the refresh shows what that changed.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        form_.ApplyNormalRange();
        UpdateWeeklyTotal();
    });
    // Clears the flag without applying a range, so the days keep the times they had as a starting
    // point for editing.
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        form_.Normal = false;
        UpdateWeeklyTotal();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        form_.ApplyNormalRange();
        UpdateWeeklyTotal();
    });
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Anuluj, &QPushButton::clicked, this, &QDialog::reject);

    UpdateWeeklyTotal();
}

// The form is recomputed first, so that the controls and the total below show its new state. Call
// this after every change to form_.
void Tgodziny::UpdateWeeklyTotal()
{
    form_.UpdateWeeklyTotal();
    {
        const QSignalBlocker first(RadioButton1);
        const QSignalBlocker second(RadioButton2);
        // The two buttons exclude each other, and Qt does not let the checked one be unchecked
        // directly. When Normal turns false, this call therefore has no effect and the next one,
        // checking RadioButton2, makes the switch.
        RadioButton1->setChecked(form_.Normal);
        RadioButton2->setChecked(!form_.Normal);
    }
    SetPicker(DateTimePicker3, form_.Start[WorkHoursForm::NormalSlot]);
    SetPicker(DateTimePicker4, form_.End[WorkHoursForm::NormalSlot]);
    for (int day = WorkHoursForm::FirstDay; day <= WorkHoursForm::LastDay; ++day) {
        {
            const QSignalBlocker blocker(DayBoxes[day]);
            DayBoxes[day]->setChecked(form_.Ticked[day]);
        }
        // An unticked day greys its labels only; its pickers stay enabled, so a time can still be
        // entered there.
        for (QLabel* label : DayLabels[day])
            label->setEnabled(form_.Ticked[day]);
        SetPicker(DayStarts[day], form_.Start[day]);
        SetPicker(DayEnds[day], form_.End[day]);
    }
    Label28->setText(form_.TotalText());
}

// The refresh also reaches the picker being edited: if the form kept the time as typed, SetPicker
// leaves it alone, and if the form holds another time, the picker shows that one.
void Tgodziny::DayPickerChange(int day, bool start)
{
    QTimeEdit* picker = start ? DayStarts[day] : DayEnds[day];
    form_.SetDayTime(day, start, DateTimeFromTime(picker->time()));
    UpdateWeeklyTotal();
}

void Tgodziny::NormalPickerChange(bool start)
{
    QTimeEdit* picker = start ? DateTimePicker3 : DateTimePicker4;
    form_.SetNormalTime(start, DateTimeFromTime(picker->time()));
    UpdateWeeklyTotal();
}

// The box has already changed when clicked arrives, so isChecked gives the new state, which the
// form receives with the day.
void Tgodziny::DayBoxClick(int day)
{
    form_.ClickDay(day, DayBoxes[day]->isChecked());
    UpdateWeeklyTotal();
}

} // namespace quib
