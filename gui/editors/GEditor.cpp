#include "gui/editors/GEditor.h"

#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/editors/GEditorExtension.h"
#include "gui/editors/GEditorNoCmd.h"
#include "gui/editors/GInfoObjectWidget.h"
#include "gui/mainwindow/GGui.h"
#include "gui/timeseries/GTimeSeriesObjectWidget.h"
#include "gui/views/GView.h"
#include "gui/views/GViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTabWidget>

QMap<QString, QString> GEditor::lastSelectedPage;

GEditor::GEditor(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , view(nullptr)
    , target(nullptr)
    , activeExtension(nullptr)
    , readOnlyFlag(false)
    , mainTabWidget(nullptr)
    , closing(false)
    , attributeTable(nullptr)
    , timeSeriesView(nullptr)
    , editionDone(false)
    , gui(nullptr)
    , model(nullptr)
    , role(eEditRole)
{
    if (auto* mainWindow = qobject_cast<GGui*>(parent))
        setGui(mainWindow);
    auto* copyKey = new QShortcut(QKeySequence::Copy, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(copyKey, &QShortcut::activated, this, &GEditor::copy);
    auto* pasteKey = new QShortcut(QKeySequence::Paste, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(pasteKey, &QShortcut::activated, this, &GEditor::paste);
    setFocusPolicy(Qt::StrongFocus);
}

GEditor::~GEditor()
{
    if (gui) {
        gui->editorDestroyed(this);
        disconnect(gui, &GGui::viewClosed, this, &GEditor::viewClosed);
    }
    markMarkedObjects(0, nullptr);
    if (gui)
        gui->invalidateViews(false);
}

void GEditor::setGui(GGui* mainWindow)
{
    if (gui)
        disconnect(gui, &GGui::viewClosed, this, &GEditor::viewClosed);
    gui = mainWindow;
    if (gui)
        connect(gui, &GGui::viewClosed, this, &GEditor::viewClosed, Qt::UniqueConnection);
}

GKModel* GEditor::getModel() const
{
    if (model)
        return model;
    if (target && target->getModel())
        return target->getModel();
    return view ? view->getModel() : nullptr;
}

void GEditor::setTarget(GKObject* object)
{
    if (object && object->getModel()) {
        connect(&object->getModel()->getSignalRouter(), &GKSignalRouter::objectModified, this,
            &GEditor::objectModified, Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    }
    if (!object && target)
        markedObjects.removeAll(dynamic_cast<GKGeoObject*>(target));
    target = object;
    if (!object)
        return;

    QString layerPart;
    auto* geoObject = dynamic_cast<GKGeoObject*>(object);
    if (geoObject && geoObject->getLayer())
        layerPart = tr("(Layer: %1)").arg(geoObject->getLayer()->getName());
    const QString typeName = object->getType() ? object->getType()->getExternalName() : QString();
    QString mainPart = object->getName().isEmpty()
        ? tr("%1: %2").arg(typeName).arg(object->getId())
        : tr("%1: %2, Name: %3").arg(typeName).arg(object->getId()).arg(object->getName());
    if (!object->getExternalId().isEmpty())
        mainPart += tr(", External Id: %1").arg(object->getExternalId());
    if (object->isTemporal())
        mainPart += tr(" (Temporal)");
    setWindowTitle(QString("%1 %2").arg(mainPart, layerPart));
}

GEditor::Role GEditor::getRole() const
{
    return readOnlyFlag ? eViewRole : role;
}

bool GEditor::editThis(GView*, GKObject*)
{
    return false;
}

bool GEditor::mouseClickOnView(GView* clicked, QMouseEvent* event)
{
    return mouseClickOnViewOnExtensions(clicked, event);
}

bool GEditor::mouseClickOnViewOnExtensions(GView* clicked, QMouseEvent* event)
{
    for (GEditorExtension* extension : qAsConst(extensions)) {
        if (extension->mouseClickOnView(clicked, event))
            return true;
    }
    return false;
}

void GEditor::mouseMotionOnView(GView*, QMouseEvent*, bool) { }

void GEditor::mouseReleaseOnView(GView*, QMouseEvent*) { }

bool GEditor::mouseClickOnSite(GListViewForModel*, QMouseEvent*, const QPoint&)
{
    return false;
}

void GEditor::addExtension(GEditorExtension* extension)
{
    if (!extension)
        return;
    extensions.append(extension);
    extension->setEditor(this);
}

void GEditor::opened()
{
    for (GEditorExtension* extension : qAsConst(extensions))
        extension->opened();
    if (!mainTabWidget) {
        // The last direct child of exactly that class.
        for (QObject* child : children()) {
            if (child->metaObject() == &QTabWidget::staticMetaObject)
                mainTabWidget = static_cast<QTabWidget*>(child);
        }
    }
    if (mainTabWidget) {
        if (target && target->getType()) {
            const auto page = lastSelectedPage.constFind(target->getType()->getName());
            if (page != lastSelectedPage.constEnd()) {
                QWidget* widget = mainTabWidget->findChild<QWidget*>(page.value());
                if (widget && mainTabWidget->indexOf(widget) >= 0)
                    mainTabWidget->setCurrentWidget(widget);
            }
        }
        connect(mainTabWidget, &QTabWidget::currentChanged, this, &GEditor::mainTabsPageChanged,
            Qt::UniqueConnection);
    }
    if (attributeTable)
        attributeTable->fillDialog(target);
}

void GEditor::mainTabsPageChanged(int index)
{
    if (activeExtension) {
        activeExtension->deactivated();
        activeExtension = nullptr;
    }
    QWidget* page = mainTabWidget ? mainTabWidget->widget(index) : nullptr;
    for (GEditorExtension* extension : qAsConst(extensions)) {
        if (page && extension == page) {
            activeExtension = extension;
            extension->activated();
            break;
        }
    }
    setLastPageSelected();
}

void GEditor::setLastPageSelected()
{
    if (!mainTabWidget || !target || !target->getType() || !mainTabWidget->currentWidget())
        return;
    lastSelectedPage.insert(target->getType()->getName(), mainTabWidget->currentWidget()->objectName());
}

void GEditor::update()
{
    if (closing || !target)
        return;
    for (GEditorExtension* extension : qAsConst(extensions))
        extension->update();
    if (attributeTable)
        attributeTable->update(this);
    if (timeSeriesView && timeSeriesView->getPagePresent())
        timeSeriesView->update();
}

void GEditor::objectModified(GKObject* object)
{
    if (object == target && !closing)
        update();
}

void GEditor::accept()
{
    editionDone = true;
    closing = true;
    setLastPageSelected();
    for (GEditorExtension* extension : qAsConst(extensions))
        extension->editionAccepted();
    if (attributeTable)
        attributeTable->editionAccepted();
    if (timeSeriesView)
        timeSeriesView->editionAccepted();
    QDialog::accept();
    if (gui) {
        gui->setEditorSize(this);
        if (target && target->getModel()) {
            auto* command = new GEditorNoCmd();
            command->setData(target);
            delete target->getModel()->getCommander().addCommand(command);
        }
    }
    unlockObjects();
    if (gui) {
        restoreLaneColors();
        gui->invalidateViews(false);
    }
    if (target) {
        const GKObjectDiagnosis diagnosis = target->getDiagnosis();
        if (!diagnosis.isEmpty() && target->getModel())
            target->getModel()->getLog().addDiagnosisMessage(diagnosis);
        target->setStatus(GKObject::eModified);
    }
}

void GEditor::reject()
{
    closing = true;
    setLastPageSelected();
    editionDone = true;
    for (GEditorExtension* extension : qAsConst(extensions))
        extension->editionCancelled();
    if (attributeTable)
        attributeTable->editionCancelled();
    if (timeSeriesView && target)
        timeSeriesView->editionCancelled();
    if (gui)
        gui->setEditorSize(this);
    unlockObjects();
    QDialog::reject();
    if (gui) {
        restoreLaneColors();
        gui->invalidateViews(false);
    }
}

void GEditor::targetRemoved()
{
    setTarget(nullptr);
    reject();
}

void GEditor::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!editionDone)
        reject();
}

void GEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        reject();
        break;
    case Qt::Key_F11:
        setWindowOpacity(qMax(0.2, windowOpacity() - 0.1));
        break;
    case Qt::Key_F12:
        setWindowOpacity(qMin(1.0, windowOpacity() + 0.1));
        break;
    default:
        QDialog::keyPressEvent(event);
        break;
    }
}

