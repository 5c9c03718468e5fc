#include "kernel/scenario/GKReplication.h"

#include "kernel/commands/scenario/GKReplicationDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "pathforest/NSPForest.h"

#include <QCoreApplication>

#include <cstdlib>

VRX_DECLARE_TYPE(GKReplication)
VRX_DECLARE_TYPE(GKExperimentResult)

GKColumn* GKReplication::dbIdAtt = nullptr;
GKColumn* GKReplication::randomSeedAtt = nullptr;
GKColumn* GKReplication::simulatorNameAtt = nullptr;
GKColumn* GKReplication::simulatorVersionAtt = nullptr;
GKColumn* GKReplication::initSimulationTimeAtt = nullptr;
GKColumn* GKReplication::endSimulationTimeAtt = nullptr;

namespace {
bool isInternal(const GKColumn* column)
{
    return column && column->getStoreType() == GKColumn::eInternal;
}
} // namespace

GKReplication::GKReplication()
    : experiment(nullptr)
    , dbId(0)
    , randomSeed(unsigned(std::rand()))
    , simulationStatus(GKGenericExperiment::eNotSimulated)
    , useExternalId(false)
    , vehiclesInBatch(false)
    , pathsToReturn(eSimulationPaths)
{
}

GKReplication::~GKReplication() = default;

void GKReplication::setId(unsigned int value, GKModel* model)
{
    GKObject::setId(value, model);
    if (dbId == 0)
        dbId = value;
}

// ---- columns ----

void GKReplication::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (column && column == dbIdAtt) {
        dbId = value.toUInt();
        setStatus(eModified);
    } else if (column && column == randomSeedAtt) {
        randomSeed = value.toUInt();
        setStatus(eModified);
    } else {
        GKObject::setDataValue(column, value);
    }
}

int GKReplication::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (isInternal(column) && column == dbIdAtt)
        return int(dbId);
    if (isInternal(column) && column == randomSeedAtt)
        return int(randomSeed);
    return GKObject::getDataValueInt(column, context);
}

const QString& GKReplication::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (isInternal(column)) {
        if (column == simulatorNameAtt)
            return simulatorName;
        if (column == simulatorVersionAtt)
            return simulatorVersion;
        if (column == initSimulationTimeAtt || column == endSimulationTimeAtt) {
            timeText = (column == initSimulationTimeAtt ? initTime : endTime).toString();
            return timeText;
        }
    }
    return GKObject::getDataValueString(column, context);
}

GKObjectDelCmd* GKReplication::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKReplicationDelCmd(), this);
}

// ---- path forest ----

void GKReplication::setPathsForest(NSPForest* value)
{
    forest.reset(value);
    pathsToReturn = eReplicationPaths;
}

QString GKReplication::pathsForestFileName() const
{
    const GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    const QString base = scenario ? scenario->getInputData().getSavePathsFilePath() : QString();
    if (base.isEmpty())
        return QString();
    return QStringLiteral("%1_%2.vpt").arg(base.left(qMax(0, base.size() - 4))).arg(getId());
}

void GKReplication::restorePathsForest()
{
    GKModel* owner = getModel();
    const GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    const QString fileName = pathsForestFileName();
    if (fileName.isEmpty()) {
        if (owner && scenario)
            owner->getLog().addError(QCoreApplication::translate("GKReplication",
                "Scenario <A HREF=\"OBJ_REF://%1\">%2</A> has the path to the Path Assignment Results "
                "file undefined.")
                                         .arg(scenario->getId())
                                         .arg(scenario->getExtendedId().toHtmlEscaped()));
        return;
    }
    forest.reset(NSPForest::readFile(fileName));
    if (forest) {
        pathsToReturn = eReplicationPaths;
        if (owner)
            owner->getLog().addInfo(
                QCoreApplication::translate("GKReplication", "Paths restored from %1").arg(fileName));
    } else {
        pathsToReturn = eSimulationPaths;
        if (owner)
            owner->getLog().addError(
                QCoreApplication::translate("GKReplication", "Paths could not be restored from %1")
                    .arg(fileName));
    }
}

// ---- storage ----

void GKReplication::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream.storeReference(experiment, GKDataStream::eReferencedObject);
    const int status = simulationStatus == GKGenericExperiment::eLoaded ? GKGenericExperiment::eSimulated
                                                                        : simulationStatus;
    stream << qint32(dbId) << qint32(randomSeed) << qint32(status) << qint8(useExternalId ? 1 : 0);
    stream << initTime << endTime << simulatorName << simulatorVersion;
}

