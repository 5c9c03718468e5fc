#include "gui/widgets/GListViewForModel.h"

#include "gui/editors/GEditor.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/commands/objects/GRenameCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKPoint.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDomElement>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

namespace {
const char* const groupIcon = ":/images/fileopen_active.png";

void setTopLevelLook(QTreeWidgetItem* item, const QString& name)
{
    QFont font = item->font(0);
    font.setWeight(75);
    item->setFont(0, font);
    item->setText(0, name.toUpper());
}

bool isFolder(GKObject* object)
{
    return dynamic_cast<GKFolder*>(object) != nullptr;
}
} // namespace

GListViewForModel::GListViewForModel(GGui* mainWindow, QWidget* parent)
    : QTreeWidget(parent)
    , gui(mainWindow)
{
    setObjectName(QStringLiteral("listSite"));
    setColumnCount(1);
    setSortingEnabled(false);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setEnabled(false);
    connect(this, &QTreeWidget::itemClicked, this, &GListViewForModel::itemClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &GListViewForModel::selectionChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &GListViewForModel::doubleClicked);
    connect(this, &QTreeWidget::itemChanged, this, &GListViewForModel::itemRenamed);
}

GListViewForModel::~GListViewForModel() = default;

void GListViewForModel::setActiveModel(GKModel* model)
{
    activeModel = model;
    if (!model)
        return;
    setUpdatesEnabled(false);
    GKSignalRouter* router = &model->getSignalRouter();
    connect(router, &GKSignalRouter::objectAdded, this,
        qOverload<GKObject*, GKObject*>(&GListViewForModel::objectAdded), Qt::DirectConnection);
    connect(router, &GKSignalRouter::objectRemoved, this, &GListViewForModel::objectRemoved,
        Qt::DirectConnection);
    connect(router, &GKSignalRouter::objectModified, this,
        qOverload<GKObject*>(&GListViewForModel::objectModified), Qt::DirectConnection);
    routers.append(router);
    add(nullptr, model->getCreateRootFolder());
    setEnabled(true);
    commentItem = nullptr;
    setUpdatesEnabled(true);
}

void GListViewForModel::clear(GKModel*)
{
    setUpdatesEnabled(false);
    // A model that stays open must not fill the emptied tree again.
    for (const QPointer<GKSignalRouter>& router : qAsConst(routers)) {
        if (router)
            disconnect(router, nullptr, this, nullptr);
    }
    routers.clear();
    activeModel = nullptr;
    commentItem = nullptr;
    invImap.clear();
    imap.clear();
    groupAttributes.clear();
    parentItems.clear();
    groupItems.clear();
    QTreeWidget::clear();
    setEnabled(false);
    setUpdatesEnabled(true);
}

GKObject* GListViewForModel::getObjectAtPos(const QPoint& position) const
{
    return invImap.value(itemAt(position), nullptr);
}

// ---- items ----

QTreeWidgetItem* GListViewForModel::add(QTreeWidgetItem* parent, GKObject* object)
{
    if (!object)
        return nullptr;
    auto* folder = dynamic_cast<GKFolder*>(object);
    if (folder && folder->showOnlyContents()) {
        for (GKObject* content : folder->getContents()) {
            if (content)
                add(nullptr, content);
            else
                qDebug("NULL FOUND in FOLDER %s", qPrintable(folder->getExtendedId()));
        }
        return nullptr;
    }
    QTreeWidgetItem* item = imap.value(object, nullptr);
    if (!item) {
        if (parent) {
            parentItems.insert(object, parent);
            item = new QTreeWidgetItem(reparentByGrouppedAttribute(parent, object));
            if (QIcon* icon = GKGUISystem::getGUISystem().getIcon(object, 0))
                item->setIcon(0, *icon);
        } else {
            item = new QTreeWidgetItem();
            addTopLevelItem(item);
        }
        if (object->getName().isEmpty() && object->getType()) {
            object->setName(
                QStringLiteral("%1 %2").arg(object->getType()->getExternalName()).arg(object->getId()));
        }
        if (item->parent())
            item->setText(0, object->getName());
        else
            setTopLevelLook(item, object->getName());
        // Entered only now, so that the text set above never reads as a rename.
        invImap.insert(item, object);
        imap.insert(object, item);
    }
    GKFolder* contents = folder ? folder : object->getRootFolder();
    if (contents) {
        for (GKObject* content : contents->getContents()) {
            if (content)
                add(item, content);
            else
                qDebug("NULL FOUND in FOLDER %s", qPrintable(contents->getExtendedId()));
        }
    }
    return item;
}

