#include "kernel/network/GKSection.h"

#include <cmath>

GKSection::GKSection()
    : origin(nullptr)
    , destination(nullptr)
    , width(0.0)
{
}

GKSection::~GKSection() = default;

GKPoints GKSection::getExtremePoints() const
{
    GKPoints result;
    const int n = points.size();
    if (n < 2)
        return result;
    const double half = width / 2.0;
    // Each end line is square to the first or last leg, left end first.
    const auto endLine = [&result, half](const GKPoint& at, const GKPoint& from, const GKPoint& to) {
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double nx = length > 0.0 ? -dy / length * half : 0.0;
        const double ny = length > 0.0 ? dx / length * half : 0.0;
        result.append(GKPoint(at.x + nx, at.y + ny, at.z));
        result.append(GKPoint(at.x - nx, at.y - ny, at.z));
    };
    endLine(points.at(0), points.at(0), points.at(1));
    endLine(points.at(n - 1), points.at(n - 2), points.at(n - 1));
    return result;
}
