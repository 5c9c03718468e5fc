// Traffic states: the schedule per vehicle type, and the flows and turning percentages of one
// traffic state for one interval in the kernel's state tables.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKLog.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKTrafficState.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <algorithm>
#include <limits>

using namespace GVemoraConnectionSupport;

void GVemoraConnection::orderStatesIntervals()
{
    for (auto it = schedulePerVehicle.begin(); it != schedulePerVehicle.end(); ++it)
        std::stable_sort(it.value().begin(), it.value().end());
}

bool GVemoraConnection::checkValidStatesIntervals() const
{
    bool any = false;
    unsigned int overallStart = std::numeric_limits<unsigned int>::max();
    unsigned int overallEnd = 0;
    QVector<QPair<unsigned int, unsigned int>> spans;
    for (auto it = schedulePerVehicle.constBegin(); it != schedulePerVehicle.constEnd(); ++it) {
        const QVector<GKScheduleDemandItem>& list = it.value();
        if (list.isEmpty())
            continue;
        unsigned int first = std::numeric_limits<unsigned int>::max();
        unsigned int last = 0;
        for (int i = 0; i < list.size(); ++i) {
            const unsigned int start = list[i].getFrom();
            const unsigned int end = start + list[i].getDuration();
            if (i > 0 && start < list[i - 1].getFrom() + list[i - 1].getDuration())
                return false;
            first = std::min(first, start);
            last = std::max(last, end);
        }
        spans.append({ first, last });
        overallStart = std::min(overallStart, first);
        overallEnd = std::max(overallEnd, last);
        any = true;
    }
    if (!any)
        return true;
    for (const auto& span : spans)
        if (span.first != overallStart || span.second != overallEnd)
            return false;
    return true;
}

double GVemoraConnection::getMaximumStateTime() const
{
    double maximum = 0.0;
    for (auto it = schedulePerAgent.constBegin(); it != schedulePerAgent.constEnd(); ++it)
        for (const GKScheduleDemandItem& entry : it.value())
            maximum = std::max(maximum, double(entry.getFrom()) + entry.getDuration());
    return maximum;
}

void GVemoraConnection::iniStateSections(QKAStateDemand&)
{
    for (auto& entry : stateSections)
        delete entry.second;
    stateSections.clear();
    YXKModel* kernel = YXKModel::getModel();
    std::vector<int> ids;
    for (const auto& entry : kernel->sections)
        ids.push_back(entry.first);
    for (int id : ids) {
        const std::pair<int, int> origin = kernel->getGKSectionFromVemoraId(id);
        const GKSection* section = sectionOfId(origin.first);
        if (section && getNbMicroParts(section) > 1 && origin.second != getNbMicroParts(section) - 1)
            continue;
        std::vector<QKATurning*> leaving, entering;
        readQKATurnings(origin.first, origin.second, leaving, true);
        readQKATurnings(origin.first, origin.second, entering, false);
        const int entrances = std::max<int>(1, int(entering.size()));
        const int exits = int(leaving.size());
        auto* state = new QKAStateSection(entrances, vehicles.size(), exits);
        state->sectionId = id;
        state->nbEntrances = entrances;
        state->nbExits = exits;
        stateSections[id] = state;
    }
}

void GVemoraConnection::setTrafficState(GKTrafficDemandItem* item, bool useFlows, double start, double,
    int slice, QKAStateDemand& demand, double factor)
{
    auto* state = dynamic_cast<GKTrafficState*>(item);
    if (!state || !simulator)
        return;
    demand.setIniSliceTime(start, slice);
    factor = std::max(0.0, factor);
    bool reported = false;
    YXKModel* kernel = YXKModel::getModel();
    for (const auto& entry : stateSections) {
        QKAStateSection* record = entry.second;
        const std::pair<int, int> origin = kernel->getGKSectionFromVemoraId(entry.first);
        GKSection* section = sectionOfId(origin.first);
        if (!record || !section || !simulator->isOn(section))
            continue;
        if (origin.second != std::max(0, getNbMicroParts(section) - 1))
            continue;
        const bool upstream = section->getOrigin() && simulator->isOn(section->getOrigin());
        const bool downstream = section->getDestination() && simulator->isOn(section->getDestination());
        if (upstream && downstream)
            stateSetNormalSection(section, *record, item, useFlows, factor, reported);
        else if (downstream)
            stateSetOnlyTurnings(section, *record, item, useFlows, factor, reported);
        else
            stateSetOnlyEntraces(section, *record, item, useFlows, factor);
    }
}

namespace {

/// The flow and percentage rules shared by the writers, and the sum checks of one entrance.
struct StateCells
{
    GKTrafficState* state;
    GKSection* section;
    int vehicleType;
    bool useFlows;
    double factor;

    double flow(GKSection* upstream) const
    {
        return useFlows ? std::max(0.0, factor * state->getEntranceFlow(section, upstream)) : 0.0;
    }

    double percentage(int leavingTurnings, GKSection* destination, GKSection* upstream) const
    {
        if (leavingTurnings == 1)
            return 100.0;
        GKSection* from = state->useInputTurnings(section) ? upstream : nullptr;
        return std::max(0.0, double(state->getTurningPercentage(section, destination, from)));
    }
};

/// The section's leaving turnings, in the model and as the kernel's records, with the state's
/// cells: what the writers that spread a state over the leaving turnings work on.
struct LeavingTurnings
{
    StateCells cells;
    QVector<GKTurning*> model;
    std::vector<QKATurning*> records;

