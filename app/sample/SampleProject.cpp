#include "app/sample/SampleProject.h"

#include "gui/mainwindow/GGui.h"
#include "gui/plugin/GGuiPlugin.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKStopLine.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/storage/GKModelStorer.h"

#include <QColor>
#include <QDateTime>
#include <QTime>

namespace {
// Arms of the crossroads: length and lanes of the inbound and outbound sections.
constexpr double armLength = 180.0;
constexpr double junctionHalfSize = 15.0;
constexpr double carriageOffset = 5.0;

template <typename T> T* create(GKModel* model, const char* type)
{
    return dynamic_cast<T*>(model->newObject(QString::fromLatin1(type)));
}

GKPoints points(std::initializer_list<GKPoint> list)
{
    GKPoints result;
    for (const GKPoint& point : list)
        result.append(point);
    return result;
}

GKSection* section(
    GKModel* model, GKLayer* layer, const QString& name, const GKPoint& from, const GKPoint& to, int lanes)
{
    auto* made = create<GKSection>(model, "GKSection");
    if (!made)
        return nullptr;
    made->setName(name);
    made->setFromPoints(points({ from, to }), GKBezierCurve::eSegment);
    made->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), lanes);
    made->setLaneWidth(3.5f);
    model->getGeoModel().add(layer, made);
    return made;
}

GKLayer* layer(GKModel* model, const QString& name, const QString& internalName, unsigned int level)
{
    GKGeoModel& geo = model->getGeoModel();
    GKLayer* found = internalName.isEmpty() ? nullptr : geo.findLayer(internalName);
    if (!found) {
        found = create<GKLayer>(model, "GKLayer");
        if (!found)
            return nullptr;
        found->setInternalName(internalName);
        geo.add(nullptr, found);
    }
    found->setName(name);
    found->setLevel(level);
    return found;
}
/// A view mode that colours the sections by their number of lanes: two blue, three orange.
void addLanesMode(GKModel* model)
{
    GKColumn* lanes = model->getColumn(QStringLiteral("GKSection::nblanesAtt"));
    auto* style = create<GKViewModeStyle>(model, "GKViewModeStyle");
    auto* mode = create<GKViewMode>(model, "GKViewMode");
    if (!lanes || !style || !mode)
        return;
    style->setName(QObject::tr("Lanes"));
    style->setColumn(model->getType(QStringLiteral("GKSection")), lanes);
    style->setStyleType(GKViewModeStyle::eColor);
    const struct
    {
        float lanes;
        QColor colour;
        const char* label;
    } ranges[] = { { 2, QColor(30, 110, 220), "Two lanes" }, { 3, QColor(240, 140, 30), "Three lanes" } };
    for (const auto& range : ranges) {
        GKViewModeStyleRange* made = style->addRange(range.lanes, false);
        made->setColor(range.colour);
        made->setLabel(QObject::tr(range.label));
    }
    mode->setName(QObject::tr("Lanes"));
    mode->addStyle(style);
    model->getGeoModel().addStyle(style);
    model->getGeoModel().addMode(mode);
}
} // namespace

