#pragma once
// The frame every dialog and tool window of the program shares: no system
// caption, a 2-pixel dark frame, a grey rounded strip with the window's title,
// dragging by the top 30 pixels, the application colour as background and
// Esc (on release) closing the dialog as cancelled.

#include <QColor>
#include <QDialog>
#include <QFlags>
#include <QPoint>

namespace quib {

// The program's background colour: the system's button-face colour.
QColor ApplicationColour();

class FramedDialog : public QDialog {
    Q_OBJECT
public:
    // The exceptions some windows make to the convention.
    enum Option {
        NoOptions = 0,
        NoEscape = 1,     // Esc does not close the window
        NoTitleStrip = 2, // no grey strip, no title
        NoDragStrip = 4,  // a press in the top area does not move the window
        // The strip moves the window itself, never through the window
        // manager: a move the manager runs for a tool window beside the main
        // window left the main window's shortcuts dead until the next click.
        DragWithoutWindowManager = 8,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit FramedDialog(QWidget* parent = nullptr, Options options = NoOptions);

    Options FrameOptions() const { return options_; }

    static constexpr int DragStripHeight = 30;
    static constexpr int FramePenWidth = 2;
    static constexpr QRgb FrameColour = 0x3A3A3A;
    static constexpr QRgb StripColour = 0x808080;

protected:
    // Whether a press at this point (client coordinates) starts moving the
    // window; by default the top 30 pixels. Windows with other rules override it.
    virtual bool InDragArea(const QPoint& pos) const;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Options options_;
    bool dragging_ = false;
    bool escapePressed_ = false;
    QPoint dragOffset_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FramedDialog::Options)

} // namespace quib
