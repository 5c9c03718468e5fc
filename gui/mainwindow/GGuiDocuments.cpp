// Opening, creating and closing projects, quitting, the window title and the posted events.
#include "gui/mainwindow/GGui.h"

#include "gui/appwindows/GKWelcomeWidget.h"
#include "gui/appwindows/GLog.h"
#include "gui/editors/GEditor.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tools/GToolBar.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "gui/view3d/GKInfo3dForm.h"
#include "gui/widgets/GFilterViewForModel.h"
#include "gui/widgets/GKTableView.h"
#include "gui/widgets/GListViewForTypes.h"
#include "gui/widgets/GListViewForView.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKDeleteObjectEvent.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKMissingFileDialog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKModifyObjectEvent.h"
#include "kernel/core/GKObjectSetDataValue.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelLockFile.h"
#include "kernel/storage/GKTextStream.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QUuid>

namespace {
// Restores the cursor and the missing-file dialog's state on every way out of an opening.
class OpeningGuard
{
public:
    OpeningGuard()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        GKMissingFileDialog::startOpenOperation();
    }
    ~OpeningGuard()
    {
        QApplication::restoreOverrideCursor();
        GKMissingFileDialog::startOpenOperation();
    }
};

// Results of reading a project file.
enum ReadResult { eReadOk = 0, eReadWrongFile = 1, eReadFailed = 2, eReadPartial = 3 };

bool isXmlProject(const QString& path)
{
    const QString suffix = QFileInfo(path).completeSuffix().toLower();
    return suffix == QLatin1String("vrx.xml") || suffix == QLatin1String("vrx.xml.old");
}
} // namespace

// ---- active model and title ----

GKModel* GGui::getActiveModel() const
{
    if (models.isEmpty())
        return nullptr;
    if (activeWindow && activeWindow->getView() && activeWindow->getView()->getModel())
        return activeWindow->getView()->getModel();
    return models.first();
}

void GGui::setActiveModel(GKModel* model)
{
    if (model) {
        models.removeAll(model);
        models.prepend(model);
        info3DForm->setModel(model);
        GKSystem::getSystem().setActiveModel(model);
    }
    setupFileMenu(model);
}

void GGui::modelStatusChanged(GKModel* model, int status)
{
    if (!model)
        return;
    QString name;
    const QString path = model->getDocumentFileName();
    if (!path.isEmpty()) {
        name = GKMakeReadableFileName(path, -1);
        const QFileInfo file(path);
        if ((file.exists() && !file.isWritable()) || model->getLockFile().isReadOnly())
            name += tr(" (read only)");
    } else {
        name = tr("untitled%1").arg(QStringLiteral(".vrx"));
    }
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, getApplicationTitle()));
    setWindowModified(status == GKObject::eNew || status == GKObject::eModified);
}

// ---- opening ----

GKModel* GGui::loadNetwork(const QString& path)
{
    return loadNetwork(path, false);
}

