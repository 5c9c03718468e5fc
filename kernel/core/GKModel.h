#pragma once
// One open project: owns its objects' catalog, types, columns, commander, log, geo model and preferences.

#include "kernel/core/GKNetworkUnits.h"
#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class GGui;
class GK3DPreferences;
class GKCatalog;
class GKCentroidConfiguration;
class GKColumn;
class GKCommander;
class GKDataBaseInfo;
class GKGeoModel;
class GKLayer;
class GKLog;
class GKModelLockFile;
class GKPlugin;
class GKPoint;
class GKPreferencesValues;
class GKSignalRouter;
class GKTask;
class GKTextStream;
class GKType;
class QDir;
class QSqlDatabase;

class VRXKERNEL_EXPORT GKModel : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKModel)
public:
    enum GKModelStorerType { eBinaryStorer = 0, eXMLStorer = 1 };

    /// Software version written into and read from projects.
    static constexpr unsigned int softwareVersion = 6100000;

    // Failures thrown as int by the project readers; the stream's own codes are negative.
    static constexpr int notAnVEMORAFileError = 1;
    static constexpr int fatalErrorInRestore = 2;
    static constexpr int invalidVersion = 3;
    static constexpr int invalidVersion5 = 4;
    static constexpr int invalidVersionMerge = 5;
    static constexpr int initialFatalErrorInDBRestore = 6;

    GKModel();
    ~GKModel() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    void nonCommandObjectRemoved(GKObject* object) override;
    void init() override;
    void preferencesChanged() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    /// Stores the status and announces a change through the signal router.
    void setStatus(GKObjectStatus value) override;

    // Life cycle.
    void initNewModel();
    void readXML(GKTextStream& stream);
    void writeXML(GKTextStream& stream);
    bool canBeClosed();
    void initializePlugins();
    void openPlugins();
    void closePlugins();
    /// Closes the document: forgets its commands, plug-ins and objects, then its columns and types.
    void destroy(GKTask* task = nullptr);
    bool cleanUp() const { return cleaningUp; }
    bool isOnRestore() const { return onRestore; }
    void setOnRestore(bool value) { onRestore = value; }

    // Binary project stream.
    /// Reads a whole project stream into this new model; *version receives the software version of a
    /// current-layout stream or the stream version of an old-layout one. Throws the codes above.
    void restoreData(GKDataStream& stream, unsigned int* version);
    /// The last steps of opening a project, given the number restoreData returned.
    void finishRestore(unsigned int version);
    /// Reads a project stream into this open model without replacing its own data.
    void merge(GKDataStream& stream);
    /// Writes the copy header (versions, UID, types, columns) and prepares the stream to write records.
    void initStreamCopyWithTypesAndColumns(GKDataStream& stream) const;
    /// Reads a copy header into the stream's maps; false when the data is too new to paste.
    bool initPasteTypesAndColumnsFromStream(GKDataStream& stream);
    /// Without a root folder, takes the catalog's object 1 when it is a folder or makes a new one, then puts
    /// every object that needs a folder into one; returns the root folder.
    GKFolder* repairRootFolder();

    // Ids.
    unsigned int getNewId();
    unsigned int getNewTemporalId();
    /// An object already has this id: later new ids go past it.
    void registerUsedId(unsigned int id);
    unsigned int getLastAssignedId() const { return lastId; }

    // Objects.
    GKObject* newObject(const QString& typeName);
    GKObject* newObject(GKType* type);
    void removeAllObjects(GKType* type);

    // Owned parts.
    GKCatalog& getCatalog() { return *catalog; }
    const GKCatalog& getCatalog() const { return *catalog; }
    GKGeoModel& getGeoModel() { return *geoModel; }
    GKCommander& getCommander() { return *commander; }
    GKSignalRouter& getSignalRouter() { return *signalRouter; }
    GKPreferencesValues& getPreferences() { return *preferences; }
    GKLog& getLog() { return *log; }
    GKModelLockFile& getLockFile() { return *lockFile; }
    GK3DPreferences& get3DPreferences() { return *preferences3D; }
    QMutex& getMutex() { return mutex; }

    // Registry of types and columns.
    GKType* getTypeCreation(const QString& name);
    GKType* registerType(const QString& name, const QString& superTypeName);
    GKType* registerType(GKType* type);
    GKType* getType(const QString& name) const;
    using GKObject::getType;
    const QHash<QString, GKType*>& getTypes() const { return types; }
    bool inherits(const QString& typeName, const QString& superTypeName) const;
    void registerColumn(GKColumn* column);
    void unregisterColumn(GKColumn* column);
    /// Case-insensitive.
    GKColumn* getColumn(const QString& name) const;
    const QHash<QString, GKColumn*>& getColumns() const { return columns; }
    void removeColumn(GKColumn* column, bool keepWhenUsed);
    void resetColumn(GKColumn* column);
    bool isColumnUsed(const GKColumn* column) const;
    unsigned int getNextColumnVectorPos() { return nextColumnVectorPos++; }
    GKPlugin* getCurrentPlugin() const { return currentPlugin; }

    // Document facts.
    const QString& getUID() const { return uid; }
    void setUID(const QString& value) { uid = value; }
    const QString& getAuthor() const { return author; }
    void setAuthor(const QString& value) { author = value; }
    const QDateTime& getCreationTime() const { return creationTime; }
    void setCreationTime(const QDateTime& value) { creationTime = value; }
    const QDateTime& getLastModificationTime() const { return lastModificationTime; }
    void setLastModificationTime(const QDateTime& value) { lastModificationTime = value; }
    const QPixmap& getSnapshot() const { return snapshot; }
    void setSnapshot(const QPixmap& value) { snapshot = value; }
    GGui* getGui() const { return gui; }
    void setGui(GGui* value) { gui = value; }
    GKDataBaseInfo& getExtraDatabase() { return *extraDatabase; }
    const GKDataBaseInfo& getExtraDatabase() const { return *extraDatabase; }
    void setExtraDatabase(const GKDataBaseInfo& value);
    unsigned int getRestoredSoftwareVersion() const { return restoredSoftwareVersion; }
    void setRestoredSoftwareVersion(unsigned int value) { restoredSoftwareVersion = value; }
    const QString& getDocumentFileName() const { return documentFileName; }
    void setDocumentFileName(const QString& value) { documentFileName = value; }
    /// Author becomes the system's user, creation and modification time now.
    void setUserName();
    GKModelStorerType getStorerType() const { return storerType; }
    void setStorerType(GKModelStorerType value) { storerType = value; }
    bool getNextStoreIsViewer() const { return nextStoreIsViewer; }
    void setNextStoreIsViewer(bool value) { nextStoreIsViewer = value; }

    // Revisions.
    void setConfiguration(const QString& configurationName, const QString& baseNetworkFileName);
    QString getConfigurationName() const { return configurationName; }
    QString getBaseNetworkFileName() const { return baseNetworkFileName; }
    bool isARevision() const { return !configurationName.isEmpty(); }

    // Units.
    GKNetworkUnits getNetworkUnits() const { return networkUnits; }
    void setNetworkUnits(GKNetworkUnits value) { networkUnits = value; }
    QString distanceName() const;
    QString speedName() const;
    QString preciseSpeedName() const;
    QString accelerationName() const;
    QString densityName() const;
    QString areaName() const;
    double distanceGuiToModel(double value) const;
    double distanceModelToGui(double value) const;
    double speedGuiToModel(double value) const;
    double speedModelToGui(double value) const;
    double preciseSpeedGuiToModel(double value) const;
    double preciseSpeedModelToGui(double value) const;
    double accelerationGuiToModel(double value) const;
    double accelerationModelToGui(double value) const;
    double densityGuiToModel(double value) const;
    double densityModelToGui(double value) const;
    double areaGuiToModel(double value) const;
    double areaModelToGui(double value) const;

    // Active centroid configurations.
    void setActiveCentroidConfiguration(GKCentroidConfiguration* value) { activeCentroidConfiguration = value; }
    GKCentroidConfiguration* getActiveCentroidConfiguration(bool create);
    void setActivePedestrianCentroidConfiguration(GKCentroidConfiguration* value)
    {
        activePedestrianCentroidConfiguration = value;
    }
    GKCentroidConfiguration* getActivePedestrianCentroidConfiguration(bool create);

    // Plug-in data.
    QString getPluginData(const QString& name) const;
    void setPluginData(const QString& name, const QString& text);
    void removePluginData(const QString& name);
    const QMap<QString, QString>& getDataForPlugins() const { return pluginData; }

    // Project tree.
    /// Puts every object of the type and its sub-types into the standard folder of that name.
    void putObjectsInFolder(const QString& typeName, const QString& folderInternalName);
    /// Puts every object that no folder lists into its standard folder, or into its owner's folders (an
    /// experiment into its scenario, a replication into its experiment, an O/D matrix into its centroid
    /// configuration). Objects made outside any folder, by scripts or older versions, are found so.
    void placeObjectsOutsideFolders();

    // Moved files.
    /// True when the path, possibly replaced by a file found in the search paths or picked by
    /// the user, names an existing file.
    bool checkAndFixPath(QString& path, const QString& caption);

    // Interests.
    void registerInterest(GKObject* object, GKObject* interested);
    void unregisterInterest(GKObject* object, GKObject* interested);
    /// Drops every interested object whose type inherits the type.
    void unregisterInterests(GKObject* object, GKType* type);
    void registerInterestInType(GKType* type, GKObject* interested);
    void unregisterInterestInType(GKType* type, GKObject* interested);

    // Other services.
    /// The objects interested in this object, then those interested in its own type.
    QVector<GKObject*> getInterests(GKObject* object) const;
    void reportError(const QString& title, const QString& text);
    bool importFile(const QString& fileName, GKLayer* layer, const GKPoint& position);
    void setSimulatorInObjects(bool flag);
    bool drawInvisibleSections() const { return drawInvisible; }
    void setDrawInvisibleSections(bool flag);
    void createTables(GKDataBaseInfo& info);

