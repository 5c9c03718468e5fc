#pragma once
// Item delegate that paints the cells of an item view with a thin border on their right and bottom
// sides (least form: the border only).

#include "gui/vrxgui_export.h"

#include <QStyledItemDelegate>

class QAbstractItemView;

class VRXGUI_EXPORT GKItemViewBorderPainterDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GKItemViewBorderPainterDelegate(QAbstractItemView* view);
    ~GKItemViewBorderPainterDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
