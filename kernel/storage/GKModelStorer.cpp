#include "kernel/storage/GKModelStorer.h"

#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"

GKModelStorer::GKModelRestorerObj::GKModelRestorerObj()
    : object(nullptr), id(0), type(nullptr)
{
}

GKModelStorer::GKModelRestorerObj::GKModelRestorerObj(GKObject* value, const QByteArray& bytes)
    : object(value), id(value ? value->getId() : 0), type(value ? value->getType() : nullptr), data(bytes)
{
}

GKModelStorer::GKModelRestorerObj::GKModelRestorerObj(unsigned int objectId, GKType* objectType,
                                                      const QByteArray& bytes)
    : object(nullptr), id(objectId), type(objectType), data(bytes)
{
}

GKModelStorer::GKModelStorer()
    : restoringBase(false), revisionMode(false), device(nullptr), lastId(0)
{
}

GKModelStorer::~GKModelStorer() = default;

void GKModelStorer::setModel(GKModel* value, const QMap<QString, QString>& data)
{
    model = value;
    pluginData = data;
}

bool GKModelStorer::store(const QString&, bool, const QString&) { return false; }
unsigned int GKModelStorer::restore(const QString&, QString&, bool) { return 0; }
unsigned int GKModelStorer::merge(const QString&, GKDataStream::GKDataStreamMergeMode) { return 0; }
bool GKModelStorer::restoreBase(const QString&) { return false; }
int GKModelStorer::getDatabaseInfo(GKDataBaseInfo&, QPixmap&) { return 0; }

bool GKModelStorer::storeObjectInThisStream(GKObject* object) const
{
    if (!object || object->isTemporal())
        return false;
    return !revisionMode || object->isInARevision();
}

void GKModelStorer::storeObject(GKDataStream&, GKObject*, const QByteArray&) {}
unsigned int GKModelStorer::restore(GKDataStream&, bool) { return 0; }
void GKModelStorer::mixBaseAndRevision(GKDataStream&, const QMap<unsigned int, GKModelRestorerObj>&,
                                       const QMap<int, GKType*>&, const QMap<int, GKColumn*>&, int)
{
}
