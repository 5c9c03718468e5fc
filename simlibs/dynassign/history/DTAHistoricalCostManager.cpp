#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/simstats/manager/SSManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DTAHistoricalCostManager", text);
}

DTAManager* manager()
{
    return DTAManager::getManagerWithoutCreate();
}

int modelId(const DTASection* section)
{
    return section ? static_cast<int>(section->getId()) : -1;
}

// The model hands a removed column back to its caller. One a view style still shows stays in the
// model (which keeps owning it); any other is freed here, as nothing holds it any more.
void dropReadColumn(GKModel* model, GKColumn* column)
{
    const QString name = column->getName();
    model->removeColumn(column, true);
    if (model->getColumn(name) != column)
        delete column;
}

} // namespace

// One turning's tables --------------------------------------------------------------------------

DTAArcHistoricalCost::DTAArcHistoricalCost(int intervals, int nbColumns)
    : costs(static_cast<size_t>(std::max(intervals, 0)),
        std::vector<double>(static_cast<size_t>(std::max(nbColumns, 0)), notRead))
    , outputCosts(costs)
    , nbIntervals(static_cast<unsigned short>(std::clamp(intervals, 0, 65535)))
{
}

bool DTAArcHistoricalCost::inside(int interval, int column) const
{
    return interval >= 0 && static_cast<size_t>(interval) < costs.size() && column >= 0
        && static_cast<size_t>(column) < costs[static_cast<size_t>(interval)].size();
}

void DTAArcHistoricalCost::SetCost(int interval, int column, double cost, double outputCost)
{
    if (!inside(interval, column))
        return;
    costs[static_cast<size_t>(interval)][static_cast<size_t>(column)] = cost;
    outputCosts[static_cast<size_t>(interval)][static_cast<size_t>(column)] = outputCost;
}

double DTAArcHistoricalCost::GetCost(int interval, int column) const
{
    return inside(interval, column) ? costs[static_cast<size_t>(interval)][static_cast<size_t>(column)]
                                    : notRead;
}

double DTAArcHistoricalCost::GetOutputCost(int interval, int column) const
{
    return inside(interval, column) ? outputCosts[static_cast<size_t>(interval)][static_cast<size_t>(column)]
                                    : notRead;
}

double DTAArcHistoricalCost::average(const std::vector<std::vector<double>>& table, int interval, int n)
{
    if (interval < 0 || static_cast<size_t>(interval) >= table.size())
        return 0.0;
    const std::vector<double>& row = table[static_cast<size_t>(interval)];
    double sum = 0.0;
    int valid = 0;
    for (int i = 0; i < n && static_cast<size_t>(i) < row.size(); ++i) {
        if (row[static_cast<size_t>(i)] >= 0) {
            sum += row[static_cast<size_t>(i)];
            ++valid;
        }
    }
    return valid > 0 ? sum / valid : 0.0;
}

double DTAArcHistoricalCost::GetCostAvg(int interval, int n) const
{
    return average(costs, interval, n);
}

double DTAArcHistoricalCost::GetOutputCostAvg(int interval, int n) const
{
    return average(outputCosts, interval, n);
}

bool DTAArcHistoricalCost::AllReaded(int n) const
{
    for (const auto* table : { &costs, &outputCosts }) {
        for (const std::vector<double>& row : *table) {
            for (int i = 0; i < n && static_cast<size_t>(i) < row.size(); ++i) {
                if (row[static_cast<size_t>(i)] == notRead)
                    return false;
            }
        }
    }
    return true;
}

void DTAArcHistoricalCost::ExtendLastReaded(int n)
{
    for (auto* table : { &costs, &outputCosts }) {
        for (int i = 0; i < n; ++i) {
            double last = 0.0;
            for (std::vector<double>& row : *table) {
                if (static_cast<size_t>(i) >= row.size())
                    continue;
                double& value = row[static_cast<size_t>(i)];
                if (value == notRead)
                    value = last;
                else
                    last = value;
            }
        }
    }
}

