// Writes the seed inputs of the fuzz targets that are too large to keep in the tree, each from a model or a
// forest filled as a user's would be:  vemora_fuzz_seeds <output folder>
// The output holds one folder per target.
#include "fuzz/FuzzControlPlans.h"
#include "fuzz/FuzzRecords.h"
#include "fuzz/FuzzResults.h"
#include "fuzz/FuzzSimStats.h"
#include "fuzz/FuzzStatistics.h"
#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "pathforest/NSPForest.h"
#include "pathforest/NSPHistoricalRoute.h"
#include "pathforest/NSPPath.h"
#include "pathforest/NSPTree.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {
// Types whose objects are stored as a default one; the network ones are made by hand below.
const char* const plainTypes[] = { "GKVehicleClass", "GKVehicle", "GKLaneType", "GKRoadType",
    "GKFunctionCost", "GKControlPlan", "GKMasterControlPlan", "GKViewBookmarkStatic", "GKAuthority",
    "GKTrigger", "GKRoute", "GKProblem", "GKStrategy", "GKTrafficDemand", "GKScenario", "GKExperiment",
    "GKReplication", "GKDynamicTrafficSnapshot", "GKPublicLine", "GKPublicLinePlan", "GKPolicy",
    "GKSpeedChange", "GKLaneClosingChange", "GKDestinationChange", "GKForceTurning", "GKSectionIncident",
    "GKControlPlanChange", "GKDemandModification", "GKTrafficCondition", "GKODRoute", "GKRealDataSet",
    "GKViewMode", "GKViewModeStyle", "GKViewBookmarkDynamic", "GKScript", "GKController",
    "GKCentroidConfiguration", "GKODMatrix", "GKTrafficState", "GKExperimentResult", "GKStatStream" };
const char* const geoTypes[] = { "GKDPoint", "GKPolyline", "GKPolygon", "GKText", "GKCircle", "GKArc",
    "GKBezierCurve", "GKExtrudedPolygon", "GKExtrudedPolyline", "GKCamera", "GKLight" };

GKPoints points(std::initializer_list<GKPoint> list)
{
    GKPoints result;
    for (const GKPoint& point : list)
        result.append(point);
    return result;
}

/// A new document with a small network (three sections, a node with two turnings), shapes of every drawn
/// kind in its layer, and one object of each plain type.
GKLayer* fillModel(GKModel* model)
{
    model->initNewModel();
    model->finishRestore(GKModel::softwareVersion);
    model->setAuthor(QStringLiteral("Traffic Engineer"));
    GKGeoModel& geo = model->getGeoModel();
    GKLayer* layer = geo.getActiveLayer(true);
    for (const char* name : plainTypes) {
        if (GKObject* object = GKSystem::newObject(QLatin1String(name), model))
            object->setName(QLatin1String(name).mid(2));
    }
    double x = 0;
    for (const char* name : geoTypes) {
        auto* object = dynamic_cast<GKGeoObject*>(GKSystem::newObject(QLatin1String(name), model));
        if (!object)
            continue;
        if (auto* line = dynamic_cast<GKPolyline*>(object))
            line->setPoints(points({ GKPoint(x, 200, 0), GKPoint(x + 10, 210, 1), GKPoint(x + 5, 230, 2) }));
        else if (auto* point = dynamic_cast<GKDPoint*>(object))
            point->setPosition(GKPoint(x, 250, 0));
        geo.add(layer, object);
        x += 40;
    }
    auto section = [&](const GKPoints& shape) {
        auto* made = dynamic_cast<GKSection*>(GKSystem::newObject(QStringLiteral("GKSection"), model));
        made->setFromPoints(shape, GKBezierCurve::eSegment);
        made->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 2);
        geo.add(layer, made);
        return made;
    };
    GKSection* in = section(points({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }));
    GKSection* straight = section(points({ GKPoint(120, 0, 0), GKPoint(220, 0, 0) }));
    GKSection* right = section(points({ GKPoint(110, -20, 0), GKPoint(110, -120, 0) }));
    auto* node = dynamic_cast<GKNode*>(GKSystem::newObject(QStringLiteral("GKNode"), model));
    node->setPosition(GKPoint(110, 0, 0));
    geo.add(layer, node);
    for (GKSection* out : { straight, right }) {
        auto* turning = dynamic_cast<GKTurning*>(GKSystem::newObject(QStringLiteral("GKTurning"), model));
        turning->setOriginLanes(0, 1);
        turning->setDestinationLanes(0, 1);
        turning->setConnection(in, out);
        node->addTurning(turning);
    }
    return layer;
}

