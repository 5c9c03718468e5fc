#include "microkernel/input/QKANetwork.h"

#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/run/KernelMessages.h"

#include <QString>

QKANetwork::~QKANetwork() = default;

void QKANetwork::setSectionsFunction(YXKModel::ExternFunction function, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->sectionExternFunction = function;
    model->sectionExternContext = context;
}

void QKANetwork::setNodesFunction(YXKModel::ExternFunction function, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->nodeExternFunction = function;
    model->nodeExternContext = context;
}

void QKANetwork::setDetectorsFunction(YXKModel::ExternFunction function, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->detectorExternFunction = function;
    model->detectorExternContext = context;
}

void QKANetwork::setTurningsFunction(YXKModel::TurningsCallback function, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->turningExternFunction = function;
    model->turningExternContext = context;
}

void QKANetwork::setEntitiesFunction(YXKModel::EntitiesCallback function, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->entitiesExternFunction = function;
    model->entitiesExternContext = context;
}

void QKANetwork::setGetVemoraSectionIdFromGKSectionGKSegmentCallback(
    YXKModel::SectionIdCallback callback, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->sectionIdCallback = callback;
    model->sectionIdContext = context;
}

void QKANetwork::setGetFirstVemoraSegmentForGKSectionSegmentCallback(
    YXKModel::SectionIdCallback callback, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->firstSegmentCallback = callback;
    model->firstSegmentContext = context;
}

void QKANetwork::setGetLastVemoraSegmentForGKSectionSegmentCallback(
    YXKModel::SectionIdCallback callback, void* context)
{
    YXKModel* model = YXKModel::getModel();
    model->lastSegmentCallback = callback;
    model->lastSegmentContext = context;
}

int QKANetwork::setDetector(const QKADetector& detector)
{
    return AddDetector(*YXKModel::getModel(), detector);
}

void QKANetwork::endAddingDetectors()
{
    UpdateHasDetectors(*YXKModel::getModel());
}

void QKANetwork::setNJunctions(int count)
{
    YXKModel::getModel()->nodeCounter = count;
}

void QKANetwork::setQKAVehicleClasses(const std::vector<QKAVehClass*>& classes)
{
    YXKModel* model = YXKModel::getModel();
    model->vehicleClassNames.assign(1, QString());
    for (const QKAVehClass* vehicleClass : classes)
        model->vehicleClassNames.push_back(vehicleClass ? vehicleClass->name : QString());
    model->vehicleClassCount = static_cast<int>(classes.size());
}

int QKANetwork::getTulvexSectionId(int gkSectionId, int part)
{
    return YXKModel::getModel()->getTulvexSectionId(gkSectionId, part);
}

void QKANetwork::setTulvexSectionId(int gkSectionId, int part, int kernelId)
{
    YXKModel::getModel()->addSectionIds(kernelId, gkSectionId, part);
}

int QKANetwork::addSection(QKASection* section)
{
    return YXKModel::getModel()->Add(section);
}

void QKANetwork::endAddingSections()
{
    YXKModel::getModel()->endAddingSections();
}

int QKANetwork::setNode(QKANode& node)
{
    YXKModel& model = *YXKModel::getModel();
    auto junction = std::make_unique<nodo>();
    junction->id = node.id;
    junction->kind = node.fullJunction ? nodo::eWithEntities : nodo::eDirect;
    junction->yellowBox = node.yellowBox;
    nodo* built = junction.get();
    if (!model.AddNode(std::move(junction))) {
        PrintKernelWarning(QStringLiteral("Junction %1 is added twice: the first one is kept").arg(node.id));
        return 1;
    }
    ++model.nodeCounter;
    try {
        SetNodeEntranceSections(model, *built, node);
        SetNodeExitSections(model, *built, node);
    } catch (int code) {
        return code;
    }
    if (BuildNodeEntities(model, *built, node) != 0)
        return 1;
    return BuildNodeConflicts(model, node);
}
