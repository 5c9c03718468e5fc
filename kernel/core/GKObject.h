#pragma once
// Base of every object a model holds: id, names, type, status, lock, tick and attribute values.

#include "kernel/core/GKContext.h"
#include "kernel/core/GKObjectDiagnosis.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

class GKColumn;
class GKDataStream;
class GKFolder;
class GKModel;
class GKObjectConnectionDelCmd;
class GKObjectDelCmd;
class GKRow;
class GKTSDescription;
class GKTextStream;
class GKTimeDuration;
class GKTimeSerie;
class GKType;
class QDomNode;
class QMimeData;

class VRXKERNEL_EXPORT GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKObject)
public:
    enum GKObjectStatus { eNew = 0, eSaved = 1, eModified = 2 };
    enum GKLockType { eNoLock = 0, eNoModification = 1, eNoDeletion = 2, eNoModificationNoDeletion = 3 };
    /// Bits choosing what getExtendedId shows.
    enum GKObjectIdentifier { eIdentifierId = 1, eIdentifierName = 2, eIdentifierExternalId = 4 };

    GKObject();
    GKObject(const GKObject& other);
    GKObject& operator=(const GKObject& other);

    virtual ~GKObject();
    virtual void addedToCatalog();
    virtual void removedFromCatalog();
    virtual void store(GKDataStream& stream);
    virtual void restore(GKDataStream& stream);
    /// Reads a record of the current layout without applying it and returns it as text.
    virtual QString testRestore(GKDataStream& stream);
    virtual bool checkForValidity(GKDataStream& stream);
    virtual void storeDone(GKDataStream& stream);
    virtual void restoreDone(GKDataStream& stream);
    virtual void postRestore(GKDataStream& stream);
    virtual bool canDecode(const QMimeData* data) const;
    virtual void increaseTick();
    /// A new registered object of the same type and model, copied from this one.
    virtual GKObject* clone() const;
    /// Hook through which a class takes over a value stored for a column now internal.
    virtual void mutateColumn(const GKColumn* column, const GKObject* object);
    virtual void mutateColumn(const GKColumn* column, const QVariant& value);
    /// The value as a variant; the caller deletes it only when owned is set.
    virtual QVariant* getDataValue(const GKColumn* column, bool* owned) const;
    virtual void setDataValue(const GKColumn* column, const QVariant& value);
    virtual void setDataValueObject(const GKColumn* column, const GKObject* object);
    virtual void setDataValueDouble(const GKColumn* column, double value);
    virtual double getDataValueInTS(const GKColumn* column, unsigned int index, double* deviation) const;
    virtual GKTimeSerie* getDataValueTS(const GKColumn* column) const;
    virtual void setDataValueInTS(const GKColumn* column, int index, double value, double deviation,
                                  GKTSDescription* description, int segments);
    virtual void setAggregatedValueInTS(const GKColumn* column, double value, double deviation,
                                        GKTSDescription* description);
    virtual void clearDataValueTS(const GKColumn* column, GKTSDescription* description);
    virtual int getDataValueInt(const GKColumn* column, const GKContext& context = GKContext::anyContext) const;
    virtual double getDataValueDouble(const GKColumn* column, const GKContext& context = GKContext::anyContext) const;
    virtual const QString& getDataValueString(const GKColumn* column,
                                              const GKContext& context = GKContext::anyContext) const;
    virtual bool getDataValueBool(const GKColumn* column, const GKContext& context = GKContext::anyContext) const;
    virtual GKObject* getDataValueObject(const GKColumn* column,
                                         const GKContext& context = GKContext::anyContext) const;
    virtual const QDate& getDataValueDate(const GKColumn* column, const GKContext& context = GKContext::anyContext) const;
    virtual const QTime& getDataValueTime(const GKColumn* column, const GKContext& context = GKContext::anyContext) const;
    virtual const GKTimeDuration& getDataValueTimeDuration(const GKColumn* column,
                                                           const GKContext& context = GKContext::anyContext) const;
    virtual GKObjectDelCmd* getDelCmd();
    virtual GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject* other);
    /// An object this one is interested in was removed outside a command.
    virtual void nonCommandObjectRemoved(GKObject* object);
    /// Called once after creation, before the object has its id.
    virtual void init();
    virtual void setId(unsigned int value, GKModel* model = nullptr);
    virtual void setName(const QString& value);
    virtual void setType(GKType* value);
    virtual void setModel(GKModel* value);
    virtual void setLock(GKLockType value);
    virtual bool canBeDeleted() const;
    virtual bool canBeModified() const;
    virtual void setStatus(GKObjectStatus value);
    virtual void preferencesChanged();
    virtual QString getToolTipString() const;
    virtual bool allowClipboardOperations() const;
    virtual GKObjectDiagnosis getDiagnosis() const;
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    // Identity.
    unsigned int getId() const { return id; }
    const QString& getName() const;
    const QString& getDescription() const;
    void setDescription(const QString& value);
    const QString& getExternalId() const;
    /// Keeps the catalog's external-id index right.
    void setExternalId(const QString& value);
    GKType* getType() const { return type; }
    GKModel* getModel() const { return model; }
    bool isA(GKType* other) const;
    bool isA(const QString& typeName) const;
    /// The user text that identifies the object, chosen by identifierForm.
    QString getExtendedId() const;

    // Status, lock and tick.
    GKObjectStatus getStatus() const { return status; }
    GKLockType getLock() const { return lock; }
    unsigned int getTick() const { return tick; }
    void setTick(unsigned int value) { tick = value; }
    bool isTemporal() const { return temporal; }
    void setTemporal(bool value) { temporal = value; }
    bool isInARevision() const { return inARevision; }
    void setInARevision(bool value) { inARevision = value; }

    // Attribute values.
    void removeColumn(GKColumn* column);
    void removeDataValue(const GKColumn* column);
    /// Empties the value of a non-internal column and raises the tick.
    void resetColumn(GKColumn* column);

    // Folders.
    GKFolder* getRootFolder() const { return rootFolder; }
    void setRootFolder(GKFolder* folder);
    GKFolder* getCreateRootFolder();
    GKFolder* findFolder(const QString& internalName) const;
    /// Every folder of the model that holds this object directly.
    QVector<GKFolder*> getParentFolders() const;

    /// Empties the process-wide cache of column lists used by store.
    static void clearColumnsCache();

    static GKObjectIdentifier identifierForm;
    static GKColumn* idAtt;
    static GKColumn* nameAtt;
    static GKColumn* externalIdAtt;
    static GKColumn* typeNameAtt;
    static GKColumn* descriptionAtt;

protected:
    void deleteAndCleanRow();
    GKRow* getRow() const { return row; }
    GKRow* getCreateRow();

private:
    unsigned int id;
    QString* name;
    QString* description;
    QString* externalId;
    GKType* type;
    GKObjectStatus status;
    GKModel* model;
    bool temporal;
    bool inARevision;
    GKLockType lock;
    unsigned int tick;
    GKRow* row;
    GKFolder* rootFolder;
};

extern "C" VRXKERNEL_EXPORT void GKObjectInitType(GKModel* model, GKType* type);
