// The installer's windows driven through their controls: the mode's first
// page, the agreement, the folder page's refusals, "&Koniec" both ways, the
// finished page, and "Przerwij" during the extraction.

#include "installer/InstallerNames.h"
#include "installer/PayloadTable.h"
#include "installer/Registry.h"
#include "installer/TargetFolder.h"
#include "installer/ui/InstallerProgram.h"
#include "installer/ui/TKopy.h"
#include "installer/ui/Tmain.h"
#include "support/InstallerTestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace installer {
namespace {

using test::ScriptedMessages;

// Runs check once the modal loop that follows has started.
void WhenModal(std::function<void()> check)
{
    // Queued before the caller enters run, the zero timer fires on the first pass of the event
    // loop that run starts. The check usually captures the test's locals by reference, so that
    // loop has to run before the test ends.
    QTimer::singleShot(0, qApp, std::move(check));
}

// Runs action as soon as ready holds, looking every few milliseconds.
void WhenReady(std::function<bool()> ready, std::function<void()> action)
{
    // Each look is a new one-shot timer that queues the next one when ready does not hold yet, so
    // the event loop stays free to work in between. There is no time limit here; the tests that
    // press Return add a guard timer for that.
    QTimer::singleShot(5, qApp, [ready, action] {
        if (ready())
            action();
        else
            WhenReady(ready, action);
    });
}

// Each test gets its own home, registry, message script and program file, and the windows reach
// the outside through the seams filled in makeProgram. The env is copied there, so a test that
// changes it must do so before it calls makeProgram.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = home.env();
        QDir().mkpath(env.applicationsFolder);
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
        // The program file and the licence lie together in a folder below root, so snapshots of
        // root cover them as well.
        self = home.root() + QStringLiteral("/nośnik/Instaluj");
        test::WriteFile(self, "installer program");
        // In cp1250 the bytes b9, e6 and ea are ą, ć and ę, which the agreement page has to show
        // as such.
        test::WriteFile(home.root() + QStringLiteral("/nośnik/Licencja.txt"), "Umowa \xb9\xe6\xea (cp1250)");
    }

    // A null registry means the fixture's own. Payload and digest are set apart, so a test can
    // pass damaged bytes with the real digest, which fails the checksum, or cut bytes with their
    // own digest, which passes it and fails later.
    std::unique_ptr<InstallerProgram> makeProgram(Registry* reg = nullptr,
                                                  const std::optional<QByteArray>& payload = test::RealPayload(),
                                                  const QByteArray& digest = test::RealPayloadDigest())
    {
        ProgramSeams seams;
        seams.env = env;
        seams.registry = reg ? reg : registry.get();
        // The seams hold plain pointers to the registry and the messages, so both must outlive the
        // program. The tests keep the program in a local variable, which goes before the fixture
        // does.
        seams.messages = &messages;
        seams.selfPath = self;
        seams.payload = payload;
        seams.payloadSha256 = digest;
        // Answers at once instead of opening a dialog. pickerAnswer is read at the time of the
        // call, so a test can change it between two clicks; nullopt stands for a cancelled choice.
        seams.pickFolder = [this](QWidget*, const QString& title) -> std::optional<QString> {
            pickerTitles.append(title);
            return pickerAnswer;
        };
        // Only notes the path, so no test starts a real program.
        seams.shellOpen = [this](const QString& path) { opened.append(path); };
        return std::make_unique<InstallerProgram>(seams);
    }

    // Through the agreement and the form to the folder page.
    static void GoToFolderPage(Twizard& w)
    {
        // Accepting the agreement comes first, because BitBtn1 is disabled until then and a click
        // on it would do nothing.
        w.RadioButton2->click();
        w.BitBtn1->click();
        w.Edit3->setText(QStringLiteral("Liceum"));
        // QLineEdit sends textEdited only for typed text, not for setText, so the signal is sent
        // by hand.
        Q_EMIT w.Edit3->textEdited(w.Edit3->text());
        w.BitBtn4->click();
    }

    test::SandboxHome home{QStringLiteral("Ania")};
    InstallerEnvironment env;
    std::unique_ptr<SettingsRegistry> registry;
    ScriptedMessages messages;
    QString self;
    std::optional<QString> pickerAnswer;
    QStringList pickerTitles;
    QStringList opened;
};

