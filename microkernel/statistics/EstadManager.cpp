#include "microkernel/statistics/EstadManager.h"

#include "microkernel/demand/centroide.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/statistics/StatisticsRecords.h"

#include <algorithm>

namespace {

/// The decimal number at `from`, up to the first character that is not a digit (at most two).
int fixedNumber(const QString& text, int from)
{
    int value = 0;
    for (int i = from; i < std::min<int>(from + 2, text.size()) && text.at(i).isDigit(); ++i)
        value = value * 10 + text.at(i).digitValue();
    return value;
}

bool idSelected(const std::vector<int>& ids, int id)
{
    return std::any_of(ids.begin(), ids.end(), [id](int entry) { return entry == id || entry == -1; });
}

} // namespace

void EstadManager::ResetOptions()
{
    *this = EstadManager();
}

void EstadManager::Init4Simul(double startTime, double /*endTime*/)
{
    endCurrentInterval = startTime + interval;
    intervalJustClosed = false;
    flushDeferred = false;
}

void EstadManager::SetcEstadTime(const QString& text)
{
    intervalText = text.left(9);
    interval = fixedNumber(intervalText, 0) * 3600.0 + fixedNumber(intervalText, 3) * 60.0
        + fixedNumber(intervalText, 6);
}

void EstadManager::AddGatherSelSection(const YXKSection* section)
{
    if (section)
        selectedSections.push_back(section->id);
}

YXKSection* EstadManager::GetSelectedSections(int i) const
{
    return YXKModel::getModel()->GetSection(selectedSections[static_cast<size_t>(i)]);
}

bool EstadManager::IsInSelectedSections(const YXKSection* section) const
{
    return section
        && std::find(selectedSections.begin(), selectedSections.end(), section->id) != selectedSections.end();
}

bool EstadManager::isSectionSelected(const YXKSection* s, bool conte) const
{
    if (!global || !sections || !s)
        return false;
    if (gatherAllSections)
        return true;
    bool selected = false;
    if (gatherEntranceSections)
        selected = polysectionLevel ? s->IsPolysectionAnEntrance() : s->IsAnEntrance();
    if (gatherExitSections && s->IsAnExit())
        selected = true;
    const YXKSection* listed
        = conte && polysectionLevel && s->GetIdGroup() > 0 && s->GetLastInGroup() ? s->GetLastInGroup() : s;
    if (!selectedSections.empty() && IsInSelectedSections(listed))
        selected = true;
    return selected;
}

bool EstadManager::IsGatheringEstadSection(const YXKSection* s) const
{
    if (!isSectionSelected(s, false))
        return false;
    // A section outside any group is its own last segment.
    return !polysectionLevel || s->IsLastSegment();
}

bool EstadManager::IsGatheringConteSection(const YXKSection* s) const
{
    return isSectionSelected(s, true);
}

bool EstadManager::HasPhisicallyEstadSection(const YXKSection* s) const
{
    if (IsGatheringEstadSection(s))
        return true;
    return transyt && s && (!polysectionLevel || s->IsLastSegment());
}

bool EstadManager::HasPhisicallyConteSection(const YXKSection* s) const
{
    return IsGatheringConteSection(s) || transyt;
}

bool EstadManager::IsInSelectedOrigins(const centroide* origin) const
{
    return allOrigins || (origin && idSelected(origins, origin->id));
}

bool EstadManager::IsInSelectedDestinations(const centroide* destination) const
{
    return allDestinations || (destination && idSelected(destinations, destination->id));
}

bool EstadManager::IsInSelectedODPairs(const centroide* origin, const centroide* destination) const
{
    if (allPairs)
        return true;
    if (!origin || !destination)
        return false;
    return std::any_of(odPairs.begin(), odPairs.end(), [&](const std::pair<int, int>& pair) {
        return (pair.first == origin->id || pair.first == -1)
            && (pair.second == destination->id || pair.second == -1);
    });
}

bool EstadManager::HasPhisicallyEstadODPair(const centroide* origin, const centroide* destination) const
{
    if (!global || !odStatistics)
        return false;
    return (byOrigin && IsInSelectedOrigins(origin))
        || (byDestination && IsInSelectedDestinations(destination))
        || (byPair && IsInSelectedODPairs(origin, destination));
}

bool EstadManager::IsInSelectedPTLines(const void* line) const
{
    return std::find(selectedLines.begin(), selectedLines.end(), line) != selectedLines.end();
}

bool EstadManager::HasPhisicallyEstadPTLine(const void* line) const
{
    return global && publicTransport && IsInSelectedPTLines(line);
}

namespace {

template <class Map, class Key> bool hasRunRecord(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found != map.end() && found->second.run.tail;
}

const StatisticsRecords& records()
{
    return *YXKModel::getModel()->GetStatisticsRecords();
}

} // namespace

bool EstadManager::HasEstadCnxa(const YXKSection* section) const
{
    return section && section->GetNbCnxas() > 0 && hasRunRecord(records().turnings, section->GetCnxa(0));
}

bool EstadManager::HasConteEnti(const enti* entity) const
{
    return hasRunRecord(records().entities, entity);
}

bool EstadManager::HasEstadODPair(const Destination* pair) const
{
    const auto found = records().odPairs.find(pair);
    return found != records().odPairs.end() && found->second.estads.run.tail;
}

bool EstadManager::HasEstadPTLine(const void* line) const
{
    return hasRunRecord(records().lines, line);
}
