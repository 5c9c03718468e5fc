#include "gui/mainwindow/GGui.h"

#include "gui/appwindows/GKWelcomeWidget.h"
#include "gui/appwindows/GLog.h"
#include "gui/editors/GEditor.h"
#include "gui/editors/GInfoWindow.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/legend/GLegendWindow.h"
#include "gui/tools/GToolBar.h"
#include "gui/view2d/G2DView.h"
#include "gui/view3d/GKInfo3dForm.h"
#include "gui/views/GView.h"
#include "gui/views/GViewWindow.h"
#include "gui/widgets/GFilterViewForModel.h"
#include "gui/widgets/GKTableView.h"
#include "gui/widgets/GListViewForTypes.h"
#include "gui/widgets/GListViewForView.h"
#include "kernel/commands/objects/GRenameCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoint.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGLWidget>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

bool GGui::forceSlowGraphics = false;

namespace {
// The key under which the generic viewer registers.
const char* const genericEditorKey = "GENERIC EDITOR";

// A wait cursor for as long as the guard lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    void release()
    {
        if (active)
            QApplication::restoreOverrideCursor();
        active = false;
    }

private:
    bool active = true;
};

// Enables a menu and every action below it that carries no submenu.
void enableMenuTree(QMenu* menu, bool enable)
{
    if (!menu)
        return;
    menu->setEnabled(enable);
    for (QAction* action : menu->actions()) {
        if (action->menu())
            enableMenuTree(action->menu(), enable);
        else
            action->setEnabled(enable);
    }
}
} // namespace

const QString& GGui::getApplicationTitle()
{
    static const QString title = QStringLiteral("Vemora 6.1");
    return title;
}

