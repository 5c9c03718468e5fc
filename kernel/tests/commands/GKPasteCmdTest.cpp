#include "kernel/commands/objects/GKPasteCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

namespace {
int destroyed = 0;

class CountedPoint : public GKDPoint
{
public:
    ~CountedPoint() override { ++destroyed; }
};

class CountedConnection : public GKObjectConnection
{
public:
    ~CountedConnection() override { ++destroyed; }
};

GKObject* countedPointFactory(GKModel*, GKType*)
{
    return new CountedPoint();
}

GKObject* countedConnectionFactory(GKModel*, GKType*)
{
    return new CountedConnection();
}
} // namespace

class GKPasteCmdTest : public LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        destroyed = 0;
        pointType = model->registerType("CountedPoint", "GKDPoint");
        pointType->setFactory(countedPointFactory);
        connectionType = model->registerType("CountedConnection", "GKObjectConnection");
        connectionType->setFactory(countedConnectionFactory);
    }

    CountedPoint* pastedPoint(GKLayer* layer)
    {
        auto* point = dynamic_cast<CountedPoint*>(model->newObject(pointType));
        geo().add(layer, point);
        return point;
    }

    GKPasteCmd* record(const QVector<GKObject*>& objects)
    {
        auto* paste = new GKPasteCmd();
        paste->setData(objects);
        model->getCommander().addDoneCommand(paste);
        return paste;
    }

    GKType* pointType = nullptr;
    GKType* connectionType = nullptr;
};

TEST_F(GKPasteCmdTest, UndoTakesThePastedObjectsOutAndRedoPutsThemBack)
{
    GKLayer* layer = newLayer();
    GKDPoint* existing = newPoint(5, 5);
    geo().add(layer, existing);
    auto* folder = dynamic_cast<GKFolder*>(model->newObject("GKFolder"));
    ASSERT_NE(folder, nullptr);

    CountedPoint* first = pastedPoint(layer);
    CountedPoint* stacked = pastedPoint(layer);
    existing->addTopObject(stacked);
    folder->append(first);
    geo().getSelection().select(first);
    const unsigned int firstId = first->getId();
    const unsigned int stackedId = stacked->getId();

    GKPasteCmd* paste = record({ first, stacked, first });
    EXPECT_EQ(paste->getName(), QStringLiteral("Paste"));
    // Listed twice, taken out once.
    EXPECT_EQ(paste->getData().size(), 2);
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Paste"));

    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(firstId), nullptr);
    EXPECT_EQ(model->getCatalog().find(stackedId), nullptr);
    EXPECT_FALSE(layer->contains(first));
    EXPECT_FALSE(layer->contains(stacked));
    EXPECT_FALSE(folder->isInside(first));
    EXPECT_FALSE(geo().getSelection().isSelected(first));
    EXPECT_TRUE(existing->getTopObjects()->isEmpty());
    EXPECT_TRUE(layer->contains(existing));
    EXPECT_EQ(destroyed, 0);

    model->getCommander().doCommand();
    EXPECT_EQ(model->getCatalog().find(firstId), first);
    EXPECT_EQ(model->getCatalog().find(stackedId), stacked);
    EXPECT_TRUE(layer->contains(first));
    EXPECT_TRUE(layer->contains(stacked));
    EXPECT_EQ(layer->getObjects().count(stacked), 1);
    EXPECT_TRUE(folder->isInside(first));
    EXPECT_EQ(stacked->getBottomObject(), existing);
    EXPECT_EQ(existing->getTopObjects()->count(stacked), 1);

    // A done paste leaves its objects to the model when it is forgotten.
    model->getCommander().addCommand(nullptr);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(model->getCatalog().find(firstId), first);
}

TEST_F(GKPasteCmdTest, AForgottenUndonePasteDeletesEachObjectOnce)
{
    GKLayer* layer = newLayer();
    GKDPoint* target = newPoint();
    geo().add(layer, target);
    CountedPoint* bottom = pastedPoint(layer);
    CountedPoint* top = pastedPoint(layer);
    bottom->addTopObject(top);
    auto* connection = dynamic_cast<CountedConnection*>(model->newObject(connectionType));
    ASSERT_NE(connection, nullptr);
    connection->setConnectionObject(target);
    bottom->addConnection(connection);

    record({ bottom, top, connection });
    model->getCommander().undoCommand();
    EXPECT_EQ(destroyed, 0);
    // Redo again and undo once more: the places are taken anew each time.
    model->getCommander().doCommand();
    EXPECT_EQ(bottom->getTopObjects()->count(top), 1);
    EXPECT_EQ(layer->getObjects().count(top), 1);
    model->getCommander().undoCommand();

    // The connection goes with the object that holds it, not a second time on its own.
    model->getCommander().addCommand(nullptr);
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(layer->contains(target));
    EXPECT_FALSE(layer->getObjects().contains(static_cast<GKGeoObject*>(nullptr)));
}
