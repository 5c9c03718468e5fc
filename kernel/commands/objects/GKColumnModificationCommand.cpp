#include "kernel/commands/objects/GKColumnModificationCommand.h"

#include "kernel/core/GKObject.h"

GKColumnModificationCommand::GKColumnModificationCommand() : column(nullptr)
{
    setName(QCoreApplication::translate("GKColumnModificationCommand", "Modify Attribute"));
}

GKColumnModificationCommand::~GKColumnModificationCommand() = default;

void GKColumnModificationCommand::setColumn(GKColumn* value)
{
    column = value;
}

void GKColumnModificationCommand::setValue(const QVariant& newValue)
{
    value = newValue;
}

void GKColumnModificationCommand::addObject(GKObject* object, QVariant* oldValue)
{
    if (!object)
        return;
    objects.append({object, oldValue != nullptr, oldValue ? *oldValue : QVariant()});
}

void GKColumnModificationCommand::doit()
{
    if (!column)
        return;
    for (const Entry& entry : objects)
        entry.object->setDataValue(column, value);
}

void GKColumnModificationCommand::undoit()
{
    if (!column)
        return;
    for (const Entry& entry : objects) {
        if (entry.hadValue)
            entry.object->setDataValue(column, entry.oldValue);
        else
            entry.object->removeDataValue(column);
    }
}
