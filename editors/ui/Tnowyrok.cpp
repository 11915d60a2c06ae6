/*
 * Takes the user through the start of a new school year in one window whose two pages lie in the
 * same layout, one of them hidden. The constructor puts a proposed path into NewYearFilePath,
 * which BitBtn3Click may replace; after either change ShowPathLabel must run so that the label
 * agrees with it. BitBtn1Click asks, saves through saveCurrent_ and swaps the pages. The new
 * project is not written here: the caller takes the path and the two choices from the accepted
 * dialog.
 */
#include "editors/ui/Tnowyrok.h"

#include "editors/SchoolInfo.h"
#include "platform/FileDialogs.h"
#include "school/Messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// In pixels: the window is 549 wide and the side margins take 2 × 16, which leaves 517 for the
// label.
constexpr int PathLabelWidth = 500;

} // namespace

Tnowyrok::Tnowyrok(const QString& projectPath, int year, std::function<bool()> saveCurrent, QWidget* parent)
    : FramedDialog(parent), saveCurrent_(std::move(saveCurrent)) {
    setObjectName(QStringLiteral("Tnowyrok"));
    setWindowTitle(QStringLiteral("Rozpocznij nowy rok szkolny"));
    setFixedSize(549, 407);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, FramedDialog::DragStripHeight + 4, 16, 16);

    Page1 = new QWidget(this);
    auto* page = new QVBoxLayout(Page1);
    page->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(
        QStringLiteral("Rozpoczęcie nowego roku szkolnego zachowuje bieżący projekt w jego pliku, tak aby zawsze można "
             "było wrócić do danych mijającego roku. Dalsza praca toczy się w nowym pliku projektu, nazwanym "
             "według nowego roku szkolnego."),
        Page1);
    intro->setWordWrap(true);
    page->addWidget(intro);
    page->addSpacing(8);
    page->addWidget(new QLabel(QStringLiteral("Program zapisze nowy projekt do pliku:"), Page1));
    Label4 = new QLabel(Page1);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont bold = Label4->font();
    bold.setBold(true);
    // Must be set before ShowPathLabel runs, which measures the path in the label's own font.
    Label4->setFont(bold);
    page->addWidget(Label4);
    page->addSpacing(8);
    CheckBox3 = new QCheckBox(QStringLiteral("Zwiększ starz pracy nauczycieli"), Page1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    // Left untouched, the boxes give true for AddSeniorityChosen and false for ClearPlanChosen.
    CheckBox3->setChecked(true);
    CheckBox4 = new QCheckBox(QStringLiteral("Wyczyść stary plan lekcji"), Page1);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    page->addWidget(CheckBox3);
    page->addWidget(CheckBox4);
    page->addStretch();
    outer->addWidget(Page1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* second = new QVBoxLayout(Panel1);
    second->setContentsMargins(0, 0, 0, 0);
    auto* done
        = new QLabel(QStringLiteral("Właśnie rozpocząłeś nowy rok szkolny – poprzedni rok został zapisany w swoim "
                                    "pliku. Na liście uczniów przenieś teraz uczniów do następnych klas i usuń "
                                    "absolwentów."),
                     Panel1);
    done->setWordWrap(true);
    second->addWidget(done);
    second->addStretch();
    auto* secondButtons = new QHBoxLayout;
    BitBtn5 = new QPushButton(QStringLiteral("Lista uczniów"), Panel1);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setEnabled(false);
    BitBtn4 = new QPushButton(QStringLiteral("&Zamknij"), Panel1);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    secondButtons->addWidget(BitBtn5);
    secondButtons->addStretch();
    secondButtons->addWidget(BitBtn4);
    second->addLayout(secondButtons);
    // Both pages are in the outer layout, so without this they would show one above the other.
    // reject() also tells the pages apart by it.
    Panel1->hide();
    outer->addWidget(Panel1);

    // This row belongs to the dialog, not to Page1, so hiding Page1 leaves it visible and
    // BitBtn1Click has to hide its three buttons itself.
    auto* buttons = new QHBoxLayout;
    BitBtn3 = new QPushButton(QStringLiteral("Zmień na inny plik"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn1 = new QPushButton(QStringLiteral("Nowy rok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Tnowyrok::BitBtn1Click);
    // reject is virtual, so this reaches the override below.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &Tnowyrok::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn5, &QPushButton::clicked, this, &Tnowyrok::StudentListRequested);

    NewYearFilePath = ProposeNewYearFileName(projectPath, year, [](const QString& p) { return QFileInfo::exists(p); });
    ShowPathLabel();
}

void Tnowyrok::OfferStudentList() { BitBtn5->setEnabled(true); }

// Shortens the shown text only; NewYearFilePath keeps the full path for the caller.
void Tnowyrok::ShowPathLabel() {
    const QFontMetrics metrics(Label4->font());
    Label4->setText(ShortenPathFromLeft(NewYearFilePath, PathLabelWidth,
                                        [&](const QString& s) { return metrics.horizontalAdvance(s); }));
}

// Both early returns come before any page is touched, so after a "no" or a failed save the first
// page is still complete and the user can try again. An empty saveCurrent_ counts as nothing to
// save; calling it would throw.
void Tnowyrok::BitBtn1Click() {
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz rozpocząć nowy rok szkolny?")) != AnswerFirst) return;
    // The previous year's file must hold the year as it was: when it cannot
    // be saved (its message has been shown) the new year does not start.
    if (saveCurrent_ && !saveCurrent_()) return;
    BitBtn1->hide();
    BitBtn2->hide();
    BitBtn3->hide();
    Page1->hide();
    Panel1->show();
    // The button just clicked is hidden now, so the keyboard focus moves to the one that closes
    // this page.
    BitBtn4->setFocus();
}

void Tnowyrok::reject() {
    // isVisibleTo ignores whether the dialog itself is on the screen, so it tells which page is
    // current even while the window is hidden. Accepting here lets a caller that tests the
    // dialog's result still go on with the new year.
    if (Panel1->isVisibleTo(this)) {
        accept();
        return;
    }
    FramedDialog::reject();
}

void Tnowyrok::BitBtn3Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Zapisz nowy rok szkolny jako ...");
    request.filter = QStringLiteral("Plik programu QUIB (*.fpl)");
    request.folder = NewYearFilePath;
    request.defaultSuffix = QStringLiteral("fpl");
    // The chosen path is stored below without a look at the disk, so the question about an
    // existing file is left to the file dialog.
    request.confirmOverwrite = true;
    const QString chosen = GetSaveFileName(request);
    // Cancelled: the earlier path and its label stay.
    if (chosen.isEmpty()) return;
    NewYearFilePath = QDir::toNativeSeparators(chosen);
    ShowPathLabel();
}

// Hiding Page1 does not change its check boxes, so both choices can still be read after the page
// swap.
bool Tnowyrok::AddSeniorityChosen() const { return CheckBox3->isChecked(); }

bool Tnowyrok::ClearPlanChosen() const { return CheckBox4->isChecked(); }

} // namespace quib
