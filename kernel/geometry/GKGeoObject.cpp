#include "kernel/geometry/GKGeoObject.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKStrayObjects.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomElement>
#include <QDomNode>
#include <QSet>

VRX_DECLARE_TYPE(GKGeoObject)

GKColumn* GKGeoObject::markAtt = nullptr;
GKColumn* GKGeoObject::altitudeAtt = nullptr;
GKColumn* GKGeoObject::numberOfConnectionsAtt = nullptr;
GKColumn* GKGeoObject::layerAtt = nullptr;
GKColumn* GKGeoObject::groupAtt = nullptr;
QMap<GKModel*, bool> GKGeoObject::beingSimulated;

namespace {
// Objects whose top objects are being ticked right now: a damaged stack that loops is walked once.
thread_local QSet<const GKGeoObject*> tickingStacks;

// Whether object lies on the stack below start (or is start): linking it on top would close a loop.
bool isInBottomChain(const GKGeoObject* start, const GKGeoObject* object)
{
    QSet<const GKGeoObject*> seen;
    for (const GKGeoObject* current = start; current && !seen.contains(current);
         current = current->getBottomObject()) {
        if (current == object)
            return true;
        seen.insert(current);
    }
    return false;
}
} // namespace

GKGeoObject::GKGeoObject()
    : isSelectedFlag(false)
    , labeled(false)
    , marks(nullptr)
    , layer(nullptr)
    , bottomObject(nullptr)
    , topObjects(nullptr)
    , connections(nullptr)
    , group(nullptr)
    , altitude(0.0)
    , spotAngle(0.0f)
{
}

GKGeoObject::GKGeoObject(const GKGeoObject& other)
    : GKObject(other)
    , isSelectedFlag(other.isSelectedFlag)
    , labeled(other.labeled)
    , marks(nullptr)
    , layer(other.layer)
    , bottomObject(nullptr)
    , topObjects(nullptr)
    , connections(nullptr)
    , group(other.group)
    , altitude(other.altitude)
    , spotOffset(other.spotOffset)
    , spotAngle(other.spotAngle)
{
    // A copy stands on the same object; being in its list lets that object clear the link when it goes.
    if (other.bottomObject)
        other.bottomObject->addTopObject(this);
}

GKGeoObject& GKGeoObject::operator=(const GKGeoObject& other)
{
    if (this == &other)
        return *this;
    GKObject::operator=(other);
    delete marks;
    marks = nullptr;
    // Neither list may keep pointing at this object once it forgets them.
    dropTopObjects();
    leaveBottomObject();
    return *this;
}

GKGeoObject::~GKGeoObject()
{
    GKModel* owner = getModel();
    const bool isModel = static_cast<const void*>(owner) == static_cast<const void*>(this);
    if (owner && !isModel && !owner->cleanUp() && isSelectedFlag)
        owner->getGeoModel().getSelection().deselect(this);
    removeAllConnections(eDeleteObjects);
    delete connections;
    connections = nullptr;
    dropTopObjects();
    leaveBottomObject();
    delete marks;
    marks = nullptr;
}

void GKGeoObject::dropTopObjects()
{
    if (!topObjects)
        return;
    for (GKGeoObject* top : *topObjects) {
        if (top && top->bottomObject == this)
            top->bottomObject = nullptr;
    }
    delete topObjects;
    topObjects = nullptr;
}

void GKGeoObject::linkToBottom(GKGeoObject* bottom)
{
    // A damaged record may name another bottom than the one that lists this object, or a loop.
    if (bottom != bottomObject)
        leaveBottomObject();
    if (!bottom || isInBottomChain(bottom, this))
        return;
    bottom->listTopObject(this);
}

void GKGeoObject::listTopObject(GKGeoObject* top)
{
    if (!topObjects)
        topObjects = new QVector<GKGeoObject*>();
    if (!topObjects->contains(top))
        topObjects->append(top);
    top->bottomObject = this;
}

