# Runs the sample's replication with its results stored, then reads them back from the results
# database and checks them against the run's own statistics. From the build folder:
#
#     ./bin/Vemora -home "$PWD" -script ../app/sample/run_sample.py [project.vrx]
#
# Without a project it runs the sample the build writes, samples/demo.vrx. The results go to the
# SQLite database beside the project (samples/demo.sqlite); the program ends with 0 when they agree.
import sys

from VRXKernel import GKSystem

system = GKSystem.getSystem()


def find(model, type_name, name):
    """The model's object of that type and name, or None."""
    return model.getCatalog().find(name, model.getType(type_name))


def whole_run(obj, variable, replication):
    """The whole-run value of one result of the replication for the object, or None."""
    # Results are time series in columns named after the object type, variable and replication.
    name = "DYNAMIC::DTA_%s_%s_%d_all" % (obj.getType().getName(), variable, replication.getId())
    column = obj.getModel().getColumn(name)
    series = obj.getDataValueTS(column) if column else None
    return series.getAggregatedValue() if series else None


def main(project):
    model = system.openProject(project)
    if model is None:
        print("Cannot open %s" % project)
        return 2
    replication = find(model, "GKReplication", "Replication 1")
    if replication is None:
        print("%s has no replication named 'Replication 1'" % project)
        return 2

    # An opened project stores no results until asked: store them in the SQLite file beside it.
    data = replication.getExperiment().getScenario().getInputData()
    database = data.getDB()
    database.setDriverName("QSQLITE")
    database.setAutomatic(True)
    data.setDB(database)
    data.setStoreStatistics(True)
    if not system.callPlugin("GTulvex", "simulateBatch", replication):
        print("The replication did not run to its end")
        return 1

    # The project opened again knows nothing of the run: "Retrieve Replication Data" reads the
    # replication's results from the database into it.
    stored = system.openProject(project)
    again = find(stored, "GKReplication", "Replication 1")
    if not system.callPlugin("GTulvex", "retrieveReplicationData", again):
        print("No results of %s in %s" % (replication.getName(), database.getDatabaseName(model)))
        return 1

    print("Results of %s in %s" % (replication.getName(), database.getDatabaseName(model)))
    agree = True
    for label, type_name, name, variable in [
            ("Vehicles out", "GKReplication", "Replication 1", "replication vehicles out"),
            ("Flow of East in (veh/h)", "GKSection", "East in", "section flow")]:
        ran = whole_run(find(model, type_name, name), variable, replication)
        read = whole_run(find(stored, type_name, name), variable, again)
        same = ran is not None and read is not None and abs(ran - read) < 1e-6
        agree = agree and same
        print("  %-24s run %10s   database %10s   %s" % (label, ran, read, "ok" if same else "DIFFERENT"))
    return 0 if agree else 1


code = 1
try:
    # The project is the last argument when one is given.
    project = sys.argv[-1] if sys.argv[-1].endswith(".vrx") else system.getHome() + "/samples/demo.vrx"
    code = main(project)
finally:
    sys.stdout.flush()
    system.exitProgram(code)
