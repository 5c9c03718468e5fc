#include "kernel/core/GKSelection.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"

namespace {
// Every entry of the list went in through selectMultiple as a geo object.
GKGeoObject* asGeo(GKObject* object)
{
    return static_cast<GKGeoObject*>(object);
}
} // namespace

GKSelection::GKSelection() : model(nullptr) {}

GKSelection::GKSelection(const GKSelection& other) : QObject(), model(other.model), objects(other.objects) {}

GKSelection& GKSelection::operator=(const GKSelection& other)
{
    model = other.model;
    objects = other.objects;
    return *this;
}

GKSelection::~GKSelection() = default;

bool GKSelection::matches(const GKObject* object, GKType* type, MatchMode mode) const
{
    GKType* objectType = object->getType();
    if (mode == eTypeAndSubtypes)
        return objectType && objectType->inherits(type);
    return objectType == type;
}

unsigned int GKSelection::size() const
{
    return static_cast<unsigned int>(objects.size());
}

unsigned int GKSelection::size(GKType* type, MatchMode mode) const
{
    unsigned int count = 0;
    for (const GKObject* object : objects) {
        if (matches(object, type, mode))
            ++count;
    }
    return count;
}

bool GKSelection::atLeast(unsigned int count, GKType* type, MatchMode mode) const
{
    if (count == 0)
        return true;
    unsigned int found = 0;
    for (const GKObject* object : objects) {
        if (matches(object, type, mode) && ++found >= count)
            return true;
    }
    return false;
}

bool GKSelection::anySelected(GKType* type, MatchMode mode) const
{
    return atLeast(1, type, mode);
}

GKGeoObject* GKSelection::getAny(GKType* type, MatchMode mode) const
{
    for (GKObject* object : objects) {
        if (matches(object, type, mode))
            return asGeo(object);
    }
    return nullptr;
}

bool GKSelection::isSelected(GKGeoObject* object) const
{
    return object && objects.contains(object);
}

bool GKSelection::canBeCutted() const
{
    for (const GKObject* object : objects) {
        if (!object->canBeDeleted() || !object->allowClipboardOperations())
            return false;
    }
    return true;
}

bool GKSelection::canBeCopied() const
{
    for (const GKObject* object : objects) {
        if (!object->allowClipboardOperations())
            return false;
    }
    return true;
}

bool GKSelection::canBeDeleted() const
{
    for (const GKObject* object : objects) {
        if (!object->canBeDeleted())
            return false;
    }
    return true;
}

bool GKSelection::canBeModified() const
{
    for (const GKObject* object : objects) {
        if (!object->canBeModified())
            return false;
    }
    return true;
}

GKType* GKSelection::getSelectionType(bool turningsFirst, bool* hasTurnings) const
{
    bool turnings = false;
    if (hasTurnings)
        *hasTurnings = false;
    if (objects.isEmpty())
        return nullptr;
    const QString turningType = QStringLiteral("GKTurning");
    if (turningsFirst) {
        for (const GKObject* object : objects) {
            if (object->isA(turningType)) {
                turnings = true;
                break;
            }
        }
        if (hasTurnings)
            *hasTurnings = turnings;
    }
    GKModel* owner = model ? model : objects.first()->getModel();
    GKType* current = turnings ? (owner ? owner->getType(turningType) : nullptr) : objects.first()->getType();
    for (const GKObject* object : objects) {
        if (!current)
            break;
        // Nodes are left out when the selection holds turnings.
        if (!turnings || !object->isA(QStringLiteral("GKNode")))
            current = GKType::getCommonSuperType(current, object->getType());
    }
    return current;
}

void GKSelection::selectMultiple(GKGeoObject* object)
{
    if (!object || object->isSelected() || object->getGroup())
        return;
    GKGeoObject* bottom = object->getBottomObject();
    if (bottom && bottom->getGroup())
        return;
    object->selected(true);
    objects.append(object);
}

void GKSelection::deselectMultiple(GKGeoObject* object)
{
    if (!object || !object->isSelected())
        return;
    object->selected(false);
    objects.removeOne(object);
}

void GKSelection::endSelectMultiple()
{
    emit selectionChanged(model);
}

void GKSelection::select(GKGeoObject* object)
{
    selectMultiple(object);
    emit selectionChanged(model);
}

void GKSelection::deselect(GKGeoObject* object)
{
    deselectMultiple(object);
    emit selectionChanged(model);
}

void GKSelection::deselectAll()
{
    if (objects.isEmpty())
        return;
    for (GKObject* object : objects)
        asGeo(object)->selected(false);
    objects.clear();
    emit selectionChanged(model);
}

void GKSelection::clear()
{
    objects.clear();
}

void GKSelection::remove()
{
    removeObject(false);
}

void GKSelection::cut()
{
    removeObject(true);
}

void GKSelection::removeObject(bool onlyClipboard)
{
    const QList<GKObject*> chosen = objects;
    auto* deletion = new GKObjectDelMultipleCmd();
    for (GKObject* object : chosen) {
        if (onlyClipboard && !object->allowClipboardOperations())
            continue;
        GKObjectDelCmd* command = object->getDelCmd();
        if (!command)
            continue;
        const int before = deletion->size();
        deletion->add(command);
        if (deletion->size() == before)
            delete command;
    }
    for (GKObject* object : objects)
        asGeo(object)->selected(false);
    objects.clear();
    emit selectionChanged(model);
    if (deletion->size() > 0 && model)
        delete model->getCommander().addCommand(deletion);
    else
        delete deletion;
}
