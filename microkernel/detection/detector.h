#pragma once
// The kernel's record of one detector, as the network build makes it, with its interval records
// of the detection output; and the model's registry of detectors.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class DetectorMeasures;
class QKADetector;
class YXKModel;
class YXKSection;
struct enti;
struct veh;

/// One equipped vehicle seen by a detector in a detection interval.
struct EquippedDetection
{
    double time = 0.0;
    int vehicle = 0;
    int type = 0;
    QString line;
    /// m/s; −1 when speed is not gathered.
    double speed = -1.0;
    /// Seconds since the detector's previous equipped detection; −1 when none or not gathered.
    double headway = -1.0;
};

/// One detection interval of one detector. The per-slot arrays (slot 0 all types, k type k)
/// are empty unless the detector gathers a measure that needs them.
struct YXKERNEL_EXPORT DetectorInterval
{
    double end = 0.0;
    double start = 0.0;
    /// Statistics clock when the interval was closed; 0 while open.
    double closed = 0.0;
    std::vector<int> count;
    std::vector<double> speedSum;
    std::vector<double> occupiedTime;
    std::vector<double> lengthSum;
    std::vector<std::uint8_t> presence;
    std::vector<double> headwaySum;
    std::vector<double> sinceLastArrival;
    std::vector<EquippedDetection> equippedDetections;
    /// Carried from each record to the next; −1 before the first equipped detection.
    double lastEquippedTime = -1.0;
};

struct YXKERNEL_EXPORT detector
{
    enum Capability : std::uint8_t {
        eCount = 1,
        ePresence = 2,
        eSpeed = 4,
        eOccupancy = 8,
        eHeadway = 16,
        eDensity = 32,
        eEquipped = 64
    };

    detector();
    ~detector();
    detector(const detector&) = delete;
    detector& operator=(const detector&) = delete;

    bool Gathers(int capability) const { return (Capabilities & capability) != 0; }
    /// Slots of a per-type array: the vehicle types and slot 0 when it distinguishes types.
    int Slots(const YXKModel& model) const;

    int Id = 0;
    YXKSection* section = nullptr;
    std::uint8_t nbLanes = 0;
    enti* firstLaneEntity = nullptr;
    std::int8_t DistinguishType = 0;
    std::uint8_t Capabilities = 0;
    /// Metres along the section.
    double InitialPosition = 0.0;
    double FinalPosition = 0.0;
    /// Cycle measures; the detector measures manager makes and drops them.
    std::unique_ptr<DetectorMeasures> measures;
    std::uint8_t gatherStats = 0;
    /// The open record is the last one.
    std::deque<std::unique_ptr<DetectorInterval>> openIntervals;
    std::deque<std::unique_ptr<DetectorInterval>> closedIntervals;
};

/// The model's detectors by identifier (the first record of an identifier) and in order of
/// creation (owning).
struct YXKERNEL_EXPORT DetectorRegistry
{
    std::vector<std::unique_ptr<detector>> inOrder;
    /// Visited in ascending identifier order.
    std::map<int, detector*> byId;
};

/// Adds the detector of an input record to the model and to its section; 1 (nothing kept) when
/// the section, its lane entity or the record's memory is missing.
YXKERNEL_EXPORT int AddDetector(YXKModel& model, const QKADetector& input);
/// Whether the model has detectors; detection is off without them.
YXKERNEL_EXPORT void UpdateHasDetectors(YXKModel& model);
YXKERNEL_EXPORT detector* FindDetectorById(int id);
/// In order of creation; null outside 0 … n − 1.
YXKERNEL_EXPORT detector* GetDetectorByIndex(int index);
YXKERNEL_EXPORT int GetNumberDetectors(const YXKModel& model);
YXKERNEL_EXPORT void DeleteDetectors(YXKModel& model);
/// The vehicle's front at the start of the step: the first entry of its position history.
YXKERNEL_EXPORT double FrontAtStepStart(const YXKModel& model, const veh* vehicle);
/// True when the vehicle, on a section entity, covered part of one of that section's detectors
/// in the step: its lane among the detector's, front beyond the start, rear at the start of
/// the step before the end.
YXKERNEL_EXPORT bool IsVehicleOverDetector(const YXKModel& model, const veh* vehicle);

/// Mean seconds since the first matching vehicle of each lane from `firstLane` to `lastLane` of
/// the section's end entered the section; −1 when there is none. Type index −1 takes any
/// vehicle; in reserved-lanes mode a vehicle matches by having reserved or compulsory lanes on
/// the section as the wanted type has, or not. An empty lane of a segment looks upstream.
YXKERNEL_EXPORT double MeanWaitingTimeAtLanes(const YXKModel& model, const YXKSection* section, int firstLane,
    int lastLane, int vehicleTypeIndex, bool reservedLanesMode);
/// The dynamic assignment's mean-waiting-time function: the section (the last of its group)
/// and turning are the assignment's; without a turning, the section's exit lanes. The context
/// is not used.
YXKERNEL_EXPORT double CalculaTempsMigEspera(
    void* context, void* section, void* turning, int vehicleTypeIndex, bool reservedLanesMode);
