#include "kernel/network/GKEntityBuilder.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/network/GKTurningEntity.h"

#include <QDebug>
#include <QDomDocument>

#include <algorithm>
#include <cmath>

namespace {
const char* const turningEntitiesName = "GKTurning::TurningEntities";
const char* const nodeConflictsName = "GKNode::NodeConflicts";

GKColumn* columnOf(const GKObject* object, const char* name)
{
    return object && object->getType()
        ? object->getType()->getColumn(QLatin1String(name), GKType::eSearchInSuperTypes)
        : nullptr;
}

void record(GKEntityBuilder::LaneMap& destinationToOrigin, GKEntityBuilder::LaneMap& originToDestination,
    unsigned int origin, unsigned int destination)
{
    destinationToOrigin[destination].append(origin);
    originToDestination[origin].append(destination);
}

GKPoint laneEndMiddle(const GKSection* section, unsigned int lane, bool atExit)
{
    const GKPoints corners = section->getExtremeLanePoints(lane, section->getExtremePoints());
    if (corners.size() < 4)
        return GKPoint();
    return atExit ? (corners.at(2) + corners.at(3)) * 0.5 : (corners.at(0) + corners.at(1)) * 0.5;
}

/// The part of [x1, x2] outside [y1, y2] and their overlap; 0 stands for none.
struct Split
{
    Split(int x1, int x2, int y1, int y2)
        : start(x1 < y1 ? x1 : (y2 < x2 ? y2 + 1 : 0))
        , end(y2 < x2 ? x2 : (x1 < y1 ? y1 - 1 : 0))
        , overlapStart(std::max(x1, y1))
        , overlapEnd(std::min(x2, y2))
    {
    }
    int start;
    int end;
    int overlapStart;
    int overlapEnd;
};

/// The reserved lanes of a section counted from the other side, as a range; (0, 0) for none.
QPair<int, int> mirroredRange(const QVector<int>& lanes, int count)
{
    if (lanes.isEmpty())
        return qMakePair(0, 0);
    return qMakePair(count - lanes.first(), count - lanes.last());
}
} // namespace

QList<GKTurningEntity*> GKEntityBuilder::getConnectionEntities(
    GKTurning* turning, bool save, int values) const
{
    if (!turning)
        return QList<GKTurningEntity*>();
    GKModel* model = turning->getModel();
    const QString rule = model
        ? model->getPreferences().getValue(QStringLiteral("DYNAMIC::Simulation::NumberOfConnections"))
        : QString();
    if (rule.isEmpty() || rule.toInt() == 0)
        return getConnectionEntities60(turning, values);
    return getConnectionEntities61(turning, save, values);
}

void GKEntityBuilder::saveConnections(GKTurning* turning, const QList<GKTurningEntity*>& list) const
{
    GKModel* model = turning ? turning->getModel() : nullptr;
    GKType* type = model ? model->getType(QStringLiteral("GKTurning")) : nullptr;
    GKColumn* column
        = type ? type->getColumn(QLatin1String(turningEntitiesName), GKType::eSearchInSuperTypes) : nullptr;
    if (!column)
        return;
    QDomDocument document(QStringLiteral("turningEntities"));
    QDomElement root = document.createElement(QStringLiteral("turningEntities"));
    root.setAttribute(QStringLiteral("of"), turning->getOriginFromLane());
    root.setAttribute(QStringLiteral("ot"), turning->getOriginToLane());
    root.setAttribute(QStringLiteral("df"), turning->getDestinationFromLane());
    root.setAttribute(QStringLiteral("dt"), turning->getDestinationToLane());
    document.appendChild(root);
    for (const GKTurningEntity* entity : list) {
        QDomElement element = document.createElement(QStringLiteral("turningEntity"));
        element.setAttribute(QStringLiteral("originLane"), entity->getOriginLane());
        element.setAttribute(QStringLiteral("destinationLane"), entity->getDestinationLane());
        root.appendChild(element);
    }
    turning->setDataValue(column, QVariant(document.toString(1)));
}

