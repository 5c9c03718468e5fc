// Stand-in for the UTM defaults of the model's geo model while the object model is not part of the
// build: each model starts with a new geo model's defaults (zone 1, north, "WGS84").
// GKCoordinateTranslatorModel.cpp holds the real bodies; this file goes when that one joins the build.
#include "kernel/geometry/GKCoordinateTranslator.h"

#include <QHash>

namespace {
struct GeoModelDefaults
{
    int zone = 1;
    bool north = true;
    QString coordinateSystem = QStringLiteral("WGS84");
};

QHash<const GKModel*, GeoModelDefaults>& defaultsByModel()
{
    static QHash<const GKModel*, GeoModelDefaults> table;
    return table;
}
} // namespace

int GKCoordinateTranslator::modelDefaultUTMZone() const
{
    return defaultsByModel()[&model].zone;
}

bool GKCoordinateTranslator::modelDefaultNorthing() const
{
    return defaultsByModel()[&model].north;
}

QString GKCoordinateTranslator::modelDefaultCS() const
{
    return defaultsByModel()[&model].coordinateSystem;
}

void GKCoordinateTranslator::setModelDefaultUTMZone(int zone, bool north)
{
    GeoModelDefaults& defaults = defaultsByModel()[&model];
    defaults.zone = zone;
    defaults.north = north;
}
