#include "microkernel/statistics/StatisticsOutput.h"

#include "kernel/scenario/GKReplication.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/StatisticsRecords.h"
#include "microkernel/statistics/StatisticsStorers.h"
#include "microkernel/statistics/StreamManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

/// One results table of the connection, found by name; values for an object or attribute it
/// did not declare go nowhere.
class ResultsTable
{
public:
    ResultsTable(YXDBConnection* connection, const char* table)
        : connection(connection)
        , type(connection ? connection->getCalculator().findType(QString::fromLatin1(table)) : -1)
    {
    }

    bool declared() const { return type >= 0; }
    int position(int objectId) const
    {
        return declared() && objectId >= 0
            ? connection->getArrayPositionForObject(unsigned(type), unsigned(objectId))
            : -1;
    }
    void add(int position, const char* attribute, double value, double deviation, int slot)
    {
        if (!declared() || position < 0)
            return;
        const int id = attributeId(attribute);
        if (id >= 0)
            connection->addIntervalValueByPos(
                unsigned(type), unsigned(position), unsigned(id), value, deviation, unsigned(slot));
    }

private:
    int attributeId(const char* name)
    {
        const auto found = attributes.find(name);
        if (found != attributes.end())
            return found->second;
        const int id = connection->getCalculator().findAttribute(unsigned(type), QString::fromLatin1(name));
        attributes.emplace(name, id);
        return id;
    }

    YXDBConnection* connection;
    int type;
    std::map<std::string, int> attributes;
};

/// What every writer of one output reads of the run.
struct Output
{
    explicit Output(YXKModel& model)
        : model(model)
        , settings(*model.GetEstadManager())
        , records(*model.GetStatisticsRecords())
        , connection(model.outputConnection)
    {
        rid = connection ? connection->getReplicationId() : -1;
        slotCount = settings.GetAllVehTypes() ? std::max(model.vehicleTypeCount, 0) + 1 : 1;
        withDev = settings.GetEstadWithDev();
        fuel = model.pollutionSwitches[0] != 0;
        if (model.pollutionSwitches[1] != 0 && !model.vehicleTypes.empty())
            for (const YXKPollutant& pollutant : model.vehicleTypes.front().pollutants)
                pollutants.push_back(pollutant.name);
        const SimulationState* state = model.getSimulationState();
        endOfRun = state ? state->GetEndTimeSta() : 0.0;
        startOfDay = QKIGetIniSimTime();
    }

    bool withPollutants() const { return !pollutants.empty(); }

    YXKModel& model;
    EstadManager& settings;
    StatisticsRecords& records;
    YXDBConnection* connection;
    int rid = -1;
    /// Slots written: all vehicles and, per type, every vehicle type.
    int slotCount = 1;
    bool withDev = false;
    bool fuel = false;
    std::vector<QString> pollutants;
    double endOfRun = 0.0;
    double startOfDay = 0.0;
    /// A sum could not be made: the run fails.
    bool outOfMemory = false;

    /// The results table of that name, looked up once per output.
    ResultsTable& table(const char* name)
    {
        std::unique_ptr<ResultsTable>& found = tables[name];
        if (!found)
            found = std::make_unique<ResultsTable>(connection, name);
        return *found;
    }

private:
    std::map<std::string, std::unique_ptr<ResultsTable>> tables;
};

/// The values of one record and slot that every row and result shares; −1 where a value cannot
/// be computed.
struct Derived
{
    int count = 0;
    int flow = 0;
    double spd1 = -1, spd2 = -1, hspd1 = -1, hspd2 = -1;
    double ttime1 = -1, ttime2 = -1, dtime1 = -1, dtime2 = -1, stime1 = -1, stime2 = -1;
    double nstops = -1;
    double travel = 0, traveltime = 0, fuelc = -1;
    int vlost = 0;
};

template <class T> T at(const std::vector<T>& values, int s)
{
    return s >= 0 && static_cast<size_t>(s) < values.size() ? values[static_cast<size_t>(s)] : T();
}

Derived derive(const Output& out, const estad& r, int s, double from, double to)
{
    Derived d;
    const int c = at(r.count, s);
    d.count = c;
    d.travel = at(r.totalTravel, s) / 1000.0;
    d.traveltime = at(r.totalTravelTime, s);
    if (out.fuel)
        d.fuelc = at(r.fuel, s) / 1000.0;
    d.vlost = at(r.vehLost, s);
    if (c <= 0)
        return d;
    d.flow = FlowPerHour(c, from, to);
    d.ttime1 = at(r.sumTT, s) / c;
    d.dtime1 = at(r.sumDT, s) / c;
    d.stime1 = at(r.sumST, s) / c;
    d.spd1 = at(r.sumS, s) / c * 3.6;
    const double inverse = at(r.sumInvS, s);
    d.hspd1 = at(r.sumS, s) > 0.0 && inverse > 0.0 ? c / inverse * 3.6 : 0.0;
    d.nstops = at(r.sumStops, s) / c;
    if (out.withDev) {
        d.ttime2 = StatDeviation(at(r.sumTT2, s), at(r.sumTT, s), c);
        d.dtime2 = StatDeviation(at(r.sumDT2, s), at(r.sumDT, s), c);
        d.stime2 = StatDeviation(at(r.sumST2, s), at(r.sumST, s), c);
        d.spd2 = StatDeviation(at(r.sumS2, s), at(r.sumS, s), c) * 3.6;
        d.hspd2 = std::sqrt(std::fabs(d.hspd1 * d.spd1 - d.hspd1 * d.hspd1));
    }
    return d;
}

double pollutantAmount(const estad& r, size_t p, int s)
{
    return p < r.pollutants.size() ? at(r.pollutants[p], s) / 1000.0 : 0.0;
}

