#include "kernel/network/GKSectionLane.h"

#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKNetworkXml.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <cmath>

namespace {
// Position, length and line type of a solid line.
const qint64 solidLineBytes = 8 + 8 + 4;
} // namespace

GKSectionLane::GKSectionLane()
    : initialOffset(0.0f)
    , finalOffset(0.0f)
    , flowDirection(eFlowDirectionDefault)
    , laneType(nullptr)
    , reserveFirstSegment(true)
    , reserveLastSegment(true)
{
}

GKSectionLane::~GKSectionLane() = default;

void GKSectionLane::setOffsets(float initial, float final)
{
    initialOffset = initial;
    finalOffset = final;
}

double GKSectionLane::getLength() const
{
    if (finalOffset != 0.0f)
        return double(std::fabs(finalOffset));
    if (initialOffset != 0.0f)
        return double(std::fabs(initialOffset));
    return 0.0;
}

void GKSectionLane::setLength(const double& value)
{
    const float length = float(value);
    if (finalOffset < 0.0f)
        finalOffset = -length;
    else if (finalOffset > 0.0f)
        finalOffset = length;
    else if (initialOffset < 0.0f)
        initialOffset = -length;
    else if (initialOffset > 0.0f)
        initialOffset = length;
}

bool GKSectionLane::canUse(GKVehicleClass* vehicleClass) const
{
    return !laneType || laneType->canUse(vehicleClass);
}

bool GKSectionLane::canUseVehicle(GKVehicle* vehicle) const
{
    return !laneType || laneType->canUseVehicle(vehicle);
}

bool GKSectionLane::isReserved() const
{
    return laneType && laneType->isReserved();
}

bool GKSectionLane::isReserved(GKVehicle* vehicle) const
{
    return laneType && laneType->isReserved(vehicle);
}

bool GKSectionLane::reservedOnSegment(const GKSection* section, bool flag) const
{
    const bool reserved = isReserved();
    if (reserved && section && section->getNbSegments() > 1)
        return flag;
    return reserved;
}

bool GKSectionLane::getReserveFirstSegment(const GKSection* section) const
{
    return reservedOnSegment(section, reserveFirstSegment);
}

bool GKSectionLane::getReserveLastSegment(const GKSection* section) const
{
    return reservedOnSegment(section, reserveLastSegment);
}

void GKSectionLane::addSolidLine(GKSectionLaneSolid& solid)
{
    solidLines.append(solid);
}

void GKSectionLane::removeSolidLine(GKSectionLaneSolid& solid)
{
    for (int i = 0; i < solidLines.size(); ++i) {
        const GKSectionLaneSolid& held = solidLines.at(i);
        if (held.getPosition() == solid.getPosition() && held.getLength() == solid.getLength()
            && held.getLineType() == solid.getLineType()) {
            solidLines.remove(i);
            return;
        }
    }
}

void GKSectionLane::unselectAllSolidLines()
{
    for (GKSectionLaneSolid& solid : solidLines)
        solid.selected(false);
}

void GKSectionLane::store(GKDataStream& stream) const
{
    stream << initialOffset << finalOffset << qint32(flowDirection);
    stream.storeReference(laneType, GKDataStream::eReferencedObject);
    stream << qint32(reserveFirstSegment ? 1 : 0) << qint32(reserveLastSegment ? 1 : 0);
    stream << qint32(solidLines.size());
    for (const GKSectionLaneSolid& solid : solidLines)
        solid.store(stream);
}

void GKSectionLane::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKSection"));
    qint32 direction = 0;
    stream >> initialOffset >> finalOffset >> direction;
    flowDirection = GKSectionLaneFlowDirection(direction);
    if (version <= 1002) {
        float discarded = 0.0f;
        stream >> discarded;
    }
    laneType = GKReadReference<GKLaneType>(stream);
    if (version >= 1002) {
        qint32 first = 1;
        qint32 last = 1;
        stream >> first >> last;
        reserveFirstSegment = first > 0;
        reserveLastSegment = last > 0;
    }
    qint32 count = 0;
    stream >> count;
    solidLines.clear();
    if (count <= 0 || !stream.checkCount(count, solidLineBytes))
        return;
    solidLines.resize(count);
    for (GKSectionLaneSolid& solid : solidLines)
        solid.restore(stream);
}

void GKSectionLane::storeXML(GKTextStream& stream)
{
    // Every digit the value needs to read back the same.
    stream.storeXML(
        QStringLiteral("<initialOffset>%1</initialOffset>").arg(GKXMLNumber(double(initialOffset))));
    stream.storeXML(QStringLiteral("<finalOffset>%1</finalOffset>").arg(GKXMLNumber(double(finalOffset))));
    stream.storeXML(QStringLiteral("<flowDirection>%1</flowDirection>").arg(qint32(flowDirection)));
    stream.storeXMLReference(QStringLiteral("laneType"), laneType);
    if (solidLines.isEmpty())
        return;
    GKStoreXMLList(stream, QStringLiteral("solids"), QStringLiteral("solid"), solidLines);
}

void GKSectionLane::restoreXML(GKTextStream& stream, QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("initialOffset")) {
            initialOffset = text.toFloat();
        } else if (name == QLatin1String("finalOffset")) {
            finalOffset = text.toFloat();
        } else if (name == QLatin1String("flowDirection")) {
            flowDirection = GKSectionLaneFlowDirection(text.toInt());
        } else if (name == QLatin1String("laneType")) {
            laneType = dynamic_cast<GKLaneType*>(stream.restoreXMLReference(child));
        } else if (name == QLatin1String("solids")) {
            const QDomNodeList items = child.childNodes();
            solidLines.resize(items.count());
            for (int i = 0; i < items.count(); ++i) {
                QDomNode item = items.at(i);
                solidLines[i].restoreXML(stream, item);
            }
        }
    }
}
