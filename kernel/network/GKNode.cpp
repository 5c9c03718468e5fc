#include "kernel/network/GKNode.h"

#include "kernel/commands/network/GKNodeDelCmd.h"
#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKStrayObjects.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomNode>

#include <algorithm>
#include <functional>

VRX_DECLARE_TYPE(GKNode)

GKColumn* GKNode::yellowBoxAtt = nullptr;

GKNode::GKNode()
    : yellowBox(false)
    , userPriorities(false)
    , detailLevel(eMicroscopicLevel)
    , simulationType(eNodeSimTypeNotSet)
    , roundaboutRole(nullptr)
{
}

GKNode::~GKNode()
{
    qDeleteAll(signalGroups);
}

// ---- turnings ----

void GKNode::addTurning(GKTurning* turning, bool curve, bool orderById)
{
    if (!turning)
        return;
    if (turnings.contains(turning)) {
        qDebug("Adding turning %d already added to node %d", int(turning->getId()), int(getId()));
        return;
    }
    turnings.append(turning);
    if (orderById)
        orderTurningsById();
    turning->setNode(this);
    if (GKSection* origin = turning->getOrigin()) {
        origin->setDestination(this);
        origin->increaseTick();
    }
    if (GKSection* destination = turning->getDestination()) {
        destination->setOrigin(this);
        destination->increaseTick();
    }
    if (curve)
        turning->curve();
    else if (turning->isAutoSpeed())
        turning->setSpeed(turning->calculateSpeed());
    turning->setLayer(getLayer());
    increaseTick();
}

void GKNode::addTurningFromRestore(GKTurning* turning)
{
    turnings.append(turning);
    if (turning)
        turning->setLayer(getLayer());
}

bool GKNode::removeTurning(GKTurning* turning)
{
    const int index = turnings.indexOf(turning);
    if (index < 0 || !turning)
        return false;
    turnings.remove(index);
    GKSection* origin = turning->getOrigin();
    GKSection* destination = turning->getDestination();
    if (origin && !anyFromTurnings(origin))
        origin->setDestination(nullptr);
    if (destination && !anyToTurnings(destination))
        destination->setOrigin(nullptr);
    if (origin)
        origin->increaseTick();
    if (destination)
        destination->increaseTick();
    removePriorities(turning);
    increaseTick();
    return true;
}

void GKNode::orderTurningsById()
{
    std::stable_sort(
        turnings.begin(), turnings.end(), [](GKTurning* a, GKTurning* b) { return gkobjectLessThan(a, b); });
}

GKTurning* GKNode::getTurning(const GKSection* origin, const GKSection* destination) const
{
    for (GKTurning* turning : turnings) {
        if (turning && turning->getOrigin() == origin && turning->getDestination() == destination)
            return turning;
    }
    return nullptr;
}

bool GKNode::existTurning(const GKSection* origin, const GKSection* destination) const
{
    return getTurning(origin, destination) != nullptr;
}

namespace {
// The turnings of the list whose section at that end is the given one, in list order.
QVector<GKTurning*> turningsAt(
    const QVector<GKTurning*>& turnings, const GKSection* section, bool fromSection)
{
    QVector<GKTurning*> result;
    for (GKTurning* turning : turnings) {
        if (turning && (fromSection ? turning->getOrigin() : turning->getDestination()) == section)
            result.append(turning);
    }
    return result;
}

// The distinct sections at that end of the turnings, in the order they first appear.
QVector<GKSection*> sectionsAt(const QVector<GKTurning*>& turnings, bool origins)
{
    QVector<GKSection*> result;
    for (GKTurning* turning : turnings) {
        GKSection* section = turning ? (origins ? turning->getOrigin() : turning->getDestination()) : nullptr;
        if (section && !result.contains(section))
            result.append(section);
    }
    return result;
}
} // namespace

QVector<GKTurning*> GKNode::getFromTurnings(const GKSection* section) const
{
    return turningsAt(turnings, section, true);
}

QVector<GKTurning*> GKNode::getToTurnings(const GKSection* section) const
{
    return turningsAt(turnings, section, false);
}

bool GKNode::anyFromTurnings(const GKSection* section) const
{
    return getNextTurn(section) != nullptr;
}

bool GKNode::anyToTurnings(const GKSection* section) const
{
    return getPreviousTurn(section) != nullptr;
}

