#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
GKObject* plainFactory(GKModel*, GKType*)
{
    return new GKObject();
}

class Counted : public GKObject
{
public:
    void addedToCatalog() override { ++added; }
    void removedFromCatalog() override { ++removed; }
    int added = 0;
    int removed = 0;
};

GKObject* countedFactory(GKModel*, GKType*)
{
    return new Counted();
}
}

class GKCatalogTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        road = type("Road");
        road->setFactory(plainFactory);
        street = type("Street", "Road");
        street->setFactory(plainFactory);
        lane = type("Lane");
        lane->setFactory(plainFactory);
        QObject::connect(&model->getSignalRouter(), &GKSignalRouter::firstObjectOfTypeCreated,
                         [this](GKModel*, GKType* t) { firstOfType.append(t); });
    }

    GKObject* make(GKType* t, const QString& name = QString())
    {
        GKObject* object = model->newObject(t);
        if (!name.isNull())
            object->setName(name);
        return object;
    }

    GKCatalog& catalog() { return model->getCatalog(); }

    GKType* road = nullptr;
    GKType* street = nullptr;
    GKType* lane = nullptr;
    QVector<GKType*> firstOfType;
};

TEST_F(GKCatalogTest, FirstObjectOfATypeIsAnnouncedOnce)
{
    GKObject* first = make(road);
    EXPECT_EQ(firstOfType, QVector<GKType*>{road});
    delete first;
    make(road);
    EXPECT_EQ(firstOfType, QVector<GKType*>{road});
    make(street);
    EXPECT_EQ(firstOfType, (QVector<GKType*>{road, street}));
}

TEST_F(GKCatalogTest, TemporalObjectsDoNotChangeTheModel)
{
    GKObject* temporal = GKSystem::newObject(road, model, -2, false);
    temporal->setTemporal(true);
    model->setStatus(GKObject::eSaved);
    catalog().add(temporal);
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
    EXPECT_TRUE(catalog().remove(temporal));
    EXPECT_FALSE(catalog().getDeathObjects().contains(int(temporal->getId())));
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
    delete temporal;

    GKObject* lasting = make(road);
    model->setStatus(GKObject::eSaved);
    EXPECT_TRUE(catalog().remove(lasting));
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    delete lasting;
}

TEST_F(GKCatalogTest, DeadObjectsComeBackWithTheirId)
{
    GKObject* object = make(road);
    const int id = int(object->getId());
    EXPECT_TRUE(catalog().remove(object));
    EXPECT_EQ(catalog().getDeathObjects().value(id), road);
    EXPECT_EQ(catalog().getDeathObjectsInSession().value(id), road);
    EXPECT_FALSE(catalog().remove(object));

    catalog().add(object);
    EXPECT_FALSE(catalog().getDeathObjects().contains(id));
    EXPECT_FALSE(catalog().getDeathObjectsInSession().contains(id));
    EXPECT_EQ(catalog().find(unsigned(id)), object);

    catalog().remove(object);
    catalog().clearDeathObjects();
    EXPECT_TRUE(catalog().getDeathObjects().isEmpty());
    EXPECT_FALSE(catalog().getDeathObjectsInSession().isEmpty());
    catalog().setDeathObjectsInSession({});
    EXPECT_TRUE(catalog().getDeathObjectsInSession().isEmpty());
    delete object;
}

TEST_F(GKCatalogTest, CatalogHooksAndRefusals)
{
    GKType* counted = type("Counted");
    counted->setFactory(countedFactory);
    auto* object = dynamic_cast<Counted*>(make(counted));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->added, 1);
    catalog().remove(object);
    EXPECT_EQ(object->removed, 1);
    delete object;

    GKObject typeless;
    catalog().add(&typeless);
    catalog().add(nullptr);
    EXPECT_FALSE(catalog().remove(nullptr));
    EXPECT_EQ(catalog().find(0u), nullptr);
}

