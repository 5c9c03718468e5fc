#pragma once
// A viewpoint of the 3D view: the eye (the point object's position), the point looked at and the up vector,
// with the navigation steps the 3D view proposes and hands to undoable commands.

#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKCamera : public GKDPoint
{
public:
    enum GKCameraType { eFreeCamera = 0, eFixedCamera = 1, eVehicleCamera = 2 };

    GKCamera();
    ~GKCamera() override;

    void store(GKDataStream& stream) override;
    /// Restores the pose and initialises the camera from it: field of view 60, reset returns to it.
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    /// Null while the model holds fewer than two cameras: the last one cannot go.
    GKObjectDelCmd* getDelCmd() override;
    void translate(const GKPoint& offset) override;
    /// Only a free camera turns; the others ignore it.
    void rotate(const GKPoint& pivot, double angle) override;
    void setPosition(const GKPoint& value) override;

    /// Sets the pose and makes it the one reset returns to.
    void initPars(
        double px, double py, double pz, double cx, double cy, double cz, double ux, double uy, double uz);
    /// Applies a pose. The up vector is taken only for a vertical view: a camera never rolls.
    void setParameters(const GKPoint& position, const GKPoint& centre, const GKVector& up);
    void setCenter(const GKPoint& value);
    void setVUp(const GKVector& value);
    void setCameraType(GKCameraType value) { cameraType = value; }
    GKCameraType getCameraType() const { return cameraType; }

    /// Degrees; ignored unless strictly between 0 and 180.
    void setFieldOfView(float value);
    float getFieldOfView() const { return fieldOfView; }
    void zoomIn(float amount);
    void zoomOut(float amount);
    /// Back to the pose of the last initialisation, field of view 60.
    void reset();
    void setParallelToFloor();
    void setPerpendicularToFloor();

    const GKPoint& getCenter() const { return centre; }
    const GKVector& getVUp() const { return vUp; }
    const GKVector& getViewVector() const { return viewVector; }
    const GKVector& getLateralVector() const { return lateralVector; }
    /// Near and far clipping distances.
    float getDAnt() const { return dAnt; }
    float getDPos() const { return dPos; }
    /// The near distance for an eye at p: 1 inside the world's sphere, else 95 % of the distance to it.
    float getDAntForPos(const GKPoint& p) const;
    void recalcDAntAndDPos();
    double getDistToObjs() const { return distToObjs; }
    void setDistToObjs(double value) { distToObjs = float(value); }
    void clearDistToObjs() { distToObjs = 100000.0f; }
    /// Yaw and pitch of the view in radians; the pitch is left alone for a view with no extent at all.
    void calcRotations(double& yaw, double& pitch) const;

    // Proposed poses: each fills the three out-parameters and leaves the camera unchanged.
    void calcForwardMovement(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcBackwardsMovement(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcRightMovement(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcLeftMovement(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcUpMovement(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcDownMovement(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcLeftTurn(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcRightTurn(GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcUpTurn(GKPoint& position, GKPoint& centre, GKVector& up);
    void calcDownTurn(GKPoint& position, GKPoint& centre, GKVector& up);
    /// The mouse-look step: turns by the angle change (x elevation, y heading, radians) and steps 0.2.
    void updateFromPosAng(
        const GKVector& change, GKPoint& position, GKPoint& centre, GKVector& up, bool forward);

protected:
    void initOtherPars(
        double px, double py, double pz, double cx, double cy, double cz, double ux, double uy, double uz);
    void recalcViewVectorAndLateralVector();
    /// Makes the up vector perpendicular to the view unless it nearly is.
    void adjustVUp();
    void calcForwardAndBackwardsMovement(float step, GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcLateralMovement(float step, GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcUpAndDownMovement(float step, GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcLeftOrRightTurn(float angle, GKPoint& position, GKPoint& centre, GKVector& up) const;
    void calcUpOrDownTurn(float angle, GKPoint& position, GKPoint& centre, GKVector& up);

private:
    /// Tells the views through the geo model.
    void notify();
    /// A movement step: a tenth of the distance to the nearest object, at least 0.2.
    float movementStep() const;
    GKVector sight() const { return GKVector(getPosition(), centre); }

    GKPoint centre;
    GKVector vUp;
    GKVector viewVector;
    GKVector lateralVector;
    GKPoint initialPosition;
    GKPoint initialCentre;
    GKVector initialVUp;
    float fieldOfView = 60.0f;
    float dAnt = 1.0f;
    float dPos = 1.0f;
    GKCameraType cameraType = eFixedCamera;
    float distToObjs = 100000.0f;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKCameraFactory(GKModel* model, GKType* type);
