// The object's part of the XML project stream.
// Joins the build (replacing the interim bodies at the end of GKObject.cpp) once the XML stream
// writes and reads attribute values.
#include "kernel/core/GKObject.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>
#include <QPair>

namespace {
bool isStoredInRecord(const GKColumn* column)
{
    return column->getStoreType() == GKColumn::eExternal
        && column->getColumnType() != GKColumn::SegmentedAttribute
        && column->getColumnType() != GKColumn::TimeSerie;
}
} // namespace

void GKObject::storeXML(GKTextStream& stream)
{
    status = eSaved;
    if (rootFolder)
        stream.storeXMLReference(QStringLiteral("folder"), rootFolder);
    if (!type)
        return;
    QVector<GKColumn*> columns;
    for (GKColumn* column : type->getColumns(GKType::eSearchInSuperTypes, false)) {
        if (isStoredInRecord(column))
            columns.append(column);
    }
    if (columns.isEmpty())
        return;
    stream.storeXML(QStringLiteral("<attrs>"));
    for (GKColumn* column : columns)
        stream.storeXMLAttribute(this, column);
    stream.storeXML(QStringLiteral("</attrs>"));
}

void GKObject::restoreXML(GKTextStream& stream, QDomNode& node)
{
    status = eSaved;
    const QDomNode attributes = node.namedItem(QStringLiteral("attrs"));
    for (QDomNode child = attributes.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QPair<GKColumn*, QVariant> value = stream.restoreXMLAttribute(child);
        if (value.first)
            setDataValue(value.first, value.second);
    }
}
