#pragma once
// The 3D model of a give-way or stop sign on its pole, placed at a road corner facing arriving traffic.

#include "gui/vrxgui_export.h"
#include "kernel/network/GKTurning.h"

class G3DView;

class VRXGUI_EXPORT G3DSign
{
public:
    G3DSign();
    explicit G3DSign(GKTurning::GKWarningIndicator kind);

    void setTranslation(double x, double y, double z);
    /// Degrees about the vertical; the board's back then looks along that direction.
    void setZRotation(double degrees) { zRotation = degrees; }
    GKTurning::GKWarningIndicator getKind() const { return kind; }
    const double* getTranslation() const { return translation; }
    double getZRotation() const { return zRotation; }

    /// The pole, then the board of the kind (a stop board also for turn-on-red); leaves the board's face
    /// colour as the current material.
    void draw(G3DView* view) const;

private:
    void materials() const;

    GKTurning::GKWarningIndicator kind = GKTurning::eNone;
    float ambient[4] = { 0.4f, 0.4f, 0.4f, 1.0f };
    float diffuse[4] = { 0.4f, 0.4f, 0.4f, 1.0f };
    float specular[4] = { 0.3f, 0.3f, 0.3f, 1.0f };
    double translation[3] = { 0.0, 0.0, 0.0 };
    double zRotation = 0.0;
};
