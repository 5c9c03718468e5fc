#include "kernel/core/GKFolder.h"

#include "kernel/commands/objects/GKFolderDelCmd.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>
#include <QMimeData>
#include <QSet>

VRX_DECLARE_TYPE(GKFolder)

GKFolder::GKFolder() : root(nullptr), renamable(false), onlyContents(false), deepCopy(false) {}

GKFolder::~GKFolder() = default;

GKObject* GKFolder::getAbsoluteRoot() const
{
    // A damaged project may link folders in a ring: such a chain has no absolute root.
    QSet<const GKFolder*> visited{this};
    GKObject* current = root;
    while (auto* folder = dynamic_cast<GKFolder*>(current)) {
        if (visited.contains(folder))
            return nullptr;
        visited.insert(folder);
        current = folder->getRoot();
    }
    return current;
}

bool GKFolder::isInside(const GKObject* object) const
{
    return contents.contains(const_cast<GKObject*>(object));
}

namespace {
GKFolder* findFolderIn(const GKFolder* folder, const QString& name, QSet<const GKFolder*>& visited)
{
    visited.insert(folder);
    for (GKObject* content : folder->getContents()) {
        auto* sub = dynamic_cast<GKFolder*>(content);
        if (!sub)
            continue;
        if (sub->getInternalName() == name)
            return sub;
        if (visited.contains(sub))
            continue;
        if (GKFolder* found = findFolderIn(sub, name, visited))
            return found;
    }
    return nullptr;
}

// Every folder below the given one, at any depth, each once, depth first in contents order.
void collectSubFolders(const GKFolder* folder, QVector<GKFolder*>& result, QSet<const GKFolder*>& visited)
{
    visited.insert(folder);
    for (GKObject* content : folder->getContents()) {
        auto* sub = dynamic_cast<GKFolder*>(content);
        if (!sub || visited.contains(sub))
            continue;
        result.append(sub);
        collectSubFolders(sub, result, visited);
    }
}

const QString dragFormat = QStringLiteral("application/vemora-rx model %1");
}

GKFolder* GKFolder::findFolder(const QString& name) const
{
    QSet<const GKFolder*> visited;
    return findFolderIn(this, name, visited);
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

void GKFolder::insert(int index, GKObject* object)
{
    if (!object)
        return;
    if (index < 0 || index >= contents.size()) {
        append(object);
        return;
    }
    contents.insert(index, object);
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
    // Sub-folders are emptied first; an object held by several folders is deleted once.
    QVector<GKFolder*> folders{this};
    QSet<const GKFolder*> visited;
    collectSubFolders(this, folders, visited);
    QVector<GKObject*> doomed;
    QSet<GKObject*> seen;
    for (GKFolder* folder : folders) {
        for (GKObject* object : folder->contents) {
            if (object && object != this && !seen.contains(object)) {
                seen.insert(object);
                doomed.append(object);
            }
        }
    }
    for (GKFolder* folder : folders)
        folder->contents.clear();
    for (GKObject* object : doomed)
        delete object;
}

void GKFolder::setDeepCopyOnStoreCopyRecursively(bool value)
{
    deepCopy = value;
    QVector<GKFolder*> folders;
    QSet<const GKFolder*> visited;
    collectSubFolders(this, folders, visited);
    for (GKFolder* folder : folders)
        folder->deepCopy = value;
}

GKObjectDelCmd* GKFolder::getDelCmd()
{
    auto* command = new GKFolderDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

namespace {
void addDeepDelCmds(GKFolder* folder, QVector<GKObjectDelCmd*>& commands, QSet<const GKFolder*>& visited)
{
    visited.insert(folder);
    if (GKObjectDelCmd* own = folder->getDelCmd())
        commands.append(own);
    for (GKObject* content : folder->getContents()) {
        if (auto* sub = dynamic_cast<GKFolder*>(content)) {
            if (!visited.contains(sub))
                addDeepDelCmds(sub, commands, visited);
        } else if (content) {
            if (GKObjectDelCmd* command = content->getDelCmd())
                commands.append(command);
        }
    }
}
}

void GKFolder::getDeepDelCmd(QVector<GKObjectDelCmd*>& commands)
{
    QSet<const GKFolder*> visited;
    addDeepDelCmds(this, commands, visited);
}

QVector<GKType*> GKFolder::getContentsTypes() const
{
    QVector<GKType*> result;
    GKModel* model = getModel();
    if (!model)
        return result;
    for (const QString& name : GKSystem::getSystem().getFolderContentTypes(internalName)) {
        if (GKType* type = model->getType(name))
            result.append(type);
    }
    return result;
}

bool GKFolder::canDecode(const QMimeData* data) const
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    for (GKType* type : getContentsTypes()) {
        if (formats.contains(dragFormat.arg(type->getName())))
            return true;
    }
    return false;
}

void GKFolder::postRestore(GKDataStream&)
{
    setName(tr("%1").arg(getName()));
}

bool GKFolder::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKObject::checkForValidity(stream);
    // A damaged record may name as root an object the read then removes: the folder must not keep it.
    // Compared by address alone: such a root may already be gone.
    if (root) {
        const QMap<unsigned int, GKObject*> invalid = stream.getInvalidateRestoredObjects();
        for (const GKObject* removed : invalid) {
            if (removed == root)
                root = nullptr;
        }
    }
    QList<GKObject*> kept;
    for (GKObject* object : contents) {
        if (stream.isAnInvalidRestoredObject(object))
            kept.append(object);
    }
    contents = kept;
    return valid;
}

