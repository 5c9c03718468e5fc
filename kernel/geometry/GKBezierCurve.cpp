#include "kernel/geometry/GKBezierCurve.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKBezierCurveCutCmd.h"
#include "kernel/commands/shapes/GKBezierCurveDeleteVertexCmd.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKLine.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomElement>
#include <QDomNode>

#include <algorithm>
#include <cmath>

VRX_DECLARE_TYPE(GKBezierCurve)

namespace {
using Kind = GKBezierCurve::GKBezierCurveType;

// Radius answered where there is no curvature to measure.
const double noCurvatureRadius = 1e31;

// Points a segment adds after its start; a kind unknown to this program is laid out as a line.
int width(Kind kind)
{
    switch (kind) {
    case GKBezierCurve::eQuadratic:
        return 2;
    case GKBezierCurve::eCubic:
        return 3;
    default:
        return 1;
    }
}

bool isCurved(Kind kind)
{
    return kind == GKBezierCurve::eQuadratic || kind == GKBezierCurve::eCubic;
}

// Evaluation of one piece given by its control points: 2 a line, 3 a quadratic, 4 or more a cubic
// on the first four. Planar: z stays 0. t comes as a float, as callers pass it; 1 − t is double.
GKPoint bezierPoint(const GKPoints& c, float t)
{
    const int n = c.size();
    if (n < 2)
        return GKPoint();
    const double u = 1.0 - double(t);
    const double s = t;
    double x = 0.0;
    double y = 0.0;
    if (n == 2) {
        x = c[0].x + s * (c[1].x - c[0].x);
        y = c[0].y + s * (c[1].y - c[0].y);
    } else if (n == 3) {
        x = u * u * c[0].x + 2.0 * s * u * c[1].x + s * s * c[2].x;
        y = u * u * c[0].y + 2.0 * s * u * c[1].y + s * s * c[2].y;
    } else {
        x = u * u * u * c[0].x + 3.0 * s * u * u * c[1].x + 3.0 * s * s * u * c[2].x + s * s * s * c[3].x;
        y = u * u * u * c[0].y + 3.0 * s * u * u * c[1].y + 3.0 * s * s * u * c[2].y + s * s * s * c[3].y;
    }
    return GKPoint(x, y, 0.0);
}

GKVector bezierDerivative(const GKPoints& c, float t)
{
    const int n = c.size();
    if (n < 2)
        return GKVector();
    const double u = 1.0 - double(t);
    const double s = t;
    if (n == 2)
        return GKVector(c[1].x - c[0].x, c[1].y - c[0].y, 0.0);
    if (n == 3) {
        return GKVector(2.0 * (u * (c[1].x - c[0].x) + s * (c[2].x - c[1].x)),
                        2.0 * (u * (c[1].y - c[0].y) + s * (c[2].y - c[1].y)), 0.0);
    }
    return GKVector(3.0 * (u * u * (c[1].x - c[0].x) + 2.0 * s * u * (c[2].x - c[1].x) + s * s * (c[3].x - c[2].x)),
                    3.0 * (u * u * (c[1].y - c[0].y) + 2.0 * s * u * (c[2].y - c[1].y) + s * s * (c[3].y - c[2].y)),
                    0.0);
}

GKVector bezierSecondDerivative(const GKPoints& c, float t)
{
    const int n = c.size();
    if (n < 3)
        return GKVector();
    if (n == 3)
        return GKVector(2.0 * (c[2].x - 2.0 * c[1].x + c[0].x), 2.0 * (c[2].y - 2.0 * c[1].y + c[0].y), 0.0);
    const double u = 1.0 - double(t);
    const double s = t;
    return GKVector(6.0 * (s * (c[3].x - 2.0 * c[2].x + c[1].x) + u * (c[2].x - 2.0 * c[1].x + c[0].x)),
                    6.0 * (s * (c[3].y - 2.0 * c[2].y + c[1].y) + u * (c[2].y - 2.0 * c[1].y + c[0].y)), 0.0);
}

// The control points of one segment as drawn: a quadratic repeats its control point so that
// every curved segment is sampled as a cubic.
GKPoints fourPointPolygon(const GKPoints& points, int start, Kind kind)
{
    GKPoints control;
    const int n = points.size();
    const int end = start + width(kind);
    if (start < 0 || end >= n)
        return control;
    control.append(points[start]);
    if (kind == GKBezierCurve::eQuadratic) {
        control.append(points[start + 1]);
        control.append(points[start + 1]);
    } else if (kind == GKBezierCurve::eCubic) {
        control.append(points[start + 1]);
        control.append(points[start + 2]);
    }
    control.append(points[end]);
    return control;
}

GKPoint combination(const GKPoint& a, double fa, const GKPoint& b, double fb)
{
    return a * fa + b * fb;
}

// Appends the control points that a segment of that kind from a to b has on its chord.
void appendChordControlPoints(GKPoints& out, const GKPoint& a, const GKPoint& b, Kind kind)
{
    if (kind == GKBezierCurve::eQuadratic) {
        out.append(combination(a, 0.5, b, 0.5));
    } else if (kind == GKBezierCurve::eCubic) {
        // The factors are stored rounded: curves made so keep exactly these control points.
        out.append(combination(a, 0.66666, b, 0.33333));
        out.append(combination(a, 0.33333, b, 0.66666));
    }
}

// The kind left of a segment that loses lost of its points, fewer than its width, at one end.
Kind shortened(Kind kind, int lost)
{
    if (kind == GKBezierCurve::eCubic)
        return lost == 2 ? GKBezierCurve::eSegment : GKBezierCurve::eQuadratic;
    return GKBezierCurve::eSegment;
}

// Sum over the segments: curved ones measured by curveLength on their control points, lines by
// distance between their ends.
template <typename CurveLength, typename Distance>
double segmentsLength(const GKPoints& points, const QVector<Kind>& segments, CurveLength curveLength,
                      Distance distance)
{
    double length = 0.0;
    int start = 0;
    for (Kind kind : segments) {
        const GKPoints control = fourPointPolygon(points, start, kind);
        start += width(kind);
        if (control.size() < 2)
            continue;
        length += isCurved(kind) ? curveLength(control) : distance(control.first(), control.last());
    }
    return length;
}

// The curve sampled into out, segment after segment: lines give their points, curved segments what
// appendCurve(control, out) adds for their four control points. segmentStarts, when given, receives the
// index in out at which each segment starts.
template <typename AppendCurve>
void sampleSegments(const GKPoints& points, const QVector<Kind>& segments, GKPoints& out,
                    QVector<int>* segmentStarts, AppendCurve appendCurve)
{
    out.clear();
    if (segmentStarts)
        segmentStarts->fill(0, segments.size());
    const int n = points.size();
    int next = 0;
    for (int k = 0; k < segments.size(); ++k) {
        if (segmentStarts)
            (*segmentStarts)[k] = std::max(0, out.size() - 1);
        const Kind kind = segments[k];
        if (!isCurved(kind)) {
            if (k == 0) {
                if (next + 1 >= n)
                    break;
                out.append(points[next]);
                out.append(points[next + 1]);
                next += 2;
            } else {
                if (next >= n)
                    break;
                out.append(points[next]);
                next += 1;
            }
            continue;
        }
        // The start was read as the previous segment's end, except for the first segment.
        const int start = k == 0 ? next : next - 1;
        const GKPoints control = fourPointPolygon(points, start, kind);
        if (control.isEmpty())
            break;
        appendCurve(control, out);
        next = start + width(kind) + 1;
    }
    if (out.size() == 1 && n > 0)
        out.append(points[n - 1]);
}
} // namespace

