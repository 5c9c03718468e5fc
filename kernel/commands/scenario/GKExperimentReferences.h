#pragma once
// What the experiments of a model hold of one object a deletion takes away (its arrival type, a policy, the
// warm-up demand, the shares and reaction times of a vehicle type, the O/D parameters of a centroid, the
// user function and past-cost replication): taken
// out by the deletion and put back as they were by its undo.

#include "kernel/scenario/GKExperiment.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QVector>

class GKColumn;
class GKModel;
class GKObject;

class VRXKERNEL_EXPORT GKExperimentReferences
{
public:
    /// Finds every experiment of the model that names the object.
    void record(GKModel* model, GKObject* object);
    void remove();
    void restore();
    bool isEmpty() const { return entries.isEmpty(); }

private:
    struct Entry
    {
        GKExperiment* experiment = nullptr;
        bool arrival = false;
        GKExperiment::GKArrivalType arrivalType = GKExperiment::eArrivalOfTheExperiment;
        bool policy = false;
        QVector<GKPolicy*> policies;
        bool warmupDemand = false;
        // Per share map (in the experiment's order), the vehicle type's value where it has one.
        QMap<int, float> shares;
        bool reactionTimes = false;
        QVector<GKVehicleReactionTimes> reactionTimeList;
        bool odParameters = false;
        QVector<GKExperimentODParameters> odParameterList;
        // Object columns (user function, past-cost replication) that hold the object.
        QVector<GKColumn*> objectColumns;
    };

    GKObject* object = nullptr;
    QVector<Entry> entries;
};
