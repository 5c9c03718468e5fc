#pragma once
// The run object of one microscopic simulation: creates the kernel connection of the run, keeps the
// kernel ids of every section part, the cut polylines of the sections and the set of simulated
// objects, and prepares the kernel's network and demand for a replication.

#include "kernel/geometry/GKPoints.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QVector>

#include <map>
#include <memory>

class GKBezierCurve;
class GKGeoObject;
class GKModel;
class GKReplication;
class GKSection;
class GTulvexModule;
class GVemoraConnection;
class YXKSection;

class VEMORAMICRO_EXPORT GVemoraSimulatorPrivate
{
public:
    /// The plug-in's module, null when the plug-in object is absent.
    static GTulvexModule* gm;

    GVemoraSimulatorPrivate();
    ~GVemoraSimulatorPrivate();
    GVemoraSimulatorPrivate(const GVemoraSimulatorPrivate&) = delete;
    GVemoraSimulatorPrivate& operator=(const GVemoraSimulatorPrivate&) = delete;

    /// Builds the kernel network of the replication and hands it the demand: true when the run can
    /// start. A failure is written to the model's log ("Error: Cannot Simulate").
    bool prepareVemora(GKReplication* replication);
    /// The network part of the preparation: a new connection bound to the replication, its
    /// callbacks, the kernel's build and its world box; the build's result (0 success).
    int buildNetwork(GKReplication* replication);
    /// Destroys the connection, its records and the kernel model.
    void endRun();

    GKReplication* getReplication() const { return replication; }
    GKModel* getModel() const;
    GVemoraConnection* getConnection() const { return connection.get(); }

    /// False for null; true without a sub-network; else whether the object is simulated.
    bool isOn(const GKGeoObject* object) const;
    /// The objects of the scenario's sub-network; from then on only they are simulated.
    void setSimulatedObjects(const QSet<GKGeoObject*>& objects);

    void setVemoraId(const GKSection* section, unsigned int part, unsigned int id);
    /// A negative part means the last one; the section's own id for an uncut section or a part
    /// outside the recorded ones.
    unsigned int getVemoraId(const GKSection* section, int part) const;
    /// The section's (kernel id, kernel section) pairs in part order; null when none was recorded.
    const QVector<QPair<unsigned int, YXKSection*>>* getVemoraIds(const GKSection* section) const;
    /// The model section that a kernel id was recorded for, or null.
    const GKSection* getSectionOfVemoraId(unsigned int id) const;
    void clearVemoraIds();
    /// The kernel section of every recorded id, from the kernel model.
    void buildYXKSectionMaps();

    /// The cached polyline of the curve, computed on a miss.
    const GKPoints& calculatePolyline(const GKBezierCurve* curve);
    void setPolyline(const GKBezierCurve* curve, const GKPoints& polyline);

    bool showWarnings() const { return warnings; }
    void setShowWarnings(bool value) { warnings = value; }

private:
    GKReplication* replication = nullptr;
    std::unique_ptr<GVemoraConnection> connection;
    bool restricted = false;
    QSet<const GKGeoObject*> simulated;
    QHash<const GKSection*, QVector<QPair<unsigned int, YXKSection*>>> kernelIds;
    std::map<unsigned int, const GKSection*> sectionOfKernelId;
    QHash<const GKBezierCurve*, GKPoints> polylines;
    bool warnings = true;
};
