#include "kernel/geometry/GKArc.h"

#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

VRX_DECLARE_TYPE(GKArc)

GKArc::GKArc()
    : startAngle(0.0f)
    , endAngle(0.0f)
{
}

GKArc::GKArc(const GKArc& other) = default;

GKArc& GKArc::operator=(const GKArc& other)
{
    if (this == &other)
        return *this;
    GKCircle::operator=(other);
    startAngle = other.startAngle;
    endAngle = other.endAngle;
    return *this;
}

GKArc::~GKArc() = default;

GKObject* GKArc::clone() const
{
    GKObject* copy = GKCircle::clone();
    if (auto* arc = dynamic_cast<GKArc*>(copy)) {
        arc->startAngle = startAngle;
        arc->endAngle = endAngle;
    }
    return copy;
}

void GKArc::store(GKDataStream& stream)
{
    GKCircle::store(stream);
    stream << startAngle << endAngle;
}

void GKArc::restore(GKDataStream& stream)
{
    GKCircle::restore(stream);
    stream >> startAngle >> endAngle;
}

void GKArc::storeXML(GKTextStream& stream)
{
    GKCircle::storeXML(stream);
    stream.storeXML(QStringLiteral("<angle1>%1</angle1>").arg(double(startAngle)));
    stream.storeXML(QStringLiteral("<angle2>%1</angle2>").arg(double(endAngle)));
}

void GKArc::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKCircle::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("angle1"))
            startAngle = float(child.firstChild().nodeValue().toDouble());
        else if (name == QLatin1String("angle2"))
            endAngle = float(child.firstChild().nodeValue().toDouble());
    }
}

GKObject* GKArcFactory(GKModel*, GKType*)
{
    auto* arc = new GKArc();
    arc->setPenStyle(Qt::SolidLine);
    return arc;
}
