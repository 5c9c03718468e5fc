#include "kernel/network/GKCenConnection.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QCoreApplication>
#include <QDomNode>

VRX_DECLARE_TYPE(GKCenConnection)

GKColumn* GKCenConnection::vdfAtt = nullptr;

GKCenConnection::GKCenConnection()
    : percentage(0.0f)
{
    setConnectionType(eTo);
}

GKCenConnection::GKCenConnection(const GKCenConnection& other)
    : GKObjectConnection()
    , percentage(other.percentage)
{
    GKObject::operator=(other);
    setConnectionObject(other.getConnectionObject());
    setConnectionType(other.getConnectionType());
    setPosition(other.getPosition());
}

GKCenConnection& GKCenConnection::operator=(const GKCenConnection& other)
{
    if (this == &other)
        return *this;
    GKObject::operator=(other);
    setConnectionObject(other.getConnectionObject());
    setConnectionType(other.getConnectionType());
    setPosition(other.getPosition());
    percentage = other.percentage;
    return *this;
}

GKCenConnection::~GKCenConnection() = default;

bool GKCenConnection::operator==(const GKCenConnection& other) const
{
    return getConnectionType() == other.getConnectionType()
        && getConnectionObject() == other.getConnectionObject();
}

void GKCenConnection::init()
{
    GKObjectConnection::init();
    setConnectionType(eTo);
    percentage = 0.0f;
    if (GKColumn* column = GKModelColumn(this, vdfAtt, "GKCenConnection::vdfAtt"))
        setDataValueObject(column, nullptr);
}

double GKCenConnection::getLength2D(const GKCentroid* centroid) const
{
    if (!centroid)
        return 0.0;
    GKGeoObject* object = getConnectionObject();
    if (auto* section = dynamic_cast<GKSection*>(object)) {
        if (section->nbPoints() == 0)
            return 0.0;
        if (getConnectionType() == eFrom)
            return centroid->getPosition().distance2D(section->getPoint(section->nbPoints() - 1));
        return section->getPoint(0).distance2D(centroid->getPosition());
    }
    if (auto* node = dynamic_cast<GKNode*>(object))
        return centroid->getPosition().distance2D(node->getPosition());
    return 0.0;
}

void GKCenConnection::store(GKDataStream& stream)
{
    GKObjectConnection::store(stream);
    stream << percentage;
}

void GKCenConnection::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKCenConnection"));
    GKObjectConnection::restore(stream);
    if (version <= 1000) {
        qint32 type = eTo;
        stream >> type;
        setConnectionType(GKObjectConnectionType(type));
    }
    stream >> percentage;
    if (version < 1002) {
        float value = 0.0f;
        stream >> value;
        setPosition(value);
    }
}

void GKCenConnection::storeXML(GKTextStream& stream)
{
    GKObjectConnection::storeXML(stream);
    stream.storeXML(QStringLiteral("<percentage>%1</percentage>").arg(GKXMLNumber(double(percentage))));
}

void GKCenConnection::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKObjectConnection::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() == QLatin1String("percentage"))
            percentage = float(child.firstChild().nodeValue().toDouble());
    }
}

GKObject* GKCenConnectionFactory(GKModel*, GKType*)
{
    return new GKCenConnection();
}

void GKCenConnectionInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKCenConnection::vdfAtt = type->addColumn(QStringLiteral("GKCenConnection::vdfAtt"),
        QCoreApplication::translate("GKCenConnection", "Volume Delay Function"), GKColumn::Object,
        GKColumn::eExternal, false);
    GKCenConnection::vdfAtt->setObjectType(
        model ? model->getType(QStringLiteral("GKFunctionCost")) : nullptr);
    GKCenConnection::vdfAtt->setObjectFilter(&GKFunctionCostVDFFilterFunction);
    GKCenConnection::vdfAtt->setObjectCanBeNull(true);
    GKCenConnection::vdfAtt->setNullObjectText(QCoreApplication::translate("GKCenConnection", "Default"));
}
