#include "kernel/network/GKPublicLineTimeTableSchedule.h"

#include "kernel/demand/GKVehicle.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/network/GKBusStop.h"
#include "kernel/network/GKNetworkXml.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <algorithm>

namespace {
// Stored version of the timetable type that selects the layouts of schedules and departures.
unsigned int timetableVersion(const GKDataStream& stream)
{
    return stream.getTypeVersion(QStringLiteral("GKPublicLineTimeTable"));
}

// Durations are written as millisecond counts; a count that is unreadable, negative or past the valid range
// reads as zero.
GKTimeDuration durationFromMilliseconds(const QString& text)
{
    bool ok = false;
    const qint64 milliseconds = text.toLongLong(&ok);
    if (!ok || milliseconds < 0 || quint64(milliseconds) >= GKTimeDuration::invalidMark)
        return GKTimeDuration();
    return GKTimeDuration(0, 0, 0, 0).addMSecs(milliseconds);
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
    vehicle = dynamic_cast<GKVehicle*>(stream.restoreReference());
    linkLine = dynamic_cast<GKPublicLine*>(stream.restoreReference());
    if (version >= 1003)
        stream >> linkDelayTime;
    else
        linkDelayTime = QTime();
}

void GKPublicLineTimeTableDeparture::storeXML(GKTextStream& stream)
{
    stream.storeXML(QStringLiteral("<mean>%1</mean>").arg(meanTime.toMilliseconds()));
    stream.storeXML(QStringLiteral("<deviation>%1</deviation>").arg(deviationTime.toMilliseconds()));
    stream.storeXMLReference(QStringLiteral("vehicle"), vehicle);
    stream.storeXMLReference(QStringLiteral("linkLine"), const_cast<GKPublicLine*>(linkLine));
    if (linkDelayTime.isValid())
        stream.storeXML(
            QStringLiteral("<linkDelay>%1</linkDelay>").arg(linkDelayTime.toString(Qt::ISODateWithMs)));
}

void GKPublicLineTimeTableDeparture::restoreXML(GKTextStream& stream, QDomNode& node)
{
    meanTime = GKTimeDuration();
    deviationTime = GKTimeDuration();
    vehicle = nullptr;
    linkLine = nullptr;
    linkDelayTime = QTime();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("mean"))
            meanTime = durationFromMilliseconds(text);
        else if (name == QLatin1String("deviation"))
            deviationTime = durationFromMilliseconds(text);
        else if (name == QLatin1String("vehicle"))
            vehicle = dynamic_cast<GKVehicle*>(stream.restoreXMLReference(child));
        else if (name == QLatin1String("linkLine"))
            linkLine = dynamic_cast<GKPublicLine*>(stream.restoreXMLReference(child));
        else if (name == QLatin1String("linkDelay"))
            linkDelayTime = QTime::fromString(text, Qt::ISODateWithMs);
    }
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

QVector<GKBusStop*> GKPublicLineTimeTableSchedule::sortedStops() const
{
    QVector<GKBusStop*> stops = stopTimes.keys().toVector();
    std::sort(stops.begin(), stops.end(), [](const GKBusStop* a, const GKBusStop* b) {
        const unsigned int ia = a ? a->getId() : 0;
        const unsigned int ib = b ? b->getId() : 0;
        return ia != ib ? ia < ib : a < b;
    });
    return stops;
}