void GKGeoObject::leaveBottomObject()
{
    if (bottomObject && bottomObject->topObjects)
        bottomObject->topObjects->removeAll(this);
    bottomObject = nullptr;
}

// ---- binary record ----

void GKGeoObject::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream.storeReference(layer, GKDataStream::eReferencedObject);
    stream.storeReference(bottomObject, GKDataStream::eReferencedObject);
    if (topObjects) {
        for (GKGeoObject* top : *topObjects)
            stream.storeReference(top, GKDataStream::eOwnedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    if (connections) {
        for (GKObjectConnection* connection : *connections) {
            // A copied object takes its connections along.
            if (stream.getMode() == GKDataStream::eCopyPasteMode)
                stream.addRestrainStoreObject(connection);
            stream.storeReference(connection, GKDataStream::eOwnedObject);
        }
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    stream << qint32(labeled ? 1 : 0);
    stream << spotOffset.x << spotOffset.y << spotOffset.z;
    stream << spotAngle;
    stream.storeReference(group, GKDataStream::eReferencedObject);
    stream << altitude;
}

void GKGeoObject::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKGeoObject"));
    GKObject::restore(stream);

    // References of another kind are dropped: what the stream made for one alone goes with it.
    layer = GKReadReference<GKLayer>(stream);
    if (!layer && stream.getMode() == GKDataStream::eCopyPasteMode)
        layer = dynamic_cast<GKLayer*>(stream.getPastePlace());

    linkToBottom(GKReadReference<GKGeoObject>(stream));

    // Each reference consumes bytes, so a failed read ends both lists.
    if (GKReadReferenceList<GKGeoObject>(stream, [this, &stream](GKGeoObject* top) {
            // A damaged file could stack an object on itself, directly or further down.
            if ((top->bottomObject && top->bottomObject != this) || isInBottomChain(this, top))
                stream.discardReference(top);
            else
                listTopObject(top);
        }))
        GKReadReferenceList<GKObjectConnection>(stream, [this, &stream](GKObjectConnection* connection) {
            // Owned (the destructor deletes them): one another object took already is not taken twice.
            if (GKStrayObjects::adopt(stream, connection))
                addConnection(connection);
        });

    qint32 labeledValue = 0;
    stream >> labeledValue;
    labeled = labeledValue > 0;
    if (version > 1001) {
        stream >> spotOffset.x >> spotOffset.y >> spotOffset.z;
        stream >> spotAngle;
    }
    if (version > 1002) {
        group = GKReadReference<GKGeoObjectGroup>(stream);
    }
    if (version > 1003)
        stream >> altitude;
    else
        altitude = getAltitude();
}

bool GKGeoObject::checkForValidity(GKDataStream& stream)
{
    bool valid = GKObject::checkForValidity(stream);
    if (group && stream.isAnInvalidRestoredObject(group->getId()))
        valid = false;
    if (connections) {
        for (int i = connections->size() - 1; i >= 0; --i) {
            GKObjectConnection* connection = connections->at(i);
            GKGeoObject* connected = connection ? connection->getConnectionObject() : nullptr;
            if (connection && connected && !stream.isAnInvalidRestoredObject(connected->getId()))
                continue;
            connections->remove(i);
            // The object owns its connections (its destructor deletes them): one it drops here has no
            // other owner, and no later reference may hand it out again.
            if (connection) {
                stream.invalidateRestoredObject(connection);
                delete connection;
            }
        }
    }
    return valid;
}

void GKGeoObject::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    GKModel* owner = getModel();
    if (connections && owner) {
        for (GKObjectConnection* connection : *connections) {
            if (connection && connection->getConnectionObject())
                owner->registerInterest(connection->getConnectionObject(), this);
        }
    }
    if (!layer && owner && !dynamic_cast<GKLayer*>(this)) {
        GKLayer* active = owner->getGeoModel().getActiveLayer(true);
        if (active) {
            owner->getGeoModel().add(active, this);
            qDebug("Object <id:%i> with NULL layer moved to the Active layer.", int(getId()));
        }
    }
}

