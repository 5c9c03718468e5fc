#include "kernel/scenario/GKRealDataSet.h"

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
