#pragma once
// One typed attribute of an object type: names, value type, storage kind, enumeration texts and units.

#include "kernel/core/GKNetworkUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

class GKCommand;
class GKDataStream;
class GKModel;
class GKObject;
class GKTextStream;
class GKTimeSerie;
class GKType;
class QDomNode;

class VRXKERNEL_EXPORT GKColumn
{
    Q_DECLARE_TR_FUNCTIONS(GKColumn)
public:
    /// Value types; the numbers are stored in project files.
    enum Type : int {
        Invalid = 0,
        Map = 1,
        List = 2,
        String = 3,
        StringList = 4,
        Int = 16,
        UInt = 17,
        Bool = 18,
        Double = 19,
        CString = 20,
        Date = 26,
        Time = 27,
        DateTime = 28,
        Object = 30,
        SegmentedAttribute = 31,
        TimeSerie = 32,
        Enum = 33,
        TimeDuration = 34
    };
    /// Where a value comes from.
    enum GKColumnType : int {
        eTemporal = 0,       // kept only in memory
        eInternal = 1,       // answered by the object's own members; never removed
        eExternal = 2,       // kept in the object's row
        ePythonFunction = 3, // computed by the column's Python function
        eCFunction = 4       // computed by the column's C function
    };
    /// Physical quantity used to convert between model units and the units shown.
    enum GKColumnConversion : int {
        eNoConversion = 0,
        eLengthConversion = 1,         // m / feet
        eSpeedConversion = 2,          // km/h / mph
        eAccelerationConversion = 3,   // m/s2 / feet/s2
        eWeightConversion = 4,         // kg / Pounds
        eSpeedMSConversion = 5,        // m/s / feet/s
        eDensityConversion = 6,        // veh/km / veh/mi
        eDensityPerVehConversion = 7,  // #/veh/km / #/veh/mi
        eDistanceConversion = 8,       // km / mi
        eSecondsPerDistanceConversion = 9 // seconds/km / seconds/mi
    };

    typedef bool (*ObjectFilter)(GKObject* object, GKColumn* column);
    typedef int (*CFunction)(const GKObject* object);
    typedef GKCommand* (*ModificationCommandFactory)(GKModel* model, GKType* type);

    GKColumn();
    GKColumn(const GKColumn& other);
    GKColumn& operator=(const GKColumn& other);
    virtual ~GKColumn();

    GKType* getType() const { return type; }
    void setType(GKType* value) { type = value; }
    /// Stores the object's id; 0 for null.
    void setOriginator(GKObject* object);
    /// The object of the stored id in the owning type's model; null when unknown.
    GKObject* getOriginator() const;

    GKColumnConversion getConversion() const { return conversion; }
    void setConversion(GKColumnConversion value, const QString& noneConversionName = QString(),
                       const QString& noneConversionNameTranslated = QString());
    QString getConversionName(const GKNetworkUnits& units) const;
    QString getConversionNameTranslated(const GKNetworkUnits& units) const;
    double getValueToGui(const GKNetworkUnits& units, double value) const;
    double getValueFromGui(const GKNetworkUnits& units, double value) const;
    bool isConversionCompatible(GKColumn* other, const GKNetworkUnits& units) const;

    unsigned int getVectorPos() const { return vectorPos; }
    void setVectorPos(unsigned int value) { vectorPos = value; }
    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    const QString& getExternalName() const { return externalName; }
    void setExternalName(const QString& value) { externalName = value; }
    const QString& getDescription() const { return description; }
    void setDescription(const QString& value) { description = value; }

    const QString& getPythonCode() const { return pythonCode; }
    /// Stores the code and compiles its "eval_attr" function when an interpreter runs.
    void setPythonCode(const QString& code);
    /// The compiled "eval_attr" callable (a Python object), or null.
    void* getPythonFunction() const { return pythonFunction; }

