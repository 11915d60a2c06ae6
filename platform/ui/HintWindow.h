#pragma once
// The program's hint window: the hint text word-wrapped on the pale hint
// colour, indented 22 pixels to make room for a small icon at its left, shown
// almost at once and for up to 55 seconds. It takes the place of every
// widget's tooltip.

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QApplication;
class QFontMetrics;

namespace quib {

inline constexpr QRgb HintColour = 0xF3FFEA;  // pale green
inline constexpr int HintPauseMs = 10;        // before a hint shows
inline constexpr int HintHidePauseMs = 55000; // how long it stays
inline constexpr int HintMaxTextWidth = 300;  // the width a hint's text wraps at

class HintWindow : public QWidget {
    Q_OBJECT
public:
    explicit HintWindow(QWidget* parent = nullptr);
    ~HintWindow() override;

    // The window's size for a text: the word-wrapped text's rectangle within
    // maxWidth, 26 pixels wider and 3 higher (2 above the text, 1 for the
    // frame below it, so the descenders of the last line show whole).
    static QSize CalcHintRect(const QFontMetrics& metrics, const QString& text, int maxWidth);

    void ShowHint(const QString& text, const QPoint& globalPos, QWidget* source);
    void HideHint();
    QString Text() const { return text_; }
    QWidget* Source() const { return source_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QPointer<QWidget> source_;
    QTimer hideTimer_;
};

// The 16 x 18 picture at the hint's left; white pixels are transparent.
QPixmap HintIcon();

// Hint timing and colour for the whole application, and the hint window in
// place of the tooltips. The hint window lives as long as the application.
void InstallHintWindow(QApplication& app);
// The installed hint window, or nullptr.
HintWindow* CurrentHintWindow();

} // namespace quib