GKBezierCurve::GKBezierCurve() = default;
GKBezierCurve::GKBezierCurve(const GKBezierCurve& other) = default;

GKBezierCurve& GKBezierCurve::operator=(const GKBezierCurve& other)
{
    if (this != &other) {
        GKPolyline::operator=(other);
        segments = other.segments;
    }
    return *this;
}

GKBezierCurve::~GKBezierCurve() = default;

// ---- records ----

void GKBezierCurve::store(GKDataStream& stream)
{
    GKPolyline::store(stream);
    stream << qint32(segments.size());
    for (Kind kind : segments)
        stream << qint32(kind);
}

void GKBezierCurve::restore(GKDataStream& stream)
{
    GKPolyline::restore(stream);
    qint32 count = 0;
    stream >> count;
    segments.clear();
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 4))
        return;
    segments.resize(count);
    for (qint32 i = 0; i < count; ++i) {
        qint32 kind = 0;
        stream >> kind;
        segments[i] = Kind(kind);
    }
    increaseTick();
}

GKObject* GKBezierCurve::clone() const
{
    GKObject* copy = GKPolyline::clone();
    if (auto* curve = dynamic_cast<GKBezierCurve*>(copy))
        curve->segments = segments;
    return copy;
}

GKObjectDelCmd* GKBezierCurve::getDelCmd()
{
    const unsigned int selectedCount = getNbSelPoints();
    GKObjectDelCmd* command = nullptr;
    if (selectedCount > 0 && selectedCount + 1 < nbPoints())
        command = new GKBezierCurveDeleteVertexCmd();
    else
        command = new GKObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKBezierCurve::storeXML(GKTextStream& stream)
{
    GKPolyline::storeXML(stream);
    stream.storeXML(QStringLiteral("<segments>"));
    for (int i = 0; i < segments.size(); ++i)
        stream.storeXML(QStringLiteral("<segment pos='%1' val='%2'/>").arg(i).arg(int(segments[i])));
    stream.storeXML(QStringLiteral("</segments>"));
}

void GKBezierCurve::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKPolyline::restoreXML(stream, node);
    const QDomNode list = node.namedItem(QStringLiteral("segments"));
    if (list.isNull())
        return;
    const QDomNodeList children = list.childNodes();
    segments.fill(eSegment, children.count());
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement element = children.at(i).toElement();
        const uint pos = element.attribute(QStringLiteral("pos"), QStringLiteral("0")).toUInt();
        const uint value = element.attribute(QStringLiteral("val"), QStringLiteral("0")).toUInt();
        if (pos < uint(segments.size()))
            segments[int(pos)] = Kind(qint32(value));
    }
}

