#pragma once
// Bus pre-emption at a control junction: the lines that may ask for priority, the phases that serve them, the
// detectors that start and end a request and the times that limit it. Owned by its junction.

#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QVector>

class GKControlJunction;
class GKControlPhase;
class GKControlPlan;
class GKDataStream;
class GKModel;

class VRXKERNEL_EXPORT GKBusPreemption
{
public:
    enum GKBusPreemptionType { eAlternative = 0, eServeAll = 1 };

    GKBusPreemption();

    const QList<unsigned int>& getPTLines() const { return lines; }
    const QVector<GKControlPhase*>& getDwellPhases() const { return dwellPhases; }
    const QList<unsigned int>& getDetectorPriorityRequest() const { return requestDetectors; }
    const QList<unsigned int>& getDetectorPriorityEnd() const { return endDetectors; }

    /// Each add answers false, changing nothing, when the value is listed already.
    bool addPTLine(unsigned int id);
    bool addDwellPhase(GKControlPhase* phase);
    bool addDetectorPriorityRequest(unsigned int id);
    bool addDetectorPriorityEnd(unsigned int id);
    /// Each remove answers false when the value is not listed.
    bool removePTLine(unsigned int id);
    bool removeDwellPhase(GKControlPhase* phase);
    bool removeDetectorPriorityRequest(unsigned int id);
    bool removeDetectorPriorityEnd(unsigned int id);
    void removePTLines() { lines.clear(); }
    void removeDwellPhases() { dwellPhases.clear(); }
    void removeDetectorPriorityRequest() { requestDetectors.clear(); }
    void removeDetectorPriorityEnd() { endDetectors.clear(); }

    float getDelayTime() const { return delayTime; }
    void setDelayTime(float value) { delayTime = value; }
    float getInhibitTime() const { return inhibitTime; }
    void setInhibitTime(float value) { inhibitTime = value; }
    float getMinimumDwellGreen() const { return minimumDwellGreen; }
    void setMinimumDwellGreen(float value) { minimumDwellGreen = value; }
    float getMaximumDwellGreen() const { return maximumDwellGreen; }
    void setMaximumDwellGreen(float value) { maximumDwellGreen = value; }
    float getReserveTime() const { return reserveTime; }
    void setReserveTime(float value) { reserveTime = value; }
    GKBusPreemptionType getType() const { return type; }
    void setType(GKBusPreemptionType value) { type = value; }

    /// A copy built through the add operations (repeats dropped), on the same phase objects.
    GKBusPreemption* clone() const;
    /// Inside the junction's record: the four id lists, the five times and the type as 8 bits.
    void store(GKDataStream& stream, GKControlPlan* plan) const;
    /// Dwell phases are found among the junction's phases by id; unknown ones are skipped.
    void restore(GKDataStream& stream, GKControlPlan* plan, GKControlJunction* junction);
    /// Drops the line and detector ids that name no object of the model.
    void postRestore(GKModel* model);

private:
    QList<unsigned int> lines;
    QVector<GKControlPhase*> dwellPhases;
    QList<unsigned int> requestDetectors;
    QList<unsigned int> endDetectors;
    float delayTime;
    float inhibitTime;
    float minimumDwellGreen;
    float maximumDwellGreen;
    float reserveTime;
    GKBusPreemptionType type;
};
