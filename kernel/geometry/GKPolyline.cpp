#include "kernel/geometry/GKPolyline.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKPolylineCutCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/storage/GKColorStream.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomElement>
#include <QDomNode>

#include <algorithm>

VRX_DECLARE_TYPE(GKPolyline)

const QColor GKPolyline::gkDefaultPolylineColor = QColor(Qt::black);
double GKPolyline::gcMinimumLength = 0.1;
GKColumn* GKPolyline::length2DAttr = nullptr;
GKColumn* GKPolyline::length3DAttr = nullptr;
GKColumn* GKPolyline::penSizeAttr = nullptr;
GKColumn* GKPolyline::penStyleAttr = nullptr;
GKColumn* GKPolyline::penColorAttr = nullptr;

namespace {
// Pen values written for an object without a pen record; reading them back leaves it without one.
const qint32 storedDefaultStyle = 1;
const float storedDefaultSize = 1.0f;
const qint32 storedDefaultUnits = 0;

// Pen values an object without a pen record reports.
const qint32 defaultStyle = 1;
const float defaultSize = 0.0f;
} // namespace

GKPolyline::GKPolyline() = default;

GKPolyline::GKPolyline(const GKPolyline& other)
    : GKGeoObject(other)
    , points(other.points)
{
    if (other.pointsSelection)
        pointsSelection.reset(new QVector<bool>(*other.pointsSelection));
    if (other.pen)
        pen.reset(new Pen(*other.pen));
}

GKPolyline& GKPolyline::operator=(const GKPolyline& other)
{
    if (this == &other)
        return *this;
    GKGeoObject::operator=(other);
    points = other.points;
    pointsSelection.reset(other.pointsSelection ? new QVector<bool>(*other.pointsSelection) : nullptr);
    pen.reset(other.pen ? new Pen(*other.pen) : nullptr);
    return *this;
}

GKPolyline::~GKPolyline() = default;

// ---- points ----

void GKPolyline::insertSelectionFlags(int index, int count)
{
    if (!pointsSelection || count <= 0)
        return;
    index = std::max(0, std::min(index, pointsSelection->size()));
    pointsSelection->insert(index, count, false);
}

void GKPolyline::setPoint(int index, const GKPoint& point)
{
    if (index < 0 || index >= points.size())
        return;
    points[index] = point;
    setStatus(eModified);
    increaseTick();
}

void GKPolyline::addPoint(const GKPoint& point)
{
    points.append(point);
    insertSelectionFlags(points.size() - 1, 1);
    increaseTick();
}

void GKPolyline::addPointAt(int index, const GKPoint& point)
{
    if (index >= 0) {
        if (index < points.size()) {
            points.insert(index, point);
            insertSelectionFlags(index, 1);
        } else {
            points.append(point);
            insertSelectionFlags(points.size() - 1, 1);
        }
    }
    increaseTick();
}

void GKPolyline::add(const GKPoints& value)
{
    const int index = points.size();
    for (const GKPoint& point : value)
        points.append(point);
    insertSelectionFlags(index, value.size());
    increaseTick();
}

void GKPolyline::append(const GKPoints& value)
{
    GKPoints joined = value;
    for (const GKPoint& point : points)
        joined.append(point);
    points = joined;
    insertSelectionFlags(0, value.size());
    increaseTick();
}

void GKPolyline::setPoints(const GKPoints& value)
{
    points = value;
    pointsSelection.reset();
    increaseTick();
}

void GKPolyline::removePoint(unsigned int index)
{
    if (index >= nbPoints())
        return;
    points.remove(int(index));
    if (pointsSelection && int(index) < pointsSelection->size())
        pointsSelection->remove(int(index));
    increaseTick();
}

void GKPolyline::removePoints(unsigned int count, bool fromStart)
{
    // More than there are would corrupt the list: all points go instead.
    const int n = int(std::min(count, nbPoints()));
    const int start = fromStart ? 0 : points.size() - n;
    points.remove(start, n);
    if (pointsSelection)
        pointsSelection->remove(start, n);
    increaseTick();
}

void GKPolyline::changeDirection()
{
    points.reverse();
    if (pointsSelection)
        std::reverse(pointsSelection->begin(), pointsSelection->end());
    increaseTick();
}

void GKPolyline::join(GKPolyline* other, bool atStart)
{
    if (!other)
        return;
    // A copy: other may be this object.
    const GKPoints otherPoints = other->getPoints();
    if (atStart)
        append(otherPoints);
    else
        add(otherPoints);
}

bool GKPolyline::canBeJoined(GKPolyline* other) const
{
    return other && other->getType() == getType();
}

