#pragma once
// Owner drawing of the program's lists: a check list whose selected item
// stands on the selection colour (14089421) and the others on white, and a
// plain list drawn white whether selected or not; black text at (left + 3,
// top + 1) in both.

#include <QColor>
#include <QStyledItemDelegate>

namespace quib {

// The selection colour of owner-drawn lists and grids, 14089421 as a
// Windows colour reference (blue D6, green FC, red CD).
inline QColor ListSelectionColour() { return QColor(0xCD, 0xFC, 0xD6); }

class CheckListDelegate : public QStyledItemDelegate {
public:
    // plain: white background even for the selected item.
    explicit CheckListDelegate(bool plain = false, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool plain_;
};

} // namespace quib
