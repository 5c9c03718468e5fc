#include "kernel/core/GKModel.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/scene/GK3DPreferences.h"
#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/storage/GKModelLockFile.h"
#include "kernel/storage/GKStrayObjects.h"

#include <QApplication>
#include <QDebug>
#include <QDomDocument>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
const unsigned int temporaryIdBase = 10000000;
// Room left for temporary ids whenever ordinary ids overtake them.
const unsigned int temporaryIdGap = 10000;
}

GKModel::GKModel()
    : nextTypeVectorPos(0), nextColumnVectorPos(0), destroyed(false), creationTime(QDateTime::currentDateTime()),
      lastModificationTime(creationTime), gui(nullptr), lastId(0), lastTemporalId(temporaryIdBase),
      idLimit(temporaryIdBase), restoredSoftwareVersion(softwareVersion), lockFile(new GKModelLockFile()),
      catalog(new GKCatalog()), geoModel(new GKGeoModel(this)), commander(new GKCommander()),
      signalRouter(new GKSignalRouter()), preferences(new GKPreferencesValues()), log(new GKLog()),
      extraDatabase(new GKDataBaseInfo()),
      networkUnits(GKMetricUnits), cleaningUp(false), pluginsAttached(false), onRestore(false),
      nextStoreIsViewer(false), preferences3D(new GK3DPreferences()), storerType(eBinaryStorer),
      drawInvisible(true), currentPlugin(nullptr), activeCentroidConfiguration(nullptr),
      activePedestrianCentroidConfiguration(nullptr)
{
    setName(QStringLiteral("Project"));
    catalog->setModel(this);
    geoModel->getSelection().setModel(this);
    commander->setModel(this);
    preferences->setModel(this);
    author = GKSystem::getSystem().getUserName();
    GKSystem::getSystem().addModel(this);
    initializePlugins();
}

GKModel::~GKModel()
{
    if (!destroyed)
        destroy(nullptr);
}

void GKModel::init()
{
    setModel(this);
}

// The model is written by the project writers, not as an object record.
void GKModel::store(GKDataStream&) {}

GKObjectDelCmd* GKModel::getDelCmd()
{
    return nullptr;
}


void GKModel::setStatus(GKObjectStatus value)
{
    const GKObjectStatus before = getStatus();
    GKObject::setStatus(value);
    if (getStatus() != before)
        signalRouter->activateModelStatusChanged(this, int(getStatus()));
}

// ---- life cycle ----

void GKModel::initNewModel()
{
    if (GKFolder* root = getCreateRootFolder()) {
        root->setShowOnlyContents(true);
        root->setName(tr("Project"));
        root->setInternalName(QStringLiteral("GKMODEL_ROOT_FOLDER"));
    }
    setId(getNewId(), this);
    uid = QUuid::createUuid().toString();
    restoredSoftwareVersion = softwareVersion;
    preferencesChanged();
    createBasicModes();
    openPlugins();
}

void GKModel::initializePlugins()
{
    const QList<GKPlugin*> plugins = GKSystem::getSystem().getPlugins();
    for (int pass = 0; pass < 4; ++pass) {
        const bool lastOnes = pass % 2 == 1;
        for (GKPlugin* plugin : plugins) {
            if (plugin->getInitLastOne() != lastOnes)
                continue;
            currentPlugin = plugin;
            if (pass < 2)
                plugin->initModel(this);
            else
                plugin->postInitModel(this);
            currentPlugin = nullptr;
        }
    }
    pluginsAttached = true;
}

void GKModel::openPlugins()
{
    QDomDocument document;
    QDomNode node;
    for (GKPlugin* plugin : GKSystem::getSystem().getPlugins()) {
        plugin->docOpened(gui, this);
        auto entry = pluginData.constFind(plugin->getName());
        if (entry == pluginData.constEnd())
            continue;
        if (!document.setContent(entry.value())) {
            qDebug("INVALID XML %s", entry.value().toLocal8Bit().constData());
            continue;
        }
        node = document.firstChildElement(QStringLiteral("plugin"));
        plugin->restore(this, node);
    }
    pluginsAttached = true;
}

void GKModel::closePlugins()
{
    if (!pluginsAttached)
        return;
    for (GKPlugin* plugin : GKSystem::getSystem().getPlugins())
        plugin->docClosed(gui, this);
    pluginsAttached = false;
}

