#include "kernel/commands/network/GKSectionCutCmd.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLine.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKRoute.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionObject.h"
#include "kernel/network/GKTurning.h"

namespace {
const double lineTolerance = 0.001;

// Where the parallel of a→b meets the end line through at, square to a→b turned by angle; the
// square end line when the turned one runs parallel.
GKPoint endParallelPoint(
    const GKPoint& a, const GKPoint& b, const GKPoint& at, double angle, int side, double distance)
{
    const GKLine line = a.line2DPtp(b);
    const GKLine parallel = line.parallelLineAtDist(a, b, side, distance);
    GKLine end = line.perpendicularLineAtPoint(at);
    end.rotate(at, angle);
    GKPoint result = at;
    if (!end.intersects(parallel, &result, lineTolerance))
        line.perpendicularLineAtPoint(at).intersects(parallel, &result, lineTolerance);
    result.z = at.z;
    return result;
}

// The section's vertices moved sideways by distance (non-zero side: to the left of travel), its ends kept
// on its turned end lines.
void translateSectionPoints(GKSection* section, int side, double distance)
{
    const GKPoints& points = section->getPoints();
    const int n = points.size();
    if (n < 2)
        return;
    GKPoints moved;
    moved.append(
        endParallelPoint(points[0], points[1], points[0], section->getEntranceLineAngle(), side, distance));
    for (int i = 1; i + 1 < n; ++i) {
        const GKLine in = points[i - 1].line2DPtp(points[i]);
        const GKLine out = points[i].line2DPtp(points[i + 1]);
        const GKLine inParallel = in.parallelLineAtDist(points[i - 1], points[i], side, distance);
        const GKLine outParallel = out.parallelLineAtDist(points[i], points[i + 1], side, distance);
        GKPoint inner = points[i];
        // Collinear legs do not meet: the square line at the vertex gives the point.
        if (!inParallel.intersects(outParallel, &inner, lineTolerance))
            in.perpendicularLineAtPoint(points[i]).intersects(inParallel, &inner, lineTolerance);
        inner.z = points[i].z;
        moved.append(inner);
    }
    moved.append(endParallelPoint(
        points[n - 2], points[n - 1], points[n - 1], section->getExitLineAngle(), side, distance));
    section->setPoints(moved);
}

// min(k, last lane) of the section; -1 without lanes.
int laneIndex(const GKSection* section, unsigned int k)
{
    const int count = int(section->getNbLanes());
    return count == 0 ? -1 : std::min(int(k), count - 1);
}

void setLaneOffsets(GKSection* section, unsigned int k, float initial, float final)
{
    const int index = laneIndex(section, k);
    if (index >= 0)
        section->getLane(unsigned(index)).setOffsets(initial, final);
}

// The offsets of a lateral that ends (or starts) offset metres past (before) the cut.
QPair<float, float> lateralOffsets(float offset)
{
    return offset > 0.0f ? qMakePair(0.0f, offset) : qMakePair(offset, 0.0f);
}

void removeLaneAndShift(GKSection* section, unsigned int k)
{
    const int index = laneIndex(section, k);
    if (index < 0)
        return;
    section->removeLane(unsigned(index));
    translateSectionPoints(section, k != 0 ? 1 : 0, double(section->getLaneWidth()) * 0.5);
}

// The section attributes that the new section takes over, with the kind of value each carries; a column
// the model lacks is skipped.
enum class Kind { Double, Bool, Int, Object };
struct CopiedAttribute
{
    GKColumn* column;
    const char* name;
    Kind kind;
};

QVector<CopiedAttribute> copiedAttributes()
{
    return {
        { GKSection::speedAtt, "GKSection::speedAtt", Kind::Double },
        { GKSection::capacityAtt, "GKSection::capacityAtt", Kind::Double },
        { nullptr, "GKSection::attractivenessAtt", Kind::Double },
        { GKSection::distanceZone1Att, "GKSection::distanceZone1Att", Kind::Double },
        { GKSection::distanceZone2Att, "GKSection::distanceZone2Att", Kind::Double },
        { GKSection::distanceOnRampAtt, "GKSection::distanceOnRampAtt", Kind::Double },
        { GKSection::yellowBoxSpeedAtt, "GKSection::yellowBoxSpeedAtt", Kind::Double },
        { GKSection::visibilityDistanceAtt, "GKSection::visibilityDistanceAtt", Kind::Double },
        { GKSection::userDefinedCostAtt, "GKSection::userDefinedCostAtt", Kind::Double },
        { GKSection::userDefinedCost2Att, "GKSection::userDefinedCost2Att", Kind::Double },
        { GKSection::userDefinedCost3Att, "GKSection::userDefinedCost3Att", Kind::Double },
        { GKSection::additionalVolumeAtt, "GKSection::additionalVolumeAtt", Kind::Double },
        { GKSection::maxGivewayTimeVarAtt, "GKSection::maxGivewayTimeAtt", Kind::Double },
        { GKSection::jamDensityAtt, "GKSection::jamDensityAtt", Kind::Double },
        { GKSection::reactionTimeFactorAtt, "GKSection::reactionTimeFactorAtt", Kind::Double },
        { GKSection::compulsoryLookaheadAtt, "GKSection::compulsoryLookaheadAtt", Kind::Bool },
        { GKSection::useLocalLookaheadAtt, "GKSection::useLocalLookaheadAtt", Kind::Bool },
        { GKSection::localLookaheadAtt, "GKSection::localLookaheadAtt", Kind::Int },
        { GKSection::vdfAtt, "GKSection::vdfAtt", Kind::Object },
    };
}

void copyValue(const GKObject* from, GKObject* to, const GKColumn* column, Kind kind)
{
    switch (kind) {
    case Kind::Double:
        to->setDataValue(column, from->getDataValueDouble(column));
        break;
    case Kind::Bool:
        to->setDataValue(column, from->getDataValueBool(column));
        break;
    case Kind::Int:
        to->setDataValue(column, from->getDataValueInt(column));
        break;
    case Kind::Object:
        to->setDataValueObject(column, from->getDataValueObject(column));
        break;
    }
}
} // namespace

