#pragma once
// Undoable deletion of several objects as one step ("Delete Selection").

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKObject;
class GKObjectDelCmd;

class VRXKERNEL_EXPORT GKObjectDelMultipleCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKObjectDelMultipleCmd)
public:
    GKObjectDelMultipleCmd();
    /// Deletes the held deletions.
    ~GKObjectDelMultipleCmd() override;

    /// Runs the deletions in order with a progress task.
    void doit() override;
    /// Undoes them last first, so that each object goes back to the place it left in every list.
    void undoit() override;
    void setDone(bool done) override;
    void commandToBeDone() override;
    void commandDone() override;
    void commandToBeUndoed() override;
    void commandUndoed() override;

    /// Takes ownership of the deletion, unless it is null or the list already holds a deletion of the same
    /// object (the refused command stays its caller's). A deletion that cannot be undone makes the whole
    /// command not undoable.
    void add(GKObjectDelCmd* command);
    bool contains(GKObject* object) const;
    int size() const { return commands.size(); }
    const QVector<GKObjectDelCmd*>& getCommands() const { return commands; }

private:
    QVector<GKObjectDelCmd*> commands;
};
