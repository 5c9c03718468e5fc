// Simulated vehicles as model objects, and their mirroring of hand-made kernel vehicle records by a
// small run driver.
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/enti.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "plugins/micro/tests/SimRunDriver.h"
#include "plugins/micro/vehicles/GKSimPTVehicle.h"
#include "plugins/micro/vehicles/GKSimVehicle.h"
#include "plugins/micro/vehicles/GKSimVehicleActionMenu.h"
#include "plugins/micro/vehicles/GKSimVehicleDelCmd.h"
#include "plugins/micro/vehicles/GVemoraRunVehicles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <thread>

namespace {

/// A kernel vehicle record of an identifier and a vehicle-type position, everything else zero.
veh kernelRecord(int id, int type)
{
    veh record {};
    record.idVeh = id;
    record.type = static_cast<std::int16_t>(type);
    return record;
}

class SimVehicleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = newModel();
        ASSERT_NE(model, nullptr);
        run.model = model;
        run.replication = dynamic_cast<GKReplication*>(model->newObject(QStringLiteral("GKReplication")));
        YXKModel* kernel = YXKModel::getModel();
        savedStep = kernel->simulationStep;
        kernel->simulationStep = 0.5;
    }

    void TearDown() override
    {
        run.removeAllSimVehiclesAndTrafficLights();
        YXKModel* kernel = YXKModel::getModel();
        kernel->simulationStep = savedStep;
        kernel->DeleteSimulationState();
        kernel->vehicleQueues.clear();
        dropModel(model);
    }

    GKModel* newModel()
    {
        auto* made
            = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
        if (!made)
            return nullptr;
        made->initNewModel();
        module.initModel(made);
        return made;
    }

    static void dropModel(GKModel* dropped)
    {
        dropped->destroy(nullptr);
        delete dropped;
    }

    GKSimVehicle* vehicle(const char* type = "GKSimVehicle", GKModel* in = nullptr)
    {
        auto* made = dynamic_cast<GKSimVehicle*>(
            GKSystem::newObject(QLatin1String(type), in ? in : model, -2, true));
        if (made)
            made->setSimulator(&run);
        return made;
    }

    GKColumn* column(const char* name) const { return model->getColumn(QLatin1String(name)); }

    GTulvexModule module;
    GKModel* model = nullptr;
    RunDriver run;
    double savedStep = 0.0;
};

TEST_F(SimVehicleTest, TheTypesDeclareTheirColumnsFixedAndInternal)
{
    struct Row
    {
        const char* name;
        const char* user;
        GKColumn::Type type;
        bool dynamic;
        GKColumn::GKColumnConversion conversion;
    };
    const Row rows[] = {
        { "GKSimVehicle::vehicleTypeAtt", "Vehicle Type", GKColumn::String, false, GKColumn::eNoConversion },
        { "GKSimVehicle::originCentroidAtt", "Origin", GKColumn::Object, false, GKColumn::eNoConversion },
        { "GKSimVehicle::speedAtt", "Speed", GKColumn::Double, true, GKColumn::eSpeedConversion },
        { "GKSimVehicle::accelerationAtt", "Acceleration", GKColumn::Double, true,
            GKColumn::eAccelerationConversion },
        { "GKSimVehicle::lostAtt", "Lost", GKColumn::Bool, true, GKColumn::eNoConversion },
        { "GKSimVehicle::publicTransportAtt", "Public Transport", GKColumn::Bool, false,
            GKColumn::eNoConversion },
        { "GKSimVehicle::vemoraIdAtt", "Vemora ID", GKColumn::Int, true, GKColumn::eNoConversion },
        { "GKSimVehicle::widthAtt", "Width", GKColumn::Double, true, GKColumn::eLengthConversion },
        { "GKSimVehicle::pathTypeAtt", "Path Type", GKColumn::Enum, true, GKColumn::eNoConversion },
        { "GKSimVehicle::firstLostWhereAtt", "First Turning Lost Location", GKColumn::Object, false,
            GKColumn::eNoConversion },
        { "GKSimPTVehicle::ptLineAtt", "PT Line", GKColumn::Object, false, GKColumn::eNoConversion },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GKColumn* found = column(row.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getExternalName(), QLatin1String(row.user));
        EXPECT_EQ(found->getColumnType(), row.type);
        EXPECT_EQ(found->getStoreType(), GKColumn::eInternal);
        EXPECT_EQ(found->isDynamic(), row.dynamic);
        EXPECT_FALSE(found->isEditable());
        EXPECT_EQ(found->getConversion(), row.conversion);
    }
    const GKType* own = model->getType(QStringLiteral("GKSimVehicle"));
    EXPECT_EQ(own->getColumns(GKType::eOnlyThisType, false).size(), 23);
    EXPECT_EQ(column("GKSimVehicle::pathTypeAtt")->getEnumString(3), "Public Transport Route");
    EXPECT_EQ(
        column("GKSimPTVehicle::ptLineAtt")->getObjectType(), model->getType(QStringLiteral("GKPublicLine")));

    // An incident is a plain simulated vehicle of the artificial type.
    GKSimVehicle* incident = vehicle("GKSimIncident");
    ASSERT_NE(incident, nullptr);
    EXPECT_EQ(incident->getType()->getName(), "GKSimIncident");
    EXPECT_NE(dynamic_cast<GKSimPTVehicle*>(vehicle("GKSimPTVehicle")), nullptr);
}