GKSectionCutCmd::GKSectionCutCmd()
    : cutPosition(0.0)
    , cutSegment(0)
    , segmentCount(0)
    , exitAngle(0.0)
    , destinationNode(nullptr)
    , connectionNode(nullptr)
    , loopTurning(nullptr)
{
}

GKSectionCutCmd::~GKSectionCutCmd()
{
    if (isDone() || !rightPiece)
        return;
    if (connectionNode) {
        qDeleteAll(connectionNode->getTurnings());
        delete connectionNode;
    }
    delete loopTurning;
}

GKSection* GKSectionCutCmd::section() const
{
    return dynamic_cast<GKSection*>(cutObject);
}

GKSection* GKSectionCutCmd::getNewSection() const
{
    return dynamic_cast<GKSection*>(rightPiece);
}

bool GKSectionCutCmd::isLoop() const
{
    GKSection* cut = section();
    return destinationNode && cut && cut->getOrigin() == destinationNode;
}

bool GKSectionCutCmd::init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool withNode)
{
    auto* cut = dynamic_cast<GKSection*>(object);
    if (!cut || !GKBezierCurveCutCmd::init(object, p1, p2, withNode))
        return false;
    const float position = uncutPoints.posAtPoint(getControlPoint(), 0.01);
    if (position < 0.0f)
        return false;
    cutPosition = position;
    cutSegment = uncutPoints.segmentAtPos(cutPosition, false, nullptr);
    segmentCount = int(cut->getNbSegments());
    destinationNode = cut->getDestination();
    storeRoutes();
    storeLaterals();
    savedLanes = cut->getLanes();
    storeTrafficStatesInfo();
    return true;
}

void GKSectionCutCmd::storeRoutes()
{
    GKSection* cut = section();
    routes = GKObjectsOfType<GKRoute>(
        cut->getModel(), "GKRoute", [cut](GKRoute* route) { return route->use(cut); });
}

void GKSectionCutCmd::storeLaterals()
{
    GKSection* cut = section();
    const double length = cut->length2D();
    lateralRecords.clear();
    for (unsigned int i = 0; i < cut->getNbLanes(); ++i) {
        const GKSectionLane& lane = cut->getLane(i);
        if (lane.isFullLane())
            continue;
        const bool entrance = lane.getInitialOffset() == 0.0f;
        const double a = entrance ? 0.0 : length + double(lane.getInitialOffset());
        const double b = entrance ? double(lane.getFinalOffset()) : length;
        LateralRecord record;
        record.lane = lane;
        if (a <= cutPosition && cutPosition <= b) {
            record.spans = true;
            record.spanningEntrance = entrance;
            record.offsetFromCut = float(entrance ? b - cutPosition : a - cutPosition);
        } else {
            record.entrance = entrance;
        }
        lateralRecords.insert(i, record);
    }
}

