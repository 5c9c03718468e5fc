#include "kernel/core/GKObjectConnection.h"

#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

VRX_DECLARE_TYPE(GKObjectConnection)

namespace {
// The fewest significant digits that read back as the same float.
QString shortestText(float value)
{
    for (int digits = 1; digits < 9; ++digits) {
        const QString text = QString::number(double(value), 'g', digits);
        if (text.toFloat() == value)
            return text;
    }
    return QString::number(double(value), 'g', 9);
}
}

GKObjectConnection::GKObjectConnection() : connectionObject(nullptr), connectionType(eUndefined), position(0.0f) {}

GKObjectConnection::~GKObjectConnection() = default;

void GKObjectConnection::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream.storeReference(connectionObject, GKDataStream::eReferencedObject);
    stream << qint32(connectionType) << position;
}

void GKObjectConnection::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKObjectConnection"));
    GKObject::restore(stream);
    connectionObject = GKReadReference<GKGeoObject>(stream);
    if (version > 1000) {
        qint32 value = eUndefined;
        stream >> value;
        connectionType = GKObjectConnectionType(value);
    }
    if (version > 1001)
        stream >> position;
}

bool GKObjectConnection::checkForValidity(GKDataStream& stream)
{
    if (!connectionObject || stream.isAnInvalidRestoredObject(connectionObject->getId()))
        return false;
    return GKObject::checkForValidity(stream);
}

void GKObjectConnection::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    stream.storeXMLReference(QStringLiteral("connectedObject"), connectionObject);
    stream.storeXML(QStringLiteral("<type>%1</type>").arg(int(connectionType)));
    stream.storeXML(QStringLiteral("<position>%1</position>").arg(shortestText(position)));
}

void GKObjectConnection::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKObject::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.nodeName();
        if (tag == QLatin1String("connectedObject"))
            connectionObject = dynamic_cast<GKGeoObject*>(stream.restoreXMLReference(child));
        else if (tag == QLatin1String("type"))
            connectionType = GKObjectConnectionType(child.firstChild().nodeValue().toInt());
        else if (tag == QLatin1String("position"))
            position = float(child.firstChild().nodeValue().toDouble());
    }
}

GKObject* GKObjectConnectionFactory(GKModel*, GKType*)
{
    return new GKObjectConnection();
}