TEST_F(WizardTest, TheModeChoosesTheFirstPage)
{
    for (const QString& name : {QStringLiteral("Instaluj"), QStringLiteral("Odinstaluj.EXE")}) {
        auto program = makeProgram();
        // The name gives the mode, and the mode the page: Panel1 with "FULL" for an installation,
        // Panel5 with "USUN" otherwise.
        const InstallerMode mode = ModeFromProgramName(name);
        bool checked = false;
        WhenModal([&] {
            Twizard& w = program->wizard();
            EXPECT_EQ(w.currentPage(), mode == InstallerMode::Install ? w.Panel1 : w.Panel5) << name.toStdString();
            EXPECT_EQ(program->main().Mode, mode == InstallerMode::Install ? QStringLiteral("FULL") : QStringLiteral("USUN"));
            EXPECT_EQ(w.Edit2->text(), QStringLiteral("ania"));
            checked = true;
            // The answer has to be in the script before the click, since the question is asked
            // while click is still running. Yes closes the wizard and lets run return.
            messages.answer(ResultYes);
            w.BitBtn3->click();
        });
        program->run(mode);
        // Without the flag, a run that returned before its loop started would skip the checks
        // above and still pass.
        EXPECT_TRUE(checked);
    }
    // Both shows wrote "instaluj"; nothing was installed or removed, so the
    // record went again with the folders it made.
    EXPECT_EQ(registry->readValue(Hive::LocalMachine, ProductRegistryKey, QStringLiteral("Instalacja")), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(env.registryFolder));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(env.registryFolder).path()));
}

// Alt with a letter that no control claims types nothing in the wizard's
// fields (the filter leaves the shortcuts, tried before, alone).
TEST_F(WizardTest, AltWithALetterTypesNothingInItsFields)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    w.show();
    w.activateWindow();
    // Keys sent to the window reach the focused field only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    GoToFolderPage(w);
    w.Edit1->setText(QStringLiteral("/opt/Q"));
    w.Edit1->setFocus();
    QWindow* window = w.windowHandle();
    ASSERT_TRUE(window);
    // The events go to the window rather than to the field, so shortcuts and filters see them
    // first, as with real keys. Each one carries its letter as text too, so a field left unchanged
    // means that the letter was held back.
    const auto click = [window](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
    };
    click(Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    click(Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
    click(Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("X"));
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("/opt/Q"));
    // The counter-check: the same path types a plain letter, so the unchanged text above was not
    // due to lost keys or a missing focus.
    click(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("/opt/Qa")) << "a letter without Alt types";

    w.hide();
}

TEST_F(WizardTest, DalejOnlyWhileTheAgreementIsAccepted)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    EXPECT_TRUE(w.RichEdit1->toPlainText().startsWith(QStringLiteral("Umowa ąćę")));
    EXPECT_TRUE(w.RadioButton1->isChecked());
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    w.RadioButton2->click();
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    w.RadioButton1->click();
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    // Qt ignores click on a disabled button, so the page must stay.
    w.BitBtn1->click();
    EXPECT_EQ(w.currentPage(), w.Panel1);
    // After the refusal the agreement can be accepted again; BitBtn1 then leads on to the form and
    // BitBtn5 back from it.
    w.RadioButton2->click();
    w.BitBtn1->click();
    EXPECT_EQ(w.currentPage(), w.Panel2);
    w.BitBtn5->click();
    EXPECT_EQ(w.currentPage(), w.Panel1);
}

