#include "kernel/core/GKKernelPlugin.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesAttribute.h"
#include "kernel/core/GKPreferencesGroup.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKRealDataSet.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

// Which instanciable call a row of the type table makes.
enum Instanciable { eKeep, eYes, eNo };

struct KernelType
{
    const char* name;
    const char* superType;
    const char* userName; // null: no external name set
    unsigned int version; // 0: the type keeps its version
    Instanciable instanciable;
    bool storedOnModel;
};

// Registration order matters: a super type is always registered before its sub types.
const KernelType kernelTypes[] = {
    {"GKObject", "", nullptr, 1003, eKeep, true},
    {"GKModel", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Model"), 1009, eKeep, true},
    {"GKFolder", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Folder"), 1003, eKeep, true},
    {"GKGeoObject", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Geo Object"), 1004, eKeep, true},
    {"GKViewBookmark", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "View Bookmark"), 1004, eKeep, true},
    {"GKViewBookmarkStatic", "GKViewBookmark", QT_TRANSLATE_NOOP("GKKernelPlugin", "Static View Bookmark"), 0, eYes, true},
    {"GKViewBookmarkDynamic", "GKViewBookmark", QT_TRANSLATE_NOOP("GKKernelPlugin", "Dynamic View Bookmark"), 0, eYes, true},
    {"GKFunctionCost", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Function"), 1002, eYes, true},
    {"GKDPoint", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Point"), 0, eYes, true},
    {"GKPolyline", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Polyline"), 0, eYes, true},
    {"GKPolygon", "GKPolyline", QT_TRANSLATE_NOOP("GKKernelPlugin", "Polygon"), 1001, eYes, true},
    {"GKProblemNet", "GKPolygon", QT_TRANSLATE_NOOP("GKKernelPlugin", "Sub-Network"), 1001, eYes, true},
    {"GKBezierCurve", "GKPolyline", QT_TRANSLATE_NOOP("GKKernelPlugin", "Bezier Curve"), 0, eYes, true},
    {"GKObjectConnection", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Object Connection"), 1002, eYes, false},
    {"GKCenConnection", "GKObjectConnection", QT_TRANSLATE_NOOP("GKKernelPlugin", "Centroid Connection"), 1002, eYes, false},
    {"GKCentroid", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Centroid"), 1004, eYes, true},
    {"GKCentroidConfiguration", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Centroids Configuration"), 0, eKeep, true},
    {"GKControlPlan", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Control Plan"), 1012, eYes, true},
    {"GKReplication", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Replication"), 1007, eYes, true},
    {"GKGenericExperiment", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Generic Experiment"), 1001, eYes, true},
    {"GKExperiment", "GKGenericExperiment", QT_TRANSLATE_NOOP("GKKernelPlugin", "Experiment"), 1015, eYes, true},
    {"GKLayer", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Layer"), 1004, eYes, true},
    {"GKExternalLayer", "GKLayer", QT_TRANSLATE_NOOP("GKKernelPlugin", "External Layer"), 1001, eNo, true},
    {"GKMasterControlPlan", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Master Control Plan"), 1004, eYes, true},
    {"GKNode", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Node"), 1002, eYes, true},
    {"GKMobileAgent", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Mobile Agent"), 1001, eNo, true},
    {"GKVehicle", "GKMobileAgent", QT_TRANSLATE_NOOP("GKKernelPlugin", "Vehicle Type"), 1010, eYes, true},
    {"GKTrafficDemandItem", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Demand Item"), 1002, eKeep, true},
    {"GKODMatrix", "GKTrafficDemandItem", QT_TRANSLATE_NOOP("GKKernelPlugin", "O/D Matrix"), 1008, eYes, true},
    {"GKSimulationEvent", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Simulation Event"), 1002, eYes, true},
    {"GKPolicy", "GKSimulationEvent", QT_TRANSLATE_NOOP("GKKernelPlugin", "Policy"), 1002, eYes, true},
    {"GKTrafficCondition", "GKPolicy", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Condition"), 0, eYes, true},
    {"GKProblem", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Problem"), 0, eYes, true},
    {"GKExperimentResult", "GKReplication", QT_TRANSLATE_NOOP("GKKernelPlugin", "Average"), 0, eYes, true},
    {"GKGenericScenario", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Generic Scenario"), 1001, eYes, true},
    {"GKScenario", "GKGenericScenario", QT_TRANSLATE_NOOP("GKKernelPlugin", "Dynamic Scenario"), 1019, eYes, true},
    {"GKRoadType", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Road Type"), 1002, eYes, true},
    {"GKSection", "GKBezierCurve", QT_TRANSLATE_NOOP("GKKernelPlugin", "Section"), 1009, eYes, true},
    {"GKStrategy", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Strategy"), 0, eYes, true},
    {"GKTrafficDemand", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Demand"), 1004, eYes, true},
    {"GKTrafficState", "GKTrafficDemandItem", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic State"), 1001, eYes, true},
    {"GKTrigger", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Trigger"), 0, eYes, true},
    {"GKTurning", "GKBezierCurve", QT_TRANSLATE_NOOP("GKKernelPlugin", "Turning"), 1007, eYes, true},
    {"GKVehicleClass", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Vehicle Class"), 0, eYes, true},
    {"GKViewMode", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "View Mode"), 1002, eYes, true},
    {"GKViewModeStyle", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "View Style"), 1008, eYes, true},
    {"GKAuthority", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Authority"), 0, eYes, true},
    {"GKScenarioChange", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Scenario Action"), 1002, eNo, true},
    {"GKSectionChange", "GKScenarioChange", nullptr, 1001, eNo, true},
    {"GKSpeedChange", "GKSectionChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Speed Change"), 1001, eYes, true},
    {"GKLaneClosingChange", "GKSectionChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Lane Closure"), 0, eYes, true},
    {"GKSectionIncident", "GKSectionChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Section Incident"), 0, eYes, true},
    {"GKTurningClosingChange", "GKScenarioChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Turning Closure"), 1002, eYes, true},
    {"GKDestinationChange", "GKSectionChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Rerouting"), 0, eYes, true},
    {"GKForceTurning", "GKSectionChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Force Turning"), 1001, eYes, true},
    {"GKDemandModification", "GKScenarioChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Demand Modification"), 1001, eYes, true},
    {"GKControlPlanChange", "GKScenarioChange", QT_TRANSLATE_NOOP("GKKernelPlugin", "Control Plan Change"), 0, eYes, true},
    {"GKControlPlanSignal", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Control Plan Signal"), 1001, eYes, false},
    {"GKTrafficLight", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Light"), 0, eYes, false},
    {"GKRoute", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Route"), 0, eYes, true},
    {"GKODRoute", "GKRoute", QT_TRANSLATE_NOOP("GKKernelPlugin", "O/D Route"), 0, eYes, true},
    {"GKStatStream", "GKRoute", QT_TRANSLATE_NOOP("GKKernelPlugin", "Statistical Stream"), 0, eYes, true},
    {"GKPublicLine", "GKRoute", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport Line"), 0, eYes, true},
    {"GKPublicLineTimeTable", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport Line Timetable"), 1005, eYes, true},
    {"GKPublicLinePlan", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport Plan"), 0, eYes, true},
    {"GKImage", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Image"), 1002, eYes, true},
    {"GKGeoImage", "GKImage", QT_TRANSLATE_NOOP("GKKernelPlugin", "Geo Image"), 1001, eYes, true},
    {"GKRasterImageBase", "GKImage", QT_TRANSLATE_NOOP("GKKernelPlugin", "Base Raster Image"), 1003, eNo, true},
    {"GKRasterImage", "GKRasterImageBase", QT_TRANSLATE_NOOP("GKKernelPlugin", "Raster Image"), 1002, eYes, true},
    {"GKMultiRasterImage", "GKRasterImageBase", QT_TRANSLATE_NOOP("GKKernelPlugin", "Multi Raster Image"), 1002, eYes, true},
    {"GKVectorImage", "GKImage", QT_TRANSLATE_NOOP("GKKernelPlugin", "Vector Image"), 0, eYes, true},
    {"GKCamera", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Camera"), 0, eYes, true},
    {"GKText", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Text"), 1002, eYes, true},
    {"GKCircle", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Circle"), 1001, eYes, true},
    {"GKArc", "GKCircle", QT_TRANSLATE_NOOP("GKKernelPlugin", "Arc"), 0, eYes, true},
    {"GKLaneType", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Lane Type"), 0, eYes, true},
    {"GKLight", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Light"), 0, eYes, true},
    {"GKExtrudedPolygon", "GKPolygon", QT_TRANSLATE_NOOP("GKKernelPlugin", "Extruded Polygon"), 1003, eYes, true},
    {"GKExtrudedPolyline", "GKPolyline", QT_TRANSLATE_NOOP("GKKernelPlugin", "Extruded Polyline"), 1002, eYes, true},
    {"GKFloor", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Floor"), 0, eYes, true},
    {"GKScript", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Python Script"), 1001, eYes, true},
    {"GKController", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "Controller"), 1007, eYes, true},
    {"GKImage3D", "GKPolyline", QT_TRANSLATE_NOOP("GKKernelPlugin", "3D Image"), 0, eYes, true},
    {"GKRealDataSet", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Real Data Set"), 1002, eYes, true},
    {"GKShape3DObject", "GKDPoint", QT_TRANSLATE_NOOP("GKKernelPlugin", "3D Shape Object"), 1004, eYes, true},
    {"GKGeoObjectGroup", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Object Group"), 0, eYes, true},
    {"GKSectionObject", "GKGeoObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Section Object"), 0, eKeep, true},
    {"GKDetector", "GKSectionObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Detector"), 0, eYes, true},
    {"GKBusStop", "GKSectionObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport Stop"), 0, eYes, true},
    {"GKVMS", "GKSectionObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "VMS"), 0, eYes, true},
    {"GKMetering", "GKSectionObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Metering"), 1001, eYes, true},
    {"GKPedestrianCrossing", "GKSectionObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Pedestrian Crossing"), 1003, eYes, true},
    {"GKDynamicTrafficSnapshot", "GKObject", QT_TRANSLATE_NOOP("GKKernelPlugin", "Initial state"), 1001, eYes, true},
};

struct KernelFolder
{
    const char* key;
    const char* userName;
    const char* parent;
    const char* types[2];
};

const KernelFolder kernelFolders[] = {
    {"GKModel::top::subnetworks", QT_TRANSLATE_NOOP("GKKernelPlugin", "Sub-Networks"), "", {}},
    {"GKModel::top::scenarios", QT_TRANSLATE_NOOP("GKKernelPlugin", "Scenarios"), "", {"GKScenario"}},
    {"GKProblemNet::top::scenarios", QT_TRANSLATE_NOOP("GKKernelPlugin", "Scenarios"), "GKModel::top::subnetworks", {"GKScenario"}},
    {"GKModel::top::traffic", QT_TRANSLATE_NOOP("GKKernelPlugin", "Demand Data"), "", {}},
    {"GKProblemNet::top::traffic", QT_TRANSLATE_NOOP("GKKernelPlugin", "Demand Data"), "GKModel::top::subnetworks", {}},
    {"GKModel::centroidsConf", QT_TRANSLATE_NOOP("GKKernelPlugin", "Centroid Configurations"), "GKModel::top::traffic", {"GKCentroidConfiguration"}},
    {"GKProblemNet::centroidsConf", QT_TRANSLATE_NOOP("GKKernelPlugin", "Centroid Configurations"), "GKProblemNet::top::traffic", {"GKCentroidConfiguration"}},
    {"GKCentroidConfiguration::matrices", QT_TRANSLATE_NOOP("GKKernelPlugin", "O/D Matrices"), "", {"GKODMatrix"}},
    {"GKProblemNet::matrices", QT_TRANSLATE_NOOP("GKKernelPlugin", "O/D Matrices"), "", {"GKODMatrix"}},
    {"GKCentroidConfiguration::routes", QT_TRANSLATE_NOOP("GKKernelPlugin", "O/D Routes"), "", {"GKODRoute"}},
    {"GKProblemNet::routes", QT_TRANSLATE_NOOP("GKKernelPlugin", "O/D Routes"), "", {"GKODRoute"}},
    {"GKModel::trafficStates", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic States"), "GKModel::top::traffic", {"GKTrafficState"}},
    {"GKProblemNet::trafficStates", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic States"), "GKProblemNet::top::traffic", {"GKTrafficState"}},
    {"GKModel::trafficSnapshots", QT_TRANSLATE_NOOP("GKKernelPlugin", "Initial States"), "GKModel::top::traffic", {"GKDynamicTrafficSnapshot"}},
    {"GKModel::vehicles", QT_TRANSLATE_NOOP("GKKernelPlugin", "Vehicles"), "GKModel::top::traffic", {"GKVehicle", "GKVehicleClass"}},
    {"GKModel::trafficDemand", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Demands"), "GKModel::top::traffic", {"GKTrafficDemand"}},
    {"GKProblemNet::trafficDemand", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Demands"), "GKProblemNet::top::traffic", {"GKTrafficDemand"}},
    {"GKModel::functions", QT_TRANSLATE_NOOP("GKKernelPlugin", "Functions"), "GKModel::top::traffic", {"GKFunctionCost"}},
    {"GKModel::top::control", QT_TRANSLATE_NOOP("GKKernelPlugin", "Control"), "", {}},
    {"GKModel::controlPlans", QT_TRANSLATE_NOOP("GKKernelPlugin", "Control Plans"), "GKModel::top::control", {"GKControlPlan"}},
    {"GKModel::masterControlPlans", QT_TRANSLATE_NOOP("GKKernelPlugin", "Master Control Plans"), "GKModel::top::control", {"GKMasterControlPlan"}},
    {"GKModel::top::publicTransport", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport"), "", {}},
    {"GKModel::publicLines", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport Lines"), "GKModel::top::publicTransport", {"GKPublicLine"}},
    {"GKModel::publicPlans", QT_TRANSLATE_NOOP("GKKernelPlugin", "Public Transport Plans"), "GKModel::top::publicTransport", {"GKPublicLinePlan"}},
    {"GKModel::top::trafficmanagement", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Management"), "", {}},
    {"GKModel::strategies", QT_TRANSLATE_NOOP("GKKernelPlugin", "Strategies"), "GKModel::top::trafficmanagement", {"GKStrategy"}},
    {"GKModel::trafficConditions", QT_TRANSLATE_NOOP("GKKernelPlugin", "Traffic Conditions"), "GKModel::top::trafficmanagement", {"GKTrafficCondition"}},
    {"GKModel::problems", QT_TRANSLATE_NOOP("GKKernelPlugin", "Problems"), "GKModel::top::trafficmanagement", {"GKProblem"}},
    {"GKModel::triggers", QT_TRANSLATE_NOOP("GKKernelPlugin", "Triggers"), "GKModel::top::trafficmanagement", {"GKTrigger"}},
    {"GKModel::authorities", QT_TRANSLATE_NOOP("GKKernelPlugin", "Authorities"), "GKModel::top::trafficmanagement", {"GKAuthority"}},
    {"GKModel::top::infrastructure", QT_TRANSLATE_NOOP("GKKernelPlugin", "Infrastructure"), "", {}},
    {"GKModel::roadTypes", QT_TRANSLATE_NOOP("GKKernelPlugin", "Road Types"), "GKModel::top::infrastructure", {"GKRoadType"}},
    {"GKModel::laneTypes", QT_TRANSLATE_NOOP("GKKernelPlugin", "Lane Types"), "GKModel::top::infrastructure", {"GKLaneType"}},
    {"GKModel::top::dataAnalysis", QT_TRANSLATE_NOOP("GKKernelPlugin", "Data Analysis"), "", {}},
    {"GKModel::realDataSets", QT_TRANSLATE_NOOP("GKKernelPlugin", "Real Data Sets"), "GKModel::top::dataAnalysis", {"GKRealDataSet"}},
    {"GKModel::statStreams", QT_TRANSLATE_NOOP("GKKernelPlugin", "Statistical Streams"), "GKModel::top::dataAnalysis", {"GKStatStream"}},
    {"GKModel::viewStyles", QT_TRANSLATE_NOOP("GKKernelPlugin", "View Styles"), "GKModel::top::dataAnalysis", {"GKViewModeStyle"}},
    {"GKModel::viewModes", QT_TRANSLATE_NOOP("GKKernelPlugin", "View Modes"), "GKModel::top::dataAnalysis", {"GKViewMode"}},
    {"GKModel::top::scripts", QT_TRANSLATE_NOOP("GKKernelPlugin", "Scripts"), "", {"GKScript"}},
};

QString kernelText(const char* text)
{
    return QCoreApplication::translate("GKKernelPlugin", text);
}

QString preferenceText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

GKPreferencesGroup* newGroup(const char* name, const char* label, unsigned int priority)
{
    auto* group = new GKPreferencesGroup();
    group->setName(QLatin1String(name));
    group->setExternalName(preferenceText(label));
    group->setPriority(priority);
    return group;
}

GKPreferencesAttribute* addAttribute(GKPreferencesGroup* group, const char* name, const char* label,
                                     GKPreferencesAttributeType type, const QString& defaultValue,
                                     std::initializer_list<const char*> choices = {})
{
    GKPreferencesAttribute* attribute = group->addNewAttribute();
    attribute->setName(QLatin1String(name));
    attribute->setExternalName(preferenceText(label));
    attribute->setType(type);
    int index = 0;
    for (const char* choice : choices)
        attribute->setEnumString(index++, preferenceText(choice));
    attribute->setDefault(defaultValue);
    return attribute;
}

QVector<GKPreferencesGroup*> kernelPreferenceGroups()
{
    using Type = GKPreferencesAttributeType;
    GKPreferencesGroup* location = newGroup("GKModel::Location", QT_TRANSLATE_NOOP("QObject", "Location"), 50);
    addAttribute(location, "GKModel::Location::Language", QT_TRANSLATE_NOOP("QObject", "Language"), Type::Enum, "0",
                 {QT_TRANSLATE_NOOP("QObject", "Automatic"), QT_TRANSLATE_NOOP("QObject", "English"),
                  QT_TRANSLATE_NOOP("QObject", "Spanish"), QT_TRANSLATE_NOOP("QObject", "French"),
                  QT_TRANSLATE_NOOP("QObject", "German"), QT_TRANSLATE_NOOP("QObject", "Japanese"),
                  QT_TRANSLATE_NOOP("QObject", "Chinese")});
    addAttribute(location, "GKModel::Location::Units", QT_TRANSLATE_NOOP("QObject", "Units"), Type::Enum, "0",
                 {QT_TRANSLATE_NOOP("QObject", "Metric"), QT_TRANSLATE_NOOP("QObject", "English")});
    addAttribute(location, "GKModel::Location::RoadSide", QT_TRANSLATE_NOOP("QObject", "Rule of the Road"), Type::Enum,
                 "0", {QT_TRANSLATE_NOOP("QObject", "Right"), QT_TRANSLATE_NOOP("QObject", "Left")});
    addAttribute(location, "GKModel::Location::NorthAngle", QT_TRANSLATE_NOOP("QObject", "North Angle"), Type::Double,
                 "90");
    addAttribute(location, "GKModel::Location::LatitudeAndLongitudeType",
                 QT_TRANSLATE_NOOP("QObject", "Latitude and Longitude"), Type::Enum, "0",
                 {QT_TRANSLATE_NOOP("QObject", "As decimal"), QT_TRANSLATE_NOOP("QObject", "As degree")});

    GKPreferencesGroup* nodes = newGroup("GKModel::Nodes", QT_TRANSLATE_NOOP("QObject", "Nodes"), 60);
    addAttribute(nodes, "GKModel::Nodes::distinguishDestination",
                 QT_TRANSLATE_NOOP("QObject", "Distinguish Destination Lanes in Turnings"), Type::Bool, "0");
    GKPreferencesGroup* roundabout =
        newGroup("GKModel::Nodes::RoundaboutToolGroup", QT_TRANSLATE_NOOP("QObject", "Roundabout Tool"), 100);
    roundabout->setScope(false, true);
    roundabout->setEditorPlace(GKPreferencesEditorPlace::InParent);
    GKPreferencesAttribute* roadType =
        addAttribute(roundabout, "GKModel::Nodes::roundaboutRoadType",
                     QT_TRANSLATE_NOOP("QObject", "Default Road Type for Roundabouts"), Type::Object, QString());
    roadType->setObjectType(QStringLiteral("GKRoadType"));
    nodes->addGroup(roundabout);

    GKPreferencesGroup* oracle = newGroup("GKModel::Oracle", QT_TRANSLATE_NOOP("QObject", "Oracle"), 60);
    addAttribute(oracle, "GKModel::Oracle::enableLoggging",
                 QT_TRANSLATE_NOOP("QObject", "Enable Logging in Insert and Delete"), Type::Bool, "1");

    return {location, nodes, oracle};
}

const char* const versionText = "6.1.1";
const int revisionNumber = 4318;
const char* const versionSuffix = "";

} // namespace

GKKernelPlugin::GKKernelPlugin()
{
    setName(tr("Vemora Kernel"));
}

GKKernelPlugin::~GKKernelPlugin() = default;

void GKKernelPlugin::install()
{
    GKSystem& system = GKSystem::getSystem();
    GKPreferences& definition = system.getPreferencesDefinition();
    for (GKPreferencesGroup* group : kernelPreferenceGroups()) {
        // A definition that already has the group keeps its own; the new one is not needed.
        if (definition.existGroup(group->getName()))
            delete group;
        else
            definition.addGroup(group, nullptr);
    }

    GKRealDataSet::registerRestorer(QStringLiteral("GKRealDataSetRestorerSimple"), tr("Real Data Simple File Reader"));
    GKRealDataSet::registerRestorer(QStringLiteral("GKRealDataSetRestorerODBCSg"), tr("Real Data ODBC (Sg) Reader"));
    GKRealDataSet::registerRestorer(QStringLiteral("GKRealDataSetRestorerGPX"), tr("GPX File Reader"));
    GKRealDataSet::registerRestorer(QStringLiteral("GKRealDataSetRestorerALMO"), tr("Real Data ODBC (ALMO) Reader"));

    for (const KernelFolder& folder : kernelFolders) {
        const QString key = QLatin1String(folder.key);
        system.registerFolder(key, kernelText(folder.userName), QLatin1String(folder.parent));
        for (const char* type : folder.types) {
            if (type)
                system.addTypeContentToFolder(key, QLatin1String(type));
        }
    }
}

void GKKernelPlugin::initModel(GKModel* model)
{
    if (!model)
        return;
    for (const KernelType& row : kernelTypes) {
        GKType* type = model->registerType(QLatin1String(row.name), QLatin1String(row.superType));
        if (!type)
            continue;
        if (row.instanciable != eKeep)
            type->setInstanciable(row.instanciable == eYes);
        if (row.userName)
            type->setExternalName(kernelText(row.userName));
        if (!row.storedOnModel)
            type->setStoreObjectsOnModel(false);
        if (row.version != 0)
            type->setVersion(row.version);
    }
}

void GKKernelPlugin::about(GGui* gui) const
{
    const QString text = tr("Vemora Kernel\nThe object model, storage and geometry core of Vemora.")
        + tr("\n\nFor Vemora Version: %1 (R%2) %3")
              .arg(QLatin1String(versionText))
              .arg(revisionNumber)
              .arg(QLatin1String(versionSuffix));
    if (!gui)
        return;
    // The main window is a widget; it is only known by its forward declaration here.
    auto* parent = GKGuiWidget(gui);
    QMessageBox::information(parent, getName(), text, QMessageBox::Ok);
}

GKKernelPlugin* GKKernelPluginFactory()
{
    return new GKKernelPlugin();
}
