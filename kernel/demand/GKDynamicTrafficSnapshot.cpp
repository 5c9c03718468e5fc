#include "kernel/demand/GKDynamicTrafficSnapshot.h"

#include "kernel/commands/demand/GKDynamicTrafficSnapshotDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

VRX_DECLARE_TYPE(GKDynamicTrafficSnapshot)

const quint32 GKDynamicTrafficSnapshot::fileMagic = 0xDF623AB2;
const qint32 GKDynamicTrafficSnapshot::fileVersion = 1000;
GKColumn* GKDynamicTrafficSnapshot::fileNameAttr = nullptr;

namespace {
// Seven 32-bit integers and two doubles.
const qint64 bytesPerVehicle = 7 * 4 + 2 * 8;

bool isFileNameColumn(const GKColumn* column)
{
    return column
        && (column == GKDynamicTrafficSnapshot::fileNameAttr
            || column->getName() == QLatin1String("GKDynamicTrafficSnapshot::fileNameAttr"));
}
} // namespace

void GKDynamicTrafficSnapshotCar::storeData(QDataStream& stream, int) const
{
    stream << vehicleId << vehicleType << section << lane << nextSection << origin << destination << speed
           << position;
}

void GKDynamicTrafficSnapshotCar::restoreData(QDataStream& stream, int)
{
    stream >> vehicleId >> vehicleType >> section >> lane >> nextSection >> origin >> destination >> speed
        >> position;
}

GKDynamicTrafficSnapshot::GKDynamicTrafficSnapshot()
    : replication(0)
    , demandType(GKTrafficDemand::eODMatrix)
{
}

GKDynamicTrafficSnapshot::GKDynamicTrafficSnapshot(const GKDynamicTrafficSnapshot& other) = default;
GKDynamicTrafficSnapshot& GKDynamicTrafficSnapshot::operator=(const GKDynamicTrafficSnapshot& other)
    = default;
GKDynamicTrafficSnapshot::~GKDynamicTrafficSnapshot() = default;

void GKDynamicTrafficSnapshot::setSimulatorName(const QString& value)
{
    simulatorName = value;
    generationDate = QDateTime::currentDateTime();
}

void GKDynamicTrafficSnapshot::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << fileName << simulatorName << simulatorVersion << qint32(replication) << simulationTime
           << qint8(demandType) << generationDate;
}

void GKDynamicTrafficSnapshot::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    stream >> fileName;
    if (stream.getTypeVersion(QStringLiteral("GKDynamicTrafficSnapshot")) < 1001)
        return;
    qint32 replicationId = 0;
    qint8 demand = 0;
    stream >> simulatorName >> simulatorVersion >> replicationId >> simulationTime >> demand
        >> generationDate;
    replication = unsigned(replicationId);
    demandType = demand == qint8(GKTrafficDemand::eTrafficState) ? GKTrafficDemand::eTrafficState
                                                                 : GKTrafficDemand::eODMatrix;
}

void GKDynamicTrafficSnapshot::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (isFileNameColumn(column)) {
        fileName = value.toString();
        setStatus(eModified);
        return;
    }
    GKObject::setDataValue(column, value);
}

const QString& GKDynamicTrafficSnapshot::getDataValueString(
    const GKColumn* column, const GKContext& context) const
{
    if (isFileNameColumn(column) && column->getStoreType() == GKColumn::eInternal)
        return fileName;
    return GKObject::getDataValueString(column, context);
}

GKObjectDelCmd* GKDynamicTrafficSnapshot::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKDynamicTrafficSnapshotDelCmd(), this);
}

QString GKDynamicTrafficSnapshot::resolvedFileName() const
{
    return GKSystem::getSystem().convertVariablePath(fileName, getModel());
}

void GKDynamicTrafficSnapshot::logError(const QString& text) const
{
    if (GKModel* model = getModel())
        model->getLog().addError(text);
    else
        GKSystem::getSystem().getLog().addError(text);
}

void GKDynamicTrafficSnapshot::storeData()
{
    // Written beside the old file and renamed over it only when complete: a failed write keeps the old one.
    QSaveFile file(resolvedFileName());
    if (!file.open(QIODevice::WriteOnly)) {
        logError(tr("Cannot write the Initial State file %1").arg(fileName));
        return;
    }
    QDataStream out(&file);
    out << fileMagic << fileVersion << (getModel() ? getModel()->getUID() : QString())
        << qint32(vehicles.size());
    for (const GKDynamicTrafficSnapshotCar& vehicle : vehicles)
        vehicle.storeData(out, fileVersion);
    if (out.status() != QDataStream::Ok || !file.commit())
        logError(tr("Cannot write the Initial State file %1").arg(fileName));
}

void GKDynamicTrafficSnapshot::restoreData()
{
    QString path = resolvedFileName();
    vehicles.clear();
    GKModel* model = getModel();
    if (model && !model->checkAndFixPath(path, tr("Missing Initial State File"))) {
        logError(tr("Cannot open the Initial State file %1").arg(fileName));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logError(tr("Cannot open the Initial State file %1").arg(fileName));
        return;
    }
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 version = 0;
    QString modelId;
    qint32 count = 0;
    // The model identifier is not compared: a snapshot may serve a copy of its project.
    in >> magic >> version >> modelId >> count;
    if (in.status() != QDataStream::Ok || magic != fileMagic || version != fileVersion) {
        logError(tr("The file %1 is not an Initial State file of a known version").arg(fileName));
        return;
    }
    if (count < 0 || qint64(count) * bytesPerVehicle > file.bytesAvailable()) {
        logError(tr("The Initial State file %1 is damaged").arg(fileName));
        return;
    }
    QVector<GKDynamicTrafficSnapshotCar> read;
    read.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        GKDynamicTrafficSnapshotCar vehicle;
        vehicle.restoreData(in, version);
        read.append(vehicle);
    }
    if (in.status() != QDataStream::Ok) {
        logError(tr("The Initial State file %1 is damaged").arg(fileName));
        return;
    }
    vehicles = read;
}

GKObject* GKDynamicTrafficSnapshotFactory(GKModel*, GKType*)
{
    return new GKDynamicTrafficSnapshot();
}

void GKDynamicTrafficSnapshotInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKDynamicTrafficSnapshot::fileNameAttr
        = type->addColumn(QStringLiteral("GKDynamicTrafficSnapshot::fileNameAttr"),
            QCoreApplication::translate("GKDynamicTrafficSnapshot", "File Name"), GKColumn::String,
            GKColumn::eInternal, false);
}
