#pragma once
// Geo object whose whole geometry is one 3D position; base of circles and of point-like network objects.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKDPoint : public GKGeoObject
{
public:
    GKDPoint();
    GKDPoint(const GKDPoint& other);
    GKDPoint& operator=(const GKDPoint& other);
    ~GKDPoint() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    void translate(const GKPoint& offset) override;
    /// Turns the position in the plane about the centre.
    void rotate(const GKPoint& centre, double angle) override;
    /// The position's z: a point object keeps its altitude there.
    double getAltitude() const override;
    void setAltitude(double value) override;
    /// A box of zero size at the position, in metres.
    GKBBox getBBox() const override;

    virtual void setPosition(const GKPoint& value);
    const GKPoint& getPosition() const { return position; }

protected:
    /// The position in metres: converted by the layer unless the layer is metric.
    GKPoint positionInMeters() const;

private:
    GKPoint position;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKDPointFactory(GKModel* model, GKType* type);
