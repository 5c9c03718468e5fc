#pragma once
// Helpers shared by the control records: counted lists read defensively, reference lists written, and
// the look-up of a record's model and node. Internal to the kernel library.

#include "kernel/control/GKControlPlan.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/network/GKNode.h"
#include "kernel/storage/GKDataStream.h"

#include <QVector>

namespace GKControlStream {

/// Reads a 32-bit count; false, with the stream marked damaged, when that many items of at least
/// itemBytes bytes each cannot follow.
inline bool readCount(GKDataStream& stream, qint32& count, qint64 itemBytes)
{
    count = 0;
    stream >> count;
    return stream.status() == QDataStream::Ok && stream.checkCount(count, itemBytes);
}

/// Writes each object as a plain reference, then the end-of-list mark.
template <typename T> void writeReferences(GKDataStream& stream, const QVector<T*>& objects)
{
    for (T* object : objects)
        stream.storeReference(object, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

/// An id read in a merge takes the id its object got in the open model.
inline unsigned int readId(GKDataStream& stream)
{
    return stream.restoreId(stream.getMode() == GKDataStream::eMergeMode);
}

} // namespace GKControlStream

namespace GKControlModel {

/// The model of the plan holding a record, or null for a record outside any plan.
inline GKModel* modelOf(const GKControlPlan* plan)
{
    return plan ? plan->getModel() : nullptr;
}

/// The node of the model with that id, or null when the id names no node.
inline GKNode* nodeOf(const GKControlPlan* plan, unsigned int nodeId)
{
    GKModel* model = modelOf(plan);
    return model ? dynamic_cast<GKNode*>(model->getCatalog().find(nodeId)) : nullptr;
}

} // namespace GKControlModel
