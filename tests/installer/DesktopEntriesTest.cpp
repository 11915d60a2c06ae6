// The Linux stand-ins: desktop-entry escaping, the mimeapps.list line.

#include "installer/DesktopEntries.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(DesktopEntryText, ExecArgumentsAreQuotedAndEscaped)
{
    // Inside the quotes a backslash goes before each double quote, backtick, dollar sign and
    // backslash. A percent sign is doubled instead, because Exec reads a single one as the start
    // of a field code.
    const struct {
        const char* argument;
        const char* exec;
    } cases[] = {
        {"/opt/Quib - Dorvanta/Quib", "\"/opt/Quib - Dorvanta/Quib\""},
        {"/a/$(rm -rf x)/Quib", "\"/a/\\$(rm -rf x)/Quib\""},
        {"/a/\"q\"/`x`", "\"/a/\\\"q\\\"/\\`x\\`\""},
        {"/a/100%/Quib", "\"/a/100%%/Quib\""},
        {"/a\\b", "\"/a\\\\b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.exec)) << c.argument;
    // The string escape applies on top: one backslash of the quoting becomes two.
    EXPECT_EQ(EscapeDesktopString(QuoteExecArgument(QStringLiteral("/a/$x"))), QStringLiteral("\"/a/\\\\$x\""));
    // A leading space becomes \s, since it would otherwise be lost when the value is read, and a
    // line break becomes \n so that the value stays on one line.
    EXPECT_EQ(EscapeDesktopString(QStringLiteral(" a\nb")), QStringLiteral("\\sa\\nb"));
    // The folder and the name are joined first and quoted as one argument. The result carries only
    // the quoting's single backslashes, so the string escape is still to be applied.
    EXPECT_EQ(ProgramExec(QStringLiteral("/opt/Q \"x\""), QStringLiteral("Quib")), QStringLiteral("\"/opt/Q \\\"x\\\"/Quib\""));
    // A percent sign in the folder changes the form: the command names the program relative to the
    // working directory, and the folder no longer appears in it.
    EXPECT_EQ(ProgramExec(QStringLiteral("/opt/100%"), QStringLiteral("Quib")), QStringLiteral("env \"./Quib\""));
}

TEST(DesktopEntryText, MimeAppsKeepsEveryOtherLine)
{
    const QString ours = QStringLiteral("application/x-quib-project=quib-fpl.desktop;");
    // The cases are an empty text, a section with other lines, another program's default, and our
    // line under a different heading. A missing section is added at the end, after a blank line if
    // there is text before it. An existing one gets our line right below its heading.
    const struct {
        const char* before;
        const char* installed;
        const char* uninstalled; // of the installed text
    } cases[] = {
        {"", "[Default Applications]\napplication/x-quib-project=quib-fpl.desktop;\n",
         "[Default Applications]\n"},
        {"[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\ntext/html=fx.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\n"
         "application/x-quib-project=quib-fpl.desktop;\ntext/html=fx.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\ntext/html=fx.desktop;\n"},
        {"[Default Applications]\napplication/x-quib-project=stary.desktop;\n",
         "[Default Applications]\napplication/x-quib-project=quib-fpl.desktop;\n", "[Default Applications]\n"},
        {"[Added Associations]\napplication/x-quib-project=quib-fpl.desktop;\n",
         "[Added Associations]\napplication/x-quib-project=quib-fpl.desktop;\n\n[Default Applications]\n"
         "application/x-quib-project=quib-fpl.desktop;\n",
         "[Added Associations]\napplication/x-quib-project=quib-fpl.desktop;\n\n[Default Applications]\n"},
    };
    for (const auto& c : cases) {
        const QString installed = MimeAppsWithDefault(QString::fromUtf8(c.before));
        EXPECT_EQ(installed, QString::fromUtf8(c.installed)) << c.before;
        // Removal starts from the installed text, not from the original. The heading therefore
        // stays even where installing added it, and the replaced "stary.desktop" does not come
        // back.
        EXPECT_EQ(MimeAppsWithoutDefault(installed), QString::fromUtf8(c.uninstalled)) << c.before;
    }
    // The user chose another program since: the line is theirs now.
    const QString changed = QStringLiteral("[Default Applications]\napplication/x-quib-project=inny.desktop;\n");
    EXPECT_EQ(MimeAppsWithoutDefault(changed), changed);
    // In a list of several programs only our entry goes; "inny.desktop;" stays, which gives the
    // same text as the line above.
    EXPECT_EQ(MimeAppsWithoutDefault(QStringLiteral("[Default Applications]\napplication/x-quib-project=inny.desktop;quib-fpl.desktop;\n")),
              changed);
    EXPECT_TRUE(MimeAppsWithDefault(QString()).contains(ours));
}

} // namespace
} // namespace installer
