#include "kernel/commands/scenario/GKScenarioNewCmd.h"

#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKGenericScenario.h"

GKScenarioNewCmd::GKScenarioNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKScenario"), QStringLiteral("GKModel::top::scenarios"), tr("New Dynamic Scenario"))
{
}

GKScenarioNewCmd::~GKScenarioNewCmd() = default;

void GKScenarioNewCmd::setProblemNet(GKProblemNet* value)
{
    problemNet = value;
    setFolderOwner(value);
    setFolderName(
        value ? QStringLiteral("GKProblemNet::top::scenarios") : QStringLiteral("GKModel::top::scenarios"));
}

void GKScenarioNewCmd::applyAdditions(GKObject* created)
{
    auto* scenario = dynamic_cast<GKGenericScenario*>(created);
    if (scenario && problemNet)
        scenario->setProblemNet(problemNet);
}

GKRealDataSetNewCmd::GKRealDataSetNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKRealDataSet"), QStringLiteral("GKModel::realDataSets"), tr("New Real Data Set"))
{
}

GKScriptNewCmd::GKScriptNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKScript"), QStringLiteral("GKModel::top::scripts"), tr("New Python Script"))
{
}

GKStrategyNewCmd::GKStrategyNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKStrategy"), QStringLiteral("GKModel::strategies"), tr("New Strategy"))
{
}

GKTrafficConditionNewCmd::GKTrafficConditionNewCmd()
    : GKFolderPlacedNewCmd(QStringLiteral("GKTrafficCondition"), QStringLiteral("GKModel::trafficConditions"),
        tr("New Traffic Condition"))
{
}

GKCommand* GKScenarioNewCmdFactory(GKModel*, GKType*)
{
    return new GKScenarioNewCmd();
}

GKCommand* GKRealDataSetNewCmdFactory(GKModel*, GKType*)
{
    return new GKRealDataSetNewCmd();
}

GKCommand* GKScriptNewCmdFactory(GKModel*, GKType*)
{
    return new GKScriptNewCmd();
}

GKCommand* GKStrategyNewCmdFactory(GKModel*, GKType*)
{
    return new GKStrategyNewCmd();
}

GKCommand* GKTrafficConditionNewCmdFactory(GKModel*, GKType*)
{
    return new GKTrafficConditionNewCmd();
}
