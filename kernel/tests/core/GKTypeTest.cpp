#include "kernel/core/GKColumn.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QStringList>

namespace {
QStringList externalNames(const QVector<GKColumn*>& columns)
{
    QStringList names;
    for (const GKColumn* column : columns)
        names << column->getExternalName();
    return names;
}

QStringList calls;
void f1(GKObject*) { calls << "f1"; }
void f2(GKObject*) { calls << "f2"; }
void g1(GKObject*) { calls << "g1"; }
}

class GKTypeTest : public VemoraModelTest
{
};

TEST_F(GKTypeTest, InheritanceFollowsTheSuperTypeChain)
{
    GKType* root = model->getType("GKObject");
    GKType* a = type("A");
    GKType* b = type("B", "A");
    GKType* sibling = type("S", "A");

    EXPECT_FALSE(b->inherits(nullptr));
    EXPECT_TRUE(b->inherits(b));
    EXPECT_TRUE(b->inherits(a));
    EXPECT_TRUE(b->inherits(root));
    EXPECT_FALSE(a->inherits(b));
    EXPECT_FALSE(b->inherits(sibling));

    EXPECT_EQ(root->getBaseType(), nullptr);
    EXPECT_TRUE(root->getSuperTypes().isEmpty());
    EXPECT_EQ(b->getBaseType(), root);
    EXPECT_EQ(b->getSuperTypes(), (QVector<GKType*>{a, root}));
}

TEST_F(GKTypeTest, CommonSuperType)
{
    GKType* root = model->getType("GKObject");
    GKType* a = type("A");
    GKType* b = type("B", "A");
    GKType* c = type("C", "A");
    GKType* d = type("D", "B");

    EXPECT_EQ(GKType::getCommonSuperType(root, root), root);
    EXPECT_EQ(GKType::getCommonSuperType(b, b), b);
    EXPECT_EQ(GKType::getCommonSuperType(b, c), a);
    EXPECT_EQ(GKType::getCommonSuperType(b, nullptr), nullptr);
    // Never one of the two types themselves: a type and its super type give the grandparent.
    EXPECT_EQ(GKType::getCommonSuperType(d, b), a);
}

TEST_F(GKTypeTest, ExternalNameFallsBackToInternalName)
{
    GKType* a = type("A");
    EXPECT_EQ(a->getExternalName(), "A");
    a->setExternalName("Alpha");
    EXPECT_EQ(a->getExternalName(), "Alpha");
}

TEST_F(GKTypeTest, RealTypeSkipsArtificialTypes)
{
    GKType* a = type("A");
    GKType* b = type("B", "A");
    GKType* c = type("C", "B");
    b->setArtificial(true);
    c->setArtificial(true);
    EXPECT_EQ(c->getRealType(), a);
    EXPECT_EQ(a->getRealType(), a);
}

TEST_F(GKTypeTest, AddColumnReusesAColumnTheModelKnows)
{
    GKType* a = type("A");
    GKType* b = type("B");
    GKColumn* first = a->addColumn("X::valueAtt", "Value", GKColumn::Int, GKColumn::eExternal);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getType(), a);
    EXPECT_EQ(model->getColumn("x::VALUEATT"), first);

    GKColumn* again = b->addColumn("X::valueAtt", "Other", GKColumn::Double, GKColumn::eTemporal, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->getExternalName(), "Other");
    EXPECT_TRUE(first->isDynamic());
    EXPECT_EQ(first->getColumnType(), GKColumn::Int);
    EXPECT_EQ(first->getStoreType(), GKColumn::eExternal);
    EXPECT_TRUE(b->getColumns(GKType::eOnlyThisType, false).isEmpty());
}

TEST_F(GKTypeTest, TemporalColumnsAreNotEditableAndPositionsCount)
{
    GKType* a = type("A");
    GKColumn* c1 = a->addColumn("A::oneAtt", "One", GKColumn::Int, GKColumn::eTemporal);
    GKColumn* c2 = a->addColumn("A::twoAtt", "Two", GKColumn::Int, GKColumn::eExternal);
    EXPECT_FALSE(c1->isEditable());
    EXPECT_TRUE(c2->isEditable());
    EXPECT_EQ(c2->getVectorPos(), c1->getVectorPos() + 1);
}

