#include "kernel/core/GKPreferencesValues.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKSystem.h"

#include <QDomElement>
#include <QDomNode>

GKPreferencesValues::GKPreferencesValues() = default;

GKPreferencesValues::~GKPreferencesValues() = default;

QString GKPreferencesValues::getValue(const QString& name) const
{
    const auto it = values.constFind(name);
    if (it != values.constEnd())
        return it.value();
    if (model)
        return GKSystem::getSystem().getPreferences().getValue(name);
    const GKPreferences* source = definition ? definition : &GKSystem::getSystem().getPreferencesDefinition();
    if (const GKPreferencesAttribute* attribute = source->getAttribute(name))
        return attribute->getDefault();
    return QString();
}

void GKPreferencesValues::setValue(const QString& name, const QString& value)
{
    values.insert(name, value);
}

void GKPreferencesValues::markPreferencesChanged()
{
    if (model)
        model->preferencesChanged();
    else if (!definition)
        GKSystem::getSystem().preferencesChanged();
    // Copies: a hook may change the lists it is called from.
    const QList<GKPlugin*> plugins = GKSystem::getSystem().getPlugins();
    for (GKPlugin* plugin : plugins)
        plugin->preferencesChanged(model);
    const QList<GKObject*> objects = interestedObjects;
    for (GKObject* object : objects)
        object->preferencesChanged();
    emit preferencesChanged(this);
}

void GKPreferencesValues::store(QString& out) const
{
    out += QStringLiteral("<preferences>\n");
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        out += QStringLiteral("<attribute name=\"%1\" value=\"%2\" />\n")
                   .arg(it.key().toHtmlEscaped(), it.value().toHtmlEscaped());
    }
    out += QStringLiteral("</preferences>\n");
}

void GKPreferencesValues::restore(const QDomNode& node)
{
    for (QDomElement child = node.firstChildElement(QStringLiteral("attribute")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("attribute"))) {
        values.insert(child.attribute(QStringLiteral("name")), child.attribute(QStringLiteral("value")));
    }
}

void GKPreferencesValues::setModel(GKModel* value)
{
    model = value;
}

void GKPreferencesValues::setDefinition(const GKPreferences* value)
{
    definition = value;
}

void GKPreferencesValues::addInterestedObject(GKObject* object)
{
    interestedObjects.append(object);
}

void GKPreferencesValues::removeInterestedObject(GKObject* object)
{
    interestedObjects.removeOne(object);
}
