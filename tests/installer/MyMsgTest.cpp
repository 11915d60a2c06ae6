// The word-wrapping message box: title and message, spaces, lines, looks and
// buttons by style.

#include "installer/InstallerMessages.h"
#include "installer/InstallerNames.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace installer {
namespace {

// Ten pixels a character, so that 180 pixels are 18 characters.
int Width(const QString& line)
{
    return int(line.size()) * 10;
}

QStringList Captions(const MyMsgLayout& layout)
{
    QStringList out;
    for (const MyMsgButton& b : layout.buttons)
        out.append(b.caption + QLatin1Char('=') + QString::number(b.result));
    return out;
}

TEST(MyMsgLayoutTest, AQuotedPathIsNeverBrokenAcrossLines)
{
    // The paths at every offset along a line.
    for (int lead = 1; lead <= 18; ++lead) {
        const QString text = QString(lead, QLatin1Char('x'))
            + QStringLiteral(" foldery: „/opt/Quib - Dorvanta/Dokumenty”, „/opt/Quib - Dorvanta/Mapy”?");
        const MyMsgLayout layout = LayoutMyMsg(text, 1, Width);
        QStringList paths;
        for (const QString& line : layout.lines) {
            EXPECT_EQ(line.count(QStringLiteral("„")), line.count(QStringLiteral("”"))) << lead << ": " << line.toStdString();
            for (qsizetype at = line.indexOf(QStringLiteral("„")); at >= 0; at = line.indexOf(QStringLiteral("„"), at + 1))
                paths.append(line.mid(at + 1, line.indexOf(QStringLiteral("”"), at) - at - 1));
        }
        EXPECT_EQ(paths, (QStringList{QStringLiteral("/opt/Quib - Dorvanta/Dokumenty"), QStringLiteral("/opt/Quib - Dorvanta/Mapy")}))
            << lead;
    }
}

TEST(FixedLinesTest, KeptWhereEachFitsAndASentenceFlowsWhereOneDoesNot)
{
    const QStringList lines{QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć program "),
                            QStringLiteral("Quib - Dorvanta z Twojego komputera."),
                            QStringLiteral("W przeciwnym razie, aby opuścić proces usuwania "),
                            QStringLiteral("programu naciśnij przycisk Koniec.")};
    // Wide enough: the lines as they are.
    EXPECT_EQ(FitFixedLines(lines, Width, 600),
              QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć program\nQuib - Dorvanta z Twojego komputera.\n"
                             "W przeciwnym razie, aby opuścić proces usuwania\nprogramu naciśnij przycisk Koniec."));
    // Too narrow for the first line: its sentence flows, the next one, whose
    // lines fit, stays as it is.
    EXPECT_EQ(FitFixedLines(lines, Width, 500),
              QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć\nprogram Quib - Dorvanta z Twojego komputera.\n"
                             "W przeciwnym razie, aby opuścić proces usuwania\nprogramu naciśnij przycisk Koniec."));
    // A last word alone takes the one before it along.
    EXPECT_EQ(FitFixedLines({QStringLiteral("aaa bbb ccc ddd.")}, Width, 120), QStringLiteral("aaa bbb\nccc ddd."));
    // Exactly as wide as the widest line: kept.
    EXPECT_EQ(FitFixedLines({QStringLiteral("abc"), QStringLiteral("de.")}, Width, 30), QStringLiteral("abc\nde."));
    // One pixel less: flowed, a word a line.
    EXPECT_EQ(FitFixedLines({QStringLiteral("abc"), QStringLiteral("de.")}, Width, 29), QStringLiteral("abc\nde."));
    // Flowed, a line of the page's text takes words of the next.
    EXPECT_EQ(FitFixedLines({QStringLiteral("aa bb"), QStringLiteral("cc dd ee.")}, Width, 80),
              QStringLiteral("aa bb cc\ndd ee."));
}