TEST_F(WizardTest, ARefusedFolderOffersTheDefaultsInTurn)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    GoToFolderPage(w);
    ASSERT_EQ(w.currentPage(), w.Panel3);
    const QStringList defaults = DefaultTargetFolders(env);
    EXPECT_EQ(w.Edit1->text(), home.path() + QStringLiteral("/Quib - Dorvanta"));
    // A file where the default folder would be.
    test::WriteFile(defaults[0], "in the way");
    // The field held the first default, so the refusal offers the second one.
    w.BitBtn7->click();
    EXPECT_EQ(w.currentPage(), w.Panel3);
    ASSERT_EQ(messages.records.size(), 1);
    EXPECT_EQ(messages.records[0].title, QStringLiteral("Instalacja"));
    EXPECT_EQ(messages.records[0].text, texts::BadLocation);
    EXPECT_EQ(w.Edit1->text(), defaults[1]);
    // The home itself, a relative path and an empty one are all refused. None of them is the first
    // default, so that one is offered again, although the file still lies in its place: an offer
    // is not checked beforehand.
    for (const QString& bad : {home.path(), QStringLiteral("wzgledny"), QString()}) {
        w.Edit1->setText(bad);
        w.BitBtn7->click();
        EXPECT_EQ(w.Edit1->text(), defaults[0]) << bad.toStdString();
    }
    // The browser: cancelled keeps the text, a choice replaces it.
    pickerAnswer.reset();
    // With no answer from the picker the field keeps what it had.
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), defaults[0]);
    pickerAnswer = home.path() + QStringLiteral("/Szkoła");
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), home.path() + QStringLiteral("/Szkoła"));
    EXPECT_EQ(pickerTitles.first(), QStringLiteral("Wybierz gdzie chcesz zainstalować program:"));
}

TEST_F(WizardTest, TooLittleRoomKeepsTheFolderPageAndSaysWhatIsNeeded)
{
    // Reports 1000 free bytes for whatever folder is asked about. It is set before makeProgram,
    // which takes a copy of env.
    env.freeBytes = [](const OpenFolder&) { return qint64(1000); };
    auto program = makeProgram();
    Twizard& w = program->wizard();
    GoToFolderPage(w);
    const QString folder = w.Edit1->text();
    const auto before = test::Snapshot(home.path());
    w.BitBtn7->click();
    EXPECT_EQ(w.currentPage(), w.Panel3);
    ASSERT_EQ(messages.records.size(), 1);
    // The expected message is worked out with the same SpaceNeeded: from the payload, the block
    // value of the home's real file system and the size of the program file, against the 1000
    // bytes reported above.
    qint64 block = 0;
    OpenFolder::openPath(home.path()).freeBytes(&block);
    EXPECT_EQ(messages.records[0].text,
              texts::NotEnoughSpace(folder, SpaceNeeded(test::RealPayload(), block, QFileInfo(self).size()), 1000));
    // The refusal must not leave the target folder behind.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(WizardTest, KoniecAsksAndYesTakesBackWhatTheWizardMade)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    // Taken before run, whose first show of the wizard already writes the product record.
    const auto before = test::Snapshot(home.path());
    bool asked = false;
    WhenModal([&] {
        GoToFolderPage(w);
        // A refused folder first.
        w.Edit1->setText(home.path());
        w.BitBtn7->click();
        ASSERT_EQ(w.currentPage(), w.Panel3);
        // Neither Nowy nor the folder in it exists yet, so leaving has to take back two levels.
        w.Edit1->setText(home.path() + QStringLiteral("/Nowy/Quib - Dorvanta"));
        w.BitBtn7->click();
        ASSERT_EQ(w.currentPage(), w.Panel4);
        // Reaching Panel4 has already written to the disk, before the installation itself is
        // started; this is what leaving has to undo.
        EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/Nowy/Quib - Dorvanta/odinstaluj")));
        // No leaves the wizard open on the same page, and the second click asks again.
        messages.answer(ResultNo);
        w.BitBtn3->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.currentPage(), w.Panel4);
        messages.answer(ResultYes);
        // Set before the click that ends the wizard, so it shows that the lambda got this far.
        asked = true;
        w.BitBtn3->click();
    });
    program->run(InstallerMode::Install);
    EXPECT_TRUE(asked);
    // Only the questions are gathered, because the refused folder has recorded a message of its
    // own. One question belongs to the No and one to the Yes.
    QStringList questions;
    for (const auto& r : messages.records)
        if (r.kind == QStringLiteral("myMsg"))
            questions.append(r.title + QLatin1Char(':') + r.text);
    EXPECT_EQ(questions, (QStringList{QStringLiteral("1:") + texts::LeaveQuestion, QStringLiteral("1:") + texts::LeaveQuestion}));
    // Nothing is new in the home, not even the product record.
    EXPECT_EQ(test::Describe(test::Snapshot(home.path())), test::Describe(before));
}

