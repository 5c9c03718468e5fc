#pragma once
// The project browser of the main window (least form: the model's folders and objects as a tree
// in a splitter, with the stored splitter sizes).

#include "gui/vrxgui_export.h"

#include <QSplitter>

class GGui;
class GKModel;
class QDomNode;
class QTreeWidget;

class VRXGUI_EXPORT GFilterViewForModel : public QSplitter
{
    Q_OBJECT
public:
    GFilterViewForModel(GGui* gui, Qt::Orientation orientation, QWidget* parent = nullptr);
    ~GFilterViewForModel() override;

    void setModel(GKModel* model);
    void clear(GKModel* model);
    QTreeWidget* getList() const { return list; }
    /// "<GSplitterViewForModel sizes=\"a,b\">" and the closing tag.
    QString store(GKModel* model) const;
    void restore(GKModel* model, const QDomNode& node);

private:
    GGui* gui;
    GKModel* model;
    QTreeWidget* list;
};
