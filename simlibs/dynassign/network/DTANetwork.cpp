#include "simlibs/dynassign/network/DTANetwork.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/network/DTAVehicleType.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double largest = std::numeric_limits<double>::max();

QString tr(const char* text)
{
    return QCoreApplication::translate("DTANetwork", text);
}

QVector<GKObject*> objectsOfType(GKModel* model, const char* typeName)
{
    QVector<GKObject*> result;
    const GKType* type = model ? model->getType(QLatin1String(typeName)) : nullptr;
    if (!type)
        return result;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects)
            result.append(object);
    }
    return result;
}

/// A factor text: a number, or an experiment variable holding one, in percent.
double factorOf(const QString& text, const QMap<QString, QString>& variables)
{
    bool ok = false;
    double value = text.toDouble(&ok);
    if (ok)
        return value / 100.0;
    if (variables.contains(text)) {
        value = variables.value(text).toDouble(&ok);
        if (ok)
            return value / 100.0;
    }
    return 1.0;
}

DTAManager* manager()
{
    return DTAManager::getManagerWithoutCreate();
}

DTAVehicleType* vehicleTypeAt(int type)
{
    DTAManager* m = manager();
    return m ? m->getNetwork().getDTAVehicle(type) : nullptr;
}

double initialCostFor(DTATurning* turning, int type)
{
    DTATurningCost* cost = turning->getInitialCost();
    return cost ? cost->getCost(type) : 0.0;
}

} // namespace

void DTASectionVolume::setVolumeIter(int n)
{
    if (n > 0)
        currentVolume = previousVolume + (currentVolume - previousVolume) / (n + 1);
}

DTANetwork::~DTANetwork()
{
    clear();
}

bool DTANetwork::isOn(const QSet<GKGeoObject*>& objects, GKGeoObject* object, GKProblemNet* subNetwork)
{
    if (!object)
        return false;
    return !subNetwork || objects.contains(object);
}

void DTANetwork::build(const DTANetworkSource& source)
{
    model = source.model;
    const QVector<GKObject*> sectionObjects = objectsOfType(model, "GKSection");
    if (!source.hasDemand) {
        addError(tr("Error: Cannot Simulate") + QStringLiteral(": ")
            + tr("No traffic demand has been associated to the scenario."));
        return;
    }
    QVector<GKVehicle*> usedVehicles;
    for (const DTADemandItemSource& item : source.schedule) {
        if (item.vehicle && !usedVehicles.contains(item.vehicle))
            usedVehicles.append(item.vehicle);
    }
    if (usedVehicles.isEmpty())
        return;
    const QVector<GKObject*> classes = objectsOfType(model, "GKVehicleClass");
    const QSet<GKGeoObject*> subNetworkObjects;
    GKProblemNet* subNetwork = nullptr;

    for (GKObject* object : sectionObjects) {
        auto* gkSection = dynamic_cast<GKSection*>(object);
        if (!gkSection)
            continue;
        auto* section = new DTASection(gkSection, subNetworkObjects, subNetwork);
        maxCapacitySections = std::max(maxCapacitySections, gkSection->getAttractiveness());
        sections[gkSection->getId()] = section;
        nbTurnings += section->getNumberTurns();
        for (GKVehicle* vehicle : usedVehicles) {
            if (reservedLanes)
                break;
            if (!gkSection->canUseVehicle(vehicle)) {
                reservedLanes = true;
                qDebug("------------------ DTANetwork reservedLanes = true");
            }
        }
        if (!gkSection->getDestination())
            exitSections[gkSection->getId()] = section;
        for (const GKSectionLane& lane : gkSection->getLanes()) {
            if (!lane.isReserved())
                continue;
            for (GKObject* classObject : classes) {
                auto* vehicleClass = dynamic_cast<GKVehicleClass*>(classObject);
                if (vehicleClass && lane.getLaneType()->getTypeForVehicle(vehicleClass) != 0)
                    usedClassesInReservedLanes[vehicleClass->getId()] = vehicleClass;
            }
        }
    }
    for (auto& entry : sections) {
        DTASection* section = entry.second;
        for (DTATurning* turning : section->getTurnings()) {
            GKTurning* gkTurning = turning->getRelatedTurning();
            if (!gkTurning) {
                turning->setOrigin(section);
                continue;
            }
            turnings[gkTurning->getId()] = turning;
            turning->setOrigin(
                gkTurning->getOrigin() ? getSection(gkTurning->getOrigin()->getId()) : nullptr);
            GKSection* target = gkTurning->getDestination();
            auto found = target ? sections.find(target->getId()) : sections.end();
            turning->setDestination(found != sections.end() ? found->second : nullptr);
        }
    }

    for (const DTACentroidSource& centroidSource : source.centroids) {
        auto* centroid = new DTACentroid(centroidSource, *this);
        if ((centroidSource.destination && centroid->getNumExitSections() == 0)
            || (centroidSource.origin && centroid->getNumEntranceSections() == 0)) {
            delete centroid;
            continue;
        }
        const unsigned int id = centroidSource.id;
        // A centroid listed twice: the later one replaces the earlier.
        auto old = centroids.find(id);
        if (old != centroids.end()) {
            DTACentroid* previous = old->second;
            destinationCentroids.erase(id);
            originCentroids.erase(id);
            centroids.erase(old);
            previous->deletePaths();
            delete previous;
        }
        if (centroidSource.destination)
            destinationCentroids[id] = centroid;
        if (centroidSource.origin) {
            originCentroids[id] = centroid;
            const int arrival
                = centroidSource.arrivalType == 6 ? source.defaultArrivalType : centroidSource.arrivalType;
            if (arrival >= 0 && arrival <= 5)
                centroid->setHeadwayType(arrival);
        }
        centroids[id] = centroid;
        for (unsigned int i = 0; i < centroid->getNumEntranceSections(); ++i)
            centroid->getEntranceSection(i)->setAsEntrance();
        for (unsigned int i = 0; i < centroid->getNumExitSections(); ++i)
            centroid->getExitSection(i)->setAsExit();
    }
    int index = 0;
    for (auto& entry : destinationCentroids) {
        entry.second->setInternIdDestination(index++);
        destinationCentroidsByIndex.push_back(entry.second);
    }
    index = 0;
    for (auto& entry : originCentroids) {
        entry.second->setInternIdOrigin(index++);
        originCentroidsByIndex.push_back(entry.second);
    }

    buildTrafficDemand(source, usedVehicles);

    for (auto& entry : sections)
        maxCapacityTurns = std::max(maxCapacityTurns, entry.second->calculateCapacityAllCnxa());
}

