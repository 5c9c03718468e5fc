// Copy, cut and paste of geo objects through the system clipboard.
#include "kernel/geometry/GKGeoModel.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/commands/objects/GKPasteCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKStrayObjects.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QMimeData>
#include <QPair>
#include <QSet>

#include <algorithm>

#include <exception>

namespace {
const QString clipboardFormat = QStringLiteral("application/vemora-rx geomodel");

// Set for the duration of one paste, cleared on every way out.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag)
        : flag(flag)
    {
        flag = true;
    }
    ~FlagGuard() { flag = false; }

private:
    bool& flag;
};

// Records the objects the catalog gains while the clipboard's records are read.
class AddedObjectsTracking
{
public:
    explicit AddedObjectsTracking(GKCatalog& catalog)
        : catalog(catalog)
    {
        catalog.setTrackingAddedObjects(true);
    }
    ~AddedObjectsTracking() { stop(); }
    QList<GKObject*> stop()
    {
        if (!on)
            return QList<GKObject*>();
        on = false;
        const QList<GKObject*> added = catalog.getLastAddedObjects();
        catalog.setTrackingAddedObjects(false);
        return added;
    }

private:
    GKCatalog& catalog;
    bool on = true;
};

bool bothSectionsSelected(const GKSelection& selection, const GKTurning* turning)
{
    return turning && turning->getOrigin() && turning->getDestination()
        && selection.isSelected(turning->getOrigin()) && selection.isSelected(turning->getDestination());
}

bool isA(const GKObject* object, const char* typeName)
{
    return object && object->isA(QString::fromLatin1(typeName));
}

// The objects stored with a copied geo object: its connections, or else what is stacked on it.
QVector<GKObject*> companionsOf(GKObject* object)
{
    QVector<GKObject*> result;
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    if (!geo)
        return result;
    if (QVector<GKObjectConnection*>* connections = geo->getConnections()) {
        for (GKObjectConnection* connection : *connections)
            result.append(connection);
    } else if (QVector<GKGeoObject*>* tops = geo->getTopObjects()) {
        for (GKGeoObject* top : *tops)
            result.append(top);
    }
    return result;
}

void storeRecord(GKDataStream& stream, GKObject* object, GKDataStream::GKObjectOwnership ownership)
{
    stream.storeReference(object, ownership);
    if (object)
        object->store(stream);
}

// The object and what deleting it deletes with it: the connections it holds and its own root folder.
void addDoomed(GKObject* object, QSet<GKObject*>& doomed)
{
    doomed.insert(object);
    if (GKFolder* root = object->getRootFolder())
        doomed.insert(root);
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    if (geo && geo->getConnections()) {
        for (GKObjectConnection* connection : *geo->getConnections())
            doomed.insert(connection);
    }
}
} // namespace