/// The times and speeds every kind of result carries with their deviations.
void addTimesAndSpeeds(ResultsTable& values, int position, const Derived& d, int s)
{
    values.add(position, "ttime", d.ttime1, d.ttime2, s);
    values.add(position, "stime", d.stime1, d.stime2, s);
    values.add(position, "dtime", d.dtime1, d.dtime2, s);
    values.add(position, "speed", d.spd1, d.spd2, s);
    values.add(position, "spdh", d.hspd1, d.hspd2, s);
}

/// The flow and measures of traversals (system, turnings): -1 for what no vehicle gave.
void addFlowAndMeasures(ResultsTable& values, int position, const Derived& d, bool fuel, int s)
{
    if (d.count > 0) {
        values.add(position, "nstops", d.nstops, -1, s);
        values.add(position, "flow", d.flow, -1, s);
        addTimesAndSpeeds(values, position, d, s);
    } else {
        for (const char* name : { "flow", "ttime", "stime", "dtime", "speed", "spdh" })
            values.add(position, name, -1, -1, s);
    }
    values.add(position, "travel", d.travel, -1, s);
    values.add(position, "traveltime", d.traveltime, -1, s);
    if (fuel)
        values.add(position, "fuelc", d.fuelc, -1, s);
}

/// The measures that every row kind carries under the same names.
template <class Row> void fillMeasures(Row& row, const Derived& d)
{
    row.spd1 = d.spd1;
    row.spd2 = d.spd2;
    row.hspd1 = d.hspd1;
    row.hspd2 = d.hspd2;
    row.ttime1 = d.ttime1;
    row.ttime2 = d.ttime2;
    row.dtime1 = d.dtime1;
    row.dtime2 = d.dtime2;
    row.stime1 = d.stime1;
    row.stime2 = d.stime2;
    row.nstops = d.nstops;
    row.travel = d.travel;
    row.traveltime = d.traveltime;
    row.fuelc = d.fuelc;
}

template <class Row> Row* rowOf(StatisticsTableStorer* storer)
{
    return storer ? storer->GetRow<Row>() : nullptr;
}

/// Per pollutant: a row with the table's keys, and the key and amount values of the object.
void writePollutants(const Output& out, StatisticsTableStorer* storer, std::initializer_list<int> keys,
    const estad& r, int s, ResultsTable* values, int position)
{
    for (size_t p = 0; p < out.pollutants.size(); ++p) {
        const double amount = pollutantAmount(r, p, s);
        if (auto* row = rowOf<PollutantRow>(storer)) {
            std::copy(keys.begin(), keys.end(), row->keys);
            CopyRowText(row->npollutant, out.pollutants[p]);
            row->vpollutant = amount;
        }
        if (values && position >= 0) {
            values->add(
                position, "npollutant_K", double(out.connection->getPollutionPos(out.pollutants[p])), -1, s);
            values->add(position, "vpollutant", amount, -1, s);
        }
    }
}

/// Adds slot s of a record (every slot when s < 0) into a sum.
void addRecord(const Output& out, estad& sum, const estad& r, int s)
{
    const auto addTo = [](auto& into, const auto& from, size_t k) {
        if (k < from.size()) {
            if (into.size() < from.size())
                into.resize(from.size());
            into[k] += from[k];
        }
    };
    const size_t first = s < 0 ? 0 : size_t(s);
    const size_t last = s < 0 ? r.count.size() : size_t(s) + 1;
    for (size_t k = first; k < last; ++k) {
        addTo(sum.count, r.count, k);
        for (auto [into, from] :
            { std::pair { &sum.sumTT, &r.sumTT }, { &sum.sumDT, &r.sumDT }, { &sum.sumS, &r.sumS },
                { &sum.sumInvS, &r.sumInvS }, { &sum.sumST, &r.sumST }, { &sum.sumStops, &r.sumStops },
                { &sum.totalTravel, &r.totalTravel }, { &sum.totalTravelTime, &r.totalTravelTime } })
            addTo(*into, *from, k);
        if (out.withDev)
            for (auto [into, from] : { std::pair { &sum.sumTT2, &r.sumTT2 }, { &sum.sumDT2, &r.sumDT2 },
                     { &sum.sumS2, &r.sumS2 }, { &sum.sumST2, &r.sumST2 } })
                addTo(*into, *from, k);
        if (out.fuel)
            addTo(sum.fuel, r.fuel, k);
        addTo(sum.vehLost, r.vehLost, k);
        if (out.withPollutants()) {
            if (sum.pollutants.size() < r.pollutants.size())
                sum.pollutants.resize(r.pollutants.size());
            for (size_t p = 0; p < r.pollutants.size(); ++p)
                addTo(sum.pollutants[p], r.pollutants[p], k);
        }
    }
}

struct EstadDeleter
{
    void operator()(estad* record) const { delete record; }
};
using EstadPtr = std::unique_ptr<estad, EstadDeleter>;

EstadPtr newSum(Output& out, bool withLost)
{
    // NewEstad prints the kernel's message when memory runs out.
    EstadPtr sum(NewEstad(StatisticsSlots(out.model), out.withDev, withLost));
    if (!sum)
        out.outOfMemory = true;
    return sum;
}

const estad* recordOf(const EstadLists& lists, bool run, double x)
{
    return run ? lists.run.tail : GetEstadAtTime(lists.partial, x);
}

const conte* conteOf(const ConteLists& lists, bool run, double x)
{
    return run ? lists.run.tail : GetConteAtTime(lists.partial, x);
}

const estad* turningRecord(const Output& out, const YXKCnxa* turning, bool run, double x)
{
    const auto found = out.records.turnings.find(turning);
    return found == out.records.turnings.end() ? nullptr : recordOf(found->second, run, x);
}

/// Time integrals of one entity's occupancy record over its period: veh·s / s; 0 without a period.
struct EntityMeasure
{
    double vehicles = 0.0;
    double queue = 0.0;
    int maxQueue = 0;
    double length = 0.0;
};

