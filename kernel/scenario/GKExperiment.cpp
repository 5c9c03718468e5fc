#include "kernel/scenario/GKExperiment.h"

#include "kernel/commands/GKReplicationDelCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"

#include <QMimeData>

VRX_DECLARE_TYPE(GKExperiment)

GKScenario* GKExperiment::getScenario() const
{
    return dynamic_cast<GKScenario*>(GKGenericExperiment::getScenario());
}

bool GKExperiment::canDecode(const QMimeData* data) const
{
    return data && data->formats().contains(QStringLiteral("application/vemora-rx model GKReplication"));
}

GKObjectDelCmd* GKExperiment::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKExperimentDelCmd(), this);
}

void GKExperiment::addReplication(GKReplication* replication)
{
    if (!replication)
        return;
    replication->setExperiment(this);
    if (GKFolder* folder = getReplications())
        folder->append(replication);
}

void GKExperiment::removeReplication(GKReplication* replication)
{
    if (GKFolder* folder = getRootFolder())
        folder->remove(replication);
}

GKFolder* GKExperiment::getReplications()
{
    return getCreateRootFolder();
}

namespace {
int countResults(const GKFolder* folder, bool results)
{
    int count = 0;
    if (folder) {
        for (GKObject* object : folder->getContents()) {
            if ((dynamic_cast<GKExperimentResult*>(object) != nullptr) == results)
                ++count;
        }
    }
    return count;
}
} // namespace

int GKExperiment::getNbReplications() const
{
    return countResults(getRootFolder(), false);
}

int GKExperiment::getNbResults() const
{
    return countResults(getRootFolder(), true);
}

GKObject* GKExperimentFactory(GKModel*, GKType*)
{
    return new GKExperiment();
}
