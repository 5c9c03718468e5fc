// Locks, backups, saving, auto-save, the open history, import and export, and the project's
// main-window state.
#include "gui/mainwindow/GGui.h"

#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "gui/views/GViewWindow.h"
#include "gui/widgets/GFilterViewForModel.h"
#include "gui/widgets/GListViewForView.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFilter.h"
#include "kernel/core/GKFilterDescription.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/storage/GKModelLockFile.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {
const char* const historyKey = "GGui::General::OpenHistory";

// The lock line's user and computer names come from a file anyone may write: they are shown as
// text, never as markup.
QString lockText(const GKModelLockFile& lock, bool onSave)
{
    const QString user = lock.getUserName().toHtmlEscaped();
    const QString computer = lock.getComputerName().toHtmlEscaped();
    const QString since = lock.getLockTime().toString(Qt::TextDate).toHtmlEscaped();
    if (onSave)
        return GGui::tr(
            "This file is locked by user <b>%1</b> in computer <b>%2</b> since %3.\nYou can either break "
            "the lock and save it,\nor cancel the save operation and use the Save As command to save it "
            "in as a different file.")
            .arg(user, computer, since);
    return GGui::tr(
        "This file is locked by user <b>%1</b> in computer <b>%2</b> since %3.\nYou can either break the "
        "lock and open it with modifications rights,\nopen it in read only mode or cancel the open "
        "operation.")
        .arg(user, computer, since);
}

int geoObjectCount(GKModel* model)
{
    GKType* type = model->getType(QStringLiteral("GKGeoObject"));
    int count = 0;
    if (type) {
        for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type))
            count += objects ? objects->size() : 0;
    }
    return count;
}
} // namespace

// ---- locks ----

void GGui::setLockPrompter(std::function<GGuiLockAnswer(const QString&, bool)> prompter)
{
    lockPrompter = std::move(prompter);
}

void GGui::setClosePrompter(std::function<GGuiCloseAnswer(GKModel*)> prompter)
{
    closePrompter = std::move(prompter);
}

void GGui::setSaveFileNamePrompter(std::function<QString(const QString&)> prompter)
{
    saveFileNamePrompter = std::move(prompter);
}