protected:
    QMap<GKObject*, QVector<GKObject*>>& getObjectInterests() { return objectInterests; }
    QMap<GKType*, QVector<GKObject*>>& getTypeInterests() { return typeInterests; }

private:
    friend class GKModelTestAccess;
    // The project storers read the same sections and remove invalid objects the same way.
    friend class GKModelStorerBase;
    friend class GKModelStorer;

    // Readers of the current and the old project stream layouts; full is false for a merge.
    void internalRestore(GKDataStream& stream, bool full, unsigned int* version);
    void oldInternalRestore(GKDataStream& stream, bool full, int streamVersion);
    /// The sections both layouts share, from the plug-in data to the geographic model.
    void readModelSections(GKDataStream& stream, bool full, bool oldLayout, int streamVersion);
    /// Set-up once every object is in: post-restore of each object, then removal of invalid ones.
    void postRestoreData(GKDataStream& stream);
    // Sections of a project stream; every count is checked against the bytes left.
    QList<QPair<QString, QString>> readPluginDataSection(GKDataStream& stream);
    void readPreferencesSection(GKDataStream& stream, bool apply);
    /// The types by stream id; types the model lacked are made, and resolve their super types at the end.
    QMap<int, GKType*> readTypesSection(GKDataStream& stream);
    /// The columns by stream id; old layouts give no id to a column the model has.
    QMap<int, GKColumn*> readColumnsSection(GKDataStream& stream, bool oldLayout);
    void readUsedIdsSection(GKDataStream& stream, bool full);
    /// One list of length-prefixed object records, ended by a size of 0 or less.
    void readObjectRecords(GKDataStream& stream, bool compressed, bool inCatalog);
    /// Reads one entry of such a list (the object's reference and its record bytes) and returns the object
    /// whose record is to be read, or null when the entry is skipped (wrong size, no object, an object the
    /// model already had). The caller checks the stream's status.
    GKObject* readObjectEntry(GKDataStream& stream, qint32 size, bool inCatalog, QByteArray& data);
    /// Reads an object's record from a buffer over its bytes; a damaged record is reported, and the object
    /// is marked invalid so that the set-up removes it.
    bool readObjectRecord(GKDataStream& stream, GKObject* object, const QByteArray& data, bool compressed);
    /// Marks the objects that are not valid, in passes until none is new, and deletes them through one
    /// command that cannot be undone.
    void removeInvalidRestoredObjects(GKDataStream& stream);

    // Standard folders after a read, and the rearrangement of older projects.
    void createFolderForAllObjectsThatNeedIt();
    void relocateObjectsInFolders(const QString& typeName, const QString& folderInternalName);
    void relocateScenariosInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder);
    void relocateCentroidConfsInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder);
    void relocateTrafficStatesInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder);
    void relocateTrafficDemandsInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder);
    void relocateObjectsInViewStylesFolder();
    void relocateObjectsInViewModesFolder();
    void relocateFolders();
    void addSubDirsToSearchPath(QDir dir);

    void createTable(QSqlDatabase& database, const QString& statement);
    void removeObsoleteColums();
    void releaseBaseColumns();
    /// Creates or refreshes the hidden view mode and style that colour objects by their mark.
    void createBasicModes();

    unsigned int nextTypeVectorPos;
    unsigned int nextColumnVectorPos;
    bool destroyed;
    QString uid;
    QString author;
    QDateTime creationTime;
    QDateTime lastModificationTime;
    QPixmap snapshot;
    GGui* gui;
    unsigned int lastId;
    unsigned int lastTemporalId;
    unsigned int idLimit;
    unsigned int restoredSoftwareVersion;
    QMutex mutex;
    std::unique_ptr<GKModelLockFile> lockFile;
    std::unique_ptr<GKCatalog> catalog;
    std::unique_ptr<GKGeoModel> geoModel;
    std::unique_ptr<GKCommander> commander;
    std::unique_ptr<GKSignalRouter> signalRouter;
    std::unique_ptr<GKPreferencesValues> preferences;
    std::unique_ptr<GKLog> log;
    std::unique_ptr<GKDataBaseInfo> extraDatabase;
    QString documentFileName;
    QString configurationName;
    QString baseNetworkFileName;
    QMap<GKObject*, QVector<GKObject*>> objectInterests;
    QMap<GKType*, QVector<GKObject*>> typeInterests;
    GKNetworkUnits networkUnits;
    QMap<QString, QString> pluginData;
    QStringList searchPaths;
    bool cleaningUp;
    bool pluginsAttached;
    bool onRestore;
    bool nextStoreIsViewer;
    std::unique_ptr<GK3DPreferences> preferences3D;
    GKModelStorerType storerType;
    QHash<QString, GKType*> types;
    QHash<QString, GKColumn*> columns;
    bool drawInvisible;
    GKPlugin* currentPlugin;
    GKCentroidConfiguration* activeCentroidConfiguration;
    GKCentroidConfiguration* activePedestrianCentroidConfiguration;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKModelFactory(GKModel* model, GKType* type);
