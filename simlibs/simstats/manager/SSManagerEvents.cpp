// The simulator's vehicle events: running counters of the statistics network and vehicle samples for
// the statistical calculator. Unknown ids, positions, lanes and vehicle types are ignored.
#include "simlibs/simstats/manager/SSManager.h"

namespace {

constexpr double kmh = 3.6;

} // namespace

bool SSManager::knownType(unsigned int vehicleType) const
{
    // A type without a slot of its own would write into another type's slot or past the calculator's.
    return !perVehicleType || vehicleType < unsigned(vehicleTypes.size());
}

SSLink* SSManager::findLink(unsigned int sectionId, unsigned int position) const
{
    if (gatherSections)
        return network.getLinkByPos(int(position));
    if (gatherDetectors)
        return network.getLinkById(sectionId);
    return nullptr;
}

double SSManager::flowPerVehicle() const
{
    const double seconds = wholeSeconds(statisticsInterval);
    return seconds > 0.0 ? 3600.0 / seconds : 0.0;
}

namespace {

bool laneOf(const SSLink* link, int lane)
{
    return lane >= 0 && unsigned(lane) < link->numberLanes;
}

} // namespace

void SSManager::newVehicleInSection(
    unsigned int sectionId, unsigned int position, signed char lane, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    SSLink* link = findLink(sectionId, position);
    if (!link || !laneOf(link, lane))
        return;
    network.updateDensityIn(link, static_cast<unsigned char>(lane), vehicleType, time, gatherSections,
        gatherDetectors, gatherSectionLanes);
}

void SSManager::newVehicleOutSection(
    unsigned int sectionId, unsigned int position, unsigned char lane, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    SSLink* link = findLink(sectionId, position);
    if (!link || !laneOf(link, lane))
        return;
    network.updateDensityOut(
        link, lane, vehicleType, time, gatherSections, gatherDetectors, gatherSectionLanes);
    if (gatherSections)
        network.updateQueueOut(link, lane, vehicleType, time, gatherSectionLanes);
}

void SSManager::newVehicleInSectionQueue(
    unsigned int position, signed char fromLane, signed char toLane, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSections)
        return;
    SSLink* link = network.getLinkByPos(int(position));
    if (!link || !laneOf(link, fromLane) || !laneOf(link, toLane))
        return;
    network.updateQueueIn(link, static_cast<unsigned char>(fromLane), static_cast<unsigned char>(toLane),
        vehicleType, time, gatherSectionLanes);
}

void SSManager::newVehicleOutQueue(
    unsigned int position, signed char lane, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSections)
        return;
    SSLink* link = network.getLinkByPos(int(position));
    if (!link || !laneOf(link, lane))
        return;
    network.updateQueueOut(link, static_cast<unsigned char>(lane), vehicleType, time, gatherSectionLanes);
}

void SSManager::changeVehicleLanesInSection(
    unsigned int position, signed char fromLane, signed char toLane, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSections || !gatherSectionLanes)
        return;
    SSLink* link = network.getLinkByPos(int(position));
    if (!link || !laneOf(link, fromLane) || !laneOf(link, toLane))
        return;
    network.updateDensityLanes(
        link, static_cast<unsigned char>(fromLane), static_cast<unsigned char>(toLane), vehicleType, time);
}

void SSManager::newVehicleInVirtualQueue(unsigned int position, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSections)
        return;
    if (SSLink* link = network.getLinkByPos(int(position)))
        network.updateVirtualQueueIn(link, vehicleType, time);
}

void SSManager::newVehicleInVirtualQueueByIdLink(
    unsigned int sectionId, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    SSLink* link = network.getLinkById(sectionId);
    if (link && gatherSections)
        network.updateVirtualQueueIn(link, vehicleType, time);
}

void SSManager::newVehicleOutVirtualQueue(unsigned int position, double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSections)
        return;
    if (SSLink* link = network.getLinkByPos(int(position)))
        network.updateVirtualQueueOut(link, vehicleType, time);
}

