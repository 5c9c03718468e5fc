#pragma once
// Binary streams set up as a project header sets them up, and records written through them.

#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKDataStream.h"

#include <QByteArray>
#include <QMap>

class GKColumn;
class GKType;

/// Gives the stream the model, the format version and the id tables a project header carries: the
/// model's types and columns numbered from 1 in the model's order.
inline void setHeaderTables(GKDataStream& stream, GKModel* model, unsigned int version = 1011)
{
    stream.setModel(model);
    stream.setVersion(version);
    QMap<GKType*, int> typeIds;
    QMap<int, GKType*> idTypes;
    int next = 1;
    for (GKType* t : model->getTypes()) {
        typeIds.insert(t, next);
        idTypes.insert(next++, t);
    }
    QMap<GKColumn*, int> columnIds;
    QMap<int, GKColumn*> idColumns;
    next = 1;
    for (GKColumn* c : model->getColumns()) {
        columnIds.insert(c, next);
        idColumns.insert(next++, c);
    }
    stream.setTypeIdMap(typeIds);
    stream.setIdTypeMap(idTypes);
    stream.setColumnIdMap(columnIds);
    stream.setIdColumnMap(idColumns);
}

/// The object's record, written to a stream that prepare(stream) sets up first.
template <typename Prepare> QByteArray writeRecord(GKObject* object, Prepare prepare)
{
    QByteArray data;
    GKDataStream out(&data, QIODevice::WriteOnly);
    prepare(out);
    object->store(out);
    return data;
}

/// Records every type's current version in the stream, with the given versions in place of some.
inline void setTypeVersions(
    GKDataStream& stream, GKModel* model, const QMap<QString, unsigned int>& versions = {})
{
    for (GKType* t : model->getTypes())
        stream.setTypeVersion(t, versions.value(t->getName(), t->getVersion()));
}

/// A project stream of the model over the data, at the current type versions with the given exceptions.
/// References resolve to the objects of the model's catalog.
inline void prepareModelStream(
    GKDataStream& stream, GKModel* model, const QMap<QString, unsigned int>& versions = {})
{
    setHeaderTables(stream, model);
    setTypeVersions(stream, model, versions);
    stream.setSearchRestoredObjectsInCatalog(true);
}

/// Writes the object's record and reads it into target, both in the model's stream setup; true when the
/// read ended at the record's end without a fault.
inline bool recordRoundTrip(
    GKObject* object, GKObject* target, GKModel* model, const QMap<QString, unsigned int>& versions = {})
{
    const QByteArray data
        = writeRecord(object, [&](GKDataStream& out) { prepareModelStream(out, model, versions); });
    GKDataStream in(data);
    prepareModelStream(in, model, versions);
    target->restore(in);
    return in.status() == QDataStream::Ok && in.atEnd();
}
