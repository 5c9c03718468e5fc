// Point sequences: cutting, inserting, ordering, simplifying, moving, and the stream and XML forms.
#include "kernel/geometry/GKPoints.h"

#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/storage/GKTextStream.h"

#include <QDataStream>
#include <QDomNode>
#include <QIODevice>
#include <QPair>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
// Points ordered by angle; a new point goes before the first entry of equal or greater angle,
// so among equal angles the later point comes first.
class AngleOrdering
{
public:
    void insert(double angle, const GKPoint& point)
    {
        int i = 0;
        while (i < entries.size() && entries.at(i).first < angle)
            ++i;
        entries.insert(i, qMakePair(angle, point));
    }

    GKPoints points() const
    {
        GKPoints result;
        result.reserve(entries.size());
        for (const auto& entry : entries)
            result.append(entry.second);
        return result;
    }

private:
    QVector<QPair<double, GKPoint>> entries;
};

GKPoints orderedAround(const GKPoints& points, const GKPoint& centre)
{
    AngleOrdering ordering;
    for (const GKPoint& point : points)
        ordering.insert(std::atan2(point.y - centre.y, point.x - centre.x), point);
    return ordering.points();
}

void appendRange(GKPoints& target, const GKPoints& source, int from, int to)
{
    for (int i = from; i <= to; ++i)
        target.append(source.at(i));
}

bool holds(double start, double length, double pos)
{
    return start <= pos && pos <= start + length;
}
} // namespace

void GKPoints::cut(double pos, GKPoints& first, GKPoints& second) const
{
    // first or second may be this sequence itself.
    const GKPoints source = *this;
    const int n = source.size();
    const double length = source.length2D();
    if (pos < 0.0) {
        pos += length;
        if (pos < 0.0)
            pos = 0.0;
    }
    if (pos > length)
        pos = length;

    first.clear();
    second.clear();
    double start = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double segment = source.at(i).distance2D(source.at(i + 1));
        if (holds(start, segment, pos)) {
            const GKPoint c = source.at(i).lDist(source.at(i + 1), pos - start);
            appendRange(first, source, 0, i);
            first.append(c);
            second.append(c);
            appendRange(second, source, i + 1, n - 1);
            return;
        }
        start += segment;
    }
    first = source;
}

void GKPoints::cut(const GKPoint& p, GKPoints& first, GKPoints& second) const
{
    const GKPoints source = *this;
    const int n = source.size();
    first.clear();
    second.clear();
    for (int i = 0; i + 1 < n; ++i) {
        if (GKSegment(source.at(i), source.at(i + 1)).onSegment2D(p, 0.2, true)) {
            appendRange(first, source, 0, i);
            first.append(p);
            second.append(p);
            appendRange(second, source, i + 1, n - 1);
            return;
        }
    }
    if (n == 0)
        return;
    if (p.distance3D(source.at(n - 1)) > p.distance3D(source.at(0)))
        second = source;
    else
        first = source;
}

void GKPoints::cutIn3(double a, double b, GKPoints& first, GKPoints& middle, GKPoints& last) const
{
    const GKPoints source = *this;
    const int n = source.size();
    const double length = source.length2D();
    if (a < 0.0)
        a += length;
    if (b < 0.0)
        b += length;
    const double lo = qMin(a, b);
    const double hi = qMax(a, b);

    first.clear();
    middle.clear();
    last.clear();
    bool loDone = false;
    int k = 0;
    double start = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const GKPoint& from = source.at(i);
        const GKPoint& to = source.at(i + 1);
        const double segment = from.distance2D(to);
        if (!loDone) {
            if (holds(start, segment, lo)) {
                loDone = true;
                const GKPoint c1 = from.lDist(to, lo - start);
                appendRange(first, source, 0, i);
                first.append(c1);
                middle.append(c1);
                if (holds(start, segment, hi)) {
                    const GKPoint c2 = from.lDist(to, hi - start);
                    middle.append(c2);
                    last.append(c2);
                    appendRange(last, source, i + 1, n - 1);
                    break;
                }
                k = i + 1;
            }
        } else if (holds(start, segment, hi)) {
            const GKPoint c2 = from.lDist(to, hi - start);
            appendRange(middle, source, k, i);
            middle.append(c2);
            last.append(c2);
            appendRange(last, source, i + 1, n - 1);
            break;
        }
        start += segment;
    }
    if (first.isEmpty())
        first = source;
}

int GKPoints::add(double t)
{
    const int n = size();
    if (t >= 1.0 || t <= 0.0 || n < 2)
        return -1;
    const double target = t * length2D();
    int i = 0;
    double start = 0.0;
    double end = 0.0;
    while (end < target && i < n - 1) {
        start = end;
        end += at(i).distance2D(at(i + 1));
        ++i;
    }
    // The planar distance is laid off along the 3D direction of the segment.
    GKVector direction(at(i - 1), at(i));
    direction.normalize();
    const GKPoint point = at(i - 1) + direction * (target - start);
    insert(i, point);
    return i;
}

void GKPoints::add(const GKPoints& other)
{
    GKPoints working = *this;
    working += other;
    working.removeRepeatedPoints(true);
    if (working.isEmpty()) {
        clear();
        return;
    }
    *this = orderedAround(working, working.center());
}

void GKPoints::reverse()
{
    std::reverse(begin(), end());
}

