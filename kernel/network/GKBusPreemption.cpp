#include "kernel/network/GKBusPreemption.h"

#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlSupport.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/storage/GKDataStream.h"

namespace {
template <typename List, typename T> bool addOnce(List& list, const T& value)
{
    if (list.contains(value))
        return false;
    list.append(value);
    return true;
}

template <typename List, typename T> bool removeFirst(List& list, const T& value)
{
    return list.removeOne(value);
}

void writeIds(GKDataStream& stream, const QList<unsigned int>& ids)
{
    stream << qint32(ids.size());
    for (unsigned int id : ids)
        stream.storeId(id);
}

// Taken as read; false on damaged data, keeping the ids read before it.
bool readIds(GKDataStream& stream, QList<unsigned int>& ids)
{
    qint32 count = 0;
    if (!GKControlStream::readCount(stream, count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i)
        ids.append(GKControlStream::readId(stream));
    return stream.status() == QDataStream::Ok;
}

void dropMissing(QList<unsigned int>& ids, const GKCatalog& catalog)
{
    for (auto it = ids.begin(); it != ids.end();) {
        if (catalog.find(*it))
            ++it;
        else
            it = ids.erase(it);
    }
}
} // namespace

GKBusPreemption::GKBusPreemption()
    : delayTime(0.0f)
    , inhibitTime(0.0f)
    , minimumDwellGreen(0.0f)
    , maximumDwellGreen(0.0f)
    , reserveTime(0.0f)
    , type(eAlternative)
{
}

bool GKBusPreemption::addPTLine(unsigned int id)
{
    return addOnce(lines, id);
}
bool GKBusPreemption::addDwellPhase(GKControlPhase* phase)
{
    return addOnce(dwellPhases, phase);
}
bool GKBusPreemption::addDetectorPriorityRequest(unsigned int id)
{
    return addOnce(requestDetectors, id);
}
bool GKBusPreemption::addDetectorPriorityEnd(unsigned int id)
{
    return addOnce(endDetectors, id);
}
bool GKBusPreemption::removePTLine(unsigned int id)
{
    return removeFirst(lines, id);
}
bool GKBusPreemption::removeDwellPhase(GKControlPhase* phase)
{
    return removeFirst(dwellPhases, phase);
}
bool GKBusPreemption::removeDetectorPriorityRequest(unsigned int id)
{
    return removeFirst(requestDetectors, id);
}
bool GKBusPreemption::removeDetectorPriorityEnd(unsigned int id)
{
    return removeFirst(endDetectors, id);
}

GKBusPreemption* GKBusPreemption::clone() const
{
    auto* copy = new GKBusPreemption();
    for (unsigned int id : lines)
        copy->addPTLine(id);
    for (GKControlPhase* phase : dwellPhases)
        copy->addDwellPhase(phase);
    for (unsigned int id : requestDetectors)
        copy->addDetectorPriorityRequest(id);
    for (unsigned int id : endDetectors)
        copy->addDetectorPriorityEnd(id);
    copy->delayTime = delayTime;
    copy->inhibitTime = inhibitTime;
    copy->minimumDwellGreen = minimumDwellGreen;
    copy->maximumDwellGreen = maximumDwellGreen;
    copy->reserveTime = reserveTime;
    copy->type = type;
    return copy;
}

void GKBusPreemption::store(GKDataStream& stream, GKControlPlan*) const
{
    writeIds(stream, lines);
    stream << qint32(dwellPhases.size());
    for (GKControlPhase* phase : dwellPhases)
        stream.storeId(phase ? phase->getId() : 0u);
    writeIds(stream, requestDetectors);
    writeIds(stream, endDetectors);
    stream << delayTime << inhibitTime << minimumDwellGreen << maximumDwellGreen << reserveTime
           << qint8(type);
}

void GKBusPreemption::restore(GKDataStream& stream, GKControlPlan*, GKControlJunction* junction)
{
    if (!readIds(stream, lines))
        return;
    qint32 count = 0;
    if (!GKControlStream::readCount(stream, count, 4))
        return;
    for (qint32 i = 0; i < count; ++i) {
        const unsigned int id = GKControlStream::readId(stream);
        if (GKControlPhase* phase = junction ? junction->getPhaseById(id) : nullptr)
            addDwellPhase(phase);
    }
    if (!readIds(stream, requestDetectors) || !readIds(stream, endDetectors))
        return;
    qint8 kind = 0;
    stream >> delayTime >> inhibitTime >> minimumDwellGreen >> maximumDwellGreen >> reserveTime >> kind;
    type = GKBusPreemptionType(kind);
}

void GKBusPreemption::postRestore(GKModel* model)
{
    if (!model)
        return;
    const GKCatalog& catalog = model->getCatalog();
    dropMissing(lines, catalog);
    dropMissing(requestDetectors, catalog);
    dropMissing(endDetectors, catalog);
}
