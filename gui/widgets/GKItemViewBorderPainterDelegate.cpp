#include "gui/widgets/GKItemViewBorderPainterDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

GKItemViewBorderPainterDelegate::GKItemViewBorderPainterDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
{
}

GKItemViewBorderPainterDelegate::~GKItemViewBorderPainterDelegate() = default;

void GKItemViewBorderPainterDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}
