#include "kernel/geometry/GKLayer.h"

#include "kernel/commands/shapes/GKLayerDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKCoordinateTranslator.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKWalkGuard.h"
#include "kernel/scene/GKImage.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomElement>
#include <QSet>

VRX_DECLARE_TYPE(GKLayer)

GKColumn* GKLayer::utmZoneAtt = nullptr;
GKColumn* GKLayer::levelAtt = nullptr;
GKColumn* GKLayer::allowEditingAtt = nullptr;

namespace {
const double feetToMeters = 0.3048;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}
} // namespace

GKLayer::GKLayer()
    : useStyle(false), external(false), drawMode(eAlwaysDraw), fromScale(0), toScale(0), level(0),
      allowEdition(true), units(eGKSizeMeters), utmZone(0), northing(true), useRotation(false),
      useTranslation(false), useScale(false), rotation(0.0), walking(false)
{
    setName(QStringLiteral("Untitled"));
}

GKLayer::GKLayer(const GKLayer& other)
    : GKGeoObject(other), useStyle(other.useStyle), style(other.style), layers(other.layers),
      objects(other.objects), external(other.external), internalName(other.internalName),
      drawMode(other.drawMode), fromScale(other.fromScale), toScale(other.toScale), level(other.level),
      allowEdition(other.allowEdition), units(other.units), utmZone(other.utmZone), northing(other.northing),
      coordinateSystem(other.coordinateSystem), useRotation(other.useRotation),
      useTranslation(other.useTranslation), useScale(other.useScale), rotation(other.rotation),
      translation(other.translation), scaleFactors(other.scaleFactors), walking(false)
{
}

GKLayer& GKLayer::operator=(const GKLayer& other)
{
    if (this == &other)
        return *this;
    GKGeoObject::operator=(other);
    useStyle = other.useStyle;
    style = other.style;
    layers = other.layers;
    objects = other.objects;
    external = other.external;
    internalName = other.internalName;
    drawMode = other.drawMode;
    fromScale = other.fromScale;
    toScale = other.toScale;
    level = other.level;
    allowEdition = other.allowEdition;
    units = other.units;
    utmZone = other.utmZone;
    northing = other.northing;
    coordinateSystem = other.coordinateSystem;
    useRotation = other.useRotation;
    useTranslation = other.useTranslation;
    useScale = other.useScale;
    rotation = other.rotation;
    translation = other.translation;
    scaleFactors = other.scaleFactors;
    return *this;
}

GKLayer::~GKLayer()
{
    GKModel* owner = getModel();
    if (!owner || owner->cleanUp())
        return;
    // Deleted outside a project close: nothing that lives on may keep pointing here.
    owner->getGeoModel().forgetLayer(this);
    GKLayer* parent = getLayer();
    if (parent && parent != this)
        parent->layers.removeAll(this);
    for (GKLayer* sub : layers) {
        if (sub != this && sub->getLayer() == this)
            sub->setLayer(nullptr);
    }
}

// ---- tree helpers ----

GKGeoModel* GKLayer::getGeoModel() const
{
    GKModel* owner = getModel();
    return owner ? &owner->getGeoModel() : nullptr;
}

const GKLayer* GKLayer::parentLayer() const
{
    const GKLayer* parent = getLayer();
    return parent == this ? nullptr : parent;
}

bool GKLayer::isSelfOrAncestor(const GKLayer* candidate) const
{
    QSet<const GKLayer*> seen;
    for (const GKLayer* layer = this; layer && !seen.contains(layer); layer = layer->getLayer()) {
        if (layer == candidate)
            return true;
        seen.insert(layer);
    }
    return false;
}

void GKLayer::announceAdded(GKGeoObject* object, GKGeoObject* before)
{
    if (GKModel* owner = getModel())
        owner->getSignalRouter().activateObjectAddedInLayer(this, object, before);
}

void GKLayer::announceRemoved(GKGeoObject* object)
{
    if (GKModel* owner = getModel())
        owner->getSignalRouter().activateObjectRemovedInLayer(this, object);
}

// ---- contents ----

void GKLayer::add(GKGeoObject* object)
{
    if (!object)
        return;
    if (auto* layer = dynamic_cast<GKLayer*>(object)) {
        // A layer never goes under itself or under one of its own sub-layers.
        if (isSelfOrAncestor(layer) || layers.contains(layer))
            return;
        layers.append(layer);
        layer->setLayer(this);
        return;
    }
    object->setLayer(this);
    objects.append(object);
    announceAdded(object, nullptr);
}