TEST_F(WizardTest, AnotherAccountsInstallationIsSaidSoBeforeAnyPage)
{
    // The uninstaller lies in a folder of another account than the one it
    // runs under (root's /opt for a plain user).
    env.uid = QFileInfo(self).ownerId() + 1;
    const auto before = test::Snapshot(home.root());
    auto program = makeProgram();
    // No lambda is queued and no answer scripted, since run has to return by itself after the
    // message.
    program->run(InstallerMode::Uninstall);
    EXPECT_FALSE(program->wizard().isVisible());
    ASSERT_EQ(messages.records.size(), 1);
    EXPECT_EQ(messages.records[0].kind, QStringLiteral("message"));
    EXPECT_TRUE(messages.records[0].text.contains(QStringLiteral("Niczego nie usunięto"))) << messages.records[0].text.toStdString();
    // The whole root is compared, so the program's own folder must be untouched as well as the
    // home.
    EXPECT_EQ(test::Describe(test::Snapshot(home.root())), test::Describe(before));
}

TEST_F(WizardTest, RozpocznijInstallsAndTheFinishedPageEnds)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    const QString target = home.path() + QStringLiteral("/Quib - Dorvanta");
    bool finished = false;
    WhenModal([&] {
        GoToFolderPage(w);
        w.BitBtn7->click();
        ASSERT_EQ(w.currentPage(), w.Panel4);
        // Armed before BitBtn10 starts the installation, so the polling is already under way when
        // the wizard comes back. Both conditions are needed: the page has to be the finished one
        // and the window visible again.
        WhenReady([&] { return w.isVisible() && program->finishedPageShown(); }, [&] {
            // The finished page, shown again after the routine.
            EXPECT_TRUE(w.Label15->isVisible());
            EXPECT_FALSE(w.Label14->isVisible());
            EXPECT_FALSE(w.BitBtn3->isVisible());
            EXPECT_FALSE(w.BitBtn11->isVisible());
            EXPECT_TRUE(w.BitBtn13->isVisible());
            finished = true;
            w.BitBtn13->click();
        });
        w.BitBtn10->click();
    });
    program->run(InstallerMode::Install);
    EXPECT_TRUE(finished);
    EXPECT_EQ(program->main().Finished, 1);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Quib")).isExecutable());
    // The program file this wizard ran as holds just "installer program", so the uninstaller left
    // in the target must not be a plain copy of it.
    EXPECT_NE(test::ReadFile(target + QStringLiteral("/odinstaluj")), "installer program");
    EXPECT_EQ(registry->readValue(Hive::LocalMachine, ProductRegistryKey, QStringLiteral("Instalacja")),
              QStringLiteral("instaluj"));
    EXPECT_EQ(registry->readValue(Hive::LocalMachine, ProductRegistryKey, QStringLiteral("Firma")), QStringLiteral("Liceum"));
    // Finishing opens nothing, and a smooth installation says nothing: no path was passed to
    // shellOpen and no message recorded.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.records.isEmpty());
}

