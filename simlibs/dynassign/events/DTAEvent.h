#pragma once
// Base of every scheduled action of an assignment run, ordered by time and then by priority.

#include "simlibs/dynassign/dynassign_export.h"

#include <cstdint>

class DYNASSIGN_EXPORT DTAEvent
{
public:
    DTAEvent() = default;
    DTAEvent(double time, unsigned int priority);
    DTAEvent(const DTAEvent&) = default;
    DTAEvent& operator=(const DTAEvent&) = default;
    virtual ~DTAEvent();

    /// True in the base: a list that is cleared may delete the event.
    virtual bool canDelete() const;
    virtual void resolve() = 0;
    virtual void print() const;

    double getTime() const { return time; }
    void setTime(double value) { time = value; }
    /// Only the low 8 bits are kept: 300 reads back as 44.
    int getPriority() const { return priority; }
    void setPriority(int value) { priority = static_cast<std::uint8_t>(value); }
    bool isScheduled() const { return scheduled; }
    void setScheduled(bool value) { scheduled = value; }

    bool operator<(const DTAEvent& other) const;

private:
    double time = 0.0;
    std::uint8_t priority = 0;
    bool scheduled = false;
};

/// Earlier time first, then lower priority.
struct DYNASSIGN_EXPORT eventComparisonDTA
{
    bool operator()(const DTAEvent* a, const DTAEvent* b) const { return *a < *b; }
};
