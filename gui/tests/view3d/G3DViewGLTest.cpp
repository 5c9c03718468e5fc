// The demo project in a 3D view of the main window: the frame written to build/screenshots/demo-3d.png
// with pixels probed, picking at projected points, keyboard navigation with undo, and the camera list.
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKActionMenu.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/tests/view3d/Demo3DViewTest.h"
#include "gui/view3d/G3DDrawContext.h"
#include "gui/view3d/G3DGKFloorDrawer.h"
#include "gui/view3d/G3DGKSectionDrawer.h"
#include "gui/view3d/G3DView.h"
#include "gui/view3d/G3DViewWindow.h"
#include "kernel/commands/view/GKCameraNewCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKSection.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKCamera.h"
#include "kernel/scene/GKFloor.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>

namespace {

// Draws a 40 m square at its point, under its own name as many times as asked: enough names at one
// pixel overflow the view's first select buffer.
class StackDrawer : public G3DDrawer
{
public:
    static int copies;
    void draw(G3DDrawContext& context) override
    {
        auto* point = dynamic_cast<GKDPoint*>(getModel());
        if (!point)
            return;
        const GKPoint& t = context.view->getGeneralTranslation();
        const GKPoint p = point->getPosition();
        for (int i = 0; i < copies; ++i) {
            if (context.getRenderMode() == GL_SELECT && named)
                glLoadName(point->getId());
            glBegin(GL_QUADS);
            glNormal3f(0, 0, 1);
            glVertex3d(p.x - t.x - 20, p.y - t.y - 20, p.z);
            glVertex3d(p.x - t.x + 20, p.y - t.y - 20, p.z);
            glVertex3d(p.x - t.x + 20, p.y - t.y + 20, p.z);
            glVertex3d(p.x - t.x - 20, p.y - t.y + 20, p.z);
            glEnd();
        }
    }
    void updateGeometry(GView*) override { }
    bool named = true;
};
int StackDrawer::copies = 1;

G3DDrawer* stackDrawerFactory(GKModel*)
{
    return new StackDrawer();
}

using G3DViewGLTest = Demo3DViewTest;

} // namespace

