#pragma once
// Posted to the main window to set an attribute from a text through a command in the GUI thread.

#include "kernel/vrxkernel_export.h"

#include <QEvent>
#include <QString>

class GKColumn;
class GKObject;

class VRXKERNEL_EXPORT GKModifyObjectEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = QEvent::Type(1202);

    GKModifyObjectEvent(GKObject* object, GKColumn* column, const QString& value);
    GKModifyObjectEvent(const GKModifyObjectEvent& other);
    GKModifyObjectEvent& operator=(const GKModifyObjectEvent& other);
    ~GKModifyObjectEvent() override;

    GKObject* getObject() const { return object; }
    GKColumn* getColumn() const { return column; }
    const QString& getValue() const { return value; }

private:
    GKObject* object;
    GKColumn* column;
    QString value;
};