void DTANetwork::buildTrafficDemand(const DTANetworkSource& source, const QVector<GKVehicle*>&)
{
    if (source.demandType != 0) {
        addError(tr("Error: Cannot Simulate") + QStringLiteral(": ")
            + tr("It is not feasible to simulate using Traffic States."));
        return;
    }
    demand = new DTATrafficDemand();
    demand->setTimes(source.initialTime, source.warmUp);
    demand->setFactor(factorOf(source.factor, source.variables));
    for (const DTADemandItemSource& item : source.schedule) {
        if (!item.vehicle || getVehiclePos(item.vehicle) >= 0)
            continue;
        const std::array<double, 5> shares = source.vehiclePercentages.value(item.vehicle, { 0, 0, 0, 0, 0 });
        vehicles.push_back(new DTAVehicleType(item.vehicle, shares[0] / 100.0, shares[1] / 100.0,
            shares[2] / 100.0, shares[3] / 100.0, shares[4] / 100.0));
    }
    std::stable_sort(vehicles.begin(), vehicles.end(), [](const DTAVehicleType* a, const DTAVehicleType* b) {
        return a->getRelatedVehicle()->getId() < b->getRelatedVehicle()->getId();
    });
    for (size_t i = 0; i < vehicles.size(); ++i)
        vehicles[i]->setModalId(static_cast<int>(i));
    demand->setMatrixDimensions(static_cast<int>(originCentroids.size()),
        static_cast<int>(destinationCentroids.size()), static_cast<int>(vehicles.size()));
    for (const DTADemandItemSource& item : source.schedule) {
        if (!item.vehicle || item.vehicle->getIsPTVehicle())
            continue;
        auto* demandItem = new DTATrafficDemandItem();
        demandItem->setODMatrix(&item.trips);
        demandItem->setGKODMatrix(item.matrix);
        demandItem->setFrom(item.from);
        demandItem->setDuration(item.duration);
        demandItem->setFactor(factorOf(item.factor, source.variables));
        demand->addDemandItem(getVehiclePos(item.vehicle), demandItem, this);
        // The trips were copied; the source's table is not kept.
        demandItem->setODMatrix(nullptr);
    }
    int seed = source.randomSeed;
    demand->adjustTrips(&seed);
}

