// The install folder: what may be installed into (and uninstalled from), the
// defaults by account and their alternation, the mode from the file name.

#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/TargetFolder.h"
#include "support/InstallerTestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::SandboxHome;
using test::Snapshot;

TEST(TargetFolderCheck, RefusesTheSystemTheHomeAndTheUsersFolders)
{
    InstallerEnvironment env;
    env.home = QStringLiteral("/home/ania");
    env.userFolders = {QStringLiteral("/home/ania/Dokumenty"), QStringLiteral("/home/ania/Pulpit")};
    // The path is cleaned before it is judged: x/../Dokumenty becomes Dokumenty and is refused,
    // while a/../Quib becomes Quib and passes. Slashes and backslashes at the end are dropped. The
    // folder above the home is refused too, but a folder inside a protected one is allowed, as
    // Dokumenty/Quib shows. No path without a leading slash passes, the one with ~ included.
    const struct {
        const char* text;
        const char* expected; // empty: refused
    } cases[] = {
        {"/", ""},
        {"//", ""},
        {"/home/ania", ""},
        {"/home/ania/", ""},
        {"/home", ""},
        {"/home/ania/Dokumenty", ""},
        {"/home/ania/Dokumenty///", ""},
        {"/home/ania/x/../Dokumenty", ""},
        {"/home/ania/./Pulpit", ""},
        {"~/Dokumenty", ""},
        {"Quib - Dorvanta", ""},
        {"", ""},
        {"/home/ania/Quib\n", ""},
        {"/home/ania/Qu\tib", ""},
        {"/home/ania/Quib - Dorvanta///", "/home/ania/Quib - Dorvanta"},
        {"/home/ania/Quib - Dorvanta\\\\", "/home/ania/Quib - Dorvanta"},
        {"/home/ania/Dokumenty/Quib", "/home/ania/Dokumenty/Quib"},
        {"/home/ania/a/../Quib", "/home/ania/Quib"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTargetFolder(QString::fromUtf8(c.text), env), QString::fromUtf8(c.expected))
            << "text: " << c.text;
}

TEST(TargetFolderCheck, ResolvesSymbolicLinksSoNoSpellingGetsRoundIt)
{
    SandboxHome home;
    InstallerEnvironment env = home.env();
    QDir().mkpath(home.path() + QStringLiteral("/Dokumenty"));
    env.userFolders.append(home.path() + QStringLiteral("/Dokumenty"));
    const QString links = home.root() + QStringLiteral("/linki");
    QDir().mkpath(links);
    ASSERT_TRUE(QFile::link(home.path(), links + QStringLiteral("/dom")));
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/Dokumenty"), links + QStringLiteral("/dok")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), links + QStringLiteral("/korzen")));
    // Nothing ever makes nic, so this link leads nowhere, and a path through it must be refused
    // rather than taken as a new folder.
    ASSERT_TRUE(QFile::link(links + QStringLiteral("/nic"), links + QStringLiteral("/zerwany")));

    // Links are followed before .. is applied: read as text alone, /dom/.. would be the links
    // folder, but through the link it is the folder above the home. No brak exists anywhere, so a
    // check that stopped resolving at the first missing part would let the later links through.
    const struct {
        const char* text;     // below the links folder
        const char* expected; // below the home; "-": refused
    } cases[] = {
        {"/dom", "-"},
        {"/dok/", "-"},
        {"/korzen", "-"},
        {"/dom/..", "-"},
        {"/zerwany/Quib", "-"},
        // A missing component and ".." bring the path back to the links,
        // which must be resolved all the same.
        {"/brak/../dom", "-"},
        {"/brak/../korzen", "-"},
        {"/brak/../dok", "-"},
        {"/brak/dalej/../../dom/", "-"},
        {"/brak/../dom/..", "-"},
        {"/brak/../zerwany/Quib", "-"},
        {"/brak/../dom/brak/../Dokumenty", "-"},
        // Through a link into the home, to a folder that is not protected.
        {"/dom/Quib - Dorvanta", "/Quib - Dorvanta"},
        {"/brak/../dom/Quib - Dorvanta", "/Quib - Dorvanta"},
        {"/brak/../dom/nowy/../Quib - Dorvanta", "/Quib - Dorvanta"},
        {"/dok/Quib", "/Dokumenty/Quib"},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf8(c.expected) == QStringLiteral("-")
            ? QString()
            : home.path() + QString::fromUtf8(c.expected);
        // An accepted path comes back with its links resolved, so /dok/Quib is expected below the
        // home and not below the links folder.
        EXPECT_EQ(CheckTargetFolder(links + QString::fromUtf8(c.text), env), expected) << "path: " << c.text;
    }
}

TEST(TargetFolderCheck, AResolvedNameWithALineBreakOrBytesOutsideTheEncodingIsRefused)
{
    // Real folders reached through links whose own names are plain: the
    // installer and the uninstaller judge the folder the links lead to, so
    // whatever is accepted is accepted again when it is removed.
    SandboxHome home;
    const InstallerEnvironment env = home.env();
    // The paths are handled as bytes from here on, because a name that is not UTF-8 does not
    // survive the way into a QString and back.
    const QByteArray root = QFile::encodeName(home.root());
    // The Polish name is split after \x82 because the letter a is a hex digit and would otherwise
    // be read as part of the escape.
    const struct {
        const char* what;
        QByteArray real; // below the sandbox
        bool accepted;
    } cases[] = {
        {"a line break", "Quib\nX", false},
        {"a carriage return", "Quib\rX", false},
        {"a tab", "Quib\tX", false},
        {"bytes that are not UTF-8", "Quib \xff\xfe", false},
        {"a lone continuation byte", "Quib \x80", false},
        {"Polish letters", "Szko\xc5\x82""a \xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        const QByteArray real = root + '/' + c.real;
        // The links are named link0, link1 and so on, so the text given to the check is plain and
        // only the resolved name can cause a refusal.
        const QByteArray link = root + "/link" + QByteArray::number(index++);
        ASSERT_EQ(::mkdir(real.constData(), 0755), 0) << c.what;
        ASSERT_EQ(::symlink(real.constData(), link.constData()), 0) << c.what;
        // Tried twice: as the real folder itself, and as a folder below it that does not exist
        // yet.
        for (const QString& text : {QFile::decodeName(link), QFile::decodeName(link) + QStringLiteral("/Quib - Dorvanta")}) {
            const QString checked = CheckTargetFolder(text, env);
            EXPECT_EQ(!checked.isEmpty(), c.accepted) << c.what << ": " << checked.toStdString();
            if (checked.isEmpty())
                continue;
            // Only the leading bytes are compared, since the second text adds /Quib - Dorvanta
            // after the real folder's name.
            EXPECT_EQ(QFile::encodeName(checked).left(real.size()), real) << c.what;
            // The check of what it gave gives it again.
            EXPECT_EQ(CheckTargetFolder(checked, env), checked) << c.what;
        }
        // Stands in for the running installer, which prepare copies into the target. It is written
        // before the snapshot, so it appears on both sides of the comparison.
        const QString self = home.root() + QStringLiteral("/Instaluj");
        ASSERT_TRUE(test::WriteFile(self, "installer"));
        const auto before = Snapshot(home.root());
        {
            // The block ends the preparation, whose destructor takes back what an accepted case
            // made; the folder must be empty again for the rmdir below.
            TargetPreparation preparation;
            EXPECT_EQ(preparation.prepare(QFile::decodeName(link) + QStringLiteral("/Quib - Dorvanta"), self, env),
                      c.accepted)
                << c.what;
            // Nothing made anywhere, in particular no folder of a look-alike name.
            if (!c.accepted) {
                EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before)) << c.what;
            }
        }
        // Names Qt cannot spell are removed by their bytes.
        EXPECT_EQ(::unlink(link.constData()), 0);
        // Removes only an empty folder, so for the accepted name this also shows that nothing was
        // left behind.
        EXPECT_EQ(::rmdir(real.constData()), 0) << c.what;
    }
}