void GKGeoModel::copyToClipboard()
{
    QByteArray bytes;
    {
        GKDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setModel(model);
        stream.setMode(GKDataStream::eCopyPasteMode);
        stream.setCopyRestrainObjects(false);
        if (!model || !selection.canBeCopied())
            return;

        QVector<GKObject*> copyList;
        for (GKObject* object : selection.getObjects()) {
            if (!object || !object->allowClipboardOperations())
                continue;
            if (auto* node = dynamic_cast<GKNode*>(object)) {
                bool anyTurning = false;
                for (GKTurning* turning : node->getTurnings()) {
                    if (bothSectionsSelected(selection, turning)) {
                        stream.addRestrainStoreObject(turning);
                        anyTurning = true;
                    }
                }
                if (anyTurning) {
                    copyList.append(node);
                    stream.addRestrainStoreObject(node);
                }
            } else {
                copyList.append(object);
                stream.addRestrainStoreObject(object);
            }
            for (GKObject* companion : companionsOf(object))
                stream.addRestrainStoreObject(companion);
        }

        try {
            model->initStreamCopyWithTypesAndColumns(stream);
            if (copyList.isEmpty()) {
                qDebug("Nothing copied.");
                return;
            }
            for (GKObject* object : copyList) {
                if (!object->allowClipboardOperations())
                    continue;
                if (auto* node = dynamic_cast<GKNode*>(object)) {
                    for (GKTurning* turning : node->getTurnings()) {
                        if (bothSectionsSelected(selection, turning))
                            storeRecord(stream, turning, GKDataStream::eReferencedObject);
                    }
                }
                storeRecord(stream, object, GKDataStream::eOwnedObject);
                for (GKObject* companion : companionsOf(object))
                    storeRecord(stream, companion, GKDataStream::eReferencedObject);
            }
            stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        } catch (int code) {
            // The stream has logged what it could not write; a partial copy is worse than none.
            qDebug("Copy failed with code %d", code);
            return;
        }
    }
    auto* data = new QMimeData();
    data->setData(clipboardFormat, bytes);
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void GKGeoModel::cutToClipboard()
{
    if (!selection.canBeCutted())
        return;
    copyToClipboard();
    selection.cut();
}

void GKGeoModel::pasteFromClipboard(const GKPoint& where)
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    GKLayer* target = getActiveLayer(true);
    bool offered = false;
    if (data) {
        for (const QString& format : data->formats())
            offered = offered || format == clipboardFormat;
    }
    if (!offered || !target || !model)
        return;

    const QByteArray bytes = data->data(clipboardFormat);
    GKDataStream stream(bytes);
    stream.setModel(model);
    stream.setMode(GKDataStream::eCopyPasteMode);
    stream.setPastePlace(target);
    QVector<GKObject*> objectList;
    {
        FlagGuard pastingGuard(pasting);
        stream.setPasteSelection(selection);
        selection.deselectAll();
        if (!model->initPasteTypesAndColumnsFromStream(stream)) {
            model->getLog().addError(
                tr("Could not do the paste because some objects come from a newer and non compatible Vemora "
                   "version"));
        } else {
            objectList = restorePastedObjects(stream, target, where);
        }
    }
    if (!objectList.isEmpty()) {
        auto* command = new GKPasteCmd();
        command->setModel(model);
        command->setData(objectList);
        model->getCommander().addDoneCommand(command);
    }
}