EntityMeasure measureOf(const Output& out, const enti* entity, bool run, double x, int s)
{
    EntityMeasure m;
    if (!entity)
        return m;
    m.length = entity->endPos - entity->startPos;
    const auto found = out.records.entities.find(entity);
    const conte* record = found == out.records.entities.end() ? nullptr : conteOf(found->second, run, x);
    if (!record)
        return m;
    const double period = at(record->lastTime, s) - record->startTime;
    if (period > 0.0) {
        m.vehicles = at(record->vehTime, s) / period;
        m.queue = at(record->qVehTime, s) / period;
    }
    m.maxQueue = at(record->maxQueued, s);
    return m;
}

/// The segments whose entities a section's measures cover: the whole polysection at its last
/// segment when statistics are kept per polysection (none at its other segments), else itself.
std::vector<const YXKSection*> measuredSegments(const Output& out, const YXKSection* section)
{
    if (!out.settings.GetEstIsGatheringLevelPolySection() || section->GetIdGroup() <= 0)
        return { section };
    if (!section->IsLastSegment())
        return {};
    std::vector<const YXKSection*> segments;
    for (const YXKSection* s = section; s; s = s->GetPreviousInGroup())
        segments.push_back(s);
    return segments;
}

template <class F> void forEntities(const KernelList& list, F&& f)
{
    for (void* e = list.head; e; e = NextElem(e))
        f(static_cast<const enti*>(e));
}

/// The origin lanes of a section and how many turnings start from each.
std::vector<int> laneShares(const YXKSection* section)
{
    std::vector<int> shares(static_cast<size_t>(std::max(section->GetNbLanes(), 0)) + 1, 0);
    for (int i = 0; i < section->GetNbCnxas(); ++i)
        if (const YXKCnxa* turning = section->GetCnxa(i))
            for (int k = turning->originFromLane; k <= turning->originToLane; ++k)
                if (k >= 1 && static_cast<size_t>(k) < shares.size())
                    ++shares[static_cast<size_t>(k)];
    return shares;
}

/// Per entity of the section's first list, in list order, summed over its polysection's segments.
std::vector<EntityMeasure> laneMeasures(
    const Output& out, const YXKSection* section, bool run, double x, int s)
{
    std::vector<EntityMeasure> lanes;
    for (const YXKSection* segment : measuredSegments(out, section)) {
        size_t j = 0;
        forEntities(segment->GetEntities(), [&](const enti* entity) {
            if (lanes.size() <= j)
                lanes.resize(j + 1);
            const EntityMeasure m = measureOf(out, entity, run, x, s);
            lanes[j].vehicles += m.vehicles;
            lanes[j].queue += m.queue;
            lanes[j].maxQueue += m.maxQueue;
            lanes[j].length += m.length;
            ++j;
        });
    }
    return lanes;
}

bool isOrigin(const centroide& c)
{
    return !c.entrances.empty();
}

bool isDestination(const centroide& c)
{
    return !c.exits.empty();
}

/// The origin's entry for the destination, when it names it.
const Destination* pairEntry(const centroide& origin, const centroide& destination)
{
    if (destination.position < 0 || static_cast<size_t>(destination.position) >= origin.destinations.size())
        return nullptr;
    const Destination& entry = origin.destinations[static_cast<size_t>(destination.position)];
    return entry.destination == &destination ? &entry : nullptr;
}

const ODPairRecords* pairRecords(const Output& out, const Destination* entry)
{
    if (!entry)
        return nullptr;
    const auto found = out.records.odPairs.find(entry);
    return found == out.records.odPairs.end() ? nullptr : &found->second;
}

std::pair<double, int> pairQueue(const ODPairRecords& records, bool run, double x, int s)
{
    double mean = 0.0;
    int max = 0;
    if (run)
        records.queue.getLengthQVirtualGlobal(s, mean, max);
    else
        records.queue.getLengthQVirtualParcial(x, s, mean, max);
    return { mean, max };
}

int whole(double t)
{
    return static_cast<int>(t);
}

double systemDensity(const Output& out, bool run, double x, int s)
{
    const YXKModel& model = out.model;
    const conte* record = conteOf(out.records.systemConte, run, x);
    if (!record)
        return 0.0;
    double lanes = 0.0;
    for (const auto& item : model.sections)
        lanes += item.second->Get_Long_Carrils_Arc();
    const double period = at(record->lastTime, s) - record->startTime;
    if (period <= 0.0 || lanes <= 0.0)
        return 0.0;
    return at(record->vehTime, s) / period / lanes * 1000.0;
}

double sectionDensity(const Output& out, const YXKSection* section, bool run, double x, int s)
{
    double vehicles = 0.0;
    double length = 0.0;
    const auto add = [&](const enti* entity) {
        const EntityMeasure m = measureOf(out, entity, run, x, s);
        vehicles += m.vehicles * 1000.0;
        length += m.length;
    };
    for (const YXKSection* segment : measuredSegments(out, section)) {
        forEntities(segment->GetEntities(), add);
        for (int i = 0; i < segment->GetNbCnxas(); ++i)
            if (const YXKCnxa* turning = segment->GetCnxa(i))
                forEntities(turning->entities, add);
    }
    return length < 0.01 ? 0.0 : vehicles / length;
}

std::pair<double, double> sectionQueues(
    const Output& out, const YXKSection* section, bool run, double x, int s)
{
    double queue = 0.0;
    double maxQueue = 0.0;
    for (const YXKSection* segment : measuredSegments(out, section))
        forEntities(segment->GetEntities(), [&](const enti* entity) {
            const EntityMeasure m = measureOf(out, entity, run, x, s);
            queue += m.queue;
            maxQueue += m.maxQueue;
        });
    const int lanes = section->GetNbLanes();
    if (lanes <= 0)
        return { 0.0, 0.0 };
    return { queue / lanes, maxQueue / lanes };
}