TEST_F(WizardTest, PrzerwijDuringTheExtractionStillEndsWithACompleteInstallation)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    const QString target = home.path() + QStringLiteral("/Quib - Dorvanta");
    // This test starts runInstall itself instead of going through run, so it shows the main window
    // and walks the pages without a modal loop.
    program->main().show();
    GoToFolderPage(w);
    w.BitBtn7->click();
    ASSERT_EQ(w.currentPage(), w.Panel4);
    program->preparation().keep();
    QString labelWhenPressed;
    // Fires when the routine first lets events through. The label is read before the click, to
    // show at which file the button was pressed.
    QTimer::singleShot(0, qApp, [&] {
        labelWhenPressed = program->kopy().Label1->text();
        program->kopy().BitBtn1->click();
    });
    // The button does not stop the work: the routine still reports success, the files and the
    // registry entry are complete, and only the finished page is left out.
    EXPECT_TRUE(program->runInstall());
    // Pressed while the first file was being extracted.
    EXPECT_EQ(labelWhenPressed, QStringLiteral("Quib"));
    EXPECT_TRUE(program->main().closedByUser());
    EXPECT_FALSE(program->finishedPageShown());
    // One file from each of the three data folders is among these, so an extraction that stopped
    // early would show.
    for (const char* entry : {"Quib", "odinstaluj", "defprofil.txt", "Licencja.txt", "fpl.ico", "Dokumenty/file.dir",
                              "Mapy/file.dir", "wzory/file.dir"})
        EXPECT_TRUE(QFileInfo(target + QLatin1Char('/') + QString::fromUtf8(entry)).isFile()) << entry;
    // The command stands in double quotes because the path has spaces in it.
    EXPECT_EQ(registry->readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")),
              QLatin1Char('"') + target + QStringLiteral("/odinstaluj\""));
    EXPECT_TRUE(QFileInfo::exists(env.applicationsFolder + QStringLiteral("/Quib - Dorvanta/Odinstaluj.desktop")));
    EXPECT_TRUE(messages.records.isEmpty());
}

// The texts of window's visible labels and buttons that do not show whole.
QStringList CutTexts(QWidget* window)
{
    // Fonts and style are applied on polishing; before that, the size hints could be those of
    // another font.
    window->ensurePolished();
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, so the texts of pages not on
        // display are passed over.
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            bool fits = true;
            if (label->wordWrap()) {
                // Enough height is not enough for a wrapped label: a word wider than the label
                // cannot be broken and would be cut at the side, so each word is measured too.
                fits = label->heightForWidth(label->width()) <= label->height();
                for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                    fits = fits && label->fontMetrics().horizontalAdvance(word) <= label->contentsRect().width();
            } else {
                fits = label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height();
            }
            if (!fits)
                cut.append(label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            const QSize hint = button->sizeHint();
            // Height counts for radio buttons only. A push button may be lower than its hint, but
            // a caption wider than the button is reported for both.
            const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
            if (hint.width() > button->width() || (radio && hint.height() > button->height()))
                cut.append(button->text());
        }
    }
    return cut;
}

// The lines a label shows, as its word wrap lays them.
QStringList VisualLines(const QLabel* label)
{
    QStringList out;
    const int width = label->contentsRect().width();
    // QTextLayout does not break at a newline, so each paragraph is laid out on its own, with the
    // label's font and inner width, to get the breaks that the label shows.
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // A wrapped line keeps the space it was broken at, which is trimmed so that the lines
            // can be compared.
            out.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return out;
}

