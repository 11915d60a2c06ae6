/*
 * Asks for a new teacher's title, first name and surname, and keeps the answer in its own widgets.
 * The constructor builds the fields and wires the two buttons, and DodajClick decides whether the
 * dialog may close as accepted. The getters read the widgets at the moment of the call, so they
 * need the dialog object to be still alive. Placing and keyboard focus are handled at show time in
 * showEvent.
 */
#include "editors/ui/TAdd_nauczyciel.h"

#include "editors/Teachers.h"
#include "school/Messages.h"
#include "school/ui/FramedDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace quib {

TAdd_nauczyciel::TAdd_nauczyciel(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Add_nauczyciel"));
    setWindowTitle(QStringLiteral("Dodaj nauczyciela"));
    setModal(true);
    // The current palette is copied and only its window colour replaced, so the other roles keep
    // their values.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ApplicationColour());
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);

    Label1 = new QLabel(QStringLiteral("Wprowadź imię i nazwisko nauczyciela"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The items keep the order of TeacherTitleTexts(), so a position in the box is also an index
    // into that list; ChosenTitle relies on this.
    ComboBox1->addItems(TeacherTitleTexts());
    ComboBox1->setCurrentIndex(0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1->setMinimumWidth(140);
    Edit2->setMinimumWidth(180);
    fields->addWidget(new QLabel(QStringLiteral("Tytuł"), this), 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Imie"), this), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Nazwisko"), this), 0, 2);
    fields->addWidget(ComboBox1, 1, 0);
    fields->addWidget(Edit1, 1, 1);
    fields->addWidget(Edit2, 1, 2);
    layout->addLayout(fields);

    auto* note = new QLabel(QStringLiteral("Kwalifikacje, staż pracy oraz inne cechy nauczyciela\n"
                                              "można zdefiniować na głównej karcie."),
                            this);
    note->setObjectName(QStringLiteral("Label4"));
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Dodaj = new QPushButton(QStringLiteral("&Dodaj"), this);
    Dodaj->setObjectName(QStringLiteral("Dodaj"));
    // As the default button, Dodaj also answers Enter typed in a name field.
    Dodaj->setDefault(true);
    Dodaj->setAutoDefault(true);
    Anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    Anuluj->setObjectName(QStringLiteral("Anuluj"));
    Anuluj->setAutoDefault(false);
    buttons->addWidget(Dodaj);
    buttons->addWidget(Anuluj);
    layout->addLayout(buttons);

    connect(Dodaj, &QPushButton::clicked, this, &TAdd_nauczyciel::DodajClick);
    connect(Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->setFocus();
}

// An empty choice, which Qt reports as -1, becomes 0, the first title; a current index of 2 is
// returned as 2.
int TAdd_nauczyciel::ChosenTitle() const
{
    return ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentIndex();
}

QString TAdd_nauczyciel::FirstName() const
{
    return Edit1->text();
}

QString TAdd_nauczyciel::Surname() const
{
    return Edit2->text();
}

// With a name missing, the message is shown and the dialog stays open with the typed texts kept.
void TAdd_nauczyciel::DodajClick()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        ShowMessageOk(MissingTeacherNameMessage());
        return;
    }
    accept();
}

void TAdd_nauczyciel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance after minimising, and must not
    // move a window the user has placed.
    if (!event->spontaneous()) {
        if (const QScreen* onScreen = screen()) {
            // The frame includes the caption, and move() positions the frame too, so the whole
            // window is centred. A 400 by 200 frame in a 1920 by 1040 area at the origin goes to
            // (760, 420).
            QRect frame = frameGeometry();
            frame.moveCenter(onScreen->availableGeometry().center());
            move(frame.topLeft());
        }
        Edit1->setFocus();
        // Opened from a menu, the closing menu hands the keyboard back to the
        // main window after this show: take it once that has happened.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
            Edit1->setFocus();
        });
    }
}

} // namespace quib
