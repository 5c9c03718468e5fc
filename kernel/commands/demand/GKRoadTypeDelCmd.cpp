#include "kernel/commands/demand/GKRoadTypeDelCmd.h"

#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"

GKRoadTypeDelCmd::GKRoadTypeDelCmd()
    : defaultRoadType(nullptr)
    , replacement(nullptr)
{
}

GKRoadTypeDelCmd::~GKRoadTypeDelCmd() = default;

bool GKRoadTypeDelCmd::init(GKObject* object)
{
    const bool base = GKObjectDelCmd::init(object);
    auto* deleted = dynamic_cast<GKRoadType*>(object);
    GKModel* model = object ? object->getModel() : nullptr;
    if (!deleted || !model)
        return false;
    if (GKFolder* root = model->getRootFolder())
        setFolder(root->findFolder(QStringLiteral("GKModel::roadTypes")));
    defaultRoadType = GKRoadType::getDefault(model, false);
    replacement = defaultRoadType != deleted ? defaultRoadType : nullptr;
    if (!replacement) {
        replacement = dynamic_cast<GKRoadType*>(
            GKFindObjectOfType(model, QStringLiteral("GKRoadType"), [deleted](GKObject* candidate) {
                return candidate != deleted && dynamic_cast<GKRoadType*>(candidate);
            }));
    }
    sections.clear();
    GKForEachObjectOfType(model, QStringLiteral("GKSection"), [&](GKObject* candidate) {
        auto* section = dynamic_cast<GKSection*>(candidate);
        if (section && section->getRoadType() == deleted)
            sections.append(section);
    });
    return replacement != nullptr && base;
}

void GKRoadTypeDelCmd::doit()
{
    auto* deleted = dynamic_cast<GKRoadType*>(getObject());
    if (deleted && replacement) {
        if (deleted == defaultRoadType)
            replacement->setAsDefault();
        for (GKSection* section : sections)
            section->setRoadType(replacement, false);
    }
    GKObjectDelCmd::doit();
}

void GKRoadTypeDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* deleted = dynamic_cast<GKRoadType*>(getObject());
    if (!deleted || !replacement)
        return;
    if (deleted == defaultRoadType)
        deleted->setAsDefault();
    for (GKSection* section : sections)
        section->setRoadType(deleted, false);
}
