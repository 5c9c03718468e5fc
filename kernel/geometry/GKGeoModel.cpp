#include "kernel/geometry/GKGeoModel.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKCoordinateTranslator.h"
#include "kernel/geometry/GKExternalLayer.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKWalkGuard.h"
#include "kernel/network/GKSectionObject.h"
#include "kernel/scene/GKViewBookmarkDynamic.h"
#include "kernel/scene/GKViewBookmarkStatic.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomElement>

namespace {
const char* const viewStylesFolder = "GKModel::viewStyles";
const char* const viewModesFolder = "GKModel::viewModes";
const double minimumWorldSide = 100.0;
const unsigned int highestLevel = 999999;

// The objects of every used sub-type of the named type, copied so that callers may change the catalog.
QVector<GKObject*> objectsOfType(GKModel* model, const QString& typeName)
{
    QVector<GKObject*> result;
    if (!model)
        return result;
    GKType* type = model->getType(typeName);
    if (!type)
        return result;
    for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *map)
            result.append(object);
    }
    return result;
}

unsigned int countTree(const GKLayer* layer, unsigned int count, unsigned int limit);
} // namespace

GKGeoModel::GKGeoModel(GKModel* m)
    : model(m), translator(new GKCoordinateTranslator(*m)), activeLayer(nullptr), expandOnly(false),
      markStyle(nullptr), defaultUTMZone(1), defaultNorthing(true), defaultCS(QStringLiteral("WGS84")),
      pasting(false), firstObjects(true)
{
    world.set(0, 0, 2500, 2500);
}

GKGeoModel::~GKGeoModel() = default;

GKObjectDelCmd* GKGeoModel::getDelCmd()
{
    return nullptr;
}

// ---- layers and objects ----

void GKGeoModel::add(GKLayer* layer, GKGeoObject* object)
{
    if (auto* asLayer = dynamic_cast<GKLayer*>(object)) {
        addLayer(asLayer, layer);
        return;
    }
    if (!layer || !object)
        return;
    layer->add(object);
    if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
        const QVector<GKGeoObject*> stacked = *tops;
        for (GKGeoObject* top : stacked)
            layer->add(top);
    }
    const GKBBox box = object->getBBox();
    if (!box.isUndefined())
        expandWorld(box, GKPoint::zero);
    if (pasting && !object->getGroup())
        selection.selectMultiple(object);
}

void GKGeoModel::addLayer(GKLayer* layer, GKLayer* parent)
{
    if (!layer)
        return;
    if (parent)
        parent->add(static_cast<GKGeoObject*>(layer));
    else if (!layers.contains(layer))
        layers.append(layer);
    if (!model || !model->isOnRestore())
        emit layerInserted(layer);
}

bool GKGeoModel::remove(GKLayer* layer, GKGeoObject* object)
{
    if (auto* asLayer = dynamic_cast<GKLayer*>(object))
        return removeLayer(asLayer);
    if (!layer)
        return false;
    return layer->remove(object);
}

bool GKGeoModel::removeLayer(GKLayer* layer)
{
    if (!layer)
        return false;
    if (GKLayer* parent = layer->getLayer()) {
        if (!parent->remove(static_cast<GKGeoObject*>(layer)))
            return false;
    } else {
        const int index = layers.indexOf(layer);
        if (index < 0)
            return false;
        layers.removeAt(index);
    }
    if (activeLayer == layer) {
        activeLayer = nullptr;
        layer->setStatus(GKObject::eModified);
    }
    emit layerRemoved(layer);
    return true;
}

void GKGeoModel::forgetLayer(GKLayer* layer)
{
    layers.removeAll(layer);
    layersRead.removeAll(layer);
    if (activeLayer == layer)
        activeLayer = nullptr;
}

void GKGeoModel::changeLayer(GKLayer* from, GKLayer* to, GKGeoObject* object)
{
    if (from)
        from->moveToNewLayer(to, object);
    else if (to)
        to->add(object);
}

GKLayer* GKGeoModel::findLayer(const QString& internalName) const
{
    for (GKLayer* layer : layers) {
        if (layer->getInternalName() == internalName)
            return layer;
        if (GKLayer* found = layer->findLayer(internalName))
            return found;
    }
    return nullptr;
}

