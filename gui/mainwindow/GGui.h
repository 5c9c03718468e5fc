#pragma once
// The main window: menus, tool bars, docks and status bar; the open project with its documents,
// files, locks and saving; the view windows; the registry of open editors; and the services views,
// editors and plug-ins call.

#include "gui/drawers2d/G2DObjectVisibility.h"
#include "gui/vrxgui_export.h"
#include "kernel/core/GKContext.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class G2DView;
class G2DViewWindow;
class G3DViewWindow;
class GKCamera;
class GEditor;
class GFilterViewForModel;
class GKFilter;
class GKFilterDescription;
class GKGeoObject;
class GKInfo3dForm;
class GKLayer;
class GKModel;
class GKObject;
class GKTableView;
class GKType;
class GKViewMode;
class GKWelcomeWidget;
class GLegendWindow;
class GListViewForTypes;
class GListViewForView;
class GLog;
class GToolBar;
class GView;
class GViewWindow;
class QAction;
class QActionGroup;
class QComboBox;
class QDialog;
class QDockWidget;
class QDomDocument;
class QDomNode;
class QGLWidget;
class QLabel;
class QMenu;
class QPrinter;
class QSplitter;
class QStackedWidget;

/// Derives from QMainWindow alone: the kernel relies on its address being its widget's address.
class VRXGUI_EXPORT GGui : public QMainWindow
{
    Q_OBJECT
public:
    /// Which steps of a save run: 0 plain save, 1 save as, 2 auto-save.
    enum GGuiSaveType { eSave = 0, eSaveAs = 1, eAutoSave = 2 };
    /// What the user answered to a lock prompt.
    enum GGuiLockAnswer { eLockCancel = 0, eLockBreak = 1, eLockReadOnly = 2 };
    /// What the user answered to the unsaved-changes prompt.
    enum GGuiCloseAnswer { eCloseCancel = 0, eCloseSave = 1, eCloseDiscard = 2 };

    /// Plain instead of OpenGL 2D views; set by the main program's "-sg" and "-fg".
    static bool forceSlowGraphics;

