#pragma once
// Lane type: which vehicle classes a lane is reserved for, and how strictly.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <map>

class GKCommand;
class GKVehicle;
class GKVehicleClass;

class VRXKERNEL_EXPORT GKLaneType : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKLaneType)
public:
    /// 0 no reservation; 1 "Reserved Optional", 2 "Reserved Compulsory", 3 also reserving.
    enum GKLaneTypeType : qint32 {
        eNotReserved = 0,
        eReservedOptional = 1,
        eReservedCompulsory = 2,
        eReservedOther = 3
    };

    /// Classes in id order, so that the same model writes the same bytes.
    struct ClassOrder
    {
        bool operator()(const GKVehicleClass* a, const GKVehicleClass* b) const;
    };
    typedef std::map<const GKVehicleClass*, GKLaneTypeType, ClassOrder> ClassTypes;

    GKLaneType();
    ~GKLaneType() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Drops the classes the load found invalid.
    bool checkForValidity(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    void init() override;

    /// Type 0 removes the class's entry.
    void setTypeForVehicle(const GKVehicleClass* vehicleClass, GKLaneTypeType value);
    GKLaneTypeType getTypeForVehicle(const GKVehicleClass* vehicleClass) const;
    /// The type of the first class, in class order, the vehicle belongs to; 0 when none.
    GKLaneTypeType getTypeForVehicle(const GKVehicle* vehicle) const;
    void removeAllTypesForVehicles();
    const ClassTypes& getTypesForVehicles() const { return types; }

    /// Whether some class has a reserving type.
    bool isReserved() const;
    bool isReserved(const GKVehicle* vehicle) const;
    /// True when nothing is reserved; otherwise only for a listed class.
    bool canUse(const GKVehicleClass* vehicleClass) const;
    bool canUseVehicle(const GKVehicle* vehicle) const;

    static GKColumn* considerIn2LanesCFModelAtt;

private:
    static bool isReserving(GKLaneTypeType value)
    {
        return value >= eReservedOptional && value <= eReservedOther;
    }

    ClassTypes types;
};

extern "C" VRXKERNEL_EXPORT void GKLaneTypeInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKLaneTypeFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKLaneTypeNewCmdFactory(GKModel* model, GKType* type);
