#pragma once
// Model object made of an ordered list of points drawn as a line with a pen; base of curves and polygons.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QVector>

#include <memory>

class VRXKERNEL_EXPORT GKPolyline : public GKGeoObject
{
    Q_DECLARE_TR_FUNCTIONS(GKPolyline)
public:
    GKPolyline();
    /// Copies the geo-object part, the points, the point selection and the pen.
    GKPolyline(const GKPolyline& other);
    GKPolyline& operator=(const GKPolyline& other);
    ~GKPolyline() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// False without points.
    bool checkForValidity(GKDataStream& stream) override;
    /// Files older than "GKGeoObject" 1004 take the altitude from the lowest point.
    void postRestore(GKDataStream& stream) override;
    GKObject* clone() const override;
    QVariant* getDataValue(const GKColumn* column, bool* owned) const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// Deletes the selected points while at least two remain, else the whole object.
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    // GKGeoObject overrides.
    /// A change of the object's selection also unselects every point.
    void selected(bool value) override;
    /// Moves the selected points, or every point when none is selected.
    void translate(const GKPoint& offset) override;
    void rotate(const GKPoint& centre, double angle) override;
    void scale(const GKPoint& factors) override;
    /// Sets the object's altitude; the points keep their z.
    void setAltitude(double value) override;
    /// The box of the points in metres.
    GKBBox getBBox() const override;
    GKGeoObjectCutCmd* getCutCmd(const GKPoint& a, const GKPoint& b, bool flag) override;
    GKGeoContainer doGetContainedWay(
        const GKBBox& objectBox, const GKPoints& polygon, const GKBBox& polygonBox) const override;

    // Operations the kinds of polylines refine.
    virtual void addPoint(const GKPoint& point);
    /// Inserts before the point at index, or appends when index is not below the count; a negative
    /// index inserts nothing.
    virtual void addPointAt(int index, const GKPoint& point);
    /// An index out of range removes nothing.
    virtual void removePoint(unsigned int index);
    /// Replaces every point; no point stays selected.
    virtual void setPoints(const GKPoints& value);
    /// Lengths in metres, whatever the layer's units.
    virtual double length2D() const;
    virtual double length3D() const;
    virtual bool canPointBeAdded(unsigned int index) const;
    /// Puts the other's points in front (atStart) or after this outline; the joint is not merged.
    virtual void join(GKPolyline* other, bool atStart);
    /// Removes count points from the start or the end; count must not exceed the point count.
    virtual void removePoints(unsigned int count, bool fromStart);
    /// True for objects of the same type.
    virtual bool canBeJoined(GKPolyline* other) const;
    virtual QColor getPenColor() const;
    virtual void unselectAllPoints();
    virtual void changeDirection();

    // Points.
    unsigned int nbPoints() const { return unsigned(points.size()); }
    /// The index must be below nbPoints.
    const GKPoint& getPoint(unsigned int index) const { return points.at(int(index)); }
    const GKPoints& getPoints() const { return points; }
    /// Overwrites an existing point; other indices are ignored.
    void setPoint(int index, const GKPoint& point);
    /// Appends the points, in order.
    void add(const GKPoints& value);
    /// Puts the points in front of the existing ones.
    void append(const GKPoints& value);

    // Point selection.
    /// The index must be below nbPoints.
    void selectedPoint(unsigned int index, bool value);
    bool isPointSelected(unsigned int index) const;
    unsigned int getNbSelPoints() const;
    void selectAllPoints();

    bool isPointAtRightArea(const GKPoint& point) const;
    double getSlope(int segment) const;

    // Pen.
    int getPenStyle() const;
    float getPenSize() const;
    GKSizeUnits getPenSizeUnits() const;
    void setPenColor(const QColor& value);
    void setPenStyle(int value);
    void setPenSize(float value);
    void setPenSizeUnits(GKSizeUnits value);
    /// Whether the object keeps a pen of its own rather than the default one.
    bool hasPen() const { return pen != nullptr; }

    static const QColor gkDefaultPolylineColor;
    /// Shortest length the editing tools let a polyline shrink to.
    static double gcMinimumLength;
    static GKColumn* length2DAttr;
    static GKColumn* length3DAttr;
    static GKColumn* penSizeAttr;
    static GKColumn* penStyleAttr;
    static GKColumn* penColorAttr;

protected:
    /// The points converted to metres by the layer, or as they are in a metric layer or without one.
    GKPoints pointsInMeters() const;
    /// Keeps the selection flags in step after points were inserted at index.
    void insertSelectionFlags(int index, int count);

    GKPoints points;
    /// One flag per point while it exists; no point is selected without it.
    std::unique_ptr<QVector<bool>> pointsSelection;

private:
    struct Pen
    {
        QColor color;
        qint32 style;
        float size;
        GKSizeUnits units;
    };
    Pen& getCreatePen();
    /// Keeps a pen record only when the values differ from those written for the default pen.
    void setPenFromStored(const QColor& color, qint32 style, float size, qint32 units);

    std::unique_ptr<Pen> pen;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKPolylineFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKPolylineInitType(GKModel* model, GKType* type);
