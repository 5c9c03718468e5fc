#include "simlibs/signalplans/network/CtrlNetwork.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/network/CtrlNode.h"
#include "simlibs/signalplans/network/NetMetering.h"

#include <memory>

CtrlNetwork::CtrlNetwork(const QString& networkName)
    : name(networkName)
    , junctions(nullptr)
{
}

CtrlNetwork::~CtrlNetwork()
{
    if (junctions) {
        junctions->DeepClear();
        delete junctions;
    }
    for (auto& entry : meterings)
        delete entry.second;
}

int CtrlNetwork::SetNetwork(const QVector<CtrlNodeInput>& nodes, bool hybrid)
{
    if (junctions) {
        junctions->DeepClear();
        delete junctions;
        junctions = nullptr;
        externalIds.clear();
    }
    junctions = CtrlNew<GITList>();
    for (const CtrlNodeInput& node : nodes) {
        const short mode = hybrid ? node.behaviourMode : -1;
        std::unique_ptr<CtrlNode> junction(CtrlNew<CtrlNode>(node.id, node.name, node.externalId));
        junction->SetSignalsGroups(node, mode);
        junctions->Add(junction.release());
    }
    return 0;
}

CtrlNode* CtrlNetwork::GetNode(int junctionId) const
{
    if (!junctions)
        return nullptr;
    for (RAZeziObject* object : junctions->GetItems()) {
        auto* junction = static_cast<CtrlNode*>(object);
        if (junction->GetIdentNode() == junctionId)
            return junction;
    }
    return nullptr;
}

int CtrlNetwork::GetIdNode(int position) const
{
    if (position < 0 || position >= GetNumberJunctions())
        return -2007;
    return static_cast<CtrlNode*>(junctions->Item(static_cast<unsigned int>(position)))->GetIdentNode();
}

QString CtrlNetwork::GetNameNode(int junctionId) const
{
    const CtrlNode* junction = GetNode(junctionId);
    return junction ? junction->GetNameNode() : QString();
}

int CtrlNetwork::UnknownJunction(int junctionId) const
{
    return CtrlWarning(-2007, QString::fromLatin1(CtrlMessages::unknownJunction).arg(junctionId));
}

int CtrlNetwork::GetNumberSignalGroups(int junctionId) const
{
    const CtrlNode* junction = GetNode(junctionId);
    return junction ? junction->GetNbSignalsGroup() : UnknownJunction(junctionId);
}

QString CtrlNetwork::GetLogicalNameofSignalGroup(int junctionId, int signalGroup) const
{
    const CtrlNode* junction = GetNode(junctionId);
    if (!junction) {
        UnknownJunction(junctionId);
        return QString();
    }
    return junction->GetLogicalNameofSignalGroup(signalGroup);
}

int CtrlNetwork::GetIdofSignalGroup(int junctionId, const QString& groupName) const
{
    const CtrlNode* junction = GetNode(junctionId);
    return junction ? junction->GetIdofSignalGroup(groupName) : UnknownJunction(junctionId);
}

int CtrlNetwork::GetNumberCnxaofSignalGroup(int junctionId, int signalGroup) const
{
    const CtrlNode* junction = GetNode(junctionId);
    return junction ? junction->GetNumberCnxaofSignalGroup(signalGroup) : UnknownJunction(junctionId);
}

int CtrlNetwork::GetFromToofCnxasofSignalGroup(
    int junctionId, int signalGroup, int index, int* origin, int* destination) const
{
    const CtrlNode* junction = GetNode(junctionId);
    if (!junction)
        return UnknownJunction(junctionId);
    return junction->GetFromToofCnxasofSignalGroup(signalGroup, index, origin, destination);
}

int CtrlNetwork::GetIdFromExternalId(const QString& externalId)
{
    if (externalIds.isEmpty() && junctions) {
        // From the head of the list, which runs in reverse node order: the first node given wins.
        for (RAZeziObject* object : junctions->GetItems()) {
            const auto* junction = static_cast<CtrlNode*>(object);
            externalIds[junction->GetExternalId()] = junction->GetIdentNode();
        }
    }
    auto found = externalIds.constFind(externalId);
    return found == externalIds.constEnd() ? -2007 : found.value();
}

int CtrlNetwork::addMetering(
    const CtrlMeteringInput& metering, int arcId, double distance, void* kernelMetering)
{
    const auto type = static_cast<unsigned char>(metering.type + 1);
    const double stopLength = 0.5 * metering.length;
    NetMetering* record = nullptr;
    if (metering.type == 1) {
        record = CtrlNew<NetMetering>(arcId, metering.id, metering.name, distance, type, stopLength,
            static_cast<unsigned char>(metering.vehFlow));
    } else if (metering.type == 3) {
        record = CtrlNew<NetMeteringAlinea>(arcId, metering.id, metering.name, distance, type, stopLength,
            static_cast<unsigned char>(metering.vehFlow), metering.rampDetectors,
            metering.downstreamDetectors);
    } else {
        record = CtrlNew<NetMetering>(arcId, metering.id, metering.name, distance, type, stopLength, 0);
    }
    record->setKernelMeterning(kernelMetering);
    NetMetering*& slot = meterings[metering.id];
    delete slot;
    slot = record;
    return 0;
}

int CtrlNetwork::GetPropertyMeterings(
    int position, int* id, QString* meteringName, double* distance, int* arcId) const
{
    if (position < 0 || position >= GetNumberMeterings())
        return CtrlWarning(-2008, QString::fromLatin1(CtrlMessages::unknownMetering).arg(position));
    auto it = meterings.begin();
    std::advance(it, position);
    const NetMetering* metering = it->second;
    if (id)
        *id = metering->GetId();
    if (meteringName)
        *meteringName = metering->GetName();
    if (distance)
        *distance = metering->GetDistance() - 1.0;
    if (arcId)
        *arcId = metering->GetIdArcPertains();
    return 0;
}

NetMetering* CtrlNetwork::GetMetering(int id) const
{
    auto found = meterings.find(id);
    return found == meterings.end() ? nullptr : found->second;
}

int CtrlNetwork::GetTypeMetering(int id) const
{
    const NetMetering* metering = GetMetering(id);
    return metering ? metering->GetType() : 0;
}

double CtrlNetwork::GetDistanceMetering(int id) const
{
    const NetMetering* metering = GetMetering(id);
    return metering ? metering->GetDistance() : -1.0;
}

double CtrlNetwork::GetLengthMetering(int id) const
{
    const NetMetering* metering = GetMetering(id);
    return metering ? metering->GetLength4VehSem() : -1.0;
}

QString CtrlNetwork::GetNameMetering(int id) const
{
    const NetMetering* metering = GetMetering(id);
    return metering ? metering->GetName() : QString();
}

int CtrlNetwork::GetPlatoonLenghtFlowMetering(int id) const
{
    const NetMetering* metering = GetMetering(id);
    return metering ? metering->GetPlatoonLenght() : -1;
}

int CtrlNetwork::GetIdMetering(int arcId) const
{
    for (const auto& entry : meterings) {
        if (entry.second->GetIdArcPertains() == arcId)
            return entry.first;
    }
    return 0;
}

int CtrlNetwork::GetIdMetering(int arcId, double distance) const
{
    for (const auto& entry : meterings) {
        const double d = entry.second->GetDistance();
        if (entry.second->GetIdArcPertains() == arcId && distance - 0.1 < d && d < distance + 0.1)
            return entry.first;
    }
    return 0;
}
