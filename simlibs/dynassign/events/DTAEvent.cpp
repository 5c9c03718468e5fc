#include "simlibs/dynassign/events/DTAEvent.h"

#include <QDebug>

DTAEvent::DTAEvent(double time, unsigned int priority)
    : time(time)
    , priority(static_cast<std::uint8_t>(priority))
{
}

DTAEvent::~DTAEvent() = default;

bool DTAEvent::canDelete() const
{
    return true;
}

void DTAEvent::print() const
{
    qDebug("DTAEvent %f       %p", time, static_cast<const void*>(this));
}

bool DTAEvent::operator<(const DTAEvent& other) const
{
    return time < other.time || (time == other.time && priority < other.priority);
}
