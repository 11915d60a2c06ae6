#pragma once
// "Właściwości pola": the modal dialog in which one field of the serial
// document, or a whole group of selected fields, is given its position,
// size, alignment, condition, kinds, texts, data sources and fonts. It only
// shows and reads a SerialFieldForm; the field itself is changed by the core.

#include "printing/SerialDesigner.h"
#include "school/ui/FramedDialog.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace quib {

// A white rectangle that stands for a hidden editor; a click reveals it.
class ClickShape : public QFrame {
    Q_OBJECT
public:
    explicit ClickShape(const char* name, QWidget* parent = nullptr);
Q_SIGNALS:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// "Widok pomocniczy dla krawędzi pola": which edge the horizontal position measures.
class FieldEdgeGuide : public QWidget {
public:
    explicit FieldEdgeGuide(QWidget* parent = nullptr);
    void SetAlignment(int alignment); // -1: no alignment chosen
    int Alignment() const { return alignment_; }
    QSize sizeHint() const override { return {180, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int alignment_ = DocAlignLeft;
};

class Tseryjna : public FramedDialog {
    Q_OBJECT
public:
    // subjectItems: the items of both subject choosers.
    explicit Tseryjna(const QStringList& subjectItems, QWidget* parent = nullptr);

    // Fills the controls; `modifying` chooses the title.
    void SetForm(const SerialFieldForm& form, bool modifying);
    // What the controls hold now.
    SerialFieldForm Form() const;

    // --- "Położenie i rozmiar" ---
    QTabWidget* PageControl3 = nullptr; // the two tabs
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;           // the horizontal position's label
    QSpinBox* SpinEdit2 = nullptr;
    ClickShape* Shape4 = nullptr;
    QFrame* Panel4 = nullptr;
    QSpinBox* SpinEdit4 = nullptr;
    ClickShape* Shape5 = nullptr;
    QFrame* Panel1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    ClickShape* Shape3 = nullptr;
    QFrame* Panel3 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    ClickShape* Shape6 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QToolButton* SpeedButton16 = nullptr; // left
    QToolButton* SpeedButton17 = nullptr; // centre
    QToolButton* SpeedButton18 = nullptr; // right
    FieldEdgeGuide* Guide = nullptr;
    QLabel* GuideUnavailable = nullptr;
    QFrame* Panel10 = nullptr;
    QFrame* Panel11 = nullptr;
    QSpinBox* SpinEdit5 = nullptr;
    ClickShape* Shape7 = nullptr;
    QLabel* HelpArea = nullptr;

    // --- "Rodzaj tekstu oraz linii" ---
    QComboBox* ComboBox1 = nullptr; // "Warunek"
    QLabel* LabelMet = nullptr;
    QWidget* NotMetPart = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QToolButton* SpeedButton11 = nullptr; // met: horizontal
    QToolButton* SpeedButton1 = nullptr;  // met: diagonal
    QToolButton* SpeedButton2 = nullptr;  // not met: horizontal
    QToolButton* SpeedButton3 = nullptr;  // not met: diagonal
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QFrame* Panel6 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QFrame* Panel7 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* BitBtn3 = nullptr;  // met "Czcionka", fixed text
    QPushButton* BitBtn6 = nullptr;  // met "Czcionka", student data
    QPushButton* BitBtn4 = nullptr;  // not met "Czcionka", fixed text
    QPushButton* BitBtn7 = nullptr;  // not met "Czcionka", student data
    QPushButton* BitBtn8 = nullptr;  // met "Ustaw domyślną czcionkę"
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn9 = nullptr;  // not met "Ustaw domyślną czcionkę"
    QPushButton* BitBtn11 = nullptr;
    QFrame* Panel9 = nullptr;
    QPushButton* BitBtn12 = nullptr; // "Modyfikuj całą grupę"

    QPushButton* BitBtn1 = nullptr; // "Ok"
    QPushButton* BitBtn2 = nullptr; // "Anuluj"

private:
    void AlignmentClick(int alignment);
    void ShowAlignment();
    void SizeEdited(bool widthOrHorizontal);
    void SetCaptionBlack(bool black);
    void Reveal(QWidget* editor, ClickShape* shape, bool& shown);
    void ConditionChange();
    void SourceChange();
    void LineStyleClick(QToolButton* down, QToolButton* up);
    void FontClick(bool met);
    void DefaultFontClick(bool met);

    SerialFieldForm form_; // what no control holds: fonts, flags, what is revealed
};

// The font dialog of a field's branch: only colour and effects change, face
// and size stay the document's.
class TCzcionkaPola : public FramedDialog {
    Q_OBJECT
public:
    TCzcionkaPola(const Tczcionka& font, QWidget* parent = nullptr);
    Tczcionka Font() const;

    QComboBox* StyleBox = nullptr;  // "Styl czcionki"
    QCheckBox* StrikeOutBox = nullptr;
    QCheckBox* UnderlineBox = nullptr;
    QComboBox* ColourBox = nullptr; // "Kolor"
    QLabel* Sample = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void ShowSample();
    Tczcionka font_;
};

} // namespace quib
