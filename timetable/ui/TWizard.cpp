/*
 * Builds the timetable wizard's criteria dialog with fixed pixel geometry and moves a
 * WizardOptions value between its controls and the stored settings. Each showing requested by the
 * program loads the settings into the controls, so edits left over from a cancelled showing are
 * dropped. The start button stores what the controls show and then accepts; the cancel button
 * rejects without storing. No planning is done here, and a help click is only passed on as a
 * signal.
 */
#include "timetable/ui/TWizard.h"

#include "school/SchoolNames.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace quib {
namespace {

constexpr int DialogWidth = 560;
constexpr int Left = 16;

} // namespace

TWizard::TWizard(QWidget* parent)
    : FramedDialog(parent, NoEscape)
{
    setObjectName(QStringLiteral("Wizard"));
    setWindowTitle(QStringLiteral("Kreator planu lekcji"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // The labels have the dialog as parent, which deletes them with itself. Captions are decoded
    // from UTF-8 because they contain Polish letters.
    auto label = [this](const char* text, int x, int y, int w, int h) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(x, y, w, h);
        return l;
    };
    QLabel* hello = label("Witaj ...", Left, 34, DialogWidth - 2 * Left, 22);
    QFont big = font();
    big.setPointSize(12);
    big.setBold(true);
    hello->setFont(big);
    label("Kreator planu lekcji pomoże Ci rozplanować zajęcia według Twoich potrzeb. ", Left, 58,
          DialogWidth - 2 * Left, 16);
    QLabel* explanation = label("Kreator wstawia w wolne godziny klas przedmioty, które nie zostały jeszcze\n"
                                "rozplanowane, i dobiera do każdej lekcji nauczyciela oraz salę według\n"
                                "podanych kryteriów. Godziny, dla których nic nie pasuje, pozostają puste.",
                                Left, 76, DialogWidth - 2 * Left, 48);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label("Określ kryteria i naciśnij przycisk Rozpocznij.", Left, 128, DialogWidth - 2 * Left, 16);

    // Running top edge of the next control. spin captures it by reference and moves it down 28
    // pixels per row, so the three boxes sit at 154, 182 and 210 and y ends at 238. A row added
    // here pushes everything below it down and makes the dialog taller.
    int y = 154;
    auto spin = [&](const char* name, const char* caption, int low, int high) {
        label(caption, Left, y, 360, 22);
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // QSpinBox clamps later setValue calls to this range, so a stored value outside it is
        // shown, and saved again, as the nearest limit.
        box->setRange(low, high);
        box->setGeometry(Left + 370, y, 60, 22);
        y += 28;
        return box;
    };
    SpinEdit1 = spin("SpinEdit1", "Zajęcia mogą się zaczynać najpóźniej:", 0, WizardLatestStartMax);
    SpinEdit2 = spin("SpinEdit2", "Maksymalna liczba godzin dziennie:", WizardMaxPerDayMin, WizardMaxPerDayMax);
    SpinEdit3 = spin("SpinEdit3", "Maksymalne przerwy pomiędzy lekcjami (okienka):", 0, WizardMaxGapsMax);

    auto check = [this](const char* name, const char* caption, int x, int yy, int w) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(x, yy, w, 20);
        return box;
    };
    y += 4;
    CheckBox1 = check("CheckBox1", "Przypisuj nauczyciela poza jego godzinami pracy", Left, y, 500);
    // The increment takes effect before check runs, so each box gets the moved position: 242 for
    // the first one, then 264, 286, 308 and 330.
    CheckBox2 = check("CheckBox2", "Przypisuj salę jeśli ma za małą pojemność", Left, y += 22, 500);
    CheckBox3 = check("CheckBox3", "Przypisuj nauczycieli posiadających odpowiednie kwalifikacje", Left, y += 22, 500);
    CheckBox4 = check("CheckBox4", "Przypisuj sale tylko przystosowane do prowadzenia zajęć", Left, y += 22, 500);
    CheckBox5 = check("CheckBox5", "Przed układaniem wyczyść plan lekcji", Left, y += 22, 500);

    y += 30;
    label("Dni tygodnia:", Left, y, 200, 18);
    y += 20;
    for (int i = 0; i < 7; ++i) {
        // Four days in the first row and three in the second: i = 5 gives column 1, row 1, so x =
        // 16 + 130 = 146, 22 pixels below the first row.
        const int column = i % 4, row = i / 4;
        // The byte arrays behind both constData() pointers live until the end of this full
        // expression, long enough for check to copy the texts. Splitting the call and keeping only
        // the pointers would leave them dangling.
        DayBoxes[size_t(i)] = check(QStringLiteral("CheckBox%1").arg(6 + i).toLatin1().constData(),
                                    DayName(i).toUtf8().constData(), Left + column * 130, y + row * 22, 125);
    }
    y += 2 * 22 + 20;

    // y is captured by value here, so it must have its final value before this line; all three
    // buttons share that row.
    auto button = [this, y](const char* name, const char* caption, int x) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 100, 27);
        // In a QDialog an auto-default button takes over Enter when it has focus. With that off,
        // the default button set below keeps it.
        b->setAutoDefault(false);
        return b;
    };
    // Buttons are placed from the right at a 110 pixel pitch: x = 224, 334 and 444. The last one
    // ends at 544, leaving the same 16 pixel margin as on the left.
    BitBtn1 = button("BitBtn1", "Rozpocznij", DialogWidth - 3 * 110 - Left + 10);
    BitBtn2 = button("BitBtn2", "Anuluj", DialogWidth - 2 * 110 - Left + 10);
    BitBtn3 = button("BitBtn3", "Pomoc", DialogWidth - 110 - Left + 10);
    BitBtn1->setDefault(true);
    BitBtn3->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TWizard::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TWizard::HelpWanted);

    setFixedSize(DialogWidth, y + 27 + 14);
}

