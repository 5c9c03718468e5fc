#pragma once
// Events ordered by time; events of equal time leave in the order they were added.

#include "simlibs/signalplans/events/ControlBaseEvent.h"

#include <set>

struct SIGNALPLANS_EXPORT CtrlEventComparison
{
    bool operator()(const ControlBaseEvent* a, const ControlBaseEvent* b) const
    {
        return a->GetTCambio() < b->GetTCambio();
    }
};

class SIGNALPLANS_EXPORT CtrlEventList
{
public:
    CtrlEventList() = default;
    CtrlEventList(const CtrlEventList&) = delete;
    CtrlEventList& operator=(const CtrlEventList&) = delete;
    /// Empties the list without deleting the events.
    ~CtrlEventList();

    bool hasEvents() const { return !events.empty(); }
    std::size_t size() const { return events.size(); }
    /// The earliest event (of equal times, the first added), or null; it stays in the list.
    ControlBaseEvent* first() const { return events.empty() ? nullptr : *events.begin(); }
    /// Removes the earliest event and returns it (not deleted), or null.
    ControlBaseEvent* pop_first();
    /// Inserts after every event already held with the same time.
    void add(ControlBaseEvent* event);
    /// Removes this very event (not deleted); false when it is not in the list.
    bool removeEvent(ControlBaseEvent* event);
    /// Deletes every event in list order, then empties the list.
    void deleteAll();
    /// Empties the list without deleting the events.
    void clear() { events.clear(); }
    /// One debug line per event: its address and its time.
    void print() const;

    typedef std::multiset<ControlBaseEvent*, CtrlEventComparison> Events;
    const Events& getEvents() const { return events; }

private:
    Events events;
};
