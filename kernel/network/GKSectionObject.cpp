#include "kernel/network/GKSectionObject.h"

#include "kernel/commands/network/GKSectionObjectDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <algorithm>
#include <cmath>

VRX_DECLARE_TYPE(GKSectionObject)

GKColumn* GKSectionObject::posAtt = nullptr;
GKColumn* GKSectionObject::sectionAtt = nullptr;
GKColumn* GKSectionObject::lengthAtt = nullptr;

GKSectionObject::GKSectionObject()
    : fromLane(0)
    , toLane(0)
    , position(0.0f)
    , length(0.0f)
{
}

GKSectionObject::~GKSectionObject() = default;

GKSection* GKSectionObject::getSection() const
{
    return dynamic_cast<GKSection*>(getBottomObject());
}

void GKSectionObject::setSection(GKSection* section)
{
    if (!section || section == getBottomObject())
        return;
    if (GKGeoObject* old = getBottomObject())
        old->removeTopObject(this);
    setBottomObject(section);
    section->addTopObject(this);
    adjust();
}

void GKSectionObject::setLanes(unsigned int a, unsigned int b)
{
    fromLane = std::min(a, b);
    toLane = std::max(a, b);
    GKSection* section = getSection();
    if (section && section->getNbLanes() > 0 && toLane >= section->getNbLanes())
        toLane = section->getNbLanes() - 1;
    increaseTick();
}

void GKSectionObject::setPosition(float value)
{
    position = std::max(value, 0.0f);
    if (GKSection* section = getSection())
        position = std::max(std::min(position, float(section->length2D(0)) - length), 0.0f);
    setStatus(eModified);
    increaseTick();
}

void GKSectionObject::setLength(float value)
{
    length = value;
    adjust();
}

bool GKSectionObject::adjust()
{
    GKSection* section = getSection();
    if (!section)
        return false;
    const double sectionLength = section->length2D(0);
    const double n = section->getNbLanes();
    const double w = section->getLaneWidth();
    const double entrance = section->getEntranceLineAngle();
    const double exit = section->getExitLineAngle();
    // Slanted ends take part of the first and last metres of the outer lanes.
    const double k1 = entrance > 0.0 ? toLane + 1.0 : double(fromLane);
    const double minPos = -std::tan(entrance) * w * (n * 0.5 - k1);
    const double k2 = exit > 0.0 ? double(fromLane) : toLane + 1.0;
    const double m = std::min(double(length), sectionLength);
    const double maxPos = sectionLength - std::tan(exit) * w * (n * 0.5 - k2) - m;
    if (position < minPos)
        position = float(minPos);
    else if (position > maxPos)
        position = float(maxPos);
    if (double(position) + length > sectionLength) {
        if (double(length) > sectionLength) {
            position = 0.0f;
            length = float(sectionLength);
        } else {
            position = float(sectionLength - length);
        }
    }
    fitLanes();
    increaseTick();
    return false;
}

void GKSectionObject::fitLanes()
{
    GKSection* section = getSection();
    if (!section)
        return;
    const QPair<int, int> atStart = section->getLanesAtPos(position);
    const QPair<int, int> atEnd = section->getLanesAtPos(position + length);
    if (allLanes()) {
        fromLane = unsigned(std::max({ atStart.first, atEnd.first, 0 }));
        toLane = unsigned(std::max(std::min(atStart.second, atEnd.second), 0));
    } else {
        int from = std::min(std::max({ int(fromLane), atStart.first, atEnd.first }), atStart.second);
        int to = std::max(std::min({ int(toLane), atStart.second, atEnd.second }), atStart.first);
        if (from > to)
            from = to;
        fromLane = unsigned(std::max(from, 0));
        toLane = unsigned(std::max(to, 0));
    }
}

float GKSectionObject::translatePosition(const GKPoint& offset) const
{
    GKSection* section = getSection();
    if (!section)
        return position;
    const GKPoint moved = section->pointAtPos(position) + offset;
    const float projected = section->posAtPoint(moved, section->getWidth() / 2.0);
    return projected >= 0.0f ? projected : position;
}