bool GKModel::canBeClosed()
{
    if (!pluginsAttached)
        return true;
    for (GKPlugin* plugin : GKSystem::getSystem().getPlugins()) {
        if (!plugin->canBeClosed(gui, this))
            return false;
    }
    return true;
}

void GKModel::destroy(GKTask* task)
{
    commander->addCommand(nullptr);
    GKRoadType::modelClosed(this);
    // The SQL project store keeps rows per model pointer; a later model at this address must not get them.
    GKDBModelStorer::removeModel(this);
    GKSystem::getSystem().removeModel(this);
    cleaningUp = true;
    closePlugins();
    catalog->clear(task);
    // After the catalog: its objects may still refer to these, and their destructors may look at them.
    GKStrayObjects::freeAll(this);
    // Column lists of this model's types must not outlive them.
    GKObject::clearColumnsCache();
    deleteAndCleanRow();
    releaseBaseColumns();
    qDeleteAll(columns);
    columns.clear();
    qDeleteAll(types);
    types.clear();
    destroyed = true;
}

// The base type's columns are shared through static pointers: those that belong to this model are
// pointed at another open model's columns, or cleared, before they are deleted.
void GKModel::releaseBaseColumns()
{
    struct Static
    {
        GKColumn** column;
        const char* name;
    };
    const Static statics[] = {{&GKObject::idAtt, "GKObject::idAtt"},
                              {&GKObject::nameAtt, "GKObject::nameAtt"},
                              {&GKObject::externalIdAtt, "GKObject::externalIdAtt"},
                              {&GKObject::typeNameAtt, "GKObject::typeNameAtt"},
                              {&GKObject::descriptionAtt, "GKObject::descriptionAtt"}};
    for (const Static& s : statics) {
        if (!*s.column || columns.value(QString::fromLatin1(s.name).toLower()) != *s.column)
            continue;
        *s.column = nullptr;
        for (GKModel* other : GKSystem::getSystem().getModels()) {
            if (other != this && (*s.column = other->getColumn(QLatin1String(s.name))))
                break;
        }
    }
}

// ---- ids ----

unsigned int GKModel::getNewId()
{
    lastId += 1;
    if (lastId < idLimit)
        return lastId;
    lastId = lastTemporalId + 1;
    idLimit = lastTemporalId = lastId + temporaryIdGap;
    return lastId;
}

unsigned int GKModel::getNewTemporalId()
{
    return ++lastTemporalId;
}

void GKModel::registerUsedId(unsigned int id)
{
    if (id >= lastId)
        lastId = id + 1;
    if (id >= lastTemporalId)
        idLimit = lastTemporalId = lastId + temporaryIdGap;
}

// ---- objects ----

GKObject* GKModel::newObject(const QString& typeName)
{
    return GKSystem::getSystem().newObject(typeName, this, -1, true);
}

GKObject* GKModel::newObject(GKType* type)
{
    return GKSystem::getSystem().newObject(type, this, -1, true);
}

void GKModel::removeAllObjects(GKType* type)
{
    catalog->removeAllObjects(type);
}

// ---- registry of types and columns ----

GKType* GKModel::getTypeCreation(const QString& name)
{
    if (GKType* found = types.value(name, nullptr))
        return found;
    auto* type = new GKType();
    type->setModel(this);
    type->setVectorPos(nextTypeVectorPos++);
    type->setName(name);
    // Entered before its initialiser runs, so that look-ups from inside it find the type.
    types.insert(name, type);
    // Only types that a loaded library declares reach an exported initialiser.
    if (GKSystem::isDeclaredType(name)) {
        typedef void (*InitType)(GKModel*, GKType*);
        auto init = reinterpret_cast<InitType>(GKSystem::getSystem().getSymbol(name + QStringLiteral("InitType")));
        if (init)
            init(this, type);
    }
    signalRouter->activateTypeCreated(this, type);
    return type;
}

GKType* GKModel::registerType(const QString& name, const QString& superTypeName)
{
    GKType* type = getTypeCreation(name);
    if (!superTypeName.isEmpty()) {
        GKType* superType = types.value(superTypeName, nullptr);
        if (!superType) {
            qDebug("ERROR: no supertype found <%s>", superTypeName.toLocal8Bit().constData());
            superType = getTypeCreation(superTypeName);
        }
        // A link that would close a cycle is refused: every chain must end at a root.
        if (superType != type && !superType->inherits(type))
            type->setSuperType(superType);
    }
    if (currentPlugin)
        type->setPluginName(currentPlugin->getName());
    return type;
}

