#pragma once
// Statistics streams of a micro run: ordered lists of sections along which the travel of the
// vehicles that drive the whole list is measured, and an index from a section to its streams.

#include "microkernel/statistics/StatisticsRecords.h"
#include "microkernel/yxkernel_export.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

struct enti;
struct veh;

/// A vehicle's values when it entered a stream, and the amounts gathered on the way.
struct YXKERNEL_EXPORT VehicleInStream
{
    VehicleInStream() = default;
    explicit VehicleInStream(const veh* vehicle) { InitFromVeh(vehicle); }
    void InitFromVeh(const veh* vehicle);

    double distance = 0.0;
    double entryTime = 0.0;
    double freeFlowTime = 0.0;
    double stopTime = 0.0;
    int stops = 0;
};

class YXKERNEL_EXPORT Stream
{
public:
    Stream() = default;
    Stream(int id, std::vector<int> sections)
        : sections(std::move(sections))
        , id(id)
    {
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    const std::vector<int>& GetArcs() const { return sections; }
    int GetId() const { return id; }
    const _item<estad>& GetEstadList() const { return records.partial; }
    const _item<estad>& GetEstadGlobalList() const { return records.run; }
    int GetNbVehicles() const { return static_cast<int>(vehicles.size()); }

    /// A partial record when intervals are kept, and a run record when asked.
    void CrearEstadStream(double start, bool withRun, int nSlots);
    void Actualitza_Estad_Conte_Stream(double t);
    void Remove_Primer_element_Estadistiques() { records.partial.RemoveFirst(); }
    void ResetStatistics();
    /// A vehicle enters the section at `position` of the stream: recorded at the first one.
    void UpdateStreamsVehInfAtEntrance(const veh* vehicle, int section, int position);
    /// A vehicle leaves the section at `position` towards `nextSection` (−1: none).
    void UpdateStreamsVehInfAtExit(
        const veh* vehicle, int section, int position, int nextSection, const enti* entered);

private:
    void ActualitzarEstadStream(const veh* vehicle, const VehicleInStream& entry, const enti* entered);

    std::vector<int> sections;
    int id = 0;
    EstadLists records;
    std::map<int, VehicleInStream> vehicles;
};

class YXKERNEL_EXPORT StreamManager
{
public:
    StreamManager() = default;
    StreamManager(const StreamManager&) = delete;
    StreamManager& operator=(const StreamManager&) = delete;

    /// Stores the stream under id (replacing one stored there) and indexes its sections.
    void AddStream(int id, const std::vector<int>& sections);
    Stream* GetStream(int id) const;
    const std::map<int, std::unique_ptr<Stream>>& GetStreams() const { return streams; }

    // Vehicles of the blocks of a parallel update enter and leave streams at once: both take the
    // model lock.
    void UpdateStreamsVehInfAtEntrance(const veh* vehicle, int section);
    void UpdateStreamsVehInfAtExit(const veh* vehicle, int sectionLeft, int nextSection, const enti* entered);
    void CrearEstadStream(double start, bool withRun, int nSlots);
    void Actualitza_Estad_Conte_Stream(double t);
    void Remove_Primer_element_Estadistiques();
    void ResetStatistics();
    void Reset();

private:
    std::map<int, std::vector<std::pair<Stream*, int>>> index;
    std::map<int, std::unique_ptr<Stream>> streams;
};