std::pair<double, double> turningQueues(
    const Output& out, const YXKSection* section, const YXKCnxa* turning, bool run, double x, int s)
{
    const std::vector<int> shares = laneShares(section);
    double queue = 0.0;
    double maxQueue = 0.0;
    int lanes = 0;
    for (int k = turning->originFromLane; k <= turning->originToLane; ++k) {
        if (k < 1 || static_cast<size_t>(k) >= shares.size() || shares[size_t(k)] == 0)
            continue;
        double laneQueue = 0.0;
        double laneMax = 0.0;
        for (const YXKSection* segment : measuredSegments(out, section)) {
            const EntityMeasure m = measureOf(out, segment->GetEntity(k), run, x, s);
            laneQueue += m.queue;
            laneMax += m.maxQueue;
        }
        queue += laneQueue / shares[size_t(k)];
        maxQueue += laneMax / shares[size_t(k)];
        ++lanes;
    }
    if (lanes == 0)
        return { 0.0, 0.0 };
    return { queue / lanes, maxQueue / lanes };
}

std::pair<double, int> systemVirtualQueue(const Output& out, bool run, double x, int s)
{
    double mean = 0.0;
    int max = 0;
    if (run)
        out.records.systemQueue.getLengthQVirtualGlobal(s, mean, max);
    else
        out.records.systemQueue.getLengthQVirtualParcial(x, s, mean, max);
    return { mean, max };
}

double sumTurningRecords(const Output& out, const YXKSection* section, estad& sum, double x)
{
    double from = -1.0;
    bool first = true;
    for (int i = 0; section && i < section->GetNbCnxas(); ++i) {
        const estad* r = turningRecord(out, section->GetCnxa(i), false, x);
        if (!r)
            continue;
        addRecord(out, sum, *r, -1);
        if (first)
            from = r->startTime;
        first = false;
        sum.endTime = r->endTime;
    }
    return from;
}

void writeSystem(Output& out, const estad& r, bool run, double x, double from, double to,
    const StatisticsStorerPair& storers)
{
    ResultsTable& values = out.table("MISYS");
    ResultsTable& pollutantValues = out.table("MISYSPO");
    GKReplication* replication = out.connection ? out.connection->getReplication() : nullptr;
    const int id = replication ? int(replication->getId()) : -1;
    const int position = values.position(id);
    const int pollutantPosition = run ? -1 : pollutantValues.position(id);
    const SimulationState* state = out.model.getSimulationState();
    for (int s = 0; s < out.slotCount; ++s) {
        const std::pair<double, int> queue = systemVirtualQueue(out, run, x, s);
        const double density = systemDensity(out, run, x, s);
        const Derived d = derive(out, r, s, from, to);
        if (auto* row = rowOf<SysStaRow>(storers.table)) {
            row->rid = out.rid;
            row->tfrom = whole(from);
            row->tto = whole(to);
            row->ctype = s;
            row->flow = d.flow;
            row->density = density;
            fillMeasures(*row, d);
        }
        values.add(position, "density", density, -1, s);
        values.add(position, "qvmean", queue.first, -1, s);
        values.add(position, "qvmax", queue.second, -1, s);
        addFlowAndMeasures(values, position, d, out.fuel, s);
        if (state) {
            values.add(position, "vWait", state->GetVehWaiting(s), -1, s);
            values.add(position, "vIn", state->GetVehIn(s), -1, s);
            values.add(position, "vOut", state->GetVehOut(s), -1, s);
            values.add(position, "vLostIn", state->GetVehLostIn(s), -1, s);
            values.add(position, "vLostOut", state->GetVehLostOut(s), -1, s);
        }
        if (out.withPollutants())
            writePollutants(out, storers.pollutants, { out.rid, whole(from), whole(to), s }, r, s,
                &pollutantValues, pollutantPosition);
    }
}