GKLayer* GKGeoModel::getActiveLayer(bool create)
{
    if (activeLayer || !create)
        return activeLayer;
    for (GKLayer* layer : layers) {
        if (!dynamic_cast<GKExternalLayer*>(layer))
            return layer;
    }
    auto* layer = dynamic_cast<GKLayer*>(GKSystem::newObject(QStringLiteral("GKLayer"), model, -1, true));
    if (!layer)
        return nullptr;
    layer->setLevel(100);
    layer->setInternalName(QStringLiteral("Default_VEMORA"));
    layer->setName(tr("Network"));
    add(nullptr, layer);
    return layer;
}

void GKGeoModel::setActiveLayer(GKLayer* layer)
{
    if (layer && layer->isExternal())
        return;
    GKLayer* previous = activeLayer;
    activeLayer = layer;
    if (layer)
        layer->setStatus(GKObject::eModified);
    if (previous)
        previous->setStatus(GKObject::eModified);
}

void GKGeoModel::setLayerLevel(GKLayer* layer, int level)
{
    if (!layer)
        return;
    const unsigned int newLevel = static_cast<unsigned int>(level);
    const unsigned int oldLevel = layer->getLevel();
    if (newLevel == oldLevel || newLevel > highestLevel)
        return;
    layer->setLevel(newLevel);
    emit objectLevelChanged(layer, oldLevel, newLevel);
}

unsigned int GKGeoModel::nbObjects() const
{
    unsigned int count = 0;
    for (GKLayer* layer : layers)
        count += layer->nbObjects(false);
    return count;
}

void GKGeoModel::removeAllObjects(GKType* type, bool includeSubtypes)
{
    if (!type)
        return;
    for (GKLayer* layer : layers)
        layer->removeAllObjects(type, includeSubtypes);
    if (model)
        model->getSignalRouter().activateAllObjectsRemoved(model, type, includeSubtypes);
}

// ---- selection ----

void GKGeoModel::selectAll()
{
    for (GKLayer* layer : layers)
        selectAll(layer);
    selection.endSelectMultiple();
}

void GKGeoModel::inverseSelection()
{
    for (GKLayer* layer : layers)
        inverseSelection(layer);
    selection.endSelectMultiple();
}

void GKGeoModel::selectAll(GKLayer* layer)
{
    if (!layer)
        return;
    GKWalkGuard walk(layer->walking);
    if (!walk.entered)
        return;
    for (GKGeoObject* object : layer->getObjects()) {
        if (!object->isSelected())
            selection.selectMultiple(object);
    }
    for (GKLayer* sub : layer->getLayers())
        selectAll(sub);
}

void GKGeoModel::inverseSelection(GKLayer* layer)
{
    if (!layer)
        return;
    GKWalkGuard walk(layer->walking);
    if (!walk.entered)
        return;
    for (GKGeoObject* object : layer->getObjects()) {
        if (object->isSelected())
            selection.deselectMultiple(object);
        else
            selection.selectMultiple(object);
    }
    for (GKLayer* sub : layer->getLayers())
        inverseSelection(sub);
}

// ---- world box ----

void GKGeoModel::setWorld(const GKBBox& box)
{
    world = box;
    const double width = world.width();
    if (width < minimumWorldSide)
        world.expandWidth((minimumWorldSide - width) / 2.0);
    const double height = world.height();
    if (height < minimumWorldSide)
        world.expandHeight((minimumWorldSide - height) / 2.0);
    emit resized();
}

namespace {
unsigned int countTree(const GKLayer* layer, unsigned int count, unsigned int limit)
{
    count += static_cast<unsigned int>(layer->getObjects().size());
    for (const GKLayer* sub : layer->getLayers()) {
        if (count > limit)
            break;
        if (sub != layer)
            count = countTree(sub, count, limit);
    }
    return count;
}
} // namespace

unsigned int GKGeoModel::countObjects(unsigned int limit) const
{
    unsigned int count = 0;
    for (const GKLayer* layer : layers) {
        if (count > limit)
            break;
        GKWalkGuard walk(layer->walking);
        if (walk.entered)
            count = countTree(layer, count, limit);
    }
    return count;
}

void GKGeoModel::expandWorld(const GKBBox& box, const GKPoint& margin)
{
    if (box.x() > 1.2e14)
        qDebug("Ultra large coordinates, maybe for a big planet?");
    unsigned int count = 2;
    if (firstObjects) {
        count = countObjects(1);
        if (count > 1)
            firstObjects = false;
    }
    GKBBox grown(box);
    grown.expandWidth(margin.x);
    grown.expandHeight(margin.y);
    if (!expandOnly && count <= 1) {
        // The first object of an empty map defines the world.
        setWorld(grown);
        return;
    }
    if (world.contains3D(grown))
        return;
    world.expand3D(grown);
    emit resized();
}

