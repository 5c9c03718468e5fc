#pragma once
// Index of every live object of one model: by id, by type, by name and by external id.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class GKColumn;
class GKModel;
class GKTask;
class GKType;

class VRXKERNEL_EXPORT GKCatalog : public QObject
{
    Q_OBJECT
public:
    typedef QMap<unsigned int, GKObject*> ObjectMap;

    GKCatalog();
    ~GKCatalog() override;

    GKModel* getModel() const { return model; }
    void setModel(GKModel* value) { model = value; }

    // Registration.
    void add(GKObject* object);
    /// False when the object was not registered or the model is being cleaned up.
    bool remove(GKObject* object);
    void catalogObjectExternalId(GKObject* object);
    void uncatalogObjectExternalId(GKObject* object);
    void setTrackingAddedObjects(bool on);
    QList<GKObject*> getLastAddedObjects() const { return lastAddedObjects; }

    // Lookup.
    GKObject* find(unsigned int id) const;
    const QHash<GKType*, ObjectMap>& getObjects() const { return objectsByType; }
    /// The objects of exactly this type, or null when the type never had one.
    const ObjectMap* getObjectsByType(const GKType* type) const;
    /// The non-empty maps of the type and of its sub types.
    QVector<const ObjectMap*> getUsedSubTypesFromType(const GKType* type) const;
    /// With a null type, every object.
    unsigned int size(const GKType* type = nullptr) const;
    GKObject* find(const QString& name, const GKType* type, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QVector<GKObject*> findSetOfObjects(const QString& name, const GKType* type,
                                        Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    GKObject* findObjectByExternalId(const QString& externalId, const GKType* type = nullptr) const;
    /// Objects whose value in the column (every column when null) contains the text.
    QSet<GKObject*> findAll(const QString& text, GKColumn* column) const;

    // Bulk operations.
    void increaseTickByType(const GKType* type);
    void setStatusOfAllObjects(const GKObject::GKObjectStatus& status);
    void removeDataValue(const GKColumn* column);
    /// Deletes every object of the type and its sub types; records no dead objects.
    void removeAllObjects(GKType* type);
    /// Deletes every object, reporting progress to the task when given.
    void clear(GKTask* task = nullptr);

    // Dead objects.
    const QHash<int, GKType*>& getDeathObjects() const { return deathObjects; }
    void clearDeathObjects() { deathObjects.clear(); }
    const QHash<int, GKType*>& getDeathObjectsInSession() const { return deathObjectsInSession; }
    void setDeathObjectsInSession(const QHash<int, GKType*>& value) { deathObjectsInSession = value; }

private:
    GKModel* model;
    QHash<GKType*, ObjectMap> objectsByType;
    QHash<GKType*, QMap<QString, GKObject*>> externalIds;
    QHash<int, GKType*> deathObjects;
    QHash<int, GKType*> deathObjectsInSession;
    ObjectMap objectsById;
    bool removingAll;
    GKType* removingAllType;
    bool trackingAddedObjects;
    QList<GKObject*> lastAddedObjects;
};