QTreeWidgetItem* GListViewForModel::reparentByGrouppedAttribute(QTreeWidgetItem* start, GKObject* object)
{
    QTreeWidgetItem* holder = parentItems.value(object, nullptr);
    auto* folder = dynamic_cast<GKFolder*>(invImap.value(holder, nullptr));
    if (!object || !folder || !groupAttributes.contains(folder))
        return start;
    QTreeWidgetItem* current = start;
    for (GKColumn* column : groupAttributes.value(folder)) {
        const QString value = column && object->getType()
                && object->getType()->containsColumn(column, GKType::eSearchInSuperTypes)
            ? object->getDataValueString(column, GKContext::anyContext)
            : tr("<no attribute>");
        // Only a group item directly below is a match: an object that happens to carry the value as
        // its name never receives other objects.
        QTreeWidgetItem* found = nullptr;
        const int count = current ? current->childCount() : topLevelItemCount();
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem* child = current ? current->child(i) : topLevelItem(i);
            if (groupItems.contains(child) && child->text(0).compare(value, Qt::CaseInsensitive) == 0)
                found = child;
        }
        if (!found) {
            found = current ? new QTreeWidgetItem(current) : new QTreeWidgetItem(this);
            found->setText(0, value);
            found->setIcon(0, QIcon(QString::fromLatin1(groupIcon)));
            groupItems.append(found);
        }
        current = found;
    }
    return current;
}

void GListViewForModel::removeItemRecursively(QTreeWidgetItem* item)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        removeItemRecursively(item->child(i));
    if (GKObject* object = invImap.take(item)) {
        imap.remove(object);
        // Left behind, a descendant's entry would name a deleted item.
        parentItems.remove(object);
    }
    groupItems.removeAll(item);
}

void GListViewForModel::moveItem(QTreeWidgetItem* item, QTreeWidgetItem* target)
{
    if (QTreeWidgetItem* parent = item->parent())
        parent->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    target->addChild(item);
}

// ---- model signals ----

void GListViewForModel::objectAdded(GKObject* container, GKObject* object)
{
    if (!object)
        return;
    QTreeWidgetItem* parent = imap.value(container, nullptr);
    if (!parent) {
        auto* folder = dynamic_cast<GKFolder*>(container);
        GKModel* model = object->getModel();
        const bool topLevel = (container && container == static_cast<GKObject*>(model))
            || (folder && folder->showOnlyContents() && model && folder->getRoot() == model->getRootFolder());
        if (!topLevel) {
            qDebug("GListViewForModel::objectAdded : no root, no add %i %s %s", object->getId(),
                qPrintable(object->getName()),
                object->getType() ? qPrintable(object->getType()->getName()) : "");
            return;
        }
    }
    QTreeWidgetItem* item = add(parent, object);
    if (!item)
        return;
    if (autoOpenOnAdd) {
        scrollToItem(item);
        setCurrentItem(item);
    }
    emit objectAdded(item, object);
    postObjectAdded(object);
    if (autoOpenOnAdd && !isFolder(object) && gui && object->getModel()
        && object->getModel()
                ->getPreferences()
                .getValue(QStringLiteral("GGui::General::RenameSiteObjects"))
                .toInt(nullptr, 10)
            > 0)
        gui->renameObject(object);
}

void GListViewForModel::objectRemoved(GKObject* container, GKObject* object)
{
    QTreeWidgetItem* expected = reparentByGrouppedAttribute(imap.value(container, nullptr), object);
    QTreeWidgetItem* item = imap.value(object, nullptr);
    if (!item || (expected && expected != item->parent()))
        return;
    removeItemRecursively(item);
    for (QTreeWidgetItem* shown = commentItem; shown; shown = shown->parent()) {
        if (shown == item) {
            commentItem = nullptr;
            break;
        }
    }
    parentItems.remove(object);
    delete item;
    postObjectRemoved(object);
}