QVector<GKTurning*> GKNode::orderedTurnings(const GKSection* section, Family family, bool leftToRight) const
{
    QVector<GKTurning*> result;
    QVector<GKPoints> curves;
    for (GKTurning* turning : family == eFrom ? getFromTurnings(section) : getToTurnings(section)) {
        GKPoints curve;
        turning->calculatePolyline(curve);
        if (curve.isEmpty())
            curve = turning->getPoints();
        const GKPoint reference
            = curve.isEmpty() ? GKPoint() : (family == eFrom ? curve.last() : curve.first());
        int at = result.size();
        for (int i = 0; i < result.size(); ++i) {
            // Left to right: T goes before the first Q that does not have T's point on its right.
            if (curves.at(i).isPointAtRightArea(reference) != leftToRight) {
                at = i;
                break;
            }
        }
        result.insert(at, turning);
        curves.insert(at, curve);
    }
    return result;
}

QVector<GKTurning*> GKNode::getFromTurningsOrderedFromLeftToRight(const GKSection* section) const
{
    return orderedTurnings(section, eFrom, true);
}

QVector<GKTurning*> GKNode::getFromTurningsOrderedFromRightToLeft(const GKSection* section) const
{
    return orderedTurnings(section, eFrom, false);
}

QVector<GKTurning*> GKNode::getToTurningsOrderedFromLeftToRight(const GKSection* section) const
{
    return orderedTurnings(section, eTo, true);
}

QVector<GKTurning*> GKNode::getToTurningsOrderedFromRightToLeft(const GKSection* section) const
{
    return orderedTurnings(section, eTo, false);
}

QVector<GKSection*> GKNode::getEntranceSections() const
{
    return sectionsAt(turnings, true);
}

QVector<GKSection*> GKNode::getExitSections() const
{
    return sectionsAt(turnings, false);
}

void GKNode::changeTurningsOriginToAnotherSection(GKSection* oldSection, GKSection* newSection)
{
    for (GKTurning* turning : turnings) {
        if (turning && turning->getOrigin() == oldSection)
            turning->setOrigin(newSection);
    }
}

bool GKNode::neededSection(const GKSection* section) const
{
    return getFromTurnings(section).size() + getToTurnings(section).size() == turnings.size();
}

GKSection* GKNode::getPreviousOrigin(GKSection* section) const
{
    GKTurning* turning = getPreviousTurn(section);
    return turning ? turning->getOrigin() : section;
}

GKSection* GKNode::getNextDestination(GKSection* section) const
{
    GKTurning* turning = getNextTurn(section);
    return turning ? turning->getDestination() : section;
}

GKTurning* GKNode::getPreviousTurn(const GKSection* section) const
{
    for (GKTurning* turning : turnings) {
        if (turning && turning->getDestination() == section)
            return turning;
    }
    return nullptr;
}

GKTurning* GKNode::getNextTurn(const GKSection* section) const
{
    for (GKTurning* turning : turnings) {
        if (turning && turning->getOrigin() == section)
            return turning;
    }
    return nullptr;
}

void GKNode::removeRepeatedTurnings()
{
    QMap<unsigned int, GKTurning*> repeated;
    for (int i = 0; i < turnings.size(); ++i) {
        GKTurning* first = turnings.at(i);
        if (!first || !first->getOrigin() || !first->getDestination())
            continue;
        for (int j = i + 1; j < turnings.size(); ++j) {
            GKTurning* other = turnings.at(j);
            if (other && other->getOrigin() == first->getOrigin()
                && other->getDestination() == first->getDestination())
                repeated.insert(other->getId(), other);
        }
    }
    GKModel* owner = getModel();
    if (repeated.isEmpty() || !owner)
        return;
    auto* deletion = new GKObjectDelMultipleCmd();
    for (GKTurning* turning : repeated) {
        // It is listed here: its deletion takes it out of this node's list.
        turning->setNode(this);
        GKObjectDelCmd* command = turning->getDelCmd();
        if (auto* turningDeletion = dynamic_cast<GKTurningDelCmd*>(command)) {
            turningDeletion->dontRemoveNode();
            deletion->add(turningDeletion);
        } else {
            delete command;
        }
        if (turning->getOrigin() && turning->getDestination())
            qDebug("Turning from section %d to section %d deleted because it was found more than once",
                int(turning->getOrigin()->getId()), int(turning->getDestination()->getId()));
        else
            qDebug("Origin or Destination to NULL");
    }
    delete owner->getCommander().addCommand(deletion);
    // The clean-up of a read cannot be undone.
    owner->getCommander().addCommand(nullptr);
}

// ---- geometry ----

