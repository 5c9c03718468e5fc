#include "microkernel/network/YXKSection.h"

#include "microkernel/api/ShadowEntities.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/model/vehmodal.h"
#include "microkernel/network/PoolSet.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKLaneType.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

void ThrowBuildError(int code, const QString& text)
{
    PrintKernelError(text);
    if (QKIError* errors = YXKModel::getModel()->getErrors())
        errors->Add(code, text);
    throw code;
}

YXKSection::YXKSection(const QKASection& input)
    : id(input.id)
    , internalRoad(input.internalRoad ? 1 : 0)
    , mainLanes(static_cast<std::uint8_t>(std::max(0, std::min(input.nbLanes, 255))))
    , rightSide(input.geometry.borderA)
    , leftSide(input.geometry.borderB)
    , vertexOffsets(input.geometry.vertexOffsets)
    , keepAngles(input.keepAngles != 0 ? 1 : 0)
    , speedLimit(input.speed / 3.6)
    , visibilityDistance(input.visibilityDistance)
    , originNode(input.originNode)
    , destinationNode(input.destinationNode)
    , yellowBoxSpeed(input.yellowBoxSpeed / 3.6)
    , attractiveness(input.attractiveness)
    , distanceZone1(input.distanceZone1)
    , distanceZone2(input.distanceZone2)
    , distanceOnRamp(input.distanceOnRamp)
    , slope(input.geometry.slopeDirection == 1 ? input.geometry.slope : -input.geometry.slope)
    , length((input.geometry.lengthA + input.geometry.lengthB) / 2.0)
    , width(input.geometry.width)
    , userDefinedCost(input.userDefinedCost)
    , givewayTimeVariation(input.givewayTimeVariation)
    , arrivalType(static_cast<std::uint8_t>(input.arrivalType))
    , userDefinedCost2(input.userDefinedCost2)
    , userDefinedCost3(input.userDefinedCost3)
    , reactionTimeVariation(input.reactionTimeVariation)
    , externalId(input.externalId)
    , modelObject(input.objectModelObject)
    , externallyAdded(input.externallyAdded)
{
}

YXKSection::~YXKSection()
{
    ReleaseEntityList(&shadowEntities);
    ReleaseEntityList(&entities);
}

