#pragma once
// Forced turning: vehicles on a section are made to turn to a next section, selected by their O/D pair or by
// the turn they would take, and optionally to follow a sub-path.

#include "kernel/scenario/GKSectionChange.h"
#include "kernel/vrxkernel_export.h"

class GKCentroid;
class GKCentroidConfiguration;
class GKODRoute;

class VRXKERNEL_EXPORT GKForceTurning : public GKSectionChange
{
public:
    /// Stored numbers.
    enum GKForceTurningType : qint32 { ForceTurningODBased = 0, ForceTurningTurnBased = 1 };

    GKForceTurning();
    ~GKForceTurning() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    bool canBeUsed(const GKGenericExperiment* experiment) const override;

    GKForceTurningType getForceType() const { return forceType; }
    void setForceType(GKForceTurningType value) { forceType = value; }
    GKCentroidConfiguration* getCentroidConfiguration() const { return configuration; }
    void setCentroidConfiguration(GKCentroidConfiguration* value) { configuration = value; }
    GKCentroid* getOrigin() const { return origin; }
    void setOrigin(GKCentroid* value) { origin = value; }
    GKCentroid* getDestination() const { return destination; }
    void setDestination(GKCentroid* value) { destination = value; }
    GKSection* getNextSection() const { return nextSection; }
    void setNextSection(GKSection* value) { nextSection = value; }
    GKSection* getOriginalNextSection() const { return originalNextSection; }
    void setOriginalNextSection(GKSection* value) { originalNextSection = value; }
    GKODRoute* getSubpath() const { return subpath; }
    void setSubpath(GKODRoute* value) { subpath = value; }
    /// A sub-path, when there is one, passes the next section.
    bool isSubpathCorrect() const;

    static GKColumn* sectionInPathAtt;

private:
    GKForceTurningType forceType;
    GKCentroidConfiguration* configuration;
    GKCentroid* origin;
    GKCentroid* destination;
    GKSection* nextSection;
    GKSection* originalNextSection;
    GKODRoute* subpath;
};

extern "C" VRXKERNEL_EXPORT void GKForceTurningInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKForceTurningFactory(GKModel* model, GKType* type);
