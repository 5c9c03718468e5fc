#include "gui/drawers2d/G2DGKCentroidDrawer.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/tests/tools/ToolTestSupport.h"
#include "gui/tools/GConnectionTool.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

class GConnectionToolGLTest : public DemoProjectTest, protected MainWindowTools
{
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(findTools(gui));
        tool = std::make_unique<GConnectionTool>(bar);
        tool->setView(view);
        model->getCommander().clear();
    }
    void TearDown() override
    {
        tool.reset();
        DemoProjectTest::TearDown();
    }

    template <typename T> QVector<T*> all(const char* type) const
    {
        QVector<T*> found;
        for (GKLayer* layer : model->getGeoModel().getLayers())
            for (GKGeoObject* object : layer->getObjects())
                if (object->getType()->getName() == QLatin1String(type))
                    found.append(dynamic_cast<T*>(object));
        return found;
    }
    static G2DDrawer* drawerOf(GKGeoObject* object)
    {
        return GKGUISystem::getGUISystem().find2DDrawer(object);
    }
    /// Centres the view between the two objects, close enough to pick both, and draws it.
    void show(GKGeoObject* a, GKGeoObject* b)
    {
        const GKPoint pa = drawerOf(a)->getCenterOfObject(view);
        const GKPoint pb = drawerOf(b)->getCenterOfObject(view);
        const double margin = 40.0;
        view->zoom(GKBBox(std::min(pa.x, pb.x) - margin, std::min(pa.y, pb.y) - margin,
            std::max(pa.x, pb.x) + margin, std::max(pa.y, pb.y) + margin));
        ASSERT_TRUE(waitForNextFrame(view));
    }
    /// The widget point where the object's drawer is picked (its box centre), checked.
    QPointF pickPoint(GKGeoObject* object)
    {
        const QPointF at = view->getTransform().world2Screen(
            drawerOf(object)->getCenterOfObject(view), G2DView::qualitySetting);
        std::unique_ptr<GDrawerHit> hit(view->findClicked(at, GView::eAnyObject));
        EXPECT_TRUE(hit && hit->drawer == drawerOf(object)) << object->getExtendedId().toStdString();
        return at;
    }
    void drag(const QPointF& from, const QPointF& to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool->mousePressEvent(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tool->mouseReleaseEvent(&release);
    }
    static int connectionCount(GKGeoObject* object)
    {
        const QVector<GKObjectConnection*>* list = object->getConnections();
        return list ? list->size() : 0;
    }

    std::unique_ptr<GConnectionTool> tool;
};

TEST_F(GConnectionToolGLTest, NodeOntoNodeMakesOneLaneSectionsOneEachWay)
{
    GKNode* a = all<GKNode>("GKNode").value(0);
    ASSERT_NE(a, nullptr);
    auto* b = dynamic_cast<GKNode*>(GKSystem::newObject(QStringLiteral("GKNode"), model, -1, true));
    ASSERT_NE(b, nullptr);
    model->getGeoModel().add(model->getGeoModel().getActiveLayer(true), b);
    auto* first = dynamic_cast<G2DGKNodeDrawer*>(drawerOf(a));
    auto* second = dynamic_cast<G2DGKNodeDrawer*>(drawerOf(b));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const GKPoint ca = first->getBBox(view).center();
    const GKPoint cb = second->getBBox(view).center();
    const int before = all<GKSection>("GKSection").size();
    model->getCommander().clear();

    // Without road types the kernel refuses the section: its message in an "Error" box, nothing made.
    allowDialogs();
    {
        ModalDialogCatcher answer([](QDialog* dialog) { dialog->reject(); });
        EXPECT_FALSE(first->createConnexion(view, ca, nullptr, cb, nullptr, second, true));
        ASSERT_EQ(answer.seen.size(), 1);
        EXPECT_EQ(answer.seen.first().className, QStringLiteral("QMessageBox"));
        EXPECT_EQ(answer.seen.first().title, QStringLiteral("Error"));
        EXPECT_EQ(answer.seen.first().text, QStringLiteral("No road types available."));
    }
    EXPECT_EQ(all<GKSection>("GKSection").size(), before);
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    ASSERT_NE(GKSystem::newObject(QStringLiteral("GKRoadType"), model, -1, true), nullptr);
    unexpected = std::make_unique<ModalDialogCatcher>(ModalDialogCatcher::eFailOnAny);

    // As the tool asks them: the press node's drawer answers false after making the section from the
    // other node to itself, so the release node's drawer makes the opposite one.
    EXPECT_FALSE(first->createConnexion(view, ca, nullptr, cb, nullptr, second, true));
    EXPECT_FALSE(second->createConnexion(view, cb, nullptr, ca, nullptr, first, false));
    // Onto itself: nothing.
    EXPECT_FALSE(first->createConnexion(view, ca, nullptr, ca, nullptr, first, true));
    const QVector<GKSection*> sections = all<GKSection>("GKSection");
    ASSERT_EQ(sections.size(), before + 2);
    for (auto [section, from, toward] :
        { std::make_tuple(sections[before], cb, ca), std::make_tuple(sections[before + 1], ca, cb) }) {
        EXPECT_EQ(section->getNbLanes(), 1u);
        const GKPoints& points = section->getPoints();
        ASSERT_GE(points.size(), 2);
        EXPECT_NEAR(points.first().x, from.x, 1e-3);
        EXPECT_NEAR(points.first().y, from.y, 1e-3);
        EXPECT_NEAR(points.last().x, toward.x, 1e-3);
        EXPECT_NEAR(points.last().y, toward.y, 1e-3);
    }
    // One undo step per section.
    for (int left : { 1, 0 }) {
        EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("New Section"));
        model->getCommander().undoCommand();
        EXPECT_EQ(all<GKSection>("GKSection").size(), before + left);
    }
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
}

