#pragma once
// The iterator protocol shared by the containers' iterators.

#include "simlibs/basecontainers/RAZeziObject.h"

class BASECONTAINERS_EXPORT GITIter : public RAZeziObject
{
public:
    ~GITIter() override;

    /// Back before the first element.
    virtual void Reset() = 0;
    /// The next element, or null at the end.
    virtual RAZeziObject* Next() = 0;
    /// The element last returned by `Next`, or null.
    virtual RAZeziObject* Value() = 0;
    virtual unsigned int Size() = 0;

    void Step() { Next(); }
    bool Ended() { return Value() == nullptr; }
};