TEST_F(SimVehicleTest, ValuesAreReadFromTheKernelVehicleEveryTime)
{
    centroide origin;
    origin.id = 41;
    centroide destination;
    destination.id = 42;
    auto* od = new VehODInf();
    od->origin = &origin;
    od->destination = &destination;
    double history[1] = { 9.0 };
    veh record = kernelRecord(1234, 1);
    record.speed = 10.0;
    record.speedHistory = history;
    record.totalDistance = 250.5;
    record.systemEntranceTime = 30.0;
    record.reactionTime = 0.8;
    record.reactionTimeAtStop = 1.2;
    record.reactionTimeAtTrafficLight = 1.6;
    record.length = 4.5;
    record.width = 1.9;
    record.flags = veh::eTracked;
    record.extraInf = od;

    GKSimVehicle* v = vehicle();
    ASSERT_NE(v, nullptr);
    // Before the kernel vehicle is set every value is neutral.
    EXPECT_EQ(v->getDataValueInt(column("GKSimVehicle::vemoraIdAtt")), 0);
    EXPECT_DOUBLE_EQ(v->getDataValueDouble(column("GKSimVehicle::speedAtt")), 0.0);
    v->setVemoraVehicle(&record);

    struct DoubleRow
    {
        const char* name;
        double expected;
    };
    const DoubleRow doubles[] = {
        { "GKSimVehicle::speedAtt", 10.0 * 3.5999999046325684 },
        { "GKSimVehicle::accelerationAtt", (10.0 - 9.0) / 0.5 },
        { "GKSimVehicle::distanceAtt", 250.5 },
        { "GKSimVehicle::systemTimeAtt", 30.0 },
        { "GKSimVehicle::reactionTimeAtt", 0.8 },
        { "GKSimVehicle::reactionTimeAtStopAtt", 1.2 },
        { "GKSimVehicle::reactionTimeAtTrafficLightAtt", 1.6 },
        { "GKSimVehicle::lengthAtt", 4.5 },
        { "GKSimVehicle::widthAtt", 1.9 },
    };
    for (const DoubleRow& row : doubles) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(v->getDataValueDouble(column(row.name)), row.expected);
    }
    EXPECT_EQ(v->getDataValueInt(column("GKSimVehicle::vemoraIdAtt")), 1234);
    EXPECT_EQ(v->getDataValueInt(column("GKSimVehicle::originCentroidAtt")), 41);
    EXPECT_EQ(v->getDataValueInt(column("GKSimVehicle::destinationCentroidAtt")), 42);
    EXPECT_EQ(v->getDataValueInt(column("GKSimVehicle::pathTypeAtt")), -1);
    EXPECT_EQ(v->getDataValueInt(column("GKSimVehicle::turnAreaAtt")), 2);
    EXPECT_TRUE(v->getDataValueBool(column("GKSimVehicle::trackedAtt")));
    EXPECT_FALSE(v->getDataValueBool(column("GKSimVehicle::equippedAtt")));
    EXPECT_FALSE(v->getDataValueBool(column("GKSimVehicle::publicTransportAtt")));
    EXPECT_EQ(v->getDataValueString(column("GKSimVehicle::vehicleTypeAtt")), QString());
    EXPECT_TRUE(v->getToolTipString().endsWith("\nVEMORA Id: 1234"));

    // Nothing is cached: the next read sees the kernel's new state.
    record.speed = 0.0;
    EXPECT_DOUBLE_EQ(v->getDataValueDouble(column("GKSimVehicle::speedAtt")), 0.0);

    // A null column gives the neutral value of each getter.
    EXPECT_EQ(v->getDataValueInt(nullptr), 0);
    EXPECT_EQ(v->getDataValueDouble(nullptr), 0.0);
    EXPECT_FALSE(v->getDataValueBool(nullptr));
    EXPECT_TRUE(v->getDataValueString(nullptr).isEmpty());

    // A public-transport vehicle whose line is unknown answers 0.
    GKSimVehicle* bus = vehicle("GKSimPTVehicle");
    bus->setVemoraVehicle(&record);
    EXPECT_EQ(bus->getDataValueInt(column("GKSimPTVehicle::ptLineAtt")), 0);
    v->setVemoraVehicle(nullptr);
    bus->setVemoraVehicle(nullptr);
    delete od;
}

