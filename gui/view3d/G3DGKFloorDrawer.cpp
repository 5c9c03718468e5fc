#include "gui/view3d/G3DGKFloorDrawer.h"

#include "gui/drawers2d/G2DGKPolygonDrawer.h"
#include "gui/mainwindow/GGui.h"
#include "gui/view3d/G3DDrawContext.h"
#include "gui/view3d/G3DView.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKFloor.h"
#include "kernel/scene/GKTexture.h"

#include <QDropEvent>
#include <QFileInfo>

#include <GL/gl.h>

#include <algorithm>

namespace {

const float cosines[6] = { 1.0f, 0.5f, -0.5f, -1.0f, -0.5f, 0.5f };
const float sines[6] = { 0.0f, 0.866025f, 0.866025f, 0.0f, -0.866025f, -0.866025f };
// Radius and height of the base ring and the three rings above it, per unit of dome radius.
const float ringRadius[4] = { 1.0f, 0.923879f, 0.707107f, 0.382683f };
const float ringHeight[4] = { 0.0f, 0.382683f, 0.707107f, 0.923879f };
const float ringT[4] = { 0.0f, 0.3f, 0.6f, 0.9f };

void colourOf(const QColor& colour, float* target)
{
    target[0] = float(colour.red()) / 255.0f;
    target[1] = float(colour.green()) / 255.0f;
    target[2] = float(colour.blue()) / 255.0f;
    target[3] = 1.0f;
}

} // namespace

G3DGKFloorDrawer::G3DGKFloorDrawer()
{
    iniSkyElems();
}

G3DGKFloorDrawer::~G3DGKFloorDrawer() = default;

void G3DGKFloorDrawer::updateGeometry(GView* view)
{
    auto* floor = dynamic_cast<GKFloor*>(getModel());
    GKModel* model = floor ? floor->getModel() : nullptr;
    if (!floor || !model || !view || getTick() >= floor->getTick())
        return;
    const GKPoint& t = view->getGeneralTranslation();
    GKGeoModel& geo = model->getGeoModel();
    const GKBBox box = geo.getBBoxWithoutExternalLayers();
    if (box.isUndefined()) {
        // Nothing to stand under: the floor and sky keep no size.
        setTick(floor->getTick());
        return;
    }
    const float dx = float(box.to.x - box.from.x);
    const float dy = float(box.to.y - box.from.y);
    const float m = std::max(dx, dy);
    const float zOffset = std::min(m * 0.015f, 3.5f);
    const float z = float(box.from.z) - zOffset;
    const float corners[4][2] = { { float(box.from.x - m - t.x), float(box.from.y - m - t.y) },
        { float(box.to.x + m - t.x), float(box.from.y - m - t.y) },
        { float(box.to.x + m - t.x), float(box.to.y + m - t.y) },
        { float(box.from.x - m - t.x), float(box.to.y + m - t.y) } };
    for (int i = 0; i < 4; ++i) {
        floorVertices[i][5] = corners[i][0];
        floorVertices[i][6] = corners[i][1];
        floorVertices[i][7] = z;
    }
    const float side = std::min(dx + 2 * m, dy + 2 * m);
    calcNbTextureFloor(model);
    if (floorTexture)
        addTextCoordsToFloor(side);
    addNormalCoordsToFloor();
    addCoordsToSky(side);
    const GKPoint centre = box.center();
    translateSkyCoords(centre.x - t.x, centre.y - t.y, z);
    skyHeight = side * 0.5;
    calcNbTextureSky(model);
    if (skyTexture)
        addTextCoordsToSky();
    const GKBBox all = geo.getBBox();
    calcSkyPolygon(t, all.isUndefined() ? box.from.z : all.from.z);
    float material[4];
    colourOf(floor->getFloorColour(), material);
    setAmbientColour(material[0], material[1], material[2], material[3]);
    setDiffuseColour(material[0], material[1], material[2], material[3]);
    setSpecularColour(material[0], material[1], material[2], material[3]);
    colourOf(floor->getSkyColour(), skyAmbient);
    colourOf(floor->getSkyColour(), skyDiffuse);
    colourOf(floor->getSkyColour(), skySpecular);
    setTick(floor->getTick());
}