// The manager ----------------------------------------------------------------------------------

DTAHistoricalCostManager::DTAHistoricalCostManager(bool perType, int nbVehicleTypes)
    : perVehicleType(perType)
    , columns(static_cast<unsigned short>(perType && nbVehicleTypes > 0 ? nbVehicleTypes : 1))
{
}

DTAHistoricalCostManager::~DTAHistoricalCostManager()
{
    Reset();
}

void DTAHistoricalCostManager::Init(GKReplication* value)
{
    replication = value;
}

void DTAHistoricalCostManager::logWarning(const QString& text) const
{
    DTAManager* m = manager();
    if (GKModel* model = m ? m->getNetwork().getModel() : nullptr)
        model->getLog().addWarning(text);
}

void DTAHistoricalCostManager::logError(const QString& text) const
{
    DTAManager* m = manager();
    if (GKModel* model = m ? m->getNetwork().getModel() : nullptr)
        model->getLog().addError(text);
}

void DTAHistoricalCostManager::Init4Simul(bool used, SSManager* value)
{
    if (value)
        gatherer = value;
    if (replication && !used) {
        logError(tr("Past Costs deactivated because no 'user defined function' uses it"));
        replication = nullptr;
    }
    if (!replication && used) {
        logError(
            tr("The user defined cost function uses past costs. The input database has to be defined. By "
               "default all past cost are considered as 0"));
        used = false;
    }
    if (read)
        return;
    if (replication && used) {
        ReadDB(gatherer);
        CheckAllHistoricalCostReaded();
        read = true;
    } else if (!replication) {
        Reset();
    }
}

DTAHistoricalCostManager::SeriesOutcome DTAHistoricalCostManager::readSeries(const GKObject* object,
    const GKColumn* costColumn, const GKColumn* outputColumn, int originId, int destinationId, int column)
{
    const GKTimeSerie* cost = object ? object->getDataValueTS(costColumn) : nullptr;
    const GKTimeSerie* output = object ? object->getDataValueTS(outputColumn) : nullptr;
    if (!cost || !output)
        return SeriesMissing;
    auto usable = [this](const GKTimeSerie* series) {
        const GKTSDescription* description = series->getDescription();
        return description && description->getIntervalTime().toSeconds() == cycle
            && series->size() == numberIntervals;
    };
    if (!usable(cost) || !usable(output))
        return SeriesInvalid;
    DTAArcHistoricalCost* entry = findOrCreate(originId, destinationId);
    for (int k = 0; k < numberIntervals; ++k)
        entry->SetCost(k, column, cost->getValue(static_cast<unsigned int>(k)),
            output->getValue(static_cast<unsigned int>(k)));
    return SeriesCopied;
}

