#pragma once
// Detector measures of a micro run: the detection cycle and the per-step and per-interval
// measurement. The measurement comes with the statistics subsystem.

#include "microkernel/input/QKATurning.h"
#include "microkernel/yxkernel_export.h"

#include <deque>
#include <map>
#include <vector>

class YXKERNEL_EXPORT DetectorMeasuresManager
{
public:
    void Reset();
    void Init4Simulation() { }
    void ManageStationary(double /*time*/, double /*step*/) { }
    void ManageTransitory(double time, double step) { ManageStationary(time, step); }
    void SetCycle(double seconds) { cycle = seconds; }
    double GetCycle() const { return cycle; }

    double cycle = 0.0;
    int lastMeasureIndex = -1;
    double reserved = 0.0;
    int counts[3] = { 0, 0, 0 };
    double lastTime = 0.0;
    std::deque<double> times;
    std::vector<int> actuated;
    std::map<int, int> byDetector;
    /// The detectors the plug-in handed to the network build, in that order.
    std::vector<QKADetector> detectors;
};
