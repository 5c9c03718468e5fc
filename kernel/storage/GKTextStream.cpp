#include "kernel/storage/GKTextStream.h"

#include <QDomElement>
#include <QDomNode>

namespace {
void setUp(GKTextStream& stream)
{
    stream.setCodec("UTF-16");
    // A byte-order mark lets a machine of either byte order read the document back.
    stream.setGenerateByteOrderMark(true);
}
} // namespace

GKTextStream::GKTextStream()
{
    setUp(*this);
}

GKTextStream::GKTextStream(QIODevice* device)
    : QTextStream(device)
{
    setUp(*this);
}

void GKTextStream::storeXML(const QString& text)
{
    textBuffer += text;
    textBuffer += QLatin1Char('\n');
}

GKObject* GKTextStream::restoreXMLReference(const QDomNode& node) const
{
    if (node.isNull())
        return nullptr;
    const quint32 id = node.toElement().attribute(QStringLiteral("id"), QStringLiteral("0")).toUInt();
    return id == 0 ? nullptr : objectsById.value(id, nullptr);
}

unsigned int GKTextStream::getTypeId(GKType* type)
{
    return registerType(type);
}

unsigned int GKTextStream::getColumnId(GKColumn* column)
{
    return registerColumn(column);
}

unsigned int GKTextStream::registerType(GKType* type)
{
    if (!type)
        return 0;
    const auto known = typeIds.constFind(type);
    if (known != typeIds.constEnd())
        return known.value();
    const quint32 id = quint32(nextId++);
    typeIds.insert(type, id);
    typesById.insert(id, type);
    return id;
}

unsigned int GKTextStream::registerColumn(GKColumn* column)
{
    if (!column)
        return 0;
    const auto known = columnIds.constFind(column);
    if (known != columnIds.constEnd())
        return known.value();
    const quint32 id = quint32(nextId++);
    columnIds.insert(column, id);
    columnsById.insert(id, column);
    return id;
}

void GKTextStream::generateXML() {}
void GKTextStream::readXML(QDomDocument&) {}
void GKTextStream::storeXMLBeginObject(GKObject*) {}
void GKTextStream::storeXMLEndObject(GKObject*) {}
void GKTextStream::storeXMLAttribute(GKObject*, GKColumn*) {}
QPair<GKColumn*, QVariant> GKTextStream::restoreXMLAttribute(const QDomNode&) const
{
    return qMakePair(static_cast<GKColumn*>(nullptr), QVariant());
}
void GKTextStream::generateObjects() {}
void GKTextStream::generatePlugins() {}
void GKTextStream::generatePreferences() {}
void GKTextStream::generateMeta() {}
void GKTextStream::generateCatalog() {}
void GKTextStream::decodeMeta(const QDomNode&) {}
void GKTextStream::decodeCatalog(const QDomNode&) {}
void GKTextStream::decodeObjects(const QDomNode&) {}
void GKTextStream::decodePlugins(const QDomNode&) {}
void GKTextStream::decodePreferences(const QDomNode&) {}