void DTAHistoricalCostManager::ReadDB(SSManager* value)
{
    DTAManager* m = manager();
    if (!replication || !value || !m)
        return;
    const DTANetwork& network = m->getNetwork();
    GKModel* model = network.getModel();
    if (!model)
        return;
    cycle = static_cast<int>(m->getDescription().cycleTime);
    numberIntervals = static_cast<int>(m->getNbIntervalsRCStationary()) + 1;
    value->restorePastCosts(static_cast<unsigned int>(std::max(cycle, 0)),
        static_cast<unsigned int>(numberIntervals), perVehicleType);
    const QTime start = value->getInitialDateTime().time();
    if (start.isValid()) {
        startTime = start.hour() * 3600.0 + start.minute() * 60.0 + start.second();
    } else {
        // A gatherer made without a replication has no date: the demand's start stands in.
        const DTATrafficDemand* demand = network.getDemand();
        startTime = demand ? demand->getInitialTime() : 0.0;
    }
    const QString r = QString::number(replication->getId());
    for (int i = 0; i < columns; ++i) {
        GKVehicle* vehicle = perVehicleType && columns > 1 ? network.getGKVehicle(i) : nullptr;
        const QString v = vehicle ? vehicle->getName() : QStringLiteral("all");
        GKColumn* turningCost
            = model->getColumn(QStringLiteral("DYNAMIC::DTA_GKTurning_turning past cost_%1_%2").arg(r, v));
        GKColumn* turningOutput = model->getColumn(
            QStringLiteral("DYNAMIC::DTA_GKTurning_turning past output cost_%1_%2").arg(r, v));
        if (!turningCost || !turningOutput) {
            logWarning(tr("Past cost for turnings, replication %1 and vehicle %2 not found").arg(r, v));
        } else {
            for (const auto& entry : network.getTurnings()) {
                GKTurning* turning = entry.second->getRelatedTurning();
                if (!turning)
                    continue;
                const int origin
                    = turning->getOrigin() ? static_cast<int>(turning->getOrigin()->getId()) : -1;
                const int destination
                    = turning->getDestination() ? static_cast<int>(turning->getDestination()->getId()) : -1;
                if (readSeries(turning, turningCost, turningOutput, origin, destination, i) == SeriesInvalid)
                    logWarning(tr("Past cost for turning %1, replication %2 and vehicle %3 has an invalid "
                                  "interval time or the number of intervals is not valid.")
                                   .arg(turning->getId())
                                   .arg(r, v));
            }
            dropReadColumn(model, turningCost);
            dropReadColumn(model, turningOutput);
        }
        GKColumn* sectionCost
            = model->getColumn(QStringLiteral("DYNAMIC::DTA_GKSection_section past cost_%1_%2").arg(r, v));
        GKColumn* sectionOutput = model->getColumn(
            QStringLiteral("DYNAMIC::DTA_GKSection_section past output cost_%1_%2").arg(r, v));
        for (const auto& entry : network.getExitSections()) {
            const int id = static_cast<int>(entry.first);
            if (!sectionCost || !sectionOutput) {
                logWarning(tr("Past cost for exit section %1, replication %2 and vehicle %3 not found")
                               .arg(id)
                               .arg(r, v));
                continue;
            }
            if (readSeries(entry.second->getRelatedSection(), sectionCost, sectionOutput, id, -1, i)
                == SeriesInvalid)
                logWarning(tr("Past cost for exit section %1, replication %2 and vehicle %3 has an invalid "
                              "interval time or the number of intervals is not valid.")
                               .arg(id)
                               .arg(r, v));
        }
        if (sectionCost && sectionOutput) {
            dropReadColumn(model, sectionCost);
            dropReadColumn(model, sectionOutput);
        }
    }
}

void DTAHistoricalCostManager::CheckAllHistoricalCostReaded()
{
    DTAManager* m = manager();
    if (!m)
        return;
    for (const auto& entry : m->getNetwork().getSections()) {
        const int origin = static_cast<int>(entry.first);
        for (DTATurning* turning : entry.second->getTurnings()) {
            const int destination = modelId(turning->getDestination());
            DTAArcHistoricalCost* found = find(origin, destination);
            if (found && found->AllReaded(columns))
                continue;
            if (found)
                found->ExtendLastReaded(columns);
            if (destination < 0)
                logError(
                    tr("Turning from section %1 to EXIT has some incomplete historical cost, please check "
                       "historical database")
                        .arg(origin));
            else
                logError(
                    tr("Turning from section %1 to section %2 has some incomplete historical cost, please "
                       "check historical database")
                        .arg(origin)
                        .arg(destination));
        }
    }
}

void DTAHistoricalCostManager::Reset()
{
    for (auto& entry : costs)
        delete entry.second;
    costs.clear();
    startTime = 0.0;
    read = false;
}

void DTAHistoricalCostManager::WriteHistoricalCost() { }

DTAArcHistoricalCost* DTAHistoricalCostManager::find(int originId, int destinationId) const
{
    const auto range = costs.equal_range(originId);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->GetIdArcDesti() == destinationId)
            return it->second;
    }
    return nullptr;
}

