// Qt's own texts (the standard dialogs, an edit's context menu) in Polish.
#include "platform/QtPolish.h"
#include "support/core/QtPrinters.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace quib {
namespace {

TEST(QtPolish, QtsOwnTextsSpeakPolish)
{
    QTranslator* translator = InstallQtPolish(*QCoreApplication::instance());
    // Fatal, because the lines below need a translator to look up and later delete.
    ASSERT_NE(translator, nullptr) << "Qt's Polish translation (qt6-translations-l10n) is not installed";
    const struct {
        const char* context;
        const char* english;
        const char* polish;
    } cases[] = {
        {"QFileDialog", "Look in:", "Szukaj w:"},
        {"QFileDialog", "File &name:", "Nazwa &pliku:"},
        {"QFileDialog", "Files of type:", "Pliki rodzaju:"},
        {"QPlatformTheme", "Save", "Zachowaj"},
        {"QPlatformTheme", "Cancel", "Anuluj"},
        {"QLineEdit", "&Copy", "S&kopiuj"},
    };
    // A translation is found by context and English text together, so both must match Qt's sources
    // exactly, with the & of the shortcut.
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.polish)) << c.english;
    // The translator works for the whole application, so leaving it installed would turn Qt's
    // texts Polish for tests that run later in this process.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
} // namespace quib
