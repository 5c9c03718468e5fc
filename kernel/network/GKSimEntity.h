#pragma once
// What every lane-level simulation entity has: a polyline from entry to exit, a width and the stretch of
// the polyline it counts over.

#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKSimEntity
{
public:
    enum GKSimEntityType : qint32 { eTurningEntity = 0 };

    explicit GKSimEntity(GKSimEntityType type);
    GKSimEntity(const GKSimEntity& other);
    virtual ~GKSimEntity();
    virtual GKSimEntity& operator=(const GKSimEntity& other);
    /// Builds the polyline.
    virtual void iniPoints() = 0;
    /// Sets the distances where the entity starts and ends counting.
    virtual void iniXIniXEnd() = 0;

    GKSimEntityType getType() const { return type; }
    void setType(GKSimEntityType value) { type = value; }
    const GKPoints& getPoints() const { return points; }
    void setPoints(const GKPoints& value) { points = value; }
    double getWidth() const { return width; }
    void setWidth(double value) { width = value; }
    double getXIni() const { return xIni; }
    void setXIni(double value) { xIni = value; }
    double getXEnd() const { return xEnd; }
    void setXEnd(double value) { xEnd = value; }
    /// The i-th point; valid, when given, tells whether i is below the point count. Callers pass a valid
    /// index.
    GKPoint& getPoint(int i, bool* valid = nullptr);

protected:
    GKSimEntityType type;
    GKPoints points;
    double width;
    double xIni;
    double xEnd;
};
