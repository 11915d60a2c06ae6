#pragma once
// The installer's splash and its full-screen backdrop.

#include <QWidget>

class QLabel;

namespace installer {

class TStart : public QWidget {
    Q_OBJECT
public:
    TStart();
};

class Tmain : public QWidget {
    Q_OBJECT
public:
    Tmain();
    QString Mode;      // "FULL" install, "USUN" uninstall
    quint8 Finished = 0;
    bool closedByUser() const { return m_closed; }

Q_SIGNALS:
    // The backdrop closed: the application ends, open modal boxes return.
    void backdropClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closed = false;
};

// The colour of the backdrop's band line c of n (from the bottom), as the
// fade to the target colour paints it.
QColor BackdropLineColour(int c, int n);

} // namespace installer
