#include "kernel/core/GK3DSystem.h"

#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesGroup.h"
#include "kernel/core/GKSystem.h"

#include <QObject>

GK3DSystem& GK3DSystem::get3DSystem()
{
    static GK3DSystem system;
    return system;
}

void GK3DSystem::init()
{
    GKPreferences& definition = GKSystem::getSystem().getPreferencesDefinition();
    if (definition.getGroup("3D::General"))
        return;
    auto* group = new GKPreferencesGroup();
    group->setName("3D::General");
    group->setExternalName(QObject::tr("3D"));
    definition.addGroup(group, nullptr);
}