// ---- XML ----

void GKGeoObject::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    stream.storeXMLReference(QStringLiteral("layer"), layer);
    stream.storeXMLReference(QStringLiteral("bottomObject"), bottomObject);
    if (topObjects && !topObjects->isEmpty()) {
        stream.storeXML(QStringLiteral("<topObjects>"));
        for (GKGeoObject* top : *topObjects)
            stream.storeXMLReference(QStringLiteral("topObject"), top);
        stream.storeXML(QStringLiteral("</topObjects>"));
    }
    if (connections && !connections->isEmpty()) {
        stream.storeXML(QStringLiteral("<connections>"));
        for (GKObjectConnection* connection : *connections)
            stream.storeXMLReference(QStringLiteral("connection"), connection);
        stream.storeXML(QStringLiteral("</connections>"));
    }
    if (labeled) {
        // The offset is a point: written with every digit it needs to read back the same.
        stream.storeXML(QStringLiteral("<labeled offsetX='%1' offsetY='%2' angle='%3'/>")
                            .arg(GKXMLNumber(spotOffset.x), GKXMLNumber(spotOffset.y))
                            .arg(double(spotAngle)));
    }
}

void GKGeoObject::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKObject::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("layer")) {
            layer = dynamic_cast<GKLayer*>(stream.restoreXMLReference(child));
        } else if (name == QLatin1String("bottomObject")) {
            linkToBottom(dynamic_cast<GKGeoObject*>(stream.restoreXMLReference(child)));
        } else if (name == QLatin1String("topObjects")) {
            for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
                auto* top = dynamic_cast<GKGeoObject*>(stream.restoreXMLReference(item));
                if (!top || (top->bottomObject && top->bottomObject != this) || isInBottomChain(this, top))
                    continue;
                listTopObject(top);
            }
        } else if (name == QLatin1String("connections")) {
            for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
                if (auto* connection = dynamic_cast<GKObjectConnection*>(stream.restoreXMLReference(item)))
                    addConnection(connection);
            }
        } else if (name == QLatin1String("labeled")) {
            const QDomElement element = child.toElement();
            labeled = true;
            spotOffset.x = element.attribute(QStringLiteral("offsetX"), QStringLiteral("0")).toDouble();
            spotOffset.y = element.attribute(QStringLiteral("offsetY"), QStringLiteral("0")).toDouble();
            spotAngle = element.attribute(QStringLiteral("angle"), QStringLiteral("0")).toFloat();
        }
    }
}

// ---- object services ----

void GKGeoObject::increaseTick()
{
    // Already ticked further down this same walk: a damaged stack closed a loop.
    if (tickingStacks.contains(this))
        return;
    GKObject::increaseTick();
    if (!topObjects || topObjects->isEmpty())
        return;
    tickingStacks.insert(this);
    // A copy: a tick may lead an observer to restack.
    const QVector<GKGeoObject*> tops = *topObjects;
    for (GKGeoObject* top : tops) {
        if (top)
            top->increaseTick();
    }
    tickingStacks.remove(this);
}

GKObject* GKGeoObject::clone() const
{
    GKObject* copy = GKObject::clone();
    auto* geo = dynamic_cast<GKGeoObject*>(copy);
    if (!geo)
        return copy;
    geo->isSelectedFlag = false;
    geo->labeled = labeled;
    geo->spotOffset = spotOffset;
    geo->spotAngle = spotAngle;
    geo->layer = layer;
    // Stands on the same object, listed there so that the link is cleared if that object goes first.
    geo->leaveBottomObject();
    if (bottomObject)
        bottomObject->addTopObject(geo);
    // A fresh object of the type: it carries nothing and owns no connection.
    geo->dropTopObjects();
    if (geo->connections) {
        geo->removeAllConnections(eDeleteObjects);
        delete geo->connections;
        geo->connections = nullptr;
    }
    return copy;
}

