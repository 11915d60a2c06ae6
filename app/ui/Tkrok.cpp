/*
 * Shows the tutorial's steps as a tree and acts on clicks in it. The constructor builds the tree
 * from kSteps and stores a state number in each node; TreeView1MouseUp reads that number and
 * either loads a help section beside the tree or hides the window and emits StepChosen. StartSlide
 * and Timer1 move the window into place, and changeEvent hides it when it loses activation, but
 * not while the slide is running.
 */
#include "app/ui/Tkrok.h"

#include <algorithm>

#include "platform/RtfReader.h"
#include "school/Messages.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quib {

namespace {

constexpr int StateRole = Qt::UserRole + 1;

// A leaf of the tree. The state is TutorialInformation (-1) or a command number above TutorialStep
// (10); 10 itself marks the step nodes and is set by the constructor, so a child must not use it.
struct NodeSpec {
    const char* text;
    int state;
};

// An initializer_list does not own its elements. They live as long as the namespace-scope table
// below, so do not copy a StepSpec's children out of a temporary.
struct StepSpec {
    const char* text;
    std::initializer_list<NodeSpec> children;
};

// The step texts double as headings: ShowSection looks them up in pomoc.rtf, so changing one here
// without the document leaves the box empty. The numbers above 10 are what StepChosen carries to
// its receiver.
const StepSpec kSteps[] = {
    {"Wstęp", {{"Informacje", TutorialInformation}}},
    {"Krok pierwszy", {{"Lista Nauczycieli", 11}, {"Dodaj nauczyciela", 21}, {"Informacje", TutorialInformation}}},
    {"Krok drugi", {{"Lista klas", 12}, {"Informacje", TutorialInformation}}},
    {"Krok trzeci", {{"Informacje", TutorialInformation}}},
    {"Krok czwarty",
     {{"Plan lekcji", 13}, {"Ustawienie godzin lekcyjnych", 22}, {"Informacje", TutorialInformation}}},
    {"Krok piąty", {{"Wykaz sal do prowadzenia zajęć ", 23}, {"Informacje", TutorialInformation}}},
    {"Krok szósty", {{"Informacje", TutorialInformation}}},
    {"Wydruki",
     {{"Drukuj ogólny Plan lekcji", 14},
      {"Drukuj Plan lekcji dla klasy", 15},
      {"Drukuj Listę Nauczycieli", 16},
      {"Drukuj Listę klas", 17},
      {"Drukuj Ogólny Plan dla nauczycieli", 18},
      {"Drukuj Plan zajęć dla nauczyciela", 19},
      {"Informacje", TutorialInformation}}},
};

} // namespace

QString TutorialWelcomeText() {
    const char* lines[] = {"Witaj...",
                           "Samouczek podpowie Ci jak zaprojektować plan ",
                           "lekcji krok po kroku.",
                           "",
                           "Po lewej stronie znajduje się podział wszystkich ",
                           "czynności na kroki. Każdy z nich zawiera funkcję, ",
                           "które należy wykonać w danym kroku oraz ",
                           "informację na ich temat. ",
                           "",
                           "Kliknij na informację dla kroku pierwszego.",
                           "Powodzenia",
                           "",
                           "Dodatkowa Pomoc",
                           "Jeśli chcesz uzyskać szczegółową pomoc ",
                           "opisanych powyżej czynności jak i innych ",
                           "elementów programu wybierz opcję [Pomoc / Jak ",
                           "stworzyć plan lekcji] z głównego menu."};
    QStringList text;
    for (const char* line : lines) text << QString::fromUtf8(line);
    return text.join(QLatin1Char('\n'));
}

