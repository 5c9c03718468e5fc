#include "simlibs/signalplans/tests/FakeSimulator.h"

#include <sstream>

FakeSimulator::FakeSimulator() = default;

void FakeSimulator::install(CInterface* ci)
{
    ci->setExternalModel(this);
    ci->setSimulator(this);
    ci->setConnection(this);
    ci->setGetpArcCallback(getArc);
    ci->setGetAnguloGirCallback(getAngle);
    ci->setGetDistancesEntityCallback(getDistances);
    ci->setSetupRangeLanesCallback(rangeLanes);
    ci->setSetToGreenCallback(setToGreen);
    ci->setSetToRedCallback(setToRed);
    ci->setSetToGreenbyTurningCallback(greenByTurning);
    ci->setSetToRedbyTurningCallback(redByTurning);
    ci->setSetToGreenRTORbyTurningCallback(greenRTOR);
    ci->setSetToRedRTORbyTurningCallback(redRTOR);
    ci->setGetSimulatorIdCallback(simulatorId);
    ci->setGetSectionLaneSimulatorIdCallback(laneId);
    ci->setGetSectionNbPartsCallback(sectionParts);
    ci->setCIGetSimulationTurningCallback(simulationTurning);
    ci->setCIAddDetectorActuatInDetectorMeasuresManagerCallback(addDetector);
    ci->setCIGetCountDetectorActuatedFromDetectorMeasuresManagerCallback(detectorCount);
    ci->setCIGetPresenceDetectorActuatedFromDetectorMeasuresManagerCallback(detectorPresenceOf);
    ci->setCIRemoveAllDetectorsActuatedCallback(removeAllDetectors);
    ci->setCISetMeteringStatusCallbackFunction(meteringStatus);
    ci->setGetMeteringDistanceInEntityCallback(meteringDistance);
    ci->setGetReactionTimeAtTrafficLightCallback(reaction);
    ci->setGetQueuingUpSpeedCallback(queuingUp);
    ci->setCIGetOccupancyDetectorActuatedFromDetectorMeasuresManagerCallback(occupancyOf);
    ci->setCIGetEquippedPTLinesDetectorActuatedFromDetectorMeasuresManagerCallback(linesOf);
    ci->setCIGetNbVehiclesCrossSemCallback(crossing);
    ci->setCIGetNextVehCallback(nextVehicle);
    ci->setCIPutVehSemNextVehicleCallback(putStop);
    ci->setCIGetVehPositionCallback(vehiclePosition);
    ci->setCIGetVehSpeedCallback(vehicleSpeed);
    ci->setCIGetDistMinInterVehCallback(vehicleMinGap);
    ci->setCIGetDistMinInterVehMaximumCallback(vehicleMaxGap);
    ci->setCIGetVehTypeCallback(vehicleType);
}

GKSection* FakeSimulator::section(int arcId)
{
    auto found = sections.find(arcId);
    if (found != sections.end())
        return found->second;
    sectionSlots.push_back(0);
    auto* address = reinterpret_cast<GKSection*>(&sectionSlots.back());
    sections[arcId] = address;
    return address;
}

CtrlTurningInput FakeSimulator::turning(int fromArc, int toArc, int firstLane, int lastLane, int nodeId)
{
    CtrlTurningInput turning;
    turning.origin = section(fromArc);
    turning.destination = section(toArc);
    // The kernel's "to" lane gives the first simulator lane, its "from" lane the last.
    turning.originToLane = static_cast<unsigned int>(firstLane);
    turning.originFromLane = static_cast<unsigned int>(lastLane);
    turning.nodeId = nodeId;
    turning.originId = fromArc;
    turning.destinationId = toArc;
    return turning;
}

std::vector<std::string> FakeSimulator::take()
{
    std::vector<std::string> texts;
    for (const Call& call : calls)
        texts.push_back(call.what);
    calls.clear();
    return texts;
}

std::vector<FakeSimulator::Call> FakeSimulator::takeCalls()
{
    std::vector<Call> taken;
    taken.swap(calls);
    return taken;
}

int FakeSimulator::standingStops() const
{
    int count = 0;
    for (const Stop& stop : stops)
        count += stop.standing ? 1 : 0;
    return count;
}

std::string FakeSimulator::arcs(int count, const int* destinations)
{
    std::ostringstream text;
    for (int i = 0; i < count; ++i)
        text << (i ? "," : " to ") << destinations[i];
    return text.str();
}