TEST(TargetFolderPreparation, RootRefusesAFolderAnotherAccountMayChange)
{
    // Giving folders to another account with chown takes root's rights, so without them the cases
    // cannot be set up.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    SandboxHome home;
    InstallerEnvironment env = home.env();
    env.isRoot = true;
    const QString self = home.root() + QStringLiteral("/Instaluj");
    ASSERT_TRUE(test::WriteFile(self, "installer"));
    // Whoever can write to the parent can swap the target, so write access for the group or for
    // everybody is refused there. The sticky bit stops others from renaming or removing entries
    // that are not theirs, hence 01777 under root passes. It does not bind the folder's owner, so
    // the same mode under 12345 is refused. On the target itself it does not help, as others could
    // still add files.
    const struct {
        const char* what;
        mode_t parentMode;
        uid_t parentOwner;
        int targetMode; // -1: the target is missing
        uid_t targetOwner;
        const char* refused; // the folder named in the refusal; empty: accepted
    } cases[] = {
        {"a parent everybody may write", 0777, 0, -1, 0, "parent"},
        {"a parent its group may write", 0775, 0, -1, 0, "parent"},
        {"a parent of another account", 0755, 12345, -1, 0, "parent"},
        {"a sticky parent everybody may write", 01777, 0, -1, 0, ""},
        {"a sticky parent of another account", 01777, 12345, -1, 0, "parent"},
        {"a target everybody may write", 0755, 0, 0777, 0, "target"},
        {"a sticky target everybody may write", 0755, 0, 01777, 0, "target"},
        {"a target of another account", 0755, 0, 0755, 12345, "target"},
        {"root's own folders", 0755, 0, 0755, 0, ""},
    };
    for (const auto& c : cases) {
        const QString parent = home.root() + QStringLiteral("/wspólny");
        const QString target = parent + QStringLiteral("/Quib - Dorvanta");
        ASSERT_TRUE(QDir().mkpath(parent));
        // With -1 the target stays missing, and prepare has to judge the parent alone before
        // making anything.
        if (c.targetMode >= 0) {
            ASSERT_TRUE(QDir().mkpath(target));
            // Set by chmod after the folder is made, because the umask would take bits off a mode
            // given at creation.
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.targetMode)), 0);
            ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.targetOwner, 0), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), c.parentMode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(parent).constData(), c.parentOwner, 0), 0);
        // Taken once modes and owners are set, so that only what prepare does can make a
        // difference.
        const auto before = Snapshot(home.root());
        {
            TargetPreparation preparation;
            const QString refused = QString::fromUtf8(c.refused);
            EXPECT_EQ(preparation.prepare(target, self, env), refused.isEmpty()) << c.what;
            if (!refused.isEmpty()) {
                // The refusal names the folder at fault, so a bad parent must not be reported as a
                // bad target.
                EXPECT_EQ(preparation.refusal(),
                          texts::UnsafeForRoot(refused == QStringLiteral("parent") ? parent : target))
                    << c.what;
                // The rule as it is applied: a folder like /tmp above is safe.
                EXPECT_TRUE(preparation.refusal().contains(QStringLiteral("tak jak w /tmp")));
                EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before)) << c.what;
            }
        }
        // Every case uses the same two paths, so they are cleared away; otherwise the next one
        // would meet a target it expects to be missing.
        ASSERT_TRUE(QDir(parent).removeRecursively());
    }
}