void GKNode::updatePosition()
{
    double x = 0.0;
    double y = 0.0;
    for (GKTurning* turning : turnings) {
        GKSection* origin = turning ? turning->getOrigin() : nullptr;
        GKSection* destination = turning ? turning->getDestination() : nullptr;
        if (origin && origin->nbPoints() > 0) {
            x += origin->getPoint(origin->nbPoints() - 1).x;
            y += origin->getPoint(origin->nbPoints() - 1).y;
        }
        if (destination && destination->nbPoints() > 0) {
            x += destination->getPoint(0).x;
            y += destination->getPoint(0).y;
        }
    }
    if (!turnings.isEmpty()) {
        x /= 2.0 * turnings.size();
        y /= 2.0 * turnings.size();
    }
    setPosition(GKPoint(x, y, 0.0));
}

GKBBox GKNode::getBBox() const
{
    GKBBox box;
    for (GKTurning* turning : turnings) {
        GKSection* from = turning ? turning->getOrigin() : nullptr;
        GKSection* to = turning ? turning->getDestination() : nullptr;
        if (from && from->nbPoints() > 0)
            box.expand3D(from->getPoint(from->nbPoints() - 1));
        if (to && to->nbPoints() > 0)
            box.expand3D(to->getPoint(0));
    }
    return box;
}

void GKNode::translate(const GKPoint& offset)
{
    if (turnings.isEmpty()) {
        GKDPoint::translate(offset);
        increaseTick();
        return;
    }
    for (GKTurning* turning : turnings) {
        if (!turning || !turning->getOrigin() || !turning->getDestination()
            || !turning->getOrigin()->isSelected() || !turning->getDestination()->isSelected())
            return;
    }
    for (GKTurning* turning : turnings)
        turning->translatedByNode(offset);
    increaseTick();
}

void GKNode::selected(bool value)
{
    GKGeoObject::selected(value);
    if (value)
        return;
    for (GKTurning* turning : turnings) {
        if (turning)
            turning->selected(false);
    }
}

void GKNode::setLayer(GKLayer* value)
{
    for (GKTurning* turning : turnings) {
        if (turning)
            turning->setLayer(value);
    }
    GKDPoint::setLayer(value);
}

GKObjectDelCmd* GKNode::getDelCmd()
{
    for (GKTurning* turning : turnings) {
        if (turning && turning->isSelected())
            return nullptr;
    }
    auto* command = new GKNodeDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

// ---- give-way relations ----

// ---- signal groups ----

void GKNode::addSignal(GKControlPlanSignal* signal)
{
    if (!signal)
        return;
    signal->setNode(this);
    if (signalGroups.contains(signal)) {
        qDebug("GKNode::addSignal: Repeated signal.");
        return;
    }
    signalGroups.append(signal);
}

void GKNode::removeSignal(GKControlPlanSignal* signal)
{
    signalGroups.removeOne(signal);
}

bool GKNode::usesSignal(GKControlPlanSignal* signal) const
{
    return signalGroups.contains(signal);
}

GKControlPlanSignal* GKNode::getSignal(unsigned int id) const
{
    for (GKControlPlanSignal* signal : signalGroups) {
        if (signal && signal->getId() == id)
            return signal;
    }
    return nullptr;
}

unsigned int GKNode::getSignalPos(unsigned int id) const
{
    for (int i = 0; i < signalGroups.size(); ++i) {
        if (signalGroups.at(i) && signalGroups.at(i)->getId() == id)
            return unsigned(i + 1);
    }
    return 0;
}

GKControlPlanSignal* GKNode::getFirstSignal(const GKTurning* turning) const
{
    for (GKControlPlanSignal* signal : signalGroups) {
        if (signal && signal->usedTurning(turning))
            return signal;
    }
    return nullptr;
}

int GKNode::getNumberSignals(const GKTurning* turning) const
{
    int count = 0;
    for (GKControlPlanSignal* signal : signalGroups)
        count += signal && signal->usedTurning(turning) ? 1 : 0;
    return count;
}

QVector<GKControlPlanSignal*> GKNode::getSignalsUsingPedestrianCrossing(GKPedestrianCrossing* crossing) const
{
    QVector<GKControlPlanSignal*> result;
    for (GKControlPlanSignal* signal : signalGroups) {
        if (signal && signal->usedPedestrianCrossing(crossing))
            result.append(signal);
    }
    return result;
}

bool GKNode::PriorityOrder::operator()(
    const std::pair<GKTurning*, GKTurning*>& a, const std::pair<GKTurning*, GKTurning*>& b) const
{
    const auto idOf = [](const GKTurning* turning) { return turning ? turning->getId() : 0u; };
    if (idOf(a.first) != idOf(b.first))
        return idOf(a.first) < idOf(b.first);
    if (idOf(a.second) != idOf(b.second))
        return idOf(a.second) < idOf(b.second);
    const std::less<const GKTurning*> before;
    if (a.first != b.first)
        return before(a.first, b.first);
    return before(a.second, b.second);
}

void GKNode::setPriority(GKTurning* a, GKTurning* b, bool value)
{
    if (!a || !b || !value)
        return;
    priorities.emplace(std::make_pair(a, b), true);
}

bool GKNode::hasPriority(GKTurning* a, GKTurning* b) const
{
    const auto found = priorities.find(std::make_pair(a, b));
    return found != priorities.end() && found->second;
}

void GKNode::removePriorities(const GKTurning* turning)
{
    for (auto it = priorities.begin(); it != priorities.end();) {
        if (it->first.first == turning || it->first.second == turning)
            it = priorities.erase(it);
        else
            ++it;
    }
}

// ---- attribute values ----

bool GKNode::getDataValueBool(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return false;
    if (GKIsInternalColumn(column) && GKIsColumn(column, yellowBoxAtt, "GKNode::yellowBoxAtt"))
        return yellowBox;
    return GKObject::getDataValueBool(column, context);
}

void GKNode::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsInternalColumn(column) && GKIsColumn(column, yellowBoxAtt, "GKNode::yellowBoxAtt")) {
        yellowBox = value.toBool();
        return;
    }
    GKGeoObject::setDataValue(column, value);
}

