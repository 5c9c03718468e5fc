#pragma once
// What the statistics of a micro run gather, which objects hold records, and when the current
// statistics interval ends.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <utility>
#include <vector>

class YXKSection;
struct Destination;
struct centroide;
struct enti;

class YXKERNEL_EXPORT EstadManager
{
public:
    EstadManager() = default;
    EstadManager(const EstadManager&) = default;
    EstadManager& operator=(const EstadManager&) = default;

    /// Every option off, interval "00:00:00", no selections.
    void ResetOptions();
    /// The first interval ends one interval after the start (s of the day).
    void Init4Simul(double startTime, double endTime);
    /// Keeps at most nine characters of "hh:mm:ss" and reads hours, minutes and seconds at
    /// their fixed places; a place without digits reads 0.
    void SetcEstadTime(const QString& text);
    const QString& GetcEstadTime() const { return intervalText; }
    double GetEstadTime() const { return interval; }

    // Interval clock.
    double GetEndCurrentInterval() const { return endCurrentInterval; }
    void IncreaseCurrentInterval() { endCurrentInterval += interval; }
    bool CheckFinalCurrentInterval(double t) const { return interval > 0.0 && endCurrentInterval <= t; }
    void ResetCurrentInterval()
    {
        endCurrentInterval = 0.0;
        lastUpdate = 0.0;
    }
    void SetTimeLastUpdate(double t) { lastUpdate = t; }
    double GetTimeLastUpdate() const { return lastUpdate; }
    bool getIsNewStatisticsAvailable() const { return newStatistics; }
    void setIsNewStatisticsAvailable(bool value) { newStatistics = value; }

    // Flags.
    bool IsGatheringEst() const { return global; }
    bool GetEstadGlobal() const { return global; }
    void SetEstadGlobal(bool value) { global = value; }
    bool GetAllVehTypes() const { return allVehicleTypes; }
    void SetAllVehTypes(bool value) { allVehicleTypes = value; }
    bool GetEstadWithDev() const { return deviations; }
    void SetEstadWithDev(bool value) { deviations = value; }
    bool GetEstSys() const { return system; }
    void SetEstSys(bool value) { system = value; }
    bool GetEstSections() const { return sections; }
    void SetEstSections(bool value) { sections = value; }
    bool GetEstLanes() const { return lanes; }
    void SetEstLanes(bool value) { lanes = value; }
    bool GetGatherAllSections() const { return gatherAllSections; }
    void SetGatherAllSections(bool value) { gatherAllSections = value; }
    bool GetGatherInSections() const { return gatherEntranceSections; }
    void SetGatherInSections(bool value) { gatherEntranceSections = value; }
    bool GetGatherOutSections() const { return gatherExitSections; }
    void SetGatherOutSections(bool value) { gatherExitSections = value; }
    bool GetEstCnxas() const { return turnings; }
    void SetEstCnxas(bool value) { turnings = value; }
    bool GetEstStreams() const { return streams; }
    void SetEstStreams(bool value) { streams = value; }
    bool GetEstTransytPre() const { return transyt; }
    void SetEstTransytPre(bool value) { transyt = value; }
    bool GetEstPT() const { return publicTransport; }
    void SetEstPT(bool value) { publicTransport = value; }
    bool GetPrintOut() const { return printOut; }
    void SetPrintOut(bool value) { printOut = value; }
    bool GetEstOD() const { return odStatistics; }
    void SetEstOD(bool value) { odStatistics = value; }
    bool GetEstOrig() const { return byOrigin; }
    void SetEstOrig(bool value) { byOrigin = value; }
    bool GetAllOrig() const { return allOrigins; }
    void SetAllOrig(bool value) { allOrigins = value; }
    bool GetEstDest() const { return byDestination; }
    void SetEstDest(bool value) { byDestination = value; }
    bool GetAllDest() const { return allDestinations; }
    void SetAllDest(bool value) { allDestinations = value; }
    bool GetEstPair() const { return byPair; }
    void SetEstPair(bool value) { byPair = value; }
    bool GetAllODPairs() const { return allPairs; }
    void SetAllODPairs(bool value) { allPairs = value; }
    bool GetEstFlush() const { return flush; }
    void SetEstFlush(bool value) { flush = value; }
    bool GetEstIsGatheringLevelPolySection() const { return polysectionLevel; }
    void SetEstIsGatheringLevelPolySection(bool value) { polysectionLevel = value; }

