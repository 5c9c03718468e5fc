#include "kernel/scenario/GKExperiment.h"

#include "kernel/commands/scenario/GKReplicationDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/scene/GKMobileAgent.h"
#include "kernel/storage/GKDataStream.h"

#include <QMimeData>
#include <QTime>

VRX_DECLARE_TYPE(GKExperiment)

GKColumn* GKExperiment::simStepAtt = nullptr;
GKColumn* GKExperiment::reactionTimeTypeAtt = nullptr;
GKColumn* GKExperiment::reactionAtStopAtt = nullptr;
GKColumn* GKExperiment::reactionAtTrafficLightAtt = nullptr;
GKColumn* GKExperiment::queueUpSpeedAtt = nullptr;
GKColumn* GKExperiment::queueLeavingSeepAtt = nullptr;
GKColumn* GKExperiment::applyTwoLanesAtt = nullptr;
GKColumn* GKExperiment::nbVehiclesAtt = nullptr;
GKColumn* GKExperiment::maxDistanceAtt = nullptr;
GKColumn* GKExperiment::maxSpeedDiffAtt = nullptr;
GKColumn* GKExperiment::maxSpeedDiffRampAtt = nullptr;
GKColumn* GKExperiment::overtakeAtt = nullptr;
GKColumn* GKExperiment::recoverAtt = nullptr;
GKColumn* GKExperiment::onrampModelAtt = nullptr;
GKColumn* GKExperiment::turnInLookAheadAtt = nullptr;
GKColumn* GKExperiment::carFollowingVersionAtt = nullptr;
GKColumn* GKExperiment::carFollowingConsiderMinHeadwayAtt = nullptr;
GKColumn* GKExperiment::cycleTimeAtt = nullptr;
GKColumn* GKExperiment::intervalsAtt = nullptr;
GKColumn* GKExperiment::capacityWeigthAtt = nullptr;
GKColumn* GKExperiment::defaultLinkCostFunctionAtt = nullptr;
GKColumn* GKExperiment::userDefinedCostWeigthAtt = nullptr;
GKColumn* GKExperiment::provideTravelTimeAtt = nullptr;
GKColumn* GKExperiment::routeChoiceTypeAtt = nullptr;
GKColumn* GKExperiment::dynamicAtt = nullptr;
GKColumn* GKExperiment::initialSPTreesAtt = nullptr;
GKColumn* GKExperiment::maxRoutesToKeepAtt = nullptr;
GKColumn* GKExperiment::maxRoutesAtt = nullptr;
GKColumn* GKExperiment::probabilityAtt = nullptr;
GKColumn* GKExperiment::alfaFactorAtt = nullptr;
GKColumn* GKExperiment::scaleFactorAtt = nullptr;
GKColumn* GKExperiment::betaFactorAtt = nullptr;
GKColumn* GKExperiment::gammaFactorAtt = nullptr;
GKColumn* GKExperiment::userFunctionAtt = nullptr;
GKColumn* GKExperiment::pastCostReplicationAtt = nullptr;
GKColumn* GKExperiment::activateExternalBehavioralModelAtt = nullptr;
GKColumn* GKExperiment::dueNumberIterationsWithoutCalculationAtt = nullptr;
GKColumn* GKExperiment::dueIncrementalCalculationAtt = nullptr;
GKColumn* GKExperiment::compressPathsAtt = nullptr;
GKColumn* GKExperiment::compressPathsGeometryAtt = nullptr;

