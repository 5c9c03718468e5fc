#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKModel.h"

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

quint32 GKTextStream::documentId(const GKObject* object) const
{
    // A new document gives the model an ordinary id, yet in the document the model is always 0: were it
    // listed under its own id, reading would create a second model inside the first.
    if (!object || static_cast<const GKObject*>(model) == object)
        return 0;
    return object->getId();
}

QString GKTextStream::escapeText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        case '\r':
            // Parsers turn a bare carriage return into a line feed.
            result += QLatin1String("&#13;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString GKTextStream::escapeAttribute(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : escapeText(text)) {
        switch (c.unicode()) {
        case '\'':
            result += QLatin1String("&apos;");
            break;
        // Attribute values are normalised on reading: white space other than blanks only survives as
        // references.
        case '\n':
            result += QLatin1String("&#10;");
            break;
        case '\t':
            result += QLatin1String("&#9;");
            break;
        default:
            result += c;
        }
    }
    return result;
}