TEST(TargetFolderPreparation, AWalkRoundThroughAMissingFolderWritesNothingIntoTheHome)
{
    SandboxHome home;
    const InstallerEnvironment env = home.env();
    const QString links = home.root() + QStringLiteral("/linki");
    QDir().mkpath(links);
    ASSERT_TRUE(QFile::link(home.path(), links + QStringLiteral("/dom")));
    const QString self = home.root() + QStringLiteral("/Instaluj");
    ASSERT_TRUE(test::WriteFile(self, "installer"));
    const auto before = Snapshot(home.root());
    TargetPreparation preparation;
    // While brak is missing, the system cannot follow this path at all. Had prepare made brak on
    // the way, the same text would lead through the dom link into the home.
    EXPECT_FALSE(preparation.prepare(links + QStringLiteral("/brak/../dom"), self, env));
    // The name under which prepare puts the installer's copy, looked for in the one place it would
    // have landed.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/odinstaluj")));
    EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before));
}

TEST(TargetFolderPreparation, RefusedFoldersGetNothingWritten)
{
    SandboxHome home;
    InstallerEnvironment env = home.env();
    QDir().mkpath(home.path() + QStringLiteral("/Dokumenty"));
    env.userFolders.append(home.path() + QStringLiteral("/Dokumenty"));
    const QString self = home.root() + QStringLiteral("/Instaluj");
    ASSERT_TRUE(test::WriteFile(self, "installer"));
    const auto before = Snapshot(home.root());
    // Refusals of several kinds: the home in two spellings, the sandbox root, a user's folder,
    // paths without a leading slash, a null text and a line break.
    for (const QString& text : {home.path(), home.path() + QStringLiteral("/"), home.root(),
                                home.path() + QStringLiteral("/Dokumenty"), QStringLiteral("~/Dokumenty"),
                                QStringLiteral("wzgledny"), QString(), home.path() + QStringLiteral("/Quib\nX")}) {
        // A new object for each text, so no state from one refusal reaches the next.
        TargetPreparation preparation;
        EXPECT_FALSE(preparation.prepare(text, self, env)) << text.toStdString();
    }
    // Compared once after all the texts, so a trace left by any of them would show.
    EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before));
}