void GListViewForModel::objectModified(GKObject* object)
{
    QTreeWidgetItem* item = imap.value(object, nullptr);
    if (!item)
        return;
    item->setText(0, object->getName());
    if (QIcon* icon = GKGUISystem::getGUISystem().getIcon(object, 0))
        item->setIcon(0, *icon);
    if (commentWidget && item->isSelected())
        commentWidget->setPlainText(object->getDescription());
    QTreeWidgetItem* target = reparentByGrouppedAttribute(parentItems.value(object, nullptr), object);
    if (target && target != item->parent())
        moveItem(item, target);
    emit objectModified(item, object);
}

// ---- grouping ----

void GListViewForModel::setGroupAttributes(GKFolder* folder, const QVector<GKColumn*>& columns)
{
    if (folder)
        groupAttributes.insert(folder, columns);
}

QVector<GKColumn*> GListViewForModel::getGroupAttributes(GKFolder* folder) const
{
    return groupAttributes.value(folder);
}

void GListViewForModel::applyGroupAttributes(GKFolder* folder)
{
    if (!folder)
        return;
    for (GKObject* object : folder->getContents()) {
        QTreeWidgetItem* item = imap.value(object, nullptr);
        if (!item)
            continue;
        QTreeWidgetItem* target = reparentByGrouppedAttribute(parentItems.value(object, nullptr), object);
        if (target && item->parent() && target != item->parent())
            moveItem(item, target);
    }
    // Dropping a group may empty the one above it: scan again until nothing goes.
    bool removed = true;
    while (removed) {
        removed = false;
        for (int i = 0; i < groupItems.size();) {
            QTreeWidgetItem* group = groupItems.at(i);
            if (group->childCount() > 0) {
                ++i;
                continue;
            }
            groupItems.removeAt(i);
            delete group;
            removed = true;
        }
    }
}

// ---- user actions ----

void GListViewForModel::itemClicked(QTreeWidgetItem*) { }

void GListViewForModel::selectionChanged()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* now = selected.isEmpty() ? nullptr : selected.first();
    if (commentItem && commentWidget) {
        if (GKObject* object = invImap.value(commentItem, nullptr)) {
            const QString text = commentWidget->toPlainText();
            if (text != object->getDescription()) {
                object->setDescription(text);
                object->setStatus(GKObject::eModified);
            }
        }
    }
    commentItem = now;
    if (commentWidget)
        commentWidget->clear();
    if (GKObject* object = invImap.value(now, nullptr)) {
        if (commentWidget)
            commentWidget->setPlainText(object->getDescription());
    }
}

void GListViewForModel::itemRenamed(QTreeWidgetItem* item, int column)
{
    GKObject* object = invImap.value(item, nullptr);
    if (!object || !object->getModel() || item->text(column) == object->getName())
        return;
    auto* command = new GRenameCmd();
    command->setName(object, object->getName(), item->text(column));
    delete object->getModel()->getCommander().addCommand(command);
}

void GListViewForModel::doubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    GKObject* object = invImap.value(item, nullptr);
    if (isFolder(object))
        return;
    item->setExpanded(!item->isExpanded());
    if (object && gui)
        gui->editThis(gui->getActiveView(nullptr), object, nullptr);
}

void GListViewForModel::contextMenuEvent(QContextMenuEvent* event)
{
    GKObject* clicked = invImap.value(itemAt(event->pos()), nullptr);
    if (!clicked)
        return;
    QList<GKObject*> objects;
    for (QTreeWidgetItem* item : selectedItems()) {
        if (GKObject* object = invImap.value(item, nullptr))
            objects.append(object);
    }
    GKGUISystem::getGUISystem().executeMenu(gui, event->globalPos(), GKPoint(), this, clicked, &objects);
}

void GListViewForModel::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (!gui)
        return;
    const QList<GEditor*> editors = gui->getOpenEditors();
    for (GEditor* editor : editors) {
        if (editor && editor->mouseClickOnSite(this, event, event->pos()))
            break;
    }
}