bool GKPolyline::canPointBeAdded(unsigned int) const
{
    return true;
}

// ---- point selection ----

void GKPolyline::selectedPoint(unsigned int index, bool value)
{
    if (index >= nbPoints())
        return;
    if (!pointsSelection)
        pointsSelection.reset(new QVector<bool>(points.size(), false));
    (*pointsSelection)[int(index)] = value;
}

bool GKPolyline::isPointSelected(unsigned int index) const
{
    if (!pointsSelection || int(index) >= pointsSelection->size())
        return false;
    return pointsSelection->at(int(index));
}

unsigned int GKPolyline::getNbSelPoints() const
{
    return pointsSelection ? unsigned(pointsSelection->count(true)) : 0u;
}

void GKPolyline::selectAllPoints()
{
    if (!pointsSelection)
        pointsSelection.reset(new QVector<bool>(points.size(), true));
    else
        pointsSelection->fill(true, points.size());
}

void GKPolyline::unselectAllPoints()
{
    if (pointsSelection)
        pointsSelection->fill(false);
}

void GKPolyline::selected(bool value)
{
    if (value == isSelected())
        return;
    GKGeoObject::selected(value);
    unselectAllPoints();
}

// ---- geometry ----

GKPoints GKPolyline::pointsInMeters() const
{
    GKLayer* owner = getLayer();
    if (!owner || owner->getUnits() == eGKSizeMeters)
        return points;
    GKPoints converted;
    owner->toMeters(points, converted);
    return converted;
}

double GKPolyline::length2D() const
{
    const GKPoints measured = pointsInMeters();
    double length = 0.0;
    for (int i = 1; i < measured.size(); ++i)
        length += measured.at(i - 1).distance2D(measured.at(i));
    return length;
}

double GKPolyline::length3D() const
{
    const GKPoints measured = pointsInMeters();
    double length = 0.0;
    for (int i = 1; i < measured.size(); ++i)
        length += measured.at(i - 1).distance3D(measured.at(i));
    return length;
}

GKBBox GKPolyline::getBBox() const
{
    GKBBox box;
    box.expand3D(pointsInMeters());
    return box;
}

GKGeoObject::GKGeoContainer GKPolyline::doGetContainedWay(
    const GKBBox& objectBox, const GKPoints& polygon, const GKBBox& polygonBox) const
{
    if (!objectBox.i_intersects(polygonBox) && !polygonBox.i_intersects(objectBox))
        return eOutside;
    int contained = 0;
    for (const GKPoint& point : points) {
        if (polygon.contains2D(point, 0.01, false))
            ++contained;
    }
    if (contained > 0)
        return contained == points.size() ? eInside : ePartiallyInside;
    for (int i = 0; i + 1 < points.size(); ++i) {
        if (polygon.intersects2D(points.at(i), points.at(i + 1), nullptr, false, true))
            return ePartiallyInside;
    }
    return eOutside;
}

