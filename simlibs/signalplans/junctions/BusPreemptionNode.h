#pragma once
// A junction's public-transport priority (least form: the operations the junction controls call;
// no junction gets one until bus pre-emption is built, so the junctions hold null).

#include "simlibs/signalplans/signalplans_export.h"

class ControlNode;

class SIGNALPLANS_EXPORT BusPreemptionNode
{
public:
    virtual ~BusPreemptionNode() = default;

    virtual void ResetDetection() = 0;
    virtual void FinishPriorityRequestbyMaxOUT(double time) = 0;
    virtual void Detection(double time, double step, ControlNode* node) = 0;
    virtual bool HihaNewPriorityRequest(double time) = 0;
    virtual bool IsFinishPriorityRequest(double time) = 0;
    virtual int GetIndexDWellPhaseofPriorityRequest(int ring) const = 0;
    virtual double GetMinDwellGreenTimeofPriorityRequest() const = 0;
    virtual double GetMaxDwellGreenTimeofPriorityRequest() const = 0;
    virtual int GetTypeofPriorityRequest() const = 0;
    virtual void Copy(const BusPreemptionNode& source, int nbRings) = 0;
};
