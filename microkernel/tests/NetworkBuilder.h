#pragma once
// A small network written as the plug-in writes it: section, turning and junction input records
// behind the network callbacks, built by the kernel's own build. Sections are straight; a
// junction's movements run from each origin lane to its destination lane. The same network can
// be written as objects of a kernel object model too, for the assignment of an O/D run.

#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class GKModel;
class GKSection;

class NetworkBuilder
{
public:
    NetworkBuilder();
    ~NetworkBuilder();

    /// A straight section from (x0, y0) to (x1, y1) of `lanes` lanes 3.5 m wide, lane 1 on the
    /// right of the direction of travel.
    QKASection& section(int id, double x0, double y0, double x1, double y1, int lanes, double speedKmh,
        int originNode, int destinationNode);
    /// A turning from lanes [of, ot] of the origin to [df, dt] of the destination through the
    /// node; a positive `stopAt` puts a give-way line that far into each movement.
    QKATurning& turning(int node, int origin, int destination, int of, int ot, int df, int dt,
        double speedKmh = 40.0, double stopAt = 0.0);
    /// The turnings `yielding` gives way to, as the priority callback answers them.
    void givesWay(int origin, int destination, std::vector<std::pair<int, int>> priorities);
    /// A conflict where the movements of two turnings of a node (their first lanes) run into one
    /// lane: the last `zoneLength` metres of each, at the angle between the two movements.
    void mergeConflict(int node, std::pair<int, int> first, std::pair<int, int> second, double zoneLength);
    /// Conflicts of a node found from the movements' straight lines, for every pair from
    /// different lanes: where two cross, a zone `halfWidth` either side of the crossing point on
    /// each; where two lead into one lane, the last `mergeLength` metres of each. Before `node`.
    void conflictsFromGeometry(int node, double halfWidth = 2.5, double mergeLength = 4.0);
    /// A node made of its turnings; `full` builds junction entities, else direct lane links.
    QKANode& node(int id, bool full = true);
    /// Registers the callbacks and runs the kernel's build; its result.
    int build(bool withOD = false);
    /// Writes the sections, nodes and turnings as objects of the model and links each record to
    /// its object; before `build`.
    void objectModel(GKModel* model);

    /// Object-model sections by record id (after `objectModel`).
    std::map<int, GKSection*> sectionObjects;

    /// Vehicle classes the plug-in hands over before the sections.
    std::vector<QKAVehClass*> classes;
    std::map<int, std::unique_ptr<QKASection>> sections;
    std::vector<std::unique_ptr<QKATurning>> turnings;
    std::map<int, int> nodeOfTurning;
    std::map<int, std::unique_ptr<QKANode>> nodes;
    std::vector<std::unique_ptr<QKATurningEntity>> movements;
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> priorities;
    std::map<std::pair<int, int>, double> stopLines;
    struct MergeConflict
    {
        int node;
        std::pair<int, int> first;
        std::pair<int, int> second;
        double zoneLength;
    };
    std::vector<MergeConflict> merges;
    std::map<int, std::pair<double, double>> geometricConflicts;
    int prioritiesAsked = 0;
};
