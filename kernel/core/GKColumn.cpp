#include "kernel/core/GKColumn.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPythonAttribute.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomElement>
#include <QDomNode>
#include <QLocale>

GKColumn::ModificationCommandFactory GKColumn::defaultModificationCommandFactory = nullptr;

GKColumn::GKColumn()
    : type(nullptr), originator(0), conversion(eNoConversion), vectorPos(0), usableInStyle(true),
      pythonFunction(nullptr), columnType(Invalid), fileColumnType(Invalid), editable(true), dynamic(false),
      byArea(false), storeType(eExternal), objectType(nullptr), objectCanBeNull(false), objectFilter(nullptr),
      nullObjectText(QObject::tr("None")), realColumn(nullptr), cFunction(nullptr), pythonModule(nullptr),
      ignoreRestore(false), modificationCommandFactory(nullptr)
{
}

GKColumn::GKColumn(const GKColumn& other) = default;
GKColumn& GKColumn::operator=(const GKColumn& other) = default;
GKColumn::~GKColumn() = default;

void GKColumn::setOriginator(GKObject* object)
{
    originator = object ? object->getId() : 0;
}

GKObject* GKColumn::getOriginator() const
{
    if (originator == 0 || !type || !type->getModel())
        return nullptr;
    return type->getModel()->getCatalog().find(originator);
}

void GKColumn::setConversion(GKColumnConversion value, const QString& name0, const QString& name0Translated)
{
    conversion = value;
    noneConversionName = name0;
    noneConversionNameTranslated = name0Translated;
}

namespace {
struct ConversionTexts
{
    const char* metric;
    const char* english;
};

// Indexed by the conversion value 1 to 9.
const ConversionTexts conversionTexts[] = {
    {"m", "feet"},           {"km/h", "mph"},         {"m/s2", "feet/s2"},
    {"kg", "Pounds"},        {"m/s", "feet/s"},       {"veh/km", "veh/mi"},
    {"#/veh/km", "#/veh/mi"}, {"km", "mi"},           {"seconds/km", "seconds/mi"},
};

bool hasUnitConversion(GKColumn::GKColumnConversion conversion)
{
    return conversion >= 1 && conversion <= 9;
}
}

QString GKColumn::getConversionName(const GKNetworkUnits& units) const
{
    if (units != GKMetricUnits && units != GKEnglishUnits)
        return QString();
    if (!hasUnitConversion(conversion))
        return noneConversionName;
    const ConversionTexts& texts = conversionTexts[conversion - 1];
    return QString::fromLatin1(units == GKMetricUnits ? texts.metric : texts.english);
}

QString GKColumn::getConversionNameTranslated(const GKNetworkUnits& units) const
{
    if (units != GKMetricUnits && units != GKEnglishUnits)
        return QString();
    if (!hasUnitConversion(conversion))
        return noneConversionNameTranslated;
    const ConversionTexts& texts = conversionTexts[conversion - 1];
    return QObject::tr(units == GKMetricUnits ? texts.metric : texts.english, "units");
}

double GKColumn::getValueToGui(const GKNetworkUnits& units, double value) const
{
    if (units == GKMetricUnits || !hasUnitConversion(conversion))
        return value;
    switch (conversion) {
    case eLengthConversion:
    case eAccelerationConversion:
    case eSpeedMSConversion:
        return GKSystem::accelerationModelToGui(units, value);
    case eSpeedConversion:
        return GKSystem::speedModelToGui(units, value);
    case eWeightConversion:
        return value * 2.2;
    case eDensityConversion:
    case eDensityPerVehConversion:
        return GKSystem::densityModelToGui(units, value);
    case eDistanceConversion:
        return GKSystem::unpreciseDistanceModelToGui(units, value);
    case eSecondsPerDistanceConversion:
        return GKSystem::speedGuiToModel(units, value);
    default:
        return value;
    }
}

