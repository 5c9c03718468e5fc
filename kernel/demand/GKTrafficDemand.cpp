#include "kernel/demand/GKTrafficDemand.h"

#include "kernel/commands/demand/GKTrafficDemandDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKSubNetworkColumn.h"
#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>
#include <QMap>
#include <QVariant>

#include <algorithm>

VRX_DECLARE_TYPE(GKTrafficDemand)

GKColumn* GKTrafficDemand::fromAtt = nullptr;
GKColumn* GKTrafficDemand::durationAtt = nullptr;
GKColumn* GKTrafficDemand::factorAtt = nullptr;
GKColumn* GKTrafficDemand::subnetworkAtt = nullptr;

namespace {

const char* const context = "GKTrafficDemand";

bool isColumn(const GKColumn* column, const GKColumn* known, const char* name)
{
    return column && (column == known || column->getName() == QLatin1String(name));
}

GKMobileAgent* vehicleOf(const GKScheduleDemandItem& entry)
{
    return entry.getTrafficDemandItem() ? entry.getTrafficDemandItem()->getVehicle() : nullptr;
}

quint64 endOf(const GKScheduleDemandItem& entry)
{
    return quint64(entry.getFrom()) + entry.getDuration();
}

void sortByStart(QVector<GKScheduleDemandItem>& entries)
{
    std::sort(entries.begin(), entries.end(),
        [](const GKScheduleDemandItem& a, const GKScheduleDemandItem& b) { return a < b; });
}

} // namespace

GKTrafficDemand::GKTrafficDemand()
    : problemNet(nullptr)
    , factor(QStringLiteral("100"))
{
}

GKTrafficDemand::~GKTrafficDemand() = default;

GKTrafficDemand::GKTrafficDemandType GKTrafficDemand::getDemandType() const
{
    if (!schedule.isEmpty() && dynamic_cast<GKTrafficState*>(schedule.first().getTrafficDemandItem()))
        return eTrafficState;
    return eODMatrix;
}

QTime GKTrafficDemand::initialTime() const
{
    if (schedule.isEmpty())
        return QTime(0, 0, 0);
    unsigned int earliest = schedule.first().getFrom();
    for (const GKScheduleDemandItem& entry : schedule)
        earliest = qMin(earliest, entry.getFrom());
    return QTime(0, 0, 0).addSecs(int(earliest));
}

GKTimeDuration GKTrafficDemand::duration() const
{
    if (schedule.isEmpty())
        return GKTimeDuration();
    quint64 latest = 0;
    for (const GKScheduleDemandItem& entry : schedule)
        latest = qMax(latest, endOf(entry));
    const qint64 start = QTime(0, 0, 0).secsTo(initialTime());
    return GKTimeDuration().addSecs(qint64(latest) - start);
}

QVector<GKScheduleDemandItem> GKTrafficDemand::getSchedule(GKTrafficDemandItem* item) const
{
    QVector<GKScheduleDemandItem> entries;
    for (const GKScheduleDemandItem& entry : schedule) {
        if (entry.getTrafficDemandItem() == item)
            entries.append(entry);
    }
    return entries;
}

QVector<GKScheduleDemandItem> GKTrafficDemand::getSchedule(GKVehicle* vehicle) const
{
    GKMobileAgent* wanted = vehicle;
    QVector<GKScheduleDemandItem> entries;
    for (const GKScheduleDemandItem& entry : schedule) {
        if (vehicleOf(entry) == wanted)
            entries.append(entry);
    }
    sortByStart(entries);
    QVector<GKScheduleDemandItem> gaps;
    quint64 cursor = quint64(QTime(0, 0, 0).secsTo(initialTime()));
    for (const GKScheduleDemandItem& entry : entries) {
        if (entry.getFrom() > cursor) {
            GKScheduleDemandItem gap;
            gap.setFrom((unsigned int)cursor);
            gap.setDuration((unsigned int)(entry.getFrom() - cursor));
            gaps.append(gap);
        }
        cursor = endOf(entry);
    }
    entries += gaps;
    sortByStart(entries);
    return entries;
}

