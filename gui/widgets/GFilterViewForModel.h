#pragma once
// The project dock of the main window (least form: the project browser tree in a splitter, with the
// stored splitter sizes and the tree's own state).

#include "gui/vrxgui_export.h"

#include <QSplitter>

class GGui;
class GKModel;
class QDomNode;
class GListViewForModel;

class VRXGUI_EXPORT GFilterViewForModel : public QSplitter
{
    Q_OBJECT
public:
    GFilterViewForModel(GGui* gui, Qt::Orientation orientation, QWidget* parent = nullptr);
    ~GFilterViewForModel() override;

    void setModel(GKModel* model);
    void clear(GKModel* model);
    GListViewForModel* getList() const { return list; }
    /// "<GSplitterViewForModel sizes=\"a,b\">", the tree's state and the closing tag.
    QString store(GKModel* model) const;
    void restore(GKModel* model, const QDomNode& node);

private:
    GGui* gui;
    GListViewForModel* list;
};
