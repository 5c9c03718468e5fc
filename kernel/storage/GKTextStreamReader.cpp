// The part of the XML project stream that reads a whole document into a model.
#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>

#include <limits>

namespace {
quint32 unsignedAttribute(const QDomElement& element, const QString& name, const QString& fallback)
{
    // Text that is not a number reads as 0.
    return element.attribute(name, fallback).toUInt();
}

// Older documents named the assignment types after their former tool.
QString currentTypeName(QString name)
{
    return name.replace(QLatin1String("ODTool"), QLatin1String("Macro"));
}

// The writer puts the catalog's texts between double quotes; one enclosing pair is removed.
QString unquoted(const QDomElement& element)
{
    const QString text = element.firstChild().nodeValue();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}
void setTexts(GKObject* object, const QString& name, const QString& externalId, const QString& description)
{
    if (!name.isEmpty())
        object->setName(name);
    if (!externalId.isEmpty())
        object->setExternalId(externalId);
    if (!description.isEmpty())
        object->setDescription(description);
}
} // namespace

void GKTextStream::readXML(QDomDocument& document)
{
    const QDomElement root = document.firstChildElement(QStringLiteral("vrx"));
    if (root.isNull() || !model) {
        setStatus(QTextStream::ReadCorruptData);
        return;
    }
    verbose = unsignedAttribute(root, QStringLiteral("verbose"), QStringLiteral("0")) != 0;
    version = unsignedAttribute(root, QStringLiteral("version"), QStringLiteral("1000"));
    model->setUID(root.attribute(QStringLiteral("uid")));

    decodeMeta(root.firstChildElement(QStringLiteral("meta")));
    decodeCatalog(root.firstChildElement(QStringLiteral("catalog")));
    decodeObjects(root.firstChildElement(QStringLiteral("objects")));
    decodePreferences(root.firstChildElement(QStringLiteral("preferences")));
    decodePlugins(root.firstChildElement(QStringLiteral("plugins")));
}

void GKTextStream::decodeMeta(const QDomNode& node)
{
    QVector<GKType*> readTypes;
    for (QDomElement element = node.firstChildElement(QStringLiteral("type")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("type"))) {
        const quint32 id = unsignedAttribute(element, QStringLiteral("id"), QStringLiteral("0"));
        const QString name = currentTypeName(element.attribute(QStringLiteral("name")));
        if (name.isEmpty()) {
            qDebug("No name for type %u in restore", id);
            continue;
        }
        GKType* type = model->getType(name);
        if (!type) {
            type = model->getTypeCreation(name);
            model->registerType(type);
            QDomNode description = element;
            type->restoreXML(*this, description);
        }
        typesById.insert(id, type);
        typeIds.insert(type, id);
        if (!readTypes.contains(type))
            readTypes.append(type);

        for (QDomElement columns = element.firstChildElement(QStringLiteral("columns")); !columns.isNull();
             columns = columns.nextSiblingElement(QStringLiteral("columns"))) {
            for (QDomElement entry = columns.firstChildElement(QStringLiteral("column")); !entry.isNull();
                 entry = entry.nextSiblingElement(QStringLiteral("column"))) {
                const quint32 columnId = unsignedAttribute(entry, QStringLiteral("id"), QStringLiteral("0"));
                const QString columnName = entry.attribute(QStringLiteral("name"));
                if (columnName.isEmpty()) {
                    qDebug("No name for column %u in restore", columnId);
                    continue;
                }
                GKColumn* column = model->getColumn(columnName);
                if (!column) {
                    column
                        = type->addColumn(columnName, QString(), GKColumn::Int, GKColumn::eExternal, false);
                    if (!column)
                        continue;
                    QDomNode description = entry;
                    column->restoreXML(*this, description);
                }
                columnsById.insert(columnId, column);
                columnIds.insert(column, columnId);
            }
        }
    }
    for (GKType* type : readTypes) {
        type->postRestore();
        for (GKColumn* column : type->getColumns(GKType::eOnlyThisType, true))
            column->postRestore();
    }
}

void GKTextStream::decodeCatalog(const QDomNode& node)
{
    for (QDomElement element = node.firstChildElement(QStringLiteral("obj")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("obj"))) {
        const quint32 id = unsignedAttribute(element, QStringLiteral("id"), QStringLiteral("0"));
        GKType* type = nullptr;
        if (verbose)
            type = model->getType(currentTypeName(element.attribute(QStringLiteral("type"))));
        else
            type = typesById.value(
                unsignedAttribute(element, QStringLiteral("type"), QStringLiteral("0")), nullptr);
        if (!type) {
            qDebug("No type in restore for object %i", int(id));
            continue;
        }
        QString name;
        QString externalId;
        QString description;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (tag == QLatin1String("name"))
                name = unquoted(child);
            else if (tag == QLatin1String("eid"))
                externalId = unquoted(child);
            else if (tag == QLatin1String("description"))
                description = unquoted(child);
        }
        // The model's own entry: its texts are the model's. Documents that listed the model under its own id
        // name it by type; that entry is the model too, not a new object.
        if (id == 0 || type->inherits(model->getType(QStringLiteral("GKModel")))) {
            setTexts(model, name, externalId, description);
            if (id != 0)
                objectsById.insert(id, model);
            continue;
        }
        // Ids are created exactly: one beyond the range of ids, or one already taken, would replace or
        // shadow another object of the catalog.
        if (id > quint32(std::numeric_limits<int>::max()) || objectsById.contains(id)
            || model->getCatalog().find(id)) {
            qDebug("Object id %u used twice or out of range in restore", id);
            continue;
        }
        GKObject* object = GKSystem::newObject(type, model, int(id), true);
        if (!object) {
            qDebug("NULL in object creation for <%s>", type->getName().toLocal8Bit().constData());
            continue;
        }
        setTexts(object, name, externalId, description);
        objectsById.insert(id, object);
        model->registerUsedId(id);
    }
}

void GKTextStream::decodeObjects(const QDomNode& node)
{
    for (QDomElement element = node.firstChildElement(QStringLiteral("obj")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("obj"))) {
        const quint32 id = unsignedAttribute(element, QStringLiteral("id"), QStringLiteral("0"));
        GKObject* object = id == 0 ? model : objectsById.value(id, nullptr);
        if (!object)
            continue;
        QDomNode body = element;
        object->restoreXML(*this, body);
        object->increaseTick();
    }
}

void GKTextStream::decodePreferences(const QDomNode& node)
{
    if (!node.isNull())
        model->getPreferences().restore(node);
}

void GKTextStream::decodePlugins(const QDomNode& node)
{
    for (QDomElement element = node.firstChildElement(QStringLiteral("plugin")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("plugin"))) {
        const QString name = element.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        if (GKPlugin* plugin = GKSystem::getSystem().getPlugin(name)) {
            QDomNode data = element;
            plugin->restore(model, data);
            continue;
        }
        // Kept for the next writing, which puts it back unchanged.
        QString text;
        QTextStream out(&text);
        element.save(out, -1);
        out.flush();
        model->setPluginData(name, text);
    }
}