void GKSectionCutCmd::storeTrafficStatesInfo()
{
    GKSection* cut = section();
    savedTrafficStates.clear();
    GKForEachObjectOfType(cut->getModel(), QStringLiteral("GKTrafficState"), [&](GKObject* candidate) {
        auto* state = dynamic_cast<GKTrafficState*>(candidate);
        if (!state)
            return;
        const GKTrafficState::Sections kept = state->getEntriesUsing(cut);
        if (!kept.isEmpty())
            savedTrafficStates.insert(state, kept);
    });
}

GKPolyline* GKSectionCutCmd::createRightSegment(GKPolyline* cut)
{
    GKPolyline* piece = GKBezierCurveCutCmd::createRightSegment(cut);
    auto* from = dynamic_cast<GKSection*>(cut);
    auto* to = dynamic_cast<GKSection*>(piece);
    if (!from || !to)
        return piece;
    copyExternalAttributes(from, to);
    for (const GKSectionLane& lane : from->getLanes())
        to->addLane(lane, -1);
    to->setRoadType(from->getRoadType(), false);
    to->setLaneWidth(from->getLaneWidth());
    for (const CopiedAttribute& attribute : copiedAttributes()) {
        if (const GKColumn* column = GKModelColumn(from, attribute.column, attribute.name))
            copyValue(from, to, column, attribute.kind);
    }
    return piece;
}

void GKSectionCutCmd::copyExternalAttributes(GKSection* from, GKSection* to) const
{
    to->setName(from->getName());
    to->setExternalId(from->getExternalId());
    to->setStatus(from->getStatus());
    to->setDescription(from->getDescription());
    if (!from->getType())
        return;
    for (const GKColumn* column : from->getType()->getColumns(GKType::eSearchInSuperTypes, false)) {
        if (!column || column->getStoreType() != GKColumn::eExternal)
            continue;
        switch (column->getColumnType()) {
        case GKColumn::Object:
            copyValue(from, to, column, Kind::Object);
            break;
        case GKColumn::Int:
        case GKColumn::UInt:
        case GKColumn::Enum:
            copyValue(from, to, column, Kind::Int);
            break;
        case GKColumn::Bool:
            copyValue(from, to, column, Kind::Bool);
            break;
        case GKColumn::Double:
            copyValue(from, to, column, Kind::Double);
            break;
        case GKColumn::String:
            to->setDataValue(column, from->getDataValueString(column));
            break;
        default:
            break;
        }
    }
}

void GKSectionCutCmd::doit()
{
    GKSection* cut = section();
    if (!cut)
        return;
    GKModel* model = cut->getModel();
    const bool firstRun = rightPiece == nullptr;
    if (firstRun) {
        movedObjects.clear();
        if (QVector<GKGeoObject*>* tops = cut->getTopObjects()) {
            for (GKGeoObject* top : *tops) {
                auto* object = dynamic_cast<GKSectionObject*>(top);
                if (object && double(object->getPosition()) > cutPosition)
                    movedObjects.append(qMakePair(double(object->getPosition()), object));
            }
        }
        movedCentroids = GKObjectsOfType<GKCentroid>(model, "GKCentroid",
            [cut](GKCentroid* centroid) { return centroid->objectConnectionType(cut) == GKCentroid::eFrom; });
        exitAngle = cut->getExitLineAngle();
    }
    sectionTops = cut->getTopObjects() ? *cut->getTopObjects() : QVector<GKGeoObject*>();
    GKBezierCurveCutCmd::doit();
    GKSection* created = getNewSection();
    if (!created)
        return;
    doSectionLanes(firstRun);
    cut->setExitLineAngle(0.0);
    created->setExitLineAngle(exitAngle);
    moveSectionObjects(cut, created, true);
    for (GKCentroid* centroid : movedCentroids)
        centroid->changeConnectionsToAnotherObject(cut, created, GKObjectConnection::eFrom);
    for (GKRoute* route : routes)
        route->add(created, cut);
    doLaterals(firstRun);
    doConnections();
    fixTurnings();
    doitTrafficStates();
}

