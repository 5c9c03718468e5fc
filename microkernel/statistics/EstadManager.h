#pragma once
// What the statistics of a micro run gather and when their intervals close. Gathering itself
// comes with the statistics subsystem; until then the options are kept and nothing is gathered.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <utility>
#include <vector>

class YXKERNEL_EXPORT EstadManager
{
public:
    EstadManager() = default;
    EstadManager(const EstadManager&) = default;
    EstadManager& operator=(const EstadManager&) = default;

    /// Every option off, interval "00:00:00", no selections.
    void ResetOptions();
    /// Opens the first interval at the start time (s of the day).
    void Init4Simul(double startTime, double endTime);
    /// Interval text "HH:MM:SS" and its length; a text that is not a time gives 0 (no intervals).
    void SetcEstadTime(const QString& text);

    bool IsGatheringEst() const { return global; }
    bool GetAllVehTypes() const { return allVehicleTypes; }
    double GetEstadTime() const { return interval; }
    double GetEndCurrentInterval() const { return endCurrentInterval; }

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
    double lastUpdate = 0.0;
    bool newStatistics = false;

    /// Set when an interval closes, cleared at the start of every step.
    bool intervalJustClosed = false;
    /// The dropping of the oldest in-memory interval waits for the next step.
    bool flushDeferred = false;
};