GGui::GGuiLockAnswer GGui::askLock(const QString& text, bool onSave)
{
    if (lockPrompter)
        return lockPrompter(text, onSave);
    QMessageBox box(QMessageBox::Warning, tr("Locked File"), text, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::RichText);
    QPushButton* breakLock = box.addButton(tr("Break Lock"), QMessageBox::ActionRole);
    QPushButton* readOnly = onSave ? nullptr : box.addButton(tr("Read Only"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == breakLock)
        return eLockBreak;
    if (readOnly && box.clickedButton() == readOnly)
        return eLockReadOnly;
    return eLockCancel;
}

bool GGui::getLock(const QString& path, bool* readOnly)
{
    if (readOnly)
        *readOnly = false;
    GKModelLockFile lock;
    lock.readLock(path);
    if (!lock.isLocked())
        return true;
    switch (askLock(lockText(lock, false), false)) {
    case eLockBreak:
        return true;
    case eLockReadOnly:
        if (readOnly)
            *readOnly = true;
        return true;
    default:
        return false;
    }
}

bool GGui::getSaveLock(GKModel* model, const QString& path)
{
    GKModelLockFile lock;
    lock.readLock(path);
    const GKModelLockFile& own = model->getLockFile();
    const bool foreign = lock.isLocked()
        && (lock.getUserName() != own.getUserName() || lock.getComputerName() != own.getComputerName());
    if (!foreign)
        return true;
    return askLock(lockText(lock, true), true) == eLockBreak;
}

// ---- saving ----

bool GGui::writeOldFile(GKModel* model)
{
    const QString name = model->getDocumentFileName();
    const QFileInfo file(name);
    if (!file.exists())
        return true;
    if (!file.isWritable()) {
        showMessage(2, tr("Cannot save the document"),
            tr("File %1 is not writable, cannot save the current document on it.\nPlease select another file "
               "name "
               "using the Save As command from the File menu.")
                .arg(name));
        return false;
    }
    GKLog& log = GKSystem::getSystem().getLog();
    if (file.size() <= 1500) {
        log.addError(tr("Original file %1 is empty. A backup copy has not been made. %2.old has not changed")
                         .arg(name, name));
        return true;
    }
    if (GKCopyFile(name, name + QStringLiteral(".old")))
        log.addInfo(tr("A backup copy of file %1 has been made (as %2.old)").arg(name, name));
    else
        log.addError(tr("Cannot make a backup copy of file %1 (rename to old file fails)").arg(name));
    return true;
}

bool GGui::save(GKModel* model, const QString& fileName, GGuiSaveType saveType, bool resetIds)
{
    if (!model || fileName.isEmpty())
        return false;
    const bool ownFile = fileName == model->getDocumentFileName();
    if (saveType != eAutoSave) {
        if (!getSaveLock(model, fileName))
            return false;
        if (ownFile && !writeOldFile(model))
            return false;
    }
    const int statusBefore = model->getStatus();
    bool written = false;
    if (QFileInfo(fileName).completeSuffix().toLower() == QLatin1String("vrx.xml")) {
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            GKTextStream stream(&file);
            stream.setModel(model);
            model->writeXML(stream);
            written = file.error() == QFileDevice::NoError;
            file.close();
            if (written)
                model->setStatus(GKObject::eSaved);
        }
    } else {
        QMap<QString, QString> pluginData;
        for (GKPlugin* plugin : GKSystem::getSystem().getPlugins())
            pluginData.insert(plugin->getName(), plugin->store(model));
        GKModelStorer storer;
        storer.setModel(model, pluginData);
        written = storer.store(fileName, resetIds, storeXML(model));
    }
    if (!written)
        return false;
    if (saveType == eAutoSave) {
        // The copy beside the project does not save the project: it still counts as modified.
        if (model->getStatus() != statusBefore)
            model->setStatus(GKObject::GKObjectStatus(statusBefore));
        return true;
    }
    if (saveType == eSaveAs && !ownFile) {
        model->getLockFile().unlock();
        model->setDocumentFileName(fileName);
    }
    model->getLockFile().setReadOnly(false);
    model->getLockFile().writeLockFile(fileName);
    addOpenFile(fileName);
    modelStatusChanged(model, model->getStatus());
    return true;
}

bool GGui::save()
{
    GKModel* model = getActiveModel();
    if (!model)
        return false;
    if (model->getDocumentFileName().isEmpty())
        return saveAs();
    return save(model, model->getDocumentFileName(), eSave, false);
}

bool GGui::saveAs(QString fileName)
{
    GKModel* model = getActiveModel();
    if (!model)
        return false;
    const QString start = fileName.isEmpty() ? model->getDocumentFileName() : fileName;
    QString name = saveFileNamePrompter
        ? saveFileNamePrompter(start)
        : QFileDialog::getSaveFileName(this, QString(), start, tr("Vemora Project (*.vrx)"));
    if (name.isEmpty())
        return false;
    GKSystem::getSystem().registerLastUsedFile(name);
    const QFileInfo info(name);
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("vrx") && suffix != QLatin1String("wkd") && suffix != QLatin1String("vrz")
        && info.completeSuffix().toLower() != QLatin1String("vrx.xml"))
        name += QStringLiteral(".vrx");
    return save(model, name, eSaveAs, false);
}

void GGui::autoSave()
{
    GKModel* model = getActiveModel();
    if (!model)
        return;
    if (model->getPreferences().getValue(QStringLiteral("GGui::General::UseAutoSave")).toInt() <= 0
        || model->getDocumentFileName().isEmpty() || model->getStatus() == GKObject::eSaved)
        return;
    const QString name = model->getDocumentFileName() + QStringLiteral(".auto");
    if (save(model, name, eAutoSave, false))
        model->getLog().addInfo(tr("The network has been saved in the temporary file: %1").arg(name));
}

bool GGui::setAutoSaveEnabled(GKModel* model, bool enable)
{
    if (!model)
        return false;
    const QString key = QStringLiteral("GGui::General::UseAutoSave");
    const bool previous = model->getPreferences().getValue(key).toInt() > 0;
    if (enable != previous) {
        model->getPreferences().setValue(key, enable ? QStringLiteral("1") : QStringLiteral("0"));
        preferencesChanged();
    }
    return previous;
}

