#include "kernel/core/GKObjectSetDataValue.h"

#include "kernel/commands/objects/GKColumnModificationCommand.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"

#include <QCoreApplication>
#include <QDebug>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("GKObjectSetDataValue", text);
}
}

QVariant GKColumnValueFromText(const GKColumn* column, const QString& text)
{
    if (!column)
        return QVariant(text);
    bool ok = false;
    switch (column->getColumnType()) {
    case GKColumn::Bool: {
        const QString lower = text.toLower();
        if (lower == QLatin1String("yes") || lower == tr("Yes").toLower() || lower == QLatin1String("true")
            || lower == tr("True").toLower())
            return QVariant(true);
        return QVariant(text.toInt() != 0);
    }
    case GKColumn::Enum: {
        const int integer = text.toInt(&ok);
        if (ok)
            return QVariant(integer);
        const double real = text.toDouble(&ok);
        if (ok)
            return QVariant(real);
        return QVariant(text);
    }
    case GKColumn::Double: {
        const double real = text.toDouble(&ok);
        return ok ? QVariant(real) : QVariant();
    }
    case GKColumn::Object:
        return QVariant(text.toUInt());
    default:
        if (column->hasNumericValues())
            return QVariant(text.toInt());
        return QVariant(text);
    }
}

bool GKObjectsSetDataValue(QList<GKObject*>& objects, GKColumn* column, const QString& value)
{
    GKModel* model = column && column->getType() ? column->getType()->getModel() : nullptr;
    if (objects.isEmpty() || !model) {
        qDebug("Error: invalid parameters");
        return false;
    }
    GKCommand* command = column->getModificationCommand();
    auto* modification = dynamic_cast<GKColumnModificationCommand*>(command);
    if (!modification) {
        delete command;
        qDebug("Error: invalid modification command for column '%s'", column->getName().toLocal8Bit().constData());
        return false;
    }
    modification->setColumn(column);
    modification->setValue(GKColumnValueFromText(column, value));
    for (GKObject* object : objects) {
        if (!object)
            continue;
        bool owned = false;
        QVariant* old = object->getDataValue(column, &owned);
        modification->addObject(object, old);
        if (owned)
            delete old;
    }
    delete model->getCommander().addCommand(modification);
    return true;
}

bool GKObjectSetDataValue(GKObject* object, GKColumn* column, const QString& value)
{
    QList<GKObject*> objects;
    if (object)
        objects.append(object);
    return GKObjectsSetDataValue(objects, column, value);
}
