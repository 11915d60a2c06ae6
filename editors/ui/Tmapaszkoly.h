#pragma once
// The school map window: the list of building plans on the left, the chosen
// plan on a drawing surface on the right, the plan commands below. It edits
// SchoolMaps in place; the editing itself lives in MapEditor and the plan
// commands in MapCommands, the window only feeds them.

#include "editors/MapEditor.h"
#include "school/ui/FramedDialog.h"

#include <QImage>
#include <QWidget>

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSizeGrip;
class QToolButton;

namespace quib {

// The drawing surface: shows MapBitmap and the feedback figure over it and
// hands the mouse to the editor.
class MapSurface : public QWidget {
    Q_OBJECT
public:
    MapSurface(MapEditor& editor, QWidget* parent);

    QImage MapBitmap;
    // MapBitmap takes the surface's size.
    void FitBitmap();

Q_SIGNALS:
    // After every mouse event, so the window can draw and update its controls.
    void MouseHandled(Qt::MouseButton releasedButton, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MapEditor& editor_;
};

class Tmapaszkoly : public FramedDialog {
    Q_OBJECT
public:
    Tmapaszkoly(ProjectData& d, const QString& programFolder, QWidget* parent = nullptr);

    MapEditor& Editor() { return editor_; }

    // The size mode of the setting "MapaPE".
    void ApplyMapWindowMode();
    void FillMapList();
    void UpdateMapControls();
    // Draws the chosen plan into MapBitmap and shows it.
    void DrawMap();

    // Handlers.
    void AddPlanClick();
    void RenamePlanClick();
    void DeletePlanClick();
    void DeleteAllClick();
    void SpeedButton9Click();  // "Wyczyść"
    void SpeedButton13Click(); // lock
    void SpeedButton15Click(); // "Usuń"
    void BitBtn7Click();       // size mode
    void ImportExportClick();

    // --- controls ---
    QListWidget* ListBox1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label8 = nullptr;
    QToolButton* SpeedButton13 = nullptr;
    QToolButton* SpeedButton47 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    MapSurface* PaintBox1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Toolbar = nullptr;
    QFrame* NameBar = nullptr;
    QPushButton* AddPlanButton = nullptr;
    QPushButton* RenamePlanButton = nullptr;
    QPushButton* DeletePlanButton = nullptr;
    QPushButton* DeleteAllButton = nullptr;
    QPushButton* ImportExportButton = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QMenu* ImportExportMenu = nullptr;
    QAction* ImportReplaceAction = nullptr;
    QAction* ImportAppendAction = nullptr;
    QAction* ExportChosenAction = nullptr;
    QAction* ImportAllAction = nullptr;
    QAction* ExportAllAction = nullptr;
    QMenu* SurfaceMenu = nullptr;
    QAction* SurfaceDeleteAction = nullptr;

protected:
    bool InDragArea(const QPoint& pos) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ChooseTool(MapToolChoice tool);
    void AfterMouse(Qt::MouseButton releasedButton, QPoint pos);
    void AfterPlanListChange();
    void AfterEdit();

    ProjectData& d_;
    QString programFolder_;
    MapEditor editor_;
    QButtonGroup* tools_ = nullptr;
    QSizeGrip* grip_ = nullptr;
};

// Creates the window, applies its size mode, runs it and frees it.
void RunSchoolMapWindow(QWidget* owner, ProjectData& d, const QString& programFolder);

} // namespace quib
