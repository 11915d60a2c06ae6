#pragma once
// The owner-drawn string grid that every grid of the program uses: fixed rows
// at the top and fixed columns at the left that stay in place, scrolling by
// whole cells (the first scrollable row and column are TopRow and LeftCol),
// one selected cell or a range, cell texts, a draw-cell hook, a select-cell
// hook that may refuse the selection, mouse-to-cell, and key and mouse events
// that name the cell. Painting touches only the visible cells, so a grid of a
// thousand columns paints as fast as one of ten.

#include <QAbstractScrollArea>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>
#include <unordered_map>

class QLineEdit;
class QPainter;

namespace quib {

// What the draw-cell hook is told about a cell.
struct GridDrawState {
    bool Fixed = false;    // a fixed row or column
    bool Selected = false; // inside the selection
    bool Focused = false;  // the selected cell while the grid has the focus
};

// A cell a paint of the grid shows, in the order the grid paints them.
struct GridCellPlace {
    int Col = 0;
    int Row = 0;
    QRect Rect;
    GridDrawState State;
};

struct GridRange {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
};

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // --- shape ---
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Setting a default size resets every column's (row's) own size, as the
    // grids this stands in for did.
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    // --- scrolling ---
    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    void SetTopRow(int row);
    void SetLeftCol(int col);
    int VisibleRowCount() const; // scrollable rows that fit wholly
    int VisibleColCount() const;

    // --- selection ---
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Asks the select-cell hook, then selects and scrolls the cell into view.
    // False when the hook refused it or the cell is outside the scrollable
    // area.
    bool SelectCell(int col, int row);
    // Selects without asking the hook (the program's own moves).
    void SetSelection(int col, int row);
    GridRange Selection() const { return selection_; }
    void SetSelectionRange(const GridRange& range);
    bool RangeSelect = false;  // a drag with the left button selects a range
    bool RowSelect = false;    // the whole row shows as selected
    bool DrawFocusFrame = true;

    // --- cell texts ---
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    void ClearCells();

    // --- editing ---
    bool Editing = false; // a typed key or F2 or a double click opens an editor
    bool IsEditorOpen() const;
    void ShowEditor();
    void HideEditor(); // writes the edited text back

    // --- geometry ---
    // The cell under a point of the viewport, or false outside every cell.
    bool MouseToCell(const QPoint& pos, int& col, int& row) const;
    // The cell's rectangle in viewport coordinates (empty when not visible).
    QRect CellRect(int col, int row) const;
    void InvalidateCell(int col, int row);
    void InvalidateGrid();

    // --- hooks ---
    std::function<void(QPainter&, int col, int row, const QRect&, const GridDrawState&)> OnDrawCell;
    // Set instead of OnDrawCell: every cell a paint shows at once, in the
    // order OnDrawCell would get them, each to be painted within its
    // rectangle as under its own clip; the focus frame follows.
    std::function<void(QPainter&, const std::vector<GridCellPlace>&)> OnDrawCells;
    // May refuse: return false and the selection stays.
    std::function<bool(int col, int row)> OnSelectCell;

Q_SIGNALS:
    // The user changed the editor's text; the cell already holds it.
    void EditTextChanged(int col, int row, const QString& text);
    // A cell's editor opened with this text.
    void EditorShown(int col, int row, const QString& text);
    void TopLeftChanged();
    void CellPressed(int col, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseMoved(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void MouseReleased(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void CellDoubleClicked(int col, int row, Qt::KeyboardModifiers modifiers);
    void KeyPressed(int key, Qt::KeyboardModifiers modifiers, bool& handled);
    void KeyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int MaxTopRow() const;
    int MaxLeftCol() const;
    int FixedWidth() const;
    int FixedHeight() const;
    int ColLeft(int col) const;  // viewport x of a visible column, or -1
    int RowTop(int row) const;
    void UpdateScrollBars();
    void ScrollInView(int col, int row);
    void MoveBy(int dc, int dr, int key);
    void DrawDefault(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    void PlaceEditor();

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    QList<int> colWidths_;
    QList<int> rowHeights_;
    int topRow_ = 1;
    int leftCol_ = 1;
    int col_ = 1;
    int row_ = 1;
    GridRange selection_{1, 1, 1, 1};
    bool rangeDragging_ = false;
    bool syncingBars_ = false;
    std::unordered_map<qint64, QString> cells_;
    QLineEdit* editor_ = nullptr;
    int editCol_ = -1;
    int editRow_ = -1;
};

} // namespace quib
