#pragma once
// Base of the context-menu contributors: each adds its entries to a popup for a target object (or a
// view item) and the selected objects, and carries out the entry the user picks.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoint.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class GGui;
class GKObject;
class GKType;
class QMenu;
class QWidget;

class VRXGUI_EXPORT GKActionMenu : public QObject
{
    Q_OBJECT
public:
    /// What an entry acts on: the target, or the selected objects.
    enum ActionTarget { eTarget = 0, eObjects = 1 };

    GKActionMenu();
    ~GKActionMenu() override;

    void setContext(GGui* gui, const QPoint& screenPosition, const GKPoint& modelPosition, QWidget* widget);
    /// The list belongs to the caller and must outlive the popup; with none, an empty list stands in.
    void setTarget(GKObject* target, const QList<GKObject*>* objects);
    /// Whether the entry (class name, "::" and role) is banned for the target's type or, for the
    /// objects, for any of their types; an empty or missing object list bans every object entry.
    bool isBanned(const QString& entry, ActionTarget kind) const;
    /// Adds a separator when the menu has entries and its last entry is not one.
    static void insertSeparator(QMenu* menu);

    /// Adds the contributor's entries to the menu.
    virtual void addMenus(QMenu* menu) = 0;

public slots:
    /// Carries out the entry that sent the signal.
    virtual void executeAction() = 0;

protected:
    bool isBanned(const QString& entry, GKType* type) const;

    GGui* gui;
    QPoint screenPosition;
    GKPoint modelPosition;
    QWidget* widget;
    GKObject* target;
    const QList<GKObject*>* objects;

private:
    QList<GKObject*> noObjects;
};
