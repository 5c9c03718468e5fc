#pragma once
// The project browser: the folder tree of a model with its non-geometric objects, kept in step with
// the model's signals; renames, deletes and opens the editors of the listed objects.

#include "gui/vrxgui_export.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTreeWidget>
#include <QVector>

class GGui;
class GKColumn;
class GKFolder;
class GKModel;
class GKObject;
class GKSignalRouter;
class QDomNode;
class QTextEdit;

class VRXGUI_EXPORT GListViewForModel : public QTreeWidget
{
    Q_OBJECT
public:
    GListViewForModel(GGui* gui, QWidget* parent = nullptr);
    ~GListViewForModel() override;

    /// Shows the model's root folder and follows the model's added, removed and modified objects.
    void setActiveModel(GKModel* model);
    GKModel* getActiveModel() const { return activeModel; }
    /// Empties the tree and disables it; the argument is not used.
    void clear(GKModel* model);

    /// Whether added objects are made current and offered for renaming.
    void setAutoOpenOnAdd(bool value) { autoOpenOnAdd = value; }
    bool getAutoOpenOnAdd() const { return autoOpenOnAdd; }
    void setCommentWidget(QTextEdit* widget) { commentWidget = widget; }
    QTextEdit* getCommentWidget() const { return commentWidget; }

    /// The object of the item at a viewport point; null for no item or a group item.
    GKObject* getObjectAtPos(const QPoint& position) const;
    const QMap<QTreeWidgetItem*, GKObject*>& getInvImap() const { return invImap; }
    /// The object's item, or null.
    QTreeWidgetItem* getItem(GKObject* object) const { return imap.value(object); }
    bool isShiftReleased() const { return shiftReleased; }

    void setGroupAttributes(GKFolder* folder, const QVector<GKColumn*>& columns);
    QVector<GKColumn*> getGroupAttributes(GKFolder* folder) const;
    /// Moves the folder's items under the groups of its columns, then drops emptied groups.
    void applyGroupAttributes(GKFolder* folder);

    /// "<GListViewForModel>" with one "folder" element per object item of the model.
    QString store(GKModel* model) const;
    /// Applies a stored state; ids and columns the model lacks are skipped.
    void restore(GKModel* model, const QDomNode& node);

signals:
    void objectAdded(QTreeWidgetItem* item, GKObject* object);
    void objectModified(QTreeWidgetItem* item, GKObject* object);

public slots:
    void itemClicked(QTreeWidgetItem* item);
    void selectionChanged();
    void doubleClicked(QTreeWidgetItem* item);
    void itemRenamed(QTreeWidgetItem* item, int column);
    void objectAdded(GKObject* container, GKObject* object);
    void objectRemoved(GKObject* container, GKObject* object);
    void objectModified(GKObject* object);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    virtual void postObjectAdded(GKObject*) { }
    virtual void postObjectRemoved(GKObject*) { }

    /// Makes the object's item (and those of its contents) under the parent, or at the top level.
    QTreeWidgetItem* add(QTreeWidgetItem* parent, GKObject* object);
    /// The item under which the object belongs once its folder's grouping columns are applied.
    QTreeWidgetItem* reparentByGrouppedAttribute(QTreeWidgetItem* start, GKObject* object);
    /// Forgets the item and its descendants in the maps.
    void removeItemRecursively(QTreeWidgetItem* item);

private:
    void deleteSelection();
    /// Takes the item from where it is and appends it under the target.
    void moveItem(QTreeWidgetItem* item, QTreeWidgetItem* target);

    GGui* gui;
    GKModel* activeModel = nullptr;
    QTreeWidgetItem* commentItem = nullptr;
    QTextEdit* commentWidget = nullptr;
    bool autoOpenOnAdd = true;
    bool shiftReleased = true;
    QMap<QTreeWidgetItem*, GKObject*> invImap;
    QMap<GKObject*, QTreeWidgetItem*> imap;
    QMap<GKFolder*, QVector<GKColumn*>> groupAttributes;
    QMap<GKObject*, QTreeWidgetItem*> parentItems;
    QVector<QTreeWidgetItem*> groupItems;
    /// Routers followed since the last clear, so that a closed tree stops listening.
    QList<QPointer<GKSignalRouter>> routers;
};