void DTANetwork::clear()
{
    for (auto& entry : sections)
        delete entry.second;
    for (auto& entry : centroids) {
        entry.second->deletePaths();
        delete entry.second;
    }
    destinationCentroids.clear();
    originCentroids.clear();
    originCentroidsByIndex.clear();
    destinationCentroidsByIndex.clear();
    centroids.clear();
    sections.clear();
    exitSections.clear();
    for (DTAVehicleType* vehicle : vehicles)
        delete vehicle;
    vehicles.clear();
    turnings.clear();
    usedClassesInReservedLanes.clear();
    volumes.clear();
    delete demand;
    demand = nullptr;
    maxCapacityTurns = maxCapacitySections = 0.0;
    model = nullptr;
    reservedLanes = false;
    nbTurnings = 0;
}

bool DTANetwork::checkModel(GKLog& log) const
{
    bool result = true;
    auto report = [&log, &result](const DTACentroid* centroid, const char* text) {
        const QString name
            = centroid->getName().isEmpty() ? QString::number(centroid->getId()) : centroid->getName();
        log.addWarning(tr(text).arg(centroid->getId()).arg(name));
        result = false;
    };
    for (const auto& entry : destinationCentroids) {
        if (entry.second->getAsDestConsider_percentage() && !entry.second->checkDestinationPercentages())
            report(entry.second,
                "Centroid <A HREF=\"OBJ_REF://%1\">%2</A> is using destination percentages but they are not "
                "correctly "
                "defined.");
    }
    for (const auto& entry : originCentroids) {
        if (entry.second->getAsOrigConsider_percentage() && !entry.second->checkOriginPercentages())
            report(entry.second,
                "Centroid <A HREF=\"OBJ_REF://%1\">%2</A> is using origin percentages but they are not "
                "correctly "
                "defined.");
    }
    return result;
}

void DTANetwork::clearCentroidsStats(DTAPathStaManager*)
{
    // Path statistics are kept only by the path sets of iterative runs, which one-shot runs do not fill.
}

DTASection* DTANetwork::getSection(unsigned int id) const
{
    auto found = sections.find(id);
    if (found != sections.end())
        return found->second;
    qDebug("DTANetwork::getSection NULL RETURNED FOR %i", id);
    return nullptr;
}

DTACentroid* DTANetwork::getCentroid(unsigned int id) const
{
    auto found = centroids.find(id);
    return found != centroids.end() ? found->second : nullptr;
}

DTACentroid* DTANetwork::getOriginCentroid(unsigned int id) const
{
    auto found = originCentroids.find(id);
    return found != originCentroids.end() ? found->second : nullptr;
}

DTACentroid* DTANetwork::getDestCentroid(unsigned int id) const
{
    auto found = destinationCentroids.find(id);
    return found != destinationCentroids.end() ? found->second : nullptr;
}

DTACentroid* DTANetwork::getOriginCentroidIndex(unsigned int i) const
{
    return i < originCentroidsByIndex.size() ? originCentroidsByIndex[i] : nullptr;
}

DTACentroid* DTANetwork::getDestinationCentroidIndex(unsigned int i) const
{
    return i < destinationCentroidsByIndex.size() ? destinationCentroidsByIndex[i] : nullptr;
}

DTAVehicleType* DTANetwork::getDTAVehicle(int pos) const
{
    return pos >= 0 && pos < static_cast<int>(vehicles.size()) ? vehicles[static_cast<size_t>(pos)] : nullptr;
}

GKVehicle* DTANetwork::getGKVehicle(int pos) const
{
    DTAVehicleType* type = getDTAVehicle(pos);
    return type ? type->getRelatedVehicle() : nullptr;
}

int DTANetwork::getVehiclePosById(unsigned int id) const
{
    for (size_t i = 0; i < vehicles.size(); ++i) {
        if (vehicles[i]->getRelatedVehicle() && vehicles[i]->getRelatedVehicle()->getId() == id)
            return static_cast<int>(i);
    }
    return -1;
}

int DTANetwork::getVehiclePos(const GKVehicle* vehicle) const
{
    for (size_t i = 0; i < vehicles.size(); ++i) {
        if (vehicles[i]->getRelatedVehicle() == vehicle)
            return static_cast<int>(i);
    }
    return -1;
}

