#include "kernel/network/GKCentroid.h"

#include "kernel/commands/network/GKCentroidDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

VRX_DECLARE_TYPE(GKCentroid)

GKColumn* GKCentroid::centroidConfigurationAttr = nullptr;
GKColumn* GKCentroid::centroidTypeAttr = nullptr;
GKColumn* GKCentroid::centroidConsiderPercentagesAttr = nullptr;

namespace {
const char* const configurationName = "GKCentroid::centroidConfigurationAttr";
const char* const typeName = "GKCentroid::centroidTypeAttr";
const char* const considerName = "GKCentroid::centroidConsiderPercentagesAttr";

/// The centroid-type code of f from-connections and t to-connections.
GKCentroid::GKCentroidTypes typeOf(int from, int to)
{
    if (from > 0)
        return to > 0 ? GKCentroid::eFromTo : GKCentroid::eFrom;
    return to > 0 ? GKCentroid::eTo : GKCentroid::eNotConnected;
}

/// Clears the flag on every way out of a read.
class RestoringGuard
{
public:
    explicit RestoringGuard(bool& flag)
        : flag(flag)
    {
        flag = true;
    }
    ~RestoringGuard() { flag = false; }

private:
    bool& flag;
};
} // namespace

GKCentroid::GKCentroid()
    : automaticPosition(true)
    , considerPercentages(eNoPercentages)
    , active(true)
    , inMatrix(true)
    , useBestEntrance(false)
    , showConnections(true)
    , configuration(nullptr)
    , restoring(false)
{
}

GKCentroid::~GKCentroid()
{
    // The model must not keep telling a deleted centroid about the objects it was connected to.
    GKModel* owner = getModel();
    if (QVector<GKObjectConnection*>* list = getConnections(); owner && list) {
        for (GKObjectConnection* connection : *list) {
            if (connection)
                owner->unregisterInterest(connection->getConnectionObject(), this);
        }
    }
}

// ---- position ----

GKPoint GKCentroid::getPosition() const
{
    return automaticPosition ? points.center() : manualPosition;
}

void GKCentroid::setManualPosition(const GKPoint& point)
{
    automaticPosition = false;
    manualPosition = point;
}

void GKCentroid::setFromPosition(const GKPoint& point)
{
    if (points.size() > 2) {
        translate(point - points.center());
    } else {
        GKPoints collapsed;
        for (int i = 0; i < 3; ++i)
            collapsed.append(point);
        setPoints(collapsed);
    }
    automaticPosition = true;
}

void GKCentroid::translate(const GKPoint& offset)
{
    GKPolygon::translate(offset);
    if (!automaticPosition)
        manualPosition += offset;
}

void GKCentroid::rotate(const GKPoint& centre, double angle)
{
    GKPolygon::rotate(centre, angle);
    if (!automaticPosition)
        manualPosition.rotate2DThis(centre, angle);
}

void GKCentroid::setPositionByConnections()
{
    QVector<GKObjectConnection*>* list = getConnections();
    if (!list)
        return;
    for (GKObjectConnection* connection : *list) {
        auto* centroidConnection = dynamic_cast<GKCenConnection*>(connection);
        if (!centroidConnection)
            continue;
        GKGeoObject* object = centroidConnection->getConnectionObject();
        if (auto* section = dynamic_cast<GKSection*>(object)) {
            if (section->nbPoints() == 0)
                continue;
            setFromPosition(centroidConnection->getConnectionType() == GKObjectConnection::eFrom
                    ? section->getPoint(section->nbPoints() - 1)
                    : section->getPoint(0));
        } else if (auto* node = dynamic_cast<GKNode*>(object)) {
            const GKPoints outline = node->getPolygon();
            if (!outline.isEmpty())
                setFromPosition(outline.first());
        }
    }
}

// ---- centroid kind ----

bool GKCentroid::isOrigin() const
{
    const GKCentroidTypes type = getCentroidType();
    return type == eTo || type == eFromTo;
}

bool GKCentroid::isDestination() const
{
    const GKCentroidTypes type = getCentroidType();
    return type == eFrom || type == eFromTo;
}

void GKCentroid::setConsPercentages(GKCentroidPercentages value)
{
    considerPercentages = value;
    increaseTick();
}

