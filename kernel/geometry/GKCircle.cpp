#include "kernel/geometry/GKCircle.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

VRX_DECLARE_TYPE(GKCircle)

const float GKCircle::gkMinRadius = 0.1f;
GKColumn* GKCircle::radiusAtt = nullptr;
GKColumn* GKCircle::penStyleAttr = nullptr;
GKColumn* GKCircle::penColorAttr = nullptr;
GKColumn* GKCircle::penSizeAttr = nullptr;
GKColumn* GKCircle::brushStyleAttr = nullptr;
GKColumn* GKCircle::brushColorAttr = nullptr;

GKCircle::GKCircle()
    : radius(1.0f)
    , penStyle(Qt::SolidLine)
    , penColor(Qt::black)
    , penSize(1.0f)
    , penSizeUnits(eGKSizePixels)
    , brushStyle(Qt::NoBrush)
    , brushColor(Qt::black)
{
}

GKCircle::GKCircle(const GKCircle& other) = default;

GKCircle& GKCircle::operator=(const GKCircle& other)
{
    if (this == &other)
        return *this;
    GKDPoint::operator=(other);
    radius = other.radius;
    penStyle = other.penStyle;
    penColor = other.penColor;
    penSize = other.penSize;
    penSizeUnits = other.penSizeUnits;
    brushStyle = other.brushStyle;
    brushColor = other.brushColor;
    return *this;
}

GKCircle::~GKCircle() = default;

void GKCircle::setRadius(float value)
{
    if (value < gkMinRadius)
        return;
    radius = value;
    increaseTick();
}

GKBBox GKCircle::getBBox() const
{
    GKBBox box;
    box.expand3D(positionInMeters());
    box.expandWidth(radius);
    box.expandHeight(radius);
    return box;
}

GKObjectDelCmd* GKCircle::getDelCmd()
{
    return GKDPoint::getDelCmd();
}

GKObject* GKCircle::clone() const
{
    GKObject* copy = GKDPoint::clone();
    if (auto* circle = dynamic_cast<GKCircle*>(copy)) {
        circle->radius = radius;
        circle->penStyle = penStyle;
        circle->penColor = penColor;
        circle->penSize = penSize;
        circle->penSizeUnits = penSizeUnits;
        circle->brushStyle = brushStyle;
        circle->brushColor = brushColor;
    }
    return copy;
}

// ---- attribute values ----

int GKCircle::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, penStyleAttr, "GKCircle::penStyleAttr"))
            return int(penStyle);
        if (GKIsColumn(column, brushStyleAttr, "GKPolygon::brushStyleAttr"))
            return int(brushStyle);
    }
    return GKDPoint::getDataValueInt(column, context);
}

double GKCircle::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0.0;
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, radiusAtt, "GKCircle::radiusAtt"))
            return double(radius);
        if (GKIsColumn(column, penSizeAttr, "GKCircle::penSizeAttr"))
            return double(penSize);
    }
    return GKDPoint::getDataValueDouble(column, context);
}

QVariant* GKCircle::getDataValue(const GKColumn* column, bool* owned) const
{
    if (column) {
        const bool pen = GKIsColumn(column, penColorAttr, "GKCircle::penColorAttr");
        if (pen || GKIsColumn(column, brushColorAttr, "GKPolygon::brushColorAttr")) {
            if (owned)
                *owned = true;
            return new QVariant(pen ? penColor : brushColor);
        }
    }
    return GKObject::getDataValue(column, owned);
}

void GKCircle::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsInternalColumn(column)) {
        bool handled = true;
        if (GKIsColumn(column, radiusAtt, "GKCircle::radiusAtt"))
            setRadius(float(value.toDouble()));
        else if (GKIsColumn(column, penColorAttr, "GKCircle::penColorAttr"))
            penColor = value.value<QColor>();
        else if (GKIsColumn(column, brushColorAttr, "GKPolygon::brushColorAttr"))
            brushColor = value.value<QColor>();
        else if (GKIsColumn(column, penStyleAttr, "GKCircle::penStyleAttr"))
            penStyle = Qt::PenStyle(value.toInt());
        else if (GKIsColumn(column, brushStyleAttr, "GKPolygon::brushStyleAttr"))
            brushStyle = Qt::BrushStyle(value.toInt());
        else if (GKIsColumn(column, penSizeAttr, "GKCircle::penSizeAttr"))
            penSize = float(value.toDouble());
        else
            handled = false;
        if (handled) {
            setStatus(eModified);
            return;
        }
    }
    GKDPoint::setDataValue(column, value);
}

// ---- binary record ----