bool GKEntityBuilder::storedConnections(GKTurning* turning, int values, QList<GKTurningEntity*>& list) const
{
    const GKColumn* column = columnOf(turning, turningEntitiesName);
    const QString stored = column ? turning->getDataValueString(column) : QString();
    turning->fixLanes();
    if (values == eCalculatedValues || stored.isNull())
        return false;
    QDomDocument document;
    document.setContent(stored);
    const QDomElement root = document.documentElement();
    const auto number = [&root](const char* name) { return root.attribute(QLatin1String(name)).toUInt(); };
    if (number("of") == turning->getOriginFromLane() && number("ot") == turning->getOriginToLane()
        && number("df") == turning->getDestinationFromLane()
        && number("dt") == turning->getDestinationToLane()) {
        const int originLanes = turning->getOrigin() ? int(turning->getOrigin()->getNbLanes()) : 0;
        const int destinationLanes
            = turning->getDestination() ? int(turning->getDestination()->getNbLanes()) : 0;
        for (QDomElement element = root.firstChildElement(QStringLiteral("turningEntity")); !element.isNull();
             element = element.nextSiblingElement(QStringLiteral("turningEntity"))) {
            const int originLane = element.attribute(QStringLiteral("originLane")).toInt();
            const int destinationLane = element.attribute(QStringLiteral("destinationLane")).toInt();
            // Stored text is outside input: a lane the sections do not have is left out.
            if (originLane < 0 || originLane >= originLanes || destinationLane < 0
                || destinationLane >= destinationLanes) {
                qDebug("Stored connection %d %d out of the lanes of turning %d ignored", originLane,
                    destinationLane, int(turning->getId()));
                continue;
            }
            list.append(new GKTurningEntity(turning, unsigned(originLane), unsigned(destinationLane)));
        }
        removeRepeatedEntities(list);
        checkCrossingEntities(list);
        return true;
    }
    // Stale: the node's stored conflicts of this turning no longer apply either.
    GKNode* node = turning->getNode();
    GKColumn* conflictsColumn = columnOf(node, nodeConflictsName);
    const QString conflicts = conflictsColumn ? node->getDataValueString(conflictsColumn) : QString();
    if (!conflicts.isEmpty()) {
        QDomDocument conflictDocument;
        conflictDocument.setContent(conflicts);
        QDomElement turnings = conflictDocument.documentElement().firstChildElement();
        const QString id = QString::number(turning->getId());
        for (QDomElement element = turnings.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            if (element.attribute(QStringLiteral("id")) == id) {
                turnings.removeChild(element);
                node->setDataValue(conflictsColumn, QVariant(conflictDocument.toString(1)));
                break;
            }
        }
    }
    return false;
}

QList<GKTurningEntity*> GKEntityBuilder::getConnectionEntities60(GKTurning* turning, int values) const
{
    QList<GKTurningEntity*> list;
    if (storedConnections(turning, values, list))
        return list;
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    if (!origin || !destination)
        return list;
    const int nO = int(origin->getLanes().size());
    const int nD = int(destination->getLanes().size());
    const int h = nO - int(turning->getOriginToLane());
    const int i = nO - int(turning->getOriginFromLane());
    const int b = nD - int(turning->getDestinationToLane());
    const int g = nD - int(turning->getDestinationFromLane());
    GKNode* node = turning->getNode();
    if (node && node->evaluateNodeSimulationType(true) == GKNode::eNodeSimTypeJoin) {
        defaultConnections(turning, list, h, i, b, g);
    } else {
        const QPair<int, int> reservedIn
            = mirroredRange(destination->getLanePositionsAtOrigin(true, true), nD);
        const QPair<int, int> reservedOut = mirroredRange(origin->getLanePositionsAtEnd(true, true), nO);
        const int u = reservedIn.first;
        const int v = reservedIn.second;
        const int t = reservedOut.first;
        const int w = reservedOut.second;
        if (g < u || v < b) {
            defaultConnections(turning, list, h, i, b, g);
        } else if (!(i < t || w < h)) {
            const Split o(h, i, t, w);
            const Split d(b, g, u, v);
            if ((d.start == 0 && d.end == 0) || (o.start == 0 && o.end == 0)) {
                defaultConnections(turning, list, h, i, b, g);
            } else {
                if (o.start != 0 && o.end != 0)
                    defaultConnections(turning, list, o.start, o.end, d.start, d.end);
                defaultConnections(turning, list, o.overlapStart, o.overlapEnd, d.overlapStart, d.overlapEnd);
            }
        } else {
            const Split d(b, g, u, v);
            if (d.start == 0 && d.end == 0) {
                defaultConnections(turning, list, h, i, b, g);
            } else {
                defaultConnections(turning, list, h, i, d.start, d.end);
                // The origin lane next to the reserved side also reaches the nearest reserved lane.
                const bool reservedBelow = d.overlapStart < d.start;
                const int originLane = nO - (reservedBelow ? h : i);
                const int destinationLane = nD - (reservedBelow ? d.overlapStart : d.overlapEnd);
                if (originLane >= 0 && destinationLane >= 0 && destinationLane < nD
                    && getEntitiesConnected(list, unsigned(originLane)).size() < 2)
                    list.append(
                        new GKTurningEntity(turning, unsigned(originLane), unsigned(destinationLane)));
            }
        }
    }
    checkCrossingEntities(list);
    return list;
}

