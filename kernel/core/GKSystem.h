#pragma once
// The one process-wide kernel object: home folder, preferences, plug-ins, libraries,
// translations, filters, folder definitions, tasks and the list of open models.

#include "kernel/core/GKFilterDescription.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKNetworkUnits.h"
#include "kernel/core/GKPluginInfo.h"
#include "kernel/geometry/GKCoordinateSystem.h"
#include "kernel/vrxkernel_export.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class GGui;
class GKFolder;
class GKLayer;
class GKModel;
class GKObject;
class GKPlugin;
class GKPoint;
class GKPreferences;
class GKPreferencesValues;
class GKSimulatorExtensionDescription;
class GKSystemScript;
class GKTask;
class GKType;
class QDomNode;
class QLibrary;
class QTranslator;
class QWidget;
struct _sipWrapperType;

/// Builds the Python object of a kernel object.
typedef void* (*GKPythonBuildResultsFunction)(const GKObject* object);
/// Turns a Python object back into the kernel value of the given wrapper type.
typedef void* (*GKPythonConvertFunction)(void* pythonObject, _sipWrapperType* wrapper);

class VRXKERNEL_EXPORT GKSystem : public QObject
{
    Q_OBJECT
    friend class GKPluginInfo;

public:
    // ---- singleton and life ----
    /// Returns the instance, creating it on the first call.
    static GKSystem& getSystem();
    static void deleteSystem();
    static bool isInitialized();

    /// First half of the start-up; runs the second half at once when withGui is false.
    void init(int argc, const QStringList& args, char** argv, bool withGui);
    /// Second half of the start-up: kernel and GUI plug-ins, 3D system, described plug-ins, scripts.
    void initFromGui(int argc, const QStringList& args, char** argv, QWidget* widget, GKTask* task);

    // ---- command line ----
    /// True when any argument, the program path included, equals name ignoring case.
    static bool IsArgValue(int argc, const QStringList& args, const QString& name);
    /// The value following option name; with an empty name, the free argument (project file).
    static QString getArgValue(int argc, const QStringList& args, const QString& name);
    /// True when path is a folder holding the sub-folders "plugins" and "shared".
    static bool testHomePath(const QString& path);

    // ---- accessors ----
    QString getHome() const { return home; }
    QString getResourcesHome() const { return home; }
    QString getPluginsHome() const { return home + "/plugins"; }
    QString getUserHome() const { return userHome; }
    QString getUserName() const { return userName; }
    QString getComputerName() const { return computerName; }
    QString getIPAddress() const { return ipAddress; }
    /// Language code of the user interface, such as "es".
    QString getLanguage() const { return language; }
    float getVersion() const { return version; }
    void setVersions(unsigned int value) { versions = value; }

    GKLog& getLog() { return log; }
    GKPreferencesValues& getPreferences();
    GKPreferences& getPreferencesDefinition();

    GKNetworkUnits getSystemUnits() const { return systemUnits; }
    void setSystemUnits(GKNetworkUnits units) { systemUnits = units; }
    bool inSilentMode() const { return silentMode; }
    void setSilentMode(bool value) { silentMode = value; }
    bool getInHideMode() const { return hideMode; }
    void setInHideMode(bool value) { hideMode = value; }

    const QVector<GKModel*>& getModels() const { return models; }
    QVector<GKModel*>& getModels() { return models; }
    GKModel* getActiveModel() const { return activeModel; }
    void setActiveModel(GKModel* model) { activeModel = model; }
    GKObject* getActiveTarget() const { return activeTarget; }
    void setActiveTarget(GKObject* target) { activeTarget = target; }
    const QList<GKObject*>* getActiveSelection() const { return activeSelection; }
    void setActiveSelection(const QList<GKObject*>* selection) { activeSelection = selection; }
    const QVector<GKTask*>& getTasks() const { return tasks; }
    const QHash<QString, GKCoordinateSystem>& getCoordinateSystems() const { return coordinateSystems; }
    const QVector<GKSimulatorExtensionDescription*>& getVemoraExtensions() const { return vemoraExtensions; }

    QString getLastUsedFolder() const { return lastUsedFolder; }
    void registerLastUsedFolder(const QString& folder);
    void registerLastUsedFile(const QString& fileName);

    // ---- models ----
    void addModel(GKModel* model);
    void removeModel(GKModel* model);

    // ---- tasks ----
    GKTask* createTask(GKModel* model, QWidget* parent);
    void removeTask(GKTask* task);

    // ---- simulator extensions ----
    void registerVemoraExtension(GKSimulatorExtensionDescription* description);
    GKSimulatorExtensionDescription* getVemoraExtension(const QString& name) const;

