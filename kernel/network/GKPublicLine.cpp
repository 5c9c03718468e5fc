#include "kernel/network/GKPublicLine.h"

#include "kernel/commands/demand/GKPublicLineDelCmd.h"
#include "kernel/commands/demand/GKPublicLineNewCmd.h"
#include "kernel/commands/network/GKPublicLineDelBusStopConnectionCmd.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKBusStop.h"
#include "kernel/network/GKPublicLineTimeTable.h"
#include "kernel/network/GKPublicLineTimeTableSchedule.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QHash>

VRX_DECLARE_TYPE(GKPublicLine)

GKPublicLine::GKPublicLine() = default;

GKPublicLine::~GKPublicLine()
{
    if (GKModel* model = getModel()) {
        for (GKBusStop* stop : watchedStops)
            model->unregisterInterest(stop, this);
    }
}

// ---- timetables ----

void GKPublicLine::addTimeTable(GKPublicLineTimeTable* timetable)
{
    if (!timetable || timetables.contains(timetable))
        return;
    timetable->setPublicLine(this);
    timetables.append(timetable);
}

void GKPublicLine::removeTimeTable(GKPublicLineTimeTable* timetable)
{
    const int index = timetables.indexOf(timetable);
    if (index >= 0)
        timetables.remove(index);
}

void GKPublicLine::removeTimeTables()
{
    qDeleteAll(timetables);
    timetables.clear();
}

// ---- stops ----

void GKPublicLine::registerStop(GKBusStop* stop)
{
    GKModel* model = getModel();
    if (!model || !stop)
        return;
    model->registerInterest(stop, this);
    if (!watchedStops.contains(stop))
        watchedStops.append(stop);
}

void GKPublicLine::unregisterStop(GKBusStop* stop)
{
    if (GKModel* model = getModel())
        model->unregisterInterest(stop, this);
    watchedStops.removeAll(stop);
}

void GKPublicLine::addStop(GKBusStop* stop)
{
    registerStop(stop);
    stops.append(stop);
    sortStops();
}

void GKPublicLine::removeStop(GKBusStop* stop)
{
    for (int i = stops.size() - 1; i >= 0; --i) {
        if (stops.at(i) != stop)
            continue;
        stops.remove(i);
        if (stop)
            unregisterStop(stop);
    }
}

void GKPublicLine::removeStops(GKSection* section)
{
    for (int i = stops.size() - 1; i >= 0; --i) {
        GKBusStop* stop = stops.at(i);
        if (!stop || stop->getSection() != section)
            continue;
        stops.remove(i);
        unregisterStop(stop);
    }
}

bool GKPublicLine::isStopUsed(const GKBusStop* stop) const
{
    return stops.contains(const_cast<GKBusStop*>(stop));
}

void GKPublicLine::setStops(const QVector<GKBusStop*>& value)
{
    stops = value;
    for (GKBusStop* stop : stops)
        registerStop(stop);
}

void GKPublicLine::clear()
{
    // Also the interests kept for stops an ordering dropped from the list.
    const QVector<GKBusStop*> watched = watchedStops;
    for (GKBusStop* stop : watched)
        unregisterStop(stop);
    stops.clear();
    GKRoute::clear();
}

