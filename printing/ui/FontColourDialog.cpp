/*
 * Lets the user choose a font and one of a set of named colours, and hands both back as a
 * FontChoice. The constructor embeds Qt's font chooser without its buttons, preset from the font
 * given, and adds a colour box and its own two buttons. Both the chooser and the buttons end the
 * dialog through accept or reject. Choice then reads the widgets, so it reflects whatever they
 * show at the time of the call.
 */
#include "printing/ui/FontColourDialog.h"

#include "platform/PrintFonts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

const std::array<NamedColour, 16> FontColours = {{
    {"Czarny", 0x000000},    {"Bordowy", 0x000080},   {"Zielony", 0x008000},   {"Oliwkowy", 0x008080},
    {"Granatowy", 0x800000}, {"Purpurowy", 0x800080}, {"Morski", 0x808000},    {"Szary", 0x808080},
    {"Srebrny", 0xC0C0C0},   {"Czerwony", 0x0000FF},  {"Limonowy", 0x00FF00},  {"Żółty", 0x00FFFF},
    {"Niebieski", 0xFF0000}, {"Fuksja", 0xFF00FF},    {"Akwamaryna", 0xFFFF00}, {"Biały", 0xFFFFFF},
}};

namespace {

QIcon Swatch(qint32 colour)
{
    QPixmap swatch(16, 12);
    // Red sits in the lowest byte and blue in the third: 0x000080 gives red 128, green 0, blue 0,
    // the dark red named Bordowy.
    swatch.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return QIcon(swatch);
}

} // namespace

void FillFontColourBox(QComboBox* box, qint32 colour)
{
    // -1 means that no named colour matches. The colour is then added as an extra entry, so the
    // box can always show the font's present colour and Choice returns it unchanged.
    int current = -1;
    for (const NamedColour& c : FontColours) {
        box->addItem(Swatch(c.Colour), QString::fromUtf8(c.Name), c.Colour);
        if (c.Colour == colour)
            current = box->count() - 1;
    }
    if (current < 0) {
        box->addItem(Swatch(colour), QStringLiteral("Niestandardowy"), colour);
        current = box->count() - 1;
    }
    box->setCurrentIndex(current);
}

FontColourDialog::FontColourDialog(const FontChoice& font, QWidget* parent)
    : FramedDialog(parent)
    , initial_(font)
{
    setObjectName(QStringLiteral("CzcionkaKolor"));
    setWindowTitle(QStringLiteral("Czcionka"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, DragStripHeight + 4, 10, 10);

    // Qt's chooser as a part of this window; its own buttons are ours.
    FontBox = new QFontDialog(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    FontBox->setWindowFlags(Qt::Widget);
    // Shows the family that ServingFontFamily returns for the face, which may differ from the
    // stored name; Choice allows for that. The size is raised to at least 1, as Qt takes only
    // positive point sizes.
    QFont shown(ServingFontFamily(font.Face), std::max(1, font.Size));
    shown.setBold((font.Style & FontBold) != 0);
    shown.setItalic((font.Style & FontItalic) != 0);
    shown.setUnderline((font.Style & FontUnderline) != 0);
    shown.setStrikeOut((font.Style & FontStrikeOut) != 0);
    // The chooser looks the style up by name; without the family's own name
    // for it ("Regular", not "Normal") it falls back to the family's first.
    for (const QString& style : QFontDatabase::styles(shown.family())) {
        if (QFontDatabase::bold(shown.family(), style) == shown.bold()
            && QFontDatabase::italic(shown.family(), style) == shown.italic()) {
            shown.setStyleName(style);
            break;
        }
    }
    FontBox->setCurrentFont(shown);
    layout->addWidget(FontBox);
    // Enter and Esc in the chooser would end the chooser alone: they end
    // this dialog.
    FontBox->installEventFilter(this);
    connect(FontBox, &QDialog::accepted, this, &QDialog::accept);
    connect(FontBox, &QDialog::rejected, this, &QDialog::reject);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("Kolor:"), this);
    ColourBox = new QComboBox(this);
    ColourBox->setObjectName(QStringLiteral("ComboBox_kolor"));
    FillFontColourBox(ColourBox, qint32(font.Colour));
    colourLabel->setBuddy(ColourBox);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(ColourBox);
    colourRow->addStretch(1);
    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    OkButton->setObjectName(QStringLiteral("Button_ok"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Anuluj"), this);
    CancelButton->setObjectName(QStringLiteral("Button_anuluj"));
    colourRow->addWidget(OkButton);
    colourRow->addWidget(CancelButton);
    layout->addLayout(colourRow);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool FontColourDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FontBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad arrives with KeypadModifier set, so that bit is masked out
        // before checking that no modifier is held.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            accept();
            return true;
        }
    }
    // Every other event goes on to the base class, so Esc still reaches the chooser and comes back
    // through its rejected signal.
    return FramedDialog::eventFilter(watched, event);
}

FontChoice FontColourDialog::Choice() const
{
    const QFont f = FontBox->currentFont();
    // If the family is still the one shown for the initial face, the initial name is returned;
    // otherwise merely pressing Ok would replace it with the serving family's name.
    FontChoice c;
    // The face the printouts were drawn with, left as it was, keeps its name.
    c.Face = f.family().compare(ServingFontFamily(initial_.Face), Qt::CaseInsensitive) == 0 ? initial_.Face
                                                                                            : f.family();
    // pointSize is -1 for a font sized in pixels, so the lower bound keeps the result usable.
    c.Size = std::max(1, f.pointSize());
    c.Style = (f.italic() ? FontItalic : 0) | (f.bold() ? FontBold : 0) | (f.strikeOut() ? FontStrikeOut : 0)
        | (f.underline() ? FontUnderline : 0);
    c.Colour = ColourRef(ColourBox->currentData().toInt());
    return c;
}

} // namespace quib
