// GKSystem: units of measure, path variables, folder definitions and the filter registry.
#include "kernel/core/GKSystem.h"

#include "kernel/core/GKFilter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
const double metresPerFoot = 0.3048;
const double kilometresPerMileDistance = 1.609344;
const double kilometresPerMile = 1.60933;
const double squareFeetPerSquareMetre = 10.7639;
}

// Rounds (despite the name) to four decimals, halves away from zero.
double GKSystem::truncTo4Decimals(double value)
{
    return static_cast<double>(std::llround(value * 10000.0)) / 10000.0;
}

// ---------------------------------------------------------------------------
// Unit names

QString GKSystem::distanceName(GKNetworkUnits units)
{
    return units == GKMetricUnits ? tr("meters") : tr("feet");
}

QString GKSystem::speedName(GKNetworkUnits units)
{
    return units == GKMetricUnits ? tr("km/h") : tr("mph");
}

QString GKSystem::preciseSpeedName(GKNetworkUnits units)
{
    return units == GKMetricUnits ? tr("m/s") : tr("f/s");
}

QString GKSystem::accelerationName(GKNetworkUnits units)
{
    return units == GKMetricUnits ? tr("m/s2") : tr("ft/s2");
}

QString GKSystem::densityName(GKNetworkUnits units)
{
    return units == GKMetricUnits ? tr("veh/km") : tr("veh/mi");
}

QString GKSystem::areaName(GKNetworkUnits units)
{
    return units == GKMetricUnits ? tr("m2") : tr("sq.ft");
}

// ---------------------------------------------------------------------------
// Conversions: metric values pass unchanged and unrounded, others are rounded.

#define VRX_UNIT_CONVERSION(function, expression)                                    \
    double GKSystem::function(GKNetworkUnits units, double value)                    \
    {                                                                                \
        return units == GKMetricUnits ? value : truncTo4Decimals(expression);        \
    }

VRX_UNIT_CONVERSION(distanceGuiToModel, value * metresPerFoot)
VRX_UNIT_CONVERSION(accelerationGuiToModel, value * metresPerFoot)
VRX_UNIT_CONVERSION(preciseSpeedGuiToModel, value * metresPerFoot)
VRX_UNIT_CONVERSION(distanceModelToGui, value / metresPerFoot)
VRX_UNIT_CONVERSION(accelerationModelToGui, value / metresPerFoot)
VRX_UNIT_CONVERSION(preciseSpeedModelToGui, value / metresPerFoot)
VRX_UNIT_CONVERSION(unpreciseDistanceGuiToModel, value * kilometresPerMileDistance)
VRX_UNIT_CONVERSION(unpreciseDistanceModelToGui, value / kilometresPerMileDistance)
VRX_UNIT_CONVERSION(speedGuiToModel, value * kilometresPerMile)
VRX_UNIT_CONVERSION(travelTimeDistanceModelToGui, value * kilometresPerMile)
VRX_UNIT_CONVERSION(densityModelToGui, value * kilometresPerMile)
VRX_UNIT_CONVERSION(speedModelToGui, value / kilometresPerMile)
VRX_UNIT_CONVERSION(travelTimeDistanceGuiToModel, value / kilometresPerMile)
VRX_UNIT_CONVERSION(densityGuiToModel, value / kilometresPerMile)
VRX_UNIT_CONVERSION(areaGuiToModel, value / squareFeetPerSquareMetre)
VRX_UNIT_CONVERSION(areaModelToGui, value * squareFeetPerSquareMetre)

#undef VRX_UNIT_CONVERSION

double GKSystem::distanceGuiToSystem(double value) const
{
    return distanceGuiToModel(systemUnits, value);
}

double GKSystem::distanceSystemToGui(double value) const
{
    return distanceModelToGui(systemUnits, value);
}

double GKSystem::accelerationGuiToSystem(double value) const
{
    return accelerationGuiToModel(systemUnits, value);
}

double GKSystem::accelerationSystemToGui(double value) const
{
    return accelerationModelToGui(systemUnits, value);
}

double GKSystem::speedGuiToSystem(double value) const
{
    return speedGuiToModel(systemUnits, value);
}

double GKSystem::speedSystemToGui(double value) const
{
    return speedModelToGui(systemUnits, value);
}

double GKSystem::areaGuiToSystem(double value) const
{
    return areaGuiToModel(systemUnits, value);
}

