#include "kernel/core/GKPreferences.h"

#include <QDomElement>
#include <QDomNode>

#include <algorithm>

GKPreferences::GKPreferences() = default;

GKPreferences::~GKPreferences()
{
    clear();
}

void GKPreferences::addGroup(GKPreferencesGroup* group, GKPreferencesGroup* parent)
{
    if (!group || getGroup(group->getName()))
        return;
    if (parent)
        parent->addGroup(group);
    else
        groups.append(group);
}

GKPreferencesGroup* GKPreferences::addNewGroup(GKPreferencesGroup* parent)
{
    auto* group = new GKPreferencesGroup();
    addGroup(group, parent);
    return group;
}

GKPreferencesGroup* GKPreferences::getGroup(const QString& name) const
{
    for (GKPreferencesGroup* group : groups) {
        if (group->getName() == name)
            return group;
    }
    for (GKPreferencesGroup* group : groups) {
        if (GKPreferencesGroup* sub = group->getGroup(name))
            return sub;
    }
    return nullptr;
}

GKPreferencesAttribute* GKPreferences::getAttribute(const QString& name) const
{
    for (GKPreferencesGroup* group : groups) {
        if (GKPreferencesAttribute* attribute = group->getAttribute(name))
            return attribute;
    }
    return nullptr;
}

bool GKPreferences::existGroup(const QString& name) const
{
    return getGroup(name) != nullptr;
}

bool GKPreferences::existAttribute(const QString& name) const
{
    return getAttribute(name) != nullptr;
}

bool GKPreferences::takeGroup(GKPreferencesGroup* group)
{
    return GKPreferencesGroup::takeGroupFrom(groups, group);
}

bool GKPreferences::removeGroup(GKPreferencesGroup* group)
{
    if (!takeGroup(group))
        return false;
    groupWidgetFactories.remove(group);
    delete group;
    return true;
}

void GKPreferences::clear()
{
    qDeleteAll(groups);
    groups.clear();
    groupWidgetFactories.clear();
}

void GKPreferences::sort()
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const GKPreferencesGroup* a, const GKPreferencesGroup* b) {
                         return a->getPriority() < b->getPriority();
                     });
    for (GKPreferencesGroup* group : groups)
        group->sort();
}

void GKPreferences::setGroupWidgetFactory(GKPreferencesGroup* group, GKPreferencesGroupWidgetFactory factory)
{
    groupWidgetFactories.insert(group, factory);
}

GKPreferencesGroupWidgetFactory GKPreferences::getGroupWidgetFactory(GKPreferencesGroup* group) const
{
    return groupWidgetFactories.value(group, nullptr);
}

void GKPreferences::store(QString& out) const
{
    out += QStringLiteral("<preferences>\n");
    for (const GKPreferencesGroup* group : groups)
        group->store(out);
    out += QStringLiteral("</preferences>\n");
}

void GKPreferences::restore(const QDomNode& node)
{
    for (QDomElement child = node.firstChildElement(QStringLiteral("group")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("group"))) {
        GKPreferencesGroup* group = getGroup(child.attribute(QStringLiteral("name")));
        if (!group) {
            group = new GKPreferencesGroup();
            groups.append(group);
        }
        group->restore(child);
    }
}
