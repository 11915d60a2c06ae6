#pragma once
// How the installer talks to the user: the standard message with one "&Ok",
// the plain message box, and its own word-wrapping box. The program installs
// the widget service; tests a scripted one.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace installer {

// Modal results of the message boxes.
enum ModalResult { ResultNone = 0, ResultOk = 1, ResultCancel = 2, ResultAbort = 3, ResultRetry = 4,
                   ResultIgnore = 5, ResultYes = 6, ResultNo = 7 };

class InstallerMessages {
public:
    virtual ~InstallerMessages() = default;
    // The standard message: caption title, the text, one "&Ok".
    virtual int showInstallerMessage(const QString& title, const QString& message) = 0;
    // The class library's plain message box.
    virtual void showPlainMessage(const QString& message) = 0;
    // The word-wrapping message box (see LayoutMyMsg). defaultResult: the
    // answer of the button that Return presses; ResultNone: the first one.
    virtual int myMsg(const QString& text, int style, int defaultResult) = 0;
};

struct MyMsgButton {
    QString caption;
    int result;
};

struct MyMsgLayout {
    QString caption;
    QStringList lines;      // the message broken into lines
    bool showEdit = false;
    bool showIcon = false;
    QList<MyMsgButton> buttons;
    int labelCentreY = 24;
    int clientHeight = 83;
    int buttonStripTop = 52;
};

inline constexpr int MyMsgMaxWords = 200;
inline constexpr int MyMsgLineWidth = 180;
// A path in a message that does not fit a line wraps at its separators; one
// longer than this many lines keeps its start and its last folders.
inline constexpr int MaxPathLines = 4;
// The widest line of the word-wrapping box: a path wider than that wraps.
inline constexpr int MyMsgPathWidth = 360;

using TextWidth = std::function<int(const QString&)>;

// A path laid out in lines of at most maxWidth pixels, broken only after a
// "/" (it stays one path); a path of more than maxLines lines keeps its
// first line and as many of its last folders as fill the others, with "…"
// where the middle was left out; a single folder name wider than a line is
// shortened in its middle.
QStringList BreakPath(const QString& path, const TextWidth& width, int maxWidth, int maxLines = MaxPathLines);
// A message laid out in lines of at most maxWidth pixels: words flow, a
// quoted path („…”) stays on one line where it fits and otherwise wraps as
// BreakPath lays it out, and a one-letter word never ends a line.
QStringList WrapMessage(const QString& text, const TextWidth& width, int maxWidth);

// The box for a text ("title|message" or a message alone) and a style;
// width measures a line in pixels in the box's font. A quoted path wider
// than MyMsgPathWidth wraps as BreakPath lays it out.
MyMsgLayout LayoutMyMsg(const QString& text, int style, const std::function<int(const QString&)>& width);

// Fixed lines laid out for a width: each sentence's lines stay as they are
// when every one of them fits available pixels, otherwise the sentence
// flows over lines that fit, its last line never a single word where the
// word before can join it; no stub of a line is left before a fixed break.
QString FitFixedLines(const QStringList& lines, const std::function<int(const QString&)>& width, int available);
// The text with every quoted path („…”) held together for word wrap: a line
// may break before or after it, never inside it.
QString KeepPathsWhole(const QString& text);

