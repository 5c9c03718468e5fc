#pragma once
// A sub-network: an area of the model with scenarios, centroid configurations and demand of its own; a
// hand-picked list of sections may decide what belongs to it instead of the outline.

#include "kernel/geometry/GKPolygon.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class VRXKERNEL_EXPORT GKProblemNet : public GKPolygon
{
public:
    /// Drawn in red.
    GKProblemNet();
    ~GKProblemNet() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// The selected vertices while at least three points remain, else the whole sub-network.
    GKObjectDelCmd* getDelCmd() override;
    /// A sub-network is not moved.
    void translate(const GKPoint& offset) override;
    /// By the manual sections while the manual flag is set, else by the outline.
    QSet<GKGeoObject*> classifyObjects(GKObjectsClassification mode, GKLayer* layer) override;
    bool isNodeInside(GKNode* node) override;

    const QVector<unsigned int>& getManualSections() const { return manualSections; }
    void setManualSections(const QVector<unsigned int>& value) { manualSections = value; }
    /// Ids already listed are not added again.
    void addManualSection(unsigned int id);
    void removeManualSection(unsigned int id);
    bool containsManualSection(unsigned int id) const { return manualSections.contains(id); }
    void useManualSections(bool value) { manual = value; }
    bool usingManualSections() const { return manual; }

    /// Counts the sections, the nodes with more than one turning and all nodes the sub-network selects.
    void count();
    unsigned int getNbSections() const { return nbSections; }
    unsigned int getNbNodes() const { return nbNodes; }
    unsigned int getNbAllNodes() const { return nbAllNodes; }

private:
    unsigned int nbSections;
    unsigned int nbNodes;
    unsigned int nbAllNodes;
    bool manual;
    QVector<unsigned int> manualSections;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKProblemNetFactory(GKModel* model, GKType* type);