void GGui::preferencesChanged()
{
    if (GKModel* model = getActiveModel()) {
        GKPreferencesValues& values = model->getPreferences();
        const int minutes = values.getValue(QStringLiteral("GGui::General::AutoSaveTime")).toInt();
        if (values.getValue(QStringLiteral("GGui::General::UseAutoSave")).toInt() > 0 && minutes > 0)
            autoSaveTimer.start(minutes * 60000);
        else
            autoSaveTimer.stop();
        decimalDegrees
            = values.getValue(QStringLiteral("GKModel::Location::LatitudeAndLongitudeType")).toInt() == 0;
    }
    for (GViewWindow* window : qAsConst(openViews)) {
        if (window->getView())
            window->getView()->preferencesChanged();
    }
}

// ---- open history ----

void GGui::addOpenFile(const QString& path)
{
    GKPreferencesValues& values = GKSystem::getSystem().getPreferences();
    const QStringList old
        = values.getValue(QString::fromLatin1(historyKey)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const unsigned int maximum
        = values.getValue(QStringLiteral("GGui::General::FilesInOpenHistory")).toUInt();
    QStringList history;
    if (maximum > 0) {
        history.append(path + QLatin1Char('^') + QDateTime::currentDateTime().toString(Qt::ISODate));
        for (const QString& entry : old) {
            if (unsigned(history.size()) >= maximum)
                break;
            if (entry.section(QLatin1Char('^'), 0, 0) != path)
                history.append(entry);
        }
    }
    values.setValue(QString::fromLatin1(historyKey), history.join(QLatin1Char('|')));
}

void GGui::recentFilesMenuAboutToShow()
{
    const QStringList history = GKSystem::getSystem()
                                    .getPreferences()
                                    .getValue(QString::fromLatin1(historyKey))
                                    .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    recentFileEntries.clear();
    recentFilesMenu->clear();
    if (history.isEmpty())
        return;
    QMap<QString, int> names;
    for (const QString& entry : history)
        names[QFileInfo(entry.section(QLatin1Char('^'), 0, 0)).fileName()] += 1;
    const bool open = getActiveModel() != nullptr;
    for (int i = 0; i < history.size(); ++i) {
        const QFileInfo file(history.at(i).section(QLatin1Char('^'), 0, 0));
        const QString text = names.value(file.fileName()) > 1
            ? file.dir().dirName() + QLatin1Char('/') + file.fileName()
            : file.fileName();
        QAction* action = recentFilesMenu->addAction(text, this, &GGui::fileLastOpenMenuActivated);
        action->setEnabled(!open);
        recentFileEntries.insert(action, i);
    }
    recentFilesMenu->addSeparator();
    recentFilesMenu->addAction(tr("Clear"), this, &GGui::clearFileLastOpen);
}

void GGui::clearFileLastOpen()
{
    GKSystem::getSystem().getPreferences().setValue(QString::fromLatin1(historyKey), QString());
}

// ---- import and export ----

void GGui::importMenuAboutToShow()
{
    fillFilterMenu(
        importMenu, GKSystem::getSystem().getImportFilters(), importEntries, &GGui::importMenuActivated);
}

void GGui::exportMenuAboutToShow()
{
    fillFilterMenu(
        exportMenu, GKSystem::getSystem().getExportFilters(), exportEntries, &GGui::exportMenuActivated);
}

void GGui::fillFilterMenu(QMenu* menu, const QList<GKFilterDescription>& filters,
    QMap<QAction*, int>& entries, void (GGui::*chosen)())
{
    menu->clear();
    entries.clear();
    for (int i = 0; i < filters.size(); ++i) {
        QAction* action = menu->addAction(filters.at(i).getDescription(), this, chosen);
        action->setData(i);
        entries.insert(action, i);
    }
}

GKFilter* GGui::chosenFilter(const QList<GKFilterDescription>& filters, GKModel* model, int* index)
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !model)
        return nullptr;
    *index = action->data().toInt();
    if (*index < 0 || *index >= filters.size() || !filters.at(*index).getFactory())
        return nullptr;
    return filters.at(*index).getFactory()(this, model);
}

