#include "kernel/scene/GKCamera.h"

#include "kernel/commands/view/GKCameraDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKMatrix.h"
#include "kernel/storage/GKDataStream.h"

#include <algorithm>
#include <cmath>

VRX_DECLARE_TYPE(GKCamera)

namespace {

const double pi = 3.14159265358979323846;

enum Axis { eX, eY, eZ };

void rotateBy(Axis axis, double angle, bool inverse, GKVector& a, GKVector& b)
{
    GKMatrix m;
    if (axis == eX)
        inverse ? m.invRotationXRads(angle) : m.rotationXRads(angle);
    else if (axis == eY)
        inverse ? m.invRotationYRads(angle) : m.rotationYRads(angle);
    else
        inverse ? m.invRotationZRads(angle) : m.rotationZRads(angle);
    a.multMatrix(&m);
    b.multMatrix(&m);
}

GKVector normalised(GKVector v)
{
    v.normalize();
    return v;
}

// The sign of a quantity as a quarter turn: the angle of a vector lying on an axis.
double quarterTurn(double value)
{
    return value > 0.0 ? pi / 2.0 : (value < 0.0 ? -pi / 2.0 : 0.0);
}

} // namespace

GKCamera::GKCamera() = default;
GKCamera::~GKCamera() = default;

void GKCamera::notify()
{
    if (GKModel* owner = getModel())
        owner->getGeoModel().cameraChanged(this);
}

// ---- setting ----

void GKCamera::initPars(
    double px, double py, double pz, double cx, double cy, double cz, double ux, double uy, double uz)
{
    GKDPoint::setPosition(GKPoint(px, py, pz));
    centre = GKPoint(cx, cy, cz);
    vUp = GKVector(ux, uy, uz);
    initOtherPars(px, py, pz, cx, cy, cz, ux, uy, uz);
}

void GKCamera::initOtherPars(
    double px, double py, double pz, double cx, double cy, double cz, double ux, double uy, double uz)
{
    initialPosition = GKPoint(px, py, pz);
    initialCentre = GKPoint(cx, cy, cz);
    initialVUp = GKVector(ux, uy, uz);
    viewVector = normalised(GKVector(cx - px, cy - py, cz - pz));
    vUp.normalize();
    lateralVector = normalised(viewVector.prodVect(vUp));
    fieldOfView = 60.0f;
    recalcDAntAndDPos();
    distToObjs = 100000.0f;
    adjustVUp();
    notify();
}

void GKCamera::adjustVUp()
{
    const GKVector d = sight();
    const double alpha = d.angle(vUp);
    if (alpha > pi / 2.0 - 0.05 && alpha < pi / 2.0 + 0.05)
        return;
    const GKVector lateral = d.prodVect(vUp);
    const GKVector w = lateral.prodVect(d);
    vUp = w.angle(vUp) < pi / 2.0 ? w : -w;
    vUp.normalize();
    initialVUp = vUp;
}

void GKCamera::setParameters(const GKPoint& position, const GKPoint& newCentre, const GKVector& up)
{
    GKDPoint::setPosition(position);
    centre = newCentre;
    viewVector = normalised(sight());
    // A camera never rolls: the given up vector only orients a vertical view.
    vUp = (viewVector.getX() != 0.0 || viewVector.getY() != 0.0) ? GKVector(0.0, 0.0, 1.0) : up;
    lateralVector = viewVector.prodVect(vUp);
    recalcDAntAndDPos();
    notify();
    increaseTick();
}

void GKCamera::setPosition(const GKPoint& value)
{
    GKDPoint::setPosition(value);
    recalcViewVectorAndLateralVector();
    recalcDAntAndDPos();
    increaseTick();
}

void GKCamera::setCenter(const GKPoint& value)
{
    centre = value;
    recalcViewVectorAndLateralVector();
    recalcDAntAndDPos();
    increaseTick();
}

