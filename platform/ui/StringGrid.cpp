/*
 * Draws, scrolls, selects and edits a grid of text cells whose fixed columns and rows stay in
 * place. Scrolling goes by whole columns and rows: leftCol_ and topRow_ are the first ones shown
 * after the fixed part, and the scroll bars mirror them. Mouse and keys lead to SelectCell, which
 * may be refused by OnSelectCell, and then to SetSelection, which closes the editor and scrolls.
 * Painting, ColLeft, RowTop and MouseToCell each walk the same widths, heights and grid lines, so
 * a change to the layout has to be made in all of them.
 */
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace quib {

namespace {

// Column in the upper 32 bits, row in the lower: column 2, row 3 is 0x200000003. The unsigned cast
// keeps a negative row from spilling its sign bits into the column.
qint64 CellKey(int col, int row) { return (static_cast<qint64>(col) << 32) | static_cast<quint32>(row); }

} // namespace

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // paintEvent fills every pixel it is asked to paint: Qt's own fill of
    // the viewport beneath, a whole screen's after a zoom, would be painted
    // over.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bars count columns and rows, not pixels, so a step of 1 is one of them.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // Called with the counts already held, to fill the width and height lists and set the scroll
    // ranges.
    SetColCount(colCount_);
    SetRowCount(rowCount_);
}

StringGrid::~StringGrid() = default;

// --- shape ---

void StringGrid::SetColCount(int count) {
    count = std::max(count, 0);
    colCount_ = count;
    // Columns that stay keep their widths; only new ones get the default.
    colWidths_.resize(count, defaultColWidth_);
    for (auto it = cells_.begin(); it != cells_.end();) {
        // The key's upper half is the column. Texts beyond the new count are dropped, so they do
        // not come back when the grid grows again.
        it = (static_cast<int>(it->first >> 32) >= count) ? cells_.erase(it) : std::next(it);
    }
    fixedCols_ = std::min(fixedCols_, count);
    // MaxLeftCol reads the count, the widths and the fixed columns, so these are brought up to
    // date first.
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    if (col_ >= count) {
        // The current cell moves to the last column left and the range shrinks to it, without
        // asking OnSelectCell. With no columns at all col_ becomes 0, which names no cell; code
        // that uses it has to check it against the count.
        col_ = std::max(fixedCols_, count - 1);
        selection_ = {col_, row_, col_, row_};
    }
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetRowCount(int count) {
    count = std::max(count, 0);
    rowCount_ = count;
    rowHeights_.resize(count, defaultRowHeight_);
    for (auto it = cells_.begin(); it != cells_.end();) {
        // The key's lower half is the row.
        it = (static_cast<int>(static_cast<quint32>(it->first)) >= count) ? cells_.erase(it) : std::next(it);
    }
    fixedRows_ = std::min(fixedRows_, count);
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    if (row_ >= count) {
        row_ = std::max(fixedRows_, count - 1);
        selection_ = {col_, row_, col_, row_};
    }
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, colCount_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    // The current cell may not lie in the fixed part, so it moves to the first scrolling column,
    // if there is one. SetSelection is used directly, so OnSelectCell has no say.
    if (col_ < fixedCols_ && fixedCols_ < colCount_) SetSelection(fixedCols_, row_);
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rowCount_);
    topRow_ = std::max(topRow_, fixedRows_);
    if (row_ < fixedRows_ && fixedRows_ < rowCount_) SetSelection(col_, fixedRows_);
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = std::max(width, 0);
    // Overwrites widths set for single columns too; a caller with special widths sets them after
    // this.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(height, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::ColWidth(int col) const {
    // Columns outside the grid answer with the default instead of failing.
    return (col >= 0 && col < colWidths_.size()) ? colWidths_[col] : defaultColWidth_;
}

int StringGrid::RowHeight(int row) const {
    return (row >= 0 && row < rowHeights_.size()) ? rowHeights_[row] : defaultRowHeight_;
}

void StringGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= colWidths_.size()) return;
    colWidths_[col] = std::max(width, 0);
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetRowHeight(int row, int height) {
    if (row < 0 || row >= rowHeights_.size()) return;
    rowHeights_[row] = std::max(height, 0);
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetGridLineWidth(int width) {
    // The line is counted after each column and row, so its width shifts everything to the right
    // and below.
    gridLineWidth_ = std::max(width, 0);
    UpdateScrollBars();
    viewport()->update();
}

// --- scrolling ---

int StringGrid::FixedWidth() const {
    int w = 0;
    // Each column brings the line at its right: two fixed columns of 64 with a line of 1 take 130
    // pixels.
    for (int c = 0; c < fixedCols_; ++c) w += ColWidth(c) + gridLineWidth_;
    return w;
}

int StringGrid::FixedHeight() const {
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r) h += RowHeight(r) + gridLineWidth_;
    return h;
}

// Finds the last useful scroll position by adding up rows from the bottom while they fit. With
// room for 100 pixels, 10 rows of 24 plus a line of 1 and none fixed, four rows fit, so the answer
// is 6 and rows 6 to 9 fill the view.
int StringGrid::MaxTopRow() const {
    const int room = viewport()->height() - FixedHeight();
    int used = 0;
    int top = rowCount_;
    while (top > fixedRows_) {
        const int h = RowHeight(top - 1) + gridLineWidth_;
        // The second condition always lets the last row in, even one taller than the room;
        // otherwise it could not be scrolled to.
        if (used + h > room && top < rowCount_) break;
        used += h;
        --top;
    }
    return std::max(top, fixedRows_);
}

// The same walk as MaxTopRow, from the last column leftwards.
int StringGrid::MaxLeftCol() const {
    const int room = viewport()->width() - FixedWidth();
    int used = 0;
    int left = colCount_;
    while (left > fixedCols_) {
        const int w = ColWidth(left - 1) + gridLineWidth_;
        if (used + w > room && left < colCount_) break;
        used += w;
        --left;
    }
    return std::max(left, fixedCols_);
}

// Counts only rows shown whole, so the result is 0 when the top row is taller than the room.
// Callers that page or scroll by it raise it to 1, or they would not move.
int StringGrid::VisibleRowCount() const {
    const int room = viewport()->height() - FixedHeight();
    int used = 0;
    int n = 0;
    for (int r = topRow_; r < rowCount_; ++r) {
        used += RowHeight(r) + gridLineWidth_;
        if (used > room) break;
        ++n;
    }
    return n;
}

int StringGrid::VisibleColCount() const {
    const int room = viewport()->width() - FixedWidth();
    int used = 0;
    int n = 0;
    for (int c = leftCol_; c < colCount_; ++c) {
        used += ColWidth(c) + gridLineWidth_;
        if (used > room) break;
        ++n;
    }
    return n;
}

void StringGrid::SetTopRow(int row) {
    // Callers may pass any row, such as the negative one a wheel turn at the top gives; it ends
    // between the first scrolling row and the last useful position.
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    if (row == topRow_) return;
    topRow_ = row;
    UpdateScrollBars();
    // The editor is placed by the new topRow_, and listeners hear of the scroll only when bars and
    // editor agree with it.
    PlaceEditor();
    viewport()->update();
    Q_EMIT TopLeftChanged();
}

void StringGrid::SetLeftCol(int col) {
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    if (col == leftCol_) return;
    leftCol_ = col;
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
    Q_EMIT TopLeftChanged();
}

void StringGrid::UpdateScrollBars() {
    // Setting a range or value calls scrollContentsBy, which would read bars only half brought up
    // to date back into topRow_ and leftCol_. The flag makes it return at once.
    syncingBars_ = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, MaxTopRow() - fixedRows_));
    v->setPageStep(std::max(1, VisibleRowCount()));
    // Bar position 0 is the first scrolling row: top row 5 under 2 fixed rows is position 3.
    v->setValue(topRow_ - fixedRows_);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, MaxLeftCol() - fixedCols_));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setValue(leftCol_ - fixedCols_);
    syncingBars_ = false;
}

void StringGrid::scrollContentsBy(int, int) {
    // Past this line the user moved a bar. The distances passed in are not needed, because the new
    // position is read from the bars themselves and the whole viewport is repainted.
    if (syncingBars_) return;
    const int top = verticalScrollBar()->value() + fixedRows_;
    const int left = horizontalScrollBar()->value() + fixedCols_;
    const bool changed = top != topRow_ || left != leftCol_;
    topRow_ = top;
    leftCol_ = left;
    if (changed) {
        PlaceEditor();
        viewport()->update();
        Q_EMIT TopLeftChanged();
    }
}