void GKSectionObject::directTranslate(const GKPoint& offset)
{
    GKSection* section = getSection();
    if (!section)
        return;
    const GKPoint moved = section->pointAtPos(position) + offset;
    const float projected = section->posAtPoint(moved, section->getWidth() / 2.0);
    position = std::max(projected, 0.0f);
    adjust();
}

GKPoint GKSectionObject::absolutePosition() const
{
    GKSection* section = getSection();
    return section ? section->pointAtPos(position) : GKPoint();
}

GKBBox GKSectionObject::getBBox() const
{
    GKSection* section = getSection();
    return section ? section->getBBox() : GKBBox();
}

bool GKSectionObject::laneMeasures(float& start, float& end) const
{
    GKSection* section = getSection();
    if (!section)
        return false;
    GKPoints reference;
    section->calculatePolyline(reference, 0, true);
    GKPoints piece = reference.getPolylineOnPolyline(position, double(position) + length);
    if (piece.isEmpty())
        return false;
    const int n = int(section->getNbLanes());
    const double s = double(fromLane) + toLane;
    const double half = n / 2;
    const double shift = double(section->getLaneWidth()) * std::fabs(s * 0.5 - half);
    piece = piece.getParallelPolyline(half > s * 0.5 ? 1 : 0, shift);
    GKPoints lane;
    section->calculateLanePolyline(lane, int(std::floor(s * 0.5)), 0, nullptr);
    start = lane.posAtPoint(piece.first(), 0.01, false);
    end = lane.posAtPoint(piece.last(), 0.01, false);
    return true;
}

float GKSectionObject::getPositionInLanes() const
{
    float start = 0.0f;
    float end = 0.0f;
    return laneMeasures(start, end) ? start : position;
}

float GKSectionObject::getLengthInLanes() const
{
    float start = 0.0f;
    float end = 0.0f;
    return laneMeasures(start, end) ? end - start : length;
}

QPair<GKPoints, int> GKSectionObject::getHullAtSide(int side, float extra) const
{
    GKSection* section = getSection();
    if (!section)
        return qMakePair(GKPoints(), 0);
    QPair<GKPoints, int> area
        = section->getSubArea(position, double(position) + length, int(fromLane), int(toLane), false);
    GKPoints& points = area.first;
    if (points.size() < 2)
        return area;
    const GKPoint& first = points.first();
    const GKPoint& last = points.last();
    const double distance = first.distance2D(last) + extra;
    GKPoint direction = side != 0 ? first - last : last - first;
    const double norm = std::hypot(direction.x, direction.y);
    if (norm > 0.0)
        points.translate(GKPoint(direction.x / norm * distance, direction.y / norm * distance, 0.0));
    return area;
}

GKObjectDelCmd* GKSectionObject::getDelCmd()
{
    auto* command = new GKSectionObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

// ---- attribute values ----

int GKSectionObject::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (GKIsColumn(column, sectionAtt, "GKSectionObject::sectionAtt")) {
        GKSection* section = getSection();
        return section ? int(section->getId()) : 0;
    }
    return GKGeoObject::getDataValueInt(column, context);
}

double GKSectionObject::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0.0;
    if (GKIsColumn(column, posAtt, "GKSectionObject::posAtt"))
        return double(position);
    if (GKIsColumn(column, lengthAtt, "GKSectionObject::lengthAtt"))
        return double(length);
    return GKGeoObject::getDataValueDouble(column, context);
}

void GKSectionObject::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsColumn(column, posAtt, "GKSectionObject::posAtt")) {
        setPosition(value.toFloat());
    } else if (GKIsColumn(column, lengthAtt, "GKSectionObject::lengthAtt")) {
        if (!fixedWidth())
            setLength(value.toFloat());
    } else if (GKIsColumn(column, sectionAtt, "GKSectionObject::sectionAtt")) {
        GKModel* owner = getModel();
        GKObject* found = owner ? owner->getCatalog().find(value.toUInt()) : nullptr;
        setSection(dynamic_cast<GKSection*>(found));
        setStatus(eModified);
    } else {
        GKGeoObject::setDataValue(column, value);
    }
}

