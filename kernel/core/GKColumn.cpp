#include "kernel/core/GKColumn.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPythonAttribute.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"

#include <QDebug>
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

// The record forms need the object streams.
void GKColumn::store(GKDataStream&) {}
void GKColumn::restore(GKDataStream&) {}
void GKColumn::storeXML(GKTextStream&) {}
void GKColumn::restoreXML(GKTextStream&, QDomNode&) {}