void GKEntityBuilder::defaultConnections(
    GKTurning* turning, QList<GKTurningEntity*>& list, int a, int e, int b, int c) const
{
    if (a > e)
        std::swap(a, e);
    if (b > c)
        std::swap(b, c);
    const GKSection* origin = turning->getOrigin();
    const int nO = int(origin->getLanes().size());
    const int nD = int(turning->getDestination()->getLanes().size());
    const auto connect = [&](int mirroredOrigin, int mirroredDestination) {
        const int originLane = nO - mirroredOrigin;
        const int destinationLane = nD - mirroredDestination;
        if (originLane >= 0 && originLane < nO && destinationLane >= 0 && destinationLane < nD)
            list.append(new GKTurningEntity(turning, unsigned(originLane), unsigned(destinationLane)));
    };
    const auto links = [&](int mirroredOrigin) {
        GKNode* node = turning->getNode();
        const int lane = nO - mirroredOrigin;
        return node && lane >= 0
            ? node->getNumberDestinationLinks(const_cast<GKSection*>(origin), unsigned(lane))
            : 0u;
    };
    const int nOrig = e - a + 1;
    const int nDest = c - b + 1;
    if (nOrig == nDest) {
        for (int k = 0; k < nOrig; ++k)
            connect(a + k, b + k);
    } else if (b == c) {
        for (int lane = a; lane <= e; ++lane)
            connect(lane, b);
    } else if (nOrig < nDest) {
        QVector<int> quota(nOrig, 0);
        int s = nDest - nOrig;
        if (s < nOrig) {
            quota.fill(1);
            // Lanes with fewer other movements take a second destination first. Every lane counts this
            // turning among its links, so the passes end by the largest link count.
            unsigned int largest = 0;
            for (int lane = a; lane <= e; ++lane)
                largest = std::max(largest, links(lane));
            for (unsigned int pass = 1; s > 0 && pass <= largest; ++pass) {
                for (int lane = e; lane >= a && s > 0; --lane) {
                    if (quota[lane - a] < 2 && links(lane) == pass) {
                        quota[lane - a] = 2;
                        --s;
                    }
                }
            }
        } else {
            quota.fill(2);
        }
        int r = nDest - 2 * nOrig;
        if (turning->calcAngleBridge() <= 0.0f) {
            int destination = b;
            for (int lane = a; lane <= e; ++lane) {
                for (int k = 0; k < quota[lane - a] && destination <= c; ++k)
                    connect(lane, destination++);
                if (r > 0) {
                    ++destination;
                    --r;
                }
            }
        } else {
            int destination = c;
            for (int lane = e; lane >= a; --lane) {
                for (int k = 0; k < quota[lane - a] && destination >= b; ++k)
                    connect(lane, destination--);
                if (r > 0) {
                    --destination;
                    --r;
                }
            }
        }
    } else {
        const int q = nOrig / nDest;
        int m = nOrig % nDest;
        int f = nDest;
        int lane = a;
        if (m > 0 && links(e) > 1) {
            --m;
            --f;
            for (int k = 0; k <= q; ++k)
                connect(e - k, c);
        }
        for (int destination = b; destination < b + f; ++destination) {
            for (int step = 0; step < q; ++step) {
                connect(lane, destination);
                if (m > 0) {
                    connect(lane + 1, destination);
                    --m;
                    lane += 2;
                } else {
                    ++lane;
                }
            }
        }
    }
}

