#pragma once
// Binary stream through which model objects store and restore themselves, carrying the tables one store or
// restore needs.

#include "kernel/vrxkernel_export.h"

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class GKColumn;
class GKModel;
class GKObject;
class GKPoint;
class GKPoints;
class GKSelection;
class GKTask;
class GKType;
class QBuffer;
class QBrush;
class QIODevice;
class QPen;
class QVariant;

class VRXKERNEL_EXPORT GKDataStream : public QObject, public QDataStream
{
    Q_OBJECT
public:
    enum GKDataStreamMode { eProjectMode = 0, eCopyPasteMode = 1, eMergeMode = 2 };
    enum GKDataStreamMergeMode { eMergeAll = 0, eMergeNew = 1 };
    enum GKObjectOwnership { eOwnedObject = 0, eReferencedObject = 1 };

    // Failures thrown as int by store and restore operations.
    static constexpr int loadCancelled = -1;
    static constexpr int nullTypeInRestore = -2;
    static constexpr int storeReferenceError = -3;

    /// Ends lists of references; it is no real object and is never dereferenced.
    static GKObject* const lastItemMark;

    GKDataStream();
    explicit GKDataStream(QIODevice* device);
    GKDataStream(QByteArray* array, QIODevice::OpenMode mode);
    explicit GKDataStream(const QByteArray& array);
    ~GKDataStream() override;

    void setModel(GKModel* value) { model = value; }
    GKModel* getModel() const { return model; }
    void setMode(GKDataStreamMode value) { mode = value; }
    GKDataStreamMode getMode() const { return mode; }
    void setMergeMode(GKDataStreamMergeMode value) { mergeMode = value; }
    GKDataStreamMergeMode getMergeMode() const { return mergeMode; }
    void setSpatial(bool value) { spatial = value; }
    bool isSpatial() const { return spatial; }
    void enableResetIds(bool value) { resetIds = value; }
    void setPastePlace(GKObject* value) { pastePlace = value; }
    GKObject* getPastePlace() const { return pastePlace; }
    void setPasteSelection(const GKSelection& selection);
    const GKSelection& getPasteSelection() const;
    void setCopyRestrainObjects(bool value) { copyRestrainObjects = value; }
    void setSearchRestoredObjectsInCatalog(bool value) { searchRestoredObjectsInCatalog = value; }
    void setModelUID(const QString& value) { modelUID = value; }
    const QString& getModelUID() const { return modelUID; }
    /// True when the data came from the stream's own model (same UID).
    bool isSameModel() const;

    /// Sets the format version and the Qt encoding that goes with it (Qt 3.3 below 1008, Qt 4.3 from it).
    void setVersion(unsigned int value);
    unsigned int getVersion() const { return formatVersion; }

    /// Starts a progress task over the device's bytes; every reference read then steps it.
    void setTaskName(const QString& name);

    void setTypeIdMap(const QMap<GKType*, int>& value) { typeIdMap = value; }
    void setIdTypeMap(const QMap<int, GKType*>& value) { idTypeMap = value; }
    void setColumnIdMap(const QMap<GKColumn*, int>& value) { columnIdMap = value; }
    void setIdColumnMap(const QMap<int, GKColumn*>& value) { idColumnMap = value; }

    void setTypeVersion(GKType* type, unsigned int value);
    /// Records a type's data version by the type's internal name.
    void setTypeVersion(const QString& typeName, unsigned int value);
    /// The data version recorded for the type; see the fallbacks in the source.
    unsigned int getTypeVersion(const QString& typeName) const;

    void storeColumn(GKColumn* column);
    GKColumn* restoreColumn();

    void storeId(unsigned int id);
    unsigned int restoreId(bool remap);
    /// The id given in this read to an object read under id, making one when needed.
    unsigned int getIdForPastedObject(unsigned int id);

    void storeReference(GKObject* object, GKObjectOwnership ownership);
    /// Reads one reference; existed, when given, tells whether a merge reused an object of the model.
    GKObject* restoreReference(bool* existed = nullptr);
    /// For a reference its reader does not keep (not the kind it expects): an object this stream made
    /// outside the catalog for that reference alone has no other owner and is deleted; later references
    /// to its id read as none.
    void discardReference(GKObject* object);
    GKObject* createObject(GKType* type, unsigned int id);
    void registerRestoredObject(unsigned int id, GKObject* object);

    void addRestrainStoreObject(GKObject* object);
    bool isRestrainStoreObject(GKObject* object) const;