TEST_F(G3DViewGLTest, TheDemoShowsFloorSkyAndTexturedRoads)
{
    // The view added the decoration floor and the four cameras.
    ASSERT_NE(floor(), nullptr);
    EXPECT_EQ(window->getCameras().size(), 4);
    EXPECT_EQ(view->getCamera()->getName(), "Main Camera");
    EXPECT_TRUE(window->getDeleteButton()->isEnabled());

    const QList<GKSection*> sections = sectionsOf(model);
    ASSERT_FALSE(sections.isEmpty());
    auto* drawer = dynamic_cast<G3DGKSectionDrawer*>(view->getDrawers().value(sections.first()->getId()));
    ASSERT_NE(drawer, nullptr);
    ASSERT_FALSE(drawer->getQuads().isEmpty());
    EXPECT_NE(drawer->getQuads().first().getTexture(), nullptr) << "road textures are installed";

    QPixmap shot(view->size());
    ASSERT_TRUE(view->saveSnapshot(shot, GKBBox(), false));
    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    ASSERT_TRUE(shot.save(shots + QStringLiteral("/demo-3d.png")));
    const QImage image = shot.toImage();

    // The top of the frame is sky (blue rules), the bottom row floor or road (grey rules).
    const QColor top(image.pixel(image.width() / 2, 2));
    EXPECT_GT(top.blue(), top.red()) << top.name().toStdString();
    const QColor bottom(image.pixel(image.width() / 2, image.height() - 3));
    EXPECT_LT(std::abs(bottom.red() - bottom.blue()), 40) << bottom.name().toStdString();

    // A section's middle, seen from above, is road: neither the light floor nor the sky.
    GKSection* section = sections.first();
    const GKPoint middle = section->getPoints().pointAtPos(float(section->getPoints().length2D() / 2));
    lookDownAt(middle, 60);
    QPixmap above(view->size());
    ASSERT_TRUE(view->saveSnapshot(above, GKBBox(), false));
    const QPointF at = onScreen(middle);
    const QColor road(above.toImage().pixel(at.toPoint()));
    EXPECT_LT(road.lightness(), 170) << road.name().toStdString();
    EXPECT_LT(std::abs(road.red() - road.blue()), 60) << road.name().toStdString();

    // The other render modes, at the middle of the first lane (clear of the lane lines): the wireframe
    // shows what lies under the road, the low level of detail an untextured grey road.
    const auto* shown = dynamic_cast<G3DGKSectionDrawer*>(view->getDrawers().value(section->getId()));
    ASSERT_NE(shown, nullptr);
    const GKPoints& hull = shown->getHull();
    const GKPoints firstLine = shown->getLines().first();
    const int n = shown->getLeftCount();
    const GKPoint& t = view->getGeneralTranslation();
    // The first lane's middle on a straight section: the mean of its four end corners.
    const GKPoint inLane((hull[0].x + hull[n - 1].x + firstLine[0].x + firstLine[n - 1].x) / 4 + t.x,
        (hull[0].y + hull[n - 1].y + firstLine[0].y + firstLine[n - 1].y) / 4 + t.y,
        (hull[0].z + hull[n - 1].z + firstLine[0].z + firstLine[n - 1].z) / 4);
    const QPoint lanePixel = onScreen(inLane).toPoint();
    ASSERT_TRUE(above.rect().contains(lanePixel))
        << lanePixel.x() << "," << lanePixel.y() << " middle at " << at.x() << "," << at.y();
    QMap<QString, QColor> colours;
    const struct
    {
        void (G3DViewWindow::*mode)();
        const char* file;
    } modes[] = { { &G3DViewWindow::renderSolid, nullptr },
        { &G3DViewWindow::renderWireframe, "/demo-3d-wireframe.png" },
        { &G3DViewWindow::renderSolidLowLod, "/demo-3d-lowlod.png" } };
    for (const auto& mode : modes) {
        (window->*mode.mode)();
        QPixmap other(view->size());
        ASSERT_TRUE(view->saveSnapshot(other, GKBBox(), false));
        if (mode.file)
            EXPECT_TRUE(other.save(shots + QLatin1String(mode.file)));
        colours.insert(mode.file ? QLatin1String(mode.file) : QStringLiteral("solid"),
            QColor(other.toImage().pixel(lanePixel)));
    }
    const QColor solidLane = colours.value("solid");
    const QColor wireLane = colours.value("/demo-3d-wireframe.png");
    const QColor greyLane = colours.value("/demo-3d-lowlod.png");
    EXPECT_GT(
        std::abs(wireLane.lightness() - solidLane.lightness()) + std::abs(wireLane.blue() - solidLane.blue()),
        20)
        << wireLane.name().toStdString() << " " << solidLane.name().toStdString();
    EXPECT_LT(std::abs(greyLane.red() - greyLane.blue()), 20) << greyLane.name().toStdString();
    EXPECT_NE(greyLane, solidLane);
    window->renderSolid();

    // A file snapshot gets the format's extension unless it has it already.
    EXPECT_TRUE(view->saveSnapshot(folder.filePath("picture"), "PNG", GKBBox(), 64, 48, false));
    EXPECT_TRUE(QFile::exists(folder.filePath("picture.png")));
    EXPECT_TRUE(view->saveSnapshot(folder.filePath("other.PNG"), "PNG", GKBBox(), 64, 48, false));
    EXPECT_TRUE(QFile::exists(folder.filePath("other.PNG")));
    EXPECT_EQ(QImage(folder.filePath("picture.png")).size(), QSize(64, 48));
}