namespace {
const char* const context = "GKExperiment";
const char* const lookaheadDistanceName = "GKExperiment::lookaheadDistanceAtt";

// One parameter column: its static pointer, names, value and store kinds, enumeration texts and default.
struct ColumnDefinition
{
    GKColumn** pointer;
    const char* name;
    const char* userName;
    GKColumn::Type type;
    GKColumn::GKColumnType store;
    QVector<QPair<int, const char*>> enums;
    QVariant value;
};

const QVector<ColumnDefinition>& columnDefinitions()
{
    using C = GKColumn;
    static const QVector<ColumnDefinition> definitions = {
        { &GKExperiment::simStepAtt, "GKExperiment::simStepAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Simulation Step"), C::Double, C::eExternal, {}, 0.75 },
        { &GKExperiment::reactionTimeTypeAtt, "GKExperiment::reactionTimeTypeAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Reaction Time Type"), C::Enum, C::eExternal,
            { { 0, QT_TRANSLATE_NOOP("GKExperiment", "Fixed") },
                { 1, QT_TRANSLATE_NOOP("GKExperiment", "Variable") } },
            0 },
        { &GKExperiment::reactionAtStopAtt, "GKExperiment::reactionAtStopAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Reaction Time at Stop"), C::Double, C::eExternal, {}, 1.35 },
        { &GKExperiment::reactionAtTrafficLightAtt, "GKExperiment::reactionAtTrafficLightAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Reaction Time at Traffic Light"), C::Double, C::eExternal, {},
            1.35 },
        { &GKExperiment::queueUpSpeedAtt, "GKExperiment::queueUpSpeedAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Queuing Up Speed"), C::Double, C::eExternal, {}, 1.0 },
        { &GKExperiment::queueLeavingSeepAtt, "GKExperiment::queueLeavingSeepAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Queuing Leaving Speed"), C::Double, C::eExternal, {}, 4.0 },
        { &GKExperiment::applyTwoLanesAtt, "GKExperiment::applyTwoLanesAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Apply 2 Lanes Car Following Model"), C::Bool, C::eExternal, {},
            false },
        { &GKExperiment::nbVehiclesAtt, "GKExperiment::nbVehiclesAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Number of Vehicles"), C::Int, C::eExternal, {}, 4 },
        { &GKExperiment::maxDistanceAtt, "GKExperiment::maxDistanceAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Max. Distance"), C::Double, C::eExternal, {}, 100.0 },
        { &GKExperiment::maxSpeedDiffAtt, "GKExperiment::maxSpeedDiffAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Max. Speed Difference"), C::Double, C::eExternal, {}, 50.0 },
        { &GKExperiment::maxSpeedDiffRampAtt, "GKExperiment::maxSpeedDiffRampAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Max. Speed Difference On Ramp"), C::Double, C::eExternal, {},
            70.0 },
        { &GKExperiment::overtakeAtt, "GKExperiment::overtakeAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Percent Overtake"), C::Double, C::eExternal, {}, 90.0 },
        { &GKExperiment::recoverAtt, "GKExperiment::recoverAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Percent Recover"), C::Double, C::eExternal, {}, 95.0 },
        { &GKExperiment::onrampModelAtt, "GKExperiment::onrampModelAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "On Ramp Model"), C::Enum, C::eExternal,
            { { 33, QT_TRANSLATE_NOOP("GKExperiment", "3.3") },
                { 428, QT_TRANSLATE_NOOP("GKExperiment", "4.2.8") },
                { 510, QT_TRANSLATE_NOOP("GKExperiment", "5.1.0") } },
            510 },
        { &GKExperiment::turnInLookAheadAtt, "GKExperiment::turnInLookAheadAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Maximum number of turnings in Look-ahead"), C::UInt,
            C::eExternal, {}, 2 },
        { &GKExperiment::carFollowingVersionAtt, "GKExperiment::carFollowingVersionAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Car Following Model Version"), C::Enum, C::eExternal,
            { { 0, QT_TRANSLATE_NOOP("GKExperiment", "4.1") },
                { 1, QT_TRANSLATE_NOOP("GKExperiment", "4.2") },
                { 2, QT_TRANSLATE_NOOP("GKExperiment", "6.0") } },
            2 },
        { &GKExperiment::carFollowingConsiderMinHeadwayAtt, "GKExperiment::carFollowingConsiderMinHeadwayAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Consider Minimum Headway in Car Following Model"), C::Bool,
            C::eExternal, {}, false },
        { &GKExperiment::cycleTimeAtt, "GKExperiment::cycleTimeAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Cycle"), C::Int, C::eExternal, {}, 900 },
        { &GKExperiment::intervalsAtt, "GKExperiment::intervalsAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Number of intervals"), C::Int, C::eExternal, {}, 1 },
        { &GKExperiment::capacityWeigthAtt, "GKExperiment::capacityWeigthAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Attractiveness weight"), C::Double, C::eExternal, {}, 0.0 },
        { &GKExperiment::defaultLinkCostFunctionAtt, "GKExperiment::defaultLinkCostFunctionAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Default Link Cost Function"), C::Int, C::eExternal, {}, 50 },
        { &GKExperiment::userDefinedCostWeigthAtt, "GKExperiment::userDefinedCostWeigthAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "User Defined Cost weight"), C::Double, C::eExternal, {}, 0.0 },
        { &GKExperiment::provideTravelTimeAtt, "GKExperiment::provideTravelTimeAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Provide travel time"), C::Bool, C::eExternal, {}, true },
        { &GKExperiment::routeChoiceTypeAtt, "GKExperiment::routeChoiceTypeAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Route choice type"), C::Enum, C::eExternal,
            { { 0,
                  QT_TRANSLATE_NOOP(
                      "GKExperiment", "Fixed using travel times calculated under free-flow conditions") },
                { 1,
                    QT_TRANSLATE_NOOP("GKExperiment",
                        "Fixed using travel times calculated at the end of the warm-up period") },
                { 2, QT_TRANSLATE_NOOP("GKExperiment", "Binomial") },
                { 3, QT_TRANSLATE_NOOP("GKExperiment", "Proportional") },
                { 4, QT_TRANSLATE_NOOP("GKExperiment", "Logit") },
                { 5, QT_TRANSLATE_NOOP("GKExperiment", "C-Logit") },
                { 6, QT_TRANSLATE_NOOP("GKExperiment", "User defined") } },
            0 },
        { &GKExperiment::dynamicAtt, "GKExperiment::dynamicAtt", QT_TRANSLATE_NOOP("GKExperiment", "Dynamic"),
            C::Bool, C::eExternal, {}, false },
        { &GKExperiment::initialSPTreesAtt, "GKExperiment::initialSPTreesAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Initial K-SPs"), C::Int, C::eExternal, {}, 1 },
        { &GKExperiment::maxRoutesToKeepAtt, "GKExperiment::maxRoutesToKeepAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Max number of routes to keep"), C::Int, C::eExternal, {}, 10 },
        { &GKExperiment::maxRoutesAtt, "GKExperiment::maxRoutesAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Max number of routes"), C::Int, C::eExternal, {}, 3 },
        { &GKExperiment::probabilityAtt, "GKExperiment::probabilityAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Probability"), C::Double, C::eExternal, {}, 0.9 },
        { &GKExperiment::alfaFactorAtt, "GKExperiment::alfaFactorAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Alfa Factor"), C::Double, C::eExternal, {}, 1.0 },
        { &GKExperiment::scaleFactorAtt, "GKExperiment::scaleFactorAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Scale factor"), C::Double, C::eExternal, {}, 1.0 },
        { &GKExperiment::betaFactorAtt, "GKExperiment::betaFactorAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Beta factor"), C::Double, C::eExternal, {}, 0.15 },
        { &GKExperiment::gammaFactorAtt, "GKExperiment::gammaFactorAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Gamma factor"), C::Double, C::eExternal, {}, 1.0 },
        { &GKExperiment::userFunctionAtt, "GKExperiment::userFunctionAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "User Function"), C::Object, C::eExternal, {}, 0 },
        { &GKExperiment::pastCostReplicationAtt, "GKExperiment::pastCostReplicationAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Past Cost Replication"), C::Object, C::eExternal, {}, 0 },
        { &GKExperiment::activateExternalBehavioralModelAtt,
            "GKExperiment::activateExternalBehavioralModelAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Activate External Behavioral Model"), C::Bool, C::eExternal,
            {}, false },
        { &GKExperiment::dueNumberIterationsWithoutCalculationAtt,
            "GKExperiment::dueNumberIterationsWithoutCalculation",
            QT_TRANSLATE_NOOP("GKExperiment", "DUE: Number of Iterations without calculation"), C::Int,
            C::eExternal, {}, 1 },
        { &GKExperiment::dueIncrementalCalculationAtt, "GKExperiment::dueIncrementalCalculationAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "DUE: Incremental paths calculation"), C::Bool, C::eExternal,
            {}, false },
        // Answered by the experiment's own members: no default through the attribute values.
        { &GKExperiment::compressPathsAtt, "GKExperiment::compressPathsAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Compress Paths"), C::Bool, C::eInternal, {}, QVariant() },
        { &GKExperiment::compressPathsGeometryAtt, "GKExperiment::compressPathsGeometryAtt",
            QT_TRANSLATE_NOOP("GKExperiment", "Compress Paths based on geometry"), C::Int, C::eInternal, {},
            QVariant() },
        { nullptr, lookaheadDistanceName, QT_TRANSLATE_NOOP("GKExperiment", "Look-ahead Distance"), C::Double,
            C::eExternal, {}, 1000 },
    };
    return definitions;
}