bool GKLayer::remove(GKGeoObject* object)
{
    if (!object)
        return false;
    if (auto* layer = dynamic_cast<GKLayer*>(object)) {
        const int index = layers.indexOf(layer);
        if (index < 0)
            return false;
        layers.removeAt(index);
        return true;
    }
    const int index = objects.indexOf(object);
    if (index < 0)
        return false;
    if (object->isSelected()) {
        if (GKGeoModel* geoModel = getGeoModel())
            geoModel->getSelection().deselect(object);
    }
    objects.removeAt(index);
    announceRemoved(object);
    return true;
}

GKGeoObject* GKLayer::removeWithPos(GKGeoObject* object)
{
    const int index = object ? objects.indexOf(object) : -1;
    if (index < 0)
        return nullptr;
    objects.removeAt(index);
    announceRemoved(object);
    return index < objects.size() ? objects.at(index) : nullptr;
}

void GKLayer::addInPos(GKGeoObject* object, GKGeoObject* before)
{
    if (!object)
        return;
    object->setLayer(this);
    const int index = before ? objects.indexOf(before) : -1;
    if (index >= 0)
        objects.insert(index, object);
    else
        objects.append(object);
    announceAdded(object, before);
}

void GKLayer::moveToNewLayer(GKLayer* newLayer, GKGeoObject* object)
{
    // Without a destination the object stays where it is.
    if (!newLayer || !object)
        return;
    const int index = objects.indexOf(object);
    if (index < 0)
        return;
    objects.removeAt(index);
    object->setLayer(newLayer);
    newLayer->objects.append(object);
    if (GKModel* owner = getModel())
        owner->getSignalRouter().activateObjectMovedToNewLayer(this, newLayer, object);
    if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
        const QVector<GKGeoObject*> stacked = *tops;
        for (GKGeoObject* top : stacked)
            moveToNewLayer(newLayer, top);
    }
}

bool GKLayer::contains(GKGeoObject* object) const
{
    if (auto* layer = dynamic_cast<GKLayer*>(object))
        return layers.contains(layer);
    return object && objects.contains(object);
}

unsigned int GKLayer::nbObjects(bool onlyThisLayer) const
{
    GKWalkGuard walk(walking);
    if (!walk.entered)
        return 0;
    unsigned int count = static_cast<unsigned int>(objects.size());
    if (!onlyThisLayer) {
        for (const GKLayer* sub : layers)
            count += sub->nbObjects(false);
    }
    return count;
}

GKLayer* GKLayer::findLayer(const QString& name) const
{
    GKWalkGuard walk(walking);
    if (!walk.entered)
        return nullptr;
    for (GKLayer* sub : layers) {
        if (sub->getInternalName() == name)
            return sub;
        if (GKLayer* found = sub->findLayer(name))
            return found;
    }
    return nullptr;
}

void GKLayer::removeAllObjects(GKType* type, bool includeSubtypes)
{
    GKWalkGuard walk(walking);
    if (!walk.entered || !type)
        return;
    GKGeoModel* geoModel = getGeoModel();
    for (int i = objects.size() - 1; i >= 0; --i) {
        GKGeoObject* object = objects.at(i);
        bool match = object->isA(type) && (includeSubtypes || object->getType() == type);
        if (!match) {
            GKGeoObject* bottom = object->getBottomObject();
            match = bottom && bottom->getType() && bottom->getType()->inherits(type);
        }
        if (!match)
            continue;
        if (object->isSelected() && geoModel)
            geoModel->getSelection().deselect(object);
        objects.removeAt(i);
    }
    for (GKLayer* sub : layers)
        sub->removeAllObjects(type, includeSubtypes);
}

void GKLayer::selectAll()
{
    GKWalkGuard walk(walking);
    if (!walk.entered)
        return;
    for (GKLayer* sub : layers)
        sub->selectAll();
    GKGeoModel* geoModel = getGeoModel();
    if (!geoModel)
        return;
    GKSelection& selection = geoModel->getSelection();
    for (GKGeoObject* object : objects)
        selection.selectMultiple(object);
    selection.endSelectMultiple();
}

GKBBox GKLayer::getBBox() const
{
    GKBBox box;
    GKWalkGuard walk(walking);
    if (!walk.entered)
        return box;
    for (const GKGeoObject* object : objects)
        box.expand3D(object->getBBox());
    for (const GKLayer* sub : layers)
        box.expand3D(sub->getBBox());
    return box;
}

// ---- drawing and editing ----

void GKLayer::setDrawScale(unsigned int a, unsigned int b)
{
    if (static_cast<qint32>(a) < static_cast<qint32>(b)) {
        fromScale = a;
        toScale = b;
    } else {
        fromScale = b;
        toScale = a;
    }
}

