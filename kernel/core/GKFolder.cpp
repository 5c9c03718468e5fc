#include "kernel/core/GKFolder.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKFolder)

GKFolder::GKFolder() : root(nullptr), renamable(false), onlyContents(false), deepCopy(false) {}

GKFolder::~GKFolder() = default;

GKObject* GKFolder::getAbsoluteRoot() const
{
    GKObject* current = root;
    while (auto* folder = dynamic_cast<GKFolder*>(current))
        current = folder->getRoot();
    return current;
}

bool GKFolder::isInside(const GKObject* object) const
{
    return contents.contains(const_cast<GKObject*>(object));
}

GKFolder* GKFolder::findFolder(const QString& name) const
{
    for (GKObject* content : contents) {
        auto* folder = dynamic_cast<GKFolder*>(content);
        if (!folder)
            continue;
        if (folder->getInternalName() == name)
            return folder;
        if (GKFolder* found = folder->findFolder(name))
            return found;
    }
    return nullptr;
}

GKFolder* GKFolder::createFolder(const QString& name, const QString& internal, bool showOnly)
{
    if (GKFolder* found = findFolder(internal))
        return found;
    GKObject* created = GKSystem::newObject(QStringLiteral("GKFolder"), getModel(), -1, true);
    auto* folder = dynamic_cast<GKFolder*>(created);
    if (!folder) {
        delete created;
        return nullptr;
    }
    folder->setName(name.isEmpty() ? GKSystem::getSystem().getFolderExternalName(internal) : name);
    folder->setInternalName(internal);
    folder->setShowOnlyContents(showOnly);
    append(folder);
    return folder;
}

GKObject* GKFolder::announcedContainer()
{
    if (root && root->getRootFolder() == this)
        return root;
    return this;
}

void GKFolder::append(GKObject* object)
{
    if (!object)
        return;
    contents.append(object);
    if (auto* folder = dynamic_cast<GKFolder*>(object))
        folder->setRoot(this);
    if (getModel())
        getModel()->getSignalRouter().activateObjectAdded(announcedContainer(), object);
}

void GKFolder::remove(GKObject* object)
{
    const int index = contents.indexOf(object);
    if (index < 0)
        return;
    contents.removeAt(index);
    if (getModel())
        getModel()->getSignalRouter().activateObjectRemoved(announcedContainer(), object);
}

void GKFolder::clear()
{
    if (getModel()) {
        for (GKObject* object : contents)
            getModel()->getSignalRouter().activateObjectRemoved(announcedContainer(), object);
    }
    contents.clear();
}

void GKFolder::deepClear()
{
    const QList<GKObject*> all = contents;
    contents.clear();
    for (GKObject* object : all) {
        if (auto* folder = dynamic_cast<GKFolder*>(object))
            folder->deepClear();
        delete object;
    }
}

GKObject* GKFolderFactory(GKModel*, GKType*)
{
    return new GKFolder();
}

// ---- interim bodies ----
void GKFolder::store(GKDataStream& stream) { GKObject::store(stream); }
void GKFolder::restore(GKDataStream& stream) { GKObject::restore(stream); }
bool GKFolder::checkForValidity(GKDataStream& stream) { return GKObject::checkForValidity(stream); }
void GKFolder::postRestore(GKDataStream&) {}
bool GKFolder::canDecode(const QMimeData*) const { return false; }
GKObjectDelCmd* GKFolder::getDelCmd() { return nullptr; }
void GKFolder::storeXML(GKTextStream& stream) { GKObject::storeXML(stream); }
void GKFolder::restoreXML(GKTextStream& stream, QDomNode& node) { GKObject::restoreXML(stream, node); }
void GKFolder::setDeepCopyOnStoreCopyRecursively(bool value) { deepCopy = value; }
void GKFolder::getDeepDelCmd(QVector<GKObjectDelCmd*>&) {}
QVector<GKType*> GKFolder::getContentsTypes() const { return {}; }
