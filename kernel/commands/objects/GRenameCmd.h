#pragma once
// Undoable renaming of one object, or of several objects to one common name.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

class GKObject;

class VRXKERNEL_EXPORT GRenameCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GRenameCmd)
public:
    GRenameCmd();
    ~GRenameCmd() override;

    /// Gives every entry the new name and marks it modified.
    void doit() override;
    /// Gives every entry its own previous name back and marks it modified.
    void undoit() override;

    /// One object: "Object Renamed", with the name it had before.
    void setName(GKObject* object, const QString& previousName, const QString& newName);
    /// Several objects, one common name: "Selection Renamed"; each keeps its current name for undo.
    void setName(const QList<GKObject*>* objects, const QString& newName);

    const QString& getNewName() const { return newName; }
    int size() const { return entries.size(); }

private:
    using GKCommand::setName;
    void apply(bool forward);

    QList<QPair<QString, GKObject*>> entries;
    QString newName;
};
