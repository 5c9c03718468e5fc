#pragma once
// The control library's random stream: the shared generator on its own seed, with the library's
// own truncated normal.

#include "simlibs/signalplans/signalplans_export.h"

class SIGNALPLANS_EXPORT CtrlSeed
{
public:
    explicit CtrlSeed(int seed);

    /// A uniform number in (0, 1].
    double URand();
    /// A normal draw kept within mean ± 2 deviations; it always draws a pair, also at deviation 0.
    /// A negative deviation (an empty band) gives the mean without drawing.
    double Normal(double mean, double deviation);

    int GetState() const { return z; }
    int GetInitialSeed() const { return initialSeed; }

private:
    int z;
    int initialSeed;
};

/// The shared random source the control's initialisation makes from the run's seed; null before
/// the first initialisation and after a reset.
SIGNALPLANS_EXPORT CtrlSeed* CtrlRandomSource();