    void invalidateRestoredObject(GKObject* object);
    void invalidateRestoredObject(int id);
    bool isAnInvalidRestoredObject(unsigned int id) const;
    /// The object unless it is null, the list mark or invalidated; null otherwise.
    GKObject* isAnInvalidRestoredObject(GKObject* object) const;

    void storeGeometry(GKObject* object, const GKPoint& point);
    void storeGeometry(GKObject* object, const GKPoints& points);
    void restoreGeometry(GKObject* object, GKPoint& point);
    void restoreGeometry(GKObject* object, GKPoints& points);
    void registerGeometry(unsigned int id, const GKPoints& points);
    void registerGeometry(unsigned int id, const GKPoint& point);

    QMap<unsigned int, unsigned int>& getPasteIds() { return pasteIds; }
    QMap<unsigned int, GKObject*>& getRestoredObjects() { return restoredObjects; }
    QSet<GKObject*> getStoreReferenceObjects() const { return storeReferenceObjects; }
    QMap<unsigned int, GKObject*> getInvalidateRestoredObjects() const { return invalidRestoredObjects; }

    /// True when count items of at least itemBytes bytes each can still follow on the device.
    /// Otherwise the stream's status becomes ReadCorruptData and the fault is logged.
    bool checkCount(qint64 count, qint64 itemBytes);
    /// Reads a string list whose count is checked first; a bad count gives an empty list.
    bool restoreStringList(QStringList& list);
    /// Reads a pen or a brush after checking what Qt's own reader takes on trust (the brush kind,
    /// the colour kind, the dash count); damaged data sets ReadCorruptData and leaves the value as it was.
    bool restorePen(QPen& pen);
    bool restoreBrush(QBrush& brush);
    /// Reads a variant holding a plain value (number, text, date, time, colour…); containers other
    /// than string lists, pictures and drawing values are refused as damaged data.
    bool restoreVariant(QVariant& value);

private:
    unsigned int getResetId(unsigned int id);
    GKObject* restoreOldReference(bool* existed);
    GKType* restoreOldType();
    GKObject* findReferenceByName(const QString& typeName, unsigned int id, const QString& name,
        const QString& externalId, bool useExternalId) const;
    void stepTask();
    bool checkBrushHeader(qint64 offset);
    bool refuseDamaged(const char* what);
    /// False, with the fault logged, when the reference just read ran past the data or was corrupt.
    bool isReferenceComplete();
    /// Counts a reference that handed out an object made outside the catalog.
    GKObject* handedOut(GKObject* object);

    // Look-ups in the object model, kept apart from the stream's own logic.
    bool modelTypeVersion(const QString& typeName, unsigned int* currentVersion) const;
    GKColumn* findModelColumn(const QString& columnName) const;
    bool newModelId(unsigned int* id);
    void logError(const QString& text) const;
    void endTask();

    QMap<int, GKType*> oldTypeIds;
    QMap<int, GKColumn*> oldColumnIds;
    // Keyed by the type's internal name so versions can be asked before the model has the type.
    QMap<QString, quint32> typeVersions;
    QMap<GKType*, int> typeIdMap;
    QMap<int, GKType*> idTypeMap;
    QMap<GKColumn*, int> columnIdMap;
    QMap<int, GKColumn*> idColumnMap;
    // Made on first registration; shared ownership lets the header name the point types only.
    std::shared_ptr<QMap<quint32, GKPoints>> geometries;
    QSet<GKObject*> storeReferenceObjects;
    QMap<quint32, GKObject*> restoredObjects;
    // Objects made outside the catalog, with how many references handed each out: their owner is
    // whoever keeps the reference.
    QHash<GKObject*, int> looseObjects;
    bool searchRestoredObjectsInCatalog = false;
    GKModel* model = nullptr;
    GKTask* task = nullptr;
    QString modelUID;
    bool spatial = false;
    // Not "version": that would hide the Qt encoding version of the stream.
    quint32 formatVersion = 1000;
    GKObject* pastePlace = nullptr;
    std::shared_ptr<GKSelection> pasteSelection;
    GKDataStreamMode mode = eProjectMode;
    GKDataStreamMergeMode mergeMode = eMergeAll;
    QSet<GKObject*> restrainStoreObjects;
    bool copyRestrainObjects = true;
    QMap<quint32, quint32> pasteIds;
    QMap<quint32, GKObject*> invalidRestoredObjects;
    int nextResetId = 10;
    bool resetIds = false;
    QMap<quint32, quint32> resetIdMap;
    // The byte-array constructors' device, kept here rather than owned by QDataStream: QDataStream deletes
    // a device it owns when another is set, and the project reader switches devices per record.
    std::unique_ptr<QBuffer> ownBuffer;
};