void StringGrid::ScrollInView(int col, int row) {
    // Fixed rows are always in view and rows outside the grid cannot be shown, so neither scrolls.
    if (row >= fixedRows_ && row < rowCount_) {
        if (row < topRow_) {
            // A row above the view becomes the top row, the shortest way to show it.
            SetTopRow(row);
        } else {
            const int visible = std::max(1, VisibleRowCount());
            if (row >= topRow_ + visible) {
                // The smallest top row that shows the row wholly.
                const int room = viewport()->height() - FixedHeight();
                int used = 0;
                // Adds up rows from the wanted one upwards. With rows of 25 pixels, room for 100
                // and row 6 wanted, rows 6, 5, 4 and 3 fit, so 3 becomes the top row and row 6 the
                // last one shown.
                int top = row + 1;
                while (top > fixedRows_) {
                    const int h = RowHeight(top - 1) + gridLineWidth_;
                    // The wanted row itself is taken even if it is taller than the room; it then
                    // stands at the top.
                    if (used + h > room && top <= row) break;
                    used += h;
                    --top;
                }
                SetTopRow(std::max(top, fixedRows_));
            }
        }
    }
    // Columns are handled apart from rows, so one call can scroll both ways.
    if (col >= fixedCols_ && col < colCount_) {
        if (col < leftCol_) {
            SetLeftCol(col);
        } else {
            const int visible = std::max(1, VisibleColCount());
            if (col >= leftCol_ + visible) {
                const int room = viewport()->width() - FixedWidth();
                int used = 0;
                int left = col + 1;
                while (left > fixedCols_) {
                    const int w = ColWidth(left - 1) + gridLineWidth_;
                    if (used + w > room && left <= col) break;
                    used += w;
                    --left;
                }
                SetLeftCol(std::max(left, fixedCols_));
            }
        }
    }
}

// --- selection ---

bool StringGrid::SelectCell(int col, int row) {
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) return false;
    // Asked only for cells inside the scrolling part. Without a handler every such cell may be
    // selected.
    if (OnSelectCell && !OnSelectCell(col, row)) return false;
    SetSelection(col, row);
    return true;
}

// Makes the cell current with no question to OnSelectCell and no range check; SelectCell does both
// first.
void StringGrid::SetSelection(int col, int row) {
    // Compared with the old cell before it is overwritten: an editor on another cell must close,
    // while selecting the same cell again leaves it open.
    if (IsEditorOpen() && (col != col_ || row != row_)) HideEditor();
    col_ = col;
    row_ = row;
    selection_ = {col, row, col, row};
    ScrollInView(col, row);
    viewport()->update();
}

void StringGrid::SetSelectionRange(const GridRange& range) {
    // Taken as given: the range is not checked or scrolled to, and its top left corner becomes the
    // current cell.
    selection_ = range;
    col_ = range.Left;
    row_ = range.Top;
    viewport()->update();
}

// --- cell texts ---

QString StringGrid::Cell(int col, int row) const {
    const auto it = cells_.find(CellKey(col, row));
    return it == cells_.end() ? QString() : it->second;
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
    // Empty texts are not stored but removed, which reads the same through Cell and keeps the map
    // to the filled cells.
    if (text.isEmpty()) {
        cells_.erase(CellKey(col, row));
    } else {
        cells_[CellKey(col, row)] = text;
    }
    InvalidateCell(col, row);
}

void StringGrid::ClearCells() {
    // Counts, sizes and selection stay; only the texts go.
    cells_.clear();
    viewport()->update();
}

// --- editing ---

bool StringGrid::IsEditorOpen() const { return editor_ && editor_->isVisible(); }

