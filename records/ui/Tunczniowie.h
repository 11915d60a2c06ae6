#pragma once
// "Lista uczniów": the class tree, the students of the chosen node, the
// student commands, moving students by dragging them onto the tree, the form
// tutor of a class and the final grades of the selected students.

#include "records/StudentList.h"
#include "school/ui/FramedDialog.h"

#include <QFont>
#include <QList>
#include <QTreeWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace quib {

class StringGrid;

// The shared font of vertical names: angle in tenths of a degree (900 = text
// running upwards).
struct VerticalTextFont {
    QFont Font;
    int Angle = 0;
};
VerticalTextFont& GridVerticalFont();
void SetGridFontAngle(int angle);

// The class tree: accepts drops of the student list's rows.
class StudentClassTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit StudentClassTree(QWidget* parent = nullptr);
    QWidget* DragSource = nullptr;

Q_SIGNALS:
    // Rows of DragSource were dropped on this node of the tree.
    void DroppedOnNode(int node);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class Tunczniowie : public FramedDialog {
    Q_OBJECT
public:
    Tunczniowie(ProjectData& data, int cohort, int classIndex, QWidget* parent = nullptr);

    void BuildClassTree();
    void ChooseNode(int node);
    void FilterStudentList();
    void UpdateStudentSelection();
    void BuildGradeGrid();
    void DropOnNode(int node);
    void BitBtn3Click(); // "&Nowy uczeń"
    void BitBtn6Click(); // "&Zmień dane"
    void BitBtn4Click(); // "&Usuń pozycję"
    void BitBtn2Click(); // "Usuń wszystkich uczniów"
    void BitBtn5Click(); // "&Szukaj"
    void BitBtn7Click(); // "Wydruk świadectw"
    // "Wydruk świadectw" offered: the window was opened where the documents
    // can be printed.
    void OfferDocumentPrint();
    void BitBtn8Click(); // "Wydruk listy klas"
    void ComboBox3Change(int index);

    const QList<Twezel>& Nodes() const { return nodes_; }
    int ChosenNode() const { return chosen_; }
    const QList<int>& StudentListMap() const { return map_; }
    QList<int> SelectedStudents() const;
    QTreeWidgetItem* NodeItem(int node) const { return items_.value(node); }

    StudentClassTree* TreeView1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Panel3 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label7 = nullptr; // under the tutor panel
    QListWidget* ListBox1 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label14 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QWidget* Panel1 = nullptr;
    StringGrid* StringGrid1 = nullptr; // grades
    StringGrid* StringGrid2 = nullptr; // subjects
    QWidget* Panel2 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    QList<int> GradeGridStudents; // list rows
    QList<int> GradeGridSubjects; // Subjects indexes, grid row - 1

Q_SIGNALS:
    // "Wydruk listy klas": the chosen node's kind and pair, for the main
    // window to print once this window has closed.
    void ClassListPrintRequested(int kind, int cohort, int classIndex);
    // "Wydruk świadectw": the main window is to print the serial documents of
    // the selection (DocDataRange) once this window has closed. The opener
    // enables the button when it can print them.
    void SerialDocumentsPrintRequested();

private:
    void FillNodeItems();
    void DrawGradeCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void GradeTyped(int col, int row, const QString& text);
    void ShowSubjectHint(const QPoint& pos);
    void RefillAfterChange();

    ProjectData& d_;
    QList<Twezel> nodes_;
    QList<QTreeWidgetItem*> items_;
    int chosen_ = 0;
    QList<int> map_;
    QString gradeEditStart_;
};

} // namespace quib
