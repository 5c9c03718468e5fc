#pragma once
// Base of every undoable edit of a model: prepared by init, then done and undone by the commander.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKModel;
class GKCommandReport;

class VRXKERNEL_EXPORT GKCommand
{
public:
    GKCommand();
    GKCommand(const GKCommand& other);
    GKCommand& operator=(const GKCommand& other);
    virtual ~GKCommand();

    /// Stores the model; a null report (or code 0) lets the command run.
    virtual GKCommandReport* init(GKModel* model);
    /// Whether `other` may be folded into this command.
    virtual bool isEqual(GKCommand* other) const;
    virtual void merge(GKCommand* other);
    virtual void doit() = 0;
    virtual void undoit() = 0;
    virtual void setDone(bool done);
    virtual void commandToBeDone();
    virtual void commandDone();
    virtual void commandToBeUndoed();
    virtual void commandUndoed();

    /// Shown in the undo and redo menu entries.
    const QString& getName() const { return name; }
    void setName(const QString& name);
    GKModel* getModel() const { return model; }
    void setModel(GKModel* model);
    bool isDone() const { return done; }
    /// A command that is not undoable discards the undo history once done.
    bool isUndoable() const { return undoable; }
    void setUndoable(bool undoable);

private:
    QString name;
    GKModel* model = nullptr;
    bool done = false;
    bool undoable = true;
};
