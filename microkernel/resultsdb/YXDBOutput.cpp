// The extension API's calls on the kernel's results output connection, held by the kernel model.
#include "microkernel/api/QKIApi.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/resultsdb/YXDBConnection.h"

int QKIOutputDBEnable()
{
    YXKModel& model = *YXKModel::getModel();
    if (!YXDBConnection::isOutputConnectionEnabled(model.outputConnection)) {
        delete model.outputConnection;
        model.outputConnection = YXDBConnection::createOutputConnection();
    }
    return 0;
}

int QKIOutputDBSetReplication()
{
    // The connection is bound to the running replication when it is made.
    return 0;
}

int QKIOutputDBDisable(bool markReplicationDone)
{
    YXKModel& model = *YXKModel::getModel();
    if (!model.outputConnection)
        return 0;
    YXDBConnection::closeOutputConnection(model.outputConnection, markReplicationDone ? 1 : 0);
    delete model.outputConnection;
    model.outputConnection = nullptr;
    return 0;
}

bool QKIOutputDBCheckEnable()
{
    return YXDBConnection::isOutputConnectionEnabled(YXKModel::getModel()->outputConnection);
}

GKSQLStatisticalCalculator* QKIGetStatisticalCalculator()
{
    YXDBConnection* connection = YXKModel::getModel()->outputConnection;
    return connection ? &connection->getCalculator() : nullptr;
}
