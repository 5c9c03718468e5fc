// Scripts against a real model through the kernel's Python module: model scripts, system scripts,
// Python attribute columns, Python commands and the model's classes as scripts reach them.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKScript.h"
#include "kernel/core/GKSystemScript.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/tests/core/GKSystemTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <string>

using namespace GKSystemTestSupport;

namespace {
GKObject* roadFactory(GKModel*, GKType*)
{
    return new GKObject();
}

// A new reference to the Python object that the expression gives, evaluated in a fresh namespace
// that has imported the kernel's module; null when it raised.
PyObject* evaluate(const char* expression)
{
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* imported = PyRun_String("from VRXKernel import *\n", Py_file_input, globals, globals);
    Py_XDECREF(imported);
    PyObject* result = PyRun_String(expression, Py_eval_input, globals, globals);
    Py_DECREF(globals);
    if (!result)
        PyErr_Print();
    return result;
}

bool pathHas(const QString& folder)
{
    PyObject* path = PySys_GetObject("path");
    PyObject* entry = PyUnicode_FromString(folder.toUtf8().constData());
    const bool found = path && entry && PySequence_Contains(path, entry) == 1;
    Py_XDECREF(entry);
    return found;
}
} // namespace

class GKPythonBindingTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        GKSystem::deleteSystem();
        GKSystem& system = GKSystem::getSystem();
        system.setEnablePython(true);
        const QStringList args = environmentArgs();
        system.init(args.size(), args, nullptr, false);
        ASSERT_TRUE(Py_IsInitialized());

        VemoraModelTest::SetUp();
        scriptType = type("GKScript");
        road = type("Road");
        road->setFactory(roadFactory);
        speed = road->addColumn("Road::speed", "Speed", GKColumn::Double, GKColumn::eExternal);
        label = road->addColumn("Road::label", "Label", GKColumn::String, GKColumn::eExternal);
        main = newRoad("main", 50.0);
        side = newRoad("side", 30.0);
        ring = newRoad("ring", 70.0);
    }

    void TearDown() override
    {
        VemoraModelTest::TearDown();
        restartAsEnvironment();
    }

    GKObject* newRoad(const QString& name, double value)
    {
        GKObject* object = model->newObject(road);
        object->setName(name);
        object->setDataValue(speed, value);
        return object;
    }

    GKScript* newScript(const QString& code)
    {
        auto* script = dynamic_cast<GKScript*>(model->newObject(scriptType));
        script->setCode(code);
        return script;
    }

    QStringList errors() const
    {
        QStringList texts;
        for (const GKLogEntry* entry : model->getLog().getEntries()) {
            if (entry->getType() == GKLogEntry::eError)
                texts.append(entry->getText());
        }
        return texts;
    }

    GKType* scriptType = nullptr;
    GKType* road = nullptr;
    GKColumn* speed = nullptr;
    GKColumn* label = nullptr;
    GKObject* main = nullptr;
    GKObject* side = nullptr;
    GKObject* ring = nullptr;
};

