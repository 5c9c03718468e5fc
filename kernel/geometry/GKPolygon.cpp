#include "kernel/geometry/GKPolygon.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKPolygonCutCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/scene/GKTextureApplied.h"
#include "kernel/storage/GKColorStream.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomNode>
#include <QMimeData>

VRX_DECLARE_TYPE(GKPolygon)

GKColumn* GKPolygon::brushStyleAttr = nullptr;
GKColumn* GKPolygon::brushColorAttr = nullptr;

struct GKPolygon::Brush
{
    QColor color;
    qint32 style;
    GKTextureApplied topTexture;
    GKTextureApplied bottomTexture;
};

namespace {
const QColor defaultBrushColor = QColor(Qt::black);
const qint32 defaultBrushStyle = 0;
const GKTextureApplied noTexture;
} // namespace

GKPolygon::GKPolygon() = default;

GKPolygon::GKPolygon(const GKPolygon& other)
    : GKPolyline(other)
{
    if (other.brush)
        brush.reset(new Brush(*other.brush));
}

GKPolygon& GKPolygon::operator=(const GKPolygon& other)
{
    if (this == &other)
        return *this;
    GKPolyline::operator=(other);
    brush.reset(other.brush ? new Brush(*other.brush) : nullptr);
    return *this;
}

GKPolygon::~GKPolygon() = default;

// ---- brush and textures ----

GKPolygon::Brush& GKPolygon::getCreateBrush()
{
    if (!brush)
        brush.reset(
            new Brush { defaultBrushColor, defaultBrushStyle, GKTextureApplied(), GKTextureApplied() });
    return *brush;
}

void GKPolygon::setBrushFromStored(
    const QColor& color, qint32 style, const GKTextureApplied& top, const GKTextureApplied& bottom)
{
    if (color != defaultBrushColor || style != defaultBrushStyle || !top.getNameWithPath().isEmpty()
        || !bottom.getNameWithPath().isEmpty()) {
        brush.reset(new Brush { color, style, top, bottom });
    } else {
        brush.reset();
    }
}

QColor GKPolygon::getBrushColor() const
{
    return brush ? brush->color : defaultBrushColor;
}

int GKPolygon::getBrushStyle() const
{
    return brush ? brush->style : defaultBrushStyle;
}

void GKPolygon::setBrushColor(const QColor& value)
{
    getCreateBrush().color = value;
}

void GKPolygon::setBrushStyle(int value)
{
    getCreateBrush().style = value;
}

bool GKPolygon::isFilled() const
{
    return brush && brush->style != 0;
}

const GKTextureApplied& GKPolygon::getTopTexture() const
{
    return brush ? brush->topTexture : noTexture;
}

const GKTextureApplied& GKPolygon::getBottomTexture() const
{
    return brush ? brush->bottomTexture : noTexture;
}

void GKPolygon::setTopTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions)
{
    getCreateBrush().topTexture = GKTextureApplied(name, horizontalRepetitions, verticalRepetitions);
    increaseTick();
}

void GKPolygon::setBottomTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions)
{
    getCreateBrush().bottomTexture = GKTextureApplied(name, horizontalRepetitions, verticalRepetitions);
    increaseTick();
}

bool GKPolygon::canDecode(const QMimeData* data) const
{
    return data && data->formats().contains(QStringLiteral("application/vemora-rx texture"));
}

// ---- attribute values ----

int GKPolygon::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (column && GKIsColumn(column, brushStyleAttr, "GKPolygon::brushStyleAttr"))
        return getBrushStyle();
    return GKPolyline::getDataValueInt(column, context);
}

QVariant* GKPolygon::getDataValue(const GKColumn* column, bool* owned) const
{
    if (column && GKIsColumn(column, brushColorAttr, "GKPolygon::brushColorAttr")) {
        if (owned)
            *owned = true;
        return new QVariant(getBrushColor());
    }
    return GKPolyline::getDataValue(column, owned);
}

void GKPolygon::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsColumn(column, brushStyleAttr, "GKPolygon::brushStyleAttr")) {
        setBrushStyle(value.toInt());
        setStatus(eModified);
        return;
    }
    if (GKIsColumn(column, brushColorAttr, "GKPolygon::brushColorAttr")) {
        setBrushColor(value.value<QColor>());
        setStatus(eModified);
        return;
    }
    GKPolyline::setDataValue(column, value);
}

// ---- editing ----

