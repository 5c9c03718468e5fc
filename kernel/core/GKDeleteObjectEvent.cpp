#include "kernel/core/GKDeleteObjectEvent.h"

GKDeleteObjectEvent::GKDeleteObjectEvent(GKObject* value) : QEvent(eventType), object(value) {}

GKDeleteObjectEvent::GKDeleteObjectEvent(const GKDeleteObjectEvent& other) : QEvent(other), object(other.object) {}

GKDeleteObjectEvent& GKDeleteObjectEvent::operator=(const GKDeleteObjectEvent& other)
{
    QEvent::operator=(other);
    object = other.object;
    return *this;
}

GKDeleteObjectEvent::~GKDeleteObjectEvent() = default;