void GKCamera::setVUp(const GKVector& value)
{
    vUp = (viewVector.getX() != 0.0 || viewVector.getY() != 0.0) ? GKVector(0.0, 0.0, 1.0) : value;
    lateralVector = viewVector.prodVect(vUp);
    notify();
    increaseTick();
}

void GKCamera::setFieldOfView(float value)
{
    if (value <= 0.0f || value >= 180.0f)
        return;
    fieldOfView = value;
    notify();
}

void GKCamera::zoomIn(float amount)
{
    setFieldOfView(fieldOfView - amount);
}

void GKCamera::zoomOut(float amount)
{
    setFieldOfView(fieldOfView + amount);
}

void GKCamera::reset()
{
    fieldOfView = 60.0f;
    GKDPoint::setPosition(initialPosition);
    centre = initialCentre;
    vUp = initialVUp;
    recalcDAntAndDPos();
    recalcViewVectorAndLateralVector();
}

void GKCamera::setParallelToFloor()
{
    const GKPoint& position = getPosition();
    if (centre.x == position.x && centre.y == position.y)
        return;
    centre.z = position.z;
    vUp = GKVector(0.0, 0.0, 1.0);
    recalcViewVectorAndLateralVector();
}

void GKCamera::setPerpendicularToFloor()
{
    const GKPoint& position = getPosition();
    centre = GKPoint(position.x, position.y, position.z - 1.0);
    vUp = GKVector(0.0, 1.0, 0.0);
    recalcViewVectorAndLateralVector();
}

void GKCamera::translate(const GKPoint& offset)
{
    GKDPoint::translate(offset);
    centre += offset;
    recalcViewVectorAndLateralVector();
    recalcDAntAndDPos();
    increaseTick();
}

void GKCamera::rotate(const GKPoint& pivot, double angle)
{
    if (cameraType != eFreeCamera)
        return;
    GKDPoint::rotate(pivot, angle);
    centre.rotate2DThis(pivot, angle);
    recalcViewVectorAndLateralVector();
    recalcDAntAndDPos();
    increaseTick();
}

// ---- maintenance ----

void GKCamera::recalcViewVectorAndLateralVector()
{
    viewVector = normalised(sight());
    lateralVector = viewVector.prodVect(vUp);
    notify();
}

void GKCamera::recalcDAntAndDPos()
{
    GKModel* owner = getModel();
    if (!owner)
        return;
    const GKBBox& world = owner->getGeoModel().getWorld();
    const float radius = float(world.radioEsfMinContenedora());
    const float toCentre = float(world.center().distance3D(getPosition()));
    dAnt = 1.0f;
    dPos = (2.0f * radius + toCentre) * 1.1f;
}

float GKCamera::getDAntForPos(const GKPoint& p) const
{
    GKModel* owner = getModel();
    if (!owner)
        return 1.0f;
    const GKBBox& world = owner->getGeoModel().getWorld();
    const float radius = float(world.radioEsfMinContenedora());
    const float toCentre = float(world.center().distance3D(p));
    return radius < toCentre ? (toCentre - radius) * 0.95f : 1.0f;
}

void GKCamera::calcRotations(double& yaw, double& pitch) const
{
    const GKVector d = sight();
    const double dx = d.getX();
    const double dy = d.getY();
    const double dz = d.getZ();
    if (dx == 0.0)
        yaw = quarterTurn(dy);
    else
        yaw = std::atan(dy / dx) + (dx < 0.0 ? pi : 0.0);
    const float h = std::sqrt(float(dx * dx + dy * dy));
    if (h != 0.0f)
        pitch = std::atan(dz / h);
    else if (dz != 0.0)
        pitch = quarterTurn(dz);
}

// ---- navigation ----

float GKCamera::movementStep() const
{
    return std::max(distToObjs / 10.0f, 0.2f);
}

void GKCamera::calcForwardAndBackwardsMovement(
    float step, GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    position = getPosition() + viewVector * step;
    newCentre = centre + viewVector * step;
    up = vUp;
}