namespace {

[[noreturn]] void fail(int code, const char* text)
{
    if (QKIError* errors = YXKModel::getModel()->getErrors())
        errors->Add(code, QString::fromLatin1(text));
    throw code;
}

bool isRight(int kind)
{
    return kind == 1 || kind == 3;
}

/// The point a fraction of the way from the right edge to the left edge, per vertex.
std::vector<double> lanePolyline(const GKPoints& right, const GKPoints& left, double fraction)
{
    const int n = std::min(right.size(), left.size());
    std::vector<double> xyz;
    xyz.reserve(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        xyz.push_back(right[i].x + fraction * (left[i].x - right[i].x));
        xyz.push_back(right[i].y + fraction * (left[i].y - right[i].y));
        xyz.push_back(right[i].z);
    }
    return xyz;
}

/// Keeps a lateral's polyline over its extent: a side lane reaches back from the end, an
/// on-ramp lane forward from the start; vertices outside repeat the cut point. Returns the
/// position of the lateral's start along the lane.
double cutLateral(std::vector<double>& xyz, const YXKSection::Lateral& lateral)
{
    const size_t n = xyz.size() / 3;
    std::vector<double> along(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + std::hypot(xyz[i * 3] - xyz[i * 3 - 3], xyz[i * 3 + 1] - xyz[i * 3 - 2]);
    const double total = n ? along[n - 1] : 0.0;
    const bool side = lateral.kind == 3 || lateral.kind == 4;
    const double extent = lateral.wholePart ? total : std::min(lateral.length, total);
    const double cut = side ? total - extent : extent;
    double point[3] = { 0, 0, 0 };
    for (size_t i = 1; i < n; ++i)
        if (along[i] >= cut || i == n - 1) {
            const double span = along[i] - along[i - 1];
            const double t = span > 0.0 ? (cut - along[i - 1]) / span : 0.0;
            for (int c = 0; c < 3; ++c)
                point[c] = xyz[(i - 1) * 3 + c] + t * (xyz[i * 3 + c] - xyz[(i - 1) * 3 + c]);
            break;
        }
    for (size_t i = 0; i < n; ++i)
        if ((side && along[i] <= cut) || (!side && along[i] >= cut))
            for (int c = 0; c < 3; ++c)
                xyz[i * 3 + c] = point[c];
    return side ? cut : 0.0;
}

void copySolidLines(const std::vector<QKAContLine>& lines, std::uint8_t& count, EntiSolidLine*& target)
{
    std::vector<EntiSolidLine> kept;
    for (const QKAContLine& line : lines)
        if (line.start != 0.0 || line.end != 0.0)
            kept.push_back({ line.start, line.end });
    if (kept.empty())
        return;
    if (kept.size() > 255)
        fail(PrintKernelMessage(1036), "Parameter out of range");
    delete[] target;
    target = new EntiSolidLine[kept.size()];
    std::copy(kept.begin(), kept.end(), target);
    count = static_cast<std::uint8_t>(kept.size());
}

} // namespace

void YXKSection::ObtenirQKACarrilsLaterals(const QKASection& input)
{
    if (input.laterals.size() > 2)
        fail(PrintKernelMessage(1036), "Parameter out of range");
    laterals = static_cast<std::uint8_t>(input.laterals.size());
    for (size_t i = 0; i < input.laterals.size(); ++i) {
        const QKALateral& from = input.laterals[i];
        if (from.kind < 1 || from.kind > 4)
            fail(PrintKernelMessage(1036), "Parameter out of range");
        lateral[i].kind = static_cast<std::uint8_t>(from.kind);
        lateral[i].wholePart = from.wholePart ? 1 : 0;
        lateral[i].width = from.width;
        lateral[i].length = from.length;
    }
}

int YXKSection::TieneLateralDecho() const
{
    for (int i = 0; i < laterals; ++i)
        if (isRight(lateral[i].kind))
            return i;
    return -1;
}

int YXKSection::TieneLateralIzdo() const
{
    for (int i = 0; i < laterals; ++i)
        if (!isRight(lateral[i].kind))
            return i;
    return -1;
}

int YXKSection::GetNumCarrLateralVRX() const
{
    return (TieneLateralDecho() >= 0 ? 1 : 0) + (TieneLateralIzdo() >= 0 ? 1 : 0);
}

namespace {

bool hasPartial(const YXKSection& section, int kind)
{
    for (int i = 0; i < section.laterals; ++i)
        if (section.lateral[i].kind == kind && !section.lateral[i].wholePart)
            return true;
    return false;
}

} // namespace

void YXKSection::GetsCarrilsEntrada(int& first, int& last) const
{
    first = hasPartial(*this, 3) ? 2 : 1;
    last = hasPartial(*this, 4) ? GetNbLanes() - 1 : GetNbLanes();
}

void YXKSection::GetsCarrilsSortida(int& first, int& last) const
{
    first = hasPartial(*this, 1) ? 2 : 1;
    last = hasPartial(*this, 2) ? GetNbLanes() - 1 : GetNbLanes();
}

void YXKSection::GetsCarrilsCentrals(int& first, int& last) const
{
    first = TieneLateralDecho() >= 0 ? 2 : 1;
    last = TieneLateralIzdo() >= 0 ? GetNbLanes() - 1 : GetNbLanes();
}

int YXKSection::GetIdLaneFromLXToYXLaneNumber(int inputLane) const
{
    const int n = mainLanes;
    const bool right = TieneLateralDecho() >= 0;
    if (inputLane <= n)
        return right ? inputLane + 1 : inputLane;
    if (inputLane == n + 1 || inputLane == n + 3)
        return 1;
    return right ? n + 2 : n + 1;
}

double YXKSection::Get_Long_Carrils_Arc() const
{
    double total = 0.0;
    for (void* e = entities.head; e; e = NextElem(e))
        total += static_cast<enti*>(e)->endPos - static_cast<enti*>(e)->startPos;
    return total;
}

double YXKSection::GetDensity() const
{
    int vehicles = 0;
    for (void* e = entities.head; e; e = NextElem(e))
        vehicles += static_cast<enti*>(e)->numVehicles;
    const double lanes = Get_Long_Carrils_Arc();
    return lanes > 0.0 ? vehicles * 1000.0 / lanes : -1.0;
}

double YXKSection::GetVelMaxCarril(int lane) const
{
    if (!laneSpeeds.empty() && lane >= 1 && lane <= static_cast<int>(laneSpeeds.size()))
        return laneSpeeds[static_cast<size_t>(lane - 1)];
    return speedLimit;
}

void YXKSection::ModifyVelMaxArco(double speed)
{
    speedLimit = speed;
    std::fill(laneSpeeds.begin(), laneSpeeds.end(), speed);
}

enti* YXKSection::GetEntity(int lane) const
{
    for (void* e = entities.head; e; e = NextElem(e))
        if (static_cast<enti*>(e)->lane == lane)
            return static_cast<enti*>(e);
    return nullptr;
}

namespace {

/// Shadow entities for each entity of the list that has none yet, appended to `shadows`.
bool createShadows(const KernelList& entities, KernelList& shadows)
{
    for (void* e = entities.head; e; e = NextElem(e)) {
        auto* entity = static_cast<enti*>(e);
        if (entity->shadowEntities)
            continue;
        auto* table = new (std::nothrow) ShadowEntityTable();
        if (!table)
            return false;
        const bool made = CreateShadowEntities(table, entity, kShadowEntitiesPerLane, 3 * entity->lane - 2);
        // The list owns what was made, whole or not.
        for (enti* shadow : table->entities)
            InsertLastElem(&shadows, shadow);
        if (!made)
            return false;
    }
    return true;
}

bool connectShadows(const KernelList& entities)
{
    for (void* e = entities.head; e; e = NextElem(e))
        if (ShadowEntityTable* table = LaneShadowTable(static_cast<enti*>(e)))
            if (!ConnectShadowEntities(table))
                return false;
    return true;
}

} // namespace

bool YXKSection::CreateEntitatsShadow()
{
    if (!createShadows(entities, shadowEntities))
        return false;
    for (int i = 0; i < numConnections; ++i) {
        YXKCnxa& connection = connections[static_cast<size_t>(i)];
        if (!createShadows(connection.entities, connection.shadowEntities))
            return false;
    }
    return true;
}

bool YXKSection::ConnectEntitatsShadow()
{
    if (!connectShadows(entities))
        return false;
    for (int i = 0; i < numConnections; ++i)
        if (!connectShadows(connections[static_cast<size_t>(i)].entities))
            return false;
    return true;
}

void YXKSection::ObtenerQKAEntidadesArco(
    YXKModel& model, const std::vector<QKALane>& lanes, const QKASection&)
{
    const int total = GetNbLanes();
    if (total <= 0 || rightSide.size() < 2 || leftSide.size() < 2)
        return;
    const int rightIndex = TieneLateralDecho();
    const int leftIndex = TieneLateralIzdo();
    const int r = rightIndex >= 0 ? 1 : 0;
    std::vector<enti*> created;
    auto take = [&](double fraction, int lane, int kind, double laneWidth, const Lateral* cut) {
        auto* entity = static_cast<enti*>(model.GetEntityPool()->newValue());
        if (!entity)
            fail(PrintKernelMessage(1001), "Error allocating memory");
        std::vector<double> xyz = lanePolyline(rightSide, leftSide, fraction);
        const double offset = cut ? cutLateral(xyz, *cut) : 0.0;
        if (!SetEntityPolyline(entity, xyz.data(), static_cast<int>(xyz.size() / 3), offset))
            fail(PrintKernelMessage(1001), "Error allocating memory");
        entity->lane = static_cast<std::int16_t>(lane);
        entity->kind = static_cast<std::uint8_t>(kind);
        entity->width = laneWidth;
        entity->twoLaneCF = 1;
        entity->updateType = externallyAdded ? 1 : 0;
        entity->section = this;
        InsertLastElem(&entities, entity);
        created.push_back(entity);
    };
    auto lateralKind
        = [](const Lateral& l) { return l.kind == 1 || l.kind == 2 ? enti::eOnRamp : enti::eSideLane; };
    if (rightIndex >= 0)
        take(0.5 / total, 1, lateralKind(lateral[rightIndex]), lateral[rightIndex].width,
            &lateral[rightIndex]);
    const double mainWidth = mainLanes > 0 ? width / mainLanes : 0.0;
    for (int j = 0; j < mainLanes; ++j)
        take((j + r + 0.5) / total, j + r + 1, enti::eLane, mainWidth, nullptr);
    if (leftIndex >= 0)
        take((total - 0.5) / total, total, lateralKind(lateral[leftIndex]), lateral[leftIndex].width,
            &lateral[leftIndex]);

    bool ownSpeed = false;
    std::vector<double> speeds(static_cast<size_t>(total), speedLimit);
    for (const QKALane& lane : lanes) {
        const int kernelLane = GetIdLaneFromLXToYXLaneNumber(lane.lane);
        enti* entity = GetEntity(kernelLane);
        if (!entity)
            continue;
        const bool isLeftLateral = leftIndex >= 0 && kernelLane == total;
        const bool isRightLateral = rightIndex >= 0 && kernelLane == 1;
        if (!isLeftLateral)
            copySolidLines(lane.linesTowardsPrevious, entity->numSolidLinesLeft, entity->solidLinesLeft);
        if (!isRightLateral)
            copySolidLines(lane.linesTowardsNext, entity->numSolidLinesRight, entity->solidLinesRight);
        if (lane.laneType)
            entity->twoLaneCF = lane.laneType->considerInTwoLanesCarFollowing ? 1 : 0;
        if (lane.speed > 0.01) {
            speeds[static_cast<size_t>(kernelLane - 1)] = lane.speed / 3.6;
            ownSpeed = true;
        }
    }
    if (ownSpeed)
        laneSpeeds = speeds;
    SetEntityExtents(created);
}

namespace {

std::uint8_t laneByte(int lane)
{
    if (lane < 0 || lane > 255)
        fail(PrintKernelMessage(1036), "Parameter out of range");
    return static_cast<std::uint8_t>(lane);
}

} // namespace

YXKCnxa* YXKSection::GetCnxa(int index) const
{
    return index >= 0 && index < numConnections ? &connections[static_cast<size_t>(index)] : nullptr;
}

void YXKSection::allocateCnxas(int count)
{
    connections.reset(count > 0 ? new YXKCnxa[static_cast<size_t>(count)] : nullptr);
    numConnections = static_cast<std::uint16_t>(count > 0 ? count : 0);
}

std::vector<QKATurning*> YXKSection::turnings(YXKModel& model, bool leaving) const
{
    std::vector<QKATurning*> found;
    if (!model.turningExternFunction)
        return found;
    std::pair<int, int> gk = model.getGKSectionFromVemoraId(id);
    // Sections the plug-in did not register answer for themselves.
    if (gk.first == 0)
        gk = { id, 0 };
    model.turningExternFunction(gk.first, gk.second, found, leaving, model.turningExternContext);
    found.erase(std::remove(found.begin(), found.end(), nullptr), found.end());
    return found;
}

void YXKSection::CreateCnxas(YXKModel& model, bool)
{
    const std::vector<QKATurning*> leaving = turnings(model, true);
    if (leaving.empty()) {
        endKind = 2;
        allocateCnxas(1);
        YXKCnxa& exit = connections[0];
        exit.exitAngle = exit.turnAngle = 180;
        exit.speed = speedLimit;
        int first = 0;
        int last = 0;
        GetsCarrilsSortida(first, last);
        exit.originFromLane = laneByte(first);
        exit.originToLane = laneByte(last);
        return;
    }
    if (leaving.size() > 65535)
        fail(PrintKernelMessage(1036), "Parameter out of range");
    // The angle keys must tell the connections apart: equal or falling chord angles are raised.
    std::vector<int> keys;
    int previous = std::numeric_limits<int>::min();
    for (const QKATurning* turning : leaving) {
        int key = static_cast<int>(keepAngles ? turning->angle : turning->chordAngle);
        if (!keepAngles && !keys.empty() && key <= previous)
            key = previous + 1;
        keys.push_back(key);
        previous = key;
    }
    allocateCnxas(static_cast<int>(leaving.size()));
    overlappingTurnings = 0;
    for (size_t i = 0; i < leaving.size(); ++i) {
        const QKATurning& turning = *leaving[i];
        YXKCnxa& connection = connections[i];
        connection.destination = model.GetSection(turning.destination);
        if (!connection.destination)
            ThrowBuildError(1002,
                QStringLiteral("Reference to an unknown section id. ID = '%1'").arg(turning.destination));
        connection.originFromLane = laneByte(turning.originFromLane);
        connection.originToLane = laneByte(turning.originToLane);
        connection.destinationFromLane = laneByte(turning.destinationFromLane);
        connection.destinationToLane = laneByte(turning.destinationToLane);
        connection.exitAngle = keys[i] + 180;
        connection.turnAngle = static_cast<int>(turning.angle) + 180;
        connection.speed = turning.speed / 3.6;
        connection.yellowBoxSpeed = turning.yellowBoxSpeed / 3.6;
        connection.length = turning.length;
        connection.geometryValue1 = turning.extraValue1;
        connection.geometryValue2 = turning.extraValue2;
        connection.warning = turning.warning;
        model.KeepTurningCopy(turning);
        if (i > 0 && turning.originFromLane < leaving[i - 1]->originToLane)
            overlappingTurnings = 1;
    }
    endKind = 0;
}

void YXKSection::ObtenerConexPrevias(YXKModel& model)
{
    previousConnections.clear();
    std::vector<YXKCnxa*> own;
    for (int i = 0; i < numConnections; ++i)
        own.push_back(&connections[static_cast<size_t>(i)]);
    const std::vector<QKATurning*> arriving = turnings(model, false);
    for (const QKATurning* turning : arriving)
        previousConnections.push_back({ model.GetSection(turning->origin), turning->destinationFromLane,
            turning->destinationToLane, own });
    if (arriving.empty()) {
        PreviousConnection entrance;
        GetsCarrilsEntrada(entrance.firstLane, entrance.lastLane);
        entrance.connections = own;
        previousConnections.push_back(entrance);
    }
}

void YXKSection::TieExitEntities()
{
    if (endKind != 2 || numConnections != 1)
        return;
    for (void* e = entities.head; e; e = NextElem(e)) {
        auto* entity = static_cast<enti*>(e);
        if (entity->kind == enti::eOnRamp)
            continue;
        if (!AddEntitySuccessor(entity, nullptr, &connections[0], true))
            fail(PrintKernelMessage(1001), "Error allocating memory");
    }
}

YXKCnxa* YXKSection::Obtenir_Cnxa_segons_des(int destinationId) const
{
    if (numConnections == 0)
        return nullptr;
    if (destinationId == -1)
        return &connections[0];
    for (int i = 0; i < numConnections; ++i) {
        YXKCnxa& connection = connections[static_cast<size_t>(i)];
        if (connection.destination && connection.destination->id == destinationId)
            return &connection;
    }
    for (int i = 0; i < numConnections; ++i) {
        YXKCnxa& connection = connections[static_cast<size_t>(i)];
        if (connection.destination && connection.destination->GetIdVRX() == destinationId)
            return &connection;
    }
    return nullptr;
}

int YXKSection::Obtenir_Numero_Cnxa_segons_dest(const YXKSection* destination) const
{
    if (destination && !destination->IsFirstSegment())
        destination = destination->GetFirstInGroup();
    for (int i = 0; i < numConnections; ++i)
        if (connections[static_cast<size_t>(i)].destination == destination)
            return i;
    return -1;
}

YXKCnxa* YXKSection::Obtenir_Cnxa_segons_AngleGir(int key) const
{
    const int index = YXKSection::Obtenir_Numero_Cnxa_segons_AngleGir(key);
    return index >= 0 ? &connections[static_cast<size_t>(index)] : nullptr;
}

int YXKSection::Obtenir_Numero_Cnxa_segons_AngleGir(int key) const
{
    for (int i = 0; i < numConnections; ++i)
        if (connections[static_cast<size_t>(i)].exitAngle == key)
            return i;
    return -1;
}

double YXKSection::CalculateCapacityAllCnxa(int mode)
{
    const double capacity = attractiveness;
    if (numConnections < 2) {
        if (numConnections == 1)
            connections[0].capacity = capacity;
        return capacity;
    }
    const int lanes = GetNbLanes();
    std::vector<int> uses(static_cast<size_t>(lanes) + 1, 0);
    std::vector<double> weights(static_cast<size_t>(lanes) + 1, 0.0);
    for (int i = 0; i < numConnections; ++i) {
        const YXKCnxa& connection = connections[static_cast<size_t>(i)];
        for (int k = std::max(1, int(connection.originFromLane));
             k <= std::min(lanes, int(connection.originToLane)); ++k)
            ++uses[static_cast<size_t>(k)];
    }
    double total = 0.0;
    for (void* e = entities.head; e; e = NextElem(e)) {
        const auto* entity = static_cast<const enti*>(e);
        const int k = entity->lane;
        if (k < 1 || k > lanes || uses[static_cast<size_t>(k)] == 0)
            continue;
        const double w = entity->kind == enti::eLane ? 1.0 : entity->kind == enti::eSideLane ? 0.75 : 0.0;
        weights[static_cast<size_t>(k)] = w;
        total += w;
    }
    if (total <= 0.0)
        return 0.0;
    double largest = 0.0;
    for (int i = 0; i < numConnections; ++i) {
        YXKCnxa& connection = connections[static_cast<size_t>(i)];
        double share = 0.0;
        for (int k = std::max(1, int(connection.originFromLane));
             k <= std::min(lanes, int(connection.originToLane)); ++k) {
            const size_t lane = static_cast<size_t>(k);
            if (uses[lane] == 0)
                continue;
            share += mode == 50 ? weights[lane] * capacity / total / uses[lane]
                                : capacity / total * weights[lane];
        }
        connection.capacity = share;
        largest = std::max(largest, share);
    }
    return largest;
}

void YXKSection::ObtenerQKAPermisosVehiculos(YXKModel& model, const QKASection& input)
{
    for (const QKALane& lane : input.lanes) {
        if (!lane.laneType)
            continue;
        YXKLaneType* type = model.GetLaneType(*lane.laneType);
        if (!laneTypes)
            laneTypes = std::make_unique<YXKSectionContainerLaneType>(GetNbLanes());
        laneTypes->AddLaneType(GetIdLaneFromLXToYXLaneNumber(lane.lane), type);
    }
}

void YXKSection::CompleteLaneTypesInformation(int vehicleTypes)
{
    if (laneTypes)
        laneTypes->CompleteReservationPerVehicleTypes(vehicleTypes);
}

bool YXKSection::IsAllowedtoDrive(int vehicleType, int lane) const
{
    return lane <= 0 || !laneTypes || laneTypes->IsAllowedtoDrive(vehicleType, lane, lane, *this);
}

void YXKSection::GetPossibleEntranceLanes(const YXKModel& model, int vehicleType,
    std::vector<int>& firstChoice, std::vector<int>& secondChoice, const YXKSection* next) const
{
    firstChoice.clear();
    secondChoice.clear();
    int f = 0;
    int l = 0;
    GetsCarrilsEntrada(f, l);
    // Short-section test: too short to reach the lanes of the turning towards the next section.
    const YXKCnxa* towards = nullptr;
    bool isShort = false;
    if (next) {
        const YXKSection* end = GetLastInGroup() ? GetLastInGroup() : this;
        const int index = end->Obtenir_Numero_Cnxa_segons_dest(next);
        towards = end->GetCnxa(index);
        const vehmodal* type
            = vehicleType >= 1 && static_cast<size_t>(vehicleType) < model.vehicleTypes.size()
            ? &model.vehicleTypes[static_cast<size_t>(vehicleType)]
            : nullptr;
        const double v = GetVelMaxCarril(laneTypes ? f : l);
        const double reach = type ? std::min(type->maxDesiredSpeed.mean, type->speedAcceptance.mean * v) : v;
        const double distance = reach > 0.0 ? distanceZone1 * v * v / reach : 0.0;
        isShort = length <= distance;
    }
    if (laneTypes) {
        int from = f;
        int to = l;
        if (isShort && towards) {
            if (towards->originToLane <= f)
                to = from = f;
            else if (towards->originFromLane >= l)
                from = to = l;
            else {
                from = std::max(f, int(towards->originFromLane));
                to = std::min(l, int(towards->originToLane));
            }
        }
        laneTypes->GetPossibleEntrancesLanes(vehicleType, firstChoice, secondChoice, from, to);
        return;
    }
    if (isShort && !towards)
        return;
    for (int lane = f; lane <= l; ++lane) {
        if (isShort) {
            const bool inside = lane >= towards->originFromLane && lane <= towards->originToLane;
            const bool edge
                = (lane == f && towards->originToLane < f) || (lane == l && towards->originFromLane > l);
            if (!inside && !edge)
                continue;
        }
        firstChoice.push_back(lane);
    }
}
