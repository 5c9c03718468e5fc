#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
GKObject* plainFactory(GKModel*, GKType*)
{
    return new GKObject();
}
}

class GKModelRegistryTest : public VemoraModelTest
{
};

TEST_F(GKModelRegistryTest, LookupCase)
{
    GKType* section = type("GKSectionLike");
    GKColumn* capacity = section->addColumn("GKSectionLike::capacityAtt", "Capacity", GKColumn::Double,
                                            GKColumn::eExternal);
    EXPECT_EQ(model->getColumn("GKSECTIONLIKE::CAPACITYATT"), capacity);
    EXPECT_EQ(model->getType("gksectionlike"), nullptr);
    EXPECT_EQ(model->getType("GKSectionLike"), section);
    EXPECT_TRUE(model->inherits("GKSectionLike", "GKObject"));
    EXPECT_FALSE(model->inherits("Unknown", "GKObject"));
    EXPECT_FALSE(model->inherits("GKObject", "GKSectionLike"));
}

TEST_F(GKModelRegistryTest, TypesAreCreatedOnDemandAndAnnounced)
{
    QVector<GKType*> created;
    QObject::connect(&model->getSignalRouter(), &GKSignalRouter::typeCreated,
                     [&created](GKModel*, GKType* t) { created.append(t); });
    GKType* fresh = model->getTypeCreation("NoInitialiserAnywhere");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getModel(), model);
    EXPECT_TRUE(fresh->getColumns(GKType::eOnlyThisType, false).isEmpty());
    EXPECT_EQ(created, QVector<GKType*>{fresh});
    EXPECT_EQ(model->getTypeCreation("NoInitialiserAnywhere"), fresh);
    EXPECT_EQ(created.size(), 1);

    GKType* next = model->getTypeCreation("Another");
    EXPECT_EQ(next->getVectorPos(), fresh->getVectorPos() + 1);
}

TEST_F(GKModelRegistryTest, SuperTypesMayBeRegisteredLater)
{
    QVector<GKType*> created;
    QObject::connect(&model->getSignalRouter(), &GKSignalRouter::typeCreated,
                     [&created](GKModel*, GKType* t) { created.append(t); });
    GKType* a = model->registerType("A", "B");
    GKType* b = model->getType("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getSuperType(), b);
    EXPECT_EQ(created, (QVector<GKType*>{a, b}));

    GKType* again = model->registerType("B", "C");
    EXPECT_EQ(again, b);
    EXPECT_EQ(b->getSuperType(), model->getType("C"));
    EXPECT_EQ(created.size(), 3);

    // A link that would close a cycle is refused.
    model->registerType("C", "A");
    EXPECT_EQ(model->getType("C")->getSuperType(), nullptr);
}

TEST_F(GKModelRegistryTest, ReadyMadeTypes)
{
    EXPECT_EQ(model->registerType(static_cast<GKType*>(nullptr)), nullptr);
    auto* made = new GKType();
    made->setName("Made");
    EXPECT_EQ(model->registerType(made), made);
    EXPECT_EQ(model->getType("Made"), made);
}

TEST_F(GKModelRegistryTest, ColumnUse)
{
    GKType* t = type("T");
    GKColumn* external = t->addColumn("T::externalAtt", "E", GKColumn::Int, GKColumn::eExternal);
    GKColumn* temporal = t->addColumn("T::temporalAtt", "Tm", GKColumn::Int, GKColumn::eTemporal);
    EXPECT_TRUE(model->isColumnUsed(external));
    EXPECT_TRUE(model->isColumnUsed(GKObject::nameAtt));
    EXPECT_FALSE(model->isColumnUsed(temporal));
}

TEST_F(GKModelRegistryTest, RemovingAndResettingColumns)
{
    GKType* t = type("T");
    t->setFactory(plainFactory);
    GKType* sub = type("Sub", "T");
    sub->setFactory(plainFactory);
    GKColumn* value = t->addColumn("T::valueAtt", "Value", GKColumn::String, GKColumn::eExternal);
    GKColumn* counter = t->addColumn("T::counterAtt", "Counter", GKColumn::Double, GKColumn::eExternal);
    GKObject* a = model->newObject(t);
    GKObject* b = model->newObject(sub);
    a->setDataValue(value, QString("a"));
    b->setDataValue(value, QString("b"));
    b->setDataValueDouble(counter, 5.0);

    model->resetColumn(counter);
    EXPECT_DOUBLE_EQ(b->getDataValueDouble(counter), 0.0);
    model->resetColumn(GKObject::nameAtt);

    model->removeColumn(GKObject::nameAtt, false);
    EXPECT_EQ(model->getColumn("GKObject::nameAtt"), GKObject::nameAtt);

    model->removeColumn(value, true);
    EXPECT_EQ(model->getColumn("T::valueAtt"), nullptr);
    EXPECT_FALSE(t->containsColumn(value, GKType::eOnlyThisType));
    bool owned = false;
    EXPECT_EQ(a->getDataValue(value, &owned), nullptr);
    EXPECT_EQ(b->getDataValue(value, &owned), nullptr);
    delete value;
}