void GKGeoObject::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (column->getStoreType() == GKColumn::eInternal) {
        if (GKIsColumn(column, altitudeAtt, "GKGeoObject::altitudeAtt")) {
            setAltitude(value.toDouble());
            return;
        }
        if (GKIsColumn(column, markAtt, "GKGeoObject::markAtt")) {
            setMark(value.toInt());
            setStatus(eModified);
            return;
        }
    }
    GKObject::setDataValue(column, value);
}

int GKGeoObject::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (column->getStoreType() == GKColumn::eInternal) {
        if (GKIsColumn(column, markAtt, "GKGeoObject::markAtt"))
            return getMark();
        if (GKIsColumn(column, numberOfConnectionsAtt, "GKGeoObject::numberOfConnectionsAtt"))
            return connections ? connections->size() : 0;
        if (GKIsColumn(column, layerAtt, "GKGeoObject::layerAtt"))
            return layer ? int(layer->getId()) : 0;
        if (GKIsColumn(column, groupAtt, "GKGeoObject::groupAtt"))
            return group ? int(group->getId()) : 0;
    }
    return GKObject::getDataValueInt(column, context);
}

double GKGeoObject::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0.0;
    if (column->getStoreType() == GKColumn::eInternal
        && GKIsColumn(column, altitudeAtt, "GKGeoObject::altitudeAtt"))
        return getAltitude();
    return GKObject::getDataValueDouble(column, context);
}

bool GKGeoObject::canBeModified() const
{
    if (GKObject::canBeModified())
        return true;
    if (layer)
        return layer->allowObjectsEdition() && !layer->isExternal();
    return false;
}

QString GKGeoObject::getToolTipString() const
{
    return GKObject::getToolTipString() + tr("\nAltitude: %1").arg(getAltitude());
}

// ---- drawable operations ----

void GKGeoObject::selected(bool value)
{
    isSelectedFlag = value;
}

bool GKGeoObject::isSelected() const
{
    return isSelectedFlag;
}

bool GKGeoObject::canBeGrouped() const
{
    return group == nullptr;
}

void GKGeoObject::setLayer(GKLayer* value)
{
    layer = value;
}

void GKGeoObject::translate(const GKPoint&) { }
void GKGeoObject::rotate(const GKPoint&, double) { }
void GKGeoObject::scale(const GKPoint&) { }

double GKGeoObject::getAltitude() const
{
    return altitude;
}

void GKGeoObject::setAltitude(double value)
{
    altitude = value;
}

GKBBox GKGeoObject::getBBox() const
{
    return GKBBox();
}

GKGeoObjectCutCmd* GKGeoObject::getCutCmd(const GKPoint&, const GKPoint&, bool)
{
    return nullptr;
}

GKGeoObject::GKGeoContainer GKGeoObject::doGetContainedWay(
    const GKBBox& objectBox, const GKPoints& polygon, const GKBBox& polygonBox) const
{
    if (!objectBox.i_intersects(polygonBox) && !polygonBox.i_intersects(objectBox))
        return eOutside;
    const double tolerance = 0.01;
    const GKPoint& low = objectBox.from;
    const GKPoint& high = objectBox.to;
    const bool minInside = polygon.contains2D(GKPoint(low.x, low.y, 0.0), tolerance, false);
    const bool leftTopInside = polygon.contains2D(GKPoint(low.x, high.y, 0.0), tolerance, false);
    const bool rightBottomInside = polygon.contains2D(GKPoint(high.x, low.y, 0.0), tolerance, false);
    const bool maxInside = polygon.contains2D(GKPoint(high.x, high.y, 0.0), tolerance, false);
    if (maxInside)
        return minInside && leftTopInside && rightBottomInside ? eInside : ePartiallyInside;
    if (minInside || leftTopInside || rightBottomInside)
        return ePartiallyInside;
    for (const GKPoint& vertex : polygon) {
        if (vertex.x >= low.x && vertex.x <= high.x && vertex.y >= low.y && vertex.y <= high.y)
            return ePartiallyInside;
    }
    return eOutside;
}

