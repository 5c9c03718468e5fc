#pragma once
// The time-ordered queue of pending events a simulator engine takes its next event from.

#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/events/DTAEvent.h"

#include <set>

class DYNASSIGN_EXPORT DTAEventList
{
public:
    DTAEventList() = default;
    DTAEventList(const DTAEventList&) = delete;
    DTAEventList& operator=(const DTAEventList&) = delete;
    virtual ~DTAEventList();

    /// Events of equal time and priority keep their insertion order.
    virtual void add(DTAEvent* event);
    /// False when this very event is not in the list (its key must not have changed since add).
    virtual bool removeEvent(DTAEvent* event);

    DTAEvent* first() const { return firstEvent; }
    /// The largest finite double when the list is empty.
    double getNextTimeEvent() const;
    DTAEvent* pop_first();
    bool hasEvents() const { return !events.empty(); }
    int size() const { return static_cast<int>(events.size()); }
    const std::multiset<DTAEvent*, eventComparisonDTA>& getEventList() const { return events; }
    /// Deletes the events that allow it; the others stay alive, unscheduled.
    void clear();
    void print() const;
    void print10() const;

private:
    void printFirst(int count) const;

    std::multiset<DTAEvent*, eventComparisonDTA> events;
    DTAEvent* firstEvent = nullptr;
};