double GKColumn::getValueFromGui(const GKNetworkUnits& units, double value) const
{
    if (units == GKMetricUnits || !hasUnitConversion(conversion))
        return value;
    switch (conversion) {
    case eLengthConversion:
    case eAccelerationConversion:
    case eSpeedMSConversion:
        return GKSystem::accelerationGuiToModel(units, value);
    case eSpeedConversion:
        return GKSystem::speedGuiToModel(units, value);
    case eWeightConversion:
        return value / 2.2;
    case eDensityConversion:
    case eDensityPerVehConversion:
        return GKSystem::densityGuiToModel(units, value);
    case eDistanceConversion:
        return GKSystem::unpreciseDistanceGuiToModel(units, value);
    case eSecondsPerDistanceConversion:
        return GKSystem::densityGuiToModel(units, value);
    default:
        return value;
    }
}

bool GKColumn::isConversionCompatible(GKColumn* other, const GKNetworkUnits& units) const
{
    if (!other)
        return false;
    const QString mine = getConversionName(units);
    const QString theirs = other->getConversionName(units);
    if (mine == theirs)
        return true;
    return (mine == QLatin1String("veh/h") && theirs == QLatin1String("vehs"))
        || (mine == QLatin1String("vehs") && theirs == QLatin1String("veh/h"));
}

const QStringList& GKColumn::getExternalGroupName() const
{
    return externalGroupName.isEmpty() ? groupName : externalGroupName;
}

bool GKColumn::getUsableInStyle() const
{
    const GKColumn* last = getRealColumn();
    return last ? last->usableInStyle : usableInStyle;
}

bool GKColumn::isEditable() const
{
    if (storeType == ePythonFunction || storeType == eCFunction)
        return false;
    return editable;
}

void GKColumn::setEnumString(int position, const QString& text)
{
    if (position == -1) {
        position = 0;
        while (enumStrings.contains(position))
            ++position;
    }
    enumStrings.insert(position, text);
}

QString GKColumn::getEnumString(double value) const
{
    const int key = int(value);
    auto it = enumStrings.constFind(key);
    if (it != enumStrings.constEnd())
        return it.value();
    return QLocale::system().toString(value, 'f', 2);
}