GKModel* GGui::loadNetwork(const QString& path, bool asTemplate)
{
    if (getActiveModel())
        return nullptr;
    bool readOnly = false;
    if (!asTemplate && !getLock(path, &readOnly))
        return nullptr;
    OpeningGuard guard;
    GKSystem& system = GKSystem::getSystem();
    if (!QFileInfo::exists(path)) {
        if (!asTemplate)
            system.getLog().addError(tr("Error reading %1 (no file)").arg(path));
        return nullptr;
    }
    cleaningUp = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!asTemplate)
            showMessage(2, tr("Error Loading"), tr("Cannot open the file %1").arg(path));
        return nullptr;
    }
    auto* model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
    if (!model) {
        system.getLog().addError(tr("Cannot load the file %1").arg(path));
        return nullptr;
    }
    model->setGui(this);
    if (!asTemplate)
        model->setDocumentFileName(path);

    unsigned int revision = GKModel::softwareVersion;
    QString windowState;
    int result = eReadOk;
    auto report = [&](const QString& title, const QString& text) {
        if (!asTemplate)
            showMessage(2, title, text);
    };
    try {
        if (isXmlProject(path)) {
            GKTextStream stream(&file);
            stream.setModel(model);
            model->readXML(stream);
        } else {
            GKDataStream stream(&file);
            stream.setModel(model);
            stream.setTaskName(tr("Loading"));
            model->restoreData(stream, &revision);
            if (!stream.atEnd())
                stream >> windowState;
            if (stream.status() != QDataStream::Ok)
                windowState.clear();
        }
    } catch (int code) {
        switch (code) {
        case GKModel::notAnVEMORAFileError:
            result = eReadWrongFile;
            report(tr("Wrong Vemora Project File"), tr("The selected file is not an Vemora Project File"));
            break;
        case GKModel::initialFatalErrorInDBRestore:
            result = eReadWrongFile;
            report(tr("Vemora Database Failure"), tr("The selected database cannot be restored."));
            break;
        case GKDataStream::loadCancelled:
            result = eReadFailed;
            if (!asTemplate)
                system.getLog().addInfo(tr("Project Loading Cancelled."));
            break;
        case GKModel::fatalErrorInRestore:
        case GKDataStream::nullTypeInRestore:
            result = eReadPartial;
            break;
        case GKModel::invalidVersion:
            result = eReadFailed;
            report(tr("Error Loading"),
                tr("File %1\nhas been saved with a newer version of Vemora.\nPlease upgrade your software to "
                   "load it.")
                    .arg(path));
            break;
        case GKModel::invalidVersion5:
            result = eReadFailed;
            report(tr("Error Loading"),
                tr("File %1\nmust be saved with a compatible VEMORA RX 5.1 version (5.1.5 or newer)\nbefore "
                   "loading it in "
                   "Vemora 6.")
                    .arg(path));
            break;
        default:
            result = eReadFailed;
            report(tr("Error Loading"), tr("Cannot load the file %1").arg(path));
            break;
        }
    } catch (...) {
        result = eReadPartial;
    }
    file.close();

    if (result == eReadOk || result == eReadPartial) {
        model->finishRestore(revision);
        if (readOnly)
            model->getLockFile().setReadOnly(true);
        else if (!model->getDocumentFileName().isEmpty())
            // A project made from a template has no file yet, so nothing to lock until it is saved.
            model->getLockFile().writeLockFile(model->getDocumentFileName());
        modelStatusChanged(model, model->getStatus());
        if (asTemplate)
            model->setUserName();
        docCreated(model);
        if (!windowState.isEmpty()) {
            QDomDocument document;
            if (document.setContent(windowState))
                restore(model, document);
        } else {
            qDebug("No GUI Info found!");
        }
        if (!getActiveViewWindow(model))
            newViewInternal(model, !forceSlowGraphics);
        if (!asTemplate)
            addOpenFile(path);
        projectLoaded = true;
        if (result == eReadPartial) {
            showMessage(2, tr("Error Loading"),
                tr("The file %1 could not be loaded completely. As much data as possible has been loaded, "
                   "but some "
                   "information may have been lost.\nPlease save the network with a new name and review "
                   "it.\nA backup "
                   "copy of the opened file may exist with the extension \".old\": load it instead.")
                    .arg(path));
        }
        if (!asTemplate) {
            for (GKPlugin* plugin : system.getPlugins())
                plugin->guiReady(this, model);
            disableWelcomeWindowMenuItems(false);
            setActiveModel(model);
        }
        return model;
    }
    // The plug-ins prepared the model's GUI state when it was made; nothing else was opened yet.
    GKGUISystem::getGUISystem().docClosed(model);
    delete model;
    return nullptr;
}

bool GGui::load()
{
    const QString path
        = QFileDialog::getOpenFileName(this, QString(), GKSystem::getSystem().getLastUsedFolder(),
            tr("Vemora Project (*.vrx);;Vemora Backup Project (*.vrx.old);;All files (*.*)"));
    if (path.isEmpty())
        return false;
    GKSystem::getSystem().registerLastUsedFile(path);
    return loadNetwork(path, false) != nullptr;
}