bool isColumn(const GKColumn* column, const GKColumn* known, const char* name)
{
    return column && (column == known || column->getName() == QLatin1String(name));
}

bool isCompressColumn(const GKColumn* column)
{
    return isColumn(column, GKExperiment::compressPathsAtt, "GKExperiment::compressPathsAtt");
}

bool isGeometryColumn(const GKColumn* column)
{
    return isColumn(column, GKExperiment::compressPathsGeometryAtt, "GKExperiment::compressPathsGeometryAtt");
}

// The object of a reference when it is a T; a reference of another kind is handed back to the stream.
template <typename T> T* referenceAs(GKDataStream& stream, GKObject* read)
{
    GKObject* object = stream.isAnInvalidRestoredObject(read);
    auto* typed = dynamic_cast<T*>(object);
    if (object && !typed)
        stream.discardReference(object);
    return typed;
}

// Reads references up to the end mark, handing each one on; stops on a damaged stream.
template <typename Visit> void readReferenceList(GKDataStream& stream, Visit visit)
{
    while (stream.status() == QDataStream::Ok) {
        GKObject* read = stream.restoreReference();
        if (read == GKDataStream::lastItemMark || stream.status() != QDataStream::Ok)
            return;
        visit(read);
    }
}

void storePercentages(GKDataStream& stream, const GKExperiment::Percentages& map)
{
    stream << qint32(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        stream.storeReference(it.key(), GKDataStream::eReferencedObject);
        stream << it.value();
    }
}