void StringGrid::ShowEditor() {
    if (!Editing || col_ < fixedCols_ || row_ < fixedRows_ || col_ >= colCount_ || row_ >= rowCount_) return;
    if (!editor_) {
        // Made at the first edit and then reused. As a child of the viewport it shares the
        // coordinates CellRect gives.
        editor_ = new QLineEdit(viewport());
        editor_->setFrame(false);
        editor_->installEventFilter(this);
        // textEdited comes from the user's typing and not from setText, so filling the editor
        // below stores nothing. Each keystroke goes straight into the cell, which is why closing
        // the editor has nothing left to save.
        connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (editCol_ < 0) return;
            SetCell(editCol_, editRow_, text);
            Q_EMIT EditTextChanged(editCol_, editRow_, text);
        });
    }
    editCol_ = col_;
    editRow_ = row_;
    editor_->setText(Cell(col_, row_));
    Q_EMIT EditorShown(col_, row_, editor_->text());
    // The editor is not visible yet; PlaceEditor still works because editCol_ has been set above.
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

void StringGrid::HideEditor() {
    if (!IsEditorOpen()) return;
    // The edited cell is forgotten first, so whatever hiding sets off finds no edit under way.
    editCol_ = -1;
    editRow_ = -1;
    editor_->hide();
    // The keyboard goes back to the grid, so the arrow keys work again at once.
    setFocus();
}

void StringGrid::PlaceEditor() {
    if (!IsEditorOpen() && editCol_ < 0) return;
    if (!editor_) return;
    const QRect r = CellRect(editCol_, editRow_);
    // Empty when the cell is scrolled out of view or has no width or height.
    if (r.isEmpty()) {
        editor_->hide();
    } else {
        editor_->setGeometry(r);
    }
}

// --- geometry ---

int StringGrid::ColLeft(int col) const {
    // The answer is -1 for a column that does not exist, is scrolled off at the left or starts
    // beyond the right edge.
    if (col < 0 || col >= colCount_) return -1;
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c) x += ColWidth(c) + gridLineWidth_;
        return x;
    }
    if (col < leftCol_) return -1;
    // Scrolling columns start right after the fixed ones. With one fixed column of 64, a line of 1
    // and leftCol_ 3, column 3 is at 65, column 4 at 130 and column 2 is not shown.
    x = FixedWidth();
    for (int c = leftCol_; c < col; ++c) {
        x += ColWidth(c) + gridLineWidth_;
        if (x > viewport()->width()) return -1;
    }
    return x;
}

int StringGrid::RowTop(int row) const {
    // Works as ColLeft does, with heights and topRow_.
    if (row < 0 || row >= rowCount_) return -1;
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r) y += RowHeight(r) + gridLineWidth_;
        return y;
    }
    if (row < topRow_) return -1;
    y = FixedHeight();
    for (int r = topRow_; r < row; ++r) {
        y += RowHeight(r) + gridLineWidth_;
        if (y > viewport()->height()) return -1;
    }
    return y;
}

QRect StringGrid::CellRect(int col, int row) const {
    const int x = ColLeft(col);
    const int y = RowTop(row);
    if (x < 0 || y < 0 || x > viewport()->width() || y > viewport()->height()) return {};
    // The grid line is not part of the rectangle. Cells that are not shown give an empty one, so
    // callers test isEmpty.
    return QRect(x, y, ColWidth(col), RowHeight(row));
}

bool StringGrid::MouseToCell(const QPoint& pos, int& col, int& row) const {
    col = -1;
    row = -1;
    if (pos.x() < 0 || pos.y() < 0) return false;
    int x = 0;
    for (int c = 0; c < colCount_; ++c) {
        // Leaps from the fixed columns over those scrolled away: with 1 fixed column and leftCol_
        // 5 the walk goes 0, 5, 6.
        if (c == fixedCols_) c = std::max(c, leftCol_);
        if (c >= colCount_) break;
        // The line after a column counts as part of it, so a click on a line hits the cell before
        // it.
        const int w = ColWidth(c) + gridLineWidth_;
        if (pos.x() < x + w) {
            col = c;
            break;
        }
        x += w;
        if (x > viewport()->width()) break;
    }
    int y = 0;
    for (int r = 0; r < rowCount_; ++r) {
        if (r == fixedRows_) r = std::max(r, topRow_);
        if (r >= rowCount_) break;
        const int h = RowHeight(r) + gridLineWidth_;
        if (pos.y() < y + h) {
            row = r;
            break;
        }
        y += h;
        if (y > viewport()->height()) break;
    }
    // Both or neither: a point beside the last column gives -1 and -1 even when it is level with a
    // row.
    if (col < 0 || row < 0) {
        col = -1;
        row = -1;
        return false;
    }
    return true;
}

