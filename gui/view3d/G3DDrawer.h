#pragma once
// Base of the 3D drawers: draws one geo object in the 3D view, with a material, a visibility flag, a level
// of detail and its last distance to the camera.

#include "gui/drawers2d/GDrawer.h"
#include "gui/vrxgui_export.h"

class G3DDrawContext;
class GKCamera;
class GKPoint;
class GKSegment;

class VRXGUI_EXPORT G3DDrawer : public GDrawer
{
public:
    G3DDrawer();
    ~G3DDrawer() override;

    /// Draws the object, or loads its name and draws it in a picking pass.
    virtual void draw(G3DDrawContext& context) = 0;
    /// A hit of the drawer's own after a pick chose it; null lets the view make a plain one.
    virtual GDrawerHit* hit(GKPoint& point, GKSegment& ray);
    /// Rebuilds the geometry when the object's tick moved on.
    virtual void updateGeometry(GView* view) = 0;
    /// The smaller of the distances from the camera to the box's centre and to its nearest corner.
    virtual double calcDistToCam(GKCamera* camera);
    virtual void createDisplayLists();
    /// No drawer keeps a scene-graph node: always null.
    virtual void* getOSGNode(bool rebuild);

    void setAmbientColour(float r, float g, float b, float a);
    void setDiffuseColour(float r, float g, float b, float a);
    void setSpecularColour(float r, float g, float b, float a);
    float* getAmbientColour() { return ambient; }
    float* getDiffuseColour() { return diffuse; }
    float* getSpecularColour() { return specular; }
    void getAmbientColour(float* r, float* g, float* b, float* a) const;
    void getDiffuseColour(float* r, float* g, float* b, float* a) const;
    void getSpecularColour(float* r, float* g, float* b, float* a) const;
    /// The material on the front faces.
    void materials();
    void materialsDoubleFaced();

    void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }
    void setLOD(unsigned int value) { lod = value; }
    unsigned int getLOD() const { return lod; }
    double getDistToCam() const { return distToCam; }

protected:
    void* osgNode = nullptr;

private:
    float ambient[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    float diffuse[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    float specular[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    bool visible = true;
    unsigned int lod = 0;
    double distToCam = 0.0;
};