GGui::GGui(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , sharedGLWidget(nullptr)
    , macroModeOn(true)
    , mesoModeOn(true)
    , microModeOn(true)
    , activeWindow(nullptr)
    , centralStack(nullptr)
    , welcomePage(nullptr)
    , printer(nullptr)
    , viewSplitter(nullptr)
    , leftColumn(nullptr)
    , rightColumn(nullptr)
    , toolBar(nullptr)
    , fileMenu(nullptr)
    , editMenu(nullptr)
    , viewMenu(nullptr)
    , arrangeMenu(nullptr)
    , moveToLayerMenu(nullptr)
    , bookmarksMenu(nullptr)
    , windowMenu(nullptr)
    , helpMenu(nullptr)
    , importMenu(nullptr)
    , exportMenu(nullptr)
    , recentFilesMenu(nullptr)
    , modelsMenu(nullptr)
    , labelsMenu(nullptr)
    , qualityMenu(nullptr)
    , projectDock(nullptr)
    , logDock(nullptr)
    , layersDock(nullptr)
    , legendDock(nullptr)
    , info3DDock(nullptr)
    , systemDock(nullptr)
    , typesDock(nullptr)
    , tableDock(nullptr)
    , coordinatesLabel(nullptr)
    , zoomCombo(nullptr)
    , legendWindow(nullptr)
    , typesList(nullptr)
    , logWindow(nullptr)
    , viewCounter(1)
    , qualityGroup(nullptr)
    , projectTree(nullptr)
    , layersList(nullptr)
    , info3DForm(nullptr)
    , tableView(nullptr)
    , geometryRestored(false)
    , restoredMaximized(false)
    , publicLineAutoPan(true)
    , cleaningUp(false)
    , quitting(false)
    , decimalDegrees(true)
    , projectLoaded(false)
{
    setWindowTitle(getApplicationTitle());
    // Plug-ins find the main window above their menus and actions by this name.
    setObjectName(QStringLiteral("GGui"));
    createFileMenu();
    setupFileMenu(nullptr);
    createUI();
    const QDateTime now = QDateTime::currentDateTime();
    defaultTimeContext.setTime(now, now, now, 0);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
}

GGui::~GGui()
{
    cleaningUp = true;
    autoSaveTimer.stop();
    zoomTimer.stop();
    // Views and editors tell the main window when they go: they must go while it is whole.
    QList<QPointer<QWidget>> going;
    for (QWidget* window : findChildren<GViewWindow*>())
        going.append(window);
    for (QWidget* editor : findChildren<GEditor*>())
        going.append(editor);
    for (const QPointer<QWidget>& widget : going)
        delete widget.data();
    openViews.clear();
    activeWindow = nullptr;
    delete printer;
    delete sharedGLWidget;
}

// ---- construction ----

QAction* GGui::addAction(
    QMenu* menu, const QString& text, const char* slot, const QString& icon, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    if (!icon.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/images/WIN/") + icon));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    if (menu)
        menu->addAction(action);
    actions.insert(text, action);
    return action;
}

void GGui::createFileMenu()
{
    if (fileMenu)
        return;
    fileMenu = new QMenu(tr("&File"), this);
    fileMenu->setObjectName(QStringLiteral("file menu"));
    menuBar()->addMenu(fileMenu);
    addAction(fileMenu, tr("&New"), SLOT(newDoc()), QStringLiteral("filenew.png"), QKeySequence::New);
    QAction* open
        = addAction(fileMenu, tr("&Open"), SLOT(load()), QStringLiteral("fileopen.png"), QKeySequence::Open);
    open->setWhatsThis(
        tr("Click this button to open a <em>new file</em>. <br><br>You can also select the <b>Open "
           "command</b> from the File menu."));
    addAction(fileMenu, tr("&Close"), SLOT(closeDocument()), QString(), QKeySequence::Close);
    fileMenu->addSeparator();
    addAction(fileMenu, tr("&Save"), SLOT(save()), QStringLiteral("filesave.png"), QKeySequence::Save);
    addAction(fileMenu, tr("Save &As..."), SLOT(saveAs()), QString(), QKeySequence::SaveAs);
    importMenu = fileMenu->addMenu(tr("Import"));
    importMenu->menuAction()->setWhatsThis(
        tr("Click this button to import a GIS, CAD, images... in to the current project."));
    connect(importMenu, &QMenu::aboutToShow, this, &GGui::importMenuAboutToShow);
    exportMenu = fileMenu->addMenu(tr("Export"));
    exportMenu->menuAction()->setWhatsThis(tr("Click this button to export the network to other formats."));
    connect(exportMenu, &QMenu::aboutToShow, this, &GGui::exportMenuAboutToShow);
    QAction* print
        = addAction(fileMenu, tr("&Print"), nullptr, QStringLiteral("fileprint.png"), QKeySequence::Print);
    print->setWhatsThis(tr("Click this button to print the file you are editing.\n\nYou can also select the "
                           "Print command from the File menu."));
    addAction(fileMenu, tr("Print Preview..."), nullptr, QStringLiteral("fileprint.png"));
    addAction(fileMenu, tr("Export PDF"), nullptr, QStringLiteral("exportpdf.png"));
    fileMenu->addSeparator();
    recentFilesMenu = fileMenu->addMenu(tr("Recent Files"));
    connect(recentFilesMenu, &QMenu::aboutToShow, this, &GGui::recentFilesMenuAboutToShow);
    fileMenu->addSeparator();
    addAction(fileMenu, tr("&Quit"), SLOT(quit()), QString(), QKeySequence(Qt::CTRL + Qt::Key_Q));
}

void GGui::setupFileMenu(GKModel* model)
{
    createFileMenu();
    const bool open = model != nullptr;
    for (QAction* action : fileMenu->actions())
        action->setEnabled(open);
    for (const char* caption : { "&New", "&Open" })
        actions.value(tr(caption))->setEnabled(!open);
    recentFilesMenu->menuAction()->setEnabled(!open);
    actions.value(tr("&Quit"))->setEnabled(true);
    for (QAction* action : fileMenu->actions()) {
        if (action->isSeparator())
            action->setEnabled(true);
    }
}

void GGui::createUI()
{
    setupMenus();
    setupLists();
    setupTools();
}

void GGui::setupMenus()
{
    editMenu = new QMenu(tr("&Edit"), this);
    editMenu->setObjectName(QStringLiteral("edit menu"));
    menuBar()->addMenu(editMenu);
    addAction(
        editMenu, tr("&Undo "), SLOT(undoCommand()), QStringLiteral("editundo.png"), QKeySequence::Undo);
    addAction(editMenu, tr("&Redo "), SLOT(doCommand()), QStringLiteral("editredo.png"), QKeySequence::Redo);
    editMenu->addSeparator();
    addAction(editMenu, tr("&Cut"), SLOT(cut()), QStringLiteral("editcut.png"), QKeySequence::Cut);
    addAction(editMenu, tr("C&opy"), SLOT(copy()), QStringLiteral("editcopy.png"), QKeySequence::Copy);
    addAction(editMenu, tr("Copy &Snapshot"), nullptr);
    addAction(editMenu, tr("&Paste"), SLOT(paste()), QStringLiteral("editpaste.png"), QKeySequence::Paste);
    addAction(editMenu, tr("C&lear"), SLOT(clear()));
    editMenu->addSeparator();
    addAction(editMenu, tr("&Select All"), SLOT(selectAll()), QString(), QKeySequence::SelectAll);
    addAction(editMenu, tr("&Inverse Selection"), SLOT(inverseSelection()));
    editMenu->addSeparator();
    addAction(editMenu, tr("&Find..."), nullptr, QString(), QKeySequence::Find);
    editMenu->addSeparator();
    addAction(editMenu, tr("&Move Selection to View Center"), nullptr);
    modelsMenu = editMenu->addMenu(tr("Models"));
    for (auto entry :
        { std::make_pair("Macro", SLOT(enableMacroModel())), std::make_pair("Meso", SLOT(enableMesoModel())),
            std::make_pair("Micro", SLOT(enableMicroModel())) }) {
        QAction* action = addAction(modelsMenu, tr(entry.first), entry.second);
        action->setCheckable(true);
        action->setChecked(true);
    }
    labelsMenu = editMenu->addMenu(tr("Labels"));
    for (const char* caption : { "Id", "Name", "External Id" }) {
        QAction* action = addAction(labelsMenu, tr(caption), nullptr);
        action->setCheckable(true);
        action->setChecked(true);
    }
    for (const char* caption : { "Bigger Font Size", "Smaller Font Size", "Font Size..." })
        addAction(labelsMenu, tr(caption), nullptr);
    editMenu->addSeparator();
    addAction(editMenu, tr("&Preferences..."), nullptr);
    enableMenuTree(editMenu, false);
    editMenu->setEnabled(true);
    actions.value(tr("&Preferences..."))->setEnabled(true);

    viewMenu = new QMenu(tr("&View"), this);
    viewMenu->setObjectName(QStringLiteral("view menu"));
    menuBar()->addMenu(viewMenu);
    addAction(viewMenu, tr("&New 2D View"), forceSlowGraphics ? SLOT(newView()) : SLOT(new2DGLView()));
    addAction(viewMenu, tr("New &3D View"), SLOT(new3DView()));
    addAction(viewMenu, tr("&Close Current View"), SLOT(closeCurrentView()));
    viewMenu->addSeparator();
    addAction(viewMenu, tr("&Full Screen"), SLOT(fullScreenView()), QString(),
        QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F));
    viewMenu->addSeparator();
    addAction(viewMenu, tr("New &Layer"), nullptr);
    viewMenu->addSeparator();
    addAction(viewMenu, tr("Set &Time"), nullptr);
    viewMenu->addSeparator();
    addAction(viewMenu, tr("&Center World"), SLOT(centerView()));
    addAction(viewMenu, tr("&Whole World"), SLOT(wholeWorld()));
    addAction(viewMenu, tr("&Pan to..."), nullptr);
    addAction(viewMenu, tr("&Pan to Object being edited"), nullptr);
    viewMenu->addSeparator();
    addAction(viewMenu, tr("&Show Latitude And Longitude"), nullptr)->setCheckable(true);
    viewMenu->addSeparator();
    QAction* tooltips
        = addAction(viewMenu, QObject::tr("Show Object Tooltips"), SLOT(toggleShowObjectTooltips()));
    tooltips->setCheckable(true);
    tooltips->setChecked(G2DView::showToolTip);
    viewMenu->addSeparator();
    for (const char* caption :
        { "Reset Camera", "Set Camera &Parallel to Floor", "Set Camera &Perpendicular to Floor" })
        addAction(viewMenu, tr(caption), nullptr);
    viewMenu->addSeparator();
    for (const char* caption : { "Select Equal Dynamic Labels", "Close All Dynamic Labels",
             "Close Selected Dynamic Labels", "Close Equal Dynamic Labels" })
        addAction(viewMenu, tr(caption), nullptr);
    viewMenu->addSeparator();
    qualityMenu = viewMenu->addMenu(tr("Quality"));
    qualityGroup = new QActionGroup(this);
    qualityGroup->setExclusive(true);
    for (const char* caption : { "Low", "Medium", "High" }) {
        QAction* action = addAction(qualityMenu, tr(caption), SLOT(viewQualityModeChanged()));
        action->setCheckable(true);
        qualityGroup->addAction(action);
    }
    actions.value(tr("High"))->setChecked(true);
    for (QAction* action : viewMenu->actions()) {
        if (action != qualityMenu->menuAction())
            action->setEnabled(false);
    }

    arrangeMenu = new QMenu(tr("&Arrange"), this);
    menuBar()->addMenu(arrangeMenu);
    addAction(arrangeMenu, tr("&Group"), nullptr, QString(), QKeySequence(Qt::CTRL + Qt::Key_G));
    addAction(arrangeMenu, tr("&Ungroup"), nullptr, QString(), QKeySequence(Qt::CTRL + Qt::Key_U));
    arrangeMenu->addSeparator();
    addAction(arrangeMenu, tr("&Align Centers"), nullptr);
    arrangeMenu->addSeparator();
    addAction(arrangeMenu, tr("&Change Altitude"), nullptr);
    arrangeMenu->addSeparator();
    addAction(arrangeMenu, tr("&Bring To Front"), nullptr);
    addAction(arrangeMenu, tr("&Send To Back"), nullptr);
    moveToLayerMenu = arrangeMenu->addMenu(tr("&Move to layer"));
    for (QAction* action : arrangeMenu->actions())
        action->setEnabled(false);
}

QDockWidget* GGui::addDock(const QString& objectName, const QString& title, QWidget* content,
    Qt::DockWidgetArea area, bool verticalTitle)
{
    // The title bar shows the ampersand as text; only the dock's menu entry keeps it as a shortcut mark.
    auto* dock = new QDockWidget(QString(title).remove(QRegularExpression(QStringLiteral("&(?!&)"))), this);
    dock->toggleViewAction()->setText(title);
    dock->setObjectName(objectName);
    QDockWidget::DockWidgetFeatures features
        = QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    if (verticalTitle)
        features |= QDockWidget::DockWidgetVerticalTitleBar;
    dock->setFeatures(features);
    content->setParent(dock);
    dock->setWidget(content);
    addDockWidget(area, dock);
    return dock;
}

void GGui::setupLists()
{
    centralStack = new QStackedWidget(this);
    welcomePage = new GKWelcomeWidget(this);
    centralStack->addWidget(welcomePage);
    viewSplitter = new QSplitter(Qt::Horizontal, centralStack);
    centralStack->addWidget(viewSplitter);
    setCentralWidget(centralStack);

    projectTree = new GFilterViewForModel(this, Qt::Vertical, nullptr);
    projectDock = addDock(
        QStringLiteral("Dock_Project"), tr("&Project"), projectTree, Qt::RightDockWidgetArea, false);
    projectTree->setEnabled(false);
    layersList = new GListViewForView(this, nullptr);
    layersDock
        = addDock(QStringLiteral("Dock_Layers"), tr("&Layers"), layersList, Qt::RightDockWidgetArea, false);
    layersList->setEnabled(false);
    typesList = new GListViewForTypes(this, nullptr);
    typesDock = addDock(QStringLiteral("Dock_Types"), tr("Types"), typesList, Qt::RightDockWidgetArea, false);
    typesList->setEnabled(false);
    legendWindow = new GLegendWindow(nullptr);
    legendDock
        = addDock(QStringLiteral("Dock_Legend"), tr("L&egend"), legendWindow, Qt::RightDockWidgetArea, false);
    legendWindow->setGui(this);
    logWindow = new GLog(nullptr);
    logDock = addDock(QStringLiteral("Dock_Log"), tr("L&og"), logWindow, Qt::BottomDockWidgetArea, true);
    logWindow->setGui(this);
    if (GKSystem::isInitialized())
        logWindow->addLog(&GKSystem::getSystem().getLog());
    info3DForm = new GKInfo3dForm(nullptr);
    info3DDock
        = addDock(QStringLiteral("Dock_3D_Info"), tr("3D &Info"), info3DForm, Qt::RightDockWidgetArea, false);
    info3DForm->setGui(this);
    tableView = new GKTableView(nullptr, this);
    tableDock = addDock(
        QStringLiteral("Dock_TableView"), tr("&Table View"), tableView, Qt::BottomDockWidgetArea, true);
    tableDock->setWindowTitle(tr("Table View"));
    tableView->setEnabled(false);
    // The Window menu reaches the docks in this order.
    for (QDockWidget* dock :
        { projectDock, layersDock, legendDock, logDock, typesDock, tableDock, info3DDock })
        registeredWindows.append(dock);
    legendDock->hide();
    typesDock->hide();
    info3DDock->hide();
    tableDock->hide();
}

void GGui::setupTools()
{
    if (toolBar)
        return;
    QToolBar* files = addToolBar(tr("File Operations"));
    files->setObjectName(QStringLiteral("GGui::fileOperationsToolBar"));
    for (const char* caption : { "&New", "&Open", "&Save", "&Print", "Export PDF" })
        files->addAction(actions.value(tr(caption)));
    QToolBar* edits = addToolBar(tr("Edit Operations"));
    edits->setObjectName(QStringLiteral("GGui::editOperationsToolBar"));
    for (const char* caption : { "&Undo ", "&Redo ", "&Cut", "C&opy", "&Paste" })
        edits->addAction(actions.value(tr(caption)));

    zoomCombo = new QComboBox(this);
    zoomCombo->setEditable(true);
    zoomCombo->setInsertPolicy(QComboBox::NoInsert);
    zoomCombo->setAutoCompletion(false);
    zoomCombo->setEnabled(false);
    zoomCombo->addItem(QStringLiteral("1:%1").arg(G2DView::gcMinZoomLevel));
    for (int scale : { 250, 500, 750, 1000, 1250, 1500, 2000, 4000, 8000, 16000, 32000, 64000, 128000 })
        zoomCombo->addItem(QStringLiteral("1:%1").arg(scale));
    zoomCombo->addItem(QStringLiteral("1:%1").arg(G2DView::gcMaxZoomLevel));
    connect(zoomCombo, &QComboBox::editTextChanged, this, &GGui::zoomEditedFromGui);
    connect(zoomCombo, QOverload<const QString&>::of(&QComboBox::activated), this, &GGui::zoomChangedFromGui);
    statusBar()->addPermanentWidget(zoomCombo);
    coordinatesLabel = new QLabel(this);
    coordinatesLabel->setFixedWidth(coordinatesLabel->fontMetrics().horizontalAdvance(
                                        QStringLiteral("000000000000000000, 000000000000000000"))
        + 2);
    statusBar()->addPermanentWidget(coordinatesLabel);

    toolBar = new GToolBar(this);
    toolBar->addBasicTools();
    toolBar->setObjectName(QStringLiteral("tools"));
    toolBar->setEnabled(false);
}

void GGui::postCreateUI()
{
    if (GKSystem::isInitialized()) {
        for (GKPlugin* plugin : GKSystem::getSystem().getPlugins())
            plugin->initGui(this);
    }
    bookmarksMenu = new QMenu(tr("&Bookmarks"), this);
    menuBar()->addMenu(bookmarksMenu);
    windowMenu = new QMenu(tr("&Window"), this);
    menuBar()->addMenu(windowMenu);
    helpMenu = new QMenu(tr("&Help"), this);
    menuBar()->addMenu(helpMenu);
    manualFolder.clear();
    if (GKSystem::isInitialized()) {
        const QString manual = QStringLiteral("Vemora Users Manual v6_1.pdf");
        for (const QString& folder : { GKSystem::getSystem().getHome() + QStringLiteral("/docs/"),
                 GKSystem::getSystem().getUserHome() + QStringLiteral("/docs/") }) {
            if (QFileInfo::exists(folder + manual)) {
                manualFolder = folder;
                break;
            }
        }
    }
    if (!manualFolder.isEmpty()) {
        for (const char* caption : { "User's Manual", "Microsimulator and Mesosimulator User's' Manual",
                 "Macroscopic Modelling Manual" })
            addAction(helpMenu, tr(caption), nullptr);
        QMenu* more = helpMenu->addMenu(tr("More Manuals"));
        for (const char* caption : { "What's New", "Adaptive software interfaces Manual",
                 "Planning software Interfaces Manual", "Signal optimisation interfaces Manual" })
            addAction(more, tr(caption), nullptr);
        helpMenu->addSeparator();
    }
    QAction* aboutAction = helpMenu->addAction(tr("&About"), this, &GGui::about);
    aboutAction->setMenuRole(QAction::AboutRole);
    helpMenu->addAction(tr("About &Plugins"));
    restorePreferences();
    placeWindow();
    new QShortcut(QKeySequence(Qt::Key_F10), this, SLOT(toggleFastViewMode()));
    new QShortcut(QKeySequence(Qt::Key_Tab), this, SLOT(toggleSimpleViewMode()));
    if (!sharedGLWidget && !forceSlowGraphics)
        sharedGLWidget = new QGLWidget(QGLFormat(QGL::SampleBuffers | QGL::AlphaChannel));
    setAcceptDrops(true);
    preferencesChanged();
    connect(&autoSaveTimer, &QTimer::timeout, this, &GGui::autoSave, Qt::UniqueConnection);
    connect(&zoomTimer, &QTimer::timeout, this, &GGui::zoomChangedFromGui, Qt::UniqueConnection);
}

void GGui::show()
{
    QMainWindow::show();
    if (toolBar)
        toolBar->setVisible(!toolBar->getGroups().isEmpty());
}

void GGui::showWelcomeWindow()
{
    welcomeHidden.clear();
    for (const QPointer<QWidget>& window : qAsConst(registeredWindows)) {
        if (window && !window->isHidden()) {
            welcomeHidden.append(window);
            window->hide();
        }
    }
    if (toolBar)
        toolBar->hide();
    welcomePage->setup(this);
    centralStack->setCurrentWidget(welcomePage);
    statusBar()->hide();
    disableWelcomeWindowMenuItems(true);
}

void GGui::showModelWindows()
{
    centralStack->setCurrentWidget(viewSplitter);
    for (const QPointer<QWidget>& window : qAsConst(welcomeHidden)) {
        if (window)
            window->show();
    }
    if (toolBar)
        toolBar->show();
    statusBar()->show();
}

void GGui::disableWelcomeWindowMenuItems(bool disable)
{
    QMenu* tools = findChild<QMenu*>(QStringLiteral("tools menu"));
    for (QMenu* menu : { viewMenu, arrangeMenu, bookmarksMenu, windowMenu, tools }) {
        if (menu)
            enableMenuTree(menu, !disable);
    }
}

void GGui::about()
{
    QMessageBox::about(this, tr("About Vemora"), tr("<b>Vemora 6.1</b><br>Road traffic modelling."));
}

// ---- messages, legend, visibility ----

void GGui::showMessage(int type, const QString& title, const QString& text)
{
    GKLog& log = GKSystem::getSystem().getLog();
    switch (type) {
    case 1:
        log.addWarning(text);
        break;
    case 2:
        log.addError(text);
        break;
    default:
        log.addInfo(text);
        break;
    }
    if (GKSystem::getSystem().getInHideMode())
        return;
    const QMessageBox::Icon icon = type == 2 ? QMessageBox::Critical
        : type == 1                          ? QMessageBox::Warning
                                             : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

void GGui::setLegend(GView* view, GKViewMode* mode)
{
    if (legendWindow)
        legendWindow->setMode(view, mode);
}

void GGui::refreshLegend()
{
    if (legendWindow)
        legendWindow->setMode(activeWindow ? activeWindow->getView() : nullptr, legendWindow->getMode());
}

bool GGui::willBeVisible(GView* view, GKType* type)
{
    const auto found = objectVisibility.constFind(type);
    if (found == objectVisibility.constEnd())
        return true;
    auto* view2D = qobject_cast<G2DView*>(view);
    return found->visibleAt(view2D ? view2D->getZoom() : -1.0);
}

G2DObjectVisibility GGui::getObjectVisibility(GKType* type) const
{
    return objectVisibility.value(type);
}

void GGui::setObjectVisibility(GKType* type, const G2DObjectVisibility& value)
{
    if (type)
        objectVisibility.insert(type, value);
}

bool GGui::isModelModeOn(int level) const
{
    switch (level) {
    case 0:
        return macroModeOn;
    case 1:
        return mesoModeOn;
    default:
        return microModeOn;
    }
}

void GGui::enableMacroModel()
{
    macroModeOn = actions.value(tr("Macro"))->isChecked();
    invalidateViews(false);
}

void GGui::enableMesoModel()
{
    mesoModeOn = actions.value(tr("Meso"))->isChecked();
    invalidateViews(false);
}

void GGui::enableMicroModel()
{
    microModeOn = actions.value(tr("Micro"))->isChecked();
    invalidateViews(false);
}

void GGui::toggleShowObjectTooltips()
{
    G2DView::showToolTip = actions.value(QObject::tr("Show Object Tooltips"))->isChecked();
}

// ---- edit ----

void GGui::undoCommand()
{
    if (GKModel* model = getActiveModel()) {
        model->getCommander().undoCommand();
        invalidateViews(false);
    }
}

void GGui::doCommand()
{
    if (GKModel* model = getActiveModel()) {
        model->getCommander().doCommand();
        invalidateViews(false);
    }
}

void GGui::cut()
{
    if (activeWindow)
        activeWindow->cut();
}

void GGui::copy()
{
    if (activeWindow)
        activeWindow->copy();
}

void GGui::paste()
{
    if (activeWindow)
        activeWindow->paste();
}

void GGui::clear()
{
    if (activeWindow)
        activeWindow->clear();
}

void GGui::selectAll()
{
    if (GView* view = getActiveView(nullptr))
        view->selectAll();
}

void GGui::inverseSelection()
{
    if (GView* view = getActiveView(nullptr))
        view->inverseSelection();
}

// ---- editors ----

QDialog* GGui::editThis(GView* view, GKObject* target, GKType* type)
{
    WaitCursor wait;
    GKModel* model = nullptr;
    QDialog* dialog = nullptr;
    if (target) {
        dialog = getOpenedEditorForTarget(target);
        type = target->getType();
        model = target->getModel() ? target->getModel() : getActiveModel();
    } else {
        model = getActiveModel();
    }
    if (!dialog) {
        bool modal = false;
        QString key = type ? type->getName() : QString();
        dialog = GKGUISystem::getGUISystem().getEditor(target, type, this, view, model, &modal);
        if (!dialog) {
            auto* viewer = new GInfoWindow(this);
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            viewer->setGui(this);
            viewer->setModel(model);
            viewer->setView(view);
            viewer->setTarget(target);
            dialog = viewer;
            key = QString::fromLatin1(genericEditorKey);
        }
        auto* editor = qobject_cast<GEditor*>(dialog);
        if (editor) {
            resizeDialog(editor, key);
            if (!editor->editThis(view, target)) {
                delete editor;
                return nullptr;
            }
            editorAdded(editor, key);
            editor->opened();
        }
        wait.release();
        if (modal) {
            dialog->exec();
            return nullptr;
        }
        dialog->show();
        if (editor)
            emit editorOpened(editor);
    }
    dialog->raise();
    return dialog;
}

GEditor* GGui::getOpenedEditorForTarget(GKObject* target) const
{
    for (GEditor* editor : openEditors) {
        if (editor->getTarget() == target)
            return editor;
    }
    return nullptr;
}

bool GGui::anyEditorInEditRoleOpened() const
{
    for (GEditor* editor : openEditors) {
        if (editor->getRole() == GEditor::eEditRole)
            return true;
    }
    return false;
}

void GGui::editorAdded(GEditor* editor, const QString& key)
{
    if (!editor)
        return;
    openEditors.removeAll(editor);
    openEditors.prepend(editor);
    editor->setOpenForClass(key);
    connect(editor, &GEditor::editorOnTop, this, &GGui::editorOnTop, Qt::UniqueConnection);
    resizeDialog(editor, key);
}

void GGui::editorDestroyed(GEditor* editor)
{
    if (cleaningUp)
        return;
    if (openEditors.removeAll(editor) > 0)
        emit editorClosed(editor);
}

void GGui::editorOnTop(GEditor* editor)
{
    if (openEditors.removeAll(editor) > 0)
        openEditors.prepend(editor);
}

void GGui::setEditorSize(GEditor* editor)
{
    if (editor && !editor->getOpenForClass().isEmpty())
        editorSizes.insert(
            editor->getOpenForClass(), QRect(editor->x(), editor->y(), editor->width(), editor->height()));
}

void GGui::resizeDialog(QDialog* dialog, const QString& key)
{
    if (!dialog || key.isEmpty() || !editorSizes.contains(key))
        return;
    const QRect place = bestFitForScreen(editorSizes.value(key));
    if (place.left() >= 0 && place.top() >= 0)
        dialog->move(place.topLeft());
    if (place.width() > 0 && place.height() > 0)
        dialog->resize(place.size());
}

void GGui::updateEditors()
{
    for (GEditor* editor : qAsConst(openEditors))
        editor->update();
}

void GGui::renameObject(GKObject* object)
{
    if (!object || !object->getModel())
        return;
    const QString typeName = object->getType() ? object->getType()->getExternalName() : QString();
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, tr("%1 renaming").arg(typeName), tr("New name"), QLineEdit::Normal, object->getName(), &ok);
    if (!ok || name == object->getName())
        return;
    auto* command = new GRenameCmd();
    command->setName(object, object->getName(), name);
    delete object->getModel()->getCommander().addCommand(command);
    invalidateViews(false);
}

void GGui::renameObjects(const QList<GKObject*>* objects)
{
    if (!objects || objects->isEmpty())
        return;
    if (objects->size() == 1) {
        renameObject(objects->first());
        return;
    }
    GKModel* model = objects->first() ? objects->first()->getModel() : nullptr;
    if (!model)
        return;
    // The common name when all share one, else nothing proposed.
    QString common = objects->first()->getName();
    for (GKObject* object : *objects) {
        if (!object || object->getName() != common)
            common.clear();
    }
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, tr("Selection renaming"), tr("New name"), QLineEdit::Normal, common, &ok);
    if (!ok)
        return;
    auto* command = new GRenameCmd();
    command->setName(objects, name);
    delete model->getCommander().addCommand(command);
    invalidateViews(false);
}
