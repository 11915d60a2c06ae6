/*
 * Drives four kinds of text-taking control in two kinds of top-level window, eight combinations in
 * all, and compares the control's text before and after each group of keys. One table supplies a
 * maker and a text reader for each control, the other makes the windows, and the nested loop joins
 * them with a button that claims Alt+D. InstallKeyGate() is called once, before the windows are
 * made. Keys are sent to the window, not to the control, so the control must hold the focus before
 * the first one. The plain typing at the end is measured against the text that the Alt keys left
 * unchanged.
 */
#include "school/ui/KeyGate.h"

#include "school/ui/FramedDialog.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quib {
namespace {

// Alt with a letter that no control claims types nothing, in any control
// that takes text, in a dialog of the program's frame and in a plain
// window alike; the letter a button claims still presses the button, and
// letters without Alt, Polish ones among them (AltGr is no Alt), type.
TEST(KeyGateTest, AltWithALetterTypesNothingAndClaimedLettersStillAct)
{
    struct Control {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        // Casts to the type that `make` of the same row returns, so the two must be changed
        // together.
        std::function<QString(QWidget*)> text;
    };
    const Control controls[] = {
        {"line edit", [](QWidget* p) { return new QLineEdit(QStringLiteral("Jan"), p); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
        {"text edit", [](QWidget* p) { return new QPlainTextEdit(QStringLiteral("Jan"), p); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"editable list",
         [](QWidget* p) {
             auto* box = new QComboBox(p);
             box->setEditable(true);
             box->setEditText(QStringLiteral("Jan"));
             return box;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
        {"number field",
         [](QWidget* p) {
             auto* box = new QSpinBox(p);
             box->setRange(0, 999);
             // Two digits within 0 to 999 leave room for one more wherever the cursor stands: 712,
             // 172 and 127 are all accepted.
             box->setValue(12);
             return box;
         },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); }},
    };
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Window windows[] = {
        {"framed dialog", [] { return std::make_unique<FramedDialog>(); }},
        {"plain window", [] { return std::make_unique<QWidget>(); }},
    };
    InstallKeyGate();
    for (const Window& w : windows)
        for (const Control& c : controls) {
            std::unique_ptr<QWidget> window = w.make();
            auto* layout = new QVBoxLayout(window.get());
            QWidget* control = c.make(window.get());
            auto* button = new QPushButton(QStringLiteral("&Dodaj"), window.get());
            int pressed = 0;
            QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
            layout->addWidget(control);
            layout->addWidget(button);
            window->show();
            window->activateWindow();
            control->setFocus();
            // A key sent before the focus has arrived would miss the control, and the unchanged
            // text would then prove nothing.
            ASSERT_TRUE(test::WaitUntil([&] { return control->hasFocus(); })) << w.name << ", " << c.name;
            const QString before = c.text(control);
            const std::string where = std::string(w.name) + ", " + c.name;

            test::SendWindowKeyClick(window.get(), Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
            test::SendWindowKeyClick(window.get(), Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
            test::SendWindowKeyClick(window.get(), Qt::Key_5, Qt::AltModifier, QStringLiteral("5"));
            test::SendWindowKeyClick(window.get(), Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("X"));
            EXPECT_EQ(c.text(control), before) << where;
            test::SendWindowKeyClick(window.get(), Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
            // The click follows a short show of the press, so the count is waited for. Exactly one
            // press also shows that the earlier Alt keys did not reach the button.
            EXPECT_TRUE(test::WaitUntil([&] { return pressed == 1; }, 1000)) << where << ": Alt+D is the button's";
            EXPECT_EQ(c.text(control), before) << where;

            // Gives the keyboard back to the control, whatever the button's press did to the
            // focus.
            control->setFocus();
            test::SendWindowKeyClick(window.get(), Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
            const QString typed = c.text(control);
            EXPECT_EQ(typed.size(), before.size() + 1) << where << ": a digit without Alt types";
            EXPECT_TRUE(typed.contains(QLatin1Char('7'))) << where;
            // A number field takes no letters, so the AltGr check is for the other three controls.
            if (!qobject_cast<QSpinBox*>(control)) {
                test::SendWindowKeyClick(window.get(), Qt::Key_unknown, Qt::GroupSwitchModifier, QStringLiteral("ą"));
                EXPECT_TRUE(c.text(control).contains(QStringLiteral("ą"))) << where << ": AltGr's letters type";
            }
        }
}

} // namespace
} // namespace quib