QList<GKTurningEntity*> GKEntityBuilder::getConnectionEntities61(
    GKTurning* turning, bool save, int values) const
{
    QList<GKTurningEntity*> list;
    if (storedConnections(turning, values, list))
        return list;
    if (!turning->getOrigin() || !turning->getDestination())
        return list;
    LaneMap destinationToOrigin;
    LaneMap originToDestination;
    const unsigned int oF = turning->getOriginFromLane();
    const unsigned int oT = turning->getOriginToLane();
    const unsigned int dF = turning->getDestinationFromLane();
    const unsigned int dT = turning->getDestinationToLane();
    GKModel* model = turning->getModel();
    const bool left = model
        && model->getPreferences().getValue(QStringLiteral("GKModel::Location::RoadSide")).toInt() != 0;
    if (oT - oF == dT - dF) {
        for (unsigned int k = 0; oF + k <= oT; ++k) {
            list.append(new GKTurningEntity(turning, oF + k, dF + k));
            record(destinationToOrigin, originToDestination, oF + k, dF + k);
        }
    } else if (oF == oT) {
        for (unsigned int lane = dF; lane <= dT; ++lane)
            list.append(new GKTurningEntity(turning, oF, lane));
    } else {
        addRoadRuleOrderedConnection(
            turning, left, oF, oT, dF, dT, list, destinationToOrigin, originToDestination);
    }
    GKNode* node = turning->getNode();
    if (node && node->getRoundaboutRole() && turning->isInternalRoundaboutTurning()) {
        const auto add = [&](unsigned int originLane, unsigned int destinationLane) {
            for (const GKTurningEntity* entity : list) {
                if (entity->getOriginLane() == originLane && entity->getDestinationLane() == destinationLane)
                    return;
            }
            list.append(new GKTurningEntity(turning, originLane, destinationLane));
        };
        for (unsigned int lane = oF; lane <= oT; ++lane)
            add(lane, lane);
        if (left) {
            for (int lane = int(oT); lane >= int(oF) && lane > int(dF); --lane)
                add(unsigned(lane), unsigned(lane - 1));
        } else {
            for (unsigned int lane = oF; lane <= oT && lane < dT; ++lane)
                add(lane, lane + 1);
        }
    }
    addDirectConnectionsToReservedLanes(turning, list, destinationToOrigin, originToDestination);
    if (save)
        saveConnections(turning, list);
    checkCrossingEntities(list);
    return list;
}

void GKEntityBuilder::addRoadRuleOrderedConnection(GKTurning* turning, bool left, unsigned int oF,
    unsigned int oT, unsigned int dF, unsigned int dT, QList<GKTurningEntity*>& list,
    LaneMap& destinationToOrigin, LaneMap& originToDestination) const
{
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    const double x = laneEndMiddle(origin, oF, true).distance2D(laneEndMiddle(destination, dF, false));
    const double h = laneEndMiddle(origin, oT, true).distance2D(laneEndMiddle(destination, dT, false));
    const bool fromFront = std::fabs(x - h) < 0.03 ? left : x < h;
    const int nOrig = int(oT - oF) + 1;
    const int nDest = int(dT - dF) + 1;
    const auto connect = [&](int originLane, int destinationLane) {
        list.append(new GKTurningEntity(turning, unsigned(originLane), unsigned(destinationLane)));
        record(destinationToOrigin, originToDestination, unsigned(originLane), unsigned(destinationLane));
    };
    // The lanes of the shorter band each take a share of the longer band, both walked from the right.
    const bool originsPerDestination = nDest < nOrig;
    const int shares = originsPerDestination ? nDest : nOrig;
    const int total = originsPerDestination ? nOrig : nDest;
    QVector<int> quota(shares, 0);
    for (int k = 0; k < total; ++k)
        ++quota[k % shares];
    int originLane = int(oT);
    int destinationLane = int(dT);
    for (int k = 0; k < shares; ++k) {
        const int share = quota[fromFront ? k : shares - 1 - k];
        for (int j = 0; j < share; ++j) {
            connect(originLane, destinationLane);
            if (originsPerDestination)
                --originLane;
            else
                --destinationLane;
        }
        if (originsPerDestination)
            --destinationLane;
        else
            --originLane;
    }
}

