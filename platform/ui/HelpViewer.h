#pragma once
// The help viewer: the program's own help pages, one per help context
// number the program uses, shown in one window with back and contents
// buttons. It stands in for the help file of the original platform.

#include <QString>
#include <QWidget>

class QKeyEvent;
class QTextBrowser;
class QPushButton;

namespace quib {

// The help contexts the program opens.
inline constexpr int HelpContents = -1;   // the contents page
inline constexpr int HelpOnHelp = -2;     // "Jak korzystać z pomocy?"
inline constexpr int HelpCreatePlan = 25; // "Jak stworzyć plan lekcji?"
inline constexpr int HelpClasses = 200;
inline constexpr int HelpLessonHours = 180;
inline constexpr int HelpSplit = 170;
inline constexpr int HelpWizard = 210;

// The page file of a context under the program folder's help folder.
QString HelpPagePath(const QString& programFolder, int context);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the page; false (and the message of a missing help file) when
    // the page does not exist.
    bool ShowContext(const QString& programFolder, int context);
    // The page shown, or empty.
    QString ShownPage() const { return shown_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

public:
    QTextBrowser* Browser = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* ContentsButton = nullptr;

private:
    QString shown_;
    QString folder_;
};

// The application's one help viewer, made on first use.
HelpViewer& ApplicationHelpViewer();
// Opens a help context in the application's viewer, from the program folder
// set below (at first the folder of the program's executable). Every help
// button calls it.
bool ShowHelpContext(int context);
// The folder whose "pomoc" folder holds the help pages.
void SetHelpProgramFolder(const QString& programFolder);

} // namespace quib
