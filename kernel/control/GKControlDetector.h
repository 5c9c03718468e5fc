#pragma once
// How one detector calls or extends a phase of a control junction; kept by the phase under its detector.

#include "kernel/vrxkernel_export.h"

class GKDataStream;
class GKDetector;

class VRXKERNEL_EXPORT GKControlDetector
{
public:
    GKControlDetector();

    /// Locking, call delay and call extension; the detector is the phase's key and is not written.
    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);
    /// A copy with every field, the detector included; the caller owns it.
    GKControlDetector* clone() const;

    bool getLocking() const { return locking; }
    void setLocking(bool value) { locking = value; }
    float getCallDelay() const { return callDelay; }
    void setCallDelay(float value) { callDelay = value; }
    float getCallExtension() const { return callExtension; }
    void setCallExtension(float value) { callExtension = value; }
    const GKDetector* getDetector() const { return detector; }
    void setDetector(const GKDetector* value) { detector = value; }

private:
    bool locking;
    float callDelay;
    float callExtension;
    const GKDetector* detector;
};
