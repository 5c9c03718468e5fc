#include "kernel/scene/GKViewMode.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKViewMode)

GKViewMode::GKViewMode() : hidden(false) {}

GKViewMode::~GKViewMode() = default;

void GKViewMode::addStyle(GKViewModeStyle* style)
{
    if (style && !styles.contains(style))
        styles.append(style);
}

void GKViewMode::removeStyle(GKViewModeStyle* style)
{
    styles.removeAll(style);
}

void GKViewMode::removeAllStyles()
{
    styles.clear();
}

GKObject* GKViewModeFactory(GKModel*, GKType*)
{
    return new GKViewMode();
}
