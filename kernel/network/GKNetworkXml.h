#pragma once
// XML writing shared by the value records that network objects keep in lists.

#include "kernel/storage/GKTextStream.h"

#include <QString>

/// Writes "<list>", then each item's own children inside "<item>" … "</item>", then "</list>".
template <typename Items>
void GKStoreXMLList(GKTextStream& stream, const QString& list, const QString& item, Items& items)
{
    stream.storeXML(QStringLiteral("<%1>").arg(list));
    for (auto& entry : items) {
        stream.storeXML(QStringLiteral("<%1>").arg(item));
        entry.storeXML(stream);
        stream.storeXML(QStringLiteral("</%1>").arg(item));
    }
    stream.storeXML(QStringLiteral("</%1>").arg(list));
}
