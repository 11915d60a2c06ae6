/*
 * Lets the user tick subjects and returns the ticked positions. The constructor makes one unticked
 * row per name in the order given, so a row number is an index into the caller's list. Each change
 * of an item makes CheckListBox1ClickCheck call TickedSubjects again to decide whether sorting can
 * be started.
 */
#include "editors/ui/TKsortuj.h"

#include "editors/ui/CheckListDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

TKsortuj::TKsortuj(const QStringList& subjectNames, QWidget* parent)
    : FramedDialog(parent, NoEscape)
{
    setObjectName(QStringLiteral("Ksortuj"));
    setWindowTitle(QStringLiteral("Sortuj według kwalifikacji"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // The top margin keeps the contents below the strip by which the shared frame is dragged.
    layout->setContentsMargins(10, FramedDialog::DragStripHeight, 10, 10);
    layout->setSpacing(6);
    auto* text = new QLabel(QStringLiteral("Zaznacz, według których kwalifikacji ma zostać\n"
                                              "posortowana lista nauczycieli."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(text);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setItemDelegate(new CheckListDelegate(false, CheckListBox1));
    CheckListBox1->setMinimumSize(260, 220);
    for (const QString& name : subjectNames) {
        // Constructing the item with the list as parent appends it, and the list then owns it.
        auto* item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(CheckListBox1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SpeedButton1 = new QPushButton(QStringLiteral("&Anuluj"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("&Sortuj"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setEnabled(false);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    layout->addLayout(buttons);

    // Connected after the rows are filled: setting their check states emits itemChanged, and the
    // handler needs SpeedButton2 to exist.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TKsortuj::CheckListBox1ClickCheck);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::accept);
}

// With rows 0 and 2 of four ticked the result is {0, 2}; with none ticked it is empty.
QList<qint32> TKsortuj::TickedSubjects() const
{
    QList<qint32> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.append(i);
    }
    return ticked;
}

// The state is worked out from the whole list, not counted per click, so an item change other than
// a tick does no harm.
void TKsortuj::CheckListBox1ClickCheck()
{
    SpeedButton2->setEnabled(!TickedSubjects().isEmpty());
}

} // namespace quib
