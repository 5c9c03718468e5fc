// Result columns of a replication: one time-series column per statistic and vehicle slot, its shadow
// column named independently of the run, and multi-object columns for O/D pairs and lanes.
#include "simlibs/simstats/manager/SSColumnCatalogue.h"
#include "simlibs/simstats/manager/SSManager.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKTSDescription.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SSManager", text);
}

} // namespace

GKColumn* SSManager::addColumn(GKType* type, GKReplication* run, const QString& quantityName,
    const QString& displayName, const QString& vehicleName, GKColumn::GKColumnConversion conversion,
    const QString& unitName, const QString& translatedUnitName)
{
    resultColumns.setLabel(dueMode ? QStringLiteral("DUE") : QStringLiteral("DTA"));
    return resultColumns.addColumn(
        type, run, quantityName, displayName, vehicleName, conversion, unitName, translatedUnitName);
}

GKColumn* SSManager::addMultiColumnFromColumn(const GKColumn* column, QVector<unsigned int> ids)
{
    if (!model)
        return nullptr;
    return resultColumns.addMultiColumnFromColumn(column, replication, ids);
}

void SSManager::configureTimeSeries(GKReplication* run)
{
    if (!model || !run)
        return;
    const QList<GKColumn*> columns = model->getColumns().values();
    for (GKColumn* column : columns) {
        if (column && column->getOriginator() == run)
            model->resetColumn(column);
    }
    if (keepHistoryStatistics) {
        createSectionColumns(run);
        createTurnColumns(run);
        createReplicationColumns(run);
        createOriginDestiantionColumns(run);
        createCentroidColumns(run, true, originAttributes);
        createCentroidColumns(run, false, destinationAttributes);
        createPTColumns(run);
        createStreamColumns(run);
        createSectionLaneColumns(run);
    }
    if (keepHistoryDetection)
        createDetectorColumns(run);
}

void SSManager::createKindColumns(GKReplication* run, int which, GKType* type, AttributeGroup& group,
    const QString& prefix, const QString& displaySuffix)
{
    using namespace SSColumnCatalogue;
    const KindEntry& catalogued = kind(Kind(which));
    if (!type)
        return;
    QStringList vehicleNames = { QStringLiteral("all") };
    for (GKObject* vehicle : vehicleTypes)
        vehicleNames.append(vehicle->getName());

    for (int slot = 0; slot < vehicleNames.size(); ++slot) {
        for (std::size_t i = 0; i < catalogued.count; ++i) {
            const Column& c = catalogued.columns[i];
            StatisticAttribute* entry = group.find(QLatin1String(c.attribute));
            if (!entry)
                continue;
            const QString quantity = prefix.isEmpty() ? QString::fromLatin1(c.quantity)
                                                      : QString::fromLatin1(c.quantity).arg(prefix);
            const QString display
                = displaySuffix.isEmpty() ? tr(c.display) : tr(c.display).arg(displaySuffix);
            QString unit = QString::fromLatin1(c.unit);
            QString translatedUnit = unit.isEmpty() ? QString() : tr(c.unit);
            if (which == eSystem) {
                const QString name = QLatin1String(c.attribute);
                if (name == QLatin1String("vIn") || name == QLatin1String("vOut")
                    || name == QLatin1String("vWait")) {
                    unit = tr(c.unit);
                    translatedUnit.clear();
                } else if (slot == 0
                    && (name == QLatin1String("ttime1") || name == QLatin1String("dtime1"))) {
                    unit = QStringLiteral("seconds/km");
                    translatedUnit = tr("seconds/km");
                }
            } else if (which == eLanes && QLatin1String(c.attribute) == QLatin1String("lane")) {
                translatedUnit = tr("Lane");
            }
            GKColumn* column = addColumn(type, run, quantity, display, vehicleNames.at(slot),
                GKColumn::GKColumnConversion(c.conversion), unit, translatedUnit);
            if (column && which == eLanes)
                column->setUsableInStyle(false);
            entry->columns.append(column);
        }
    }
    // With one vehicle type, the all-vehicles column shows the type's series.
    if (vehicleTypes.size() == 1) {
        for (StatisticAttribute& entry : group.entries) {
            if (entry.columns.size() > 1 && entry.columns[0] && entry.columns[1]
                && entry.columns[0] != entry.columns[1])
                entry.columns[0]->setRealColumn(entry.columns[1]);
        }
    }

    const GKTimeDuration interval = GKTimeDuration().addSecs(
        which == eDetectors ? detectionInterval.toSeconds() : statisticsInterval.toSeconds());
    const QDateTime from = initialDateTime.addSecs(interval.toSeconds());
    const QDateTime to = initialDateTime.addSecs(demandDuration.toSeconds());
    for (std::size_t i = 0; i < catalogued.count; ++i) {
        const Column& c = catalogued.columns[i];
        StatisticAttribute* entry = group.find(QLatin1String(c.attribute));
        if (!entry || !c.description)
            continue;
        GKTSDescription* description = GKTSDescription::getCreateDescription(QLatin1String(c.description),
            from, to, interval, GKTSDescription::GKTSDescriptionAggregation(catalogued.aggregation));
        description->setTypeName(tr(c.typeName));
        if (c.hasRange)
            description->setMinMax(c.minimum, c.maximum);
        if (c.hasNull)
            description->setNullValue(c.nullValue);
        if (catalogued.objects > 0)
            description->setNumberOfObjects(catalogued.objects, catalogued.modelObjects);
        entry->description = description;
    }
    for (std::size_t i = 0; i < catalogued.count; ++i) {
        const Column& c = catalogued.columns[i];
        StatisticAttribute* entry = group.find(QLatin1String(c.attribute));
        StatisticAttribute* shared
            = c.sharesDescriptionOf ? group.find(QLatin1String(c.sharesDescriptionOf)) : nullptr;
        if (entry && shared)
            entry->description = shared->description;
    }
}