TEST_F(GKPythonBindingTest, StartingPythonRegistersTheModuleWithTheKernel)
{
    GKSystem& system = GKSystem::getSystem();
    // The module lies beside the kernel library, in the build tree's lib/python.
    EXPECT_TRUE(pathHas(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/python")));

    _sipWrapperType* objectWrapper = system.getPythonType(model, "GKObject");
    ASSERT_NE(objectWrapper, nullptr);
    EXPECT_NE(system.getPythonType(model, "GKModel"), nullptr);
    // A type without its own wrapper gets its super type's; unknown names get none.
    EXPECT_EQ(system.getPythonType(model, "Road"), objectWrapper);
    EXPECT_EQ(system.getPythonType(model, "NoSuchType"), nullptr);

    // Kernel objects become Python objects of their most derived wrapped class, and back.
    GKFolder* folder = model->getCreateRootFolder();
    GKScript* script = newScript("pass\n");
    const std::pair<GKObject*, const char*> classes[]
        = { { main, "GKObject" }, { model, "GKModel" }, { folder, "GKFolder" }, { script, "GKScript" } };
    for (const auto& [object, className] : classes) {
        auto* wrapper = static_cast<PyObject*>(system.getPythonObject(object));
        ASSERT_NE(wrapper, nullptr) << className;
        EXPECT_STREQ(Py_TYPE(wrapper)->tp_name, className);
        _sipWrapperType* classWrapper = system.getPythonType(model, className);
        ASSERT_NE(classWrapper, nullptr) << className;
        EXPECT_EQ(system.convertPythonObject(wrapper, classWrapper), object) << className;
        EXPECT_EQ(system.convertPythonObject(wrapper, objectWrapper), object) << className;
        Py_DECREF(wrapper);
    }
    EXPECT_EQ(system.getPythonObject(nullptr), nullptr);

    // Qt values come back as PyQt5 values; a Python date converts through a temporary.
    _sipWrapperType* dateWrapper = system.getPythonType(model, "QDate");
    ASSERT_NE(dateWrapper, nullptr);
    for (const char* expression : { "__import__('PyQt5.QtCore').QtCore.QDate(2020, 1, 2)",
             "__import__('datetime').date(2020, 1, 2)" }) {
        PyObject* date = evaluate(expression);
        ASSERT_NE(date, nullptr) << expression;
        const void* converted = system.convertPythonObject(date, dateWrapper);
        ASSERT_NE(converted, nullptr) << expression;
        EXPECT_EQ(*static_cast<const QDate*>(converted), QDate(2020, 1, 2)) << expression;
        Py_DECREF(date);
    }
    // What cannot be converted gives null, with no Python error left behind.
    PyObject* text = evaluate("'not a date'");
    EXPECT_EQ(system.convertPythonObject(text, dateWrapper), nullptr);
    EXPECT_EQ(system.convertPythonObject(text, nullptr), nullptr);
    Py_DECREF(text);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(GKPythonBindingTest, PythonColumnsComputeFromTheObjects)
{
    struct Case
    {
        const char* name;
        GKColumn::Type valueType;
        const char* code;
    };
    const Case cases[] = {
        { "shout", GKColumn::String, "def eval_attr(o):\n    return o.getName().upper()\n" },
        { "fast", GKColumn::Bool,
            "def eval_attr(o):\n    return o.getDataValueDouble(o.getModel().getColumn('road::SPEED')) > "
            "40\n" },
        { "since", GKColumn::Date,
            "from PyQt5.QtCore import QDate\ndef eval_attr(o):\n    return QDate(2020, 1, o.getId())\n" },
        { "opening", GKColumn::Time,
            "import datetime\ndef eval_attr(o):\n    return datetime.time(7, 30)\n" },
        { "green", GKColumn::TimeDuration,
            "from VRXKernel import GKTimeDuration\ndef eval_attr(o):\n    return GKTimeDuration(0, 1, 30, "
            "0)\n" },
    };
    QMap<QString, GKColumn*> columns;
    for (const Case& c : cases) {
        GKColumn* column = road->addColumn(
            QString("Road::%1").arg(c.name), c.name, c.valueType, GKColumn::ePythonFunction);
        column->setPythonCode(c.code);
        ASSERT_NE(column->getPythonFunction(), nullptr) << c.name;
        columns.insert(c.name, column);
    }
    EXPECT_EQ(main->getDataValueString(columns["shout"]), "MAIN");
    EXPECT_TRUE(main->getDataValueBool(columns["fast"]));
    EXPECT_FALSE(side->getDataValueBool(columns["fast"]));
    EXPECT_EQ(side->getDataValueDate(columns["since"]), QDate(2020, 1, int(side->getId())));
    EXPECT_EQ(ring->getDataValueTime(columns["opening"]), QTime(7, 30));
    EXPECT_EQ(ring->getDataValueTimeDuration(columns["green"]).toSeconds(), 90);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(GKPythonBindingTest, ModelScriptFindsObjectsReadsAndSetsValues)
{
    GKScript* script = newScript(
        "roads = model.getType('Road')\r\n"
        "speed = model.getColumn('road::SPEED')\r\n"
        "label = model.getColumn('Road::label')\r\n"
        "for road in model.getCatalog().getObjectsByType(roads).values():\r\n"
        "    road.setDataValue(speed, road.getDataValueDouble(speed) * 2)\r\n"
        "found = model.getCatalog().find('main', roads)\r\n"
        "found.setDataValue(label, 'found ' + found.getName())\r\n"
        "assert found.getDataValue(label) == 'found main' and found.getDataValue(speed) == 100.0\r\n"
        "assert found.getDataValue(model.getColumn('GKObject::nameAtt')) == 'main'\r\n"
        "assert found.getDataValue(None) is None\r\n"
        "target.setName('target of %d' % len(selection))\r\n"
        "for road in selection:\r\n"
        "    road.setDescription('selected')\r\n"
        "assert type(model) is GKModel and isinstance(model, GKObject)\r\n"
        "assert model.getCatalog().find(target.getId()).getName() == target.getName()\r\n"
        "assert model.getCatalog().size(roads) == 3\r\n"
        "assert [c.getName() for c in roads.getColumns(GKType.eOnlyThisType, False)] == ['Road::speed', "
        "'Road::label']\r\n");
    const QList<GKObject*> selection { side, ring };
    script->execute(ring, &selection);

    EXPECT_EQ(errors(), QStringList());
    EXPECT_DOUBLE_EQ(main->getDataValueDouble(speed), 100.0);
    EXPECT_DOUBLE_EQ(side->getDataValueDouble(speed), 60.0);
    EXPECT_DOUBLE_EQ(ring->getDataValueDouble(speed), 140.0);
    EXPECT_EQ(main->getDataValueString(label), "found main");
    EXPECT_EQ(ring->getName(), "target of 2");
    EXPECT_EQ(side->getDescription(), "selected");
    EXPECT_EQ(main->getDescription(), QString());
}

TEST_F(GKPythonBindingTest, ModelScriptErrorsReachTheModelLog)
{
    GKScript* script = newScript("target.setName('before')\nundefinedName + 1\ntarget.setName('after')\n");
    const int systemEntries = GKSystem::getSystem().getLog().getEntries().size();
    script->execute(main, nullptr);

    const QStringList logged = errors();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith("Python Error (")) << qPrintable(logged.first());
    EXPECT_TRUE(logged.first().contains("NameError")) << qPrintable(logged.first());
    EXPECT_TRUE(logged.first().contains("undefinedName")) << qPrintable(logged.first());
    EXPECT_EQ(GKSystem::getSystem().getLog().getEntries().size(), systemEntries);
    // What ran before the error stays.
    EXPECT_EQ(main->getName(), "before");
    EXPECT_FALSE(PyErr_Occurred());

    // A syntax error is reported the same way.
    newScript("def broken(:\n")->execute(nullptr, nullptr);
    ASSERT_EQ(errors().size(), 2);
    EXPECT_TRUE(errors().last().startsWith("Python Error (")) << qPrintable(errors().last());
    EXPECT_TRUE(errors().last().contains("SyntaxError")) << qPrintable(errors().last());
}

TEST_F(GKPythonBindingTest, AfterARunTheSystemNoLongerPointsAtTheCallersObjects)
{
    GKSystem& system = GKSystem::getSystem();
    GKScript* script = newScript("assert GKSystem.getSystem().getActiveTarget().getName() == 'side'\n"
                                 "assert [o.getName() for o in selection] == ['main', 'ring']\n");
    GKScript* failing = newScript("raise RuntimeError('stop')\n");
    for (GKScript* run : { script, failing }) {
        {
            const QList<GKObject*> selection { main, ring };
            run->execute(side, &selection);
        }
        // The list is gone: nothing may reach it through the system.
        EXPECT_EQ(system.getActiveTarget(), nullptr);
        EXPECT_EQ(system.getActiveSelection(), nullptr);
        EXPECT_EQ(system.getActiveModel(), model);
    }
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains("RuntimeError")) << qPrintable(errors().first());

    // A later script sees an empty selection and no target.
    newScript("assert selection == [] and target is None\n")->execute(nullptr, nullptr);
    EXPECT_EQ(errors().size(), 1);
}

TEST_F(GKPythonBindingTest, ModelFolderJoinsTheSearchPathExactlyAsNamed)
{
    QTemporaryDir base;
    const QString marker = base.path() + "/injected";
    // A folder name that would end the literal and run code if it were pasted into the program.
    const QString folder
        = base.path() + QString::fromUtf8("/x\" ) or open(\"%1\", \"w\") or (\"\\\\\n\xc3\xa9").arg(marker);
    ASSERT_TRUE(QDir().mkpath(folder));
    model->setDocumentFileName(folder + "/city.vrx");

    newScript("import os\n")->execute(nullptr, nullptr);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_TRUE(pathHas(folder));
    EXPECT_TRUE(pathHas(GKSystem::getSystem().getPluginsHome()));
    EXPECT_TRUE(pathHas(GKSystem::getSystem().getResourcesHome() + "/shared/scripts"));
    EXPECT_FALSE(QFile::exists(marker));

    // Modules beside the project are found; a second run adds no second entry.
    ASSERT_TRUE(writeFile(folder + "/vrx_project_helper.py", "def answer():\n    return 42\n"));
    newScript("import vrx_project_helper\ntarget.setName(str(vrx_project_helper.answer()))\n")
        ->execute(main, nullptr);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(main->getName(), "42");
    PyObject* path = PySys_GetObject("path");
    PyObject* entry = PyUnicode_FromString(folder.toUtf8().constData());
    EXPECT_EQ(PySequence_Count(path, entry), 1);
    Py_DECREF(entry);
}

TEST_F(GKPythonBindingTest, SystemScriptWorksOnTheModelAndLogsItsErrorsThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeFile(folder.path() + "/rename.py",
        "from VRXKernel import *\r\n"
        "model = GKSystem.getSystem().getActiveModel()\r\n"
        "roads = model.getType('Road')\r\n"
        "speed = model.getColumn('Road::speed')\r\n"
        "for road in model.getCatalog().getObjectsByType(roads).values():\r\n"
        "    if road.getDataValueDouble(speed) > 40:\r\n"
        "        road.setName(road.getName() + ' (fast)')\r\n"));
    ASSERT_TRUE(writeFile(folder.path() + "/fail.py",
        "from VRXKernel import *\nGKSystem.getSystem().getActiveModel().missingCall()\n"));

    GKSystemScript rename;
    rename.setFileName(folder.path() + "/rename.py");
    rename.restore();
    rename.execute(model);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(main->getName(), "main (fast)");
    EXPECT_EQ(side->getName(), "side");
    EXPECT_EQ(ring->getName(), "ring (fast)");

    GKSystemScript fail;
    fail.setFileName(folder.path() + "/fail.py");
    fail.restore();
    fail.execute(model);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().startsWith("Python Error (")) << qPrintable(errors().first());
    EXPECT_TRUE(errors().first().contains("AttributeError")) << qPrintable(errors().first());
}

