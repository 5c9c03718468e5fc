// The network's values offered to user cost functions: section, turning and vehicle-type attributes in
// the model's display units, and the current default costs.
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKSection.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/network/DTAVehicleType.h"

#include <algorithm>

namespace {

DTAManager* manager()
{
    return DTAManager::getManagerWithoutCreate();
}

GKNetworkUnits unitsOf(const GKObject* object)
{
    const GKModel* model = object ? object->getModel() : nullptr;
    if (model)
        return model->getNetworkUnits();
    DTAManager* m = manager();
    return m && m->getNetwork().getModel() ? m->getNetwork().getModel()->getNetworkUnits() : GKMetricUnits;
}

DTASection* asSection(void* section)
{
    return static_cast<DTASection*>(section);
}

/// A vehicle-type attribute through its display conversion; 0 for a position without type.
double vehicleValue(int type, double (DTAVehicleType::*field)() const,
    double (*convert)(GKNetworkUnits, double) = nullptr, double factor = 1.0)
{
    DTAManager* m = manager();
    const DTAVehicleType* vehicle = m ? m->getNetwork().getDTAVehicle(type) : nullptr;
    if (!vehicle)
        return 0.0;
    const double value = (vehicle->*field)() * factor;
    return convert ? convert(unitsOf(vehicle->getRelatedVehicle()), value) : value;
}

double initialCostOf(DTATurning* turning, int type)
{
    DTATurningCost* cost = turning ? turning->getInitialCost() : nullptr;
    return cost ? cost->getCost(type) : 0.0;
}

} // namespace

double DTANetwork::getSectionLengthKm(void* section)
{
    return section ? asSection(section)->length3D() / 1000.0 : 0.0;
}

double DTANetwork::getMaxSectionSpeedinKmH(void* section)
{
    DTASection* s = asSection(section);
    return s ? GKSystem::speedModelToGui(unitsOf(s->getRelatedSection()), s->getSpeed() * 3.6) : 0.0;
}

double DTANetwork::getMaxSectionSpeed(void* section)
{
    DTASection* s = asSection(section);
    return s ? GKSystem::speedModelToGui(unitsOf(s->getRelatedSection()), s->getSpeed()) : 0.0;
}

double DTANetwork::getSectionSlope(void* section)
{
    DTASection* s = asSection(section);
    const GKSection* gkSection = s ? s->getRelatedSection() : nullptr;
    if (!gkSection)
        return 0.0;
    const GKPoints& points = gkSection->getPoints();
    const int n = static_cast<int>(points.size()) - 1;
    if (n <= 1)
        return n == 1 ? gkSection->getSlope(0) : 0.0;
    double weighted = 0.0;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        const double length = points[i].distance2D(points[i + 1]);
        weighted += length * gkSection->getSlope(i);
        total += length;
    }
    // Points on top of each other have no length to weigh by.
    return total > 0 ? weighted / total : gkSection->getSlope(0);
}

double DTANetwork::getSectionUserDefinedCost(void* section)
{
    return section ? asSection(section)->getUserDefinedCost() : 0.0;
}

double DTANetwork::getSection2UserDefinedCost(void* section)
{
    return section ? asSection(section)->getUserDefinedCost2() : 0.0;
}

double DTANetwork::getSection3UserDefinedCost(void* section)
{
    return section ? asSection(section)->getUserDefinedCost3() : 0.0;
}

double DTANetwork::getSectionadditionalVolumeAtt(void*)
{
    return 0.0;
}

double DTANetwork::getSectionNbLanes(void* section)
{
    DTASection* s = asSection(section);
    return s && s->getRelatedSection() ? s->getRelatedSection()->getNbLanes() : 0.0;
}

double DTANetwork::getTurnMaxSpeed(void* section, void* turning)
{
    auto* t = static_cast<DTATurning*>(turning);
    if (!t || !t->getDestination())
        return 0.0;
    DTASection* s = asSection(section);
    return GKSystem::speedModelToGui(unitsOf(s ? s->getRelatedSection() : nullptr), t->getSpeed() * 3.6);
}

double DTANetwork::getVehTypeMaxSpeed(int type)
{
    return vehicleValue(type, &DTAVehicleType::getMaxSpeedMean, &GKSystem::speedModelToGui, 3.6);
}

double DTANetwork::getVehTypeLength(int type)
{
    return vehicleValue(type, &DTAVehicleType::getLengthMean, &GKSystem::distanceModelToGui);
}

double DTANetwork::getVehTypeWidth(int type)
{
    return vehicleValue(type, &DTAVehicleType::getWidthMean, &GKSystem::distanceModelToGui);
}

double DTANetwork::getVehTypeMaxAccel(int type)
{
    return vehicleValue(type, &DTAVehicleType::getMaxAccelMean, &GKSystem::accelerationModelToGui);
}

double DTANetwork::getVehTypeDecel(int type)
{
    return vehicleValue(type, &DTAVehicleType::getNormalDecelMean, &GKSystem::accelerationModelToGui);
}

double DTANetwork::getVehTypeMaxDecel(int type)
{
    return vehicleValue(type, &DTAVehicleType::getMaxDecelMean, &GKSystem::accelerationModelToGui);
}

double DTANetwork::getVehTypeSpeedAc(int type)
{
    return vehicleValue(type, &DTAVehicleType::getSpeedAcceptanceMean);
}

double DTANetwork::getVehTypeGiveWayTime(int type)
{
    return vehicleValue(type, &DTAVehicleType::getGiveWayMean);
}

double DTANetwork::getVehTypeGuidanceAc(int type)
{
    return vehicleValue(type, &DTAVehicleType::getGuidanceMean);
}

double DTANetwork::checkVehType(int type, const char* name)
{
    DTAManager* m = manager();
    const GKVehicle* vehicle = m ? m->getNetwork().getGKVehicle(type) : nullptr;
    if (!vehicle || !name)
        return 0.0;
    return vehicle->getName().toUpper() == QString::fromUtf8(name).toUpper() ? 1.0 : 0.0;
}

double DTANetwork::currentDefaultTurningcost(DTASection* section, DTATurning* turning)
{
    const double t = turning && turning->getDestination() ? DTAManager::getTurnStaTravelT(section, turning)
                                                          : DTAManager::getSectionStaTravelT(section);
    return calculationTurningCost(t, section, turning);
}

double DTANetwork::currentDefaultTurningcostVT(DTASection* section, DTATurning* turning, int type)
{
    const double initial = initialCostOf(turning, type);
    double t = 0.0;
    if (turning && turning->getDestination()) {
        if (initial == -1.0)
            return -1.0;
        t = DTAManager::getTurnStaTravelTVT(section, turning, type);
    } else {
        t = DTAManager::getSectionStaTravelTVT(section, type);
    }
    return std::max(calculationTurningCost(t, section, turning), initial);
}
