#include "kernel/network/GKLaneType.h"

#include "kernel/commands/control/GKLaneTypeDelCmd.h"
#include "kernel/commands/control/GKLaneTypeNewCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

VRX_DECLARE_TYPE(GKLaneType)

GKColumn* GKLaneType::considerIn2LanesCFModelAtt = nullptr;

bool GKLaneType::ClassOrder::operator()(const GKVehicleClass* a, const GKVehicleClass* b) const
{
    const unsigned int idA = a ? a->getId() : 0;
    const unsigned int idB = b ? b->getId() : 0;
    if (idA != idB)
        return idA < idB;
    return std::less<const GKVehicleClass*>()(a, b);
}

GKLaneType::GKLaneType() = default;
GKLaneType::~GKLaneType() = default;

void GKLaneType::init()
{
    GKObject::init();
    if (GKColumn* column
        = GKModelColumn(this, considerIn2LanesCFModelAtt, "GKLaneType::considerIn2LanesCFModelAtt"))
        setDataValue(column, QVariant(1));
}

void GKLaneType::setTypeForVehicle(const GKVehicleClass* vehicleClass, GKLaneTypeType value)
{
    if (value == eNotReserved)
        types.erase(vehicleClass);
    else
        types[vehicleClass] = value;
}

GKLaneType::GKLaneTypeType GKLaneType::getTypeForVehicle(const GKVehicleClass* vehicleClass) const
{
    const auto found = types.find(vehicleClass);
    return found == types.end() ? eNotReserved : found->second;
}

GKLaneType::GKLaneTypeType GKLaneType::getTypeForVehicle(const GKVehicle* vehicle) const
{
    if (!vehicle)
        return eNotReserved;
    for (const auto& entry : types) {
        if (vehicle->pertainToVehicleClass(entry.first))
            return entry.second;
    }
    return eNotReserved;
}

void GKLaneType::removeAllTypesForVehicles()
{
    types.clear();
}

bool GKLaneType::isReserved() const
{
    for (const auto& entry : types) {
        if (isReserving(entry.second))
            return true;
    }
    return false;
}

bool GKLaneType::isReserved(const GKVehicle* vehicle) const
{
    if (!vehicle)
        return false;
    for (const auto& entry : types) {
        if (isReserving(entry.second) && vehicle->pertainToVehicleClass(entry.first))
            return true;
    }
    return false;
}

bool GKLaneType::canUse(const GKVehicleClass* vehicleClass) const
{
    if (!isReserved())
        return true;
    return vehicleClass && types.find(vehicleClass) != types.end();
}

bool GKLaneType::canUseVehicle(const GKVehicle* vehicle) const
{
    if (!isReserved())
        return true;
    if (!vehicle)
        return false;
    for (const auto& entry : types) {
        if (vehicle->pertainToVehicleClass(entry.first))
            return true;
    }
    return false;
}

GKObjectDelCmd* GKLaneType::getDelCmd()
{
    auto* command = new GKLaneTypeDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKLaneType::store(GKDataStream& stream)
{
    GKObject::store(stream);
    for (const auto& entry : types) {
        stream.storeReference(const_cast<GKVehicleClass*>(entry.first), GKDataStream::eReferencedObject);
        stream << qint32(entry.second);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    stream << qint32(0);
}

void GKLaneType::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    types.clear();
    // Each entry consumes bytes, so a damaged record ends the list.
    while (stream.status() == QDataStream::Ok) {
        GKObject* object = stream.restoreReference();
        qint32 value = 0;
        stream >> value;
        if (object == GKDataStream::lastItemMark || stream.status() != QDataStream::Ok)
            break;
        // Only vehicle classes are keys; anything else a damaged file names is skipped.
        if (auto* vehicleClass = GKReferenceAs<GKVehicleClass>(stream, object))
            types[vehicleClass] = GKLaneTypeType(value);
    }
}

bool GKLaneType::checkForValidity(GKDataStream& stream)
{
    for (auto it = types.begin(); it != types.end();) {
        if (!stream.isAnInvalidRestoredObject(const_cast<GKVehicleClass*>(it->first)))
            it = types.erase(it);
        else
            ++it;
    }
    return GKObject::checkForValidity(stream);
}

void GKLaneTypeInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKLaneType::considerIn2LanesCFModelAtt
        = type->addColumn(QStringLiteral("GKLaneType::considerIn2LanesCFModelAtt"),
            GKLaneType::tr("Consider in 2-Lanes Car Following model"), GKColumn::Bool, GKColumn::eExternal,
            false);
}

GKObject* GKLaneTypeFactory(GKModel*, GKType*)
{
    return new GKLaneType();
}

GKCommand* GKLaneTypeNewCmdFactory(GKModel*, GKType*)
{
    return new GKLaneTypeNewCmd();
}