void GKSectionCutCmd::undoit()
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    if (!cut || !created)
        return;
    GKBezierCurveCutCmd::undoit();
    undoitTrafficStates();
    undoFixTurnings();
    undoConnections();
    // The saved lanes carry the laterals' offsets, removed laterals, reservations and solid lines as they
    // were.
    cut->getLanes() = savedLanes;
    cut->increaseTickOnlySection();
    cut->setExitLineAngle(exitAngle);
    moveSectionObjects(created, cut, false);
    if (QVector<GKGeoObject*>* tops = cut->getTopObjects())
        *tops = sectionTops;
    for (GKCentroid* centroid : movedCentroids)
        centroid->changeConnectionsToAnotherObject(created, cut, GKObjectConnection::eFrom);
    for (GKRoute* route : routes)
        route->remove(created);
}

void GKSectionCutCmd::moveSectionObjects(GKSection* from, GKSection* to, bool forward)
{
    GKModel* model = from->getModel();
    for (const auto& moved : movedObjects) {
        GKSectionObject* object = moved.second;
        from->removeTopObject(object);
        GKLayer* layer = object->getLayer();
        // Objects already in the section's layer keep their place in it.
        if (model && layer != to->getLayer()) {
            model->getGeoModel().remove(layer, object);
            model->getGeoModel().add(to->getLayer(), object);
        }
        object->setPosition(float(forward ? moved.first - cutPosition : moved.first));
        to->addTopObject(object);
    }
}

void GKSectionCutCmd::doSectionLanes(bool firstRun)
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    for (int i = 0; i < savedLanes.size(); ++i) {
        const GKSectionLane& saved = savedLanes[i];
        // Undo never touches the new section's lanes: later runs find them as the first one left them (a
        // removed entrance lateral would shift the indices).
        GKSectionLane* right
            = firstRun && i < int(created->getNbLanes()) ? &created->getLane(unsigned(i)) : nullptr;
        GKSectionLane* left = i < int(cut->getNbLanes()) ? &cut->getLane(unsigned(i)) : nullptr;
        if (right && cutSegment > 1 && !saved.getReserveFirstSegment(cut))
            right->setReserveFirstSegment(false);
        if (left && cutSegment < segmentCount && !saved.getReserveLastSegment(cut))
            left->setReserveLastSegment(false);
        if (left)
            left->clearSolidLines();
        if (right)
            right->clearSolidLines();
        for (GKSectionLaneSolid solid : saved.getSolidLines()) {
            const double position = solid.getPosition();
            const double length = solid.getLength();
            if (position + length < cutPosition) {
                if (left)
                    left->addSolidLine(solid);
            } else if (cutPosition < position) {
                solid.setPosition(position - cutPosition);
                if (right)
                    right->addSolidLine(solid);
            } else {
                GKSectionLaneSolid before = solid;
                before.setLength(cutPosition - position);
                if (left)
                    left->addSolidLine(before);
                solid.setPosition(0.0);
                solid.setLength(length - (cutPosition - position));
                if (right)
                    right->addSolidLine(solid);
            }
        }
    }
}

void GKSectionCutCmd::doLaterals(bool firstRun)
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    for (auto it = lateralRecords.constBegin(); it != lateralRecords.constEnd(); ++it) {
        const unsigned int k = it.key();
        const LateralRecord& record = it.value();
        const QPair<float, float> offsets = lateralOffsets(record.offsetFromCut);
        if (record.spans && record.spanningEntrance) {
            setLaneOffsets(cut, k, 0.0f, 0.0f);
            if (firstRun)
                setLaneOffsets(created, k, offsets.first, offsets.second);
        } else if (record.spans) {
            setLaneOffsets(cut, k, offsets.first, offsets.second);
            if (firstRun)
                setLaneOffsets(created, k, 0.0f, 0.0f);
        } else if (record.entrance) {
            if (firstRun)
                removeLaneAndShift(created, k);
        } else {
            removeLaneAndShift(cut, k);
        }
    }
}

