#include "kernel/commands/network/GKSectionChangeGeoCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/network/GKSectionObject.h"
#include "kernel/scenario/GKSectionChange.h"

#include <cmath>

GKSectionChangeGeoCmd::GKSectionChangeGeoCmd()
    : section(nullptr)
    , leftLaneCreated(false)
    , leftLaneRemoved(false)
    , nbFullLanes(0)
{
}

GKSectionChangeGeoCmd::~GKSectionChangeGeoCmd() = default;

void GKSectionChangeGeoCmd::setSection(GKSection* value)
{
    section = value;
    if (!section)
        return;
    if (QVector<GKGeoObject*>* tops = section->getTopObjects()) {
        for (GKGeoObject* top : *tops) {
            if (auto* object = dynamic_cast<GKSectionObject*>(top))
                objects.append({ object, object->getFromLane(), object->getToLane(), object->getPosition(),
                    object->getLength() });
        }
    }
    if (GKModel* model = section->getModel()) {
        const GKType* type = model->getType(QStringLiteral("GKSectionChange"));
        for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(type)) {
            for (GKObject* object : *map) {
                auto* change = dynamic_cast<GKSectionChange*>(object);
                if (change && change->getSection() == section)
                    changes.append({ change, change->getFromLane(), change->getToLane(), change->getOffset(),
                        change->getLength() });
            }
        }
    }
    nbFullLanes = 0;
    QVector<GKSectionLane>& lanes = section->getLanes();
    for (int i = 0; i < lanes.size(); ++i) {
        const QVector<GKSectionLaneSolid>& lines = lanes[i].getSolidLines();
        for (int k = 0; k < lines.size(); ++k)
            solids.append({ i, k, float(lines[k].getPosition()), float(lines[k].getLength()) });
        if (lanes[i].isFullLane())
            ++nbFullLanes;
    }
}

void GKSectionChangeGeoCmd::merge(GKCommand*)
{
    if (section)
        section->autoCurveTurnings(false);
}

GKSectionLaneSolid* GKSectionChangeGeoCmd::lineOf(const SolidRecord& record, int shift) const
{
    const int lane = record.lane + shift;
    if (lane < 0 || lane >= section->getLanes().size())
        return nullptr;
    QVector<GKSectionLaneSolid>& lines = section->getLanes()[lane].getSolidLines();
    return record.index < lines.size() ? &lines[record.index] : nullptr;
}

void GKSectionChangeGeoCmd::fitSolidLine(const SolidRecord& record) const
{
    GKSectionLaneSolid* found = lineOf(record, laneShift());
    if (!found)
        return;
    const GKSectionLane& lane = section->getLane(unsigned(record.lane + laneShift()));
    const double length = section->length2D(0);
    double start = 0.0;
    double extent = length;
    if (!lane.isFullLane()) {
        if (lane.getInitialOffset() == 0.0f) {
            extent = lane.getFinalOffset();
        } else {
            start = length + lane.getInitialOffset();
            extent = std::fabs(lane.getInitialOffset());
        }
    }
    GKSectionLaneSolid& line = *found;
    if (start > line.getPosition())
        line.setPosition(start);
    else if (start + extent < line.getPosition())
        line.setPosition(start + extent - 2.0);
    if (line.getPosition() + line.getLength() > start + extent)
        line.setLength(start + extent - line.getPosition());
}

void GKSectionChangeGeoCmd::doit()
{
    if (!section)
        return;
    for (const ObjectRecord& record : qAsConst(objects)) {
        GKSectionObject* object = record.object;
        const int shift = laneShift();
        if (object->allLanes()) {
            const QPair<int, int> lanes = section->getLanesAtPos(object->getPosition());
            object->setLanes(unsigned(lanes.first), unsigned(lanes.second));
        } else if (shift != 0) {
            object->setLanes(
                unsigned(int(object->getFromLane()) + shift), unsigned(int(object->getToLane()) + shift));
        }
        object->adjust();
    }
    for (const ChangeRecord& record : qAsConst(changes))
        record.change->adjust();
    for (const SolidRecord& record : qAsConst(solids))
        fitSolidLine(record);
    section->autoCurveTurnings(false);
    section->setStatus(GKObject::eModified);
}

void GKSectionChangeGeoCmd::undoit()
{
    if (!section)
        return;
    for (const ObjectRecord& record : qAsConst(objects)) {
        record.object->setPosition(record.position);
        record.object->setLength(record.length);
        record.object->setLanes(record.fromLane, record.toLane);
    }
    for (const ChangeRecord& record : qAsConst(changes)) {
        record.change->setOffset(record.offset);
        record.change->setLength(record.length);
        record.change->setFromLane(record.fromLane);
        record.change->setToLane(record.toLane);
    }
    for (const SolidRecord& record : qAsConst(solids)) {
        if (GKSectionLaneSolid* line = lineOf(record, 0)) {
            line->setPosition(record.position);
            line->setLength(record.length);
        }
    }
    section->autoCurveTurnings(false);
    section->setStatus(GKObject::eModified);
}
