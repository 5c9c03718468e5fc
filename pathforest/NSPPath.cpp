#include "pathforest/NSPPath.h"

#include "pathforest/NSPStreamIO.h"

NSPPath::NSPPath()
    : id(0)
{
}

NSPPath::NSPPath(const NSPPath& other) = default;

NSPPath& NSPPath::operator=(const NSPPath& other) = default;

NSPPath::~NSPPath() = default;

NSPPath* NSPPath::clone() const
{
    return new NSPPath(*this);
}

void NSPPath::store(QDataStream& stream) const
{
    stream << quint32(id);
    // Maps go out in descending key order, as the format has always had them.
    stream << quint32(stats.size());
    for (auto it = stats.constEnd(); it != stats.constBegin();) {
        --it;
        stream << quint32(it.key()) << quint32(it.value().size());
        for (const QVector<NSPTreeStats>& intervals : it.value()) {
            stream << quint32(intervals.size());
            for (const NSPTreeStats& record : intervals)
                stream << record;
        }
    }
}

void NSPPath::restore(QDataStream& stream)
{
    quint32 value = 0;
    stream >> value;
    id = value;
    stats.clear();

    const qint64 recordBytes = NSPStreamIO::oldForms(stream) ? 44 : 28;
    quint32 origins = 0;
    if (!NSPStreamIO::readCount(stream, 8, origins))
        return;
    for (quint32 i = 0; i < origins; ++i) {
        quint32 origin = 0, connectors = 0;
        stream >> origin;
        if (!NSPStreamIO::readCount(stream, 4, connectors, sizeof(QVector<NSPTreeStats>)))
            break;
        QVector<QVector<NSPTreeStats>> lists(static_cast<int>(connectors));
        for (quint32 c = 0; c < connectors && NSPStreamIO::ok(stream); ++c) {
            quint32 intervals = 0;
            if (!NSPStreamIO::readCount(stream, recordBytes, intervals, sizeof(NSPTreeStats)))
                break;
            QVector<NSPTreeStats>& records = lists[int(c)];
            records.resize(int(intervals));
            for (NSPTreeStats& record : records)
                stream >> record;
        }
        if (!NSPStreamIO::ok(stream))
            break;
        stats.insert(origin, lists);
    }
    if (!NSPStreamIO::ok(stream))
        stats.clear();
}

void NSPPath::setId(unsigned int value)
{
    id = value;
}

unsigned int NSPPath::getId() const
{
    return id;
}

const NSPPath::Stats& NSPPath::getStats() const
{
    return stats;
}

void NSPPath::addOriginStats(unsigned int origin, unsigned int connectors, unsigned int intervals)
{
    stats.insert(origin, QVector<QVector<NSPTreeStats>>(int(connectors),
                                                        QVector<NSPTreeStats>(int(intervals))));
}

void NSPPath::addOriginStatsVeh(unsigned int origin, unsigned int connector, unsigned int interval,
                                unsigned int vehiclesAssigned, unsigned int vehiclesEntered,
                                float enteredTimeSum, float enteredTimeSquareSum,
                                unsigned int vehiclesExited, float exitedTimeSum,
                                float exitedTimeSquareSum)
{
    auto it = stats.find(origin);
    if (it == stats.end() || connector >= unsigned(it->size())
        || interval >= unsigned(it->at(int(connector)).size()))
        return;
    NSPTreeStats& record = (*it)[int(connector)][int(interval)];
    record.vehiclesAssigned = vehiclesAssigned;
    record.vehiclesEntered = vehiclesEntered;
    record.enteredTimeSum = enteredTimeSum;
    record.enteredTimeSquareSum = enteredTimeSquareSum;
    record.vehiclesExited = vehiclesExited;
    record.exitedTimeSum = exitedTimeSum;
    record.exitedTimeSquareSum = exitedTimeSquareSum;
}
