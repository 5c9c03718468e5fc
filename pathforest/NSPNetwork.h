#pragma once
// Graph searched by the shortest-path engine: sections as arcs, turnings as their backward stars.

#include "pathforest/NSPNetArc.h"
#include "pathforest/NSPNetTurning.h"
#include "pathforest/pathforest_export.h"

#include <vector>

// Built by additions in any order, completed once, then only queried. Completion replaces the
// ids in the turnings by arc indices, so nothing may be added after it.
class PATHFOREST_EXPORT NSPNetwork
{
public:
    NSPNetwork();
    NSPNetwork(const NSPNetwork& other);
    NSPNetwork& operator=(const NSPNetwork& other);
    ~NSPNetwork();

    void AddSection(int id, double cost);
    void AddTurning(long fromId, long toId, double cost);
    /// Sorts arcs by id, resolves the turnings' ids to arc indices and builds the backward stars.
    void CompleteConstruction();

    /// Returns the internal index of the arc with that id, or -1.
    long InternIndexArc(long id) const;
    long GetSPNetNbSections() const;
    /// Returns the arc's id, or -1 when index is out of range.
    long GetIdArc(int index) const;
    /// Returns the arc's cost, or 0.0 when index is out of range.
    double GetCostSection(int index) const;
    /// Returns the arc record, or null when index is out of range.
    NSPNetArc* GetSPNetArcs(int index);
    /// Returns the turning at that position of the sorted turning array, or null.
    NSPNetTurning* GetSPNetTurning(int index);

protected:
    std::vector<NSPNetTurning> turnings;
    std::vector<NSPNetArc> arcs;

private:
    void CreateBackwardStar();
    bool FindIncomingTurnings(long arc, long* first, long* count) const;
};
