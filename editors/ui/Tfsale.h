#pragma once
// The rooms dialog "Wykaz sal do prowadzenia zajęć": edits a working copy of
// the rooms (RoomDrafts); the caller maps it back on Ok.

#include "editors/Rooms.h"
#include "school/ui/FramedDialog.h"

class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QSpinBox;

namespace quib {

class RoomListModel;

class Tfsale : public FramedDialog {
    Q_OBJECT
public:
    // Fills the drafts from d.Rooms; the kind box names d's subjects.
    Tfsale(const ProjectData& d, qint32 standardCapacity, QWidget* parent = nullptr);
    ~Tfsale() override;

    RoomDraftList RoomDrafts;
    int SortMode = RoomSortNone;

    // The selected row, or -1.
    int SelectedRow() const;
    void SelectRow(int row);

    void UpdateRoomControls();
    void CheckListBox1ClickCheck();
    void ComboBox1Change(int index);
    void SpinEdit1Change(int value);
    void BitBtn3Click(); // "Wprowadz kilka sal"
    void BitBtn4Click(); // "&Zmień symbol sali"
    void BitBtn5Click(); // "Dodaj sale"
    void BitBtn6Click(); // "Usuń sale"
    void BitBtn7Click(); // "Usuń wszystkie sale"
    void SortMenuClick(int mode);

    QListView* CheckListBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* Label8 = nullptr; // the summary
    QPushButton* BitBtn1 = nullptr; // "&Ok"
    QPushButton* BitBtn2 = nullptr; // "&Anuluj"
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // Sorts with the summary showing the work, the dialog disabled meanwhile.
    void RunSort();
    // The rows follow the drafts; `row` is selected afterwards (-1: none).
    void RefillRows(int row);

    const ProjectData& data_;
    qint32 standardCapacity_;
    RoomListModel* model_ = nullptr;
};

} // namespace quib