void restorePercentages(GKDataStream& stream, GKExperiment::Percentages& map)
{
    qint32 count = 0;
    stream >> count;
    // A reference takes at least its 4-byte id.
    if (!stream.checkCount(count, 4 + 4))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        auto* vehicle = referenceAs<GKMobileAgent>(stream, stream.restoreReference());
        float value = 0.0f;
        stream >> value;
        if (vehicle && stream.status() == QDataStream::Ok)
            map.insert(vehicle, value);
    }
}

// The first factor for route-choice types 2 to 4; all three for type 5.
void storeODParameters(GKDataStream& stream, const GKExperimentODParameters& record, int type)
{
    stream.storeReference(record.getOrigin(), GKDataStream::eReferencedObject);
    stream.storeReference(record.getDestination(), GKDataStream::eReferencedObject);
    if (type >= 2 && type <= 4)
        stream << record.getProbability();
    else if (type == 5)
        stream << record.getScaleFactor() << record.getBetaFactor() << record.getGammaFactor();
}

GKExperimentODParameters restoreODParameters(GKDataStream& stream, int type)
{
    GKExperimentODParameters record;
    record.setOrigin(referenceAs<GKCentroid>(stream, stream.restoreReference()));
    record.setDestination(referenceAs<GKCentroid>(stream, stream.restoreReference()));
    double first = 1.0;
    double beta = 1.0;
    double gamma = 1.0;
    if (type >= 2 && type <= 4) {
        stream >> first;
        record.setProbability(first);
    } else if (type == 5) {
        stream >> first >> beta >> gamma;
        record.setScaleFactor(first);
        record.setBetaFactor(beta);
        record.setGammaFactor(gamma);
    }
    return record;
}

QString fixed(double value)
{
    return QString::number(value, 'f', 8);
}
} // namespace

GKExperiment::GKExperiment()
    : arrivalType(eExponential)
    , initialStateType(eWarmup)
    , warmupDemand(nullptr)
    , trafficSnapshot(nullptr)
    , nbThreadsSim(1)
    , nbThreadsPaths(1)
    , compressPaths(false)
    , compressPathsGeometry(0)
    , simulatorEngine(eMicro)
    , engineMode(eDTA)
    , stoppingIterations(20)
    , stoppingRGAP(0.5)
{
}

GKExperiment::~GKExperiment() = default;

GKScenario* GKExperiment::getScenario() const
{
    return dynamic_cast<GKScenario*>(GKGenericExperiment::getScenario());
}

bool GKExperiment::canDecode(const QMimeData* data) const
{
    return data && data->formats().contains(QStringLiteral("application/vemora-rx model GKReplication"));
}

GKObjectDelCmd* GKExperiment::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKExperimentDelCmd(), this);
}

// ---- columns ----

void GKExperiment::init()
{
    GKGenericExperiment::init();
    for (const ColumnDefinition& definition : columnDefinitions()) {
        if (!definition.value.isValid())
            continue;
        GKColumn* column
            = GKModelColumn(this, definition.pointer ? *definition.pointer : nullptr, definition.name);
        if (column)
            setDataValue(column, definition.value);
    }
}

void GKExperiment::rebuildDefaults()
{
    if (simulatorEngine != eMeso)
        return;
    if (GKColumn* column = GKModelColumn(this, simStepAtt, "GKExperiment::simStepAtt"))
        setDataValue(column, 1.2);
    for (const auto& entry : { std::make_pair(reactionAtStopAtt, "GKExperiment::reactionAtStopAtt"),
             std::make_pair(reactionAtTrafficLightAtt, "GKExperiment::reactionAtTrafficLightAtt") }) {
        if (GKColumn* column = GKModelColumn(this, entry.first, entry.second))
            setDataValue(column, 1.6);
    }
}

QVariant* GKExperiment::getDataValue(const GKColumn* column, bool* owned) const
{
    if (isCompressColumn(column) || isGeometryColumn(column)) {
        if (owned)
            *owned = true;
        return isCompressColumn(column) ? new QVariant(compressPaths)
                                        : new QVariant(int(compressPathsGeometry));
    }
    return GKGenericExperiment::getDataValue(column, owned);
}

