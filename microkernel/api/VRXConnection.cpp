// The object-model connection of a run: the replication, the simulation order and the policy
// requests of extensions.

#include "microkernel/api/QKIApi.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKSimulationEvent.h"

#include <QDebug>
#include <QMap>

namespace {

struct Connection
{
    GKReplication* replication = nullptr;
    int order = 0;
    int value = -1;
    /// Requested states: 0 inactive, 1 activation requested, 2 active, 3 deactivation requested.
    QMap<GKSimulationEvent*, int> requests;
    /// Policies the host started (2) or stopped (0) itself.
    QMap<GKSimulationEvent*, int> marks;
};

Connection& connection()
{
    static Connection state;
    return state;
}

GKSimulationEvent* simulationEvent(unsigned int id)
{
    GKReplication* replication = connection().replication;
    if (!replication || !replication->getModel())
        return nullptr;
    return dynamic_cast<GKSimulationEvent*>(replication->getModel()->getCatalog().find(id));
}

} // namespace

GKReplication* VRXConnSetReplication(GKReplication* replication)
{
    Connection& state = connection();
    state.replication = replication;
    state.order = 0;
    state.value = -1;
    return replication;
}

GKReplication* VRXConnGetReplication()
{
    return connection().replication;
}

int VRXConnGetReplicationId()
{
    const GKReplication* replication = connection().replication;
    return replication ? static_cast<int>(replication->getId()) : 0;
}

int VRXConnGetExperimentId()
{
    const GKReplication* replication = connection().replication;
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    return experiment ? static_cast<int>(experiment->getId()) : 0;
}

int VRXConnGetScenarioId()
{
    const GKReplication* replication = connection().replication;
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    const GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    return scenario ? static_cast<int>(scenario->getId()) : 0;
}

void VRXConnEnableVehiclesInBatch(bool enable)
{
    if (GKReplication* replication = connection().replication)
        replication->enableVehiclesInBatch(enable);
}

int VRXSetSimulationOrder(int order, int value)
{
    connection().order = order;
    connection().value = value;
    return order;
}

int VRXGetSimulationOrder(int* value)
{
    if (value)
        *value = connection().value;
    return connection().order;
}

void VRXConnInitPolicies()
{
    connection().requests.clear();
    connection().marks.clear();
}

QMap<GKSimulationEvent*, int>* VRXConnGetPolicies()
{
    return &connection().requests;
}

void VRXConnActivatePolicy(unsigned int id)
{
    GKSimulationEvent* event = simulationEvent(id);
    if (!event) {
        qDebug("VRXConnActivatePolicy NULL OBJECT");
        return;
    }
    QMap<GKSimulationEvent*, int>& requests = connection().requests;
    if (!requests.contains(event) || requests.value(event) == 0)
        requests.insert(event, 1);
}

void VRXConnDeactivatePolicy(unsigned int id)
{
    GKSimulationEvent* event = simulationEvent(id);
    if (!event) {
        qDebug("VRXConnDeactivatePolicy NULL OBJECT");
        return;
    }
    QMap<GKSimulationEvent*, int>& requests = connection().requests;
    if (requests.value(event, -1) == 2)
        requests.insert(event, 3);
}

void VRXConnMarkActivatePolicy(unsigned int id, bool active)
{
    if (GKSimulationEvent* event = simulationEvent(id))
        connection().marks.insert(event, active ? 2 : 0);
}

bool VRXConnIsPolicyActive(unsigned int id)
{
    GKSimulationEvent* event = simulationEvent(id);
    if (!event)
        return false;
    const Connection& state = connection();
    if (state.requests.contains(event))
        return state.requests.value(event) == 2;
    return state.marks.value(event, 0) == 2;
}
