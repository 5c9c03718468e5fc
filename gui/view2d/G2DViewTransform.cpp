#include "gui/view2d/G2DViewTransform.h"

#include "kernel/geometry/GKMatrix.h"

#include <cmath>

const unsigned int G2DViewTransform::gcMinZoomLevel = 4;
const unsigned int G2DViewTransform::gcMaxZoomLevel = 200000000;

namespace {
// Metres in an inch as the views have always counted it.
const double metresPerInch = 0.0254001;

GKPoint rotated(double x, double y, double angle)
{
    GKMatrix matrix;
    matrix.rotationZRads(angle);
    return matrix * GKPoint(x, y, 0.0);
}
} // namespace

G2DViewTransform::G2DViewTransform()
    : viewArea(0.0, 0.0, 2500.0, 2500.0)
    , zoomValue(5000.0)
    , rotation(0.0)
    , resolutionX(96.0 / metresPerInch)
    , resolutionY(96.0 / metresPerInch)
    , screenWidth(250)
    , screenHeight(250)
{
}

double G2DViewTransform::roundHalfAway(double value)
{
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    if (magnitude - whole >= 0.5)
        whole += 1.0;
    return value < 0.0 ? -whole : whole;
}

double G2DViewTransform::toPixels(double value, unsigned int quality)
{
    return quality > 4 ? roundHalfAway(value) : std::trunc(value);
}

void G2DViewTransform::setResolution(double dpiX, double dpiY)
{
    resolutionX = dpiX / metresPerInch;
    resolutionY = dpiY / metresPerInch;
}

void G2DViewTransform::setScreenSize(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
}

double G2DViewTransform::unit2Pixel(double value, eDPIToUse which, bool round, unsigned int quality) const
{
    const double pixels = (which == eHorizontal ? resolutionX : resolutionY) * value / zoomValue;
    return round ? toPixels(pixels, quality) : pixels;
}

double G2DViewTransform::pixel2Unit(double pixels, eDPIToUse which) const
{
    return zoomValue * pixels / (which == eHorizontal ? resolutionX : resolutionY);
}

GKPoint G2DViewTransform::screen2World(const QPointF& point) const
{
    const double dx = (point.x() - screenWidth / 2) * zoomValue / resolutionX;
    const double dy = (screenHeight / 2 - point.y()) * zoomValue / resolutionY;
    if (rotation == 0.0) {
        const GKPoint c = viewArea.center();
        return GKPoint(c.x + dx, c.y + dy, 0.0);
    }
    const GKPoint r = rotated(dx, dy, -rotation);
    const GKPoint c = clippingArea().center();
    return GKPoint(c.x + r.x, c.y + r.y, 0.0);
}

QPointF G2DViewTransform::world2Screen(const GKPoint& point, unsigned int quality) const
{
    const GKPoint c = viewArea.center();
    const double dx = toPixels((point.x - c.x) * resolutionX / zoomValue, quality);
    const double dy = toPixels((point.y - c.y) * resolutionY / zoomValue, quality);
    if (rotation == 0.0)
        return QPointF(dx + screenWidth * 0.5, screenHeight * 0.5 - dy);
    const GKPoint r = rotated(dx, dy, rotation);
    return QPointF(screenWidth * 0.5 + r.x, screenHeight * 0.5 - r.y);
}

GKPoint G2DViewTransform::screenOrthoProjection(const QPointF& point) const
{
    const double dx = (point.x() - screenWidth / 2) * zoomValue / resolutionX;
    const double dy = (screenHeight / 2 - point.y()) * zoomValue / resolutionY;
    const GKPoint c = viewArea.center();
    return GKPoint(c.x + dx, c.y + dy, 0.0);
}

bool G2DViewTransform::zoom(double z, const GKPoint& p, bool* clampedToMinimum)
{
    bool raised = false;
    if (z < gcMinZoomLevel) {
        z = gcMinZoomLevel;
        raised = true;
    } else if (z > gcMaxZoomLevel) {
        z = gcMaxZoomLevel;
    }
    if (clampedToMinimum)
        *clampedToMinimum = raised;
    if (z == zoomValue)
        return false;
    const double k = 1.0 - z / zoomValue;
    GKPoint from = viewArea.from;
    from.x += roundHalfAway(k * (p.x - from.x));
    from.y += roundHalfAway(k * (p.y - from.y));
    zoomValue = z;
    viewArea.set(
        from.x, from.y, z * screenWidth / resolutionX + from.x, z * screenHeight / resolutionY + from.y);
    return true;
}

double G2DViewTransform::viewWidth() const
{
    return screenWidth * zoomValue / resolutionX;
}

double G2DViewTransform::viewHeight() const
{
    return screenHeight * zoomValue / resolutionY;
}

void G2DViewTransform::moveViewArea(double x, double y)
{
    viewArea.set(x, y, x + viewWidth(), y + viewHeight());
}

void G2DViewTransform::pan(const GKPoint& c)
{
    moveViewArea(c.x - viewWidth() * 0.5, c.y - viewHeight() * 0.5);
}

double G2DViewTransform::zoomToFit(const GKBBox& box) const
{
    const double zx = box.width() * resolutionX / screenWidth;
    const double zy = box.height() * resolutionY / screenHeight;
    return zy > zx ? zy : zx;
}

double G2DViewTransform::zoomToBox(const GKBBox& box) const
{
    const double fx = box.width() / viewArea.width();
    const double fy = box.height() / viewArea.height();
    return zoomValue * (fy > fx ? fy : fx);
}

GKBBox G2DViewTransform::clippingArea() const
{
    if (rotation == 0.0)
        return viewArea;
    const GKPoint c = viewArea.center();
    GKBBox box;
    const double xs[2] = { viewArea.from.x, viewArea.to.x };
    const double ys[2] = { viewArea.from.y, viewArea.to.y };
    for (double x : xs) {
        for (double y : ys) {
            const GKPoint r = rotated(x - c.x, y - c.y, rotation);
            box.expand3D(GKPoint(c.x + r.x, c.y + r.y, 0.0));
        }
    }
    return box;
}
