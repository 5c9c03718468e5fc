#pragma once
// Undoable deletion of several objects as one step ("Delete Selection").

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKObjectDelCmd;

class VRXKERNEL_EXPORT GKObjectDelMultipleCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKObjectDelMultipleCmd)
public:
    GKObjectDelMultipleCmd();
    /// Deletes the held deletions.
    ~GKObjectDelMultipleCmd() override;

    /// Runs the deletions in order.
    void doit() override;
    /// Undoes them in reverse order.
    void undoit() override;
    void setDone(bool done) override;

    /// Ignores null and a deletion of an object already held; a deletion that cannot be undone
    /// makes the whole command not undoable.
    void add(GKObjectDelCmd* command);
    int size() const { return commands.size(); }
    const QVector<GKObjectDelCmd*>& getCommands() const { return commands; }

private:
    QVector<GKObjectDelCmd*> commands;
};
