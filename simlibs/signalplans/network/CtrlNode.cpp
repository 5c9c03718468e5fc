#include "simlibs/signalplans/network/CtrlNode.h"

#include "simlibs/basecontainers/GITHashTable.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/network/NetMetering.h"

CtrlNode::CtrlNode(int value, const QString& nodeName, const QString& external)
    : id(value)
    , name(nodeName)
    , externalId(external)
{
}

CtrlNode::~CtrlNode() = default;

int CtrlNode::SetSignalsGroups(const CtrlNodeInput& node, short mode)
{
    const CInterface* ci = CInterface::getCInterface();
    signalGroups.clear();
    QString beyondLimits;
    if (node.nodeSignals.size() > 65535) {
        beyondLimits = QStringLiteral("%1 signals").arg(node.nodeSignals.size());
    } else {
        signalGroups.resize(static_cast<size_t>(node.nodeSignals.size()));
        for (int k = 0; k < node.nodeSignals.size() && beyondLimits.isEmpty(); ++k) {
            const CtrlSignalInput& signal = node.nodeSignals[k];
            CtrlSignalGroup& group = signalGroups[static_cast<size_t>(k)];
            group.SetId(static_cast<int>(node.signalPos(signal.id)));
            group.SetName(signal.name);
            group.SetCnxas(node, signal, &beyondLimits);
            group.SetMode(mode);
        }
    }
    if (!beyondLimits.isEmpty()) {
        // Wrapped widths would stop the wrong lanes: the junction keeps no signal group.
        signalGroups.clear();
        if (CInterface* facade = CInterface::getCInterface())
            facade->appendError(
                -2024, QString::fromLatin1(CtrlMessages::beyondLimits).arg(id).arg(beyondLimits));
        return 0;
    }
    if (!ci)
        return 0;

    // Lanes of turnings in no signal, then the lanes each signal group stops, keyed arc x 1000 + lane.
    GITHashTable table(13);
    for (const CtrlTurningInput& turning : node.turnings) {
        const CtrlTurningArcs arcs(*ci, turning);
        if (turning.signalCount == 0) {
            for (int lane = arcs.firstLane; lane <= arcs.lastLane; ++lane) {
                const double key = arcs.origin * 1000.0 + lane;
                if (!table.Get(key))
                    table.Add(key, new EntitatsAfectadesTemp(lane, arcs.origin, -1, -1));
            }
        } else if (turning.signalCount > 1) {
            CtrlSetError(-2016,
                QString::fromLatin1(CtrlMessages::turningInTwoGroups)
                    .arg(arcs.origin)
                    .arg(arcs.destination)
                    .arg(id));
        }
    }
    for (size_t k = 0; k < signalGroups.size(); ++k) {
        CtrlSignalGroup& group = signalGroups[k];
        for (int m = 0; m < group.GetNbEntities(); ++m) {
            const double key = group.GetIdArc(m) * 1000.0 + group.GetIdEntity(m);
            if (auto* entry = static_cast<EntitatsAfectadesTemp*>(table.Get(key))) {
                group.SetEntityShared(m);
                if (entry->signalGroup != -1)
                    signalGroups[static_cast<size_t>(entry->signalGroup)].SetEntityShared(entry->entity);
            } else {
                table.Add(key,
                    new EntitatsAfectadesTemp(
                        group.GetIdEntity(m), group.GetIdArc(m), static_cast<int>(k), m));
            }
        }
    }
    table.DeepClear();
    return 0;
}

bool CtrlNode::ValidSignalGroup(int signalGroup) const
{
    return signalGroup >= 1 && signalGroup <= GetNbSignalsGroup();
}

int CtrlNode::UnknownSignalGroup(const QString& which) const
{
    return CtrlWarning(-2002, QString::fromLatin1(CtrlMessages::unknownSignalGroup).arg(which).arg(id));
}

int CtrlNode::GetNumberCnxaofSignalGroup(int signalGroup) const
{
    if (!ValidSignalGroup(signalGroup))
        return UnknownSignalGroup(QString::number(signalGroup));
    return GetSignalGroup(signalGroup - 1)->GetNbCnxa();
}

QString CtrlNode::GetLogicalNameofSignalGroup(int signalGroup) const
{
    if (!ValidSignalGroup(signalGroup)) {
        UnknownSignalGroup(QString::number(signalGroup));
        return QString();
    }
    return GetSignalGroup(signalGroup - 1)->GetName();
}

int CtrlNode::GetIdofSignalGroup(const QString& groupName) const
{
    for (const CtrlSignalGroup& group : signalGroups) {
        if (group.GetName() == groupName)
            return group.GetId();
    }
    return UnknownSignalGroup(groupName);
}

int CtrlNode::GetFromToofCnxasofSignalGroup(int signalGroup, int index, int* origin, int* destination) const
{
    if (!ValidSignalGroup(signalGroup))
        return UnknownSignalGroup(QString::number(signalGroup));
    return GetSignalGroup(signalGroup - 1)->GetFromToofCnxasofSignalGroup(index, origin, destination);
}