bool GKCentroid::isLessThan(const GKCentroid* other) const
{
    return other && getId() < other->getId();
}

// ---- connections ----

void GKCentroid::connectionsChanged()
{
    if (!restoring && getConnections())
        recalculatePercentages();
}

void GKCentroid::addConnection(GKObjectConnection* connection)
{
    GKPolygon::addConnection(connection);
    connectionsChanged();
}

void GKCentroid::removeConnection(GKObjectConnection* connection)
{
    GKPolygon::removeConnection(connection);
    connectionsChanged();
}

void GKCentroid::changeConnectionType(
    GKCenConnection* connection, GKObjectConnection::GKObjectConnectionType type)
{
    if (!connection)
        return;
    connection->setConnectionType(type);
    connectionsChanged();
}

void GKCentroid::removeAllConnections(GKObjectDeletionBehaviour behaviour)
{
    GKPolygon::removeAllConnections(behaviour);
}

GKCentroid::GKCentroidTypes GKCentroid::getCentroidType() const
{
    int from = 0;
    int to = 0;
    if (QVector<GKObjectConnection*>* list = getConnections()) {
        for (GKObjectConnection* connection : *list) {
            if (!dynamic_cast<GKCenConnection*>(connection))
                continue;
            if (connection->getConnectionType() == GKObjectConnection::eFrom)
                ++from;
            else
                ++to;
        }
    }
    return typeOf(from, to);
}

void GKCentroid::recalculatePercentages()
{
    if (!getConnections())
        return;
    if (considerPercentages == eNoPercentages || considerPercentages == eOriginPercentages
        || considerPercentages == eSamePercentages)
        recalculatePercentagesDestination();
    if (considerPercentages == eNoPercentages || considerPercentages == eDestinationPercentages
        || considerPercentages == eSamePercentages)
        recalculatePercentagesOrigin();
}

void GKCentroid::recalculatePercentagesDestination()
{
    spreadPercentages(GKObjectConnection::eFrom);
}

void GKCentroid::recalculatePercentagesOrigin()
{
    spreadPercentages(GKObjectConnection::eTo);
}

void GKCentroid::spreadPercentages(GKObjectConnection::GKObjectConnectionType type)
{
    QVector<GKObjectConnection*>* list = getConnections();
    if (!list)
        return;
    QVector<GKCenConnection*> side;
    for (GKObjectConnection* connection : *list) {
        auto* centroidConnection = dynamic_cast<GKCenConnection*>(connection);
        if (centroidConnection && centroidConnection->getConnectionType() == type)
            side.append(centroidConnection);
    }
    if (side.isEmpty())
        return;
    // Kept in single precision: three connections get 33.333332 each, whose sum is not exactly 100.
    const float share = 100.0f / float(side.size());
    for (GKCenConnection* connection : side)
        connection->setPercentage(share);
}

int GKCentroid::getNumberConnectionsFrom() const
{
    int count = 0;
    if (QVector<GKObjectConnection*>* list = getConnections()) {
        for (GKObjectConnection* connection : *list)
            count += connection && connection->getConnectionType() != GKObjectConnection::eTo ? 1 : 0;
    }
    return count;
}

int GKCentroid::getNumberConnectionsTo() const
{
    int count = 0;
    if (QVector<GKObjectConnection*>* list = getConnections()) {
        for (GKObjectConnection* connection : *list)
            count += connection && connection->getConnectionType() != GKObjectConnection::eFrom ? 1 : 0;
    }
    return count;
}

GKCentroid::GKCentroidTypes GKCentroid::objectConnectionType(const GKGeoObject* object) const
{
    int from = 0;
    int to = 0;
    if (QVector<GKObjectConnection*>* list = getConnections()) {
        for (GKObjectConnection* connection : *list) {
            if (!dynamic_cast<GKCenConnection*>(connection) || connection->getConnectionObject() != object)
                continue;
            if (connection->getConnectionType() == GKObjectConnection::eFrom)
                ++from;
            else
                ++to;
        }
    }
    return typeOf(from, to);
}