GKGeoObjectCutCmd* GKPolyline::getCutCmd(const GKPoint& a, const GKPoint& b, bool flag)
{
    GKPoint crossing;
    if (!points.intersects2D(a, b, &crossing, false, true))
        return nullptr;
    auto* command = new GKPolylineCutCmd();
    command->setCut(crossing);
    if (!command->init(this, a, b, flag)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKObjectDelCmd* GKPolyline::getDelCmd()
{
    const int selectedCount = int(getNbSelPoints());
    const int count = int(nbPoints());
    GKObjectDelCmd* command = nullptr;
    if (selectedCount > 0 && selectedCount < count - 1)
        command = new GKPolylineDeleteVertexCmd();
    else
        command = new GKObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKPolyline::translate(const GKPoint& offset)
{
    if (getNbSelPoints() == 0) {
        points.translate(offset);
    } else {
        for (int i = 0; i < points.size(); ++i) {
            if (pointsSelection->at(i))
                points[i] += offset;
        }
    }
    increaseTick();
}

void GKPolyline::rotate(const GKPoint& centre, double angle)
{
    points.rotate(centre, angle);
    increaseTick();
}

void GKPolyline::scale(const GKPoint& factors)
{
    points.scale(factors);
    increaseTick();
}

void GKPolyline::setAltitude(double value)
{
    GKGeoObject::setAltitude(value);
    setStatus(eModified);
    increaseTick();
}

bool GKPolyline::isPointAtRightArea(const GKPoint& point) const
{
    return points.isPointAtRightArea(point);
}

double GKPolyline::getSlope(int segment) const
{
    return points.getSlope(segment);
}

// ---- pen ----

GKPolyline::Pen& GKPolyline::getCreatePen()
{
    if (!pen)
        pen.reset(new Pen { gkDefaultPolylineColor, defaultStyle, defaultSize, eGKSizePixels });
    return *pen;
}

void GKPolyline::setPenFromStored(const QColor& color, qint32 style, float size, qint32 units)
{
    if (color != gkDefaultPolylineColor || style != storedDefaultStyle || size != storedDefaultSize
        || units != storedDefaultUnits) {
        Pen& record = getCreatePen();
        record.color = color;
        record.style = style;
        record.size = size;
        record.units = GKSizeUnits(units);
    } else {
        pen.reset();
    }
}

QColor GKPolyline::getPenColor() const
{
    return pen ? pen->color : gkDefaultPolylineColor;
}

int GKPolyline::getPenStyle() const
{
    return pen ? pen->style : defaultStyle;
}

float GKPolyline::getPenSize() const
{
    return pen ? pen->size : defaultSize;
}

GKSizeUnits GKPolyline::getPenSizeUnits() const
{
    return pen ? pen->units : eGKSizePixels;
}

void GKPolyline::setPenColor(const QColor& value)
{
    getCreatePen().color = value;
    increaseTick();
}

void GKPolyline::setPenStyle(int value)
{
    getCreatePen().style = value;
    increaseTick();
}

void GKPolyline::setPenSize(float value)
{
    getCreatePen().size = value;
    increaseTick();
}

void GKPolyline::setPenSizeUnits(GKSizeUnits value)
{
    getCreatePen().units = value;
    increaseTick();
}

// ---- attribute values ----

double GKPolyline::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, length2DAttr, "GKPolyline::length2DAttr"))
            return length2D();
        if (GKIsColumn(column, length3DAttr, "GKPolyline::length3DAttr"))
            return length3D();
        if (GKIsColumn(column, penSizeAttr, "GKPolyline::penSizeAttr"))
            return double(getPenSize());
    }
    return GKGeoObject::getDataValueDouble(column, context);
}

int GKPolyline::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (GKIsInternalColumn(column) && GKIsColumn(column, penStyleAttr, "GKPolyline::penStyleAttr"))
        return getPenStyle();
    return GKGeoObject::getDataValueInt(column, context);
}

QVariant* GKPolyline::getDataValue(const GKColumn* column, bool* owned) const
{
    if (column && GKIsColumn(column, penColorAttr, "GKPolyline::penColorAttr")) {
        if (owned)
            *owned = true;
        return new QVariant(getPenColor());
    }
    return GKGeoObject::getDataValue(column, owned);
}

void GKPolyline::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, penSizeAttr, "GKPolyline::penSizeAttr")) {
            setPenSize(float(value.toDouble()));
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, penStyleAttr, "GKPolyline::penStyleAttr")) {
            setPenStyle(value.toInt());
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, penColorAttr, "GKPolyline::penColorAttr")) {
            setPenColor(value.value<QColor>());
            setStatus(eModified);
            return;
        }
    }
    GKGeoObject::setDataValue(column, value);
}

// ---- copies ----

GKObject* GKPolyline::clone() const
{
    GKObject* copy = GKGeoObject::clone();
    auto* polyline = dynamic_cast<GKPolyline*>(copy);
    if (!polyline)
        return copy;
    polyline->points = points;
    polyline->pointsSelection.reset(pointsSelection ? new QVector<bool>(*pointsSelection) : nullptr);
    polyline->pen.reset(pen ? new Pen(*pen) : nullptr);
    return copy;
}

// ---- binary record ----

void GKPolyline::store(GKDataStream& stream)
{
    GKGeoObject::store(stream);
    stream.storeGeometry(this, points);
    if (pen)
        stream << pen->color << pen->style << pen->size << qint32(pen->units);
    else
        stream << gkDefaultPolylineColor << storedDefaultStyle << storedDefaultSize << storedDefaultUnits;
}

void GKPolyline::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
    stream.restoreGeometry(this, points);
    pointsSelection.reset();
    QColor color;
    qint32 style = storedDefaultStyle;
    float size = storedDefaultSize;
    qint32 units = storedDefaultUnits;
    GKRestoreColor(stream, color);
    stream >> style >> size >> units;
    setPenFromStored(color, style, size, units);
    if (points.size() < 2) {
        stream.invalidateRestoredObject(this);
        qDebug("Error la GKPolyline %d tiene %d puntos y no ha sido restaurado", int(getId()),
            int(points.size()));
    }
}

bool GKPolyline::checkForValidity(GKDataStream& stream)
{
    return GKGeoObject::checkForValidity(stream) && !points.isEmpty();
}

