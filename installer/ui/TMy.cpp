#include "installer/ui/TMy.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace installer {
namespace {

// Between the box's edges, the text and the buttons.
constexpr int MyMsgMargin = 8;

// A line no rule of line breaking finds a place in: no-break spaces, and a
// word joiner between any two characters; both are invisible.
QString Unbreakable(const QString& line)
{
    QString out;
    for (const QChar c : line) {
        if (!out.isEmpty() && !c.isLowSurrogate())
            out += QChar(0x2060);
        out += c == QLatin1Char(' ') ? QChar(0x00A0) : c;
    }
    return out;
}

} // namespace

TMy::TMy()
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setGeometry(12, 8, 32, 32);
    Edit1 = new QLineEdit(this);
}

int TMy::MyMsg(const QString& text, int style, int defaultResult)
{
    const QFontMetrics metrics(font());
    const MyMsgLayout layout = LayoutMyMsg(text, style, [&](const QString& line) { return metrics.horizontalAdvance(line); });
    qDeleteAll(buttons);
    buttons.clear();
    Edit1->clear();
    setWindowTitle(layout.caption);
    Label1->setText(layout.lines.join(QLatin1Char('\n')));
    Image1->setVisible(layout.showIcon);
    Edit1->setVisible(layout.showEdit);

    const int left = layout.showIcon ? 56 : 12;
    Label1->adjustSize();
    const int labelWidth = std::max(Label1->width(), 180);
    // The buttons are as wide as their widest caption needs.
    int buttonWidth = 90;
    for (const MyMsgButton& b : layout.buttons)
        buttonWidth = std::max(buttonWidth, QPushButton(b.caption).sizeHint().width());
    const int total = int(layout.buttons.size()) * (buttonWidth + 8) - 8;
    const int clientWidth = std::max({left + labelWidth + 12, 260, total + 24});
    // A short message sits centred on its line; a long one would reach above
    // the box's top edge that way, so it starts at the top and the box grows.
    const int labelHeight = Label1->height();
    const int labelTop = std::max(MyMsgMargin, layout.labelCentreY - labelHeight / 2);
    Label1->setGeometry(left, labelTop, labelWidth, labelHeight);
    int stripTop = std::max(layout.buttonStripTop, labelTop + labelHeight + MyMsgMargin);
    int clientHeight = stripTop + (layout.clientHeight - layout.buttonStripTop);
    if (layout.showEdit) {
        Edit1->setGeometry(left, stripTop, labelWidth, 22);
        stripTop += 30;
        clientHeight += 30;
    }
    int x = (clientWidth - total) / 2;
    for (const MyMsgButton& b : layout.buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setGeometry(x, stripTop, buttonWidth, 25);
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        button->show();
        buttons.append(button);
        x += buttonWidth + 8;
    }
    QPushButton* defaultButton = buttons.isEmpty() ? nullptr : buttons.first();
    for (int i = 0; i < buttons.size(); ++i)
        if (layout.buttons[i].result == defaultResult)
            defaultButton = buttons[i];
    if (defaultButton) {
        // Focus too: a focused button would otherwise take Return for itself.
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }
    setFixedSize(clientWidth, clientHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    return exec();
}

WidgetMessages::WidgetMessages(TMy& my)
    : m_my(my)
{
}

int WidgetMessages::showInstallerMessage(const QString& title, const QString& message)
{
    // Laid out here, narrower than the box would wrap it, so that it fits
    // the screen: a path too long for a line wraps at its separators, and
    // the lines are held together so that the box breaks them nowhere else.
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 800;
    const int lineWidth = std::max(200, std::min(screenWidth / 2, 500) - 80);
    QStringList lines = WrapMessage(message, [&](const QString& line) { return metrics.horizontalAdvance(line); },
                                    lineWidth);
    for (QString& line : lines)
        line = Unbreakable(line);
    QMessageBox box(QMessageBox::Question, title, lines.join(QLatin1Char('\n')));
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(QApplication::windowIcon().pixmap(32, 32));
    if (QApplication::windowIcon().isNull())
        box.setIcon(QMessageBox::Information);
    box.addButton(QStringLiteral("&Ok"), QMessageBox::AcceptRole);
    box.exec();
    return ResultOk;
}

void WidgetMessages::showPlainMessage(const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), message);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

int WidgetMessages::myMsg(const QString& text, int style, int defaultResult)
{
    return m_my.MyMsg(text, style, defaultResult);
}

} // namespace installer