bool GKCentroid::hasTheSameConnections(const GKCentroid* other, bool subset) const
{
    if (!other)
        return false;
    QVector<GKObjectConnection*>* mine = getConnections();
    QVector<GKObjectConnection*>* theirs = other->getConnections();
    if (!mine && !theirs)
        return true;
    if (!mine || !theirs)
        return false;
    if (!subset && mine->size() != theirs->size())
        return false;
    for (GKObjectConnection* connection : *mine) {
        auto* own = dynamic_cast<GKCenConnection*>(connection);
        if (!own)
            continue;
        bool found = false;
        for (GKObjectConnection* candidate : *theirs) {
            auto* match = dynamic_cast<GKCenConnection*>(candidate);
            if (match && *match == *own) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

void GKCentroid::changeConnectionsToAnotherObject(
    GKGeoObject* from, GKGeoObject* to, GKObjectConnection::GKObjectConnectionType type)
{
    QVector<GKObjectConnection*>* list = getConnections();
    if (!list)
        return;
    bool moved = false;
    bool stillOnFrom = false;
    for (GKObjectConnection* connection : *list) {
        if (dynamic_cast<GKCenConnection*>(connection) && connection->getConnectionObject() == from
            && connection->getConnectionType() == type) {
            connection->setConnectionObject(to);
            moved = true;
        } else if (connection && connection->getConnectionObject() == from) {
            stillOnFrom = true;
        }
    }
    // The model tells the centroid of a deletion only of objects it has an interest in.
    if (GKModel* owner = getModel(); owner && moved) {
        owner->registerInterest(to, this);
        if (!stillOnFrom)
            owner->unregisterInterest(from, this);
    }
}

// ---- object rules ----

bool GKCentroid::canBeDeleted() const
{
    return GKPolygon::canBeDeleted() && (!configuration || configuration->canBeDeleted());
}

bool GKCentroid::canBeModified() const
{
    return GKPolygon::canBeModified() && (!configuration || configuration->canBeModified());
}

GKObjectDelCmd* GKCentroid::getDelCmd()
{
    auto* command = new GKCentroidDelCmd();
    command->init(this);
    return command;
}

// ---- columns ----

int GKCentroid::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, centroidTypeAttr, typeName))
            return getCentroidType();
        if (GKIsColumn(column, centroidConsiderPercentagesAttr, considerName))
            return considerPercentages;
        if (GKIsColumn(column, centroidConfigurationAttr, configurationName))
            return configuration ? int(configuration->getId()) : -1;
    }
    return GKPolygon::getDataValueInt(column, context);
}

void GKCentroid::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsInternalColumn(column) && GKIsColumn(column, centroidConsiderPercentagesAttr, considerName)) {
        considerPercentages = GKCentroidPercentages(value.toInt());
        increaseTick();
        setStatus(eModified);
        return;
    }
    GKPolygon::setDataValue(column, value);
}

// ---- project stream ----

void GKCentroid::store(GKDataStream& stream)
{
    GKPolygon::store(stream);
    stream << qint32(considerPercentages) << qint8(active ? 1 : 0) << qint8(inMatrix ? 1 : 0)
           << qint8(useBestEntrance ? 1 : 0);
    stream.storeReference(configuration, GKDataStream::eReferencedObject);
    stream << qint8(showConnections ? 1 : 0);
}

void GKCentroid::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKCentroid"));
    qint32 consider = 0;
    qint8 same = 0;
    qint8 storedActive = 0;
    qint8 storedInMatrix = 0;
    qint8 storedBestEntrance = 0;
    {
        RestoringGuard guard(restoring);
        if (version < 1004) {
            GKGeoObject::restore(stream);
            GKPoint point;
            stream.restoreGeometry(this, point);
            setFromPosition(point);
        } else {
            GKPolygon::restore(stream);
            const GKPoint centre = points.center();
            for (GKPoint& point : points)
                point = centre;
        }
        stream >> consider;
        if (version < 1003)
            stream >> same;
        stream >> storedActive >> storedInMatrix;
        if (version > 1000)
            stream >> storedBestEntrance;
        configuration = GKReadReference<GKCentroidConfiguration>(stream);
        considerPercentages = version < 1003 && same ? eSamePercentages : GKCentroidPercentages(consider);
    }
    active = storedActive != 0;
    inMatrix = storedInMatrix != 0;
    useBestEntrance = storedBestEntrance != 0;
    if (stream.getMode() == GKDataStream::eCopyPasteMode && configuration)
        configuration->addCentroid(this);
    if (version > 1001) {
        qint8 show = 1;
        stream >> show;
        showConnections = show > 0;
    }
}

