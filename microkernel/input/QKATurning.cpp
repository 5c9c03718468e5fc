#include "microkernel/input/QKATurning.h"

#include "microkernel/input/QKASection.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const double kPi = 3.141592653589793;

struct Vec
{
    double x;
    double y;
};

Vec operator-(const QKAPoint& a, const QKAPoint& b)
{
    return { a.x - b.x, a.y - b.y };
}

double cross(const Vec& a, const Vec& b)
{
    return a.x * b.y - a.y * b.x;
}

/// Degrees from u to v: positive counter-clockwise; 0 when either has no length.
double signedAngle(const Vec& u, const Vec& v)
{
    const double lu = std::hypot(u.x, u.y);
    const double lv = std::hypot(v.x, v.y);
    if (lu == 0.0 || lv == 0.0)
        return 0.0;
    const double c = std::max(-1.0, std::min(1.0, (u.x * v.x + u.y * v.y) / (lu * lv)));
    const double a = std::acos(c);
    return (cross(u, v) < 0.0 ? -a : a) * 180.0 / kPi;
}

bool lanesFit(int first, int last, int from, int to)
{
    return first <= from && from <= last && from <= to && to <= last;
}

/// The point where the line along `along` (from `a` to `b`), moved `lanes` lane widths to its
/// left, meets the line through `c` and `d`.
bool referencePoint(const QKAPoint& a, const QKAPoint& b, double shift, const QKAPoint& c, const QKAPoint& d,
    QKAPoint& result)
{
    const Vec dir = b - a;
    const double len = std::hypot(dir.x, dir.y);
    if (len == 0.0)
        return false;
    const QKAPoint start(a.x - dir.y / len * shift, a.y + dir.x / len * shift, 0.0);
    const Vec other = d - c;
    const double denominator = cross(dir, other);
    if (std::fabs(denominator) < 1e-12)
        return false;
    const double t = cross(c - start, other) / denominator;
    result = QKAPoint(start.x + t * dir.x, start.y + t * dir.y, 0.0);
    return true;
}

} // namespace

int QKATurning::evalTurningGeometry(const QKASection& from, const QKASection& to)
{
    const bool o1 = from.existsLateral(QKALateral::eRightOnRamp);
    const bool o3 = from.existsLateral(QKALateral::eRightSideLane);
    const bool o4 = from.existsLateral(QKALateral::eLeftSideLane);
    const int originFirst = o1 ? 2 : 1;
    const int originLast = from.nbLanes + (o1 || o3 ? 1 : 0) + (o4 ? 1 : 0);
    if (!lanesFit(originFirst, originLast, originFromLane, originToLane))
        return -1;
    const bool d1 = to.existsLateral(QKALateral::eRightOnRamp);
    const bool d2 = to.existsLateral(QKALateral::eLeftOnRamp);
    const bool d3 = to.existsLateral(QKALateral::eRightSideLane);
    const int destinationFirst = d3 ? 2 : 1;
    const int destinationLast = to.nbLanes + (d3 || d1 ? 1 : 0) + (d2 ? 1 : 0);
    if (!lanesFit(destinationFirst, destinationLast, destinationFromLane, destinationToLane))
        return -1;
    if (from.nbLanes <= 0 || to.nbLanes <= 0 || from.geometry.borderA.size() < 2
        || from.geometry.borderB.size() < 2 || to.geometry.borderA.size() < 2
        || to.geometry.borderB.size() < 2)
        return -1;

    std::vector<QKAPoint> end;
    std::vector<QKAPoint> start;
    from.getExtremeEndPoints(end);
    to.getExtremeInitialPoints(start);
    // Shift towards the origin for precision only.
    double minX = end[0].x;
    double minY = end[0].y;
    for (const QKAPoint& p : end) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (std::vector<QKAPoint>* quad : { &end, &start })
        for (QKAPoint& p : *quad) {
            p.x -= minX;
            p.y -= minY;
        }
    // end: A[n−2], B[m−2], B[m−1], A[n−1]; start: A0, B0, B1, A1.
    const double originWidth = from.geometry.width / from.nbLanes;
    const double originShift
        = ((originFromLane - 1) + (originToLane - originFromLane + 1) / 2.0) * originWidth;
    const double destinationWidth = to.geometry.width / to.nbLanes;
    const double destinationShift
        = ((destinationFromLane - 1) + (destinationToLane - destinationFromLane + 1) / 2.0)
        * destinationWidth;
    QKAPoint originPoint;
    QKAPoint destinationPoint;
    if (!referencePoint(end[0], end[3], originShift, end[2], end[3], originPoint)
        || !referencePoint(start[0], start[3], destinationShift, start[0], start[1], destinationPoint))
        return -1;
    const Vec originDirection = end[3] - end[0];
    const Vec chord = destinationPoint - originPoint;
    angle = signedAngle(originDirection, start[3] - start[0]);
    chordAngle = signedAngle(originDirection, chord);
    length = std::hypot(chord.x, chord.y);
    return 0;
}

bool QKATurning::operator<(const QKATurning& other) const
{
    return std::tie(originFromLane, originToLane, chordAngle)
        < std::tie(other.originFromLane, other.originToLane, other.chordAngle);
}

bool QKATurning::isLessThan(const QKATurning& other) const
{
    return std::tie(chordAngle, originFromLane, originToLane)
        < std::tie(other.chordAngle, other.originFromLane, other.originToLane);
}

void QKATurning::copy(const QKATurning& other)
{
    GKTurning* own = objectModelTurning;
    *this = other;
    objectModelTurning = own;
}

void QKATurning::print(std::FILE* file) const
{
    if (!file)
        return;
    std::fprintf(file, "____________________");
    std::fprintf(file, "%d ----> %d\n", origin, destination);
    std::fprintf(
        file, "%d %d     %d %d\n", originFromLane, originToLane, destinationFromLane, destinationToLane);
}
