// The part of the XML object stream that reads model objects.
#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKObject.h"

void GKTextStream::storeXMLReference(const QString& elementName, GKObject* object)
{
    if (!object) {
        storeXML(QStringLiteral("<%1 id='0'/>").arg(elementName));
        return;
    }
    objectsById.insert(object->getId(), object);
    registerType(object->getType());
    storeXML(QStringLiteral("<%1 id='%2'/>").arg(elementName, QString::number(object->getId())));
}