GKNode* GKSectionCutCmd::createConnection()
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    GKModel* model = cut->getModel();
    auto* node = dynamic_cast<GKNode*>(GKSystem::newObject(QStringLiteral("GKNode"), model, -1, true));
    if (!node)
        return nullptr;
    model->getGeoModel().add(cut->getLayer(), node);
    auto* turning
        = dynamic_cast<GKTurning*>(GKSystem::newObject(QStringLiteral("GKTurning"), model, -1, true));
    if (!turning)
        return node;
    const QPair<int, int> exits = cut->getExitLanes();
    const QPair<int, int> entries = created->getEntryLanes();
    turning->setOriginLanes(unsigned(qMax(0, exits.first)), unsigned(qMax(0, exits.second)));
    turning->setDestinationLanes(unsigned(qMax(0, entries.first)), unsigned(qMax(0, entries.second)));
    turning->setConnection(cut, created);
    if (turning->isAutoSpeed())
        turning->setSpeed(turning->calculateSpeed());
    node->addTurning(turning, false, true);
    node->updatePosition();
    return node;
}

void GKSectionCutCmd::doConnections()
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    GKModel* model = cut->getModel();
    if (destinationNode)
        destinationNode->changeTurningsOriginToAnotherSection(cut, created);
    if (isLoop()) {
        destinationPosition = destinationNode->getPosition();
        if (!loopTurning) {
            loopTurning
                = dynamic_cast<GKTurning*>(GKSystem::newObject(QStringLiteral("GKTurning"), model, -1, true));
            if (!loopTurning)
                return;
            const QPair<int, int> exits = cut->getExitLanes();
            const QPair<int, int> entries = created->getEntryLanes();
            loopTurning->setOriginLanes(unsigned(qMax(0, exits.first)), unsigned(qMax(0, exits.second)));
            loopTurning->setDestinationLanes(
                unsigned(qMax(0, entries.first)), unsigned(qMax(0, entries.second)));
            loopTurning->setConnection(cut, created);
            if (loopTurning->isAutoSpeed())
                loopTurning->setSpeed(loopTurning->calculateSpeed());
        } else {
            model->getCatalog().add(loopTurning);
        }
        destinationNode->addTurning(loopTurning, true, true);
        destinationNode->updatePosition();
        created->setOrigin(destinationNode);
        created->setDestination(destinationNode);
        return;
    }
    if (flag) {
        if (!connectionNode) {
            connectionNode = createConnection();
        } else {
            model->getCatalog().add(connectionNode);
            model->getGeoModel().add(cut->getLayer(), connectionNode);
            if (!connectionNode->getTurnings().isEmpty())
                model->getCatalog().add(connectionNode->getTurnings().first());
        }
    }
    cut->setDestination(flag ? connectionNode : nullptr);
    created->setOrigin(connectionNode);
    created->setDestination(destinationNode);
}

void GKSectionCutCmd::undoConnections()
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    GKModel* model = cut->getModel();
    if (isLoop() && loopTurning) {
        // Taken out before the old turnings return, so the node still serves the section afterwards; kept
        // for a redo.
        destinationNode->removeTurning(loopTurning);
        destinationNode->setPosition(destinationPosition);
        model->getCatalog().remove(loopTurning);
    }
    if (destinationNode)
        destinationNode->changeTurningsOriginToAnotherSection(created, cut);
    cut->setDestination(destinationNode);
    created->setDestination(nullptr);
    if (!isLoop() && flag && connectionNode) {
        if (!connectionNode->getTurnings().isEmpty())
            model->getCatalog().remove(connectionNode->getTurnings().first());
        model->getCatalog().remove(connectionNode);
        model->getGeoModel().remove(cut->getLayer(), connectionNode);
    }
}