bool GKLayer::layerVisible(double scale) const
{
    {
        GKWalkGuard walk(walking);
        if (walk.entered) {
            const GKLayer* parent = parentLayer();
            if (parent && !parent->layerVisible(scale))
                return false;
        }
    }
    if (drawMode == eNeverDraw)
        return false;
    if (drawMode == eAlwaysDraw)
        return true;
    if (scale == -1)
        return true;
    const unsigned int value = scale > 0 ? static_cast<unsigned int>(qMin(scale, 4294967295.0)) : 0u;
    if (fromScale != 0 && fromScale > value)
        return false;
    if (toScale != 0 && toScale < value)
        return false;
    return true;
}

const GKDrawStyle& GKLayer::getStyle() const
{
    QSet<const GKLayer*> seen;
    const GKLayer* layer = this;
    while (!seen.contains(layer)) {
        seen.insert(layer);
        if (layer->useStyle)
            return layer->style;
        const GKLayer* parent = layer->getLayer();
        if (!parent)
            return layer->style;
        layer = parent;
    }
    return style;
}

void GKLayer::setStyle(const GKDrawStyle& value)
{
    style = value;
}

bool GKLayer::allowObjectsEdition() const
{
    return allowEdition && !useRotation && !useTranslation && !useScale;
}

bool GKLayer::allowObjectsEditionRec() const
{
    QSet<const GKLayer*> seen;
    for (const GKLayer* layer = this; layer && !seen.contains(layer); layer = layer->getLayer()) {
        if (!layer->allowEdition)
            return false;
        seen.insert(layer);
    }
    return true;
}

// ---- units and geography ----

void GKLayer::setUnits(GKSizeUnits value)
{
    units = value;
    for (GKGeoObject* object : objects)
        object->increaseTick();
}

double GKLayer::toMeters(double value) const
{
    return toMeters(units, value);
}

double GKLayer::toMeters(GKSizeUnits valueUnits, double value)
{
    return valueUnits == eGKSizeFeet ? value * feetToMeters : value;
}

GKPoint GKLayer::toMeters(const GKPoint& point) const
{
    return toMeters(units, point);
}

GKPoint GKLayer::toMeters(GKSizeUnits pointUnits, const GKPoint& point) const
{
    if (GKGeoModel* geoModel = getGeoModel())
        return geoModel->getCoordinateTranslator().toMeters(pointUnits, point);
    // Without a model there is no geographic reference: only feet can be converted.
    if (pointUnits == eGKSizeFeet)
        return GKPoint(point.x * feetToMeters, point.y * feetToMeters, point.z * feetToMeters);
    return point;
}

void GKLayer::toMeters(const GKPoints& in, GKPoints& out) const
{
    toMeters(units, in, out);
}

void GKLayer::toMeters(GKSizeUnits pointUnits, const GKPoints& in, GKPoints& out) const
{
    out.resize(in.size());
    for (int i = 0; i < in.size(); ++i)
        out[i] = toMeters(pointUnits, in.at(i));
}

GKPoint GKLayer::toDegrees(const GKPoint& point) const
{
    if (GKGeoModel* geoModel = getGeoModel())
        return geoModel->getCoordinateTranslator().toDegrees(point, utmZone, northing, coordinateSystem);
    return point;
}

GKPoint GKLayer::fromMeters(const GKPoint& point) const
{
    if (units == eGKSizeDegrees)
        return toDegrees(point);
    if (units == eGKSizeFeet)
        return GKPoint(point.x / feetToMeters, point.y / feetToMeters, point.z);
    return point;
}

void GKLayer::setUTMZone(int zone, bool north)
{
    utmZone = zone;
    northing = north;
}

void GKLayer::setTranslation(const GKPoint& value)
{
    translation = GKPoint(value.x, value.y, value.z);
}

void GKLayer::setScale(const GKPoint& value)
{
    scaleFactors = GKPoint(value.x, value.y, value.z);
}

// ---- external data ----

void GKLayer::restoreExternalData()
{
    GKWalkGuard walk(walking);
    if (!walk.entered)
        return;
    for (GKLayer* sub : layers)
        sub->restoreExternalData();
    for (GKGeoObject* object : objects) {
        if (auto* image = dynamic_cast<GKImage*>(object))
            image->restoreContent(false);
    }
}

void GKLayer::unloadExternalData()
{
    {
        GKWalkGuard walk(walking);
        if (!walk.entered)
            return;
        for (GKLayer* sub : layers)
            sub->unloadExternalData();
        for (GKGeoObject* object : objects) {
            if (auto* image = dynamic_cast<GKImage*>(object))
                image->unload();
        }
    }
    increaseTick();
}