void GKReplication::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    const unsigned int v = stream.getTypeVersion(QStringLiteral("GKReplication"));
    experiment = GKReadValidReference<GKExperiment>(stream);
    if (stream.getMode() == GKDataStream::eCopyPasteMode) {
        if (auto* place = dynamic_cast<GKExperiment*>(stream.getPastePlace()))
            experiment = place;
    }
    if (!experiment)
        stream.invalidateRestoredObject(this);
    qint32 id = 0;
    qint32 seed = 0;
    stream >> id >> seed;
    dbId = unsigned(id);
    randomSeed = unsigned(seed);
    qint32 unused = 0;
    if (v < 1007)
        stream >> unused;
    if (v >= 1002 && v <= 1006)
        stream >> unused;
    qint32 status = 0;
    stream >> status;
    simulationStatus = status;
    if (v > 1000) {
        qint8 flag = 0;
        stream >> flag;
        useExternalId = flag > 0;
    }
    if (v >= 1003 && v <= 1006) {
        qint8 dropped = 0;
        stream >> dropped;
    }
    if (stream.getMode() != GKDataStream::eProjectMode) {
        simulationStatus = GKGenericExperiment::eNotSimulated;
        dbId = getId();
        randomSeed = unsigned(std::rand());
    }
    if (v > 1003)
        stream >> initTime >> endTime >> simulatorName >> simulatorVersion;
    if (v == 1005) {
        qint8 a = 0;
        qint32 b = 0;
        double c = 0;
        stream >> a >> b >> c;
    }
}

bool GKReplication::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKObject::checkForValidity(stream);
    return valid && experiment && !stream.isAnInvalidRestoredObject(experiment->getId());
}

// ---- average ----

GKExperimentResult::GKExperimentResult() = default;
GKExperimentResult::~GKExperimentResult() = default;

GKObjectDelCmd* GKExperimentResult::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKExperimentResultDelCmd(), this);
}

bool GKExperimentResult::isUsed(const GKReplication* replication) const
{
    return std::find(replications.begin(), replications.end(), replication) != replications.end();
}

GKReplication* GKExperimentResult::getAnySimulatedReplication() const
{
    for (GKReplication* replication : replications) {
        const int status = replication->getSimulationStatus();
        if (status == GKGenericExperiment::eSimulated || status == GKGenericExperiment::eLoaded)
            return replication;
    }
    return nullptr;
}

void GKExperimentResult::addReplication(GKReplication* replication)
{
    replications.append(replication);
    setSimulationStatus(GKGenericExperiment::eNotSimulated);
}

void GKExperimentResult::removeReplication(GKReplication* replication)
{
    if (replications.removeOne(replication))
        setSimulationStatus(GKGenericExperiment::eNotSimulated);
}

void GKExperimentResult::resetReplications()
{
    for (GKReplication* replication : replications) {
        replication->setSimulationStatus(GKGenericExperiment::eNotSimulated);
        replication->setStatus(eModified);
    }
    setSimulationStatus(GKGenericExperiment::eNotSimulated);
}

void GKExperimentResult::store(GKDataStream& stream)
{
    GKReplication::store(stream);
    for (GKReplication* replication : replications)
        stream.storeReference(replication, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKExperimentResult::restore(GKDataStream& stream)
{
    GKReplication::restore(stream);
    replications.clear();
    GKReadValidReferenceList<GKReplication>(
        stream, [this](GKReplication* replication) { replications.append(replication); });
}

// ---- task ----

GKSimulationTask::GKSimulationTask(
    GKReplication* value, GKReplication::GKSimulationMode simulationMode, const QString& taskName)
{
    if (!value)
        return;
    replication = value;
    mode = simulationMode;
    name = taskName.isEmpty() ? value->getExtendedId() : taskName;
}

// ---- type ----

void GKReplicationInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    const auto add = [&](const char* name, const char* userName, GKColumn::Type valueType, bool editable) {
        GKColumn* column = type->addColumn(QLatin1String(name),
            QCoreApplication::translate("GKReplication", userName), valueType, GKColumn::eInternal);
        if (column)
            column->setEditable(editable);
        return column;
    };
    GKReplication::dbIdAtt = add("GKReplication::dbIdAtt", "Id in Database", GKColumn::Int, true);
    GKReplication::randomSeedAtt = add("GKReplication::randomSeedAtt", "Random Seed", GKColumn::Int, true);
    GKReplication::simulatorNameAtt
        = add("GKReplication::simulatorNameAtt", "Simulator Name", GKColumn::String, false);
    GKReplication::simulatorVersionAtt
        = add("GKReplication::simulatorVersionAtt", "Simulator Version", GKColumn::String, false);
    GKReplication::initSimulationTimeAtt
        = add("GKReplication::initSimulationTimeAtt", "Init Simulation Time", GKColumn::String, false);
    GKReplication::endSimulationTimeAtt
        = add("GKReplication::endSimulationTimeAtt", "End Simulation Time", GKColumn::String, false);
}

GKObject* GKReplicationFactory(GKModel*, GKType*)
{
    return new GKReplication();
}

GKObject* GKExperimentResultFactory(GKModel*, GKType*)
{
    return new GKExperimentResult();
}