TEST_F(GKCatalogTest, FindByName)
{
    GKObject* upper = make(street, "MAIN");
    make(road, "main");
    make(lane, "");

    EXPECT_EQ(catalog().find("MAIN", nullptr, Qt::CaseSensitive), upper);
    EXPECT_NE(catalog().find("main", lane, Qt::CaseInsensitive), upper);
    EXPECT_EQ(catalog().find("main", street, Qt::CaseInsensitive), upper);
    EXPECT_EQ(catalog().find("main", street, Qt::CaseSensitive), nullptr);
    EXPECT_EQ(catalog().findSetOfObjects("main", nullptr, Qt::CaseInsensitive).size(), 2);
    EXPECT_EQ(catalog().findSetOfObjects("Main", road, Qt::CaseSensitive).size(), 0);

    EXPECT_EQ(catalog().find("", nullptr, Qt::CaseSensitive), nullptr);
    const QVector<GKObject*> unnamed = catalog().findSetOfObjects("", nullptr, Qt::CaseSensitive);
    ASSERT_EQ(unnamed.size(), 1);
    EXPECT_EQ(unnamed[0]->getType(), lane);
}

TEST_F(GKCatalogTest, FindInAnyTypeIgnoresCaseWhenAsked)
{
    GKObject* upper = make(lane, "BRIDGE");
    EXPECT_EQ(catalog().find("bridge", nullptr, Qt::CaseInsensitive), upper);
    EXPECT_EQ(catalog().find("bridge", nullptr, Qt::CaseSensitive), nullptr);
}

TEST_F(GKCatalogTest, SizesAndSubTypes)
{
    make(road);
    make(street);
    make(street);
    make(lane);
    const unsigned int all = catalog().size();
    EXPECT_EQ(catalog().size(road), 3u);
    EXPECT_EQ(catalog().size(street), 2u);
    EXPECT_EQ(catalog().getUsedSubTypesFromType(road).size(), 2);
    EXPECT_TRUE(catalog().getUsedSubTypesFromType(nullptr).isEmpty());
    EXPECT_EQ(catalog().getObjectsByType(street)->size(), 2);
    EXPECT_EQ(catalog().getObjectsByType(type("Never")), nullptr);
    EXPECT_GE(all, 4u);

    // Objects of one type come in ascending id order.
    const GKCatalog::ObjectMap* streets = catalog().getObjectsByType(street);
    EXPECT_LT(streets->firstKey(), streets->lastKey());
}

TEST_F(GKCatalogTest, ExternalIdsBySubType)
{
    GKObject* s = make(street);
    s->setExternalId("S1");
    GKObject* r = make(road);
    r->setExternalId("R1");
    EXPECT_EQ(catalog().findObjectByExternalId("S1", road), s);
    EXPECT_EQ(catalog().findObjectByExternalId("R1", street), nullptr);
    EXPECT_EQ(catalog().findObjectByExternalId("R1", nullptr), r);
    EXPECT_EQ(catalog().findObjectByExternalId("", nullptr), nullptr);
}

TEST_F(GKCatalogTest, RemoveAllObjectsOfATypeAndItsSubTypes)
{
    GKObject* s = make(street);
    s->setExternalId("S1");
    make(road);
    GKObject* l = make(lane);
    model->setStatus(GKObject::eSaved);

    catalog().removeAllObjects(road);
    EXPECT_EQ(catalog().findObjectByExternalId("S1", nullptr), nullptr);
    ASSERT_NE(catalog().getObjectsByType(street), nullptr);
    EXPECT_TRUE(catalog().getObjectsByType(street)->isEmpty());
    EXPECT_EQ(catalog().size(road), 0u);
    EXPECT_EQ(catalog().find(l->getId()), l);
    EXPECT_TRUE(catalog().getDeathObjects().isEmpty());
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);

    // The type's entry stays: a new object does not count as the first one again.
    firstOfType.clear();
    make(street);
    EXPECT_TRUE(firstOfType.isEmpty());
}

TEST_F(GKCatalogTest, RemoveAllObjectsLeavesNoDanglingRootFolder)
{
    GKObject* s = make(street);
    const unsigned int folderId = s->getCreateRootFolder()->getId();
    ASSERT_NE(catalog().find(folderId), nullptr);
    catalog().removeAllObjects(road);
    EXPECT_EQ(catalog().find(folderId), nullptr);
    EXPECT_TRUE(catalog().findSetOfObjects("", model->getType("GKFolder"), Qt::CaseSensitive).isEmpty());
}