GKObjectDelCmd* GKPolygon::getDelCmd()
{
    const int selectedCount = int(getNbSelPoints());
    const int count = int(nbPoints());
    GKObjectDelCmd* command = nullptr;
    if (selectedCount > 0 && selectedCount < count - 2)
        command = new GKPolylineDeleteVertexCmd();
    else
        command = new GKObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

GKGeoObjectCutCmd* GKPolygon::getCutCmd(const GKPoint& a, const GKPoint& b, bool flag)
{
    if (points.allIntersections(a, b, true).size() < 2)
        return nullptr;
    auto* command = new GKPolygonCutCmd();
    if (!command->init(this, a, b, flag)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKGeoObject::GKGeoContainer GKPolygon::doGetContainedWay(
    const GKBBox& objectBox, const GKPoints& polygon, const GKBBox& polygonBox) const
{
    const GKGeoContainer way = GKPolyline::doGetContainedWay(objectBox, polygon, polygonBox);
    if (way != eOutside || points.isEmpty())
        return way;
    return polygon.intersects2D(points.last(), points.first(), nullptr, false, true) ? ePartiallyInside
                                                                                     : eOutside;
}

// ---- copies ----

GKObject* GKPolygon::clone() const
{
    GKObject* copy = GKPolyline::clone();
    if (auto* polygon = dynamic_cast<GKPolygon*>(copy))
        polygon->brush.reset(brush ? new Brush(*brush) : nullptr);
    return copy;
}

// ---- binary record ----

void GKPolygon::store(GKDataStream& stream)
{
    GKPolyline::store(stream);
    stream << getBrushColor() << qint32(getBrushStyle());
    getTopTexture().store(stream);
    getBottomTexture().store(stream);
}

void GKPolygon::restore(GKDataStream& stream)
{
    GKPolyline::restore(stream);
    QColor color = defaultBrushColor;
    qint32 style = defaultBrushStyle;
    GKRestoreColor(stream, color);
    stream >> style;
    GKTextureApplied top;
    GKTextureApplied bottom;
    if (stream.getTypeVersion(QStringLiteral("GKPolygon")) > 1000) {
        top.restore(stream);
        bottom.restore(stream);
    }
    setBrushFromStored(color, style, top, bottom);
    if (points.size() < 3) {
        stream.invalidateRestoredObject(this);
        qDebug("Error el GKPolygon %d tiene %d puntos y no ha sido restaurado", int(getId()),
            int(points.size()));
    }
}

// ---- XML ----

void GKPolygon::storeXML(GKTextStream& stream)
{
    GKPolyline::storeXML(stream);
    if (!brush)
        return;
    stream.storeXML(QStringLiteral("<brushColor>%1</brushColor>").arg(brush->color.name()));
    stream.storeXML(QStringLiteral("<brushStyle>%1</brushStyle>").arg(brush->style));
    stream.storeXML(QStringLiteral("<topTexture>"));
    brush->topTexture.storeXML(stream);
    stream.storeXML(QStringLiteral("</topTexture>"));
    stream.storeXML(QStringLiteral("<bottomTexture>"));
    brush->bottomTexture.storeXML(stream);
    stream.storeXML(QStringLiteral("</bottomTexture>"));
}

void GKPolygon::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKPolyline::restoreXML(stream, node);
    QColor color = defaultBrushColor;
    qint32 style = defaultBrushStyle;
    GKTextureApplied top;
    GKTextureApplied bottom;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("brushColor"))
            color = QColor(child.firstChild().nodeValue());
        else if (name == QLatin1String("brushStyle"))
            style = qint32(child.firstChild().nodeValue().toUInt(nullptr, 10));
        else if (name == QLatin1String("topTexture"))
            top.restoreXML(stream, child);
        else if (name == QLatin1String("bottomTexture"))
            bottom.restoreXML(stream, child);
    }
    setBrushFromStored(color, style, top, bottom);
}

// ---- type ----

GKObject* GKPolygonFactory(GKModel*, GKType*)
{
    return new GKPolygon();
}

void GKPolygonInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKPolygon::brushStyleAttr = type->addColumn(QStringLiteral("GKPolygon::brushStyleAttr"),
        GKPolygon::tr("Brush Style"), GKColumn::Enum, GKColumn::eInternal, false);
    static const char* const styles[] = { QT_TR_NOOP("No Brush"), QT_TR_NOOP("Solid"), QT_TR_NOOP("94% Fill"),
        QT_TR_NOOP("88% Fill"), QT_TR_NOOP("63% Fill"), QT_TR_NOOP("50% Fill"), QT_TR_NOOP("37% Fill"),
        QT_TR_NOOP("16% Fill"), QT_TR_NOOP("6% Fill"), QT_TR_NOOP("Horizontal Pattern"),
        QT_TR_NOOP("Vertical Pattern"), QT_TR_NOOP("Cross Pattern"), QT_TR_NOOP("Diagonal Pattern 1"),
        QT_TR_NOOP("Diagonal Pattern 2"), QT_TR_NOOP("Diagonal Pattern 3") };
    for (int i = 0; i < int(sizeof(styles) / sizeof(styles[0])); ++i)
        GKPolygon::brushStyleAttr->setEnumString(i, GKPolygon::tr(styles[i]));
    GKPolygon::brushColorAttr = type->addColumn(QStringLiteral("GKPolygon::brushColorAttr"),
        GKPolygon::tr("Brush Color"), GKColorColumnType, GKColumn::eInternal, false);
}