TEST_F(GKTypeTest, RemoveColumnKeepsInternalColumns)
{
    GKType* a = type("A");
    GKColumn* internal = a->addColumn("A::internalAtt", "I", GKColumn::Int, GKColumn::eInternal);
    GKColumn* external = a->addColumn("A::externalAtt", "E", GKColumn::Int, GKColumn::eExternal);

    a->removeColumn("A::internalAtt");
    EXPECT_TRUE(a->containsColumn(internal, GKType::eOnlyThisType));
    EXPECT_EQ(model->getColumn("A::internalAtt"), internal);

    a->removeColumn("A::externalAtt");
    EXPECT_FALSE(a->containsColumn(external, GKType::eOnlyThisType));
    EXPECT_EQ(model->getColumn("A::externalAtt"), nullptr);
    delete external; // not deleted by the type; nobody else holds it now
}

TEST_F(GKTypeTest, ColumnSearchesAndListing)
{
    GKType* super = type("Super");
    GKType* sub = type("Sub", "Super");
    GKColumn* a = super->addColumn("Super::aAtt", "a", GKColumn::Int, GKColumn::eExternal);
    GKColumn* b = sub->addColumn("Sub::bAtt", "b", GKColumn::Int, GKColumn::eExternal);
    GKColumn* c = sub->addColumn("Sub::cAtt", "C", GKColumn::Int, GKColumn::eExternal);

    EXPECT_EQ(sub->getColumn("Super::aAtt", GKType::eSearchInSuperTypes), a);
    EXPECT_EQ(sub->getColumn("Super::aAtt", GKType::eOnlyThisType), nullptr);
    EXPECT_EQ(sub->getColumn("sub::batt", GKType::eOnlyThisType), nullptr); // case-sensitive
    EXPECT_EQ(sub->getColumnByExternalName("a", GKType::eSearchInSuperTypes), a);
    EXPECT_EQ(sub->getColumnByExternalName("C", GKType::eOnlyThisType), c);
    EXPECT_TRUE(sub->containsColumn("Super::aAtt", GKType::eSearchInSuperTypes));
    EXPECT_FALSE(sub->containsColumn(a, GKType::eOnlyThisType));

    const QVector<GKColumn*> superColumns = super->getColumns(GKType::eSearchInSuperTypes, false);
    QVector<GKColumn*> unsorted = sub->getColumns(GKType::eSearchInSuperTypes, false);
    EXPECT_EQ(unsorted.mid(0, 2), (QVector<GKColumn*>{b, c}));
    EXPECT_EQ(unsorted.mid(2), superColumns);

    // With only a, b and C: a, b, C sorted; b, C, a unsorted.
    GKType* lone = model->registerType("Lone", QString());
    GKType* loneSub = model->registerType("LoneSub", "Lone");
    lone->addColumn("Lone::aAtt", "a", GKColumn::Int, GKColumn::eExternal);
    loneSub->addColumn("LoneSub::bAtt", "b", GKColumn::Int, GKColumn::eExternal);
    loneSub->addColumn("LoneSub::cAtt", "C", GKColumn::Int, GKColumn::eExternal);
    EXPECT_EQ(externalNames(loneSub->getColumns(GKType::eSearchInSuperTypes, true)), QStringList({"a", "b", "C"}));
    EXPECT_EQ(externalNames(loneSub->getColumns(GKType::eSearchInSuperTypes, false)), QStringList({"b", "C", "a"}));
}

TEST_F(GKTypeTest, BannedColumns)
{
    GKType* super = type("Super");
    GKType* sub = type("Sub", "Super");
    GKColumn* a = super->addColumn("Super::aAtt", "a", GKColumn::Int, GKColumn::eExternal);
    super->addBannedColumn(a);
    EXPECT_TRUE(super->isColumnBanned(a, GKType::eOnlyThisType));
    EXPECT_TRUE(sub->isColumnBanned("Super::aAtt", GKType::eSearchInSuperTypes));
    EXPECT_FALSE(sub->isColumnBanned("Super::aAtt", GKType::eOnlyThisType));
}

TEST_F(GKTypeTest, InitNewObjectRunsMostDerivedFunctionsFirst)
{
    GKType* super = type("Super");
    GKType* sub = type("Sub", "Super");
    sub->registerInitObjectFunction(f1);
    sub->registerInitObjectFunction(nullptr);
    sub->registerInitObjectFunction(f2);
    super->registerInitObjectFunction(g1);
    calls.clear();
    GKObject object;
    sub->initNewObject(&object);
    EXPECT_EQ(calls, QStringList({"f1", "f2", "g1"}));
}
