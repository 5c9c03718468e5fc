#pragma once
// The statistics set-up shared by the statistics target and its seed: section-like objects with time-series
// columns, and the table a run declares for them.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "kernel/storage/GKDataBaseInfo.h"

namespace VemoraFuzzStatistics {
constexpr unsigned int dataOrigin = 7;

inline GKObject* makeObject(GKModel*, GKType*)
{
    return new GKObject();
}

/// The types and the objects 10, 11 (sections) and 500, 501 (vehicles).
inline void fillModel(GKModel* model)
{
    GKType* section = model->registerType(QStringLiteral("GKFuzzSection"), QStringLiteral("GKObject"));
    section->setFactory(&makeObject);
    GKType* vehicle = model->registerType(QStringLiteral("GKFuzzVehicle"), QStringLiteral("GKObject"));
    vehicle->setFactory(&makeObject);
    for (const char* name : { "flowAtt", "flowCarAtt", "flowTruckAtt", "speedAtt" })
        section->addColumn(QStringLiteral("GKFuzzSection::") + QLatin1String(name), QLatin1String(name),
            GKColumn::TimeSerie, GKColumn::eExternal);
    for (unsigned int id : { 10u, 11u })
        GKSystem::newObject(section, model, int(id), true);
    for (unsigned int id : { 500u, 501u })
        GKSystem::newObject(vehicle, model, int(id), true);
}

/// The calculator on the SQLite file for the model's run; automatic makes a missing file from the template.
inline void setDatabase(
    GKSQLStatisticalCalculator& calculator, GKModel* model, const QString& fileName, bool automatic)
{
    GKDataBaseInfo info;
    info.setDriverName(QStringLiteral("QSQLITE"));
    info.setAutomatic(automatic);
    info.setDatabaseName(fileName);
    calculator.setModel(model);
    calculator.setDatabase(info);
    calculator.setDataOriginId(dataOrigin);
}

/// The section table: flow per slot (total and two vehicles) and a mean speed, for sections 10 and 11.
inline unsigned int declare(GKSQLStatisticalCalculator& calculator, GKModel* model, bool setInTS)
{
    auto column = [model](const char* name) {
        return model->getColumn(QStringLiteral("GKFuzzSection::") + QLatin1String(name));
    };
    const unsigned int t = calculator.declareType(model->getType(QStringLiteral("GKFuzzSection")), 0,
        QStringLiteral("SectSta"), false, 2, 2, GKTimeDuration(0, 5, 0, 0), 12, 0, setInTS);
    calculator.declareDisgregatedObject(t, 0, 0);
    calculator.declareDisgregatedObject(t, 1, 500);
    calculator.declareDisgregatedObject(t, 2, 501);
    calculator.declareAttribute(t,
        QVector<GKColumn*> { column("flowAtt"), column("flowCarAtt"), column("flowTruckAtt") },
        GKTSDescription::getCreateDescription(QStringLiteral("FuzzFlow")), QStringLiteral("flow"),
        QVariant::Double, GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    calculator.declareAttribute(t, column("speedAtt"),
        GKTSDescription::getCreateDescription(QStringLiteral("FuzzSpeed")), QStringLiteral("speed"),
        QVariant::Double, GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eSpeedConversion);
    calculator.declareObject(t, 10);
    calculator.declareObject(t, 11);
    return t;
}
} // namespace VemoraFuzzStatistics
