#include "kernel/network/GKPublicLinePlan.h"

#include "kernel/commands/demand/GKPublicLinePlanDelCmd.h"
#include "kernel/commands/demand/GKPublicLinePlanNewCmd.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKPublicLineTimeTable.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QSet>

VRX_DECLARE_TYPE(GKPublicLinePlan)

GKPublicLinePlan::GKPublicLinePlan() = default;

GKPublicLinePlan::~GKPublicLinePlan() = default;

void GKPublicLinePlan::addTimeTable(const GKPublicLineTimeTable* timetable)
{
    if (!timetables.contains(timetable))
        timetables.append(timetable);
}

void GKPublicLinePlan::removeTimeTable(const GKPublicLineTimeTable* timetable)
{
    const int index = timetables.indexOf(timetable);
    if (index >= 0)
        timetables.remove(index);
}

bool GKPublicLinePlan::uses(GKPublicLine* line) const
{
    for (const GKPublicLineTimeTable* timetable : timetables) {
        if (timetable && timetable->getPublicLine() == line)
            return true;
    }
    return false;
}

int GKPublicLinePlan::getNbPTLines() const
{
    QSet<const GKPublicLine*> lines;
    for (const GKPublicLineTimeTable* timetable : timetables)
        lines.insert(timetable ? timetable->getPublicLine() : nullptr);
    return lines.size();
}

QSet<GKVehicle*> GKPublicLinePlan::getUsedVehicles() const
{
    QSet<GKVehicle*> vehicles;
    for (const GKPublicLineTimeTable* timetable : timetables) {
        if (timetable)
            vehicles.unite(timetable->getUsedVehicles());
    }
    return vehicles;
}

GKObjectDelCmd* GKPublicLinePlan::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKPublicLinePlanDelCmd(), this);
}

void GKPublicLinePlan::store(GKDataStream& stream)
{
    GKObject::store(stream);
    for (const GKPublicLineTimeTable* timetable : timetables)
        stream.storeReference(const_cast<GKPublicLineTimeTable*>(timetable), GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKPublicLinePlan::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    timetables.clear();
    // Anything but a timetable is dropped here rather than trusted as one.
    GKReadReferenceList<GKPublicLineTimeTable>(
        stream, [this](GKPublicLineTimeTable* timetable) { timetables.append(timetable); });
}

bool GKPublicLinePlan::checkForValidity(GKDataStream& stream)
{
    for (int i = timetables.size() - 1; i >= 0; --i) {
        const GKPublicLineTimeTable* timetable = timetables.at(i);
        if (!timetable || stream.isAnInvalidRestoredObject(timetable->getId()))
            timetables.remove(i);
    }
    return GKObject::checkForValidity(stream);
}

GKObject* GKPublicLinePlanFactory(GKModel*, GKType*)
{
    return new GKPublicLinePlan();
}

GKCommand* GKPublicLinePlanNewCmdFactory(GKModel*, GKType*)
{
    return new GKPublicLinePlanNewCmd();
}
