#include "kernel/network/GKPedestrianCrossing.h"

#include "kernel/commands/network/GKPedestrianCrossingDelCmd.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <algorithm>

VRX_DECLARE_TYPE(GKPedestrianCrossing)

GKColumn* GKPedestrianCrossing::safetyMarginAtt = nullptr;
GKColumn* GKPedestrianCrossing::safetyMarginBackAtt = nullptr;
GKColumn* GKPedestrianCrossing::directionModifiersAtt = nullptr;

namespace {
const char* const yellowBoxName = "GKPedestrianCrossing::considerAsYellowBoxAtt";
} // namespace

GKPedestrianCrossing::GKPedestrianCrossing()
    : safetyMarginFront(3.0f)
    , safetyMarginBack(3.0f)
{
}

GKPedestrianCrossing::~GKPedestrianCrossing() = default;

void GKPedestrianCrossing::init()
{
    GKSectionObject::init();
    if (GKColumn* column = GKModelColumn(this, nullptr, yellowBoxName))
        setDataValue(column, QVariant(1));
}

bool GKPedestrianCrossing::getConsiderAsYellowBox() const
{
    GKColumn* column = GKModelColumn(this, nullptr, yellowBoxName);
    return column && getDataValueBool(column);
}

void GKPedestrianCrossing::setConsiderAsYellowBox(bool value)
{
    if (GKColumn* column = GKModelColumn(this, nullptr, yellowBoxName))
        setDataValue(column, QVariant(value));
}

bool GKPedestrianCrossing::isAtTheBeginning() const
{
    return getSection() && getPosition() == 0.0f;
}

bool GKPedestrianCrossing::isAtTheEnd() const
{
    return getSection() && getPosition() != 0.0f;
}

GKNode* GKPedestrianCrossing::getNode() const
{
    GKSection* section = getSection();
    if (!section)
        return nullptr;
    return isAtTheEnd() ? section->getDestination() : section->getOrigin();
}

bool GKPedestrianCrossing::isSignalized() const
{
    GKSection* section = getSection();
    if (!section)
        return false;
    for (GKNode* node : { section->getOrigin(), section->getDestination() }) {
        if (!node)
            continue;
        for (const GKControlPlanSignal* signal : node->getSignals()) {
            if (signal && signal->usedPedestrianCrossing(this))
                return true;
        }
    }
    return false;
}

// ---- placement ----

void GKPedestrianCrossing::setPosition(float value)
{
    GKSection* section = getSection();
    if (!section) {
        GKSectionObject::setPosition(value);
        return;
    }
    const float room = float(section->length2D(0)) - getLength();
    GKSectionObject::setPosition(std::max(std::min(value, room), 0.0f));
    section->increaseTick();
}

void GKPedestrianCrossing::setLength(float value)
{
    GKSectionObject::setLength(value);
    setPosition(getPosition());
    if (GKSection* section = getSection())
        section->increaseTick();
}

bool GKPedestrianCrossing::adjust()
{
    GKSection* section = getSection();
    if (!section)
        return true;
    const double length = section->length2D(0);
    GKSectionObject::setPosition(length / 2.0 > getPosition() ? 0.0f : float(length - getLength()));
    // A crossing spans the carriageway: every lane present at its place.
    fitLanes();
    section->increaseTick();
    return true;
}

// ---- areas ----

QVector<GKTurning*> GKPedestrianCrossing::getTurningsOnTop() const
{
    QVector<GKTurning*> result;
    GKSection* section = getSection();
    if (!section)
        return result;
    const int lastLane = int(section->getNbLanes()) - 1;
    const double length = section->length2D(0);
    const bool atBeginning = isAtTheBeginning();
    GKNode* node = atBeginning ? section->getOrigin() : section->getDestination();
    const GKPoints area = atBeginning
        ? section->getSubArea(0, getLength(), 0, lastLane, false).first
        : section->getSubArea(length - getLength(), length, 0, lastLane, false).first;
    if (!node)
        return result;
    for (GKTurning* turning : node->getTurnings()) {
        if (!turning || turning->getOrigin() == section || turning->getDestination() == section)
            continue;
        if (turning->getPolygon().intersects2D(area, true, true, nullptr))
            result.append(turning);
    }
    return result;
}