// ---- object overrides ----

void GKLayer::increaseTick()
{
    GKGeoObject::increaseTick();
    if (GKLayer* parent = getLayer()) {
        if (parent != this)
            parent->GKGeoObject::increaseTick();
    }
}

void GKLayer::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (GKIsInternalColumn(column)) {
        if (column == utmZoneAtt) {
            utmZone = value.toInt();
            return;
        }
        if (column == levelAtt) {
            level = static_cast<unsigned int>(value.toInt());
            return;
        }
        if (column == allowEditingAtt) {
            allowEdition = value.toBool();
            return;
        }
    }
    GKGeoObject::setDataValue(column, value);
}

int GKLayer::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column)) {
        if (column == utmZoneAtt)
            return utmZone;
        if (column == levelAtt)
            return static_cast<int>(level);
    }
    return GKGeoObject::getDataValueInt(column, context);
}

bool GKLayer::getDataValueBool(const GKColumn* column, const GKContext& context) const
{
    if (column && column == allowEditingAtt)
        return allowObjectsEdition();
    return GKGeoObject::getDataValueBool(column, context);
}

GKObjectDelCmd* GKLayer::getDelCmd()
{
    auto* command = new GKLayerDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

bool GKLayer::canBeModified() const
{
    if (GKObject::canBeModified())
        return true;
    const GKLayer* parent = parentLayer();
    return parent && parent->allowObjectsEdition();
}

// ---- binary record ----

void GKLayer::store(GKDataStream& stream)
{
    GKGeoObject::store(stream);
    QDataStream& data = stream;
    data << internalName;
    if (!external) {
        for (GKLayer* sub : layers) {
            if (!sub->isTemporal())
                stream.storeReference(sub, GKDataStream::eOwnedObject);
        }
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    if (!external) {
        for (GKGeoObject* object : objects) {
            if (!object->isTemporal())
                stream.storeReference(object, GKDataStream::eOwnedObject);
        }
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    data << quint32(level) << qint32(units) << qint32(drawMode) << quint32(fromScale) << quint32(toScale)
         << qint32(allowEdition ? 1 : 0) << qint32(useStyle ? 1 : 0);
    style.store(stream);
    data << qint32(utmZone) << coordinateSystem << northing;
}

void GKLayer::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
    QDataStream& data = stream;
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKLayer"));
    data >> internalName;
    if (stream.getVersion() <= 1011) {
        const bool layersRead
            = GKReadReferenceList<GKGeoObject>(stream, [this](GKGeoObject* geo) { add(geo); });
        if (!layersRead)
            return;
        QSet<unsigned int> seen;
        const bool objectsRead = GKReadReferenceList<GKGeoObject>(stream, [this, &seen](GKGeoObject* geo) {
            if (geo->isA(QStringLiteral("GKTurning")))
                return;
            if (seen.contains(geo->getId())) {
                qDebug("GKLayer::restore: Repeated object %i in layer %i", int(geo->getId()), int(getId()));
                return;
            }
            seen.insert(geo->getId());
            add(geo);
        });
        if (!objectsRead)
            return;
    }
    quint32 levelValue = 0;
    qint32 unitsValue = 0;
    qint32 drawModeValue = 0;
    quint32 from = 0;
    quint32 to = 0;
    qint32 allow = 0;
    qint32 use = 0;
    data >> levelValue >> unitsValue >> drawModeValue >> from >> to >> allow >> use;
    if (version == 1000) {
        qint32 dropped = 0;
        data >> dropped;
    }
    if (data.status() != QDataStream::Ok)
        return;
    level = levelValue;
    units = static_cast<GKSizeUnits>(unitsValue);
    drawMode = static_cast<GKLayerDrawMode>(drawModeValue);
    fromScale = from;
    toScale = to;
    allowEdition = allow != 0;
    useStyle = use != 0;
    style.restore(stream);
    if (version > 1001) {
        qint32 zone = 0;
        data >> zone;
        utmZone = zone;
    }
    if (version > 1002)
        data >> coordinateSystem;
    northing = true;
    if (version > 1003)
        data >> northing;
}

bool GKLayer::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKGeoObject::checkForValidity(stream);
    for (int i = layers.size() - 1; i >= 0; --i) {
        if (!stream.isAnInvalidRestoredObject(static_cast<GKObject*>(layers.at(i))))
            layers.removeAt(i);
    }
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (!stream.isAnInvalidRestoredObject(static_cast<GKObject*>(objects.at(i))))
            objects.removeAt(i);
    }
    return valid;
}

