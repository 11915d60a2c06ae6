#pragma once
// The tutorial window: the steps of building a timetable as a tree, the
// help document's section of the chosen step beside it, and the main
// window's commands of each step run from the tree. It slides in from the
// right beside the page buttons and hides when it loses the focus.

#include "school/ui/FramedDialog.h"

#include <QTimer>

#include <functional>

class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace quib {

// What a click on a tree node does (the node's state number).
inline constexpr int TutorialInformation = -1; // shows the parent's section
inline constexpr int TutorialStep = 10;        // shows the node's own section

class Tkrok : public FramedDialog {
    Q_OBJECT
public:
    // available tells, while the tree is built, whether the command of a
    // state above 10 exists (a node whose command does not is disabled).
    Tkrok(const QString& programFolder, const std::function<bool(int)>& available, QWidget* parent = nullptr);

    // The slide: starts at `startLeft` and stops `gap` pixels right of
    // `stopRightEdge` (screen coordinates).
    void StartSlide(int top, int startLeft, int stopRightEdge);
    void Timer1Timer();
    // A click on a node, as the mouse's release on a selected node gives it.
    void TreeView1MouseUp(QTreeWidgetItem* node);
    static int NodeState(const QTreeWidgetItem* node);
    // The node with this text (the first in tree order), or nullptr.
    QTreeWidgetItem* FindNode(const QString& text) const;

    QTreeWidget* TreeView1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTimer Timer1;

    static constexpr int SlideStep = 100;
    static constexpr int SlideGap = 7;

Q_SIGNALS:
    // A node with a command (state above 10) was clicked; the window has hidden.
    void StepChosen(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowSection(const QString& heading);

    QString programFolder_;
    int stopLeft_ = 0;
};

// The welcome text the tutorial first shows, line by line.
QString TutorialWelcomeText();

} // namespace quib
