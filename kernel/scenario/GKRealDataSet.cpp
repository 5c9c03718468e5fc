#include "kernel/scenario/GKRealDataSet.h"

#include "kernel/commands/scenario/GKRealDataSetDelCmd.h"
#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKRealDataSet)

GKRealDataSet::GKRealDataSet() = default;
GKRealDataSet::~GKRealDataSet() = default;

QList<GKRealDataSet::Restorer>& GKRealDataSet::restorers()
{
    static QList<Restorer> list;
    return list;
}

void GKRealDataSet::registerRestorer(const QString& className, const QString& description)
{
    restorers().append(Restorer(className, description));
}

const QList<GKRealDataSet::Restorer>& GKRealDataSet::getRegisteredRestorers()
{
    return restorers();
}

GKObjectDelCmd* GKRealDataSet::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKRealDataSetDelCmd(), this);
}

GKObject* GKRealDataSetFactory(GKModel*, GKType*)
{
    return new GKRealDataSet();
}