int GKColumn::getEnumPosition(const QString& text) const
{
    for (auto it = enumStrings.constBegin(); it != enumStrings.constEnd(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return -1;
}

bool GKColumn::hasNumericValues() const
{
    switch (columnType) {
    case Int:
    case UInt:
    case Bool:
    case Double:
    case SegmentedAttribute:
    case TimeSerie:
    case Enum:
        return true;
    default:
        return false;
    }
}

QString GKColumn::getColumnTypeName(const Type& value)
{
    const char* text = nullptr;
    switch (value) {
    case Invalid: text = "Invalid"; break;
    case Map: text = "Map"; break;
    case List: text = "List"; break;
    case String: text = "String"; break;
    case StringList: text = "String List"; break;
    case Int: text = "Integer"; break;
    case UInt: text = "Unsigned Integer"; break;
    case Bool: text = "Boolean"; break;
    case Double: text = "Double"; break;
    case CString: text = "CString"; break;
    case Date: text = "Date"; break;
    case Time: text = "Time"; break;
    case DateTime: text = "Date Time"; break;
    case Object: text = "Object"; break;
    case SegmentedAttribute: text = "Segmented Attribute"; break;
    case TimeSerie: text = "Time Series"; break;
    case Enum: text = "Enum"; break;
    default: break;
    }
    return text ? QObject::tr(text, "GKColumn::getColumnTypeName") : QString();
}

QString GKColumn::getStoreTypeName(const GKColumnType& value)
{
    const char* text = nullptr;
    switch (value) {
    case eTemporal: text = "Temporal"; break;
    case eInternal: text = "Internal"; break;
    case eExternal: text = "External"; break;
    case ePythonFunction: text = "Python Function"; break;
    case eCFunction: text = "C Function"; break;
    default: break;
    }
    return text ? QObject::tr(text, "GKColumn::getStoreTypeName") : QString();
}

GKColumn* GKColumn::getRealColumn() const
{
    GKColumn* last = realColumn;
    // A chain that loops back is cut where it closes.
    int guard = 0;
    while (last && last->realColumn && last->realColumn != this && ++guard < 1000)
        last = last->realColumn;
    return last;
}

void GKColumn::setDefaultModificationCommandFactory(ModificationCommandFactory value)
{
    defaultModificationCommandFactory = value;
}

GKCommand* GKColumn::getModificationCommand() const
{
    ModificationCommandFactory factory =
        modificationCommandFactory ? modificationCommandFactory : defaultModificationCommandFactory;
    if (!factory) {
        qDebug("No default column modification command factory set!");
        return nullptr;
    }
    return factory(nullptr, nullptr);
}

void GKColumn::postRestore()
{
    if (pendingObjectTypeName.isEmpty())
        return;
    objectType = (type && type->getModel()) ? type->getModel()->getType(pendingObjectTypeName) : nullptr;
    pendingObjectTypeName.clear();
}

void GKColumn::setPythonCode(const QString& code)
{
    pythonCode = code;
    pythonFunction = nullptr;
    pythonCode.replace(QChar(13), QLatin1Char('\n'));
    if (pythonCode.isEmpty())
        return;
    const QString typeName = type ? type->getName() : QString();
    pythonFunction = GKPythonAttribute::compile(pythonCode, QString("<%1.py>").arg(externalName),
                                                QString("%1__%2").arg(typeName, name), &pythonModule);
}

namespace {
// Group names joined the record after the current stream version; older records never carry them.
const unsigned int firstVersionWithGroupNames = 1014;
}

void GKColumn::store(GKDataStream& stream)
{
    stream << externalName << name << description << qint32(columnType) << editable << qint32(storeType)
           << dynamic << (objectType ? objectType->getName() : QString()) << qint32(conversion)
           << qint32(enumStrings.size());
    for (auto it = enumStrings.constBegin(); it != enumStrings.constEnd(); ++it)
        stream << qint32(it.key()) << it.value();
    stream << byArea << noneConversionName << noneConversionNameTranslated << pythonCode;
    // Written exactly when read back, so that a record reads back as it was written.
    if (stream.getVersion() >= firstVersionWithGroupNames)
        stream << groupName << externalGroupName;
}

void GKColumn::restore(GKDataStream& stream)
{
    const unsigned int v = stream.getVersion();
    QString readExternalName;
    QString readName;
    stream >> readExternalName >> readName;
    readName.replace(QLatin1String("GTulvexModule::"), QLatin1String("DYNAMIC::"));
    readName.replace(QLatin1String("DYNAMIC::SR_"), QLatin1String("DYNAMIC::DTA_"));
    name = readName;

    QString readDescription;
    qint32 readColumnType = 0;
    qint8 readEditable = 0;
    qint32 readStoreType = 0;
    qint8 readDynamic = 0;
    QString readObjectType;
    qint32 readConversion = 0;
    qint32 count = 0;
    stream >> readDescription >> readColumnType >> readEditable >> readStoreType >> readDynamic >> readObjectType
        >> readConversion >> count;
    // Each text is at least a key and a string length.
    QMap<int, QString> readEnums;
    if (count > 0 && stream.checkCount(count, 8)) {
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            qint32 key = 0;
            QString text;
            stream >> key >> text;
            readEnums.insert(key, text);
        }
    }
    qint8 readByArea = 0;
    if (v > 1003)
        stream >> readByArea;
    QString readNoneName;
    QString readNoneNameTranslated;
    if (v > 1004)
        stream >> readNoneName >> readNoneNameTranslated;
    QString readPythonCode;
    if (v > 1005)
        stream >> readPythonCode;
    QStringList readGroupName;
    QStringList readExternalGroupName;
    if (v >= firstVersionWithGroupNames) {
        stream.restoreStringList(readGroupName);
        stream.restoreStringList(readExternalGroupName);
    }

    if (ignoreRestore) {
        fileColumnType = Type(readColumnType);
        return;
    }
    if (externalName.isEmpty())
        externalName = readExternalName;
    description = readDescription;
    GKModel* model = stream.getModel();
    objectType = (!readObjectType.isEmpty() && model) ? model->getType(readObjectType) : nullptr;
    columnType = Type(readColumnType);
    fileColumnType = Type(readColumnType);
    editable = readEditable != 0;
    dynamic = readDynamic != 0;
    storeType = GKColumnType(readStoreType);
    conversion = GKColumnConversion(readConversion);
    for (auto it = readEnums.constBegin(); it != readEnums.constEnd(); ++it)
        setEnumString(it.key(), it.value());
    if (v > 1003)
        byArea = readByArea > 0;
    if (v > 1004) {
        noneConversionName = readNoneName;
        noneConversionNameTranslated = readNoneNameTranslated;
    }
    // Restored code is kept without compiling it.
    if (v > 1005)
        pythonCode = readPythonCode;
    if (v >= firstVersionWithGroupNames) {
        groupName = readGroupName;
        externalGroupName = readExternalGroupName;
    }
}

void GKColumn::storeXML(GKTextStream& stream)
{
    stream.storeXML(QString("<ename>%1</ename>").arg(externalName.toHtmlEscaped()));
    if (!description.isEmpty())
        stream.storeXML(QString("<description>%1</description>").arg(description.toHtmlEscaped()));
    stream.storeXML(QString("<columnType>%1</columnType>").arg(int(columnType)));
    stream.storeXML(QString("<storeType>%1</storeType>").arg(int(storeType)));
    if (editable)
        stream.storeXML(QStringLiteral("<editable/>"));
    if (dynamic)
        stream.storeXML(QStringLiteral("<dynamic/>"));
    if (byArea)
        stream.storeXML(QStringLiteral("<byArea/>"));
    if (objectType)
        stream.storeXML(QString("<objectType>%1</objectType>").arg(objectType->getName().toHtmlEscaped()));
    stream.storeXML(QString("<conversion>%1</conversion>").arg(int(conversion)));
    if (!enumStrings.isEmpty()) {
        stream.storeXML(QStringLiteral("<enums>"));
        for (auto it = enumStrings.constBegin(); it != enumStrings.constEnd(); ++it)
            stream.storeXML(QString("<enum val='%1'>%2</enum>").arg(it.key()).arg(it.value().toHtmlEscaped()));
        stream.storeXML(QStringLiteral("</enums>"));
    }
    stream.storeXML(QString("<noneConversionName>%1</noneConversionName>").arg(noneConversionName.toHtmlEscaped()));
    stream.storeXML(QString("<noneConversionNameTranslated>%1</noneConversionNameTranslated>")
                        .arg(noneConversionNameTranslated.toHtmlEscaped()));
    stream.storeXML(QString("<pythonCode>%1</pythonCode>").arg(pythonCode.toHtmlEscaped()));
}

void GKColumn::restoreXML(GKTextStream&, QDomNode& node)
{
    editable = false;
    dynamic = false;
    byArea = false;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        const QString text = child.firstChild().nodeValue();
        if (tag == QLatin1String("ename"))
            externalName = text;
        else if (tag == QLatin1String("description"))
            description = text;
        else if (tag == QLatin1String("noneConversionName"))
            noneConversionName = text;
        else if (tag == QLatin1String("noneConversionNameTranslated"))
            noneConversionNameTranslated = text;
        else if (tag == QLatin1String("pythonCode"))
            pythonCode = text;
        else if (tag == QLatin1String("editable"))
            editable = true;
        else if (tag == QLatin1String("dynamic"))
            dynamic = true;
        else if (tag == QLatin1String("byArea"))
            byArea = true;
        else if (tag == QLatin1String("conversion"))
            conversion = GKColumnConversion(text.toInt());
        else if (tag == QLatin1String("columnType"))
            columnType = Type(text.toInt());
        else if (tag == QLatin1String("storeType"))
            storeType = GKColumnType(text.toInt());
        else if (tag == QLatin1String("objectType"))
            pendingObjectTypeName = text;
        else if (tag == QLatin1String("enums")) {
            for (QDomElement e = child.firstChildElement(QStringLiteral("enum")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("enum")))
                setEnumString(e.attribute(QStringLiteral("val"), QStringLiteral("0")).toInt(),
                              e.firstChild().nodeValue());
        }
    }
}