void GKTrafficDemand::addToSchedule(const GKScheduleDemandItem& entry)
{
    schedule.append(entry);
    sortByStart(schedule);
}

void GKTrafficDemand::removeFromSchedule(const GKScheduleDemandItem& entry)
{
    schedule.removeAll(entry);
}

void GKTrafficDemand::setFrom(const QTime& time)
{
    const qint64 shift = initialTime().secsTo(time);
    for (GKScheduleDemandItem& entry : schedule)
        entry.setFrom((unsigned int)qMax<qint64>(0, qint64(entry.getFrom()) + shift));
}

void GKTrafficDemand::setDuration(const GKTimeDuration& value)
{
    if (!(value < duration()))
        return;
    const quint64 end = quint64(QTime(0, 0, 0).secsTo(initialTime())) + quint64(value.toSeconds());
    QVector<GKScheduleDemandItem> kept;
    for (GKScheduleDemandItem entry : schedule) {
        if (entry.getFrom() > end)
            continue;
        if (endOf(entry) > end)
            entry.setDuration((unsigned int)(end - entry.getFrom()));
        kept.append(entry);
    }
    schedule = kept;
}

bool GKTrafficDemand::overlappedItems() const
{
    for (int i = 0; i < schedule.size(); ++i) {
        for (int j = i + 1; j < schedule.size(); ++j) {
            if (vehicleOf(schedule[i]) == vehicleOf(schedule[j]) && schedule[i].overlaps(schedule[j]))
                return true;
        }
    }
    return false;
}

bool GKTrafficDemand::isValid(bool log) const
{
    const bool overlap = overlappedItems();
    struct Span
    {
        quint64 first;
        quint64 last;
        quint64 total;
    };
    QMap<GKMobileAgent*, Span> spans;
    for (const GKScheduleDemandItem& entry : schedule) {
        GKMobileAgent* vehicle = vehicleOf(entry);
        auto found = spans.find(vehicle);
        if (found == spans.end()) {
            spans.insert(vehicle, Span { entry.getFrom(), endOf(entry), entry.getDuration() });
        } else {
            found->first = qMin<quint64>(found->first, entry.getFrom());
            found->last = qMax(found->last, endOf(entry));
            found->total += entry.getDuration();
        }
    }
    bool voids = false;
    if (!spans.isEmpty()) {
        const Span reference = spans.first();
        for (const Span& span : spans) {
            if (span.first != reference.first || span.last != reference.last || span.total != reference.total)
                voids = true;
        }
    }
    if (!overlap && !voids)
        return true;
    if (log && getModel()) {
        const QString link
            = QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>").arg(getId()).arg(getExtendedId());
        if (overlap) {
            getModel()->getLog().addError(
                QCoreApplication::translate(context, "Traffic demand %1 contains items that overlap.")
                    .arg(link));
        }
        if (voids) {
            getModel()->getLog().addError(
                QCoreApplication::translate(context, "Traffic demand %1 contains voids.").arg(link));
        }
    }
    return false;
}

float GKTrafficDemand::factorValue(const QString& text, const GKGenericExperiment* experiment)
{
    bool number = false;
    const float value = text.toFloat(&number);
    if (number)
        return value / 100.0f;
    if (!experiment)
        return 1.0f;
    const QString& resolved = experiment->getValueForVariable(text);
    if (resolved.isNull())
        return 1.0f;
    return resolved.toFloat() / 100.0f;
}

namespace {

// The scheduled matrices a trip query counts: every matrix entry, or only those of the vehicle.
template <typename Visit>
void forEachMatrix(const QVector<GKScheduleDemandItem>& schedule, GKVehicle* vehicle, Visit visit)
{
    if (!schedule.isEmpty() && dynamic_cast<GKTrafficState*>(schedule.first().getTrafficDemandItem()))
        return;
    for (const GKScheduleDemandItem& entry : schedule) {
        auto* matrix = dynamic_cast<GKODMatrix*>(entry.getTrafficDemandItem());
        if (matrix && (!vehicle || matrix->getVehicle() == vehicle))
            visit(entry, matrix);
    }
}

} // namespace

