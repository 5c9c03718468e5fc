// Reading a replication's stored results back into the model through the same declarations as its run.
#include "microkernel/resultsdb/YXDBConnection.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKSimulatorExtension.h"

#include <limits>
#include <memory>

bool YXDBConnection::restoreData(GKReplication* value)
{
    GKExperiment* experiment = value ? value->getExperiment() : nullptr;
    GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    if (!scenario)
        return false;
    const GKDataBaseInfo database = scenario->getInputData().getDB();
    restorePollutants(value, database);

    calculator.setModel(value->getModel());
    calculator.setDatabase(database);
    calculator.setDataOriginId(value->getDBId());
    if (calculator.openDB()) {
        calculator.restoreMetaData();
        std::vector<int> storedVehicleTypes;
        for (unsigned int id : calculator.getSubObjects(QString()))
            if (id > 0 && id <= unsigned(std::numeric_limits<int>::max()))
                storedVehicleTypes.push_back(int(id));
        // Reading never starts a gathering, so the stored detections are left as they are.
        setupSQLStats(value, storedVehicleTypes);

        std::vector<std::unique_ptr<GKSimulatorExtension>> extensions;
        for (const GKScenarioInputData::Entry& entry : scenario->getInputData().getVemoraExtensions()) {
            const GKSimulatorExtensionDescription* description
                = GKSystem::getSystem().getVemoraExtension(entry.first);
            std::unique_ptr<GKSimulatorExtension> extension(description ? description->createExtension() : nullptr);
            if (!extension)
                continue;
            extension->setReplication(value);
            extension->initStatistics(&calculator);
            extensions.push_back(std::move(extension));
        }
        const bool restored = calculator.restoreData();
        extensions.clear();
        calculator.closeDB();
        if (restored) {
            value->setSimulationStatus(3);
            value->setStatus(GKObject::eModified);
            return true;
        }
    }
    const QString id = QString::number(value->getId());
    const QString message = dynamic_cast<GKExperimentResult*>(value)
        ? tr("Cannot restore data for average <A HREF=\"OBJ_REF://%1\">%2</A>. There is not any value in the Database")
        : tr("Cannot restore data for replication <A HREF=\"OBJ_REF://%1\">%2</A>. There is not any value in the "
             "Database");
    value->getModel()->getLog().addError(message.arg(id, id));
    return false;
}
