#pragma once
// Road type: the default attributes that sections take, the model's default road type, and from which zoom
// its sections are drawn.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>

class GKCommand;

class VRXKERNEL_EXPORT GKRoadType : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKRoadType)
public:
    GKRoadType();
    ~GKRoadType() override;

    /// A road type read "Default" becomes the model's default on a plain load only.
    void restore(GKDataStream& stream) override;
    /// Drops a function that is not a volume-delay one; refreshes the functional class.
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    /// Null while the road type is the model's last one.
    GKObjectDelCmd* getDelCmd() override;
    /// Copies the model's default road type, or takes the initial values.
    void init() override;

    /// The model's default road type. Without one, and unless onlyExisting is set, the first road type of
    /// the catalog becomes the default; none is ever created.
    static GKRoadType* getDefault(GKModel* model, bool onlyExisting);
    /// Forgets the model's default road type.
    static void modelClosed(GKModel* model);
    bool isDefault() const;
    void setAsDefault();
    void unSetAsDefault();

    unsigned char getFunctionalClass() const { return functionalClass; }
    void setFunctionalClass(unsigned char value);
    bool isInternal() const;
    /// Whether sections of this road type are drawn at that zoom of the 2D view.
    bool visible(double zoom) const;

    static GKColumn* speedAtt;
    static GKColumn* laneCapacityAtt;
    static GKColumn* distanceZone1Att;
    static GKColumn* distanceZone2Att;
    static GKColumn* distanceOnRampAtt;
    static GKColumn* yellowBoxSpeedAtt;
    static GKColumn* visibilityDistanceAtt;
    static GKColumn* userDefinedCostAtt;
    static GKColumn* userDefinedCost2Att;
    static GKColumn* userDefinedCost3Att;
    static GKColumn* maxGiveWayTimeVarAtt;
    static GKColumn* vdfAtt;
    static GKColumn* drawAtt;
    static GKColumn* jamDensityAtt;
    static GKColumn* reactionTimeFactorAtt;
    static GKColumn* compulsoryLookaheadAtt;
    static GKColumn* useLocalLookaheadAtt;
    static GKColumn* localLookaheadAtt;
    static GKColumn* defaultAtt;
    static GKColumn* laneWidthVarAtt;
    static GKColumn* inherentSpeedAtt;
    static GKColumn* reactionTimeVariationAtt;
    static GKColumn* internalAtt;
    static GKColumn* additionalVolumeAtt;
    static GKColumn* rightExtraWidthAtt;
    static GKColumn* leftExtraWidthAtt;
    static GKColumn* rightExtraTypeAtt;
    static GKColumn* leftExtraTypeAtt;
    static GKColumn* rightParkingSizeAtt;
    static GKColumn* rightParkingAngleAtt;
    static GKColumn* leftParkingSizeAtt;
    static GKColumn* leftParkingAngleAtt;

private:
    void setDefaultFlag(bool value);

    unsigned char functionalClass;

    static QMap<GKModel*, GKRoadType*> defaultRoadType;
};

extern "C" VRXKERNEL_EXPORT void GKRoadTypeInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKRoadTypeFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKRoadTypeNewCmdFactory(GKModel* model, GKType* type);