// ---- storage ----

void GKSectionObject::store(GKDataStream& stream)
{
    GKGeoObject::store(stream);
    stream << qint32(fromLane) << qint32(toLane) << position << length;
}

void GKSectionObject::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
    qint32 from = 0;
    qint32 to = 0;
    stream >> from >> to >> position >> length;
    // Lane indices from a file are never negative.
    fromLane = unsigned(std::max(from, 0));
    toLane = unsigned(std::max(to, 0));
    increaseTick();
    GKModel* owner = getModel();
    if (!getBottomObject() && stream.getMode() == GKDataStream::eCopyPasteMode && owner) {
        GKType* sectionType = owner->getType(QStringLiteral("GKSection"));
        auto* section = dynamic_cast<GKSection*>(
            stream.getPasteSelection().getAny(sectionType, GKSelection::eTypeAndSubtypes));
        if (section) {
            section->addTopObject(this);
            if (getBottomObject()) {
                owner->getGeoModel().add(getLayer(), this);
                adjust();
            }
        }
    }
    if (!getBottomObject())
        stream.invalidateRestoredObject(this);
}

bool GKSectionObject::checkForValidity(GKDataStream& stream)
{
    if (!GKGeoObject::checkForValidity(stream))
        return false;
    GKSection* section = getSection();
    return section && stream.isAnInvalidRestoredObject(section);
}

void GKSectionObject::postRestore(GKDataStream& stream)
{
    GKGeoObject::postRestore(stream);
    GKSection* section = getSection();
    if (!section)
        return;
    section->removeTopObject(this);
    section->addTopObject(this);
    GKLayer* target = section->getLayer();
    if (getLayer() == target)
        return;
    if (GKLayer* current = getLayer())
        current->moveToNewLayer(target, this);
    else
        setLayer(target);
}

void GKSectionObject::storeXML(GKTextStream& stream)
{
    GKGeoObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<fromLane>%1</fromLane>").arg(fromLane));
    stream.storeXML(QStringLiteral("<toLane>%1</toLane>").arg(toLane));
    // Every digit the value needs to read back the same.
    stream.storeXML(QStringLiteral("<pos>%1</pos>").arg(GKXMLNumber(double(position))));
    stream.storeXML(QStringLiteral("<length>%1</length>").arg(GKXMLNumber(double(length))));
}

void GKSectionObject::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKGeoObject::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("fromLane"))
            fromLane = text.toUInt();
        else if (name == QLatin1String("toLane"))
            toLane = text.toUInt();
        else if (name == QLatin1String("pos"))
            position = text.toFloat();
        else if (name == QLatin1String("length"))
            length = text.toFloat();
    }
}

void GKSectionObjectInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKSectionObject::posAtt = type->addColumn(QStringLiteral("GKSectionObject::posAtt"),
        GKSectionObject::tr("Position"), GKColumn::Double, GKColumn::eInternal, false);
    GKSectionObject::posAtt->setConversion(GKColumn::eLengthConversion);
    GKSectionObject::sectionAtt = type->addColumn(QStringLiteral("GKSectionObject::sectionAtt"),
        GKSectionObject::tr("Section"), GKColumn::Object, GKColumn::eInternal, false);
    GKSectionObject::sectionAtt->setObjectType(model ? model->getType(QStringLiteral("GKSection")) : nullptr);
    GKSectionObject::lengthAtt = type->addColumn(QStringLiteral("GKSectionObject::lengthAtt"),
        GKSectionObject::tr("Length"), GKColumn::Double, GKColumn::eInternal, false);
    GKSectionObject::lengthAtt->setConversion(GKColumn::eLengthConversion);
}
