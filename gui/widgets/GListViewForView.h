#pragma once
// The layer list of the main window (least form: the model's layers as a tree, their expanded
// state stored with the project).

#include "gui/vrxgui_export.h"

#include <QMap>
#include <QTreeWidget>

class GGui;
class GKLayer;
class GKModel;
class GView;
class QDomNode;

class VRXGUI_EXPORT GListViewForView : public QTreeWidget
{
    Q_OBJECT
public:
    GListViewForView(GGui* gui, QWidget* parent = nullptr);
    ~GListViewForView() override;

    void setModel(GKModel* model);
    void clear(GKModel* model);
    /// Shows the layers of the view's model; none without a view.
    void viewActivated(GView* view);
    /// "<GListViewForView>", one "<layer id open/>" per layer, "</GListViewForView>".
    QString store(GKModel* model) const;
    void restore(GKModel* model, const QDomNode& node);

private:
    void addLayer(QTreeWidgetItem* parent, GKLayer* layer, int depth);

    GGui* gui;
    GKModel* model;
    QMap<GKLayer*, QTreeWidgetItem*> items;
};