TEST(TargetFolderPreparation, CopiesTheUninstallerAndTakesItBackWhenLeft)
{
    SandboxHome home;
    const InstallerEnvironment env = home.env();
    const QString self = home.root() + QStringLiteral("/Instaluj");
    ASSERT_TRUE(test::WriteFile(self, "installer"));
    // Neither a nor b exists, so prepare has to make three levels of folders and remember them for
    // taking back.
    const QString target = home.path() + QStringLiteral("/a/b/Quib - Dorvanta");
    const auto before = Snapshot(home.root());

    TargetPreparation preparation;
    // The slashes at the end are extra; folder() must give the cleaned path.
    ASSERT_TRUE(preparation.prepare(target + QStringLiteral("//"), self, env));
    EXPECT_EQ(preparation.folder(), target);
    // The uninstaller is the installer's own copy under another name; ModeFromProgramName tells
    // the two apart by that name when it starts.
    EXPECT_EQ(test::ReadFile(target + QStringLiteral("/odinstaluj")), "installer");
    // Another folder chosen: the first one goes again.
    const QString other = home.path() + QStringLiteral("/Inny");
    ASSERT_TRUE(preparation.prepare(other, self, env));
    // Looks at a, the topmost folder made, since removing only the target would leave a and a/b
    // behind.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/a")));
    // Takes back Inny as well, so the whole sandbox stands as it did before the first prepare.
    preparation.undo();
    EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before));
}

TEST(TargetFolderPreparation, AnEarlierUninstallerIsPutBackWhenTheUserLeaves)
{
    SandboxHome home;
    const InstallerEnvironment env = home.env();
    const QString self = home.root() + QStringLiteral("/Instaluj");
    ASSERT_TRUE(test::WriteFile(self, "new installer"));
    const QString target = home.path() + QStringLiteral("/Quib - Dorvanta");
    // An earlier installation: prepare will replace this file, so its old contents have to be kept
    // somewhere until the outcome is known.
    ASSERT_TRUE(test::WriteFile(target + QStringLiteral("/odinstaluj"), "old uninstaller"));
    ASSERT_TRUE(test::WriteFile(target + QStringLiteral("/Quib"), "old program"));
    const auto before = Snapshot(home.root());
    {
        // No undo is called here; leaving the block has to be enough to bring the earlier file
        // back.
        TargetPreparation preparation;
        ASSERT_TRUE(preparation.prepare(target, self, env));
        EXPECT_EQ(test::ReadFile(target + QStringLiteral("/odinstaluj")), "new installer");
    }
    // Covers the old program too, which has to come through untouched, and any helper file left
    // beside it.
    EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before));
}