void GGui::fileLastOpenMenuActivated()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !recentFileEntries.contains(action))
        return;
    const int index = recentFileEntries.value(action);
    const QStringList history = GKSystem::getSystem()
                                    .getPreferences()
                                    .getValue(QStringLiteral("GGui::General::OpenHistory"))
                                    .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (getActiveModel())
        return;
    if (index >= 0 && index < history.size())
        loadNetwork(history.at(index).split(QLatin1Char('^')).first(), false);
}

// ---- creating ----

GKModel* GGui::newDoc()
{
    return newDoc(QString(), 1, true);
}

GKModel* GGui::newDoc(const QString& templatePath, unsigned int zone, bool north)
{
    QString path = templatePath;
    if (path.isEmpty())
        path = welcomePage->getFirstTemplate();
    if (path == QLatin1String("_none_"))
        path.clear();
    GKModel* model = nullptr;
    if (!path.isEmpty()) {
        model = loadNetwork(path, true);
        if (!model)
            GKSystem::getSystem().getLog().addError(
                tr("The template file %1 cannot be used to create a new network.").arg(path));
    }
    if (!model)
        model = newSimpleDoc();
    if (!model)
        return nullptr;
    model->setUID(QUuid::createUuid().toString());
    model->setAuthor(GKSystem::getSystem().getUserName());
    const QDateTime now = QDateTime::currentDateTime();
    model->setCreationTime(now);
    model->setLastModificationTime(now);
    GKGeoModel& geo = model->getGeoModel();
    geo.setDefaultUTMZone(zone, north);
    for (GKLayer* layer : geo.getLayers())
        layer->setUTMZone(0, true);
    for (GKPlugin* plugin : GKSystem::getSystem().getPlugins())
        plugin->guiReady(this, model);
    disableWelcomeWindowMenuItems(false);
    setActiveModel(model);
    return model;
}

GKModel* GGui::newSimpleDoc()
{
    cleaningUp = false;
    auto* model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
    if (!model)
        return nullptr;
    model->setGui(this);
    model->initNewModel();
    docCreated(model);
    modelStatusChanged(model, model->getStatus());
    newViewInternal(model, !forceSlowGraphics);
    if (auto* view = qobject_cast<G2DView*>(getActiveView(model)))
        view->zoom(500.0, true);
    return model;
}

void GGui::docCreated(GKModel* model)
{
    showModelWindows();
    projectTree->setModel(model);
    projectTree->setEnabled(true);
    layersList->setModel(model);
    layersList->setEnabled(true);
    typesList->setModel(*model);
    typesList->setEnabled(true);
    if (tableView->isVisible())
        tableView->setModel(model);
    tableView->setEnabled(true);
    logWindow->addLog(&model->getLog());

    for (const char* caption : { "&Undo ", "&Redo ", "&Cut", "C&opy", "&Paste", "C&lear",
             "&Move Selection to View Center", "&Pan to Object being edited", "Reset Camera",
             "Set Camera &Parallel to Floor", "Set Camera &Perpendicular to Floor",
             "Select Equal Dynamic Labels", "Close Selected Dynamic Labels", "Close Equal Dynamic Labels" })
        actions.value(tr(caption))->setEnabled(false);
    for (const char* caption : { "&Select All", "&Inverse Selection", "Copy &Snapshot", "&Find...",
             "&New 2D View", "New &3D View", "Set &Time", "&Center World", "&Whole World",
             "&Show Latitude And Longitude", "&Pan to...", "New &Layer", "Close All Dynamic Labels" })
        actions.value(tr(caption))->setEnabled(true);
    actions.value(QObject::tr("Show Object Tooltips"))->setEnabled(true);
    for (QMenu* menu : { modelsMenu, labelsMenu }) {
        menu->setEnabled(true);
        for (QAction* action : menu->actions())
            action->setEnabled(true);
    }
    for (QAction* action : arrangeMenu->actions())
        action->setEnabled(false);
    actions.value(tr("&Paste"))->setEnabled(QApplication::clipboard()->mimeData() != nullptr);

    connect(&model->getSignalRouter(), &GKSignalRouter::modelStatusChanged, this, &GGui::modelStatusChanged,
        Qt::DirectConnection);
    connect(&model->getSignalRouter(), &GKSignalRouter::objectRemoved, this, &GGui::objectRemovedSite,
        Qt::DirectConnection);
    connect(&model->getSignalRouter(), &GKSignalRouter::objectRemovedInLayer, this, &GGui::objectRemovedLayer,
        Qt::DirectConnection);
    connect(&model->getSignalRouter(), &GKSignalRouter::allObjectsRemoved, this, &GGui::allObjectsRemoved,
        Qt::DirectConnection);

    GKGeoModel& geo = model->getGeoModel();
    if (geo.getLayers().isEmpty()) {
        auto* layer = dynamic_cast<GKLayer*>(GKSystem::newObject(QStringLiteral("GKLayer"), model, -1, true));
        if (layer) {
            layer->setLevel(100);
            layer->setInternalName(QStringLiteral("Default_VEMORA"));
            layer->setName(tr("Network"));
            geo.add(nullptr, layer);
            geo.setActiveLayer(layer);
        }
    }
    if (!models.contains(model))
        models.append(model);
    preferencesChanged();
    bool ok = false;
    const unsigned int quality
        = model->getPreferences().getValue(QStringLiteral("GGui::View2D::qualitySetting")).toUInt(&ok);
    G2DView::qualitySetting = ok ? qMin(quality, 10u) : G2DView::qualitySetting;
    const char* checked = G2DView::qualitySetting <= 4 ? "Low"
        : G2DView::qualitySetting == 10                ? "High"
                                                       : "Medium";
    actions.value(tr(checked))->setChecked(true);
    emit modelOpened(model);
}

