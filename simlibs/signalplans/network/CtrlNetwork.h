#pragma once
// The control library's picture of the controlled network: junctions, signal groups, connections,
// lane entities and meterings, numbered the way the running simulator numbers arcs and lanes.

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/network/ControlBaseObject.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <map>

class CtrlNode;
class NetMetering;
struct CtrlMeteringInput;
struct CtrlNodeInput;

class SIGNALPLANS_EXPORT CtrlNetwork : public ControlBaseObject
{
public:
    explicit CtrlNetwork(const QString& name);
    CtrlNetwork(const CtrlNetwork&) = delete;
    CtrlNetwork& operator=(const CtrlNetwork&) = delete;
    ~CtrlNetwork() override;

    /// Builds one junction per node, each inserted at the head of the junction list (so the list
    /// runs in reverse order of the nodes). Returns 0.
    int SetNetwork(const QVector<CtrlNodeInput>& nodes, bool hybrid);
    int SetNetwork() { return 0; }

    const QString& GetName() const { return name; }
    /// Null until the network is built.
    GITList* GetListNodes() const { return junctions; }
    int GetNumberJunctions() const { return junctions ? static_cast<int>(junctions->Size()) : 0; }
    const std::map<int, NetMetering*>& GetListMet() const { return meterings; }
    int GetNumberMeterings() const { return static_cast<int>(meterings.size()); }

    /// The first junction from the head of the list with that id; null if none.
    CtrlNode* GetNode(int junctionId) const;
    /// The id of the junction at that position from the head; -2007 beyond the list.
    int GetIdNode(int position) const;
    QString GetNameNode(int junctionId) const;
    int GetNumberSignalGroups(int junctionId) const;
    QString GetLogicalNameofSignalGroup(int junctionId, int signalGroup) const;
    int GetIdofSignalGroup(int junctionId, const QString& name) const;
    int GetNumberCnxaofSignalGroup(int junctionId, int signalGroup) const;
    int GetFromToofCnxasofSignalGroup(
        int junctionId, int signalGroup, int index, int* origin, int* destination) const;
    /// The junction whose external id this is (the first given to `SetNetwork` wins); -2007 if none.
    int GetIdFromExternalId(const QString& externalId);

    /// Adds a metering standing on the arc at that distance; an id already present is replaced.
    int addMetering(
        const CtrlMeteringInput& metering, int arcId, double distance, void* kernelMetering = nullptr);
    /// The metering at that position in ascending id: its id, name, distance − 1.0 and arc.
    int GetPropertyMeterings(int position, int* id, QString* name, double* distance, int* arcId) const;
    int GetTypeMetering(int id) const;
    double GetDistanceMetering(int id) const;
    double GetLengthMetering(int id) const;
    QString GetNameMetering(int id) const;
    int GetPlatoonLenghtFlowMetering(int id) const;
    /// The first metering, in ascending id, on the arc; 0 if none.
    int GetIdMetering(int arcId) const;
    /// The first metering on the arc strictly within 0.1 of the distance; 0 if none.
    int GetIdMetering(int arcId, double distance) const;
    NetMetering* GetMetering(int id) const;

private:
    int UnknownJunction(int junctionId) const;

    QString name;
    GITList* junctions;
    std::map<int, NetMetering*> meterings;
    QMap<QString, int> externalIds;
};
