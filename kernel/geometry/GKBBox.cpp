#include "kernel/geometry/GKBBox.h"

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKTextStream.h"

#include <QDataStream>
#include <QDomElement>
#include <QDomNode>
#include <QtGlobal>

#include <cmath>

GKBBox::GKBBox()
    : defined(false)
{
}

GKBBox::GKBBox(double x1, double y1, double x2, double y2)
{
    set(x1, y1, x2, y2);
}

GKBBox::GKBBox(double x1, double y1, double z1, double x2, double y2, double z2)
{
    set(x1, y1, z1, x2, y2, z2);
}

GKBBox::GKBBox(const GKPoint& a, const GKPoint& b)
{
    set(a, b);
}

GKBBox::GKBBox(const GKPoints& points)
    : defined(false)
{
    expand3D(points);
    defined = true;
}

GKBBox::GKBBox(const GKBBox& other)
    : defined(false)
{
    if (other.defined)
        set(other.from.x, other.from.y, other.from.z, other.to.x, other.to.y, other.to.z);
}

GKBBox& GKBBox::operator=(const GKBBox& other)
{
    from = other.from;
    to = other.to;
    defined = other.defined;
    return *this;
}

GKBBox::~GKBBox() = default;

void GKBBox::storeXML(GKTextStream& stream)
{
    stream.storeXML(QStringLiteral("<bbox>"));
    // The point lines keep every digit: projected coordinates of millions of metres read back exactly.
    stream.storeXML(from.getXMLLine(QStringLiteral("from")));
    stream.storeXML(to.getXMLLine(QStringLiteral("to")));
    stream.storeXML(QStringLiteral("</bbox>"));
}

void GKBBox::restoreXML(GKTextStream& stream, QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.toElement().tagName();
        if (name == QLatin1String("from"))
            from.restoreXML(stream, child);
        else if (name == QLatin1String("to"))
            to.restoreXML(stream, child);
    }
}

bool GKBBox::operator!=(const GKBBox& other) const
{
    return from != other.from || to != other.to;
}

void GKBBox::set(double x1, double y1, double x2, double y2)
{
    set(x1, y1, 0.0, x2, y2, 0.0);
}

void GKBBox::set(double x1, double y1, double z1, double x2, double y2, double z2)
{
    from.set(qMin(x1, x2), qMin(y1, y2), qMin(z1, z2));
    to.set(qMax(x1, x2), qMax(y1, y2), qMax(z1, z2));
    defined = true;
}

void GKBBox::set(const GKPoint& a, const GKPoint& b)
{
    set(a.x, a.y, a.z, b.x, b.y, b.z);
}

void GKBBox::set(const GKPoints& points)
{
    defined = false;
    expand3D(points);
    defined = true;
}

void GKBBox::undefined()
{
    defined = false;
}

void GKBBox::expand3D(const GKPoint& p)
{
    if (!defined) {
        set(p, p);
        return;
    }
    from.set(qMin(from.x, p.x), qMin(from.y, p.y), qMin(from.z, p.z));
    to.set(qMax(to.x, p.x), qMax(to.y, p.y), qMax(to.z, p.z));
}

void GKBBox::expand3D(const GKBBox& other)
{
    if (!other.defined)
        return;
    if (!defined) {
        set(other.from, other.to);
        return;
    }
    expand3D(other.from);
    expand3D(other.to);
}

void GKBBox::expand3D(const GKPoints& points)
{
    for (const GKPoint& p : points)
        expand3D(p);
}

void GKBBox::expandWidth(double d)
{
    from.x -= d;
    to.x += d;
}

void GKBBox::expandHeight(double d)
{
    from.y -= d;
    to.y += d;
}

void GKBBox::translate(const GKPoint& delta)
{
    from += delta;
    to += delta;
}

void GKBBox::scale(double f)
{
    const GKPoint c = center();
    const double halfWidth = width() * f / 2.0;
    const double halfHeight = height() * f / 2.0;
    from.x = c.x - halfWidth;
    to.x = c.x + halfWidth;
    from.y = c.y - halfHeight;
    to.y = c.y + halfHeight;
}

void GKBBox::ensureMinimumSize()
{
    if (width() < 0.5) {
        from.x -= 0.25;
        to.x += 0.25;
    }
    if (height() < 0.5) {
        from.y -= 0.25;
        to.y += 0.25;
    }
}

