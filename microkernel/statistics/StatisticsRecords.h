#pragma once
// The raw statistics of a micro run: traversal accumulators (`estad`) and occupancy integrals
// (`conte`) per object and period, one list of partial records (one per statistics interval, the
// last current) and one run list per gathered object. The model owns one `StatisticsRecords`.

#include "microkernel/statistics/EstadVirtualQueue.h"
#include "microkernel/yxkernel_export.h"

#include <memory>
#include <unordered_map>
#include <vector>

class YXKCnxa;
class YXKModel;
struct Destination;
struct enti;

/// Traversal sums of one object and period; every array has one entry per vehicle-type slot.
struct YXKERNEL_EXPORT estad
{
    estad* next = nullptr;
    estad* prev = nullptr;
    double endTime = 0.0;
    double startTime = 0.0;
    std::vector<int> count;
    std::vector<double> sumTT;
    /// The squared sums exist only with deviations.
    std::vector<double> sumTT2;
    std::vector<double> sumDT;
    std::vector<double> sumDT2;
    std::vector<double> sumS;
    std::vector<double> sumS2;
    std::vector<double> sumInvS;
    std::vector<double> sumST;
    std::vector<double> sumST2;
    std::vector<double> sumStops;
    std::vector<double> totalTravelTime;
    std::vector<double> totalTravel;
    std::vector<double> fuel;
    std::vector<std::vector<double>> pollutants;
    /// O/D pair and public-line records only.
    std::vector<int> vehLost;
};

/// Vehicles present and queued on an entity (or in the system), integrated over time.
struct YXKERNEL_EXPORT conte
{
    conte* next = nullptr;
    conte* prev = nullptr;
    double endTime = 0.0;
    double startTime = 0.0;
    std::vector<double> lastTime;
    std::vector<int> nVehs;
    /// veh·s.
    std::vector<double> vehTime;
    std::vector<double> qLastTime;
    std::vector<double> qVehTime;
    std::vector<int> nQueued;
    std::vector<int> maxQueued;
};

/// A head/tail list of records that owns them; the tail is the current record.
template <class T> struct _item
{
    _item() = default;
    _item(const _item&) = delete;
    _item& operator=(const _item&) = delete;
    ~_item() { Clear(); }

    void Append(T* record)
    {
        record->prev = tail;
        record->next = nullptr;
        (tail ? tail->next : head) = record;
        tail = record;
    }
    void RemoveFirst()
    {
        if (!head)
            return;
        T* first = head;
        head = first->next;
        (head ? head->prev : tail) = nullptr;
        delete first;
    }
    void Clear()
    {
        while (head)
            RemoveFirst();
    }

    T* head = nullptr;
    T* tail = nullptr;
};

struct YXKERNEL_EXPORT EstadLists
{
    _item<estad> partial;
    _item<estad> run;
};

struct YXKERNEL_EXPORT ConteLists
{
    _item<conte> partial;
    _item<conte> run;
};

struct YXKERNEL_EXPORT ODPairRecords
{
    EstadLists estads;
    EstadVirtualQueue queue;
};

class YXKERNEL_EXPORT StatisticsRecords
{
public:
    StatisticsRecords() = default;
    StatisticsRecords(const StatisticsRecords&) = delete;
    StatisticsRecords& operator=(const StatisticsRecords&) = delete;

    /// Frees every record and forgets every holder.
    void Clear();

    EstadLists systemEstad;
    ConteLists systemConte;
    EstadVirtualQueue systemQueue;
    /// Records of the gathered objects; an object without an entry holds none.
    std::unordered_map<const enti*, ConteLists> entities;
    std::unordered_map<const YXKCnxa*, EstadLists> turnings;
    std::unordered_map<const Destination*, ODPairRecords> odPairs;
    std::unordered_map<const void*, EstadLists> lines;
    /// The oldest partial records go at the start of the next step.
    bool discardPending = false;
};