    explicit GGui(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GGui() override;

    /// True while the window closes a project or is destroyed: views, editors and plug-ins skip work.
    bool cleanUp() const { return cleaningUp; }
    /// The title without a project ("Vemora 6.1") and the second half of it with one.
    static const QString& getApplicationTitle();
    QGLWidget* getSharedGLWidget() const { return sharedGLWidget; }

    /// Second construction phase, after the plug-ins are loaded.
    void postCreateUI();
    void show();
    void showWelcomeWindow();

    // ---- documents ----
    GKModel* getActiveModel() const;
    void setActiveModel(GKModel* model);
    const QList<GKModel*>& getOpenModels() const { return models; }
    /// Opens a project file; the new model, or null (a project is open, the user cancelled, or it failed).
    GKModel* loadNetwork(const QString& path, bool asTemplate);
    GKModel* newDoc(const QString& templatePath, unsigned int zone = 1, bool north = true);
    GKModel* newSimpleDoc();
    bool closeDocument(GKModel* model);
    bool forceCloseDocument(GKModel* model);

    // ---- files ----
    bool save(GKModel* model, const QString& fileName, GGuiSaveType saveType, bool resetIds = false);
    bool setAutoSaveEnabled(GKModel* model, bool enable);
    QTimer& getAutoSaveTimer() { return autoSaveTimer; }
    /// The text of the project's main-window state stored after the project data.
    QString storeXML(GKModel* model);
    /// The "GGui" element from the windows' own elements, the two lists' texts and the level switches.
    static QString composeState(const QStringList& windows, const QString& projectBrowser,
        const QString& layerList, bool macro, bool meso, bool micro);
    void restoreXML(GKModel* model, const QDomNode& node);
    /// Replaces the dialogs of the lock check and the unsaved-changes question (tests and scripts).
    void setLockPrompter(std::function<GGuiLockAnswer(const QString& text, bool onSave)> prompter);
    void setClosePrompter(std::function<GGuiCloseAnswer(GKModel* model)> prompter);
    /// Replaces the file dialog of Save As; it gets the start name and answers the chosen one.
    void setSaveFileNamePrompter(std::function<QString(const QString& start)> prompter);

    // ---- editors ----
    const QList<GEditor*>& getOpenEditors() const { return openEditors; }
    GEditor* getOpenedEditorForTarget(GKObject* target) const;
    bool anyEditorInEditRoleOpened() const;

    // ---- views ----
    /// The view of the active view window (for the model, when one is given), or null.
    GView* getActiveView(GKModel* model) const;
    GViewWindow* getActiveViewWindow(GKModel* model = nullptr) const;
    /// Centres the active 2D view of the object's model on the object (a turning: on its node).
    void pan(const GKGeoObject* object);
    const QList<GViewWindow*>& getOpenViews() const { return openViews; }
    unsigned int getNumbeOfOpenViews(GKModel* model) const;
    bool has3DViews() const;
    void setDefaultViewTimeContext(const GKContext& context) { defaultTimeContext = context; }
    const GKContext& getDefaultViewTimeContext() const { return defaultTimeContext; }
    QComboBox* getZoomField() const { return zoomCombo; }
    QSplitter* getViewSplitter() const { return viewSplitter; }

    // ---- messages, legend, visibility ----
    /// Type 0 information, 1 warning, 2 error: a window-modal box (none in hide mode) and a system log entry.
    void showMessage(int type, const QString& title, const QString& text);
    void setLegend(GView* view, GKViewMode* mode);
    void refreshLegend();
    /// Whether objects of the type are shown in the view; every type is while no switch hides one.
    bool willBeVisible(GView* view, GKType* type);
    /// The visibility record of the type; a type without one is always visible.
    G2DObjectVisibility getObjectVisibility(GKType* type) const;
    void setObjectVisibility(GKType* type, const G2DObjectVisibility& value);
    bool isModelModeOn(int level) const;
    GLog* getLogWindow() const { return logWindow; }
    GListViewForView* getLayersList() const { return layersList; }
    GFilterViewForModel* getProjectTree() const { return projectTree; }
    QMenu* getFileMenu() const { return fileMenu; }
    QMenu* getRecentFilesMenu() const { return recentFilesMenu; }
    QStackedWidget* getCentralStack() const { return centralStack; }
    GKWelcomeWidget* getWelcomePage() const { return welcomePage; }

public slots:
    /// Opens the editor of an object (or of a type without object): raises the one open for it, else
    /// a new one from the registry, else the generic viewer. Null when none is shown.
    QDialog* editThis(GView* view, GKObject* target, GKType* type = nullptr);
    void editorAdded(GEditor* editor, const QString& key);
    void editorDestroyed(GEditor* editor);
    void setEditorSize(GEditor* editor);
    void resizeDialog(QDialog* dialog, const QString& key);
    /// The rectangle as it fits the default screen: position (-1, -1) when it would lie off the
    /// screen's top-left or within 50 pixels of its far edges, size (-1, -1) when it is larger.
    QRect bestFitForScreen(const QRect& rectangle) const;
    void updateEditors();
    void activateView(GViewWindow* window);
    void viewDestroyed(GViewWindow* window);
    void invalidateViews(bool showProgress = false);
    /// Asks for a new name; a change is one undoable rename.
    void renameObject(GKObject* object);
    void renameObjects(const QList<GKObject*>* objects);
    /// Imports the file into the active model through the matching import filter.
    bool importFile(const QString& fileName);
    void setupTools();

    // documents
    GKModel* loadNetwork(const QString& path);
    bool load();
    void fileLastOpenMenuActivated();
    GKModel* newDoc();
    bool closeDocument();
    bool quit();
    void forceQuit();
    // files
    bool save();
    bool saveAs(QString fileName = QString());
    void autoSave();
    void recentFilesMenuAboutToShow();
    void clearFileLastOpen();
    void importMenuAboutToShow();
    void importMenuActivated();
    void exportMenuAboutToShow();
    void exportMenuActivated();
    void preferencesChanged();
    // views
    G2DViewWindow* newView(GKModel* model = nullptr);
    G2DViewWindow* new2DGLView(GKModel* model = nullptr);
    /// A 3D view of the model (the active one when null) in a window of its own; null past four views.
    G3DViewWindow* new3DView(GKModel* model = nullptr);
    void closeView(GView* view);
    void closeCurrentView();
    void fullScreenView();
    void centerView();
    void wholeWorld();
    void toggleFastViewMode();
    void toggleSimpleViewMode();
    // edit
    void undoCommand();
    void doCommand();
    void cut();
    void copy();
    void paste();
    void clear();
    void selectAll();
    void inverseSelection();
    void enableMacroModel();
    void enableMesoModel();
    void enableMicroModel();
    void toggleShowObjectTooltips();
    void about();

signals:
    void viewOpened(GViewWindow* window);
    void viewClosed(GViewWindow* window);
    void editorOpened(GEditor* editor);
    void editorClosed(GEditor* editor);
    void modelOpened(GKModel* model);
    void modelClosed(GKModel* model);
    void viewActivated(GView* view);
    void timeContextChanged(GView* view, GKContext context);
    void modeChanged(GView* view);
    void visibleAreaChanged(GView* view);

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void editorOnTop(GEditor* editor);
    void modelStatusChanged(GKModel* model, int status);
    void zoomChanged(G2DView* view, double zoom);
    void zoomEditedFromGui();
    void zoomChangedFromGui();
    void viewQualityModeChanged();
    void modeChangedSlot(GView* view);
    void timeContextChangedSlot(GView* view, const GKContext& context);
    void visibleAreaChangedView(GView* view);
    void objectRemovedSite(GKObject* site, GKObject* object);
    void objectRemovedLayer(GKLayer* layer, GKGeoObject* object);
    void allObjectsRemoved(GKModel* model, GKType* type, bool subTypes);

private:
    void createUI();
    void createFileMenu();
    void setupFileMenu(GKModel* model);
    void setupMenus();
    void setupLists();
    void showModelWindows();
    void disableWelcomeWindowMenuItems(bool disable);
    void docCreated(GKModel* model);
    void closeViewsAndEditors(GKModel* model);
    bool internalCloseDocument(GKModel* model, bool quiet);
    /// Asks about unsaved changes before a close that is not quiet; false keeps the project open.
    bool confirmClose(GKModel* model);
    void restore(GKModel* model, const QDomDocument& document);
    void objectRemoved(GKObject* object);
    G2DViewWindow* newViewInternal(GKModel* model, bool useGL);
    G2DViewWindow* newViewSimple(GKModel* model, bool useGL);
    G3DViewWindow* new3DViewSimple(GKModel* model);
    /// The main and three fixed cameras over the network; returns the main one.
    GKCamera* addInitialCameras(GKModel* model);
    void addWindowToSplitters(GViewWindow* window);
    bool getLock(const QString& path, bool* readOnly);
    bool getSaveLock(GKModel* model, const QString& path);
    GGuiLockAnswer askLock(const QString& text, bool onSave);
    bool writeOldFile(GKModel* model);
    void addOpenFile(const QString& path);
    void storePreferences();
    void restorePreferences();
    /// The size and place read from the preferences, or most of the screen on the first start.
    void placeWindow();
    void fillFilterMenu(QMenu* menu, const QList<GKFilterDescription>& filters, QMap<QAction*, int>& entries,
        void (GGui::*chosen)());
    /// The filter of the menu entry that sent the signal, made for the model; null without one.
    GKFilter* chosenFilter(const QList<GKFilterDescription>& filters, GKModel* model, int* index);
    QAction* addAction(QMenu* menu, const QString& text, const char* slot, const QString& icon = QString(),
        const QKeySequence& shortcut = QKeySequence());
    QDockWidget* addDock(const QString& objectName, const QString& title, QWidget* content,
        Qt::DockWidgetArea area, bool verticalTitle);

    QGLWidget* sharedGLWidget;
    bool macroModeOn;
    bool mesoModeOn;
    bool microModeOn;
    QList<GKModel*> models;
    GViewWindow* activeWindow;
    QStackedWidget* centralStack;
    GKWelcomeWidget* welcomePage;
    QPrinter* printer;
    QSplitter* viewSplitter;
    QSplitter* leftColumn;
    QSplitter* rightColumn;
    GToolBar* toolBar;
    QMenu* fileMenu;
    QMenu* editMenu;
    QMenu* viewMenu;
    QMenu* arrangeMenu;
    QMenu* moveToLayerMenu;
    QMenu* bookmarksMenu;
    QMenu* windowMenu;
    QMenu* helpMenu;
    QMenu* importMenu;
    QMenu* exportMenu;
    QMenu* recentFilesMenu;
    QMenu* modelsMenu;
    QMenu* labelsMenu;
    QMenu* qualityMenu;
    QDockWidget* projectDock;
    QDockWidget* logDock;
    QDockWidget* layersDock;
    QDockWidget* legendDock;
    QDockWidget* info3DDock;
    QDockWidget* systemDock;
    QDockWidget* typesDock;
    QDockWidget* tableDock;
    QList<QPointer<QWidget>> registeredWindows;
    QVector<QPointer<QWidget>> simpleModeHidden;
    QVector<QPointer<QWidget>> welcomeHidden;
    GKContext defaultTimeContext;
    QLabel* coordinatesLabel;
    QComboBox* zoomCombo;
    GLegendWindow* legendWindow;
    GListViewForTypes* typesList;
    GLog* logWindow;
    int viewCounter;
    QMap<QString, QAction*> actions;
    QActionGroup* qualityGroup;
    GFilterViewForModel* projectTree;
    GListViewForView* layersList;
    GKInfo3dForm* info3DForm;
    GKTableView* tableView;
    QTimer autoSaveTimer;
    QTimer zoomTimer;
    QString manualFolder;
    QList<GEditor*> openEditors;
    QMap<QString, QRect> editorSizes;
    // The window's geometry as the preferences file gave it.
    bool geometryRestored;
    bool restoredMaximized;
    QRect restoredGeometry;
    // The public-line editor's auto-pan option, kept in the preferences file.
    bool publicLineAutoPan;
    bool cleaningUp;
    bool quitting;
    bool decimalDegrees;
    QMap<QAction*, int> recentFileEntries;
    QMap<QAction*, int> importEntries;
    QMap<QAction*, int> exportEntries;
    bool projectLoaded;
    QList<GViewWindow*> openViews;
    std::function<GGuiLockAnswer(const QString&, bool)> lockPrompter;
    std::function<GGuiCloseAnswer(GKModel*)> closePrompter;
    std::function<QString(const QString&)> saveFileNamePrompter;
    QMap<GKType*, G2DObjectVisibility> objectVisibility;
};