float GKTrafficDemand::sumOverMatrices(GKVehicle* vehicle, const GKGenericExperiment* experiment,
    const std::function<double(const GKODMatrix&)>& tripsOf) const
{
    const float global = factorValue(factor, experiment);
    float result = 0.0f;
    forEachMatrix(schedule, vehicle, [&](const GKScheduleDemandItem& entry, GKODMatrix* matrix) {
        const float trips = float(tripsOf(*matrix));
        if (trips > 0.0f)
            result += factorValue(entry.getFactor(), experiment) * trips * global;
    });
    return result;
}

float GKTrafficDemand::getTrips(GKCentroid* origin, GKCentroid* destination, GKVehicle* vehicle,
    const GKGenericExperiment* experiment) const
{
    return sumOverMatrices(
        vehicle, experiment, [&](const GKODMatrix& matrix) { return matrix.getTrips(origin, destination); });
}

float GKTrafficDemand::getTripsByOrigin(
    GKCentroid* origin, GKVehicle* vehicle, const GKGenericExperiment* experiment) const
{
    return sumOverMatrices(vehicle, experiment, [&](const GKODMatrix& matrix) {
        double sum = 0.0;
        if (const GKCentroidConfiguration* configuration = matrix.getCentroidConfiguration()) {
            for (GKCentroid* destination : configuration->getCentroids())
                sum += qMax(0.0, matrix.getTrips(origin, destination));
        }
        return sum;
    });
}

float GKTrafficDemand::getTripsByDestination(
    GKCentroid* destination, GKVehicle* vehicle, const GKGenericExperiment* experiment) const
{
    return sumOverMatrices(vehicle, experiment, [&](const GKODMatrix& matrix) {
        double sum = 0.0;
        if (const GKCentroidConfiguration* configuration = matrix.getCentroidConfiguration()) {
            for (GKCentroid* origin : configuration->getCentroids())
                sum += qMax(0.0, matrix.getTrips(origin, destination));
        }
        return sum;
    });
}

float GKTrafficDemand::getTotalTrips(GKVehicle* vehicle, const GKGenericExperiment* experiment) const
{
    return sumOverMatrices(
        vehicle, experiment, [](const GKODMatrix& matrix) { return matrix.getTotalTrips(); });
}

QVector<GKCentroidConfiguration*> GKTrafficDemand::getCentroidConfigurations() const
{
    QVector<GKCentroidConfiguration*> configurations;
    for (const GKScheduleDemandItem& entry : schedule) {
        auto* matrix = dynamic_cast<GKODMatrix*>(entry.getTrafficDemandItem());
        if (matrix && !configurations.contains(matrix->getCentroidConfiguration()))
            configurations.append(matrix->getCentroidConfiguration());
    }
    return configurations;
}

QVector<GKMobileAgent*> GKTrafficDemand::getUsedVehicles() const
{
    QVector<GKMobileAgent*> vehicles;
    for (const GKScheduleDemandItem& entry : schedule) {
        GKMobileAgent* vehicle = vehicleOf(entry);
        if (vehicle && !vehicles.contains(vehicle))
            vehicles.append(vehicle);
    }
    std::sort(vehicles.begin(), vehicles.end(), gkobjectLessThan);
    return vehicles;
}

const QString& GKTrafficDemand::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (isColumn(column, factorAtt, "GKTrafficDemand::factorAtt"))
        return factor;
    return GKObject::getDataValueString(column, context);
}

int GKTrafficDemand::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (isColumn(column, subnetworkAtt, "GKTrafficDemand::subnetworkAtt")
        && column->getStoreType() == GKColumn::eInternal)
        return problemNet ? int(problemNet->getId()) : 0;
    return GKObject::getDataValueInt(column, context);
}

const QTime& GKTrafficDemand::getDataValueTime(const GKColumn* column, const GKContext& context) const
{
    if (isColumn(column, fromAtt, "GKTrafficDemand::fromAtt")) {
        initialTimeValue = initialTime();
        return initialTimeValue;
    }
    return GKObject::getDataValueTime(column, context);
}