void StringGrid::InvalidateCell(int col, int row) {
    const QRect r = CellRect(col, row);
    // Widened to take in the lines at the right and below.
    if (!r.isEmpty()) viewport()->update(r.adjusted(0, 0, gridLineWidth_, gridLineWidth_));
}

void StringGrid::InvalidateGrid() { viewport()->update(); }

// --- painting ---

void StringGrid::DrawDefault(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state) {
    const QPalette& pal = palette();
    if (state.Fixed) {
        painter.fillRect(rect, pal.color(QPalette::Button));
    } else if (state.Selected) {
        painter.fillRect(rect, pal.color(QPalette::Highlight));
    } else {
        painter.fillRect(rect, pal.color(QPalette::Base));
    }
    // Fixed cells keep the plain text colour, to match the fill chosen above.
    painter.setPen(state.Selected && !state.Fixed ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, Cell(col, row));
}

void StringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    // The cells OnDrawCells paints cover their rectangles: only the lines
    // between them and the space beyond them are filled (a whole screen's
    // fill beneath them after a zoom would be painted over).
    if (!OnDrawCells)
        painter.fillRect(clip, palette().color(QPalette::Window));
    // Collected while walking the cells and used after it to find the gaps between them.
    std::vector<std::pair<int, int>> colSpans; // x and width of each column shown
    std::vector<std::pair<int, int>> rowSpans;
    const int width = viewport()->width();
    const int height = viewport()->height();
    std::vector<GridCellPlace> places;
    auto focusFrame = [&](const QRect& rect) {
        if (!DrawFocusFrame)
            return;
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    };

    auto paintRow = [&](int row, int y) {
        const int h = RowHeight(row);
        rowSpans.emplace_back(y, h);
        // The columns are the same in each row, so the first one painted records them for all.
        const bool firstRow = rowSpans.size() == 1;
        int x = 0;
        for (int c = 0; c < colCount_; ++c) {
            // The same leap over scrolled-off columns as in MouseToCell; the two must agree, or
            // clicks would hit other cells than those drawn.
            if (c == fixedCols_) c = std::max(c, leftCol_);
            if (c >= colCount_ || x > width) break;
            const int w = ColWidth(c);
            if (firstRow)
                colSpans.emplace_back(x, w);
            const QRect rect(x, y, w, h);
            if (rect.intersects(clip)) {
                GridDrawState state;
                state.Fixed = c < fixedCols_ || row < fixedRows_;
                // With RowSelect a whole row is marked as soon as the range touches it, whatever
                // its columns.
                state.Selected = !state.Fixed &&
                                 (RowSelect ? (row >= selection_.Top && row <= selection_.Bottom)
                                            : selection_.Contains(c, row));
                state.Focused = !state.Fixed && c == col_ && row == row_ && hasFocus();
                if (OnDrawCells) {
                    // Only noted here: OnDrawCells gets all the cells touched by the update in one
                    // call, after the gaps are filled.
                    places.push_back({c, row, rect, state});
                } else {
                    // The clip keeps long texts out of the neighbouring cells, and restoring
                    // undoes whatever pens or brushes the handler set.
                    painter.save();
                    painter.setClipRect(rect);
                    if (OnDrawCell) {
                        OnDrawCell(painter, c, row, rect, state);
                    } else {
                        DrawDefault(painter, c, row, rect, state);
                    }
                    painter.restore();
                    // Drawn after the cell's own painting, which would cover it.
                    if (state.Focused)
                        focusFrame(rect);
                }
            }
            x += w + gridLineWidth_;
        }
    };

    int y = 0;
    for (int r = 0; r < fixedRows_ && y <= height; ++r) {
        paintRow(r, y);
        y += RowHeight(r) + gridLineWidth_;
    }
    for (int r = topRow_; r < rowCount_ && y <= height; ++r) {
        paintRow(r, y);
        y += RowHeight(r) + gridLineWidth_;
    }
    if (!OnDrawCells)
        return;
    // Every row has the same columns: what lies outside the rows' spans or
    // outside the columns' spans is outside every cell.
    const QColor background = palette().color(QPalette::Window);
    // Fills what the spans leave free within the clip. For spans 0 to 64 and 65 to 129 in a clip
    // 200 wide it fills the line at 64 and the rest from 129. With no spans, as in a grid without
    // rows, it fills the whole clip.
    auto fillGaps = [&](const std::vector<std::pair<int, int>>& spans, bool across) {
        int at = across ? clip.left() : clip.top();
        const int end = across ? clip.right() + 1 : clip.bottom() + 1;
        auto fill = [&](int from, int to) {
            if (to <= from)
                return;
            painter.fillRect(across ? QRect(from, clip.top(), to - from, clip.height())
                                    : QRect(clip.left(), from, clip.width(), to - from),
                             background);
        };
        for (const auto& [start, size] : spans) {
            fill(at, std::min(start, end));
            // Never steps back, so spans that end before the clip do not start a fill outside it.
            at = std::max(at, start + size);
        }
        fill(at, end);
    };
    fillGaps(colSpans, true);
    fillGaps(rowSpans, false);
    OnDrawCells(painter, places);
    // A focus frame lies inside its cell, which no other cell paints over.
    for (const GridCellPlace& place : places) {
        if (place.State.Focused)
            focusFrame(place.Rect);
    }
}

void StringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A taller viewport has room for more rows, so the last useful top row gets smaller. Ten rows
    // of 25 pixels scrolled to row 6 in 100 pixels go back to row 4 in 150, leaving no empty space
    // below.
    const int top = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    const int left = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    const bool changed = top != topRow_ || left != leftCol_;
    topRow_ = top;
    leftCol_ = left;
    UpdateScrollBars();
    PlaceEditor();
    if (changed) Q_EMIT TopLeftChanged();
}

// --- mouse ---

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Esc close the cell editor; the edited text is already stored.
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            HideEditor();
            // The key is used up here and reaches neither the line edit nor the grid.
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Closed first, then the grid handles the key as its own, so Up and Down leave the
            // edit and move the selection in one press.
            HideEditor();
            keyPressEvent(key);
            return true;
        }
    }
    // Focus went elsewhere, for example by a click on another widget. HideEditor is not used,
    // because its setFocus would take the focus back.
    if (watched == editor_ && event->type() == QEvent::FocusOut && editor_->isVisible()) {
        editCol_ = -1;
        editRow_ = -1;
        editor_->hide();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    int c = -1;
    int r = -1;
    // Outside the cells both stay -1, which the signal below reports as such.
    MouseToCell(pos, c, r);
    if (event->button() == Qt::LeftButton && c >= fixedCols_ && r >= fixedRows_ && c >= 0 && r >= 0) {
        if (RangeSelect && (event->modifiers() & Qt::ShiftModifier)) {
            // The current cell is the fixed end of the range and does not move: from column 2, row
            // 5 a Shift press on column 4, row 3 selects columns 2 to 4 and rows 3 to 5.
            selection_ = {std::min(c, col_), std::min(r, row_), std::max(c, col_), std::max(r, row_)};
            viewport()->update();
        } else if (SelectCell(c, r)) {
            // A drag starts only from a cell that could be selected.
            rangeDragging_ = RangeSelect;
        }
    }
    // Sent for every button and also for fixed cells, after the selection has changed.
    Q_EMIT CellPressed(c, r, event->button(), event->modifiers(), pos);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (rangeDragging_ && (event->buttons() & Qt::LeftButton)) {
        int c = -1;
        int r = -1;
        if (MouseToCell(pos, c, r) && c >= fixedCols_ && r >= fixedRows_) {
            const GridRange range{std::min(c, col_), std::min(r, row_), std::max(c, col_), std::max(r, row_)};
            // Mouse moves come far more often than the range changes, so only a real change
            // repaints.
            if (range.Left != selection_.Left || range.Top != selection_.Top || range.Right != selection_.Right ||
                range.Bottom != selection_.Bottom) {
                selection_ = range;
                viewport()->update();
            }
        }
    }
    // Also sent with no button down, as the viewport tracks the mouse.
    Q_EMIT MouseMoved(pos, event->buttons(), event->modifiers());
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) rangeDragging_ = false;
    Q_EMIT MouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt gives the second press of a double click as this event alone; the
    // second press still selects, as any press does, and then the double
    // click is reported.
    const QPoint pos = event->position().toPoint();
    int c = -1;
    int r = -1;
    MouseToCell(pos, c, r);
    if (event->button() == Qt::LeftButton && c >= fixedCols_ && r >= fixedRows_ && c >= 0 && r >= 0) {
        SelectCell(c, r);
    }
    Q_EMIT CellPressed(c, r, event->button(), event->modifiers(), pos);
    if (event->button() == Qt::LeftButton && c >= 0 && r >= 0) {
        Q_EMIT CellDoubleClicked(c, r, event->modifiers());
        // If the selection was refused, or the cell is a fixed one, it is not the current cell and
        // no editor opens.
        if (Editing && c == col_ && r == row_) ShowEditor();
    }
}

