#include "kernel/scene/GKFloor.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scene/GK3DSystem.h"

#include <QMimeData>

VRX_DECLARE_TYPE(GKFloor)

GKFloor::GKFloor()
    : floorColour(QStringLiteral("lightGray"))
    , skyColour(QStringLiteral("blue"))
{
}

GKFloor::~GKFloor()
{
    GK3DSystem::get3DSystem().forgetFloor(this);
}

void GKFloor::setFloorTexture(const QString& name, int horizontal, int vertical)
{
    floorTexture = GKTextureApplied(name, horizontal, vertical);
    increaseTick();
}

void GKFloor::setSkyTexture(const QString& name, int horizontal, int vertical)
{
    skyTexture = GKTextureApplied(name, horizontal, vertical);
    increaseTick();
}

void GKFloor::setFloorColour(const QColor& colour)
{
    floorColour = colour;
    increaseTick();
}

void GKFloor::setSkyColour(const QColor& colour)
{
    skyColour = colour;
    increaseTick();
}

void GKFloor::applyModelPreferences()
{
    GKModel* owner = getModel();
    if (!owner)
        return;
    GKPreferencesValues& values = owner->getPreferences();
    setFloorTexture(values.getValue(QStringLiteral("3D::SkyAndFloor::FloorTexture")), 1, 1);
    setFloorColour(QColor(values.getValue(QStringLiteral("3D::SkyAndFloor::FloorColour"))));
    setSkyTexture(values.getValue(QStringLiteral("3D::SkyAndFloor::SkyTexture")), 1, 1);
    setSkyColour(QColor(values.getValue(QStringLiteral("3D::SkyAndFloor::SkyColour"))));
}

void GKFloor::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
    applyModelPreferences();
}

bool GKFloor::canDecode(const QMimeData* data) const
{
    return data && data->formats().contains(QStringLiteral("application/vemora-rx texture"));
}

GKObjectDelCmd* GKFloor::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKObjectDelCmd(), this);
}

GKObject* GKFloorFactory(GKModel*, GKType*)
{
    return new GKFloor();
}
