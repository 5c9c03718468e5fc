#include "microkernel/input/QKAODDemand.h"

#include "microkernel/demand/centroide.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/run/KernelMessages.h"
#include "simlibs/basecontainers/RAZeziObject.h"
#include "simlibs/dynassign/DTARandom.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

bool validEntry(const centroide* origin, int index)
{
    return origin && index >= 0 && static_cast<size_t>(index) < origin->destinations.size();
}

} // namespace

int QKAODDemand::iniTimeSlices()
{
    try {
        YXKModel::getModel()->sliceStarts.assign(static_cast<size_t>(std::max(sliceCount, 0)), 0.0);
    } catch (const std::bad_alloc&) {
        return 1002;
    }
    return 0;
}

void QKAODDemand::setITimeSlice(int i, double value)
{
    std::vector<double>& starts = YXKModel::getModel()->sliceStarts;
    if (i < 0 || static_cast<size_t>(i) >= starts.size())
        return;
    starts[static_cast<size_t>(i)] = i == 0 ? value : starts[static_cast<size_t>(i) - 1] + value;
}

int QKAODDemand::addCentroid(centroide* centroid)
{
    if (!centroid) {
        giprint("QKA Adding Centroid: ERROR alloacting memory!\n");
        return 1002;
    }
    YXKModel::getModel()->centroids[centroid->id].reset(centroid);
    ++centroidCount;
    return 0;
}

void QKAODDemand::addCenConnections(
    centroide* centroid, const std::vector<QKACenConnection>& connections, int destination)
{
    if (!centroid)
        return;
    YXKModel& model = *YXKModel::getModel();
    expanded.clear();
    std::vector<int> direct;
    for (const QKACenConnection& c : connections)
        if (c.objectKind == QKACenConnection::eSection)
            direct.push_back(c.object);
    for (size_t k = 0; k < connections.size(); ++k) {
        const QKACenConnection& c = connections[k];
        if (c.objectKind != QKACenConnection::eNode)
            continue;
        std::vector<int>& sections = expanded[static_cast<int>(k)];
        if (const nodo* node = model.GetNode(c.object))
            for (const YXKSection* s : destination ? node->incoming : node->outgoing)
                if (std::find(direct.begin(), direct.end(), s->id) == direct.end())
                    sections.push_back(s->id);
    }
    std::vector<CentroidConnection>& list = destination ? centroid->exits : centroid->entrances;
    list.clear();
    auto add = [&](int id, double percentage) {
        YXKSection* section = model.GetSection(id);
        if (!section) {
            // A connection to a section the network does not hold carries no trips.
            PrintKernelWarning(
                QStringLiteral("The connection of centroid '%1' to section '%2' is ignored: the "
                               "section does not exist.\n")
                    .arg(centroid->id)
                    .arg(id));
            return;
        }
        if (destination) {
            if (YXKSection* last = section->GetLastInGroup(); last && last != section) {
                PrintKernelWarning(
                    QStringLiteral("The connection from section '%1' to centroid '%2' has been "
                                   "moved to\n section '%3',the last section of the polysection.\n")
                        .arg(id)
                        .arg(centroid->id)
                        .arg(last->id));
                section = last;
            }
        }
        list.push_back({ 0, section, percentage });
    };
    for (size_t k = 0; k < connections.size(); ++k) {
        const QKACenConnection& c = connections[k];
        if (c.objectKind == QKACenConnection::eSection) {
            add(c.object, c.percentage);
            continue;
        }
        const std::vector<int>& sections = expanded[static_cast<int>(k)];
        for (int id : sections)
            add(id, c.percentage / static_cast<double>(sections.size()));
    }
}

void QKAODDemand::finishAddingCentroids()
{
    YXKModel& model = *YXKModel::getModel();
    if (centroidCount == 0 || model.centroids.empty()) {
        giprint("Can't Load O-D matrix: No centroids defined for this network\n");
        return;
    }
    int position = 0;
    for (auto& entry : model.centroids) {
        entry.second->position = position++;
        entry.second->destinations.assign(model.centroids.size(), Destination());
    }
    InitCentroidSeeds(model);
    giprint("Centroids Loaded\n");
}

void QKAODDemand::setDestination(centroide* origin, int index, centroide* destination)
{
    if (validEntry(origin, index))
        origin->destinations[static_cast<size_t>(index)].destination = destination;
}

int QKAODDemand::iniTrips(centroide* origin, int index, int slices)
{
    if (!validEntry(origin, index) || slices < 0)
        return 1;
    Destination& entry = origin->destinations[static_cast<size_t>(index)];
    try {
        if (entry.trips.empty())
            entry.trips.resize(static_cast<size_t>(slices));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

void QKAODDemand::setTrips(centroide* origin, int index, int slice, int column, double trips)
{
    if (!validEntry(origin, index))
        return;
    Destination& entry = origin->destinations[static_cast<size_t>(index)];
    if (slice < 0 || static_cast<size_t>(slice) >= entry.trips.size())
        return;
    std::vector<double>& row = entry.trips[static_cast<size_t>(slice)];
    if (row.empty())
        row.assign(static_cast<size_t>(std::max(getNbVehiclesNOPT(), 0)) + 1, 0.0);
    if (column < 1 || static_cast<size_t>(column) >= row.size())
        return;
    row[static_cast<size_t>(column)] = trips;
    row[0] += trips;
}

void QKAODDemand::completeData(const QString& matrixName)
{
    YXKModel& model = *YXKModel::getModel();
    // Pairs connected through the network get their destination; without an assignment centroid
    // a pair counts as connected.
    for (auto& o : model.centroids) {
        centroide& origin = *o.second;
        if (origin.entrances.empty())
            continue;
        for (auto& d : model.centroids) {
            centroide& destination = *d.second;
            if (destination.exits.empty()
                || static_cast<size_t>(destination.position) >= origin.destinations.size())
                continue;
            Destination& entry = origin.destinations[static_cast<size_t>(destination.position)];
            if (!entry.destination)
                entry.destination = &destination;
        }
    }
    model.odDemandName = matrixName;
}

void InitCentroidSeeds(YXKModel& model)
{
    int generator = model.randomSeed;
    for (auto& entry : model.centroids) {
        if (model.IsConstantAssignmentSeed()) {
            entry.second->seed = model.randomSeed;
            continue;
        }
        const double u = DrawUniform(&generator);
        entry.second->seed = std::clamp(1 + static_cast<int>(std::floor(u * 99999.0)), 1, 99999);
    }
}
