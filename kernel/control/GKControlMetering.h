#pragma once
// How a control plan drives one ramp metering: a plain record for an uncontrolled metering and one kind per
// metering type carrying its parameters. Owned by the plan and written inside its record.

#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

class GKDataStream;
class GKObjectDelCmd;

class VRXKERNEL_EXPORT GKControlMetering
{
public:
    enum GKControlMeteringType { eUnspecified = 0, eUncontrolled = 1, eFixed = 2, eExternal = 3 };

    GKControlMetering();
    GKControlMetering(const GKControlMetering& other) = default;
    GKControlMetering& operator=(const GKControlMetering& other) = default;
    virtual ~GKControlMetering();

    /// Metering id and control type; the kinds append their parameters.
    virtual void store(GKDataStream& stream);
    /// Reads what store writes, by the stream's version of "GKControlPlan"; ids taken in a merge are mapped.
    virtual void restore(GKDataStream& stream);
    /// A new record of the receiver's own kind with every field copied; the caller owns it.
    virtual GKControlMetering* clone() const;

    unsigned int getMetering() const { return metering; }
    void setMetering(unsigned int value) { metering = value; }
    GKControlMeteringType getControlMeteringType() const { return controlMeteringType; }
    void setControlMeteringType(GKControlMeteringType value) { controlMeteringType = value; }

private:
    unsigned int metering;
    GKControlMeteringType controlMeteringType;
};

/// Fixed green and cycle times (metering type "Green Time"), in seconds.
class VRXKERNEL_EXPORT GKControlGreenMetering : public GKControlMetering
{
public:
    GKControlGreenMetering();
    GKControlGreenMetering(const GKControlGreenMetering& other) = default;
    GKControlGreenMetering& operator=(const GKControlGreenMetering& other) = default;
    ~GKControlGreenMetering() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKControlMetering* clone() const override;
    /// A record is no model object: there is nothing to delete by command.
    virtual GKObjectDelCmd* getDelCmd();

    float getCycle() const { return cycle; }
    void setCycle(float value) { cycle = value; }
    float getMinGreen() const { return minGreen; }
    void setMinGreen(float value) { minGreen = value; }
    float getMaxGreen() const { return maxGreen; }
    void setMaxGreen(float value) { maxGreen = value; }
    float getGreen() const { return green; }
    void setGreen(float value) { green = value; }
    float getOffset() const { return offset; }
    void setOffset(float value) { offset = value; }
    float getYellowTime() const { return yellowTime; }
    void setYellowTime(float value) { yellowTime = value; }
    /// Share of the yellow time treated as red, in percent.
    int getRedPercentageInYellowTime() const { return redPercentageInYellowTime; }
    void setRedPercentageInYellowTime(int value) { redPercentageInYellowTime = value; }
    bool getFlashInGreen() const { return flashInGreen; }
    void setFlashInGreen(bool value) { flashInGreen = value; }

private:
    float cycle;
    float minGreen;
    float maxGreen;
    float green;
    float offset;
    float yellowTime;
    int redPercentageInYellowTime;
    bool flashInGreen;
};

/// A target flow in vehicles per hour (metering type "Flow").
class VRXKERNEL_EXPORT GKControlFlowMetering : public GKControlMetering
{
public:
    GKControlFlowMetering();
    GKControlFlowMetering(const GKControlFlowMetering& other) = default;
    GKControlFlowMetering& operator=(const GKControlFlowMetering& other) = default;
    ~GKControlFlowMetering() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKControlMetering* clone() const override;
    /// A record is no model object: there is nothing to delete by command.
    virtual GKObjectDelCmd* getDelCmd();

    float getMinFlow() const { return minFlow; }
    void setMinFlow(float value) { minFlow = value; }
    float getMaxFlow() const { return maxFlow; }
    void setMaxFlow(float value) { maxFlow = value; }
    float getFlow() const { return flow; }
    void setFlow(float value) { flow = value; }

private:
    float minFlow;
    float maxFlow;
    float flow;
};

/// Flow regulated on the downstream occupancy (metering type "Flow-ALINEA").
class VRXKERNEL_EXPORT GKControlFlowAlineaMetering : public GKControlFlowMetering
{
public:
    GKControlFlowAlineaMetering();
    GKControlFlowAlineaMetering(const GKControlFlowAlineaMetering& other) = default;
    GKControlFlowAlineaMetering& operator=(const GKControlFlowAlineaMetering& other) = default;
    ~GKControlFlowAlineaMetering() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKControlMetering* clone() const override;
    GKObjectDelCmd* getDelCmd() override;

    float getKrRegulatorParameter() const { return krRegulatorParameter; }
    void setKrRegulatorParameter(float value) { krRegulatorParameter = value; }
    float getDesiredDownstreamOccupancy() const { return desiredDownstreamOccupancy; }
    void setDesiredDownstreamOccupancy(float value) { desiredDownstreamOccupancy = value; }
    const GKTimeDuration& getCalculationInterval() const { return calculationInterval; }
    void setCalculationInterval(const GKTimeDuration& value) { calculationInterval = value; }

private:
    float krRegulatorParameter;
    float desiredDownstreamOccupancy;
    GKTimeDuration calculationInterval;
};

/// A random delay per vehicle, mean and standard deviation in seconds (metering type "Delay").
class VRXKERNEL_EXPORT GKControlDelayMetering : public GKControlMetering
{
public:
    GKControlDelayMetering();
    GKControlDelayMetering(const GKControlDelayMetering& other) = default;
    GKControlDelayMetering& operator=(const GKControlDelayMetering& other) = default;
    ~GKControlDelayMetering() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKControlMetering* clone() const override;
    /// A record is no model object: there is nothing to delete by command.
    virtual GKObjectDelCmd* getDelCmd();

    float getMean() const { return mean; }
    void setMean(float value) { mean = value; }
    float getDeviation() const { return deviation; }
    void setDeviation(float value) { deviation = value; }

private:
    float mean;
    float deviation;
};
