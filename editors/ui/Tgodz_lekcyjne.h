#pragma once
// The lesson-hours dialog "Godziny lekcyjne": edits the 30 lesson hours of
// the project in place (the caller keeps a copy for a cancel). A panel with
// the time field lies over the selected row of the grid.

#include "school/ProjectData.h"
#include "school/ui/FramedDialog.h"

#include <QColor>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QTimeEdit;
class QToolButton;

namespace quib {

class LessonHourModel;

class Tgodz_lekcyjne : public FramedDialog {
    Q_OBJECT
public:
    explicit Tgodz_lekcyjne(ProjectData& d, QWidget* parent = nullptr);
    ~Tgodz_lekcyjne() override;

    static constexpr int RowHeight = 23;
    static inline const QColor PanelColour{205, 252, 214}; // 14089421
    static inline const QColor ErrorColour{255, 215, 215}; // 14145535

    int SelectedRow() const;
    void SelectRow(int row);

    void ShowLessonHourCount();
    void StringGrid1SelectCell(int row);
    void StringGrid1TopLeftChanged();
    void DateTimePicker1Change();
    void BitBtn1Click();      // "&Ok"
    void BitBtn3Click();      // "Nowy"
    void SpeedButton15Click(); // "Wyczyść pole"

    QTableView* StringGrid1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr; // lesson number on the panel
    QTimeEdit* DateTimePicker1 = nullptr;
    QLabel* Label3 = nullptr; // end on the panel
    QLabel* Label7 = nullptr; // number of defined hours
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // "&Anuluj"
    QPushButton* BitBtn3 = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QToolButton* SpeedButton33 = nullptr; // help

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SetPanelColour(const QColor& colour);
    // Moves the panel over the selected row and loads that hour into it.
    void PlacePanel();
    // A click at this point of the grid's viewport, on the selected row's
    // start, is a click in the time field lying over it.
    void StartTimeClicked(const QPoint& viewportPos);
    void SelectTimeSection(int index);

    ProjectData& data_;
    LessonHourModel* model_ = nullptr;
};

} // namespace quib