bool GKEntityBuilder::tryToConnect(
    GKTurning* turning, unsigned int a, unsigned int b, LaneMap& originToDestination) const
{
    if (a < turning->getOriginFromLane() || a > turning->getOriginToLane()
        || b < turning->getDestinationFromLane() || b > turning->getDestinationToLane())
        return false;
    const QList<unsigned int>& connected = originToDestination[a];
    unsigned int lo = turning->getDestination()->getNbFullLanes();
    unsigned int hi = 0;
    for (unsigned int lane : connected) {
        lo = std::min(lo, lane);
        hi = std::max(hi, lane);
    }
    if (hi < b) {
        for (unsigned int lane = a + 1; lane <= turning->getDestinationToLane(); ++lane) {
            for (unsigned int other : originToDestination[lane]) {
                if (other < b)
                    return false;
            }
        }
        return true;
    }
    if (b >= lo)
        return false;
    for (int lane = int(a) - 1; lane >= int(turning->getDestinationFromLane()); --lane) {
        for (unsigned int other : originToDestination[unsigned(lane)]) {
            if (other > b)
                return false;
        }
    }
    return true;
}

void GKEntityBuilder::addDirectConnectionsToReservedLanes(GKTurning* turning, QList<GKTurningEntity*>& list,
    LaneMap& destinationToOrigin, LaneMap& originToDestination) const
{
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    const QPair<int, int> exits = origin->getExitLanes();
    const QPair<int, int> entries = destination->getEntryLanes();
    bool anyReservedEntry = false;
    for (int j = std::max(entries.first, 0); j <= entries.second; ++j)
        anyReservedEntry = anyReservedEntry || destination->getLane(unsigned(j)).isReserved();
    if (!anyReservedEntry)
        return;
    for (int i = std::max(exits.first, 0); i <= exits.second; ++i) {
        const GKSectionLane& lane = origin->getLane(unsigned(i));
        if (!lane.isReserved())
            continue;
        const auto sameReserved = [&](unsigned int j) {
            const GKSectionLane& other = destination->getLane(j);
            return other.isReserved() && other.getLaneType() == lane.getLaneType();
        };
        bool alreadyConnected = false;
        for (unsigned int j : originToDestination.value(unsigned(i)))
            alreadyConnected = alreadyConnected || (j < destination->getNbLanes() && sameReserved(j));
        if (alreadyConnected)
            continue;
        for (int j = std::max(entries.first, 0); j <= entries.second; ++j) {
            if (sameReserved(unsigned(j))
                && tryToConnect(turning, unsigned(i), unsigned(j), originToDestination)) {
                list.append(new GKTurningEntity(turning, unsigned(i), unsigned(j)));
                record(destinationToOrigin, originToDestination, unsigned(i), unsigned(j));
            }
        }
    }
}

void GKEntityBuilder::removeRepeatedEntities(QList<GKTurningEntity*>& list) const
{
    for (int i = 0; i < list.size(); ++i) {
        for (int j = list.size() - 1; j > i; --j) {
            if (*list.at(j) == *list.at(i)) {
                GKTurningEntity* repeated = list.takeAt(j);
                qDebug("Repeated entity %d %d in turning %d", int(repeated->getOriginLane()),
                    int(repeated->getDestinationLane()),
                    repeated->getTurning() ? int(repeated->getTurning()->getId()) : 0);
                delete repeated;
            }
        }
    }
}