void GKPublicLine::sortStops()
{
    // Which route entries pass each section, and the stops each section carries in list order. A section
    // passed once keeps the stop listed last. A section passed several times keeps its last stops, as many
    // as it has passes, in list order; each goes to the first pass it can take without jumping ahead of a
    // stop listed before it that is still waiting for its own pass. A list already in route order with one
    // stop a pass comes out unchanged, and no stop is lost while a section has no more stops than passes.
    const QVector<GKSection*>& route = getRoute();
    QHash<const GKSection*, int> passes;
    for (GKSection* section : route)
        ++passes[section];
    QHash<const GKSection*, QVector<int>> onSection; // positions in the old list
    const QVector<GKBusStop*> old = stops;
    for (int i = 0; i < old.size(); ++i) {
        GKBusStop* stop = old.at(i);
        if (!stop)
            continue;
        const GKSection* section = stop->getSection();
        if (passes.value(section, 0) > 0)
            onSection[section].append(i);
    }
    QVector<bool> kept(old.size(), false);
    for (auto it = onSection.begin(); it != onSection.end(); ++it) {
        QVector<int>& positions = it.value();
        const int limit = passes.value(it.key());
        if (positions.size() > limit)
            positions = positions.mid(positions.size() - limit);
        for (int position : positions)
            kept[position] = true;
    }
    QVector<bool> assigned(old.size(), false);
    QHash<const GKSection*, int> nextStop;
    QHash<const GKSection*, int> passesLeft = passes;
    stops.clear();
    for (GKSection* section : route) {
        const int left = passesLeft[section]--;
        const QVector<int> positions = onSection.value(section);
        const int next = nextStop.value(section, 0);
        const int waiting = positions.size() - next;
        if (waiting <= 0)
            continue;
        const int position = positions.at(next);
        bool take = waiting >= left;
        if (!take) {
            take = true;
            for (int i = 0; i < position && take; ++i)
                take = !kept.at(i) || assigned.at(i);
        }
        if (!take)
            continue;
        assigned[position] = true;
        nextStop[section] = next + 1;
        GKBusStop* stop = old.at(position);
        stops.append(stop);
        registerStop(stop);
    }
}

void GKPublicLine::fixTimeTableSchedules()
{
    sortStops();
    for (GKPublicLineTimeTable* timetable : timetables) {
        if (!timetable)
            continue;
        for (GKPublicLineTimeTableSchedule* schedule : timetable->getSchedules()) {
            if (!schedule)
                continue;
            for (GKBusStop* stop : schedule->getStopTimes().keys()) {
                if (!stops.contains(stop))
                    schedule->removeStop(stop);
            }
        }
    }
}

// ---- commands ----

GKObjectDelCmd* GKPublicLine::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKPublicLineDelCmd(), this);
}

GKObjectConnectionDelCmd* GKPublicLine::getDelConnectionCmd(GKObject* other)
{
    if (auto* stop = dynamic_cast<GKBusStop*>(other)) {
        auto* command = new GKPublicLineDelBusStopConnectionCmd();
        command->init(this, stop);
        return command;
    }
    return GKRoute::getDelConnectionCmd(other);
}

// ---- storage ----

void GKPublicLine::store(GKDataStream& stream)
{
    GKRoute::store(stream);
    for (GKPublicLineTimeTable* timetable : timetables) {
        if (stream.getMode() == GKDataStream::eCopyPasteMode)
            stream.addRestrainStoreObject(timetable);
        stream.storeReference(timetable, GKDataStream::eOwnedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    for (GKBusStop* stop : stops)
        stream.storeReference(stop, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKPublicLine::restore(GKDataStream& stream)
{
    GKRoute::restore(stream);
    timetables.clear();
    stops.clear();
    const bool timetablesRead
        = GKReadReferenceList<GKPublicLineTimeTable>(stream, [this](GKPublicLineTimeTable* timetable) {
              timetable->setPublicLine(this);
              timetables.append(timetable);
          });
    if (timetablesRead)
        GKReadReferenceList<GKBusStop>(stream, [this](GKBusStop* stop) { stops.append(stop); });
}

bool GKPublicLine::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKRoute::checkForValidity(stream);
    for (int i = stops.size() - 1; i >= 0; --i) {
        GKBusStop* stop = stops.at(i);
        if (!stop || stream.isAnInvalidRestoredObject(stop->getId()))
            stops.remove(i);
    }
    for (int i = timetables.size() - 1; i >= 0; --i) {
        GKPublicLineTimeTable* timetable = timetables.at(i);
        if (!timetable || stream.isAnInvalidRestoredObject(timetable->getId()))
            timetables.remove(i);
    }
    return valid;
}

void GKPublicLine::postRestore(GKDataStream& stream)
{
    fixTimeTableSchedules();
    GKRoute::postRestore(stream);
}

GKObject* GKPublicLineFactory(GKModel*, GKType*)
{
    return new GKPublicLine();
}

GKCommand* GKPublicLineNewCmdFactory(GKModel*, GKType*)
{
    return new GKPublicLineNewCmd();
}
