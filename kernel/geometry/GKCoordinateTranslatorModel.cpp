// The translator's access to the UTM defaults that the model's geo model keeps.
// Joins the build once the object model exists; GKCoordinateTranslatorInterim.cpp is then removed.
#include "kernel/geometry/GKCoordinateTranslator.h"

#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"

int GKCoordinateTranslator::modelDefaultUTMZone() const
{
    return static_cast<int>(model.getGeoModel().getDefaultUTMZone());
}

bool GKCoordinateTranslator::modelDefaultNorthing() const
{
    return model.getGeoModel().getDefaultNorthing();
}

QString GKCoordinateTranslator::modelDefaultCS() const
{
    return model.getGeoModel().getDefaultCS();
}

void GKCoordinateTranslator::setModelDefaultUTMZone(int zone, bool north)
{
    model.getGeoModel().setDefaultUTMZone(static_cast<unsigned>(zone), north);
}