void GKEntityBuilder::checkCrossingEntities(const QList<GKTurningEntity*>& list) const
{
    for (int i = 0; i < list.size(); ++i) {
        const GKTurningEntity* first = list.at(i);
        for (int j = i + 1; j < list.size(); ++j) {
            const GKTurningEntity* second = list.at(j);
            if (first->getTurning() != second->getTurning())
                continue;
            const bool crossing = (first->getOriginLane() < second->getOriginLane()
                                      && first->getDestinationLane() > second->getDestinationLane())
                || (first->getOriginLane() > second->getOriginLane()
                    && first->getDestinationLane() < second->getDestinationLane());
            if (crossing) {
                qDebug("Crossing entities <%d %d> and <%d %d> in turning %d", int(first->getOriginLane()),
                    int(first->getDestinationLane()), int(second->getOriginLane()),
                    int(second->getDestinationLane()),
                    first->getTurning() ? int(first->getTurning()->getId()) : 0);
            }
        }
    }
}

QVector<GKTurningEntity*> GKEntityBuilder::getEntitiesConnected(
    const QList<GKTurningEntity*>& list, unsigned int originLane) const
{
    QVector<GKTurningEntity*> result;
    for (GKTurningEntity* entity : list) {
        if (entity->getOriginLane() == originLane)
            result.append(entity);
    }
    return result;
}

namespace {
void addConflict(QList<GKNodeConflict>& result, GKTurningEntity* a, GKTurningEntity* b)
{
    GKPoint crossing;
    if (!a->hasConflictWith(b, &crossing))
        return;
    GKNodeConflict conflict(a, b);
    if (result.contains(conflict))
        return;
    conflict.calculate(crossing);
    result.append(conflict);
}
} // namespace

QList<GKNodeConflict> GKEntityBuilder::getConflicts(
    GKNode* node, const QMap<GKTurning*, QList<GKTurningEntity*>>& entities) const
{
    QList<GKNodeConflict> result;
    if (!node)
        return result;
    QList<GKTurningEntity*> all;
    for (GKTurning* turning : node->getTurnings())
        all += entities.value(turning);
    for (GKTurningEntity* a : all) {
        for (GKTurningEntity* b : all)
            addConflict(result, a, b);
    }
    const GKColumn* column = columnOf(node, nodeConflictsName);
    const QString stored = column ? node->getDataValueString(column) : QString();
    if (stored.isNull())
        return result;
    QDomDocument document;
    document.setContent(stored);
    const QDomNode list = document.documentElement().firstChild().nextSibling();
    QList<GKNodeConflict> restored;
    bool changed = false;
    for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling()) {
        GKNodeConflict conflict;
        if (child.isElement() && conflict.restore(child.toElement(), entities, changed))
            restored.append(conflict);
    }
    GKModel* model = node->getModel();
    if (changed && model) {
        model->getLog().addWarning(QObject::tr(
            "<a href=\"EDITORFACTORY_REF://GKNodeAdvancedEditor@%1\">Node %2</a> has conflicts in which the "
            "stored intersection point is different than the calculated intersection point, this means "
            "you changed the node geometry and should check conflict definition is still as you want.")
                                       .arg(node->getId())
                                       .arg(node->getId()));
    }
    for (const GKNodeConflict& storedConflict : restored) {
        const int at = result.indexOf(storedConflict);
        if (at < 0)
            continue;
        GKNodeConflict& computed = result[at];
        computed.setDistances(storedConflict);
    }
    return result;
}

QList<GKNodeConflict> GKEntityBuilder::getConflicts(
    GKTurningEntity* entity, const QList<GKTurningEntity*>& others) const
{
    QList<GKNodeConflict> result;
    if (!entity)
        return result;
    for (GKTurningEntity* other : others)
        addConflict(result, entity, other);
    return result;
}