int writeSection(Output& out, const YXKSection* section, bool turnings, bool run, double x,
    const StatisticsStorerPair& sectionStorers, const StatisticsStorerPair& turningStorers)
{
    if (!section)
        return 1;
    EstadPtr sum = newSum(out, false);
    if (!sum)
        return 1;
    double from = 0.0;
    if (run) {
        for (int i = 0; i < section->GetNbCnxas(); ++i)
            if (const estad* r = turningRecord(out, section->GetCnxa(i), true, x))
                for (int s = 0; s < out.slotCount; ++s)
                    addRecord(out, *sum, *r, s);
        sum->endTime = out.endOfRun;
        from = out.startOfDay;
    } else {
        from = sumTurningRecords(out, section, *sum, x);
    }
    const double to = sum->endTime;
    const int id = section->GetIdVRX();
    ResultsTable& values = out.table("MISECT");
    ResultsTable& lanes = out.table("MILANE");
    ResultsTable& pollutantValues = out.table("MISECTPO");
    const int position = values.position(id);
    const int lanePosition = out.settings.GetEstLanes() ? lanes.position(id) : -1;
    const int pollutantPosition = pollutantValues.position(id);
    for (int s = 0; s < out.slotCount; ++s) {
        const std::pair<double, double> queues = sectionQueues(out, section, run, x, s);
        const double density = sectionDensity(out, section, run, x, s);
        // No virtual entrance queue of a section keeps statistics of its own.
        const double qvmean = 0.0;
        const double qvmax = 0.0;
        const Derived d = derive(out, *sum, s, from, to);
        if (position >= 0) {
            if (auto* row = rowOf<SectStaRow>(sectionStorers.table)) {
                row->rid = out.rid;
                row->sectid = id;
                row->tfrom = whole(from);
                row->tto = whole(to);
                row->ctype = s;
                row->flow = d.flow;
                row->density = density;
                fillMeasures(*row, d);
                row->traveltime = d.count > 0 ? d.traveltime : -1;
                row->qmean = queues.first;
                row->qmax = queues.second;
                row->qvmean = qvmean;
                row->qvmax = qvmax;
                CopyRowText(row->externalId, section->externalId);
            }
            values.add(position, "density", density, -1, s);
            if (d.count > 0) {
                values.add(position, "nstops", d.nstops, -1, s);
                values.add(position, "flow", d.flow, -1, s);
                addTimesAndSpeeds(values, position, d, s);
                values.add(position, "traveltime", d.traveltime, -1, s);
            } else {
                values.add(position, "nstops", -1, -1, s);
                values.add(position, "flow", -1, -1, s);
                for (const char* name : { "ttime", "stime", "dtime", "traveltime" })
                    values.add(position, name, -1, -1, s);
                // Vehicles standing on the section move at speed 0, not at an unknown one.
                const double speed = density > 0.0 ? 0.0 : -1.0;
                values.add(position, "speed", speed, speed, s);
                values.add(position, "spdh", speed, speed, s);
            }
            values.add(position, "qmean", queues.first, -1, s);
            values.add(position, "qmax", queues.second, -1, s);
            values.add(position, "qvmean", qvmean, -1, s);
            values.add(position, "qvmax", qvmax, -1, s);
            values.add(position, "travel", d.travel, -1, s);
            if (out.fuel)
                values.add(position, "fuelc", d.fuelc, -1, s);
        }
        if (lanePosition >= 0) {
            const std::vector<EntityMeasure> measures = laneMeasures(out, section, run, x, s);
            for (size_t j = 0; j < measures.size(); ++j) {
                const EntityMeasure& m = measures[j];
                lanes.add(lanePosition, "lane", double(section->GetNbLanes() - int(j)), -1, s);
                lanes.add(
                    lanePosition, "density", m.length >= 0.01 ? m.vehicles * 1000.0 / m.length : 0.0, -1, s);
                lanes.add(lanePosition, "qmean", m.queue, -1, s);
                lanes.add(lanePosition, "qmax", double(m.maxQueue), -1, s);
            }
        }
        if (out.withPollutants() && pollutantPosition >= 0)
            writePollutants(out, sectionStorers.pollutants, { out.rid, id, whole(from), whole(to), s }, *sum,
                s, &pollutantValues, pollutantPosition);
    }
    if (!turnings)
        return 0;

    ResultsTable& turningValues = out.table("MITURN");
    ResultsTable& turningPollutants = out.table("MITURNPO");
    for (int i = 0; i < section->GetNbCnxas(); ++i) {
        const YXKCnxa* turning = section->GetCnxa(i);
        const estad* r = turning ? turningRecord(out, turning, run, x) : nullptr;
        if (!r) {
            if (run)
                continue;
            return 1;
        }
        const YXKSection* next = turning->destination;
        if (!next)
            continue;
        if (out.settings.GetEstIsGatheringLevelPolySection() && next->GetIdGroup() > 0
            && !next->IsLastSegment() && next->GetLastInGroup())
            next = next->GetLastInGroup();
        const int to2 = next->GetIdVRX();
        const double tfrom = run ? out.startOfDay : r->startTime;
        const double tto = r->endTime;
        const int tPosition
            = out.connection ? out.connection->getTurningPosition(unsigned(id), unsigned(to2)) : -1;
        const int tPollutantPosition
            = out.connection ? out.connection->getTurningPollPosition(unsigned(id), unsigned(to2)) : -1;
        for (int s = 0; s < out.slotCount; ++s) {
            const std::pair<double, double> queues = turningQueues(out, section, turning, run, x, s);
            const Derived d = derive(out, *r, s, tfrom, tto);
            if (tPosition >= 0) {
                if (auto* row = rowOf<TurnStaRow>(turningStorers.table)) {
                    row->rid = out.rid;
                    row->fromsect = id;
                    row->tosect = to2;
                    row->tfrom = whole(tfrom);
                    row->tto = whole(tto);
                    row->ctype = s;
                    row->flow = d.flow;
                    fillMeasures(*row, d);
                    row->qmean = queues.first;
                    row->qmax = queues.second;
                    CopyRowText(row->externalFrom, section->externalId);
                    CopyRowText(row->externalTo, next->externalId);
                }
                addFlowAndMeasures(turningValues, tPosition, d, out.fuel, s);
                turningValues.add(tPosition, "qmean", queues.first, -1, s);
                turningValues.add(tPosition, "qmax", queues.second, -1, s);
            }
            if (out.withPollutants())
                writePollutants(out, turningStorers.pollutants,
                    { out.rid, id, to2, whole(tfrom), whole(tto), s }, *r, s, &turningPollutants,
                    tPollutantPosition);
        }
    }
    return 0;
}

int writeStream(Output& out, const Stream& stream, bool run, const StatisticsStorerPair& storers)
{
    const estad* r = run ? stream.GetEstadGlobalList().tail : stream.GetEstadList().tail;
    if (!r)
        return 1;
    const double from = run ? out.startOfDay : r->startTime;
    const double to = r->endTime;
    ResultsTable& values = out.table("MISTREAM");
    ResultsTable& pollutantValues = out.table("MISTREAMPO");
    const int position = values.position(stream.GetId());
    const int pollutantPosition = pollutantValues.position(stream.GetId());
    for (int s = 0; s < out.slotCount; ++s) {
        const Derived d = derive(out, *r, s, from, to);
        if (auto* row = rowOf<StrmStaRow>(storers.table)) {
            row->rid = out.rid;
            row->id = stream.GetId();
            row->tfrom = whole(from);
            row->tto = whole(to);
            row->ctype = s;
            row->flow = d.flow;
            fillMeasures(*row, d);
        }
        if (d.count > 0) {
            values.add(position, "flow", d.flow, -1, s);
            addTimesAndSpeeds(values, position, d, s);
            values.add(position, "nstops", d.nstops, -1, s);
        } else {
            for (const char* name : { "flow", "ttime", "stime", "dtime", "speed", "spdh" })
                values.add(position, name, -1, -1, s);
            values.add(position, "nstops", -1, -1, s);
        }
        values.add(position, "travel", d.travel, -1, s);
        values.add(position, "traveltime", d.traveltime, -1, s);
        if (out.fuel)
            values.add(position, "fuelc", d.fuelc, -1, s);
        if (out.withPollutants())
            writePollutants(out, storers.pollutants, { out.rid, stream.GetId(), whole(from), whole(to), s },
                *r, s, &pollutantValues, pollutantPosition);
    }
    return 0;
}

