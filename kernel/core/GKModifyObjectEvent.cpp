#include "kernel/core/GKModifyObjectEvent.h"

GKModifyObjectEvent::GKModifyObjectEvent(GKObject* anObject, GKColumn* aColumn, const QString& aValue)
    : QEvent(eventType), object(anObject), column(aColumn), value(aValue)
{
}

GKModifyObjectEvent::GKModifyObjectEvent(const GKModifyObjectEvent& other)
    : QEvent(other), object(other.object), column(other.column), value(other.value)
{
}

GKModifyObjectEvent& GKModifyObjectEvent::operator=(const GKModifyObjectEvent& other)
{
    QEvent::operator=(other);
    object = other.object;
    column = other.column;
    value = other.value;
    return *this;
}

GKModifyObjectEvent::~GKModifyObjectEvent() = default;
