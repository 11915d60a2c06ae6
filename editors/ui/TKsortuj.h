#pragma once
// The qualification sort dialog: the subjects as a check list; "&Sortuj"
// (enabled while something is ticked) sorts by the ticked ones in list order.
// The shared frame, but no Esc key.

#include "school/ui/FramedDialog.h"

#include <QList>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quib {

class TKsortuj : public FramedDialog {
    Q_OBJECT
public:
    explicit TKsortuj(const QStringList& subjectNames, QWidget* parent = nullptr);

    // The indexes of the ticked items, in list order.
    QList<qint32> TickedSubjects() const;

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "&Anuluj"
    QPushButton* SpeedButton2 = nullptr; // "&Sortuj"

private:
    void CheckListBox1ClickCheck();
};

} // namespace quib
