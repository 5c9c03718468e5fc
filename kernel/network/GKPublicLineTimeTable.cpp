#include "kernel/network/GKPublicLineTimeTable.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/network/GKPublicLineTimeTableSchedule.h"
#include "kernel/storage/GKDataStream.h"

#include <algorithm>

VRX_DECLARE_TYPE(GKPublicLineTimeTable)

GKColumn* GKPublicLineTimeTable::lineAtt = nullptr;

namespace {
const char* const lineName = "GKPublicLineTimeTable::lineAtt";
// Smallest bytes of one schedule: start time, end mark, departure type and count.
const qint64 scheduleBytes = 16;
} // namespace

GKPublicLineTimeTable::GKPublicLineTimeTable()
    : line(nullptr)
{
}

GKPublicLineTimeTable::~GKPublicLineTimeTable()
{
    qDeleteAll(schedules);
}

GKPublicLineTimeTableSchedule* GKPublicLineTimeTable::createNewSchedule() const
{
    return new GKPublicLineTimeTableSchedule();
}

void GKPublicLineTimeTable::addSchedule(GKPublicLineTimeTableSchedule* schedule)
{
    schedules.append(schedule);
}

void GKPublicLineTimeTable::removeSchedule(GKPublicLineTimeTableSchedule* schedule)
{
    const int index = schedules.indexOf(schedule);
    if (index >= 0)
        schedules.remove(index);
}

void GKPublicLineTimeTable::removeSchedules()
{
    qDeleteAll(schedules);
    schedules.clear();
}

void GKPublicLineTimeTable::sortSchedules()
{
    // A strict weak order: nulls after every schedule, null start times before every valid one.
    std::sort(schedules.begin(), schedules.end(),
        [](const GKPublicLineTimeTableSchedule* a, const GKPublicLineTimeTableSchedule* b) {
            if (!a || !b)
                return a && !b;
            const bool aNull = !a->getTime().isValid();
            const bool bNull = !b->getTime().isValid();
            if (aNull || bNull)
                return aNull && !bNull;
            return a->getTime() < b->getTime();
        });
}

QSet<GKVehicle*> GKPublicLineTimeTable::getUsedVehicles() const
{
    QSet<GKVehicle*> vehicles;
    for (const GKPublicLineTimeTableSchedule* schedule : schedules) {
        if (!schedule)
            continue;
        for (const GKPublicLineTimeTableDeparture& departure : schedule->getDepartureTimes()) {
            if (departure.getVehicle())
                vehicles.insert(departure.getVehicle());
        }
    }
    return vehicles;
}

int GKPublicLineTimeTable::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column) && GKIsColumn(column, lineAtt, lineName))
        return line ? int(line->getId()) : 0;
    return GKObject::getDataValueInt(column, context);
}

GKObjectDelCmd* GKPublicLineTimeTable::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKObjectDelCmd(), this);
}

void GKPublicLineTimeTable::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << qint32(schedules.size());
    for (GKPublicLineTimeTableSchedule* schedule : schedules) {
        // A null entry still writes a form, so that the count holds.
        GKPublicLineTimeTableSchedule empty;
        (schedule ? schedule : &empty)->store(stream);
    }
}

void GKPublicLineTimeTable::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    removeSchedules();
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, scheduleBytes))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        // Filed before its read: a damaged reference in it may throw.
        GKPublicLineTimeTableSchedule* schedule = createNewSchedule();
        schedules.append(schedule);
        schedule->restore(stream);
    }
}

QString GKPublicLineTimeTable::testRestore(GKDataStream& stream)
{
    QString text = GKObject::testRestore(stream);
    qint32 count = 0;
    stream >> count;
    text += QString::number(count) + QLatin1Char('\n');
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, scheduleBytes))
        return text;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i)
        text += GKPublicLineTimeTableSchedule().testRestore(stream);
    return text;
}

bool GKPublicLineTimeTable::checkForValidity(GKDataStream& stream)
{
    if (line)
        line = stream.isAnInvalidRestoredObject(const_cast<GKPublicLine*>(line)) ? line : nullptr;
    if (!line)
        return false;
    return GKObject::checkForValidity(stream);
}

void GKPublicLineTimeTable::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    sortSchedules();
}

GKObject* GKPublicLineTimeTableFactory(GKModel*, GKType*)
{
    return new GKPublicLineTimeTable();
}

void GKPublicLineTimeTableInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKPublicLineTimeTable::lineAtt = type->addColumn(QLatin1String(lineName),
        GKPublicLineTimeTable::tr("Public Line"), GKColumn::Object, GKColumn::eInternal, false);
    GKPublicLineTimeTable::lineAtt->setEditable(false);
    GKType* lineType = model ? model->getType(QStringLiteral("GKPublicLine")) : nullptr;
    if (lineType)
        GKPublicLineTimeTable::lineAtt->setObjectType(lineType);
    else
        qDebug("GKPublicLineTimeTableInitType, GKPublicLine type not found");
}