TEST_F(WizardTest, TheFixedLinesOfEveryPageStandWholeOrFlowWithoutStubs)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    w.show();
    w.showFinishedPage(true);
    // The finished page hides this label after an installation, so it is shown by hand.
    w.Label14->show();
    w.showUninstallPage();
    const struct {
        QLabel* label;
        QStringList lines; // as the page has them
    } labels[] = {
        {w.Label14, {QStringLiteral("Naciśnij Rozpocznij, aby instalator rozpoczął kopiowanie plików"),
                     QStringLiteral("do Twojego komputera.")}},
        {w.Label15, {QStringLiteral("Instalacja została pomyślnie zakończona."),
                     QStringLiteral("Naciśnij Zakończ, aby wyjść z programu instalacyjnego."),
                     QStringLiteral("Jeśli chcesz uruchomić program wybierz"), QStringLiteral("Menu Start -> Programy ->"),
                     QStringLiteral("Quib - Dorvanta-> Quib - Dorvanta")}},
        {w.Label6, {QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć program"),
                    QStringLiteral("Quib - Dorvanta z Twojego komputera."),
                    QStringLiteral("W przeciwnym razie, aby opuścić proces usuwania"),
                    QStringLiteral("programu naciśnij przycisk Koniec.")}},
    };
    for (const auto& l : labels) {
        // The labels belong to different pages, not all of them current, so each one's page is
        // shown and its events handled before the width is read.
        l.label->parentWidget()->show();
        QApplication::processEvents();
        const QStringList shown = VisualLines(l.label);
        const QFontMetrics metrics(l.label->font());
        const int width = l.label->contentsRect().width();
        QString words = shown.join(QLatin1Char(' '));
        // Compares the words alone, wherever the lines break.
        EXPECT_EQ(words.simplified(), l.lines.join(QLatin1Char(' ')).simplified());
        // No line is a single word. A line ends where the next word would
        // not fit, at a sentence's end, as a whole line of the page's text, or
        // to leave the sentence's last line more than one word.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].contains(QLatin1Char(' ')))
                << "a one-word line in " << shown.join(QStringLiteral(" / ")).toStdString();
            if (i + 1 == shown.size())
                continue;
            // The first word of the next line is put back after this one. If the two together are
            // wider than the label, the break was forced; otherwise one of the other reasons must
            // hold.
            const QString next = shown[i + 1].section(QLatin1Char(' '), 0, 0);
            const bool full = metrics.horizontalAdvance(shown[i] + QLatin1Char(' ') + next) > width;
            EXPECT_TRUE(full || shown[i].endsWith(QLatin1Char('.')) || l.lines.contains(shown[i])
                        || shown[i + 1].endsWith(QLatin1Char('.')))
                << "a stub line \"" << shown[i].toStdString() << "\" in " << shown.join(QStringLiteral(" / ")).toStdString();
        }
    }
    w.closeNow();
}

TEST_F(WizardTest, EveryPageShowsItsTextsWhole)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    w.show();
    auto check = [&](const char* page) {
        QApplication::processEvents();
        // The cut texts are joined and compared with an empty string, so a failure prints which
        // ones they are.
        EXPECT_EQ(CutTexts(&w).join(QStringLiteral(" | ")).toStdString(), "") << page;
    };
    check("agreement");
    w.RadioButton2->click();
    w.BitBtn1->click();
    check("user form");
    // Nothing is typed into the form here; it lets the user go on all the same.
    w.BitBtn4->click();
    check("target folder");
    w.BitBtn7->click();
    ASSERT_EQ(w.currentPage(), w.Panel4);
    check("start");
    // The last two pages are called up directly, without installing or removing anything.
    w.showFinishedPage(true);
    check("finished");
    w.showUninstallPage();
    check("uninstall");
    w.closeNow();

    // The progress window with the longest texts it shows.
    TKopy& kopy = program->kopy();
    kopy.show();
    QStringList texts{QStringLiteral("Przygotowanie do kopiowania"), QStringLiteral("Aktualizuje system operacyjny...")};
    // The window names the file being extracted, so every name in the payload table has to fit,
    // besides the two status texts.
    for (const PayloadEntry& e : PayloadEntries)
        texts.append(QString::fromUtf8(e.name));
    for (const QString& text : texts) {
        kopy.setLabel(text);
        EXPECT_EQ(CutTexts(&kopy).join(QStringLiteral(" | ")).toStdString(), "") << text.toStdString();
    }
    kopy.hide();
}

