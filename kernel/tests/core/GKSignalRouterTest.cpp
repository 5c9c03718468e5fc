#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QPair>

class GKSignalRouterTest : public VemoraModelTest
{
};

TEST_F(GKSignalRouterTest, AdditionsWhileReadingAreReplayed)
{
    GKObject* folder = model->newObject("GKFolder");
    GKObject* kept = model->newObject("GKFolder");
    GKObject* gone = model->newObject("GKFolder");
    auto* container = dynamic_cast<GKFolder*>(folder);
    ASSERT_NE(container, nullptr);

    QVector<QPair<GKObject*, GKObject*>> added;
    GKSignalRouter& router = model->getSignalRouter();
    QObject::connect(&router, &GKSignalRouter::objectAdded,
                     [&added](GKObject* c, GKObject* o) { added.append(qMakePair(c, o)); });

    router.resetPendingSignals();
    model->setOnRestore(true);
    container->append(kept);
    container->append(gone);
    EXPECT_TRUE(added.isEmpty());
    model->setOnRestore(false);
    delete gone;

    router.executePendingSignals(model);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].first, folder);
    EXPECT_EQ(added[0].second, kept);
    // Replaying keeps the list until it is reset.
    router.executePendingSignals(model);
    EXPECT_EQ(added.size(), 2);
    router.resetPendingSignals();
    router.executePendingSignals(model);
    EXPECT_EQ(added.size(), 2);

    container->append(kept);
    EXPECT_EQ(added.size(), 3);
}
