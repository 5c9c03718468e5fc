#include "kernel/commands/view/GKViewModeStyleDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"

GKViewModeStyleDelCmd::GKViewModeStyleDelCmd()
    : style(nullptr)
{
}

GKViewModeStyleDelCmd::~GKViewModeStyleDelCmd() = default;

bool GKViewModeStyleDelCmd::init(GKObject* object)
{
    style = dynamic_cast<GKViewModeStyle*>(object);
    const bool bound = GKObjectDelCmd::init(object);
    containing.clear();
    sorting.clear();
    GKModel* model = style ? style->getModel() : nullptr;
    if (!model)
        return bound;
    const GKType* modeType = model->getType(QStringLiteral("GKViewMode"));
    for (const GKCatalog::ObjectMap* modes : model->getCatalog().getUsedSubTypesFromType(modeType)) {
        for (GKObject* candidate : *modes) {
            auto* mode = dynamic_cast<GKViewMode*>(candidate);
            if (!mode)
                continue;
            if (mode->isStyleInThisMode(style))
                containing.append(mode);
            // Also a mode that holds the style: none may sort by a deleted style.
            if (mode->getSortStyle() == style)
                sorting.append(mode);
        }
    }
    return bound;
}

void GKViewModeStyleDelCmd::doit()
{
    if (style && style->getModel())
        style->getModel()->getGeoModel().removeStyle(style);
    for (GKViewMode* mode : containing)
        mode->removeStyle(style);
    for (GKViewMode* mode : sorting)
        mode->setSortStyle(nullptr);
    GKObjectDelCmd::doit();
}

void GKViewModeStyleDelCmd::undoit()
{
    if (style && style->getModel())
        style->getModel()->getGeoModel().addStyle(style);
    for (GKViewMode* mode : containing)
        mode->addStyle(style);
    for (GKViewMode* mode : sorting)
        mode->setSortStyle(style);
    GKObjectDelCmd::undoit();
}