GKType* GKModel::registerType(GKType* type)
{
    if (!type) {
        qDebug("GKSystem::registerType null type.");
        return nullptr;
    }
    if (currentPlugin)
        type->setPluginName(currentPlugin->getName());
    types.insert(type->getName(), type);
    return type;
}

GKType* GKModel::getType(const QString& name) const
{
    return types.value(name, nullptr);
}

bool GKModel::inherits(const QString& typeName, const QString& superTypeName) const
{
    GKType* type = getType(typeName);
    return type && type->inherits(getType(superTypeName));
}

void GKModel::registerColumn(GKColumn* column)
{
    if (column)
        columns.insert(column->getName().toLower(), column);
}

void GKModel::unregisterColumn(GKColumn* column)
{
    if (!column)
        return;
    const QString key = column->getName().toLower();
    if (columns.value(key) == column)
        columns.remove(key);
}

GKColumn* GKModel::getColumn(const QString& name) const
{
    return columns.value(name.toLower(), nullptr);
}

bool GKModel::isColumnUsed(const GKColumn* column) const
{
    if (!column)
        return false;
    if (column->getStoreType() == GKColumn::eInternal || column->getStoreType() == GKColumn::eExternal)
        return true;
    // Triggers refer to columns through their conditions once triggers exist.
    return geoModel->anyStyleUsesThisColumn(column);
}

void GKModel::resetColumn(GKColumn* column)
{
    if (!column || column->getStoreType() == GKColumn::eInternal)
        return;
    for (const GKCatalog::ObjectMap& objects : catalog->getObjects()) {
        for (GKObject* object : objects)
            object->resetColumn(column);
    }
}

void GKModel::removeColumn(GKColumn* column, bool keepWhenUsed)
{
    if (!column || column->getStoreType() == GKColumn::eInternal)
        return;
    // Triggers and view styles that use the column are checked here once those objects exist.
    if (keepWhenUsed && geoModel->anyStyleUsesThisColumn(column))
        return;
    for (const GKCatalog::ObjectMap* objects : catalog->getUsedSubTypesFromType(column->getType())) {
        for (GKObject* object : *objects)
            object->removeColumn(column);
    }
    const QString name = column->getName();
    const QList<GKType*> all = types.values();
    for (GKType* type : all)
        type->removeColumn(name);
}

void GKModel::removeObsoleteColums()
{
    static const char* const obsolete[] = {"GKVehicle::guidedVehs",      "GKSection::useAttractivityAtt",
                                           "GKSection::attractivityAtt", "GKSection::capacityMacroAtt",
                                           "GKRoadType::capacityMacroAtt", "GKDetector::distinguishAtt"};
    for (const char* name : obsolete) {
        if (GKColumn* column = getColumn(QLatin1String(name)))
            removeColumn(column, false);
    }
    if (GKColumn* revised = getColumn(QStringLiteral("GKObject::revisedAtt"))) {
        if (revised->getType())
            revised->getType()->addBannedColumn(revised);
    }
}

// ---- document facts ----

void GKModel::setUserName()
{
    author = GKSystem::getSystem().getUserName();
    creationTime = QDateTime::currentDateTime();
    lastModificationTime = creationTime;
}

void GKModel::setExtraDatabase(const GKDataBaseInfo& value)
{
    *extraDatabase = value;
}

void GKModel::setConfiguration(const QString& configuration, const QString& baseNetwork)
{
    configurationName = configuration;
    baseNetworkFileName = baseNetwork;
}

// ---- units ----