TEST_F(WizardTest, ReturnGoesForwardOnEveryPage)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    const QString target = home.path() + QStringLiteral("/Quib - Dorvanta");
    // Keys go to whatever widget the wizard has focused, so each page must set its focus right for
    // the next step to work.
    auto press = [&](Qt::Key key) {
        QWidget* focus = w.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    bool reachedEnd = false;
    // A step that goes wrong leaves a modal box open: the backdrop closes
    // them all in the end, so the test fails rather than hangs.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { program->main().close(); });
    guard.start(20000);
    WhenModal([&] {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The agreement: Return does nothing until it is accepted.
        EXPECT_EQ(w.focusWidget(), w.RadioButton1);
        press(Qt::Key_Return);
        EXPECT_EQ(w.currentPage(), w.Panel1);
        // Down moves the choice within the pair of radio buttons, which accepts the agreement
        // without a mouse.
        press(Qt::Key_Down);
        ASSERT_TRUE(w.RadioButton2->isChecked());
        press(Qt::Key_Return);
        EXPECT_EQ(w.currentPage(), w.Panel2);
        // The focus is checked before every press, so a failure points to the page that set it
        // wrong.
        EXPECT_EQ(w.focusWidget(), w.BitBtn4);
        press(Qt::Key_Return);
        EXPECT_EQ(w.currentPage(), w.Panel3);
        EXPECT_EQ(w.focusWidget(), w.BitBtn7);
        press(Qt::Key_Return);
        ASSERT_EQ(w.currentPage(), w.Panel4);
        EXPECT_EQ(w.focusWidget(), w.BitBtn10);
        // Armed before the Return that starts the installation, as the finished page appears only
        // afterwards.
        WhenReady([&] { return w.isVisible() && program->finishedPageShown(); }, [&] {
            EXPECT_EQ(w.focusWidget(), w.BitBtn13);
            reachedEnd = true;
            press(Qt::Key_Return);
        });
        press(Qt::Key_Return);
    });
    program->run(InstallerMode::Install);
    EXPECT_TRUE(reachedEnd);
    // No question was asked on the way: Return never reached "&Koniec".
    EXPECT_TRUE(messages.records.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Quib")).isExecutable());
}

TEST_F(WizardTest, ReturnOnTheUninstallPageRemoves)
{
    auto program = makeProgram();
    Twizard& w = program->wizard();
    bool pressed = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { program->main().close(); });
    // If a box stays open, the main window is closed after 20 seconds, so run returns and the
    // checks below fail.
    guard.start(20000);
    WhenModal([&] {
        // The key goes to the focused widget, which must be the removing button as soon as the
        // page is up.
        EXPECT_EQ(w.focusWidget(), w.BitBtn14);
        pressed = true;
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    });
    program->run(InstallerMode::Uninstall);
    EXPECT_TRUE(pressed);
    // The removal ran (nothing was installed) and said how it ended.
    ASSERT_FALSE(messages.records.isEmpty());
    EXPECT_EQ(messages.records.last().title, QStringLiteral("Instalator"));
}

// The home without the installer's record, which every show of the wizard
// writes.
QMap<QString, QString> WithoutRecord(QMap<QString, QString> snapshot)
{
    for (auto it = snapshot.begin(); it != snapshot.end();)
        it = it.key().startsWith(QStringLiteral(".local")) ? snapshot.erase(it) : std::next(it);
    return snapshot;
}

