#include "kernel/geometry/GKExternalLayer.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomElement>

VRX_DECLARE_TYPE(GKExternalLayer)

GKColumn* GKExternalLayer::pathAtt = nullptr;
GKColumn* GKExternalLayer::autoRestoreAtt = nullptr;
GKColumn* GKExternalLayer::restoredAtt = nullptr;

GKExternalLayer::GKExternalLayer() : autoRestore(false), restored(false)
{
    setAsExternal(true);
}

GKExternalLayer::GKExternalLayer(const GKExternalLayer& other) = default;

GKExternalLayer& GKExternalLayer::operator=(const GKExternalLayer& other)
{
    if (this == &other)
        return *this;
    GKLayer::operator=(other);
    location = other.location;
    codecName = other.codecName;
    autoRestore = other.autoRestore;
    restored = other.restored;
    return *this;
}

GKExternalLayer::~GKExternalLayer() = default;

void GKExternalLayer::add(GKGeoObject* object)
{
    GKLayer::add(object);
    if (object)
        object->setLock(GKObject::eNoModificationNoDeletion);
}

void GKExternalLayer::add(GKLayer* layer)
{
    GKLayer::add(layer);
}

void GKExternalLayer::store(GKDataStream& stream)
{
    QDataStream& data = stream;
    data << qint8(autoRestore ? 1 : 0) << location << codecName;
    GKLayer::store(stream);
}

void GKExternalLayer::restore(GKDataStream& stream)
{
    QDataStream& data = stream;
    qint8 automatic = 0;
    data >> automatic >> location;
    autoRestore = automatic != 0;
    if (stream.getTypeVersion(QStringLiteral("GKExternalLayer")) > 1000)
        data >> codecName;
    if (data.status() != QDataStream::Ok)
        return;
    GKLayer::restore(stream);
}

void GKExternalLayer::postRestore(GKDataStream& stream)
{
    GKLayer::postRestore(stream);
    if (autoRestore)
        restoreExternalData();
}

void GKExternalLayer::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (GKIsInternalColumn(column) && column == autoRestoreAtt) {
        autoRestore = value.toBool();
        return;
    }
    GKLayer::setDataValue(column, value);
}

const QString& GKExternalLayer::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column) && column == pathAtt)
        return location;
    return GKLayer::getDataValueString(column, context);
}

bool GKExternalLayer::getDataValueBool(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column)) {
        if (column == autoRestoreAtt)
            return autoRestore;
        if (column == restoredAtt)
            return restored;
    }
    return GKLayer::getDataValueBool(column, context);
}

void GKExternalLayer::storeXML(GKTextStream& stream)
{
    if (autoRestore)
        stream.storeXML(QStringLiteral("<autoRestore/>"));
    stream.storeXML(QStringLiteral("<location>%1</location>").arg(location.toHtmlEscaped()));
    stream.storeXML(QStringLiteral("<codecName>%1</codecName>").arg(codecName.toHtmlEscaped()));
    GKLayer::storeXML(stream);
}

void GKExternalLayer::restoreXML(GKTextStream& stream, QDomNode& node)
{
    autoRestore = false;
    for (QDomElement element = node.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("autoRestore"))
            autoRestore = true;
        else if (tag == QLatin1String("location"))
            location = element.text();
        else if (tag == QLatin1String("codecName"))
            codecName = element.text();
    }
    GKLayer::restoreXML(stream, node);
}

void GKExternalLayerInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKExternalLayer::pathAtt = type->addColumn(QStringLiteral("GKExternalLayer::pathAtt"),
                                               QObject::tr("Path to External File"), GKColumn::String,
                                               GKColumn::eInternal, false);
    if (GKExternalLayer::pathAtt)
        GKExternalLayer::pathAtt->setEditable(false);
    GKExternalLayer::autoRestoreAtt = type->addColumn(QStringLiteral("GKExternalLayer::autoRestoreAtt"),
                                                      QObject::tr("Auto Restore"), GKColumn::Bool,
                                                      GKColumn::eInternal, false);
    GKExternalLayer::restoredAtt = type->addColumn(QStringLiteral("GKExternalLayer::restoredAtt"),
                                                   QObject::tr("Restored"), GKColumn::Bool, GKColumn::eInternal, false);
    if (GKExternalLayer::restoredAtt)
        GKExternalLayer::restoredAtt->setEditable(false);
}