TEST_F(G3DViewGLTest, TheWholeDemoShowsInTheThreeRenderModesOfTheWindowsButtons)
{
    // From south of the network, above it, looking at its centre: the floor around the roads, the sky
    // at the top of the frame.
    // The roads' box: the cameras and centroids around them would make it larger.
    const QList<GKSection*> sections = sectionsOf(model);
    ASSERT_FALSE(sections.isEmpty());
    GKBBox roads;
    for (GKSection* section : sections)
        roads.expand3D(section->getPoints());
    const double m = std::max(roads.to.x - roads.from.x, roads.to.y - roads.from.y);
    const GKPoint centre = roads.center();
    view->getCamera()->setParameters(GKPoint(centre.x, centre.y - 0.9 * m, roads.from.z + 0.45 * m),
        GKPoint(centre.x, centre.y, roads.from.z), GKVector(0, 0, 1));
    ASSERT_TRUE(waitForNextFrame(view));

    // The window's render buttons, each with its own picture.
    QMap<QString, QPushButton*> buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isCheckable())
            buttons.insert(button->toolTip(), button);
    }
    ASSERT_EQ(buttons.keys(), (QStringList { "Solid", "Solid with Low Level of Detail", "Wireframe" }));
    QVector<QImage> pictures;
    for (QPushButton* button : qAsConst(buttons)) {
        ASSERT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        const QImage picture = button->icon().pixmap(22, 22).toImage();
        EXPECT_FALSE(pictures.contains(picture)) << button->toolTip().toStdString();
        pictures.append(picture);
    }

    // Every section lies in the frame.
    QVector<QPoint> middles;
    for (GKSection* section : sections) {
        for (const GKPoint& end : { section->getPoints().first(), section->getPoints().last() })
            EXPECT_TRUE(view->rect().contains(onScreen(end).toPoint())) << section->getId();
        middles.append(
            onScreen(section->getPoints().pointAtPos(float(section->getPoints().length2D() / 2))).toPoint());
    }

    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    const struct
    {
        const char* button;
        G3DView::G3DRenderMode mode;
        const char* file;
    } modes[] = { { "Wireframe", G3DView::eWireframe, "/demo-3d-whole-wireframe.png" },
        { "Solid with Low Level of Detail", G3DView::eSolidLowLOD, "/demo-3d-whole-lowlod.png" },
        { "Solid", G3DView::eSolid, "/demo-3d-whole-solid.png" } };
    QMap<G3DView::G3DRenderMode, QImage> frames;
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.file);
        buttons.value(QLatin1String(mode.button))->click();
        EXPECT_EQ(view->getRenderMode(), mode.mode);
        for (QPushButton* button : qAsConst(buttons))
            EXPECT_EQ(button->isChecked(), button->toolTip() == QLatin1String(mode.button));
        QPixmap shot(view->size());
        ASSERT_TRUE(view->saveSnapshot(shot, GKBBox(), false));
        EXPECT_TRUE(shot.save(shots + QLatin1String(mode.file)));
        const QImage image = shot.toImage();
        frames.insert(mode.mode, image);
        // Sky above (blue rules), or in the wireframe, which draws no sky, the blue-white background.
        const QColor top(image.pixel(image.width() / 2, 2));
        EXPECT_GT(top.blue(), top.red()) << top.name().toStdString();
    }

    // Solid roads are textured grey asphalt, darker than the floor; the low detail draws them in flat
    // grey and the wireframe in lines, so the two differ from the solid frame at the sections' middles.
    const QImage& solid = frames.value(G3DView::eSolid);
    const QImage& flat = frames.value(G3DView::eSolidLowLOD);
    const QImage& wire = frames.value(G3DView::eWireframe);
    const QColor floorColour(solid.pixel(2, solid.height() - 3));
    int differsFlat = 0;
    int differsWire = 0;
    for (const QPoint& at : qAsConst(middles)) {
        const QColor road(solid.pixel(at));
        EXPECT_LT(road.lightness(), floorColour.lightness()) << road.name().toStdString();
        EXPECT_LT(std::abs(road.red() - road.blue()), 60) << road.name().toStdString();
        const QColor grey(flat.pixel(at));
        EXPECT_LT(std::abs(grey.red() - grey.blue()), 20) << grey.name().toStdString();
        differsFlat += grey != road;
        differsWire += QColor(wire.pixel(at)) != road;
    }
    EXPECT_GT(differsFlat, middles.size() / 2);
    EXPECT_GT(differsWire, middles.size() / 2);
}