// ---- closing ----

bool GGui::closeDocument()
{
    return closeDocument(nullptr);
}

bool GGui::closeDocument(GKModel* model)
{
    if (!model)
        model = getActiveModel();
    if (!model)
        return false;
    return internalCloseDocument(model, GKSystem::getSystem().getInHideMode());
}

bool GGui::forceCloseDocument(GKModel* model)
{
    if (!model)
        return false;
    return internalCloseDocument(model, true);
}

bool GGui::confirmClose(GKModel* model)
{
    const int status = model->getStatus();
    if (status != GKObject::eNew && status != GKObject::eModified)
        return true;
    GGuiCloseAnswer answer = eCloseCancel;
    if (closePrompter) {
        answer = closePrompter(model);
    } else {
        QMessageBox box(QMessageBox::Warning, getApplicationTitle(),
            tr("The project has unsaved changes.\nDo you want to save them?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Save);
        const int chosen = box.exec();
        answer = chosen == QMessageBox::Save ? eCloseSave
            : chosen == QMessageBox::Discard ? eCloseDiscard
                                             : eCloseCancel;
    }
    switch (answer) {
    case eCloseDiscard:
        return true;
    case eCloseSave:
        // The save of the project being closed, not of whichever is active.
        if (model->getDocumentFileName().isEmpty()) {
            GKModel* before = getActiveModel();
            if (before != model)
                setActiveModel(model);
            return saveAs();
        }
        return save(model, model->getDocumentFileName(), eSave, false);
    default:
        return false;
    }
}

bool GGui::internalCloseDocument(GKModel* model, bool quiet)
{
    if (!model->canBeClosed())
        return false;
    if (!quiet && !confirmClose(model))
        return false;
    emit modelClosed(model);
    cleaningUp = true;
    closeViewsAndEditors(model);
    GK3DSystem::get3DSystem().modelClosed(model);
    model->getLockFile().unlock();
    models.removeAll(model);
    projectTree->clear(model);
    layersList->clear(model);
    logWindow->removeLog(&model->getLog());
    GKTask* task = GKSystem::getSystem().createTask(model, this);
    model->destroy(task);
    if (task)
        task->end(1);
    if (GKSystem::getSystem().getActiveModel() == model)
        GKSystem::getSystem().setActiveModel(nullptr);
    delete model;

    GKModel* next = models.isEmpty() ? nullptr : models.first();
    setActiveModel(next);
    setWindowTitle(getApplicationTitle());
    setWindowModified(false);
    typesList->clear();
    tableView->setModel(next);
    if (!next) {
        projectTree->setEnabled(false);
        layersList->setEnabled(false);
        typesList->setEnabled(false);
        tableView->setEnabled(false);
    }
    if (toolBar)
        toolBar->viewActivated(nullptr);
    setupFileMenu(next);
    if (!next) {
        for (QAction* action : editMenu->actions()) {
            if (action != actions.value(tr("&Preferences...")))
                action->setEnabled(false);
        }
        modelsMenu->setEnabled(false);
        labelsMenu->setEnabled(false);
        for (QAction* action : viewMenu->actions()) {
            if (action != qualityMenu->menuAction())
                action->setEnabled(false);
        }
        for (QAction* action : arrangeMenu->actions())
            action->setEnabled(false);
        viewCounter = 1;
        autoSaveTimer.stop();
        storePreferences();
        showWelcomeWindow();
    }
    cleaningUp = false;
    projectLoaded = false;
    return true;
}

void GGui::closeViewsAndEditors(GKModel* model)
{
    const QList<GEditor*> editors = openEditors;
    for (GEditor* editor : editors) {
        if (model && editor->getModel() == model) {
            openEditors.removeAll(editor);
            delete editor;
        }
    }
    setLegend(activeWindow ? activeWindow->getView() : nullptr, nullptr);
    GKGUISystem::getGUISystem().deleteDrawers(model);
    const QList<GViewWindow*> windows = openViews;
    for (GViewWindow* window : windows) {
        if (model && window->getModel() == model) {
            openViews.removeAll(window);
            delete window;
        }
    }
    activeWindow = nullptr;
    activateView(nullptr);
}

bool GGui::quit()
{
    GKModel* model = getActiveModel();
    bool result = true;
    if (!model) {
        quitting = true;
    } else if (model->getStatus() == GKObject::eSaved) {
        closeDocument(model);
        quitting = true;
    } else {
        result = closeDocument(model);
        if (result)
            quitting = true;
    }
    if (quitting) {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    }
    return result;
}

void GGui::forceQuit()
{
    if (GKModel* model = getActiveModel()) {
        model->setStatus(GKObject::eSaved);
        closeDocument(model);
    }
    quitting = true;
    QApplication::closeAllWindows();
    ::exit(0);
}

void GGui::closeEvent(QCloseEvent* event)
{
    // The window opens next time as it closes now, whatever was open in it.
    if (quitting) {
        storePreferences();
        event->accept();
        return;
    }
    GKModel* model = getActiveModel();
    if (model && model->getStatus() != GKObject::eSaved) {
        if (closeDocument(model)) {
            quitting = true;
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    storePreferences();
    if (model)
        model->getLockFile().unlock();
    cleaningUp = true;
    closeViewsAndEditors(model);
    quitting = true;
    event->accept();
}

// ---- drops and posted events ----

void GGui::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void GGui::dropEvent(QDropEvent* event)
{
    if (GKSystem::getSystem().getImportFilters().isEmpty() || !event->mimeData()
        || !event->mimeData()->hasUrls())
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    if (path.isEmpty())
        return;
    if (getActiveModel())
        importFile(path);
    else
        loadNetwork(path, false);
}

void GGui::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case 1200:
        closeDocument(nullptr);
        break;
    case 1201:
        if (auto* deletion = dynamic_cast<GKDeleteObjectEvent*>(event)) {
            GKObject* object = deletion->getObject();
            GKObjectDelCmd* command = object ? object->getDelCmd() : nullptr;
            if (command && object->getModel()) {
                auto* multiple = new GKObjectDelMultipleCmd();
                multiple->add(command);
                object->getModel()->getCommander().addCommand(multiple);
            }
        }
        break;
    case 1202:
        if (auto* change = dynamic_cast<GKModifyObjectEvent*>(event))
            GKObjectSetDataValue(change->getObject(), change->getColumn(), change->getValue());
        break;
    default:
        break;
    }
}