void buildSampleNetwork(GKModel* model)
{
    GKLayer* network = layer(model, QObject::tr("Network"), QStringLiteral("Default_VEMORA"), 100);
    GKLayer* background = layer(model, QObject::tr("Background"), QStringLiteral("Background"), 50);
    model->getGeoModel().setActiveLayer(network);

    // Each arm: an inbound section toward the junction and an outbound one away from it, side by side.
    struct Arm
    {
        const char* name;
        double dx;
        double dy;
        int lanes;
    };
    const Arm arms[]
        = { { "East", 1, 0, 3 }, { "North", 0, 1, 2 }, { "West", -1, 0, 3 }, { "South", 0, -1, 2 } };
    QVector<GKSection*> inbound;
    QVector<GKSection*> outbound;
    for (const Arm& arm : arms) {
        // The right-hand side of a traveller heading into the junction.
        const double sx = arm.dy * carriageOffset;
        const double sy = -arm.dx * carriageOffset;
        const GKPoint far(
            arm.dx * (junctionHalfSize + armLength), arm.dy * (junctionHalfSize + armLength), 0);
        const GKPoint near(arm.dx * junctionHalfSize, arm.dy * junctionHalfSize, 0);
        inbound.append(section(model, network, QStringLiteral("%1 in").arg(QLatin1String(arm.name)),
            GKPoint(far.x - sx, far.y - sy, 0), GKPoint(near.x - sx, near.y - sy, 0), arm.lanes));
        outbound.append(section(model, network, QStringLiteral("%1 out").arg(QLatin1String(arm.name)),
            GKPoint(near.x + sx, near.y + sy, 0), GKPoint(far.x + sx, far.y + sy, 0), arm.lanes));
    }

    // The western approach's kerb lane (the last lane) is a bus lane.
    auto* buses = create<GKVehicleClass>(model, "GKVehicleClass");
    auto* busLane = create<GKLaneType>(model, "GKLaneType");
    GKSection* westIn = inbound.value(2);
    if (buses && busLane && westIn && westIn->getNbLanes() > 0) {
        buses->setName(QObject::tr("Public transport"));
        busLane->setName(QObject::tr("Bus lane"));
        busLane->setTypeForVehicle(buses, GKLaneType::eReservedOptional);
        westIn->getLane(westIn->getNbLanes() - 1).setLaneType(busLane);
    }

    auto* node = create<GKNode>(model, "GKNode");
    if (node) {
        node->setName(QStringLiteral("Crossroads"));
        model->getGeoModel().add(network, node);
        for (int from = 0; from < inbound.size(); ++from) {
            for (int to = 0; to < outbound.size(); ++to) {
                if (from == to || !inbound[from] || !outbound[to])
                    continue;
                auto* turning = create<GKTurning>(model, "GKTurning");
                if (!turning)
                    continue;
                turning->setOriginLanes(0, inbound[from]->getNbLanes() - 1);
                turning->setDestinationLanes(0, outbound[to]->getNbLanes() - 1);
                turning->setConnection(inbound[from], outbound[to]);
                node->addTurning(turning, true);
                // Arms run counter-clockwise: the arm three steps on is the left turn, which waits
                // for the oncoming traffic halfway across.
                if (to == (from + 3) % int(outbound.size()))
                    turning->addStopLine(GKStopLine(float(turning->getPoints().length2D() / 2), 0.0f));
            }
        }
    }

    // A zone beyond each arm's end: trips leave it on the inbound section and reach it from the
    // outbound one. All of them belong to the model's active centroid configuration.
    GKCentroidConfiguration* zones = model->getActiveCentroidConfiguration(true);
    for (int k = 0; zones && k < inbound.size(); ++k) {
        auto* zone = create<GKCentroid>(model, "GKCentroid");
        if (!zone || !inbound[k] || !outbound[k])
            continue;
        zone->setName(QStringLiteral("%1 zone").arg(QLatin1String(arms[k].name)));
        const double reach = junctionHalfSize + armLength + 25;
        zone->setFromPosition(GKPoint(arms[k].dx * reach, arms[k].dy * reach, 0));
        zones->addCentroid(zone);
        const auto connect
            = [model, zone](GKSection* object, GKObjectConnection::GKObjectConnectionType type) {
                  auto* connection = create<GKCenConnection>(model, "GKCenConnection");
                  if (!connection)
                      return;
                  connection->setConnectionObject(object);
                  connection->setConnectionType(type);
                  zone->addConnection(connection);
              };
        connect(inbound[k], GKObjectConnection::eTo);
        connect(outbound[k], GKObjectConnection::eFrom);
        model->getGeoModel().add(network, zone);
    }

    // A detector across the eastern approach, 50 m before the junction: the scenario's detection
    // needs one to measure anything.
    GKSection* eastIn = inbound.value(0);
    auto* detector = eastIn ? create<GKDetector>(model, "GKDetector") : nullptr;
    if (detector) {
        detector->setName(QStringLiteral("East detector"));
        detector->setSection(eastIn);
        detector->setPosition(float(armLength - 50.0));
        detector->setLength(4.5f);
        detector->setLanes(0, eastIn->getNbLanes() - 1);
        model->getGeoModel().add(network, detector);
    }

    if (auto* park = create<GKPolygon>(model, "GKPolygon")) {
        park->setName(QStringLiteral("Park"));
        park->setPoints(
            points({ GKPoint(40, 40, 0), GKPoint(150, 40, 0), GKPoint(150, 140, 0), GKPoint(40, 140, 0) }));
        park->setPenColor(QColor(40, 110, 40));
        park->setBrushColor(QColor(150, 210, 140));
        park->setBrushStyle(Qt::SolidPattern);
        model->getGeoModel().add(network, park);
    }
    if (auto* river = create<GKPolyline>(model, "GKPolyline")) {
        river->setName(QStringLiteral("River"));
        river->setPoints(points({ GKPoint(-200, 120, 0), GKPoint(-90, 170, 0), GKPoint(20, 175, 0),
            GKPoint(120, 210, 0), GKPoint(200, 190, 0) }));
        river->setPenColor(QColor(40, 90, 200));
        river->setPenSize(3);
        model->getGeoModel().add(background, river);
    }
    addLanesMode(model);
}

