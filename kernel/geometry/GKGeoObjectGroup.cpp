#include "kernel/geometry/GKGeoObjectGroup.h"

#include "kernel/commands/shapes/GKGeoObjectGroupDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKWalkGuard.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomElement>
#include <QSet>

VRX_DECLARE_TYPE(GKGeoObjectGroup)

GKGeoObjectGroup::GKGeoObjectGroup() : walking(false) {}

GKGeoObjectGroup::GKGeoObjectGroup(const GKGeoObjectGroup& other)
    : GKGeoObject(other), objects(other.objects), walking(false)
{
}

GKGeoObjectGroup& GKGeoObjectGroup::operator=(const GKGeoObjectGroup& other)
{
    if (this != &other) {
        GKGeoObject::operator=(other);
        objects = other.objects;
    }
    return *this;
}

GKGeoObjectGroup::~GKGeoObjectGroup() = default;

// ---- members ----

bool GKGeoObjectGroup::isInside(const GKGeoObject* object) const
{
    QSet<const GKGeoObject*> seen;
    QVector<const GKGeoObject*> pending{object};
    while (!pending.isEmpty()) {
        const GKGeoObject* current = pending.takeLast();
        if (current == this)
            return true;
        if (!current || seen.contains(current))
            continue;
        seen.insert(current);
        if (auto* group = dynamic_cast<const GKGeoObjectGroup*>(current)) {
            for (const GKGeoObject* member : group->objects)
                pending.append(member);
        }
    }
    return false;
}

bool GKGeoObjectGroup::join(GKGeoObject* object)
{
    if (!object || objects.contains(object) || isInside(object))
        return false;
    objects.append(object);
    object->setGroup(this);
    increaseTick();
    return true;
}

void GKGeoObjectGroup::addObject(GKGeoObject* object)
{
    join(object);
}

void GKGeoObjectGroup::removeObject(GKGeoObject* object)
{
    const int index = objects.indexOf(object);
    if (index < 0)
        return;
    objects.remove(index);
    object->setGroup(nullptr);
    increaseTick();
}

bool GKGeoObjectGroup::contains(GKGeoObject* object) const
{
    return objects.contains(object);
}

// ---- geometry ----

GKBBox GKGeoObjectGroup::getBBox() const
{
    GKBBox box;
    GKWalkGuard walk(walking);
    if (!walk.entered)
        return box;
    for (const GKGeoObject* member : objects)
        box.expand3D(member->getBBox());
    return box;
}

double GKGeoObjectGroup::getAltitude() const
{
    GKWalkGuard walk(walking);
    if (!walk.entered || objects.isEmpty())
        return GKGeoObject::getAltitude();
    return objects.first()->getAltitude();
}

void GKGeoObjectGroup::setAltitude(double value)
{
    {
        GKWalkGuard walk(walking);
        if (!walk.entered)
            return;
        for (GKGeoObject* member : objects) {
            member->setAltitude(value);
            member->increaseTick();
        }
    }
    setStatus(eModified);
    increaseTick();
}

void GKGeoObjectGroup::translate(const GKPoint& offset)
{
    {
        GKWalkGuard walk(walking);
        if (!walk.entered)
            return;
        for (GKGeoObject* member : objects) {
            member->translate(offset);
            member->increaseTick();
        }
    }
    increaseTick();
}

void GKGeoObjectGroup::rotate(const GKPoint& centre, double angle)
{
    {
        GKWalkGuard walk(walking);
        if (!walk.entered)
            return;
        for (GKGeoObject* member : objects) {
            member->rotate(centre, angle);
            member->increaseTick();
        }
    }
    increaseTick();
}

void GKGeoObjectGroup::scale(const GKPoint& factors)
{
    {
        GKWalkGuard walk(walking);
        if (!walk.entered)
            return;
        for (GKGeoObject* member : objects) {
            member->scale(factors);
            member->increaseTick();
        }
    }
    increaseTick();
}

// ---- object overrides ----

GKObject* GKGeoObjectGroup::clone() const
{
    GKObject* copy = GKGeoObject::clone();
    if (auto* group = dynamic_cast<GKGeoObjectGroup*>(copy))
        group->objects = objects;
    return copy;
}

GKObjectDelCmd* GKGeoObjectGroup::getDelCmd()
{
    auto* command = new GKGeoObjectGroupDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

bool GKGeoObjectGroup::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKGeoObject::checkForValidity(stream);
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (!stream.isAnInvalidRestoredObject(static_cast<GKObject*>(objects.at(i))))
            objects.remove(i);
    }
    return objects.isEmpty() ? false : valid;
}

// ---- binary record ----

void GKGeoObjectGroup::store(GKDataStream& stream)
{
    GKGeoObject::store(stream);
    const bool clipboard = stream.getMode() == GKDataStream::eCopyPasteMode;
    for (GKGeoObject* member : objects) {
        if (!member)
            continue;
        if (clipboard) {
            // Members and what is stacked on them travel with the group.
            stream.addRestrainStoreObject(member);
            if (QVector<GKGeoObject*>* tops = member->getTopObjects()) {
                for (GKGeoObject* top : *tops)
                    stream.addRestrainStoreObject(top);
            }
        }
        stream.storeReference(member, GKDataStream::eReferencedObject);
        if (clipboard)
            member->store(stream);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKGeoObjectGroup::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
    const bool clipboard = stream.getMode() == GKDataStream::eCopyPasteMode;
    GKReadReferenceEntries(stream, [this, &stream, clipboard](GKObject* object) {
        if (!object)
            return;
        // A copy carries each member's record right after its reference.
        if (clipboard)
            object->restore(stream);
        auto* member = GKReferenceAs<GKGeoObject>(stream, object);
        if (!member || stream.status() != QDataStream::Ok)
            return;
        join(member);
        if (clipboard && !member->getBottomObject()) {
            if (GKModel* owner = getModel())
                owner->getGeoModel().add(getLayer(), member);
        }
    });
}

// ---- XML form ----

void GKGeoObjectGroup::storeXML(GKTextStream& stream)
{
    GKGeoObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<groupObjects>"));
    for (GKGeoObject* member : objects)
        stream.storeXMLReference(QStringLiteral("groupObject"), member);
    stream.storeXML(QStringLiteral("</groupObjects>"));
}

void GKGeoObjectGroup::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKGeoObject::restoreXML(stream, node);
    for (QDomElement element = node.firstChildElement(QStringLiteral("groupObjects")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("groupObjects"))) {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            join(dynamic_cast<GKGeoObject*>(stream.restoreXMLReference(child)));
    }
}

// ---- type binding ----

void GKGeoObjectGroupInitType(GKModel*, GKType*) {}

GKObject* GKGeoObjectGroupFactory(GKModel* model, GKType* type)
{
    // The model's own column: a static could still point into a closed model.
    if (GKColumn* groupColumn = model ? model->getColumn(QStringLiteral("GKGeoObject::groupAtt")) : nullptr)
        groupColumn->setObjectType(type);
    return new GKGeoObjectGroup();
}