TEST_F(SimVehicleTest, LanesStoppedStateAndBoxFollowTheirRules)
{
    auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
    ASSERT_NE(section, nullptr);
    section->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 3);
    ASSERT_EQ(section->getNbLanes(), 3u);
    GKSimVehicle* v = vehicle();

    struct LaneRow
    {
        int kernelLane;
        GKSection* section;
        int expected;
    };
    const LaneRow lanes[] = { { 0, section, 3 }, { 2, section, 1 }, { -1, section, -1 }, { 1, nullptr, -1 } };
    for (const LaneRow& row : lanes) {
        v->setGKLane(row.kernelLane, row.section);
        EXPECT_EQ(v->getGKLane(), row.expected) << row.kernelLane;
        v->setNextGKSection(row.section, row.kernelLane);
        EXPECT_EQ(v->getNextGKLane(), row.expected) << row.kernelLane;
    }

    v->setStopped(true);
    const unsigned int tick = v->getTick();
    v->setStopped(true);
    EXPECT_EQ(v->getTick(), tick) << "an unchanged stop does not tick";
    EXPECT_FALSE(v->isLastStopped());
    v->setStopped(false);
    EXPECT_TRUE(v->isLastStopped());
    EXPECT_NE(v->getTick(), tick);
    v->setStopped(true);
    EXPECT_TRUE(v->isLastStopped()) << "only setLastStopped clears it";

    EXPECT_TRUE(v->getBBox().isUndefined()) << "front and back coincide at creation";
    v->setPosition(GKPoint(10.0, 5.0, 2.0), 6.0, 5.0, 1.0);
    const GKBBox box = v->getBBox();
    EXPECT_DOUBLE_EQ(box.from.x, 6.0);
    EXPECT_DOUBLE_EQ(box.to.x, 10.0);
    EXPECT_DOUBLE_EQ(box.from.z, 2.0) << "the box keeps the front's height";
    EXPECT_DOUBLE_EQ(box.to.z, 2.0);

    // The user's deletion cannot be undone.
    std::unique_ptr<GKObjectDelCmd> command(v->getDelCmd());
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->isUndoable());
}