TEST_F(G3DViewGLTest, PickingFindsTheSectionUnderThePixelAndNeverTheFloor)
{
    const QList<GKSection*> sections = sectionsOf(model);
    ASSERT_FALSE(sections.isEmpty());
    GKSection* section = sections.first();
    const GKPoint middle = section->getPoints().pointAtPos(float(section->getPoints().length2D() / 2));
    lookDownAt(middle, 60);

    std::unique_ptr<GDrawerHit> hit(view->findClicked(onScreen(middle), GView::eAnyObject));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->drawer->getModel(), section);

    // Far from every road only the floor is under the cursor: no hit.
    std::unique_ptr<GDrawerHit> none(view->findClicked(QPointF(3, 3), GView::eAnyObject));
    EXPECT_EQ(none, nullptr);

    // A locked layer's objects load no name: the floor drawn after them must not take their pixels' hits
    // either, and the earlier drawer's name must not stay loaded for them.
    GKLayer* layer = section->getLayer();
    ASSERT_NE(layer, nullptr);
    layer->setAllowObjectsEdition(false);
    std::unique_ptr<GDrawerHit> locked(view->findClicked(onScreen(middle), GView::eAnyObject));
    if (locked)
        EXPECT_NE(locked->drawer->getModel(), section);
    EXPECT_EQ(locked, nullptr);
    layer->setAllowObjectsEdition(true);
}

TEST_F(G3DViewGLTest, ArrowKeysMoveTheCameraInOneUndoStep)
{
    GKCamera* camera = view->getCamera();
    ASSERT_EQ(camera->getCameraType(), GKCamera::eFreeCamera);
    // Stand well inside the world, level, looking along x.
    const GKPoints& sky
        = dynamic_cast<G3DGKFloorDrawer*>(view->getDrawers().value(floor()->getId()))->getSkyPolygon();
    ASSERT_EQ(sky.size(), 6);
    const GKPoint centre = sky.center();
    camera->setParameters(GKPoint(centre.x, centre.y, sky[0].z + 20),
        GKPoint(centre.x + 10, centre.y, sky[0].z + 20), GKVector(0, 0, 1));
    camera->setDistToObjs(10.0); // one step is 1 m
    GKCommander& commander = model->getCommander();
    commander.clear();
    const GKPoint start = camera->getPosition();

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Up);
    EXPECT_GT(camera->getPosition().x, start.x + 0.5);
    EXPECT_NEAR(camera->getPosition().y, start.y, 1e-6);
    EXPECT_EQ(commander.undoName(), "Camera Movement");
    commander.undoCommand();
    EXPECT_NEAR(camera->getPosition().x, start.x, 1e-6);
    EXPECT_EQ(commander.undoName(), "");

    // Left turns a free camera; with Ctrl it steps sideways.
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_NEAR(camera->getPosition().x, start.x, 1e-6);
    EXPECT_GT(camera->getCenter().y, centre.y);
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_GT(camera->getPosition().y, start.y);

    // Outside the world nothing moves.
    camera->setParameters(GKPoint(centre.x, centre.y, sky[0].z + 0.5),
        GKPoint(centre.x + 10, centre.y, sky[0].z + 0.5), GKVector(0, 0, 1));
    const GKPoint low = camera->getPosition();
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(camera->getPosition(), low);

    // The camera commands of the view.
    view->setCameraPerpendicularToFloor();
    EXPECT_EQ(commander.undoName(), "Set Camera Perpendicular to Floor");
    EXPECT_EQ(camera->getCenter().z, low.z - 1);
    view->resetCamera();
    EXPECT_EQ(commander.undoName(), "Reset Camera Changes");
    const float fov = camera->getFieldOfView();
    view->zoom(0, -10);
    EXPECT_EQ(camera->getFieldOfView(), fov - 2.0f);
}