void G3DGKFloorDrawer::calcNbTextureFloor(GKModel* model)
{
    auto* floor = static_cast<GKFloor*>(getModel());
    floorTexture = nullptr;
    const QString name = floor->getFloorTexture().getNameWithPath();
    if (QFileInfo(name).fileName().isEmpty())
        return;
    GK3DSystem::get3DSystem().addTexture(model, name, floorTexture, &floorTextureWidth, &floorTextureHeight);
}

void G3DGKFloorDrawer::calcNbTextureSky(GKModel* model)
{
    auto* floor = static_cast<GKFloor*>(getModel());
    skyTexture = nullptr;
    const QString name = floor->getSkyTexture().getNameWithPath();
    if (QFileInfo(name).fileName().isEmpty())
        return;
    GK3DSystem::get3DSystem().addTexture(model, name, skyTexture, &skyTextureWidth, &skyTextureHeight);
}

void G3DGKFloorDrawer::addTextCoordsToFloor(float side)
{
    auto* floor = static_cast<GKFloor*>(getModel());
    float s = 1.0f;
    float t = 1.0f;
    const int horizontal = floor->getFloorTexture().getHorizontalRepetitions();
    const int vertical = floor->getFloorTexture().getVerticalRepetitions();
    // The texture's real size wins over the repetitions set on the floor.
    if (floorTextureWidth != 0.0 && floorTextureHeight != 0.0) {
        s = float(side / floorTextureWidth);
        t = float(side / floorTextureHeight);
    } else if (horizontal != 0 && vertical != 0) {
        s = float(horizontal);
        t = float(vertical);
    }
    const float coordinates[4][2] = { { 0.0f, 0.0f }, { s, 0.0f }, { s, t }, { 0.0f, t } };
    for (int i = 0; i < 4; ++i) {
        floorVertices[i][0] = coordinates[i][0];
        floorVertices[i][1] = coordinates[i][1];
    }
}

void G3DGKFloorDrawer::addNormalCoordsToFloor()
{
    for (auto& vertex : floorVertices) {
        vertex[2] = 0.0f;
        vertex[3] = 0.0f;
        vertex[4] = 1.0f;
    }
}

void G3DGKFloorDrawer::addCoordsToSky(double side)
{
    const float r = float(side * 0.5);
    for (int ring = 0; ring < 4; ++ring) {
        for (int k = 0; k < 6; ++k) {
            float* v = skyVertices[6 * ring + k];
            v[0] = r * ringRadius[ring] * cosines[k];
            v[1] = r * ringRadius[ring] * sines[k];
            v[2] = r * ringHeight[ring];
        }
    }
    skyVertices[24][0] = 0.0f;
    skyVertices[24][1] = 0.0f;
    skyVertices[24][2] = r;
    // Seam copies, so that the texture can wrap once around.
    for (int ring = 0; ring < 4; ++ring)
        std::copy(skyVertices[6 * ring], skyVertices[6 * ring] + 3, skyVertices[25 + ring]);
    iniSkyElems();
}

void G3DGKFloorDrawer::translateSkyCoords(double dx, double dy, double dz)
{
    for (auto& v : skyVertices) {
        v[0] += float(dx);
        v[1] += float(dy);
        v[2] += float(dz);
    }
}

void G3DGKFloorDrawer::addTextCoordsToSky()
{
    for (int ring = 0; ring < 4; ++ring) {
        for (int k = 0; k < 6; ++k) {
            skyTexCoords[6 * ring + k][0] = float(k) / 6.0f;
            skyTexCoords[6 * ring + k][1] = ringT[ring];
        }
        skyTexCoords[25 + ring][0] = 1.0f;
        skyTexCoords[25 + ring][1] = ringT[ring];
    }
    skyTexCoords[24][0] = 0.5f;
    skyTexCoords[24][1] = 1.0f;
}

void G3DGKFloorDrawer::iniSkyElems()
{
    const unsigned char strip1[14] = { 0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 25, 26 };
    const unsigned char strip2[14] = { 6, 12, 7, 13, 8, 14, 9, 15, 10, 16, 11, 17, 26, 27 };
    const unsigned char strip3[14] = { 12, 18, 13, 19, 14, 20, 15, 21, 16, 22, 17, 23, 27, 28 };
    const unsigned char fan[8] = { 24, 28, 23, 22, 21, 20, 19, 18 };
    std::copy(strip1, strip1 + 14, skyStrip1);
    std::copy(strip2, strip2 + 14, skyStrip2);
    std::copy(strip3, strip3 + 14, skyStrip3);
    std::copy(fan, fan + 8, skyFan);
}