TEST_F(SimVehicleTest, CollectingTimeSeriesAppendsOnceAndStoppingClearsButKeepsThem)
{
    veh record = kernelRecord(7, 1);
    record.speed = 5.0;
    record.totalDistance = 12.0;
    GKSimVehicle* v = vehicle();
    v->setVemoraVehicle(&record);
    v->initColumns();
    const GKSimVehicleColumns& columns = GKSimVehicle::getColumns(model);
    ASSERT_NE(columns.speedTSAtt, nullptr);
    EXPECT_EQ(columns.speedTSAtt->getType(), model->getType(QStringLiteral("GKSimVehicle")));
    EXPECT_EQ(columns.speedTSAtt->getExternalName(), "TS Speed");
    EXPECT_EQ(columns.speedTSAtt->getStoreType(), GKColumn::eTemporal);

    run.simTime = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    v->setCollectTS(true);
    v->setCollectTS(true);
    EXPECT_EQ(v->getStartTimeCollectTS(), run.simTime);
    for (GKColumn* c : { columns.distanceTSAtt, columns.speedTSAtt, columns.accelerationTSAtt }) {
        const GKTimeSerie* serie = v->getDataValueTS(c);
        ASSERT_NE(serie, nullptr);
        EXPECT_EQ(serie->size(), 1);
    }
    EXPECT_DOUBLE_EQ(v->getDataValueTS(columns.speedTSAtt)->getValue(0u), 5.0 * 3.5999999046325684);
    EXPECT_DOUBLE_EQ(v->getDataValueTS(columns.distanceTSAtt)->getValue(0u), 12.0);

    v->setCollectTS(false);
    EXPECT_FALSE(v->getCollectTS());
    const GKTimeSerie* kept = v->getDataValueTS(columns.speedTSAtt);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->size(), 0);
    v->setVemoraVehicle(nullptr);
}

TEST_F(SimVehicleTest, TheContextMenuSwitchesCollectionForEverySelectedVehicle)
{
    veh a = kernelRecord(1, 1);
    veh b = kernelRecord(2, 1);
    GKSimVehicle* first = vehicle();
    first->setVemoraVehicle(&a);
    first->initColumns();
    GKSimVehicle* second = vehicle();
    second->setVemoraVehicle(&b);
    const QList<GKObject*> selected { first, second };

    GKSimVehicleActionMenu contributor;
    contributor.setTarget(first, &selected);
    QMenu popup;
    contributor.addMenus(&popup);
    ASSERT_FALSE(popup.actions().isEmpty());
    EXPECT_EQ(popup.actions().first()->text(), "&Collect Time Series Data");
    QMenu* collect = popup.actions().first()->menu();
    ASSERT_NE(collect, nullptr);
    ASSERT_EQ(collect->actions().size(), 2);
    collect->actions().at(0)->trigger();
    EXPECT_TRUE(first->getCollectTS());
    EXPECT_TRUE(second->getCollectTS());
    collect->actions().at(1)->trigger();
    EXPECT_FALSE(first->getCollectTS());
    EXPECT_FALSE(second->getCollectTS());
    first->setVemoraVehicle(nullptr);
    second->setVemoraVehicle(nullptr);
}

TEST_F(SimVehicleTest, ColumnHandlesBelongToTheirModelAndGoWithIt)
{
    GKModel* other = newModel();
    ASSERT_NE(other, nullptr);
    const GKColumn* ours = GKSimVehicle::getColumns(model).speedAtt;
    const GKColumn* theirs = GKSimVehicle::getColumns(other).speedAtt;
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(ours, theirs);

    veh record = kernelRecord(3, 1);
    record.speed = 2.0;
    GKSimVehicle* v = vehicle();
    v->setVemoraVehicle(&record);
    EXPECT_DOUBLE_EQ(v->getDataValueDouble(ours), 2.0 * 3.5999999046325684);
    EXPECT_DOUBLE_EQ(v->getDataValueDouble(theirs), 0.0) << "another model's column is not this vehicle's";

    // Time-series columns made for the other model stay there.
    GKSimVehicle* foreign = vehicle("GKSimVehicle", other);
    foreign->initColumns();
    EXPECT_NE(GKSimVehicle::getColumns(other).speedTSAtt, nullptr);
    EXPECT_EQ(GKSimVehicle::getColumns(model).speedTSAtt, nullptr);

    dropModel(other);
    EXPECT_EQ(GKSimVehicle::getColumns(other).speedAtt, nullptr) << "the closed model's handles are gone";
    EXPECT_DOUBLE_EQ(v->getDataValueDouble(ours), 2.0 * 3.5999999046325684);
    v->setVemoraVehicle(nullptr);
}