TEST_F(GKPythonBindingTest, PythonCommandsAreUndoneAndTheirErrorsLogged)
{
    GKScript* script = newScript("class Rename(GKCommand):\n"
                                 "    def __init__(self, obj, name):\n"
                                 "        super().__init__()\n"
                                 "        self.obj, self.name, self.old = obj, name, obj.getName()\n"
                                 "        self.setName('Rename')\n"
                                 "    def doit(self):\n"
                                 "        self.obj.setName(self.name)\n"
                                 "    def undoit(self):\n"
                                 "        self.obj.setName(self.old)\n"
                                 "class Broken(GKCommand):\n"
                                 "    def doit(self):\n"
                                 "        raise ValueError('cannot do')\n"
                                 "    def undoit(self):\n"
                                 "        raise ValueError('cannot undo')\n"
                                 "commander = model.getCommander()\n"
                                 "assert commander.addCommand(Rename(target, 'renamed')) is None\n"
                                 "commander.addCommand(Broken())\n"
                                 "commander.addCommand(selection[0].getDelCmd())\n");
    const unsigned int sideId = side->getId();
    const QList<GKObject*> selection { side };
    script->execute(main, &selection);

    EXPECT_EQ(main->getName(), "renamed");
    EXPECT_EQ(model->getCatalog().find(sideId), nullptr);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains("cannot do")) << qPrintable(errors().first());

    // The commander keeps the Python commands after the script's namespace is gone; their errors go
    // to their own model's log, whichever model is active.
    GKSystem::getSystem().setActiveModel(nullptr);
    const int systemEntries = GKSystem::getSystem().getLog().getEntries().size();
    GKCommander& commander = model->getCommander();
    commander.undoCommand();
    EXPECT_EQ(model->getCatalog().find(sideId), side);
    commander.undoCommand();
    ASSERT_EQ(errors().size(), 2);
    EXPECT_TRUE(errors().last().contains("cannot undo")) << qPrintable(errors().last());
    EXPECT_EQ(GKSystem::getSystem().getLog().getEntries().size(), systemEntries);
    commander.undoCommand();
    EXPECT_EQ(main->getName(), "main");
    EXPECT_EQ(commander.redoName(), "Rename");
    commander.doCommand();
    EXPECT_EQ(main->getName(), "renamed");
    commander.clear();
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(GKPythonBindingTest, ModelObjectsComeBackAsTheirOwnClass)
{
    GKSystem& system = GKSystem::getSystem();
    const auto pythonClass = [&](GKObject* object) {
        auto* wrapper = static_cast<PyObject*>(system.getPythonObject(object));
        const std::string name = wrapper ? Py_TYPE(wrapper)->tp_name : "";
        Py_XDECREF(wrapper);
        return name;
    };
    // The classes a model script works with, each under its own name.
    for (const char* name : { "GKLayer", "GKPolyline", "GKPolygon", "GKSection", "GKNode", "GKTurning",
             "GKCentroid", "GKCenConnection", "GKCentroidConfiguration", "GKDetector", "GKControlPlan",
             "GKMasterControlPlan", "GKVehicle", "GKVehicleClass", "GKODMatrix", "GKTrafficDemand",
             "GKTrafficState", "GKScenario", "GKExperiment", "GKReplication", "GKExperimentResult",
             "GKFunctionCost", "GKRealDataSet", "GKRoadType" }) {
        GKObject* object = model->newObject(QString::fromLatin1(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(pythonClass(object), name);
    }
    // An object of any kernel type comes as the class the system registered for its type, or for the
    // nearest super type that has one: the sub-class conversion and the type registry agree.
    for (GKType* kind : model->getTypes()) {
        if (!kind->isInstanciable() || kind->getName() == "GKModel")
            continue;
        GKObject* object = model->newObject(kind);
        if (!object)
            continue;
        auto* expected = reinterpret_cast<PyTypeObject*>(system.getPythonType(model, kind->getName()));
        ASSERT_NE(expected, nullptr) << qPrintable(kind->getName());
        EXPECT_EQ(pythonClass(object), expected->tp_name) << qPrintable(kind->getName());
    }
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(GKPythonBindingTest, ModelScriptBuildsANetworkAndItsRunThroughTheAccessors)
{
    // A section whose flow a run filled: three intervals and the whole-run value.
    GKColumn* flow = model->getType("GKSection")
                         ->addColumn("DYNAMIC::flow", "Flow", GKColumn::TimeSerie, GKColumn::eTemporal, true);
    GKTSDescription* description = GKTSDescription::getCreateDescription("GKPythonBindingTest flow");
    GKObject* measured = model->newObject("GKSection");
    for (double value : { 120.0, 180.0, 90.0 })
        measured->setDataValueInTS(flow, -1, value, 0, description, 0);
    measured->setAggregatedValueInTS(flow, 130.0, 4.0, description);

    GKScript* script = newScript(
        "geo = model.getGeoModel()\n"
        "layer = geo.getActiveLayer(True)\n"
        "def placed(kind, name):\n"
        "    obj = model.newObject(kind)\n"
        "    obj.setName(name)\n"
        "    geo.add(layer, obj)\n"
        "    return obj\n"
        "a, b = placed('GKSection', 'a'), placed('GKSection', 'b')\n"
        "node = placed('GKNode', 'n')\n"
        "a.setDestination(node)\n"
        "b.setOrigin(node)\n"
        "for k in range(3):\n"
        "    a.addLane(GKSectionLane(), k)\n"
        "a.setSpeed(70)\n"
        "turn = placed('GKTurning', 'a to b')\n"
        "turn.setConnection(a, b)\n"
        "node.addTurning(turn)\n"
        "assert type(a) is GKSection and type(node) is GKNode and type(layer) is GKLayer\n"
        "assert a.getNbLanes() == 3 and len(a.getLanes()) == 3 and a.getLane(2).isFullLane()\n"
        "assert [t.getName() for t in node.getTurnings()] == ['a to b']\n"
        "assert node.getTurning(a, b).getOrigin().getName() == 'a'\n"
        "assert [o.getName() for o in layer.getObjects()][-4:] == ['a', 'b', 'n', 'a to b']\n"
        "zones = model.getActiveCentroidConfiguration(True)\n"
        "east, west = placed('GKCentroid', 'east'), placed('GKCentroid', 'west')\n"
        "zones.addCentroid(east)\n"
        "zones.addCentroid(west)\n"
        "matrix = model.newObject('GKODMatrix')\n"
        "matrix.setCentroidConfiguration(zones)\n"
        "matrix.setTrips(east, west, 12.5)\n"
        "entry = GKScheduleDemandItem()\n"
        "entry.setTrafficDemandItem(matrix)\n"
        "entry.setFrom(8 * 3600)\n"
        "entry.setDuration(3600)\n"
        "demand = model.newObject('GKTrafficDemand')\n"
        "demand.addToSchedule(entry)\n"
        "scenario = model.newObject('GKScenario')\n"
        "scenario.setName('peak')\n"
        "scenario.setDemand(demand)\n"
        "data = scenario.getInputData()\n"
        "data.setStoreStatistics(True)\n"
        "data.setStatisticalInterval(GKTimeDuration(0, 15, 0, 0))\n"
        "experiment = model.newObject('GKExperiment')\n"
        "scenario.addExperiment(experiment)\n"
        "replication = model.newObject('GKReplication')\n"
        "replication.setName('run')\n"
        "experiment.addReplication(replication)\n"
        "item = "
        "replication.getExperiment().getScenario().getDemand().getSchedule()[0].getTrafficDemandItem()\n"
        "assert type(item) is GKODMatrix and item.getTrips(east, west) == 12.5\n"
        "assert [c.getName() for c in zones.getCentroids()] == ['east', 'west']\n"
        "series = target.getDataValueTS(model.getColumn('DYNAMIC::flow'))\n"
        "assert series.getValues() == [120.0, 180.0, 90.0] and series.getAggregatedValue() == 130.0\n"
        "assert b.getDataValueTS(model.getColumn('DYNAMIC::flow')) is None\n"
        "assert a.getDataValueDouble(GKSection.speedAtt) == 70\n");
    script->execute(measured, nullptr);
    EXPECT_EQ(errors(), QStringList());

    // What the script set is the model's: the scenario's own settings, not a copy of them.
    auto* scenario
        = dynamic_cast<GKScenario*>(model->getCatalog().find("peak", model->getType("GKScenario")));
    ASSERT_NE(scenario, nullptr);
    EXPECT_TRUE(scenario->getInputData().storeStatisticsEnabled());
    EXPECT_EQ(scenario->getInputData().getStatisticalInterval().toSeconds(), 900);
    auto* section = dynamic_cast<GKSection*>(model->getCatalog().find("a", model->getType("GKSection")));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getNbLanes(), 3u);
    EXPECT_FLOAT_EQ(section->getSpeed(), 70.0f);
    auto* replication
        = dynamic_cast<GKReplication*>(model->getCatalog().find("run", model->getType("GKReplication")));
    ASSERT_NE(replication, nullptr);
    ASSERT_NE(replication->getExperiment(), nullptr);
    EXPECT_EQ(replication->getExperiment()->getScenario(), scenario);
    EXPECT_FALSE(PyErr_Occurred());
}
