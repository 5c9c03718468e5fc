#pragma once
// Converts points in a layer's units (feet, geographic degrees) into model metres, and UTM metres into
// degrees.

#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>

#include <memory>

class GKModel;

// Geographic conversion goes through UTM projections on WGS 84, one per zone and hemisphere, built on
// first use and kept. In degrees x is the longitude and y the latitude; z is never changed.
class VRXKERNEL_EXPORT GKCoordinateTranslator
{
public:
    struct UTMTransformation;

    /// An empty translator of the model whose geo model holds it.
    explicit GKCoordinateTranslator(GKModel& model);
    /// Shares the other's transformations, which stay alive while any copy uses them.
    GKCoordinateTranslator(const GKCoordinateTranslator& other);
    GKCoordinateTranslator& operator=(const GKCoordinateTranslator&) = delete;
    ~GKCoordinateTranslator();

    /// The point in metres: feet are scaled, degrees projected in the default UTM zone (the zone of
    /// the longitude until one is made), other units returned unchanged.
    GKPoint toMeters(GKSizeUnits units, const GKPoint& p);
    /// The longitude and latitude of the UTM easting and northing (x, y) in the zone and hemisphere;
    /// zone 0 means the geo model's default. The point comes back unchanged for a zone outside 1 to 60.
    GKPoint toDegrees(const GKPoint& p, int zone, bool north, const QString& coordinateSystem);

private:
    /// The record of the zone and hemisphere, made on first use; null for a zone outside 1 to 60.
    /// The coordinate-system name only matters when the record is made.
    UTMTransformation* getTranformation(int zone, bool north, const QString& coordinateSystem);

    // The UTM defaults that the model's geo model keeps.
    int modelDefaultUTMZone() const;
    bool modelDefaultNorthing() const;
    QString modelDefaultCS() const;
    void setModelDefaultUTMZone(int zone, bool north);

    // Keyed by the zone in the north and by minus the zone in the south.
    QMap<qint32, std::shared_ptr<UTMTransformation>> transformations;
    GKModel& model;
    // 0 until the first record is made, then that record's zone.
    qint32 defaultZone = 0;
};