void GKGeoModel::expandWorld(const GKPoint& point, const GKPoint& margin)
{
    GKBBox box;
    box.expand3D(point);
    expandWorld(box, margin);
}

void GKGeoModel::recalculateWorld(const GKPoint& margin)
{
    GKBBox box = getBBox();
    box.expandWidth(margin.x);
    box.expandHeight(margin.y);
    setWorld(box);
}

GKBBox GKGeoModel::unionOfLayers(bool withExternalLayers) const
{
    GKBBox result;
    for (GKLayer* layer : layers) {
        if (!withExternalLayers && dynamic_cast<GKExternalLayer*>(layer))
            continue;
        result.expand3D(layer->getBBox());
    }
    return result;
}

GKBBox GKGeoModel::getBBox() const
{
    return unionOfLayers(true);
}

GKBBox GKGeoModel::getBBoxWithoutExternalLayers() const
{
    return unionOfLayers(false);
}

// ---- view modes, view styles and bookmarks ----

namespace {
GKFolder* viewFolder(GKModel* model, const char* internalName, bool create)
{
    if (!model)
        return nullptr;
    GKFolder* root = create ? model->getCreateRootFolder() : model->getRootFolder();
    if (!root)
        return nullptr;
    const QString name = QString::fromLatin1(internalName);
    GKFolder* folder = root->findFolder(name);
    if (!folder && create)
        folder = GKSystem::getSystem().createFolder(root, name, false, nullptr);
    return folder;
}
} // namespace

void GKGeoModel::addStyle(GKViewModeStyle* style)
{
    if (!style || style->isHidden())
        return;
    if (GKFolder* folder = viewFolder(model, viewStylesFolder, true))
        folder->append(style);
}

void GKGeoModel::removeStyle(GKViewModeStyle* style)
{
    // The cached marking style must not outlive its object, hidden as it is.
    if (style && style == markStyle)
        markStyle = nullptr;
    if (!style || style->isHidden())
        return;
    if (GKFolder* folder = viewFolder(model, viewStylesFolder, false))
        folder->remove(style);
}

void GKGeoModel::addMode(GKViewMode* mode)
{
    if (!mode || mode->isHidden())
        return;
    if (GKFolder* folder = viewFolder(model, viewModesFolder, true))
        folder->append(mode);
}

void GKGeoModel::removeMode(GKViewMode* mode)
{
    if (!mode || mode->isHidden())
        return;
    if (GKFolder* folder = viewFolder(model, viewModesFolder, false))
        folder->remove(mode);
}

GKViewModeStyle* GKGeoModel::findStyle(const QString& internalName) const
{
    for (GKObject* object : objectsOfType(model, QStringLiteral("GKViewModeStyle"))) {
        auto* style = dynamic_cast<GKViewModeStyle*>(object);
        if (style && style->getInternalName() == internalName)
            return style;
    }
    return nullptr;
}

GKViewMode* GKGeoModel::findMode(const QString& internalName) const
{
    for (GKObject* object : objectsOfType(model, QStringLiteral("GKViewMode"))) {
        auto* mode = dynamic_cast<GKViewMode*>(object);
        if (mode && mode->getInternalName() == internalName)
            return mode;
    }
    return nullptr;
}

bool GKGeoModel::anyStyleUsesThisColumn(const GKColumn* column) const
{
    for (GKObject* object : objectsOfType(model, QStringLiteral("GKViewModeStyle"))) {
        auto* style = dynamic_cast<GKViewModeStyle*>(object);
        if (style && style->usesColumn(column))
            return true;
    }
    return false;
}

GKViewModeStyle* GKGeoModel::getMarkStyle()
{
    if (!markStyle)
        markStyle = findStyle(QStringLiteral("GKGeoObject::markAtt"));
    return markStyle;
}

void GKGeoModel::addBookmark(GKViewBookmark* bookmark)
{
    bookmarks.append(bookmark);
}

void GKGeoModel::removeBookmark(GKViewBookmark* bookmark)
{
    const int index = bookmarks.indexOf(bookmark);
    if (index >= 0)
        bookmarks.remove(index);
}

void GKGeoModel::deleteBookmarks()
{
    const QVector<GKViewBookmark*> doomed = bookmarks;
    bookmarks.clear();
    for (GKViewBookmark* bookmark : doomed)
        delete bookmark;
}

