#include "PriorityGrid.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

/// Rank of a turning: who gives way to whom.
enum Rank { eMinorLeft = 0, eMinorStraight = 1, eMinorRight = 2, eMajorLeft = 3, eMajor = 4 };

} // namespace

void PriorityGrid::build(NetworkBuilder& net, int n, double spacing, double box)
{
    auto nodeId = [](int i, int j) { return 1000 + i * 100 + j; };
    int next = static_cast<int>(net.sections.size()) + 1;
    std::map<int, std::vector<int>> incoming;
    std::map<int, std::vector<int>> outgoing;
    std::map<int, std::pair<double, double>> direction;
    // A section between two points, `box` m short of each, its right edge 7 m to the right of
    // the road's centre line (two 3.5 m lanes).
    auto link = [&](double x0, double y0, double x1, double y1, int from, int to) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        const double ux = (x1 - x0) / length;
        const double uy = (y1 - y0) / length;
        const double rx = uy * 7.0;
        const double ry = -ux * 7.0;
        const double start = from ? box : 0.0;
        const double end = to ? box : 0.0;
        const int id = next++;
        net.section(id, x0 + ux * start + rx, y0 + uy * start + ry, x1 - ux * end + rx, y1 - uy * end + ry, 2,
            50, from, to);
        direction[id] = { ux, uy };
        if (from)
            outgoing[from].push_back(id);
        if (to)
            incoming[to].push_back(id);
        return id;
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int here = nodeId(i, j);
            const double x = i * spacing;
            const double y = j * spacing;
            if (i + 1 < n) {
                link(x, y, x + spacing, y, here, nodeId(i + 1, j));
                link(x + spacing, y, x, y, nodeId(i + 1, j), here);
            }
            if (j + 1 < n) {
                link(x, y, x, y + spacing, here, nodeId(i, j + 1));
                link(x, y + spacing, x, y, nodeId(i, j + 1), here);
            }
            // Boundary nodes: an entry coming in from outside and an exit going out.
            double ox = 0.0;
            double oy = 0.0;
            if (i == 0)
                ox = -1;
            else if (i == n - 1)
                ox = 1;
            else if (j == 0)
                oy = -1;
            else if (j == n - 1)
                oy = 1;
            if (ox != 0.0 || oy != 0.0) {
                const double fx = x + ox * spacing;
                const double fy = y + oy * spacing;
                entries.push_back(link(fx, fy, x, y, 0, here));
                exits.push_back(link(x, y, fx, fy, here, 0));
            }
        }
    for (const auto& entry : incoming) {
        const int node = entry.first;
        std::map<std::pair<int, int>, int> rank;
        for (int in : entry.second) {
            const auto a = direction[in];
            const bool major = std::fabs(a.first) > 0.5;
            for (int out : outgoing[node]) {
                const auto b = direction[out];
                const double dot = a.first * b.first + a.second * b.second;
                if (dot < -0.5)
                    continue;
                const double turn = a.first * b.second - a.second * b.first;
                int r = eMajor;
                if (dot > 0.5)
                    r = major ? eMajor : eMinorStraight;
                else if (turn > 0.0)
                    r = major ? eMajorLeft : eMinorLeft;
                else
                    r = major ? eMajor : eMinorRight;
                rank[{ in, out }] = r;
                net.turning(node, in, out, 1, 2, 1, 2, 40.0, r == eMajor ? 0.0 : 0.5);
            }
        }
        net.conflictsFromGeometry(node);
        const QKANode& made = net.node(node);
        // Each conflict between turnings of different rank: the lower gives way to the higher.
        std::map<std::pair<int, int>, std::set<std::pair<int, int>>> yieldsTo;
        for (const QKANodeConflict& c : made.conflicts) {
            const std::pair<int, int> first { c.first->origin->id, c.first->destination->id };
            const std::pair<int, int> second { c.second->origin->id, c.second->destination->id };
            if (first.first == second.first || rank[first] == rank[second])
                continue;
            if (rank[first] < rank[second])
                yieldsTo[first].insert(second);
            else
                yieldsTo[second].insert(first);
        }
        for (const auto& y : yieldsTo)
            net.givesWay(y.first.first, y.first.second, { y.second.begin(), y.second.end() });
    }
}
