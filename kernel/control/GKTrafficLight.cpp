#include "kernel/control/GKTrafficLight.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKTrafficLight)

GKTrafficLight::GKTrafficLight()
    : state(eOff)
    , length(1.5f)
    , lane(0)
    , lightsInLane(0)
    , indexInLane(0)
{
}

GKTrafficLight::~GKTrafficLight() = default;

GKObjectDelCmd* GKTrafficLight::getDelCmd()
{
    return nullptr;
}

void GKTrafficLight::translate(const GKPoint&) { }

GKBBox GKTrafficLight::getBBox() const
{
    return GKBBox();
}

GKObject* GKTrafficLightFactory(GKModel*, GKType*)
{
    return new GKTrafficLight();
}
