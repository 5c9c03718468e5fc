#pragma once
// A junction of the control network: one signal group per signal of its node.

#include "simlibs/signalplans/network/ControlBaseObject.h"
#include "simlibs/signalplans/network/CtrlSignalGroup.h"

#include <QString>

#include <vector>

struct CtrlNodeInput;

class SIGNALPLANS_EXPORT CtrlNode : public ControlBaseObject
{
public:
    CtrlNode(int id, const QString& name, const QString& externalId);
    CtrlNode(const CtrlNode&) = delete;
    CtrlNode& operator=(const CtrlNode&) = delete;
    ~CtrlNode() override;

    /// Builds the signal groups and marks the shared lane entities; returns 0. A node whose signals
    /// exceed what the records hold is reported (-2024) and gets no signal group, so it stays
    /// uncontrolled.
    int SetSignalsGroups(const CtrlNodeInput& node, short mode);

    int GetIdentNode() const { return id; }
    const QString& GetNameNode() const { return name; }
    const QString& GetExternalId() const { return externalId; }
    int GetNbSignalsGroup() const { return static_cast<int>(signalGroups.size()); }
    /// Unchecked index from 0.
    CtrlSignalGroup* GetSignalGroup(int index) { return &signalGroups[index]; }
    const CtrlSignalGroup* GetSignalGroup(int index) const { return &signalGroups[index]; }

    // By signal group id, 1 to count; -2002 with a warning outside it.
    int GetNumberCnxaofSignalGroup(int signalGroup) const;
    QString GetLogicalNameofSignalGroup(int signalGroup) const;
    int GetIdofSignalGroup(const QString& name) const;
    int GetFromToofCnxasofSignalGroup(int signalGroup, int index, int* origin, int* destination) const;

private:
    bool ValidSignalGroup(int signalGroup) const;
    int UnknownSignalGroup(const QString& which) const;

    int id;
    QString name;
    QString externalId;
    std::vector<CtrlSignalGroup> signalGroups;
};
