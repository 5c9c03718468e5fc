#include "kernel/scenario/GKTrafficStateItem.h"

#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

namespace {

// Undefined values (negative) are left out; -1 only when nothing is defined.
template <typename Value> float definedTotal(const GKTrafficStateItem::Turnings& turnings, Value value)
{
    float total = -1.0f;
    for (const GKTrafficStateItemTurning& turning : turnings) {
        const float v = value(turning);
        if (v >= 0.0f)
            total = (total < 0.0f ? 0.0f : total) + v;
    }
    return total;
}

} // namespace

float GKTrafficStateItem::getTurningPercentage(GKSection* destination) const
{
    auto found = turnings.constFind(destination);
    return found == turnings.constEnd() ? -1.0f : found->percentage;
}

void GKTrafficStateItem::setTurningPercentage(GKSection* destination, float value)
{
    if (destination)
        turnings[destination].percentage = value;
}

void GKTrafficStateItem::removeTurningPercentage(GKSection* destination)
{
    if (destination)
        turnings.remove(destination);
}

float GKTrafficStateItem::getExitFlow(GKSection* destination) const
{
    auto found = turnings.constFind(destination);
    return found == turnings.constEnd() ? -1.0f : found->exitFlow;
}

void GKTrafficStateItem::setExitFlow(GKSection* destination, float value)
{
    if (destination)
        turnings[destination].exitFlow = value;
}

float GKTrafficStateItem::getTotalTurningPercentage() const
{
    return definedTotal(turnings, [](const GKTrafficStateItemTurning& t) { return t.percentage; });
}

float GKTrafficStateItem::getTotalExitFlow() const
{
    return definedTotal(turnings, [](const GKTrafficStateItemTurning& t) { return t.exitFlow; });
}

void GKTrafficStateItem::store(GKDataStream& stream) const
{
    stream << keepFlowPercentage << entranceFlow;
    for (auto it = turnings.constBegin(); it != turnings.constEnd(); ++it) {
        stream.storeReference(it.key(), GKDataStream::eReferencedObject);
        stream << it->percentage << it->exitFlow;
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKTrafficStateItem::restore(GKDataStream& stream, bool withExitFlows)
{
    stream >> keepFlowPercentage >> entranceFlow;
    GKReadReferenceEntries(stream, [this, &stream, withExitFlows](GKObject* object) {
        GKTrafficStateItemTurning turning;
        stream >> turning.percentage;
        if (withExitFlows)
            stream >> turning.exitFlow;
        if (auto* section = GKValidReferenceAs<GKSection>(stream, object))
            turnings.insert(section, turning);
    });
}
