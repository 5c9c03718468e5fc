#pragma once
// A centroid's link to one section or node, in one direction, with the share of the centroid's trips on it.

#include "kernel/core/GKObjectConnection.h"
#include "kernel/vrxkernel_export.h"

class GKCentroid;

class VRXKERNEL_EXPORT GKCenConnection : public GKObjectConnection
{
public:
    GKCenConnection();
    GKCenConnection(const GKCenConnection& other);
    GKCenConnection& operator=(const GKCenConnection& other);
    ~GKCenConnection() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// A new connection leads from the centroid into the network and has no cost function.
    void init() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    /// Same direction and same connected object.
    bool operator==(const GKCenConnection& other) const;

    /// Percent of the centroid's trips.
    float getPercentage() const { return percentage; }
    void setPercentage(float value) { percentage = value; }

    /// Plan length between the centroid and the connected section's end (or node).
    double getLength2D(const GKCentroid* centroid) const;

    static GKColumn* vdfAtt;

private:
    float percentage;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKCenConnectionFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKCenConnectionInitType(GKModel* model, GKType* type);