void G3DGKFloorDrawer::calcSkyPolygon(const GKPoint& translation, double lowestZ)
{
    skyPolygon.clear();
    for (int k = 0; k < 6; ++k)
        skyPolygon.append(
            GKPoint(skyVertices[k][0] + translation.x, skyVertices[k][1] + translation.y, lowestZ));
}

// ---- drawing ----

void G3DGKFloorDrawer::materialsSky()
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, skyAmbient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, skyDiffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, skySpecular);
}

void G3DGKFloorDrawer::draw(G3DDrawContext& context)
{
    GKGeoObject* floor = getModel();
    if (!floor || !context.view)
        return;
    if (context.getRenderMode() == GL_SELECT)
        glLoadName(floor->getId());
    glPushMatrix();
    switch (context.view->getRenderMode()) {
    case G3DView::eWireframe:
        materials();
        drawSueloWired();
        break;
    case G3DView::eSolidLowLOD:
        materials();
        drawSueloSolidLowLOD();
        materialsSky();
        drawSkyNotTextured();
        break;
    case G3DView::eSolid:
        materials();
        if (floorTexture)
            drawSueloSolid();
        else
            drawSueloSolidLowLOD();
        materialsSky();
        if (skyTexture)
            drawSkyTextured();
        else
            drawSkyNotTextured();
        break;
    }
    glPopMatrix();
}

void G3DGKFloorDrawer::drawSueloWired()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glPolygonMode(GL_FRONT, GL_LINE);
    glVertexPointer(3, GL_FLOAT, 32, &floorVertices[0][5]);
    glNormalPointer(GL_FLOAT, 32, &floorVertices[0][2]);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void G3DGKFloorDrawer::drawSueloSolidLowLOD()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glPolygonMode(GL_FRONT, GL_FILL);
    // Whatever lies on the floor wins the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.5f);
    glVertexPointer(3, GL_FLOAT, 32, &floorVertices[0][5]);
    glNormalPointer(GL_FLOAT, 32, &floorVertices[0][2]);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void G3DGKFloorDrawer::drawSueloSolid()
{
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.5f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, floorTexture->getId());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, floorVertices);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // The interleaved arrays leave the vertex array on, which the view keeps on anyway.
    glEnableClientState(GL_VERTEX_ARRAY);
}

void G3DGKFloorDrawer::drawSkyElements()
{
    glDrawElements(GL_TRIANGLE_STRIP, 14, GL_UNSIGNED_BYTE, skyStrip1);
    glDrawElements(GL_TRIANGLE_STRIP, 14, GL_UNSIGNED_BYTE, skyStrip2);
    glDrawElements(GL_TRIANGLE_STRIP, 14, GL_UNSIGNED_BYTE, skyStrip3);
    glDrawElements(GL_TRIANGLE_FAN, 8, GL_UNSIGNED_BYTE, skyFan);
}

void G3DGKFloorDrawer::drawSkyNotTextured()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, skyVertices);
    drawSkyElements();
}

void G3DGKFloorDrawer::drawSkyTextured()
{
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, skyVertices);
    glTexCoordPointer(2, GL_FLOAT, 0, skyTexCoords);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skyTexture->getId());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    drawSkyElements();
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// ---- texture drop ----

void G3DGKFloorDrawer::decode(GView*, GDrawerHit*, QDropEvent* event, bool)
{
    auto* floor = dynamic_cast<GKFloor*>(getModel());
    if (!floor || !event)
        return;
    // The payload is outside input: a damaged one reads as no path.
    const QString path = G2DGKPolygonDrawer::texturePath(event->mimeData());
    if (QFileInfo(path).fileName().isEmpty())
        return;
    floor->setFloorTexture(path, 0, 0);
    if (GKModel* model = floor->getModel()) {
        if (GGui* gui = model->getGui())
            gui->invalidateViews(false);
    }
}

G3DDrawer* GKFloorDrawer3DFactory(GKModel*)
{
    return new G3DGKFloorDrawer();
}