bool GKCentroid::checkForValidity(GKDataStream& stream)
{
    if (!configuration || !stream.isAnInvalidRestoredObject(configuration))
        return false;
    return GKPolygon::checkForValidity(stream);
}

void GKCentroid::postRestore(GKDataStream& stream)
{
    GKPolygon::postRestore(stream);
    if (!configuration && getModel()) {
        if (GKCentroidConfiguration* active = getModel()->getActiveCentroidConfiguration(true))
            active->addCentroid(this);
    }
}

// ---- XML ----

void GKCentroid::storeXML(GKTextStream& stream)
{
    GKPolygon::storeXML(stream);
    stream.storeXMLReference(QStringLiteral("configuration"), configuration);
    stream.storeXML(
        QStringLiteral("<consider_percentages>%1</consider_percentages>").arg(int(considerPercentages)));
    if (active)
        stream.storeXML(QStringLiteral("<active/>"));
    if (inMatrix)
        stream.storeXML(QStringLiteral("<inMatrix/>"));
    if (useBestEntrance)
        stream.storeXML(QStringLiteral("<useBestEntrance/>"));
}

void GKCentroid::restoreXML(GKTextStream& stream, QDomNode& node)
{
    {
        // The connections come back with the percentages they were written with.
        RestoringGuard guard(restoring);
        GKPolygon::restoreXML(stream, node);
    }
    active = false;
    inMatrix = false;
    useBestEntrance = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.nodeName();
        if (tag == QLatin1String("configuration"))
            configuration = dynamic_cast<GKCentroidConfiguration*>(stream.restoreXMLReference(child));
        else if (tag == QLatin1String("consider_percentages"))
            considerPercentages = GKCentroidPercentages(child.firstChild().nodeValue().toInt());
        else if (tag == QLatin1String("active"))
            active = true;
        else if (tag == QLatin1String("inMatrix"))
            inMatrix = true;
        else if (tag == QLatin1String("useBestEntrance"))
            useBestEntrance = true;
    }
}

// ---- type ----

GKObject* GKCentroidFactory(GKModel*, GKType*)
{
    return new GKCentroid();
}

void GKCentroidInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKCentroid::centroidConfigurationAttr = type->addColumn(QLatin1String(configurationName),
        GKCentroid::tr("Centroid Configuration"), GKColumn::Object, GKColumn::eInternal, false);
    GKCentroid::centroidConfigurationAttr->setObjectType(
        model ? model->getType(QStringLiteral("GKCentroidConfiguration")) : nullptr);
    GKCentroid::centroidConfigurationAttr->setEditable(false);

    GKCentroid::centroidTypeAttr = type->addColumn(
        QLatin1String(typeName), GKCentroid::tr("Centroid Type"), GKColumn::Enum, GKColumn::eInternal, false);
    static const char* const types[]
        = { QT_TR_NOOP("From"), QT_TR_NOOP("To"), QT_TR_NOOP("From and To"), QT_TR_NOOP("Not connected") };
    for (int i = 0; i < 4; ++i)
        GKCentroid::centroidTypeAttr->setEnumString(i, GKCentroid::tr(types[i]));
    GKCentroid::centroidTypeAttr->setEditable(false);

    GKCentroid::centroidConsiderPercentagesAttr = type->addColumn(QLatin1String(considerName),
        GKCentroid::tr("Consider Percentages"), GKColumn::Enum, GKColumn::eInternal, false);
    static const char* const considers[] = { QT_TR_NOOP("No"), QT_TR_NOOP("Origin"),
        QT_TR_NOOP("Destination"), QT_TR_NOOP("Both"), QT_TR_NOOP("Same") };
    for (int i = 0; i < 5; ++i)
        GKCentroid::centroidConsiderPercentagesAttr->setEnumString(i, GKCentroid::tr(considers[i]));
    GKCentroid::centroidConsiderPercentagesAttr->setEditable(true);

    GKColumn* generated = type->addColumn(QStringLiteral("GKCentroid::generatedFromCentroidAtt"),
        GKCentroid::tr("Generated from Centroid"), GKColumn::Object, GKColumn::eExternal, false);
    generated->setObjectType(type);
    generated->setEditable(false);
}