TEST_F(SimVehicleTest, SpeedSeriesDescriptionStartsAtTheFirstRequestAndMovesOnLater)
{
    auto* state = new TestState();
    YXKModel* kernel = YXKModel::getModel();
    kernel->setSimulationState(state);
    kernel->simulationStep = 0.75;
    state->SetIncTimeSta(3725.6);
    GKTSDescription* description = run.getVehicleSpeedTSDescription();
    ASSERT_NE(description, nullptr);
    const QDateTime first(QDate(2026, 3, 2), QTime(1, 2, 5));
    EXPECT_EQ(description->getFromTime(), first);
    EXPECT_EQ(description->getToTime(), first);
    EXPECT_EQ(description->getIntervalTime(), GKTimeDuration(0, 0, 0, 750));
    EXPECT_EQ(description->getAggregationType(), GKTSDescription::eMeanAggregation);
    EXPECT_DOUBLE_EQ(description->getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(description->getMaximum(), 40.0);

    state->SetIncTimeSta(3800.2);
    EXPECT_EQ(run.getVehicleSpeedTSDescription(), description);
    EXPECT_EQ(description->getFromTime(), QDateTime(QDate(2026, 3, 2), QTime(1, 3, 20)));
    EXPECT_EQ(description->getIntervalTime(), GKTimeDuration(0, 0, 0, 750)) << "only the period moves";
}

struct PublicTransportInfo : VehExtraInf
{
    int GetExtraInfType() const override { return ePT; }
};

int objectsOf(GKModel* model, const char* type)
{
    const GKCatalog::ObjectMap* objects
        = model->getCatalog().getObjectsByType(model->getType(QLatin1String(type)));
    return objects ? objects->size() : 0;
}

TEST_F(SimVehicleTest, HooksOfWorkerThreadsQueueTheirChangesToTheEndOfTheStep)
{
    veh first = kernelRecord(1, 1);
    veh brief = kernelRecord(2, 1);
    std::thread([&] {
        run.vemoraVehicleCreated(nullptr, &first);
        run.vemoraVehicleCreated(nullptr, &brief);
        run.vemoraVehicleDeleted(&brief);
    }).join();
    EXPECT_EQ(run.getMirror(&first), nullptr) << "no model object is made off the model's thread";
    EXPECT_EQ(objectsOf(model, "GKSimVehicle"), 0);

    run.applyQueuedModelChanges();
    GKSimVehicle* mirror = run.getMirror(&first);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(run.getMirror(&brief), nullptr) << "a vehicle gone within the step gets no mirror";
    EXPECT_EQ(run.getNbMirrors(), 1);
    EXPECT_EQ(mirror->getSimulator(), &run);
    EXPECT_EQ(mirror->getVemoraVehicle(), &first);
    EXPECT_TRUE(mirror->isTemporal());
    EXPECT_EQ(objectsOf(model, "GKSimVehicle"), 1);
    const YXKModel* kernel = YXKModel::getModel();
    EXPECT_EQ(kernel->vehicleDeletedContext, &run) << "the first mirror installs the removed hook";

    const unsigned int id = mirror->getId();
    std::thread([&] { run.vemoraVehicleDeleted(&first); }).join();
    EXPECT_NE(model->getCatalog().find(id), nullptr) << "deleted at the end of the step";
    EXPECT_EQ(run.getMirror(&first), nullptr);
    run.applyQueuedModelChanges();
    EXPECT_EQ(model->getCatalog().find(id), nullptr);

    // On the model's own thread the hooks act at once.
    veh local = kernelRecord(3, 1);
    run.vemoraVehicleCreated(nullptr, &local);
    ASSERT_NE(run.getMirror(&local), nullptr);
    run.vemoraVehicleDeleted(&local);
    EXPECT_EQ(run.getMirror(&local), nullptr);
    EXPECT_EQ(objectsOf(model, "GKSimVehicle"), 0);
}

TEST_F(SimVehicleTest, MirrorsFollowTheKindOfRecordAndBatchRunsMakeThemOnlyOnRequest)
{
    PublicTransportInfo line;
    veh bus = kernelRecord(10, 2);
    bus.extraInf = &line;
    veh incident = kernelRecord(11, veh::eObstacle);

    run.mode = GKReplication::eBatch;
    run.replication->enableVehiclesInBatch(false);
    run.vemoraVehicleCreated(nullptr, &bus);
    EXPECT_EQ(run.getMirror(&bus), nullptr);

    run.replication->enableVehiclesInBatch(true);
    run.vemoraVehicleCreated(nullptr, &bus);
    run.vemoraVehicleCreated(nullptr, &incident);
    ASSERT_NE(run.getMirror(&bus), nullptr);
    ASSERT_NE(run.getMirror(&incident), nullptr);
    EXPECT_NE(dynamic_cast<GKSimPTVehicle*>(run.getMirror(&bus)), nullptr);
    EXPECT_EQ(run.getMirror(&incident)->getType()->getName(), "GKSimIncident");
    EXPECT_EQ(run.getMirror(&incident)->getVehicleType(), nullptr);
    // Real vehicles start their three series with a 0; incidents keep none.
    const GKSimVehicleColumns& columns = GKSimVehicle::getColumns(model);
    ASSERT_NE(columns.speedTSAtt, nullptr);
    EXPECT_EQ(run.getMirror(&bus)->getDataValueTS(columns.speedTSAtt)->size(), 1);
    EXPECT_EQ(run.getMirror(&incident)->getDataValueTS(columns.speedTSAtt), nullptr);

    run.removeAllSimVehiclesAndTrafficLights();
    EXPECT_EQ(objectsOf(model, "GKSimPTVehicle"), 0);
    EXPECT_EQ(objectsOf(model, "GKSimIncident"), 0);
    EXPECT_EQ(YXKModel::getModel()->vehicleDeletedCallback, nullptr)
        << "a removed vehicle no longer reaches the run";
}

TEST_F(SimVehicleTest, TheStepUpdatePlacesTheMirrorAndTellsAStandingVehicleByItsPlanePosition)
{
    auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
    section->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 3);
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    model->getGeoModel().add(layer, section);

    double points[6] = { 0.0, 0.0, 0.0, 100.0, 0.0, 0.0 };
    double distances[2] = { 0.0, 100.0 };
    enti lane {};
    lane.kind = enti::eLane;
    lane.points = points;
    lane.cumDistances = distances;
    lane.numSegments = 1;
    lane.lane = 1;
    veh record = kernelRecord(5, 1);
    record.currentEntity = &lane;
    record.position = 20.0;
    record.length = 4.0;

    run.updateVehiclefromVemora(nullptr, section, &record, nullptr);
    GKSimVehicle* mirror = run.getMirror(&record);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->getLayer(), layer);
    EXPECT_EQ(mirror->getCurrentObject(), section);
    EXPECT_EQ(mirror->getGKLane(), 2) << "kernel lane 1 of 3";
    EXPECT_DOUBLE_EQ(mirror->getPosition().x, 20.0);
    EXPECT_DOUBLE_EQ(mirror->getCurrentBackPos().x, 16.0);
    EXPECT_DOUBLE_EQ(mirror->getCurrentMidPos().x, 18.0);
    EXPECT_FALSE(mirror->isStopped());
    EXPECT_NE(YXKModel::getModel()->vehicleCreatedCallback, nullptr)
        << "a mirror the step had to make installs the created hook";

    // Same x and y, another height: standing.
    points[2] = points[5] = 3.0;
    run.updateVehiclefromVemora(nullptr, section, &record, nullptr);
    EXPECT_TRUE(mirror->isStopped());
    EXPECT_DOUBLE_EQ(mirror->getPosition().z, 0.0) << "a standing mirror is not moved";

    record.position = 25.0;
    run.updateVehiclefromVemora(nullptr, section, &record, nullptr);
    EXPECT_FALSE(mirror->isStopped());
    EXPECT_TRUE(mirror->isLastStopped());
    EXPECT_DOUBLE_EQ(mirror->getPosition().x, 25.0);
    EXPECT_DOUBLE_EQ(mirror->getLastPosition().x, 20.0);

    // A record that is no vehicle is ignored.
    veh none = kernelRecord(-1, 1);
    run.updateVehiclefromVemora(nullptr, section, &none, nullptr);
    EXPECT_EQ(run.getMirror(&none), nullptr);
}

