#include "gui/view3d/G3DSign.h"

#include "gui/view3d/G3DView.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Corners of a board in its plane: y across, z up; counter-clockwise seen from the back (+x).
struct YZ
{
    double y;
    double z;
};

const double front = -0.05;
const double back = 0.05;

void face(const GLfloat colour[4])
{
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
    glMaterialfv(GL_FRONT, GL_SPECULAR, colour);
}

// The board's rim: one quad per edge of the outline, facing outwards with the given angles in degrees.
void rim(const YZ* outline, const double* angles, int count)
{
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const YZ& p = outline[i];
        const YZ& q = outline[(i + 1) % count];
        const double a = angles[i] * M_PI / 180.0;
        glNormal3d(0.0, std::cos(a), std::sin(a));
        glVertex3d(front, p.y, p.z);
        glVertex3d(front, q.y, q.z);
        glVertex3d(back, q.y, q.z);
        glVertex3d(back, p.y, p.z);
    }
    glEnd();
}

// A flat polygon at x; on the face side (−x) its corners are walked backwards to face the traffic.
void plate(const YZ* outline, int count, double x, GLenum kind)
{
    glBegin(kind);
    glNormal3d(x < 0.0 ? -1.0 : 1.0, 0.0, 0.0);
    for (int i = 0; i < count; ++i) {
        const YZ& p = outline[x < 0.0 ? count - 1 - i : i];
        glVertex3d(x, p.y, p.z);
    }
    glEnd();
}

// The coloured border on the face: a quad between each outer edge and the matching inner edge.
void ring(const YZ* outer, const YZ* inner, int count)
{
    glBegin(GL_QUADS);
    glNormal3d(-1.0, 0.0, 0.0);
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        glVertex3d(front, outer[i].y, outer[i].z);
        glVertex3d(front, inner[i].y, inner[i].z);
        glVertex3d(front, inner[j].y, inner[j].z);
        glVertex3d(front, outer[j].y, outer[j].z);
    }
    glEnd();
}

void pole()
{
    const double h = 2.2;
    const double r = 0.035;
    const YZ corners[5] = { { r, -r }, { r, r }, { -r, r }, { -r, -r }, { r, -r } };
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 5; ++i) {
        if (i == 0)
            glNormal3f(0.0f, 1.0f, 0.0f);
        else if (i == 2)
            glNormal3f(-1.0f, 0.0f, 0.0f);
        else if (i == 3)
            glNormal3f(0.0f, -1.0f, 0.0f);
        else if (i == 4)
            glNormal3f(1.0f, 0.0f, 0.0f);
        // Here y of the pair holds the corner's x and z its y.
        glVertex3d(corners[i].y, corners[i].z, h);
        glVertex3d(corners[i].y, corners[i].z, 0.0);
    }
    glEnd();
}

const GLfloat white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
const GLfloat red[4] = { 1.0f, 0.0f, 0.0f, 1.0f };

void giveWayBoard()
{
    const YZ outer[3] = { { 0.0, 2.1 }, { 0.33, 2.76 }, { -0.33, 2.76 } };
    const YZ inner[3] = { { 0.0, 2.2 }, { 0.25, 2.7 }, { -0.25, 2.7 } };
    const double angles[3] = { -30.0, 90.0, -150.0 };
    rim(outer, angles, 3);
    plate(outer, 3, back, GL_TRIANGLES);
    face(white);
    plate(inner, 3, front, GL_TRIANGLES);
    face(red);
    ring(outer, inner, 3);
}

void stopBoard()
{
    const YZ outer[8] = { { 0.165, 2.1 }, { 0.33, 2.265 }, { 0.33, 2.595 }, { 0.165, 2.76 }, { -0.165, 2.76 },
        { -0.33, 2.595 }, { -0.33, 2.265 }, { -0.165, 2.1 } };
    const YZ inner[8] = { { 0.135, 2.16 }, { 0.27, 2.295 }, { 0.27, 2.565 }, { 0.135, 2.7 }, { -0.135, 2.7 },
        { -0.27, 2.565 }, { -0.27, 2.295 }, { -0.135, 2.16 } };
    const double angles[8] = { -45.0, 0.0, 45.0, 90.0, 135.0, 180.0, -135.0, -90.0 };
    plate(outer, 8, back, GL_POLYGON);
    rim(outer, angles, 8);
    face(white);
    plate(inner, 8, front, GL_POLYGON);
    face(red);
    ring(outer, inner, 8);
}

} // namespace

G3DSign::G3DSign() = default;

G3DSign::G3DSign(GKTurning::GKWarningIndicator signKind)
    : kind(signKind)
{
}

void G3DSign::setTranslation(double x, double y, double z)
{
    translation[0] = x;
    translation[1] = y;
    translation[2] = z;
}

void G3DSign::materials() const
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
}

void G3DSign::draw(G3DView* view) const
{
    glPushMatrix();
    glTranslated(translation[0], translation[1], translation[2]);
    glRotatef(float(zRotation), 0.0f, 0.0f, 1.0f);
    materials();
    const bool wireframe = view && view->getRenderMode() == G3DView::eWireframe;
    glPolygonMode(GL_FRONT, wireframe ? GL_LINE : GL_FILL);
    pole();
    if (kind == GKTurning::eGiveWay) {
        materials();
        giveWayBoard();
    } else if (kind == GKTurning::eStop || kind == GKTurning::eTurnOnRed) {
        materials();
        stopBoard();
    }
    glPopMatrix();
}