TEST(FixedLinesTest, APathHeldTogetherIsTheSameTextToTheEye)
{
    const QString text = QStringLiteral("Folder „/opt/Quib - Dorvanta” pozostał.");
    const QString held = KeepPathsWhole(text);
    QString seen = held;
    seen.remove(QChar(0x2060));
    seen.replace(QChar(0x00A0), QLatin1Char(' '));
    EXPECT_EQ(seen, text);
    EXPECT_TRUE(held.startsWith(QStringLiteral("Folder „"))) << held.toStdString();
    EXPECT_TRUE(held.endsWith(QStringLiteral("” pozostał."))) << held.toStdString();
    // Nothing inside the quotes is a place to break any more.
    EXPECT_FALSE(held.contains(QStringLiteral("Quib - Dorvanta")));
    EXPECT_FALSE(held.contains(QStringLiteral("/opt")));
    EXPECT_EQ(KeepPathsWhole(QStringLiteral("bez ścieżki")), QStringLiteral("bez ścieżki"));
}

TEST(MyMsgLayoutTest, TitleBarAndRunsOfSpacesInTheInputLook)
{
    const MyMsgLayout layout = LayoutMyMsg(QStringLiteral("Tytuł|Ala   ma    kota"), 51, Width);
    EXPECT_EQ(layout.caption, QStringLiteral("Tytuł"));
    EXPECT_TRUE(layout.showEdit);
    EXPECT_FALSE(layout.showIcon);
    EXPECT_EQ(layout.lines, QStringList{QStringLiteral("Ala ma kota")});
    EXPECT_EQ(Captions(layout), (QStringList{QStringLiteral("&Tak=6"), QStringLiteral("&Nie=7")}));
}

TEST(MyMsgLayoutTest, StylesChooseLookAndButtons)
{
    const struct {
        int style;
        const char* caption;
        QStringList buttons;
        int clientHeight;
    } cases[] = {
        {0, "Informacja", {QStringLiteral("&Ok=1"), QStringLiteral("&Anuluj=2")}, 83},
        {1, "Informacja", {QStringLiteral("&Tak=6"), QStringLiteral("&Nie=7")}, 83},
        {2, "Informacja", {QStringLiteral("&Ok=1")}, 83},
        {3, "Informacja", {QStringLiteral("&Tak=6"), QStringLiteral("&Nie=7"), QStringLiteral("&Anuluj=2")}, 83},
        {4, "Informacja", {}, 83},
        {5, "Informacja", {QStringLiteral("&Ponów=4"), QStringLiteral("P&omiń plik=5"), QStringLiteral("Prz&erwij=3")}, 123},
        {52, "T", {QStringLiteral("&Ok=1")}, 83},
        {55, "T", {QStringLiteral("&Ponów=4"), QStringLiteral("P&omiń plik=5"), QStringLiteral("Prz&erwij=3")}, 123},
    };
    for (const auto& c : cases) {
        const MyMsgLayout layout = LayoutMyMsg(QStringLiteral("T|tekst"), c.style, Width);
        EXPECT_EQ(layout.caption, QString::fromUtf8(c.caption)) << c.style;
        EXPECT_EQ(Captions(layout), c.buttons) << c.style;
        EXPECT_EQ(layout.clientHeight, c.clientHeight) << c.style;
        EXPECT_EQ(layout.showIcon, c.style <= 50) << c.style;
    }
    // Without a bar the whole text is the message.
    const MyMsgLayout plain = LayoutMyMsg(QStringLiteral("Bez tytułu"), 1, Width);
    EXPECT_EQ(plain.caption, QStringLiteral("Informacja"));
    EXPECT_EQ(plain.lines, QStringList{QStringLiteral("Bez tytułu")});
}

TEST(MyMsgLayoutTest, LinesTakeWordsWhileNarrowerThan180Pixels)
{
    // "aaaa bbbb cccc dddd " is 200 pixels: the fifth word starts a new line
    // because the line was already 200 wide; the fourth joined at 150.
    const MyMsgLayout layout = LayoutMyMsg(QStringLiteral("aaaa bbbb cccc dddd eeee ffff"), 2, Width);
    EXPECT_EQ(layout.lines, (QStringList{QStringLiteral("aaaa bbbb cccc dddd"), QStringLiteral("eeee ffff")}));
    const MyMsgLayout longWord = LayoutMyMsg(QStringLiteral("x ") + QString(40, QLatin1Char('w')) + QStringLiteral(" y"), 2, Width);
    EXPECT_EQ(longWord.lines, (QStringList{QStringLiteral("x ") + QString(40, QLatin1Char('w')), QStringLiteral("y")}));
}

TEST(MyMsgLayoutTest, MoreThan200WordsLoseNothing)
{
    QStringList words;
    for (int i = 0; i < 250; ++i)
        words.append(QString::number(i));
    const MyMsgLayout layout = LayoutMyMsg(words.join(QLatin1Char(' ')), 2, Width);
    EXPECT_EQ(layout.lines.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
}

} // namespace
} // namespace installer