// ---- binary record ----

void GKFolder::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << internalName << qint32(renamable ? 1 : 0) << qint32(onlyContents ? 1 : 0);
    GKObject* storedRoot = dynamic_cast<GKModel*>(root) ? nullptr : root;
    stream.storeReference(storedRoot, GKDataStream::eReferencedObject);
    const bool copyContents = stream.getMode() == GKDataStream::eCopyPasteMode && deepCopy;
    for (GKObject* object : contents) {
        if (copyContents)
            stream.addRestrainStoreObject(object);
        stream.storeReference(object, GKDataStream::eOwnedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
}

void GKFolder::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKFolder"));
    GKObject::restore(stream);
    qint32 flag = 0;
    stream >> internalName;
    stream >> flag;
    renamable = flag > 0;
    flag = 0;
    stream >> flag;
    onlyContents = flag > 0;

    auto readRoot = [this, &stream]() {
        GKObject* read = stream.restoreReference();
        if (read == GKDataStream::lastItemMark)
            read = nullptr;
        if (!read && stream.getMode() == GKDataStream::eMergeMode && stream.getModel())
            read = stream.getModel()->getRootFolder();
        root = read == this ? nullptr : read;
    };

    if (version > 1001)
        readRoot();
    if (version <= 1003) {
        GKReadReferenceList<GKObject>(stream, [this](GKObject* object) {
            if (object != this)
                append(object);
        });
    }
    if (version <= 1001)
        readRoot();
    if (version == 1000) {
        QString discarded;
        stream >> discarded;
    } else if (version == 1001 || version == 1002) {
        QString discarded;
        do {
            discarded.clear();
            stream >> discarded;
        } while (!discarded.isEmpty() && stream.status() == QDataStream::Ok);
    }
}

// ---- XML record ----

void GKFolder::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<internalName>%1</internalName>").arg(internalName.toHtmlEscaped()));
    if (renamable)
        stream.storeXML(QStringLiteral("<canBeRenamed/>"));
    if (onlyContents)
        stream.storeXML(QStringLiteral("<showOnlyContents/>"));
    stream.storeXMLReference(QStringLiteral("root"), dynamic_cast<GKModel*>(root) ? nullptr : root);
    if (!contents.isEmpty()) {
        stream.storeXML(QStringLiteral("<contents>"));
        for (GKObject* object : contents)
            stream.storeXMLReference(QStringLiteral("obj"), object);
        stream.storeXML(QStringLiteral("</contents>"));
    }
}

void GKFolder::restoreXML(GKTextStream& stream, QDomNode& node)
{
    renamable = false;
    onlyContents = false;
    deepCopy = false;
    GKObject::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.nodeName();
        if (tag == QLatin1String("internalName")) {
            internalName = child.firstChild().nodeValue();
        } else if (tag == QLatin1String("canBeRenamed")) {
            renamable = true;
        } else if (tag == QLatin1String("showOnlyContents")) {
            onlyContents = true;
        } else if (tag == QLatin1String("root")) {
            GKObject* owner = stream.restoreXMLReference(child);
            if (!owner)
                owner = stream.getModel() ? stream.getModel() : getModel();
            if (auto* folder = dynamic_cast<GKFolder*>(owner)) {
                // A folder holds sub-folders through its contents, never as its own root folder.
                if (folder != this)
                    root = folder;
            } else if (owner) {
                owner->setRootFolder(this);
            }
        } else if (tag == QLatin1String("contents")) {
            for (QDomNode entry = child.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
                GKObject* object = stream.restoreXMLReference(entry);
                if (object && object != this)
                    append(object);
            }
        }
    }
}

GKObject* GKFolderFactory(GKModel*, GKType*)
{
    return new GKFolder();
}