void GKExperiment::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (isCompressColumn(column)) {
        compressPaths = value.toBool();
        return;
    }
    if (isGeometryColumn(column)) {
        // The member keeps 8 bits: 300 reads back as 44.
        compressPathsGeometry = qint8(value.toInt());
        return;
    }
    GKGenericExperiment::setDataValue(column, value);
}

int GKExperiment::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (isGeometryColumn(column))
        return compressPathsGeometry;
    return GKGenericExperiment::getDataValueInt(column, context);
}

bool GKExperiment::getDataValueBool(const GKColumn* column, const GKContext& context) const
{
    if (isCompressColumn(column))
        return compressPaths;
    return GKGenericExperiment::getDataValueBool(column, context);
}

int GKExperiment::columnInt(GKColumn* staticColumn, const char* name) const
{
    GKColumn* column = GKModelColumn(this, staticColumn, name);
    return column ? getDataValueInt(column) : 0;
}

bool GKExperiment::storesReactionTimes() const
{
    return columnInt(reactionTimeTypeAtt, "GKExperiment::reactionTimeTypeAtt") == 1;
}

int GKExperiment::odParametersType() const
{
    const int type = columnInt(routeChoiceTypeAtt, "GKExperiment::routeChoiceTypeAtt");
    return type >= 2 && type <= 5 ? type : 0;
}

// ---- policies, arrivals, shares ----

void GKExperiment::addPolicy(GKPolicy* policy)
{
    if (policy && !policies.contains(policy))
        policies.append(policy);
}

void GKExperiment::removePolicy(GKPolicy* policy)
{
    const int index = policies.indexOf(policy);
    if (index >= 0)
        policies.remove(index);
}

bool GKExperiment::canPolicyBeUsed(const GKPolicy* policy) const
{
    GKScenario* scenario = getScenario();
    if (!policy || !scenario)
        return false;
    if (dynamic_cast<const GKTrafficCondition*>(policy))
        return scenario->usesStrategyOrCondition(policy);
    return scenario->usesStrategyOrCondition(policy->getStrategy());
}

void GKExperiment::setArrivalType(GKObject* object, GKArrivalType type)
{
    if (type == eArrivalOfTheExperiment)
        arrivals.remove(object);
    else
        arrivals.insert(object, type);
}

GKExperiment::GKArrivalType GKExperiment::getArrivalType(GKObject* object) const
{
    return arrivals.value(object, eArrivalOfTheExperiment);
}

GKTimeDuration GKExperiment::getWarmupTime() const
{
    return initialStateType == eWarmup ? warmupTime : GKTimeDuration();
}

float GKExperiment::percentage(const Percentages& map, GKMobileAgent* vehicle, GKColumn* fallback) const
{
    const auto found = map.constFind(vehicle);
    if (found != map.constEnd())
        return found.value();
    return vehicle && fallback ? float(vehicle->getDataValueDouble(fallback, GKContext::anyContext)) : 0.0f;
}

float GKExperiment::getPathAssignmentResultsPercentage(GKMobileAgent* vehicle) const
{
    return percentage(pathAssignmentResults, vehicle,
        GKModelColumn(vehicle, GKVehicle::pathAssignmentResultsPercentage,
            "GKVehicle::pathAssignmentResultsPercentage"));
}

void GKExperiment::setPathAssignmentResultsPercentage(GKMobileAgent* vehicle, float value)
{
    pathAssignmentResults.insert(vehicle, value);
}

float GKExperiment::getODRoutesPercentage(GKMobileAgent* vehicle) const
{
    return percentage(odRoutes, vehicle,
        GKModelColumn(vehicle, GKVehicle::ODRoutesPercentage, "GKVehicle::ODRoutesPercentage"));
}

void GKExperiment::setODRoutesPercentage(GKMobileAgent* vehicle, float value)
{
    odRoutes.insert(vehicle, value);
}

float GKExperiment::getEnRouteForPathAssignmentResultsPercentage(GKMobileAgent* vehicle) const
{
    return percentage(enRoutePathAssignmentResults, vehicle,
        GKModelColumn(vehicle, GKVehicle::enRoutePathAssignmentResultsPercentage,
            "GKVehicle::enRoutePathAssignmentResultsPercentage"));
}

void GKExperiment::setEnRouteForPathAssignmentResultsPercentage(GKMobileAgent* vehicle, float value)
{
    enRoutePathAssignmentResults.insert(vehicle, value);
}

float GKExperiment::getEnRouteForODRoutesPercentage(GKMobileAgent* vehicle) const
{
    return percentage(enRouteODRoutes, vehicle,
        GKModelColumn(vehicle, GKVehicle::enRouteODRoutesPercentage, "GKVehicle::enRouteODRoutesPercentage"));
}

void GKExperiment::setEnRouteForODRoutesPercentage(GKMobileAgent* vehicle, float value)
{
    enRouteODRoutes.insert(vehicle, value);
}