namespace {

GKType* typeOf(GKModel* model, const char* name)
{
    return model ? model->getType(QLatin1String(name)) : nullptr;
}

} // namespace

void SSManager::createSectionColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherSections)
        createKindColumns(
            run, SSColumnCatalogue::eSections, typeOf(model, "GKSection"), sectionAttributes, {}, {});
}

void SSManager::createTurnColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherTurns)
        createKindColumns(run, SSColumnCatalogue::eTurns, typeOf(model, "GKTurning"), turnAttributes, {}, {});
}

void SSManager::createReplicationColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherSystem && run)
        createKindColumns(run, SSColumnCatalogue::eSystem, run->getType(), systemAttributes, {}, {});
}

void SSManager::createOriginDestiantionColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherODPairs)
        createKindColumns(
            run, SSColumnCatalogue::eODPairs, typeOf(model, "GKTrafficDemand"), odPairAttributes, {}, {});
}

void SSManager::createCentroidColumns(GKReplication* run, bool origin, CentroidAttributes& group)
{
    if (!activateStatistics || !keepHistoryStatistics)
        return;
    createKindColumns(run, origin ? SSColumnCatalogue::eOrigins : SSColumnCatalogue::eDestinations,
        typeOf(model, "GKCentroid"), group,
        origin ? QStringLiteral("centroid origin") : QStringLiteral("centroid destination"),
        origin ? tr("(Origin)") : tr("(Destination)"));
}

void SSManager::createPTColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherPTLines)
        createKindColumns(
            run, SSColumnCatalogue::ePTLines, typeOf(model, "GKPublicLine"), ptLineAttributes, {}, {});
}

void SSManager::createStreamColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherStreams)
        createKindColumns(
            run, SSColumnCatalogue::eStreams, typeOf(model, "GKStatStream"), streamAttributes, {}, {});
}

void SSManager::createSectionLaneColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && gatherSectionLanes)
        createKindColumns(run, SSColumnCatalogue::eLanes, typeOf(model, "GKSection"), laneAttributes, {}, {});
}

void SSManager::createDetectorColumns(GKReplication* run)
{
    if (gatherDetectors && keepHistoryDetection)
        createKindColumns(
            run, SSColumnCatalogue::eDetectors, typeOf(model, "GKDetector"), detectorAttributes, {}, {});
}
