#pragma once
// Base of the objects that move through the network (vehicle types): their 2D outlines and 3D shapes.

#include "kernel/core/GKObject.h"
#include "kernel/scene/GKVehicleShape3D.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QVector>

class VRXKERNEL_EXPORT GKMobileAgent : public GKObject
{
public:
    /// Stored as numbers in project files.
    enum GKVehicleShape2D : qint32 {
        eCar = 0,
        eTruck = 1,
        eBus = 2,
        eVan = 3,
        eBike = 4,
        ePedestrian = 5,
        eBox = 6,
        eCircle = 7
    };
    /// (length, kind); a length of -1 stands for the whole vehicle.
    typedef QPair<double, GKVehicleShape2D> Shape2D;

    GKMobileAgent();
    ~GKMobileAgent() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;

    const QVector<GKVehicleShape3D>& getShapes3D() const { return shapes3D; }
    void addShape3D(const GKVehicleShape3D& shape) { shapes3D.append(shape); }
    void clearShapes3D() { shapes3D.clear(); }

    const QVector<Shape2D>& getShapes2D() const { return shapes2D; }
    /// Grows the list up to the index when needed.
    void addShape2D(int index, double length, GKVehicleShape2D kind);
    /// The kind at the index; a box past the end.
    GKVehicleShape2D getShape2D(int index) const;
    /// Keeps only the first entry; an empty list gets (0, car).
    void clearShapes2D();
    /// Empties the list; the vehicle type's older layouts fill it anew.
    void removeAllShapes2D() { shapes2D.clear(); }

    bool getAlwaysVertical() const { return alwaysVertical; }
    void setAlwaysVertical(bool value) { alwaysVertical = value; }

protected:
    /// The 2D list as count, then length and kind per entry; false when the data are damaged.
    bool restoreShapes2D(GKDataStream& stream);
    /// A count of 3D shapes, then each shape, appended.
    bool restoreShapes3D(GKDataStream& stream);

private:
    QVector<GKVehicleShape3D> shapes3D;
    QVector<Shape2D> shapes2D;
    bool alwaysVertical;
};