void TWizard::OfferHelp() { BitBtn3->setEnabled(true); }

void TWizard::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading the settings then would throw away what the user has just entered.
    if (!event->spontaneous())
        FormShow();
    FramedDialog::showEvent(event);
}

void TWizard::FormShow()
{
    SetOptions(ReadWizardOptions());
}

WizardOptions TWizard::Options() const
{
    WizardOptions o;
    o.LatestStart = SpinEdit1->value();
    o.MaxPerDay = SpinEdit2->value();
    o.MaxGaps = SpinEdit3->value();
    o.AllowOutsideHours = CheckBox1->isChecked();
    o.AllowSmallRooms = CheckBox2->isChecked();
    o.QualifiedOnly = CheckBox3->isChecked();
    o.SuitableRoomsOnly = CheckBox4->isChecked();
    o.ClearFirst = CheckBox5->isChecked();
    // The loop is bounded by Days but also indexes DayBoxes, so Days must not grow beyond the
    // seven boxes.
    for (size_t i = 0; i < o.Days.size(); ++i)
        o.Days[i] = DayBoxes[i]->isChecked();
    return o;
}

void TWizard::SetOptions(const WizardOptions& o)
{
    SpinEdit1->setValue(o.LatestStart);
    SpinEdit2->setValue(o.MaxPerDay);
    SpinEdit3->setValue(o.MaxGaps);
    CheckBox1->setChecked(o.AllowOutsideHours);
    CheckBox2->setChecked(o.AllowSmallRooms);
    CheckBox3->setChecked(o.QualifiedOnly);
    CheckBox4->setChecked(o.SuitableRoomsOnly);
    CheckBox5->setChecked(o.ClearFirst);
    for (size_t i = 0; i < o.Days.size(); ++i)
        DayBoxes[i]->setChecked(o.Days[i]);
}

void TWizard::SaveOptions()
{
    SaveWizardOptions(Options());
}

void TWizard::BitBtn1Click()
{
    // Stored before accept(), so code that reacts to the accepted dialog can already read the new
    // criteria from the settings.
    SaveOptions();
    accept();
}

} // namespace quib
