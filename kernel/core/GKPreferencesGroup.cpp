#include "kernel/core/GKPreferencesGroup.h"

#include <QDomElement>
#include <QDomNode>

#include <algorithm>

GKPreferencesGroup::GKPreferencesGroup() = default;

GKPreferencesGroup::~GKPreferencesGroup()
{
    qDeleteAll(attributes);
    qDeleteAll(groups);
}

void GKPreferencesGroup::setName(const QString& value)
{
    name = value;
}

void GKPreferencesGroup::setExternalName(const QString& value)
{
    externalName = value;
}

void GKPreferencesGroup::setPriority(unsigned int value)
{
    priority = value;
}

void GKPreferencesGroup::setScope(bool system, bool model)
{
    systemScope = system;
    modelScope = model;
}

void GKPreferencesGroup::addGroup(GKPreferencesGroup* group)
{
    if (group)
        groups.append(group);
}

void GKPreferencesGroup::addAttribute(GKPreferencesAttribute* attribute)
{
    if (attribute)
        attributes.append(attribute);
}

GKPreferencesAttribute* GKPreferencesGroup::addNewAttribute()
{
    auto* attribute = new GKPreferencesAttribute();
    attributes.append(attribute);
    return attribute;
}

GKPreferencesGroup* GKPreferencesGroup::getGroup(const QString& groupName) const
{
    for (GKPreferencesGroup* group : groups) {
        if (group->getName() == groupName)
            return group;
    }
    return nullptr;
}

GKPreferencesAttribute* GKPreferencesGroup::getAttribute(const QString& attributeName) const
{
    for (GKPreferencesAttribute* attribute : attributes) {
        if (attribute->getName() == attributeName)
            return attribute;
    }
    for (GKPreferencesGroup* group : groups) {
        if (GKPreferencesAttribute* attribute = group->getAttribute(attributeName))
            return attribute;
    }
    return nullptr;
}

bool GKPreferencesGroup::takeGroupFrom(QVector<GKPreferencesGroup*>& groups, GKPreferencesGroup* group)
{
    if (!group)
        return false;
    const int index = groups.indexOf(group);
    if (index >= 0) {
        groups.remove(index);
        return true;
    }
    for (GKPreferencesGroup* sub : groups) {
        if (sub->takeGroup(group))
            return true;
    }
    return false;
}

bool GKPreferencesGroup::takeGroup(GKPreferencesGroup* group)
{
    return takeGroupFrom(groups, group);
}

bool GKPreferencesGroup::removeGroup(GKPreferencesGroup* group)
{
    if (!takeGroup(group))
        return false;
    delete group;
    return true;
}

bool GKPreferencesGroup::takeAttribute(GKPreferencesAttribute* attribute)
{
    if (!attribute)
        return false;
    const int index = attributes.indexOf(attribute);
    if (index < 0)
        return false;
    attributes.remove(index);
    return true;
}

bool GKPreferencesGroup::removeAttribute(GKPreferencesAttribute* attribute)
{
    if (!takeAttribute(attribute))
        return false;
    delete attribute;
    return true;
}

void GKPreferencesGroup::setEditorPlace(GKPreferencesEditorPlace place)
{
    editorPlace = place;
}

void GKPreferencesGroup::addDisableCondition(GKPreferencesAttribute* attribute, const QString& value)
{
    disableConditions.append(GKPreferencesDisableCondition(attribute, value));
}

void GKPreferencesGroup::sort()
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const GKPreferencesGroup* a, const GKPreferencesGroup* b) {
                         return a->getPriority() < b->getPriority();
                     });
    for (GKPreferencesGroup* group : groups)
        group->sort();
}

void GKPreferencesGroup::store(QString& out) const
{
    out += QStringLiteral("<group name=\"%1\" extname=\"%2\" priority=\"%3\">\n")
               .arg(name, externalName, QString::number(priority));
    for (const GKPreferencesAttribute* attribute : attributes)
        attribute->store(out);
    for (const GKPreferencesGroup* group : groups)
        group->store(out);
    out += QStringLiteral("</group>\n");
}

void GKPreferencesGroup::restore(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    name = element.attribute(QStringLiteral("name"));
    if (element.hasAttribute(QStringLiteral("priority"))) {
        bool ok = false;
        const unsigned int value = element.attribute(QStringLiteral("priority")).toUInt(&ok);
        priority = ok ? value : 0;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("group")) {
            GKPreferencesGroup* group = getGroup(child.attribute(QStringLiteral("name")));
            if (!group) {
                group = new GKPreferencesGroup();
                groups.append(group);
            }
            group->restore(child);
        } else if (child.tagName() == QLatin1String("attribute")) {
            GKPreferencesAttribute* attribute = getAttribute(child.attribute(QStringLiteral("name")));
            if (!attribute)
                attribute = addNewAttribute();
            attribute->restore(child);
        }
    }
}
