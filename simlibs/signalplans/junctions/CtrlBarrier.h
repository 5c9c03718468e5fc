#pragma once
// Small value types of actuated junctions: a barrier as a range of phase indexes, and where a
// phase of the junction stands among its rings.

#include "simlibs/signalplans/signalplans_export.h"

class SIGNALPLANS_EXPORT CtrlBarrier
{
public:
    CtrlBarrier(int first, int last) { Set(first, last); }
    void Set(int first, int last)
    {
        firstPhase = static_cast<unsigned short>(first);
        lastPhase = static_cast<unsigned short>(last);
    }
    /// The index lies in the barrier: first <= index <= last.
    bool HasIndexPhaseIncluded(int index) const { return index >= firstPhase && index <= lastPhase; }
    int GetFirst() const { return firstPhase; }
    int GetLast() const { return lastPhase; }

private:
    unsigned short firstPhase;
    unsigned short lastPhase;
};

/// A phase of the junction in its ring: ring index and position, both from 0.
class SIGNALPLANS_EXPORT LocalitzadorPhase
{
public:
    LocalitzadorPhase() = default;
    LocalitzadorPhase(int ring, int position) { Set(ring, position); }
    int GetIndexRing() const { return indexRing; }
    int GetPositionInRing() const { return positionInRing; }
    void SetIndexRing(int ring) { indexRing = static_cast<unsigned char>(ring); }
    void SetPositionInRing(int position) { positionInRing = static_cast<unsigned short>(position); }

private:
    void Set(int ring, int position)
    {
        SetIndexRing(ring);
        SetPositionInRing(position);
    }

    unsigned char indexRing = 0;
    unsigned short positionInRing = 0;
};
