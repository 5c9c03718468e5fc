#include "microkernel/run/AssignmentLink.h"

#include "microkernel/demand/centroide.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"

#include <map>

void LinkAssignmentNetwork(YXKModel& model, const DTANetwork& network)
{
    std::map<const GKSection*, YXKSection*> kernel;
    for (const auto& entry : model.sections)
        if (entry.second->modelObject)
            kernel[entry.second->modelObject] = entry.second;
    for (const auto& entry : network.getSections()) {
        auto found = kernel.find(entry.second->getRelatedSection());
        YXKSection* own = found != kernel.end() ? found->second : nullptr;
        entry.second->setSimulatorSection(own);
        if (own)
            own->assignmentSection = entry.second;
    }
    for (const auto& entry : network.getSections())
        for (DTATurning* turning : entry.second->getTurnings()) {
            auto* from = static_cast<YXKSection*>(entry.second->getSimulatorSection());
            DTASection* to = turning->getDestination();
            auto* target = to ? static_cast<YXKSection*>(to->getSimulatorSection()) : nullptr;
            turning->setSimulatorTurning(
                from && target ? from->Obtenir_Cnxa_segons_des(target->id) : nullptr);
        }
    for (auto& entry : model.centroids) {
        const auto id = static_cast<unsigned int>(entry.first);
        DTACentroid* centroid = network.getDestCentroid(id);
        entry.second->assignmentCentroid = centroid ? centroid : network.getOriginCentroid(id);
    }
}