TEST_F(GConnectionToolGLTest, NodeOntoCentroidConnectsOnceAndARefusalIsShownAndChangesNothing)
{
    const QVector<GKCentroid*> centroids = all<GKCentroid>("GKCentroid");
    ASSERT_FALSE(centroids.isEmpty());
    GKCentroid* zone = centroids.first();
    GKNode* node = nullptr;
    for (GKNode* candidate : all<GKNode>("GKNode"))
        if (!zone->anyConnection(candidate))
            node = node ? node : candidate;
    ASSERT_NE(node, nullptr);
    ASSERT_NO_FATAL_FAILURE(show(node, zone));
    const QPointF at = pickPoint(node);
    const QPointF to = pickPoint(zone);
    const int before = connectionCount(zone);

    // A release within two pixels of the press is a click: nothing is made.
    drag(at, at + QPointF(2, -2));
    EXPECT_EQ(connectionCount(zone), before);
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());

    // The node's drawer makes the connection and answers true: the centroid's drawer is not asked.
    drag(at, to);
    EXPECT_EQ(connectionCount(zone), before + 1);
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("New centroid connection"));

    // The same connection again: the kernel's refusal in an "Error" box, the model as it was.
    allowDialogs();
    {
        ModalDialogCatcher answer([](QDialog* dialog) { dialog->reject(); });
        auto* nodeDrawer = dynamic_cast<G2DGKNodeDrawer*>(drawerOf(node));
        ASSERT_NE(nodeDrawer, nullptr);
        model->getCommander().clear();
        EXPECT_FALSE(
            nodeDrawer->createConnexion(view, GKPoint(), nullptr, GKPoint(), nullptr, drawerOf(zone), true));
        ASSERT_EQ(answer.seen.size(), 1);
        EXPECT_EQ(answer.seen.first().className, QStringLiteral("QMessageBox"));
        EXPECT_EQ(answer.seen.first().title, QStringLiteral("Error"));
        EXPECT_EQ(answer.seen.first().text, QStringLiteral("This connection already exist."));
        EXPECT_EQ(connectionCount(zone), before + 1);
        EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    }
    {
        // Dragged again, the refusal is shown and the centroid's drawer then makes the origin
        // connection the other way.
        ModalDialogCatcher answer([](QDialog* dialog) { dialog->reject(); });
        drag(at, to);
        ASSERT_EQ(answer.seen.size(), 1);
        EXPECT_EQ(answer.seen.first().text, QStringLiteral("This connection already exist."));
        EXPECT_EQ(connectionCount(zone), before + 2);
        EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("New centroid connection"));
    }
}

TEST_F(GConnectionToolGLTest, CentroidDrawerConnectsOnlyToNodesAndSections)
{
    GKCentroid* zone = all<GKCentroid>("GKCentroid").value(0);
    ASSERT_NE(zone, nullptr);
    auto* drawer = dynamic_cast<G2DGKCentroidDrawer*>(drawerOf(zone));
    ASSERT_NE(drawer, nullptr);
    const int before = connectionCount(zone);
    // Onto itself (or any drawer that is neither a node's nor a section's): nothing, false.
    EXPECT_FALSE(drawer->createConnexion(view, GKPoint(), nullptr, GKPoint(), nullptr, drawer, true));
    EXPECT_FALSE(drawer->createConnexion(view, GKPoint(), nullptr, GKPoint(), nullptr, nullptr, true));
    EXPECT_EQ(connectionCount(zone), before);
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    // Onto a section it is not connected from yet: an origin connection, true.
    GKSection* road = nullptr;
    for (GKSection* candidate : all<GKSection>("GKSection"))
        if (!road && !zone->anyConnection(candidate))
            road = candidate;
    ASSERT_NE(road, nullptr);
    EXPECT_TRUE(drawer->createConnexion(view, GKPoint(), nullptr, GKPoint(), nullptr, drawerOf(road), true));
    EXPECT_EQ(connectionCount(zone), before + 1);
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("New centroid connection"));
}
