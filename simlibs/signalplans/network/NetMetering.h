#pragma once
// A ramp metering of the control network.

#include "simlibs/signalplans/network/ControlBaseObject.h"

#include <QString>
#include <QVector>

class SIGNALPLANS_EXPORT NetMetering : public ControlBaseObject
{
public:
    /// type: 1 green time, 2 flow, 3 delay, 4 flow ALINEA.
    NetMetering(int arcId, int id, const QString& name, double distance, unsigned char type,
        double stopLength, unsigned char platoonLength);
    ~NetMetering() override;

    int GetIdArcPertains() const { return arcId; }
    int GetId() const { return id; }
    const QString& GetName() const { return name; }
    double GetDistance() const { return distance; }
    void SetDistance(double value) { distance = value; }
    double GetLength4VehSem() const { return stopLength; }
    unsigned char GetType() const { return type; }
    unsigned char GetPlatoonLenght() const { return platoonLength; }
    void setKernelMeterning(void* handle) { kernelMetering = handle; }
    void* getKernelMetering() const { return kernelMetering; }

private:
    int arcId;
    int id;
    QString name;
    double distance;
    double stopLength;
    unsigned char type;
    unsigned char platoonLength;
    void* kernelMetering = nullptr;
};

class SIGNALPLANS_EXPORT NetMeteringAlinea : public NetMetering
{
public:
    NetMeteringAlinea(int arcId, int id, const QString& name, double distance, unsigned char type,
        double stopLength, unsigned char platoonLength, const QVector<int>& rampDetectors,
        const QVector<int>& mainDetectors);
    ~NetMeteringAlinea() override;

    const QVector<int>& getDetectorsRampa() const { return rampDetectors; }
    const QVector<int>& getDetectorsMain() const { return mainDetectors; }

private:
    QVector<int> rampDetectors;
    QVector<int> mainDetectors;
};

/// A lane met while building a junction's signal groups: which signal group and entity stop it
/// (-1 for a lane of a turning in no signal).
class EntitatsAfectadesTemp : public ControlBaseObject
{
public:
    EntitatsAfectadesTemp(int lane, int arc, int signalGroup, int entity)
        : lane(lane)
        , arc(arc)
        , signalGroup(signalGroup)
        , entity(entity)
    {
    }
    int lane;
    int arc;
    int signalGroup;
    int entity;
};
