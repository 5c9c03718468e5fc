#pragma once
// Undoable creation of a centroid at a point in a centroid configuration; without a configuration one is made
// and activated.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKCentroid;
class GKCentroidConfiguration;
class GKFolder;
class GKLayer;

class VRXKERNEL_EXPORT GKCentroidNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCentroidNewCmd)
public:
    GKCentroidNewCmd();
    /// Deletes the centroid, and a configuration and folder it made, while the creation is not done.
    ~GKCentroidNewCmd() override;

    void doit() override;
    void undoit() override;

    /// A null configuration asks the command to make one.
    void setData(const GKPoint& point, GKCentroidConfiguration* value);
    GKCentroid* createdObject() const { return centroid; }

private:
    GKCentroid* centroid;
    GKPoint position;
    GKCentroidConfiguration* configuration;
    bool configurationCreated;
    GKFolder* folder;
    GKFolder* folderParent;
    bool folderCreated;
    // Every folder the first run made (the folder and missing parents), the outermost first.
    QVector<GKFolder*> madeFolders;
    GKLayer* layer;
    // The model's active configuration before a made one took its place.
    GKCentroidConfiguration* previousActive;
};
