#pragma once
// The mapping between world coordinates (metres) and the pixels of a 2D view: the visible area, the
// map scale, the device resolution and the rotation. Plain arithmetic, usable without a widget.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKPoint.h"

#include <QPointF>

class VRXGUI_EXPORT G2DViewTransform
{
public:
    /// Which resolution a length uses: 0 horizontal, any other value vertical.
    enum eDPIToUse { eHorizontal = 0, eVertical = 1 };

    static const unsigned int gcMinZoomLevel;
    static const unsigned int gcMaxZoomLevel;

    G2DViewTransform();

    /// Rounds half away from zero above quality 4, else truncates toward zero.
    static double toPixels(double value, unsigned int quality);
    /// Rounds half away from zero.
    static double roundHalfAway(double value);

    /// Pixels per metre from dots per inch (0.0254001 m per inch, as the views always used).
    void setResolution(double dpiX, double dpiY);
    void setScreenSize(int width, int height);

    double unit2Pixel(double value, eDPIToUse which, bool round, unsigned int quality) const;
    double pixel2Unit(double pixels, eDPIToUse which) const;
    /// World point under a widget pixel; the screen centre is taken with integer halves.
    GKPoint screen2World(const QPointF& point) const;
    /// Pixel of a world point (the OpenGL form: whole pixels by the quality's rule, exact halves).
    QPointF world2Screen(const GKPoint& point, unsigned int quality) const;
    /// The unrotated screen-to-world mapping about the centre of the view area.
    GKPoint screenOrthoProjection(const QPointF& point) const;

    /// Sets the zoom keeping the world point p at its pixel (up to whole-unit rounding of the corner).
    /// Returns false when nothing changed; clampedToMinimum tells whether z was raised to the minimum.
    bool zoom(double z, const GKPoint& p, bool* clampedToMinimum = nullptr);
    /// The view area's minimum corner at (x, y), its size from the screen and the zoom.
    void moveViewArea(double x, double y);
    /// Centres the view area on c.
    void pan(const GKPoint& c);
    /// The zoom that fits the box into the screen (the larger of both directions).
    double zoomToFit(const GKBBox& box) const;
    /// The zoom that scales the view area to the box.
    double zoomToBox(const GKBBox& box) const;
    /// The box around the view area once rotated.
    GKBBox clippingArea() const;

    const GKBBox& getViewArea() const { return viewArea; }
    void setViewArea(const GKBBox& box) { viewArea = box; }
    double getZoom() const { return zoomValue; }
    /// Sets the scale without moving anything (used when a stored state is read back).
    void setZoomValue(double z) { zoomValue = z; }
    double getRotationAngle() const { return rotation; }
    void setRotationAngle(double radians) { rotation = radians; }
    double getResolutionX() const { return resolutionX; }
    double getResolutionY() const { return resolutionY; }
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }
    /// World extent of the screen along x and y at the current zoom.
    double viewWidth() const;
    double viewHeight() const;

private:
    GKBBox viewArea;
    double zoomValue;
    double rotation;
    double resolutionX;
    double resolutionY;
    int screenWidth;
    int screenHeight;
};