TEST_F(GKCatalogTest, TrackingAddedObjects)
{
    catalog().setTrackingAddedObjects(true);
    GKObject* a = make(road);
    GKObject* b = make(lane);
    EXPECT_EQ(catalog().getLastAddedObjects(), (QList<GKObject*>{a, b}));
    catalog().setTrackingAddedObjects(false);
    EXPECT_TRUE(catalog().getLastAddedObjects().isEmpty());
    make(road);
    EXPECT_TRUE(catalog().getLastAddedObjects().isEmpty());
}

TEST_F(GKCatalogTest, BulkTicksStatusAndValues)
{
    GKColumn* width = road->addColumn("Road::widthAtt", "Width", GKColumn::Double, GKColumn::eExternal);
    GKColumn* note = road->addColumn("Road::noteAtt", "Note", GKColumn::String, GKColumn::eExternal);
    GKObject* r = make(road);
    GKObject* s = make(street);
    GKObject* l = make(lane);
    r->setDataValueDouble(width, 3.0);
    s->setDataValueDouble(width, 4.0);

    const unsigned int laneTick = l->getTick();
    const unsigned int streetTick = s->getTick();
    catalog().increaseTickByType(road);
    EXPECT_EQ(s->getTick(), streetTick + 1);
    EXPECT_EQ(l->getTick(), laneTick);
    catalog().increaseTickByType(nullptr);

    catalog().setStatusOfAllObjects(GKObject::eSaved);
    EXPECT_EQ(r->getStatus(), GKObject::eSaved);
    EXPECT_EQ(l->getStatus(), GKObject::eSaved);

    s->setDataValue(note, QString("kept until removed"));
    catalog().removeDataValue(note);
    catalog().removeDataValue(width);
    bool owned = false;
    EXPECT_EQ(s->getDataValue(note, &owned), nullptr);
    EXPECT_DOUBLE_EQ(s->getDataValueDouble(width), 0.0);
    EXPECT_DOUBLE_EQ(r->getDataValueDouble(width), 0.0);
}

TEST_F(GKCatalogTest, FindAllByText)
{
    GKColumn* label = road->addColumn("Road::labelAtt", "Label", GKColumn::String, GKColumn::eExternal);
    GKObject* r = make(road, "Ring road");
    GKObject* s = make(street, "High street");
    make(lane, "Lane of the ring");
    r->setDataValue(label, QString("north ring"));
    s->setDataValue(label, QString("centre"));

    const QSet<GKObject*> byLabel = catalog().findAll("RING", label);
    EXPECT_EQ(byLabel, (QSet<GKObject*>{r}));
    const QSet<GKObject*> anywhere = catalog().findAll("ring", nullptr);
    EXPECT_TRUE(anywhere.contains(r));
    EXPECT_EQ(anywhere.size(), 2);
    EXPECT_TRUE(catalog().findAll("st.*et", GKObject::nameAtt).contains(s));
}

TEST_F(GKCatalogTest, RemovalDuringCleanUpChangesNothing)
{
    GKModel* closing = createModel();
    GKType* t = closing->registerType("Plain", "GKObject");
    t->setFactory(plainFactory);
    GKObject* object = closing->newObject(t);
    ASSERT_NE(object, nullptr);
    closing->destroy(nullptr);
    EXPECT_TRUE(closing->cleanUp());
    EXPECT_EQ(closing->getCatalog().size(), 0u);
    GKObject stray;
    EXPECT_FALSE(closing->getCatalog().remove(&stray));
    delete closing;
}

TEST_F(GKCatalogTest, ClearingReportsToATask)
{
    make(road);
    make(lane);
    GKTask* task = GKSystem::getSystem().createTask(model, nullptr);
    ASSERT_NE(task, nullptr);
    catalog().clear(task);
    EXPECT_EQ(catalog().size(), 0u);
    EXPECT_EQ(task->getName(), "Closing");
    EXPECT_FALSE(task->getCancelable());
    task->end(0);
}