int FakeSimulator::arcOf(GKSection* section) const
{
    for (const auto& entry : sections) {
        if (entry.second == section)
            return entry.first;
    }
    return -1;
}

int FakeSimulator::arcOfHandle(void* arcHandle) const
{
    for (const auto& entry : arcHandles) {
        if (&entry.second == arcHandle)
            return entry.first;
    }
    return -1;
}

void* FakeSimulator::getArc(void* ext, int arcId)
{
    return &self(ext)->arcHandles[arcId];
}

int FakeSimulator::getAngle(void* ext, int from, int to)
{
    auto& angles = self(ext)->angles;
    auto found = angles.find({ from, to });
    return found == angles.end() ? 0 : found->second;
}

void FakeSimulator::getDistances(void* ext, int arcId, int lane, double* start, double* end)
{
    auto& distances = self(ext)->entityDistances;
    auto found = distances.find({ arcId, lane });
    if (found != distances.end()) {
        *start = found->second.first;
        *end = found->second.second;
    }
}

bool FakeSimulator::rangeLanes(void* ext, int arcId, int* f1, int* l1, int* f2, int* l2)
{
    auto& ranges = self(ext)->laneRanges;
    auto found = ranges.find(arcId);
    if (found == ranges.end())
        return false;
    std::tie(*f1, *l1, *f2, *l2) = found->second;
    return true;
}

void FakeSimulator::setToGreen(void* sim, void* stop, int count, int* destinations)
{
    FakeSimulator* fake = self(sim);
    Stop* released = static_cast<Stop*>(stop);
    released->standing = count > 0 ? released->standing : false;
    std::ostringstream text;
    text << "green " << released->arc << "." << released->lane << arcs(count, destinations);
    fake->record(text.str());
}

void* FakeSimulator::setToRed(void* sim, void* ext, void* section, int lane, double distance, int type,
    int count, int* destinations, int flag, double length)
{
    FakeSimulator* fake = self(sim);
    const int arc = fake->arcOfHandle(section);
    fake->stops.push_back({ arc, lane, true, distance });
    std::ostringstream text;
    text << "red " << arc << "." << lane << arcs(count, destinations);
    if (distance != -1.0 || type != 3 || flag != 0 || length != 1.5 || ext != sim)
        text << " [pos " << distance << " type " << type << " flag " << flag << " len " << length << "]";
    fake->record(text.str());
    return &fake->stops.back();
}

void FakeSimulator::greenByTurning(void* sim, void*, int from, int to)
{
    self(sim)->record("greenTurn " + std::to_string(from) + ">" + std::to_string(to));
}

void FakeSimulator::redByTurning(void* sim, void*, void*, int from, int to)
{
    self(sim)->record("redTurn " + std::to_string(from) + ">" + std::to_string(to));
}

void FakeSimulator::greenRTOR(void* sim, void*, int from, int to)
{
    self(sim)->record("greenRTOR " + std::to_string(from) + ">" + std::to_string(to));
}

void FakeSimulator::redRTOR(void* sim, void*, void*, int from, int to)
{
    self(sim)->record("redRTOR " + std::to_string(from) + ">" + std::to_string(to));
}

int FakeSimulator::simulatorId(void* conn, GKSection* section, int part)
{
    return self(conn)->arcOf(section) + part;
}

int FakeSimulator::laneId(void* conn, GKSection* section, int lane)
{
    FakeSimulator* fake = self(conn);
    auto found = fake->laneOverride.find({ fake->arcOf(section), lane });
    return found == fake->laneOverride.end() ? lane : found->second;
}

int FakeSimulator::sectionParts(void* conn, GKSection* section)
{
    FakeSimulator* fake = self(conn);
    auto found = fake->nbParts.find(fake->arcOf(section));
    return found == fake->nbParts.end() ? 1 : found->second;
}

void* FakeSimulator::simulationTurning(void* sim, int node, int from, int to)
{
    return &self(sim)->turnings[std::make_tuple(node, from, to)];
}

void FakeSimulator::addDetector(void* sim, int detector)
{
    self(sim)->record("addDetector " + std::to_string(detector));
}

int FakeSimulator::detectorCount(void* sim, int detector)
{
    auto& counts = self(sim)->detectorCounts;
    auto found = counts.find(detector);
    return found == counts.end() ? 0 : found->second;
}