/// The row and values shared by centroids and O/D pairs (vehicles, not a flow).
template <class Row> void fillTripRow(Row& row, const Derived& d)
{
    row.nbveh = d.count >= 1 ? d.count : 0;
    fillMeasures(row, d);
    row.vlost = d.count >= 1 ? d.vlost : -1;
}

void addTripValues(
    ResultsTable& values, int position, const Derived& d, const Output& out, double qvmean, int qvmax, int s)
{
    if (d.count >= 1) {
        values.add(position, "nbveh", d.count, -1, s);
        addTimesAndSpeeds(values, position, d, s);
        values.add(position, "vlost", d.vlost, -1, s);
        values.add(position, "nstops", d.nstops, -1, s);
    } else {
        for (const char* name : { "nbveh", "ttime", "stime", "dtime", "speed", "spdh", "vlost" })
            values.add(position, name, -1, -1, s);
        values.add(position, "nstops", -1, -1, s);
    }
    values.add(position, "travel", d.travel, -1, s);
    values.add(position, "traveltime", d.traveltime, -1, s);
    values.add(position, "qvmean", qvmean, -1, s);
    values.add(position, "qvmax", double(qvmax), -1, s);
    if (out.fuel)
        values.add(position, "fuelc", d.fuelc, -1, s);
}

int writeCentroid(Output& out, const centroide& centroid, bool origin, bool run, double x,
    const StatisticsStorerPair& storers)
{
    EstadPtr sum = newSum(out, true);
    if (!sum)
        return 1;
    std::vector<double> queueMean(static_cast<size_t>(out.slotCount), 0.0);
    std::vector<int> queueMax(static_cast<size_t>(out.slotCount), 0);
    double from = run ? out.startOfDay : -1.0;
    bool first = true;
    const auto add = [&](const ODPairRecords& records) {
        const estad* r = recordOf(records.estads, run, x);
        // A pair without a record for the time adds nothing.
        if (!r)
            return;
        if (first && !run)
            from = r->startTime;
        first = false;
        if (run) {
            for (int s = 0; s < out.slotCount; ++s)
                addRecord(out, *sum, *r, s);
        } else {
            addRecord(out, *sum, *r, -1);
        }
        for (int s = 0; s < out.slotCount; ++s) {
            const std::pair<double, int> q = pairQueue(records, run, x, s);
            queueMean[size_t(s)] += q.first;
            queueMax[size_t(s)] += q.second;
        }
    };
    if (origin) {
        for (const Destination& entry : centroid.destinations)
            if (entry.destination)
                if (const ODPairRecords* records = pairRecords(out, &entry))
                    add(*records);
    } else {
        for (const auto& item : out.model.centroids)
            if (const ODPairRecords* records = pairRecords(out, pairEntry(*item.second, centroid)))
                add(*records);
    }
    const double to = run ? out.endOfRun : x;
    sum->endTime = to;
    ResultsTable& values = out.table(origin ? "MICENT_O" : "MICENT_D");
    ResultsTable& pollutantValues = out.table(origin ? "MICENTPO_O" : "MICENTPO_D");
    const int position = values.position(centroid.id);
    const int pollutantPosition = pollutantValues.position(centroid.id);
    const int centype = origin ? 0 : 1;
    for (int s = 0; s < out.slotCount; ++s) {
        const Derived d = derive(out, *sum, s, from, to);
        if (position >= 0) {
            if (auto* row = rowOf<CentStaRow>(storers.table)) {
                row->rid = out.rid;
                row->idcent = centroid.id;
                row->centype = centype;
                row->tfrom = whole(from);
                row->tto = whole(to);
                row->ctype = s;
                fillTripRow(*row, d);
                CopyRowText(row->externalId, centroid.externalId);
            }
            addTripValues(values, position, d, out, queueMean[size_t(s)], queueMax[size_t(s)], s);
        }
        if (out.withPollutants())
            writePollutants(out, storers.pollutants,
                { out.rid, centroid.id, centype, whole(from), whole(to), s }, *sum, s, &pollutantValues,
                pollutantPosition);
    }
    return 0;
}

int writePair(Output& out, const centroide& origin, const centroide& destination, bool run, double x,
    const StatisticsStorerPair& storers)
{
    const Destination* entry = pairEntry(origin, destination);
    if (!entry)
        return 0;
    const ODPairRecords* records = pairRecords(out, entry);
    const estad* r = records ? recordOf(records->estads, run, x) : nullptr;
    if (!r)
        return 1;
    const double from = run ? out.startOfDay : r->startTime;
    const double to = r->endTime;
    ResultsTable& values = out.table("MIODPAIR");
    const int position = out.connection
        ? out.connection->getODPairPosition(unsigned(origin.id), unsigned(destination.id))
        : -1;
    for (int s = 0; s < out.slotCount; ++s) {
        const std::pair<double, int> queue = pairQueue(*records, run, x, s);
        const Derived d = derive(out, *r, s, from, to);
        if (position >= 0) {
            if (auto* row = rowOf<ODPStaRow>(storers.table)) {
                row->rid = out.rid;
                row->origin = origin.id;
                row->dest = destination.id;
                row->tfrom = whole(from);
                row->tto = whole(to);
                row->ctype = s;
                fillTripRow(*row, d);
            }
            addTripValues(values, position, d, out, queue.first, queue.second, s);
        }
        // O/D pairs keep no pollutant values in the results database.
        if (out.withPollutants())
            writePollutants(out, storers.pollutants,
                { out.rid, origin.id, destination.id, whole(from), whole(to), s }, *r, s, nullptr, -1);
    }
    return 0;
}

