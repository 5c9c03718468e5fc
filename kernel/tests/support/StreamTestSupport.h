#pragma once
// Binary streams set up as a project header sets them up, and records written through them.

#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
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