void SSManager::newVehicleOutLink(unsigned int position, unsigned int sectionId, signed char lane,
    double time, double travelTime, double speed, double delayTime, unsigned int vehicleType)
{
    Q_UNUSED(time);
    if (!knownType(vehicleType))
        return;
    SSLink* link = findLink(sectionId, position);
    if (!link || !laneOf(link, lane))
        return;
    const unsigned int slot = vehicleIndex(vehicleType);
    const double flow = flowPerVehicle();
    const double speedKmh = speed * kmh;
    if (gatherSections) {
        const unsigned int table = sectionAttributes.typeId;
        const unsigned int at = link->position;
        calculator.addValueByPos(table, at, sectionAttributes[eSTtime].id, travelTime, 1.0, slot);
        if (flow > 0.0) {
            calculator.addValueByPos(table, at, sectionAttributes[eSFlow].id, flow, 1.0, slot);
            if (link->capacity > 0.0)
                calculator.addValueByPos(table, at, sectionAttributes[eSFlowCapacity].id,
                    flow / link->capacity * 100.0, 1.0, slot);
        }
        calculator.addValueByPos(table, at, sectionAttributes[eSCount].id, 1.0, 1.0, slot);
        calculator.addValueByPos(table, at, sectionAttributes[eSSpeed].id, speedKmh, 1.0, slot);
        if (speedKmh > 0.0)
            calculator.addValueByPos(table, at, sectionAttributes[eSSpdh].id, 1.0 / speedKmh, 1.0, slot);
        calculator.addValueByPos(table, at, sectionAttributes[eSDtime].id, delayTime, 1.0, slot);
    }
    if (gatherDetectors) {
        const unsigned int table = detectorAttributes.typeId;
        for (const auto& detector : link->detectors) {
            if (!detector->covers(lane))
                continue;
            const int at = calculator.getArrayPositionForObject(table, detector->id);
            if (at < 0)
                continue;
            calculator.addValueByPos(table, unsigned(at), detectorAttributes[eDCount].id, 1.0, 1.0, slot);
            if (flow > 0.0 && link->capacity > 0.0)
                calculator.addValueByPos(table, unsigned(at), detectorAttributes[eDFlowCapacity].id,
                    flow / link->capacity * 100.0, 1.0, slot);
            calculator.addValueByPos(
                table, unsigned(at), detectorAttributes[eDSpeed].id, speedKmh, 1.0, slot);
        }
    }
}

void SSManager::newVehicleThroughTurn(unsigned int turningId, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    const double flow = flowPerVehicle();
    if (gatherTurns && flow > 0.0)
        calculator.addValue(
            turnAttributes.typeId, turningId, turnAttributes[0].id, flow, 1.0, vehicleIndex(vehicleType));
}

void SSManager::newVehicleGenerated(unsigned int vehicleType, double time)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSystem)
        return;
    network.updateWaitingVehicleSystem(vehicleType);
    network.updateVirtualQueueInSystem(vehicleType, time);
}

void SSManager::newVehicleInSystem(double time, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSystem)
        return;
    network.updateDensityInSystem(vehicleType, time);
    network.updateVirtualQueueOutSystem(vehicleType, time);
}

void SSManager::newVehicleOutSystem(
    double travelTime, double speed, double delayTime, double time, unsigned int vehicleType, bool counted)
{
    if (!knownType(vehicleType))
        return;
    if (!gatherSystem)
        return;
    if (counted) {
        if (systemPosition < 0)
            systemPosition = calculator.getArrayPositionForObject(systemAttributes.typeId, replicationId);
        if (systemPosition >= 0) {
            const unsigned int slot = vehicleIndex(vehicleType);
            const unsigned int table = systemAttributes.typeId;
            const unsigned int at = unsigned(systemPosition);
            const double flow = flowPerVehicle();
            const double speedKmh = speed * kmh;
            calculator.addValueByPos(table, at, systemAttributes[eYTtime].id, travelTime, 1.0, slot);
            if (flow > 0.0)
                calculator.addValueByPos(table, at, systemAttributes[eYFlow].id, flow, 1.0, slot);
            calculator.addValueByPos(table, at, systemAttributes[eYSpeed].id, speedKmh, 1.0, slot);
            if (speedKmh > 0.0)
                calculator.addValueByPos(table, at, systemAttributes[eYSpdh].id, 1.0 / speedKmh, 1.0, slot);
            calculator.addValueByPos(table, at, systemAttributes[eYDtime].id, delayTime, 1.0, slot);
        }
    }
    network.updateDensityOutSystem(vehicleType, time);
}