DTAArcHistoricalCost* DTAHistoricalCostManager::findOrCreate(int originId, int destinationId)
{
    if (DTAArcHistoricalCost* found = find(originId, destinationId))
        return found;
    auto* made = new DTAArcHistoricalCost(numberIntervals, columns);
    made->SetIdArcDesti(destinationId);
    // Equal keys keep their insertion order.
    costs.emplace(originId, made);
    return made;
}

int DTAHistoricalCostManager::GetIndexInterval(double time, int offset) const
{
    // A cycle of no length would divide by zero: every time is then the first interval.
    const int k = cycle > 0 ? offset + static_cast<int>(std::trunc((time - startTime) / cycle)) : offset;
    return std::clamp(k, 0, std::max(numberIntervals - 1, 0));
}

int DTAHistoricalCostManager::GetIndexInterval(int interval, int offset) const
{
    return std::clamp(interval + offset, 0, std::max(numberIntervals - 1, 0));
}

int DTAHistoricalCostManager::SetArcHistoricalCost(
    int originId, int destinationId, double time, int offset, int column, double cost, double outputCost)
{
    if (!read)
        return NotAvailable;
    DTAArcHistoricalCost* entry = find(originId, destinationId);
    if (!entry)
        return NoSuchTurning;
    const int k = GetIndexInterval(time, offset);
    if (column < 0) {
        if (perVehicleType)
            return NoVehicleType;
        entry->SetCost(k, 0, cost, outputCost);
        return 0;
    }
    if (!perVehicleType)
        return NotPerVehicleType;
    // A vehicle type the costs do not hold is refused like no vehicle type.
    if (column >= columns)
        return NoVehicleType;
    entry->SetCost(k, column, cost, outputCost);
    return 0;
}

double DTAHistoricalCostManager::GetArcHistoricalCost(
    int originId, int destinationId, int interval, int offset, int column) const
{
    const DTAArcHistoricalCost* entry = read ? find(originId, destinationId) : nullptr;
    if (!entry)
        return 0.0;
    const int k = GetIndexInterval(interval, offset);
    if (!perVehicleType)
        return entry->GetCostAvg(k, columns);
    const double value = entry->GetCost(k, column);
    return value >= 0 ? value : 0.0;
}

double DTAHistoricalCostManager::GetArcHistoricalOutputCost(
    int originId, int destinationId, double time, int offset, int column) const
{
    const DTAArcHistoricalCost* entry = read ? find(originId, destinationId) : nullptr;
    if (!entry)
        return 0.0;
    const int k = GetIndexInterval(time, offset);
    if (!perVehicleType)
        return entry->GetOutputCostAvg(k, columns);
    const double value = entry->GetOutputCost(k, column);
    return value >= 0 ? value : 0.0;
}

double DTAHistoricalCostManager::sectionMean(int sectionId, int k, int column, bool output) const
{
    if (!read)
        return 0.0;
    const int c = perVehicleType ? column : 0;
    double sum = 0.0;
    int n = 0;
    const auto range = costs.equal_range(sectionId);
    for (auto it = range.first; it != range.second; ++it) {
        const double value = output ? it->second->GetOutputCost(k, c) : it->second->GetCost(k, c);
        // A column the costs do not hold adds nothing.
        if (value == DTAArcHistoricalCost::notRead)
            continue;
        sum += value;
        ++n;
    }
    return n > 0 ? sum / n : 0.0;
}

double DTAHistoricalCostManager::GetSectionHistoricalCost(
    int sectionId, double time, int offset, int column) const
{
    return sectionMean(sectionId, GetIndexInterval(time, offset), column, false);
}

double DTAHistoricalCostManager::GetSectionHistoricalCostOfInterval(
    int sectionId, int interval, int offset, int column) const
{
    return sectionMean(sectionId, GetIndexInterval(interval, offset), column, false);
}

double DTAHistoricalCostManager::GetSectionHistoricalOutputCost(
    int sectionId, double time, int offset, int column) const
{
    return sectionMean(sectionId, GetIndexInterval(time, offset), column, true);
}