void GKPublicLineTimeTableSchedule::store(GKDataStream& stream)
{
    stream << time;
    for (GKBusStop* stop : sortedStops()) {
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
    while (stream.status() == QDataStream::Ok) {
        GKObject* object = stream.restoreReference();
        if (object == GKDataStream::lastItemMark)
            break;
        GKPublicLineTimeTableScheduleStopTime r;
        stream >> r.mean >> r.deviation;
        if (version >= 1002)
            stream >> r.offset;
        if (version >= 1004)
            stream >> r.alightingMean >> r.alightingDeviation;
        if (version >= 1005)
            stream >> r.boardingMean >> r.boardingDeviation;
        if (auto* stop = dynamic_cast<GKBusStop*>(object))
            stopTimes.insert(stop, r);
    }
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

namespace {
// The seven values of a stop record, in the order of the binary form, with their element names.
struct StopTimeField
{
    const char* name;
    float GKPublicLineTimeTableScheduleStopTime::*value;
};
constexpr StopTimeField stopTimeFields[] = {
    { "mean", &GKPublicLineTimeTableScheduleStopTime::mean },
    { "deviation", &GKPublicLineTimeTableScheduleStopTime::deviation },
    { "offset", &GKPublicLineTimeTableScheduleStopTime::offset },
    { "alightingMean", &GKPublicLineTimeTableScheduleStopTime::alightingMean },
    { "alightingDeviation", &GKPublicLineTimeTableScheduleStopTime::alightingDeviation },
    { "boardingMean", &GKPublicLineTimeTableScheduleStopTime::boardingMean },
    { "boardingDeviation", &GKPublicLineTimeTableScheduleStopTime::boardingDeviation },
};
} // namespace

void GKPublicLineTimeTableSchedule::storeXML(GKTextStream& stream)
{
    if (time.isValid())
        stream.storeXML(QStringLiteral("<time>%1</time>").arg(time.toString(Qt::ISODateWithMs)));
    stream.storeXML(QStringLiteral("<departureType>%1</departureType>").arg(qint32(departureType)));
    stream.storeXML(QStringLiteral("<stopTimes>"));
    for (GKBusStop* stop : sortedStops()) {
        const GKPublicLineTimeTableScheduleStopTime& r = stopTimes.value(stop);
        stream.storeXML(QStringLiteral("<stopTime>"));
        stream.storeXMLReference(QStringLiteral("stop"), stop);
        for (const StopTimeField& field : stopTimeFields)
            stream.storeXML(QStringLiteral("<%1>%2</%1>")
                                .arg(QLatin1String(field.name), GKXMLNumber(double(r.*field.value))));
        stream.storeXML(QStringLiteral("</stopTime>"));
    }
    stream.storeXML(QStringLiteral("</stopTimes>"));
    GKStoreXMLList(stream, QStringLiteral("departures"), QStringLiteral("departure"), departures);
}

void GKPublicLineTimeTableSchedule::restoreXML(GKTextStream& stream, QDomNode& node)
{
    time = QTime();
    departureType = eInterval;
    stopTimes.clear();
    departures.clear();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("time")) {
            time = QTime::fromString(child.firstChild().nodeValue(), Qt::ISODateWithMs);
        } else if (name == QLatin1String("departureType")) {
            departureType = child.firstChild().nodeValue().toInt() == qint32(eFixed) ? eFixed : eInterval;
        } else if (name == QLatin1String("stopTimes")) {
            for (QDomNode entry = child.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
                GKBusStop* stop = nullptr;
                GKPublicLineTimeTableScheduleStopTime r;
                for (QDomNode field = entry.firstChild(); !field.isNull(); field = field.nextSibling()) {
                    const QString fieldName = field.nodeName();
                    if (fieldName == QLatin1String("stop")) {
                        stop = dynamic_cast<GKBusStop*>(stream.restoreXMLReference(field));
                        continue;
                    }
                    for (const StopTimeField& known : stopTimeFields) {
                        if (fieldName == QLatin1String(known.name))
                            r.*known.value = field.firstChild().nodeValue().toFloat();
                    }
                }
                if (stop)
                    stopTimes.insert(stop, r);
            }
        } else if (name == QLatin1String("departures")) {
            for (QDomNode entry = child.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
                GKPublicLineTimeTableDeparture departure;
                departure.restoreXML(stream, entry);
                departures.append(departure);
            }
        }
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