void GGui::importMenuActivated()
{
    GKModel* model = getActiveModel();
    const QList<GKFilterDescription>& filters = GKSystem::getSystem().getImportFilters();
    int index = -1;
    GKFilter* filter = chosenFilter(filters, model, &index);
    if (!filter)
        return;
    GKPoint point;
    if (auto* view = qobject_cast<G2DView*>(getActiveView(model)))
        point = view->screen2World(QPointF(view->getScreenWidth() / 2, view->getScreenHeight() / 2));
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    const int before = geoObjectCount(model);
    const bool imported = filter->startImport(filters.at(index), layer, point);
    const int after = geoObjectCount(model);
    delete filter;
    if (imported && after > before) {
        wholeWorld();
        invalidateViews(true);
    }
}

void GGui::exportMenuActivated()
{
    const QList<GKFilterDescription>& filters = GKSystem::getSystem().getExportFilters();
    int index = -1;
    GKFilter* filter = chosenFilter(filters, getActiveModel(), &index);
    if (!filter)
        return;
    filter->startExport(filters.at(index));
    delete filter;
}

bool GGui::importFile(const QString& fileName)
{
    GKModel* model = getActiveModel();
    if (!model || !model->importFile(fileName, nullptr, GKPoint()))
        return false;
    wholeWorld();
    invalidateViews(true);
    return true;
}

// ---- project state ----

QString GGui::storeXML(GKModel* model)
{
    QStringList windows;
    for (GViewWindow* window : qAsConst(openViews)) {
        if (window->getModel() == model)
            windows.append(window->store());
    }
    return composeState(
        windows, projectTree->store(model), layersList->store(model), macroModeOn, mesoModeOn, microModeOn);
}

QString GGui::composeState(const QStringList& windows, const QString& projectBrowser,
    const QString& layerList, bool macro, bool meso, bool micro)
{
    return QStringLiteral("<GGui>") + windows.join(QString()) + projectBrowser + layerList
        + QStringLiteral("<macroModeOn value=\"%1\"/>").arg(macro ? 1 : 0)
        + QStringLiteral("<mesoModeOn value=\"%1\"/>").arg(meso ? 1 : 0)
        + QStringLiteral("<microModeOn value=\"%1\"/>").arg(micro ? 1 : 0) + QStringLiteral("</GGui>");
}

void GGui::restoreXML(GKModel* model, const QDomNode& node)
{
    mesoModeOn = true;
    microModeOn = true;
    const QDomElement element = node.toElement();
    const QDomElement state = element.tagName() == QLatin1String("GGui")
        ? element
        : node.firstChildElement(QStringLiteral("GGui"));
    if (state.isNull())
        return;
    for (QDomElement child = state.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("window")) {
            if (child.attribute(QStringLiteral("type")) == QLatin1String("2d")) {
                if (G2DViewWindow* window = newViewSimple(model, true)) {
                    QDomNode windowNode = child;
                    window->restore(windowNode);
                }
            }
            // 3D windows come with the 3D view.
        } else if (name == QLatin1String("macroModeOn") || name == QLatin1String("mesoModeOn")
            || name == QLatin1String("microModeOn")) {
            const bool on = child.attribute(QStringLiteral("value")) == QLatin1String("1");
            const char* caption = name == QLatin1String("macroModeOn") ? "Macro"
                : name == QLatin1String("mesoModeOn")                  ? "Meso"
                                                                       : "Micro";
            (name == QLatin1String("macroModeOn")         ? macroModeOn
                    : name == QLatin1String("mesoModeOn") ? mesoModeOn
                                                          : microModeOn)
                = on;
            actions.value(tr(caption))->setChecked(on);
        }
    }
    projectTree->restore(model, node);
    layersList->restore(model, node);
}

void GGui::restore(GKModel* model, const QDomDocument& document)
{
    const QDomElement state = document.documentElement().tagName() == QLatin1String("GGui")
        ? document.documentElement()
        : document.documentElement().firstChildElement(QStringLiteral("GGui"));
    if (!state.isNull())
        restoreXML(model, state);
}
