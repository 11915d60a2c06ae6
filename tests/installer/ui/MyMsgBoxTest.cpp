// The word-wrapping message box on screen: a long message stays inside the
// box above its buttons, and Return gives the answer the caller chose.

#include "installer/ui/TMy.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace installer {
namespace {

// Values copied out of the box while it is on screen, so that a test can compare them after MyMsg
// has returned. An empty defaultCaption means that no button was the default, an empty cutButtons
// that every caption fitted.
struct Shown {
    QRect label;
    int lines = 0;
    int buttonsTop = 0;
    QSize client;
    QString defaultCaption;
    QStringList cutButtons; // captions wider than their buttons
};

// Shows the box, notes its layout, then presses Return.
std::pair<Shown, int> ShowAndPressReturn(TMy& box, const QString& text, int style, int defaultResult)
{
    Shown shown;
    // The timer is queued before MyMsg is called and fires once the box's own event loop runs, so
    // the lambda sees the box laid out. It holds references to this function's locals and must
    // therefore run before MyMsg returns.
    QTimer::singleShot(0, qApp, [&] {
        shown.label = box.Label1->geometry();
        // Counts only the breaks written into the text: two newlines make three lines, an empty
        // text one. Lines that the label would wrap by itself are not counted.
        shown.lines = int(box.Label1->text().count(QLatin1Char('\n'))) + 1;
        // The first button stands for the whole row. With no buttons the box's height serves as
        // the limit that the label must stay above.
        shown.buttonsTop = box.buttons.isEmpty() ? box.height() : box.buttons.first()->geometry().top();
        shown.client = box.size();
        for (QPushButton* b : box.buttons) {
            if (b->isDefault())
                shown.defaultCaption = b->text();
            if (b->sizeHint().width() > b->width())
                shown.cutButtons.append(b->text());
        }
        // The key goes where a user's would, to the focused widget, and to the box itself when
        // nothing has the focus.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
        QTest::keyClick(focus, Qt::Key_Return);
    });
    const int result = box.MyMsg(text, style, defaultResult);
    return {shown, result};
}

TEST(MyMsgBoxTest, TheStandardMessageBreaksNoPathThatFitsALine)
{
    TMy box;
    WidgetMessages messages(box);
    // The spaces around the hyphen are places where a plain word wrap could split the path.
    const QString folder = QStringLiteral("/opt/Quib - Dorvanta");
    const QString text = QStringLiteral("Usuwanie programu zostało zakończone. Folder „") + folder
        + QStringLiteral("” pozostał, ponieważ są w nim zachowane foldery z danymi: „") + folder
        + QStringLiteral("/Dokumenty”, „") + folder + QStringLiteral("/Mapy”, „") + folder + QStringLiteral("/wzory”.");
    // Filled by the timer while the message is open, and judged after showInstallerMessage has
    // returned.
    QStringList lines;
    QTimer::singleShot(0, qApp, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        // Qt gives the text label of a QMessageBox this object name.
        const QLabel* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // As the label lays it out: its line breaks are line separators.
        QString shownText = label->text();
        // QTextLayout breaks at a line separator but not at a newline. One character replaces one,
        // so the positions used below still match the text.
        shownText.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(shownText, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each line starts where the one before ended, so its width must be set before its length
        // is read. An invalid line means that the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            lines.append(shownText.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        shown->accept();
    });
    messages.showInstallerMessage(QStringLiteral("Instalator"), text);
    // The message as a whole has four opening and four closing quotes, so on a single line the
    // check below would hold without proving anything. A path split over two lines leaves an
    // opening quote without its closing one.
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_EQ(line.count(QStringLiteral("„")), line.count(QStringLiteral("”"))) << line.toStdString();
}

// A path as deep as 3,990 bytes: both boxes fit the screen and show the
// whole question, its start, its path shortened in the middle and its end.
TEST(MyMsgBoxTest, AVeryLongPathLeavesEveryBoxInsideTheScreen)
{
    QString path = QStringLiteral("/home/ania/Programy \"szkolne\"");
    // The path is plain ASCII, so its size in characters is also its size in bytes. The program's
    // folder name is added after the loop and takes it beyond 3,990.
    for (int i = 0; path.size() < 3990; ++i)
        path += QStringLiteral("/Folder nr ") + QString::number(i);
    path += QStringLiteral("/Quib - Dorvanta");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TMy box;
    WidgetMessages messages(box);
    QRect shownGeometry;
    QString shownText;
    QTimer::singleShot(0, qApp, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        shownGeometry = shown->frameGeometry();
        shownText = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        shown->accept();
    });
    messages.showInstallerMessage(QStringLiteral("Instalator"),
                                  QStringLiteral("Usuwanie programu zostało zakończone, ale folder „") + path
                                      + QStringLiteral("” pozostał: niektórych plików nie udało się usunąć."));
    EXPECT_TRUE(screen.contains(shownGeometry)) << shownGeometry.width() << "x" << shownGeometry.height();
    // Word joiners, no-break spaces and line breaks would defeat the plain comparisons below, so
    // the text is brought back to ordinary spaces first.
    shownText.remove(QChar(0x2060)).replace(QChar(0x00A0), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Usuwanie programu"))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(QStringLiteral("/home/ania/")));
    // The ellipsis shows that the path was shortened, while the checks around it show that the
    // sentence kept both its ends.
    EXPECT_TRUE(shownText.contains(QStringLiteral("…")));
    EXPECT_TRUE(shownText.endsWith(QStringLiteral("nie udało się usunąć."))) << shownText.toStdString();

    // The question names the long path three times, so it runs to about 12,000 characters before
    // any shortening.
    const QString question = QStringLiteral("Czy usunąć również foldery z danymi, razem ze wszystkim, co w nich zapisano: „")
        + path + QStringLiteral("/Dokumenty”, „") + path + QStringLiteral("/Mapy”, „") + path + QStringLiteral("/wzory”?");
    QRect boxGeometry;
    QString label;
    QTimer::singleShot(0, qApp, [&] {
        boxGeometry = box.frameGeometry();
        label = box.Label1->text();
        // Escape only closes the box here: the answer is not looked at, just the geometry and the
        // text noted before.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    box.MyMsg(question, 1, ResultNo);
    EXPECT_TRUE(screen.contains(boxGeometry)) << boxGeometry.width() << "x" << boxGeometry.height();
    EXPECT_TRUE(label.startsWith(QStringLiteral("Czy usunąć")));
    EXPECT_TRUE(label.endsWith(QStringLiteral("wzory”?"))) << label.toStdString();
}

TEST(MyMsgBoxTest, ALongMessageStartsInsideTheBoxAboveItsButtons)
{
    TMy box;
    const QString text = QStringLiteral(
        "Czy usunąć również foldery z danymi, razem ze wszystkim, co w nich zapisano: "
        "„/home/ania/Programy szkolne/Quib - Dorvanta/Dokumenty”, „/home/ania/Programy szkolne/Quib - Dorvanta/Mapy”, "
        "„/home/ania/Programy szkolne/Quib - Dorvanta/wzory”?");
    // ResultNo as the default puts Return on the second button, so a careless key press deletes
    // nothing.
    const auto [shown, result] = ShowAndPressReturn(box, text, 1, ResultNo);
    // Each path stands whole on a line of its own.
    ASSERT_GE(shown.lines, 4);
    EXPECT_GE(shown.label.top(), 0);
    EXPECT_LE(shown.label.bottom(), shown.buttonsTop);
    // At least 25 pixels must remain between the buttons' top and the lower edge, so a taller text
    // may not push the buttons out of the box.
    EXPECT_LE(shown.buttonsTop + 25, shown.client.height());
    // Every line of the text fits the label's height.
    EXPECT_GE(shown.label.height(), shown.lines * box.fontMetrics().height());
    // Return keeps: the default is the answer the caller chose.
    EXPECT_EQ(shown.defaultCaption, QStringLiteral("&Nie"));
    EXPECT_EQ(result, ResultNo);
}

TEST(MyMsgBoxTest, AShortMessageKeepsTheBoxAndReturnTakesTheFirstButton)
{
    TMy box;
    // ResultNone names no default, which leaves it with the first button.
    const auto [shown, result] = ShowAndPressReturn(box, QStringLiteral("Krótko."), 1, ResultNone);
    EXPECT_EQ(shown.lines, 1);
    // The fixed measures of a one-line box: 83 high with its buttons at 52, and the label centred
    // at 24, give or take one pixel.
    EXPECT_EQ(shown.client.height(), 83);
    EXPECT_EQ(shown.buttonsTop, 52);
    EXPECT_NEAR(shown.label.center().y(), 24, 1);
    EXPECT_EQ(shown.defaultCaption, QStringLiteral("&Tak"));
    EXPECT_EQ(result, ResultYes);
}

TEST(MyMsgBoxTest, EveryButtonShowsItsCaptionWhole)
{
    TMy box;
    // One box is shown for every style in turn, and the style is printed when a check fails.
    for (int style : {0, 1, 2, 3, 5}) {
        const auto [shown, result] = ShowAndPressReturn(box, QStringLiteral("Pytanie?"), style, ResultNone);
        EXPECT_EQ(shown.cutButtons, QStringList()) << style;
        // Return has to give a real answer in each style, even though the caller chose no default.
        EXPECT_NE(result, ResultNone) << style;
    }
}

} // namespace
} // namespace installer