void GEditor::focusInEvent(QFocusEvent* event)
{
    QDialog::focusInEvent(event);
    emit editorOnTop(this);
}

void GEditor::copy()
{
    if (timeSeriesView && timeSeriesView->isVisible())
        timeSeriesView->copy();
}

void GEditor::paste() { }

void GEditor::setEnabledOK(QWidget* widget, bool enabled)
{
    if (!widget || !target)
        return;
    widget->setEnabled(enabled && target->canBeModified());
}

void GEditor::viewClosed(GViewWindow* window)
{
    if (window && window->getView() == view)
        view = nullptr;
}

void GEditor::setInfoObjectWidget(GInfoObjectWidget* widget, GKObject* object)
{
    attributeTable = widget;
    if (attributeTable)
        attributeTable->setObject(object, view);
}

void GEditor::setTimeSeriesObjectWidget(GTimeSeriesObjectWidget* widget, GKObject* object)
{
    timeSeriesView = widget;
    if (timeSeriesView)
        timeSeriesView->setObject(object);
}

void GEditor::showTimeSeriesWidget(bool show)
{
    if (!timeSeriesView)
        return;
    QWidget* page = timeSeriesView->parentWidget();
    QTabWidget* tabs = nullptr;
    if (page && page->parentWidget())
        tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    if (!page || !tabs)
        return;
    const int index = tabs->indexOf(page);
    if (show && index < 0)
        tabs->addTab(page, tr("Time Series"));
    else if (!show && index >= 0)
        tabs->removeTab(index);
    timeSeriesView->setPagePresent(show);
}