TEST_F(SimVehicleTest, VehiclesInsideANodeTakeTheHighestDrawnLayerOfItsSections)
{
    const auto layerAt = [this](unsigned int level) {
        auto* made = dynamic_cast<GKLayer*>(model->newObject(QStringLiteral("GKLayer")));
        made->setLevel(level);
        made->setDrawMode(GKLayer::eAlwaysDraw);
        return made;
    };
    const auto placed = [this](const char* type, GKLayer* in) {
        auto* made = dynamic_cast<GKGeoObject*>(model->newObject(QLatin1String(type)));
        model->getGeoModel().add(in, made);
        return made;
    };
    const auto junction = [&](GKLayer* own, GKLayer* from, GKLayer* to) {
        auto* node = dynamic_cast<GKNode*>(placed("GKNode", own));
        auto* origin = dynamic_cast<GKSection*>(placed("GKSection", from));
        auto* destination = dynamic_cast<GKSection*>(placed("GKSection", to));
        auto* turning = dynamic_cast<GKTurning*>(model->newObject(QStringLiteral("GKTurning")));
        turning->setConnection(origin, destination);
        node->addTurning(turning, false);
        return node;
    };
    GKLayer* low = layerAt(1);
    GKLayer* middle = layerAt(2);
    GKLayer* high = layerAt(5);
    GKNode* first = junction(low, middle, high);
    EXPECT_EQ(run.getTopLayerForNode(first), high);
    high->setDrawMode(GKLayer::eNeverDraw);
    EXPECT_EQ(run.getTopLayerForNode(first), high) << "kept for the run";
    GKNode* second = junction(low, middle, high);
    EXPECT_EQ(run.getTopLayerForNode(second), middle) << "a layer that is never drawn is passed over";
}