TEST_F(WizardTest, ADamagedPayloadIsRefusedBeforeTheFirstPage)
{
    QByteArray damaged = test::RealPayload();
    // Flipping one bit keeps the size and surely changes the byte, so only the checksum can tell.
    // The digest stays that of the real payload.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
    auto program = makeProgram(nullptr, damaged);
    const auto before = test::Snapshot(home.root());
    bool wizardShown = false;
    QTimer guard; // a wizard that came up anyway is closed, so the test ends
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        wizardShown = program->wizard().isVisible();
        program->wizard().closeNow();
    });
    // With a zero interval the guard fires in the first event loop that starts. A refusal before
    // any window never starts one, and wizardShown stays false.
    guard.start(0);
    program->run(InstallerMode::Install);
    EXPECT_FALSE(wizardShown);
    EXPECT_EQ(messages.texts(), QStringList{texts::DamagedPayload});
    // Not even the record: nothing was made.
    EXPECT_EQ(test::Describe(test::Snapshot(home.root())), test::Describe(before));
}

TEST_F(WizardTest, AFailedInstallationTakesBackTheFolderAndTheCopy)
{
    // A cabinet cut short whose checksum matches: it fails only when read.
    const QByteArray cut = test::RealPayload().left(test::RealPayload().size() / 2);
    // The digest is that of the cut bytes themselves, in hex, so the check before the first page
    // passes and the error comes up in the middle of the installation.
    auto program = makeProgram(nullptr, cut, QCryptographicHash::hash(cut, QCryptographicHash::Sha256).toHex());
    Twizard& w = program->wizard();
    const QString target = home.path() + QStringLiteral("/Nowy/Quib - Dorvanta");
    const auto before = test::Snapshot(home.path());
    bool finished = false;
    WhenModal([&] {
        GoToFolderPage(w);
        w.Edit1->setText(target);
        w.BitBtn7->click();
        ASSERT_EQ(w.currentPage(), w.Panel4);
        // The folder and the copied program are there before the installation starts, so their
        // absence at the end shows that they were taken back.
        ASSERT_TRUE(QFileInfo::exists(target + QStringLiteral("/odinstaluj")));
        WhenReady([&] { return w.isVisible() && program->finishedPageShown(); }, [&] {
            // The finished page comes up after a failure too, but without the text that reports
            // success.
            EXPECT_FALSE(w.Label15->isVisible());
            finished = true;
            w.BitBtn13->click();
        });
        w.BitBtn10->click();
    });
    program->run(InstallerMode::Install);
    EXPECT_TRUE(finished);
    EXPECT_EQ(messages.texts(), QStringList{texts::InstallError});
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Nowy")));
    // The record under .local is left out on both sides, since showing the wizard writes it even
    // when the installation fails.
    EXPECT_EQ(test::Describe(WithoutRecord(test::Snapshot(home.path()))), test::Describe(WithoutRecord(before)));
}

// The local-machine hive refuses every write, as without the rights.
class LockedMachineRegistry : public SettingsRegistry {
public:
    using SettingsRegistry::SettingsRegistry;
    bool apply(Hive hive, const QList<RegistryChange>& changes) override
    {
        // A write to the local-machine hive fails without reaching the base class, so nothing of
        // it is stored; the other hives are written as usual.
        return hive != Hive::LocalMachine && SettingsRegistry::apply(hive, changes);
    }
};

TEST_F(WizardTest, WithoutRegistryRightsTheFirstPageSaysSoOnce)
{
    // Declared before the program, so it is destroyed after it: the program keeps a pointer to it.
    LockedMachineRegistry locked(env.registryFolder);
    auto program = makeProgram(&locked);
    WhenModal([&] {
        // The message is already recorded when the first page's loop starts, so it was given
        // before the user could do anything.
        ASSERT_EQ(messages.records.size(), 1);
        EXPECT_EQ(messages.records[0].text, texts::NoRegistryRights);
        messages.answer(ResultYes);
        program->wizard().BitBtn3->click();
    });
    program->run(InstallerMode::Install);
    EXPECT_EQ(messages.records.size(), 2); // the message and the question
}

} // namespace
} // namespace installer
