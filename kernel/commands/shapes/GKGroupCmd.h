#pragma once
// Undoable grouping of geo objects into a new group, and the undoable dissolving of groups.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QVector>

class GKGeoObject;
class GKGeoObjectGroup;
class GKLayer;
class GKObject;

class VRXKERNEL_EXPORT GKGroupCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKGroupCmd)
public:
    GKGroupCmd();
    /// Deletes the group it made while the grouping is not done.
    ~GKGroupCmd() override;

    /// Takes the free geo objects that may be grouped; the layer is the first one's.
    void setData(const QList<GKObject*>& objects);
    /// Code 1 "Nothing to group." with fewer than two members.
    GKCommandReport* init(GKModel* model) override;
    using GKCommand::init;
    void doit() override;
    void undoit() override;

    GKGeoObjectGroup* getGroup() const { return group; }

private:
    GKLayer* layer;
    GKGeoObjectGroup* group;
    QVector<GKGeoObject*> members;
};

class VRXKERNEL_EXPORT GKUnGroupCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKUnGroupCmd)
public:
    GKUnGroupCmd();
    /// Deletes the dissolved groups while the command is done: they are out of the model.
    ~GKUnGroupCmd() override;

    void setData(GKGeoObjectGroup* group);
    void setData(const QList<GKObject*>& objects);
    /// Code 1 "Nothing to ungroup." when no group was recorded.
    GKCommandReport* init(GKModel* model) override;
    using GKCommand::init;
    void doit() override;
    void undoit() override;

private:
    // Groups in the order they were recorded, so that redo and undo walk them the same way.
    QVector<GKGeoObjectGroup*> order;
    QMap<GKGeoObjectGroup*, QVector<GKGeoObject*>> groups;
    QMap<GKGeoObjectGroup*, GKLayer*> layers;
};