void GKGeoModel::cameraChanged(GKCamera* camera)
{
    emit cameraPosChanged(camera);
}

// ---- network measures ----

double GKGeoModel::getTotalNetworkLength() const
{
    double total = 0.0;
    for (const char* typeName : {"GKSection", "GKTurning"}) {
        for (GKObject* object : objectsOfType(model, QString::fromLatin1(typeName))) {
            if (auto* curve = dynamic_cast<GKBezierCurve*>(object))
                total += curve->length3D(0);
        }
    }
    return total;
}

// ---- geographic defaults ----

void GKGeoModel::setDefaultUTMZone(unsigned int zone, bool northing)
{
    defaultUTMZone = zone;
    defaultNorthing = northing;
}

// ---- post-processing ----

void GKGeoModel::postProcessTopObjects()
{
    for (GKObject* object : objectsOfType(model, QStringLiteral("GKGeoObject"))) {
        auto* geo = dynamic_cast<GKGeoObject*>(object);
        if (!geo || !geo->getBottomObject() || !geo->getLayer())
            continue;
        GKLayer* layer = geo->getLayer();
        if (!layer->getObjects().contains(geo))
            layer->add(geo);
        // An object on a section keeps within it after its section was read or pasted.
        if (auto* sectionObject = dynamic_cast<GKSectionObject*>(geo))
            sectionObject->adjust();
    }
}

// ---- binary record ----

void GKGeoModel::store(GKDataStream& stream)
{
    QDataStream& data = stream;
    data << world;
    for (int pass = 0; pass < 2; ++pass) {
        const bool externalPass = pass == 0;
        for (GKLayer* layer : layers) {
            if (layer->isTemporal() || (dynamic_cast<GKExternalLayer*>(layer) != nullptr) != externalPass)
                continue;
            stream.storeReference(layer, GKDataStream::eOwnedObject);
        }
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    stream.storeReference(activeLayer, GKDataStream::eOwnedObject);
    qint32 count = 0;
    for (GKViewBookmark* bookmark : bookmarks) {
        if (bookmark)
            ++count;
    }
    data << count;
    for (GKViewBookmark* bookmark : bookmarks) {
        if (!bookmark)
            continue;
        data << qint8(dynamic_cast<GKViewBookmarkStatic*>(bookmark) ? 1 : 0);
        stream.storeReference(bookmark, GKDataStream::eOwnedObject);
    }
    data << qint32(defaultUTMZone);
    data << defaultCS;
    data << defaultNorthing;
}

void GKGeoModel::restore(GKDataStream& stream)
{
    QDataStream& data = stream;
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKModel"));
    const bool restoring = model && model->isOnRestore();

    // The world grows again as objects are added and is recalculated after a project read.
    GKBBox scratch;
    data >> scratch;
    if (stream.getVersion() > 1011) {
        stream.restoreId(true);
    } else {
        const bool complete = GKReadReferenceList<GKLayer>(stream, [&](GKLayer* layer) {
            if (!layers.contains(layer))
                layers.append(layer);
            if (!restoring)
                emit layerInserted(layer);
            layersRead.append(layer);
        });
        if (!complete)
            return;

        if (version > 1001) {
            GKObject* object = stream.restoreReference();
            if (stream.status() != QDataStream::Ok)
                return;
            if (stream.getMode() == GKDataStream::eProjectMode) {
                if (auto* layer = GKReferenceAs<GKLayer>(stream, object))
                    activeLayer = layer;
            } else {
                stream.discardReference(object);
            }
        }

        qint32 count = 0;
        data >> count;
        // A bookmark entry takes at least a flag and a 4-byte reference, an old one its record.
        if (data.status() != QDataStream::Ok || !stream.checkCount(count, version >= 1004 ? 5 : 4))
            return;
        if (version >= 1004) {
            for (qint32 i = 0; i < count; ++i) {
                qint8 isStatic = 0;
                data >> isStatic;
                GKObject* object = stream.restoreReference();
                if (stream.status() != QDataStream::Ok)
                    return;
                if (object == GKDataStream::lastItemMark)
                    continue;
                GKViewBookmark* bookmark = isStatic ? static_cast<GKViewBookmark*>(dynamic_cast<GKViewBookmarkStatic*>(object))
                                                    : static_cast<GKViewBookmark*>(dynamic_cast<GKViewBookmarkDynamic*>(object));
                if (bookmark)
                    bookmarks.append(bookmark);
                else
                    stream.discardReference(object);
            }
        } else {
            bookmarks.clear();
            for (qint32 i = 0; i < count; ++i) {
                int id = -1;
                if (stream.getVersion() <= 1001 && model)
                    id = static_cast<int>(model->getLastAssignedId() + 1000000);
                GKObject* object = GKSystem::newObject(QStringLiteral("GKViewBookmarkStatic"), model, id, true);
                auto* bookmark = dynamic_cast<GKViewBookmarkStatic*>(object);
                if (!bookmark) {
                    // Without the bookmark's own reader the rest of the record cannot be found.
                    delete object;
                    stream.setStatus(QDataStream::ReadCorruptData);
                    return;
                }
                if (id >= 0)
                    model->registerUsedId(static_cast<unsigned int>(id));
                bookmark->restore(stream);
                bookmarks.append(bookmark);
                if (stream.status() != QDataStream::Ok)
                    return;
            }
        }

        if (version == 1000) {
            auto drop = [&stream](GKObject* object) { stream.discardReference(object); };
            if (GKReadReferenceEntries(stream, drop))
                GKReadReferenceEntries(stream, drop);
            return;
        }
    }
    if (version > 1005) {
        qint32 zone = 0;
        data >> zone;
        defaultUTMZone = static_cast<unsigned int>(zone);
    }
    if (version > 1006)
        data >> defaultCS;
    if (version > 1008)
        data >> defaultNorthing;
}

void GKGeoModel::postRestore(GKDataStream&)
{
    const QVector<GKLayer*> announced = layersRead;
    layersRead.clear();
    for (GKLayer* layer : announced)
        emit layerInserted(layer);
    postProcessTopObjects();
}

// ---- XML form ----

namespace {
// Both corners exactly as the box keeps them, through the box's own stream form.
void boxCorners(const GKBBox& box, GKPoint& from, GKPoint& to)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << box;
    QDataStream in(bytes);
    in >> from.x >> from.y >> from.z >> to.x >> to.y >> to.z;
}
} // namespace

