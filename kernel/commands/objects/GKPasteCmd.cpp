#include "kernel/commands/objects/GKPasteCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"

#include <QSet>

GKPasteCmd::GKPasteCmd()
{
    setName(tr("Paste"));
}

GKPasteCmd::~GKPasteCmd()
{
    if (isDone())
        return;
    // Connections belong to the object that holds them and go with it.
    const QSet<GKObject*> pasted(objects.begin(), objects.end());
    QSet<GKObject*> heldByOthers;
    for (GKObject* object : objects) {
        auto* geo = dynamic_cast<GKGeoObject*>(object);
        if (!geo || !geo->getConnections())
            continue;
        for (GKObjectConnection* connection : *geo->getConnections()) {
            if (pasted.contains(connection))
                heldByOthers.insert(connection);
        }
    }
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (!heldByOthers.contains(objects.at(i)))
            delete objects.at(i);
    }
}

void GKPasteCmd::setData(const QVector<GKObject*>& value)
{
    objects.clear();
    QSet<GKObject*> seen;
    for (GKObject* object : value) {
        // One object listed twice would be taken out, and deleted, twice.
        if (object && !seen.contains(object)) {
            seen.insert(object);
            objects.append(object);
        }
    }
    places.clear();
    if (!getModel() && !objects.isEmpty())
        setModel(objects.first()->getModel());
}

void GKPasteCmd::undoit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    const QSet<GKObject*> pasted(objects.begin(), objects.end());
    GKGeoModel& geoModel = model->getGeoModel();
    places.clear();
    for (int i = objects.size() - 1; i >= 0; --i) {
        Place place;
        place.object = objects.at(i);
        if (auto* geo = dynamic_cast<GKGeoObject*>(place.object)) {
            if (geo->isSelected())
                geoModel.getSelection().deselectMultiple(geo);
            // A bottom object that was pasted too leaves with this one: the stack stays as it is.
            GKGeoObject* bottom = geo->getBottomObject();
            if (bottom && !pasted.contains(bottom) && bottom->removeTopObject(geo))
                place.bottom = bottom;
            place.layer = geo->getLayer();
            if (place.layer)
                geoModel.remove(place.layer, geo);
        }
        place.folders = place.object->getParentFolders();
        for (GKFolder* folder : place.folders)
            folder->remove(place.object);
        place.inCatalog = model->getCatalog().remove(place.object);
        places.append(place);
    }
    geoModel.getSelection().endSelectMultiple();
}

void GKPasteCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    const QSet<GKObject*> pasted(objects.begin(), objects.end());
    GKGeoModel& geoModel = model->getGeoModel();
    // Put back in paste order: the reverse of the order in which undo took them out.
    for (int i = places.size() - 1; i >= 0; --i) {
        const Place& place = places.at(i);
        if (place.inCatalog)
            model->getCatalog().add(place.object);
        for (GKFolder* folder : place.folders)
            folder->append(place.object);
        auto* geo = dynamic_cast<GKGeoObject*>(place.object);
        if (!geo)
            continue;
        if (place.bottom)
            place.bottom->addTopObject(geo);
        // An object stacked on a pasted one comes back into the layer with it.
        const bool onPasted = geo->getBottomObject() && pasted.contains(geo->getBottomObject());
        if (place.layer && !onPasted && !place.layer->contains(geo))
            geoModel.add(place.layer, geo);
    }
    places.clear();
}