GKGeoObject::GKGeoContainer GKGeoObject::getContainedWay(
    const GKPoints& polygon, const GKBBox& polygonBox) const
{
    return doGetContainedWay(getBBox(), polygon, polygonBox);
}

void GKGeoObject::setSpotOffset(const GKPoint& value)
{
    spotOffset.x = value.x;
    spotOffset.y = value.y;
    spotOffset.z = value.z;
}

// ---- marks ----

void GKGeoObject::addMark(int mark)
{
    if (!marks)
        marks = new QVector<int>();
    marks->append(mark);
    increaseTick();
}

void GKGeoObject::setMark(int mark)
{
    if (mark != 0) {
        if (!marks)
            marks = new QVector<int>();
        marks->resize(1);
        (*marks)[0] = mark;
        increaseTick();
    } else if (marks) {
        marks->clear();
        increaseTick();
    }
}

void GKGeoObject::unmark()
{
    if (!marks)
        return;
    marks->clear();
    increaseTick();
}

int GKGeoObject::getMark() const
{
    return marks && !marks->isEmpty() ? marks->first() : 0;
}

int GKGeoObject::getMark(int index) const
{
    if (!marks || index < 0 || index >= marks->size())
        return 0;
    return marks->at(index);
}

int GKGeoObject::getNumberOfMarks() const
{
    return marks ? marks->size() : 0;
}

// ---- stacking ----

void GKGeoObject::addTopObject(GKGeoObject* object)
{
    if (!object || (object->bottomObject && object->bottomObject != this))
        return;
    if (!topObjects)
        topObjects = new QVector<GKGeoObject*>();
    topObjects->append(object);
    object->bottomObject = this;
}

void GKGeoObject::addTopObjectInPos(GKGeoObject* object, GKGeoObject* before)
{
    if (!object)
        return;
    object->bottomObject = this;
    if (!topObjects)
        topObjects = new QVector<GKGeoObject*>();
    const int index = before ? topObjects->indexOf(before) : -1;
    if (index >= 0)
        topObjects->insert(index, object);
    else
        topObjects->append(object);
}

bool GKGeoObject::removeTopObject(GKGeoObject* object)
{
    if (!object || !topObjects)
        return false;
    const int index = topObjects->indexOf(object);
    if (index < 0)
        return false;
    topObjects->remove(index);
    object->bottomObject = nullptr;
    return true;
}

GKGeoObject* GKGeoObject::removeTopObjectWithPos(GKGeoObject* object)
{
    if (!topObjects)
        return nullptr;
    const int index = topObjects->indexOf(object);
    if (index < 0)
        return nullptr;
    topObjects->remove(index);
    return index < topObjects->size() ? topObjects->at(index) : nullptr;
}

// ---- connections ----

QVector<GKObjectConnection*>* GKGeoObject::getConnections() const
{
    return connections;
}

void GKGeoObject::addConnection(GKObjectConnection* connection)
{
    if (!connection || (connections && connections->contains(connection)))
        return;
    if (!connections)
        connections = new QVector<GKObjectConnection*>();
    connections->append(connection);
    if (GKModel* owner = getModel())
        owner->registerInterest(connection->getConnectionObject(), this);
}

void GKGeoObject::removeConnection(GKObjectConnection* connection)
{
    if (!connection || !connections)
        return;
    const int index = connections->indexOf(connection);
    if (index < 0)
        return;
    connections->remove(index);
    if (GKModel* owner = getModel())
        owner->unregisterInterest(connection->getConnectionObject(), this);
}

