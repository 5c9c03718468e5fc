#include "simlibs/signalplans/events/CtrlEventList.h"

#include <QDebug>
#include <QString>

ControlBaseEvent::~ControlBaseEvent() = default;

CtrlEventList::~CtrlEventList()
{
    events.clear();
}

ControlBaseEvent* CtrlEventList::pop_first()
{
    if (events.empty())
        return nullptr;
    ControlBaseEvent* event = *events.begin();
    events.erase(events.begin());
    return event;
}

void CtrlEventList::add(ControlBaseEvent* event)
{
    if (event)
        events.insert(event); // a multiset inserts at the end of the equal range
}

bool CtrlEventList::removeEvent(ControlBaseEvent* event)
{
    if (!event)
        return false;
    auto range = events.equal_range(event);
    for (auto it = range.first; it != range.second; ++it) {
        if (*it == event) {
            events.erase(it);
            return true;
        }
    }
    return false;
}

void CtrlEventList::deleteAll()
{
    // Taken out first: a destructor may look at the lists.
    Events doomed;
    doomed.swap(events);
    for (ControlBaseEvent* event : doomed)
        delete event;
}

void CtrlEventList::print() const
{
    for (const ControlBaseEvent* event : events)
        qDebug().noquote() << QString::asprintf(
            "%p  %f", static_cast<const void*>(event), event->GetTCambio());
}