void GKCircle::store(GKDataStream& stream)
{
    GKDPoint::store(stream);
    stream << radius << penColor << qint32(penStyle) << penSize << qint32(penSizeUnits) << qint32(brushStyle)
           << brushColor;
}

void GKCircle::restore(GKDataStream& stream)
{
    GKDPoint::restore(stream);
    qint32 style = qint32(penStyle);
    stream >> radius >> penColor >> style;
    penStyle = Qt::PenStyle(style);
    if (stream.getTypeVersion(QStringLiteral("GKCircle")) <= 1000)
        return;
    qint32 units = qint32(penSizeUnits);
    qint32 fill = qint32(brushStyle);
    stream >> penSize >> units >> fill >> brushColor;
    penSizeUnits = GKSizeUnits(units);
    brushStyle = Qt::BrushStyle(fill);
}

// ---- XML ----

void GKCircle::storeXML(GKTextStream& stream)
{
    GKDPoint::storeXML(stream);
    stream.storeXML(QStringLiteral("<radius>%1</radius>").arg(double(radius)));
    stream.storeXML(QStringLiteral("<color>%1</color>").arg(penColor.name()));
    stream.storeXML(QStringLiteral("<style>%1</style>").arg(int(penStyle)));
}

void GKCircle::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKDPoint::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("color"))
            penColor.setNamedColor(text);
        else if (name == QLatin1String("style"))
            penStyle = Qt::PenStyle(text.toUInt());
        else if (name == QLatin1String("radius"))
            radius = float(text.toDouble());
    }
}

// ---- type ----

GKObject* GKCircleFactory(GKModel*, GKType*)
{
    return new GKCircle();
}

void GKCircleInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKCircle::radiusAtt = type->addColumn(QStringLiteral("GKCircle::radiusAtt"), GKCircle::tr("Radius"),
        GKColumn::Double, GKColumn::eInternal, false);
    GKCircle::radiusAtt->setConversion(GKColumn::eLengthConversion);
    GKCircle::penStyleAttr = type->addColumn(QStringLiteral("GKCircle::penStyleAttr"),
        GKCircle::tr("Pen Style"), GKColumn::Enum, GKColumn::eInternal, false);
    static const char* const penStyles[] = { QT_TR_NOOP("No Line"), QT_TR_NOOP("Solid"), QT_TR_NOOP("Dash"),
        QT_TR_NOOP("Dots"), QT_TR_NOOP("Dash, Dot"), QT_TR_NOOP("Dash, Dot, Dot") };
    for (int i = 0; i < int(sizeof(penStyles) / sizeof(penStyles[0])); ++i)
        GKCircle::penStyleAttr->setEnumString(i, GKCircle::tr(penStyles[i]));
    GKCircle::penColorAttr = type->addColumn(QStringLiteral("GKCircle::penColorAttr"),
        GKCircle::tr("Pen Color"), GKColorColumnType, GKColumn::eInternal, false);
    GKCircle::penSizeAttr = type->addColumn(QStringLiteral("GKCircle::penSizeAttr"), GKCircle::tr("Pen Size"),
        GKColumn::Double, GKColumn::eInternal, false);
    // Named like the polygon's brush columns, as stored projects know them.
    GKCircle::brushStyleAttr = type->addColumn(QStringLiteral("GKPolygon::brushStyleAttr"),
        GKCircle::tr("Brush Style"), GKColumn::Enum, GKColumn::eInternal, false);
    static const char* const brushStyles[]
        = { QT_TR_NOOP("No Brush"), QT_TR_NOOP("Solid"), QT_TR_NOOP("94% Fill"), QT_TR_NOOP("88% Fill"),
              QT_TR_NOOP("63% Fill"), QT_TR_NOOP("50% Fill"), QT_TR_NOOP("37% Fill"), QT_TR_NOOP("16% Fill"),
              QT_TR_NOOP("6% Fill"), QT_TR_NOOP("Horizontal Pattern"), QT_TR_NOOP("Vertical Pattern"),
              QT_TR_NOOP("Cross Pattern"), QT_TR_NOOP("Diagonal Pattern 1"), QT_TR_NOOP("Diagonal Pattern 2"),
              QT_TR_NOOP("Diagonal Pattern 3") };
    for (int i = 0; i < int(sizeof(brushStyles) / sizeof(brushStyles[0])); ++i)
        GKCircle::brushStyleAttr->setEnumString(i, GKCircle::tr(brushStyles[i]));
    GKCircle::brushColorAttr = type->addColumn(QStringLiteral("GKPolygon::brushColorAttr"),
        GKCircle::tr("Brush Color"), GKColorColumnType, GKColumn::eInternal, false);
}
