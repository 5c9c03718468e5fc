#pragma once
// The base of every engine that runs a dynamic assignment: run times, iteration records, the
// owned event list, pre-run checks, fallback travel times and the run log. How vehicles move is
// the engine's.

#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/network/DTANetworkSource.h"

#include <QString>
#include <QTime>

#include <memory>
#include <string>
#include <vector>

class DTAEventList;
class DTAManager;
class GKLog;
class GKModel;

class DYNASSIGN_EXPORT DTASimulator
{
public:
    struct DTAIterationTask
    {
        double dnlTime = 0.0;
        double spTime = 0.0;
        double msaTime = 0.0;
        double rgapTime = 0.0;
        int vehiclesWaitingOut = 0;
        int vehiclesInside = 0;
        int vehiclesGoneOut = 0;
    };
    using MeanWaitingTimeFunction
        = double (*)(void* data, void* section, void* turning, int vehicleTypeIndex, bool flag);

    DTASimulator();
    DTASimulator(const DTASimulator&) = delete;
    DTASimulator& operator=(const DTASimulator&) = delete;
    virtual ~DTASimulator();

    virtual void configureDTAObjects() = 0;
    virtual bool canSimulate() const;
    virtual void initOneShotDTASimulation();
    virtual void initIterativeDTASimulation(unsigned int maxIterations, double rgap);
    virtual void configureIteration(int iteration) = 0;
    virtual void postIter() = 0;
    virtual void initIterDTA(unsigned int iteration, bool repeat, bool last);
    virtual void simulateStepOneShot() = 0;
    virtual double getTime() const = 0;
    virtual bool isStationary() const = 0;
    virtual double getTimeSta() const = 0;
    virtual bool canFinishIterativeDTA(unsigned int iteration) const;
    virtual bool canFinishNetworkLoadingDTA() const = 0;
    virtual void dynamicalRouteChange() = 0;
    virtual int getNumberVehicles() const = 0;

    /// The replication's network, demand and times the run is built from.
    void setReplication(const DTANetworkSource& source);
    const DTANetworkSource& getReplication() const { return replication; }
    GKModel* getModel() const { return replication.model; }
    QTime getInitialTime() const;
    void setDTAManager(DTAManager* manager) { dtaManager = manager; }
    DTAManager* getDTAManager() const { return dtaManager; }
    DTAEventList* getEventManager() const { return eventManager.get(); }
    double getAbsInitialTime() const { return absInitialTime; }
    double getWarmUpPeriod() const { return warmUpPeriod; }
    double getDurationSimulation() const { return durationSimulation; }
    unsigned int getNumIterations() const { return maxNumIterations; }
    void setMaxNumIterations(unsigned int value) { maxNumIterations = value; }
    unsigned int getCurrentIteration() const { return currentIteration; }
    const std::vector<DTAIterationTask>& getIterationInfo() const { return iterationInfo; }
    void setTimes(double dnl, double msa, double sp, double rgap);
    DTAIterationTask getMeanIterationInfo(double* total) const;

    void setFCalculateMeanWaitingTime(MeanWaitingTimeFunction function, void* data);
    double getTravelTimeSectionNoFlowNoVT(void* section) const;
    double getTravelTimeSectionNoFlowVT(void* section, int vehicleTypeIndex) const;
    double getTravelTimeTurningNoFlowNoVT(void* section, void* turning) const;
    double getTravelTimeTurningNoFlowVT(void* section, void* turning, int vehicleTypeIndex) const;

    void startWriteInLog(const QString& title);
    void writeInLog(const QString& text);
    void finishWriteInLog();
    /// Writes the relative gaps to "rgap.txt" in the temporary folder; only when debug dumps are on.
    void printRGap() const;
    static void setDebugDumps(bool value);

protected:
    unsigned int oneShot = 0;

private:
    double noFlowTime(void* section, void* turning, int vehicleTypeIndex) const;
    /// Warns, when the model shows simulation warnings, of demand times the master control plan lacks.
    void warnOutsideMasterControlPlan() const;

    DTANetworkSource replication;
    unsigned int maxNumIterations = 10;
    unsigned int currentIteration = 0;
    std::vector<DTAIterationTask> iterationInfo;
    double rgapThreshold = 1.0;
    double absInitialTime = 0.0;
    double warmUpPeriod = 0.0;
    double durationSimulation = 0.0;
    std::unique_ptr<DTAEventList> eventManager;
    DTAManager* dtaManager = nullptr;
    MeanWaitingTimeFunction fCalculateMeanWaitingTime = nullptr;
    void* meanWaitingTimeData = nullptr;
    QString logFile;
};
