// The view's preparation of the drawers: an unchanged frame rebuilds no geometry, and threaded
// preparation gives every drawer what one thread gives it.
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tests/drawers2d/DrawerTestSupport.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKSection.h"

#include <QThread>

namespace {
// The drawer geometry of one preparation, per section.
struct Snapshot
{
    const GKPoint* hullData;
    GKPoints hull;
    QVector<GKPoints> lines;
    GKBBox box;
    GDrawer::DrawedType state;
};
} // namespace

class G2DPreparationGLTest : public DrawerGLTest
{
protected:
    /// A grid of n × n two-lane sections, 50 m long and 20 m apart.
    void grid(int n)
    {
        const int lanes = 2;
        GKColumn* count = model->getColumn(QStringLiteral("GKSection::nblanesAtt"));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                auto* made = add<GKSection>("GKSection");
                made->setFromPoints(
                    line({ { i * 60.0, j * 20.0, 0 }, { i * 60.0 + 50, j * 20.0 + (i % 3), 0 } }),
                    GKBezierCurve::eSegment);
                made->setDataValue(count, lanes);
                made->setLaneWidth(3.5f);
                sections.append(made);
            }
        }
        view->setGui(nullptr, model, nullptr);
        view->wholeWorld();
    }

    QVector<Snapshot> prepare(unsigned int threads)
    {
        G2DView::nbthreadsGUI = threads;
        view->prepareDraw(updateContext());
        QVector<Snapshot> result;
        GKGUISystem& registry = GKGUISystem::getGUISystem();
        for (GKSection* section : qAsConst(sections)) {
            auto* drawer = dynamic_cast<G2DGKSectionDrawer*>(registry.find2DDrawer(section));
            if (!drawer)
                return {};
            result.append({ drawer->getHull().constData(), drawer->getHull(), drawer->getLines(),
                drawer->getBBox(view.get()), drawer->hasBeenDrawed(view.get()) });
        }
        return result;
    }

    QVector<GKSection*> sections;
};

TEST_F(G2DPreparationGLTest, AnUnchangedFrameRebuildsNothing)
{
    grid(20);
    const QVector<Snapshot> first = prepare(1);
    ASSERT_EQ(first.size(), sections.size());
    const QVector<Snapshot> again = prepare(1);
    ASSERT_EQ(again.size(), first.size());
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i].hullData, first[i].hullData) << "section " << i << " was rebuilt";
    // A changed section, and only that one, is rebuilt.
    sections[7]->setLaneWidth(3.0f);
    sections[7]->increaseTick();
    const QVector<Snapshot> changed = prepare(1);
    for (int i = 0; i < first.size(); ++i) {
        if (i == 7)
            EXPECT_NE(changed[i].hull, first[i].hull);
        else
            EXPECT_EQ(changed[i].hullData, first[i].hullData) << "section " << i << " was rebuilt";
    }
}

TEST_F(G2DPreparationGLTest, FourThreadsPrepareEveryDrawerAsOneDoes)
{
    grid(100);
    const QVector<Snapshot> single = prepare(1);
    ASSERT_EQ(single.size(), 10000);
    // Every section changes, so every drawer is prepared again, now by four threads.
    for (GKSection* section : qAsConst(sections))
        section->increaseTick();
    const QVector<Snapshot> threaded = prepare(4);
    ASSERT_EQ(threaded.size(), single.size());
    for (int i = 0; i < single.size(); ++i) {
        ASSERT_EQ(threaded[i].hull, single[i].hull) << "section " << i;
        ASSERT_EQ(threaded[i].lines, single[i].lines) << "section " << i;
        ASSERT_FALSE(threaded[i].box != single[i].box) << "section " << i;
        ASSERT_EQ(threaded[i].state, single[i].state) << "section " << i;
        EXPECT_NE(threaded[i].hullData, single[i].hullData) << "section " << i << " was not prepared again";
    }
}