void GKGeoModel::storeXML(GKTextStream& stream)
{
    GKPoint from;
    GKPoint to;
    boxCorners(world, from, to);
    stream.storeXML(QStringLiteral("<world fx='%1' fy='%2' fz='%3' tx='%4' ty='%5' tz='%6'/>")
                        .arg(GKXMLNumber(from.x), GKXMLNumber(from.y), GKXMLNumber(from.z), GKXMLNumber(to.x),
                             GKXMLNumber(to.y), GKXMLNumber(to.z)));
    if (!layers.isEmpty()) {
        stream.storeXML(QStringLiteral("<layers>"));
        for (int pass = 0; pass < 2; ++pass) {
            const bool externalPass = pass == 0;
            for (GKLayer* layer : layers) {
                if (layer->isTemporal() || (dynamic_cast<GKExternalLayer*>(layer) != nullptr) != externalPass)
                    continue;
                stream.storeXMLReference(QStringLiteral("layer"), layer);
            }
        }
        stream.storeXML(QStringLiteral("</layers>"));
    }
    stream.storeXMLReference(QStringLiteral("activeLayer"), activeLayer);
}

void GKGeoModel::restoreXML(GKTextStream& stream, QDomNode& node)
{
    for (QDomElement element = node.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("world")) {
            auto value = [&element](const char* name) {
                return element.attribute(QLatin1String(name), QStringLiteral("0")).toDouble();
            };
            world.set(value("fx"), value("fy"), value("fz"), value("tx"), value("ty"), value("tz"));
        } else if (tag == QLatin1String("layers")) {
            for (QDomElement child = element.firstChildElement(QStringLiteral("layer")); !child.isNull();
                 child = child.nextSiblingElement(QStringLiteral("layer")))
                stream.restoreXMLReference(child);
        } else if (tag == QLatin1String("activeLayer")) {
            activeLayer = dynamic_cast<GKLayer*>(stream.restoreXMLReference(element));
        }
    }
    // Only a layer already held is taken here: in a document the layers join when their own bodies are
    // read, often later, so a layer made now would be one too many. The document reader makes one, when
    // none exists, once everything is read.
    if (!activeLayer) {
        for (GKLayer* layer : layers) {
            if (!dynamic_cast<GKExternalLayer*>(layer)) {
                setActiveLayer(layer);
                break;
            }
        }
    }
}