// ---- locks ----

void GEditor::lockObject(GKObject* object)
{
    if (!object || object->getLock() != GKObject::eNoLock)
        return;
    object->setLock(GKObject::eNoModificationNoDeletion);
    if (!lockedObjects.contains(object))
        lockedObjects.append(object);
}

void GEditor::unlockObject(GKObject* object)
{
    if (!object)
        return;
    object->setLock(GKObject::eNoLock);
    lockedObjects.removeAll(object);
}

void GEditor::unlockObjects()
{
    if (target && target->getModel()) {
        for (GKObject* object : qAsConst(lockedObjects))
            object->setLock(GKObject::eNoLock);
    }
    lockedObjects.clear();
}

// ---- marks ----

void GEditor::markObject(GKGeoObject* object, int mark)
{
    if (!object)
        return;
    object->setMark(mark);
    if (mark == 0)
        markedObjects.removeAll(object);
    else if (!markedObjects.contains(object))
        markedObjects.append(object);
}

void GEditor::addMarkObject(GKGeoObject* object, int mark)
{
    if (!object)
        return;
    object->addMark(mark);
    if (!markedObjects.contains(object))
        markedObjects.append(object);
}

bool GEditor::anyMarkedObject(GKType* type) const
{
    if (!type)
        return !markedObjects.isEmpty();
    for (GKGeoObject* object : markedObjects) {
        if (object->isA(type))
            return true;
    }
    return false;
}

void GEditor::markMarkedObjects(int mark, GKType* type)
{
    for (int i = 0; i < markedObjects.size();) {
        GKGeoObject* object = markedObjects[i];
        if (type && !object->isA(type)) {
            ++i;
            continue;
        }
        object->setMark(mark);
        if (mark == 0)
            markedObjects.remove(i);
        else
            ++i;
    }
}

void GEditor::markedObjectDeleted(GKGeoObject* object)
{
    if (object)
        markedObjects.removeAll(object);
}

void GEditor::unMarkAll(GKType* type)
{
    GKModel* current = getModel();
    if (!current)
        return;
    const GKCatalog& catalog = current->getCatalog();
    QVector<const GKCatalog::ObjectMap*> maps;
    if (type)
        maps.append(catalog.getObjectsByType(type));
    else
        maps = catalog.getUsedSubTypesFromType(current->getType(QStringLiteral("GKGeoObject")));
    for (const GKCatalog::ObjectMap* objects : maps) {
        if (!objects)
            continue;
        for (GKObject* object : *objects) {
            if (auto* geoObject = dynamic_cast<GKGeoObject*>(object))
                geoObject->setMark(0);
        }
    }
}

int GEditor::getNbMarkPictures() const
{
    GKModel* current = getModel();
    const GKViewModeStyle* style
        = current ? current->getGeoModel().findStyle(QStringLiteral("GKGeoObject::markAtt")) : nullptr;
    return style ? style->getRanges().size() : 0;
}

QPixmap GEditor::getMarkPicture(int mark, int width, int height) const
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    GKModel* current = getModel();
    const GKViewModeStyle* style
        = current ? current->getGeoModel().findStyle(QStringLiteral("GKGeoObject::markAtt")) : nullptr;
    if (const GKViewModeStyleRange* range = style ? style->getRange(float(mark), 0.0f) : nullptr)
        picture.fill(range->getColor());
    return picture;
}

// ---- lane colours ----

void GEditor::saveLaneColors(G2DGKSectionDrawer* drawer)
{
    if (drawer && !savedLaneColors.contains(drawer))
        savedLaneColors.insert(drawer, drawer->getLaneColors());
}

void GEditor::restoreLaneColors()
{
    for (auto it = savedLaneColors.constBegin(); it != savedLaneColors.constEnd(); ++it)
        it.key()->setLaneColors(it.value());
}