float GKExperiment::getEnRouteForRouteChoicePathsPercentage(GKMobileAgent* vehicle) const
{
    return percentage(enRouteRouteChoice, vehicle,
        GKModelColumn(vehicle, GKVehicle::enRouteRouteChoiceModelsPercentage,
            "GKVehicle::enRouteRouteChoiceModelsPercentage"));
}

void GKExperiment::setEnRouteForRouteChoicePathsPercentage(GKMobileAgent* vehicle, float value)
{
    enRouteRouteChoice.insert(vehicle, value);
}

void GKExperiment::setVariableReactionTimes(GKVehicle* vehicle, const QVector<GKVehicleReactionTimes>& list)
{
    if (!vehicle)
        return;
    if (list.isEmpty())
        reactionTimes.insert(vehicle,
            simulatorEngine == eMeso ? vehicle->getVariableReactionTimesMeso()
                                     : vehicle->getVariableReactionTimes());
    else
        reactionTimes.insert(vehicle, list);
}

// ---- replications ----

void GKExperiment::addReplication(GKReplication* replication)
{
    if (!replication)
        return;
    replication->setExperiment(this);
    if (GKFolder* folder = getReplications())
        folder->append(replication);
}

void GKExperiment::removeReplication(GKReplication* replication)
{
    if (GKFolder* folder = getRootFolder())
        folder->remove(replication);
}

GKFolder* GKExperiment::getReplications()
{
    return getCreateRootFolder();
}

namespace {
int countResults(const GKFolder* folder, bool results)
{
    int count = 0;
    if (folder) {
        for (GKObject* object : folder->getContents()) {
            if ((dynamic_cast<GKExperimentResult*>(object) != nullptr) == results)
                ++count;
        }
    }
    return count;
}
} // namespace

int GKExperiment::getNbReplications() const
{
    return countResults(getRootFolder(), false);
}

int GKExperiment::getNbResults() const
{
    return countResults(getRootFolder(), true);
}

GKGenericExperiment::GKGenericExperimentStatus GKExperiment::getExecutionStatus() const
{
    int status = eNotSimulated;
    if (const GKFolder* folder = getRootFolder()) {
        for (GKObject* object : folder->getContents()) {
            if (auto* result = dynamic_cast<GKExperimentResult*>(object))
                status = result->getSimulationStatus();
        }
    }
    return GKGenericExperimentStatus(status);
}

// ---- stored form ----

