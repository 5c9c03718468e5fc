#pragma once
// Undoable deletion of one object with what goes or changes with it: the references others keep to it, the
// objects lying on it, its folder tree and its group. Every object-specific deletion derives from it.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

class GKExperimentReferences;
class GKFolder;
class GKGeoObject;
class GKGeoObjectGroup;
class GKLayer;
class GKObject;
class GKObjectConnectionDelCmd;
class GKUnGroupCmd;

class VRXKERNEL_EXPORT GKObjectDelCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKObjectDelCmd)
public:
    GKObjectDelCmd();
    /// Deletes the object (and what lay on it) while the deletion is done: the command owns it then.
    ~GKObjectDelCmd() override;

    void doit() override;
    void undoit() override;
    /// Writes the deletion's own done flag only.
    void setDone(bool value) override;
    /// Prepares the deletion of the object; false for null or when a dependant cannot be handled
    /// (getFailure tells why).
    virtual bool init(GKObject* object);
    using GKCommand::init;
    /// The connections other geo objects hold to the deleted object move to the target instead of going.
    virtual bool addMoveConnection(GKGeoObject* target);

    GKObject* getObject() const { return object; }
    /// The folder the object leaves and returns to on undo.
    void setFolder(GKFolder* value) { folder = value; }
    GKFolder* getFolder() const { return folder; }
    bool isDone() const { return done; }
    bool isUndoable() const { return undoable; }
    void setUndoable(bool value) { undoable = value; }
    /// Why init failed; empty when it did not.
    const QString& getFailure() const { return failure; }
    /// Whether the last doit found the object already out of the model (an earlier deletion of the same
    /// step took it) and so did nothing.
    bool wasSkipped() const { return skipped; }

    /// Runs init with the object; on failure logs which object cannot be deleted and why, deletes the command
    /// and returns null. What every getDelCmd hands out.
    static GKObjectDelCmd* prepare(GKObjectDelCmd* command, GKObject* object);

protected:
    virtual bool addDelConnection();
    virtual void doConnections();
    virtual void undoConnections();
    virtual bool addTopObjects();
    virtual void doTopObjects();
    virtual void undoTopObjects();
    void setFailure(const QString& value);
    /// Names the deleted object without preparing the generic deletion, for deletions that replace it; null
    /// makes the generic destructor leave everything to the subclass.
    void setObject(GKObject* value) { object = value; }
    /// Whether the object is still in the model as init found it; false after another deletion took it.
    bool objectStillInModel() const;

private:
    GKObject* object;
    GKFolder* folder;
    bool inCatalog;
    bool inGeoModel;
    bool done;
    bool undoable;
    QVector<GKObjectDelCmd*> deepDeletions;
    QVector<GKObjectConnectionDelCmd*> connectionDeletions;
    QVector<GKGeoObject*> connectionHolders;
    GKGeoObject* moveTarget;
    QVector<GKObjectDelCmd*> topDeletions;
    GKGeoObjectGroup* group;
    GKUnGroupCmd* ungroup;
    // What experiments hold of the object (arrival type, policy, warm-up demand, vehicle shares, O/D
    // parameters).
    std::unique_ptr<GKExperimentReferences> experimentReferences;

    // Where the object stood, so that undo puts it back in the same place of each list.
    int folderIndex;
    GKLayer* layer;
    GKGeoObject* layerFollower;
    int groupIndex;
    bool catalogedAtInit;
    bool skipped;
    QString failure;
};