QPair<GKPoints, int> GKPedestrianCrossing::getPolygon(double inset) const
{
    GKSection* section = getSection();
    if (!section)
        return qMakePair(GKPoints(), 0);
    const int from = int(getFromLane());
    const int to = int(getToLane());
    if (isAtTheEnd())
        return section->getSubAreaRotatedAtExit(
            getPosition() + inset, section->length2D(0) - inset, from, to);
    return section->getSubAreaRotatedAtEntrance(inset, getLength() - inset, from, to);
}

GKPoints GKPedestrianCrossing::getWaitingArea(float depth, int side, bool followOverlaps) const
{
    const QPair<GKPoints, int> polygon = getPolygon(0.0);
    const GKPoints& p = polygon.first;
    const int n = p.size();
    const int k = polygon.second;
    GKPoints strip;
    if (n <= 3 || k <= 0 || k >= n)
        return strip;
    const auto unit = [](const GKPoint& a, const GKPoint& b) {
        GKVector v(a, b);
        v.normalize();
        return v;
    };
    if (side != 0) {
        const GKVector u1 = unit(p.at(n - 1), p.at(0));
        const GKVector u2 = unit(p.at(k), p.at(k - 1));
        for (int i = 0; i < k; ++i)
            strip.append(p.at(i));
        strip.append(p.at(k - 1) + u2 * depth);
        strip.append(p.at(0) + u1 * depth);
    } else {
        const GKVector u1 = unit(p.at(0), p.at(n - 1));
        const GKVector u2 = unit(p.at(k - 1), p.at(k));
        for (int i = k; i < n; ++i)
            strip.append(p.at(i));
        strip.append(p.at(n - 1) + u1 * depth);
        strip.append(p.at(k) + u2 * depth);
    }
    if (followOverlaps) {
        if (GKNode* node = getNode())
            strip = getAreaFromOverlappedCrossing(node, strip, depth);
    }
    return strip;
}

GKPoints GKPedestrianCrossing::getAreaFromOverlappedCrossing(
    GKNode* node, const GKPoints& area, float depth) const
{
    const auto overlapping = [this, &area](GKSection* section) -> const GKPedestrianCrossing* {
        if (!section || !section->getTopObjects())
            return nullptr;
        for (GKGeoObject* top : *section->getTopObjects()) {
            auto* crossing = dynamic_cast<GKPedestrianCrossing*>(top);
            if (crossing && crossing != this
                && crossing->getPolygon(0.0).first.intersects2D(area, true, true, nullptr))
                return crossing;
        }
        return nullptr;
    };
    for (GKTurning* turning : node->getTurnings()) {
        if (!turning)
            continue;
        const GKPedestrianCrossing* other = overlapping(turning->getOrigin());
        if (!other)
            other = overlapping(turning->getDestination());
        if (!other)
            continue;
        const bool right = other->getSection()->isPointAtRightArea(absolutePosition());
        // The other crossing's strip is taken as it is: following overlaps again could run in a circle.
        return other->getWaitingArea(depth, right ? 1 : 0, false);
    }
    return area;
}

// ---- attribute values ----

double GKPedestrianCrossing::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (column && GKIsColumn(column, safetyMarginAtt, "GKPedestrianCrossing::safetyMarginAtt"))
        return double(safetyMarginFront);
    if (column && GKIsColumn(column, safetyMarginBackAtt, "GKPedestrianCrossing::safetyMarginBackAtt"))
        return double(safetyMarginBack);
    return GKSectionObject::getDataValueDouble(column, context);
}