void GKExperiment::store(GKDataStream& stream)
{
    GKGenericExperiment::store(stream);
    for (GKPolicy* policy : policies)
        stream.storeReference(policy, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    stream << qint8(initialStateType) << warmupTime;
    stream.storeReference(warmupDemand, GKDataStream::eReferencedObject);
    stream.storeReference(trafficSnapshot, GKDataStream::eReferencedObject);
    stream << qint32(arrivalType);
    if (storesReactionTimes()) {
        for (auto it = reactionTimes.constBegin(); it != reactionTimes.constEnd(); ++it) {
            stream.storeReference(it.key(), GKDataStream::eReferencedObject);
            stream << qint32(it->size());
            for (const GKVehicleReactionTimes& record : *it)
                stream << record.reactionTime << record.reactionTimeAtStop
                       << record.reactionTimeAtTrafficLight << record.probability;
        }
        stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    }
    stream << qint32(arrivals.size());
    for (auto it = arrivals.constBegin(); it != arrivals.constEnd(); ++it) {
        stream.storeReference(it.key(), GKDataStream::eReferencedObject);
        stream << qint32(it.value());
    }
    stream << initialStateFile << qint8(simulatorEngine) << qint8(engineMode) << qint32(stoppingIterations)
           << stoppingRGAP << qint32(nbThreadsSim) << qint32(nbThreadsPaths) << qint8(compressPaths ? 1 : 0)
           << compressPathsGeometry;
    for (const Percentages* map : { &pathAssignmentResults, &odRoutes, &enRoutePathAssignmentResults,
             &enRouteODRoutes, &enRouteRouteChoice })
        storePercentages(stream, *map);
    if (const int type = odParametersType()) {
        stream << qint32(odParameters.size());
        for (const GKExperimentODParameters& record : odParameters)
            storeODParameters(stream, record, type);
    }
}

void GKExperiment::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKExperiment"));
    GKGenericExperiment::restore(stream);
    policies.clear();
    readReferenceList(stream, [&](GKObject* read) {
        if (auto* policy = referenceAs<GKPolicy>(stream, read))
            policies.append(policy);
    });
    if (version < 1012) {
        QMap<QString, QString> read;
        GKRestoreVariables(stream, read);
        for (auto it = read.constBegin(); it != read.constEnd(); ++it)
            setValueForVariable(it.key(), it.value());
    }
    if (version == 1000) {
        QTime time;
        stream >> time;
        warmupTime = GKTimeDuration(time);
    } else {
        if (version > 1013) {
            qint8 type = 0;
            stream >> type;
            initialStateType = type == eTrafficSnapshot ? eTrafficSnapshot : eWarmup;
        }
        stream >> warmupTime;
    }
    warmupDemand = referenceAs<GKTrafficDemand>(stream, stream.restoreReference());
    if (version > 1012)
        trafficSnapshot = referenceAs<GKDynamicTrafficSnapshot>(stream, stream.restoreReference());
    qint32 arrival = 0;
    stream >> arrival;
    arrivalType = GKArrivalType(arrival);
    if (version > 1001 && storesReactionTimes()) {
        // Records of older vehicle types have no separate reaction time at a traffic light.
        const bool fourValues = stream.getTypeVersion(QStringLiteral("GKVehicle")) >= 1010;
        readReferenceList(stream, [&](GKObject* read) {
            auto* vehicle = referenceAs<GKVehicle>(stream, read);
            qint32 count = 0;
            stream >> count;
            if (!stream.checkCount(count, fourValues ? 16 : 12))
                return;
            QVector<GKVehicleReactionTimes> list;
            for (qint32 i = 0; i < count; ++i) {
                GKVehicleReactionTimes record;
                stream >> record.reactionTime >> record.reactionTimeAtStop;
                if (fourValues)
                    stream >> record.reactionTimeAtTrafficLight;
                else
                    record.reactionTimeAtTrafficLight = record.reactionTimeAtStop;
                stream >> record.probability;
                list.append(record);
            }
            if (vehicle && stream.status() == QDataStream::Ok)
                setVariableReactionTimes(vehicle, list);
        });
    }
    if (version > 1002) {
        qint32 count = 0;
        stream >> count;
        if (stream.checkCount(count, 4 + 4)) {
            for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                GKObject* object = stream.isAnInvalidRestoredObject(stream.restoreReference());
                qint32 type = 0;
                stream >> type;
                if (dynamic_cast<GKCentroid*>(object) || dynamic_cast<GKSection*>(object))
                    arrivals.insert(object, GKArrivalType(type));
                else if (object)
                    stream.discardReference(object);
            }
        }
    }
    GKColumn* defaultLinkCost
        = GKModelColumn(this, defaultLinkCostFunctionAtt, "GKExperiment::defaultLinkCostFunctionAtt");
    if (version < 1004 && defaultLinkCost)
        setDataValue(defaultLinkCost, 50);
    if (version > 1004)
        stream >> initialStateFile;
    qint8 engine = 0;
    if (version > 1005)
        stream >> engine;
    simulatorEngine = engine == eMeso ? eMeso : eMicro;
    if (version > 1006) {
        qint8 mode = 0;
        qint32 iterations = 0;
        stream >> mode >> iterations >> stoppingRGAP;
        engineMode = EngineMode(mode);
        stoppingIterations = iterations;
    } else {
        engineMode = eDTA;
        stoppingIterations = 20;
        stoppingRGAP = 0.5;
    }
    if (version > 1007) {
        qint32 threadsSim = 1;
        qint32 threadsPaths = 1;
        qint8 compress = 0;
        stream >> threadsSim >> threadsPaths >> compress;
        nbThreadsSim = unsigned(threadsSim);
        nbThreadsPaths = unsigned(threadsPaths);
        compressPaths = compress > 0;
    }
    if (version > 1014)
        stream >> compressPathsGeometry;
    if (version > 1008) {
        restorePercentages(stream, pathAssignmentResults);
        restorePercentages(stream, odRoutes);
    }
    if (version > 1010) {
        restorePercentages(stream, enRoutePathAssignmentResults);
        restorePercentages(stream, enRouteODRoutes);
        restorePercentages(stream, enRouteRouteChoice);
    }
    odParameters.clear();
    if (version > 1009) {
        if (const int type = odParametersType()) {
            qint32 count = 0;
            stream >> count;
            // Two references at least.
            if (stream.checkCount(count, 8)) {
                for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i)
                    odParameters.append(restoreODParameters(stream, type));
            }
        }
    }
    if (defaultLinkCost)
        setDataValue(defaultLinkCost, 50);
}