TEST_F(G3DViewGLTest, TheCameraListFollowsTheModel)
{
    QComboBox* list = window->getCameraList();
    ASSERT_EQ(list->count(), 4);
    GKCamera* last = window->getCameras().last();
    view->setCamera(last);
    window->removeCameraFromCB(last);
    // The last one current and removed: the first is shown.
    EXPECT_EQ(view->getCamera(), window->getCameras().first());
    EXPECT_EQ(list->count(), 3);
    while (window->getCameras().size() > 1)
        window->removeCameraFromCB(window->getCameras().last());
    EXPECT_FALSE(window->getDeleteButton()->isEnabled());
    // Removing the very last leaves no camera, and the view draws without one.
    window->removeCameraFromCB(window->getCameras().first());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(view->getCamera(), nullptr);
    EXPECT_FALSE(window->getDeleteButton()->isEnabled());
    EXPECT_TRUE(waitForNextFrame(view));
    EXPECT_EQ(view->store(), "<view camera=\"0\" />");
}

TEST_F(G3DViewGLTest, NewCamerasJoinTheListAndDeleteRemovesTheCurrentOneUndoably)
{
    QComboBox* list = window->getCameraList();
    ASSERT_EQ(list->count(), 4);
    auto* creation = new GKCameraNewCmd();
    creation->setData(GKPoint(10, 20, 30));
    delete model->getCommander().addCommand(creation);
    GKCamera* added = creation->createdObject();
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(window->getCameras().last(), added);
    EXPECT_EQ(list->itemText(4), added->getExtendedId());

    // Choosing it in the list shows it; a rename updates its entry and keeps the choice.
    list->setCurrentIndex(4);
    emit list->activated(4);
    EXPECT_EQ(view->getCamera(), added);
    added->setName(QStringLiteral("Bridge view"));
    added->setStatus(GKObject::eModified);
    EXPECT_EQ(list->itemText(4), added->getExtendedId());
    EXPECT_EQ(list->currentIndex(), 4);

    // No keeps it; Yes deletes it as one undoable step and shows the first camera.
    allowDialogs();
    {
        ModalDialogCatcher no([](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                box->button(QMessageBox::No)->click();
        });
        window->getDeleteButton()->click();
        ASSERT_EQ(no.seen.size(), 1);
        EXPECT_EQ(no.seen.first().title, "Delete Current Camera");
        EXPECT_EQ(no.seen.first().text, "Are you sure you want to delete Bridge view?");
    }
    EXPECT_EQ(list->count(), 5);
    {
        ModalDialogCatcher yes([](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                box->button(QMessageBox::Yes)->click();
        });
        window->getDeleteButton()->click();
    }
    EXPECT_EQ(list->count(), 4);
    EXPECT_FALSE(window->getCameras().contains(added));
    // It was the last entry: the first one is shown.
    EXPECT_EQ(view->getCamera(), window->getCameras().first());
    EXPECT_EQ(model->getCommander().undoName(), "Delete Camera");
    model->getCommander().undoCommand();
    EXPECT_EQ(list->count(), 5);
    EXPECT_TRUE(window->getCameras().contains(added));
}

