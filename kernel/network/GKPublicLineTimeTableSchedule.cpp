#include "kernel/network/GKPublicLineTimeTableSchedule.h"

#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKBusStop.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <algorithm>

namespace {
// Stored version of the timetable type that selects the layouts of schedules and departures.
unsigned int timetableVersion(const GKDataStream& stream)
{
    return stream.getTypeVersion(QStringLiteral("GKPublicLineTimeTable"));
}

QString idText(const GKObject* object)
{
    return QString::number(object && object != GKDataStream::lastItemMark ? object->getId() : 0u);
}

// Smallest bytes of one departure: the oldest layout's two times and two null references.
const qint64 departureBytes = 16;
} // namespace

// ---- departure ----

GKPublicLineTimeTableDeparture::GKPublicLineTimeTableDeparture()
    : meanTime(0, 0, 0, 0)
    , deviationTime(0, 0, 0, 0)
    , vehicle(nullptr)
    , linkLine(nullptr)
    , linkDelayTime(0, 0)
{
}

GKPublicLineTimeTableDeparture::GKPublicLineTimeTableDeparture(const GKPublicLineTimeTableDeparture& other)
    = default;

GKPublicLineTimeTableDeparture& GKPublicLineTimeTableDeparture::operator=(
    const GKPublicLineTimeTableDeparture& other)
    = default;

GKPublicLineTimeTableDeparture::~GKPublicLineTimeTableDeparture() = default;

void GKPublicLineTimeTableDeparture::store(GKDataStream& stream)
{
    stream << meanTime << deviationTime;
    stream.storeReference(vehicle, GKDataStream::eReferencedObject);
    stream.storeReference(const_cast<GKPublicLine*>(linkLine), GKDataStream::eReferencedObject);
    stream << linkDelayTime;
}

void GKPublicLineTimeTableDeparture::restore(GKDataStream& stream)
{
    const unsigned int version = timetableVersion(stream);
    if (version == 1000) {
        QTime mean;
        QTime deviation;
        stream >> mean >> deviation;
        meanTime = GKTimeDuration(mean.hour(), mean.minute(), mean.second(), 0);
        deviationTime = GKTimeDuration(deviation.hour(), deviation.minute(), deviation.second(), 0);
    } else {
        stream >> meanTime >> deviationTime;
    }
    vehicle = GKReadReference<GKVehicle>(stream);
    linkLine = GKReadReference<GKPublicLine>(stream);
    if (version >= 1003)
        stream >> linkDelayTime;
    else
        linkDelayTime = QTime();
}

// ---- schedule ----

GKPublicLineTimeTableSchedule::GKPublicLineTimeTableSchedule()
    : time(0, 0)
    , departureType(eInterval)
{
}

GKPublicLineTimeTableSchedule::GKPublicLineTimeTableSchedule(const GKPublicLineTimeTableSchedule& other)
    = default;

GKPublicLineTimeTableSchedule& GKPublicLineTimeTableSchedule::operator=(
    const GKPublicLineTimeTableSchedule& other)
    = default;

GKPublicLineTimeTableSchedule::~GKPublicLineTimeTableSchedule() = default;

const GKPublicLineTimeTableScheduleStopTime& GKPublicLineTimeTableSchedule::getStopTime(GKBusStop* stop) const
{
    static const GKPublicLineTimeTableScheduleStopTime none;
    const auto found = stopTimes.constFind(stop);
    return found == stopTimes.constEnd() ? none : found.value();
}

void GKPublicLineTimeTableSchedule::addStop(GKBusStop* stop)
{
    setStopTime(stop, 0.0f, 0.0f, 0.0f);
}

void GKPublicLineTimeTableSchedule::setStopTime(GKBusStop* stop, float mean, float deviation, float offset)
{
    GKPublicLineTimeTableScheduleStopTime& record = stopTimes[stop];
    record.mean = mean;
    record.deviation = deviation;
    record.offset = offset;
}

void GKPublicLineTimeTableSchedule::setStopTime(
    GKBusStop* stop, const GKPublicLineTimeTableScheduleStopTime& r)
{
    setStopTime(stop, r.mean, r.deviation, r.offset);
}

void GKPublicLineTimeTableSchedule::setPedestrians(GKBusStop* stop, float alightingMean,
    float alightingDeviation, float boardingMean, float boardingDeviation)
{
    GKPublicLineTimeTableScheduleStopTime& record = stopTimes[stop];
    record.alightingMean = alightingMean;
    record.alightingDeviation = alightingDeviation;
    record.boardingMean = boardingMean;
    record.boardingDeviation = boardingDeviation;
}

