#pragma once
// Detector measures of a micro run, taken every step after the vehicle update: the cycle
// measures of every detector for the API and the adaptive controllers, and the values of the
// step for the detectors that actuated control plans registered.

#include "microkernel/yxkernel_export.h"

#include <deque>
#include <map>
#include <vector>

class CInterface;
class CycleMeasureVehType;
class YXKModel;
struct InfVeh;
struct StaticInfVeh;
struct detector;
struct enti;
struct veh;

/// A vehicle that covered part of a detector in the step; times in seconds from the step's
/// start (entry 0: the front was over the detector when the step began).
struct VehAfectats
{
    veh* vehicle = nullptr;
    double exitTime = 0.0;
    double entryTime = 0.0;
};

/// How the vehicle search treats the cases where the cycle measures and the detection output
/// differ.
struct DetectorSearchRules
{
    /// Lane-change shadows are seen as their vehicles.
    bool shadows = true;
    /// Upstream, a vehicle not bound for the detector's section ends the walk instead of
    /// being skipped.
    bool stopAtOtherRoute = false;
    /// A vehicle that left the network with its front already past the start gets a negative
    /// entry when it came from upstream in the step.
    bool entryFromUpstream = false;
    /// The vehicles that left the network in the step.
    const std::vector<veh*>* exited = nullptr;
};

class YXKERNEL_EXPORT DetectorMeasuresManager
{
public:
    /// The values of the step of a detector registered by an actuated control plan.
    struct DetectorActuated
    {
        detector* record = nullptr;
        int count = 0;
        bool presence = false;
        double timeOccupied = 0.0;
        std::vector<int> equippedPTLines;
    };

    void SetCycleDet(double seconds) { cycle = seconds; }
    double GetCycleDet() const { return cycle; }

    void Init4Simulation();
    /// Drops the intervals and every detector's cycle measures.
    void Reset(YXKModel& model);
    /// Once per step after the vehicles moved; the first argument is not used.
    void ManageTransitory(double ignored, double step);
    void ManageStationary(double ignored, double step) { ManageTransitory(ignored, step); }
    /// A vehicle that leaves the network in the step, still to be detected in it.
    void AddVehiclesSortits(veh* vehicle);

    // Actuated detectors.
    void AddDetectorActuat(detector* record);
    void RemoveAllDetectorsActuated() { detectorsActuated.clear(); }
    bool HihaDetectorsActuats() const { return !detectorsActuated.empty(); }
    int GetCountDetectorActuated(int id) const;
    bool GetPresenceDetectorActuated(int id) const;
    double GetTimeOccupiedDetectorActuated(int id) const;
    std::vector<int>* GetEquippedPTLinesDetectorActuated(int id);

    // Cycle measures: slot 0 all vehicle types, k type k; a negative time is the newest
    // complete cycle. Unavailable: −3012, null, or a record whose report is −3012.
    int GetCount(const detector* d, int slot, double time) const;
    double GetSpeed(const detector* d, int slot, double time) const;
    double GetHeadway(const detector* d, int slot, double time) const;
    double GetDensity(const detector* d, int slot, double time) const;
    /// Percent of the cycle, at most 100.
    double GetOccupancy(const detector* d, int slot, double time) const;
    int GetScootOccupancy(const detector* d, int slot, double time) const;
    int GetPresence(const detector* d, int slot, double time) const;
    int GetNbEquippedVehDetected(const detector* d, int slot, double time) const;
    int GetNbintervalsOccuped(const detector* d, int slot, double time) const;
    std::vector<StaticInfVeh>* GetVectorStaticInfVeh(const detector* d, int slot, double time) const;
    std::vector<InfVeh>* GetVectorInfVeh(const detector* d, int slot, double time) const;
    StaticInfVeh GetStaticInfEquippedVeh(const detector* d, int slot, double time, int index) const;
    InfVeh GetInfEquippedVeh(const detector* d, int slot, double time, int index) const;
    double GetIniTimeOccuped(const detector* d, int slot, double time, int index) const;
    double GetFinTimeOccuped(const detector* d, int slot, double time, int index) const;
    int GetNbMeasuresAvailable() const { return lastAvailable + 1; }
    int GetIndexLastMeasureAvailable() const { return lastAvailable; }
    /// Rounded to hundredths; −3011 outside 0 … the newest complete cycle.
    double GetEndTimeMeasureAvailable(int index) const;
    /// Diagnostic comparison of every detector's measures (`DetectorMeasures::ComparaMesures`).
    void Compare() const;

    /// Fills `found` with the vehicles that covered the detector in the step, for one slot.
    void CrearLListaAfectats(const detector* d, int slot, std::vector<VehAfectats>& found,
        const DetectorSearchRules& rules) const;
    static bool IsVehicleAffectedByType(const veh* vehicle, int slot);
    /// Sorts by exit time, then entry time, both descending: the order of the occupancy groups.
    static void SortAfectats(std::vector<VehAfectats>& found);
    /// Calls `group(first, last, entry, exit)` for each run [first, last) of a sorted list whose
    /// spans overlap: the union of their times occupies the detector once.
    template <typename Group> static void ForEachOccupancyGroup(const std::vector<VehAfectats>& list, Group group)
    {
        size_t i = 0;
        while (i < list.size()) {
            double entry = list[i].entryTime;
            const double exit = list[i].exitTime;
            size_t j = i + 1;
            while (j < list.size() && list[j].exitTime >= entry) {
                entry = entry < list[j].entryTime ? entry : list[j].entryTime;
                ++j;
            }
            group(i, j, entry, exit);
            i = j;
        }
    }

    double cycle = 1.0;
    int lastAvailable = -1;
    double detectionTime = 0.0;
    int stepCount = 0;
    int intervalsOpened = 0;
    int nextTurningsCount = 0;
    std::deque<double> intervalEnds;
    std::vector<veh*> vehiclesExited;
    std::map<int, DetectorActuated> detectorsActuated;

private:
    void StartDetectionSimulationStep(double time, double step);
    void AddNewCycleMeasure();
    void RemoveFirstCycleMeasure();
    int GetIndexInterval(double time) const;
    int GetIndexIntervalAvailable(double time) const;
    /// Pieces of [a, b] per interval met, relative to each interval's start.
    void SplitInIntervals(std::vector<double>& starts, std::vector<double>& ends, std::vector<int>& positions,
        double a, double b) const;
    void Detection(double time, double step);
    void DetectionPerActuation(double step);
    void DeteccioCicle(const detector* d, int slot, std::vector<VehAfectats>& found, double time, double step);
    void DeteccioCiclePerActuation(DetectorActuated& actuated, std::vector<VehAfectats>& found);
    void InitMeasuresDetector();
    void InitMeasuresDetectorsActuat();
    /// The cycle record of a read, or null when the measure is not available.
    const CycleMeasureVehType* Available(
        const detector* d, int slot, double time, int capability, bool scoot = false) const;

    // The search walks.
    struct Walk;
    void UpdateLListaAfectatsForward(Walk& walk, const enti* entity, double offset, bool firstLane,
        bool lastLane) const;
    void UpdateLListaAfectatsBackward(Walk& walk, const enti* entity, double offset, int junctions,
        bool firstLane, bool lastLane) const;

    std::vector<VehAfectats> found;
};

/// Hands the control library the six functions through which actuated plans register their
/// detectors and read them from the model's manager; their context arguments are not used.
YXKERNEL_EXPORT void RegisterActuatedDetectorCallbacks(CInterface& control);
