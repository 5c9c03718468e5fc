#pragma once
// A folder of the project tree: an ordered list of objects and sub-folders, found by internal name.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>
#include <QVector>

class GKFolderDelCmd;

class VRXKERNEL_EXPORT GKFolder : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKFolder)
public:
    GKFolder();
    ~GKFolder() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Drops contents that the stream did not restore as valid objects.
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    /// True for the drag format of one of the folder's content types.
    bool canDecode(const QMimeData* data) const override;
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    /// The object whose root folder this is, or the folder that contains this one.
    GKObject* getRoot() const { return root; }
    void setRoot(GKObject* value) { root = value; }
    const QList<GKObject*>& getContents() const { return contents; }

    bool canBeRenamed() const { return renamable; }
    void setCanBeRenamed(bool value) { renamable = value; }
    bool showOnlyContents() const { return onlyContents; }
    void setShowOnlyContents(bool value) { onlyContents = value; }
    bool deepCopyOnStoreCopy() const { return deepCopy; }
    void setDeepCopyOnStoreCopy(bool value) { deepCopy = value; }
    void setDeepCopyOnStoreCopyRecursively(bool value);
    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }

    /// The first object up the root chain that is not a folder, or null.
    GKObject* getAbsoluteRoot() const;
    /// Whether the object is a direct content.
    bool isInside(const GKObject* object) const;
    /// Depth-first search of the sub-folders by internal name.
    GKFolder* findFolder(const QString& internalName) const;
    /// The folder of that internal name below this one, else a new one appended here.
    GKFolder* createFolder(const QString& name, const QString& internalName, bool showOnlyContents);
    void append(GKObject* object);
    /// Puts the object at that position of the contents; out of range appends it.
    void insert(int index, GKObject* object);
    void remove(GKObject* object);
    /// Empties the contents with announcements; deletes nothing.
    void clear();
    /// Deletes every content, sub-folders first; no announcements.
    void deepClear();
    /// This folder's deletion followed by those of its contents, sub-folders depth first.
    void getDeepDelCmd(QVector<GKObjectDelCmd*>& commands);
    /// The model's types that the system lists as contents of this folder's internal name.
    QVector<GKType*> getContentsTypes() const;

private:
    /// The container that announcements name: the owner when this is its root folder.
    GKObject* announcedContainer();

    GKObject* root;
    QList<GKObject*> contents;
    bool renamable;
    bool onlyContents;
    bool deepCopy;
    QString internalName;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKFolderFactory(GKModel* model, GKType* type);