TEST_F(SimVehicleTest, VirtualQueuesShowTheirLengthAndTheLargestSeen)
{
    GKType* sections = model->getType(QStringLiteral("GKSection"));
    sections->addColumn(QStringLiteral("DYNAMIC::SI_GKSection_virtual queue_"), QStringLiteral("queue"),
        GKColumn::Double, GKColumn::eExternal, true);
    sections->addColumn(QStringLiteral("DYNAMIC::SI_GKSection_max virtual queue_"),
        QStringLiteral("max queue"), GKColumn::Double, GKColumn::eExternal, true);
    auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
    run.kernelId = 17;
    run.section = section;
    run.findStepDataColumns();

    auto* queue = new VirtualEntranceQueueSection();
    YXKModel::getModel()->vehicleQueues[17].reset(queue);
    const GKColumn* waiting = model->getColumn(QStringLiteral("DYNAMIC::SI_GKSection_virtual queue_"));
    const GKColumn* largest = model->getColumn(QStringLiteral("DYNAMIC::SI_GKSection_max virtual queue_"));
    for (int length : { 4, 7, 2 }) {
        while (queue->Size() < length)
            queue->AddSectionVehicle(1, queue->Size() + 1);
        while (queue->Size() > length)
            queue->PopFront();
        run.moveDataToSectionsEachStep();
    }
    EXPECT_DOUBLE_EQ(section->getDataValueDouble(waiting), 2.0);
    EXPECT_DOUBLE_EQ(section->getDataValueDouble(largest), 7.0);
}

} // namespace
