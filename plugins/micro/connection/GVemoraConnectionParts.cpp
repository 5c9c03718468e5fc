// Micro parts: where a section is cut into several kernel sections, and the maps from its curve
// segments and polyline points to those parts.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKSection.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <algorithm>

using namespace GVemoraConnectionSupport;

namespace {

template <typename T>
bool entryAt(const QMap<const GKSection*, QVector<T>>& table, const GKSection* section, int index, T& value)
{
    auto found = table.constFind(section);
    if (found == table.constEnd() || index < 0 || index >= found->size())
        return false;
    value = found->at(index);
    return true;
}

double crossingLength(const GKPedestrianCrossing* crossing)
{
    return crossing ? double(crossing->getLength()) : 0.0;
}

} // namespace

int GVemoraConnection::getNbMicroParts(const GKSection* section) const
{
    return partFirstSegments.value(section).size();
}

double GVemoraConnection::getPartLength(const GKSection* section, int part) const
{
    double value = 0.0;
    return entryAt(partLengths, section, part, value) ? value : 0.0;
}

int GVemoraConnection::getFirstSegmentForMicroSection(int part, const GKSection* section) const
{
    int value = 0;
    return entryAt(partFirstSegments, section, part, value) ? value : 0;
}

int GVemoraConnection::getLastSegmentForMicroSection(int part, const GKSection* section) const
{
    int value = 0;
    if (entryAt(partFirstSegments, section, part + 1, value) && part >= 0)
        return value - 1;
    return section ? int(section->getNbSegments()) - 1 : -1;
}

int GVemoraConnection::getFirstPointForMicroSection(const GKSection* section, int part) const
{
    int value = 0;
    return entryAt(partFirstPoints, section, part, value) ? value : 0;
}

int GVemoraConnection::getLastPointForMicroSection(const GKSection* section, int part) const
{
    int value = 0;
    if (part >= 0 && entryAt(partFirstPoints, section, part + 1, value))
        return value;
    if (!section || !simulator)
        return 0;
    return simulator->calculatePolyline(section).size() - 1;
}

int GVemoraConnection::getFirstPointForSectionSegment(const GKSection* section, int segment) const
{
    int value = 0;
    return entryAt(segmentFirstPoints, section, segment, value) ? value : 0;
}

int GVemoraConnection::getLastPointForSectionSegment(const GKSection* section, int segment) const
{
    int value = 0;
    if (segment >= 0 && entryAt(segmentFirstPoints, section, segment + 1, value))
        return value;
    if (!section || !simulator)
        return 0;
    return simulator->calculatePolyline(section).size() - 1;
}

int GVemoraConnection::getMicroSectionPartForGKSectionSegment(int segment, const GKSection* section) const
{
    const QVector<int> firsts = partFirstSegments.value(section);
    int part = 0;
    for (int i = 0; i < firsts.size(); ++i) {
        if (firsts[i] > segment)
            break;
        part = i;
    }
    return part;
}

double GVemoraConnection::getLengthToMicroSectionPartForGKSectionSegment(
    int segment, const GKSection* section) const
{
    const int part = getMicroSectionPartForGKSectionSegment(segment, section);
    double length = 0.0;
    for (int i = 0; i < part; ++i)
        length += getPartLength(section, i);
    return length;
}

int GVemoraConnection::getSegmentOfObjectLength(
    const GKSection* section, double position, double& offset) const
{
    return section ? section->segmentAtPos(position, offset) : -1;
}

int GVemoraConnection::getSectionPointPos(
    const GKSection* section, double position, int part, double& positionInPart) const
{
    const int parts = getNbMicroParts(section);
    double a = section ? crossingLength(section->getPedestrianCrossingAtBeginning()) : 0.0;
    for (int i = 0; i < parts; ++i) {
        const double b = getPartLength(section, i);
        if (position <= a + b) {
            if (i == part)
                positionInPart = position - a;
            else if (i < part)
                positionInPart = 0.0;
            else
                positionInPart = getPartLength(section, part);
            return i;
        }
        a += b;
    }
    positionInPart = position;
    return parts - 1;
}

int GVemoraConnection::getSectionLaneTulvexId(const GKSection* section, int lane, int part) const
{
    if (!section || section->getNbLanes() == 0)
        return 1;
    const int n = int(section->getNbLanes());
    int count = n;
    const GKSectionLane& last = section->getLane(unsigned(n - 1));
    if (!last.isFullLane()) {
        const double a = crossingLength(section->getPedestrianCrossingAtBeginning());
        double upToPart = a;
        for (int i = 0; i <= part; ++i)
            upToPart += getPartLength(section, i);
        const double beforePart = upToPart - getPartLength(section, part);
        const bool absent = last.getInitialOffset() != 0.0f
            ? section->length2D() + last.getInitialOffset() > upToPart
            : !(last.getFinalOffset() > beforePart);
        if (absent)
            count = n - 1;
    }
    return std::min(count, std::max(1, count - lane));
}

