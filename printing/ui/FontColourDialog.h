#pragma once
// The font dialog of the print font and of the document font: Qt's font
// chooser (face, style, size, effects) with the colour list of the
// original's standard font dialog beside it. It opens on the face the
// printouts are drawn with, and a face left as it was keeps the name it is
// stored under ("Times New Roman", served here by another family).

#include "platform/PageCanvas.h"
#include "school/ui/FramedDialog.h"

#include <QString>

#include <array>

class QComboBox;
class QFontDialog;
class QPushButton;

namespace quib {

// The colours of the standard font dialog, as Windows colour references.
struct NamedColour {
    const char* Name;
    qint32 Colour;
};
extern const std::array<NamedColour, 16> FontColours;

// Fills a colour list with FontColours and selects `colour`; a colour of
// its own is added as "Niestandardowy" so that it stays choosable.
void FillFontColourBox(QComboBox* box, qint32 colour);

struct FontChoice {
    QString Face;
    int Size = 9; // points
    int Style = 0; // FontItalic | FontBold | FontStrikeOut | FontUnderline
    ColourRef Colour = ColourBlack;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

class FontColourDialog : public FramedDialog {
    Q_OBJECT
public:
    explicit FontColourDialog(const FontChoice& font, QWidget* parent = nullptr);

    // What the controls say now.
    FontChoice Choice() const;

    QFontDialog* FontBox = nullptr; // face, style, size and effects
    QComboBox* ColourBox = nullptr; // "Kolor:"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FontChoice initial_;
};

} // namespace quib