void GKCamera::calcLateralMovement(float step, GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    position = getPosition() + lateralVector * step;
    newCentre = centre + lateralVector * step;
    up = vUp;
}

void GKCamera::calcUpAndDownMovement(float step, GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    position = getPosition() + vUp * step;
    newCentre = centre + vUp * step;
    up = vUp;
}

void GKCamera::calcForwardMovement(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcForwardAndBackwardsMovement(movementStep(), position, newCentre, up);
}

void GKCamera::calcBackwardsMovement(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcForwardAndBackwardsMovement(-movementStep(), position, newCentre, up);
}

void GKCamera::calcRightMovement(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcLateralMovement(movementStep(), position, newCentre, up);
}

void GKCamera::calcLeftMovement(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcLateralMovement(-movementStep(), position, newCentre, up);
}

void GKCamera::calcUpMovement(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcUpAndDownMovement(movementStep(), position, newCentre, up);
}

void GKCamera::calcDownMovement(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcUpAndDownMovement(-movementStep(), position, newCentre, up);
}

void GKCamera::calcLeftTurn(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcLeftOrRightTurn(5.0f, position, newCentre, up);
}

void GKCamera::calcRightTurn(GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    calcLeftOrRightTurn(-5.0f, position, newCentre, up);
}

void GKCamera::calcUpTurn(GKPoint& position, GKPoint& newCentre, GKVector& up)
{
    calcUpOrDownTurn(5.0f, position, newCentre, up);
}

void GKCamera::calcDownTurn(GKPoint& position, GKPoint& newCentre, GKVector& up)
{
    calcUpOrDownTurn(-5.0f, position, newCentre, up);
}

void GKCamera::calcLeftOrRightTurn(float angle, GKPoint& position, GKPoint& newCentre, GKVector& up) const
{
    const double theta = angle * pi / 180.0;
    position = getPosition();
    newCentre = centre;
    up = vUp;
    GKVector d = sight();
    if (vUp.getZ() == 0.0) {
        // Looking straight down or up: the view spins about the vertical.
        GKVector unused;
        rotateBy(eZ, theta, false, up, unused);
    } else {
        // Bring the up vector onto z, turn about z, and bring it back.
        float a = std::atan(float(up.getX() / up.getZ()));
        if (up.getZ() < 0.0)
            a += float(pi);
        if (a != 0.0f)
            rotateBy(eY, -a, false, d, up);
        float b = std::atan(float(up.getY() / up.getZ()));
        if (up.getZ() < 0.0)
            b += float(pi);
        if (b != 0.0f)
            rotateBy(eX, b, false, d, up);
        rotateBy(eZ, theta, false, d, up);
        if (b != 0.0f)
            rotateBy(eX, b, true, d, up);
        if (a != 0.0f)
            rotateBy(eY, -a, true, d, up);
    }
    newCentre = position + d;
}

void GKCamera::calcUpOrDownTurn(float angle, GKPoint& position, GKPoint& newCentre, GKVector& up)
{
    const double theta = angle * pi / 180.0;
    position = getPosition();
    newCentre = centre;
    up = vUp;
    GKVector d = sight();
    if (vUp.getZ() != 0.0) {
        newCentre.z += d.getLength() * std::tan(theta);
    } else {
        // Looking straight down or up: tilt about the lateral axis, brought onto z and back.
        const GKVector lateral = d.prodVect(vUp);
        const double lx = lateral.getX();
        const double ly = lateral.getY();
        const double lz = lateral.getZ();
        float e = 0.0f;
        if (lz != 0.0)
            e = std::atan(float(lx / lz)) + (lz < 0.0 ? float(pi) : 0.0f);
        else
            e = float(quarterTurn(lx));
        if (e != 0.0f)
            rotateBy(eY, -e, false, d, up);
        float f = 0.0f;
        if (lx == 0.0 && lz == 0.0)
            f = float(quarterTurn(ly));
        else
            f = std::atan(float(ly / std::sqrt(lx * lx + lz * lz)));
        if (f != 0.0f)
            rotateBy(eX, f, false, d, up);
        rotateBy(eZ, theta, false, d, up);
        if (f != 0.0f)
            rotateBy(eX, f, true, d, up);
        if (e != 0.0f)
            rotateBy(eY, -e, true, d, up);
        newCentre = position + d;
    }
    notify();
}