std::unique_ptr<NSPForest> forest()
{
    auto made = std::make_unique<NSPForest>(NSPForest::Static);
    made->setNumberSections(3);
    made->addSection(31, 0);
    made->addSection(-5, 1);
    made->addSection(12, 2);
    made->addConnection(0, 0, 1);
    made->addConnection(1, 0, 2);
    made->addIntervalName(QStringLiteral("08:00"));
    made->addVehicleType(7);
    made->setWarmupIntervals(1);
    made->setEntranceConnector(3, 1, 31, 0.5f);
    made->setExitConnector(9, 0, 12, 1.f);
    made->addDUECommonPath(1, 4);
    auto* tree = new NSPTree(3);
    tree->setNext(0, 0);
    tree->setNext(1, 0);
    tree->setNext(2, -1);
    made->addSPTree(tree);
    made->addSPTreeAssignment(9, 0, 0, 0, 3, 1, tree, 60.f, 1.f, 2.f, 3.f, 31, 0);
    auto* statsTree = new NSPTree(3);
    statsTree->setNext(0, 0);
    statsTree->addOriginStats(3, 2, 3);
    statsTree->addOriginStatsVeh(3, 0, 1, 1, 2, 3.f, 9.f, 2, 4.f, 16.f);
    made->addPathStatsTree(9, statsTree, 0, 1);
    auto* route = new NSPHistoricalRoute();
    route->setODRoute(42);
    route->addOriginStats(8, 1, 3);
    made->addPathStatsTree(9, route, 0, 1);
    auto* plain = new NSPPath();
    plain->setId(5);
    made->addPathStatsTree(2, plain, 2, 0);
    return made;
}

/// A run of two intervals and whole-period values, as a simulator writes them.
void writeStatistics(const QString& fileName)
{
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    VemoraFuzzStatistics::fillModel(model.get());
    GKSQLStatisticalCalculator calculator;
    VemoraFuzzStatistics::setDatabase(calculator, model.get(), fileName, true);
    calculator.setStartDate(QDateTime(QDate(2024, 3, 5), QTime(7, 30, 0)));
    calculator.setDuration(GKTimeDuration(1, 0, 0, 0));
    const unsigned int t = VemoraFuzzStatistics::declare(calculator, model.get(), false);
    if (!calculator.openDB()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(fileName));
        return;
    }
    calculator.addValue(t, 10, 0, 1.0, 1.0, 1);
    calculator.addValue(t, 10, 0, 1.0, 1.0, 2);
    calculator.addValue(t, 10, 1, 50.0, 1.0, 1);
    calculator.closeInterval(0);
    calculator.addValue(t, 10, 0, 1.0, 3.0, 1);
    calculator.addValue(t, 11, 1, 25.0, 1.0, 2);
    calculator.closeInterval(0);
    calculator.addIntervalValue(t, 10, 1, 55.0, 2.0, 0);
    calculator.closeAggregatedInterval(0);
    calculator.closeDB();
}

/// Two replications of a short run through the fixture's entrance section, as the gatherer writes them.
void writeSimStats(const QString& fileName)
{
    VemoraFuzzSimStats::Run run = VemoraFuzzSimStats::newRun(fileName, true);
    if (!run.replication)
        return;
    for (GKReplication* replication : { run.replication, run.other }) {
        QHash<unsigned int, unsigned int> positions;
        SSManager manager(replication);
        manager.initStats(positions);
        manager.startGathering();
        GKSection* section = run.fixture.in;
        const unsigned int position = positions.value(section->getId());
        manager.newVehicleInSystem(100.0, 0);
        manager.newVehicleInSection(section->getId(), position, 0, 100.0, 0);
        manager.newVehicleOutSection(section->getId(), position, 0, 190.0, 0);
        manager.newVehicleOutLink(position, section->getId(), 0, 190.0, 90.0, 40.0 / 3.6, 30.0, 0);
        manager.newVehicleOutSystem(90.0, 40.0 / 3.6, 30.0, 190.0, 0, true);
        manager.finishStatisticsInterval(900.0f, false);
        manager.finishStatisticsInterval(1800.0f, true);
        manager.finishGathering();
    }
}

