#pragma once
// A project holding the network types, and a digest of a model that two reads of one project must share.

#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlMetering.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/control/GKController.h"
#include "kernel/control/GKMasterControlPlan.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/network/GKBusStop.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKMetering.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/network/GKPublicLinePlan.h"
#include "kernel/network/GKPublicLineTimeTable.h"
#include "kernel/network/GKPublicLineTimeTableSchedule.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/network/GKVMS.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/ModelDigest.h"

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

class NetworkProjectTest : public NetworkModelTest
{
protected:
    /// What a form of the project carries.
    enum Form { eBinaryForm, eXmlForm };

    void SetUp() override
    {
        NetworkModelTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        for (GKModel* other : others)
            delete other;
        others.clear();
        NetworkModelTest::TearDown();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    /// A model ready to read a project into, dropped with the fixture.
    GKModel* readerModel()
    {
        GKModel* created = createModel();
        others.append(created);
        return created;
    }

    /// Road types, a cost function, vehicle classes and lane types, and sections with every member set.
    void buildNetwork(GKModel* target)
    {
        target->initNewModel();
        target->finishRestore(GKModel::softwareVersion);
        auto* layer = dynamic_cast<GKLayer*>(target->newObject(QStringLiteral("GKLayer")));
        target->getGeoModel().add(nullptr, layer);
        const auto col = [target](const char* name) { return target->getColumn(QLatin1String(name)); };

        auto* vdf = dynamic_cast<GKFunctionCost*>(target->newObject(QStringLiteral("GKFunctionCost")));
        vdf->setName(QStringLiteral("bpr"));
        auto* urban = dynamic_cast<GKRoadType*>(target->newObject(QStringLiteral("GKRoadType")));
        urban->setName(QStringLiteral("urban"));
        urban->setDataValue(col("GKRoadType::speedAtt"), 40.0);
        urban->setFunctionalClass(3);
        urban->setAsDefault();
        auto* motorway = dynamic_cast<GKRoadType*>(target->newObject(QStringLiteral("GKRoadType")));
        motorway->setName(QStringLiteral("motorway"));
        motorway->setDataValue(col("GKRoadType::lookaheadDistanceAtt"), 1234.5);
        // A copy of the default does not write its functional class: it is set here.
        motorway->setFunctionalClass(1);

        auto* buses = dynamic_cast<GKVehicleClass*>(target->newObject(QStringLiteral("GKVehicleClass")));
        buses->setName(QStringLiteral("buses"));
        auto* taxis = dynamic_cast<GKVehicleClass*>(target->newObject(QStringLiteral("GKVehicleClass")));
        taxis->setName(QStringLiteral("taxis"));
        auto* busLane = dynamic_cast<GKLaneType*>(target->newObject(QStringLiteral("GKLaneType")));
        busLane->setName(QStringLiteral("bus lane"));
        busLane->setTypeForVehicle(taxis, GKLaneType::eReservedOptional);
        busLane->setTypeForVehicle(buses, GKLaneType::eReservedCompulsory);

        auto* main = dynamic_cast<GKSection*>(target->newObject(QStringLiteral("GKSection")));
        main->setName(QStringLiteral("main <&> \"street\""));
        main->setFromPoints(
            polyline({ GKPoint(0.1, 0.2, 0.375), GKPoint(100, 10, 2), GKPoint(250.75, -3, 4) }),
            GKBezierCurve::eSegment);
        main->setDataValue(col("GKSection::nblanesAtt"), 3);
        main->setRoadType(motorway, true);
        main->setLaneWidth(3.3f);
        main->getLane(0).setOffsets(-60.5f, 0.0f);
        main->getLane(2).setLaneType(busLane);
        main->getLane(2).setReserveLastSegment(false);
        GKSectionLaneSolid solid;
        solid.setPosition(1.0 / 7.0);
        solid.setLength(25.0);
        main->getLane(1).addSolidLine(solid);
        main->setSpeed(88.8f);
        main->setEntranceLineAngle(0.123456789);
        main->setSpeedDetailed(1, 1, 44.4f);
        main->setInherentSpeed(12.0);
        main->setDataValue(col("GKSection::leftExtraTypeAtt"), 1);
        main->setDataValue(col("GKSection::leftParkingAngleAtt"), 30.0);
        main->setCapacity(4321.0);
        main->setDataValueObject(col("GKSection::vdfAtt"), vdf);
        target->getGeoModel().add(layer, main);

        auto* side = dynamic_cast<GKSection*>(target->newObject(QStringLiteral("GKSection")));
        side->setName(QStringLiteral("side"));
        side->setFromSegment(GKPoint(300, 0, 0), GKPoint(400, 50, 0), GKBezierCurve::eCubic);
        side->setDataValue(col("GKSection::nblanesAtt"), 1);
        side->setRoadType(urban, true);
        side->setDetailLevel(eMacroscopicLevel);
        target->getGeoModel().add(layer, side);

        auto* ramp = dynamic_cast<GKSection*>(target->newObject(QStringLiteral("GKSection")));
        ramp->setName(QStringLiteral("ramp"));
        ramp->setFromSegment(GKPoint(280, -40, 0), GKPoint(400, -80, 0), GKBezierCurve::eSegment);
        ramp->setDataValue(col("GKSection::nblanesAtt"), 2);
        ramp->setRoadType(urban, true);
        target->getGeoModel().add(layer, ramp);

        auto* junction = dynamic_cast<GKNode*>(target->newObject(QStringLiteral("GKNode")));
        junction->setName(QStringLiteral("junction"));
        target->getGeoModel().add(layer, junction);
        const auto turn = [target](GKNode* node, GKSection* from, GKSection* to) {
            auto* turning = dynamic_cast<GKTurning*>(target->newObject(QStringLiteral("GKTurning")));
            turning->setOriginLanes(0, from->getNbLanes() - 1);
            turning->setDestinationLanes(0, to->getNbLanes() - 1);
            turning->setConnection(from, to);
            node->addTurning(turning, true);
            return turning;
        };
        GKTurning* onward = turn(junction, main, side);
        GKTurning* down = turn(junction, main, ramp);
        down->setOriginLanes(1, 2);
        down->setDestinationLanes(1, 1);
        down->updatePath(true);
        down->setWarningIndicator(GKTurning::eTurnOnRed);
        down->setAutoSpeed(false);
        down->setSpeed(23.5f);
        down->addStopLine(GKStopLine(3.5f, 2.25f));
        down->setYellowBoxAutoSpeed(false);
        down->setYellowBoxSpeed(12.0f);
        down->setInternalRoundaboutTurning(true);
        onward->setDataValueObject(col("GKTurning::initialFunctionAtt"), nullptr);
        junction->setPriority(down, onward, true);
        junction->setUserDefinedPriorities(true);
        junction->setYellowBox(true);
        junction->setDetailLevel(eMesoscopicLevel);
        junction->setNodeSimulationType(GKNode::eNodeSimTypeJunction);
        junction->setRoundaboutRole(junction);
        junction->updatePosition();

        auto* detector = dynamic_cast<GKDetector*>(target->newObject(QStringLiteral("GKDetector")));
        detector->setName(QStringLiteral("loop"));
        detector->setSection(main);
        detector->setLength(4.5f);
        detector->setPosition(120.25f);
        detector->setLanes(2, 1);
        detector->setDataValue(col("GKDetector::equippedAtt"), true);
        detector->setDataValue(col("GKDetector::extendedLengthAtt"), 2.5);
        target->getGeoModel().add(layer, detector);

        auto* crossing
            = dynamic_cast<GKPedestrianCrossing*>(target->newObject(QStringLiteral("GKPedestrianCrossing")));
        crossing->setName(QStringLiteral("zebra"));
        crossing->setSection(side);
        crossing->setLength(4.0f);
        crossing->setPosition(0.0f);
        crossing->adjust();
        crossing->setSafetyMarginFront(2.5f);
        crossing->setSafetyMarginBack(1.25f);
        crossing->setDataValue(
            col("GKPedestrianCrossing::directionModifiersAtt"), QStringList { "east", "west" });
        crossing->setConsiderAsYellowBox(false);
        target->getGeoModel().add(layer, crossing);
        buildCentroids(target, layer, main, ramp, junction);
        buildTransport(target, layer, main, side, ramp, junction, detector, crossing);
    }

    /// A statistics stream, a message sign, a public line with its stops, timetable and plan, a
    /// metering and a controller.
    static void buildTransport(GKModel* target, GKLayer* layer, GKSection* main, GKSection* side,
        GKSection* ramp, GKNode* junction, GKDetector* detector, GKPedestrianCrossing* crossing)
    {
        const auto col = [target](const char* name) { return target->getColumn(QLatin1String(name)); };
        auto* stream = dynamic_cast<GKStatStream*>(target->newObject(QStringLiteral("GKStatStream")));
        stream->setName(QStringLiteral("stream"));
        stream->setRoute({ main, ramp });

        auto* sign = dynamic_cast<GKVMS*>(target->newObject(QStringLiteral("GKVMS")));
        sign->setSection(main);
        sign->setLength(2.0f);
        sign->setPosition(40.0f);
        sign->setDefaultMessage(QStringLiteral("Queue <ahead>"));
        sign->setDataValue(col("GKVMS::typeAtt"), int(GKVMS::eBoomPole));
        target->getGeoModel().add(layer, sign);

        auto* stop = dynamic_cast<GKBusStop*>(target->newObject(QStringLiteral("GKBusStop")));
        stop->setName(QStringLiteral("stop"));
        stop->setSection(main);
        stop->setLength(15.0f);
        stop->setPosition(60.5f);
        stop->setLanes(2, 2);
        stop->setDataValue(col("GKBusStop::stopTypeAtt"), int(GKBusStop::eBusBay));
        stop->setDataValue(col("GKBusStop::capacityAtt"), 2u);
        target->getGeoModel().add(layer, stop);
        auto* sideStop = dynamic_cast<GKBusStop*>(target->newObject(QStringLiteral("GKBusStop")));
        sideStop->setSection(side);
        sideStop->setLength(10.0f);
        sideStop->setPosition(5.0f);
        target->getGeoModel().add(layer, sideStop);

        auto* line = dynamic_cast<GKPublicLine*>(target->newObject(QStringLiteral("GKPublicLine")));
        line->setName(QStringLiteral("line 4"));
        line->setRoute({ main, side });
        line->addStop(sideStop);
        line->addStop(stop);
        auto* timetable = dynamic_cast<GKPublicLineTimeTable*>(
            target->newObject(QStringLiteral("GKPublicLineTimeTable")));
        timetable->setName(QStringLiteral("weekdays"));
        line->addTimeTable(timetable);
        GKPublicLineTimeTableSchedule* schedule = timetable->createNewSchedule();
        schedule->setTime(QTime(6, 30));
        schedule->setDepartureType(GKPublicLineTimeTableSchedule::eFixed);
        schedule->setStopTime(stop, 20.0f, 4.0f, 1.0f / 3.0f);
        schedule->setPedestrians(stop, 1.5f, 0.5f, 2.5f, 0.75f);
        schedule->setStopTime(sideStop, 10.0f, 2.0f, 0.0f);
        GKPublicLineTimeTableDeparture departure;
        departure.setMeanTime(GKTimeDuration(6, 35, 0, 0));
        departure.setDeviationTime(GKTimeDuration(0, 0, 30, 0));
        departure.setLinkLine(line);
        departure.setLinkDelayTime(QTime(0, 1, 0));
        schedule->addDepartureTime(departure);
        timetable->addSchedule(schedule);
        auto* plan = dynamic_cast<GKPublicLinePlan*>(target->newObject(QStringLiteral("GKPublicLinePlan")));
        plan->setName(QStringLiteral("plan"));
        plan->addTimeTable(timetable);

        auto* metering = dynamic_cast<GKMetering*>(target->newObject(QStringLiteral("GKMetering")));
        metering->setSection(ramp);
        metering->setLength(1.0f);
        metering->setPosition(30.0f);
        metering->setVehFlow(2);
        metering->setDataValue(col("GKMetering::typeAtt"), int(GKMetering::eDelay));
        metering->addDownstreamDetector(detector);
        target->getGeoModel().add(layer, metering);

        auto* controller = dynamic_cast<GKController*>(target->newObject(QStringLiteral("GKController")));
        controller->setName(QStringLiteral("controller"));
        controller->setPosition(GKPoint(120.5, 30.25, 0));
        controller->setControllerType(GKController::eVSPLUS);
        controller->getParameters()->setPort(4100);
        static_cast<GKControllerParsVSPLUS*>(controller->getParameters())
            ->setParametersFile(QStringLiteral("p"));
        // Signal groups belong to their node, not to the catalog.
        target->getType(QStringLiteral("GKControlPlanSignal"))->setStoreObjectsOnModel(false);
        auto* signal
            = dynamic_cast<GKControlPlanSignal*>(target->newObject(QStringLiteral("GKControlPlanSignal")));
        junction->addSignal(signal);
        GKControllerSignalGroup* group = controller->createSignalGroup();
        group->addSignal(signal);
        group->setName(QStringLiteral("G"));
        group->setYellowTime(3.0f);
        controller->addSignalGroup(group);
        GKControllerDetector* record = controller->createDetector();
        record->setDetector(detector);
        record->addLine(line);
        record->setType(GKControllerDetector::ePT);
        controller->addDetector(record);
        GKControllerPedestrianWalk* walk = controller->createPedestrianWalk();
        walk->addPedestrianCrossing(crossing);
        walk->setSignalGroupId(4);
        controller->addPedestrianWalk(walk);
        target->getGeoModel().add(layer, controller);
        buildControl(target, layer, junction, metering);
        // Made outside the project tree, as a script makes them: a read would place them.
        target->placeObjectsOutsideFolders();
    }

    /// A control plan with the junction's timing and the metering's control, a master plan over a
    /// sub-network that runs it.
    static void buildControl(GKModel* target, GKLayer* layer, GKNode* junction, GKMetering* metering)
    {
        auto* net = dynamic_cast<GKProblemNet*>(target->newObject(QStringLiteral("GKProblemNet")));
        net->setName(QStringLiteral("centre"));
        net->setPoints(polyline({ GKPoint(-10, -100, 0), GKPoint(450, -100, 0), GKPoint(450, 100, 0) }));
        target->getGeoModel().add(layer, net);
        auto* plan = dynamic_cast<GKControlPlan*>(target->newObject(QStringLiteral("GKControlPlan")));
        plan->setName(QStringLiteral("am peak"));
        plan->setOffset(25200);
        GKControlJunction* timing = plan->createControlJunction(junction->getId());
        timing->setControlJunctionType(GKControlJunction::eFixed);
        timing->setCycle(80.0f);
        GKControlPhase* phase = timing->createPhase();
        phase->setDuration(80.0f);
        auto* delay = new GKControlDelayMetering();
        delay->setMetering(metering->getId());
        delay->setControlMeteringType(GKControlMetering::eFixed);
        delay->setMean(4.5f);
        plan->addControlMetering(metering->getId(), delay);
        auto* master
            = dynamic_cast<GKMasterControlPlan*>(target->newObject(QStringLiteral("GKMasterControlPlan")));
        master->setName(QStringLiteral("weekdays"));
        master->setProblemNet(net);
        GKScheduleMasterControlPlanItem item;
        item.setControlPlan(plan);
        item.setFrom(25200);
        item.setDuration(3600);
        master->addToSchedule(item);
    }

    /// A centroid with user percentages on connections to a section and a node in both directions.
    static void buildCentroids(
        GKModel* target, GKLayer* layer, GKSection* entry, GKSection* exit, GKNode* node)
    {
        auto* zone = dynamic_cast<GKCentroid*>(target->newObject(QStringLiteral("GKCentroid")));
        zone->setName(QStringLiteral("zone"));
        zone->setFromPosition(GKPoint(-50.25, 20.5, 1.5));
        target->getActiveCentroidConfiguration(true)->addCentroid(zone);
        zone->setConsPercentages(GKCentroid::eBothPercentages);
        zone->setUseBestEntrance(true);
        zone->setShowConnections(false);
        const auto connect = [target, zone](GKGeoObject* object,
                                 GKObjectConnection::GKObjectConnectionType type, float percentage) {
            auto* connection
                = dynamic_cast<GKCenConnection*>(target->newObject(QStringLiteral("GKCenConnection")));
            connection->setConnectionObject(object);
            connection->setConnectionType(type);
            connection->setPercentage(percentage);
            zone->addConnection(connection);
        };
        connect(entry, GKObjectConnection::eTo, 100.0f / 3.0f);
        connect(node, GKObjectConnection::eTo, 200.0f / 3.0f);
        connect(exit, GKObjectConnection::eFrom, 100.0f);
        target->getGeoModel().add(layer, zone);
    }

    /// One line per object, in id order: what every form of the project must give back.
    static QStringList digest(GKModel* target, Form form)
    {
        QStringList lines;
        QList<GKObject*> objects;
        for (const GKCatalog::ObjectMap& byId : target->getCatalog().getObjects())
            objects += byId.values();
        std::sort(
            objects.begin(), objects.end(), [](GKObject* a, GKObject* b) { return a->getId() < b->getId(); });
        for (GKObject* object : objects) {
            const QString typeName = object->getType()->getName();
            if (typeName == QLatin1String("GKViewMode") || typeName == QLatin1String("GKViewModeStyle"))
                continue;
            // A timetable's XML form does not name its line, and a timetable no line lists is dropped.
            if (form == eXmlForm && typeName == QLatin1String("GKPublicLineTimeTable"))
                continue;
            QStringList parts { QString::number(object->getId()), typeName, object->getName() };
            for (GKColumn* column : object->getType()->getColumns(GKType::eSearchInSuperTypes, false)) {
                if (column->getStoreType() != GKColumn::eExternal)
                    continue;
                if (column->getColumnType() == GKColumn::Object) {
                    // No object, whether or not the object keeps a row of values.
                    parts << column->getName() + QLatin1Char('=') + id(object->getDataValueObject(column));
                    continue;
                }
                bool owned = false;
                QVariant* value = object->getDataValue(column, &owned);
                parts << column->getName() + QLatin1Char('=') + (value ? value->toString() : QString());
                if (owned)
                    delete value;
            }
            describe(object, form, parts);
            lines << parts.join(QLatin1Char('|'));
        }
        return lines;
    }

    static QString id(const GKObject* object)
    {
        return object ? QString::number(object->getId()) : QStringLiteral("-");
    }
    static QString number(double value) { return QString::number(value, 'g', 17); }

    static void describe(GKObject* object, Form form, QStringList& parts)
    {
        if (auto* polyline = dynamic_cast<GKPolyline*>(object)) {
            for (const GKPoint& point : polyline->getPoints())
                parts << number(point.x) + QLatin1Char(',') + number(point.y) + QLatin1Char(',')
                        + number(point.z);
        }
        if (auto* laneType = dynamic_cast<GKLaneType*>(object)) {
            // The lane type's classes travel in the binary form only.
            if (form == eBinaryForm) {
                for (const auto& entry : laneType->getTypesForVehicles())
                    parts << id(entry.first) + QLatin1Char(':') + QString::number(entry.second);
            }
        }
        if (auto* road = dynamic_cast<GKRoadType*>(object))
            parts << QStringLiteral("default %1 class %2")
                         .arg(road->isDefault())
                         .arg(road->getFunctionalClass());
        if (auto* section = dynamic_cast<GKSection*>(object))
            describeSection(section, form, parts);
        if (auto* node = dynamic_cast<GKNode*>(object))
            describeNode(node, form, parts);
        if (auto* turning = dynamic_cast<GKTurning*>(object))
            describeTurning(turning, form, parts);
        if (auto* centroid = dynamic_cast<GKCentroid*>(object))
            describeCentroid(centroid, form, parts);
        if (auto* placed = dynamic_cast<GKSectionObject*>(object))
            parts << QStringLiteral("on %1 lanes %2 %3 at %4 length %5")
                         .arg(id(placed->getSection()))
                         .arg(placed->getFromLane())
                         .arg(placed->getToLane())
                         .arg(number(placed->getPosition()), number(placed->getLength()));
        describeTransport(object, form, parts);
        if (auto* crossing = dynamic_cast<GKPedestrianCrossing*>(object)) {
            parts << QStringLiteral("front %1").arg(number(crossing->getSafetyMarginFront()));
            if (form == eBinaryForm)
                parts << QStringLiteral("back %1 modifiers %2")
                             .arg(number(crossing->getSafetyMarginBack()),
                                 crossing->getDirectionModifiers().join(','));
        }
    }

    static QString ids(const QVector<GKObject*>& objects)
    {
        QStringList list;
        for (const GKObject* object : objects)
            list << id(object);
        return list.join(QLatin1Char(','));
    }
    template <typename T> static QVector<GKObject*> objects(const QVector<T*>& list)
    {
        QVector<GKObject*> result;
        for (T* object : list)
            result << const_cast<GKObject*>(static_cast<const GKObject*>(object));
        return result;
    }

    /// Routes, lines, timetables, plans, meterings and controllers: their XML forms carry none of this but
    /// the metering's platoon size and the controller's position.
    static void describeTransport(GKObject* object, Form form, QStringList& parts)
    {
        if (auto* metering = dynamic_cast<GKMetering*>(object)) {
            parts << QStringLiteral("platoon %1").arg(metering->getVehFlow());
            if (form == eBinaryForm)
                parts << QStringLiteral("ramp %1 downstream %2")
                             .arg(ids(objects(metering->getRampDetectors().values().toVector())),
                                 ids(objects(metering->getDownstreamDetectors().values().toVector())));
        }
        if (auto* controller = dynamic_cast<GKController*>(object)) {
            parts << QStringLiteral("at %1 %2")
                         .arg(number(controller->getPosition().x), number(controller->getPosition().y));
            if (form == eBinaryForm)
                describeController(controller, parts);
        }
        if (form != eBinaryForm)
            return;
        if (auto* plan = dynamic_cast<GKControlPlan*>(object)) {
            for (auto it = plan->getControlJunctions().constBegin();
                 it != plan->getControlJunctions().constEnd(); ++it)
                parts << QStringLiteral("timing %1 type %2 cycle %3 phases %4")
                             .arg(it.key())
                             .arg(it.value()->getControlJunctionType())
                             .arg(number(it.value()->getCycle()))
                             .arg(it.value()->getPhases().size());
            for (auto it = plan->getControlMeterings().constBegin();
                 it != plan->getControlMeterings().constEnd(); ++it) {
                auto* delay = dynamic_cast<const GKControlDelayMetering*>(it.value());
                parts << QStringLiteral("metering %1 control %2 mean %3")
                             .arg(it.key())
                             .arg(it.value()->getControlMeteringType())
                             .arg(delay ? number(delay->getMean()) : QStringLiteral("-"));
            }
        }
        if (auto* master = dynamic_cast<GKMasterControlPlan*>(object)) {
            parts << QStringLiteral("net ") + id(master->getProblemNet());
            for (const GKScheduleMasterControlPlanItem& item : master->getSchedule())
                parts << QStringLiteral("runs %1 from %2 for %3")
                             .arg(id(item.getControlPlan()))
                             .arg(item.getFrom())
                             .arg(item.getDuration());
        }
        if (auto* route = dynamic_cast<GKRoute*>(object))
            parts << QStringLiteral("sections ") + ids(objects(route->getRoute()));
        if (auto* line = dynamic_cast<GKPublicLine*>(object))
            parts << QStringLiteral("stops %1 timetables %2")
                         .arg(ids(objects(line->getStops())), ids(objects(line->getTimeTables())));
        if (auto* plan = dynamic_cast<GKPublicLinePlan*>(object))
            parts << QStringLiteral("timetables ") + ids(objects(plan->getTimeTables()));
        if (auto* timetable = dynamic_cast<GKPublicLineTimeTable*>(object)) {
            parts << QStringLiteral("line ") + id(timetable->getPublicLine());
            for (const GKPublicLineTimeTableSchedule* schedule : timetable->getSchedules()) {
                parts << QStringLiteral("schedule %1 type %2")
                             .arg(schedule->getTime().toString(),
                                 QString::number(schedule->getDepartureType()));
                QList<GKBusStop*> stops = schedule->getStopTimes().keys();
                std::sort(stops.begin(), stops.end(),
                    [](const GKBusStop* a, const GKBusStop* b) { return a->getId() < b->getId(); });
                for (GKBusStop* stop : stops) {
                    const GKPublicLineTimeTableScheduleStopTime r = schedule->getStopTime(stop);
                    parts << QStringLiteral("at %1: %2 %3 %4 %5 %6 %7 %8")
                                 .arg(id(stop), number(r.mean), number(r.deviation), number(r.offset),
                                     number(r.alightingMean), number(r.alightingDeviation),
                                     number(r.boardingMean), number(r.boardingDeviation));
                }
                for (const GKPublicLineTimeTableDeparture& d : schedule->getDepartureTimes())
                    parts << QStringLiteral("departs %1 %2 %3 %4 %5")
                                 .arg(d.getMeanTime().toString(true), d.getDeviationTime().toString(true),
                                     id(d.getVehicle()), id(d.getLinkLine()),
                                     d.getLinkDelayTime().toString());
            }
        }
    }

    static void describeController(GKController* controller, QStringList& parts)
    {
        const GKControllerPars* pars = controller->getParameters();
        parts << QStringLiteral("type %1 pars %2 %3 %4 show %5")
                     .arg(controller->getControllerType())
                     .arg(pars->getIntersectionId())
                     .arg(pars->getPort())
                     .arg(pars->getDebug())
                     .arg(controller->getShowConnections());
        if (auto* vsplus = dynamic_cast<const GKControllerParsVSPLUS*>(pars))
            parts << QStringLiteral("vsplus %1 %2 %3 %4")
                         .arg(vsplus->getCentral())
                         .arg(vsplus->getProgramId())
                         .arg(vsplus->getInformationFile(), vsplus->getParametersFile());
        for (const GKControllerSignalGroup* group : controller->getSignalGroups())
            parts << QStringLiteral("group %1 %2 %3 %4 %5 signals %6")
                         .arg(group->getId())
                         .arg(group->getName(), number(group->getYellowTime()))
                         .arg(group->getSecondary())
                         .arg(group->getInitialState())
                         .arg(group->getSignals().size());
        for (const GKControllerDetector* record : controller->getDetectors())
            parts << QStringLiteral("detector %1 %2 %3 lines %4")
                         .arg(record->getId())
                         .arg(id(record->getDetector()))
                         .arg(record->getType())
                         .arg(ids(objects(record->getLines())));
        for (const GKControllerPedestrianWalk* walk : controller->getPedestrianWalks())
            parts << QStringLiteral("walk %1 %2 crossings %3")
                         .arg(walk->getId())
                         .arg(walk->getSignalGroupId())
                         .arg(ids(objects(walk->getPedestrianCrossings())));
    }

    static void describeSection(GKSection* section, Form form, QStringList& parts)
    {
        parts << id(section->getRoadType()) << number(section->getLaneWidth()) << number(section->getSpeed())
              << QString::number(section->getDetailLevel()) << number(section->getEntranceLineAngle())
              << number(section->getExitLineAngle());
        for (const GKSectionLane& lane : section->getLanes()) {
            QString text = QStringLiteral("lane %1 %2 %3 %4")
                               .arg(number(lane.getInitialOffset()), number(lane.getFinalOffset()))
                               .arg(lane.getFlowDirection())
                               .arg(id(lane.getLaneType()));
            // The XML lane carries no reserve flags.
            if (form == eBinaryForm)
                text += QStringLiteral(" %1 %2")
                            .arg(lane.getReserveFirstSegment(nullptr))
                            .arg(lane.getReserveLastSegment(nullptr));
            for (const GKSectionLaneSolid& solid : lane.getSolidLines())
                text += QStringLiteral(" solid %1 %2 %3")
                            .arg(number(solid.getPosition()), number(solid.getLength()))
                            .arg(solid.getLineType());
            parts << text;
        }
        if (form == eXmlForm)
            return;
        if (const QVector<GKSectionSpeedDetailed>* speeds = section->getAllSpeedDetailed()) {
            for (const GKSectionSpeedDetailed& entry : *speeds)
                parts << QStringLiteral("speed %1 %2 %3")
                             .arg(entry.segment)
                             .arg(entry.lane)
                             .arg(number(entry.speed));
        }
        parts << QStringLiteral("heights %1 inherent %2")
                     .arg(section->getAutoIntermediateHeight())
                     .arg(number(section->getInherentSpeed()));
        // What a strip keeps depends on its kind: none, a parking (all three) or a shoulder (its width).
        for (bool right : { true, false }) {
            const GKSection::GKSectionExtraType type
                = right ? section->getRightExtraType() : section->getLeftExtraType();
            QString text = QStringLiteral("extra %1").arg(type);
            if (type != GKSection::eExtraNone)
                text += QLatin1Char(' ')
                    + number(right ? section->getRightExtraWidth() : section->getLeftExtraWidth());
            if (type == GKSection::eExtraParking)
                text += QLatin1Char(' ')
                    + number(right ? section->getRightParkingSize() : section->getLeftParkingSize())
                    + QLatin1Char(' ')
                    + number(right ? section->getRightParkingAngle() : section->getLeftParkingAngle());
            parts << text;
        }
    }

    static void describeCentroid(GKCentroid* centroid, Form form, QStringList& parts)
    {
        parts << QStringLiteral("centroid type %1 consider %2 flags %3 %4 %5 in %6")
                     .arg(centroid->getCentroidType())
                     .arg(centroid->getConsPercentages())
                     .arg(centroid->isActive())
                     .arg(centroid->useInMatrix())
                     .arg(centroid->getUseBestEntrance())
                     .arg(id(centroid->getCentroidConfiguration()));
        // Only the binary form carries this.
        if (form == eBinaryForm)
            parts << QStringLiteral("show %1").arg(centroid->getShowConnections());
        if (const QVector<GKObjectConnection*>* connections = centroid->getConnections()) {
            for (GKObjectConnection* connection : *connections) {
                auto* link = dynamic_cast<GKCenConnection*>(connection);
                parts << QStringLiteral("connection %1 %2 %3")
                             .arg(id(connection->getConnectionObject()))
                             .arg(connection->getConnectionType())
                             .arg(link ? number(link->getPercentage()) : QStringLiteral("-"));
            }
        }
    }

    static void describeNode(GKNode* node, Form form, QStringList& parts)
    {
        parts << QStringLiteral("position %1 %2")
                     .arg(number(node->getPosition().x), number(node->getPosition().y));
        for (GKTurning* turning : node->getTurnings())
            parts << QStringLiteral("turn ") + id(turning);
        for (const auto& entry : node->getAllPriorities())
            parts << QStringLiteral("gives %1 to %2").arg(id(entry.first.first), id(entry.first.second));
        parts << QStringLiteral("yellow %1 level %2").arg(node->isYellowBox()).arg(node->getDetailLevel());
        // Only the binary form carries these.
        if (form == eBinaryForm)
            parts << QStringLiteral("priorities %1 type %2 role %3")
                         .arg(node->userDefinedPriorities())
                         .arg(node->getNodeSimulationType())
                         .arg(id(node->getRoundaboutRole()));
    }

    static void describeTurning(GKTurning* turning, Form form, QStringList& parts)
    {
        parts << id(turning->getNode()) << id(turning->getOrigin()) << id(turning->getDestination())
              << QStringLiteral("lanes %1 %2 %3 %4")
                     .arg(turning->getOriginFromLane())
                     .arg(turning->getOriginToLane())
                     .arg(turning->getDestinationFromLane())
                     .arg(turning->getDestinationToLane())
              << QStringLiteral("warning %1 speed %2 auto %3")
                     .arg(turning->getWarningIndicator())
                     .arg(number(turning->getSpeed()))
                     .arg(turning->isAutoSpeed());
        if (form == eXmlForm)
            return;
        parts << QStringLiteral("yellow %1 %2 roundabout %3")
                     .arg(number(turning->getYellowBoxSpeed()))
                     .arg(turning->isYellowBoxAutoSpeed())
                     .arg(turning->isInternalRoundaboutTurning());
        for (const GKStopLine& line : turning->getStopLines())
            parts << QStringLiteral("stop %1 %2").arg(number(line.getPosition()), number(line.getLength()));
    }

    /// Lines that differ, for a readable failure.
    static QString difference(const QStringList& expected, const QStringList& actual)
    {
        return digestDifferences(expected, actual).join(QLatin1Char('\n'));
    }

    QTemporaryDir folder;
    QVector<GKModel*> others;
};