Tkrok::Tkrok(const QString& programFolder, const std::function<bool(int)>& available, QWidget* parent)
    : FramedDialog(parent, NoTitleStrip), programFolder_(programFolder) {
    setObjectName(QStringLiteral("Tkrok"));
    setWindowTitle(QStringLiteral("Samouczek"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(474, 495);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setIndentation(35);
    TreeView1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    TreeView1->setMouseTracking(true); // hot tracking
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QIcon stepIcon = style()->standardIcon(QStyle::SP_ArrowRight);
    const QIcon infoIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QIcon commandIcon = style()->standardIcon(QStyle::SP_CommandLink);
    for (const StepSpec& step : kSteps) {
        auto* node = new QTreeWidgetItem(TreeView1, QStringList{QString::fromUtf8(step.text)});
        node->setData(0, StateRole, TutorialStep);
        node->setIcon(0, stepIcon);
        for (const NodeSpec& child : step.children) {
            auto* leaf = new QTreeWidgetItem(node, QStringList{QString::fromUtf8(child.text)});
            leaf->setData(0, StateRole, child.state);
            leaf->setIcon(0, child.state == TutorialInformation ? infoIcon : commandIcon);
            // Asked for command nodes alone, so "Informacje" (-1) stays enabled. Without an
            // available function every command stays enabled too.
            if (child.state > TutorialStep && available && !available(child.state))
                leaf->setFlags(leaf->flags() & ~Qt::ItemIsEnabled);
        }
    }
    // Expanded before measuring, because collapsed nodes would not count towards the column width
    // taken below.
    TreeView1->expandAll();
    // The tree is as wide as its longest node needs at this system's font,
    // scroll bar included; the text beside it takes the rest.
    const int treeWidth = static_cast<QAbstractItemView*>(TreeView1)->sizeHintForColumn(0) + 2 * TreeView1->frameWidth()
        + TreeView1->verticalScrollBar()->sizeHint().width() + 4;
    // At least 170 pixels: a measured 150 becomes 170, while 230 stays 230.
    TreeView1->setFixedWidth(std::max(170, treeWidth));
    row->addWidget(TreeView1);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The welcome text keeps its own line breaks, and breaks a line that is
    // wider than the box at this system's font rather than scroll sideways.
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setPlainText(TutorialWelcomeText());
    row->addWidget(RichEdit1, 1);
    layout->addLayout(row);

    // The release of a press on a node runs it; a right click selects too.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1MouseUp(node); });
    // itemClicked comes from the left button, so a right press selects the node here without
    // running it.
    connect(TreeView1, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* node) {
        if (QApplication::mouseButtons() & Qt::RightButton) TreeView1->setCurrentItem(node);
    });
    Timer1.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, &Tkrok::Timer1Timer);
}

// No node, or one without a stored state, gives 0, which is neither information, step nor command.
int Tkrok::NodeState(const QTreeWidgetItem* node) { return node ? node->data(0, StateRole).toInt() : 0; }

// Texts can repeat: "Informacje" is under every step, and the search returns the one under
// "Wstęp".
QTreeWidgetItem* Tkrok::FindNode(const QString& text) const {
    const QList<QTreeWidgetItem*> found = TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void Tkrok::StartSlide(int top, int startLeft, int stopRightEdge) {
    stopLeft_ = stopRightEdge + SlideGap;
    move(startLeft, top);
    show();
    Timer1.start();
}

// Moves 100 pixels left per 50 ms tick and clamps the last step. With a right edge of 108 the stop
// is 115: from 1000 the window goes to 900, 800 and on to 200, and as 100 would be too far it
// lands on 115 and the timer stops.
void Tkrok::Timer1Timer() {
    const int next = x() - SlideStep;
    if (next < stopLeft_) {
        move(stopLeft_, y());
        Timer1.stop();
        return;
    }
    move(next, y());
}

void Tkrok::ShowSection(const QString& heading) {
    const QString path = QDir(programFolder_).filePath(QStringLiteral("pomoc.rtf"));
    if (!QFileInfo::exists(path)) return; // the current text stays
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    // The box is given the section alone; a document without the heading
    // shows nothing rather than the whole text.
    const HelpSectionLoad loaded = LoadHelpSection(path, heading, *RichEdit1->document());
    if (loaded == HelpSectionLoad::Unreadable) ShowMessageOk(HelpFileBusyText());
    if (loaded != HelpSectionLoad::Loaded) RichEdit1->clear();
}

void Tkrok::TreeView1MouseUp(QTreeWidgetItem* node) {
    if (!node || !(node->flags() & Qt::ItemIsEnabled)) return;
    const int state = NodeState(node);
    if (state == TutorialStep || node->text(0).startsWith(QStringLiteral("Informacje"))) {
        // A step shows its own section and an information leaf its parent's: "Informacje" under
        // "Krok drugi" loads the heading "Krok drugi".
        const QTreeWidgetItem* owner = state == TutorialStep ? node : node->parent();
        if (owner) ShowSection(owner->text(0));
        return;
    }
    if (state > TutorialStep) {
        // Hidden before the signal, because this window stays on top and would cover whatever the
        // receiver opens.
        hide();
        Q_EMIT StepChosen(state);
    }
}

void Tkrok::changeEvent(QEvent* event) {
    FramedDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !Timer1.isActive())
        hide();
}

} // namespace quib
