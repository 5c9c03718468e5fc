// The object's record in the binary project stream.
#include "kernel/core/GKObject.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKRow.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKDataStream.h"

#include <QDebug>
#include <QHash>

namespace {
// Column lists per type for the duration of a write; the project writers empty it before each.
QHash<const GKType*, QVector<GKColumn*>> columnsCache;

const QVector<GKColumn*>& storedColumns(const GKType* type)
{
    auto it = columnsCache.find(type);
    if (it == columnsCache.end())
        it = columnsCache.insert(type, type->getColumns(GKType::eSearchInSuperTypes, false));
    return it.value();
}

bool isStoredInRecord(const GKColumn* column)
{
    return column->getStoreType() == GKColumn::eExternal && column->getColumnType() != GKColumn::SegmentedAttribute
        && column->getColumnType() != GKColumn::TimeSerie;
}

// The value type a record was written with; a column that no project described has none of its own.
GKColumn::Type recordType(const GKColumn* column)
{
    return column->getFileColumnType() != GKColumn::Invalid ? column->getFileColumnType() : column->getColumnType();
}

GKObject* realObject(GKObject* object)
{
    return object == GKDataStream::lastItemMark ? nullptr : object;
}
}

void GKObject::clearColumnsCache()
{
    columnsCache.clear();
}

void GKObject::store(GKDataStream& stream)
{
    status = eSaved;
    stream << getName() << getDescription() << getExternalId();
    if (type) {
        const unsigned int version = stream.getTypeVersion(QStringLiteral("GKObject"));
        for (GKColumn* column : storedColumns(type)) {
            if (!isStoredInRecord(column))
                continue;
            if (column->getColumnType() == GKColumn::Object && version > 1002) {
                stream.storeColumn(column);
                stream.storeReference(getDataValueObject(column, GKContext::anyContext),
                                      GKDataStream::eReferencedObject);
            } else if (column->getColumnType() == GKColumn::Object && version == 1002) {
                stream.storeColumn(column);
                stream.storeId(unsigned(getDataValueInt(column, GKContext::anyContext)));
            } else {
                bool owned = false;
                QVariant* value = getDataValue(column, &owned);
                if (value) {
                    stream.storeColumn(column);
                    stream << *value;
                    if (owned)
                        delete value;
                }
            }
        }
    }
    stream.storeColumn(nullptr);
}

void GKObject::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKObject"));
    status = eSaved;
    QString text;
    stream >> text;
    if (!text.isEmpty())
        setName(text);
    text.clear();
    stream >> text;
    if (!text.isEmpty())
        setDescription(text);
    if (version > 1000) {
        text.clear();
        stream >> text;
        if (!text.isEmpty())
            setExternalId(text);
    }
    while (stream.status() == QDataStream::Ok) {
        GKColumn* column = stream.restoreColumn();
        if (!column)
            break;
        const GKColumn::Type fileType = recordType(column);
        const bool internal = column->getStoreType() == GKColumn::eInternal;
        if (fileType == GKColumn::SegmentedAttribute || fileType == GKColumn::TimeSerie) {
            // Nothing more was written for this entry.
        } else if (fileType == GKColumn::Object && version > 1002) {
            GKObject* object = realObject(stream.restoreReference());
            if (internal)
                mutateColumn(column, object);
            else
                setDataValueObject(column, object);
        } else if (fileType == GKColumn::Object && version == 1002) {
            quint32 objectId = 0;
            stream >> objectId;
            if (internal)
                mutateColumn(column, QVariant(objectId));
            else
                setDataValue(column, QVariant(uint(objectId)));
        } else {
            QVariant value;
            if (!stream.restoreVariant(value))
                break;
            if (internal)
                mutateColumn(column, value);
            else
                setDataValue(column, value);
        }
        if (fileType != column->getColumnType()
            && !(fileType == GKColumn::String && column->getColumnType() == GKColumn::Object
                 && column->getName() == QLatin1String("GKExperiment::userFunctionAtt"))) {
            qDebug("WARNING GKObject::restore unhandled column with col->getFileColumnType() != "
                   "col->getColumnType() %s",
                   column->getName().toLocal8Bit().constData());
        }
    }
}

QString GKObject::testRestore(GKDataStream& stream)
{
    QString result;
    for (int i = 0; i < 3; ++i) {
        QString text;
        stream >> text;
        result += text + QLatin1Char('\n');
    }
    while (stream.status() == QDataStream::Ok) {
        GKColumn* column = stream.restoreColumn();
        if (!column)
            break;
        result += column->getName() + QLatin1Char(' ');
        const GKColumn::Type fileType = recordType(column);
        if (fileType == GKColumn::Object) {
            GKObject* object = realObject(stream.restoreReference());
            result += object ? QString::number(object->getId()) : QStringLiteral("0");
        } else if (fileType != GKColumn::SegmentedAttribute && fileType != GKColumn::TimeSerie) {
            QVariant value;
            if (!stream.restoreVariant(value))
                break;
            result += value.toString();
        }
        result += QLatin1Char('\n');
    }
    return result;
}
