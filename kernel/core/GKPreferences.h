#pragma once
// The definition of preferences: a tree of groups of attributes, and the group widget factories.

#include "kernel/core/GKPreferencesGroup.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>
#include <QVector>

class QDomNode;
class QWidget;
class GKPreferencesGroupWidget;

/// Makes the widget that edits one group in place of the generated fields.
typedef GKPreferencesGroupWidget* (*GKPreferencesGroupWidgetFactory)(QWidget* parent, const char* name);

class VRXKERNEL_EXPORT GKPreferences
{
public:
    GKPreferences();
    ~GKPreferences();

    const QVector<GKPreferencesGroup*>& getGroups() const { return groups; }

    /// Takes the group unless one of that name is already found; then the caller keeps it.
    void addGroup(GKPreferencesGroup* group, GKPreferencesGroup* parent);
    /// A new group added like addGroup; returned unadded (caller's) when an unnamed group exists.
    GKPreferencesGroup* addNewGroup(GKPreferencesGroup* parent);

    /// Top-level groups, then direct sub-groups of the top-level groups; nothing deeper.
    GKPreferencesGroup* getGroup(const QString& name) const;
    /// Searched at any depth.
    GKPreferencesAttribute* getAttribute(const QString& name) const;
    bool existGroup(const QString& name) const;
    bool existAttribute(const QString& name) const;

    /// Removes the group from wherever it is in the tree; not deleted.
    bool takeGroup(GKPreferencesGroup* group);
    bool removeGroup(GKPreferencesGroup* group);
    /// Deletes every group.
    void clear();
    /// Groups by ascending priority, stable, recursively.
    void sort();

    void setGroupWidgetFactory(GKPreferencesGroup* group, GKPreferencesGroupWidgetFactory factory);
    GKPreferencesGroupWidgetFactory getGroupWidgetFactory(GKPreferencesGroup* group) const;

    void store(QString& out) const;
    void restore(const QDomNode& element);

private:
    GKPreferences(const GKPreferences&) = delete;
    GKPreferences& operator=(const GKPreferences&) = delete;

    QVector<GKPreferencesGroup*> groups;
    QMap<GKPreferencesGroup*, GKPreferencesGroupWidgetFactory> groupWidgetFactories;
};
