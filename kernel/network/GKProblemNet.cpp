#include "kernel/network/GKProblemNet.h"

#include "kernel/commands/demand/GKProblemNetDelCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <algorithm>

VRX_DECLARE_TYPE(GKProblemNet)

GKProblemNet::GKProblemNet()
    : nbSections(0)
    , nbNodes(0)
    , nbAllNodes(0)
    , manual(false)
{
    setPenColor(QColor(255, 0, 0, 255));
}

GKProblemNet::~GKProblemNet() = default;

void GKProblemNet::addManualSection(unsigned int id)
{
    if (!manualSections.contains(id))
        manualSections.append(id);
}

void GKProblemNet::removeManualSection(unsigned int id)
{
    const int index = manualSections.indexOf(id);
    if (index >= 0)
        manualSections.remove(index);
}

void GKProblemNet::translate(const GKPoint&) { }

GKObjectDelCmd* GKProblemNet::getDelCmd()
{
    const int selectedCount = int(getNbSelPoints());
    // The outline keeps at least three points.
    if (selectedCount > 0 && selectedCount < int(nbPoints()) - 2)
        return GKObjectDelCmd::prepare(new GKPolylineDeleteVertexCmd(), this);
    return GKObjectDelCmd::prepare(new GKProblemNetDelCmd(), this);
}

// ---- membership ----

bool GKProblemNet::isNodeInside(GKNode* node)
{
    if (!manual)
        return GKPolygon::isNodeInside(node);
    if (!node)
        return false;
    for (GKTurning* turning : node->getTurnings()) {
        if (turning && turning->getOrigin() && turning->getDestination()
            && manualSections.contains(turning->getOrigin()->getId())
            && manualSections.contains(turning->getDestination()->getId()))
            return true;
    }
    return false;
}

QSet<GKGeoObject*> GKProblemNet::classifyObjects(GKObjectsClassification mode, GKLayer* layer)
{
    if (!manual)
        return GKPolygon::classifyObjects(mode, layer);
    QSet<GKGeoObject*> result;
    GKModel* owner = getModel();
    if (!owner)
        return result;
    const auto onLayer = [layer](const GKGeoObject* object) { return !layer || object->getLayer() == layer; };
    QSet<const GKSection*> listed;
    for (unsigned int id : manualSections) {
        auto* section = dynamic_cast<GKSection*>(owner->getCatalog().find(id));
        if (section && onLayer(section)) {
            listed.insert(section);
            result.insert(section);
        }
    }
    GKForEachObjectOfType(owner, QStringLiteral("GKNode"), [&](GKObject* object) {
        auto* node = dynamic_cast<GKNode*>(object);
        if (!node || !onLayer(node))
            return;
        const QVector<GKTurning*>& turnings = node->getTurnings();
        const bool joins = std::any_of(turnings.begin(), turnings.end(), [&listed](const GKTurning* turning) {
            return turning && listed.contains(turning->getOrigin())
                && listed.contains(turning->getDestination());
        });
        if (!joins)
            return;
        result.insert(node);
        for (GKTurning* turning : turnings) {
            if (turning && turning->getOrigin())
                result.insert(turning->getOrigin());
            if (turning && turning->getDestination())
                result.insert(turning->getDestination());
        }
    });
    return result;
}

void GKProblemNet::count()
{
    const QSet<GKGeoObject*> objects = classifyObjects(GKObjectsClassification(0), nullptr);
    nbSections = 0;
    nbNodes = 0;
    nbAllNodes = 0;
    for (GKGeoObject* object : objects) {
        if (dynamic_cast<GKSection*>(object)) {
            ++nbSections;
        } else if (auto* node = dynamic_cast<GKNode*>(object)) {
            ++nbAllNodes;
            if (node->getTurnings().size() > 1)
                ++nbNodes;
        }
    }
}

// ---- project stream ----

void GKProblemNet::store(GKDataStream& stream)
{
    GKPolygon::store(stream);
    stream.storeReference(getCreateRootFolder(), GKDataStream::eOwnedObject);
    stream << qint8(manual ? 1 : 0) << qint32(manualSections.size());
    for (unsigned int id : manualSections)
        stream.storeId(id);
}

void GKProblemNet::restore(GKDataStream& stream)
{
    GKPolygon::restore(stream);
    if (auto* root = GKReadReference<GKFolder>(stream))
        setRootFolder(root);
    manual = false;
    manualSections.clear();
    if (stream.getTypeVersion(QStringLiteral("GKProblemNet")) < 1001)
        return;
    qint8 flag = 0;
    qint32 size = 0;
    stream >> flag >> size;
    manual = flag > 0;
    if (!stream.checkCount(size, 4))
        return;
    manualSections.reserve(size);
    for (qint32 i = 0; i < size; ++i)
        manualSections.append(stream.restoreId(true));
}

GKObject* GKProblemNetFactory(GKModel*, GKType*)
{
    return new GKProblemNet();
}
