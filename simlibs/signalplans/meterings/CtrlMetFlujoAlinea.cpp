#include "simlibs/signalplans/meterings/CtrlMetFlujoAlinea.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/network/NetMetering.h"

CtrlMetFlujoAlinea::CtrlMetFlujoAlinea(PlaControl* owner, NetMetering* record)
    : CtrlMetFlujo(owner, record)
{
}

GITList* CtrlMetFlujoAlinea::SetControl(CtrlNetwork* network, const CtrlMeteringControlInput* control)
{
    GITList* entities = CtrlMetFlujo::SetControl(network, control);
    if (entities && control->kind == CtrlMeteringControlInput::FlowAlinea) {
        kr = control->kr;
        desiredOccupancy = control->desiredOccupancy;
        calculationInterval = control->calculationInterval;
        // The law divides by the interval: without one the set-up flow stays.
        if (!(calculationInterval > 0)) {
            if (CInterface* ci = CInterface::getCInterface())
                ci->appendError(-2019, QString::fromLatin1(CtrlMessages::zeroIntervalMetering).arg(id));
        }
    }
    return entities;
}

void CtrlMetFlujoAlinea::Init(double time, double timeOfDay, double warmUp, double step)
{
    if (controlType <= 0)
        return;
    CtrlMetFlujo::Init(time, timeOfDay, warmUp, step);
    const CInterface* ci = CInterface::getCInterface();
    if (const auto* alinea = dynamic_cast<const NetMeteringAlinea*>(metering); alinea && ci) {
        for (int detector : alinea->getDetectorsRampa())
            ci->addDetectorActuatInDetectorMeasuresManager(detector);
        for (int detector : alinea->getDetectorsMain())
            ci->addDetectorActuatInDetectorMeasuresManager(detector);
    }
    rampCount = 0;
    nextCalculation = time + calculationInterval;
}

void CtrlMetFlujoAlinea::Detection()
{
    const auto* alinea = dynamic_cast<const NetMeteringAlinea*>(metering);
    const CInterface* ci = CInterface::getCInterface();
    if (!alinea || !ci)
        return;
    for (int detector : alinea->getDetectorsRampa()) {
        const int count = ci->getCountDetectorActuatedFromDetectorMeasuresManager(detector);
        if (count >= 0)
            rampCount += count;
    }
    double sum = 0;
    for (int detector : alinea->getDetectorsMain()) {
        const double occupancy = ci->getOccupancyDetectorActuatedFromDetectorMeasuresManager(detector);
        if (occupancy >= 0)
            sum += occupancy;
    }
    // Detectors that all report nothing leave the last measure in place.
    if (sum > 0)
        measuredOccupancy = sum / alinea->getDetectorsMain().size();
}

void CtrlMetFlujoAlinea::FlowOptimization()
{
    if (!(calculationInterval > 0))
        return;
    alineaFlow = kr * (desiredOccupancy - 100 * measuredOccupancy) + rampCount * 3600.0 / calculationInterval;
    rampCount = 0;
}

int CtrlMetFlujoAlinea::Actualization(double time, double timeOfDay, double warmUp, double step)
{
    if (controlType <= 0)
        return 0;
    if (calculationInterval > 0) {
        Detection();
        if (time >= nextCalculation) {
            nextCalculation += calculationInterval;
            FlowOptimization();
            flow = Limited(alineaFlow);
            // The new cycle and green take effect at the next change of state.
            const CInterface* ci = CInterface::getCInterface();
            SizeCycle((ci ? ci->getReactionTimeAtTrafficLight() : 1.0) + step, true);
        }
    }
    return CtrlMetFlujo::Actualization(time, timeOfDay, warmUp, step);
}

int CtrlMetFlujoAlinea::GetAlineaPars(double* krOut, double* occupancyOut, double* intervalOut)
{
    if (krOut)
        *krOut = kr;
    if (occupancyOut)
        *occupancyOut = desiredOccupancy;
    if (intervalOut)
        *intervalOut = calculationInterval;
    return 0;
}

int CtrlMetFlujoAlinea::SetAlineaPars(double, double, double krValue, double occupancy, double interval, bool)
{
    if (controlType <= 1)
        return UncontrolledOrFixed();
    if (!(interval > 0))
        return CtrlWarning(-2019, QString::fromLatin1(CtrlMessages::zeroIntervalMetering).arg(id));
    kr = krValue;
    desiredOccupancy = occupancy;
    calculationInterval = interval;
    return 0;
}
