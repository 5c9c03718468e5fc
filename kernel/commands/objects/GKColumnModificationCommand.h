#pragma once
// Undoable change of one column's value on several objects; undo puts every old value back.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QPair>
#include <QVariant>

class GKColumn;
class GKObject;

class VRXKERNEL_EXPORT GKColumnModificationCommand : public GKCommand
{
public:
    GKColumnModificationCommand();
    ~GKColumnModificationCommand() override;

    virtual void setColumn(GKColumn* column);
    virtual void setValue(const QVariant& value);
    /// Adds an object to change, with its current value (null when it has none; not taken over).
    virtual void addObject(GKObject* object, QVariant* oldValue);

    void doit() override;
    void undoit() override;

    GKColumn* getColumn() const { return column; }
    const QVariant& getValue() const { return value; }
    int size() const { return objects.size(); }

private:
    struct Entry
    {
        GKObject* object;
        bool hadValue;
        QVariant oldValue;
    };
    GKColumn* column;
    QVariant value;
    QList<Entry> objects;
};
