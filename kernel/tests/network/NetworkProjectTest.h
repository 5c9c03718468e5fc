#pragma once
// A project holding the network types, and a digest of a model that two reads of one project must share.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/tests/network/NetworkTestSupport.h"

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
        if (auto* crossing = dynamic_cast<GKPedestrianCrossing*>(object)) {
            parts << QStringLiteral("front %1").arg(number(crossing->getSafetyMarginFront()));
            if (form == eBinaryForm)
                parts << QStringLiteral("back %1 modifiers %2")
                             .arg(number(crossing->getSafetyMarginBack()),
                                 crossing->getDirectionModifiers().join(','));
        }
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
        QStringList out;
        for (const QString& line : expected) {
            if (!actual.contains(line))
                out << QStringLiteral("- ") + line;
        }
        for (const QString& line : actual) {
            if (!expected.contains(line))
                out << QStringLiteral("+ ") + line;
        }
        return out.join(QLatin1Char('\n'));
    }

    QTemporaryDir folder;
    QVector<GKModel*> others;
};