void DTANetwork::addVolume(DTASection* section, double volume)
{
    volumes[section].addCurrentVolume(volume);
}

double DTANetwork::getVolume(DTASection* section) const
{
    auto found = volumes.find(section);
    return found != volumes.end() ? found->second.getCurrentVolume() : 0.0;
}

void DTANetwork::startIteration()
{
    for (auto& entry : volumes) {
        entry.second.setPreviousVolume(entry.second.getCurrentVolume());
        entry.second.setCurrentVolume(0.0);
    }
}

void DTANetwork::setVolumeIter(int n)
{
    for (auto& entry : volumes)
        entry.second.setVolumeIter(n);
}

void DTANetwork::resetAllVolumes()
{
    for (auto& entry : volumes)
        entry.second.reset();
}

double DTANetwork::getUnitsInMeters(double x) const
{
    return model && model->getNetworkUnits() == GKEnglishUnits ? x / 1.60933 : x;
}

void DTANetwork::addError(const QString& text) const
{
    // Destinations read their O/D routes in parallel and may report at once.
    static QMutex reporting;
    QMutexLocker lock(&reporting);
    if (model)
        model->getLog().addError(text);
}

double DTANetwork::calculationTurningCost(double t, DTASection* section, DTATurning* turning)
{
    DTAManager* m = manager();
    if (!m)
        return t;
    const double w = m->getDescription().capacityWeigth;
    const double u = m->getDescription().userDefinedCostWeigth;
    const double maxCapacity = m->getNetwork().getMaxCapacityTurns();
    if (maxCapacity > 0 && w > 0) {
        double term = w * t;
        // A section of no length would divide by zero: its term stays per trip.
        if (m->getDescription().defaultLinkCostFunction == 51 && section->length3D() > 0)
            term = w * t / (section->length3D() / 1000.0);
        t = t + (1.0 - turning->getCapacity() / maxCapacity) * term;
    }
    if (u > 0)
        t = t + u * section->getUserDefinedCost();
    return t;
}

double DTANetwork::getFreeFlowTravelTimeS(DTASection* section, int type)
{
    const double length = section->length3D();
    const double v = section->getSpeed();
    if (type >= 0) {
        DTAVehicleType* vehicle = vehicleTypeAt(type);
        if (vehicle) {
            const double s = std::min(vehicle->getSpeedAcceptanceMean() * v, vehicle->getMaxSpeedMean());
            if (s > 0)
                return length / s;
        }
        return largest;
    }
    return v > 0 ? length / v : largest;
}

double DTANetwork::getFreeFlowTravelTimeT(DTASection* section, DTATurning* turning, int type)
{
    if (!turning->getDestination())
        return getFreeFlowTravelTimeS(section, type);
    const double length = section->length3D();
    const double v = section->getSpeed();
    if (v <= 0)
        return largest;
    if (type >= 0) {
        DTAVehicleType* vehicle = vehicleTypeAt(type);
        if (!vehicle)
            return largest;
        GKTurning* gkTurning = turning->getRelatedTurning();
        if (gkTurning && gkTurning->getDestination()
            && !gkTurning->getDestination()->canUseVehicle(vehicle->getRelatedVehicle()))
            return 0.0;
        const double a = vehicle->getSpeedAcceptanceMean();
        const double m = vehicle->getMaxSpeedMean();
        const double sectionSpeed = std::min(a * v, m);
        const double s = std::min(a * turning->getSpeed(), m);
        if (s <= 0 || sectionSpeed <= 0)
            return largest;
        return turning->length3D() / s + length / sectionSpeed;
    }
    if (turning->getSpeed() <= 0)
        return largest;
    return turning->length3D() / turning->getSpeed() + length / v;
}

double DTANetwork::initialDefaultTurningCost(DTASection* section, DTATurning* turning)
{
    double x;
    if (turning->getDestination())
        x = getFreeFlowTravelTimeT(section, turning, -1);
    else
        x = section->getSpeed() > 0 ? section->length3D() / section->getSpeed() : largest;
    return x > 0 ? calculationTurningCost(x, section, turning) : -1.0;
}

double DTANetwork::initialDefaultTurningCostVT(DTASection* section, DTATurning* turning, int type)
{
    const double x = turning->getDestination() ? getFreeFlowTravelTimeT(section, turning, type)
                                               : getFreeFlowTravelTimeS(section, type);
    return x > 0 ? calculationTurningCost(x, section, turning) : -1.0;
}

