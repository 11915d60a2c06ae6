/*
 * Checks the string rules for project paths: which project opens at startup, where the default one
 * lives, when .fpl is appended, and how backup and project names are derived from a path. Most
 * tests walk a table of inputs and expected results, and a failing row is identified by its trace
 * text or by the input path streamed into the message. The tests create no files.
 */
#include "project/ProjectPaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quib {
namespace {

TEST(ProjectPathsTest, StartupProjectFollowsArgumentThenSettingThenDefault)
{
    const QString program = QStringLiteral("/opt/quib");
    struct Case {
        const char* what;
        QString argument;
        QString setting;
        QString expected;
    };
    // A null QString stands for an absent argument or setting. The last row is computed at run
    // time because a relative argument resolves against the current directory, not the program
    // folder, so the result depends on where the tests are started.
    const Case cases[] = {
        {"argument wins over the setting", QStringLiteral("/szkola/plan.fpl"), QStringLiteral("/inny/stary.fpl"),
         QStringLiteral("/szkola/plan.fpl")},
        {"argument with an empty setting", QStringLiteral("/szkola/plan.fpl"), QString(),
         QStringLiteral("/szkola/plan.fpl")},
        {"the setting without an argument", QString(), QStringLiteral("/inny/stary.fpl"),
         QStringLiteral("/inny/stary.fpl")},
        {"neither: the default project beside the program", QString(), QString(),
         QStringLiteral("/opt/quib/Dokumenty/Projekt podstawowy.fpl")},
        {"a relative argument becomes absolute", QStringLiteral("plan.fpl"), QString(),
         QDir::current().absoluteFilePath(QStringLiteral("plan.fpl"))},
    };
    for (const Case& c : cases) {
        // The trace lasts for one iteration, so a failure reports the row it came from.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseStartupProject(c.argument, c.setting, program), QDir::toNativeSeparators(c.expected));
    }
}

TEST(ProjectPathsTest, DefaultProjectLivesInDokumentyBesideTheProgram)
{
    EXPECT_EQ(DefaultProjectPath(QStringLiteral("/opt/quib")),
              QDir::toNativeSeparators(QStringLiteral("/opt/quib/Dokumenty/Projekt podstawowy.fpl")));
    // A trailing separator on the folder does not double up.
    EXPECT_EQ(DefaultProjectPath(QStringLiteral("/opt/quib/")),
              QDir::toNativeSeparators(QStringLiteral("/opt/quib/Dokumenty/Projekt podstawowy.fpl")));
}

TEST(ProjectPathsTest, FplIsAppendedOnlyWhenTheNameHasItNowhere)
{
    struct Case {
        QString typed;
        QString expected;
    };
    // The match ignores case but needs the dot: "plan.FPL" stays as typed, while "planfpl" becomes
    // "planfpl.fpl".
    const Case cases[] = {
        {QStringLiteral("/d/plan"), QStringLiteral("/d/plan.fpl")},
        {QStringLiteral("/d/plan.FPL"), QStringLiteral("/d/plan.FPL")},
        {QStringLiteral("/d/plan.fpl"), QStringLiteral("/d/plan.fpl")},
        {QStringLiteral("/d/Plan.Fpl"), QStringLiteral("/d/Plan.Fpl")},
        {QStringLiteral("/d/stary.fpl.bak"), QStringLiteral("/d/stary.fpl.bak")},
        {QStringLiteral("/d/plan.txt"), QStringLiteral("/d/plan.txt.fpl")},
        {QStringLiteral("/d/planfpl"), QStringLiteral("/d/planfpl.fpl")},
        // The whole name counts, the folder included.
        {QStringLiteral("/kopie.fpl/plan"), QStringLiteral("/kopie.fpl/plan")},
        {QStringLiteral("/d/Łódź 2002"), QStringLiteral("/d/Łódź 2002.fpl")},
    };
    // Compared without toNativeSeparators, so the typed slashes must come back unchanged on every
    // platform.
    for (const Case& c : cases)
        EXPECT_EQ(WithFplExtension(c.typed), c.expected) << c.typed.toStdString();
}

TEST(ProjectPathsTest, BackupIsTildeAndTheFileNameBesideTheProject)
{
    struct Case {
        QString project;
        QString backup;
    };
    // The tilde goes after the last slash, even when a folder name itself contains .fpl or the
    // file sits in the root.
    const Case cases[] = {
        {QStringLiteral("/opt/quib/Dokumenty/Projekt podstawowy.fpl"),
         QStringLiteral("/opt/quib/Dokumenty/~Projekt podstawowy.fpl")},
        {QStringLiteral("/szkola/plan.FPL"), QStringLiteral("/szkola/~plan.FPL")},
        {QStringLiteral("/plan.fpl"), QStringLiteral("/~plan.fpl")},
        {QStringLiteral("/rok 2002.fpl/żółw.fpl"), QStringLiteral("/rok 2002.fpl/~żółw.fpl")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupPathFor(c.project), QDir::toNativeSeparators(c.backup)) << c.project.toStdString();
}

TEST(ProjectPathsTest, ProjectNameDropsTheLastFourCharactersOfTheFileName)
{
    struct Case {
        QString project;
        QString name;
    };
    // Four characters go whatever they are: "stary.fpl.bak" loses ".bak" and keeps ".fpl". "abc"
    // is shorter than four, so the name is empty and nothing is taken from the folder "d.fpl". An
    // empty path also gives an empty name.
    const Case cases[] = {
        {QStringLiteral("/opt/quib/Dokumenty/Projekt podstawowy.fpl"), QStringLiteral("Projekt podstawowy")},
        {QStringLiteral("/d/plan.FPL"), QStringLiteral("plan")},
        {QStringLiteral("/d/stary.fpl.bak"), QStringLiteral("stary.fpl")},
        {QStringLiteral("/d.fpl/abc"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectNameFor(c.project), c.name) << c.project.toStdString();
}

} // namespace
} // namespace quib
