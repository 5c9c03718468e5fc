#pragma once
// The cuts of every object a drawn line crosses, run as one undoable step ("Cut Selection").

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKGeoObjectCutCmd;

class VRXKERNEL_EXPORT GKCutMultipleCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCutMultipleCmd)
public:
    GKCutMultipleCmd();
    /// Deletes the held cuts.
    ~GKCutMultipleCmd() override;

    /// Takes ownership of a non-null cut.
    void add(GKGeoObjectCutCmd* cut);
    int size() const { return cuts.size(); }

    void doit() override;
    void undoit() override;
    void setDone(bool value) override;
    void commandToBeDone() override;
    void commandDone() override;
    void commandToBeUndoed() override;
    void commandUndoed() override;

private:
    QVector<GKGeoObjectCutCmd*> cuts;
};