void GKPolyline::postRestore(GKDataStream& stream)
{
    GKGeoObject::postRestore(stream);
    if (stream.getTypeVersion(QStringLiteral("GKGeoObject")) <= 1003)
        GKGeoObject::setAltitude(points.getAltitude());
}

// ---- XML ----

void GKPolyline::storeXML(GKTextStream& stream)
{
    GKGeoObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<points>"));
    for (int i = 0; i < points.size(); ++i) {
        const GKPoint& point = points.at(i);
        // Every digit a coordinate needs to read back the same double.
        stream.storeXML(QStringLiteral("<segment pos='%1' x='%2' y='%3' z='%4'/>")
                            .arg(i)
                            .arg(GKXMLNumber(point.x), GKXMLNumber(point.y), GKXMLNumber(point.z)));
    }
    stream.storeXML(QStringLiteral("</points>"));
    if (pen) {
        stream.storeXML(QStringLiteral("<penColor>%1</penColor>").arg(pen->color.name()));
        stream.storeXML(QStringLiteral("<style>%1</style>").arg(pen->style));
        stream.storeXML(QStringLiteral("<penSize>%1</penSize>").arg(double(pen->size)));
        stream.storeXML(QStringLiteral("<penSizeUnits>%1</penSizeUnits>").arg(qint32(pen->units)));
    }
}

void GKPolyline::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKGeoObject::restoreXML(stream, node);
    QColor color = gkDefaultPolylineColor;
    qint32 style = storedDefaultStyle;
    float size = storedDefaultSize;
    qint32 units = storedDefaultUnits;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("points")) {
            const int first = points.size();
            for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
                if (!item.isElement())
                    continue;
                const QDomElement element = item.toElement();
                points.append(GKPoint(element.attribute(QStringLiteral("x"), QStringLiteral("0")).toDouble(),
                    element.attribute(QStringLiteral("y"), QStringLiteral("0")).toDouble(),
                    element.attribute(QStringLiteral("z"), QStringLiteral("0")).toDouble()));
            }
            insertSelectionFlags(first, points.size() - first);
        } else if (name == QLatin1String("penColor")) {
            color = QColor(text);
        } else if (name == QLatin1String("style")) {
            style = qint32(text.toUInt(nullptr, 10));
        } else if (name == QLatin1String("penSize")) {
            size = float(text.toDouble());
        } else if (name == QLatin1String("penSizeUnits")) {
            units = qint32(text.toUInt(nullptr, 10));
        }
    }
    setPenFromStored(color, style, size, units);
}

// ---- type ----

GKObject* GKPolylineFactory(GKModel*, GKType*)
{
    return new GKPolyline();
}

void GKPolylineInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKPolyline::length2DAttr = type->addColumn(QStringLiteral("GKPolyline::length2DAttr"),
        GKPolyline::tr("Length 2D"), GKColumn::Double, GKColumn::eInternal, false);
    GKPolyline::length2DAttr->setConversion(GKColumn::eLengthConversion);
    GKPolyline::length2DAttr->setEditable(false);
    GKPolyline::length3DAttr = type->addColumn(QStringLiteral("GKPolyline::length3DAttr"),
        GKPolyline::tr("Length 3D"), GKColumn::Double, GKColumn::eInternal, false);
    GKPolyline::length3DAttr->setConversion(GKColumn::eLengthConversion);
    GKPolyline::length3DAttr->setEditable(false);
    GKPolyline::penSizeAttr = type->addColumn(QStringLiteral("GKPolyline::penSizeAttr"),
        GKPolyline::tr("Pen Size"), GKColumn::Double, GKColumn::eInternal, false);
    GKPolyline::penSizeAttr->setEditable(true);
    GKPolyline::penStyleAttr = type->addColumn(QStringLiteral("GKPolyline::penStyleAttr"),
        GKPolyline::tr("Pen Style"), GKColumn::Enum, GKColumn::eInternal, false);
    GKPolyline::penStyleAttr->setEnumString(0, GKPolyline::tr("No Line"));
    GKPolyline::penStyleAttr->setEnumString(1, GKPolyline::tr("Solid"));
    GKPolyline::penStyleAttr->setEnumString(2, GKPolyline::tr("Dash"));
    GKPolyline::penStyleAttr->setEnumString(3, GKPolyline::tr("Dots"));
    GKPolyline::penStyleAttr->setEnumString(4, GKPolyline::tr("Dash, Dot"));
    GKPolyline::penStyleAttr->setEnumString(5, GKPolyline::tr("Dash, Dot, Dot"));
    GKPolyline::penColorAttr = type->addColumn(QStringLiteral("GKPolyline::penColorAttr"),
        GKPolyline::tr("Pen Color"), GKColorColumnType, GKColumn::eInternal, false);
}