QVariant* GKPedestrianCrossing::getDataValue(const GKColumn* column, bool* owned) const
{
    if (GKIsInternalColumn(column)
        && GKIsColumn(column, directionModifiersAtt, "GKPedestrianCrossing::directionModifiersAtt")) {
        if (owned)
            *owned = true;
        return new QVariant(directionModifiers);
    }
    if (owned)
        *owned = false;
    return GKObject::getDataValue(column, owned);
}

void GKPedestrianCrossing::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsColumn(column, safetyMarginAtt, "GKPedestrianCrossing::safetyMarginAtt"))
        safetyMarginFront = value.toFloat();
    else if (GKIsColumn(column, safetyMarginBackAtt, "GKPedestrianCrossing::safetyMarginBackAtt"))
        safetyMarginBack = value.toFloat();
    else if (GKIsColumn(column, directionModifiersAtt, "GKPedestrianCrossing::directionModifiersAtt"))
        directionModifiers = value.toStringList();
    else
        GKSectionObject::setDataValue(column, value);
}

GKObjectDelCmd* GKPedestrianCrossing::getDelCmd()
{
    auto* command = new GKPedestrianCrossingDelCmd();
    command->init(this);
    return command;
}

// ---- storage ----

void GKPedestrianCrossing::store(GKDataStream& stream)
{
    GKSectionObject::store(stream);
    stream << safetyMarginFront << safetyMarginBack << qint32(directionModifiers.size());
    for (const QString& text : directionModifiers)
        stream << text;
}

void GKPedestrianCrossing::restore(GKDataStream& stream)
{
    GKSectionObject::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKPedestrianCrossing"));
    if (version > 1000) {
        stream >> safetyMarginFront;
        if (version > 1002)
            stream >> safetyMarginBack;
    }
    // A copy read again keeps its texts once.
    directionModifiers.clear();
    if (version > 1001) {
        qint32 count = 0;
        stream >> count;
        // An empty text takes the four bytes of its length.
        if (count > 0 && stream.checkCount(count, 4)) {
            for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                QString text;
                stream >> text;
                directionModifiers.append(text);
            }
        }
    }
}

void GKPedestrianCrossing::storeXML(GKTextStream& stream)
{
    GKSectionObject::storeXML(stream);
    // Every digit the value needs to read back the same.
    stream.storeXML(
        QStringLiteral("<safetyMargin>%1</safetyMargin>").arg(GKXMLNumber(double(safetyMarginFront))));
}

void GKPedestrianCrossing::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKSectionObject::restoreXML(stream, node);
    const QDomNode margin = node.namedItem(QStringLiteral("safetyMargin"));
    if (!margin.isNull())
        safetyMarginFront = float(margin.firstChild().nodeValue().toDouble());
}

void GKPedestrianCrossingInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKPedestrianCrossing::safetyMarginAtt
        = type->addColumn(QStringLiteral("GKPedestrianCrossing::safetyMarginAtt"),
            GKPedestrianCrossing::tr("Safety Margin Front"), GKColumn::Double, GKColumn::eInternal, false);
    GKPedestrianCrossing::safetyMarginBackAtt
        = type->addColumn(QStringLiteral("GKPedestrianCrossing::safetyMarginBackAtt"),
            GKPedestrianCrossing::tr("Safety Margin Back"), GKColumn::Double, GKColumn::eInternal, false);
    GKPedestrianCrossing::directionModifiersAtt = type->addColumn(
        QStringLiteral("GKPedestrianCrossing::directionModifiersAtt"),
        GKPedestrianCrossing::tr("Direction Modifiers"), GKColumn::StringList, GKColumn::eInternal, false);
    GKPedestrianCrossing::directionModifiersAtt->setEditable(false);
    type->addColumn(QLatin1String(yellowBoxName), GKPedestrianCrossing::tr("Consider As Yellow Box"),
        GKColumn::Bool, GKColumn::eExternal, false);
}

GKObject* GKPedestrianCrossingFactory(GKModel*, GKType*)
{
    return new GKPedestrianCrossing();
}
