#include "microkernel/input/QKASection.h"

#include <algorithm>

QKASectionGeo::~QKASectionGeo() = default;
QKALateral::~QKALateral() = default;
QKAContLine::~QKAContLine() = default;
QKALane::~QKALane() = default;

int QKASection::getSectionDim(double& length, double& width) const
{
    length = (geometry.lengthA + geometry.lengthB) / 2.0;
    width = geometry.width;
    return 0;
}

bool QKASection::existsLateral(int kind) const
{
    return std::any_of(
        laterals.begin(), laterals.end(), [kind](const QKALateral& lateral) { return lateral.kind == kind; });
}

namespace {

QKAPoint pointOf(const GKPoints& border, int index)
{
    if (index < 0 || index >= border.size())
        return QKAPoint();
    const GKPoint& p = border.at(index);
    return QKAPoint(p.x, p.y, p.z);
}

} // namespace

void QKASection::getExtremeInitialPoints(std::vector<QKAPoint>& points) const
{
    points.push_back(pointOf(geometry.borderA, 0));
    points.push_back(pointOf(geometry.borderB, 0));
    points.push_back(pointOf(geometry.borderB, 1));
    points.push_back(pointOf(geometry.borderA, 1));
}

void QKASection::getExtremeEndPoints(std::vector<QKAPoint>& points) const
{
    const int n = geometry.borderA.size();
    const int m = geometry.borderB.size();
    points.push_back(pointOf(geometry.borderA, n - 2));
    points.push_back(pointOf(geometry.borderB, m - 2));
    points.push_back(pointOf(geometry.borderB, m - 1));
    points.push_back(pointOf(geometry.borderA, n - 1));
}

void QKASection::print(std::FILE* file) const
{
    if (!file)
        return;
    std::fprintf(file, " -------------------------------------\n");
    std::fprintf(file, "ID Section: %d\n", id);
    std::fprintf(file, "Geometry\n");
}