void GKPublicLineTimeTableSchedule::setPedestrians(
    GKBusStop* stop, const GKPublicLineTimeTableScheduleStopTime& r)
{
    setPedestrians(stop, r.alightingMean, r.alightingDeviation, r.boardingMean, r.boardingDeviation);
}

void GKPublicLineTimeTableSchedule::removeStop(GKBusStop* stop)
{
    stopTimes.remove(stop);
}

void GKPublicLineTimeTableSchedule::growTo(int index)
{
    if (index >= departures.size())
        departures.resize(index + 1);
}

void GKPublicLineTimeTableSchedule::setDepartureTime(
    int index, const GKPublicLineTimeTableDeparture& departure)
{
    if (index < 0)
        return;
    growTo(index);
    departures[index] = departure;
}

GKPublicLineTimeTableDeparture& GKPublicLineTimeTableSchedule::getDepartureTime(int index)
{
    growTo(qMax(index, 0));
    return departures[qMax(index, 0)];
}

void GKPublicLineTimeTableSchedule::removeDepartureTime(unsigned int index)
{
    if (index < unsigned(departures.size()))
        departures.remove(int(index));
}

void GKPublicLineTimeTableSchedule::sortDepartureTimes()
{
    std::sort(departures.begin(), departures.end(),
        [](const GKPublicLineTimeTableDeparture& a, const GKPublicLineTimeTableDeparture& b) {
            return a.getMeanTime() < b.getMeanTime();
        });
}

void GKPublicLineTimeTableSchedule::store(GKDataStream& stream)
{
    stream << time;
    QVector<GKBusStop*> stops = stopTimes.keys().toVector();
    std::sort(stops.begin(), stops.end(), [](const GKBusStop* a, const GKBusStop* b) {
        const unsigned int ia = a ? a->getId() : 0;
        const unsigned int ib = b ? b->getId() : 0;
        return ia != ib ? ia < ib : a < b;
    });
    for (GKBusStop* stop : stops) {
        const GKPublicLineTimeTableScheduleStopTime& r = stopTimes.value(stop);
        stream.storeReference(stop, GKDataStream::eReferencedObject);
        stream << r.mean << r.deviation << r.offset << r.alightingMean << r.alightingDeviation
               << r.boardingMean << r.boardingDeviation;
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    stream << qint32(departureType) << qint32(departures.size());
    for (GKPublicLineTimeTableDeparture& departure : departures)
        departure.store(stream);
}

void GKPublicLineTimeTableSchedule::restore(GKDataStream& stream)
{
    const unsigned int version = timetableVersion(stream);
    stream >> time;
    stopTimes.clear();
    GKReadReferenceEntries(stream, [this, &stream, version](GKObject* object) {
        GKPublicLineTimeTableScheduleStopTime r;
        stream >> r.mean >> r.deviation;
        if (version >= 1002)
            stream >> r.offset;
        if (version >= 1004)
            stream >> r.alightingMean >> r.alightingDeviation;
        if (version >= 1005)
            stream >> r.boardingMean >> r.boardingDeviation;
        if (auto* stop = GKReferenceAs<GKBusStop>(stream, object))
            stopTimes.insert(stop, r);
    });
    qint32 type = 0;
    qint32 count = 0;
    stream >> type >> count;
    departureType = type == qint32(eFixed) ? eFixed : eInterval;
    departures.clear();
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, departureBytes))
        return;
    departures.resize(count);
    for (GKPublicLineTimeTableDeparture& departure : departures) {
        departure.restore(stream);
        if (stream.status() != QDataStream::Ok)
            break;
    }
    sortDepartureTimes();
}

QString GKPublicLineTimeTableSchedule::testRestore(GKDataStream& stream)
{
    QString text;
    const auto line = [&text](const QString& value) { text += value + QLatin1Char('\n'); };
    QTime start;
    stream >> start;
    line(start.toString());
    while (stream.status() == QDataStream::Ok) {
        GKObject* object = stream.restoreReference();
        if (object == GKDataStream::lastItemMark)
            break;
        line(idText(object));
        float mean = 0.0f;
        float deviation = 0.0f;
        float offset = 0.0f;
        stream >> mean >> deviation >> offset;
        for (float value : { mean, deviation, offset })
            line(QString::number(double(value), 'g', 6));
    }
    qint32 type = 0;
    qint32 count = 0;
    stream >> type >> count;
    line(QString::number(type));
    line(QString::number(count));
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, departureBytes))
        return text;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        GKPublicLineTimeTableDeparture departure;
        departure.restore(stream);
        line(departure.getMeanTime().toString());
        line(departure.getDeviationTime().toString());
        line(idText(departure.getVehicle()));
        line(idText(departure.getLinkLine()));
        line(departure.getLinkDelayTime().toString());
    }
    return text;
}
