#include "kernel/geometry/GKLight.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKLight)

GKLight::GKLight() = default;
GKLight::GKLight(const GKLight& other) = default;
GKLight& GKLight::operator=(const GKLight& other) = default;
GKLight::~GKLight() = default;

void GKLight::store(GKDataStream& stream)
{
    GKGeoObject::store(stream);
}

void GKLight::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
}

GKObjectDelCmd* GKLight::getDelCmd()
{
    return nullptr;
}

void GKLight::translate(const GKPoint&) {}

void GKLight::rotate(const GKPoint&, double) {}

GKBBox GKLight::getBBox() const
{
    return GKBBox();
}

GKObject* GKLightFactory(GKModel*, GKType*)
{
    return new GKLight();
}
