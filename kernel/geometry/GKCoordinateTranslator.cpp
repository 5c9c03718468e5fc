#include "kernel/geometry/GKCoordinateTranslator.h"

#include <QByteArray>
#include <QDebug>
#include <QList>

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include <limits>
#include <vector>

namespace {
struct TransformationDeleter
{
    void operator()(OGRCoordinateTransformation* transformation) const
    {
        OGRCoordinateTransformation::DestroyCT(transformation);
    }
};
using TransformationPtr = std::unique_ptr<OGRCoordinateTransformation, TransformationDeleter>;

// GDAL's complaints about names that are not coordinate systems are expected; they go to the
// debug channel instead of standard error.
void CPL_STDCALL forwardToDebug(CPLErr, CPLErrorNum number, const char* message)
{
    qDebug("GDAL %d: %s", int(number), message);
}

// The standard UTM zone of a longitude, truncated towards zero. A value no integer holds (NaN,
// infinite) gives a zone no record exists for, as the processor's truncation would.
int zoneOfLongitude(double longitude)
{
    const double zone = (longitude + 180.0) / 6.0 + 1.0;
    if (!(zone > -2147483649.0 && zone < 2147483648.0))
        return std::numeric_limits<int>::min();
    return static_cast<int>(zone);
}

// Sets reference from a coordinate-system name: a well-known geographic name, else an ESRI
// description, else WGS 84.
void setFromName(OGRSpatialReference& reference, const QString& name)
{
    const QByteArray latin1 = name.toLatin1();
    if (reference.SetWellKnownGeogCS(latin1.constData()) == OGRERR_NONE)
        return;
    reference.Clear();
    QList<QByteArray> lines = latin1.split('\n');
    std::vector<char*> lineList;
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        lineList.push_back(line.data());
    }
    lineList.push_back(nullptr);
    if (reference.importFromESRI(lineList.data()) == OGRERR_NONE)
        return;
    reference.Clear();
    reference.SetWellKnownGeogCS("WGS84");
}
} // namespace

struct GKCoordinateTranslator::UTMTransformation
{
    qint32 zone = 0;
    OGRSpatialReference geographic;
    OGRSpatialReference utm;
    // Declared after the references they were made from, so they go first.
    TransformationPtr toUTM;
    TransformationPtr toDegrees;
};

GKCoordinateTranslator::GKCoordinateTranslator(GKModel& aModel)
    : model(aModel)
{
}

GKCoordinateTranslator::GKCoordinateTranslator(const GKCoordinateTranslator& other) = default;

GKCoordinateTranslator::~GKCoordinateTranslator() = default;

GKCoordinateTranslator::UTMTransformation* GKCoordinateTranslator::getTranformation(
    int zone, bool north, const QString& coordinateSystem)
{
    if (zone == 0) {
        zone = modelDefaultUTMZone();
        north = modelDefaultNorthing();
    }
    if (zone < 1 || zone > 60)
        return nullptr;
    const qint32 key = north ? zone : -zone;
    const auto known = transformations.constFind(key);
    if (known != transformations.constEnd())
        return known.value().get();

    CPLErrorHandlerPusher quiet(forwardToDebug);
    const QString name = coordinateSystem.isEmpty() ? modelDefaultCS() : coordinateSystem;
    double falseEasting = 0.0;
    double falseNorthing = 0.0;
    bool falseOriginFound = false;
    if (!name.isEmpty()) {
        OGRSpatialReference lookup;
        setFromName(lookup, name);
        OGRErr eastingError = OGRERR_NONE;
        OGRErr northingError = OGRERR_NONE;
        falseEasting = lookup.GetNormProjParm(SRS_PP_FALSE_EASTING, 0.0, &eastingError);
        falseNorthing = lookup.GetNormProjParm(SRS_PP_FALSE_NORTHING, 0.0, &northingError);
        falseOriginFound = eastingError == OGRERR_NONE && northingError == OGRERR_NONE;
        qDebug("FALSE EASTING %.2f NORTHING %.2f", falseEasting, falseNorthing);
    }

    auto record = std::make_shared<UTMTransformation>();
    record->zone = zone;
    // Longitude first, as x is everywhere in the model, whatever the coordinate system's own axis order.
    record->geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    record->geographic.SetWellKnownGeogCS("WGS84");
    record->utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    record->utm.SetProjCS("UTM / CS");
    record->utm.SetWellKnownGeogCS("WGS84");
    record->utm.SetUTM(zone, north ? TRUE : FALSE);
    if (falseOriginFound) {
        record->utm.SetNormProjParm(SRS_PP_FALSE_EASTING, falseEasting);
        record->utm.SetNormProjParm(SRS_PP_FALSE_NORTHING, falseNorthing);
    }
    qDebug("FALSE EASTING %.2f NORTHING %.2f", record->utm.GetNormProjParm(SRS_PP_FALSE_EASTING),
        record->utm.GetNormProjParm(SRS_PP_FALSE_NORTHING));
    record->toUTM.reset(OGRCreateCoordinateTransformation(&record->geographic, &record->utm));
    record->toDegrees.reset(OGRCreateCoordinateTransformation(&record->utm, &record->geographic));
    if (!record->toUTM || !record->toDegrees) {
        // Without the projection library's data nothing can be converted; a later call tries again.
        qDebug("no UTM transformation for zone %i", zone);
        return nullptr;
    }

    if (transformations.isEmpty()) {
        defaultZone = zone;
        setModelDefaultUTMZone(zone, north);
    }
    transformations.insert(key, record);
    qDebug(north ? "NEW TRANS NORTH %i" : "NEW TRANS SOUTH %i", zone);
    return record.get();
}

GKPoint GKCoordinateTranslator::toMeters(GKSizeUnits units, const GKPoint& p)
{
    GKPoint result(p);
    if (units == eGKSizeDegrees) {
        const int zone = defaultZone != 0 ? defaultZone : zoneOfLongitude(p.x);
        UTMTransformation* record = getTranformation(zone, p.y >= 0.0, QString());
        if (!record) {
            qDebug("transformToUTM is NULL");
            return result;
        }
        CPLErrorHandlerPusher quiet(forwardToDebug);
        if (!record->toUTM->Transform(1, &result.x, &result.y))
            qDebug("error coords %.2f %.2f", p.x, p.y);
    } else if (units == eGKSizeFeet) {
        result.x *= 0.3048;
        result.y *= 0.3048;
    }
    return result;
}

GKPoint GKCoordinateTranslator::toDegrees(
    const GKPoint& p, int zone, bool north, const QString& coordinateSystem)
{
    GKPoint result(p);
    UTMTransformation* record = getTranformation(zone, north, coordinateSystem);
    if (!record) {
        qDebug("transformToDegrees is NULL");
        return result;
    }
    CPLErrorHandlerPusher quiet(forwardToDebug);
    if (!record->toDegrees->Transform(1, &result.x, &result.y))
        qDebug("error coords %.2f %.2f", p.x, p.y);
    return result;
}