// The base's text reading sets no column: the reaction-time and O/D parts follow this experiment's own
// columns.
QString GKExperiment::testRestore(GKDataStream& stream)
{
    QString result = GKGenericExperiment::testRestore(stream);
    const auto line = [&result](const QString& text) { result += text + QLatin1Char('\n'); };
    const auto idOf = [&stream](GKObject* read) {
        GKObject* object = stream.isAnInvalidRestoredObject(read);
        return QString::number(object ? object->getId() : 0u);
    };
    readReferenceList(stream, [&](GKObject* read) { line(idOf(read)); });
    qint8 type = 0;
    GKTimeDuration warmup;
    stream >> type >> warmup;
    line(QString::number(type));
    line(warmup.toString());
    line(idOf(stream.restoreReference()));
    line(idOf(stream.restoreReference()));
    qint32 arrival = 0;
    stream >> arrival;
    line(QString::number(arrival));
    if (storesReactionTimes()) {
        readReferenceList(stream, [&](GKObject* read) {
            line(idOf(read));
            qint32 count = 0;
            stream >> count;
            line(QString::number(count));
            if (!stream.checkCount(count, 16))
                return;
            for (qint32 i = 0; i < count; ++i) {
                GKVehicleReactionTimes record;
                stream >> record.reactionTime >> record.reactionTimeAtStop
                    >> record.reactionTimeAtTrafficLight >> record.probability;
                for (float value : { record.reactionTime, record.reactionTimeAtStop,
                         record.reactionTimeAtTrafficLight, record.probability })
                    line(fixed(value));
            }
        });
    }
    qint32 count = 0;
    stream >> count;
    line(QString::number(count));
    if (stream.checkCount(count, 8)) {
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            line(idOf(stream.restoreReference()));
            qint32 value = 0;
            stream >> value;
            line(QString::number(value));
        }
    }
    QString file;
    qint8 engine = 0;
    qint8 mode = 0;
    qint32 iterations = 0;
    double gap = 0.0;
    qint32 threadsSim = 0;
    qint32 threadsPaths = 0;
    qint8 compress = 0;
    qint8 geometry = 0;
    stream >> file >> engine >> mode >> iterations >> gap >> threadsSim >> threadsPaths >> compress
        >> geometry;
    line(file);
    for (qint32 value : { qint32(engine), qint32(mode), iterations })
        line(QString::number(value));
    line(fixed(gap));
    for (qint32 value : { threadsSim, threadsPaths, qint32(compress), qint32(geometry) })
        line(QString::number(value));
    for (int map = 0; map < 5 && stream.status() == QDataStream::Ok; ++map) {
        qint32 entries = 0;
        stream >> entries;
        line(QString::number(entries));
        if (!stream.checkCount(entries, 8))
            break;
        for (qint32 i = 0; i < entries && stream.status() == QDataStream::Ok; ++i) {
            const QString vehicle = idOf(stream.restoreReference());
            float value = 0.0f;
            stream >> value;
            line(vehicle + QLatin1Char(' ') + fixed(value));
        }
    }
    if (const int routeType = odParametersType()) {
        qint32 records = 0;
        stream >> records;
        line(QString::number(records));
        if (stream.checkCount(records, 8)) {
            for (qint32 i = 0; i < records && stream.status() == QDataStream::Ok; ++i) {
                line(idOf(stream.restoreReference()));
                line(idOf(stream.restoreReference()));
                const int factors = routeType == 5 ? 3 : 1;
                for (int k = 0; k < factors; ++k) {
                    double value = 0.0;
                    stream >> value;
                    line(fixed(value));
                }
            }
        }
    }
    return result;
}

void GKExperiment::postRestore(GKDataStream& stream)
{
    GKGenericExperiment::postRestore(stream);
    GKColumn* column = GKModelColumn(this, userFunctionAtt, "GKExperiment::userFunctionAtt");
    if (!column)
        return;
    auto* function = dynamic_cast<GKFunctionCost*>(getDataValueObject(column));
    if (function && function->getFunctionType() != GKFunctionCost::eRouteChoice)
        setDataValueObject(column, nullptr);
}

GKObject* GKExperimentFactory(GKModel*, GKType*)
{
    return new GKExperiment();
}

void GKExperimentInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    for (const ColumnDefinition& definition : columnDefinitions()) {
        GKColumn* column = type->addColumn(QLatin1String(definition.name),
            QCoreApplication::translate(context, definition.userName), definition.type, definition.store,
            false);
        if (!column)
            continue;
        for (const auto& text : definition.enums)
            column->setEnumString(text.first, QCoreApplication::translate(context, text.second));
        if (definition.pointer)
            *definition.pointer = column;
    }
    GKColumn* userFunction = GKExperiment::userFunctionAtt;
    if (userFunction && model) {
        userFunction->setObjectType(model->getType(QStringLiteral("GKFunctionCost")));
        userFunction->setObjectCanBeNull(true);
        userFunction->setObjectFilter(GKFunctionCostRouteChoiceFilterFunction);
    }
    if (GKExperiment::pastCostReplicationAtt && model)
        GKExperiment::pastCostReplicationAtt->setObjectType(model->getType(QStringLiteral("GKReplication")));
}