const GKTimeDuration& GKTrafficDemand::getDataValueTimeDuration(
    const GKColumn* column, const GKContext& context) const
{
    if (isColumn(column, durationAtt, "GKTrafficDemand::durationAtt")) {
        durationValue = duration();
        return durationValue;
    }
    return GKObject::getDataValueTimeDuration(column, context);
}

void GKTrafficDemand::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (isColumn(column, fromAtt, "GKTrafficDemand::fromAtt"))
        setFrom(value.toTime());
    else if (isColumn(column, durationAtt, "GKTrafficDemand::durationAtt"))
        setDuration(GKTimeDuration(value.toTime()));
    else if (isColumn(column, factorAtt, "GKTrafficDemand::factorAtt"))
        factor = value.toString();
    else
        return GKObject::setDataValue(column, value);
    setStatus(eModified);
}

GKObjectDelCmd* GKTrafficDemand::getDelCmd()
{
    auto* command = new GKTrafficDemandDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

void GKTrafficDemand::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream.storeReference(problemNet, GKDataStream::eReferencedObject);
    for (const GKScheduleDemandItem& entry : schedule) {
        stream.storeReference(entry.getTrafficDemandItem(), GKDataStream::eReferencedObject);
        stream << qint32(entry.getFrom()) << qint32(entry.getDuration()) << entry.getFactor();
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    stream << factor;
}

void GKTrafficDemand::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    schedule.clear();
    factor = QStringLiteral("100");
    problemNet = GKReadValidReference<GKProblemNet>(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKTrafficDemand"));
    GKReadReferenceEntries(stream, [this, &stream, version](GKObject* object) {
        GKScheduleDemandItem entry;
        qint32 start = 0;
        qint32 length = 0;
        if (version == 1000) {
            GKTimeDuration startDuration;
            GKTimeDuration lengthDuration;
            stream >> startDuration >> lengthDuration;
            start = qint32(startDuration.toSeconds());
            length = qint32(lengthDuration.toSeconds());
        } else if (version <= 1002) {
            if (version == 1002) {
                stream >> start;
            } else {
                QTime time;
                stream >> time;
                start = QTime(0, 0, 0).secsTo(time);
            }
            GKTimeDuration lengthDuration;
            stream >> lengthDuration;
            length = qint32(lengthDuration.toSeconds());
        } else {
            stream >> start >> length;
        }
        QString entryFactor;
        stream >> entryFactor;
        auto* item = GKValidReferenceAs<GKTrafficDemandItem>(stream, object);
        if (stream.status() != QDataStream::Ok || !item)
            return;
        entry.setTrafficDemandItem(item);
        entry.setFrom((unsigned int)qMax(0, start));
        entry.setDuration((unsigned int)qMax(0, length));
        entry.setFactor(entryFactor);
        schedule.append(entry);
    });
    if (stream.status() == QDataStream::Ok && version >= 1004)
        stream >> factor;
}

void GKTrafficDemandInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKTrafficDemand::fromAtt = type->addColumn(QStringLiteral("GKTrafficDemand::fromAtt"),
        QCoreApplication::translate(context, "Initial Time"), GKColumn::Time, GKColumn::eInternal, false);
    GKTrafficDemand::durationAtt = type->addColumn(QStringLiteral("GKTrafficDemand::durationAtt"),
        QCoreApplication::translate(context, "Duration"), GKColumn::TimeDuration, GKColumn::eInternal, false);
    GKTrafficDemand::factorAtt = type->addColumn(QStringLiteral("GKTrafficDemand::factorAtt"),
        QCoreApplication::translate(context, "Factor"), GKColumn::String, GKColumn::eInternal, false);
    GKTrafficDemand::subnetworkAtt
        = addSubNetworkColumn(model, type, QStringLiteral("GKTrafficDemand::subnetworkAtt"),
            QCoreApplication::translate(context, "Sub-Network"), "GKTrafficDemandInitType");
}

GKObject* GKTrafficDemandFactory(GKModel*, GKType*)
{
    return new GKTrafficDemand();
}
