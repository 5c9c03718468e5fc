#pragma once
// Undoable creation of one object filed in a standard folder of the project tree; the command owns the
// object while it is not done.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class GKObject;

class VRXKERNEL_EXPORT GKObjectNewCmd : public GKCommand
{
public:
    /// Objects of the type go to the model's folder of that internal name, made when missing.
    GKObjectNewCmd(const QString& typeName, const QString& folderName);
    ~GKObjectNewCmd() override;

    /// Makes the object through the type's factory, outside the catalog; code 1 when it cannot be made.
    GKCommandReport* init(GKModel* model) override;
    void doit() override;
    void undoit() override;

    GKObject* getObject() const { return object; }

protected:
    /// Last touches on the new object before it is first filed.
    virtual void prepare(GKObject* created);

private:
    QString typeName;
    QString folderName;
    GKObject* object;
};
