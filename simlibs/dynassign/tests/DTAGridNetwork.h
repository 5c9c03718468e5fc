#pragma once
// A generated grid for the assignment tests and benchmarks: n × n nodes, two directed one-lane
// links between neighbours (speeds varied so that few labels tie), turnings from every incoming
// to every outgoing link but the U-turn, entries on the west border and exits on the east one.
// One origin feeds all entries; each exit is its own destination.

#include "kernel/core/GKModel.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "simlibs/dynassign/network/DTANetworkSource.h"

#include <cmath>
#include <map>
#include <vector>

struct DTAGridNetwork
{
    std::vector<GKSection*> entries;
    std::vector<GKSection*> exits;
    std::map<GKSection*, GKSection*> reverse;
    GKVehicle* car = nullptr;

    void build(GKModel* model, int n, double spacing)
    {
        car = dynamic_cast<GKVehicle*>(model->newObject(QStringLiteral("GKVehicle")));
        std::map<std::pair<int, int>, GKNode*> nodes;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                nodes[{ i, j }] = dynamic_cast<GKNode*>(model->newObject(QStringLiteral("GKNode")));
        int k = 0;
        GKColumn* lanes = model->getColumn(QStringLiteral("GKSection::nblanesAtt"));
        auto link = [&](double x0, double y0, double x1, double y1) {
            const double length = std::hypot(x1 - x0, y1 - y0);
            const double dx = (x1 - x0) / length;
            const double dy = (y1 - y0) / length;
            GKPoints points;
            points.append(GKPoint(x0 + 10 * dx + 5 * dy, y0 + 10 * dy - 5 * dx, 0));
            points.append(GKPoint(x1 - 10 * dx + 5 * dy, y1 - 10 * dy - 5 * dx, 0));
            auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
            section->setFromPoints(points, GKBezierCurve::eSegment);
            section->setDataValue(lanes, 1);
            section->setLaneWidth(3.5f);
            section->setSpeed(static_cast<float>(30 + (k++ * 7) % 50));
            return section;
        };
        std::map<GKNode*, std::vector<GKSection*>> in;
        std::map<GKNode*, std::vector<GKSection*>> out;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (const auto& step : { std::make_pair(1, 0), std::make_pair(0, 1) }) {
                    const int i2 = i + step.first;
                    const int j2 = j + step.second;
                    if (i2 >= n || j2 >= n)
                        continue;
                    GKNode* from = nodes[{ i, j }];
                    GKNode* to = nodes[{ i2, j2 }];
                    GKSection* forward = link(i * spacing, j * spacing, i2 * spacing, j2 * spacing);
                    GKSection* backward = link(i2 * spacing, j2 * spacing, i * spacing, j * spacing);
                    out[from].push_back(forward);
                    in[to].push_back(forward);
                    out[to].push_back(backward);
                    in[from].push_back(backward);
                    reverse[forward] = backward;
                    reverse[backward] = forward;
                }
        for (int j = 0; j < n; ++j) {
            GKSection* entry = link(-150.0, j * spacing, 0.0, j * spacing);
            in[nodes[{ 0, j }]].push_back(entry);
            entries.push_back(entry);
            GKSection* exit = link((n - 1) * spacing, j * spacing, (n - 1) * spacing + 150.0, j * spacing);
            out[nodes[{ n - 1, j }]].push_back(exit);
            exits.push_back(exit);
        }
        for (const auto& node : nodes)
            for (GKSection* from : in[node.second])
                for (GKSection* to : out[node.second]) {
                    auto back = reverse.find(from);
                    if (back != reverse.end() && back->second == to)
                        continue;
                    auto* turning = dynamic_cast<GKTurning*>(model->newObject(QStringLiteral("GKTurning")));
                    turning->setOriginLanes(0, 0);
                    turning->setDestinationLanes(0, 0);
                    turning->setConnection(from, to);
                    node.second->addTurning(turning);
                }
    }

    /// The origin sends ten vehicles an hour to each destination from 08:00.
    DTANetworkSource source(GKModel* model) const
    {
        DTANetworkSource result;
        result.model = model;
        result.initialTime = 8 * 3600;
        result.replicationId = 3;
        result.randomSeed = 9;
        DTACentroidSource origin;
        origin.id = 9000;
        origin.name = QStringLiteral("W");
        origin.origin = true;
        for (GKSection* entry : entries)
            origin.entrances.append({ entry->getId(), 100.0 / entries.size() });
        result.centroids.append(origin);
        DTADemandItemSource item;
        item.vehicle = car;
        item.from = 8 * 3600;
        item.duration = 3600;
        for (size_t e = 0; e < exits.size(); ++e) {
            DTACentroidSource destination;
            destination.id = 9001 + static_cast<unsigned int>(e);
            destination.name = QStringLiteral("E%1").arg(e);
            destination.destination = true;
            destination.exits = { { exits[e]->getId(), 100.0 } };
            result.centroids.append(destination);
            item.trips[qMakePair(9000u, destination.id)] = 10.0;
        }
        result.schedule = { item };
        return result;
    }
};
