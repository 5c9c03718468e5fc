#pragma once
// The 3D preference values of one model, converted once so that the 3D drawers can read them every frame.

#include "kernel/vrxkernel_export.h"

class GKModel;

class VRXKERNEL_EXPORT GK3DPreferences
{
public:
    GK3DPreferences();
    ~GK3DPreferences();

    /// Reloads every value from the model's preferences and re-applies its floors' sky and floor.
    void actValues(GKModel* model);

    bool getDrawSections() const { return drawSections; }
    bool getDrawBlocks() const { return drawBlocks; }
    bool getDrawNodes() const { return drawNodes; }
    bool getDrawYellowBoxesAsYellow() const { return drawYellowBoxesAsYellow; }
    bool getDrawCameras() const { return drawCameras; }
    bool getDrawIncidents() const { return drawIncidents; }
    bool getDrawSimpleTrafficLights() const { return drawSimpleTrafficLights; }
    bool getDrawVehiclesAsBoundingBoxes() const { return drawVehiclesAsBoundingBoxes; }
    bool getUseCameraLight() const { return useCameraLight; }
    bool getUseFog() const { return useFog; }
    /// Seconds.
    double getMeteringBarrierMovingTime() const { return meteringBarrierMovingTime; }
    double getFogDensity() const { return fogDensity; }
    /// Red, green and blue from 0 to 1, ready for the OpenGL light calls.
    const float* getAmbientLight() const { return ambientLight; }
    const float* getCameraAmbientLight() const { return cameraAmbientLight; }
    const float* getCameraDiffusseLight() const { return cameraDiffuseLight; }
    const float* getCameraSpecularLight() const { return cameraSpecularLight; }
    /// Red, green, blue and alpha from 0 to 1.
    const float* getFogColour() const { return fogColour; }

private:
    void actGeneral(GKModel* model);
    void actPerformance(GKModel* model);
    void actLight(GKModel* model);
    void actSkyAndFloor(GKModel* model);
    void actSimulation(GKModel* model);
    void actFog(GKModel* model);

    bool drawSections = true;
    bool drawBlocks = true;
    bool drawNodes = true;
    bool drawYellowBoxesAsYellow = false;
    bool drawCameras = false;
    bool drawIncidents = false;
    bool drawSimpleTrafficLights = false;
    bool drawVehiclesAsBoundingBoxes = false;
    // Four floats each (the OpenGL light calls read four); the fourth is alpha 1.
    float ambientLight[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float cameraAmbientLight[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float cameraDiffuseLight[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float cameraSpecularLight[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    bool useCameraLight = false;
    double meteringBarrierMovingTime = 0.0;
    bool useFog = false;
    double fogDensity = 0.0;
    float fogColour[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
};