void GListViewForModel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        QList<GKObject*> objects;
        bool topLevelSelected = false;
        for (QTreeWidgetItem* item : selectedItems()) {
            topLevelSelected = topLevelSelected || !item->parent();
            GKObject* object = invImap.value(item, nullptr);
            if (object && !object->isA(QStringLiteral("GKFolder")))
                objects.append(object);
        }
        if (!topLevelSelected && gui)
            gui->renameObjects(&objects);
        return;
    }
    if (event->key() == Qt::Key_Shift)
        shiftReleased = false;
    QTreeWidget::keyPressEvent(event);
}

void GListViewForModel::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift) {
        shiftReleased = true;
    } else if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && !selectedItems().isEmpty()) {
        if (gui && gui->anyEditorInEditRoleOpened()) {
            QMessageBox::critical(this, tr("Cannot remove objects while an editor is in use"),
                tr("Some or all of the objects in the current selection are in use at this time and cannot "
                   "be "
                   "removed."),
                QMessageBox::Ok);
            return;
        }
        deleteSelection();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void GListViewForModel::deleteSelection()
{
    GKModel* model = nullptr;
    GKObjectDelMultipleCmd* command = nullptr;
    for (QTreeWidgetItem* item : selectedItems()) {
        GKObject* object = invImap.value(item, nullptr);
        if (!object || isFolder(object))
            continue;
        if (!model)
            model = object->getModel();
        if (object->getModel() != model)
            continue;
        GKObjectDelCmd* deletion = object->getDelCmd();
        if (!deletion)
            continue;
        if (!command)
            command = new GKObjectDelMultipleCmd();
        if (command->contains(object))
            delete deletion;
        else
            command->add(deletion);
    }
    if (!command)
        return;
    if (!model) {
        delete command;
        return;
    }
    clearSelection();
    setUpdatesEnabled(false);
    delete model->getCommander().addCommand(command);
    setUpdatesEnabled(true);
}

// ---- stored state ----

QString GListViewForModel::store(GKModel* model) const
{
    QString text = QStringLiteral("<GListViewForModel>");
    for (QTreeWidgetItemIterator it(const_cast<GListViewForModel*>(this)); *it; ++it) {
        GKObject* object = invImap.value(*it, nullptr);
        if (!object || object->getModel() != model)
            continue;
        text += QStringLiteral("<folder id=\"%1\" open=\"%2\">")
                    .arg(object->getId())
                    .arg((*it)->isExpanded() ? 1 : 0);
        auto* folder = dynamic_cast<GKFolder*>(object);
        if (folder && groupAttributes.contains(folder)) {
            text += QStringLiteral("<group>");
            for (GKColumn* column : groupAttributes.value(folder)) {
                if (column)
                    text += QStringLiteral("<column name=\"%1\" />").arg(column->getName().toHtmlEscaped());
            }
            text += QStringLiteral("</group>");
        }
        text += QStringLiteral("</folder>");
    }
    return text + QStringLiteral("</GListViewForModel>");
}

void GListViewForModel::restore(GKModel* model, const QDomNode& node)
{
    setUpdatesEnabled(false);
    for (QDomElement element = node.firstChildElement(QStringLiteral("folder")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("folder"))) {
        const unsigned id = element.attribute(QStringLiteral("id"), QStringLiteral("0")).toUInt(nullptr, 10);
        const unsigned open
            = element.attribute(QStringLiteral("open"), QStringLiteral("0")).toUInt(nullptr, 10);
        if (id == 0 || !model)
            continue;
        GKObject* object = model->getCatalog().find(id);
        if (!object)
            continue;
        if (QTreeWidgetItem* item = imap.value(object, nullptr))
            item->setExpanded(open != 0);
        auto* folder = dynamic_cast<GKFolder*>(object);
        if (!folder)
            continue;
        QVector<GKColumn*> columns;
        const QDomElement group = element.firstChildElement(QStringLiteral("group"));
        for (QDomElement entry = group.firstChildElement(); !entry.isNull();
             entry = entry.nextSiblingElement()) {
            if (GKColumn* column = model->getColumn(entry.attribute(QStringLiteral("name"))))
                columns.append(column);
        }
        if (!columns.isEmpty()) {
            setGroupAttributes(folder, columns);
            applyGroupAttributes(folder);
        }
    }
    sortItems(0, Qt::AscendingOrder);
    setUpdatesEnabled(true);
}
