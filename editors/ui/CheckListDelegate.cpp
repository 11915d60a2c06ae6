/*
 * Draws list rows by hand in three layers: the background, the check box if the item has one, then
 * the text. The constructor's plain flag switches the selection colour off, and sizeHint keeps
 * rows tall enough for the offset at which paint puts the text.
 */
#include "editors/ui/CheckListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace quib {

CheckListDelegate::CheckListDelegate(bool plain, QObject* parent)
    : QStyledItemDelegate(parent)
    , plain_(plain)
{
}

void CheckListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option is const, so a copy is filled with the item's text, font and check state.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    QRect textRect = item.rect;
    const bool checkable = item.features & QStyleOptionViewItem::HasCheckIndicator;
    QRect checkRect;
    if (checkable) {
        checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
        // QRect::right() is the last pixel inside the box: with the box at 3 and 13 wide it is 15,
        // so the text area starts at 16.
        textRect.setLeft(checkRect.right() + 1);
    }

    painter->save();
    const bool selected = !plain_ && (item.state & QStyle::State_Selected);
    painter->fillRect(textRect, selected ? ListSelectionColour() : QColor(Qt::white));
    if (checkable) {
        // The strip under the check box stays white even when the row is selected.
        painter->fillRect(QRect(item.rect.left(), item.rect.top(), textRect.left() - item.rect.left(),
                                item.rect.height()),
                          Qt::white);
        QStyleOptionViewItem check(item);
        check.rect = checkRect;
        check.state &= ~QStyle::State_HasFocus;
        // The style picks the picture from these flags; a partly checked item is drawn as off.
        check.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }
    // A disabled list greys its text, as the platform's lists do.
    painter->setPen((item.state & QStyle::State_Enabled) ? QColor(Qt::black)
                                                         : item.palette.color(QPalette::Disabled, QPalette::Text));
    painter->setFont(item.font);
    painter->drawText(textRect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.text);
    painter->restore();
}

QSize CheckListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A font 16 pixels high needs a row of at least 19.
    size.setHeight(qMax(size.height(), option.fontMetrics.height() + 3));
    return size;
}

} // namespace quib