namespace installer {
namespace {

// A path of many folders, as deep as a 3,990-byte install path.
QString DeepPath()
{
    QString path = QStringLiteral("/home/ania");
    for (int i = 0; path.size() < 3990; ++i)
        path += QStringLiteral("/Folder nr ") + QString::number(i);
    return path + QStringLiteral("/Quib - Dorvanta");
}

TEST(PathLinesTest, APathWrapsOnlyAtItsSeparatorsAndAVeryLongOneLosesOnlyItsMiddle)
{
    const struct {
        QString path;
        int maxWidth;
        bool whole; // every character kept
    } cases[] = {
        {QStringLiteral("/opt/Quib - Dorvanta"), 400, true},
        {QStringLiteral("/home/ania/Programy szkolne/Plan lekcji/Quib - Dorvanta/Dokumenty"), 300, true},
        {QStringLiteral("/a/") + QString(60, QLatin1Char('x')) + QStringLiteral("/Mapy"), 200, false},
        {DeepPath(), 300, false},
        // Exactly as many lines as a path may have, each exactly as wide as a line: whole.
        {QStringLiteral("/") + QString(18, QLatin1Char('a')) + QLatin1Char('/') + QString(19, QLatin1Char('b'))
             + QLatin1Char('/') + QString(19, QLatin1Char('c')) + QLatin1Char('/') + QString(20, QLatin1Char('d')),
         200, true},
        // One line more: the line that takes "…" would be exactly a line wide
        // with the folder before it, so that folder is left out as well.
        {QStringLiteral("/") + QString(8, QLatin1Char('h')) + QLatin1Char('/') + QString(9, QLatin1Char('g'))
             + QLatin1Char('/') + QString(9, QLatin1Char('v')) + QLatin1Char('/') + QString(9, QLatin1Char('v'))
             + QLatin1Char('/') + QString(9, QLatin1Char('w')) + QLatin1Char('/') + QString(9, QLatin1Char('x'))
             + QLatin1Char('/') + QString(19, QLatin1Char('y')) + QLatin1Char('/') + QString(20, QLatin1Char('z')),
         200, false},
    };
    for (const auto& c : cases) {
        const QStringList lines = BreakPath(c.path, Width, c.maxWidth);
        SCOPED_TRACE(c.path.left(40).toStdString());
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), MaxPathLines);
        for (const QString& line : lines)
            EXPECT_LE(Width(line), c.maxWidth) << line.toStdString();
        if (c.whole) {
            EXPECT_EQ(lines.join(QString()), c.path);
            // Every line but the last ends at a separator.
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/'))) << lines[i].toStdString();
        } else {
            EXPECT_TRUE(lines.join(QString()).contains(QStringLiteral("…")));
            EXPECT_TRUE(c.path.startsWith(lines.first().section(QStringLiteral("…"), 0, 0)));
            EXPECT_TRUE(lines.last().endsWith(c.path.section(QLatin1Char('/'), -1)));
        }
    }
    // The deep path keeps its start and its last folders.
    const QStringList deep = BreakPath(DeepPath(), Width, 300);
    EXPECT_TRUE(deep.first().startsWith(QStringLiteral("/home/ania/")));
    EXPECT_TRUE(deep.join(QString()).endsWith(DeepPath().section(QLatin1Char('/'), -3)));
}

TEST(PathLinesTest, AMessageFitsItsWidthShowsItsQuestionWholeAndEndsNoLineOnALoneLetter)
{
    const QString text = QStringLiteral("Czy usunąć również foldery z danymi, razem ze wszystkim, co w nich zapisano: „")
        + DeepPath() + QStringLiteral("/Dokumenty”, „") + DeepPath() + QStringLiteral("/Mapy”?");
    for (const int maxWidth : {200, 300, 480}) {
        const QStringList lines = WrapMessage(text, Width, maxWidth);
        EXPECT_LE(lines.size(), 2 * MaxPathLines + 4) << maxWidth;
        for (const QString& line : lines) {
            EXPECT_LE(Width(line), maxWidth) << line.toStdString();
            const QString last = line.section(QLatin1Char(' '), -1);
            EXPECT_FALSE(last.size() == 1 && last[0].isLetter()) << line.toStdString();
        }
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Czy usunąć")));
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Mapy”?"))) << lines.last().toStdString();
    }
    // The box's own layout: the same question within the box's widest line.
    const MyMsgLayout layout = LayoutMyMsg(text, 1, Width);
    EXPECT_LE(layout.lines.size(), 2 * MaxPathLines + 8);
    for (const QString& line : layout.lines)
        EXPECT_LE(Width(line), MyMsgPathWidth + 200) << line.toStdString();
    EXPECT_TRUE(layout.lines.last().endsWith(QStringLiteral("Mapy”?")));
}

