#include "simlibs/dynassign/events/DTAEventList.h"

#include <QDebug>

#include <limits>

DTAEventList::~DTAEventList()
{
    clear();
}

void DTAEventList::add(DTAEvent* event)
{
    // std::multiset inserts after the equal keys already present.
    events.insert(event);
    event->setScheduled(true);
    if (!firstEvent || *event < *firstEvent)
        firstEvent = event;
}

bool DTAEventList::removeEvent(DTAEvent* event)
{
    const auto range = events.equal_range(event);
    for (auto it = range.first; it != range.second; ++it) {
        if (*it != event)
            continue;
        events.erase(it);
        event->setScheduled(false);
        if (event == firstEvent)
            firstEvent = events.empty() ? nullptr : *events.begin();
        return true;
    }
    return false;
}

double DTAEventList::getNextTimeEvent() const
{
    return firstEvent ? firstEvent->getTime() : std::numeric_limits<double>::max();
}

DTAEvent* DTAEventList::pop_first()
{
    if (events.empty())
        return nullptr;
    DTAEvent* event = *events.begin();
    events.erase(events.begin());
    event->setScheduled(false);
    firstEvent = events.empty() ? nullptr : *events.begin();
    return event;
}

void DTAEventList::clear()
{
    for (DTAEvent* event : events) {
        if (event->canDelete())
            delete event;
        else
            event->setScheduled(false);
    }
    events.clear();
    firstEvent = nullptr;
}

void DTAEventList::printFirst(int count) const
{
    qDebug("%s %d %s", QByteArray(31, '+').constData(), size(), QByteArray(29, '+').constData());
    int printed = 0;
    for (const DTAEvent* event : events) {
        if (count >= 0 && printed++ >= count)
            break;
        event->print();
    }
    qDebug("%s", QByteArray(60, '+').constData());
}

void DTAEventList::print() const
{
    printFirst(-1);
}

void DTAEventList::print10() const
{
    printFirst(10);
}