QVector<GKObject*> GKGeoModel::restorePastedObjects(
    GKDataStream& stream, GKLayer* target, const GKPoint& where)
{
    GKCatalog& catalog = model->getCatalog();
    QVector<GKObject*> objectList;
    QVector<GKGeoObject*> geoList;
    // Insertion order keeps the pasted objects' order in their layers.
    QVector<QPair<GKGeoObject*, GKLayer*>> placement;

    AddedObjectsTracking tracking(catalog);
    bool damaged = false;
    try {
        for (;;) {
            GKObject* object = stream.restoreReference();
            if (object == GKDataStream::lastItemMark)
                break;
            // A record follows every reference and has no length: after a reference that gives no
            // object (or a read past the data) the rest cannot be found.
            if (!object || stream.status() != QDataStream::Ok) {
                damaged = true;
                break;
            }
            object->restore(stream);
            if (stream.status() != QDataStream::Ok) {
                damaged = true;
                break;
            }
            auto* geo = dynamic_cast<GKGeoObject*>(object);
            if (geo && !dynamic_cast<GKTurning*>(geo)) {
                geoList.append(geo);
                if (!geo->getBottomObject())
                    placement.append(qMakePair(geo, geo->getLayer() ? geo->getLayer() : target));
            }
            objectList.append(object);
        }
    } catch (int code) {
        qDebug("Paste stopped with code %d", code);
        damaged = true;
    }
    // Objects made while reading records (group members, connections) come after those read directly.
    for (GKObject* added : tracking.stop()) {
        if (added && !objectList.contains(added))
            objectList.append(added);
    }
    // An object made outside the catalog that no pasted object took (damaged data) stays with the model,
    // which frees it: the paste must neither keep nor delete it.
    objectList.erase(std::remove_if(objectList.begin(), objectList.end(),
                         [this](GKObject* object) { return GKStrayObjects::isStray(model, object); }),
        objectList.end());

    if (damaged) {
        // Nothing of damaged data is kept: the objects made so far leave the model again.
        GKPasteCmd discard;
        discard.setModel(model);
        discard.setData(objectList);
        discard.undoit();
        model->getLog().addError(tr("The clipboard data is damaged: nothing was pasted."));
        return QVector<GKObject*>();
    }

    GKType* centroidType = model->getType(QStringLiteral("GKCentroid"));
    for (GKObject* object : objectList) {
        if (object && centroidType && object->isA(centroidType))
            object->postRestore(stream);
    }
    for (GKObject* object : objectList) {
        if (!object) {
            qDebug("Null Object");
            continue;
        }
        if (centroidType && object->isA(centroidType))
            continue;
        try {
            object->postRestore(stream);
        } catch (const std::exception& failure) {
            qDebug("%s", failure.what());
        }
    }
    postRestore(stream);

    for (bool invalidated = true; invalidated;) {
        invalidated = false;
        for (GKObject* object : objectList) {
            if (object && !stream.isAnInvalidRestoredObject(object->getId())
                && !object->checkForValidity(stream)) {
                stream.invalidateRestoredObject(object);
                invalidated = true;
            }
        }
    }

    const QMap<unsigned int, GKObject*> invalid = stream.getInvalidateRestoredObjects();
    if (!invalid.isEmpty()) {
        GKObjectDelMultipleCmd* deletion = nullptr;
        QSet<GKObject*> doomed;
        for (auto it = invalid.constBegin(); it != invalid.constEnd(); ++it) {
            GKObject* object = it.value();
            if (!object)
                continue;
            auto* geo = dynamic_cast<GKGeoObject*>(object);
            if (geo) {
                geoList.removeAll(geo);
                for (int i = placement.size() - 1; i >= 0; --i) {
                    if (placement.at(i).first == geo)
                        placement.remove(i);
                }
            }
            GKObjectDelCmd* command = object->getDelCmd();
            if (!command)
                continue;
            if (!deletion)
                deletion = new GKObjectDelMultipleCmd();
            const int before = deletion->size();
            deletion->add(command);
            if (deletion->size() == before) {
                delete command;
                continue;
            }
            addDoomed(object, doomed);
            // A group restored its members into the layer: the layer must not keep a deleted one.
            if (geo && geo->getLayer() && geo->getLayer()->contains(geo))
                remove(geo->getLayer(), geo);
            qDebug("DELETED %i %s %s", int(it.key()), object->getName().toLocal8Bit().constData(),
                object->getType() ? object->getType()->getName().toLocal8Bit().constData() : "");
        }
        if (deletion) {
            delete model->getCommander().addCommand(deletion);
            delete model->getCommander().addCommand(nullptr);
            // Nothing the clean-up deleted may be kept, placed or handed to the paste command.
            objectList.erase(std::remove_if(objectList.begin(), objectList.end(),
                                 [&doomed](GKObject* object) { return doomed.contains(object); }),
                objectList.end());
            geoList.erase(std::remove_if(geoList.begin(), geoList.end(),
                              [&doomed](GKGeoObject* object) { return doomed.contains(object); }),
                geoList.end());
            placement.erase(std::remove_if(placement.begin(), placement.end(),
                                [&doomed](const QPair<GKGeoObject*, GKLayer*>& entry) {
                                    return doomed.contains(entry.first);
                                }),
                placement.end());
        }
    }

    GKBBox pasteBox;
    GKType* sectionObjectType = model->getType(QStringLiteral("GKSectionObject"));
    for (const auto& entry : placement) {
        GKGeoObject* object = entry.first;
        GKGeoObject* bottom = object->getBottomObject();
        if (bottom && sectionObjectType && object->isA(sectionObjectType)
            && (!bottom->getTopObjects() || !bottom->getTopObjects()->contains(object)))
            bottom->addTopObject(object);
        GKLayer* layer = entry.second;
        const QVector<GKGeoObject*> stacked
            = object->getTopObjects() ? *object->getTopObjects() : QVector<GKGeoObject*>();
        if (dynamic_cast<GKLayer*>(object) || !layer) {
            add(layer, object);
        } else {
            // As add does, except that stacked objects the geo model's post-restore already put into
            // the layer are not entered a second time.
            if (!layer->contains(object))
                layer->add(object);
            for (GKGeoObject* top : stacked) {
                if (!layer->contains(top))
                    layer->add(top);
            }
            const GKBBox box = object->getBBox();
            if (!box.isUndefined())
                expandWorld(box, GKPoint::zero);
            if (!object->getGroup())
                selection.selectMultiple(object);
        }
        pasteBox.expand3D(object->getBBox());
    }
    postProcessTopObjects();
    // Nothing placed has a box: there is no centre to move to.
    if (!pasteBox.isUndefined()) {
        GKPoint offset = where - pasteBox.center();
        offset.z = 0.0;
        for (GKGeoObject* object : geoList)
            object->translate(offset);
    }
    setWorld(getBBox());
    selection.endSelectMultiple();
    return objectList;
}