// The texts the routines show.
namespace texts {
inline const QString NoRegistryRights = QStringLiteral(
    "Instalator nie ma wystarczających praw do zapisu w rejestrze systemu. Zainstalowane zostaną tylko potrzebne "
    "pliki, bez zapisu przebiegu instalacji (Program będzie trzeba uruchamiać i usuwać ręcznie).");
inline const QString BadLocation = QStringLiteral(
    "Nie można zainstalować programu w podanej lokalizacji. (Prawdopodobnie podana lokalizacja jest błędna lub "
    "nie masz wystarczających uprawnień).");
inline const QString InstallError = QStringLiteral("Wystąpił błąd podczas instalacji programu.");
inline const QString NoPayload = QStringLiteral("Brak pliku instalacyjnego!");
inline const QString DamagedPayload = QStringLiteral(
    "Program instalacyjny jest uszkodzony: suma kontrolna zapisanych w nim plików programu nie zgadza się. Program "
    "nie zostanie zainstalowany. Skopiuj program instalacyjny jeszcze raz i uruchom go ponownie.");
inline const QString LeaveQuestion = QStringLiteral("Program nie został zainstalowany,  czy chcesz przerwać instalację?");
inline const QString UninstallDone = QStringLiteral("Usuwanie programu zostało pomyślnie zakończone.");
// A registry file that exists but cannot be read, named.
inline QString DamagedRegistry(const QString& file)
{
    return QStringLiteral("Nie można odczytać pliku „") + file
        + QStringLiteral("”, w którym instalator zapisuje przebieg instalacji: plik jest uszkodzony. Instalator "
                         "pozostawi go bez zmian i nie będzie w nim niczego zapisywał.");
}
// Root's record would go into a folder another account may change.
inline QString UnsafeRecordFolder(const QString& folder)
{
    return QStringLiteral("Instalator nie zapisze przebiegu instalacji: folder „") + folder
        + QStringLiteral("”, w którym go zapisuje, może zmieniać inny użytkownik niż administrator. Zainstalowane "
                         "zostaną tylko potrzebne pliki, bez zapisu przebiegu instalacji (Program będzie trzeba "
                         "uruchamiać i usuwać ręcznie).");
}
// Something of the install folder stands where the payload needs a folder
// (a link, a file) or a file (a folder, a pipe, a device).
inline QString EntryInTheWay(const QString& path, bool needsFolder)
{
    return QStringLiteral("Nie można zainstalować programu: „") + path
        + (needsFolder ? QStringLiteral("” nie jest folderem (jest dowiązaniem symbolicznym albo plikiem), a instalator "
                                        "musi zapisać w nim swoje pliki.")
                       : QStringLiteral("” nie jest zwykłym plikiem (jest folderem, potokiem albo plikiem "
                                        "urządzenia), a instalator musi zapisać w tym miejscu swój plik."))
        + QStringLiteral(" Usuń go albo zmień jego nazwę i uruchom instalację ponownie. Niczego nie zainstalowano.");
}
// Root is asked to install below a folder another account may change.
inline QString UnsafeForRoot(const QString& folder)
{
    return QStringLiteral("Nie można zainstalować programu w tym miejscu: folder „") + folder
        + QStringLiteral("” może zmieniać inny użytkownik niż administrator, więc pliki zainstalowane przez "
                         "administratora nie byłyby w nim bezpieczne. Wybierz folder, który należy do "
                         "administratora i w którym nie może zapisywać nikt inny, albo folder, którego jeszcze nie "
                         "ma, na przykład w /opt. Każdy folder nad nim musi należeć do administratora, a jeśli mogą "
                         "w nim zapisywać inni użytkownicy, to tylko tak jak w /tmp: bez prawa usuwania i "
                         "przemianowywania cudzych plików.");
}
// The uninstaller's question before it deletes the data folders (paths).
QString DataFolderQuestion(const QStringList& folders);
// A size in megabytes as the messages give it ("152,4 MB"), rounded up or
// down to a tenth.
QString Megabytes(qint64 bytes, bool roundUp);
// Too little room on the install folder's disk: what the run needs at its
// peak and what is free.
QString NotEnoughSpace(const QString& folder, qint64 needed, qint64 free);
// The checked install folder is no longer at its path.
inline QString FolderChanged(const QString& folder)
{
    return QStringLiteral("Folder „") + folder
        + QStringLiteral("”, sprawdzony przed rozpoczęciem instalacji, został w międzyczasie przeniesiony albo "
                         "zastąpiony innym (na przykład dowiązaniem symbolicznym). Ze względów bezpieczeństwa "
                         "instalacja została przerwana. Wybierz folder jeszcze raz i uruchom instalację ponownie.");
}
} // namespace texts

} // namespace installer
