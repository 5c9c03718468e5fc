#include "kernel/commands/network/GKSectionNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"

GKSectionNewCmd::GKSectionNewCmd()
    : fromPoints(true)
    , lanes(0)
    , laneWidth(0.0f)
    , section(nullptr)
    , layer(nullptr)
    , roadType(nullptr)
    , madeDefault(nullptr)
{
    setName(tr("New Section"));
}

GKSectionNewCmd::~GKSectionNewCmd()
{
    if (!isDone())
        delete section;
}

void GKSectionNewCmd::setPoints(unsigned int count, float width, const GKPoints& value, GKLayer* target)
{
    lanes = count;
    laneWidth = width;
    points = value;
    fromPoints = true;
    if (target)
        layer = target;
}

void GKSectionNewCmd::setPoints(unsigned int count, float width, const GKBezierCurve& value, GKLayer* target)
{
    lanes = count;
    laneWidth = width;
    curve.setCurve(value);
    fromPoints = false;
    if (target)
        layer = target;
}

GKCommandReport* GKSectionNewCmd::init(GKModel* target)
{
    if (GKCommandReport* report = GKCommand::init(target))
        return report;
    layer = target ? target->getGeoModel().getActiveLayer(true) : nullptr;
    if (!layer)
        return new GKCommandReport(1, tr("No layer available"));
    GKType* roadTypes = target->getType(QStringLiteral("GKRoadType"));
    bool found = false;
    if (roadTypes) {
        for (const GKCatalog::ObjectMap* map : target->getCatalog().getUsedSubTypesFromType(roadTypes)) {
            for (GKObject* object : *map) {
                if (dynamic_cast<GKRoadType*>(object)) {
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
    }
    if (!found)
        return new GKCommandReport(1, tr("No road types available."));
    return nullptr;
}

void GKSectionNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (!section) {
        section = dynamic_cast<GKSection*>(GKSystem::newObject(QStringLiteral("GKSection"), model, -1, true));
        if (!section)
            return;
        section->setDataValue(GKSection::nblanesAtt, QVariant(lanes));
        if (roadType) {
            section->setRoadType(roadType, false);
        } else {
            const bool hadDefault = GKRoadType::getDefault(model, true) != nullptr;
            if (GKRoadType* road = GKRoadType::getDefault(model, false)) {
                section->setRoadType(road, true);
                if (!hadDefault)
                    madeDefault = road;
            }
        }
        section->setDataValue(GKSection::laneWidthAtt, QVariant(double(laneWidth)));
        if (fromPoints)
            section->setFromPoints(points, GKBezierCurve::eSegment);
        else
            section->setCurve(curve);
    } else {
        model->getCatalog().add(section);
        if (madeDefault)
            madeDefault->setAsDefault();
    }
    section->increaseTick();
    model->getGeoModel().add(layer, section);
}

void GKSectionNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !section)
        return;
    model->getGeoModel().remove(layer, section);
    model->getCatalog().remove(section);
    if (madeDefault)
        madeDefault->unSetAsDefault();
}
