#pragma once
// Undoable creation of the objects that say what is simulated: dynamic scenarios (in the model's or a
// sub-network's scenarios folder), real data sets, Python scripts, strategies and traffic conditions.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKModel;
class GKProblemNet;
class GKType;

class VRXKERNEL_EXPORT GKScenarioNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKScenarioNewCmd)
public:
    GKScenarioNewCmd();
    ~GKScenarioNewCmd() override;

    /// The sub-network whose scenarios folder receives the scenario; set before the command runs.
    void setProblemNet(GKProblemNet* value);
    GKObject* createdObject() const { return getCreatedObject(); }

protected:
    void applyAdditions(GKObject* created) override;

private:
    GKProblemNet* problemNet = nullptr;
};

class VRXKERNEL_EXPORT GKRealDataSetNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKRealDataSetNewCmd)
public:
    GKRealDataSetNewCmd();
    GKObject* createdObject() const { return getCreatedObject(); }
};

class VRXKERNEL_EXPORT GKScriptNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKScriptNewCmd)
public:
    GKScriptNewCmd();
    GKObject* createdObject() const { return getCreatedObject(); }
};

class VRXKERNEL_EXPORT GKStrategyNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKStrategyNewCmd)
public:
    GKStrategyNewCmd();
    GKObject* createdObject() const { return getCreatedObject(); }
};

class VRXKERNEL_EXPORT GKTrafficConditionNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKTrafficConditionNewCmd)
public:
    GKTrafficConditionNewCmd();
    GKObject* createdObject() const { return getCreatedObject(); }
};

extern "C" VRXKERNEL_EXPORT GKCommand* GKScenarioNewCmdFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKRealDataSetNewCmdFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKScriptNewCmdFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKStrategyNewCmdFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKTrafficConditionNewCmdFactory(GKModel* model, GKType* type);
