#pragma once
// Per-model undo and redo lists: prepares, runs, merges, undoes and redoes commands, owning them.

#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QObject>
#include <QString>

class GKModel;
class GKCommand;
class GKCommandReport;

class VRXKERNEL_EXPORT GKCommander : public QObject
{
    Q_OBJECT
public:
    GKCommander();
    /// Deletes every command; no signal.
    ~GKCommander() override;

    void setModel(GKModel* model);

    /// Prepares, runs and records the command, which the commander takes over in every case.
    /// A null command empties the history. The report, when not null, belongs to the caller.
    GKCommandReport* addCommand(GKCommand* command);
    /// Records a command whose edit the caller has already performed.
    void addDoneCommand(GKCommand* command);

    /// After an edit that bypassed the commander: marks the model modified, forgets the history.
    void notUndoableOperationDone();
    /// Forgets the history; the model's status is not touched.
    void clear();

    /// Name of the next command to undo (redo): " " when unnamed, empty when there is none.
    QString undoName() const;
    QString redoName() const;

public slots:
    /// Redo.
    void doCommand();
    /// Undo.
    void undoCommand();

signals:
    void commandMerged();
    void commanderChanged(GKCommander* commander);

protected:
    void realDoCommand(bool alreadyDone);
    /// Deletes every non-null command of the list and empties it.
    void deepClear(QList<GKCommand*>& list);

    GKModel* model = nullptr;
    /// Index 0 is the most recently undone.
    QList<GKCommand*> redoList;
    /// Index 0 is the most recently done.
    QList<GKCommand*> undoList;

private:
    bool mergesWithLast(GKCommand* command) const;
    void markModelModified();
};
