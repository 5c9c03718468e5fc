#pragma once
// The sample project that `make run` opens: a crossroads in the layer "Network" with a polygon, a
// polyline in the layer "Background", an hour of O/D demand with a scenario, experiment and replication
// ready to simulate, and the main window's state with one 2D view fitted to it.

#include <QString>

class GKModel;

/// Fills a new model with the sample's layers and objects (the model has been initialised).
void buildSampleNetwork(GKModel* model);
/// Adds the sample's car type, O/D demand, scenario, micro experiment and its replication (after the
/// network).
void buildSampleRun(GKModel* model);
/// Builds the sample in a new model and writes it with the kernel's project writer; false on failure.
bool writeSampleProject(const QString& fileName, QString* error);