QString GKModel::distanceName() const { return GKSystem::distanceName(networkUnits); }
QString GKModel::speedName() const { return GKSystem::speedName(networkUnits); }
QString GKModel::preciseSpeedName() const { return GKSystem::preciseSpeedName(networkUnits); }
QString GKModel::accelerationName() const { return GKSystem::accelerationName(networkUnits); }
QString GKModel::densityName() const { return GKSystem::densityName(networkUnits); }
QString GKModel::areaName() const { return GKSystem::areaName(networkUnits); }
double GKModel::distanceGuiToModel(double v) const { return GKSystem::distanceGuiToModel(networkUnits, v); }
double GKModel::distanceModelToGui(double v) const { return GKSystem::distanceModelToGui(networkUnits, v); }
double GKModel::speedGuiToModel(double v) const { return GKSystem::speedGuiToModel(networkUnits, v); }
double GKModel::speedModelToGui(double v) const { return GKSystem::speedModelToGui(networkUnits, v); }
double GKModel::preciseSpeedGuiToModel(double v) const { return GKSystem::preciseSpeedGuiToModel(networkUnits, v); }
double GKModel::preciseSpeedModelToGui(double v) const { return GKSystem::preciseSpeedModelToGui(networkUnits, v); }
double GKModel::accelerationGuiToModel(double v) const { return GKSystem::accelerationGuiToModel(networkUnits, v); }
double GKModel::accelerationModelToGui(double v) const { return GKSystem::accelerationModelToGui(networkUnits, v); }
double GKModel::densityGuiToModel(double v) const { return GKSystem::densityGuiToModel(networkUnits, v); }
double GKModel::densityModelToGui(double v) const { return GKSystem::densityModelToGui(networkUnits, v); }
double GKModel::areaGuiToModel(double v) const { return GKSystem::areaGuiToModel(networkUnits, v); }
double GKModel::areaModelToGui(double v) const { return GKSystem::areaModelToGui(networkUnits, v); }

void GKModel::preferencesChanged()
{
    // A text that is no number counts as 0 (metric).
    const int units = preferences->getValue(QStringLiteral("GKModel::Location::Units")).toInt();
    networkUnits = units != 0 ? GKEnglishUnits : GKMetricUnits;
    preferences3D->actValues(this);
    catalog->increaseTickByType(getType(QStringLiteral("GKNode")));
    catalog->increaseTickByType(getType(QStringLiteral("GKFloor")));
}

// ---- centroid configurations ----

GKCentroidConfiguration* GKModel::getActiveCentroidConfiguration(bool create)
{
    if (activeCentroidConfiguration || !create)
        return activeCentroidConfiguration;
    auto* configuration = dynamic_cast<GKCentroidConfiguration*>(
        GKSystem::newObject(QStringLiteral("GKCentroidConfiguration"), this, -1, true));
    if (!configuration)
        return nullptr;
    configuration->activate();
    const QString folderName = QStringLiteral("GKModel::centroidsConf");
    GKFolder* root = getCreateRootFolder();
    GKFolder* folder = root ? root->findFolder(folderName) : nullptr;
    if (root && !folder)
        folder = GKSystem::getSystem().createFolder(root, folderName, false, nullptr);
    if (folder)
        folder->append(configuration);
    return activeCentroidConfiguration;
}

GKCentroidConfiguration* GKModel::getActivePedestrianCentroidConfiguration(bool)
{
    return activePedestrianCentroidConfiguration;
}

// ---- plug-in data ----

QString GKModel::getPluginData(const QString& name) const
{
    return pluginData.value(name);
}

void GKModel::setPluginData(const QString& name, const QString& text)
{
    pluginData.insert(name, text);
}

void GKModel::removePluginData(const QString& name)
{
    pluginData.remove(name);
}

// ---- other services ----

QVector<GKObject*> GKModel::getInterests(GKObject* object) const
{
    QVector<GKObject*> result = objectInterests.value(object);
    if (object)
        result += typeInterests.value(object->getType());
    return result;
}

void GKModel::reportError(const QString& title, const QString& text)
{
    log->addError(title + QStringLiteral(": ") + text);
    if (gui && !GKSystem::getSystem().getInHideMode())
        QMessageBox::critical(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

bool GKModel::importFile(const QString& fileName, GKLayer* layer, const GKPoint& position)
{
    return GKSystem::getSystem().importFile(fileName, gui, this, layer, position);
}

// Floors, bus stops and sections raise their ticks here once those classes exist.
void GKModel::setSimulatorInObjects(bool) {}

void GKModel::setDrawInvisibleSections(bool flag)
{
    drawInvisible = flag;
}

void GKModel::createTables(GKDataBaseInfo&) {}

void GKModel::createTable(QSqlDatabase& database, const QString& statement)
{
    QSqlQuery query(database);
    if (!statement.contains(QLatin1String("create")))
        return;
    if (query.exec(statement))
        qDebug("Table created.");
    else
        qDebug("ERROR: %s", query.lastError().text().toLocal8Bit().constData());
}

GKObject* GKModelFactory(GKModel*, GKType*)
{
    return new GKModel();
}