double GKBBox::width() const
{
    return std::fabs(to.x - from.x);
}

double GKBBox::height() const
{
    return std::fabs(to.y - from.y);
}

double GKBBox::altitude() const
{
    return std::fabs(to.z - from.z);
}

const GKPoint GKBBox::center() const
{
    return GKPoint((from.x + to.x) / 2.0, (from.y + to.y) / 2.0, (from.z + to.z) / 2.0);
}

double GKBBox::radious() const
{
    return qMax(width(), height()) / 2.0;
}

double GKBBox::radioEsfMinContenedora() const
{
    const double w = width();
    const double h = height();
    const double a = altitude();
    return std::sqrt(w * w + h * h + a * a) / 2.0;
}

GKPoints GKBBox::as2DPolygon() const
{
    const double minX = qMin(from.x, to.x);
    const double maxX = qMax(from.x, to.x);
    const double minY = qMin(from.y, to.y);
    const double maxY = qMax(from.y, to.y);
    GKPoints polygon;
    polygon.reserve(4);
    polygon.append(GKPoint(minX, minY, 0.0));
    polygon.append(GKPoint(minX, maxY, 0.0));
    polygon.append(GKPoint(maxX, maxY, 0.0));
    polygon.append(GKPoint(maxX, minY, 0.0));
    return polygon;
}

bool GKBBox::contains2D(double px, double py) const
{
    return from.x <= px && px <= to.x && from.y <= py && py <= to.y;
}

bool GKBBox::contains2D(const GKPoint& p) const
{
    return contains2D(p.x, p.y);
}

bool GKBBox::contains3D(const GKPoint& p) const
{
    return contains2D(p.x, p.y) && from.z <= p.z && p.z <= to.z;
}

bool GKBBox::contains3D(const GKBBox& other) const
{
    return contains3D(other.from) && contains3D(other.to);
}

bool GKBBox::intersects2D(const GKBBox& other) const
{
    return i_intersects(other) || other.i_intersects(*this);
}

bool GKBBox::i_intersects(const GKBBox& other) const
{
    if (contains2D(other.from.x, other.from.y) || contains2D(other.to.x, other.to.y)
        || contains2D(other.to.x, other.from.y) || contains2D(other.from.x, other.to.y))
        return true;
    // The other crosses this box from bottom to top without a corner inside.
    if (other.from.x > from.x && other.to.x < to.x && other.from.y < from.y && other.to.y > to.y)
        return true;
    // The other crosses this box from left to right.
    return other.from.x < from.x && other.to.x > to.x && other.from.y > from.y && other.to.y < to.y;
}

bool GKBBox::intersects3D(const GKBBox& other, GKBBox& result, bool ignoreZ) const
{
    if (other.from.x > to.x || from.x > other.to.x || other.from.y > to.y || from.y > other.to.y)
        return false;
    if (!ignoreZ && (other.from.z > to.z || from.z > other.to.z))
        return false;
    result.to.x = qMin(to.x, other.to.x);
    result.from.x = qMax(from.x, other.from.x);
    result.to.y = qMin(to.y, other.to.y);
    result.from.y = qMax(from.y, other.from.y);
    if (ignoreZ) {
        result.from.z = 0.0;
        result.to.z = 0.0;
    } else {
        result.to.z = qMin(to.z, other.to.z);
        result.from.z = qMax(from.z, other.from.z);
    }
    return true;
}

bool GKBBox::intersects2D(const GKLine& line, GKPoint* point, double tolerance) const
{
    const GKPoint topLeft(from.x, to.y, 0.0);
    const GKPoint bottomRight(to.x, from.y, 0.0);
    const GKLine edges[] = {
        GKLine(from, topLeft),
        GKLine(topLeft, to),
        GKLine(to, bottomRight),
        GKLine(bottomRight, from),
    };
    for (const GKLine& edge : edges) {
        if (edge.intersects(line, point, tolerance))
            return true;
    }
    return false;
}

QDataStream& operator<<(QDataStream& stream, const GKBBox& box)
{
    stream << box.from << box.to;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, GKBBox& box)
{
    GKPoint a;
    GKPoint b;
    stream >> a >> b;
    box.set(a, b);
    return stream;
}