/// Two intervals and the whole run of every results table, two rows per object in the tables that keep a
/// list (lanes, pollutants), three pollutant names.
void writeResults(const QString& fileName)
{
    VemoraFuzzSimStats::Run run = VemoraFuzzResults::newRun(fileName, true);
    if (!run.replication)
        return;
    YXDBConnection connection;
    connection.setupSQLStats(run.replication, VemoraFuzzResults::vehicleTypes(run.model.get()));
    connection.startGathering();
    for (const char* name : { "CO2", "NOx", "PM10" })
        connection.getPollutionPos(QLatin1String(name));
    GKSQLStatisticalCalculator& calculator = connection.getCalculator();
    const auto addValues = [&] {
        // Out-of-range attributes are dropped by the calculator: every table gets what it declares.
        for (unsigned int type = 0; type < 32; type++)
            for (unsigned int position = 0; position < unsigned(calculator.getObjects(type).size()); position++)
                for (unsigned int key = 0; key < 2; key++)
                    for (unsigned int attribute = 0; attribute < 18; attribute++)
                        connection.addIntervalValueByPos(type, position, attribute,
                            attribute == 0 ? key + 1.0 : 10.0 * attribute + key, 0.5, 0);
    };
    for (int interval = 0; interval < 2; interval++) {
        addValues();
        connection.finishInterval(0.0f, false);
        connection.finishIntervalDetection(0.0f, false);
    }
    addValues();
    connection.finishAggregationInterval();
    connection.Close(true);
}

/// Three vehicles caught on the fixture's sections, one of them turning next.
bool writeInitialState(const QString& fileName)
{
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    auto* snapshot = dynamic_cast<GKDynamicTrafficSnapshot*>(
        GKSystem::newObject(QStringLiteral("GKDynamicTrafficSnapshot"), model.get(), -1, true));
    if (!snapshot)
        return false;
    snapshot->setFileName(fileName);
    for (qint32 id = 1; id <= 3; ++id) {
        GKDynamicTrafficSnapshotCar vehicle;
        vehicle.vehicleId = id;
        vehicle.vehicleType = 1;
        vehicle.section = 10 + id % 2;
        vehicle.lane = id % 2;
        vehicle.nextSection = id == 2 ? 11 : -1;
        vehicle.origin = 3;
        vehicle.destination = 4;
        vehicle.speed = 8.5 * id;
        vehicle.position = 12.5 * id;
        snapshot->addVehicle(vehicle);
    }
    snapshot->storeData();
    return QFile::exists(fileName);
}

