#pragma once
// A speed limit on a section's lane range.

#include "kernel/scenario/GKSectionChange.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKSpeedChange : public GKSectionChange
{
public:
    GKSpeedChange();
    ~GKSpeedChange() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Only for a lane range that is given (from lane 0 or more).
    void adjust() override;

    /// A speed, or a user variable.
    const QString& getSpeed() const { return speed; }
    void setSpeed(const QString& value) { speed = value; }

private:
    QString speed;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKSpeedChangeFactory(GKModel* model, GKType* type);