void GKLayer::postRestore(GKDataStream&)
{
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (objects.at(i)->getLayer() != this)
            objects.removeAt(i);
    }
}

// ---- XML form ----

void GKLayer::storeXML(GKTextStream& stream)
{
    GKGeoObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<internalName>%1</internalName>").arg(escaped(internalName)));
    stream.storeXML(QStringLiteral("<level>%1</level>").arg(level));
    stream.storeXML(QStringLiteral("<units>%1</units>").arg(qint32(units)));
    stream.storeXML(QStringLiteral("<drawMode>%1</drawMode>").arg(qint32(drawMode)));
    stream.storeXML(QStringLiteral("<from>%1</from>").arg(fromScale));
    stream.storeXML(QStringLiteral("<to>%1</to>").arg(toScale));
    if (allowEdition)
        stream.storeXML(QStringLiteral("<allowObjectEdition/>"));
    if (useStyle)
        stream.storeXML(QStringLiteral("<useStyle/>"));
    if (!external) {
        if (!layers.isEmpty()) {
            stream.storeXML(QStringLiteral("<layers>"));
            for (GKLayer* sub : layers) {
                if (!sub->isTemporal())
                    stream.storeXMLReference(QStringLiteral("layer"), sub);
            }
            stream.storeXML(QStringLiteral("</layers>"));
        }
        if (!objects.isEmpty()) {
            stream.storeXML(QStringLiteral("<objs>"));
            for (GKGeoObject* object : objects) {
                if (!object->isTemporal())
                    stream.storeXMLReference(QStringLiteral("obj"), object);
            }
            stream.storeXML(QStringLiteral("</objs>"));
        }
    }
    stream.storeXML(QStringLiteral("<style>"));
    style.storeXML(stream);
    stream.storeXML(QStringLiteral("</style>"));
}

void GKLayer::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKGeoObject::restoreXML(stream, node);
    useStyle = false;
    allowEdition = false;
    for (QDomElement element = node.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("internalName")) {
            internalName = element.text();
        } else if (tag == QLatin1String("level")) {
            level = element.text().toUInt();
        } else if (tag == QLatin1String("units")) {
            units = static_cast<GKSizeUnits>(element.text().toUInt());
        } else if (tag == QLatin1String("drawMode")) {
            drawMode = static_cast<GKLayerDrawMode>(element.text().toUInt());
        } else if (tag == QLatin1String("from")) {
            fromScale = element.text().toUInt();
        } else if (tag == QLatin1String("to")) {
            toScale = element.text().toUInt();
        } else if (tag == QLatin1String("allowObjectEdition")) {
            allowEdition = true;
        } else if (tag == QLatin1String("useStyle")) {
            useStyle = true;
        } else if (tag == QLatin1String("layers")) {
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                if (auto* geo = dynamic_cast<GKGeoObject*>(stream.restoreXMLReference(child)))
                    add(geo);
            }
        } else if (tag == QLatin1String("objs")) {
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                auto* geo = dynamic_cast<GKGeoObject*>(stream.restoreXMLReference(child));
                if (geo && !geo->getBottomObject())
                    add(geo);
            }
        } else if (tag == QLatin1String("style")) {
            QDomNode styleNode = element;
            style.restoreXML(stream, styleNode);
        }
    }
    if (!getLayer()) {
        if (GKGeoModel* geoModel = getGeoModel())
            geoModel->add(nullptr, this);
    }
}

// ---- type binding ----

void GKLayerInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKLayer::utmZoneAtt = type->addColumn(QStringLiteral("GKLayer::utmZoneAtt"), QObject::tr("UTM Zone"),
                                          GKColumn::Int, GKColumn::eInternal, false);
    GKLayer::levelAtt = type->addColumn(QStringLiteral("GKLayer::levelAtt"), QObject::tr("Level"), GKColumn::Int,
                                        GKColumn::eInternal, false);
    GKLayer::allowEditingAtt = type->addColumn(QStringLiteral("GKLayer::allowEditingAtt"),
                                               QObject::tr("Allow Editing"), GKColumn::Bool, GKColumn::eInternal, false);
    type->addColumn(QStringLiteral("GKLayer::projection"), QStringLiteral("Projection"), GKColumn::String,
                    GKColumn::eExternal, false);
}

GKObject* GKLayerFactory(GKModel* model, GKType* type)
{
    // The model's own column: a static could still point into a closed model.
    if (GKColumn* layerColumn = model ? model->getColumn(QStringLiteral("GKGeoObject::layerAtt")) : nullptr)
        layerColumn->setObjectType(type);
    return new GKLayer();
}
