/*
 * Builds one form that serves three tasks, with the mode given to the constructor choosing its
 * texts, whether the search panel shows and how strictly the fields are checked. The caller may
 * prefill it with SetStudent, runs it, and after acceptance reads the fields back through Input or
 * Criteria. Nothing here writes to the project: the dialog only carries values between widgets and
 * plain structs. Multi-line texts change their line breaks on the way in and again on the way out.
 */
#include "records/ui/Tadd_uczen.h"

#include "school/Messages.h"
#include "school/TextHelpers.h"
#include "school/ui/FramedDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {
}

Tadd_uczen::Tadd_uczen(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode)
{
    setObjectName(QStringLiteral("Tadd_uczen"));
    setWindowFlags(windowFlags() | Qt::Tool);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ApplicationColour());
    setPalette(pal);
    // The three arrays are indexed by mode, so their order must follow the Mode enum: ChangeMode
    // is 1 and picks "Zmiana danych personalnych ucznia" and "Zmień". A new mode needs an entry in
    // each of them.
    const char* const captions[] = {"Nowy uczeń", "Zmiana danych personalnych ucznia", "Szukaj ucznia"};
    const char* const headings[] = {"Wprowadz imię i nazwisko ucznia", "Wprowadz nowe dane personalne ucznia",
                                    "Wprowadź kryteria poszukiwania ucznia"};
    const char* const actions[] = {"Dodaj", "Zmień", "Szukaj"};
    setWindowTitle(QString::fromUtf8(captions[mode]));

    auto* outer = new QVBoxLayout(this);
    Label3 = new QLabel(QString::fromUtf8(headings[mode]), this);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    outer->addWidget(Label3);
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The position of an entry is the sex code itself: SetStudent, Input and Criteria pass the
    // index through without a table. Reordering the entries would change the meaning of stored
    // data; index 0 stands for no choice.
    ComboBox1->addItems({QStringLiteral("Wybierz"), QStringLiteral("Mężczyzna"), QStringLiteral("Kobieta")});
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(56);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFixedHeight(56);
    // Tab goes on to the next field; a tab character has no place in them.
    Memo1->setTabChangesFocus(true);
    Memo2->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Imię"), Edit1);
    form->addRow(QStringLiteral("Nazwisko"), Edit2);
    form->addRow(QStringLiteral("Numer identyfikacyjny"), Edit3);
    form->addRow(QStringLiteral("Płeć"), ComboBox1);
    form->addRow(QStringLiteral("Adres"), Memo1);
    form->addRow(QStringLiteral("Dodatkowe informacje"), Memo2);
    outer->addLayout(form);

    // The search fields are created in every mode and merely hidden outside the search, so
    // Criteria and SetCurrentListSearchEnabled never meet a null pointer.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* search = new QFormLayout(Panel1);
    search->setContentsMargins(0, 0, 0, 0);
    Edit4 = new QLineEdit(Panel1);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setToolTip(
        QStringLiteral("Wprowadź ocenę (cyfrą) jeśli chcesz znaleźć uczniów, którzy posiadają podane stopnie.\n"
                       "Jeśli chcesz wprowadzić kilka ocen oddziel je przecinkiem."));
    search->addRow(QStringLiteral("Szukaj wg ocen"), Edit4);
    CheckBox2 = new QCheckBox(QStringLiteral("Przeszukuj tylko bieżącą listę"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox1 = new QCheckBox(QStringLiteral("Dodaj wynik poszukiwań do listy."), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    search->addRow(CheckBox2);
    search->addRow(CheckBox1);
    Panel1->setVisible(mode == SearchMode);
    outer->addWidget(Panel1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QString::fromUtf8(actions[mode]), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in one of the single-line fields presses this button, and so runs the same check as a
    // click.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tadd_uczen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The height is taken last, when all rows are in the layout and the panel's visibility is
    // settled; a hidden panel adds nothing to it.
    resize(420, sizeHint().height());
}

void Tadd_uczen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void Tadd_uczen::SetStudent(const Tuczen& s)
{
    Edit1->setText(s.FirstName);
    Edit2->setText(s.Surname);
    Edit3->setText(s.IdNumber);
    // A sex outside 1-2 (only a file brings it) shows as "Wybierz".
    ComboBox1->setCurrentIndex(s.Sex == SexMale || s.Sex == SexFemale ? s.Sex : 0);
    // The replacement works on a temporary copy, so the student's record keeps its own line breaks
    // while the editor gets plain "\n".
    Memo1->setPlainText(QString(s.Address).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Memo2->setPlainText(QString(s.ExtraInfo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Returns the texts exactly as typed, without trimming or checking; the required fields are
// checked in BitBtn1Click before the dialog accepts.
NewStudentInput Tadd_uczen::Input() const
{
    NewStudentInput in;
    in.FirstName = Edit1->text();
    in.Surname = Edit2->text();
    in.IdNumber = Edit3->text();
    // Stored with the system's line breaks, as the project file carries them.
    in.Address = StoredLines(Memo1->toPlainText());
    in.ExtraInfo = StoredLines(Memo2->toPlainText());
    in.Sex = ComboBox1->currentIndex();
    return in;
}

SearchCriteria Tadd_uczen::Criteria() const
{
    SearchCriteria c;
    c.Sex = ComboBox1->currentIndex();
    c.FirstName = Edit1->text();
    c.Surname = Edit2->text();
    c.IdNumber = Edit3->text();
    // Converted in the same way as in Input, so a multi-line criterion has the same line breaks as
    // an address stored from this dialog.
    c.Address = StoredLines(Memo1->toPlainText());
    c.ExtraInfo = StoredLines(Memo2->toPlainText());
    c.Grades = Edit4->text();
    c.OnlyCurrentList = CheckBox2->isChecked();
    c.AddToResult = CheckBox1->isChecked();
    return c;
}

// Only the enabled state changes. The tick stays as it was, and Criteria reads it even while the
// box is disabled.
void Tadd_uczen::SetCurrentListSearchEnabled(bool enabled) { CheckBox2->setEnabled(enabled); }

void Tadd_uczen::BitBtn1Click()
{
    // A search may leave any field blank, so it is accepted without the check below.
    if (mode_ == SearchMode) {
        accept();
        return;
    }
    // Index 0 is "Wybierz", so a sex must be picked as well. Returning without accept keeps the
    // dialog open with everything typed so far; number, address and extra information may stay
    // empty.
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || ComboBox1->currentIndex() == 0) {
        ShowMessageOk(QStringLiteral("Wprowadź imię i nazwisko ucznia oraz jego płeć."));
        return;
    }
    accept();
}

} // namespace quib
