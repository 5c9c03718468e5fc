#include "kernel/storage/GKDBModelStorer.h"

#include "kernel/storage/GKDataStream.h"

QMap<GKModel*, GKDBModelStorer::ModelRows> GKDBModelStorer::restoredObjects;
QMap<GKModel*, QMap<QString, QMap<unsigned int, QString>>> GKDBModelStorer::restoredGeometries;
QMap<GKModel*, QString> GKDBModelStorer::restoredDatabases;

GKDBModelStorer::GKDBModelStorer()
    : modelId(-1), spatial(true), headerLastId(0), pointType(nullptr), polylineType(nullptr),
      polygonType(nullptr), inserts(0), deletes(0), updates(0)
{
}

GKDBModelStorer::~GKDBModelStorer() = default;

void GKDBModelStorer::setModel(GKModel* value)
{
    model = value;
}

void GKDBModelStorer::setModel(GKModel* value, const QMap<QString, QString>& data)
{
    dataForPlugins = data;
    setModel(value);
}

bool GKDBModelStorer::store(const QString&, bool, bool, const QString&)
{
    return false;
}

bool GKDBModelStorer::store(GKDataBaseInfo&, bool, bool, const QString&)
{
    return false;
}

int GKDBModelStorer::createDatabase(GKDataBaseInfo, const QString&, const QString&)
{
    return 0;
}

int GKDBModelStorer::getDatabaseInfo(GKDataBaseInfo&, QPixmap&)
{
    return 0;
}

void GKDBModelStorer::removeModel(GKModel* model)
{
    restoredObjects.remove(model);
    restoredGeometries.remove(model);
    restoredDatabases.remove(model);
}

unsigned int GKDBModelStorer::restore(const QString&, QString&, bool)
{
    return 0;
}

unsigned int GKDBModelStorer::restore(GKDataBaseInfo&, QString&, bool)
{
    return 0;
}
