#pragma once
// A text digest of a model: one line per catalog object with its stored record and the places it holds in
// folders, layers, groups, stacks and connection lists. Two models that answer the same digest are the same
// model for every command test (ids, values, geometry, references and order).

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/tests/support/StreamTestSupport.h"

#include <QCryptographicHash>
#include <QStringList>

namespace modeldigest {
template <typename List> QString ids(const List& objects)
{
    QStringList result;
    for (const auto* object : objects)
        result << (object ? QString::number(object->getId()) : QStringLiteral("null"));
    return result.join(QLatin1Char(','));
}

inline QString id(const GKObject* object)
{
    return object ? QString::number(object->getId()) : QStringLiteral("-");
}
} // namespace modeldigest

/// Every catalog object in id order, then the top-level layers.
inline QStringList modelDigest(GKModel* model)
{
    using namespace modeldigest;
    QMap<unsigned int, GKObject*> objects;
    for (auto it = model->getCatalog().getObjects().constBegin();
         it != model->getCatalog().getObjects().constEnd(); ++it) {
        for (GKObject* object : it.value())
            objects.insert(object->getId(), object);
    }
    QStringList lines;
    for (GKObject* object : objects) {
        const QByteArray record
            = writeRecord(object, [&](GKDataStream& out) { prepareModelStream(out, model); });
        QString line = QStringLiteral("%1 %2 '%3' record=%4")
                           .arg(object->getId())
                           .arg(object->getType() ? object->getType()->getName() : QStringLiteral("?"))
                           .arg(object->getName())
                           .arg(QString::fromLatin1(
                               QCryptographicHash::hash(record, QCryptographicHash::Md5).toHex()));
        QStringList places;
        for (GKFolder* folder : object->getParentFolders())
            places << QStringLiteral("%1@%2").arg(folder->getId()).arg(folder->getContents().indexOf(object));
        line += QStringLiteral(" folders=") + places.join(QLatin1Char(','));
        if (auto* folder = dynamic_cast<GKFolder*>(object))
            line += QStringLiteral(" contents=") + ids(folder->getContents()) + QStringLiteral(" root=")
                + id(folder->getRoot());
        if (object->getRootFolder())
            line += QStringLiteral(" rootFolder=") + id(object->getRootFolder());
        if (auto* geo = dynamic_cast<GKGeoObject*>(object)) {
            GKLayer* layer = geo->getLayer();
            line += QStringLiteral(" layer=%1@%2")
                        .arg(id(layer))
                        .arg(layer ? layer->getObjects().indexOf(geo) : -1);
            line += QStringLiteral(" group=") + id(geo->getGroup());
            line += QStringLiteral(" bottom=") + id(geo->getBottomObject());
            // An emptied list is no list: neither is stored.
            if (geo->getTopObjects() && !geo->getTopObjects()->isEmpty())
                line += QStringLiteral(" tops=") + ids(*geo->getTopObjects());
            if (geo->getConnections() && !geo->getConnections()->isEmpty()) {
                QStringList connections;
                for (GKObjectConnection* connection : *geo->getConnections())
                    connections << QStringLiteral("%1>%2").arg(
                        id(connection), id(connection->getConnectionObject()));
                line += QStringLiteral(" connections=") + connections.join(QLatin1Char(','));
            }
            if (auto* group = dynamic_cast<GKGeoObjectGroup*>(object))
                line += QStringLiteral(" members=") + ids(group->getObjects());
            if (auto* layerObject = dynamic_cast<GKLayer*>(object))
                line += QStringLiteral(" objects=") + ids(layerObject->getObjects())
                    + QStringLiteral(" layers=") + ids(layerObject->getLayers());
        }
        lines << line;
    }
    lines << QStringLiteral("layers=") + ids(model->getGeoModel().getLayers());
    return lines;
}

/// The lines of one digest missing from the other ("- ") and those added ("+ "); empty for equal digests.
inline QStringList digestDifferences(const QStringList& was, const QStringList& is)
{
    QStringList differences;
    for (const QString& line : was) {
        if (!is.contains(line))
            differences << QStringLiteral("- ") + line;
    }
    for (const QString& line : is) {
        if (!was.contains(line))
            differences << QStringLiteral("+ ") + line;
    }
    if (differences.isEmpty() && was != is)
        differences << QStringLiteral("(same lines in another order)");
    return differences;
}
