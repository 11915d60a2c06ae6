#pragma once
// "Sprawdzenie spójności planu lekcji": the counts of the plan check over a
// range of columns, one line per kind of problem found with a "Pokaż ..."
// button that closes the report and names the first offending cell.

#include "school/ProjectData.h"
#include "school/ui/FramedDialog.h"
#include "timetable/PlanCheck.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace quib {

class TSprawdz : public FramedDialog {
    Q_OBJECT
public:
    // canShowCells: whether a "Pokaż ..." can move a grid to the cell; without
    // a grid the buttons are left out.
    explicit TSprawdz(const ProjectData& data, QWidget* parent = nullptr, bool canShowCells = true);

    // The columns to check, numbers from 1; set before the modal run.
    qint32 FirstColumn = 1;
    qint32 LastColumn = 1;

    const PlanCheckCounts& Counts() const { return counts_; }
    // After the run: the kind whose "Pokaż ..." closed the report (0 for
    // "&Ok" or Esc) and its first hit.
    int ShownKind() const { return shownKind_; }
    PlanCheckCounter ShownHit() const { return shownKind_ ? counts_[shownKind_] : PlanCheckCounter{}; }

    // Counts and lays out; called when the report is shown.
    void FormShow();
    void BitBtn2Click(int tag);

    // --- controls ---
    QFrame* Bevel1 = nullptr; // the frame around Panel1
    QFrame* Panel1 = nullptr;
    std::array<QFrame*, CheckKindCount + 1> a{};        // a[1]..a[7]
    std::array<QLabel*, CheckKindCount + 1> Labels{};   // Label1..Label6, Label8
    std::array<QPushButton*, CheckKindCount + 1> Show{}; // the "Pokaż ..." buttons, tags 1..7
    QFrame* blad = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Ok"

protected:
    void showEvent(QShowEvent* event) override;

private:
    const ProjectData& data_;
    PlanCheckCounts counts_;
    int shownKind_ = 0;
};

} // namespace quib