void StringGrid::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units: 240 upwards makes 2 steps, so 6 rows up, or 2 columns to the
    // left with Shift.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        if (event->modifiers() & Qt::ShiftModifier) {
            SetLeftCol(leftCol_ - steps);
        } else {
            SetTopRow(topRow_ - steps * 3);
        }
    }
    // Taken even at the end of the range, so a surrounding scroll area does not move instead.
    event->accept();
}

// --- keys ---

void StringGrid::MoveBy(int dc, int dr, int key) {
    int c = col_;
    int r = row_;
    if (key == Qt::Key_PageDown) {
        // Pages by the rows shown whole: from row 2 with 4 in view it goes to row 6, or to the
        // last row if that comes first.
        r = std::min(rowCount_ - 1, row_ + std::max(1, VisibleRowCount()));
    } else if (key == Qt::Key_PageUp) {
        r = std::max(fixedRows_, row_ - std::max(1, VisibleRowCount()));
    } else {
        c = std::clamp(col_ + dc, fixedCols_, std::max(fixedCols_, colCount_ - 1));
        // If all rows are fixed the result is one past the end, which SelectCell refuses.
        r = std::clamp(row_ + dr, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    }
    // At the edge nothing changes, and OnSelectCell is not asked again for the same cell.
    if (c != col_ || r != row_) SelectCell(c, r);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    // Listeners get the key first and can claim it through handled. It is read right after the
    // signal, so only a direct connection can set it in time.
    Q_EMIT KeyPressed(event->key(), event->modifiers(), handled);
    if (handled) {
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: MoveBy(-1, 0, event->key()); break;
    case Qt::Key_Right: MoveBy(1, 0, event->key()); break;
    case Qt::Key_Up: MoveBy(0, -1, event->key()); break;
    case Qt::Key_Down: MoveBy(0, 1, event->key()); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: MoveBy(0, 0, event->key()); break;
    case Qt::Key_Home:
        // With Ctrl to the first scrolling row of this column, without it to the first scrolling
        // column of this row.
        if (ctrl) SelectCell(col_, fixedRows_); else SelectCell(fixedCols_, row_);
        break;
    case Qt::Key_End:
        if (ctrl) SelectCell(col_, rowCount_ - 1); else SelectCell(colCount_ - 1, row_);
        break;
    case Qt::Key_F2:
        if (Editing) ShowEditor(); else event->ignore();
        break;
    default:
        if (Editing && !event->text().isEmpty() && event->text().at(0).isPrint() && !ctrl) {
            // Typing starts an edit that replaces the old text with the character typed.
            ShowEditor();
            if (editor_) {
                editor_->setText(event->text());
                // setText does not send this signal, so it is sent here; without it the first
                // character would not be stored in the cell.
                Q_EMIT editor_->textEdited(event->text());
            }
        } else {
            event->ignore();
        }
        // Leaves before the accept below, which would undo the ignore.
        return;
    }
    event->accept();
}

void StringGrid::keyReleaseEvent(QKeyEvent* event) {
    // Holding a key down brings repeated releases; listeners hear only of the real one.
    if (event->isAutoRepeat()) return;
    Q_EMIT KeyReleased(event->key(), event->modifiers());
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame depends on hasFocus, so the current cell is repainted when focus comes and,
    // below, when it goes.
    InvalidateCell(col_, row_);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateCell(col_, row_);
}

} // namespace quib
