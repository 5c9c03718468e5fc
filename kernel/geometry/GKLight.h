#pragma once
// A light of the 3D scene; in the kernel it carries nothing beyond the geo-object base.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKLight : public GKGeoObject
{
public:
    GKLight();
    GKLight(const GKLight& other);
    GKLight& operator=(const GKLight& other);
    ~GKLight() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// A light is not deleted by a command.
    GKObjectDelCmd* getDelCmd() override;
    void translate(const GKPoint& offset) override;
    void rotate(const GKPoint& centre, double angle) override;
    /// Undefined: a light never changes the world box.
    GKBBox getBBox() const override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKLightFactory(GKModel* model, GKType* type);