    bool IsGatheringEstSystem() const { return global && system; }
    bool HasEstadSystem() const { return global && (system || transyt); }

    // Selections. Sections are kept by id (ids are unique in a run).
    void AddGatherSelSection(const YXKSection* section);
    void ResetSelectedSections() { selectedSections.clear(); }
    bool GetGatherSelSections() const { return !selectedSections.empty(); }
    int GetGatherNbSelSections() const { return static_cast<int>(selectedSections.size()); }
    /// The i-th selected section of the running model (0-based); null when it has gone.
    YXKSection* GetSelectedSections(int i) const;
    void AddGatherSelPTLine(void* line) { selectedLines.push_back(line); }
    void ResetSelPTLines() { selectedLines.clear(); }
    int GetSelNbPTLines() const { return static_cast<int>(selectedLines.size()); }
    void* GetSelPTLines(int i) const { return selectedLines[static_cast<size_t>(i)]; }
    void SetOrigList(const std::vector<int>& list) { origins = list; }
    void SetDestList(const std::vector<int>& list) { destinations = list; }
    void SetODPairsList(const std::vector<std::pair<int, int>>& list) { odPairs = list; }
    std::vector<int>& GetOrigList() { return origins; }
    std::vector<int>& GetDestList() { return destinations; }
    std::vector<std::pair<int, int>>& GetODPairsList() { return odPairs; }

    // Which objects are selected, and which physically hold records.
    bool IsGatheringEstadSection(const YXKSection* section) const;
    bool IsGatheringConteSection(const YXKSection* section) const;
    bool IsInSelectedSections(const YXKSection* section) const;
    bool HasPhisicallyEstadSection(const YXKSection* section) const;
    bool HasPhisicallyConteSection(const YXKSection* section) const;
    bool HasPhisicallyEstadODPair(const centroide* origin, const centroide* destination) const;
    bool HasPhisicallyEstadPTLine(const void* line) const;

    // Whether an object already holds its run records (made for the selected objects when the
    // first interval opens). A section's turnings get theirs together: the first stands for all.
    bool HasEstadCnxa(const YXKSection* section) const;
    bool HasConteEnti(const enti* entity) const;
    bool HasEstadODPair(const Destination* pair) const;
    bool HasEstadPTLine(const void* line) const;

    // The report options, in the order the report record gives them.
    bool global = false;
    bool deviations = false;
    bool allVehicleTypes = false;
    bool system = false;
    bool sections = false;
    bool lanes = false;
    bool turnings = false;
    bool streams = false;
    bool transyt = false;
    std::vector<int> selectedSections;
    bool publicTransport = false;
    bool printOut = false;
    bool flush = false;
    bool polysectionLevel = false;
    bool gatherAllSections = false;
    std::vector<void*> selectedLines;
    bool gatherEntranceSections = false;
    bool gatherExitSections = false;
    bool odStatistics = false;
    std::vector<int> origins;
    bool byOrigin = false;
    bool allOrigins = false;
    std::vector<int> destinations;
    bool byDestination = false;
    bool allDestinations = false;
    std::vector<std::pair<int, int>> odPairs;
    bool byPair = false;
    bool allPairs = false;
    QString intervalText = QStringLiteral("00:00:00");
    double interval = 0.0;
    double endCurrentInterval = 0.0;
    double lastUpdate = -1.0;
    bool newStatistics = false;

    /// Set when an interval closes, cleared at the start of every step.
    bool intervalJustClosed = false;
    /// The dropping of the oldest in-memory interval waits for the next step.
    bool flushDeferred = false;

private:
    /// Steps 1 to 3 of both section tests; `conte` tests the list on the group's last segment.
    bool isSectionSelected(const YXKSection* section, bool conte) const;
    bool IsInSelectedOrigins(const centroide* origin) const;
    bool IsInSelectedDestinations(const centroide* destination) const;
    bool IsInSelectedODPairs(const centroide* origin, const centroide* destination) const;
    bool IsInSelectedPTLines(const void* line) const;
};
