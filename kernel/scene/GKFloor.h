#pragma once
// The ground and the sky of a model's 3D view: their colours and textures, taken from the model's
// preferences.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/scene/GKTextureApplied.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>

class VRXKERNEL_EXPORT GKFloor : public GKGeoObject
{
public:
    GKFloor();
    ~GKFloor() override;

    /// The geo object's fields, then the model's current sky and floor: what was shown when saved is not
    /// kept.
    void restore(GKDataStream& stream) override;
    /// True for data carrying a texture dragged from the texture browser.
    bool canDecode(const QMimeData* data) const override;
    GKObjectDelCmd* getDelCmd() override;

    void setFloorTexture(const QString& name, int horizontal, int vertical);
    void setSkyTexture(const QString& name, int horizontal, int vertical);
    void setFloorColour(const QColor& colour);
    void setSkyColour(const QColor& colour);
    const GKTextureApplied& getFloorTexture() const { return floorTexture; }
    const GKTextureApplied& getSkyTexture() const { return skyTexture; }
    const QColor& getFloorColour() const { return floorColour; }
    const QColor& getSkyColour() const { return skyColour; }

    /// Takes the colours and textures from the model's "3D::SkyAndFloor" preferences.
    void applyModelPreferences();

private:
    GKTextureApplied floorTexture;
    GKTextureApplied skyTexture;
    QColor floorColour;
    QColor skyColour;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKFloorFactory(GKModel* model, GKType* type);