void GKSectionCutCmd::fixTurnings()
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    shiftedOrigins.clear();
    shiftedDestinations.clear();
    const unsigned int a = cut->getNbLanes();
    const unsigned int b = created->getNbLanes();
    const unsigned int n = unsigned(savedLanes.size());
    if (a == n && b == n)
        return;
    const bool cutLaneZeroFull = a > 0 && cut->getLane(0).isFullLane();
    const bool newLaneZeroFull = b > 0 && created->getLane(0).isFullLane();
    // Lane 0 went: the turnings at the far ends number the lanes one lower (never below 0).
    const auto lower = [](unsigned int lane) { return lane > 0 ? lane - 1 : 0; };
    if (GKNode* node = created->getDestination(); node && b < n && !cutLaneZeroFull) {
        for (GKTurning* turning : node->getFromTurnings(created)) {
            shiftedOrigins.append(
                qMakePair(turning, qMakePair(turning->getOriginFromLane(), turning->getOriginToLane())));
            turning->setOriginLanes(lower(turning->getOriginFromLane()), lower(turning->getOriginToLane()));
        }
    }
    if (GKNode* node = cut->getOrigin(); node && a < n && !newLaneZeroFull) {
        for (GKTurning* turning : node->getToTurnings(cut)) {
            shiftedDestinations.append(qMakePair(
                turning, qMakePair(turning->getDestinationFromLane(), turning->getDestinationToLane())));
            turning->setDestinationLanes(
                lower(turning->getDestinationFromLane()), lower(turning->getDestinationToLane()));
        }
    }
}

void GKSectionCutCmd::undoFixTurnings()
{
    // Back to the recorded ranges rather than one higher, so that a range held at 0 comes back whole.
    for (const auto& shifted : shiftedOrigins)
        shifted.first->setOriginLanes(shifted.second.first, shifted.second.second);
    for (const auto& shifted : shiftedDestinations)
        shifted.first->setDestinationLanes(shifted.second.first, shifted.second.second);
}

void GKSectionCutCmd::doitTrafficStates()
{
    GKSection* cut = section();
    GKSection* created = getNewSection();
    for (auto state = savedTrafficStates.constBegin(); state != savedTrafficStates.constEnd(); ++state) {
        for (auto entry = state->constBegin(); entry != state->constEnd(); ++entry) {
            GKTrafficState::SectionItems copy = entry.value();
            if (entry.key() == cut) {
                doitTrafficStatesAsMainSection(state.key(), copy);
            } else if (copy.contains(cut)) {
                copy.insert(created, copy.value(cut));
                copy.remove(cut);
            }
            state.key()->setSection(entry.key(), copy);
        }
    }
}

void GKSectionCutCmd::doitTrafficStatesAsMainSection(
    GKTrafficState* state, GKTrafficState::SectionItems& items)
{
    GKSection* created = getNewSection();
    // Per old successor: the percentage every feeder gives it (-1 once two differ; an equal share of each
    // feeder's flow is that share of their sum) and the sum of their exit flows.
    QMap<GKSection*, GKTrafficStateItemTurning> combined;
    for (const GKTrafficStateItem& item : items) {
        const GKTrafficStateItem::Turnings& turnings = item.getAllTurningPercentages();
        for (auto turning = turnings.constBegin(); turning != turnings.constEnd(); ++turning) {
            auto found = combined.find(turning.key());
            if (found == combined.end()) {
                combined.insert(turning.key(), turning.value());
                continue;
            }
            // An undefined flow (-1) adds nothing; the sum stays undefined only when none is defined.
            if (found->exitFlow < 0.0f)
                found->exitFlow = turning->exitFlow;
            else if (turning->exitFlow >= 0.0f)
                found->exitFlow += turning->exitFlow;
            if (found->percentage != turning->percentage)
                found->percentage = -1.0f;
        }
    }
    QMap<GKSection*, float> totals;
    for (auto item = items.constBegin(); item != items.constEnd(); ++item)
        totals.insert(item.key(), item->getTotalExitFlow());
    for (auto it = combined.constBegin(); it != combined.constEnd(); ++it) {
        state->setTurningPercentage(created, it.key(), nullptr, it->percentage);
        state->setExitFlow(created, it.key(), nullptr, it->exitFlow);
    }
    for (auto item = items.begin(); item != items.end(); ++item) {
        item->clearTurningPercentages();
        item->setTurningPercentage(created, 100.0f);
        item->setExitFlow(created, totals.value(item.key()));
    }
}

void GKSectionCutCmd::undoitTrafficStates()
{
    GKSection* created = getNewSection();
    for (auto state = savedTrafficStates.constBegin(); state != savedTrafficStates.constEnd(); ++state) {
        state.key()->sectionRemoved(created);
        for (auto entry = state->constBegin(); entry != state->constEnd(); ++entry)
            state.key()->setSection(entry.key(), entry.value());
    }
}
