#pragma once
// The plug-in object of the microscopic simulator: declares the simulation-time types in every
// model, owns the simulator object of the current model and makes the simulation-indicator
// columns that a run fills.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKPlugin.h"
#include "plugins/micro/run/GVemoraSimulator.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QPointer>
#include <QStringList>

class GKObject;
class GKReplication;

class VEMORAMICRO_EXPORT GTulvexModule : public GKPlugin
{
    Q_OBJECT
public:
    GTulvexModule();
    ~GTulvexModule() override;

    /// Declares the simulated-vehicle types of the model.
    void initModel(GKModel* model) override;
    void docClosed(GGui* gui, GKModel* model) override;

    /// The simulator object, made when there is none, bound to the model.
    GVemoraSimulator* getCreateSimulator(GKModel* model);
    GVemoraSimulator* getSimulator() const { return simulator; }
    /// Deletes the simulator object; one inside its own running call is deleted once it returns.
    void deleteSimulator();
    void setDisableDeleteSimulator(bool value) { disableDelete = value; }
    bool isSimulatorAvailable() const;
    void setEnabledMenuItemsWithSim(bool enable);
    void setCurrentModel(GKModel* model) { currentModel = model; }
    GKModel* getCurrentModel() const { return currentModel; }

    /// Runs one replication: batch when the model has no window, else in the mode asked.
    void simulateReplication(GKReplication* replication, int mode, unsigned int speed);
    /// A batch run of a replication (a `GKObject*`) for scripts: true when it ran to its end.
    Q_INVOKABLE bool simulateBatch(void* replication);

    /// Restores the stored results of a replication (or an average) into the model and places the views in
    /// their period; false when the database holds none.
    bool readResult(GKReplication* replication);
    /// Restores every stored table of the replication, whatever its scenario gathers now (the context
    /// menu's retrieve); false when the database holds none.
    bool retrieveResults(GKReplication* replication);
    /// retrieveResults of a replication (a `GKObject*`) for scripts.
    Q_INVOKABLE bool retrieveReplicationData(void* replication);

    void resetAttributes(GKObject* originator);
    void createSectionAttributes(GKModel* model, GKReplication* originator, const QStringList& vehicleTypes);
    void createNodeAndTurningAttributes(
        GKModel* model, GKReplication* originator, const QStringList& vehicleTypes);
    void createDetectorAttributes(GKModel* model, GKReplication* originator, const QStringList& vehicleTypes);
    void createBusStopAttributes(GKReplication* originator);

private:
    GKColumn* createSIColumn(GKModel* model, const char* typeName, const QString& key, const QString& label,
        GKColumn::GKColumnConversion conversion, const QString& unit, const QString& translatedUnit,
        GKObject* originator);

    QPointer<GVemoraSimulator> simulator;
    GKModel* currentModel = nullptr;
    bool disableDelete = false;
};

extern "C" VEMORAMICRO_EXPORT GKPlugin* GTulvexFactory();