/// The O/D pairs the settings select, once each, by origin and then destination id.
std::vector<std::pair<const centroide*, const centroide*>> selectedPairs(const Output& out)
{
    std::vector<std::pair<const centroide*, const centroide*>> pairs;
    const auto& centroids = out.model.centroids;
    const auto find = [&](int id) -> const centroide* {
        const auto found = centroids.find(id);
        return found == centroids.end() ? nullptr : found->second.get();
    };
    const auto allOf = [&](const centroide& origin, std::set<std::pair<int, int>>& into) {
        for (const Destination& entry : origin.destinations)
            if (entry.destination)
                into.insert({ origin.id, entry.destination->id });
    };
    std::set<std::pair<int, int>> chosen;
    if (out.settings.GetAllODPairs()) {
        for (const auto& item : centroids)
            if (isOrigin(*item.second))
                allOf(*item.second, chosen);
    } else {
        for (const std::pair<int, int>& wanted : out.settings.GetODPairsList()) {
            if (wanted.first == -1 && wanted.second == -1) {
                for (const auto& item : centroids)
                    allOf(*item.second, chosen);
            } else if (wanted.second == -1) {
                if (const centroide* origin = find(wanted.first))
                    allOf(*origin, chosen);
            } else if (wanted.first == -1) {
                const centroide* destination = find(wanted.second);
                if (!destination || !isDestination(*destination))
                    continue;
                for (const auto& item : centroids)
                    if (pairEntry(*item.second, *destination))
                        chosen.insert({ item.first, destination->id });
            } else {
                const centroide* origin = find(wanted.first);
                const centroide* destination = find(wanted.second);
                if (origin && destination && isOrigin(*origin) && isDestination(*destination))
                    chosen.insert(wanted);
            }
        }
    }
    for (const std::pair<int, int>& pair : chosen)
        if (const centroide* origin = find(pair.first))
            if (const centroide* destination = find(pair.second))
                pairs.emplace_back(origin, destination);
    return pairs;
}

/// A storer pair begun for one batch and ended when it goes out of scope.
class Batch
{
public:
    Batch(StatisticsTableStorer* table, StatisticsTableStorer* pollutants)
    {
        storers.table = table;
        storers.pollutants = pollutants;
        for (StatisticsTableStorer* storer : { table, pollutants })
            if (storer)
                storer->BeginStore();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch()
    {
        for (StatisticsTableStorer* storer : { storers.table, storers.pollutants })
            if (storer)
                storer->EndStore();
    }
    StatisticsStorerPair storers;
};

/// Runs the writers of every gathered object; −1 when a sum could not be made.
int writeAll(YXKModel& model, bool run, double x)
{
    if (!YXDBConnection::isOutputConnectionEnabled(model.outputConnection))
        return 0;
    Output out(model);
    YXDBConnection* c = out.connection;
    EstadManager& m = out.settings;
    const bool pollutants = out.withPollutants();

    if (m.GetEstSys()) {
        Batch batch(GetSystemStorer(c), pollutants ? GetSystemPollutantStorer(c) : nullptr);
        const estad* r
            = run ? out.records.systemEstad.run.tail : GetEstadAtTime(out.records.systemEstad.partial, x);
        if (m.GetEstadGlobal() && r)
            writeSystem(out, *r, run, x, run ? out.startOfDay : r->startTime, r->endTime, batch.storers);
    }

    if (m.GetEstSections() || m.GetEstCnxas()) {
        // Ended in reverse: the section table before the turning table.
        Batch turnings(m.GetEstCnxas() ? GetTurningStorer(c) : nullptr,
            m.GetEstCnxas() && pollutants ? GetTurningPollutantStorer(c) : nullptr);
        Batch sections(m.GetEstSections() ? GetSectionStorer(c) : nullptr,
            m.GetEstSections() && pollutants ? GetSectionPollutantStorer(c) : nullptr);
        const auto write = [&](const YXKSection* section) {
            writeSection(out, section, m.GetEstCnxas(), run, x, sections.storers, turnings.storers);
        };
        const bool poly = m.GetEstIsGatheringLevelPolySection();
        if (m.GetGatherAllSections()) {
            for (const auto& item : model.sections)
                if (m.IsGatheringEstadSection(item.second))
                    write(item.second);
        } else {
            // A section that meets two of the passes is written twice.
            if (m.GetGatherInSections())
                for (const auto& item : model.sections)
                    if (m.IsGatheringEstadSection(item.second)
                        && (item.second->IsAnEntrance() || (poly && item.second->IsPolysectionAnEntrance())))
                        write(item.second);
            if (m.GetGatherOutSections())
                for (const auto& item : model.sections)
                    if (m.IsGatheringEstadSection(item.second) && item.second->IsAnExit())
                        write(item.second);
            for (int i = 0; i < m.GetGatherNbSelSections(); ++i)
                if (const YXKSection* section = m.GetSelectedSections(i))
                    if (m.IsGatheringEstadSection(section))
                        write(section);
        }
    }

    if (m.GetEstStreams())
        for (const auto& item : model.streamManager.GetStreams()) {
            Batch batch(GetStreamStorer(c), pollutants ? GetStreamPollutantStorer(c) : nullptr);
            writeStream(out, *item.second, run, batch.storers);
        }

    if (m.GetEstOD()) {
        const bool centroids = m.GetEstOrig() || m.GetEstDest();
        Batch pairBatch(m.GetEstPair() ? GetODPairStorer(c) : nullptr,
            m.GetEstPair() && pollutants ? GetODPairPollutantStorer(c) : nullptr);
        Batch centroidBatch(centroids ? GetCentroideStorer(c) : nullptr,
            centroids && pollutants ? GetCentroidePollutantStorer(c) : nullptr);
        const auto writeCentroids = [&](bool origin, bool all, const std::vector<int>& list) {
            const auto write = [&](const centroide& centroid) {
                if (origin ? isOrigin(centroid) : isDestination(centroid))
                    writeCentroid(out, centroid, origin, run, x, centroidBatch.storers);
            };
            if (all) {
                for (const auto& item : model.centroids)
                    write(*item.second);
            } else {
                for (int id : list) {
                    const auto found = model.centroids.find(id);
                    if (found != model.centroids.end())
                        write(*found->second);
                }
            }
        };
        if (m.GetEstOrig())
            writeCentroids(true, m.GetAllOrig(), m.GetOrigList());
        if (m.GetEstDest())
            writeCentroids(false, m.GetAllDest(), m.GetDestList());
        if (m.GetEstPair())
            for (const auto& pair : selectedPairs(out))
                writePair(out, *pair.first, *pair.second, run, x, pairBatch.storers);
    }

    if (run)
        c->finishAggregationInterval();
    else
        c->finishInterval(float(x), false);
    return out.outOfMemory ? -1 : 0;
}

} // namespace