    // ---- wait cursor ----
    void enableWaitCursor();
    void disableWaitCursor();

    // ---- plug-ins ----
    void readPlugins(GKTask* task);
    void addPlugin(GKPluginInfo& info, const QString& name, const QString& sign, const QString& home,
                   const QString& lib, const QStringList& locations, const QString& python,
                   const QString& pythonLib);
    void addPlugin(GKPlugin* plugin, const QString& name);
    GKPlugin* getPlugin(const QString& name) const;
    const QList<GKPlugin*>& getPlugins() const { return plugins; }
    QVector<GKPluginInfo> getPluginsInfo() const;

    // ---- libraries, symbols and objects ----
    /// Loads the library at path unless loaded; keeps it when it loads. Returns it either way.
    QLibrary* addLibrary(const QString& path);
    void removeLibrary(const QString& path);
    void addLoadedLibrary(const QString& name);
    static QString cleanLibraryName(const QString& name);
    /// The exported symbol called name, from library or else from every library searched.
    void* getSymbol(const QString& name, QLibrary* library = nullptr);
    static GKObject* newObject(GKType* type, GKModel* model, int id = -1, bool addToCatalog = true);
    static GKObject* newObject(const QString& typeName, GKModel* model, int id = -1, bool addToCatalog = true);
    /// True when a loaded library declared the type's "InitType" and "Factory" exports.
    static bool isDeclaredType(const QString& typeName);
    /// Adds a name to the declared types (what the declaration macro does at library load).
    static void declareType(const QString& typeName);

    // ---- units ----
    static QString distanceName(GKNetworkUnits units);
    static QString speedName(GKNetworkUnits units);
    static QString preciseSpeedName(GKNetworkUnits units);
    static QString accelerationName(GKNetworkUnits units);
    static QString densityName(GKNetworkUnits units);
    static QString areaName(GKNetworkUnits units);

    static double distanceGuiToModel(GKNetworkUnits units, double value);
    static double distanceModelToGui(GKNetworkUnits units, double value);
    static double unpreciseDistanceGuiToModel(GKNetworkUnits units, double value);
    static double unpreciseDistanceModelToGui(GKNetworkUnits units, double value);
    static double speedGuiToModel(GKNetworkUnits units, double value);
    static double speedModelToGui(GKNetworkUnits units, double value);
    static double preciseSpeedGuiToModel(GKNetworkUnits units, double value);
    static double preciseSpeedModelToGui(GKNetworkUnits units, double value);
    static double accelerationGuiToModel(GKNetworkUnits units, double value);
    static double accelerationModelToGui(GKNetworkUnits units, double value);
    static double densityGuiToModel(GKNetworkUnits units, double value);
    static double densityModelToGui(GKNetworkUnits units, double value);
    static double travelTimeDistanceGuiToModel(GKNetworkUnits units, double value);
    static double travelTimeDistanceModelToGui(GKNetworkUnits units, double value);
    static double areaGuiToModel(GKNetworkUnits units, double value);
    static double areaModelToGui(GKNetworkUnits units, double value);

    double distanceGuiToSystem(double value) const;
    double distanceSystemToGui(double value) const;
    double accelerationGuiToSystem(double value) const;
    double accelerationSystemToGui(double value) const;
    double speedGuiToSystem(double value) const;
    double speedSystemToGui(double value) const;
    double areaGuiToSystem(double value) const;
    double areaSystemToGui(double value) const;

    // ---- path variables ----
    QString convertVariablePath(const QString& path, GKModel* model) const;
    QString tryToPutVariablePath(const QString& path, GKModel* model) const;

    // ---- folder definitions ----
    void registerFolder(const QString& internalName, const QString& externalName, const QString& group);
    QString getFolderExternalName(const QString& internalName) const;
    QString getFolderGroup(const QString& internalName) const;
    QVector<QString> getFolderGroupContents(const QString& group) const;
    void addTypeContentToFolder(const QString& internalName, const QString& typeName);
    QVector<QString> getFolderContentTypes(const QString& internalName) const;
    GKFolder* createFolder(GKFolder* parent, const QString& internalName, bool showOnlyContents,
                           GKFolder** placedIn = nullptr);

    // ---- import and export filters ----
    void addImportFilter(const GKFilterDescription& description);
    void addExportFilter(const GKFilterDescription& description);
    const QList<GKFilterDescription>& getImportFilters() const { return importFilters; }
    const QList<GKFilterDescription>& getExportFilters() const { return exportFilters; }
    GKFilterFactory getImportFilterFactory(const QString& extension) const;
    GKFilterFactory getExportFilterFactory(const QString& extension) const;
    bool importFile(const QString& fileName, GGui* gui, GKModel* model, GKLayer* layer, const GKPoint& position);

