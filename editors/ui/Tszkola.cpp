/*
 * Edits a copy of the school's data, kept in two places while the dialog is open. The text fields
 * and the complex check box hold their own edits until Draft() collects them, whereas adding,
 * renaming and deleting a school change draft_ at once. After such a change FillSchoolList
 * rebuilds the list from draft_, so the list rows and SchoolNameDrafts share the same indices, on
 * which renaming and deleting rely. The caller's block is not changed here, so cancelling needs no
 * undo.
 */
#include "editors/ui/Tszkola.h"

#include "school/TextHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// Selected items on the light green, others on white, black text.
constexpr QRgb SelectedSchoolColour = 0xCDFCD6; // colour reference 14089421 as RGB

} // namespace

Tszkola::Tszkola(const SchoolInfoBlock& info, QWidget* parent)
    : FramedDialog(parent), draft_(LoadSchoolInfoDraft(info)) {
    setObjectName(QStringLiteral("Tszkola"));
    setWindowTitle(QStringLiteral("Informacje o szkole "));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, FramedDialog::DragStripHeight, 12, 12);
    layout->setSpacing(4);

    layout->addWidget(new QLabel(QStringLiteral("Nazwa szkoły lub zespołu szkół"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Also cuts a longer stored name, and Draft() then returns the cut text.
    Edit1->setMaxLength(SchoolNameLength);
    Edit1->setText(draft_.Name);
    layout->addWidget(Edit1);

    layout->addWidget(new QLabel(QStringLiteral("Patron"), this));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(255);
    Edit2->setText(draft_.Patron);
    layout->addWidget(Edit2);

    layout->addWidget(new QLabel(QStringLiteral("Adres"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // ShownText on the way in and StoredLines in Draft() on the way out belong together; change
    // one with the other.
    Memo1->setPlainText(ShownText(draft_.Address));
    Memo1->setFixedHeight(60);
    // Tab goes on to the next control instead of putting a tab character into the address.
    Memo1->setTabChangesFocus(true);
    layout->addWidget(Memo1);

    CheckBox1 = new QCheckBox(QStringLiteral("Zespół szkół"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(draft_.IsComplex);
    layout->addWidget(CheckBox1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel(QStringLiteral("Zespół szkół zawiera następujące szkoły:"), Panel1));
    auto* listRow = new QHBoxLayout;
    ListBox1 = new QListWidget(Panel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QPalette pal = ListBox1->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    // Set without a colour group, the colour holds for the inactive state too, so the selected
    // school stays green while the focus is elsewhere.
    pal.setColor(QPalette::Highlight, QColor(SelectedSchoolColour));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    ListBox1->setPalette(pal);
    listRow->addWidget(ListBox1, 1);
    auto* buttons = new QVBoxLayout;
    BitBtn3 = new QPushButton(QStringLiteral("&Dodaj szkołę"), Panel1);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4 = new QPushButton(QStringLiteral("&Zmień nazwę"), Panel1);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5 = new QPushButton(QStringLiteral("&Usuń szkołę"), Panel1);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    buttons->addStretch();
    listRow->addLayout(buttons);
    panel->addLayout(listRow);
    layout->addWidget(Panel1, 1);
    // Takes the spare height while Panel1 is hidden, so that the fields stay at the top.
    layout->addStretch();

    auto* bottom = new QHBoxLayout;
    BitBtn6 = new QPushButton(QStringLiteral("Plan szkoły"), this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn6->setEnabled(false);
    bottom->addWidget(BitBtn6);
    bottom->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    // setChecked does not emit clicked, so the constructor sets the panel's first visibility
    // itself, below.
    connect(CheckBox1, &QCheckBox::clicked, this, &Tszkola::CheckBox1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tszkola::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tszkola::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tszkola::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn6, &QPushButton::clicked, this, &Tszkola::SchoolMapsRequested);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &Tszkola::UpdateSchoolButtons);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click follows the button's state, so it cannot rename where the button would
        // not.
        if (BitBtn4->isEnabled()) BitBtn4Click();
    });

    resize(460, 440);
    Panel1->setVisible(CheckBox1->isChecked());
    // Also disables renaming and deleting at the start, as no row is selected yet.
    FillSchoolList();
}

void Tszkola::OfferSchoolMaps() { BitBtn6->setEnabled(true); }

// Starts from draft_, which already has the changed school list, and lays the controls over it.
// draft_ itself is left alone, so this can be called repeatedly. Clearing the check box does not
// drop the school names: they are returned along with IsComplex false.
SchoolInfoDraft Tszkola::Draft() const {
    SchoolInfoDraft draft = draft_;
    draft.Name = Edit1->text();
    draft.Patron = Edit2->text();
    // The address keeps the system's line breaks, as every multi-line field does.
    draft.Address = StoredLines(Memo1->toPlainText());
    draft.IsComplex = CheckBox1->isChecked();
    return draft;
}

void Tszkola::FillSchoolList() {
    // Read before clear(), which loses the current row.
    const int row = ListBox1->currentRow();
    ListBox1->clear();
    ListBox1->addItems(draft_.SchoolNameDrafts);
    // Keeps the place after a rename: row 2 of 3 is selected again. A row past the new end, or -1,
    // leaves nothing selected.
    if (row >= 0 && row < ListBox1->count()) ListBox1->setCurrentRow(row);
    // Called directly because a fill that changes no selection, such as the first, sends no
    // signal.
    UpdateSchoolButtons();
}

void Tszkola::UpdateSchoolButtons() {
    // Qt keeps the current row apart from the selection, and a row can be current without being
    // selected. The click handlers use the current row as an index, so it must exist and be the
    // one the user sees marked.
    const bool selected = ListBox1->currentRow() >= 0 && !ListBox1->selectedItems().isEmpty();
    BitBtn4->setEnabled(selected);
    BitBtn5->setEnabled(selected);
}

void Tszkola::CheckBox1Click() { Panel1->setVisible(CheckBox1->isChecked()); }

void Tszkola::BitBtn3Click() {
    if (AddSchoolDraft(draft_)) FillSchoolList();
}

void Tszkola::BitBtn4Click() {
    if (RenameSchoolDraft(draft_, ListBox1->currentRow())) FillSchoolList();
}

void Tszkola::BitBtn5Click() {
    if (DeleteSchoolDraft(draft_, ListBox1->currentRow())) {
        // Stops FillSchoolList from selecting the same index again. After deleting row 1 of 3, row
        // 1 is the former row 2, and a second click would delete that as well.
        ListBox1->setCurrentRow(-1);
        FillSchoolList();
    }
}

} // namespace quib