// An install folder at least depth bytes deep, made of a long folder name
// with spaces, as a user may give it.
QString InstallFolderOfDepth(int depth)
{
    const QString name = QStringLiteral("Plany lekcji i zastępstw szkoły podstawowej numer 12 w roku szkolnym");
    QString path = QStringLiteral("/home/ania");
    while ((path + QStringLiteral("/Quib - Dorvanta")).toUtf8().size() < depth)
        path += QLatin1Char('/') + name;
    return path + QStringLiteral("/Quib - Dorvanta");
}

TEST(MyMsgLayoutTest, TheDataQuestionNamesEveryFolderEachShortenedOnItsOwn)
{
    const struct {
        int depth;
        int wordsBefore; // plain words in front of the question
    } cases[] = {
        {60, 0},
        {880, 0},
        {3960, 0},
        // The question is 13 words and 3 paths: 200 words in all, then 201.
        {60, 184},
        {60, 185},
        {880, 185},
        {3960, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + std::to_string(c.wordsBefore));
        const QString folder = InstallFolderOfDepth(c.depth);
        QStringList paths;
        for (const QString& name : DataFolderNames)
            paths.append(folder + QLatin1Char('/') + name);
        QStringList before;
        for (int i = 0; i < c.wordsBefore; ++i)
            before.append(QStringLiteral("s") + QString::number(i));
        const QString text = (before + QStringList{texts::DataFolderQuestion(paths)}).join(QLatin1Char(' '));
        const MyMsgLayout layout = LayoutMyMsg(text, 1, Width);
        const QString shown = layout.lines.join(QLatin1Char('\n'));
        // Every folder "Tak" deletes, each as a quoted path of its own: its
        // start and its last folder shown, whatever was left out between.
        QStringList quoted;
        for (qsizetype at = shown.indexOf(QStringLiteral("„")); at >= 0; at = shown.indexOf(QStringLiteral("„"), at + 1)) {
            const qsizetype end = shown.indexOf(QStringLiteral("”"), at);
            ASSERT_GT(end, at);
            quoted.append(shown.mid(at + 1, end - at - 1).remove(QLatin1Char('\n')));
        }
        ASSERT_EQ(quoted.size(), paths.size()) << shown.toStdString();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            EXPECT_FALSE(quoted[i].contains(QStringLiteral("„"))) << quoted[i].toStdString();
            EXPECT_TRUE(quoted[i].startsWith(QStringLiteral("/home/ania/"))) << quoted[i].toStdString();
            EXPECT_TRUE(quoted[i].endsWith(QLatin1Char('/') + DataFolderNames[i])) << quoted[i].toStdString();
            if (Width(paths[i]) <= MyMsgPathWidth) {
                EXPECT_EQ(quoted[i], paths[i]);
            }
        }
        // The words in front are all there, in their order.
        EXPECT_EQ(shown.split(QRegularExpression(QStringLiteral("[ \n]"))).mid(0, c.wordsBefore), before);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("wzory”?"))) << shown.right(80).toStdString();
    }
}

TEST(FixedLinesTest, AFlowingSentenceEndsNoLineOnALoneLetter)
{
    const QStringList lines{QStringLiteral("Naciśnij przycisk Usuń, jeśli chcesz usunąć program "),
                            QStringLiteral("Quib - Dorvanta z Twojego komputera."),
                            QStringLiteral("Naciśnij Zakończ, aby wyjść z programu instalacyjnego.")};
    for (int available = 150; available <= 600; available += 10) {
        for (const QString& line : FitFixedLines(lines, Width, available).split(QLatin1Char('\n'))) {
            const QString last = line.section(QLatin1Char(' '), -1);
            EXPECT_FALSE(last.size() == 1 && last[0].isLetter()) << available << ": " << line.toStdString();
        }
    }
}

} // namespace
} // namespace installer