void GKCamera::updateFromPosAng(
    const GKVector& change, GKPoint& position, GKPoint& newCentre, GKVector& up, bool forward)
{
    position = forward ? getPosition() + viewVector * 0.2 : getPosition() - viewVector * 0.2;
    const double vx = viewVector.getX();
    const double vy = viewVector.getY();
    float beta = std::asin(float(viewVector.getZ()));
    // A vertical view has no heading: it is taken as 0, looking along x once tilted.
    float gamma = 0.0f;
    if (vx != 0.0 || vy != 0.0) {
        float heading = vx != 0.0 ? std::atan(float(vy / vx)) : float(quarterTurn(vy));
        if (vx < 0.0)
            heading -= float(pi);
        gamma = -heading;
    }
    beta = std::min(1.3f, std::max(-1.3f, beta));
    beta += float(change.getX());
    gamma += float(change.getY());
    GKVector m(std::cos(beta) * std::cos(gamma), -std::cos(beta) * std::sin(gamma), std::sin(beta));
    m.normalize();
    newCentre = position + m * 0.2;
    up = GKVector(0.0, 0.0, 1.0);
    notify();
}

// ---- object ----

GKObject* GKCamera::clone() const
{
    GKObject* copy = GKDPoint::clone();
    if (auto* camera = dynamic_cast<GKCamera*>(copy)) {
        camera->centre = centre;
        camera->vUp = vUp;
        camera->viewVector = viewVector;
        camera->lateralVector = lateralVector;
        camera->initialPosition = initialPosition;
        camera->initialCentre = initialCentre;
        camera->initialVUp = initialVUp;
        camera->fieldOfView = fieldOfView;
        camera->dAnt = dAnt;
        camera->dPos = dPos;
        camera->cameraType = cameraType;
        camera->distToObjs = distToObjs;
    }
    return copy;
}

GKObjectDelCmd* GKCamera::getDelCmd()
{
    GKModel* owner = getModel();
    GKType* cameraType = owner ? owner->getType(QStringLiteral("GKCamera")) : nullptr;
    if (!cameraType || owner->getCatalog().size(cameraType) < 2)
        return nullptr;
    return GKObjectDelCmd::prepare(new GKCameraDelCmd(), this);
}

void GKCamera::store(GKDataStream& stream)
{
    GKDPoint::store(stream);
    stream << centre.x << centre.y << centre.z << vUp.getX() << vUp.getY() << vUp.getZ()
           << qint32(cameraType);
}

void GKCamera::restore(GKDataStream& stream)
{
    GKDPoint::restore(stream);
    double c[3] = { 0.0, 0.0, 0.0 };
    double u[3] = { 0.0, 0.0, 0.0 };
    qint32 kind = eFixedCamera;
    stream >> c[0] >> c[1] >> c[2] >> u[0] >> u[1] >> u[2] >> kind;
    if (stream.status() != QDataStream::Ok)
        return;
    centre = GKPoint(c[0], c[1], c[2]);
    vUp = GKVector(u[0], u[1], u[2]);
    const GKPoint& p = getPosition();
    initOtherPars(p.x, p.y, p.z, c[0], c[1], c[2], u[0], u[1], u[2]);
    // Kinds this build does not draw are kept, so that saving gives them back.
    cameraType = static_cast<GKCameraType>(kind);
}

GKObject* GKCameraFactory(GKModel*, GKType*)
{
    return new GKCamera();
}