int FakeSimulator::detectorPresenceOf(void* conn, int detector)
{
    auto& presence = self(conn)->detectorPresence;
    auto found = presence.find(detector);
    return found == presence.end() ? 0 : found->second;
}

void FakeSimulator::removeAllDetectors(void* sim)
{
    self(sim)->record("removeAllDetectors");
}

void FakeSimulator::meteringStatus(void* sim, void*, int status)
{
    self(sim)->record(status ? "meteringRed" : "meteringGreen");
}

int FakeSimulator::queued(int arc, int lane) const
{
    auto found = queues.find({ arc, lane });
    return found == queues.end() ? 0 : static_cast<int>(found->second.size());
}

const FakeSimulator::Stop* FakeSimulator::stopAt(const void* handle) const
{
    for (const Stop& stop : stops) {
        if (&stop == handle)
            return &stop;
    }
    return nullptr;
}

void FakeSimulator::meteringDistance(void* ext, int arcId, int lane, double position, double* result)
{
    auto& positions = self(ext)->meteringInEntity;
    auto found = positions.find({ arcId, lane });
    *result = found == positions.end() ? position : found->second;
}

double FakeSimulator::reaction(void* conn)
{
    return self(conn)->reactionTime;
}

double FakeSimulator::queuingUp(void* conn)
{
    return self(conn)->queuingSpeed;
}

double FakeSimulator::occupancyOf(void* conn, int detector)
{
    auto& occupancy = self(conn)->detectorOccupancy;
    auto found = occupancy.find(detector);
    return found == occupancy.end() ? 0.0 : found->second;
}

std::vector<int>* FakeSimulator::linesOf(void* conn, int detector)
{
    auto& lines = self(conn)->equippedLines;
    auto found = lines.find(detector);
    return found == lines.end() ? nullptr : &found->second;
}

int FakeSimulator::crossing(void* sim, void* arc, int lane, double)
{
    FakeSimulator* fake = self(sim);
    // Each reported crossing is counted once.
    auto found = fake->crossings.find({ fake->arcOfHandle(arc), lane });
    if (found == fake->crossings.end())
        return 0;
    const int count = found->second;
    fake->crossings.erase(found);
    return count;
}

void* FakeSimulator::nextVehicle(void* sim, void* stop, bool, double& gap)
{
    FakeSimulator* fake = self(sim);
    const Stop* at = fake->stopAt(stop);
    if (!at)
        return nullptr;
    auto found = fake->queues.find({ at->arc, at->lane });
    if (found == fake->queues.end() || found->second.empty())
        return nullptr;
    gap = found->second.front().gap;
    return &found->second.front();
}

void* FakeSimulator::putStop(void* sim, void* vehicle, void* stop, double position, double, int type, double length)
{
    FakeSimulator* fake = self(sim);
    const Stop* at = fake->stopAt(stop);
    if (!at)
        return nullptr;
    auto& lane = fake->queues[{ at->arc, at->lane }];
    const auto* passing = static_cast<Vehicle*>(vehicle);
    std::ostringstream text;
    text << "pass " << at->arc << "." << at->lane << " vehicle " << passing->id << " [pos " << position << " type "
         << type << " len " << length << "]";
    fake->record(text.str());
    // The vehicle goes through; a new stop stands behind it.
    if (!lane.empty() && &lane.front() == passing)
        lane.pop_front();
    fake->stops.push_back({ at->arc, at->lane, true, position });
    return &fake->stops.back();
}

double FakeSimulator::vehiclePosition(void* sim, void* vehicle)
{
    if (const Stop* stop = self(sim)->stopAt(vehicle))
        return stop->position;
    return static_cast<Vehicle*>(vehicle)->position;
}

double FakeSimulator::vehicleSpeed(void*, void* vehicle)
{
    return static_cast<Vehicle*>(vehicle)->speed;
}

double FakeSimulator::vehicleMinGap(void*, void* vehicle)
{
    return static_cast<Vehicle*>(vehicle)->minGap;
}

double FakeSimulator::vehicleMaxGap(void*, void* vehicle)
{
    return 2 * static_cast<Vehicle*>(vehicle)->minGap;
}

int FakeSimulator::vehicleType(void*, void* vehicle)
{
    return static_cast<Vehicle*>(vehicle)->type;
}