void buildSampleRun(GKModel* model)
{
    GKCentroidConfiguration* zones = model->getActiveCentroidConfiguration(false);
    QVector<GKCentroid*> centroids;
    for (const char* name : { "East", "North", "West", "South" })
        centroids.append(dynamic_cast<GKCentroid*>(
            model->getCatalog().find(QStringLiteral("%1 zone").arg(QLatin1String(name)),
                model->getType(QStringLiteral("GKCentroid")))));
    auto* car = create<GKVehicle>(model, "GKVehicle");
    auto* matrix = create<GKODMatrix>(model, "GKODMatrix");
    auto* demand = create<GKTrafficDemand>(model, "GKTrafficDemand");
    auto* scenario = create<GKScenario>(model, "GKScenario");
    auto* experiment = create<GKExperiment>(model, "GKExperiment");
    auto* replication = create<GKReplication>(model, "GKReplication");
    if (!zones || centroids.contains(nullptr) || !car || !matrix || !demand || !scenario || !experiment
        || !replication)
        return;

    // An hour of the morning peak from 08:00: the three-lane east-west road carries most trips, the
    // two-lane north-south road fewer; every zone sends some trips to every other one. The
    // crossroads has no signals and no major road, so its 1,170 trips stay well within what it
    // carries: with twice as many its crossing streams keep locking each other up.
    car->setName(QObject::tr("Car"));
    matrix->setName(QObject::tr("Cars 08:00"));
    matrix->setCentroidConfiguration(zones);
    matrix->setVehicle(car);
    matrix->setFrom(QTime(8, 0));
    matrix->setDuration(GKTimeDuration(1, 0, 0, 0));
    // Rows and columns in arm order: East, North, West, South (trips per hour).
    const double trips[4][4]
        = { { 0, 30, 300, 40 }, { 30, 0, 35, 150 }, { 300, 40, 0, 30 }, { 35, 150, 30, 0 } };
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to)
            if (from != to)
                matrix->setTrips(centroids[from], centroids[to], trips[from][to]);
    demand->setName(QObject::tr("Morning peak"));
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(matrix);
    entry.setFrom(8 * 3600);
    entry.setDuration(3600);
    demand->addToSchedule(entry);

    // Statistics every ten minutes, with deviations and per vehicle type; detection every five.
    scenario->setName(QObject::tr("Morning peak"));
    scenario->setDemand(demand);
    GKScenarioInputData& output = scenario->getInputData();
    output.setActivateStatistics(true);
    output.setStatisticalInterval(GKTimeDuration(0, 10, 0, 0));
    output.setSystemStatistics(true);
    output.setSectionsStatistics(true);
    output.setAllSectStatistics(true);
    output.setTurnsStatistics(true);
    output.setSectionLanesStatistics(true);
    output.setVehTypeStatistics(true);
    output.setDeviationStatistics(true);
    output.setActivateDetection(true);
    output.setDetectionInterval(GKTimeDuration(0, 5, 0, 0));
    // Both are stored in the automatic SQLite database beside the project.
    output.setStoreStatistics(true);
    output.setStoreDetection(true);
    GKDataBaseInfo results;
    results.setDriverName(QStringLiteral("QSQLITE"));
    results.setAutomatic(true);
    output.setDB(results);

    experiment->setName(QObject::tr("Micro, one pass"));
    experiment->setSimulatorEngine(GKExperiment::eMicro);
    experiment->setEngineMode(GKExperiment::eDTA);
    scenario->addExperiment(experiment);

    replication->setName(QObject::tr("Replication 1"));
    replication->setRandomSeed(560);
    experiment->addReplication(replication);
}

bool writeSampleProject(const QString& fileName, QString* error)
{
    auto* model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
    if (!model) {
        if (error)
            *error = QStringLiteral("the kernel made no model");
        return false;
    }
    model->initNewModel();
    buildSampleNetwork(model);
    buildSampleRun(model);
    // The objects above are made outside any folder, as a script makes them: the project tree gets
    // them as a read does.
    model->placeObjectsOutsideFolders();
    model->getGeoModel().recalculateWorld(GKPoint(10, 10, 0));

    // One 2D view fitted to the network, stored as the windows store themselves.
    const GKBBox box = model->getGeoModel().getBBox();
    G2DViewTransform fit;
    fit.setScreenSize(900, 640);
    const double zoom = fit.zoomToFit(box) * 1.1;
    const QDateTime now = QDateTime::currentDateTime();
    GKContext time;
    time.setTime(now, now, now, 0);
    G2DViewWindow::StoredState window;
    window.place = QRect(0, 0, 900, 640);
    const QString state = GGui::composeState(
        { G2DViewWindow::storeText(window, G2DView::storeText(box.center(), zoom, time)) }, QString(),
        QString(), true, true, true);

    GGuiPlugin plugin;
    GKModelStorer storer;
    storer.setModel(model, { { QStringLiteral("GGuiPlugin"), plugin.store(model) } });
    const bool written = storer.store(fileName, false, state);
    if (!written && error)
        *error = QStringLiteral("the project could not be written");
    model->destroy(nullptr);
    delete model;
    return written;
}
