#pragma once
// The values of one main section in a traffic state: entrance flow, keep-flow percentage and its turnings.

#include "kernel/vrxkernel_export.h"

#include <QMap>

class GKDataStream;
class GKSection;

/// One turning of a traffic-state item; -1 marks a value never given.
class VRXKERNEL_EXPORT GKTrafficStateItemTurning
{
public:
    float percentage = -1.0f;
    float exitFlow = -1.0f;
};

class VRXKERNEL_EXPORT GKTrafficStateItem
{
public:
    typedef QMap<GKSection*, GKTrafficStateItemTurning> Turnings;

    float getEntranceFlow() const { return entranceFlow; }
    void setEntranceFlow(float value) { entranceFlow = value; }
    float getKeepFlowPercentage() const { return keepFlowPercentage; }
    void setKeepFlowPercentage(float value) { keepFlowPercentage = value; }

    const Turnings& getAllTurningPercentages() const { return turnings; }
    /// -1 when the destination has no entry.
    float getTurningPercentage(GKSection* destination) const;
    /// Nothing for a null destination.
    void setTurningPercentage(GKSection* destination, float value);
    void removeTurningPercentage(GKSection* destination);
    float getExitFlow(GKSection* destination) const;
    void setExitFlow(GKSection* destination, float value);
    /// Sum of the defined percentages (or exit flows); -1 when none is defined.
    float getTotalTurningPercentage() const;
    float getTotalExitFlow() const;
    void clearTurningPercentages() { turnings.clear(); }
    bool usesSection(GKSection* destination) const { return turnings.contains(destination); }
    void sectionRemoved(GKSection* destination) { turnings.remove(destination); }

    void store(GKDataStream& stream) const;
    /// Turnings towards sections that do not resolve are read and dropped.
    void restore(GKDataStream& stream, bool withExitFlows);

private:
    float entranceFlow = -1.0f;
    float keepFlowPercentage = -1.0f;
    Turnings turnings;
};
