#include "gui/view3d/G3DDrawer.h"

#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/scene/GKCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

G3DDrawer::G3DDrawer() = default;

G3DDrawer::~G3DDrawer()
{
    osgNode = nullptr;
}

GDrawerHit* G3DDrawer::hit(GKPoint&, GKSegment&)
{
    return nullptr;
}

double G3DDrawer::calcDistToCam(GKCamera* camera)
{
    GKGeoObject* object = getModel();
    if (!camera || !object)
        return distToCam;
    const GKBBox box = object->getBBox();
    const GKPoint& eye = camera->getPosition();
    // On each axis the nearer of the box's two faces; the maximum on a tie.
    auto nearer = [](double low, double high, double at) {
        return std::fabs(low - at) < std::fabs(high - at) ? low : high;
    };
    const GKPoint corner(nearer(box.from.x, box.to.x, eye.x), nearer(box.from.y, box.to.y, eye.y),
        nearer(box.from.z, box.to.z, eye.z));
    distToCam = std::min(eye.distance3D(box.center()), eye.distance3D(corner));
    return distToCam;
}

void G3DDrawer::createDisplayLists() { }

void* G3DDrawer::getOSGNode(bool)
{
    return nullptr;
}

namespace {
void setFour(float* target, float r, float g, float b, float a)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}
void getFour(const float* source, float* r, float* g, float* b, float* a)
{
    *r = source[0];
    *g = source[1];
    *b = source[2];
    *a = source[3];
}
} // namespace

void G3DDrawer::setAmbientColour(float r, float g, float b, float a)
{
    setFour(ambient, r, g, b, a);
}

void G3DDrawer::setDiffuseColour(float r, float g, float b, float a)
{
    setFour(diffuse, r, g, b, a);
}

void G3DDrawer::setSpecularColour(float r, float g, float b, float a)
{
    setFour(specular, r, g, b, a);
}

void G3DDrawer::getAmbientColour(float* r, float* g, float* b, float* a) const
{
    getFour(ambient, r, g, b, a);
}

void G3DDrawer::getDiffuseColour(float* r, float* g, float* b, float* a) const
{
    getFour(diffuse, r, g, b, a);
}

void G3DDrawer::getSpecularColour(float* r, float* g, float* b, float* a) const
{
    getFour(specular, r, g, b, a);
}

void G3DDrawer::materials()
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
}

void G3DDrawer::materialsDoubleFaced()
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
}
