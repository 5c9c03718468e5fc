// The part of the XML project stream that writes and reads the pieces of one object's body.
#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"

#include <QDomElement>
#include <QDomNode>

namespace {
bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}
} // namespace

void GKTextStream::storeXMLBeginObject(GKObject* object)
{
    if (!object)
        return;
    const quint32 id = documentId(object);
    objectsById.insert(id, object);
    writtenObjects.insert(id, object);
    registerType(object->getType());
    storeXML(QStringLiteral("<obj id='%1'>").arg(id));
}

void GKTextStream::storeXMLEndObject(GKObject*)
{
    storeXML(QStringLiteral("</obj>"));
}

void GKTextStream::storeXMLReference(const QString& elementName, GKObject* object)
{
    const quint32 id = documentId(object);
    if (id != 0) {
        objectsById.insert(id, object);
        registerType(object->getType());
    }
    storeXML(QStringLiteral("<%1 id='%2'/>").arg(elementName, QString::number(id)));
}

GKObject* GKTextStream::restoreXMLReference(const QDomNode& node) const
{
    if (node.isNull())
        return nullptr;
    const quint32 id = node.toElement().attribute(QStringLiteral("id"), QStringLiteral("0")).toUInt();
    return id == 0 ? nullptr : objectsById.value(id, nullptr);
}

void GKTextStream::storeXMLAttribute(GKObject* object, GKColumn* column)
{
    if (!object || !column)
        return;
    bool owned = false;
    QVariant* value = object->getDataValue(column, &owned);
    if (!value)
        return;
    const QString text = value->toString();
    if (owned)
        delete value;

    // The column's own type is listed in the metadata with its columns, so that a reader that does not know
    // the column (an inherited one whose type has no object in the document) still finds it.
    registerType(column->getType());
    // An object named by the value is listed in the catalog, as a referenced one is.
    if (column->getColumnType() == GKColumn::Object) {
        GKObject* target = object->getDataValueObject(column);
        const quint32 targetId = documentId(target);
        if (targetId != 0) {
            objectsById.insert(targetId, target);
            registerType(target->getType());
        }
    }

    const QString columnText
        = verbose ? escapeAttribute(column->getName()) : QString::number(getColumnId(column));
    // Parsers drop element text made only of white space; a character-data section keeps it.
    const QString valueText
        = !text.isEmpty() && isBlank(text) ? QStringLiteral("<![CDATA[%1]]>").arg(text) : escapeText(text);
    storeXML(QStringLiteral("<attr col='%1'>%2</attr>").arg(columnText, valueText));
}

QPair<GKColumn*, QVariant> GKTextStream::restoreXMLAttribute(const QDomNode& node) const
{
    const QPair<GKColumn*, QVariant> nothing(nullptr, QVariant());
    const QDomElement element = node.toElement();
    if (element.isNull())
        return nothing;
    const QString columnText = element.attribute(QStringLiteral("col"));
    GKColumn* column = nullptr;
    if (verbose)
        column = model ? model->getColumn(columnText) : nullptr;
    else
        column = columnsById.value(columnText.toUInt(), nullptr);
    if (!column)
        return nothing;
    const QDomNode first = element.firstChild();
    const QVariant text(first.isNull() ? QString(QLatin1String("")) : first.nodeValue());
    // Booleans are written as "true" or "false", which the row's integer conversion would read as 0.
    if (column->getColumnType() == GKColumn::Bool)
        return QPair<GKColumn*, QVariant>(column, QVariant(text.toBool()));
    return QPair<GKColumn*, QVariant>(column, text);
}