// ---- after a load ----

bool GKNode::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKGeoObject::checkForValidity(stream);
    for (int i = turnings.size() - 1; i >= 0; --i) {
        if (!turnings.at(i) || stream.isAnInvalidRestoredObject(turnings.at(i)->getId()))
            turnings.remove(i);
    }
    return valid && !turnings.isEmpty();
}

void GKNode::postRestore(GKDataStream& stream)
{
    removeRepeatedTurnings();
    updatePosition();
    orderTurningsById();
    GKGeoObject::postRestore(stream);
}

// ---- binary record ----

void GKNode::store(GKDataStream& stream)
{
    GKDPoint::store(stream);
    const bool copying = stream.getMode() == GKDataStream::eCopyPasteMode;
    for (GKTurning* turning : turnings) {
        // A copy takes only the turnings the copy chose (both sections copied) along with the node.
        if (copying && !stream.isRestrainStoreObject(turning))
            continue;
        stream.storeReference(turning, GKDataStream::eOwnedObject);
        if (copying && turning)
            turning->store(stream);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    stream << qint8(yellowBox ? 1 : 0) << qint8(userPriorities ? 1 : 0);
    stream << qint32(detailLevel) << qint32(simulationType);
    storeSignals(stream);
    for (const auto& entry : priorities) {
        if (!entry.second)
            continue;
        stream.storeReference(entry.first.first, GKDataStream::eOwnedObject);
        stream.storeReference(entry.first.second, GKDataStream::eOwnedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    stream.storeReference(roundaboutRole, GKDataStream::eOwnedObject);
}

void GKNode::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKNode"));
    GKDPoint::restore(stream);
    const bool inPlace = stream.getMode() == GKDataStream::eCopyPasteMode;
    turnings.clear();
    if (stream.getVersion() <= 1011) {
        // Each reference consumes bytes, so a damaged record ends the list.
        GKReadReferenceEntries(stream, [this, &stream, inPlace](GKObject* object) {
            if (object && inPlace)
                object->restore(stream);
            listRestoredTurning(GKReferenceAs<GKTurning>(stream, object));
        });
        if (turnings.isEmpty())
            stream.invalidateRestoredObject(this);
    }
    qint8 flag = 0;
    stream >> flag;
    yellowBox = flag != 0;
    flag = 0;
    stream >> flag;
    userPriorities = flag != 0;
    qint32 level = 0;
    stream >> level;
    detailLevel = GKTransportationDetailLevel(level);
    simulationType = eNodeSimTypeNotSet;
    if (version > 1000) {
        qint32 type = 0;
        stream >> type;
        simulationType = GKNodeSimType(type);
    }
    restoreSignals(stream);
    priorities.clear();
    // Pairs of turnings; the list closes with two end markers.
    while (stream.status() == QDataStream::Ok) {
        GKObject* first = stream.restoreReference();
        GKObject* second = stream.restoreReference();
        if (first == GKDataStream::lastItemMark || stream.status() != QDataStream::Ok)
            break;
        auto* a = GKReferenceAs<GKTurning>(stream, first);
        auto* b = GKReferenceAs<GKTurning>(stream, second);
        if (a && b)
            setPriority(a, b, true);
    }
    roundaboutRole = nullptr;
    if (version > 1001)
        roundaboutRole = GKReadReference<GKNode>(stream);
}

void GKNode::listRestoredTurning(GKTurning* turning)
{
    if (!turning)
        return;
    if (turnings.contains(turning)) {
        qDebug("Adding turning %d already added to node %d", int(turning->getId()), int(getId()));
        return;
    }
    turning->setLayer(getLayer());
    turnings.append(turning);
}

void GKNode::storeSignals(GKDataStream& stream)
{
    const bool inPlace = stream.getMode() == GKDataStream::eCopyPasteMode;
    for (GKControlPlanSignal* signal : signalGroups) {
        if (inPlace)
            stream.addRestrainStoreObject(signal);
        stream.storeReference(signal, GKDataStream::eOwnedObject);
        if (inPlace)
            signal->store(stream);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
}

void GKNode::restoreSignals(GKDataStream& stream)
{
    const bool inPlace = stream.getMode() == GKDataStream::eCopyPasteMode;
    GKReadReferenceEntries(stream, [this, &stream, inPlace](GKObject* object) {
        if (object && inPlace)
            object->restore(stream);
        // The node owns its signal groups: one another node took already is not listed twice.
        auto* signal = GKReferenceAs<GKControlPlanSignal>(stream, object);
        if (signal && GKStrayObjects::adopt(stream, signal))
            addSignal(signal);
    });
}

// ---- XML ----

void GKNode::storeXML(GKTextStream& stream)
{
    GKDPoint::storeXML(stream);
    if (yellowBox)
        stream.storeXML(QStringLiteral("<yellowBox/>"));
    if (userPriorities)
        stream.storeXML(QStringLiteral("<userGiveWay/>"));
    stream.storeXML(QStringLiteral("<detailLevel>%1</detailLevel>").arg(qint32(detailLevel)));
    if (!turnings.isEmpty()) {
        stream.storeXML(QStringLiteral("<turns>"));
        for (GKTurning* turning : turnings)
            stream.storeXMLReference(QStringLiteral("turn"), turning);
        stream.storeXML(QStringLiteral("</turns>"));
    }
    if (!priorities.empty()) {
        stream.storeXML(QStringLiteral("<priorities>"));
        for (const auto& entry : priorities) {
            if (!entry.second)
                continue;
            stream.storeXML(QStringLiteral("<priority>"));
            stream.storeXMLReference(QStringLiteral("gives"), entry.first.first);
            stream.storeXMLReference(QStringLiteral("to"), entry.first.second);
            stream.storeXML(QStringLiteral("</priority>"));
        }
        stream.storeXML(QStringLiteral("</priorities>"));
    }
}

void GKNode::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKDPoint::restoreXML(stream, node);
    yellowBox = false;
    userPriorities = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("yellowBox")) {
            yellowBox = true;
        } else if (name == QLatin1String("userGiveWay")) {
            userPriorities = true;
        } else if (name == QLatin1String("detailLevel")) {
            detailLevel = GKTransportationDetailLevel(child.firstChild().nodeValue().toUInt());
        } else if (name == QLatin1String("turns")) {
            for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
                // Only turnings, once each: a damaged document may name anything, or a turning twice.
                listRestoredTurning(dynamic_cast<GKTurning*>(stream.restoreXMLReference(item)));
            }
        } else if (name == QLatin1String("priorities")) {
            for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
                auto* gives = dynamic_cast<GKTurning*>(
                    stream.restoreXMLReference(item.namedItem(QStringLiteral("gives"))));
                auto* to = dynamic_cast<GKTurning*>(
                    stream.restoreXMLReference(item.namedItem(QStringLiteral("to"))));
                if (gives && to)
                    setPriority(gives, to, true);
            }
        }
    }
}

// ---- type ----

void GKNodeInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    if (GKColumn* altitude = model ? model->getColumn(QStringLiteral("GKGeoObject::altitudeAtt")) : nullptr)
        type->addBannedColumn(altitude);
    GKNode::yellowBoxAtt = type->addColumn(QStringLiteral("GKNode::yellowBoxAtt"), GKNode::tr("Yellow Box"),
        GKColumn::Bool, GKColumn::eInternal, false);
}

GKObject* GKNodeFactory(GKModel*, GKType*)
{
    return new GKNode();
}