void SSManager::addTrip(AttributeGroup& group, unsigned int position, const int entries[7], double travelTime,
    double speed, double delayTime, double distance, unsigned int slot)
{
    const unsigned int table = group.typeId;
    const double speedKmh = speed * kmh;
    calculator.addValueByPos(table, position, group[entries[0]].id, 1.0, 1.0, slot);
    calculator.addValueByPos(table, position, group[entries[1]].id, speedKmh, 1.0, slot);
    if (speedKmh > 0.0)
        calculator.addValueByPos(table, position, group[entries[2]].id, 1.0 / speedKmh, 1.0, slot);
    calculator.addValueByPos(table, position, group[entries[3]].id, travelTime, 1.0, slot);
    calculator.addValueByPos(table, position, group[entries[4]].id, delayTime, 1.0, slot);
    calculator.addValueByPos(table, position, group[entries[5]].id, distance, 1.0, slot);
    calculator.addValueByPos(table, position, group[entries[6]].id, travelTime, 1.0, slot);
}

namespace {

const int tripEntries[7] = { SSManager::eTNumber, SSManager::eTSpeed, SSManager::eTSpdh, SSManager::eTTtime,
    SSManager::eTDtime, SSManager::eTTravel, SSManager::eTTravelTime };

} // namespace

void SSManager::newVehicleODPair(unsigned int originId, unsigned int destinationId, double travelTime,
    double speed, double delayTime, double distance, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    const unsigned int slot = vehicleIndex(vehicleType);
    const auto pair = odPairPositions.constFind(qMakePair(originId, destinationId));
    if (gatherODPairs && pair != odPairPositions.constEnd())
        addTrip(odPairAttributes, pair.value(), tripEntries, travelTime, speed, delayTime, distance, slot);
    const auto origin = originPositions.constFind(originId);
    if (gatherOrigins && origin != originPositions.constEnd())
        addTrip(originAttributes, origin.value().second, tripEntries, travelTime, speed, delayTime, distance,
            slot);
    const auto destination = destinationPositions.constFind(destinationId);
    if (gatherDestinations && destination != destinationPositions.constEnd())
        addTrip(destinationAttributes, destination.value().second, tripEntries, travelTime, speed, delayTime,
            distance, slot);
}

void SSManager::newVehiclePTLine(unsigned int lineId, double travelTime, double speed, double delayTime,
    double distance, unsigned int vehicleType)
{
    if (!knownType(vehicleType))
        return;
    const auto line = ptLinePositions.constFind(lineId);
    if (gatherPTLines && line != ptLinePositions.constEnd())
        addTrip(ptLineAttributes, line.value(), tripEntries, travelTime, speed, delayTime, distance,
            vehicleIndex(vehicleType));
}

void SSManager::newVehicleExitStream(unsigned int streamId, unsigned int streamPosition,
    unsigned int vehicleType, double distance, double travelTime, double delayTime)
{
    Q_UNUSED(streamId);
    if (!knownType(vehicleType))
        return;
    if (!gatherStreams || streamPosition >= network.getNumberStreams())
        return;
    const unsigned int slot = vehicleIndex(vehicleType);
    const unsigned int table = streamAttributes.typeId;
    const double flow = flowPerVehicle();
    if (flow > 0.0)
        calculator.addValueByPos(table, streamPosition, streamAttributes[eRFlow].id, flow, 1.0, slot);
    // A stream left in no time has no speed.
    if (travelTime > 0.0) {
        const double speedKmh = distance / travelTime * kmh;
        calculator.addValueByPos(table, streamPosition, streamAttributes[eRSpeed].id, speedKmh, 1.0, slot);
        if (speedKmh > 0.0)
            calculator.addValueByPos(
                table, streamPosition, streamAttributes[eRSpdh].id, 1.0 / speedKmh, 1.0, slot);
    }
    calculator.addValueByPos(table, streamPosition, streamAttributes[eRTtime].id, travelTime, 1.0, slot);
    calculator.addValueByPos(table, streamPosition, streamAttributes[eRDtime].id, delayTime, 1.0, slot);
    calculator.addValueByPos(table, streamPosition, streamAttributes[eRTravel].id, distance, 1.0, slot);
    calculator.addValueByPos(table, streamPosition, streamAttributes[eRTravelTime].id, travelTime, 1.0, slot);
}

void SSManager::bindSectionPosition(unsigned int sectionId, unsigned int position)
{
    if (!gatherSections)
        return;
    network.setInternalLinkIndex(sectionId, int(position));
    calculator.declareObjectByPos(sectionAttributes.typeId, sectionId, position);
}