double StatDeviation(double sumSquares, double sum, int count)
{
    if (count < 2)
        return 0.0;
    return std::sqrt(std::fabs((sumSquares - sum * sum / count) / (count - 1)));
}

int FlowPerHour(int count, double from, double to)
{
    if (count == 0 || !(to - from > 0.0))
        return 0;
    return static_cast<int>(std::round(count * 3600.0 / (to - from)));
}

int WriteIntervalStatistics(YXKModel& model, double x)
{
    return writeAll(model, false, x);
}

int WriteRunStatistics(YXKModel& model)
{
    return writeAll(model, true, 0.0);
}

int WriteSystemInterval(YXKModel& model, double x, const StatisticsStorerPair& storers)
{
    Output out(model);
    if (!out.settings.GetEstadGlobal() || !out.settings.GetEstSys())
        return 0;
    const estad* r = GetEstadAtTime(out.records.systemEstad.partial, x);
    if (!r)
        return 1;
    writeSystem(out, *r, false, x, r->startTime, r->endTime, storers);
    return 0;
}

int WriteSystemRun(YXKModel& model, const StatisticsStorerPair& storers)
{
    Output out(model);
    if (!out.settings.GetEstadGlobal() || !out.settings.GetEstSys())
        return 0;
    const estad* r = out.records.systemEstad.run.tail;
    if (!r)
        return 1;
    writeSystem(out, *r, true, 0.0, out.startOfDay, r->endTime, storers);
    return 0;
}

int WriteSectionInterval(YXKModel& model, double x, const YXKSection* section, bool turnings,
    const StatisticsStorerPair& sectionStorers, const StatisticsStorerPair& turningStorers)
{
    Output out(model);
    return writeSection(out, section, turnings, false, x, sectionStorers, turningStorers);
}

int WriteSectionRun(YXKModel& model, const YXKSection* section, bool turnings,
    const StatisticsStorerPair& sectionStorers, const StatisticsStorerPair& turningStorers)
{
    Output out(model);
    return writeSection(out, section, turnings, true, 0.0, sectionStorers, turningStorers);
}

int WriteStreamInterval(YXKModel& model, double, const Stream& stream, const StatisticsStorerPair& storers)
{
    Output out(model);
    return writeStream(out, stream, false, storers);
}

int WriteStreamRun(YXKModel& model, const Stream& stream, const StatisticsStorerPair& storers)
{
    Output out(model);
    return writeStream(out, stream, true, storers);
}

int WriteCentroidInterval(
    YXKModel& model, double x, const centroide& centroid, bool origin, const StatisticsStorerPair& storers)
{
    Output out(model);
    return writeCentroid(out, centroid, origin, false, x, storers);
}

int WriteCentroidRun(
    YXKModel& model, const centroide& centroid, bool origin, const StatisticsStorerPair& storers)
{
    Output out(model);
    return writeCentroid(out, centroid, origin, true, 0.0, storers);
}

int WriteODPairInterval(YXKModel& model, double x, const centroide& origin, const centroide& destination,
    const StatisticsStorerPair& storers)
{
    Output out(model);
    return writePair(out, origin, destination, false, x, storers);
}

int WriteODPairRun(YXKModel& model, const centroide& origin, const centroide& destination,
    const StatisticsStorerPair& storers)
{
    Output out(model);
    return writePair(out, origin, destination, true, 0.0, storers);
}

double SumTurningRecords(YXKModel& model, const YXKSection* section, estad& sum, double x)
{
    return sumTurningRecords(Output(model), section, sum, x);
}

double SystemDensity(YXKModel& model, bool run, double x, int s)
{
    return systemDensity(Output(model), run, x, s);
}

double SectionDensity(YXKModel& model, const YXKSection* section, bool run, double x, int s)
{
    return sectionDensity(Output(model), section, run, x, s);
}

std::pair<double, double> SectionQueues(YXKModel& model, const YXKSection* section, bool run, double x, int s)
{
    return sectionQueues(Output(model), section, run, x, s);
}

std::pair<double, double> TurningQueues(
    YXKModel& model, const YXKSection* section, const YXKCnxa* turning, bool run, double x, int s)
{
    return turningQueues(Output(model), section, turning, run, x, s);
}

std::pair<double, int> SystemVirtualQueue(YXKModel& model, bool run, double x, int s)
{
    return systemVirtualQueue(Output(model), run, x, s);
}
