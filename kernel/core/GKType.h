#pragma once
// One kind of model object inside one model: names, super type, attribute columns and factory.

#include "kernel/core/GKColumn.h"
#include "kernel/vrxkernel_export.h"

#include <QObject>
#include <QString>
#include <QVector>

class GKDataStream;
class GKModel;
class GKObject;
class GKTextStream;
class QDomNode;

class VRXKERNEL_EXPORT GKType : public QObject
{
    Q_OBJECT
public:
    /// 1 also searches the super types, up the whole chain; any other value only the type itself.
    enum GKTypeColumnSearchMode { eOnlyThisType = 0, eSearchInSuperTypes = 1 };

    typedef GKObject* (*Factory)(GKModel* model, GKType* type);
    typedef void (*InitObjectFunction)(GKObject* object);

    GKType();
    ~GKType() override;

    GKModel* getModel() const { return model; }
    void setModel(GKModel* value) { model = value; }
    unsigned int getVersion() const { return version; }
    void setVersion(unsigned int value) { version = value; }
    unsigned int getVectorPos() const { return vectorPos; }
    void setVectorPos(unsigned int value) { vectorPos = value; }

    const QString& getName() const { return name; }
    virtual void setName(const QString& value);
    const QString& getPluginName() const { return pluginName; }
    void setPluginName(const QString& value) { pluginName = value; }
    /// The external name, or the internal name when it is empty.
    QString getExternalName() const;
    void setExternalName(const QString& value) { externalName = value; }
    const QString& getDescription() const { return description; }
    void setDescription(const QString& value) { description = value; }

    bool isInstanciable() const { return instanciable; }
    void setInstanciable(bool value) { instanciable = value; }
    bool isArtificial() const { return artificial; }
    void setArtificial(bool value) { artificial = value; }
    bool getStoreObjectsOnModel() const { return storeObjectsOnModel; }
    void setStoreObjectsOnModel(bool value) { storeObjectsOnModel = value; }

    Factory getFactory() const { return factory; }
    void setFactory(Factory value) { factory = value; }

    // Inheritance.
    GKType* getSuperType() const { return superType; }
    void setSuperType(GKType* value) { superType = value; }
    /// True when other is this type or one of its ancestors; false for null.
    bool inherits(const GKType* other) const;
    /// The root of the super-type chain; null for a type without super type.
    GKType* getBaseType() const;
    /// The first type, from this one upwards, that is not artificial.
    GKType* getRealType() const;
    /// The direct super type up to the root, this type excluded.
    QVector<GKType*> getSuperTypes() const;
    /// The deepest type shared by the super-type chains of a and b.
    static GKType* getCommonSuperType(GKType* a, GKType* b);

    // Columns.
    GKColumn* addColumn(const QString& name, const QString& externalName, GKColumn::Type type,
                        GKColumn::GKColumnType storeType, bool dynamic = false);
    void removeColumn(const QString& name);
    GKColumn* getColumn(const QString& name, GKTypeColumnSearchMode mode) const;
    GKColumn* getColumnByExternalName(const QString& name, GKTypeColumnSearchMode mode) const;
    bool containsColumn(const QString& name, GKTypeColumnSearchMode mode) const;
    bool containsColumn(const GKColumn* column, GKTypeColumnSearchMode mode) const;
    bool isColumnBanned(const QString& name, GKTypeColumnSearchMode mode) const;
    bool isColumnBanned(const GKColumn* column, GKTypeColumnSearchMode mode) const;
    void addBannedColumn(GKColumn* column);
    /// Own columns first, then the super types' (mode 1); sorted by lower-case external name on request.
    QVector<GKColumn*> getColumns(GKTypeColumnSearchMode mode, bool sorted) const;

    // Objects.
    void registerInitObjectFunction(InitObjectFunction function);
    /// Runs this type's init functions, then the super types', on a new object.
    void initNewObject(GKObject* object);

    // Persistence.
    void store(GKDataStream& stream);
    void restore(GKDataStream& stream);
    /// Resolves the super type named by a restored record.
    void postRestore();
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

private:
    GKModel* model;
    unsigned int version;
    unsigned int vectorPos;
    QString name;
    QString pluginName;
    GKType* superType;
    QString externalName;
    QString description;
    bool instanciable;
    bool artificial;
    QVector<GKColumn*> columns;
    QVector<GKColumn*> bannedColumns;
    QString pendingSuperTypeName;
    bool storeObjectsOnModel;
    QVector<InitObjectFunction> initObjectFunctions;
    Factory factory;
};