    /// Writes the row of one entrance over the leaving turnings; returns its percentages' sum.
    double writeEntrance(
        GVemoraConnection& connection, QKAStateSection& record, int entrance, GKSection* upstream) const
    {
        const double flow = cells.flow(upstream);
        double sum = 0.0;
        for (GKTurning* out : model) {
            if (!out || !out->getDestination())
                continue;
            const double percentage = cells.percentage(model.size(), out->getDestination(), upstream);
            record.setData(
                entrance, cells.vehicleType, connection.getTurningPosition(out, records), flow, percentage);
            sum += percentage;
        }
        return sum;
    }
};

/// False when the state's vehicle type is not simulated: there is nothing to write then.
bool readLeavingTurnings(GVemoraConnection& connection, GKSection* section, GKTrafficDemandItem* item,
    bool useFlows, double factor, LeavingTurnings& out)
{
    auto* state = static_cast<GKTrafficState*>(item);
    out.cells = { state, section, connection.vehiclePos(state->getVehicle()), useFlows, factor };
    if (out.cells.vehicleType < 0)
        return false;
    out.model = section->getDestination()->getFromTurnings(section);
    connection.readQKATurnings(int(section->getId()), 0, out.records, true);
    return true;
}

} // namespace

void GVemoraConnection::stateSetNormalSection(GKSection* section, QKAStateSection& record,
    GKTrafficDemandItem* item, bool useFlows, double factor, bool& reported)
{
    LeavingTurnings turnings;
    if (!readLeavingTurnings(*this, section, item, useFlows, factor, turnings))
        return;
    const QVector<GKTurning*> enteringModel = section->getOrigin()->getToTurnings(section);
    std::vector<QKATurning*> entering;
    readQKATurnings(int(section->getId()), 0, entering, false);
    record.nbExits = int(turnings.records.size());
    record.nbEntrances = int(entering.size());
    bool wrongWritten = false;
    for (GKTurning* in : enteringModel) {
        if (!in || !in->getOrigin())
            continue;
        const int entrance = getTurningPosition(in, entering);
        if (entrance < 0)
            continue;
        const double sum = turnings.writeEntrance(*this, record, entrance, in->getOrigin());
        checkStateSum(section, turnings.cells.state, sum, false, wrongWritten, reported);
    }
}

void GVemoraConnection::stateSetOnlyTurnings(GKSection* section, QKAStateSection& record,
    GKTrafficDemandItem* item, bool useFlows, double factor, bool& reported)
{
    LeavingTurnings turnings;
    if (!readLeavingTurnings(*this, section, item, useFlows, factor, turnings))
        return;
    record.nbEntrances = 1;
    record.nbExits = int(turnings.records.size());
    const double sum = turnings.writeEntrance(*this, record, 0, nullptr);
    bool wrongWritten = false;
    checkStateSum(section, turnings.cells.state, sum, true, wrongWritten, reported);
}

void GVemoraConnection::stateSetOnlyEntraces(
    GKSection* section, QKAStateSection& record, GKTrafficDemandItem* item, bool useFlows, double factor)
{
    auto* state = static_cast<GKTrafficState*>(item);
    const StateCells cells { state, section, vehiclePos(state->getVehicle()), useFlows, factor };
    if (cells.vehicleType < 0)
        return;
    record.nbExits = 0;
    GKNode* origin = section->getOrigin();
    if (origin && simulator->isOn(origin)) {
        std::vector<QKATurning*> entering;
        readQKATurnings(int(section->getId()), 0, entering, false);
        record.nbEntrances = int(entering.size());
        for (GKTurning* in : origin->getToTurnings(section))
            if (in && in->getOrigin())
                record.setData(getTurningPosition(in, entering), cells.vehicleType, -1,
                    cells.flow(in->getOrigin()), 0.0);
        return;
    }
    record.nbEntrances = 1;
    record.setData(0, cells.vehicleType, -1, cells.flow(nullptr), 0.0);
}

void GVemoraConnection::checkStateSum(const GKSection* section, const GKTrafficState* state, double sum,
    bool asError, bool& wrongWritten, bool& reported)
{
    if (!model)
        return;
    const bool warnings = simulator && simulator->showWarnings();
    if ((sum < 99.9 || sum > 100.1) && (sum < -0.1 || sum > 0.1) && !wrongWritten) {
        const QString text = tr("Turning percentages defined for section %1 in traffic state %2 are wrongly "
                                "defined (they must sum up "
                                "to 100 and the current value is %3). Please review the traffic state data.")
                                 .arg(section->getId())
                                 .arg(objectLink(state->getId(), state->getName()))
                                 .arg(QString::number(sum, 'g', 6));
        if (asError)
            model->getLog().addError(text);
        else if (warnings)
            model->getLog().addWarning(text);
        wrongWritten = true;
    }
    if (sum > -0.001 && sum < 0.001 && !wrongWritten && !reported) {
        if (warnings)
            model->getLog().addWarning(tr("There are undefined turning percentages in traffic state %1.")
                                           .arg(objectLink(state->getId(), state->getName())));
        reported = true;
    }
}