TEST_F(G3DViewGLTest, FloorAndSkyAreSizedFromTheNetwork)
{
    auto* drawer = dynamic_cast<G3DGKFloorDrawer*>(view->getDrawers().value(floor()->getId()));
    ASSERT_NE(drawer, nullptr);
    const GKBBox box = model->getGeoModel().getBBoxWithoutExternalLayers();
    const double dx = box.to.x - box.from.x;
    const double dy = box.to.y - box.from.y;
    const double m = std::max(dx, dy);
    const double z = box.from.z - std::min(m * 0.015, 3.5);
    const GKPoint& t = view->getGeneralTranslation();
    const float* corners = drawer->getFloorVertices();
    // (s, t, nx, ny, nz, x, y, z) per corner; the floor reaches one extent beyond the network.
    EXPECT_NEAR(corners[5], box.from.x - m - t.x, 1e-2);
    EXPECT_NEAR(corners[6], box.from.y - m - t.y, 1e-2);
    EXPECT_NEAR(corners[7], z, 1e-3);
    EXPECT_NEAR(corners[2 * 8 + 5], box.to.x + m - t.x, 1e-2);
    EXPECT_NEAR(corners[2 * 8 + 6], box.to.y + m - t.y, 1e-2);
    EXPECT_EQ(corners[4], 1.0f);
    EXPECT_NEAR(drawer->getSkyHeight(), std::min(dx, dy) / 2 + m, 1e-2);
    ASSERT_EQ(drawer->getSkyPolygon().size(), 6);
    // The dome's apex stands the radius above the floor over the network's centre.
    const float* apex = drawer->getSkyVertices() + 24 * 3;
    EXPECT_NEAR(apex[0], box.center().x - t.x, 1e-2);
    EXPECT_NEAR(apex[2], z + drawer->getSkyHeight(), 1e-2);

    // A dropped texture is set at once; a damaged drop changes nothing.
    QMimeData damaged;
    damaged.setData(QStringLiteral("application/vemora-rx texture"), QByteArray("\xff\xff\xff\x7f", 4));
    QDropEvent badDrop(QPointF(5, 5), Qt::CopyAction, &damaged, Qt::LeftButton, Qt::NoModifier);
    const GKTextureApplied before = floor()->getFloorTexture();
    drawer->decode(view, nullptr, &badDrop, false);
    EXPECT_EQ(floor()->getFloorTexture(), before);
}

TEST_F(G3DViewGLTest, SectionsGetTheirLanesAndTextures)
{
    const QList<GKSection*> sections = sectionsOf(model);
    for (GKSection* section : sections) {
        auto* drawer = dynamic_cast<G3DGKSectionDrawer*>(view->getDrawers().value(section->getId()));
        ASSERT_NE(drawer, nullptr);
        const int lanes = int(section->getNbLanes());
        ASSERT_EQ(drawer->getLines().size(), lanes);
        const GKPoints& hull = drawer->getHull();
        const int n = drawer->getLeftCount();
        ASSERT_EQ(hull.size(), 2 * n);
        // The carriageway is lanes × lane width wide, the lane lines share it equally.
        EXPECT_NEAR(hull[0].distance2D(hull[2 * n - 1]), lanes * section->getLaneWidth(), 0.05);
        EXPECT_NEAR(drawer->getLines().first()[0].distance2D(hull[0]), section->getLaneWidth(), 0.05);
        const QStringList& names = drawer->getQuadTextureNames();
        if (lanes == 1) {
            EXPECT_TRUE(names.first().startsWith("asfaltRightLeft")) << names.join(' ').toStdString();
        } else {
            EXPECT_TRUE(names.first().startsWith("asfaltRight")) << names.join(' ').toStdString();
            EXPECT_TRUE(names.at(1).startsWith("asfaltLeft")) << names.join(' ').toStdString();
        }
    }
}