    // ---- system scripts and Python ----
    const QVector<GKSystemScript*>& getSystemScripts() const { return systemScripts; }
    void setEnablePython(bool value) { pythonEnabled = value; }
    bool getEnablePython() const { return pythonEnabled; }
    void registerPythonType(const QString& typeName, _sipWrapperType* wrapper);
    _sipWrapperType* getPythonType(GKModel* model, const QString& typeName) const;
    void registerPythonBuildResults(GKPythonBuildResultsFunction function);
    void* getPythonObject(const GKObject* object) const;
    void registerPythonConvert(GKPythonConvertFunction function);
    void* convertPythonObject(void* pythonObject, _sipWrapperType* wrapper) const;
    const QStringList& getPythonModuleNames() const { return pythonModuleNames; }

    // ---- user folders, preferences file, translations ----
    QString getUserPreferencesPath() const;
    QString getSystemSettingsPath() const;
    QString getUserFilesPath() const;
    /// Re-derives the system units and the language from the system preference values.
    void preferencesChanged();

    /// Set by init, cleared by deleteSystem.
    static bool systenInitialized;

signals:
    void newTaskStarted(GKTask* task);
    void modelLoaded(GKModel* model);
    void modelClosed(GKModel* model);

public slots:
    void notifyNewTaskStarted();

protected:
    GKSystem();
    ~GKSystem() override;

    void readPlugin(GKPluginInfo& info, QDomNode& node, bool flag);
    void* getFactory(GKType* type);
    void readScripts(const QString& folder);
    void readScript(const QString& folder, const QString& fileName);
    void createUserSettingsFolder();
    bool installTranslator(const QString& prefix);

private:
    struct FolderDefinition {
        QString internalName;
        QString externalName;
        QString group;
    };

    QStringList getFactoryName(const QString& name) const;
    static double truncTo4Decimals(double value);
    QString findHome(const QStringList& args);
    QString readInstallationHome(const QString& release);
    void initPython(int argc, char** argv);
    struct PluginElement {
        QString name;
        QString lib;
        QString extraLib;
        QString home;
        QStringList locations;
        QString python;
        QString pythonLib;
    };
    /// Reads the children of a "plugin" element; sets the current plug-in home on the way.
    void readPluginElement(const QDomNode& node, PluginElement& element);
    /// The absolute folder of the model's document file; empty without one.
    QString modelFolder(GKModel* model) const;
    QString pluginLibraryPath(const QString& value, bool relativeToPlugins) const;
    void readPreferencesFile();
    void writePreferencesFile();

    bool guiMode = true;
    bool hideMode = false;
    bool pythonEnabled = true;
    QVector<QLibrary*> addedLibraries;
    QVector<GKModel*> models;
    std::unique_ptr<GKPreferencesValues> preferences;
    std::unique_ptr<GKPreferences> preferencesDefinition;
    GKNetworkUnits systemUnits = GKMetricUnits;
    QString lastUsedFolder;
    QVector<GKSimulatorExtensionDescription*> vemoraExtensions;
    QString home;
    QString userName;
    QString computerName;
    QString ipAddress;
    QString userHome;
    QString language;
    float version = 1.01f;
    GKLog log;
    QHash<QString, GKCoordinateSystem> coordinateSystems;
    QList<GKPlugin*> plugins;
    QMap<QString, GKPluginInfo> pluginsInfo;
    QHash<QString, GKPlugin*> pluginsByName;
    QList<GKFilterDescription> importFilters;
    QList<GKFilterDescription> exportFilters;
    QVector<QString> loadedLibraryNames;
    QMap<QString, QVector<QString>> folderContentTypes;
    QVector<QTranslator*> translators;
    GKModel* activeModel = nullptr;
    GKObject* activeTarget = nullptr;
    const QList<GKObject*>* activeSelection = nullptr;
    QVector<GKTask*> tasks;
    QHash<QString, _sipWrapperType*> pythonTypes;
    GKPythonBuildResultsFunction pythonBuildResults = nullptr;
    GKPythonConvertFunction pythonConvert = nullptr;
    QString currentPluginHome;
    QStringList pythonModuleNames;
    bool silentMode = false;
    QVector<GKSystemScript*> systemScripts;
    QMap<QString, FolderDefinition> folderDefinitions;
    unsigned int versions = 0;
    // Library objects whose library did not load; kept only to be deleted at shut-down.
    QVector<QLibrary*> failedLibraries;

    static GKSystem* instance;
};