bool GVemoraConnection::sectionNeedsToBeSplitedAsAPolysection(const GKSection* section) const
{
    if (!section || section->getNbSegments() <= 1)
        return false;
    if (section->getAllSpeedDetailed())
        return true;
    for (const GKSectionLane& lane : section->getLanes())
        if (lane.isReserved()
            && (!lane.getReserveFirstSegment(section) || !lane.getReserveLastSegment(section)))
            return true;
    return false;
}

void GVemoraConnection::calculateSectionPolylineWithoutPedestrianCrossings(const GKSection* section)
{
    if (!section)
        return;
    const int segments = int(section->getNbSegments());
    GKPoints polyline;
    QVector<int> segmentPoints;
    if (sectionNeedsToBeSplitedAsAPolysection(section))
        section->calculatePolylineKeepingSegments(polyline, GKPoints::gkDefaultBezierPoints, &segmentPoints);
    else
        section->calculatePolyline(polyline, GKPoints::gkDefaultBezierPoints, true, &segmentPoints);

    if (const GKPedestrianCrossing* crossing = section->getPedestrianCrossingAtBeginning()) {
        GKPoints covered, rest;
        polyline.cut(crossing->getLength(), covered, rest);
        if (covered.size() > 2)
            for (int i = 1; i < segmentPoints.size(); ++i)
                segmentPoints[i] = std::max(0, segmentPoints[i] + 1 - covered.size());
        startCrossingOutlines[section] = covered;
        polyline = rest;
    }
    int dropped = 0;
    if (const GKPedestrianCrossing* crossing = section->getPedestrianCrossingAtEnd()) {
        GKPoints kept, covered;
        polyline.cut(polyline.length2D() - crossing->getLength(), kept, covered);
        if (covered.size() > 2) {
            const int before = segmentPoints.size();
            segmentPoints.erase(std::remove_if(segmentPoints.begin(), segmentPoints.end(),
                                    [&kept](int point) { return point > kept.size(); }),
                segmentPoints.end());
            dropped = before - segmentPoints.size();
        }
        endCrossingOutlines[section] = covered;
        polyline = kept;
    }

    QVector<int> firstSegments, firstPoints;
    QVector<double> lengths;
    const int last = std::max(0, segments - 1 - dropped);
    auto segmentPoint = [&segmentPoints](int segment) { return segmentPoints.value(segment, 0); };
    auto addPart = [&](int segment, int point, double length) {
        firstSegments.append(segment);
        firstPoints.append(point);
        lengths.append(length);
    };
    if (segments <= 1) {
        addPart(0, 0, polyline.length2D());
    } else if (section->getAllSpeedDetailed()) {
        for (int i = 0; i <= last; ++i) {
            const int from = segmentPoint(i);
            const int to = i < last ? segmentPoint(i + 1) : polyline.size() - 1;
            addPart(i, from, polyline.length2DFromPointToPoint(from, to));
        }
    } else {
        bool startsLate = false;
        bool endsEarly = false;
        for (const GKSectionLane& lane : section->getLanes()) {
            if (!lane.isReserved())
                continue;
            startsLate = !lane.getReserveFirstSegment(section);
            endsEarly = !lane.getReserveLastSegment(section);
            if (startsLate || endsEarly)
                break;
        }
        const double total = polyline.length2D();
        if (startsLate && endsEarly && segments >= 3) {
            double middle = 0.0;
            for (int i = 1; i <= segments - 2 - dropped; ++i)
                middle += section->getSegmentLength(unsigned(i));
            addPart(0, segmentPoint(0), section->getSegmentLength(0));
            addPart(1, segmentPoint(1), middle);
            addPart(last, segmentPoint(last), section->getSegmentLength(unsigned(last)));
        } else if (startsLate && !endsEarly) {
            const double first = section->getSegmentLength(0);
            addPart(0, segmentPoint(0), first);
            addPart(1, segmentPoint(1), total - first);
        } else if (endsEarly && !startsLate) {
            const double end = section->getSegmentLength(unsigned(last));
            addPart(0, 0, total - end);
            addPart(last, segmentPoint(last), end);
        } else {
            addPart(0, segmentPoint(0), total);
        }
    }
    if (simulator)
        simulator->setPolyline(section, polyline);
    partFirstPoints[section] = firstPoints;
    segmentFirstPoints[section] = segmentPoints;
    partFirstSegments[section] = firstSegments;
    partLengths[section] = lengths;
}
