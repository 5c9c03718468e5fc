#pragma once
// A named page of preference definitions: attributes and sub-groups, owned.

#include "kernel/core/GKPreferencesAttribute.h"
#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QVector>

class QDomNode;

/// Where the preferences editor shows a group.
enum class GKPreferencesEditorPlace : qint32 {
    OwnEntry = 0,  // the group has its own entry in the editor's list of pages
    InParent = 2   // the group's fields are shown inside its parent group's page
};

class VRXKERNEL_EXPORT GKPreferencesGroup
{
public:
    GKPreferencesGroup();
    /// Deletes the group's attributes and sub-groups.
    ~GKPreferencesGroup();

    const QString& getName() const { return name; }
    void setName(const QString& name);
    const QString& getExternalName() const { return externalName; }
    void setExternalName(const QString& externalName);

    /// Lower values sort first.
    unsigned int getPriority() const { return priority; }
    void setPriority(unsigned int priority);

    bool isModelScope() const { return modelScope; }
    bool isSystemScope() const { return systemScope; }
    /// Note the order: system first, then model.
    void setScope(bool system, bool model);

    const QVector<GKPreferencesGroup*>& getGroups() const { return groups; }
    /// Appends and takes ownership; no test for duplicates.
    void addGroup(GKPreferencesGroup* group);
    const QVector<GKPreferencesAttribute*>& getAttributes() const { return attributes; }
    /// Appends and takes ownership; no test for duplicates.
    void addAttribute(GKPreferencesAttribute* attribute);
    GKPreferencesAttribute* addNewAttribute();

    /// The first direct sub-group with that name.
    GKPreferencesGroup* getGroup(const QString& name) const;
    /// Own attributes first, then each sub-group depth first.
    GKPreferencesAttribute* getAttribute(const QString& name) const;

    /// Removes from the direct sub-groups or the first sub-group holding it; not deleted.
    bool takeGroup(GKPreferencesGroup* group);
    /// Takes a group out of a list of groups or out of any group below them, without deleting it.
    static bool takeGroupFrom(QVector<GKPreferencesGroup*>& groups, GKPreferencesGroup* group);
    bool removeGroup(GKPreferencesGroup* group);
    /// Removes from the group's own attributes only; not deleted.
    bool takeAttribute(GKPreferencesAttribute* attribute);
    bool removeAttribute(GKPreferencesAttribute* attribute);

    GKPreferencesEditorPlace getEditorPlace() const { return editorPlace; }
    void setEditorPlace(GKPreferencesEditorPlace place);

    void addDisableCondition(GKPreferencesAttribute* attribute, const QString& value);
    const QVector<GKPreferencesDisableCondition>& getDisableConditions() const { return disableConditions; }

    /// Sub-groups by ascending priority, stable, recursively; attributes keep their order.
    void sort();

    void store(QString& out) const;
    void restore(const QDomNode& element);

private:
    GKPreferencesGroup(const GKPreferencesGroup&) = delete;
    GKPreferencesGroup& operator=(const GKPreferencesGroup&) = delete;

    QString name;
    QString externalName;
    unsigned int priority = 100;
    bool modelScope = true;
    bool systemScope = true;
    QVector<GKPreferencesGroup*> groups;
    QVector<GKPreferencesAttribute*> attributes;
    GKPreferencesEditorPlace editorPlace = GKPreferencesEditorPlace::OwnEntry;
    QVector<GKPreferencesDisableCondition> disableConditions;
};