TEST(TargetFolderDefaults, RootAndUserGetTheirOwnFirstAndAlternate)
{
    // Only the home and isRoot are filled in, as the defaults depend on nothing else here.
    InstallerEnvironment user;
    user.home = QStringLiteral("/home/ania");
    InstallerEnvironment root;
    root.isRoot = true;
    root.home = QStringLiteral("/root");
    const QStringList userDefaults = DefaultTargetFolders(user);
    const QStringList rootDefaults = DefaultTargetFolders(root);
    // Both accounts get /opt and their own home, in opposite order: the user starts at home, root
    // in /opt.
    EXPECT_EQ(userDefaults, (QStringList{QStringLiteral("/home/ania/Quib - Dorvanta"), QStringLiteral("/opt/Quib - Dorvanta")}));
    EXPECT_EQ(rootDefaults, (QStringList{QStringLiteral("/opt/Quib - Dorvanta"), QStringLiteral("/root/Quib - Dorvanta")}));

    // Two refusals in a row of the first default: the second, then the first.
    QString offered = userDefaults[0];
    offered = NextTargetFolder(offered, userDefaults);
    EXPECT_EQ(offered, userDefaults[1]);
    offered = NextTargetFolder(offered, userDefaults);
    EXPECT_EQ(offered, userDefaults[0]);
    // A folder that is not among the defaults has no successor, so the offer starts again from the
    // first one.
    EXPECT_EQ(NextTargetFolder(QStringLiteral("/cokolwiek"), rootDefaults), rootDefaults[0]);
}

TEST(TargetFolderDefaults, RootShortcutsAndAssociationGoToSharedFolders)
{
    // All three folders passed in lie under /root, so a path outside it shows that the root case
    // does not build on them.
    const InstallerEnvironment root = EnvironmentFor(true, QStringLiteral("/root"), QStringLiteral("/root/.local/share"),
                                                     QStringLiteral("/root/.config"));
    for (const QString& path : {root.applicationsFolder, root.mimeFolder, root.mimeAppsList})
        EXPECT_FALSE(path.startsWith(QStringLiteral("/root"))) << path.toStdString();
    // The same call for an ordinary account keeps everything below its home, the registry folder
    // included.
    const InstallerEnvironment user = EnvironmentFor(false, QStringLiteral("/home/ania"),
                                                     QStringLiteral("/home/ania/.local/share"),
                                                     QStringLiteral("/home/ania/.config"));
    for (const QString& path : {user.applicationsFolder, user.mimeFolder, user.mimeAppsList, user.registryFolder})
        EXPECT_TRUE(path.startsWith(QStringLiteral("/home/ania/"))) << path.toStdString();
}

TEST(TargetFolderDefaults, UserFoldersComeFromUserDirs)
{
    // $HOME is replaced by the home passed in, so $HOME/Dokumenty becomes /home/ania/Dokumenty,
    // while /srv/muzyka stays as it is. The comment and the last line, which has no equals sign,
    // are skipped without spoiling the rest, and the folders keep the order of the file.
    const QString text = QStringLiteral("# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n"
                                        "XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\nXDG_MUSIC_DIR=\"/srv/muzyka\"\nzle\n");
    EXPECT_EQ(ParseUserDirs(text, QStringLiteral("/home/ania")),
              (QStringList{QStringLiteral("/home/ania/Dokumenty"), QStringLiteral("/home/ania/Pulpit"),
                           QStringLiteral("/srv/muzyka")}));
}

TEST(InstallerModeTest, TheUninstallerNameInAnyCaseRemoves)
{
    // The whole name must match, in any case, with at most one .exe at the end: odinstaluj.exe.exe
    // still has one left after the first is taken off, so it installs. Extra letters before or
    // after mean installing too, so a renamed copy such as odinstaluj2 does not remove anything by
    // surprise.
    const struct {
        const char* name;
        InstallerMode mode;
    } cases[] = {
        {"odinstaluj", InstallerMode::Uninstall},     {"ODINSTALUJ", InstallerMode::Uninstall},
        {"odinstaluj.exe", InstallerMode::Uninstall}, {"Odinstaluj.EXE", InstallerMode::Uninstall},
        {"ODINSTALUJ.EXE", InstallerMode::Uninstall}, {"Instaluj", InstallerMode::Install},
        {"odinstaluj2", InstallerMode::Install},      {"odinstaluj.exe.exe", InstallerMode::Install},
        {"xodinstaluj", InstallerMode::Install},      {"", InstallerMode::Install},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModeFromProgramName(QString::fromUtf8(c.name)), c.mode) << c.name;
}

} // namespace
} // namespace installer
