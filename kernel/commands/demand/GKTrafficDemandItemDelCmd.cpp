#include "kernel/commands/demand/GKTrafficDemandItemDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKTrafficDemandItem.h"

GKTrafficDemandItemDelCmd::GKTrafficDemandItemDelCmd() = default;
GKTrafficDemandItemDelCmd::~GKTrafficDemandItemDelCmd() = default;

bool GKTrafficDemandItemDelCmd::init(GKObject* object)
{
    entries.clear();
    auto* item = dynamic_cast<GKTrafficDemandItem*>(object);
    if (!item || !GKObjectDelCmd::init(object))
        return false;
    GKModel* model = item->getModel();
    GKType* demandType = model ? model->getType(QStringLiteral("GKTrafficDemand")) : nullptr;
    if (!demandType)
        return true;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(demandType)) {
        for (GKObject* candidate : *objects) {
            auto* demand = dynamic_cast<GKTrafficDemand*>(candidate);
            if (!demand)
                continue;
            for (const GKScheduleDemandItem& entry : demand->getSchedule(item))
                entries.append(qMakePair(demand, entry));
        }
    }
    return true;
}

void GKTrafficDemandItemDelCmd::doit()
{
    GKObjectDelCmd::doit();
    for (const auto& entry : entries)
        entry.first->removeFromSchedule(entry.second);
}

void GKTrafficDemandItemDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    for (const auto& entry : entries)
        entry.first->addToSchedule(entry.second);
}