// ---- geometric queries ----

GKGeoObjectCutCmd* GKBezierCurve::getCutCmd(const GKPoint& a, const GKPoint& b, bool flag)
{
    GKPoint crossing;
    GKPoint controlPoint;
    int segment = -1;
    if (!GKBezierCurveCutCmd::locateCut(*this, a, b, 0.01, crossing, controlPoint, segment))
        return nullptr;
    auto* command = new GKBezierCurveCutCmd();
    command->setCut(crossing, controlPoint, segment);
    if (!command->init(this, a, b, flag)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKGeoObject::GKGeoContainer GKBezierCurve::doGetContainedWay(const GKBBox& objectBox, const GKPoints& polygon,
                                                             const GKBBox& polygonBox) const
{
    if (!objectBox.i_intersects(polygonBox) && !polygonBox.i_intersects(objectBox))
        return eOutside;
    GKPoints sampled;
    calculatePolyline(sampled);
    int inside = 0;
    for (const GKPoint& sample : sampled) {
        if (polygon.contains2D(sample, 0.01, false))
            ++inside;
    }
    if (inside > 0)
        return inside == sampled.size() ? eInside : ePartiallyInside;
    for (int i = 0; i + 1 < sampled.size(); ++i) {
        if (polygon.intersects2D(sampled[i], sampled[i + 1], nullptr, false, true))
            return ePartiallyInside;
    }
    return eOutside;
}

// ---- editing ----

int GKBezierCurve::segmentStart(int segment) const
{
    int start = 0;
    for (int k = 0; k < segment && k < segments.size(); ++k)
        start += width(segments[k]);
    return start;
}

int GKBezierCurve::segmentOfPoint(int index, int* offset) const
{
    if (index < 0)
        return -1;
    int start = 0;
    for (int k = 0; k < segments.size(); ++k) {
        const int end = start + width(segments[k]);
        if (index >= start && index <= end) {
            if (offset)
                *offset = index - start - 1;
            return k;
        }
        start = end;
    }
    return -1;
}

void GKBezierCurve::growPoints(int count)
{
    const int old = points.size();
    if (count <= old)
        return;
    points.resize(count);
    if (pointsSelection)
        pointsSelection->resize(count);
}

void GKBezierCurve::addPointAt(int index, const GKPoint& point)
{
    const int count = int(nbPoints());
    if (index == count && count > 0) {
        segments.append(eSegment);
    } else {
        int offset = 0;
        const int k = segmentOfPoint(index, &offset);
        if (k >= 0) {
            switch (segments[k]) {
            case eSegment:
                segments.insert(k, eSegment);
                break;
            case eQuadratic:
                segments.insert(offset == 0 ? k : k + 1, eSegment);
                break;
            case eCubic:
                addCurvePointAt(index, point);
                return;
            default:
                break;
            }
        }
    }
    GKPolyline::addPointAt(index, point);
}

void GKBezierCurve::addCurvePointAt(int index, const GKPoint& point)
{
    const int count = int(nbPoints());
    if (index == count && count > 0) {
        // After the last point: joined by a line, which keeps the layout whole.
        segments.append(eSegment);
    } else {
        int offset = 0;
        const int k = segmentOfPoint(index, &offset);
        if (k >= 0) {
            switch (segments[k]) {
            case eSegment:
                segments[k] = eQuadratic;
                break;
            case eQuadratic:
                segments[k] = eCubic;
                break;
            case eCubic:
                // A cubic cannot take a third control point: it is split around the new one.
                if (offset == 0 || offset == -1) {
                    // In front of the first point too, a line leads to the cubic, or the points
                    // would outnumber what the kinds describe.
                    segments.insert(k, eSegment);
                } else if (offset == 1) {
                    segments[k] = eQuadratic;
                    segments.insert(k, eQuadratic);
                } else if (offset == 2) {
                    segments.insert(k + 1, eSegment);
                }
                break;
            default:
                break;
            }
        }
    }
    GKPolyline::addPointAt(index, point);
}

void GKBezierCurve::removePoint(unsigned int index)
{
    const int p = int(index);
    if (index >= nbPoints())
        return;
    int offset = 0;
    const int k = segmentOfPoint(p, &offset);
    if (k < 0)
        return;
    const int start = segmentStart(k);
    const int end = start + width(segments[k]);
    const bool first = k == 0;
    const bool hasNext = k + 1 < segments.size();
    const Kind previous = first ? eSegment : segments[k - 1];
    const Kind next = hasNext ? segments[k + 1] : eSegment;

    switch (segments[k]) {
    case eSegment:
        if (segments.size() < 2) {
            increaseTick();
            return;
        }
        segments.remove(k);
        break;
    case eQuadratic:
        if (p == start && first) {
            segments[k] = eSegment;
        } else if (p == start) {
            if (previous == eSegment) {
                segments.remove(k - 1);
            } else if (previous == eQuadratic) {
                segments[k] = eCubic;
                segments.remove(k - 1);
            } else {
                segments[k - 1] = eQuadratic;
                segments[k] = eQuadratic;
            }
        } else if (p == end && hasNext) {
            if (next == eSegment) {
                segments.remove(k + 1);
            } else if (next == eQuadratic) {
                segments[k] = eCubic;
                segments.remove(k + 1);
            } else {
                segments[k] = eQuadratic;
                segments[k + 1] = eQuadratic;
            }
        } else {
            segments[k] = eSegment;
        }
        break;
    case eCubic:
        if (p == start && first) {
            segments[k] = eQuadratic;
        } else if (p == start) {
            if (previous == eSegment) {
                segments.remove(k - 1);
            } else if (previous == eQuadratic) {
                segments[k - 1] = eQuadratic;
                segments[k] = eQuadratic;
            } else {
                segments[k] = eQuadratic;
            }
        } else if (p == end && hasNext) {
            if (next == eSegment) {
                segments.remove(k + 1);
            } else if (next == eQuadratic) {
                segments[k] = eQuadratic;
                segments[k + 1] = eQuadratic;
            } else {
                segments[k] = eQuadratic;
            }
        } else {
            segments[k] = eQuadratic;
        }
        break;
    default:
        increaseTick();
        return;
    }
    // Erases the point with its selection flag and advances the tick.
    GKPolyline::removePoint(index);
}

void GKBezierCurve::removePoints(unsigned int count, bool fromStart, int* removedSegments)
{
    count = std::min(count, nbPoints());
    GKPolyline::removePoints(count, fromStart);
    int removed = 0;
    int left = int(count);
    if (fromStart) {
        while (left > 0 && !segments.isEmpty()) {
            Kind& kind = segments.first();
            const int w = width(kind);
            if (left >= w) {
                segments.removeFirst();
                ++removed;
                left -= w;
            } else {
                // A curved segment that loses its start and left − 1 control points.
                kind = shortened(kind, left);
                left = 0;
            }
        }
    } else {
        int k = segments.size() - 1;
        while (left > 0 && k >= 0) {
            Kind& kind = segments[k];
            const int w = width(kind);
            if (left >= w) {
                ++removed;
                left -= w;
                --k;
            } else {
                kind = shortened(kind, left);
                left = 0;
            }
        }
        segments.resize(segments.size() - removed);
        // A last segment left without any point after its start goes too.
        if (!segments.isEmpty()) {
            int implied = 1;
            for (int i = 0; i + 1 < segments.size(); ++i)
                implied += width(segments[i]);
            if (implied == int(nbPoints())) {
                segments.removeLast();
                ++removed;
            }
        }
    }
    if (removedSegments)
        *removedSegments = removed;
}

void GKBezierCurve::join(GKPolyline* other, bool atStart)
{
    if (!other)
        return;
    const bool bothHavePoints = other->nbPoints() > 0 && nbPoints() > 0;
    QVector<Kind> added;
    if (auto* curve = dynamic_cast<GKBezierCurve*>(other)) {
        // Copied first: other may be this curve.
        const QVector<Kind> otherSegments = curve->segments;
        if (atStart) {
            added = otherSegments;
            if (bothHavePoints)
                added.append(eSegment);
        } else {
            if (bothHavePoints)
                added.append(eSegment);
            added += otherSegments;
        }
    } else if (other->nbPoints() > 0) {
        added.fill(eSegment, int(other->nbPoints()));
    }
    GKPolyline::join(other, atStart);
    if (atStart)
        segments = added + segments;
    else
        segments += added;
}

void GKBezierCurve::changeDirection()
{
    GKPolyline::changeDirection();
    std::reverse(segments.begin(), segments.end());
}

// ---- kind list ----

void GKBezierCurve::addSegment(GKBezierCurveType kind)
{
    segments.append(kind);
}

void GKBezierCurve::setSegments(const QVector<GKBezierCurveType>& value)
{
    segments = value;
}

bool GKBezierCurve::isASegment() const
{
    return segments.size() == 1 && segments.first() == eSegment;
}

bool GKBezierCurve::onlyContainsSegments() const
{
    return std::all_of(segments.begin(), segments.end(), [](Kind kind) { return kind == eSegment; });
}

// ---- evaluation ----

GKPoint GKBezierCurve::calculateBezierPoint(float t) const
{
    return bezierPoint(points, t);
}

GKVector GKBezierCurve::calculateBezierDerivative(float t) const
{
    return bezierDerivative(points, t);
}

GKVector GKBezierCurve::calculateBezierSecondDerivative(float t) const
{
    return bezierSecondDerivative(points, t);
}

// ---- segments and points ----

GKBezierCurve* GKBezierCurve::getSegment(unsigned int index) const
{
    auto* curve = new GKBezierCurve();
    if (index >= unsigned(segments.size()))
        return curve;
    const Kind kind = segments[int(index)];
    const int start = segmentStart(int(index));
    GKPoints piece;
    for (int i = start; i <= start + width(kind) && i < points.size(); ++i)
        piece.append(points[i]);
    curve->segments.append(kind);
    curve->points = piece;
    return curve;
}

void GKBezierCurve::setPoint(int index, const GKPoint& point)
{
    if (index >= 0) {
        growPoints(index + 1);
        points[index] = point;
    }
    increaseTick();
}

void GKBezierCurve::setPoint(unsigned int segment, unsigned int k, const GKPoint& point)
{
    if (segment < unsigned(segments.size())) {
        const int index = segmentStart(int(segment)) + int(k);
        growPoints(index + 1);
        points[index] = point;
    }
    increaseTick();
}

void GKBezierCurve::setCurve(const GKBezierCurve& other)
{
    if (this != &other) {
        segments = other.segments;
        points = other.points;
    }
    if (pointsSelection)
        pointsSelection->fill(false, points.size());
    increaseTick();
}

void GKBezierCurve::setFromSegment(const GKPoint& a, const GKPoint& b, GKBezierCurveType kind)
{
    GKPoints value;
    value.append(a);
    appendChordControlPoints(value, a, b, kind);
    value.append(b);
    segments.clear();
    segments.append(kind);
    GKPolyline::setPoints(value);
}

void GKBezierCurve::setFromPoints(const GKPoints& value, GKBezierCurveType kind)
{
    const int n = value.size();
    if (kind == eQuadratic || kind == eCubic) {
        GKPoints built;
        QVector<Kind> kinds;
        for (int i = 0; i + 1 < n; ++i) {
            const GKPoint& a = value[i];
            const GKPoint& b = value[i + 1];
            built.append(a);
            appendChordControlPoints(built, a, b, kind);
            kinds.append(kind);
        }
        if (n > 0)
            built.append(value[n - 1]);
        segments = kinds;
        GKPolyline::setPoints(built);
        return;
    }
    if (n < 2)
        return;
    const int old = segments.size();
    segments.resize(n - 1);
    for (int i = old; i < n - 1; ++i)
        segments[i] = eSegment;
    points = value;
    if (pointsSelection)
        pointsSelection->fill(false, n);
}

// ---- lengths and positions ----

GKPoints GKBezierCurve::controlPolygon(int index) const
{
    if (index < 0 || index >= segments.size())
        return GKPoints();
    return fourPointPolygon(points, segmentStart(index), segments[index]);
}

double GKBezierCurve::getSegmentLength(unsigned int index, unsigned int samples) const
{
    if (index >= unsigned(segments.size()))
        return 0.0;
    const GKPoints control = controlPolygon(int(index));
    if (control.size() < 2)
        return 0.0;
    if (!isCurved(segments[int(index)]))
        return control.first().distance2D(control.last());
    GKPoints sampled;
    control.calculateBezier(sampled, samples, true, -1.0);
    return sampled.length2D();
}

double GKBezierCurve::length2D(unsigned int samples) const
{
    const auto distance = [](const GKPoint& a, const GKPoint& b) { return a.distance2D(b); };
    if (isASegment())
        return points.size() >= 2 ? distance(points[0], points[1]) : 0.0;
    const auto curveLength = [samples](const GKPoints& control) {
        return control.calculateBezierLength2D(samples);
    };
    return segmentsLength(points, segments, curveLength, distance);
}

double GKBezierCurve::length3D(unsigned int samples) const
{
    const auto distance = [](const GKPoint& a, const GKPoint& b) { return a.distance3D(b); };
    if (isASegment())
        return points.size() >= 2 ? distance(points[0], points[1]) : 0.0;
    const auto curveLength = [samples](const GKPoints& control) {
        return control.calculateBezierLength3D(samples);
    };
    return segmentsLength(points, segments, curveLength, distance);
}

int GKBezierCurve::segmentAtPos(double pos, double& start) const
{
    start = 0.0;
    if (segments.size() == 1)
        return 0;
    if (segments.isEmpty())
        return -1;
    double from = 0.0;
    for (int i = 0; i < segments.size(); ++i) {
        const double to = from + getSegmentLength(unsigned(i));
        if (pos >= from && pos < to) {
            start = from;
            return i;
        }
        from = to;
    }
    start = from;
    return -1;
}

int GKBezierCurve::segmentAtPosComplete(const GKPoints& points, double pos, double& start)
{
    double from = 0.0;
    for (int i = 0; i + 1 < points.size(); ++i) {
        const double to = from + points[i].distance2D(points[i + 1]);
        if (pos >= from && pos < to) {
            start = from;
            return i;
        }
        from = to;
    }
    start = from;
    return -1;
}

GKPoint GKBezierCurve::pointAtPos(float pos) const
{
    if (isASegment())
        return points.pointAtPos(pos);
    GKPoints sampled;
    calculatePolyline(sampled);
    return sampled.pointAtPos(pos);
}

float GKBezierCurve::posAtPoint(const GKPoint& point, double tolerance) const
{
    if (isASegment())
        return points.posAtPoint(point, tolerance);
    GKPoints sampled;
    calculatePolyline(sampled);
    return sampled.posAtPoint(point, tolerance);
}

unsigned int GKBezierCurve::nbParts() const
{
    if (nbPoints() == 2)
        return 1;
    GKPoints sampled;
    calculatePolyline(sampled);
    return sampled.isEmpty() ? 0 : unsigned(sampled.size() - 1);
}

double GKBezierCurve::angleToCurve(const GKBezierCurve* other) const
{
    if (!other)
        return 0.0;
    GKPoints mine;
    GKPoints theirs;
    calculatePolyline(mine);
    other->calculatePolyline(theirs);
    return mine.angleToPoints(theirs);
}

void GKBezierCurve::calculatePolyline(GKPoints& out, unsigned int samples, bool merge,
                                      QVector<int>* segmentStarts) const
{
    const auto appendCurve = [samples, merge](const GKPoints& control, GKPoints& to) {
        control.calculateBezier(to, samples, merge, -1.0);
    };
    sampleSegments(points, segments, out, segmentStarts, appendCurve);
}

void GKBezierCurve::calculatePolylineKeepingSegments(GKPoints& out, unsigned int samples,
                                                     QVector<int>* segmentStarts) const
{
    // Each curved segment is sampled alone; its first sample repeats the joint and is dropped unless
    // it starts the curve.
    const auto appendCurve = [samples](const GKPoints& control, GKPoints& to) {
        GKPoints piece;
        control.calculateBezier(piece, samples, true, -1.0);
        if (to.isEmpty())
            to = piece;
        else
            to += piece.mid(1);
    };
    sampleSegments(points, segments, out, segmentStarts, appendCurve);
}

// ---- radius of curvature ----

double GKBezierCurve::calculateBezierRadius(const GKPoints& control, unsigned int samples)
{
    if (control.size() <= 2)
        return 0.0;
    if (samples == 0)
        samples = GKPoints::gkDefaultBezierPoints;
    const double step = 1.0 / samples;
    double oneMinusT = 1.0;
    double sum = 0.0;
    for (unsigned int i = 0; i <= samples; ++i) {
        const float t = float(1.0 - oneMinusT);
        const GKVector d1 = bezierDerivative(control, t);
        const GKVector d2 = bezierSecondDerivative(control, t);
        const double c = d1.getLength();
        const double d = d1.prodVect(d2).getLength();
        if (c > 1e-6 && d > 1e-6)
            sum += d / (c * c * c);
        oneMinusT -= step;
    }
    // A piece without measurable curvature has no finite radius.
    if (sum <= 0.0)
        return noCurvatureRadius;
    return samples / sum;
}

double GKBezierCurve::getBezierRadiusatPoint(const GKPoints& control, const GKPoint& point, unsigned int samples)
{
    if (control.size() <= 2)
        return noCurvatureRadius;
    if (samples == 0)
        samples = GKPoints::gkDefaultBezierPoints;
    const double step = 1.0 / samples;
    const GKPoint a = bezierPoint(control, 0.0f);
    const GKPoint b = bezierPoint(control, float(step));
    if (!point.betweenPoints(a, b, 1e-6))
        return noCurvatureRadius;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t = 0.0;
    if (std::fabs(dy) > std::fabs(dx))
        t = step * (point.y - a.y) / dy;
    else if (dx != 0.0)
        t = step * (point.x - a.x) / dx;
    const GKVector d1 = bezierDerivative(control, float(t));
    const GKVector d2 = bezierSecondDerivative(control, float(t));
    const double denominator = d1.prodVect(d2).getLength();
    if (denominator <= 1e-6)
        return noCurvatureRadius;
    const double c = d1.getLength();
    return c * c * c / denominator;
}

double GKBezierCurve::MeanRadius(unsigned int samples) const
{
    double radius = noCurvatureRadius;
    for (int k = 0; k < segments.size(); ++k) {
        if (!isCurved(segments[k]))
            continue;
        const GKPoints control = controlPolygon(k);
        if (control.size() < 4)
            continue;
        radius = std::min(radius, calculateBezierRadius(control, samples));
    }
    return radius;
}

// ---- hit test ----

void GKBezierCurve::getParallelCurve(unsigned int side, double distance, GKBezierCurve& out) const
{
    out.setCurve(*this);
    const int n = points.size();
    if (n < 2)
        return;
    // Per leg, the feet of both ends' perpendiculars on the leg's parallel line.
    QVector<GKLine> parallels;
    GKPoints starts;
    GKPoints ends;
    for (int i = 0; i + 1 < n; ++i) {
        const GKPoint& p = points[i];
        const GKPoint& q = points[i + 1];
        const GKLine leg(p, q);
        const GKLine parallel = leg.parallelLineAtDist(p, q, int(side), distance);
        GKPoint a = p;
        GKPoint b = q;
        leg.perpendicularLineAtPoint(p).intersects(parallel, &a, 0.001);
        leg.perpendicularLineAtPoint(q).intersects(parallel, &b, 0.001);
        a.z = p.z;
        b.z = q.z;
        parallels.append(parallel);
        starts.append(a);
        ends.append(b);
    }
    // One point per control point, so that the kinds still describe the outline: inner control
    // points take the meeting of the two legs' parallels, or the middle of their feet where the
    // legs run straight on or the meeting lies far off.
    GKPoints moved;
    moved.append(starts.first());
    for (int i = 1; i + 1 < n; ++i) {
        const GKPoint middle = (ends[i - 1] + starts[i]) * 0.5;
        GKPoint meeting = middle;
        if (!parallels[i - 1].intersects(parallels[i], &meeting, 0.001)
            || meeting.distance2D(points[i]) > 2.0 * std::fabs(distance)) {
            meeting = middle;
        }
        meeting.z = points[i].z;
        moved.append(meeting);
    }
    moved.append(ends.last());
    out.points = moved;
}

bool GKBezierCurve::hit(const GKPoint& point, double tolerance) const
{
    GKPoints sampled;
    calculatePolyline(sampled);
    for (const GKPoint& sample : sampled) {
        if (sample.areEqual2D(point, tolerance))
            return true;
    }
    GKBezierCurve right;
    GKBezierCurve left;
    getParallelCurve(0, tolerance, right);
    getParallelCurve(1, tolerance, left);
    GKPoints ring;
    GKPoints leftSampled;
    right.calculatePolyline(ring);
    left.calculatePolyline(leftSampled);
    std::reverse(leftSampled.begin(), leftSampled.end());
    ring += leftSampled;
    return ring.contains2D(point, 0.01, false);
}

GKObject* GKBezierCurveFactory(GKModel*, GKType*)
{
    return new GKBezierCurve();
}