/// The timing rows of the fixture's node under the plan's key, and rows the reader passes over: another
/// key, an unknown node and an unknown group.
bool writeControlPlans(const QString& fileName)
{
    using namespace VemoraFuzzControlPlans;
    const QString connection = QStringLiteral("vemora_fuzz_seed_plans");
    bool ok = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(fileName);
        ok = database.open();
        QSqlQuery query(database);
        ok = ok
            && query.exec(
                QStringLiteral("CREATE TABLE PLANESCRUCES (FECHA TEXT, CRUCE TEXT, NUMGRUPO INTEGER, "
                               "INICIOVERDE REAL, DURACIONVERDE REAL, CICLO REAL, DESFASE REAL)"));
        const struct
        {
            const char* key;
            const char* node;
            int group;
            int start;
            int duration;
        } rows[]
            = { { planKey, nodeId, 1, 0, 40 }, { planKey, nodeId, 2, 40, 30 }, { planKey, nodeId, 3, 75, 20 },
                  { planKey, "N9", 1, 0, 30 }, { planKey, nodeId, 9, 0, 30 }, { "8", nodeId, 1, 10, 30 } };
        for (const auto& row : rows) {
            ok = ok
                && query.prepare(QStringLiteral("INSERT INTO PLANESCRUCES VALUES (?, ?, ?, ?, ?, 90, 5)"));
            query.addBindValue(QLatin1String(row.key));
            query.addBindValue(QLatin1String(row.node));
            query.addBindValue(row.group);
            query.addBindValue(row.start);
            query.addBindValue(row.duration);
            ok = ok && query.exec();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// One record per type of the list, at the type's current version: the fixture's own object where it has
/// one, a new one otherwise.
template <std::size_t N> bool writeRecords(const char* const (&types)[N], const QString& folder)
{
    using namespace VemoraFuzzRecords;
    bool ok = true;
    for (std::size_t index = 0; index < N; ++index) {
        Fixture fixture;
        const std::unique_ptr<GKModel> model = newFilledModel(fixture);
        QByteArray bytes;
        bytes.append(char(index)).append(char(0));
        {
            GKDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
            prepare(out, model.get(), nullptr, 0);
            const QString typeName = QLatin1String(types[index]);
            if (typeName == QLatin1String(tripStorage)) {
                if (fixture.matrix && fixture.matrix->getValues())
                    fixture.matrix->getValues()->store(out);
            } else if (typeName == QLatin1String("GKCenConnection")) {
                fixture.connection->store(out);
            } else {
                GKType* type = model->getType(typeName);
                GKObject* object = nullptr;
                const GKCatalog::ObjectMap* objects
                    = type ? model->getCatalog().getObjectsByType(type) : nullptr;
                if (objects && !objects->isEmpty())
                    object = objects->first();
                if (!object && type)
                    object = GKSystem::newObject(type, model.get(), -1, true);
                // A kind this build cannot make yet has no reader to feed.
                if (!object)
                    continue;
                object->store(out);
            }
        }
        ok = writeBytes(folder + QLatin1String(types[index]) + QStringLiteral(".rec"), bytes) && ok;
    }
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    vemoraFuzzStartSystem(&argc, &argv);
    auto folder = [&](const char* target) {
        const QString path = output + QLatin1Char('/') + QLatin1String(target);
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    };
    bool ok = true;

    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    GKLayer* layer = fillModel(model.get());
    GKModelStorer storer;
    storer.setModel(model.get(), {});
    ok = storer.store(folder("project_stream") + QStringLiteral("sample.vrx"), false, QStringLiteral("gui"))
        && ok;
    // The same project merged into another.
    ok = storer.store(folder("project_merge") + QStringLiteral("sample.vrx"), false, QStringLiteral("gui"))
        && ok;
    ok = GKTextStream::writeProjectFile(model.get(), folder("xml_project") + QStringLiteral("sample.xml"))
        && ok;
    const QString sqlFile = folder("sql_store") + QStringLiteral("sample.sqlite");
    QFile::remove(sqlFile);
    {
        GKDBModelStorer dbStorer;
        dbStorer.setModel(model.get());
        ok = dbStorer.store(sqlFile, false, true, QStringLiteral("gui")) && ok;
    }
    GKDBModelStorer::removeModel(model.get());

    // Everything drawn in the layer, copied as the user copies a selection.
    GKGeoModel& geo = model->getGeoModel();
    for (GKGeoObject* drawn : layer->getObjects())
        geo.getSelection().select(drawn);
    geo.copyToClipboard();
    const QMimeData* copied = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QByteArray selection
        = copied ? copied->data(QStringLiteral("application/vemora-rx geomodel")) : QByteArray();
    ok = !selection.isEmpty() && writeBytes(folder("clipboard") + QStringLiteral("selection.bin"), selection)
        && ok;
    model.reset();

    ok = forest()->writeFile(folder("path_forest") + QStringLiteral("static.vpt"), true) && ok;
    const QString statsFile = folder("statistics") + QStringLiteral("stats.sqlite");
    QFile::remove(statsFile);
    writeStatistics(statsFile);
    ok = QFile::exists(statsFile) && ok;
    const QString simStatsFile = folder("simstats") + QStringLiteral("run.sqlite");
    QFile::remove(simStatsFile);
    writeSimStats(simStatsFile);
    ok = QFile::exists(simStatsFile) && ok;
    const QString resultsFile = folder("results") + QStringLiteral("results.sqlite");
    QFile::remove(resultsFile);
    writeResults(resultsFile);
    ok = QFile::exists(resultsFile) && ok;
    ok = writeRecords(VemoraFuzzRecords::networkTypes, folder("network_record")) && ok;
    ok = writeRecords(VemoraFuzzRecords::demandTypes, folder("demand_record")) && ok;
    ok = writeInitialState(folder("initial_state") + QStringLiteral("three-vehicles.snap")) && ok;
    const QString plansFile = folder("control_plan_db") + QStringLiteral("plans.sqlite");
    QFile::remove(plansFile);
    ok = writeControlPlans(plansFile) && ok;
    vemoraFuzzStopSystem();
    if (!ok)
        std::fprintf(stderr, "some seeds could not be written\n");
    return ok ? 0 : 1;
}