void GKGeoObject::changeConnectionObject(GKGeoObject* from, GKGeoObject* to)
{
    if (!connections)
        return;
    GKModel* owner = getModel();
    for (GKObjectConnection* connection : *connections) {
        if (!connection || connection->getConnectionObject() != from)
            continue;
        connection->setConnectionObject(to);
        if (owner) {
            owner->unregisterInterest(from, this);
            owner->registerInterest(to, this);
        }
    }
}

void GKGeoObject::removeAllConnections(GKObjectDeletionBehaviour behaviour)
{
    if (!connections)
        return;
    // Emptied first: deleting a connection must not find itself still listed here.
    const QVector<GKObjectConnection*> held = *connections;
    connections->clear();
    if (behaviour == eDeleteObjects)
        qDeleteAll(held);
}

bool GKGeoObject::acceptConnection(GKGeoObject* object) const
{
    return !anyConnection(object);
}

QVector<GKObjectConnection*>* GKGeoObject::getConnections(const GKGeoObject* object) const
{
    auto* result = new QVector<GKObjectConnection*>();
    if (connections) {
        for (GKObjectConnection* connection : *connections) {
            if (connection && connection->getConnectionObject() == object)
                result->append(connection);
        }
    }
    return result;
}

bool GKGeoObject::anyConnection(const GKGeoObject* object) const
{
    if (!connections)
        return false;
    for (GKObjectConnection* connection : *connections) {
        if (connection && connection->getConnectionObject() == object)
            return true;
    }
    return false;
}

GKGeoObject::GKConnectionTypes GKGeoObject::objectConnectionType(const GKGeoObject* object) const
{
    if (!connections)
        return eConnectionTypeNone;
    int a = 0;
    int b = 0;
    for (GKObjectConnection* connection : *connections) {
        if (!connection || connection->getConnectionObject() != object)
            continue;
        const int type = int(connection->getConnectionType());
        if (type == 1) {
            ++a;
        } else {
            ++b;
            if (type != 0)
                ++a;
        }
    }
    if (a > 0 && b == 0)
        return eConnectionTypeA;
    if (a == 0 && b > 0)
        return eConnectionTypeB;
    if (a > 0 && b > 0)
        return eConnectionTypeBoth;
    return eConnectionTypeNone;
}

// ---- simulation flag ----

void GKGeoObject::setInSimulation(GKModel* model, bool value)
{
    beingSimulated.insert(model, value);
}

bool GKGeoObject::inSimulation(GKModel* model)
{
    return beingSimulated.value(model, false);
}

void GKGeoObjectInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKGeoObject::markAtt = type->addColumn(QStringLiteral("GKGeoObject::markAtt"), GKGeoObject::tr("Mark"),
        GKColumn::Int, GKColumn::eInternal, false);
    type->addBannedColumn(GKGeoObject::markAtt);
    GKGeoObject::altitudeAtt = type->addColumn(QStringLiteral("GKGeoObject::altitudeAtt"),
        GKGeoObject::tr("Altitude"), GKColumn::Double, GKColumn::eInternal, false);
    GKGeoObject::altitudeAtt->setConversion(GKColumn::eLengthConversion);
    GKGeoObject::numberOfConnectionsAtt
        = type->addColumn(QStringLiteral("GKGeoObject::numberOfConnectionsAtt"),
            GKGeoObject::tr("Number of Connections"), GKColumn::Int, GKColumn::eInternal, false);
    GKGeoObject::numberOfConnectionsAtt->setEditable(false);
    GKGeoObject::layerAtt = type->addColumn(QStringLiteral("GKGeoObject::layerAtt"), GKGeoObject::tr("Layer"),
        GKColumn::Object, GKColumn::eInternal, false);
    GKGeoObject::layerAtt->setEditable(false);
    GKGeoObject::groupAtt = type->addColumn(QStringLiteral("GKGeoObject::groupAtt"), GKGeoObject::tr("Group"),
        GKColumn::Object, GKColumn::eInternal, false);
    GKGeoObject::groupAtt->setEditable(false);
}