    const QStringList& getGroupName() const { return groupName; }
    void setGroupName(const QStringList& value) { groupName = value; }
    /// The external group name, or the group name when it is empty.
    const QStringList& getExternalGroupName() const;
    void setExternalGroupName(const QStringList& value) { externalGroupName = value; }
    const QStringList& getContentName() const { return contentName; }
    void setContentName(const QStringList& value) { contentName = value; }
    const QStringList& getContentNameDescription() const { return contentNameDescription; }
    void setContentNameDescription(const QStringList& value) { contentNameDescription = value; }

    /// The flag of the last column of the real-column chain.
    bool getUsableInStyle() const;
    void setUsableInStyle(bool value) { usableInStyle = value; }

    Type getColumnType() const { return columnType; }
    void setColumnType(Type value) { columnType = value; }
    /// The value type the project file gave the column.
    Type getFileColumnType() const { return fileColumnType; }
    /// False for computed columns whatever the flag says.
    bool isEditable() const;
    void setEditable(bool value) { editable = value; }
    bool isDynamic() const { return dynamic; }
    void setDynamic(bool value) { dynamic = value; }
    bool isByArea() const { return byArea; }
    void setByArea(bool value) { byArea = value; }
    GKColumnType getStoreType() const { return storeType; }
    void setStoreType(GKColumnType value) { storeType = value; }

    const QMap<int, QString>& getEnumStrings() const { return enumStrings; }
    /// Position -1 takes the smallest unused key from 0.
    void setEnumString(int position, const QString& text);
    /// The text of the truncated key, or the value with two decimals when there is none.
    QString getEnumString(double value) const;
    /// The smallest key with exactly this text; -1 when none.
    int getEnumPosition(const QString& text) const;
    bool anyEnumString() const { return !enumStrings.isEmpty(); }

    bool hasNumericValues() const;
    static QString getColumnTypeName(const Type& value);
    static QString getStoreTypeName(const GKColumnType& value);

    GKType* getObjectType() const { return objectType; }
    void setObjectType(GKType* value) { objectType = value; }
    bool getObjectCanBeNull() const { return objectCanBeNull; }
    void setObjectCanBeNull(bool value) { objectCanBeNull = value; }
    ObjectFilter getObjectFilter() const { return objectFilter; }
    void setObjectFilter(ObjectFilter value) { objectFilter = value; }
    const QString& getNullObjectText() const { return nullObjectText; }
    void setNullObjectText(const QString& value) { nullObjectText = value; }

    /// The last column of the chain of real columns; null when there is none.
    GKColumn* getRealColumn() const;
    void setRealColumn(GKColumn* value) { realColumn = value; }

    CFunction getCFunction() const { return cFunction; }
    void setCFunction(CFunction value) { cFunction = value; }

    /// Read the whole record but keep only the internal name and file column type.
    void setIgnoreRestore(bool value) { ignoreRestore = value; }

    void setModificationCommandFactory(ModificationCommandFactory value) { modificationCommandFactory = value; }
    static void setDefaultModificationCommandFactory(ModificationCommandFactory value);
    /// The command of the column's factory, else of the default one; null without either.
    GKCommand* getModificationCommand() const;

    /// Resolves the object type named by a restored XML record.
    void postRestore();
    void store(GKDataStream& stream);
    void restore(GKDataStream& stream);
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

private:
    GKType* type;
    unsigned int originator;
    GKColumnConversion conversion;
    unsigned int vectorPos;
    QString name;
    QString externalName;
    QString description;
    QString pythonCode;
    QString noneConversionName;
    QString noneConversionNameTranslated;
    QStringList groupName;
    QStringList externalGroupName;
    QStringList contentName;
    QStringList contentNameDescription;
    bool usableInStyle;
    void* pythonFunction;
    Type columnType;
    Type fileColumnType;
    bool editable;
    bool dynamic;
    bool byArea;
    GKColumnType storeType;
    QMap<int, QString> enumStrings;
    GKType* objectType;
    bool objectCanBeNull;
    ObjectFilter objectFilter;
    QString nullObjectText;
    GKColumn* realColumn;
    CFunction cFunction;
    QString pendingObjectTypeName;
    void* pythonModule;
    bool ignoreRestore;
    ModificationCommandFactory modificationCommandFactory;

    static ModificationCommandFactory defaultModificationCommandFactory;
};
