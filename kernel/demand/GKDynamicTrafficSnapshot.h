#pragma once
// The vehicles present in the network at one moment of a simulation, so that a later run can start loaded:
// the project keeps the description, the vehicles live in a separate initial-state file.

#include "kernel/core/GKObject.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/vrxkernel_export.h"

#include <QDataStream>
#include <QDateTime>
#include <QString>
#include <QVector>

/// One captured vehicle; the ids are those of the simulator and the model.
class VRXKERNEL_EXPORT GKDynamicTrafficSnapshotCar
{
public:
    /// The seven integers, then speed and position.
    void storeData(QDataStream& stream, int version) const;
    void restoreData(QDataStream& stream, int version);

    qint32 vehicleId = 0;
    qint32 vehicleType = 0;
    qint32 section = 0;
    qint32 lane = 0;
    /// Traffic-state demand: the section the vehicle turns into next.
    qint32 nextSection = 0;
    /// O/D demand: the vehicle's centroids.
    qint32 origin = 0;
    qint32 destination = 0;
    double speed = 0.0;
    double position = 0.0;
};

class VRXKERNEL_EXPORT GKDynamicTrafficSnapshot : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKDynamicTrafficSnapshot)
public:
    /// Leading word and the only version of the initial-state file.
    static const quint32 fileMagic;
    static const qint32 fileVersion;

    GKDynamicTrafficSnapshot();
    GKDynamicTrafficSnapshot(const GKDynamicTrafficSnapshot& other);
    GKDynamicTrafficSnapshot& operator=(const GKDynamicTrafficSnapshot& other);
    ~GKDynamicTrafficSnapshot() override;

    void store(GKDataStream& stream) override;
    /// Before version 1001 only the file name was stored.
    void restore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;

    /// May hold path variables; not checked.
    const QString& getFileName() const { return fileName; }
    void setFileName(const QString& value) { fileName = value; }
    const QString& getSimulatorName() const { return simulatorName; }
    /// Also stamps the generation date with the current date and time.
    void setSimulatorName(const QString& value);
    const QString& getSimulatorVersion() const { return simulatorVersion; }
    void setSimulatorVersion(const QString& value) { simulatorVersion = value; }
    /// Id of the replication that was running.
    unsigned int getReplication() const { return replication; }
    void setReplication(unsigned int value) { replication = value; }
    GKTrafficDemand::GKTrafficDemandType getDemandType() const { return demandType; }
    void setDemandType(GKTrafficDemand::GKTrafficDemandType value) { demandType = value; }
    const QDateTime& getGenerationDate() const { return generationDate; }
    const QDateTime& getSimulationTime() const { return simulationTime; }
    void setSimulationTime(const QDateTime& value) { simulationTime = value; }

    const QVector<GKDynamicTrafficSnapshotCar>& getVehicles() const { return vehicles; }
    void addVehicle(GKDynamicTrafficSnapshotCar vehicle) { vehicles.append(vehicle); }
    void clear() { vehicles.clear(); }

    /// Writes the initial-state file; a failure is logged and leaves any earlier file as it was.
    void storeData();
    /// Replaces the vehicles with those of the initial-state file; any failure is logged and leaves none.
    void restoreData();

    static GKColumn* fileNameAttr;

private:
    /// The file name with its path variables resolved.
    QString resolvedFileName() const;
    void logError(const QString& text) const;

    QString fileName;
    QString simulatorName;
    QString simulatorVersion;
    unsigned int replication;
    GKTrafficDemand::GKTrafficDemandType demandType;
    QDateTime generationDate;
    QDateTime simulationTime;
    QVector<GKDynamicTrafficSnapshotCar> vehicles;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKDynamicTrafficSnapshotFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKDynamicTrafficSnapshotInitType(GKModel* model, GKType* type);