void GKPoints::order()
{
    GKPoints working = *this;
    working.removeRepeatedPoints(true);
    if (working.isEmpty()) {
        clear();
        return;
    }
    *this = orderedAround(working, working.center());
}

void GKPoints::removeRepeatedPoints(bool fromMinusPi)
{
    if (isEmpty())
        return;
    sort(center(), fromMinusPi);
    GKPoints kept;
    kept.reserve(size());
    for (const GKPoint& point : qAsConst(*this)) {
        if (kept.isEmpty() || kept.last() != point)
            kept.append(point);
    }
    if (kept.size() != size())
        *this = kept;
}

void GKPoints::removeRepeatedPointsWithoutOrdering(bool unused)
{
    Q_UNUSED(unused);
    GKPoints kept;
    kept.reserve(size());
    for (const GKPoint& point : qAsConst(*this)) {
        if (!kept.contains(point))
            kept.append(point);
    }
    if (kept.size() != size())
        *this = kept;
}

void GKPoints::sort(const GKPoint& centre, bool fromMinusPi)
{
    const int n = size();
    if (n < 2)
        return;
    QVector<double> angles(n);
    for (int i = 0; i < n; ++i) {
        const GKPoint& p = at(i);
        angles[i] = std::atan2(p.y - centre.y, p.x - centre.x);
        if (!fromMinusPi && angles[i] < angles[0])
            angles[i] += 2.0 * M_PI;
    }
    const GKPoints source = *this;
    QVector<double> sorted(n);
    for (int k = 0; k < n; ++k) {
        addPointIncOrder(source.at(k), angles.at(k), k, sorted.data());
        addAngleIncOrder(angles.at(k), k, sorted.data());
    }
}

void GKPoints::addPointIncOrder(const GKPoint& point, double angle, int count, double angles[])
{
    int position = 0;
    while (position < count && angles[position] <= angle)
        ++position;
    for (int i = count; i > position; --i)
        (*this)[i] = at(i - 1);
    (*this)[position] = point;
}

void GKPoints::addAngleIncOrder(double angle, int count, double angles[])
{
    int position = 0;
    while (position < count && angles[position] <= angle)
        ++position;
    for (int i = count; i > position; --i)
        angles[i] = angles[i - 1];
    angles[position] = angle;
}

void GKPoints::simplifyPolyline()
{
    const int n = size();
    if (n < 3)
        return;
    GKPoints kept;
    kept.reserve(n);
    kept.append(at(0));
    for (int i = 1; i + 1 < n; ++i) {
        // Judged against the neighbours in the unchanged sequence, not the last kept point.
        if (!GKSegment(at(i - 1), at(i + 1)).onSegment2D(at(i), 0.00001, true))
            kept.append(at(i));
    }
    kept.append(at(n - 1));
    if (kept.size() != n)
        *this = kept;
}

GKPoints GKPoints::compress(double d, GKPointsCompressType type) const
{
    const double length = length2D();
    if (length <= 1.0)
        return *this;
    GKPoints first;
    GKPoints second;
    // The cut never leaves less than one length unit.
    const bool tooShort = length - d < 1.0;
    if (type == eCompressAtBegin) {
        cut(tooShort ? length - 1.0 : d, first, second);
        return second;
    }
    if (type == eCompressAtEnd) {
        cut(tooShort ? 1.0 : length - d, first, second);
        return first;
    }
    return GKPoints();
}

void GKPoints::translate(const GKPoint& offset)
{
    for (GKPoint& point : *this)
        point += offset;
}

void GKPoints::rotate(const GKPoint& centre, double angle)
{
    for (GKPoint& point : *this)
        point.rotate2DThis(centre, angle);
}

void GKPoints::scale(const GKPoint& factors)
{
    for (GKPoint& point : *this)
        point.set(point.x * factors.x, point.y * factors.y, point.z * factors.z);
}

void GKPoints::setAltitude(double dz)
{
    for (GKPoint& point : *this)
        point.z += dz;
}

void GKPoints::storeXML(GKTextStream& stream)
{
    stream.storeXML(QStringLiteral("<points>"));
    // The elements of a point vector are plain points, so their own line is what they would
    // write; it keeps every digit of the coordinates.
    for (const GKPoint& point : qAsConst(*this))
        stream.storeXML(point.getXMLLine());
    stream.storeXML(QStringLiteral("</points>"));
}

void GKPoints::restoreXML(GKTextStream& stream, QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() != QLatin1String("point"))
            continue;
        GKPoint point;
        point.restoreXML(stream, child);
        append(point);
    }
}

QDataStream& operator<<(QDataStream& stream, const GKPoints& points)
{
    stream << qint32(points.size());
    for (const GKPoint& point : points)
        stream << point;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, GKPoints& points)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok) {
        points.clear();
        return stream;
    }
    // Every point takes three floating-point values of the stream's precision.
    const qint64 pointBytes = stream.floatingPointPrecision() == QDataStream::DoublePrecision ? 24 : 12;
    const qint64 left = stream.device() ? stream.device()->bytesAvailable() : 0;
    if (count < 0 || count > left / pointBytes) {
        qDebug("GKPoints: bad point count %d with %lld bytes left", count, left);
        stream.setStatus(QDataStream::ReadCorruptData);
        points.clear();
        return stream;
    }
    points.resize(count);
    for (GKPoint& point : points)
        stream >> point;
    return stream;
}