double DTANetwork::dynamicDefaultTurningCost(DTASection* section, DTATurning* turning)
{
    DTAManager* m = manager();
    DTAStatistics* stats = m ? m->getStats() : nullptr;
    double t = 0.0;
    if (stats)
        t = turning->getDestination() ? stats->getTravelTimeT(section, turning, -1)
                                      : stats->getTravelTimeS(section, -1);
    return std::max(calculationTurningCost(t, section, turning), initialCostFor(turning, 0));
}

double DTANetwork::dynamicDefaultTurningCostVT(DTASection* section, DTATurning* turning, int type)
{
    const double initial = initialCostFor(turning, type);
    if (turning->getDestination() && initial == -1.0)
        return -1.0;
    DTAManager* m = manager();
    DTAStatistics* stats = m ? m->getStats() : nullptr;
    double t = 0.0;
    if (stats)
        t = turning->getDestination() ? stats->getTravelTimeT(section, turning, type)
                                      : stats->getTravelTimeS(section, type);
    return std::max(calculationTurningCost(t, section, turning), initial);
}

double DTANetwork::vdfDefaultTurningCost(DTASection* section, DTATurning* turning)
{
    DTAManager* m = manager();
    const double volume = m ? m->getNetwork().getVolume(section) : 0.0;
    const double x = section->getCapacity() > 0 ? volume / section->getCapacity() : 0.0;
    const double length = section->length3D() / 1000.0;
    const double b = 258.0 * x - 0.985 + 3.0;
    const double c = 1.0 + 2.5 * x - 8.0 * x * x + 10.0 * x * x * x;
    double r = 0.12 * (1.0 + 10.0 * x - 40.5 * x * x + 45.0 * x * x * x) + 1.2 * length * std::max(b, c);
    if (turning->getDestination()) {
        double s = turning->getSpeed() * 3.6;
        if (m && m->getNetwork().getModel())
            s = GKSystem::speedModelToGui(m->getNetwork().getModel()->getNetworkUnits(), s);
        const double k = s <= 10 ? 6.0 : s <= 20 ? 4.0 : s <= 30 ? 2.4 : s <= 40 ? 1.71 : 1.2;
        r += turning->length3D() * k / 1000.0;
    }
    r *= 60.0;
    const double u = m ? m->getDescription().userDefinedCostWeigth : 0.0;
    if (u > 0)
        r += u * section->getUserDefinedCost();
    return r;
}

double DTANetwork::vdfDefaultTurningCostVT(DTASection* section, DTATurning* turning, int type)
{
    if (turning->getDestination()) {
        DTAVehicleType* vehicle = vehicleTypeAt(type);
        GKTurning* gkTurning = turning->getRelatedTurning();
        if (vehicle && gkTurning && gkTurning->getDestination()
            && !gkTurning->getDestination()->canUseVehicle(vehicle->getRelatedVehicle()))
            return -1.0;
    }
    return vdfDefaultTurningCost(section, turning);
}

double DTANetwork::getMaxSectCapacity()
{
    DTAManager* m = manager();
    return m ? m->getNetwork().getMaxCapacitySections() : 0.0;
}

double DTANetwork::getMaxTurnCapacity()
{
    DTAManager* m = manager();
    return m ? m->getNetwork().getMaxCapacityTurns() : 0.0;
}

double DTANetwork::getNextRandom(void*)
{
    DTAManager* m = manager();
    return m ? m->getNextRandom() : 0.0;
}

double DTANetwork::getVolumeLink(void* section)
{
    DTAManager* m = manager();
    return m ? m->getNetwork().getVolume(static_cast<DTASection*>(section)) : 0.0;
}

double DTANetwork::getSectionLength(void* section)
{
    return section ? static_cast<DTASection*>(section)->length3D() : 0.0;
}

double DTANetwork::getSectionCapacity(void* section)
{
    return section ? static_cast<DTASection*>(section)->getCapacity() : 0.0;
}

double DTANetwork::getTurnLength(void*, void* turning)
{
    return turning ? static_cast<DTATurning*>(turning)->length3D() : 0.0;
}

double DTANetwork::getTurnCapacity(void*, void* turning)
{
    return turning ? static_cast<DTATurning*>(turning)->getCapacity() : 0.0;
}
