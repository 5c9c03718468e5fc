#pragma once
// A measuring device laid over a run of lanes of a section: what it can measure, whether statistics are
// gathered for it, and its extended detection length.

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKDetector : public GKSectionObject
{
    Q_DECLARE_TR_FUNCTIONS(GKDetector)
public:
    GKDetector();
    ~GKDetector() override;

    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// Can detect everything but equipped vehicles, gathers statistics, no extended length.
    void init() override;

    static GKColumn* countAtt;
    static GKColumn* speedAtt;
    static GKColumn* presenceAtt;
    static GKColumn* occupancyAtt;
    static GKColumn* densityAtt;
    static GKColumn* headwayAtt;
    static GKColumn* equippedAtt;
    static GKColumn* gatherStatsAtt;
    static GKColumn* extendedLengthAtt;
    static GKColumn* posFromEndAtt;
    static GKColumn* numberOfLanesAtt;
};

extern "C" VRXKERNEL_EXPORT void GKDetectorInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKDetectorFactory(GKModel* model, GKType* type);