double GKSystem::areaSystemToGui(double value) const
{
    return areaModelToGui(systemUnits, value);
}

// ---------------------------------------------------------------------------
// Path variables

QString GKSystem::convertVariablePath(const QString& path, GKModel* model) const
{
    QString result = path;
    const QList<QPair<QString, QString>> variables = {
        {"$APP_HOME", getHome()},
        {"$PLUGINS_HOME", getPluginsHome()},
        {"$PLUGIN_HOME", currentPluginHome},
        {"$RESOURCES_HOME", getResourcesHome()}};
    for (const auto& variable : variables) {
        if (path.contains(variable.first))
            result.replace(variable.first, variable.second);
    }
    // A model without a document file has no folder: the variable stays.
    const QString folder = modelFolder(model);
    if (!folder.isEmpty() && path.contains("$MODEL_HOME"))
        result.replace("$MODEL_HOME", folder);
    return result;
}

QString GKSystem::tryToPutVariablePath(const QString& path, GKModel* model) const
{
    QString result = path;
    if (!home.isEmpty() && path.contains(home)) {
        result.replace(home, "$APP_HOME");
        return result;
    }
    if (model) {
        const QString folder = modelFolder(model);
        if (!folder.isEmpty() && path.contains(folder))
            result.replace(folder, "$MODEL_HOME");
    }
    return result;
}

// ---------------------------------------------------------------------------
// Folder definitions

void GKSystem::registerFolder(const QString& internalName, const QString& externalName, const QString& group)
{
    folderDefinitions.insert(internalName, FolderDefinition{internalName, externalName, group});
}

QString GKSystem::getFolderExternalName(const QString& internalName) const
{
    return folderDefinitions.value(internalName).externalName;
}

QString GKSystem::getFolderGroup(const QString& internalName) const
{
    return folderDefinitions.value(internalName).group;
}

QVector<QString> GKSystem::getFolderGroupContents(const QString& group) const
{
    QVector<QString> result;
    for (const FolderDefinition& definition : folderDefinitions) {
        if (definition.group == group)
            result.append(definition.internalName);
    }
    return result;
}

void GKSystem::addTypeContentToFolder(const QString& internalName, const QString& typeName)
{
    QVector<QString>& types = folderContentTypes[internalName];
    if (!types.contains(typeName))
        types.append(typeName);
}

QVector<QString> GKSystem::getFolderContentTypes(const QString& internalName) const
{
    return folderContentTypes.value(internalName);
}

// ---------------------------------------------------------------------------
// Filters

namespace {
void sortByDescription(QList<GKFilterDescription>& filters)
{
    std::stable_sort(filters.begin(), filters.end(), [](const GKFilterDescription& a, const GKFilterDescription& b) {
        return a.getDescription() < b.getDescription();
    });
}

GKFilterFactory factoryForExtension(const QList<GKFilterDescription>& filters, const QString& extension)
{
    GKFilterFactory result = nullptr;
    for (const GKFilterDescription& description : filters) {
        for (const QString& candidate : description.getExtensions()) {
            if (candidate.compare(extension, Qt::CaseInsensitive) == 0) {
                result = description.getFactory();
                break;
            }
        }
    }
    return result;
}
}

void GKSystem::addImportFilter(const GKFilterDescription& description)
{
    importFilters.append(description);
    sortByDescription(importFilters);
}

void GKSystem::addExportFilter(const GKFilterDescription& description)
{
    exportFilters.append(description);
    sortByDescription(exportFilters);
}

GKFilterFactory GKSystem::getImportFilterFactory(const QString& extension) const
{
    return factoryForExtension(importFilters, extension);
}

GKFilterFactory GKSystem::getExportFilterFactory(const QString& extension) const
{
    return factoryForExtension(exportFilters, extension);
}

bool GKSystem::importFile(const QString& fileName, GGui* gui, GKModel* model, GKLayer* layer, const GKPoint& position)
{
    if (importFilters.isEmpty())
        return false;
    // A copy: a filter may register further filters while it imports.
    const QList<GKFilterDescription> filters = importFilters;
    for (const GKFilterDescription& description : filters) {
        if (!description.canImport(fileName) || !description.getFactory())
            continue;
        GKFilter* filter = description.getFactory()(gui, model);
        if (!filter)
            continue;
        const bool imported = filter->importFromFile(fileName, layer, position);
        delete filter;
        if (imported)
            return true;
    }
    return false;
}