TEST_F(G3DViewGLTest, TheViewMenuCopiesASnapshotAndCloses)
{
    QVector<GKActionMenu*>* menus
        = GKGUISystem::getGUISystem().getMenuForType(model, QStringLiteral("G3DView"));
    ASSERT_NE(menus, nullptr);
    ASSERT_EQ(menus->size(), 1);
    GKActionMenu* viewMenu = menus->first();
    viewMenu->setContext(gui, QPoint(), GKPoint(), view);
    QMenu popup;
    viewMenu->addMenus(&popup);
    const QList<QAction*> entries = popup.actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "&Copy Snapshot");
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->text(), "Close");
    QApplication::clipboard()->clear();
    entries[0]->trigger();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    entries[2]->trigger();
    EXPECT_FALSE(gui->getOpenViews().contains(window));
}

TEST_F(G3DViewGLTest, PickingSurvivesAFullSelectBufferAndIgnoresUnnamedDrawers)
{
    GKType* stackType = model->registerType(QStringLiteral("GuiTestStack"), QStringLiteral("GKDPoint"));
    stackType->setFactory(GKDPointFactory);
    GKGUISystem::getGUISystem().register3DDrawer(stackType, stackDrawerFactory);
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    const GKPoint far(5000, 5000, 30);
    auto* stack = dynamic_cast<GKDPoint*>(model->newObject(stackType));
    ASSERT_NE(stack, nullptr);
    stack->setPosition(far);
    model->getGeoModel().add(layer, stack);
    auto* drawer = dynamic_cast<StackDrawer*>(view->getDrawers().value(stack->getId()));
    ASSERT_NE(drawer, nullptr);
    lookDownAt(far, 100);
    const QPointF centre = onScreen(far);

    // 300 names at one pixel need 1,200 entries: more than the first buffer holds.
    StackDrawer::copies = 300;
    std::unique_ptr<GDrawerHit> many(view->findClicked(centre, GView::eAnyObject));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->drawer, drawer);

    // A square drawn without a name of its own after a named one elsewhere: no hit, not the other's.
    StackDrawer::copies = 1;
    auto* unnamedPoint = dynamic_cast<GKDPoint*>(model->newObject(stackType));
    ASSERT_NE(unnamedPoint, nullptr);
    unnamedPoint->setPosition(GKPoint(far.x + 45, far.y, far.z));
    model->getGeoModel().add(layer, unnamedPoint);
    auto* unnamedDrawer = dynamic_cast<StackDrawer*>(view->getDrawers().value(unnamedPoint->getId()));
    ASSERT_NE(unnamedDrawer, nullptr);
    unnamedDrawer->named = false;
    std::unique_ptr<GDrawerHit> unnamed(
        view->findClicked(onScreen(unnamedPoint->getPosition()), GView::eAnyObject));
    if (unnamed)
        EXPECT_NE(unnamed->drawer, drawer) << "the previous drawer's name stuck";
    EXPECT_EQ(unnamed, nullptr);
}

TEST_F(G3DViewGLTest, TheViewVolumeKeepsWhatIsInFrontAndDropsTheRest)
{
    GKCamera* camera = view->getCamera();
    // At the origin of the translated frame, 10 m up, looking along +x.
    const GKPoint& t = view->getGeneralTranslation();
    camera->setParameters(GKPoint(t.x, t.y, 10), GKPoint(t.x + 10, t.y, 10), GKVector(0, 0, 1));
    auto box = [](double x, double y, double z) {
        GKBBox b;
        b.set(x - 1, y - 1, z - 1, x + 1, y + 1, z + 1);
        return b;
    };
    const struct
    {
        const char* what;
        GKBBox box;
        bool inside;
    } cases[] = {
        { "ahead", box(50, 0, 10), true },
        { "ahead, a little left and below", box(50, 10, 0), true },
        { "behind", box(-50, 0, 10), false },
        { "far to the left", box(50, 200, 10), false },
        { "far to the right", box(50, -200, 10), false },
        { "high above", box(50, 0, 300), false },
        { "beyond the far plane", box(camera->getDPos() + 100, 0, 10), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(view->insideFrustum(c.box), c.inside) << c.what;
}
