#pragma once
// The signal head at the end of one lane during a simulation: made by the simulator, never stored.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKTrafficLight : public GKGeoObject
{
public:
    /// The aspect shown; the simulator copies the signal state into it.
    enum GKTrafficLightState : int {
        eRed = 0,
        eGreen = 1,
        eAmber = 2,
        eFlashingGreen = 3,
        eFlashingRed = 4,
        eFlashingAmber = 5,
        eOff = 6
    };

    GKTrafficLight();
    ~GKTrafficLight() override;

    /// A light is not deleted by command: it lives as long as the run that made it.
    GKObjectDelCmd* getDelCmd() override;
    /// The light stands where the simulator put it.
    void translate(const GKPoint& offset) override;
    GKBBox getBBox() const override;

    GKTrafficLightState getState() const { return state; }
    void setState(GKTrafficLightState value) { state = value; }
    float getLength() const { return length; }
    void setLength(float value) { length = value; }
    int getLane() const { return lane; }
    void setLane(int value) { lane = value; }
    /// How many lights share this lane.
    int getNbTrafficLightsInLane() const { return lightsInLane; }
    void setNbTrafficLightsInLane(int value) { lightsInLane = value; }
    /// This light's number among them.
    int getNbTrafficLightInLane() const { return indexInLane; }
    void setNbTrafficLightInLane(int value) { indexInLane = value; }

private:
    GKTrafficLightState state;
    float length;
    int lane;
    int lightsInLane;
    int indexInLane;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKTrafficLightFactory(GKModel* model, GKType* type);
